/*
 * Loads the periods of a whole export with two statements instead of a pair for each form, then
 * groups the rows in memory. Both statements embed the same owners selection, so they cover the
 * same set of main periods.
 */
#include "export1996/FormPeriods.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {

FormPeriods FormPeriods::read(SqlConnection& sql, const PeriodTables& tables, const QVariantList& params,
                              TextPool& pool)
{
    FormPeriods periods;
    // The owners statement is appended after the placeholders are filled, so a percent sign in it
    // is not taken for one.
    const QString ownedMain = u"FROM %1 s WHERE s.%2 IN ("_s.arg(tables.mainTable, tables.ownerColumn) + tables.owners
        + u')';
    const QString mainSql = u"SELECT s.%1, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s.arg(tables.ownerColumn)
        + conditionColumns(u"s"_s, tables.position) + u' ' + ownedMain + u" ORDER BY s.n_zap"_s;
    sql.forEachRow(mainSql, params, [&](const SqlRow& row) {
        // Columns are read by position: the order here must follow the SELECT list, with the same
        // `position` flag given to conditionColumns and readConditions.
        RowColumns c(row, &pool);
        const qint64 owner = c.integer();
        MainPeriodRow period;
        period.numDoc2 = c.integer();
        period.nZap = c.small();
        period.dBeg = c.date();
        period.dEnd = c.date();
        readConditions(c, period, tables.position);
        periods.main.add(owner, std::move(period));
    });
    const QString preferentialSql = u"SELECT l.num_doc2, l.n_zap, l.d_beg, l.d_end, "_s
        + conditionColumns(u"l"_s, tables.position)
        + u" FROM %1 l WHERE l.num_doc2 IN (SELECT s.num_doc2 "_s.arg(tables.preferentialTable) + ownedMain
        + u") ORDER BY l.n_zap"_s;
    // The parameters serve again because the owners statement is nested in this one.
    sql.forEachRow(preferentialSql, params, [&](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc2 = c.integer();
        PreferentialRow line;
        line.nZap = c.small();
        line.dBeg = c.date();
        line.dEnd = c.date();
        readConditions(c, line, tables.position);
        periods.preferential.add(numDoc2, std::move(line));
    });
    periods.main.seal();
    periods.preferential.seal();
    return periods;
}

} // namespace vorn
