#include "forms2010/YearLedger.h"
#include "forms2010/Contributions2010.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"
#include "tests/persons/MemQuestionnaires.h"
#include "tests/refbooks/MemRateTables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::contributions2010_test {
namespace {

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

// A form of the category ФЛ of 2011 for a quarter (0: the year) of a person born in 1967 or
// later, with its main periods and what they are charged, worked out by hand.
struct MinimumWageCase
{
    const char* what;
    int quarter;
    QList<ServicePeriod> periods;
    const char* strah;
    const char* nakop;
};

// A category of the 2010 forms with the rates of one year, and persons of both age groups.
class Contributions2010Test : public ::testing::Test
{
protected:
    static constexpr qint64 kOlder = 1;     // born 31.12.1966
    static constexpr qint64 kYounger = 2;   // born 01.01.1967
    static constexpr qint64 kNoBirth = 3;   // no birth date
    static constexpr qint64 kNobody = 4;    // no questionnaire

    void SetUp() override
    {
        persons.add(kOlder, u"МУЖСКОЙ"_s, d(31, 12, 1966));
        persons.add(kYounger, u"ЖЕНСКИЙ"_s, d(1, 1, 1967));
        persons.add(kNoBirth, QString(), QDate());
    }

    CategoryRates rates(double gr_vznos, double min_trud, CategoryRates::Group older, CategoryRates::Group younger)
    {
        CategoryRates r;
        r.gr_vznos = gr_vznos;
        r.min_trud = min_trud;
        r.groups = {rateGroup(99, 99, 99, 99), older, younger}; // group 1 must never count
        return r;
    }

    std::optional<AccruedContributions> accrued(const QString& category, int year, double income, qint64 person,
                                                const ChargedPeriods& periods = {}, double incomeBefore = 0) const
    {
        return Rasch_vznos_2010(tables, persons, category, year, {income, Decimal::of(incomeBefore)}, person, periods);
    }

    // Main periods of a form of the quarter of 2011.
    static ChargedPeriods ofQuarter(int quarter, const QList<ServicePeriod>& main)
    {
        return {main, reportingDays(2011, quarter)};
    }

    template <std::size_t N>
    void expectCharged(const MinimumWageCase (&cases)[N]) const
    {
        for (const MinimumWageCase& c : cases) {
            SCOPED_TRACE(c.what);
            // The income plays no part.
            const auto sums = accrued(u"ФЛ"_s, 2011, 1e6, kYounger, ofQuarter(c.quarter, c.periods));
            ASSERT_TRUE(sums.has_value());
            EXPECT_EQ(formatFixed(sums->strah, 2), QLatin1StringView(c.strah));
            EXPECT_EQ(formatFixed(sums->nakop, 2), QLatin1StringView(c.nakop));
        }
    }

    MemRateTables tables;
    MemQuestionnaires persons;
};

void expectAccrued(const std::optional<AccruedContributions>& actual, double strah, double nakop)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_DOUBLE_EQ(actual->strah, strah);
    EXPECT_DOUBLE_EQ(actual->nakop, nakop);
}

TEST_F(Contributions2010Test, ContributionsOfTheIncomeUpToTheCapByAgeGroup)
{
    tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011,
               rates(400000, 4330, rateGroup(20, 0, 1.5, 2.5), rateGroup(14, 6, 3.5, 4.5)));
    tables.add(CategoryGroup::Forms2010, u"ОЗОИ"_s, 2011, rates(0, 0, rateGroup(20, 0, 7, 8), rateGroup(14, 6)));

    struct Case { const char* what; QString category; double income; qint64 person; double strah, nakop; };
    const Case cases[] = {
        {"income above the cap", u"НР"_s, 500000, kOlder, 80001.50, 2.50},
        {"income equal to the cap", u"НР"_s, 400000, kOlder, 80001.50, 2.50},
        {"income below the cap", u"НР"_s, 1000, kOlder, 201.50, 2.50},
        {"born 1967", u"НР"_s, 1000, kYounger, 143.50, 64.50},
        {"no birth date: born up to 1966", u"НР"_s, 1000, kNoBirth, 201.50, 2.50},
        {"a cap of 0 leaves the fixed amounts", u"ОЗОИ"_s, 1000, kOlder, 7, 8},
        {"no income", u"НР"_s, 0, kOlder, 1.50, 2.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAccrued(accrued(c.category, 2011, c.income, c.person), c.strah, c.nakop);
    }
}

TEST_F(Contributions2010Test, HalvesOfAKopeckGoAwayFromZero)
{
    tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011, rates(1e9, 0, rateGroup(20, 20), rateGroup(26, 6)));
    // 0.625 / 100 × 20 = 0.125, exact in binary; likewise for the negative income
    expectAccrued(accrued(u"НР"_s, 2011, 0.625, kOlder), 0.13, 0.13);
    expectAccrued(accrued(u"НР"_s, 2011, -0.625, kOlder), -0.13, -0.13);
    expectAccrued(accrued(u"НР"_s, 2011, 11.73, kOlder), 2.35, 2.35); // 2.346
    expectAccrued(accrued(u"НР"_s, 2011, 11.72, kOlder), 2.34, 2.34); // 2.344
    // halves that binary products put just below: 16590.275 and 1986.405
    expectAccrued(accrued(u"НР"_s, 2011, 63808.75, kYounger), 16590.28, 3828.53);
    expectAccrued(accrued(u"НР"_s, 2011, 33106.75, kYounger), 8607.76, 1986.41);
}

// The cap of 463000 is the cap of the year: what the earlier periods hold is taken off it.
TEST_F(Contributions2010Test, TheCapLeavesAFormWhatTheEarlierPeriodsOfTheYearDidNotTake)
{
    tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011, rates(463000, 4330, rateGroup(20, 0), rateGroup(14, 6)));
    struct Case { const char* what; double income, before; double strah, nakop; };
    const Case cases[] = {
        {"nothing before", 150000, 0, 21000, 9000},
        {"the cap reached within the form", 150000, 450000, 1820, 780},        // base 13000
        {"the cap reached exactly before", 150000, 463000, 0, 0},
        {"more than the cap before", 150000, 600000, 0, 0},
        {"within the cap", 13000, 300000, 1820, 780},
        {"a kopeck left", 150000, 462999.99, 0, 0},                              // 0.0014, 0.0006
        {"a negative correction is not capped", -1000, 463000, -140, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAccrued(accrued(u"НР"_s, 2011, c.income, kYounger, {}, c.before), c.strah, c.nakop);
    }
    SCOPED_TRACE("the minimum wage knows no cap");
    tables.add(CategoryGroup::Forms2010, u"ФЛ"_s, 2011, rates(463000, 4330, rateGroup(20, 6), rateGroup(20, 6)));
    expectAccrued(accrued(u"ФЛ"_s, 2011, 0, kOlder, ofQuarter(1, {{d(1, 1, 2011), d(31, 3, 2011)}}), 600000), 2598, 779.40);
}

FormOfYear formOf(qint64 number, const char* kind, const char* category, ReportingPeriod made, double income,
                  ReportingPeriod corrected = {}, double strah = 0, double nakop = 0)
{
    return {.table = FormTable2010::Szv6,
            .num_doc = number,
            .kind = QString::fromUtf8(kind),
            .category = QString::fromUtf8(category),
            .made = made,
            .corrected = corrected,
            .filled = {},
            .income = income,
            .strah = strah,
            .nakop = nakop};
}

FormOfYear spvOf(qint64 number, const char* kind, ReportingPeriod made, double income, double strah = 0)
{
    FormOfYear form = formOf(number, kind, "НР", made, income, {}, strah);
    form.table = FormTable2010::Spv;
    return form;
}

QString incomeBefore(const FormOfYear& form, const QList<FormOfYear>& forms)
{
    return YearLedger(forms).incomeBefore(form).toFixed(0);
}

// A person's forms of 2011 and the corrections of 2010's second half-year made in 2011.
TEST(YearLedger, EachEarlierPeriodCountsAsItsFormsNowStateIt)
{
    const QList<FormOfYear> forms{
        formOf(1, "ИСХД", "НР", {2011, 1}, 100000),
        formOf(2, "ИСХД", "НР", {2011, 2}, 120000),
        formOf(3, "КОРР", "НР", {2011, 3}, 150000, {2011, 2}), // replaces form 2
        formOf(4, "ИСХД", "СХ", {2011, 1}, 70000),             // another category
        formOf(5, "ИСХД", "НР", {2010, 2}, 300000),            // another year
        formOf(6, "КОРР", "НР", {2011, 2}, 1000, {2010, 2}),   // corrects 2010
        formOf(7, "ИСХД", "НР", {2011, 4}, 90000),
    };
    struct Case { const char* what; FormOfYear form; QList<FormOfYear> forms; const char* before; };
    const Case cases[] = {
        {"the first quarter has nothing before it", forms[0], forms, "0"},
        {"a second initial form of a quarter comes after the first", formOf(8, "ИСХД", "НР", {2011, 1}, 0), forms,
         "100000"},
        {"the second quarter: the first", formOf(2, "ИСХД", "НР", {2011, 2}, 0), forms, "100000"},
        {"the third quarter: the first and the corrected second", formOf(9, "ИСХД", "НР", {2011, 3}, 0), forms,
         "250000"},
        {"a form of the fourth quarter is never counted for itself", forms[6], forms, "250000"},
        {"another category has its own year", formOf(10, "ИСХД", "СХ", {2011, 2}, 0), forms, "70000"},
        {"a correction of the second quarter stands where it corrects",
         formOf(11, "КОРР", "НР", {2011, 4}, 0, {2011, 2}), forms, "100000"},
        {"a correction of 2010 sees 2010", formOf(12, "КОРР", "НР", {2011, 4}, 0, {2010, 2}), forms, "0"},
        {"a cancelling form removes its period",
         formOf(9, "ИСХД", "НР", {2011, 3}, 0), forms + QList{formOf(13, "ОТМН", "НР", {2011, 4}, 0, {2011, 1})},
         "150000"},
        {"the last correction made counts, whatever its number",
         formOf(9, "ИСХД", "НР", {2011, 3}, 0),
         QList{forms[0], formOf(21, "КОРР", "НР", {2011, 2}, 5, {2011, 1}), formOf(20, "КОРР", "НР", {2011, 3}, 7, {2011, 1})},
         "7"},
        {"a corrective form without a corrected period stands in its own",
         formOf(9, "ИСХД", "НР", {2011, 3}, 0), QList{forms[0], formOf(22, "КОРР", "НР", {2011, 2}, 40000)}, "140000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(incomeBefore(c.form, c.forms), QString::fromUtf8(c.before));
    }
}

// The SZV-6 and SPV-1 forms of a year take one cap together; numbers are a table's own, so a
// correction stands for its own table's period only.
TEST(YearLedger, TheFormsOfBothTablesShareTheYear)
{
    const QList<FormOfYear> forms{
        formOf(1, "ИСХД", "НР", {2011, 1}, 100000), formOf(2, "ИСХД", "НР", {2011, 2}, 150000),
        formOf(3, "ИСХД", "НР", {2011, 3}, 150000), spvOf(1, "ИСХД", {2011, 2}, 20000),
        spvOf(9, "КОРР", {2011, 3}, 5000), // an SPV-1 correction stands in its own period
    };
    EXPECT_EQ(incomeBefore(spvOf(4, "ИСХД", {2011, 4}, 150000), forms), u"425000"_s);
    EXPECT_EQ(incomeBefore(formOf(4, "ИСХД", "НР", {2011, 4}, 0), forms), u"425000"_s);
    EXPECT_EQ(incomeBefore(spvOf(1, "ИСХД", {2011, 4}, 0), forms), u"405000"_s)
        << "SPV-1 form 1 moved to the fourth quarter leaves itself out, not SZV-6 form 1";
}

// What a correction charges in addition is measured against its period as it stood before it:
// its initial forms, or the last correction made before it; never a later one, nor the form.
TEST(YearLedger, APeriodAccruedWhatItsFormsStatedBeforeTheCorrection)
{
    const QList<FormOfYear> forms{
        formOf(1, "ИСХД", "НР", {2011, 1}, 30000, {}, 6000, 1800),
        formOf(5, "КОРР", "НР", {2011, 2}, 50000, {2011, 1}, 10000, 3000),
        formOf(8, "КОРР", "НР", {2011, 3}, 40000, {2011, 1}, 8000, 2400),
        formOf(2, "ИСХД", "СХ", {2011, 1}, 70000, {}, 7, 7),
        spvOf(3, "ИСХД", {2011, 1}, 1000, 99),
    };
    struct Case { const char* what; FormOfYear form; const char* strah; const char* nakop; };
    const Case cases[] = {
        {"the first correction: the initial form", forms[1], "6000.00", "1800.00"},
        {"the second: the first", forms[2], "10000.00", "3000.00"},
        {"a new one: the last made", formOf(9, "ОТМН", "НР", {2011, 4}, 0, {2011, 1}), "8000.00", "2400.00"},
        {"an earlier period with no form", formOf(9, "КОРР", "НР", {2011, 4}, 0, {2011, 2}), "0.00", "0.00"},
        {"a cancelled period: nothing", formOf(10, "КОРР", "НР", {2011, 4}, 0, {2011, 1}), "0.00", "0.00"},
    };
    QList<FormOfYear> withCancel = forms;
    withCancel.append(formOf(9, "ОТМН", "НР", {2011, 3}, 0, {2011, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AccruedSums before = YearLedger(c.form.num_doc == 10 ? withCancel : forms).accruedBefore(c.form);
        EXPECT_EQ(before.strah.toFixed(2), QString::fromUtf8(c.strah));
        EXPECT_EQ(before.nakop.toFixed(2), QString::fromUtf8(c.nakop));
    }
}

// The forms whose remainder of the cap follows a period: what stands for each later period of
// its year and category, of both tables.
TEST(YearLedger, TheLaterPeriodsStandInPeriodOrder)
{
    const QList<FormOfYear> forms{
        formOf(7, "ИСХД", "НР", {2011, 4}, 1), formOf(3, "ИСХД", "НР", {2011, 3}, 1),
        formOf(8, "КОРР", "НР", {2011, 4}, 1, {2011, 3}), // replaces form 3
        formOf(2, "ИСХД", "НР", {2011, 2}, 1),             // the period itself
        formOf(1, "ИСХД", "СХ", {2011, 3}, 1),             // another category
        formOf(4, "ИСХД", "НР", {2012, 1}, 1),             // another year
        spvOf(4, "ИСХД", {2011, 4}, 1),
    };
    QStringList later;
    for (const FormOfYear& form : YearLedger(forms).standingAfter(formOf(2, "ИСХД", "НР", {2011, 2}, 1)))
        later << u"%1 %2"_s.arg(stemOf(form.table)).arg(form.num_doc);
    EXPECT_EQ(later, (QStringList{u"szv6 8"_s, u"szv6 7"_s, u"spv 4"_s}));
}

// A form takes the rates, the cap and the minimum wage of the year it describes: a correction
// of 2010 made in 2011 keeps 2010's (415000 and 20 % up to 1966; 14 % + 6 % from 1967), against
// the person's 2010 as it stands; it also charges in addition what its period did not accrue
// before it. A cancelling form accrues nothing and takes back what its period accrued.
TEST_F(Contributions2010Test, AFormTakesTheRulesOfTheYearItDescribes)
{
    for (const QString& category : {u"НР"_s, u"ФЛ"_s}) {
        const qint64 kod =
            tables.add(CategoryGroup::Forms2010, category, 2010, rates(415000, 4330, rateGroup(20, 0), rateGroup(14, 6)));
        tables.addYear(kod, 2011, rates(463000, 4330, rateGroup(26, 0), rateGroup(20, 6)));
    }
    const QList<FormOfYear> forms{
        formOf(1, "ИСХД", "НР", {2010, 1}, 300000, {}, 60000),
        formOf(2, "ИСХД", "НР", {2010, 2}, 300000, {}, 23000),
    };
    const YearLedger ledger(forms);
    const FormOfYear corrected = formOf(9, "КОРР", "НР", {2011, 1}, 210000, {2010, 2});
    const QList<ServicePeriod> secondHalf{{d(1, 7, 2010), d(31, 12, 2010)}};
    struct Case { const char* what; FormOfYear form; qint64 person; QList<ServicePeriod> main; double strah, nakop; };
    const Case cases[] = {
        {"2010's cap less the first half-year, at 2010's rate", corrected, kOlder, {}, 23000, 0},
        {"2010's rates of the younger", formOf(9, "КОРР", "НР", {2011, 1}, 126000, {2010, 1}), kYounger, {}, 17640, 7560},
        {"an initial form of 2011 keeps 2011's", formOf(9, "ИСХД", "НР", {2011, 1}, 126000), kYounger, {}, 25200, 7560},
        {"ФЛ: 2010's rates over the second half-year", formOf(9, "КОРР", "ФЛ", {2011, 1}, 0, {2010, 2}), kYounger,
         secondHalf, 3637.20, 1558.80},
        {"a cancelling form accrues nothing", formOf(9, "ОТМН", "НР", {2011, 1}, 0, {2010, 2}), kOlder, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAccrued(accrualOf(tables, persons, c.form, c.person, ledger, c.main), c.strah, c.nakop);
    }

    const AccruedContributions charged = additionalCharges(corrected, {20000, 0}, ledger);
    EXPECT_DOUBLE_EQ(charged.strah, -3000) << "20000 where the half-year accrued 23000";
    const AccruedContributions takenBack =
        additionalCharges(formOf(9, "ОТМН", "НР", {2011, 1}, 0, {2010, 1}), {}, ledger);
    EXPECT_DOUBLE_EQ(takenBack.strah, -60000);
    EXPECT_DOUBLE_EQ(takenBack.nakop, 0);
}

// The cap is reached when the earlier periods of the year took it whole and the form has an
// income; "ФЛ" has no cap.
TEST_F(Contributions2010Test, TheCapIsReachedWhenTheEarlierPeriodsTookItAll)
{
    tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011, rates(463000, 4330, rateGroup(26, 0), rateGroup(20, 6)));
    tables.add(CategoryGroup::Forms2010, u"ФЛ"_s, 2011, rates(463000, 4330, rateGroup(26, 0), rateGroup(20, 6)));
    const YearLedger ledger({formOf(1, "ИСХД", "НР", {2011, 1}, 463000), formOf(2, "ИСХД", "ФЛ", {2011, 1}, 999999)});
    EXPECT_TRUE(capReachedBefore(tables, formOf(3, "ИСХД", "НР", {2011, 2}, 10), ledger));
    EXPECT_FALSE(capReachedBefore(tables, formOf(3, "ИСХД", "НР", {2011, 2}, 0), ledger)) << "no income";
    EXPECT_FALSE(capReachedBefore(tables, formOf(1, "ИСХД", "НР", {2011, 1}, 10), ledger)) << "nothing before";
    EXPECT_FALSE(capReachedBefore(tables, formOf(3, "ИСХД", "ФЛ", {2011, 2}, 10), ledger));
    EXPECT_FALSE(capReachedBefore(tables, formOf(3, "ИСХД", "СХ", {2011, 2}, 10), ledger)) << "no rates";
}

TEST_F(Contributions2010Test, NothingWithoutTheCategoryItsRatesOrThePerson)
{
    tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011, rates(400000, 4330, rateGroup(20, 0), rateGroup(14, 6)));
    tables.add(CategoryGroup::Calculations2010, u"01"_s, 2011, rates(400000, 4330, rateGroup(20, 0), rateGroup(14, 6)));
    tables.add(CategoryGroup::Years2002To2009, u"СХ"_s, 2011, rates(400000, 4330, rateGroup(20, 0), rateGroup(14, 6)));

    EXPECT_FALSE(accrued(u"СХ"_s, 2011, 1000, kOlder)) << "a category of another group";
    EXPECT_FALSE(accrued(u"01"_s, 2011, 1000, kOlder)) << "a tariff code of the calculations";
    EXPECT_FALSE(accrued(u"НР"_s, 2012, 1000, kOlder)) << "no rates of the year";
    EXPECT_FALSE(accrued(u"НР"_s, 0, 1000, kOlder)) << "an empty year is the year 0";
    EXPECT_FALSE(accrued(u"НР"_s, 2011, 1000, kNobody)) << "no questionnaire";
    EXPECT_FALSE(accrued(u"ФЛ"_s, 2011, 1000, kOlder));
}

// Insurance 20 % and accumulative 6 % of a minimum wage of 4330: 866.00 and 259.80 a month.
// Every day of a period counts, both ends included; each figure is worked out by hand from
// the days of each month.
TEST_F(Contributions2010Test, TheCategoryFLPaysTheMinimumWageForEveryDayOfItsPeriods)
{
    tables.add(CategoryGroup::Forms2010, u"ФЛ"_s, 2011, rates(463000, 4330, rateGroup(26, 0), rateGroup(20, 6)));

    const MinimumWageCase cases[] = {
        {"the first quarter: 3 months", 1, {{d(1, 1, 2011), d(31, 3, 2011)}}, "2598.00", "779.40"},
        {"the second quarter, off 1 January: 3 months", 2, {{d(1, 4, 2011), d(30, 6, 2011)}}, "2598.00", "779.40"},
        {"the third quarter", 3, {{d(1, 7, 2011), d(30, 9, 2011)}}, "2598.00", "779.40"},
        {"the fourth quarter", 4, {{d(1, 10, 2011), d(31, 12, 2011)}}, "2598.00", "779.40"},
        // 866 × 28/28
        {"February whole", 1, {{d(1, 2, 2011), d(28, 2, 2011)}}, "866.00", "259.80"},
        // hired 10 August: 22/31 of August, dismissed 20 September: 20/30 of September
        {"a mid-month hire and dismissal", 3, {{d(10, 8, 2011), d(20, 9, 2011)}}, "1191.91", "357.57"},
        // 866 / 31 and 259.80 / 31
        {"one day", 3, {{d(10, 8, 2011), d(10, 8, 2011)}}, "27.94", "8.38"},
        {"31 December", 4, {{d(31, 12, 2011), d(31, 12, 2011)}}, "27.94", "8.38"},
        // 11 days of 31
        {"inside one month", 2, {{d(10, 5, 2011), d(20, 5, 2011)}}, "307.29", "92.19"},
        {"an end before the start", 2, {{d(1, 6, 2011), d(1, 5, 2011)}}, "0.00", "0.00"},
        // only 1 to 15 October lies in the quarter: 15/31
        {"a period begun in the quarter before", 4, {{d(15, 9, 2011), d(15, 10, 2011)}}, "419.03", "125.71"},
        // the form's year ends on 31 December
        {"a period running into the next year", 4, {{d(1, 10, 2011), d(31, 1, 2012)}}, "2598.00", "779.40"},
        {"a period of the year before", 1, {{d(1, 12, 2010), d(31, 1, 2011)}}, "866.00", "259.80"},
        {"a period wholly outside the quarter", 1, {{d(1, 5, 2011), d(31, 5, 2011)}}, "0.00", "0.00"},
        // 3 months, 1/30 of April and 1/31 of August
        {"several periods add up before rounding", 0,
         {{d(1, 1, 2011), d(31, 3, 2011)}, {d(15, 4, 2011), d(15, 4, 2011)}, {d(31, 8, 2011), d(31, 8, 2011)}},
         "2654.80", "796.44"},
        {"no periods", 1, {}, "0.00", "0.00"},
    };
    expectCharged(cases);

    // A year as four quarterly forms is twelve months: 10392.00 and 3117.60.
    Decimal strah;
    Decimal nakop;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        const PeriodBounds days = *reportingDays(2011, quarter);
        const auto sums = accrued(u"ФЛ"_s, 2011, 0, kYounger, ofQuarter(quarter, {{days.first, days.last}}));
        ASSERT_TRUE(sums.has_value());
        strah += Decimal::of(sums->strah);
        nakop += Decimal::of(sums->nakop);
    }
    EXPECT_EQ(strah.toFixed(2), u"10392.00");
    EXPECT_EQ(nakop.toFixed(2), u"3117.60");
    expectAccrued(accrued(u"ФЛ"_s, 2011, 0, kOlder, ofQuarter(0, {{d(1, 1, 2011), d(31, 12, 2011)}})), 13509.60, 0);
}

// The half-years of 2010, each with a month begun or ended inside: 20 % and 6 % of 4330.
TEST_F(Contributions2010Test, TheCategoryFLOverHalfYearsOf2010WithPartialMonths)
{
    tables.add(CategoryGroup::Forms2010, u"ФЛ"_s, 2010, rates(415000, 4330, rateGroup(20, 6), rateGroup(20, 6)));
    struct Case { const char* what; int halfYear; ServicePeriod period; double strah, nakop; };
    const Case cases[] = {
        // January whole, February to May, 15 of June's 30 days: 5.5 months
        {"the first half-year ending on 15 June", 1, {d(1, 1, 2010), d(15, 6, 2010)}, 4763.00, 1428.90},
        // from 12 July: 20 of 31 days, August to December: 5 + 20/31 months
        {"the second half-year from 12 July", 2, {d(12, 7, 2010), d(31, 12, 2010)}, 4888.71, 1466.61},
        {"the whole first half-year", 1, {d(1, 1, 2010), d(30, 6, 2010)}, 5196.00, 1558.80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAccrued(accrued(u"ФЛ"_s, 2010, 0, kOlder, {{c.period}, reportingDays(2010, c.halfYear)}), c.strah,
                      c.nakop);
    }
}

// Insurance 20 % and accumulative 6 % of a minimum wage of 4330: 866.00 and 259.80 a month.
// A day two periods hold is charged once: each case is charged as the days of its periods
// taken together, worked out by hand.
TEST_F(Contributions2010Test, TheCategoryFLChargesADayOfSeveralPeriodsOnce)
{
    tables.add(CategoryGroup::Forms2010, u"ФЛ"_s, 2011, rates(463000, 4330, rateGroup(26, 0), rateGroup(20, 6)));

    const MinimumWageCase cases[] = {
        // 01.01 to 31.12: twelve months, not 11258.00 with June twice
        {"halves sharing June", 0, {{d(1, 1, 2011), d(30, 6, 2011)}, {d(1, 6, 2011), d(31, 12, 2011)}},
         "10392.00", "3117.60"},
        {"the later first", 0, {{d(1, 6, 2011), d(31, 12, 2011)}, {d(1, 1, 2011), d(30, 6, 2011)}},
         "10392.00", "3117.60"},
        // 01.01 to 31.03
        {"a period inside another", 1, {{d(1, 1, 2011), d(31, 3, 2011)}, {d(10, 2, 2011), d(20, 2, 2011)}},
         "2598.00", "779.40"},
        // 01.01 to 31.01
        {"a period ending the day before the next begins", 1,
         {{d(1, 1, 2011), d(15, 1, 2011)}, {d(16, 1, 2011), d(31, 1, 2011)}}, "866.00", "259.80"},
        // 01.01 to 28.02, not with 1/31 of January twice
        {"one day shared", 1, {{d(1, 1, 2011), d(31, 1, 2011)}, {d(31, 1, 2011), d(28, 2, 2011)}}, "1732.00",
         "519.60"},
        // 10.08 to 20.09: 22/31 of August and 20/30 of September
        {"the same period twice", 3, {{d(10, 8, 2011), d(20, 9, 2011)}, {d(10, 8, 2011), d(20, 9, 2011)}},
         "1191.91", "357.57"},
        // 01.01 to 31.03
        {"a period joining two others", 1,
         {{d(1, 1, 2011), d(31, 1, 2011)}, {d(1, 3, 2011), d(31, 3, 2011)}, {d(15, 1, 2011), d(15, 3, 2011)}},
         "2598.00", "779.40"},
        // January and 10.05 to 31.05: 1 + 22/31 months
        {"periods out of order, one apart", 0,
         {{d(15, 5, 2011), d(31, 5, 2011)}, {d(1, 1, 2011), d(31, 1, 2011)}, {d(10, 5, 2011), d(20, 5, 2011)}},
         "1480.58", "444.17"},
        // the quarter's three months, not 3464.00 with March twice
        {"a period begun in the year before and one inside it", 1,
         {{d(1, 12, 2010), d(31, 3, 2011)}, {d(1, 3, 2011), d(31, 3, 2011)}}, "2598.00", "779.40"},
    };
    expectCharged(cases);
}

TEST_F(Contributions2010Test, TheMinimumWageRuleSumsBeforeRounding)
{
    // 27/28 of a month is 835.0714… and 250.5214…: seven such periods, in the Februaries of
    // seven years, make 5845.50 and 1753.65, not 7 × 835.07 and 7 × 250.52.
    CategoryRates r = rates(0, 4330, rateGroup(20, 6), rateGroup(20, 6));
    QList<ServicePeriod> seven;
    for (const int year : {2011, 2013, 2014, 2015, 2017, 2018, 2019})
        seven.append({d(2, 2, year), d(28, 2, year)});
    const AccruedContributions sums = Rasch_min_trud(r, 2, {seven, {}});
    EXPECT_DOUBLE_EQ(sums.strah, 5845.50);
    EXPECT_DOUBLE_EQ(sums.nakop, 1753.65);

    r.min_trud = 0;
    const AccruedContributions none = Rasch_min_trud(r, 2, {{{d(1, 1, 2011), d(31, 12, 2011)}}, {}});
    EXPECT_EQ(none.strah, 0);
    EXPECT_EQ(none.nakop, 0);
}

TEST(PaymentRule, PaidPartsArePercentagesOfTheAccruedOnes)
{
    const AccruedContributions accrued{333.33, 100.01};
    struct Case { const char* kind; PaymentPercentages percentages; std::optional<std::pair<double, double>> paid; };
    const Case cases[] = {
        {"ИСХД", {100, 100}, std::pair{333.33, 100.01}},
        {"ИСХД", {33.33, 12.5}, std::pair{111.10, 12.50}}, // 111.0989, 12.50125 to the kopeck
        {"ИСХД", {0, 0}, std::pair{0.0, 0.0}},
        {"", {10, 10}, std::pair{33.33, 10.0}}, // any other kind pays
        {"КОРР", {100, 100}, {}},
        {"ОТМН", {100, 100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto paid = Koef_uplaty(QString::fromUtf8(c.kind), accrued, c.percentages);
        ASSERT_EQ(paid.has_value(), c.paid.has_value());
        if (paid) {
            EXPECT_DOUBLE_EQ(paid->str_upl, c.paid->first);
            EXPECT_DOUBLE_EQ(paid->nak_upl, c.paid->second);
        }
    }
}

TEST(PaymentRule, PercentagesAreReadPerYearAndPeriod)
{
    QTemporaryDir dir;
    IniFile ini(QDir(dir.path()).filePath(u"Vorn.ini"_s));
    ASSERT_TRUE(ini.writeString(u"Szv6"_s, u"Koef_s_20101"_s, u"100"_s));
    ASSERT_TRUE(ini.writeString(u"Szv6"_s, u"Koef_n_20101"_s, u"12.5"_s));
    ASSERT_TRUE(ini.writeString(u"Szv6"_s, u"Koef_s_20112"_s, u"abc"_s));

    const PaymentPercentages first = readPaymentPercentages(ini, u"2010"_s, 1);
    EXPECT_EQ(first.insurance, 100);
    EXPECT_EQ(first.accumulative, 12.5);
    const PaymentPercentages garbled = readPaymentPercentages(ini, u"2011"_s, 2);
    EXPECT_EQ(garbled.insurance, 0) << "a value that is no number reads as 0";
    EXPECT_EQ(garbled.accumulative, 0) << "a missing key reads as 0";
    EXPECT_EQ(readPaymentPercentages(ini, u"2010"_s, 2).insurance, 0);

    const AccruedContributions accrued{333.33, 100.01};
    const auto paid = Koef_uplaty(ini, u"ИСХД"_s, u"2010"_s, 1, accrued);
    ASSERT_TRUE(paid.has_value());
    EXPECT_DOUBLE_EQ(paid->str_upl, 333.33) << "100 % copies the accrued part";
    EXPECT_DOUBLE_EQ(paid->nak_upl, 12.50);
    EXPECT_FALSE(Koef_uplaty(ini, u"КОРР"_s, u"2010"_s, 1, accrued).has_value());
}

} // namespace
} // namespace vorn::test::contributions2010_test
