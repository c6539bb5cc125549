#include "forms2010/Contributions2010.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QDate dateOrZero(const QDate& d)
{
    return isBlankDate(d) ? zeroDate() : d;
}

const QString kSection = u"Szv6"_s;

double readPercentage(const IniFile& ini, const QString& key)
{
    return parseNumber(ini.readString(kSection, key, QString())).value_or(0.0);
}

QString keySuffix(const QString& year, int period)
{
    return year + QString::number(period);
}

} // namespace

int ageGroup2010(const Questionnaire& person)
{
    return person.birthYear() <= 1966 ? 2 : 3;
}

void MinimumWageSum::add(QDate begin, QDate end)
{
    begin = dateOrZero(begin);
    end = dateOrZero(end);
    if (begin.day() != 1 || begin.month() != 1)
        begin = begin.addDays(1);
    if (begin > end)
        return;
    if (begin.year() == end.year() && begin.month() == end.month()) {
        m_sum += m_month / begin.daysInMonth() * (end.day() - begin.day() + 1);
        return;
    }
    const int between = (end.month() - begin.month()) + 12 * (end.year() - begin.year()) - 1;
    m_sum += m_month * between;
    m_sum += m_month / begin.daysInMonth() * (begin.daysInMonth() - begin.day() + 1);
    m_sum += m_month / end.daysInMonth() * end.day();
}

AccruedContributions Rasch_min_trud(const CategoryRates& rates, int ageGroup, const QList<ServicePeriod>& mainPeriods)
{
    const CategoryRates::Group& group = rates.group(ageGroup);
    MinimumWageSum insurance(group.strah * rates.min_trud / 100);
    MinimumWageSum accumulative(group.nakop * rates.min_trud / 100);
    for (const ServicePeriod& period : mainPeriods) {
        insurance.add(period.d_beg, period.d_end);
        accumulative.add(period.d_beg, period.d_end);
    }
    return {round2(insurance.value()), round2(accumulative.value())};
}

std::optional<AccruedContributions> Rasch_vznos_2010(const RateTables& tables, const Questionnaires& persons,
                                                     const QString& category, int year, double income,
                                                     qint64 person, const QList<ServicePeriod>& mainPeriods)
{
    const auto rates = tables.ratesOf(CategoryGroup::Forms2010, category, year);
    if (!rates)
        return std::nullopt;
    const auto questionnaire = persons.find(person);
    if (!questionnaire)
        return std::nullopt;
    const int ageGroup = ageGroup2010(*questionnaire);
    if (category == u"ФЛ")
        return Rasch_min_trud(*rates, ageGroup, mainPeriods);

    return incomeContributions(*rates, ageGroup, income);
}

AccruedContributions incomeContributions(const CategoryRates& rates, int ageGroup, double income)
{
    const double base = income <= rates.gr_vznos ? income : rates.gr_vznos;
    const CategoryRates::Group& group = rates.group(ageGroup);
    return AccruedContributions{round2(base / 100 * group.strah + group.s_strah),
                                round2(base / 100 * group.nakop + group.s_nakop)};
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
    return databaseIni.writeString(kSection, u"Koef_s_"_s + suffix, formatNumber(percentages.insurance))
           && databaseIni.writeString(kSection, u"Koef_n_"_s + suffix, formatNumber(percentages.accumulative));
}

std::optional<PaidContributions> Koef_uplaty(const QString& kind, const AccruedContributions& accrued,
                                             const PaymentPercentages& percentages)
{
    if (kind == u"КОРР" || kind == u"ОТМН")
        return std::nullopt;
    return PaidContributions{round2(accrued.strah * percentages.insurance / 100),
                             round2(accrued.nakop * percentages.accumulative / 100)};
}

std::optional<PaidContributions> Koef_uplaty(const IniFile& databaseIni, const QString& kind, const QString& year,
                                             int period, const AccruedContributions& accrued)
{
    return Koef_uplaty(kind, accrued, readPaymentPercentages(databaseIni, year, period));
}

} // namespace vorn
