/*
 * Drives the ADV-10 list window TfAdv10 and its editor TfAdv10_red by simulated clicks, typing and
 * keys, over a test base whose adv10.dbf holds four known sheets. A test opens the list, chooses a
 * quarter, moves to a sheet and presses a button. It then compares what the grid shows with what
 * the table file holds, so a change that reaches only one of the two is caught. Message boxes get
 * their answers from a queue that has to be filled before the click that raises them. The current
 * date is fixed for each test, because a new sheet takes it as its date of filling.
 */
#include "summary1996/Adv10.h"
#include "summary1996/Adv10Totals.h"
#include "summary1996/Adv10_red.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vorn::test::adv10_test {
namespace {

using testing::UiHarness;

// The rows filled in SetUp give their values in exactly this order, so a field added or moved here
// has to be added or moved in each of them.
const QStringList kSheetFields = {u"period"_s, u"kvartal"_s, u"kateg"_s, u"kol_p"_s,   u"kol_szv"_s, u"money"_s,
                                  u"sum_01"_s, u"sum"_s,     u"nach"_s,  u"perech"_s,  u"zadol_beg"_s, u"d_zapol"_s};

// The sheets of 2001: НР of quarter 0, НР and СХ of quarter 1, and НР of 2002, quarter 1.
// Today is 15 March 2002.
class Adv10Test : public testing::BaseFixture {
protected:
    // The rows are stored out of category order, СХ before НР, so a grid showing НР first must
    // have sorted them. The second test date of the same quarter, 2002, shows up if the year is
    // ignored when listing.
    void SetUp() override
    {
        setTodayForTests(QDate(2002, 3, 15));
        base.fill(u"adv10.dbf"_s, kSheetFields,
                  {{2001, 1, u"СХ"_s, 7, 70, u"ДОЛ"_s, 700.0, 700.0, 77.0, 7.0, 1.0, QDate(2002, 1, 10)},
                   {2001, 0, u"НР"_s, 1, 10, u"РУБ"_s, 100.0, 100.0, 11.0, 1.0, 0.0, QDate(2002, 1, 10)},
                   {2002, 1, u"НР"_s, 2, 20, u"РУБ"_s, 200.0, 200.0, 22.0, 2.0, 0.0, QDate(2002, 1, 10)},
                   {2001, 1, u"НР"_s, 3, 30, u"РУБ"_s, 300.0, 300.0, 33.0, 3.0, 0.0, QDate(2002, 1, 10)}});
    }
    // The fixed date lives outside the fixture and would otherwise carry over into the tests that
    // run next.
    void TearDown() override { setTodayForTests({}); }

    // Queues box results in the order the boxes will appear. One click can raise two boxes, a
    // question and then a message, and then needs two results.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // The list over the base's one period of 2001 and, with severalPeriods, two more.
    TfAdv10* open(bool severalPeriods = true)
    {
        // The added periods are of 2001 as well, so the year combo still has a single entry; what
        // changes is that the list now chooses that year by itself.
        if (severalPeriods)
            base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s}, {{2001, 1, 2}, {2001, 2, 2}});
        return ui.open<TfAdv10>();
    }

    // Opens with several periods, since without a chosen year no quarter would list anything.
    // Setting the text is enough to refill the grid, with no button pressed.
    TfAdv10* openQuarter(const QString& quarter)
    {
        TfAdv10* list = open();
        UiHarness::setText(list, u"RzSpinEdit1"_s, quarter);
        return list;
    }

    // The category and form count of each sheet the grid shows.
    static QStringList shown(const TfAdv10* list)
    {
        QStringList sheets;
        // The form counts 70, 10, 20 and 30 differ for every sheet filled in SetUp, so the text
        // identifies the sheet: "НР 30" is quarter 1 of 2001, while "НР 20" would be the one of
        // 2002.
        for (const QStringList& row : UiHarness::gridRows(*list->DBGridEh1))
            sheets << row.at(0) + u' ' + row.at(2);
        return sheets;
    }

    // Makes the sheet current for the buttons that change, delete or print one. It walks the
    // list's own dataset and stops at the first match in the shown order. When nothing matches,
    // the failure is recorded but the caller runs on, with the dataset at its end.
    static void goTo(TfAdv10* list, const QString& category)
    {
        for (list->Dbf_adv->first(); !list->Dbf_adv->eof(); list->Dbf_adv->next())
            if (list->Dbf_adv->asString(u"kateg"_s) == category)
                return;
        ADD_FAILURE() << "no sheet " << category.toStdString();
    }

    // Serves both the add button and the change button. A function that returns a value cannot use
    // ASSERT_NE, so a missing editor is only recorded here and callers assert the pointer again
    // before using it.
    static TfAdv10_red* edit(TfAdv10* list, const QString& button)
    {
        UiHarness::click(list, button);
        auto* editor = openWindow<TfAdv10_red>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Reads the table file rather than the grid, so sheets of other years and quarters are
    // included. Each row comes back as one string in table order, its fields parted by spaces.
    QStringList stored(const QStringList& fields) const
    {
        return tableRows(base.databasePath(), u"adv10.dbf"_s, fields);
    }
};

TEST_F(Adv10Test, TheListShowsTheSheetsOfTheChosenYearAndQuarterInCategoryOrder)
{
    TfAdv10* list = open();
    EXPECT_EQ(UiHarness::text(list, u"Combo_ras_per"_s), u"2001"_s) << "the year of several periods is chosen";
    EXPECT_EQ(list->Combo_ras_per->count(), 1);
    EXPECT_EQ(UiHarness::text(list, u"RzSpinEdit1"_s), u"0"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 10"_s}));

    // Quarter 1 exists in both years, and the 2002 sheet with its 20 forms must stay out.
    UiHarness::setText(list, u"RzSpinEdit1"_s, u"1"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 30"_s, u"СХ 70"_s}));
    UiHarness::setText(list, u"RzSpinEdit1"_s, u"2"_s);
    EXPECT_EQ(shown(list), QStringList());

    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAdv10>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// With one period of 2001 no year is chosen: nothing is listed and the buttons that need a
// year or a sheet refuse or do nothing.
TEST_F(Adv10Test, WithNoYearChosenNothingIsListedAddedOrComposed)
{
    TfAdv10* list = open(false);
    EXPECT_EQ(UiHarness::text(list, u"Combo_ras_per"_s), QString());
    EXPECT_EQ(list->Combo_ras_per->count(), 1);
    EXPECT_EQ(shown(list), QStringList());

    testing::Previews previews;
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Перед добавлением ведомости\rнеобходимо указать период."_s);
    // Change, delete and print have no current sheet here. No answer is queued for them, and the
    // box count checked below shows that they raise none.
    UiHarness::click(list, u"RzBitBtn3"_s);
    UiHarness::click(list, u"RzBitBtn4"_s);
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_EQ(openWindow<TfAdv10_red>(), nullptr);
    EXPECT_TRUE(previews.texts.isEmpty());

    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn6"_s);
    // One box came from the add button and one from the composing question, which leaves none for
    // the three buttons between them.
    EXPECT_EQ(ui.boxes().shown().size(), 2);
    // The missing year is reported only after the question is accepted: the first result answers
    // the question, the second closes the refusal.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Для формирования ведомости\rнеобходимо выбрать отчетный период."_s);
    EXPECT_EQ(stored({u"kateg"_s}).size(), 4);
    list->leave();
}

// A new sheet of quarter 0: the totals follow the months as they are left, a typed comma is a
// decimal point, and the sheet is stored with the list's year and quarter.
TEST_F(Adv10Test, TheEditorKeepsItsTotalsAndStoresANewSheet)
{
    TfAdv10* list = open();
    TfAdv10_red* ed = edit(list, u"RzBitBtn2"_s);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(UiHarness::text(ed, u"RzComboBox4"_s), u"РУБЛИ"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh1"_s), u"15.03.2002"_s);
    QStringList categories;
    for (int i = 0; i < ed->Combo_kat_pl->count(); ++i)
        categories << ed->Combo_kat_pl->itemText(i);
    EXPECT_TRUE(categories.contains(u"НР"_s) && categories.contains(u"АВИА"_s)) << "main and additional alike";

    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"СХ"_s);
    // Enter on the date goes on to January's earnings, which a 0 leaves empty for typing.
    UiHarness::key(ed->DBDateTimeEditEh1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(ed, u"RzSpinEdit3"_s));
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit3"_s), QString());
    // The comma must be read as a point for the total below: 12.5 + 1000 = 1012.50.
    UiHarness::setText(ed, u"RzSpinEdit3"_s, u"12,5"_s);
    UiHarness::setText(ed, u"RzSpinEdit4"_s, u"1000"_s);
    UiHarness::setText(ed, u"RzSpinEdit16"_s, u"100"_s);
    UiHarness::setText(ed, u"RzSpinEdit29"_s, u"100"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit15"_s), u"1012.50"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit28"_s), u"100.00"_s);
    UiHarness::setText(ed, u"RzSpinEdit30"_s, u"250"_s);
    // A later month lower than an earlier one leaves the accrued total alone: of 100, 250 and 180
    // it stays 250, where a sum would give 530.
    UiHarness::setText(ed, u"RzSpinEdit31"_s, u"180"_s);
    UiHarness::setText(ed, u"RzSpinEdit42"_s, u"300"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit41"_s), u"250.00"_s) << "the largest month, not the sum";
    // The closing debt is the opening debt plus the accrued total less the transferred total: 1000
    // + 250 - 300 = 950.
    UiHarness::setText(ed, u"Zadol_beg"_s, u"1000"_s);
    UiHarness::setText(ed, u"RzSpinEdit1"_s, u"2"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit54"_s), u"300.00"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Zadol_end"_s), u"950.00"_s);

    // An emptied opening debt counts as 0 and is shown as 0.00. The closing debt may go negative:
    // 0 + 250 - 300 = -50.
    UiHarness::setText(ed, u"Zadol_beg"_s, QString());
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"5"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Zadol_beg"_s), u"0.00"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Zadol_end"_s), u"-50.00"_s);
    UiHarness::setText(ed, u"RzComboBox1"_s, u"Р"_s);

    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfAdv10_red>(), nullptr);
    // The new sheet is the last row of the table. The currency is stored in its short form, and
    // the two spaces before the date are the empty regr_02 between its separators.
    EXPECT_EQ(stored({u"period"_s, u"kvartal"_s, u"kateg"_s, u"kol_p"_s, u"kol_szv"_s, u"money"_s, u"sum_01"_s,
                      u"sum_02"_s, u"sum"_s, u"netr"_s, u"nach_02"_s, u"nach"_s, u"perech"_s, u"zadol_beg"_s,
                      u"zadol_end"_s, u"regr_01"_s, u"regr_02"_s, u"d_zapol"_s})
                  .last(),
              u"2001 0 СХ 2 5 РУБ 12.5 1000 1012.5 100 250 250 300 0 -50 Р  15.03.2002"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 10"_s, u"СХ 5"_s}));
    list->leave();
}

TEST_F(Adv10Test, AllAccruedMonthsAtZeroGiveZero)
{
    TfAdv10* list = open();
    TfAdv10_red* ed = edit(list, u"RzBitBtn2"_s);
    ASSERT_NE(ed, nullptr);
    // An amount is entered first and then taken back, so a total that only ever grew would stay at
    // 100 here.
    UiHarness::setText(ed, u"RzSpinEdit29"_s, u"100"_s);
    UiHarness::setText(ed, u"RzSpinEdit29"_s, u"0"_s);
    UiHarness::setText(ed, u"RzSpinEdit30"_s, u"0"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit41"_s), u"0.00"_s);
    // The largest of -5 and -1 is -1, yet the result is 0, because 0 takes part in the comparison.
    EXPECT_DOUBLE_EQ(Adv10Totals::cumulative({-5.0, -1.0}), 0.0) << "never below 0";
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAdv10_red>(), nullptr) << "cancelled without a question";
    EXPECT_EQ(stored({u"kateg"_s}).size(), 4);
    list->leave();
}

TEST_F(Adv10Test, ACategoryHasOneSheetPerQuarterWhenAddedButAnEditMayChooseAnyCategory)
{
    TfAdv10* list = openQuarter(u"1"_s);
    TfAdv10_red* ed = edit(list, u"RzBitBtn2"_s);
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    // The refusal comes on saving and leaves the same editor open, so another category can be
    // chosen and the sheet saved without starting again.
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Сводная ведомость по\rкатегории НР уже существует"_s);
    EXPECT_EQ(openWindow<TfAdv10_red>(), ed);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"БЕЗР"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfAdv10_red>(), nullptr);
    EXPECT_EQ(shown(list), QStringList({u"БЕЗР 0"_s, u"НР 30"_s, u"СХ 70"_s}));

    // Another quarter takes the category again.
    UiHarness::setText(list, u"RzSpinEdit1"_s, u"2"_s);
    // The check for an existing sheet goes by quarter as well as category: НР exists in quarters 0
    // and 1 but not yet in 2.
    ed = edit(list, u"RzBitBtn2"_s);
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 0"_s}));

    UiHarness::setText(list, u"RzSpinEdit1"_s, u"1"_s);
    goTo(list, u"СХ"_s);
    ed = edit(list, u"RzBitBtn3"_s);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_kat_pl"_s), u"СХ"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzComboBox4"_s), u"ДОЛЛАРЫ"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit1"_s), u"7"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit3"_s), u"700.00"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Zadol_beg"_s), u"1.00"_s);
    // Changing СХ to НР gives the quarter two НР sheets. The duplicate check applies to added
    // sheets only, so no box is expected and no answer is queued.
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfAdv10_red>(), nullptr);
    // The changed sheet was the first row of the table and is rewritten in place, so its 70 forms
    // come before the 30 of the other НР sheet.
    EXPECT_EQ(shown(list), QStringList({u"БЕЗР 0"_s, u"НР 70"_s, u"НР 30"_s})) << "equal keys in table order";
    EXPECT_EQ(stored({u"period"_s, u"kvartal"_s, u"kateg"_s, u"money"_s}).first(), u"2001 1 НР ДОЛ"_s);
    list->leave();
}

TEST_F(Adv10Test, DeletingAsksFirst)
{
    TfAdv10* list = openQuarter(u"1"_s);
    goTo(list, u"СХ"_s);
    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить сводную ведомость\rпо категории СХ?"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 30"_s, u"СХ 70"_s}));
    // Only the current sheet goes: four stored rows become three, and НР of the same quarter
    // stays.
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(shown(list), QStringList({u"НР 30"_s}));
    EXPECT_EQ(stored({u"kateg"_s}).size(), 3);
    list->leave();
}

// The print of the current category with the employer, its period as the quarter of the year or
// the whole year, and the accrued and transferred columns named for what they hold: amounts
// from January, whose figure for the period is December's, not a sum of the months.
TEST_F(Adv10Test, ThePrintShowsTheCurrentCategoryOnlyWithTheEmployer)
{
    IniFile& ini = base.databaseIni();
    for (const auto& [key, value] : {std::pair{u"Reg_num"_s, u"087-001-000123"_s}, {u"NameK"_s, u"ООО РОМАШКА"_s},
                                     {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s}, {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
                                     {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s}})
        ASSERT_TRUE(ini.writeString(u"Rekviz"_s, key, value));
    // With both keys absent the print falls back to the same default number for each, which is why
    // that number is counted twice below.
    for (const QString& key : {u"INN"_s, u"KPP"_s})
        static_cast<void>(ini.deleteKey(u"Rekviz"_s, key)); // the base may have none
    // QFile::copy does not overwrite, so this also requires that the base has no template of that
    // name yet.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/adv-10.fr3"_s),
                            QDir(base.reportPath()).filePath(u"adv-10.fr3"_s)));
    struct Case {
        QString quarter;
        QString category;
        QStringList printed;
        QStringList notPrinted;
    };
    // "2001 год" is also the beginning of "2001 года", so finding it proves little by itself; the
    // second case therefore also demands that "года" and "квартал" are absent. In the first case
    // 300.00 belongs to НР of the same quarter and would show that more than the current sheet was
    // printed.
    const Case cases[] = {
        {u"1"_s, u"СХ"_s, {u"СХ"_s, u"700.00"_s, u"77.00"_s, u"ДОЛ"_s, u"1 квартал 2001 года"_s},
         {u"300.00"_s}},
        {u"0"_s, u"НР"_s, {u"НР"_s, u"100.00"_s, u"11.00"_s, u"2001 год"_s}, {u"квартал"_s, u"года"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarter.toStdString());
        TfAdv10* list = openQuarter(c.quarter);
        goTo(list, c.category);
        testing::Previews previews;
        UiHarness::click(list, u"RzBitBtn5"_s);
        ASSERT_EQ(previews.texts.size(), 1);
        EXPECT_EQ(previews.cut, QStringList());
        const QString printed = previews.texts.constFirst();
        for (const QString& text : c.printed + QStringList{u"087-001-000123"_s, u"ООО РОМАШКА"_s, u"ДИРЕКТОР"_s,
                                                           u"ИВАНОВ И.И."_s, u"ПЕТРОВА П.П."_s,
                                                           u"Начислено страховых взносов нарастающим итогом"_s,
                                                           u"Перечислено страховых взносов нарастающим итогом"_s,
                                                           u"Итого за период"_s})
            EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n" << printed.toStdString();
        for (const QString& text : c.notPrinted)
            EXPECT_FALSE(printed.contains(text)) << text.toStdString() << "\n" << printed.toStdString();
        EXPECT_EQ(printed.count(u"000-000-000000"_s), 2) << "INN and KPP by default";
        // Each case opens a list of its own, so this one is left and pending events are run before
        // the next opens.
        list->leave();
        UiHarness::settle();
    }
}

TEST_F(Adv10Test, ComposingAsksThenReplacesTheQuarterFromTheLastSzv3Export)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s}, {{1, u"ИВАНОВ"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}});
    // One form of category БЕЗР in quarter 1 of 2001 is all there is to compose from, a category
    // that none of the stored sheets has.
    base.fill(u"szv3.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"tip_stag"_s,
               u"sum_01"_s},
              {{1, 1, 2001, 1, u"ИСХД"_s, u"БЕЗР"_s, 1, 500.0}});
    TfAdv10* list = openQuarter(u"1"_s);

    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(ui.boxes().lastText(),
              u"При формировании ведомости все предыдущие\rданные за текущий период будут удалены!\r"
              u"Продолжать формирование?"_s);
    // The [Szv3_vygr] settings are not written yet, so accepting the question leads to a second
    // box, the refusal.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Не все параметры выгрузки СЗВ-3 присутствуют.\r"
                                     u"Сделайте выгрузку СЗВ-3 перед формированием АДВ-10."_s);
    // The settings are checked before anything is deleted, so a refused run leaves the quarter's
    // old sheets in place.
    EXPECT_EQ(shown(list), QStringList({u"НР 30"_s, u"СХ 70"_s}));

    // The period and quarter match the single form above, and the remaining filters let it
    // through; otherwise the composed quarter would not hold its one form.
    IniFile& ini = base.databaseIni();
    for (const auto& [key, value] :
         {std::pair{u"Vid_vygr"_s, u"ВСЕХ"_s}, {u"Nom_pach"_s, u"1"_s}, {u"Sort"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s},
          {u"Kol_v_pach"_s, u"200"_s}, {u"Period"_s, u"2001"_s}, {u"Kvartal"_s, u"1"_s}, {u"Kategor"_s, u"ВСЕ"_s},
          {u"DopTarif"_s, u"ВСЕ"_s}, {u"Tip_sved"_s, u"ВСЕ"_s}})
        ASSERT_TRUE(ini.writeString(u"Szv3_vygr"_s, key, value));
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(shown(list), QStringList({u"БЕЗР 1"_s}));
    // Of four sheets the two of quarter 1 of 2001 are replaced by one: 4 - 2 + 1 = 3. Quarter 1 of
    // 2002 is not touched either.
    EXPECT_EQ(stored({u"kateg"_s}).size(), 3) << "the other quarters keep their sheets";
    list->leave();
}

// A new sheet holds the keyboard over its list: Tab and Space on every stop reach neither the
// list's deletion nor its composing, and the typed earnings stay.
TEST_F(Adv10Test, TheKeyboardGoesRoundANewSheetAndNeverReachesTheList)
{
    TfAdv10* list = open();
    TfAdv10_red* ed = edit(list, u"RzBitBtn2"_s);
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"RzSpinEdit4"_s, u"1000"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    // Comparing with the same pointer shows that the editor stayed open throughout, not that
    // another one was opened in its place.
    ASSERT_EQ(openWindow<TfAdv10_red>(), ed);
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit4"_s), u"1000.00"_s);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    list->leave();
}

} // namespace
} // namespace vorn::test::adv10_test
