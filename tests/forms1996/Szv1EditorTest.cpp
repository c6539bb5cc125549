/*
 * Drives the editor of SZV-1 forms through the list window that opens it, and compares the amounts
 * on screen with the rows stored on disk. The fixture pins today's date, fills the tables and
 * opens the list; a test then gets an editor for a new or a stored form, types into it and saves
 * or leaves. Answers to message boxes are queued before the action that raises them. A closed
 * editor shows as a null openWindow, a refused save as the same editor still open. Service periods
 * live in tables of their own, so many checks ask whether these were changed too early or left
 * behind.
 */
#include "forms1996/Szv1.h"
#include "forms1996/Szv1_red.h"
#include "forms1996/ServicePeriods1996.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::test::szv1_editor_test {
namespace {

using testing::UiHarness;

// ИВАНОВ (3) with his initial form 1 of 1998 (quarter value 0): a main period 10 with the
// special code ЗП12А and an extra row; and his corrective form 2 of 1998 (quarter value 2):
// one main period 20 with only a territorial code.
class Szv1EditorTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The day is pinned before any window opens, because the editor takes the filling date and
        // the proposed year from it.
        setTodayForTests(QDate(2001, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{3, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{3}});
        // Form 2 has no currency and zero amounts, and neither form is given a type of service, so
        // the tests can see what the editor supplies itself.
        base.fill(u"szv1.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"kateg_n"_s,
                   u"money"_s, u"sum_01"_s, u"sum"_s, u"dohod"_s, u"strah"_s, u"d_zapol"_s},
                  {{1, 3, 1998, 0, u"ИСХД"_s, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"РУБ"_s, 500.0, 500.0, 500.0, 140.0,
                    QDate(1999, 1, 10)},
                   {2, 3, 1998, 2, u"КОРР"_s, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, QString(), 0.0, 0.0, 0.0, 0.0,
                    QDate(1999, 1, 10)}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s,
                                    u"d_end"_s,   u"ter_us"_s,   u"koef"_s,  u"us_tr"_s};
        // The period numbers 10 and 20 differ between the forms, so the rows left after a deletion
        // show whose periods went.
        base.fill(u"szv1s.dbf"_s, period,
                  {{1, 10, 1, QDate(1998, 1, 1), QDate(1998, 12, 31), QString(), 0.0, u"ЗП12А"_s},
                   {2, 20, 1, QDate(1998, 4, 1), QDate(1998, 6, 30), u"РКС"_s, 1.5, QString()}});
        base.fill(u"szv1l.dbf"_s, period,
                  {{1, 10, 1, QDate(1998, 1, 1), QDate(1998, 12, 31), u"МКС"_s, 1.2, QString()}});
        // The counter stands at 5 though the highest form is 2. A new form must get 5 + 1 = 6; a
        // number taken from the stored forms would be 3.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv1"_s}, {{3, 5}});
        list = ui.open<TfSzv1>();
    }
    // The pinned day is not part of the fixture and would outlast it, so it is cleared after each
    // test.
    void TearDown() override { setTodayForTests({}); }

    // Queues the answers in the order the boxes will open. It must be called before the click or
    // the change that opens them.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // A missing editor is reported here but does not stop the test, so callers assert on the
    // pointer before they use it.
    TfSzv1_red* add()
    {
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* editor = openWindow<TfSzv1_red>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    TfSzv1_red* edit(qint64 form)
    {
        // The edit button works on the list's current record, so the cursor is moved to the wanted
        // form first. The loop stops on a match or at the end, and the end means that the form is
        // not listed.
        Dataset& forms = *list->Dbf_Szv1;
        for (forms.first(); !forms.eof() && forms.asInteger(u"num_doc"_s) != form;)
            forms.next();
        EXPECT_FALSE(forms.eof()) << "form " << form;
        UiHarness::click(list, u"RzBitBtn3"_s);
        auto* editor = openWindow<TfSzv1_red>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Reads the stored table and not the screen. Each row becomes one string with a blank between
    // fields, so an empty field leaves just its blank, as in a row that ends with one.
    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    // Takes the number itself, so the comparison does not depend on how the box formats it.
    static double value(const TfSzv1_red* ed, const QString& box)
    {
        return UiHarness::control<NumberEdit>(ed, box)->value();
    }

    TfSzv1* list = nullptr;
};

TEST_F(Szv1EditorTest, MonthlyAccrualsGiveTheTotalsIncomeAndContributionsAndTheChecksRunInOrder)
{
    // The duplicate refused further down is thus hidden by the list's filter, and the check has to
    // find it in the table.
    UiHarness::setText(list, u"RzComboBox2"_s, u"1999"_s); // the initial form of 1998 is not listed
    TfSzv1_red* ed = add();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->DocNumber, 6);
    EXPECT_EQ(ed->Sotr->text(), u"Сотрудник: ИВАНОВ ИВАН ИВАНОВИЧ 123-456-789 64"_s);
    EXPECT_TRUE(ed->Combo_ras_per->currentText().isEmpty()) << "May 2001 proposes 2001, which the list lacks";
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh1"_s), u"20.05.2001"_s);

    UiHarness::setText(ed, u"Combo_ras_per"_s, u"1998"_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    EXPECT_EQ(ed->RzLabel_kat->text(), u"НАЕМНЫЕ РАБОТНИКИ"_s);
    // Gives the box names Sum_01 to Sum_12, the month padded to two digits.
    for (int month = 1; month <= 12; ++month)
        UiHarness::setText(ed, u"Sum_%1"_s.arg(month, 2, 10, QChar(u'0')), u"1000"_s);
    UiHarness::setText(ed, u"NETR_03"_s, u"200"_s);
    UiHarness::setText(ed, u"RzEdit1"_s, u"д-15"_s);
    // The totals follow from the typing alone, with no button pressed: 12 x 1000 = 12000, less 200
    // gives 11800, of which 28 % is 3304 and 1 % is 118.
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit4"_s), 12000.00);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit5"_s), 200.00);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 11800.00);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 3304.00) << "28 % of the income";
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit6"_s), 118.00) << "1 %";

    // A quarter of 1 is refused before the questions about service and duplicates, so one answer
    // is enough here.
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"1"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Значение \"Квартал\"\rдолжен быть равным 0, 2, 3 или 4"_s);
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"0"_s);
    answer({box::accept, box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    // mid(1) drops the message about the quarter and leaves the two raised by this save, in their
    // order.
    EXPECT_EQ(ui.boxes().texts().mid(1),
              (QStringList{u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s,
                           u"Форма с типом сведений: \rИСХОДНАЯ уже существует.\rФорма с данным типом сведений\r"
                           u"с данным расчетным периодом\rможет быть только одна."_s}));
    ASSERT_EQ(openWindow<TfSzv1_red>(), ed) << "refused";
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s}).size(), 2);

    // As a correction the form no longer competes with initial form 1, and form 2 corrects quarter
    // 2 while this one has quarter 0. Only the question about missing service is left to answer.
    UiHarness::setText(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr);
    // The contract number typed as д-15 is stored in capitals. The two closing values 2 and 2 are
    // the type of service of a form without periods.
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s,
                                   u"kateg_n"_s, u"money"_s, u"sum"_s, u"netr"_s, u"dohod"_s, u"strah"_s,
                                   u"strah2"_s, u"sum_03"_s, u"netr_03"_s, u"num_dog"_s, u"d_zapol"_s,
                                   u"tip_szv"_s, u"tip_stag"_s})
                  .last(),
              u"6 3 1998 0 КОРР НР НАЕМНЫЕ РАБОТНИКИ РУБ 12000 200 11800 3304 118 1000 200 Д-15 20.05.2001 2 2"_s);
}

TEST_F(Szv1EditorTest, PeriodsAreProposedCheckedAndTheirExtraRowsFollowThem)
{
    TfSzv1_red* ed = add();
    ASSERT_NE(ed, nullptr);
    // The second page is opened first so that the return to page 0 after the refusal can be seen.
    ed->RzPageControl1->setCurrentIndex(1);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Перед добавлением стажа необходимо\rуказать расчетный период."_s);
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 0);

    UiHarness::setText(ed, u"Combo_ras_per"_s, u"1998"_s);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // The first period is proposed as number 1 covering the whole chosen year.
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit18"_s), u"1"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"01.01.1998"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh3"_s), u"31.12.1998"_s);
    auto* specialCodes = UiHarness::control<QComboBox>(ed, u"Combo_Us_tr"_s);
    EXPECT_GE(specialCodes->findText(u"ЗП12А"_s), 0);
    EXPECT_LT(specialCodes->findText(u"27-1"_s), 0) << "valid from 2002 only";
    // Ending the first period in June leaves the second half of the year for the next proposal.
    UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, u"30.06.1998"_s);
    UiHarness::setText(ed, u"Combo_Us_tr"_s, u"ЗП12А"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_TRUE(UiHarness::control(ed, u"RzBitBtn6"_s)->isEnabled()) << "a special code allows extra rows";

    UiHarness::click(ed, u"RzBitBtn3"_s);
    // The next proposal takes the following number, starts the day after the last period ended,
    // 30.06 giving 01.07, and runs to the end of the year.
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit18"_s), u"2"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"01.07.1998"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh3"_s), u"31.12.1998"_s);
    // Each wrong date breaks one rule. 15.06.1998 lies in the year but before the previous end of
    // 30.06.1998; 01.07.1999 comes after that end but outside 1998.
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"15.06.1998"_s);
    answer({box::accept, box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.07.1999"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().texts().mid(1),
              (QStringList{u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s,
                           u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s}));
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.07.1998"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);

    // Renumbered onto a number in use, a period is refused as a new one would be.
    ed->periods->Dbf_s->last();
    // The cursor is on period 2, so this edits it. Number 1 belongs to the first period, and the
    // new number must be refused.
    UiHarness::click(ed, u"RzBitBtn4"_s);
    UiHarness::setText(ed, u"RzSpinEdit18"_s, u"1"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Номер записи основного\rпериода стажа уже существует."_s);
    // Gives the edit up, so the second period keeps number 2 and its dates, as the stored rows
    // below confirm.
    UiHarness::click(ed, u"RzBitBtn10"_s);
    // Without a period numbered one less, the order is not checked.
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // There is no period 4 to compare with, so a start on 01.03.1998 is accepted although it falls
    // inside the first period.
    UiHarness::setText(ed, u"RzSpinEdit18"_s, u"5"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.03.1998"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // mid(2) skips the stored periods of forms 1 and 2. The rows of form 6 are already in the
    // table although the form itself is not saved, which is why leaving it has to delete them.
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}).mid(2),
              (QStringList{u"6 1 01.01.1998 30.06.1998"_s, u"6 2 01.07.1998 31.12.1998"_s,
                           u"6 5 01.03.1998 31.12.1998"_s}));

    // An extra row of the first period: its dates, the parameters its long-service code allows.
    ed->periods->Dbf_s->first();
    // An extra row takes its dates from the main period under the cursor and does not let them be
    // changed.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"01.01.1998"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"DBDateTimeEditEh2"_s)->isEnabled());
    UiHarness::setText(ed, u"Combo_v_let"_s, u"ЗП81ГД"_s);
    const QStringList parameters = {u"RzSpinEdit15"_s, u"RzSpinEdit16"_s, u"RzSpinEdit17"_s};
    // Gives the state of the three parameter boxes in order, so one comparison covers them all.
    const auto enabled = [&] {
        QList<bool> on;
        for (const QString& name : parameters)
            on << UiHarness::control(ed, name)->isEnabled();
        return on;
    };
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true})) << "\"ст\": the share of the rate only";
    // A code the list offers but the book no longer holds.
    UiHarness::control<QComboBox>(ed, u"Combo_v_let"_s)->addItem(u"НЕТВКНИГЕ"_s);
    // With no entry to say which parameters apply, all three stay open.
    UiHarness::setText(ed, u"Combo_v_let"_s, u"НЕТВКНИГЕ"_s);
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true}));
    // Returning to the known code narrows the boxes to the third again, and that is the one filled
    // in.
    UiHarness::setText(ed, u"Combo_v_let"_s, u"ЗП81ГД"_s);
    UiHarness::setText(ed, u"RzSpinEdit17"_s, u"0.5"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // The main period's new dates move its extra row along.
    UiHarness::click(ed, u"RzBitBtn4"_s);
    // Only the main period is edited here; the extra row's start must go from 01.01 to 05.01 with
    // it, while its code and the 0.5 stay.
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"05.01.1998"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(rows(u"szv1l.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"dop_stag"_s, u"d_beg"_s, u"d_end"_s, u"v_let"_s,
                                    u"vpar3"_s})
                  .last(),
              u"6 1 1 05.01.1998 30.06.1998 ЗП81ГД 0.5"_s);

    // A new form left unsaved leaves none of its periods.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr);
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc"_s}), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(rows(u"szv1l.dbf"_s, {u"num_doc"_s}), QStringList{u"1"_s});
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s}).size(), 2);
    // The counter went to 6 when the form was opened and is not turned back, so gaps in the
    // numbering are normal.
    EXPECT_EQ(rows(u"num.dbf"_s, {u"num_szv1"_s}), QStringList{u"6"_s}) << "the number stays used";
}

// Goes through three outcomes of choosing the cancelling kind: the question declined, agreed but
// left unsaved, and agreed and saved. The stored rows may change in the last one alone.
TEST_F(Szv1EditorTest, ACancellingFormDropsItsPeriodsOnlyWhenSaved)
{
    const QStringList headerFields = {u"tip_sved"_s, u"sum_01"_s, u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"koef"_s};
    // The header is read before the editor opens, to be compared after it is left unsaved.
    const QStringList headers = rows(u"szv1.dbf"_s, headerFields);
    TfSzv1_red* ed = edit(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_DOUBLE_EQ(value(ed, u"Sum_01"_s), 500.0);
    // The question comes up as soon as the kind changes, so its answer has to be waiting before
    // the text is set.
    answer({box::cancel});
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                                     u"стаже будут удалены.\rВы согласны?"_s);
    EXPECT_EQ(ed->RzComboBox3->code(), u"ИСХД"_s) << "\"Отменить\" keeps the kind it had";
    EXPECT_TRUE(UiHarness::control(ed, u"Sum_01"_s)->isEnabled());

    answer({box::accept});
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    // Agreeing clears and locks the amounts on screen at once, while the stored periods wait for
    // the save.
    EXPECT_DOUBLE_EQ(value(ed, u"Sum_01"_s), 0.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 0.0);
    EXPECT_FALSE(UiHarness::control(ed, u"Sum_01"_s)->isEnabled());
    EXPECT_FALSE(UiHarness::control(ed, u"RzBitBtn3"_s)->isEnabled());
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"10"_s, u"20"_s})) << "not before the save";

    // Left unsaved: the periods and the header stay as stored, the type of service too.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"10"_s, u"20"_s}));
    EXPECT_EQ(rows(u"szv1l.dbf"_s, {u"num_doc2"_s}), QStringList{u"10"_s});
    EXPECT_EQ(rows(u"szv1.dbf"_s, headerFields), headers);

    // Saved: the form keeps nothing.
    ed = edit(1);
    // The first answer agrees to drop the data, the second confirms at the save that there is no
    // service.
    answer({box::accept, box::accept});
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s);
    EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr);
    // Period 20 belongs to form 2 and must survive: the deletion goes by form and does not empty
    // the table.
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc2"_s}), QStringList{u"20"_s});
    EXPECT_TRUE(rows(u"szv1l.dbf"_s, {u"num_doc2"_s}).isEmpty());
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"tip_sved"_s, u"sum_01"_s, u"sum"_s, u"strah"_s, u"tip_szv"_s, u"tip_stag"_s,
                                   u"ter_us"_s})
                  .first(),
              u"ОТМН 0 0 0 2 2 "_s);
}

// Form 2 corrects the second quarter of 1998: a cancelling form of that quarter is refused naming
// it, the same form of the third quarter is saved.
TEST_F(Szv1EditorTest, AQuarterHasOneCorrection)
{
    TfSzv1_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"1998"_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"2"_s);
    answer({box::accept}); // the cancelling form's data are dropped
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    answer({box::accept, box::accept}); // no service periods; the refusal
    UiHarness::click(ed, u"RzBitBtn2"_s);
    // The message names the kind of the stored form, not of the one being saved. A correction and
    // a cancellation of the same quarter thus exclude each other.
    EXPECT_EQ(ui.boxes().lastText(), u"Форма с типом сведений: \rКОРРЕКТИРУЮЩАЯ уже существует.\r"
                                     u"Форма с данным типом сведений\rс данным расчетным периодом\r"
                                     u"может быть только одна."_s);
    ASSERT_EQ(openWindow<TfSzv1_red>(), ed) << "refused";

    // The refused editor is used again with its kind unchanged, so dropping the data is not asked
    // a second time, and the form keeps number 6.
    UiHarness::setText(ed, u"Spin_Kvartal"_s, u"3"_s);
    answer({box::accept}); // no service periods
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr);
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s, u"kvartal"_s, u"tip_sved"_s}).last(), u"6 3 ОТМН"_s);
}

// A stored form saved unchanged keeps its header as it was stored, blank amounts shown and
// written as zeros and the empty contract date left empty; a form stored without a currency
// takes roubles.
TEST_F(Szv1EditorTest, AStoredFormSavedUnchangedKeepsItsHeader)
{
    const QStringList header = {u"num_doc"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"kateg_n"_s,
                                u"money"_s,   u"sum_01"_s, u"netr_01"_s, u"sum"_s,      u"netr"_s,  u"dohod"_s,
                                u"strah"_s,   u"strah2"_s, u"num_dog"_s, u"d_dog"_s,    u"vid_vipl"_s, u"d_zapol"_s};
    // In form 1 the second contribution stays 0 although 1 % of 500 would be 5, so opening and
    // saving does not recalculate contributions. The run of four blanks comes from three empty
    // fields before the date. The filling date is the one value replaced, with today's.
    const struct {
        qint64 form;
        QString saved;
    } cases[] = {{1, u"1 1998 0 ИСХД НР НАЕМНЫЕ РАБОТНИКИ РУБ 500 0 500 0 500 140 0    20.05.2001"_s},
                 {2, u"2 1998 2 КОРР НР НАЕМНЫЕ РАБОТНИКИ РУБ 0 0 0 0 0 0 0    20.05.2001"_s}};
    for (const auto& c : cases) {
        TfSzv1_red* ed = edit(c.form);
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(UiHarness::text(ed, u"NETR_01"_s), u"0.00"_s) << "a blank amount shows 0";
        // No answer is queued: both forms have a service period, so the save asks nothing.
        UiHarness::click(ed, u"RzBitBtn2"_s);
        EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr) << "form " << c.form << " saved";
        // Forms 1 and 2 are the first two rows, so the form number less one is the row index.
        EXPECT_EQ(rows(u"szv1.dbf"_s, header).at(int(c.form - 1)), c.saved);
    }
}

TEST_F(Szv1EditorTest, TheCategoryOfNoPaymentsDropsTheAccrualsAndPeriodsOnlyWhenAgreedAndSaved)
{
    TfSzv1_red* ed = edit(1);
    ASSERT_NE(ed, nullptr);
    // Declining here leaves the category empty, unlike the kind of information, which goes back to
    // its former value. The amounts stay in both cases.
    answer({box::cancel});
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"БЕЗР"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях, взносах и\r"
                                     u"стаже будут удалены.\rВы согласны?"_s);
    EXPECT_TRUE(ed->Combo_kat_pl->currentText().isEmpty()) << "\"Отменить\" empties the category";
    EXPECT_DOUBLE_EQ(value(ed, u"Sum_01"_s), 500.0);

    answer({box::accept});
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"БЕЗР"_s);
    EXPECT_EQ(ed->RzLabel_kat->text(), u"БЕЗРАБОТНЫЕ"_s);
    for (const QString& box : {u"Sum_01"_s, u"RzSpinEdit2"_s, u"RzSpinEdit4"_s, u"RzSpinEdit3"_s})
        EXPECT_DOUBLE_EQ(value(ed, box), 0.0) << box.toStdString();
    EXPECT_FALSE(UiHarness::control(ed, u"NETR_12"_s)->isEnabled());
    EXPECT_FALSE(UiHarness::control(ed, u"RzBitBtn3"_s)->isEnabled());
    // Form 1's period 10 is still stored after the agreement; the save below removes it.
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"10"_s, u"20"_s}));

    // With the periods dropped, the save asks about the missing service, and this answer confirms
    // it.
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv1_red>(), nullptr);
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc2"_s}), QStringList{u"20"_s});
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"kateg"_s, u"kateg_n"_s, u"sum"_s, u"dohod"_s, u"tip_szv"_s}).first(),
              u"БЕЗР БЕЗРАБОТНЫЕ 0 0 2"_s);
}

// Left unsaved afterwards, the form keeps the type of service its save gave.
TEST_F(Szv1EditorTest, ALoneTerritorialCodeGivesPreferentialServiceOnSaveAndLeavingKeepsIt)
{
    TfSzv1_red* ed = edit(2);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->RzComboBox4->code(), u"РУБ"_s) << "an empty currency shows roubles";
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh1"_s), u"20.05.2001"_s) << "today, not the stored date";
    // The period has a territorial code and no special one. From it the save writes 1 and 1 as the
    // type of service and copies РКС and 1.5 to the header, where a form without periods gets 2
    // and 2.
    UiHarness::click(ed, u"RzBitBtn2"_s);
    const QStringList derived = {u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"koef"_s, u"d_zapol"_s};
    EXPECT_EQ(rows(u"szv1.dbf"_s, derived).last(), u"1 1 РКС 1.5 20.05.2001"_s);

    // A second visit ended by discarding must not reset those derived values, so the same row is
    // expected again.
    ed = edit(2);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows(u"szv1.dbf"_s, derived).last(), u"1 1 РКС 1.5 20.05.2001"_s);
}

} // namespace
} // namespace vorn::test::szv1_editor_test
