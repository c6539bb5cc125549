/*
 * Works the editor of the quarterly forms as a user would: opens it from the list, types into its
 * boxes, saves, and checks the computed totals, the message texts and the rows left in szv3.dbf.
 * SetUp fixes today's date, fills the tables and opens the list, and the editors are then opened
 * from that list. Totals follow when the typed box is left, so tests type into another box before
 * reading them. Answers are queued before the action that raises a box, and no open editor after a
 * save means that the form was accepted.
 */
#include "forms1996/ServicePeriods1996.h"
#include "forms1996/Szv3.h"
#include "forms1996/Szv3_red.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/ui/Overlaps.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::test::szv3_editor_test {
namespace {

using testing::UiHarness;

// ИВАНОВ (3) with his initial form 1 of the second quarter of 2001 with one main period;
// today is 20 May 2002.
class Szv3EditorTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // Set before the window is opened: a new form takes its fill date from today, 20.05.2002
        // in the saved row, and 2002 lies outside the form's years, so the tests choose 2001
        // themselves.
        setTodayForTests(QDate(2002, 5, 20));
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s},
                  {{2001, 1, 2}, {2001, 2, 2}, {2001, 3, 2}, {2001, 4, 2}});
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{3, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{3}});
        base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s},
                  {{1, 3, 2001, 2, u"ИСХД"_s, u"НР"_s}});
        base.fill(u"szv3s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{1, 4, 1, QDate(2001, 4, 1), QDate(2001, 6, 30)}});
        // The next number comes from this counter, not from the highest one stored: with 5 here
        // and only form 1 in the table, a new form gets 6.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv3"_s}, {{3, 5}});
        // Opened after the tables are filled. A test that adds forms later has to choose a year
        // again so that the list reads them.
        list = ui.open<TfSzv3>();
    }
    // An empty date lifts the fixed one, which is not part of the fixture and would otherwise stay
    // for the tests that follow.
    void TearDown() override { setTodayForTests({}); }

    // The first result goes to the first box raised, so the arguments must follow the order of the
    // boxes.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    TfSzv3_red* add()
    {
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* editor = openWindow<TfSzv3_red>();
        // Only records the failure: the caller gets the null pointer and has to check it before
        // use.
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    static double value(const TfSzv3_red* ed, const QString& box)
    {
        return UiHarness::control<NumberEdit>(ed, box)->value();
    }

    TfSzv3* list = nullptr;
};

TEST_F(Szv3EditorTest, AccrualsLessSickLeaveGiveTheTaxableIncomeAndItsContributions)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->DocNumber, 6);
    EXPECT_TRUE(ed->Combo_ras_per->currentText().isEmpty()) << "2002 is no year of the form";
    EXPECT_EQ(ed->RzComboBox4->code(), u"РУБ"_s);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"2001"_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::setText(ed, u"Sum_01"_s, u"1000"_s);
    UiHarness::setText(ed, u"NETR_01"_s, u"200"_s);
    // Entering the contract number also leaves the month's box, which brings the totals up to
    // date. It is typed in lower case and stored as Д-1.
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-1"_s);
    // The four boxes are the accruals, the sick leave, the taxable income and the contribution:
    // 1000 − 200 = 800, and 28 % of it is 224.
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit4"_s), 1000.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit5"_s), 200.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 800.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 224.0) << "28 % of 800.00";

    // The currency comes after the kind of information; the same quarter's initial form
    // exists, another quarter is free.
    ed->RzComboBox4->setCurrentIndex(-1);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вид валюты\rдолжен быть указан."_s);
    UiHarness::setText(ed, u"RzComboBox4"_s, u"РУБЛИ"_s);
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"2"_s);
    // Two boxes now: the notice about missing service periods, then the refusal. The missing
    // currency took one answer because it stops the save before either.
    answer({box::accept, box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Форма с типом сведений: \rИСХОДНАЯ уже существует.\r"
                                     u"Форма с данным типом сведений\rс данным расчетным периодом\r"
                                     u"может быть только одна."_s);
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"3"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv3_red>(), nullptr);
    // The row of the new form: 6 is the number seen on opening, and the box's РУБЛИ is stored as
    // the code РУБ. The two spaces after Д-1 enclose the empty contract date.
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"kvartal"_s, u"money"_s, u"sum_01"_s, u"netr_01"_s, u"sum"_s,
                                   u"netr"_s, u"dohod"_s, u"strah"_s, u"num_dog"_s, u"d_dog"_s, u"d_zapol"_s,
                                   u"tip_szv"_s})
                  .last(),
              u"6 3 РУБ 1000 200 1000 200 800 224 Д-1  20.05.2002 2"_s)
        << "an empty contract date stays empty";

    UiHarness::setText(list, u"RzComboBox2"_s, u"Все"_s);
    list->Dbf_Szv3->last();
    UiHarness::click(list, u"RzBitBtn3"_s);
    ed = openWindow<TfSzv3_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->contract.DBDateTimeEditEh4->isEmpty());
    EXPECT_DOUBLE_EQ(value(ed, u"NETR_01"_s), 200.0);
}

// АВИА of 2001 has no rate: choosing it, or computing with it, says so, and the contribution,
// which would hold the tariff's part too, is left as it was.
TEST_F(Szv3EditorTest, AnAdditionalTariffWithoutARateSaysSoAndKeepsTheContribution)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"2001"_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::setText(ed, u"Sum_01"_s, u"1000"_s);
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-1"_s); // leaves the month
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 280.0);
    const QString missing = u"Не задан тариф АВИА за 2001 год"_s;
    const auto shown = ui.boxes().texts().size();
    // The choice itself raises the box, so its answer is queued before setText and not before a
    // button click.
    ui.boxes().push(box::accept);
    UiHarness::setText(ed, u"Combo_doptarif"_s, u"АВИА"_s);
    EXPECT_EQ(ui.boxes().texts().mid(shown), QStringList{missing});
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 280.0);
    ui.boxes().push(box::accept);
    UiHarness::setText(ed, u"Sum_02"_s, u"500"_s);
    // Leaving the second month computes again and raises the same box. The income moves to 1500
    // but the contribution stays at 28 % of the former 1000; 28 % of 1500 would be 420.
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-2"_s);
    EXPECT_EQ(ui.boxes().texts().mid(shown), (QStringList{missing, missing}));
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 1500.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 280.0) << "not 420 without the tariff's part";
}

// With the shipped scale of 2001, 40000.00 a month pays 31160.00 in the first quarter (28000.00
// and 15.8 % of 20000.00); the second quarter pays what the half-year's 240000.00 pays, 50120.00,
// less that: 18960.00. The form's own stored row is no earlier quarter when it moves to the
// third (the first and it would leave 64340.00 − 50120.00 = 14220.00), and as a yearly form it
// pays on its own income.
TEST_F(Szv3EditorTest, AQuartersContributionsFollowTheEarlierQuartersOfTheYear)
{
    // Switches the scale on. At the flat 28 % the first quarter's 120000.00 would give 33600.00
    // and not 31160.00.
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
    base.fill(u"szv3.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s, u"strah"_s},
              {{2, 3, 2001, 1, u"ИСХД"_s, u"НР"_s, 120000.0, 31160.0}});
    UiHarness::setText(list, u"RzComboBox2"_s, u"2001"_s); // the list reads the forms again
    // The number must be among the forms listed, because the walk has no other end.
    const auto edit = [this](qint64 numDoc) {
        for (list->Dbf_Szv3->first(); list->Dbf_Szv3->asInteger(u"num_doc"_s) != numDoc;)
            list->Dbf_Szv3->next();
        UiHarness::click(list, u"RzBitBtn3"_s);
        return openWindow<TfSzv3_red>();
    };

    TfSzv3_red* ed = edit(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_DOUBLE_EQ(ed->Spin_Kvartal->value(), 2);
    for (const QString& month : {u"Sum_04"_s, u"Sum_05"_s, u"Sum_06"_s})
        UiHarness::setText(ed, month, u"40000"_s);
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-1"_s); // leaves the month
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 120000.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 18960.0);
    // No answer is queued: form 1 has a period in szv3s, so the notice about missing ones is not
    // due.
    UiHarness::click(ed, u"RzBitBtn2"_s);
    ASSERT_EQ(openWindow<TfSzv3_red>(), nullptr);
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"kvartal"_s, u"dohod"_s, u"strah"_s}),
              (QStringList{u"1 2 120000 18960"_s, u"2 1 120000 31160"_s}));

    ed = edit(1);
    ASSERT_NE(ed, nullptr);
    struct Case { QString quarter; double contribution; };
    // Nothing is saved between the cases, so the stored row stays in the second quarter
    // throughout. For quarter 3 the earlier income is then form 2's 120000.00 alone, the same as
    // for quarter 2; quarter 0 leaves it out and gives 28000 + 3160 = 31160.
    for (const Case& c : {Case{u"3"_s, 18960}, Case{u"0"_s, 31160}, Case{u"2"_s, 18960}}) {
        SCOPED_TRACE(c.quarter.toStdString());
        UiHarness::setText(ed, u"Spin_Kvartal"_s, c.quarter);
        UiHarness::click(ed, u"Rasch_vznos"_s);
        EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), c.contribution);
    }
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);

    ed = edit(2);
    ASSERT_NE(ed, nullptr);
    UiHarness::click(ed, u"Rasch_vznos"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 31160.0) << "the first quarter follows no other";
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfSzv3_red>(), nullptr);
}

// Form 2 corrects the second quarter and form 3 cancels the fourth: a second correction of
// either quarter, of either kind, is refused naming the one there is; another quarter, a form
// for a pension award and the correction itself saved again are not.
TEST_F(Szv3EditorTest, APersonsQuarterHasOneCorrection)
{
    base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s},
              {{2, 3, 2001, 2, u"КОРР"_s, u"НР"_s}, {3, 3, 2001, 4, u"ОТМН"_s, u"НР"_s}});
    const QString existsText = u"Форма с типом сведений: \r%1 уже существует.\rФорма с данным типом сведений\r"
                               u"с данным расчетным периодом\rможет быть только одна."_s;
    struct Case {
        const char* what;
        QString quarter;
        QString kind;
        QString refusedBy; // the existing form's kind as shown; empty when saved
    };
    const Case cases[] = {
        {"a second corrective form", u"2"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s},
        {"a cancelling form after the corrective one", u"2"_s, u"ОТМЕНЯЮЩАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s},
        {"a corrective form after the cancelling one", u"4"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s},
        {"a form for a pension award", u"2"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, QString()},
        {"a correction of another quarter", u"3"_s, u"ОТМЕНЯЮЩАЯ"_s, QString()},
    };
    // The cases share one table, and each starts from what the earlier ones saved. A saved
    // correction takes its quarter, so after the last case a further correction of the third
    // quarter would be refused as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = rows(u"szv3.dbf"_s, {u"num_doc"_s}).size();
        TfSzv3_red* ed = add();
        ASSERT_NE(ed, nullptr);
        UiHarness::setText(ed, u"Combo_ras_per"_s, u"2001"_s);
        UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
        UiHarness::setText(ed, u"Spin_Kvartal"_s, c.quarter);
        // This kind asks as soon as it is chosen, so its answer is queued before the choice.
        if (c.kind == u"ОТМЕНЯЮЩАЯ"_s)
            answer({box::accept}); // the cancelling form's data are dropped
        UiHarness::setText(ed, u"RzComboBox3"_s, c.kind);
        answer({box::accept}); // no service periods
        if (!c.refusedBy.isEmpty())
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
        if (c.refusedBy.isEmpty()) {
            EXPECT_EQ(openWindow<TfSzv3_red>(), nullptr);
            EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s}).size(), before + 1);
            continue;
        }
        EXPECT_EQ(ui.boxes().lastText(), existsText.arg(c.refusedBy));
        // A refusal keeps the same editor open, and it has to be closed with discard before the
        // next case opens a new one.
        ASSERT_EQ(openWindow<TfSzv3_red>(), ed);
        EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s}).size(), before);
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
        ASSERT_EQ(openWindow<TfSzv3_red>(), nullptr);
    }

    // Saving form 2 again must not find form 2 itself as the existing correction. One answer is
    // enough, for the missing periods, as no refusal follows.
    UiHarness::setText(list, u"RzComboBox2"_s, u"Все"_s);
    for (list->Dbf_Szv3->first(); list->Dbf_Szv3->asInteger(u"num_doc"_s) != 2;)
        list->Dbf_Szv3->next();
    UiHarness::click(list, u"RzBitBtn3"_s);
    TfSzv3_red* ed = openWindow<TfSzv3_red>();
    ASSERT_NE(ed, nullptr);
    answer({box::accept}); // no service periods
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv3_red>(), nullptr) << "the correction itself is saved again";
}

// With the shipped scale of 2001 the first quarter's 120000.00 accrues 31160.00 and the third's
// 120000.00 after the half-year's 240000.00 (the second quarter's form 1 has no income) accrues
// 50120.00 − 31160.00 = 18960.00. The first quarter raised to 200000.00 accrues 28000 + 15.8 % of
// 100000 = 43800.00, and the third then 59600 + 7.9 % of 20000 = 61180.00 less that: 17380.00.
// The second quarter accrues nothing either way and is not named.
TEST_F(Szv3EditorTest, SavingAnEarlierQuarterNamesTheLaterOnesWhoseContributionChanged)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
    // Form 4 has an income but zero months, so its recount has to work from the stored income:
    // 200000.00 of the raised first quarter and its own 120000.00 make 320000.00 for the year so
    // far.
    base.fill(u"szv3.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"money"_s, u"sum_01"_s,
               u"sum_02"_s, u"sum_03"_s, u"sum"_s, u"dohod"_s, u"strah"_s},
              {{2, 3, 2001, 1, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, 40000.0, 40000.0, 40000.0, 120000.0, 120000.0, 31160.0},
               {4, 3, 2001, 3, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, 0.0, 0.0, 0.0, 0.0, 120000.0, 18960.0}});
    UiHarness::setText(list, u"RzComboBox2"_s, u"2001"_s); // the list reads the forms again
    const QStringList fields{u"num_doc"_s, u"kvartal"_s, u"strah"_s};
    const QString question = u"Сумма дохода с начала года изменилась для более поздних кварталов сотрудника "
                             u"за 2001 год:\r3 квартал, ИСХД: 18960.00 → 17380.00\r"
                             u"Пересчитать начисленные взносы этих форм?"_s;
    // Raises the first month from 40000 to 120000, which makes 120000 + 40000 + 40000 = 200000. An
    // ASSERT in here ends only the lambda, not the test.
    const auto saveFirstQuarter = [&](int answered) {
        for (list->Dbf_Szv3->first(); list->Dbf_Szv3->asInteger(u"num_doc"_s) != 2;)
            list->Dbf_Szv3->next();
        UiHarness::click(list, u"RzBitBtn3"_s);
        TfSzv3_red* ed = openWindow<TfSzv3_red>();
        ASSERT_NE(ed, nullptr);
        UiHarness::setText(ed, u"Sum_01"_s, u"120000"_s);
        UiHarness::setText(ed, u"RzEdit1"_s, u"д-1"_s); // leaves the month
        EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 200000.0);
        EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 43800.0);
        answer({box::accept, answered}); // no service periods; the later quarters
        UiHarness::click(ed, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().lastText(), question);
        EXPECT_EQ(openWindow<TfSzv3_red>(), nullptr);
    };
    // Declining concerns the later forms only: the first quarter is saved with 43800 and form 4
    // keeps 18960.
    saveFirstQuarter(box::cancel);
    EXPECT_EQ(rows(u"szv3.dbf"_s, fields),
              (QStringList{u"1 2 0"_s, u"2 1 43800"_s, u"4 3 18960"_s}));
    // The second pass changes nothing in form 2, whose first month is 120000 already, and the
    // question still comes: form 4's stored 18960 is compared with what the year's income now
    // gives, 17380, and not form 2 with its former self.
    saveFirstQuarter(box::accept);
    EXPECT_EQ(rows(u"szv3.dbf"_s, fields),
              (QStringList{u"1 2 0"_s, u"2 1 43800"_s, u"4 3 17380"_s}));
}

TEST_F(Szv3EditorTest, AnEmptiedSickLeaveBoxShowsZeroOnLeavingAndTheTotalsFollow)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    auto* february = UiHarness::control<NumberEdit>(ed, u"NETR_02"_s);
    // 300 goes in first so that there is a value to take away. The text is checked besides the
    // value because the box must not be left blank.
    UiHarness::setText(ed, u"NETR_02"_s, u"300"_s);
    UiHarness::setText(ed, u"NETR_02"_s, QString());
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-1"_s); // leaves the box
    EXPECT_FALSE(february->text().isEmpty());
    EXPECT_DOUBLE_EQ(february->value(), 0.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit5"_s), 0.0);
}

TEST_F(Szv3EditorTest, TheCancellingKindAsksAndItsRefusalRestoresThePreviousKind)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"2001"_s);
    // A new form starts as initial; choosing the corrective kind first shows that a refusal brings
    // back the previous kind and not the starting one.
    UiHarness::setText(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    UiHarness::setText(ed, u"Sum_02"_s, u"300"_s);
    answer({box::cancel});
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                                     u"стаже будут удалены.\rВы согласны?"_s);
    EXPECT_EQ(ed->RzComboBox3->code(), u"КОРР"_s);
    EXPECT_TRUE(UiHarness::control(ed, u"Sum_02"_s)->isEnabled());
    EXPECT_DOUBLE_EQ(value(ed, u"Sum_02"_s), 300.0);

    // Consent locks the month, the contribution and the button for periods, and clears the
    // accruals: the 300 is gone from the total.
    answer({box::accept});
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"Sum_02"_s)->isEnabled());
    EXPECT_FALSE(UiHarness::control(ed, u"RzSpinEdit3"_s)->isEnabled());
    EXPECT_FALSE(UiHarness::control(ed, u"RzBitBtn3"_s)->isEnabled());
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit4"_s), 0.0);

    // The period panel keeps the start in the year and shows the coefficient.
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_TRUE(UiHarness::control(ed, u"RzSpinEdit1"_s)->isVisibleTo(ed));
    UiHarness::setText(ed, u"Combo_Its_ds"_s, UiHarness::control<QComboBox>(ed, u"Combo_Its_ds"_s)->itemText(0));
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"31.12.2000"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s);
}

TEST_F(Szv3EditorTest, TheFillDateAndItsCaptionLieClearOfTheOtherFields)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    const QWidget* date = UiHarness::control(ed, u"DBDateTimeEditEh1"_s);
    const QLabel* caption = testing::captionBeside(date, u"Дата заполнения:"_s);
    ASSERT_NE(caption, nullptr);
    // Both the field and its caption are checked, since either could be covered while the other is
    // free; an empty list means that no sibling lies over it.
    EXPECT_EQ(testing::siblingsOver(date), QStringList{});
    EXPECT_EQ(testing::siblingsOver(caption), QStringList{});
}

// A new form holds the keyboard over its list: Tab and Space on every stop reach neither the
// list's marks nor its deletion, and the typed accruals stay.
TEST_F(Szv3EditorTest, TheKeyboardGoesRoundANewFormAndNeverReachesTheList)
{
    TfSzv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Sum_01"_s, u"1000"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    // The editor must be the same one: being closed and opened again would lose the 1000 typed
    // above.
    ASSERT_EQ(openWindow<TfSzv3_red>(), ed);
    EXPECT_DOUBLE_EQ(value(ed, u"Sum_01"_s), 1000.0);
    // The typed accrual is unsaved, so closing asks and is answered with discard.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

} // namespace
} // namespace vorn::test::szv3_editor_test
