/*
 * Checks how individual forms are gathered into the figures of the calculation. Rsv1Sums takes
 * forms one by one through add(), and built(year) then gives the rows of section 2 by tariff, the
 * named cells of the calculation row and the number of persons. The cases cover regrouping between
 * categories, rounding and the yearly caps. The last two tests look at the step before: which
 * periods a calculation covers and how the queries that pick its forms bind their values.
 */
#include "calculations/Rsv1Build.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::rsv1_build_test {
namespace {

// The two dates lie on either side of the 1967 split, so payments for kOld land in 201, 217, 301
// and 317, those for kYoung in 202, 218, 302 and 318.
const QDate kOld(1960, 5, 5);
const QDate kYoung(1980, 2, 2);

// The values fill FormSums by position, so their order must follow its fields. The defaults let a
// case leave out trailing sums that are zero.
FormSums form(qint64 person, const QString& kateg, const QDate& birth, double dohod, double strah, double nakop = 0,
              double str_upl = 0, double nak_upl = 0)
{
    return {person, kateg, birth, dohod, strah, nakop, str_upl, nak_upl};
}

QStringList rows(const Rsv1Built& built)
{
    QStringList texts;
    for (const Rsv1Section2& row : built.section2)
        texts << u"%1: %2 %3 %4 %5"_s.arg(row.tarif2).arg(row.s_201_3).arg(row.s_202_3).arg(row.s_241_3).arg(row.s_242_3);
    return texts;
}

// Lists the cells in the container's own order, and the expected lists, written in ascending order
// of name, must match it. The whole list is compared, so a case also proves that no further cell,
// such as s_301_3, was set.
QStringList cells(const Rsv1Built& built)
{
    QStringList texts;
    for (auto cell = built.cells.cbegin(); cell != built.cells.cend(); ++cell)
        texts << u"%1=%2"_s.arg(cell.key()).arg(cell.value());
    return texts;
}

struct BuildCase {
    const char* name;
    int year;
    QList<FormSums> forms;
    int kol_zl;
    QStringList rows;  // "tarif2: 201 202 241 242"
    QStringList cells; // of the calculation row, by name
};

TEST(Rsv1Build, SumsRegroupsAndLaysOutTheForms)
{
    // In the first case 140 + 200 meet in s_241_3 as 340, because insurance contributions are not
    // split by birth year, while the payments 1000 and 2000 are. In the rounding case -0.25 twice
    // makes -0.5 and gives -1, and 0.2 + 0.2 + 0.1 makes 0.5 and gives 1; rounding each form
    // before adding would lose these halves.
    const BuildCase cases[] = {
        {"the birth-year groups meet at the turn of 1967", 2011,
         {form(1, u"НР"_s, QDate(1966, 12, 31), 1000, 140, 0, 100), form(2, u"НР"_s, QDate(1967, 1, 1), 2000, 200, 120, 0, 50)},
         2, {u"01: 1000 2000 340 120"_s},
         {u"s_140_3=100"_s, u"s_140_4=50"_s, u"s_201_3=1000"_s, u"s_202_3=2000"_s, u"s_241_3=340"_s, u"s_242_3=120"_s}},
        {"a person without a birth date: contributions and count, no payments", 2011,
         {form(3, u"НР"_s, QDate(), 500, 70, 0, 70)},
         1, {u"01: 0 0 70 0"_s},
         {u"s_140_3=70"_s, u"s_140_4=0"_s, u"s_201_3=0"_s, u"s_202_3=0"_s, u"s_241_3=70"_s, u"s_242_3=0"_s}},
        {"only ОЗОИ with contributions: they move to СХ, the payments to section 3.1", 2011,
         {form(4, u"ОЗОИ"_s, kOld, 1000, 220, 0, 220)},
         1, {u"02: 0 0 220 0"_s},
         {u"s_140_3=220"_s, u"s_140_4=0"_s, u"s_201_3=0"_s, u"s_202_3=0"_s, u"s_241_3=220"_s, u"s_242_3=0"_s,
          u"s_301_3=1000"_s, u"s_302_3=0"_s, u"s_341_3=0"_s, u"s_342_3=0"_s}},
        {"only ОЗОИ without contributions: a row 03 in the totals", 2011,
         {form(5, u"ОЗОИ"_s, kYoung, 800, 0)},
         1, {u"03: 0 800 0 0"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=0"_s, u"s_202_3=800"_s, u"s_241_3=0"_s, u"s_242_3=0"_s}},
        {"НР with ОЗОИ: ОЗОИ in section 3.1, out of the totals", 2011,
         {form(6, u"НР"_s, kOld, 1000, 140), form(7, u"ОЗОИ"_s, kYoung, 500, 40, 30)},
         2, {u"01: 1000 0 140 0"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=1000"_s, u"s_202_3=0"_s, u"s_241_3=140"_s, u"s_242_3=0"_s,
          u"s_301_3=0"_s, u"s_302_3=500"_s, u"s_341_3=40"_s, u"s_342_3=30"_s}},
        {"ЕСХН and УСЕН in 2011: contributions to СХ and НР, payments stay", 2011,
         {form(8, u"ЕСХН"_s, kOld, 1000, 100), form(9, u"УСЕН"_s, kYoung, 2000, 200, 50)},
         2, {u"01: 0 0 200 50"_s, u"02: 0 0 100 0"_s, u"04: 1000 0 0 0"_s, u"05: 0 2000 0 0"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=1000"_s, u"s_202_3=2000"_s, u"s_241_3=300"_s, u"s_242_3=50"_s}},
        {"ЕСХН and УСЕН in 2010 keep their contributions", 2010,
         {form(10, u"ЕСХН"_s, kOld, 1000, 100), form(11, u"УСЕН"_s, kYoung, 2000, 200, 50)},
         2, {u"04: 1000 0 100 0"_s, u"05: 0 2000 200 50"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=1000"_s, u"s_202_3=2000"_s, u"s_241_3=300"_s, u"s_242_3=50"_s}},
        // 1745.55 + 18204.92 + 350.03 adds up to 20300.499999999996 in binary floating point.
        {"halves away from zero, on exact totals", 2011,
         {form(12, u"НР"_s, kOld, 0.25, -0.25, 0, 1745.55), form(13, u"НР"_s, kOld, 0.25, -0.25, 0, 18204.92),
          form(14, u"НР"_s, kYoung, 0.1, 0, 0.2, 350.03), form(15, u"НР"_s, kYoung, 0.2, 0, 0.2), form(16, u"НР"_s, kYoung, 0.2, 0, 0.1)},
         5, {u"01: 1 1 -1 1"_s},
         {u"s_140_3=20301"_s, u"s_140_4=0"_s, u"s_201_3=1"_s, u"s_202_3=1"_s, u"s_241_3=-1"_s, u"s_242_3=1"_s}},
        {"kol_zl counts persons: one person's forms of two quarters count once", 2011,
         {form(40, u"НР"_s, kOld, 1000, 100), form(40, u"НР"_s, kOld, 2000, 200), form(41, u"СХ"_s, kYoung, 10, 1)},
         2, {u"01: 3000 0 300 0"_s, u"02: 0 10 1 0"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=3000"_s, u"s_202_3=10"_s, u"s_241_3=301"_s, u"s_242_3=0"_s}},
        {"categories other than the five are neither summed nor counted", 2011,
         {form(17, u"ФЛ"_s, kOld, 1000, 100, 0, 100), form(18, u"НР"_s, kOld, 10, 1)},
         1, {u"01: 10 0 1 0"_s},
         {u"s_140_3=0"_s, u"s_140_4=0"_s, u"s_201_3=10"_s, u"s_202_3=0"_s, u"s_241_3=1"_s, u"s_242_3=0"_s}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rsv1Sums sums;
        for (const FormSums& form : c.forms)
            sums.add(form);
        // Counts every form handed over, even one whose category is left out of the sums: the ФЛ
        // case adds two forms but has a kol_zl of 1.
        EXPECT_EQ(sums.formsAdded(), c.forms.size());
        // The year decides the regrouping: for 2011 the contributions of ЕСХН and УСЕН move to
        // rows 02 and 01, for 2010 they stay in 04 and 05.
        const Rsv1Built built = sums.built(c.year);
        EXPECT_EQ(built.kol_zl, c.kol_zl);
        EXPECT_EQ(rows(built), c.rows);
        EXPECT_EQ(cells(built), c.cells);
    }
}

// What a person was paid in a category beyond the category's cap of the year goes into lines
// 217 and 218 (317 and 318 for ОЗОИ beside others), which the pension base leaves out; a category
// without rates of the year has no cap.
TEST(Rsv1Build, APersonsPaymentsCountUpToTheCapOfTheYear)
{
    // A cap of 0 differs from a category missing here: ЕСХН has all its payments over the cap, СХ,
    // which is not listed, has none.
    Rsv1Sums sums({{u"НР"_s, 463000}, {u"ЕСХН"_s, 0}, {u"ОЗОИ"_s, 463000}});
    for (const FormSums& form : {
             form(1, u"НР"_s, kOld, 160000, 41600), form(1, u"НР"_s, kOld, 160000, 41600),
             form(1, u"НР"_s, kOld, 160000, 37180), form(1, u"НР"_s, kOld, 160000, 0), // 640000 paid
             form(2, u"НР"_s, kYoung, 100000.50, 20000.10),
             form(1, u"СХ"_s, kOld, 600000, 1), // the same person in another category, without a cap
             form(3, u"ЕСХН"_s, kYoung, 1000.40, 1), // a cap of 0 leaves no base
             form(4, u"ОЗОИ"_s, kOld, 500000, 1), form(5, u"ОЗОИ"_s, kYoung, 470000, 1),
         })
        sums.add(form);
    const Rsv1Built built = sums.built(2010);
    EXPECT_EQ(built.kol_zl, 5);
    // Row 01 keeps the full 640000, as the excess is reported beside the payments and not taken
    // out of them. Its contributions are 41600 + 41600 + 37180 + 20000.10 = 140380.10, rounded to
    // 140380.
    EXPECT_EQ(rows(built), (QStringList{u"01: 640000 100001 140380 0"_s, u"02: 600000 0 1 0"_s, u"04: 0 1000 1 0"_s}));
    QStringList over;
    for (const Rsv1Section2& row : built.section2)
        over << u"%1: %2 %3"_s.arg(row.tarif2).arg(row.s_217_3).arg(row.s_218_3);
    // The cap is applied to a person's forms added together: no single form of 160000 reaches
    // 463000, but the four make 640000 and leave 177000 over.
    EXPECT_EQ(over, (QStringList{u"01: 177000 0"_s, u"02: 0 0"_s, u"04: 0 1000"_s}));
    // 500000 and 470000 each less 463000. The filter keeps names containing "_31", so cells such
    // as s_301_3 and s_341_3 stay out of the comparison.
    EXPECT_EQ(cells(built).filter(u"_31"_s), (QStringList{u"s_317_3=37000"_s, u"s_318_3=7000"_s}));
    EXPECT_TRUE(cells(built).contains(u"s_217_3=177000"_s));
    EXPECT_TRUE(cells(built).contains(u"s_218_3=1000"_s));
}

TEST(Rsv1Build, TakesHalfYearsIn2010AndQuartersLater)
{
    const struct {
        int year;
        int period;
        QList<int> kvartals;
    } cases[] = {
        {2010, 6, {1}},  {2010, 12, {1, 2}},      {2011, 3, {1}},
        {2011, 6, {1, 2}}, {2011, 9, {1, 2, 3}}, {2011, 12, {1, 2, 3, 4}},
    };
    // Periods are cumulative from the start of the year: month 9 of 2011 takes quarters 1 to 3,
    // whereas month 12 of 2010 takes two half-years.
    for (const auto& c : cases)
        EXPECT_EQ(formPeriodsOf(c.year, c.period), c.kvartals) << c.year << " " << c.period;
}

TEST(Rsv1Build, TheSelectionBindsEveryValue)
{
    Rsv1Selection selection;
    selection.year = 2011;
    selection.period = 6;
    // The quote inside the category would show up in the SQL text if the value were pasted in
    // rather than bound.
    selection.kateg = u"Н'Р"_s;
    selection.tipSved = u"КОРР"_s;
    selection.onlyMarked = true;
    const SqlText text = formSelection(selection, FormTable2010::Spv);
    EXPECT_TRUE(text.sql.contains(u" spv szv "_s));
    EXPECT_FALSE(text.sql.contains(u"Н'Р"_s)) << "a category is a value, never SQL";
    EXPECT_TRUE(text.sql.endsWith(u" and szv.\"check\"=1"_s));
    // Month 6 of 2011 binds quarters 1 and 2 as separate values. The type bound is ИСХД although
    // the selection says КОРР, so tipSved does not steer this query.
    EXPECT_EQ(text.params, (QVariantList{2011, 1, 2, u"Н'Р"_s, u"ИСХД"_s})) << "the initial forms";

    // The corrections: an SPV-1 form keeps to the period it was made in, an SZV-6 form may
    // correct the year from a later one.
    const SqlText spv = correctionSelection(selection, FormTable2010::Spv);
    EXPECT_FALSE(spv.sql.contains(u"periodk"_s));
    EXPECT_EQ(spv.params, (QVariantList{u"КОРР"_s, u"ОТМН"_s, 2011, u"Н'Р"_s}));
    const SqlText szv6 = correctionSelection(selection, FormTable2010::Szv6);
    EXPECT_TRUE(szv6.sql.contains(u"szv.periodk=?"_s));
    // The year is bound twice here and once for SPV-1. Neither list holds quarters, so corrections
    // are not narrowed to the quarters of the calculation.
    EXPECT_EQ(szv6.params, (QVariantList{u"КОРР"_s, u"ОТМН"_s, 2011, 2011, u"Н'Р"_s}));
}

} // namespace
} // namespace vorn::rsv1_build_test
