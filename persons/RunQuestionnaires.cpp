#include "persons/RunQuestionnaires.h"

#include "platform/dbf/DbfTable.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {

RunQuestionnaires::RunQuestionnaires(const QString& databasePath)
{
    DbfTable anket;
    anket.open(databasePath, u"anket.dbf"_s);
    const int num = anket.fieldIndex(u"num");
    const int pol = anket.fieldIndex(u"pol");
    const int birth = anket.fieldIndex(u"d_birth");
    m_byNumber.reserve(std::size_t(anket.recordCount()));
    // The few texts of the sex are held once for all persons.
    QSet<QString> sexes;
    for (anket.first(); !anket.eof(); anket.next()) {
        const qint64 person = anket.value(num).toLongLong();
        if (m_byNumber.contains(person))
            continue;
        const QString sex = *sexes.insert(anket.value(pol).toString());
        m_byNumber.emplace(person, Questionnaire{sex, anket.value(birth).toDate()});
    }
}

std::optional<Questionnaire> RunQuestionnaires::find(qint64 num) const
{
    const auto found = m_byNumber.find(num);
    if (found == m_byNumber.end())
        return std::nullopt;
    return found->second;
}

} // namespace vorn
