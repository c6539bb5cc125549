/*
 * Builds the lists over one SQL connection, opened for this read alone. The kinds of information
 * and the corrections are fixed here; the categories, tariffs, territorial codes and years come
 * from the books. Each list keeps the order of its statement, and the code lists drop repeats, the
 * years do not.
 */
#include "export1996/Szv4Lists.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The period group of the books that holds 2002-2009.
constexpr int kPeriods2002 = 3;

// The first column of every row, each value once, in the statement's order.
QStringList distinctColumn(SqlConnection& sql, const QString& statement)
{
    QStringList values;
    for (const QVariantList& row : sql.select(statement, {kPeriods2002}).rows) {
        const QString value = row.value(0).toString();
        if (!values.contains(value))
            values.append(value);
    }
    return values;
}

} // namespace

Szv4Lists Szv4Lists::read(const QString& baseFolder)
{
    SqlConnection sql(baseFolder);
    Szv4Lists lists;
    lists.TipSvedList = {u"ИСХД"_s, u"ПЕНС"_s};
    lists.VidKorList = {QString(), u"КОРР"_s, u"ОТМН"_s};
    // A category whose doptarif is NULL counts as 0 and stays in the list; without coalesce the
    // comparison would give NULL and drop it.
    lists.KategList = distinctColumn(
        sql, u"SELECT kod_kat FROM kat_pl WHERE period=? AND coalesce(doptarif, 0)<>1 ORDER BY kod_kat"_s);
    lists.DopTarifList = QStringList{QString()}
        + distinctColumn(sql, u"SELECT kod_kat FROM kat_pl WHERE period=? AND doptarif=1 ORDER BY kod_kat"_s);
    // The first of equal values is kept, so an empty code in the book merges with the one put in
    // front.
    lists.DopTarifList.removeDuplicates();
    lists.TerUsList = QStringList{QString()};
    for (const QVariantList& row : sql.select(u"SELECT kod_pfr FROM ter_us ORDER BY kod_pfr"_s).rows)
        lists.TerUsList.append(row.value(0).toString());
    lists.TerUsList.removeDuplicates();
    for (const QVariantList& row :
         sql.select(u"SELECT year FROM ras_per WHERE period=? ORDER BY year, kvartal"_s, {kPeriods2002}).rows)
        lists.years.append(row.value(0).toString());
    return lists;
}

} // namespace vorn
