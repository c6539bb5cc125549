#include "export1996/Export1996Lists.h"

#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The first column of every row, each value once, in the statement's order.
QStringList distinctColumn(SqlConnection& sql, const QString& statement, const QVariantList& params = {})
{
    QStringList values;
    for (const QVariantList& row : sql.select(statement, params).rows) {
        const QString value = row.value(0).toString();
        if (!values.contains(value))
            values.append(value);
    }
    return values;
}

QStringList withEmptyFirst(const QStringList& codes)
{
    QStringList list{QString()};
    for (const QString& code : codes) {
        if (!code.isEmpty())
            list.append(code);
    }
    return list;
}

} // namespace

int periodGroupOf(Forms1996 forms)
{
    switch (forms) {
    case Forms1996::Szv1: return 1;
    case Forms1996::Szv3: return 2;
    case Forms1996::Szv4:
    case Forms1996::SzvK: break;
    }
    return 3;
}

CategoryNames readCategoryNames(const QString& baseFolder, Forms1996 forms)
{
    SqlConnection sql(baseFolder);
    CategoryNames names;
    for (const QVariantList& row :
         sql.select(u"SELECT kod_kat, sname FROM kat_pl WHERE period=?"_s, {periodGroupOf(forms)}).rows) {
        if (!names.contains(row.value(0).toString()))
            names.insert(row.value(0).toString(), row.value(1).toString());
    }
    return names;
}

PeriodNames PeriodNames::read(const QString& baseFolder, Forms1996 forms)
{
    SqlConnection sql(baseFolder);
    PeriodNames names;
    sql.forEachRow(u"SELECT year, kvartal, d_beg, d_end FROM ras_per WHERE period=? ORDER BY year, kvartal"_s,
                   {periodGroupOf(forms)}, [&names](const SqlRow& row) {
                       const std::pair<int, int> key{static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1))};
                       if (!names.m_periods.contains(key))
                           names.m_periods.insert(key, {row.date(2), row.date(3)});
                   });
    return names;
}

QString PeriodNames::of(int year, int quarter) const
{
    const auto found = m_periods.constFind({year, quarter});
    if (found == m_periods.cend())
        return {};
    const auto dayAndMonth = [](const QDate& date) { return u"%1.%2."_s.arg(date.day()).arg(date.month()); };
    const QString yearText = QString::number(year);
    return u"С "_s + dayAndMonth(found->first) + yearText + u" ПО "_s + dayAndMonth(found->second) + yearText;
}

Export1996Lists Export1996Lists::read(const QString& baseFolder, Forms1996 forms)
{
    SqlConnection sql(baseFolder);
    Export1996Lists lists;
    lists.TerUsList = withEmptyFirst(distinctColumn(sql, u"SELECT kod_pfr FROM ter_us ORDER BY kod_pfr"_s));
    if (forms == Forms1996::SzvK) {
        lists.TipSvedList = {formKind::initial, formKind::corrective, formKind::cancelling};
        return lists;
    }

    const int group = periodGroupOf(forms);
    if (forms == Forms1996::Szv4) {
        lists.TipSvedList = {formKind::initial, formKind::pension};
        lists.VidKorList = {QString(), formKind::corrective, formKind::cancelling};
    } else {
        lists.TipSvedList = {formKind::initial, formKind::pension, formKind::corrective, formKind::cancelling};
    }
    if (forms == Forms1996::Szv1) {
        lists.KategList = distinctColumn(sql, u"SELECT kod_kat FROM kat_pl WHERE period=? ORDER BY kod_kat"_s, {group});
    } else {
        lists.KategList = distinctColumn(
            sql, u"SELECT kod_kat FROM kat_pl WHERE period=? AND coalesce(doptarif, 0)<>1 ORDER BY kod_kat"_s, {group});
        lists.DopTarifList = withEmptyFirst(
            distinctColumn(sql, u"SELECT kod_kat FROM kat_pl WHERE period=? AND doptarif=1 ORDER BY kod_kat"_s, {group}));
    }

    if (forms == Forms1996::Szv4) {
        lists.years = reportingYearRows(baseFolder, group);
    } else {
        YearChoice years = reportingYearChoice(baseFolder, group);
        lists.years = std::move(years.years);
        lists.chosenYear = std::move(years.repeated);
    }
    return lists;
}

} // namespace vorn
