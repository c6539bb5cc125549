#pragma once

#include "forms2010/ReportingPeriods2010.h"
#include "forms2010/YearLedger.h"
#include "persons/Questionnaires.h"
#include "platform/text/Decimal.h"
#include "refbooks/RateTables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class IniFile;

// The contributions of the individual information from 2010 (SZV-6, SPV-1). Every amount is
// computed exactly from the decimals of the tables and rounded to kopecks with halves away from
// zero (Decimal::rounded); intermediate values are not rounded.

// A main service period of a form. A blank date counts as 30.12.1899.
struct ServicePeriod
{
    QDate d_beg;
    QDate d_end;

    friend bool operator==(const ServicePeriod&, const ServicePeriod&) = default;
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

// The payer category "ФЛ" (an individual paying for himself): charged on the minimum wage over
// the form's main periods, with no cap of the year.
inline const QString kIndividualCategory = QStringLiteral("ФЛ");

// The birth group whose rates apply from 2010: 2 for a birth year up to 1966 (a person
// without a birth date too), 3 from 1967.
int ageGroup2010(const Questionnaire& person);

// A monthly amount summed over periods, every day of a period counted, both ends included:
// whole calendar months at the monthly amount, the days of a month begun or ended as a share
// of that month's days, so that a period of one day counts that day. A day is counted once,
// however many periods hold it: stored periods may overlap. Only the days within the bounds
// the sum is charged for count: a stored period may cross into another reporting period or
// year, whose amounts are charged there. The months are counted exactly, so that the sum is
// rounded on its exact value.
class MinimumWageSum
{
public:
    // `rate` per cent of the minimum monthly wage `min_trud` a month, for the days `within`
    // (any day when there are no bounds).
    MinimumWageSum(double rate, double min_trud, std::optional<PeriodBounds> within);

    // The periods may come in any order.
    void add(QDate begin, QDate end);
    // The sum rounded as money to `decimals` places.
    Decimal rounded(int decimals) const;

private:
    // Every month length (28 to 31 days) divides it, so that a day is a whole number of parts.
    static constexpr qint64 kPartsOfAMonth = 377'580;

    static qint64 partsOf(const PeriodBounds& days);

    Decimal m_month;
    std::optional<PeriodBounds> m_within;
    // The days added so far, in order and sharing no day.
    QList<PeriodBounds> m_days;
};

// The main periods of a form and the days of the reporting period it is charged for (see
// reportingDays; the described period of a corrective or cancelling form).
struct ChargedPeriods
{
    QList<ServicePeriod> main;
    std::optional<PeriodBounds> within;
};

// The contributions of the category "ФЛ": the age group's rates of the minimum wage over
// the main periods.
AccruedContributions Rasch_min_trud(const CategoryRates& rates, int ageGroup, const ChargedPeriods& periods);

// The income of a form and what the person's earlier reporting periods of the same year and
// category already hold (see YearLedger.h): the cap gr_vznos is the cap of a year's income, so
// a form's base is the part of its income that stays within what the cap leaves.
struct FormIncome
{
    double income = 0;
    Decimal incomeBefore;
};

// The accrued contributions of an income of a category other than "ФЛ": the age group's
// rates of the base (the income up to what the cap of the year leaves), each part rounded.
AccruedContributions incomeContributions(const CategoryRates& rates, int ageGroup, const FormIncome& income);
// The accrued contributions of a form of the category (`kateg`) and year of the person
// (`num`) with the income (`dohod`); the periods count for "ФЛ" only. Nothing when the
// category (group 5), its rates of the year or the person's questionnaire is missing:
// the form keeps its values.
std::optional<AccruedContributions> Rasch_vznos_2010(const RateTables& tables, const Questionnaires& persons,
                                                     const QString& category, int year, const FormIncome& income,
                                                     qint64 person, const ChargedPeriods& periods);

// The accrued contributions of a form of the person by the rules of the year the form
// describes (YearLedger.h): its own for an initial form, the corrected one for a corrective or
// cancelling form, whose rates, cap and minimum wage a correction keeps whenever it is made.
// The base is what the cap of that year leaves after the person's earlier periods of it as the
// ledger states them; "ФЛ" is charged for the days of its main periods within the described
// period. A cancelling form accrues nothing. Nothing when the category, its rates of the year or
// the questionnaire is missing.
std::optional<AccruedContributions> accrualOf(const RateTables& tables, const Questionnaires& persons,
                                              const FormOfYear& form, qint64 person, const YearLedger& ledger,
                                              const QList<ServicePeriod>& mainPeriods);

// Whether the person's earlier periods of the form's year took all its cap, so that the form's
// income, not 0, is no base at all ("ФЛ" has no cap).
bool capReachedBefore(const RateTables& tables, const FormOfYear& form, const YearLedger& ledger);

// What a corrective or cancelling form charges in addition ("доначислено"): its accrual less
// what the period it corrects accrued as it stood before it; for a cancelling form, minus that.
AccruedContributions additionalCharges(const FormOfYear& form, const AccruedContributions& accrued,
                                       const YearLedger& ledger);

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

// `percentage` per cent of an accrued part, rounded to kopecks: what is paid of it.
double paidPart(double accrued, double percentage);

// The paid parts of a form of the kind of information (`tip_sved`); nothing changes for
// corrective and cancelling forms ("КОРР", "ОТМН").
std::optional<PaidContributions> Koef_uplaty(const QString& kind, const AccruedContributions& accrued,
                                             const PaymentPercentages& percentages);

// The same with the percentages of the year and period code read from the database INI.
std::optional<PaidContributions> Koef_uplaty(const IniFile& databaseIni, const QString& kind, const QString& year,
                                             int period, const AccruedContributions& accrued);

} // namespace vorn
