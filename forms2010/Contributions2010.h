#pragma once

#include "persons/Questionnaires.h"
#include "refbooks/RateTables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class IniFile;

// The contributions of the individual information from 2010 (SZV-6, SPV-1). Every amount
// is rounded to kopecks with halves away from zero (round2); intermediate values are not.

// A main service period of a form. A blank date counts as 30.12.1899.
struct ServicePeriod
{
    QDate d_beg;
    QDate d_end;
};

// The accrued insurance and accumulative parts of a form.
struct AccruedContributions
{
    double strah = 0;
    double nakop = 0;
};

// The paid parts of a form.
struct PaidContributions
{
    double str_upl = 0;
    double nak_upl = 0;
};

// The birth group whose rates apply from 2010: 2 for a birth year up to 1966 (a person
// without a birth date too), 3 from 1967.
int ageGroup2010(const Questionnaire& person);

// A monthly amount summed over periods: whole months, and the days of a month begun or
// ended as a share of that month's days. A period counts from the day after its start
// unless it starts on 1 January; a period that then starts after its end adds nothing.
class MinimumWageSum
{
public:
    explicit MinimumWageSum(double monthAmount) : m_month(monthAmount) {}

    void add(QDate begin, QDate end);
    double value() const { return m_sum; }

private:
    double m_month;
    double m_sum = 0;
};

// The contributions of the category "ФЛ": the age group's rates of the minimum wage over
// the main periods, in the order of their record numbers.
AccruedContributions Rasch_min_trud(const CategoryRates& rates, int ageGroup, const QList<ServicePeriod>& mainPeriods);

// The accrued contributions of an income of a category other than "ФЛ": the age group's
// rates of the income up to the cap, each part rounded.
AccruedContributions incomeContributions(const CategoryRates& rates, int ageGroup, double income);
// The accrued contributions of a form of the category (`kateg`) and year of the person
// (`num`) with the income (`dohod`); mainPeriods count for "ФЛ" only. Nothing when the
// category (group 5), its rates of the year or the person's questionnaire is missing:
// the form keeps its values.
std::optional<AccruedContributions> Rasch_vznos_2010(const RateTables& tables, const Questionnaires& persons,
                                                     const QString& category, int year, double income,
                                                     qint64 person, const QList<ServicePeriod>& mainPeriods);

// The per cent of the accrued parts that the employer paid in a reporting period.
struct PaymentPercentages
{
    double insurance = 0;    // of strah
    double accumulative = 0; // of nakop
};

// The percentages of the year and period code from the database INI ([Szv6] Koef_s_ and
// Koef_n_ followed by the year text and the code, e.g. Koef_s_20101); 0 when absent.
PaymentPercentages readPaymentPercentages(const IniFile& databaseIni, const QString& year, int period);
// Writes them there; false when the file cannot be written (errorString of the INI says why).
[[nodiscard]] bool writePaymentPercentages(IniFile& databaseIni, const QString& year, int period,
                                           const PaymentPercentages& percentages);

// The paid parts of a form of the kind of information (`tip_sved`); nothing changes for
// corrective and cancelling forms ("КОРР", "ОТМН").
std::optional<PaidContributions> Koef_uplaty(const QString& kind, const AccruedContributions& accrued,
                                             const PaymentPercentages& percentages);

// The same with the percentages of the year and period code read from the database INI.
std::optional<PaidContributions> Koef_uplaty(const IniFile& databaseIni, const QString& kind, const QString& year,
                                             int period, const AccruedContributions& accrued);

} // namespace vorn
