#include "forms/MainPeriodIds.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

qint64 highestId(Dataset& rows)
{
    rows.last();
    return rows.isEmpty() ? 0 : rows.asInteger(u"num_doc2"_s);
}

} // namespace

MainPeriodIds::MainPeriodIds(const QString& folder, const QString& kind)
{
    m_mains.open(folder, kind + u"s.dbf"_s);
    m_mains.setIndexName(u"num_doc2"_s);
    m_extras.open(folder, kind + u"l.dbf"_s);
    m_extras.setIndexName(u"num_nzap"_s);
}

qint64 MainPeriodIds::next()
{
    m_last = std::max({m_last, highestId(m_mains), highestId(m_extras)}) + 1;
    return m_last;
}

qint64 nextMainPeriodId(DbfTable& mainIds, DbfTable& extraIds)
{
    const auto highest = [](DbfTable& ids) {
        ids.last(); // stands on the last row with eof set, as a dataset's Last does
        return ids.isEmpty() ? 0 : ids.value(u"num_doc2").toLongLong();
    };
    return std::max(highest(mainIds), highest(extraIds)) + 1;
}

} // namespace vorn
