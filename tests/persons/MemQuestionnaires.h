#pragma once

#include "persons/Questionnaires.h"

#include <QHash>

namespace vorn::test {

// Questionnaires held in memory, for the rules that read a person's sex and birth date.
class MemQuestionnaires final : public Questionnaires
{
public:
    void add(qint64 num, const QString& pol, const QDate& d_birth) { m_rows[num] = {pol, d_birth}; }
    std::optional<Questionnaire> find(qint64 num) const override
    {
        return m_rows.contains(num) ? std::optional(m_rows.value(num)) : std::nullopt;
    }

private:
    QHash<qint64, Questionnaire> m_rows;
};

} // namespace vorn::test
