#include "calculations/Rsv1.h"
#include "calculations/Rsv1Build.h"
#include "forms2010/ContributionRecount.h"
#include "forms2010/Mass_vznos2.h"
#include "platform/dbf/DbfTable.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::year_of_contributions_test {
namespace {

using testing::UiHarness;

// A small employer's year 2011 of the category НР at the shipped rates (26 % up to 1966, 20 % +
// 6 % from 1967, a cap of 463000.00 for the year), its forms typed with their income alone:
//   1 ПЕТРОВ, born 10.03.1980, 160000.00 a quarter: the year passes the cap in the third;
//   2 СИДОРОВ, born 31.12.1966, and 3 ФЕДОРОВ, born 01.01.1967: the two birth groups, each with
//     a first quarter whose contribution is an exact half of a kopeck;
//   4 ЯКОВЛЕВ, born 07.07.1990, hired 15.08.2011: the third and fourth quarters only.
// The fourth quarter is paid at 90 %, the others in full.
class YearOfContributionsTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s},
                  {{1, u"111-111-111 45"_s, u"ПЕТРОВ"_s}, {2, u"222-222-222 90"_s, u"СИДОРОВ"_s},
                   {3, u"333-333-333 35"_s, u"ФЕДОРОВ"_s}, {4, u"444-444-444 80"_s, u"ЯКОВЛЕВ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{1, QDate(1980, 3, 10)}, {2, QDate(1966, 12, 31)}, {3, QDate(1967, 1, 1)}, {4, QDate(1990, 7, 7)}});
        const struct { qint64 person; int quarter; double income; } incomes[] = {
            {1, 1, 160000}, {1, 2, 160000}, {1, 3, 160000}, {1, 4, 160000},
            {2, 1, 63808.75}, {2, 2, 50000}, {2, 3, 50000}, {2, 4, 50000},
            {3, 1, 33106.75}, {3, 2, 40000}, {3, 3, 40000}, {3, 4, 40000},
            {4, 3, 30000}, {4, 4, 45000.25},
        };
        QList<QVariantList> forms;
        for (const auto& f : incomes) {
            // The sums stored before are a kopeck each, so that every one written shows.
            forms.append({forms.size() + 1, f.person, 2011, f.quarter, u"НР"_s, u"ИСХД"_s, f.income, 0.01, 0.01,
                          0.01, 0.01});
        }
        base.fill(u"szv6.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                  forms);
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{13, 13, 1, QDate(2011, 8, 15), QDate(2011, 9, 30)}, {14, 14, 1, QDate(2011, 10, 1), QDate(2011, 12, 31)}});
        for (int quarter = 1; quarter <= 4; ++quarter) {
            const QString percent = quarter == 4 ? u"90"_s : u"100"_s;
            ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_s_2011%1"_s.arg(quarter), percent));
            ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_n_2011%1"_s.arg(quarter), percent));
        }
    }

    // "Перерасчет страховых взносов СЗВ-6,СПВ-1" of the quarter with its start values: every
    // category and kind, accruals computed, payments by the percentages.
    void recount(int quarter)
    {
        auto* window = ui.open<TfMass_vznos2>();
        UiHarness::setText(window, u"RzComboBox11"_s, u"СЗВ-6"_s);
        UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
        UiHarness::setText(window, u"RzSpinEdit1"_s, QString::number(quarter));
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn4"_s);
        EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Перерасчет страховых взносов завершен."_s));
        window->leave();
    }

    // "Формирование РСВ-1 из ИС" of the initial forms of the year, tariff 01.
    void buildRsv1()
    {
        auto* list = ui.open<TfRsv1>();
        UiHarness::click(list, u"RzBitBtn12"_s);
        UiHarness::setText(list, u"Tip_doc"_s, u"СЗВ-6"_s);
        UiHarness::setText(list, u"kateg"_s, u"ВСЕ"_s);
        UiHarness::setText(list, u"Tip_sved"_s, u"ИСХОДНЫЕ"_s);
        UiHarness::setText(list, u"forma"_s, u"ВСЕ"_s);
        UiHarness::setText(list, u"Year_f"_s, u"2011"_s);
        UiHarness::setText(list, u"Period_f"_s, u"12 - ГОД"_s);
        UiHarness::setText(list, u"Korr_f"_s, u"0"_s);
        UiHarness::setText(list, u"Tarif_f"_s, u"01"_s);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn13"_s);
        EXPECT_EQ(ui.boxes().lastText(), u"Документ РСВ-1 сформирован."_s);
        list->leave();
    }

    static inline const QStringList kFormSums{u"num_doc"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s};
};

TEST_F(YearOfContributionsTest, TheYearStopsAtTheCapAndTheCalculationCountsThePersons)
{
    // The quarters in any order: a form's base depends on the income of the earlier ones only.
    for (const int quarter : {4, 2, 1, 3})
        recount(quarter);

    // By hand: ПЕТРОВ 160000 × 20 % and × 6 % while the year stays within 463000; 143000 of the
    // third quarter's; nothing of the fourth. 63808.75 × 26 % = 16590.275, 33106.75 × 6 % =
    // 1986.405 and 45000.25 × 6 % = 2700.015 go up; so does 9000.05 × 90 % = 8100.045.
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, kFormSums), (QStringList{
                                                  u"1 32000 9600 32000 9600"_s,
                                                  u"2 32000 9600 32000 9600"_s,
                                                  u"3 28600 8580 28600 8580"_s,
                                                  u"4 0 0 0 0"_s,
                                                  u"5 16590.28 0 16590.28 0"_s,
                                                  u"6 13000 0 13000 0"_s,
                                                  u"7 13000 0 13000 0"_s,
                                                  u"8 13000 0 11700 0"_s,
                                                  u"9 6621.35 1986.41 6621.35 1986.41"_s,
                                                  u"10 8000 2400 8000 2400"_s,
                                                  u"11 8000 2400 8000 2400"_s,
                                                  u"12 8000 2400 7200 2160"_s,
                                                  u"13 6000 1800 6000 1800"_s,
                                                  u"14 9000.05 2700.02 8100.05 2430.02"_s,
                                              }));

    buildRsv1();
    // Line 201: СИДОРОВ's 213808.75; line 202: ПЕТРОВ's 640000, ФЕДОРОВ's 153106.75 and
    // ЯКОВЛЕВ's 75000.25; line 218: ПЕТРОВ's 177000 above the cap; lines 241 and 242 the accrued
    // parts, 140 the paid ones, each total rounded to roubles: 193811.68, 41466.43, 190811.68 and
    // 40956.43.
    const QStringList lines{u"s_201_3"_s, u"s_202_3"_s, u"s_217_3"_s, u"s_218_3"_s, u"s_241_3"_s, u"s_242_3"_s};
    EXPECT_EQ(base.rows(u"rsv1.dbf"_s, QStringList{u"year"_s, u"period"_s, u"tarif"_s, u"kol_zl"_s, u"s_140_3"_s,
                                              u"s_140_4"_s} + lines),
              QStringList{u"2011 12 01 4 190812 40956 213809 868107 0 177000 193812 41466"_s});
    EXPECT_EQ(base.rows(u"rsv1ras.dbf"_s, QStringList{u"tarif2"_s} + lines),
              QStringList{u"01 213809 868107 0 177000 193812 41466"_s});
}

// A later quarter recomputed after an earlier one changed takes what the cap now leaves.
TEST_F(YearOfContributionsTest, ALaterQuarterRecomputedTakesTheNewRemainder)
{
    for (const int quarter : {1, 2, 3, 4})
        recount(quarter);
    {
        DbfTable forms;
        forms.open(base.databasePath(), u"szv6.dbf"_s);
        forms.first(); // ПЕТРОВ's first quarter, lowered to 100000
        forms.edit();
        forms.setValue(u"dohod", 100000.0);
        forms.post();
    }
    recount(4);
    // 463000 - 100000 - 160000 - 160000 = 43000 left for the fourth quarter.
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, kFormSums).mid(0, 4), (QStringList{u"1 32000 9600 32000 9600"_s,
                                                                     u"2 32000 9600 32000 9600"_s,
                                                                     u"3 28600 8580 28600 8580"_s,
                                                                     u"4 8600 2580 7740 2322"_s}));
}

// A form of 2011 of the category НР; a corrective or cancelling one names the quarter it
// corrects.
struct YearForm {
    qint64 person;
    int quarter;
    const char* kind;
    double income;
    int corrects = 0;
};

// The lines of an RSV-1 built from a base holding the forms, each quarter recomputed in turn at
// the shipped rates: the contribution base (201, 202, 217, 218) and the accrued contributions
// (241, 242) of the calculation and of its section-2 rows, and the number of insured persons.
QStringList linesOf(const QList<YearForm>& year, int rsv1Period)
{
    QTemporaryDir folder;
    const testing::TestBase base(folder.path());
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s},
              {{1, u"111-111-111 45"_s, u"ВЫСОКОВ"_s}, {2, u"222-222-222 90"_s, u"НОВИКОВ"_s},
               {3, u"333-333-333 35"_s, u"РОВНЫЙ"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
              {{1, QDate(1960, 5, 5)}, {2, QDate(1980, 5, 5)}, {3, QDate(1985, 5, 5)}});
    QList<QVariantList> forms;
    for (const YearForm& f : year) {
        forms.append({forms.size() + 1, f.person, 2011, f.quarter, f.corrects ? 2011 : 0, f.corrects,
                      u"НР"_s, QString::fromUtf8(f.kind), f.income});
    }
    base.fill(u"szv6.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s,
               u"tip_sved"_s, u"dohod"_s},
              forms);
    for (int quarter = 1; quarter <= 4; ++quarter) {
        FormSelection quarterForms;
        quarterForms.year = u"2011"_s;
        quarterForms.period = quarter;
        recountContributions(base.databasePath(), {quarterForms, AccrualAction::Compute, PaymentAction::Keep, {}});
    }
    Rsv1Selection selection;
    selection.year = 2011;
    selection.period = rsv1Period;
    const Rsv1Built built = sumForms(base.databasePath(), selection).built(2011);
    QStringList lines{u"kol_zl=%1"_s.arg(built.kol_zl)};
    for (const QString& cell : {u"s_201_3"_s, u"s_202_3"_s, u"s_217_3"_s, u"s_218_3"_s, u"s_241_3"_s, u"s_242_3"_s})
        lines << u"%1=%2"_s.arg(cell).arg(built.cells.value(cell));
    for (const Rsv1Section2& row : built.section2)
        lines << u"%1: %2 %3 %4 %5 %6 %7"_s.arg(row.tarif2).arg(row.s_201_3).arg(row.s_202_3).arg(row.s_217_3)
                     .arg(row.s_218_3).arg(row.s_241_3).arg(row.s_242_3);
    return lines;
}

// A year whose first quarters were found wrong after their packets were sent and corrected gives
// the fund the same year as one typed right from the start: ВЫСОКОВ (born 1960, 26 %) earned
// 150000 in the second quarter, typed 200000 and corrected in the third; НОВИКОВ (born 1980,
// 20 % + 6 %) was never employed in the first quarter, typed 30000 there and cancelled it in
// the second; РОВНЫЙ (born 1985) 50000 a quarter throughout. The cap of 463000 stops ВЫСОКОВ
// in the third quarter.
TEST(CorrectedYear, GivesTheCalculationOfTheYearTypedRight)
{
    const QList<YearForm> typedRight{
        {1, 1, "ИСХД", 200000}, {1, 2, "ИСХД", 150000}, {1, 3, "ИСХД", 200000}, {1, 4, "ИСХД", 200000},
        {2, 2, "ИСХД", 30000},  {2, 3, "ИСХД", 30000},  {2, 4, "ИСХД", 30000},
        {3, 1, "ИСХД", 50000},  {3, 2, "ИСХД", 50000},  {3, 3, "ИСХД", 50000},  {3, 4, "ИСХД", 50000},
    };
    const QList<YearForm> corrected{
        {1, 1, "ИСХД", 200000}, {1, 2, "ИСХД", 200000}, {1, 3, "КОРР", 150000, 2}, {1, 3, "ИСХД", 200000},
        {1, 4, "ИСХД", 200000}, {2, 1, "ИСХД", 30000},  {2, 2, "ОТМН", 0, 1},      {2, 2, "ИСХД", 30000},
        {2, 3, "ИСХД", 30000},  {2, 4, "ИСХД", 30000},  {3, 1, "ИСХД", 50000},     {3, 2, "ИСХД", 50000},
        {3, 3, "ИСХД", 50000},  {3, 4, "ИСХД", 50000},
    };
    // By hand. The year: ВЫСОКОВ's 750000 in line 201, 287000 of it above the cap (217), accrued
    // 52000 + 39000 + 113000 × 26 % = 120380; lines 202 and 242: НОВИКОВ's 90000 (6000 + 1800 a
    // quarter) and РОВНЫЙ's 200000 (10000 + 3000).
    const QStringList year{u"kol_zl=3"_s,      u"s_201_3=750000"_s, u"s_202_3=290000"_s,
                           u"s_217_3=287000"_s, u"s_218_3=0"_s,      u"s_241_3=178380"_s,
                           u"s_242_3=17400"_s,  u"01: 750000 290000 287000 0 178380 17400"_s};
    EXPECT_EQ(linesOf(typedRight, 12), year);
    EXPECT_EQ(linesOf(corrected, 12), year);
    // The first quarter, and its calculation corrected: ВЫСОКОВ and РОВНЫЙ only.
    const QStringList firstQuarter{u"kol_zl=2"_s,    u"s_201_3=200000"_s, u"s_202_3=50000"_s,
                                   u"s_217_3=0"_s,   u"s_218_3=0"_s,      u"s_241_3=62000"_s,
                                   u"s_242_3=3000"_s, u"01: 200000 50000 0 0 62000 3000"_s};
    EXPECT_EQ(linesOf(typedRight, 3), firstQuarter);
    EXPECT_EQ(linesOf(corrected, 3), firstQuarter);
}

} // namespace
} // namespace vorn::year_of_contributions_test
