#include "export1996/FormPeriods.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {

FormPeriods FormPeriods::read(SqlConnection& sql, const QString& stem, const QString& formNumbers,
                              const QVariantList& params, TextPool& pool)
{
    FormPeriods periods;
    const QString mainSql = u"SELECT s.num_doc, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s + conditionColumns(u"s"_s)
        + u" FROM %1s s WHERE s.num_doc IN ("_s.arg(stem) + formNumbers + u") ORDER BY s.n_zap"_s;
    sql.forEachRow(mainSql, params, [&periods, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc = c.integer();
        MainPeriodRow period;
        period.numDoc2 = c.integer();
        period.nZap = c.small();
        period.dBeg = c.date();
        period.dEnd = c.date();
        readConditions(c, period);
        periods.main.add(numDoc, std::move(period));
    });
    const QString preferentialSql = u"SELECT l.num_doc2, l.n_zap, "_s + conditionColumns(u"l"_s)
        + u" FROM %1l l WHERE l.num_doc IN ("_s.arg(stem) + formNumbers + u") ORDER BY l.n_zap"_s;
    sql.forEachRow(preferentialSql, params, [&periods, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc2 = c.integer();
        PreferentialRow line;
        line.nZap = c.small();
        readConditions(c, line);
        periods.preferential.add(numDoc2, std::move(line));
    });
    periods.main.seal();
    periods.preferential.seal();
    return periods;
}

} // namespace vorn
