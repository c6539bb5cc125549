#include "refbooks/DbfRateTables.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QStringView withoutTrailingBlanks(QStringView s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

double number(const DbfTable& t, QStringView field)
{
    return t.value(field).toDouble(); // a blank number reads as 0
}

// Reads the fields of the birth groups 1 to 3 into their members; a field's name is its
// pattern with the group's number for %1.
template <class Group, std::size_t Count>
void readGroups(const DbfTable& t, std::array<Group, 3>& groups,
                const std::array<std::pair<double Group::*, QStringView>, Count>& fields)
{
    for (int n = 1; n <= 3; ++n) {
        for (const auto& [member, pattern] : fields)
            groups[std::size_t(n - 1)].*member = number(t, pattern.toString().arg(n));
    }
}

// Runs a search among the rows that pass the filter, and leaves the table unfiltered.
template <class Search>
auto filtered(DbfTable& t, DbfTable::Filter filter, Search&& search)
{
    t.setFilter(std::move(filter));
    t.setFiltered(true);
    auto result = search();
    t.setFiltered(false);
    t.setFilter({});
    return result;
}

} // namespace

DbfRateTables::DbfRateTables(const QString& databasePath)
{
    const auto open = [&databasePath](DbfTable& t, const QString& fileName, const QString& tag) {
        t.open(databasePath, fileName);
        t.setIndexName(tag);
    };
    open(m_categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    open(m_rates, u"maximum.dbf"_s, u"YEAR"_s);
    open(m_scales, u"regres.dbf"_s, u"KOD"_s); // the tag on kod_regr
    open(m_benefits, u"lgot.dbf"_s, u"YEAR"_s);
}

std::optional<PayerCategory> DbfRateTables::category(CategoryGroup group, const QString& code) const
{
    DbfTable& t = m_categories;
    const qint64 wanted = qint64(group);
    return filtered(t, [wanted](const DbfTable& row) { return row.value(u"period").toLongLong() == wanted; },
                    [&]() -> std::optional<PayerCategory> {
                        // The key search pads a short code with blanks and cuts a long one:
                        // only the stored code itself counts.
                        if (!t.findKey(code) || t.value(u"kod_kat").toString() != withoutTrailingBlanks(code))
                            return std::nullopt;
                        return PayerCategory{t.value(u"kod").toLongLong(), t.value(u"kod_kat").toString()};
                    });
}

std::optional<CategoryRates> DbfRateTables::rates(qint64 kod, int year) const
{
    DbfTable& t = m_rates;
    return filtered(t, [kod](const DbfTable& row) { return row.value(u"kod").toLongLong() == kod; },
                    [&]() -> std::optional<CategoryRates> {
                        if (!t.findKey(year))
                            return std::nullopt;
                        CategoryRates r;
                        r.kod_regr = t.value(u"kod_regr").toLongLong();
                        using G = CategoryRates::Group;
                        readGroups(t, r.groups,
                                   std::array<std::pair<double G::*, QStringView>, 4>{
                                       {{&G::strah, u"strah%1"}, {&G::nakop, u"nakop%1"},
                                        {&G::s_strah, u"s_strah%1"}, {&G::s_nakop, u"s_nakop%1"}}});
                        r.gr_vznos = number(t, u"gr_vznos");
                        r.min_trud = number(t, u"min_trud");
                        return r;
                    });
}

QList<ScaleBand> DbfRateTables::scale(qint64 kod_regr) const
{
    DbfTable& t = m_scales;
    QList<ScaleBand> bands;
    // Equal keys stay in record order.
    t.setRange(kod_regr, kod_regr);
    for (; !t.eof(); t.next()) {
        ScaleBand band;
        band.n_gr = number(t, u"n_gr");
        band.v_gr = number(t, u"v_gr");
        using G = ScaleBand::Group;
        readGroups(t, band.groups,
                   std::array<std::pair<double G::*, QStringView>, 4>{
                       {{&G::strah, u"strah%1"}, {&G::strah_p, u"strah%1_p"},
                        {&G::nakop, u"nakop%1"}, {&G::nakop_p, u"nakop%1_p"}}});
        bands.append(band);
    }
    t.cancelRange();
    return bands;
}

std::optional<double> DbfRateTables::benefit(int year) const
{
    DbfTable& t = m_benefits;
    if (!t.findKey(year))
        return std::nullopt;
    return number(t, u"sum");
}

} // namespace vorn
