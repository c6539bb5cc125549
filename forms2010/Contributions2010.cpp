/*
 * Computes the accrued, additionally charged and paid parts of the forms from 2010. accrualOf is
 * the entry for a stored form: it settles the described period, the income before it and the days
 * that count, then hands over to Rasch_vznos_2010, which looks up rates and questionnaire. From
 * there the individual category goes to Rasch_min_trud, which charges by days through
 * MinimumWageSum, and the others to incomeContributions, which charges income under the cap. The
 * payment functions take finished accruals and apply percentages kept in the database's ini file.
 * Sums are worked out in Decimal and become doubles only as results.
 */
#include "forms2010/Contributions2010.h"

#include "forms/FormKinds.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QDate dateOrZero(const QDate& d)
{
    return isBlankDate(d) ? zeroDate() : d;
}

const QString kSection = u"Szv6"_s;

// Text that does not parse as a number counts as 0 percent, so the paid part worked out from it is
// 0 rather than a failure.
double readPercentage(const IniFile& ini, const QString& key)
{
    return parseNumber(ini.readString(kSection, key, QString())).value_or(0.0);
}

// Year and period are joined without a separator: 2011 and 1 give the key Koef_s_20111. Reading
// and writing share this, so a change here would lose the stored percentages.
QString keySuffix(const QString& year, int period)
{
    return year + QString::number(period);
}

} // namespace

// The result picks the rates through CategoryRates::group: a person born in 1966 is in group 2,
// one born in 1967 in group 3.
int ageGroup2010(const Questionnaire& person)
{
    return person.birthYear() <= 1966 ? 2 : 3;
}

MinimumWageSum::MinimumWageSum(double rate, double min_trud, std::optional<PeriodBounds> within)
    : m_month(Decimal::of(min_trud).percent(Decimal::of(rate)))
    , m_within(within)
{
}

// Keeps m_days sorted and free of overlaps, which both binary searches rely on, so a day named by
// two periods is charged once. With 1-10 and 20-25 kept, adding 5-20 meets both and leaves the
// single stretch 1-25. Stretches that only adjoin, such as 1-10 and 11-20, stay separate, which
// gives the same sum. A period wholly outside m_within ends up with begin after end and is
// dropped.
void MinimumWageSum::add(QDate begin, QDate end)
{
    begin = dateOrZero(begin);
    end = dateOrZero(end);
    if (m_within) {
        begin = std::max(begin, m_within->first);
        end = std::min(end, m_within->last);
    }
    if (begin > end)
        return;
    // The days kept that share a day with the period become one stretch with it.
    const auto met = std::partition_point(m_days.begin(), m_days.end(),
                                          [&begin](const PeriodBounds& days) { return days.last < begin; });
    const auto past = std::partition_point(met, m_days.end(),
                                           [&end](const PeriodBounds& days) { return days.first <= end; });
    if (met != past) {
        begin = std::min(begin, met->first);
        end = std::max(end, std::prev(past)->last);
    }
    m_days.insert(m_days.erase(met, past), PeriodBounds{begin, end});
}

qint64 MinimumWageSum::partsOf(const PeriodBounds& days)
{
    const QDate& begin = days.first;
    const QDate& end = days.last;
    // The division comes first, so a day's share is exact only while kPartsOfAMonth is a multiple
    // of 28, 29, 30 and 31.
    const auto daysOf = [](const QDate& month, int count) { return kPartsOfAMonth / month.daysInMonth() * count; };
    if (begin.year() == end.year() && begin.month() == end.month())
        return daysOf(begin, end.day() - begin.day() + 1);
    // Counts the full months strictly between the two ends: 15 January to 10 March gives 1, plus
    // 17 days of January and 10 of March. December to the next January gives (1 - 12) + 12 - 1 =
    // 0.
    const int between = (end.month() - begin.month()) + 12 * (end.year() - begin.year()) - 1;
    return kPartsOfAMonth * between + daysOf(begin, begin.daysInMonth() - begin.day() + 1) + daysOf(end, end.day());
}

// The parts of all stretches are added before the one division, so many short periods do not pile
// up rounding errors.
Decimal MinimumWageSum::rounded(int decimals) const
{
    qint64 parts = 0;
    for (const PeriodBounds& days : m_days)
        parts += partsOf(days);
    return (m_month * parts).dividedRounded(kPartsOfAMonth, decimals);
}

AccruedContributions Rasch_min_trud(const CategoryRates& rates, int ageGroup, const ChargedPeriods& periods)
{
    const CategoryRates::Group& group = rates.group(ageGroup);
    MinimumWageSum insurance(group.strah, rates.min_trud, periods.within);
    MinimumWageSum accumulative(group.nakop, rates.min_trud, periods.within);
    for (const ServicePeriod& period : periods.main) {
        insurance.add(period.d_beg, period.d_end);
        accumulative.add(period.d_beg, period.d_end);
    }
    return {insurance.rounded(2).toDouble(), accumulative.rounded(2).toDouble()};
}

// No value means the rates or the questionnaire were not found, which callers must tell apart from
// an accrual of zero. Income is used for every category but the individual one, and periods for
// that one alone.
std::optional<AccruedContributions> Rasch_vznos_2010(const RateTables& tables, const Questionnaires& persons,
                                                     const QString& category, int year, const FormIncome& income,
                                                     qint64 person, const ChargedPeriods& periods)
{
    const auto rates = tables.ratesOf(CategoryGroup::Forms2010, category, year);
    if (!rates)
        return std::nullopt;
    const auto questionnaire = persons.find(person);
    if (!questionnaire)
        return std::nullopt;
    const int ageGroup = ageGroup2010(*questionnaire);
    if (category == kIndividualCategory)
        return Rasch_min_trud(*rates, ageGroup, periods);

    return incomeContributions(*rates, ageGroup, income);
}

AccruedContributions incomeContributions(const CategoryRates& rates, int ageGroup, const FormIncome& income)
{
    // With a cap of 500000 and 490000 earned before, an income of 30000 is charged on 10000.
    // Earlier income above the cap would make the remainder negative, so it stops at 0; the fixed
    // amounts are added even then.
    const Decimal left = std::max(Decimal::of(rates.gr_vznos) - income.incomeBefore, Decimal(0));
    const Decimal base = std::min(Decimal::of(income.income), left);
    const CategoryRates::Group& group = rates.group(ageGroup);
    const auto part = [&base](double rate, double fixed) {
        return (base.percent(Decimal::of(rate)) + Decimal::of(fixed)).rounded(2).toDouble();
    };
    return AccruedContributions{part(group.strah, group.s_strah), part(group.nakop, group.s_nakop)};
}

std::optional<AccruedContributions> accrualOf(const RateTables& tables, const Questionnaires& persons,
                                              const FormOfYear& form, qint64 person, const YearLedger& ledger,
                                              const QList<ServicePeriod>& mainPeriods)
{
    // A cancelling form accrues nothing, and answering before any lookup keeps it from failing
    // when rates or questionnaire are missing.
    if (form.cancels())
        return AccruedContributions{};
    const ReportingPeriod described = form.described();
    const bool individual = form.category == kIndividualCategory;
    return Rasch_vznos_2010(tables, persons, form.category, described.year,
                            {form.income, individual ? Decimal() : ledger.incomeBefore(form)}, person,
                            {individual ? mainPeriods : QList<ServicePeriod>{},
                             reportingDays(described.year, described.code)});
}

// Reaching the cap exactly counts, since incomeContributions then has nothing left to charge.
// Missing rates or a cap of 0 give false.
bool capReachedBefore(const RateTables& tables, const FormOfYear& form, const YearLedger& ledger)
{
    if (form.income == 0 || form.category == kIndividualCategory || form.cancels())
        return false;
    const auto rates = tables.ratesOf(CategoryGroup::Forms2010, form.category, form.described().year);
    return rates && rates->gr_vznos > 0 && ledger.incomeBefore(form) >= Decimal::of(rates->gr_vznos);
}

// The result is negative when the correction lowers the accrual: 500 accrued before and 300 now
// give -200. For a cancelling form, whose accrual is zero, it takes back all that was accrued
// before.
AccruedContributions additionalCharges(const FormOfYear& form, const AccruedContributions& accrued,
                                       const YearLedger& ledger)
{
    const AccruedSums before = ledger.accruedBefore(form);
    return {(Decimal::of(accrued.strah) - before.strah).toDouble(),
            (Decimal::of(accrued.nakop) - before.nakop).toDouble()};
}

PaymentPercentages readPaymentPercentages(const IniFile& databaseIni, const QString& year, int period)
{
    const QString suffix = keySuffix(year, period);
    return {readPercentage(databaseIni, u"Koef_s_"_s + suffix), readPercentage(databaseIni, u"Koef_n_"_s + suffix)};
}

bool writePaymentPercentages(IniFile& databaseIni, const QString& year, int period,
                             const PaymentPercentages& percentages)
{
    const QString suffix = keySuffix(year, period);
    // The second key is written only after the first succeeds, so false does not tell which of
    // them failed.
    return databaseIni.writeString(kSection, u"Koef_s_"_s + suffix, formatNumber(percentages.insurance))
           && databaseIni.writeString(kSection, u"Koef_n_"_s + suffix, formatNumber(percentages.accumulative));
}

double paidPart(double accrued, double percentage)
{
    return Decimal::of(accrued).percent(Decimal::of(percentage)).rounded(2).toDouble();
}

std::optional<PaidContributions> Koef_uplaty(const QString& kind, const AccruedContributions& accrued,
                                             const PaymentPercentages& percentages)
{
    // Only these two kinds are refused; any other text is paid like an initial form.
    if (kind == formKind::corrective || kind == formKind::cancelling)
        return std::nullopt;
    return PaidContributions{paidPart(accrued.strah, percentages.insurance),
                             paidPart(accrued.nakop, percentages.accumulative)};
}

std::optional<PaidContributions> Koef_uplaty(const IniFile& databaseIni, const QString& kind, const QString& year,
                                             int period, const AccruedContributions& accrued)
{
    return Koef_uplaty(kind, accrued, readPaymentPercentages(databaseIni, year, period));
}

} // namespace vorn
