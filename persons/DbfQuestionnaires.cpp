#include "persons/DbfQuestionnaires.h"

using namespace Qt::StringLiterals;

namespace vorn {

DbfQuestionnaires::DbfQuestionnaires(const QString& databasePath)
{
    m_anket.open(databasePath, u"anket.dbf"_s);
    m_anket.setIndexName(u"num"_s);
}

std::optional<Questionnaire> DbfQuestionnaires::find(qint64 num) const
{
    if (!m_anket.findKey(num))
        return std::nullopt;
    return Questionnaire{m_anket.value(u"pol").toString(), m_anket.value(u"d_birth").toDate()};
}

} // namespace vorn
