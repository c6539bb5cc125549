#include "calculations/Rsv1.h"
#include "forms2010/Mass_vznos2.h"
#include "forms2010/Spv.h"
#include "forms2010/Spv_red.h"
#include "forms2010/Szv6.h"
#include "forms2010/Szv6_red.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Dates.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"

using namespace Qt::StringLiterals;

namespace vorn::standing_year_test {
namespace {

using testing::UiHarness;

// A year 2011 of the category НР at the shipped rates (26 % for the born up to 1966, 20 % + 6 %
// from 1967, a cap of 463000.00), its forms as the windows and the calculation meet them:
//   1 ПЕТРОВ, born 1960;
//   2 ИВАНОВА, born 1980;
//   3 СИДОРОВ, born 1955, who retires in the year: a pension award's SPV-1 beside his SZV-6.
// A form row: number, person, year, period, corrected year and period, kind, income, accrued
// and paid parts, fill date.
class StandingYearTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2011, 7, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s},
                  {{1, u"111-111-111 45"_s, u"ПЕТРОВ"_s, u"ПЕТР"_s},
                   {2, u"222-222-222 90"_s, u"ИВАНОВА"_s, u"ИРИНА"_s},
                   {3, u"333-333-333 35"_s, u"СИДОРОВ"_s, u"СИДОР"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{1, QDate(1960, 3, 10)}, {2, QDate(1980, 5, 5)}, {3, QDate(1955, 1, 1)}});
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Osn_kat_pl"_s, u"НР"_s));
    }
    void TearDown() override { setTodayForTests({}); }

    struct Form {
        qint64 number;
        qint64 person;
        int quarter;
        const char* kind;
        double income, strah, nakop, str_upl, nak_upl;
        int corrects = 0;
        QDate filled = QDate(2011, 4, 10);
    };

    // Stores the forms of a table and moves its counter past them, as the base that made them has it.
    void store(const QString& table, const QList<Form>& forms) const
    {
        QList<QVariantList> rows;
        qint64 last = 0;
        for (const Form& f : forms) {
            rows.append({f.number, f.person, 2011, f.quarter, u"НР"_s, QString::fromUtf8(f.kind), f.income, f.strah,
                         f.nakop, f.str_upl, f.nak_upl, f.filled, f.corrects ? 2011 : 0, f.corrects});
            last = std::max(last, f.number);
        }
        QStringList fields{u"num_doc"_s, u"num"_s,   u"period"_s,  u"kvartal"_s, u"kateg"_s,   u"tip_sved"_s,
                           u"dohod"_s,   u"strah"_s, u"nakop"_s,   u"str_upl"_s, u"nak_upl"_s, u"d_zapol"_s};
        if (table == u"szv6.dbf"_s)
            fields << u"periodk"_s << u"kvartalk"_s;
        else
            fields << u"d_sostav"_s; // a corrected period is an SZV-6 form's alone
        for (QVariantList& row : rows) {
            if (table != u"szv6.dbf"_s)
                row = row.mid(0, 12) << QDate(2011, 6, 30);
        }
        base.fill(table, fields, rows);
        const QString counter = table == u"szv6.dbf"_s ? u"num_szv6"_s : u"num_spv"_s;
        DbfTable counters;
        counters.open(base.databasePath(), u"num.dbf"_s);
        counters.first();
        if (counters.eof())
            counters.append();
        else
            counters.edit();
        counters.setValue(counter, std::max(last, counters.value(counter).toLongLong()));
        counters.post();
    }

    // What a new form of СИДОРОВ's second quarter accrues on the income typed, left unsaved.
    template <class List, class Editor>
    QString accruedOnTyping(const QString& income)
    {
        auto* list = ui.open<List>();
        UiHarness::grid(list, u"DBGridEh1"_s)->datasetModel()->moveTo(2);
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* editor = openWindow<Editor>();
        if (editor == nullptr)
            return u"no editor"_s;
        UiHarness::setText(editor, u"Period"_s, u"2 - 2 КВАРТАЛ"_s);
        UiHarness::setText(editor, u"RzSpinEdit2"_s, income);
        const QString accrued = UiHarness::text(editor, u"RzSpinEdit3"_s);
        ui.boxes().push(box::discard);
        UiHarness::click(editor, u"RzBitBtn1"_s);
        list->leave();
        return accrued;
    }

    // "Формирование РСВ-1 из ИС" with the panel's preset source and kind, every category, the
    // period in months and the correction number given; the calculation's lines read back.
    QString buildRsv1(int months, int correction, const QString& source = {})
    {
        auto* list = ui.open<TfRsv1>();
        UiHarness::click(list, u"RzBitBtn12"_s);
        EXPECT_EQ(UiHarness::text(list, u"Tip_doc"_s), u"СЗВ-6 и СПВ-1"_s) << "the employer's whole period";
        EXPECT_EQ(UiHarness::text(list, u"Tip_sved"_s), u"ВСЕ"_s);
        if (!source.isEmpty())
            UiHarness::setText(list, u"Tip_doc"_s, source);
        UiHarness::setText(list, u"forma"_s, u"ВСЕ"_s);
        UiHarness::setText(list, u"Year_f"_s, u"2011"_s);
        UiHarness::setText(list, u"Period_f"_s, months == 3 ? u"3 - 1 КВАРТАЛ"_s : u"6 - ПОЛУГОДИЕ"_s);
        UiHarness::setText(list, u"Korr_f"_s, QString::number(correction));
        UiHarness::setText(list, u"Tarif_f"_s, u"01"_s);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn13"_s);
        EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Документ РСВ-1 сформирован."_s)) << ui.boxes().lastText().toStdString();
        list->leave();
        DbfTable calculations;
        calculations.open(base.databasePath(), u"rsv1.dbf"_s);
        calculations.last();
        QStringList lines;
        for (const QString& field : {u"korr"_s, u"kol_zl"_s, u"s_140_3"_s, u"s_140_4"_s, u"s_201_3"_s, u"s_202_3"_s,
                                     u"s_217_3"_s, u"s_241_3"_s, u"s_242_3"_s})
            lines << QString::number(calculations.value(field).toLongLong());
        return lines.join(u' ');
    }
};

// ИВАНОВА's first quarter was paid, then cancelled in the second: what was paid stays paid in
// line 140 while her accrual leaves lines 202 and 242; an initial form made after the
// cancellation stands again, in the calculation and in the cap of her year.
TEST_F(StandingYearTest, ACancelledQuarterKeepsItsPaymentsAndAFormMadeAfterItStandsAgain)
{
    store(u"szv6.dbf"_s, {{1, 1, 1, "ИСХД", 100000, 26000, 0, 26000, 0},
                          {2, 2, 1, "ИСХД", 30000, 6000, 1800, 6000, 1800},
                          {3, 2, 2, "ОТМН", 0, 0, 0, 0, 0, 1}});
    // By hand: line 201 ПЕТРОВ's 100000, 241 his 26000; 140 both persons' payments, 26000 +
    // 6000 and 1800; ИВАНОВА in no line but 140.
    EXPECT_EQ(buildRsv1(3, 1), u"1 1 32000 1800 100000 0 0 26000 0"_s);

    // Her first quarter made again, 20000.00 (4000.00 / 1200.00, paid); the old form stays.
    store(u"szv6.dbf"_s, {{4, 2, 1, "ИСХД", 20000, 4000, 1200, 4000, 1200}});
    // 202 her 20000; 241 26000 + 4000; 242 1200; 140 32000 + 4000 and 1800 + 1200.
    EXPECT_EQ(buildRsv1(3, 2), u"2 2 36000 3000 100000 20000 0 30000 1200"_s);
}

// ПЕТРОВ's first quarter of 300000 was cancelled and made again with 250000 after it: the second
// quarter's 250000 takes what the cap leaves after the form standing now, 463000 - 250000 =
// 213000 at 26 % = 55380.00, where the cancelled quarter left the whole 250000 (65000.00) and
// the form made again, invisible, the same.
TEST_F(StandingYearTest, AnInitialFormMadeAfterACancellationTakesItsShareOfTheCap)
{
    store(u"szv6.dbf"_s, {{1, 1, 1, "ИСХД", 300000, 78000, 0, 78000, 0},
                          {2, 1, 2, "ОТМН", 0, 0, 0, 0, 0, 1},
                          {3, 1, 1, "ИСХД", 250000, 65000, 0, 65000, 0},
                          {4, 1, 2, "ИСХД", 250000, 0.01, 0, 0, 0}});
    auto* window = ui.open<TfMass_vznos2>();
    UiHarness::setText(window, u"RzComboBox11"_s, u"СЗВ-6"_s);
    UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"2"_s);
    UiHarness::setText(window, u"RzComboBox1"_s, u"Не переносить начисления в уплату"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn4"_s);
    window->leave();
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, {u"num_doc"_s, u"strah"_s}).last(), u"4 55380"_s);
    // The half-year: 201 his 500000 as it stands, 37000 of it above the cap; 241 65000 + 55380.
    EXPECT_EQ(buildRsv1(6, 0), u"0 1 143000 0 500000 0 37000 120380 0"_s);
}

// СИДОРОВ retires in the second quarter: the employer's half-year is his SZV-6 of the first
// quarter (200000.00, 52000.00) and his SPV-1 of the second, typed in its editor: 300000.00 of
// which the cap leaves 263000.00, 68380.00 at 26 %. One calculation holds both, and its lines
// agree: 201 500000, 217 37000 above the cap, 241 = 26 % of the 463000 base = 120380.
TEST_F(StandingYearTest, ARetireesSpv1FormIsInTheSameCalculationAsHisSzv6Forms)
{
    store(u"szv6.dbf"_s, {{1, 3, 1, "ИСХД", 200000, 52000, 0, 52000, 0}});
    auto* list = ui.open<TfSpv>();
    UiHarness::grid(list, u"DBGridEh1"_s)->datasetModel()->moveTo(2);
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSpv_red>();
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(UiHarness::text(ed, u"Sotr"_s).contains(u"СИДОРОВ"_s));
    UiHarness::setText(ed, u"Period"_s, u"2 - 2 КВАРТАЛ"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh4"_s, u"30.06.2011"_s);
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"300000"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit3"_s), u"68380.00"_s);
    UiHarness::click(ed, u"RzBitBtn13"_s); // paid in full
    ui.boxes().push(box::accept);          // no service periods
    UiHarness::click(ed, u"RzBitBtn2"_s);
    ASSERT_EQ(openWindow<TfSpv_red>(), nullptr) << ui.boxes().lastText().toStdString();
    list->leave();

    EXPECT_EQ(buildRsv1(6, 0), u"0 1 52000 0 500000 0 37000 120380 0"_s);
    // One table on request still builds the calculation of its forms alone.
    EXPECT_EQ(buildRsv1(6, 1, u"СЗВ-6"_s), u"1 1 52000 0 200000 0 0 52000 0"_s);
}

// One person listed twice, his number spelled two ways, each row with a quarter's forms: the
// calculation counts one person, whose 600000 passes the cap by 137000 (line 217).
TEST_F(StandingYearTest, OnePersonListedTwiceUnderOneNumberIsOnePersonToTheCalculation)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s}, {{4, u"11111111145"_s, u"ПЕТРОВ"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{4, QDate(1960, 3, 10)}});
    store(u"szv6.dbf"_s, {{1, 1, 1, "ИСХД", 300000, 78000, 0, 78000, 0}, {2, 4, 2, "ИСХД", 300000, 42380, 0, 42380, 0}});
    EXPECT_EQ(buildRsv1(6, 0), u"0 1 120380 0 600000 0 137000 120380 0"_s);
}

// An SZV-6 and an SPV-1 form of one quarter share the cap in the order they were filled: the
// one filled second takes what the first left. СИДОРОВ's first quarter holds 200000.00; his
// second quarter's SZV-6 of 250000.00 was filled on 01.07, so the SPV-1 of 100000.00 typed on
// 20.07 takes 463000 - 450000 = 13000 at 26 % = 3380.00, the year 52000 + 65000 + 3380 = 120380,
// the cap's 26 %. Filled the other way round, the SZV-6 typed last takes 163000: 42380.00.
TEST_F(StandingYearTest, TheFormsOfBothTablesInOneQuarterShareTheCapInTheOrderTheyWereFilled)
{
    store(u"szv6.dbf"_s, {{1, 3, 1, "ИСХД", 200000, 52000, 0, 52000, 0},
                          {2, 3, 2, "ИСХД", 250000, 65000, 0, 65000, 0, 0, QDate(2011, 7, 1)}});
    EXPECT_EQ((accruedOnTyping<TfSpv, TfSpv_red>(u"100000"_s)), u"3380.00"_s);

    // The SPV-1 form filled first, on 05.07, and the quarter's SZV-6 typed now.
    {
        DbfTable forms;
        forms.open(base.databasePath(), u"szv6.dbf"_s);
        forms.last();
        forms.remove();
    }
    store(u"spv.dbf"_s, {{1, 3, 2, "ИСХД", 100000, 26000, 0, 26000, 0, 0, QDate(2011, 7, 5)}});
    EXPECT_EQ((accruedOnTyping<TfSzv6, TfSzv6_red>(u"250000"_s)), u"42380.00"_s);
}

} // namespace
} // namespace vorn::standing_year_test
