#pragma once

#include "persons/Questionnaires.h"

#include <unordered_map>

namespace vorn {

// The questionnaires of an information base as a batch run reads them: anket.dbf read once,
// in the order of its records, when the object is made. A run over every person would
// otherwise read the table a row here and a row there, in the order of the insurance
// numbers. A number found twice gives its first row, as the tag num does. Throws DbfError
// when the table cannot be opened or read.
class RunQuestionnaires final : public Questionnaires
{
public:
    explicit RunQuestionnaires(const QString& databasePath);

    std::optional<Questionnaire> find(qint64 num) const override;

private:
    std::unordered_map<qint64, Questionnaire> m_byNumber;
};

} // namespace vorn
