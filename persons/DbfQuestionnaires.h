#pragma once

#include "persons/Questionnaires.h"
#include "platform/dbf/DbfTable.h"

namespace vorn {

// The questionnaires of an information base: anket.dbf, open while the object lives (its
// tags known to the engine). Throws DbfError when the table cannot be opened or read.
class DbfQuestionnaires final : public Questionnaires
{
public:
    explicit DbfQuestionnaires(const QString& databasePath);

    std::optional<Questionnaire> find(qint64 num) const override;

private:
    mutable DbfTable m_anket; // searches move the cursor only
};

} // namespace vorn
