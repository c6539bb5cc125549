/*
 * Drives the RV-3 list window and its editor through their named controls, then compares what they
 * show with what rv3.dbf holds afterwards. SetUp fills the lookup tables, the number counter and
 * two calculations before a test opens a window. Answers to message boxes are queued ahead of the
 * click that raises them. Copying and editing are held to one rule: a year, period, tariff and
 * correction number may stand together in one calculation only.
 */
#include "calculations/Rv3.h"
#include "calculations/Rv3_red.h"

#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/calculations/CalculationEditorFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/Overlaps.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::rv3_test {
namespace {

using testing::UiHarness;

const QString kDuplicate = u"Форма с данным годом, отчетным\rпериодом, тарифом и корректировкой\rуже существует.\r"
                           u"Такая форма может быть только одна."_s;

// Tariff codes 01 and 02 of group 4, the years 2010 and 2011, three kinds of documents, and
// two calculations of 2011: the first quarter (number 5) and the half-year (number 6).
class Rv3Test : public test::CalculationEditorFixture<TfRv3, TfRv3_red> {
protected:
    void SetUp() override
    {
        // The date decides what a new calculation starts with: 20 May 2011 gives the year 2011 and
        // the period 06.
        setTodayForTests(QDate(2011, 5, 20));
        // Emptied first so that the lists offer nothing but the rows below; the copy test counts
        // the tariff codes.
        emptyTables({u"kat_pl.dbf"_s, u"ras_per.dbf"_s, u"udl.dbf"_s});
        // The third row, НР of period 5, must stay out of the tariff list, which is expected to
        // hold two codes.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s},
                  {{1, u"01"_s, 4}, {2, u"02"_s, 4}, {8, u"НР"_s, 5}});
        base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
                  {{1, 2010, 1, 4}, {2, 2011, 1, 4}, {3, 2009, 1, 3}});
        base.fill(u"udl.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s},
                  {{1, u"ПАСПОРТ"_s, u"ПАСПОРТ ГРАЖДАНИНА СССР"_s},
                   {2, u"ВОЕННЫЙ БИЛЕТ"_s, u"ВОЕННЫЙ БИЛЕТ"_s},
                   {3, u"ПРОЧЕЕ"_s, u"ИНОЙ ДОКУМЕНТ"_s}});
        // The last number given out is 20, so the next calculation stored gets 21.
        base.fill(u"num.dbf"_s, {u"num_rv3"_s}, {{20}});
        // The halves 10.5 and 2.5 are there for rounding: a copy stores them as 11 and 3, while a
        // row that is not saved again keeps them.
        base.fill(u"rv3.dbf"_s,
                  {u"num_doc"_s, u"check"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s, u"tip_plat"_s,
                   u"fam_predst"_s, u"nam_predst"_s, u"nomer"_s, u"d_zapol"_s, u"s_100_3"_s, u"s_110_3"_s, u"s_120_3"_s,
                   u"s_140_3"_s, u"s_200_3"_s, u"s_520_3"_s},
                  {{5, true, 2011, 3, 0, u"01"_s, 4, u"1"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"0"_s, QDate(2011, 4, 1), 1000,
                    500, 0, 300, 10.5, 2.5},
                   {6, false, 2011, 6, 0, u"01"_s, 1, u"1"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"0"_s, QDate(), -500, 1200, 0,
                    0, 0, 0}});
    }

    // Tries to save and returns the text of the box that refuses. The answer is queued before the
    // click because the box is raised and closed within it.
    QString saveRefused(TfRv3_red* ed)
    {
        answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn1"_s);
        return ui.boxes().lastText();
    }

    using CalculationEditorFixture::rows;
    // Without the using-declaration above, this overload would hide the fixture's rows that takes
    // a table name.
    QStringList rows(const QStringList& fields) const { return rows(u"rv3.dbf"_s, fields); }
};

TEST_F(Rv3Test, TheListShowsTheTwoDigitPeriodAndLine130)
{
    list = ui.open<TfRv3>();
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 0).mid(1),
              (QStringList{u"2011"_s, u"03"_s, u"0"_s, u"01"_s, u"1500"_s}));
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 1).mid(1),
              (QStringList{u"2011"_s, u"06"_s, u"0"_s, u"01"_s, u"700"_s}));

    list->DBGridEh1->selectRow(1);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Указанная форма РСВ-3 удалена."_s);
    // Number 5 is stored as marked, yet no form is deleted: its mark has to be gone after the
    // first click, before RzBitBtn11 deletes the marked forms.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn6"_s);
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные РСВ-3 удалены\rв количестве: 0 форм."_s);
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"num_doc"_s), QStringList{u"5"_s});
}

TEST_F(Rv3Test, TwoCopiesInOneOpeningEachAskForTheirWholeKey)
{
    list = ui.open<TfRv3>();
    list->DBGridEh1->selectRow(0);
    auto* tariffs = UiHarness::control<QComboBox>(list, u"Tarif"_s);
    // The second pass proves that the panel starts empty again and keeps nothing of the copy made
    // before it.
    for (const QString& korr : {u"1"_s, u"2"_s}) {
        SCOPED_TRACE(korr.toStdString());
        UiHarness::click(list, u"RzBitBtn8"_s);
        EXPECT_EQ(text(list, u"Year"_s), QString());
        EXPECT_EQ(text(list, u"Period"_s), QString());
        EXPECT_EQ(text(list, u"Tarif"_s), QString());
        EXPECT_EQ(text(list, u"Korr"_s), u"0"_s);
        EXPECT_EQ(tariffs->count(), 2) << "the codes alone, no 00";
        for (const QString& input : {u"Year"_s, u"Period"_s, u"Korr"_s, u"Tarif"_s, u"RzBitBtn9"_s})
            EXPECT_TRUE(UiHarness::control(list, input)->isEnabled()) << input.toStdString();
        set(list, u"Year"_s, u"2011"_s);
        set(list, u"Period"_s, u"3 - 1 КВАРТАЛ"_s);
        set(list, u"Tarif"_s, u"01"_s);
        // With correction 0 the copy would have the key of number 5 itself: 2011, 3, 01, 0. The
        // panel stays open after the refusal, so changing the correction number alone is enough to
        // save.
        if (korr == u"1"_s) {
            answer({box::accept});
            UiHarness::click(list, u"RzBitBtn9"_s);
            EXPECT_EQ(ui.boxes().lastText(), kDuplicate) << "the source's own key";
            EXPECT_TRUE(UiHarness::control(list, u"RzPanel3"_s)->isVisible());
        }
        set(list, u"Korr"_s, korr);
        answer({box::accept});
        UiHarness::click(list, u"RzBitBtn9"_s);
        EXPECT_EQ(ui.boxes().lastText(), u"Копия расчета сохранена."_s);
        // Goes back to the source row, so that the second copy is made from number 5 as well.
        list->DBGridEh1->selectRow(0);
    }
    // The copies are expected to carry the system clock's date, not the one SetUp passes to
    // setTodayForTests.
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    EXPECT_EQ(rows({u"num_doc"_s, u"check"_s, u"korr"_s, u"kol_zl"_s, u"fam_predst"_s, u"d_zapol"_s, u"s_100_3"_s,
                    u"s_200_3"_s, u"s_520_3"_s}),
              (QStringList{u"5 true 0 4 ПЕТРОВ 01.04.2011 1000 10.5 2.5"_s, u"6 false 0 1 ИВАНОВ  -500 0 0"_s,
                           u"21 false 1 4 ПЕТРОВ %1 1000 11 3"_s.arg(today),
                           u"22 false 2 4 ПЕТРОВ %1 1000 11 3"_s.arg(today)}));
    // Two copies move the counter from 20 to 22; the refused attempt used up no number.
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_rv3"_s), QStringList{u"22"_s});
}

TEST_F(Rv3Test, AStoredCalculationOpensWithItsDerivedLines)
{
    TfRv3_red* ed = change(0);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"Period"_s), u"03 - 1 КВАРТАЛ"_s);
    EXPECT_EQ(text(ed, u"S_130_3"_s), u"1500"_s);
    EXPECT_EQ(text(ed, u"S_150_3"_s), u"1200"_s);
    EXPECT_EQ(text(ed, u"S_530_3"_s), u"-3"_s) << "2.5 read back as 3";
    set(ed, u"S_140_3"_s, u"1600"_s);
    EXPECT_EQ(text(ed, u"S_150_3"_s), u"-100"_s);
    set(ed, u"S_111_3"_s, u"7"_s);
    set(ed, u"S_113_3"_s, u"3"_s);
    EXPECT_EQ(text(ed, u"S_114_3"_s), u"10"_s);
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"500"_s) << "the months do not change line 110";

    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfRv3_red>(), nullptr) << "saved unchanged under its own key";
    EXPECT_EQ(rows({u"num_doc"_s, u"s_140_3"_s, u"s_111_3"_s, u"s_200_3"_s}).value(0), u"5 1600 7 11"_s);

    ed = change(0);
    set(ed, u"Period"_s, u"06 - ПОЛУГОДИЕ"_s);
    // Period 6 would give number 5 the key that number 6 already has.
    EXPECT_EQ(saveRefused(ed), kDuplicate);
    // The next save writes to the current row, so the search for a duplicate must not leave the
    // table standing on number 6.
    EXPECT_EQ(list->Dbf_Rv3->asInteger(u"num_doc"_s), 5) << "back on the row";
    set(ed, u"Korr"_s, u"1000"_s);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows({u"num_doc"_s, u"period"_s, u"korr"_s}).value(0), u"5 6 999"_s)
        << "a typed correction number is brought to its bound";
}

TEST_F(Rv3Test, TheMonthsOfTheBaseStandUnderTheirBandInView)
{
    auto* ed = add();
    // A tab widget shows only its current page, so the page has to be chosen before positions on
    // it are checked.
    UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->setCurrentIndex(2);
    EXPECT_TRUE(seenAcross(ed, u"JvScrollBox2"_s, u"S_200_6"_s));
    const QLabel* band =
        labelShowing(UiHarness::control(ed, u"JvScrollBox2"_s), u"В том числе за последние 3 месяца отчетн.пер."_s);
    EXPECT_TRUE(bandOver(ed, band, u"S_200_4"_s, u"S_200_6"_s));
}

TEST_F(Rv3Test, ANewCalculationIsCheckedInOrderAndStored)
{
    TfRv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"Year"_s), u"2011"_s);
    EXPECT_EQ(text(ed, u"Period"_s), u"06 - ПОЛУГОДИЕ"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"RzGroupBox1"_s)->isEnabled());
    set(ed, u"Year"_s, QString());
    set(ed, u"Period"_s, QString());
    // The refusal is what a save must say before the step's text is entered. An empty refusal
    // means that no save is tried at that step.
    const struct {
        QString control;
        QString text;
        QString refusal;
    } steps[] = {
        {u"Year"_s, u"2010"_s, u"Календарный год\rдолжен быть заполнен!"_s},
        {u"Period"_s, u"12 - ГОД"_s, u"Отчетный период\rдолжен быть заполнен!"_s},
        {u"Tarif"_s, u"02"_s, u"Код тарифа\rдолжен быть заполнен!"_s},
        {u"Tip_plat"_s, u"2 - ПРЕДСТАВИТЕЛЬ ПЛАТЕЛЬЩИКА СВ"_s, u"Тип плательщика\rдолжен быть заполнен!"_s},
        {u"Fam_predst"_s, u"сидоров"_s, u"Фамилия представителя\rдолжна быть заполнена!"_s},
        {u"Nam_predst"_s, u"сидор"_s, u"Имя представителя\rдолжно быть заполнено!"_s},
        {u"Combo_udl"_s, u"ПАСПОРТ"_s, QString()},
        {u"DBDateTimeEditEh5"_s, u"01012005"_s, u"Дата документа должна быть указана."_s},
        {u"Edit7"_s, u"IV"_s, u"Первая часть серии должна быть указана."_s},
        {u"Edit8"_s, u"АБ"_s, u"Вторая часть серии должна быть указана."_s},
        {u"Combo_udl"_s, u"ВОЕННЫЙ БИЛЕТ"_s, u"Номер должен быть указан."_s},
        {u"Edit8"_s, u"НК"_s, u"Номер должен быть указан."_s},
        {u"Nomer"_s, u"123456"_s, u"Номер должен быть указан."_s},
    };
    // Each refusal names the first gap still open, so the order of the steps is the order of the
    // checks. Changing the document from ПАСПОРТ to ВОЕННЫЙ БИЛЕТ midway leaves the number as the
    // one thing missing.
    for (const auto& step : steps) {
        if (!step.refusal.isEmpty()) {
            EXPECT_EQ(saveRefused(ed), step.refusal);
            EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 0);
        }
        set(ed, step.control, step.text);
    }
    EXPECT_FALSE(UiHarness::control(ed, u"Edit7"_s)->isEnabled()) << "no first series part";
    set(ed, u"S_100_3"_s, u"-20"_s);
    set(ed, u"S_110_3"_s, u"50"_s);
    set(ed, u"S_200_6"_s, u"7"_s);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfRv3_red>(), nullptr);
    // The typed surname is stored in capitals, and the two spaces before НК stand around the empty
    // first series part. The number is 21 even after the refused saves.
    EXPECT_EQ(rows({u"num_doc"_s, u"year"_s, u"period"_s, u"tarif"_s, u"tip_plat"_s, u"fam_predst"_s, u"tip_dok"_s,
                    u"ser1"_s, u"ser2"_s, u"nomer"_s, u"s_100_3"_s, u"s_110_3"_s, u"s_200_6"_s})
                  .value(2),
              u"21 2010 12 02 2 СИДОРОВ ВОЕННЫЙ БИЛЕТ  НК 123456 -20 50 7"_s);

    // A payer signs for itself: the document is emptied and nothing of it checked.
    ed = change(0); // 2010 comes first
    set(ed, u"Tip_plat"_s, u"1 - ПЛАТЕЛЬЩИК СВ"_s);
    EXPECT_EQ(text(ed, u"Combo_udl"_s), QString());
    UiHarness::click(ed, u"RzBitBtn1"_s);
    // The list sorts by year but the table keeps its stored order, so the form opened as row 0 is
    // still the third record. Both text fields are empty and the number is 0.
    EXPECT_EQ(rows({u"tip_plat"_s, u"tip_dok"_s, u"ser2"_s, u"nomer"_s}).value(2), u"1   0"_s);
}

TEST_F(Rv3Test, TheTitlePeriodListLiesClearOfTheCountOfSupportingSheets)
{
    TfRv3_red* ed = add();
    ASSERT_NE(ed, nullptr);
    // An empty list means that no neighbouring control overlaps the one asked about.
    for (const QString& name : {u"Period"_s, u"Kol_list"_s})
        EXPECT_EQ(testing::siblingsOver(testing::UiHarness::control(ed, name)), QStringList{}) << name.toStdString();
}

} // namespace
} // namespace vorn::rv3_test
