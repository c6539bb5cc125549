#include "export2010/ExportLists.h"

#include "forms/FormKinds.h"
#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Groups of the books that hold the forms from 2010: reporting periods and payer categories.
constexpr int kPeriodsFrom2010 = 4;
constexpr int kCategoriesFrom2010 = 5;

void appendOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

// The first column of every row, each value once, in the statement's order.
QStringList distinctColumn(SqlConnection& sql, const QString& statement, const QVariantList& params)
{
    QStringList values;
    for (const QVariantList& row : sql.select(statement, params).rows)
        appendOnce(values, row.value(0).toString());
    return values;
}

} // namespace

ExportLists ExportLists::read(const QString& baseFolder)
{
    SqlConnection sql(baseFolder);
    ExportLists lists;
    lists.TipSvedList = {formKind::initial, formKind::corrective, formKind::cancelling};
    lists.KategList = distinctColumn(sql, u"SELECT kod_kat FROM kat_pl WHERE period=? AND doptarif=? ORDER BY kod_kat"_s,
                                     {kCategoriesFrom2010, 0});
    lists.TerUsList = QStringList{QString()} + distinctColumn(sql, u"SELECT kod_pfr FROM ter_us ORDER BY kod_pfr"_s, {});
    lists.TerUsList.removeDuplicates();

    const SqlResult periods =
        sql.select(u"SELECT year, kvartal FROM ras_per WHERE period=? ORDER BY year, kvartal"_s, {kPeriodsFrom2010});
    lists.PeriodkList = {u"0"_s};
    lists.KvartalkList = {u"0"_s};
    for (const QVariantList& row : periods.rows) {
        appendOnce(lists.years, row.value(0).toString());
        appendOnce(lists.PeriodkList, row.value(0).toString());
        appendOnce(lists.KvartalkList, row.value(1).toString());
    }
    return lists;
}

QStringList reportingPeriodsOf(const QString& baseFolder, const QString& yearText)
{
    SqlConnection sql(baseFolder);
    QStringList periods;
    for (const QVariantList& row :
         sql.select(u"SELECT year, kvartal FROM ras_per WHERE period=? ORDER BY year, kvartal"_s, {kPeriodsFrom2010})
             .rows) {
        if (row.value(0).toString() == yearText)
            periods.append(row.value(1).toString());
    }
    return periods;
}

} // namespace vorn
