/*
 * Drives the RSV-1 calculation editor through its real controls and checks both what the screen
 * shows and what reaches the dbf tables. SetUp loads small reference tables, a test opens the
 * editor with add() or change(), helpers type and click as a user would, and rows(), text() and
 * the recorded message boxes give the results. Tariff rows and workers are written to their tables
 * as soon as their panel is stored, while the header of a new calculation waits for the main save,
 * so many tests look at the tables before and after that click. Replies to message boxes have to
 * be given before the click that raises them. A test that opens the editor several times cancels
 * it at the end of each round, so that the next one starts from the list.
 */
#include "calculations/Rsv1.h"
#include "calculations/Rsv1zl.h"

#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "refbooks/Udl.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/calculations/CalculationEditorFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/Overlaps.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::rsv1zl_test {
namespace {

using testing::UiHarness;

// Message texts are compared whole, including the \r that breaks their lines, so a changed line
// break fails a test just as a changed word does.
const QString kTariffDone = u"Произведен расчет взносов\rпо введенным Вами доходам\rраздела 2\rдля строк №241,242,243,244\r"_s;
// Caption expected above the three month columns, 4 to 6, of the tariff panel.
const QString kMonthsBand = u"В том числе за последние 3 месяца отчетн.пер."_s;
const QString kSection3Done = u"Произведен расчет взносов\rпо введенным Вами доходам\rраздела 3\r"
                              u"для строк №341,342,343,344\rи №391,392,393,394."_s;

// A base whose only tariff codes are 01, 02, 05 and 07 (group 4), with rates of 2010 for 05
// and of 2011 for 01 and 02, none for 07 and none of 2012; the years 2010 (twice), 2011 and
// 2012; four kinds of identity documents; two persons to choose from.
class Rsv1zlTest : public test::CalculationEditorFixture<TfRsv1, TfRsv1zl> {
protected:
    // The numbers are picked so that a wrong code, year or rate column gives a visibly different
    // sum. The rates are percentages, except s_strah1, which is a fixed amount added to the
    // result.
    void SetUp() override
    {
        // The proposed year, period and filling date follow today's date, so it is pinned to keep
        // the tests repeatable.
        setTodayForTests(QDate(2011, 5, 20));
        emptyTables({u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"ras_per.dbf"_s, u"udl.dbf"_s});
        // НР has kod_kat 5 and so stands outside group 4, next to the four codes that belong to
        // it.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s},
                  {{1, u"01"_s, 4}, {2, u"02"_s, 4}, {5, u"05"_s, 4}, {7, u"07"_s, 4}, {8, u"НР"_s, 5}});
        const QStringList rates{u"kod"_s,    u"year"_s,   u"strah1"_s,   u"nakop1"_s,   u"strah2"_s,
                                u"nakop2"_s, u"strah3"_s, u"nakop3"_s, u"s_strah1"_s};
        // Code 01 also has a 2010 row, at 50 %. If section 3 took 01 for ЕНВД in 2010, a base of
        // 290 would give 145 and not the expected 3.
        base.fill(u"maximum.dbf"_s, rates,
                  {{1, 2011, 3.1, 2, 26, 0, 20, 6, 0},
                   {2, 2011, 0, 0, 10, 0, 5, 5, 0},
                   {5, 2010, 1, 1, 1, 0, 2, 0, 7},
                   {1, 2010, 0, 0, 50, 0, 0, 0, 0}});
        // The 2009 row has period 3 where the others have 4, which keeps it apart from the years
        // of the group under test.
        base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
                  {{1, 2010, 1, 4}, {2, 2010, 2, 4}, {3, 2011, 1, 4}, {4, 2009, 1, 3}, {5, 2012, 1, 4}});
        base.fill(u"udl.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s},
                  {{1, u"ПАСПОРТ РОССИИ"_s, u"ПАСПОРТ ГРАЖДАНИНА РФ"_s},
                   {2, u"ВОЕННЫЙ БИЛЕТ"_s, u"ВОЕННЫЙ БИЛЕТ"_s},
                   {3, u"ВИД НА ЖИТЕЛЬ"_s, u"ВИД НА ЖИТЕЛЬСТВО"_s},
                   {4, u"ПРОЧЕЕ"_s, u"ИНОЙ ДОКУМЕНТ"_s}});
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{1, u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s},
                   {2, u"002-233-445 10"_s, u"ИВАНОВА"_s, u"ИРИНА"_s, QString()}});
        // The last number used is 40, so the first new calculation in each test becomes 41.
        base.fill(u"num.dbf"_s, {u"num_rsv1"_s}, {{40}});
    }

    // The user brings the control's page to the front and types into it.
    static void set(TfRsv1zl* ed, const QString& control, const QString& text)
    {
        auto* pages = UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s);
        // Walks up from the control to the editor, since the control may sit inside scroll boxes
        // and panels and only the outer page is known to the tab widget; indexOf gives -1 for
        // every other ancestor. The page must be in front because a hidden widget cannot take the
        // keyboard focus. A disabled tab widget is left on its current page.
        for (QWidget* w = UiHarness::control(ed, control); w != nullptr && w != ed; w = w->parentWidget()) {
            if (const int index = pages->indexOf(w); index >= 0 && pages->isEnabled())
                pages->setCurrentIndex(index);
        }
        UiHarness::setText(ed, control, text);
    }
    static void click(TfRsv1zl* ed, const QString& button) { UiHarness::click(ed, button); }
    // Brings the page to the front as a click on its tab does.
    static void page(TfRsv1zl* ed, int index)
    {
        // Page indexes used by the tests: 0 is the title, 2 section 2, 3 section 3, 4 section 4.1
        // and 5 section 4.2.
        UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->setCurrentIndex(index);
    }

    // A payer signing for itself, for 2011, the first quarter, tariff 01.
    static void fillTitle(TfRsv1zl* ed, const QString& year = u"2011"_s)
    {
        set(ed, u"Year"_s, year);
        set(ed, u"Period"_s, u"03 - 1 КВАРТАЛ"_s);
        set(ed, u"Tarif"_s, u"01"_s);
        set(ed, u"Tip_plat"_s, u"1 - ПЛАТЕЛЬЩИК СВ"_s);
        set(ed, u"Fam_predst"_s, u"сидоров"_s);
        set(ed, u"Nam_predst"_s, u"сидор"_s);
    }

    // A tariff row typed in its panel, its contributions computed when asked.
    void addTariff(TfRsv1zl* ed, const QString& code, const QList<std::pair<QString, QString>>& cells, bool compute)
    {
        // The order matters: the panel opens first, the code is typed before computing because it
        // selects the rates, and the row is stored last. Without computing, the contributions stay
        // as typed, which lets a test put any amount into S_241_3.
        page(ed, 2);
        click(ed, u"RzBitBtn14"_s);
        set(ed, u"Tarif2"_s, code);
        for (const auto& [cell, value] : cells)
            set(ed, cell, value);
        if (compute) {
            // Computing ends with one message, so one reply is prepared. Without it the box raised
            // by the click would have no answer.
            answer({box::accept});
            click(ed, u"RzBitBtn11"_s);
        }
        click(ed, u"RzBitBtn12"_s);
    }

    // Stores a worker with only a surname, a first name and the issue date, typed as ddMMyyyy
    // digits. The end date stays empty, and the row is accepted that way.
    void addWorker(TfRsv1zl* ed, const QString& family, const QString& name, const QString& issued)
    {
        page(ed, 4);
        click(ed, u"RzBitBtn3"_s);
        set(ed, u"RzEdit2"_s, family);
        set(ed, u"RzEdit3"_s, name);
        set(ed, u"DBDateTimeEditEh1"_s, issued);
        click(ed, u"RzBitBtn6"_s);
    }

    // Where a refused save left the user: the message, the page and the focused control.
    struct Refusal {
        QString message;
        int page;
        QString focus;
    };
    // Expects the save to be refused with a message. The state is read straight after the click,
    // before anything else can move the page or the focus.
    Refusal saveRefused(TfRsv1zl* ed)
    {
        answer({box::accept});
        click(ed, u"RzBitBtn1"_s);
        // Qt returns null when no widget of the application has the focus; the name is then left
        // empty.
        const QWidget* focused = QApplication::focusWidget();
        return {ui.boxes().lastText(), UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(),
                focused ? focused->objectName() : QString()};
    }
};

TEST_F(Rsv1zlTest, ANewCalculationWithComputedTariffRowsIsSavedUnderItsNumber)
{
    TfRsv1zl* ed = add();
    ASSERT_NE(ed, nullptr);
    fillTitle(ed);
    addTariff(ed, u"01"_s, {{u"S_201_3"_s, u"30003"_s}, {u"S_201_4"_s, u"10001"_s}, {u"S_201_5"_s, u"10001"_s},
                            {u"S_201_6"_s, u"10001"_s}, {u"S_202_3"_s, u"1000"_s}, {u"S_211_3"_s, u"3"_s}},
              true);
    EXPECT_EQ(ui.boxes().lastText(), kTariffDone);
    addTariff(ed, u"02"_s, {{u"S_201_3"_s, u"1000"_s}}, true);
    // Not computed, so the typed 5 has to survive as it is and later appear in the totals.
    addTariff(ed, u"01"_s, {{u"S_241_3"_s, u"5"_s}}, false);
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(ed, u"DBGridEh3"_s)).size(), 3) << "one code twice is allowed";

    // 01: older base 30000 at 26 % + younger 1000 at 20 %, ФФОМС 3.1 % and ТФОМС 2 % of 31000;
    // 02: older base 1000 at 10 %.
    EXPECT_EQ(rows(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s, u"s_241_3"_s, u"s_241_4"_s, u"s_241_5"_s, u"s_241_6"_s,
                                      u"s_242_3"_s, u"s_243_3"_s, u"s_244_3"_s}),
              (QStringList{u"41 01 8000 2600 2601 2600 60 961 620"_s, u"41 02 100 0 0 0 0 0 0"_s,
                           u"41 01 5 0 0 0 0 0 0"_s}));
    // 8000 + 100 + 5, so the uncomputed row counts as well.
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"8105"_s) << "the totals of every row";
    EXPECT_EQ(text(ed, u"S_111_3"_s), u"2600"_s);
    EXPECT_EQ(text(ed, u"S_110_5"_s), u"961"_s);
    // The tariff rows already carry number 41 although no header with that number exists yet.
    EXPECT_TRUE(rows(u"rsv1.dbf"_s, {u"num_doc"_s}).isEmpty()) << "the header waits for the save";

    click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfRsv1zl>(), nullptr);
    EXPECT_EQ(rows(u"rsv1.dbf"_s, {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"tip_plat"_s,
                                   u"fam_predst"_s, u"nomer"_s, u"s_241_3"_s, u"s_201_3"_s, u"check"_s}),
              (QStringList{u"41 2011 3 0 01 1 СИДОРОВ 0 8105 31003 false"_s}));
    // Once the save is done, the counter holds the number given to this calculation.
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_rsv1"_s), QStringList{u"41"_s});
}

TEST_F(Rsv1zlTest, SectionThreeTakesTheCodesOfItsYear)
{
    // One set of typed bases gives different results by year alone, since the year decides both
    // the codes and their rates.
    struct Case {
        QString year;
        QStringList cells; // 341 to 344 and 391 to 394, column 3
    };
    // 2010: both blocks by code 05 (1 % older, 2 % younger, ФФОМС 1 % + 7, ТФОМС 1 %);
    // 2011: disabled workers by 02 (10 %, 5 % + 5 %), ЕНВД by 01 (26 %, 20 % + 6 %, 3.1 %, 2 %).
    for (const Case& c : {Case{u"2010"_s, {u"14"_s, u"0"_s, u"19"_s, u"12"_s, u"3"_s, u"0"_s, u"10"_s, u"3"_s}},
                          Case{u"2011"_s, {u"110"_s, u"10"_s, u"0"_s, u"0"_s, u"79"_s, u"1"_s, u"10"_s, u"6"_s}}}) {
        SCOPED_TRACE(c.year.toStdString());
        TfRsv1zl* ed = add();
        set(ed, u"Year"_s, c.year);
        for (const auto& [cell, value] : {std::pair{u"S_301_3"_s, u"1000"_s}, {u"S_302_3"_s, u"200"_s},
                                          {u"S_351_3"_s, u"300"_s}, {u"S_352_3"_s, u"20"_s}, {u"S_361_3"_s, u"10"_s}})
            set(ed, cell, value);
        answer({box::accept});
        click(ed, u"RzBitBtn17"_s);
        EXPECT_EQ(ui.boxes().lastText(), kSection3Done);
        QStringList shown;
        for (const int line : {341, 342, 343, 344, 391, 392, 393, 394})
            shown << text(ed, u"S_%1_3"_s.arg(line));
        EXPECT_EQ(shown, c.cells);
        // Computing must leave the user on section 3.
        EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 3);
        EXPECT_EQ(text(ed, u"S_110_3"_s), QString::number(c.cells.at(0).toLongLong() + c.cells.at(4).toLongLong()));
        // Cancelled so that the next year starts from a fresh calculation, with no rows or
        // messages carried over.
        click(ed, u"RzBitBtn2"_s);
        ui.boxes().forgetShown();
    }
}

TEST_F(Rsv1zlTest, ACodeWithoutRatesChangesNothingAndSaysSo)
{
    TfRsv1zl* ed = add();
    set(ed, u"Year"_s, u"2011"_s);
    // Code 07 is a valid tariff of the group but has no rates at all, so the code is accepted and
    // only the computing is refused.
    page(ed, 2);
    click(ed, u"RzBitBtn14"_s);
    set(ed, u"Tarif2"_s, u"07"_s);
    set(ed, u"S_201_3"_s, u"1000"_s);
    set(ed, u"S_241_3"_s, u"5"_s);
    answer({box::accept});
    click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Не найдены ставки по коду тарифа 07 за 2011 год.\rРасчет взносов НЕ произведен!"_s);
    // The contribution typed by hand must not be wiped or zeroed by a refused computation.
    EXPECT_EQ(text(ed, u"S_241_3"_s), u"5"_s);
    // Leaves the panel without storing the row, which frees the rest of the editor for the second
    // half.
    click(ed, u"RzBitBtn13"_s);

    // 2012 has rates for no code: each missing code is named, no completion is claimed.
    ui.boxes().forgetShown();
    set(ed, u"Year"_s, u"2012"_s);
    set(ed, u"S_341_3"_s, u"9"_s);
    // Two replies, one for each block: code 02 for disabled workers comes first, then 01 for ЕНВД.
    // The full list of texts is compared, so a completion message after them would fail the test.
    answer({box::accept, box::accept});
    click(ed, u"RzBitBtn17"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Не найдены ставки по коду тарифа 02 за 2012 год.\rРасчет взносов НЕ произведен!"_s,
                           u"Не найдены ставки по коду тарифа 01 за 2012 год.\rРасчет взносов НЕ произведен!"_s}));
    EXPECT_EQ(text(ed, u"S_341_3"_s), u"9"_s);
}

TEST_F(Rsv1zlTest, AWorkerIsPickedBySurnameOrByInsuranceNumber)
{
    TfRsv1zl* ed = add();
    page(ed, 4);
    click(ed, u"RzBitBtn3"_s);
    click(ed, u"RzBitBtn8"_s);
    // While the list of persons is open, the worker cannot be stored.
    EXPECT_FALSE(UiHarness::control(ed, u"RzBitBtn6"_s)->isEnabled());
    // Small letters find a surname stored in capitals, and two letters are enough to reach the
    // row.
    UiHarness::type(UiHarness::control(ed, u"RzEdit7"_s), u"пе"_s);
    click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(text(ed, u"RzEdit2"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(text(ed, u"RzEdit4"_s), u"ПЕТРОВИЧ"_s);

    click(ed, u"RzBitBtn8"_s);
    auto* persons = UiHarness::grid(ed, u"DBGridEh1"_s);
    // A click on a column title makes that column the one searched, and the label beside the
    // search field follows.
    emit persons->titleClicked(persons->columnOf(u"snils"_s));
    EXPECT_EQ(text(ed, u"RzLabel14"_s), u"Поиск по страховому:"_s);
    UiHarness::type(UiHarness::control(ed, u"RzEdit7"_s), u"002"_s);
    // Return picks the found person just as the button does.
    UiHarness::key(UiHarness::control(ed, u"RzEdit7"_s), Qt::Key_Return);
    EXPECT_EQ(text(ed, u"RzEdit2"_s), u"ИВАНОВА"_s);
    // This person has no patronymic, so the one left by the previous pick must be cleared and not
    // kept.
    EXPECT_EQ(text(ed, u"RzEdit4"_s), QString());
    EXPECT_TRUE(UiHarness::control(ed, u"RzBitBtn6"_s)->isEnabled());

    set(ed, u"DBDateTimeEditEh1"_s, u"01022010"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"01012010"_s);
    // The end date is a month before the issue date, so the first attempt to store is refused and
    // the panel stays open for correction.
    answer({box::accept});
    click(ed, u"RzBitBtn6"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата выдачи справки МСЭ\rдолжна быть меньше\rдаты окончания справки МСЭ!"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"01022010"_s);
    set(ed, u"RzSpinEdit1"_s, u"15000"_s);
    // Equal dates are accepted; the refusal above is for an end that precedes the issue. No reply
    // is prepared, because no message is expected.
    click(ed, u"RzBitBtn6"_s);
    EXPECT_EQ(rows(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"d_vid"_s, u"d_deyst"_s, u"sum0"_s}),
              QStringList{u"41 ИВАНОВА ИРИНА 01.02.2010 01.02.2010 15000"_s});
}

TEST_F(Rsv1zlTest, EachSaveCheckNamesItsInputOnItsPage)
{
    TfRsv1zl* ed = add();
    set(ed, u"Year"_s, QString());
    set(ed, u"Period"_s, QString());
    // Each call saves once and must be stopped by the named input; the test then fills that input
    // and calls again. This fixes the order of the checks as well as their texts. An empty focus
    // name means the focus is not compared.
    auto expect = [&](const QString& message, int page, const QString& focus) {
        const Refusal r = saveRefused(ed);
        EXPECT_EQ(r.message, message);
        EXPECT_EQ(r.page, page) << message.toStdString();
        if (!focus.isEmpty()) {
            EXPECT_EQ(r.focus, focus) << message.toStdString();
        }
    };
    expect(u"Календарный год\rдолжен быть заполнен!"_s, 0, u"Year"_s);
    set(ed, u"Year"_s, u"2011"_s);
    expect(u"Отчетный период\rдолжен быть заполнен!"_s, 0, u"Period"_s);
    set(ed, u"Period"_s, u"06 - ПОЛУГОДИЕ"_s);
    expect(u"Код тарифа\rдолжен быть заполнен!"_s, 0, u"Tarif"_s);
    set(ed, u"Tarif"_s, u"01"_s);
    expect(u"Тип плательщика\rдолжен быть заполнен!"_s, 0, u"Tip_plat"_s);
    set(ed, u"Tip_plat"_s, u"2 - ПРЕДСТАВИТЕЛЬ ПЛАТЕЛЬЩИКА СВ"_s);
    expect(u"Фамилия представителя\rдолжна быть заполнена!"_s, 0, u"Fam_predst"_s);
    set(ed, u"Fam_predst"_s, u"СИДОРОВ"_s);
    expect(u"Имя представителя\rдолжно быть заполнено!"_s, 0, u"Nam_predst"_s);
    set(ed, u"Nam_predst"_s, u"СИДОР"_s);

    set(ed, u"Combo_udl"_s, u"ПАСПОРТ РОССИИ"_s);
    // Picking a kind fills in its full name from the book.
    EXPECT_EQ(text(ed, u"Edit6"_s), u"ПАСПОРТ ГРАЖДАНИНА РФ"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"Edit6"_s)->isEnabled()) << "a named kind";
    // For a passport the date comes first, then both parts of the series, then the number.
    expect(u"Дата документа должна быть указана."_s, 0, u"DBDateTimeEditEh3"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"01012005"_s);
    expect(u"Первая часть серии должна быть указана."_s, 0, u"Edit7"_s);
    set(ed, u"Edit7"_s, u"45"_s);
    expect(u"Вторая часть серии должна быть указана."_s, 0, u"Edit8"_s);
    set(ed, u"Edit8"_s, u"01"_s);
    expect(u"Номер должен быть указан."_s, 0, u"Nomer"_s);
    set(ed, u"Combo_udl"_s, u"ВОЕННЫЙ БИЛЕТ"_s);
    // This kind has no first part of the series, so the 45 typed for the passport is removed and
    // the field closed, while the number is still required.
    EXPECT_FALSE(UiHarness::control(ed, u"Edit7"_s)->isEnabled());
    EXPECT_EQ(text(ed, u"Edit7"_s), QString());
    expect(u"Номер должен быть указан."_s, 0, u"Nomer"_s);
    set(ed, u"Combo_udl"_s, u"ВИД НА ЖИТЕЛЬ"_s);
    // With a residence permit the empty number no longer stops the save, so the checks move on to
    // section 2. The focus lands on the button that adds a tariff row.
    expect(u"Данные в разделе 2\rдолжны быть заполнены\rхотя бы для одного тарифа!"_s, 2, u"RzBitBtn14"_s);

    addTariff(ed, u"02"_s, {{u"S_241_3"_s, u"1"_s}}, false);
    set(ed, u"S_351_3"_s, u"5"_s);
    set(ed, u"S_314_5"_s, u"5"_s);
    expect(u"Данные в разделе 4.1\rдолжны быть заполнены\rтак как заполнен раздел 3\rв отношении работников-инвалидов!"_s,
           4, u"RzBitBtn3"_s);
    addWorker(ed, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"01012010"_s);
    set(ed, u"S_421_3"_s, u"10"_s);
    set(ed, u"S_424_3"_s, u"5"_s);
    expect(u"Данные в разделе 4.2\rдолжны быть заполнены\rлибо для I части, либо для II."_s, 5, QString());
    set(ed, u"S_421_3"_s, u"0"_s);

    // With the payer signing, the document is emptied, closed and not checked.
    set(ed, u"Tip_plat"_s, u"1 - ПЛАТЕЛЬЩИК СВ"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"RzGroupBox1"_s)->isEnabled());
    EXPECT_EQ(text(ed, u"Combo_udl"_s), QString());
    click(ed, u"RzBitBtn1"_s);
    // The two spaces after the 1 show that the document kind was stored empty, and the number
    // became 0. The half-year is stored as 6.
    EXPECT_EQ(rows(u"rsv1.dbf"_s, {u"num_doc"_s, u"period"_s, u"tip_plat"_s, u"tip_dok"_s, u"nomer"_s, u"s_314_5"_s}),
              QStringList{u"41 6 1  0 5"_s});
}

TEST_F(Rsv1zlTest, TheDocumentKindIsPickedFromItsBookAndCleared)
{
    // The payer's representative is chosen first because that opens the document fields, and 45 is
    // typed so that its later removal can be seen.
    TfRsv1zl* ed = add();
    set(ed, u"Tip_plat"_s, u"2 - ПРЕДСТАВИТЕЛЬ ПЛАТЕЛЬЩИКА СВ"_s);
    set(ed, u"Edit7"_s, u"45"_s);
    click(ed, u"RzRapidFireButton3"_s);
    auto* book = openWindow<TfUdl>();
    ASSERT_NE(book, nullptr);
    // The book belongs to the editor, not to the list behind it.
    EXPECT_EQ(book->parentWidget(), ed);
    // The walk has no end-of-table test. It ends because SetUp put this kind into the book.
    for (book->Dbf->first(); book->Dbf->asString(u"kod_pfr"_s) != u"ВОЕННЫЙ БИЛЕТ"_s;)
        book->Dbf->next();
    UiHarness::click(book, u"RzBitBtn7"_s);
    EXPECT_EQ(text(ed, u"Combo_udl"_s), u"ВОЕННЫЙ БИЛЕТ"_s);
    EXPECT_EQ(text(ed, u"Edit6"_s), u"ВОЕННЫЙ БИЛЕТ"_s);
    EXPECT_EQ(text(ed, u"Edit7"_s), QString()) << "no first part for this kind";
    EXPECT_FALSE(UiHarness::control(ed, u"Edit7"_s)->isEnabled());

    set(ed, u"Combo_udl"_s, u"ПРОЧЕЕ"_s);
    EXPECT_EQ(text(ed, u"Edit6"_s), u"ИНОЙ ДОКУМЕНТ"_s);
    // Here the name from the book is only a starting text that the user may replace, unlike the
    // named kinds, whose name is closed.
    EXPECT_TRUE(UiHarness::control(ed, u"Edit6"_s)->isEnabled()) << "a kind named by hand";
    EXPECT_TRUE(UiHarness::control(ed, u"Edit7"_s)->isEnabled());
    click(ed, u"RzRapidFireButton4"_s);
    EXPECT_EQ(text(ed, u"Combo_udl"_s), QString());
    EXPECT_EQ(text(ed, u"Edit6"_s), QString());
    // With no kind chosen there is nothing to name, so the field closes again.
    EXPECT_FALSE(UiHarness::control(ed, u"Edit6"_s)->isEnabled());
}

TEST_F(Rsv1zlTest, TheWheelScrollsASectionAndNeverChangesACell)
{
    TfRsv1zl* ed = add();
    set(ed, u"S_394_6"_s, u"7"_s);
    auto* box = UiHarness::control<QScrollArea>(ed, u"JvScrollBox3"_s);
    // Starting from the top, the expected 120 is the full distance of one wheel step and not a
    // rest left by the bottom of the range.
    box->verticalScrollBar()->setValue(0);
    QWidget* cell = UiHarness::control(ed, u"S_341_4"_s);
    // An angle of -120 is one notch towards the user. The position comes from another cell, but
    // sendEvent delivers straight to the widget it is given, so that does not choose the receiver.
    QWheelEvent towardsUser(QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(UiHarness::control(ed, u"S_394_6"_s), &towardsUser);
    EXPECT_EQ(box->verticalScrollBar()->value(), 120);
    EXPECT_EQ(text(ed, u"S_394_6"_s), u"7"_s);

    set(ed, u"S_510_3"_s, u"5"_s);
    QWheelEvent overSection5(QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(UiHarness::control(ed, u"S_510_3"_s), &overSection5);
    EXPECT_EQ(text(ed, u"S_510_3"_s), u"5"_s);
    EXPECT_EQ(text(ed, u"S_530_3"_s), u"5"_s);
}

TEST_F(Rsv1zlTest, AWholeRoubleCellTypedWithKopecksKeepsTheRoubles)
{
    TfRsv1zl* ed = add();
    set(ed, u"S_100_3"_s, u"500"_s);
    set(ed, u"S_120_3"_s, u"100.55"_s);
    EXPECT_EQ(text(ed, u"S_120_3"_s), u"100"_s);
    EXPECT_EQ(text(ed, u"S_130_3"_s), u"600"_s);
    set(ed, u"S_140_3"_s, u"1"_s);
    // Typing in another cell recalculates the page, which is when a hidden fraction could come
    // back.
    EXPECT_EQ(text(ed, u"S_120_3"_s), u"100"_s) << "left as it was shown";
    EXPECT_EQ(text(ed, u"S_130_3"_s), u"600"_s);
}

TEST_F(Rsv1zlTest, EachSectionShowsItsCaptionsAndTheLastMonthInView)
{
    TfRsv1zl* ed = add();
    auto* pages = UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s);
    const QString disabled = u"В отношении выплат в пользу работников, являющимися инвалидами I,II или III группы"_s;
    const QString envd = u"В отношении выплат в пользу работников, занятых в деятельности, облагаемой ЕНВД"_s;
    const struct {
        int page;
        QString text;
    } captions[] = {
        {3, disabled},
        {3, envd},
        {4, u"4.1. Сведения, необходимые для применения пониженного тарифа, установленного пунктом 2 части 2 статьи 57 "
            u"\rи пунктом 4 части 1 статьи 58 Федерального закона от 24 июля 2009г. №212-ФЗ"_s},
        {5, u"4.2. Расчет соответствия условий на право применения пониженного тарифа для уплаты страховых взносов,\r"
            u"установленного пунктом 2 части 2 статьи 57 и пунктом 4 части 1 статьи 58\r"
            u"Федерального закона от 24 июля 2009г. №212-ФЗ"_s},
    };
    for (const auto& [index, caption] : captions)
        EXPECT_NE(labelShowing(pages->widget(index), caption), nullptr) << caption.toStdString();

    // Each block of section 3 opens under its caption.
    const auto top = [ed](const QString& cell) { return UiHarness::control(ed, cell)->y(); };
    // A missing caption has already failed above; the guard only prevents a null pointer from
    // being used.
    if (const QLabel* first = labelShowing(pages->widget(3), disabled)) {
        EXPECT_LT(first->geometry().bottom(), top(u"S_300_3"_s));
    }
    if (const QLabel* second = labelShowing(pages->widget(3), envd)) {
        EXPECT_GT(second->y(), top(u"S_344_3"_s));
        EXPECT_LT(second->geometry().bottom(), top(u"S_350_3"_s));
    }

    const struct {
        int page;
        QString box;
        QString cell;
    } lastMonths[] = {
        {1, u"JvScrollBox1"_s, u"S_150_6"_s},
        {3, u"JvScrollBox3"_s, u"S_394_6"_s},
        {5, u"JvScrollBox4"_s, u"S_429_6"_s},
    };
    // Column 6 is the rightmost one, so seeing it across the box means the whole table fits in
    // width.
    for (const auto& [index, box, cell] : lastMonths) {
        page(ed, index);
        EXPECT_TRUE(seenAcross(ed, box, cell));
    }

    page(ed, 2);
    // The cells of section 2 lie in the tariff panel, so it has to be open before they can be
    // seen.
    click(ed, u"RzBitBtn14"_s);
    EXPECT_TRUE(seenAcross(ed, u"JvScrollBox2"_s, u"S_244_6"_s));
    EXPECT_TRUE(bandOver(ed, labelShowing(UiHarness::control(ed, u"RzPanel4"_s), kMonthsBand), u"S_200_4"_s,
                         u"S_200_6"_s));
    click(ed, u"RzBitBtn13"_s);
}

TEST_F(Rsv1zlTest, EditingKeepsItsKeyButRefusesAnother)
{
    // The two calculations differ only in the correction number, so changing 0 to 1 in the first
    // makes its key equal to the second.
    base.fill(u"rsv1.dbf"_s, {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"tip_plat"_s},
              {{7, 2011, 3, 0, u"01"_s, u"1"_s}, {8, 2011, 3, 1, u"01"_s, u"1"_s}});
    // Without a tariff row the save would stop at section 2 and not reach the case under test. The
    // names typed below are needed for the same reason.
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}, {{7, u"01"_s}, {8, u"01"_s}});
    TfRsv1zl* ed = change(0);
    ASSERT_NE(ed, nullptr);
    set(ed, u"Fam_predst"_s, u"А"_s);
    set(ed, u"Nam_predst"_s, u"Б"_s);
    set(ed, u"Korr"_s, u"1"_s);
    const Refusal r = saveRefused(ed);
    EXPECT_EQ(r.message, u"Форма с данным годом, отчетным\rпериодом, тарифом и корректировкой\rуже существует.\r"
                         u"Такая форма может быть только одна."_s);
    EXPECT_EQ(r.focus, u"Year"_s);
    // The search for a duplicate must not leave the list on row 8, or the following save could
    // write to the wrong calculation.
    EXPECT_EQ(list->Dbf_Rsv1->asInteger(u"num_doc"_s), 7) << "the list stays on the edited row";
    set(ed, u"Korr"_s, u"0"_s);
    // The edited row itself holds this key, so the duplicate check has to leave it out.
    click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfRsv1zl>(), nullptr);
    EXPECT_EQ(rows(u"rsv1.dbf"_s, {u"num_doc"_s, u"korr"_s, u"fam_predst"_s}),
              (QStringList{u"7 0 А"_s, u"8 1 "_s}));
}

TEST_F(Rsv1zlTest, CancellingANewCalculationTakesItsRows)
{
    TfRsv1zl* ed = add();
    set(ed, u"Year"_s, u"2011"_s);
    addTariff(ed, u"01"_s, {{u"S_241_3"_s, u"1000"_s}}, false);
    addTariff(ed, u"02"_s, {{u"S_241_3"_s, u"500"_s}}, false);
    addWorker(ed, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"01012010"_s);
    // The rows are in the table before the cancel, so the empty result below shows that they were
    // removed and not merely unwritten.
    EXPECT_EQ(rows(u"rsv1ras.dbf"_s, {u"num_doc"_s}).size(), 2);
    click(ed, u"RzBitBtn2"_s);
    EXPECT_TRUE(rows(u"rsv1ras.dbf"_s, {u"num_doc"_s}).isEmpty());
    EXPECT_TRUE(rows(u"rsv1zl.dbf"_s, {u"num_doc"_s}).isEmpty());
}

TEST_F(Rsv1zlTest, CancellingAnEditKeepsItsRowsAndTheTotalsWritten)
{
    // A stored calculation shows its stored totals; a changed row rewrites them at once.
    base.fill(u"rsv1.dbf"_s, {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"s_241_3"_s, u"s_341_3"_s,
                              u"s_391_3"_s},
              {{7, 2011, 3, 0, u"01"_s, 1000, 200, 50}});
    // The rows add up to 30 while the header holds 1000, so the screen tells which source is used:
    // 1000 + 200 + 50 = 1250 is the stored one.
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s, u"s_241_3"_s}, {{7, u"01"_s, 10}, {7, u"02"_s, 20}});
    TfRsv1zl* ed = change(0);
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"1250"_s);
    page(ed, 2);
    UiHarness::grid(ed, u"DBGridEh3"_s)->selectRow(1);
    answer({box::accept});
    click(ed, u"RzBitBtn16"_s);
    // Deleting the row of code 02 leaves 10 from section 2, to which the unchanged 200 and 50 of
    // section 3 are added.
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"260"_s);
    addWorker(ed, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"01012010"_s);
    click(ed, u"RzBitBtn2"_s);
    // Cancelling an edit brings back neither the deleted tariff row nor the old totals, and it
    // keeps the added worker. Only the calculation that was never saved loses its rows.
    EXPECT_EQ(rows(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}), QStringList{u"7 01"_s});
    EXPECT_EQ(rows(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s}), QStringList{u"7 ПЕТРОВ"_s});
    EXPECT_EQ(rows(u"rsv1.dbf"_s, {u"s_241_3"_s}), QStringList{u"10"_s}) << "the rewritten totals stay";
}

TEST_F(Rsv1zlTest, ANewCalculationProposesTheYearAndPeriodDue)
{
    struct Case {
        QDate today;
        QString year;
        QString period;
    };
    // Mid-January still belongs to the past year, and from the first of February the new year's
    // first quarter is proposed. The third case shows that the period is proposed even when the
    // year is not in the list.
    for (const Case& c : {Case{QDate(2011, 1, 15), u"2010"_s, u"12 - ГОД"_s},
                          Case{QDate(2011, 2, 1), u"2011"_s, u"03 - 1 КВАРТАЛ"_s},
                          Case{QDate(2013, 8, 1), u"2010"_s, u"09 - 9 МЕСЯЦЕВ"_s}}) {
        setTodayForTests(c.today);
        TfRsv1zl* ed = add();
        EXPECT_EQ(text(ed, u"Year"_s), c.year) << "2013 is not listed: the repeated 2010 stays";
        EXPECT_EQ(text(ed, u"Period"_s), c.period);
        EXPECT_EQ(text(ed, u"D_zapol"_s), c.today.toString(u"dd.MM.yyyy"_s));
        // No payer type is chosen yet, so the document fields start closed.
        EXPECT_FALSE(UiHarness::control(ed, u"RzGroupBox1"_s)->isEnabled());
        click(ed, u"RzBitBtn2"_s);
    }
}

TEST_F(Rsv1zlTest, TheLargestCellSurvivesSaveAndReload)
{
    TfRsv1zl* ed = add();
    fillTitle(ed);
    // Eleven digits do not fit a 32-bit integer, so any narrowing on the way to the table or back
    // would show.
    addTariff(ed, u"01"_s, {{u"S_201_3"_s, u"99999999999"_s}, {u"S_241_3"_s, u"99999999999"_s}}, false);
    set(ed, u"S_140_3"_s, u"99999999999"_s);
    set(ed, u"S_510_4"_s, u"-999999999"_s);
    EXPECT_EQ(text(ed, u"S_150_3"_s), u"0"_s);
    click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows(u"rsv1.dbf"_s, {u"s_140_3"_s, u"s_201_3"_s, u"s_241_3"_s, u"s_510_4"_s}),
              QStringList{u"99999999999 99999999999 99999999999 -999999999"_s});

    ed = change(0);
    EXPECT_EQ(text(ed, u"S_140_3"_s), u"99999999999"_s);
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"99999999999"_s);
    EXPECT_EQ(text(ed, u"S_530_4"_s), u"-999999999"_s);
    page(ed, 2);
    click(ed, u"RzBitBtn15"_s);
    EXPECT_EQ(text(ed, u"S_201_3"_s), u"99999999999"_s);
    EXPECT_EQ(text(ed, u"S_220_3"_s), u"99999999999"_s);
}

// Every field of the title page and of a worker goes back to the row as it came.
TEST_F(Rsv1zlTest, AStoredCalculationAndItsWorkerSavedUnchangedKeepEveryField)
{
    const QStringList title{u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s, u"chislen"_s, u"kol_list"_s,
                            u"tip_plat"_s, u"fam_predst"_s, u"nam_predst"_s, u"fat_predst"_s, u"tip_dok"_s,
                            u"naimen_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s, u"d_vid"_s, u"kem_vid"_s, u"d_zapol"_s};
    base.fill(u"rsv1.dbf"_s, QStringList{u"num_doc"_s} + title,
              {{7, 2011, 6, 2, u"02"_s, 12, 10, 3, u"2"_s, u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s,
                u"ПАСПОРТ РОССИИ"_s, u"ПАСПОРТ ГРАЖДАНИНА РФ"_s, u"45"_s, u"01"_s, u"123456"_s, QDate(2005, 3, 4),
                u"ОВД"_s, QDate(2011, 7, 15)}});
    // Needed only to let the save pass the section 2 check.
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}, {{7, u"01"_s}});
    const QStringList worker{u"family"_s, u"name"_s, u"father"_s, u"d_vid"_s, u"d_deyst"_s,
                             u"sum0"_s, u"sum1"_s, u"sum2"_s, u"sum3"_s};
    base.fill(u"rsv1zl.dbf"_s, QStringList{u"num_doc"_s} + worker,
              {{7, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, QDate(2010, 1, 1), QDate(2012, 1, 1), 900, 300, 300, 300}});
    // Read back through rows() before editing, so that both sides of the later comparison have the
    // same text form.
    const QStringList storedTitle = rows(u"rsv1.dbf"_s, title);
    const QStringList storedWorker = rows(u"rsv1zl.dbf"_s, worker);

    TfRsv1zl* ed = change(0);
    page(ed, 4);
    click(ed, u"RzBitBtn4"_s);
    // Checks that the stored codes and dates were turned into their shown forms, such as 6 into
    // the half-year entry. Otherwise a field never loaded could pass unnoticed.
    for (const auto& [control, shown] : {std::pair{u"Period"_s, u"06 - ПОЛУГОДИЕ"_s},
                                         {u"Combo_udl"_s, u"ПАСПОРТ РОССИИ"_s},
                                         {u"RzEdit4"_s, u"ПЕТРОВИЧ"_s},
                                         {u"DBDateTimeEditEh2"_s, u"01.01.2012"_s},
                                         {u"RzSpinEdit1"_s, u"900"_s}})
        EXPECT_EQ(text(ed, control), shown) << control.toStdString();
    // The worker's panel is stored first, since its fields go to their own table, and then the
    // calculation.
    click(ed, u"RzBitBtn6"_s);
    click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfRsv1zl>(), nullptr);
    EXPECT_EQ(rows(u"rsv1.dbf"_s, title), storedTitle);
    EXPECT_EQ(rows(u"rsv1zl.dbf"_s, worker), storedWorker);
}

TEST_F(Rsv1zlTest, TheTitlePeriodListLiesClearOfTheCountOfSupportingSheets)
{
    TfRsv1zl* ed = add();
    ASSERT_NE(ed, nullptr);
    // An empty list means that no neighbouring control overlaps this one.
    for (const QString& name : {u"Period"_s, u"Kol_list"_s})
        EXPECT_EQ(testing::siblingsOver(testing::UiHarness::control(ed, name)), QStringList{}) << name.toStdString();
}

// A new calculation holds the keyboard over its list: Tab and Space on every stop reach
// neither the marks of the list nor its deletion, and the typed title stays.
TEST_F(Rsv1zlTest, TheKeyboardGoesRoundANewCalculationAndNeverReachesTheList)
{
    TfRsv1zl* ed = add();
    ASSERT_NE(ed, nullptr);
    fillTitle(ed);
    typeRoundEditor(ed, u"RzBitBtn2"_s);
    // Stops the test if the keyboard closed the editor, because the pointer must not be used after
    // that.
    ASSERT_EQ(openWindow<TfRsv1zl>(), ed);
    EXPECT_EQ(text(ed, u"Fam_predst"_s), u"СИДОРОВ"_s);
    EXPECT_EQ(text(ed, u"Year"_s), u"2011"_s);
    click(ed, u"RzBitBtn2"_s);
}

} // namespace
} // namespace vorn::rsv1zl_test
