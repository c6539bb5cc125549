/*
 * Drives the book of payer categories and the rate and benefit windows opened over it by clicks
 * and keys, then checks captions, button states, messages and the rows left in four tables. A
 * typical run chooses a group, puts the cursor on a row, opens a window over the book with one of
 * two buttons and works in that window's panels. In the tables, kod ties years of rates
 * (maximum.dbf) and benefits (lgot.dbf) to their category in kat_pl.dbf, while kod_regr ties the
 * bands of regres.dbf to a year. An answer to a message box has to be queued before the click that
 * raises it.
 */
#include "refbooks/Kat_pl.h"
#include "refbooks/Kat_pl_lgot.h"
#include "refbooks/Kat_pl_tarif1.h"
#include "refbooks/Kat_pl_tarif2.h"
#include "refbooks/Kat_pl_tarif3.h"
#include "refbooks/Kat_pl_tarif4.h"
#include "refbooks/Kat_pl_tarif5.h"

#include "platform/data/DbfDataset.h"
#include "foundation/boxes/Boxes.h"
#include "tests/refbooks/BookFixture.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vorn::categories_book_test {
namespace {

using testing::EditorHost;
using testing::UiHarness;

// The texts stand in the order of the book's group list, and the period stored in kat_pl.dbf is
// the index plus one: choosing index 2 stores period 3. The helper category takes the stored
// number, chooseGroup takes the index.
const QStringList kGroups = {u"Расчетные периоды с 1996 по 2000 годы"_s, u"Расчетный период 2001 год"_s,
                             u"Расчетные периоды с 2002 по 2009 годы"_s,
                             u"Расчетные периоды с 2010 года для форм РСВ"_s,
                             u"Расчетные периоды с 2010 года для форм СЗВ-6,СПВ-1"_s};

// The tests find controls by object name. The rate and benefit windows reuse the book's names for
// their own buttons, so the window passed to a helper decides which RzBitBtn2 or RzSpinEdit1 is
// meant.
class CategoriesBookTest : public testing::BookFixture {
protected:
    // The expected rows contain literal numbers such as kod 1 and kod_regr 2, which hold just
    // because numbering starts over in emptied tables.
    CategoriesBookTest()
    {
        for (const QString& table : {u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s})
            empty(table);
    }

    // doptarif: 0, 1 or a blank field (null)
    void category(int kod, const QString& code, const QString& name, int group, const QVariant& additional = 0)
    {
        // Each call adds one row beside those already there, and the caller must keep kod unique.
        // The row goes straight into the table, past the checks of the panel, so a test can also
        // set a blank doptarif. The start date is the same for every row.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"sname"_s, u"d_beg"_s, u"period"_s, u"doptarif"_s},
                  {{kod, code, name, QDate(2001, 1, 1), group, additional}});
    }

    // Chooses by the text of the entry, so the wording in kGroups must match the list exactly. The
    // index runs from 0 to 4.
    static void chooseGroup(TfKat_pl* book, int index) { UiHarness::setText(book, u"RzComboBox1"_s, kGroups.at(index)); }

    // The rate or benefit window open over the book.
    static BookWindow* ratesOver(const TfKat_pl* book)
    {
        // The parent tells a window opened over this book from the book itself and from a host
        // under it. The result is null once that window is closed, which the tests use to check
        // the closing; it is also null if the window is not a BookWindow.
        for (WorkingWindow* window : openWorkingWindows())
            if (window->parentWidget() == book)
                return qobject_cast<BookWindow*>(window);
        return nullptr;
    }

    static void stepYear(const QWidget* window, int steps)
    {
        // Each Up raises the year by one from whatever the panel shows, so three steps from 2002
        // give 2005. At the end of the range the year stays put: a step from 2001 in the window of
        // 2001 still shows 2001.
        for (int i = 0; i < steps; ++i)
            UiHarness::key(UiHarness::control(window, u"RzSpinEdit1"_s), Qt::Key_Up);
    }

    // Adds a category in the group chosen.
    void addCategory(TfKat_pl* book, const QString& code, const QString& name, bool additional = false)
    {
        // RzBitBtn2 opens an empty panel in adding mode and RzBitBtn5 saves it, so the fields have
        // to be filled between the two clicks. The category lands in the group chosen at that
        // moment.
        UiHarness::click(book, u"RzBitBtn2"_s);
        enter(book, u"RzEdit1"_s, code);
        enter(book, u"RzEdit2"_s, name);
        // The date is typed as bare digits, day, month and year: 01012002 is stored as 01.01.2002.
        enter(book, u"DBDateTimeEditEh1"_s, u"01012002"_s);
        // The click toggles the box, so it relies on the panel opening with the box clear.
        if (additional)
            UiHarness::click(book, u"RzCheckBox1"_s);
        UiHarness::click(book, u"RzBitBtn5"_s);
        // A panel still open means that a check refused the entry, and the last message says
        // which. A fatal assertion in a helper returns from the helper alone; the calling test
        // goes on.
        ASSERT_FALSE(panelShown(book)) << ui.boxes().lastText().toStdString();
    }

    // The order of the fields is the order of the values in the strings from stored, joined by
    // bars: 1|1|2005|14|10|4 is category 1, scale 1, year 2005 and the rates 14, 10 and 4.
    const QStringList rateFields = {u"kod"_s, u"kod_regr"_s, u"year"_s, u"strah1"_s, u"strah3"_s, u"nakop3"_s};
    // A band reads the same way: 1|1|0|280000|0|14.5 belongs to category 1 and scale 1, runs from
    // 0 to 280000, and has a fixed amount of 0 and a rate of 14.5 per cent.
    const QStringList bandFields = {u"kod"_s, u"kod_regr"_s, u"n_gr"_s, u"v_gr"_s, u"strah1"_s, u"strah1_p"_s};
};

TEST_F(CategoriesBookTest, FromTheMenuTheButtonsOfRatesAndBenefitsFollowTheRowAndTheGroup)
{
    // The same codes recur in several groups under different kod values, so a list that ignored
    // the group would show at once as repeated codes.
    category(1, u"БЕЗР"_s, u"БЕЗРАБОТНЫЕ"_s, 1);
    category(2, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 1);
    category(3, u"БЕЗР"_s, u"БЕЗРАБОТНЫЕ"_s, 2);
    category(4, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 2);
    category(5, u"АВИА"_s, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, 3, 1);
    category(6, u"ДП"_s, u"ДОГОВОРЫ ПОДРЯДА"_s, 3);
    category(7, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 3);
    category(8, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 5);
    category(9, u"ФЛ"_s, u"ФИЗИЧЕСКИЕ ЛИЦА"_s, 5);

    auto* book = ui.open<TfKat_pl>();
    EXPECT_EQ(UiHarness::text(book, u"RzLabel1"_s), u"Справочник категорий плательщиков"_s);
    EXPECT_EQ(titles(*book->DBGridEh1), (QStringList{u"Код"_s, u"Наименование"_s, u"Срок действия|С"_s,
                                                     u"Срок действия|По"_s, u"Описание"_s}));
    // Opened from the menu, the book starts at the last group, so the first list holds the two
    // categories with period 5 and no others.
    EXPECT_EQ(book->RzComboBox1->currentIndex(), 4);
    EXPECT_FALSE(enabled(book, u"RzBitBtn9"_s)) << "no picking from the menu";
    EXPECT_EQ(column(*book->DBGridEh1, 0), (QStringList{u"НР"_s, u"ФЛ"_s}));
    EXPECT_TRUE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_FALSE(enabled(book, u"RzBitBtn8"_s));

    chooseGroup(book, 2);
    EXPECT_EQ(column(*book->DBGridEh1, 0), (QStringList{u"АВИА"_s, u"ДП"_s, u"НР"_s}))
        << "main categories and additional tariffs together";
    // ДП and НР are both main categories of the same group, so the difference in the rates button
    // comes from the row itself.
    chooseRow(*book->DBGridEh1, 0, u"ДП"_s);
    EXPECT_FALSE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_FALSE(enabled(book, u"RzBitBtn8"_s));
    chooseRow(*book->DBGridEh1, 0, u"НР"_s);
    EXPECT_TRUE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_FALSE(enabled(book, u"RzBitBtn8"_s)) << "benefits are of 2001 only";

    // 2001: the benefits come back, also on the unemployed at the top of the list.
    chooseGroup(book, 1);
    // The cursor has not been moved by hand here: the new group put it on its first row, and the
    // buttons have the state set by the change of group.
    EXPECT_EQ(book->Dbf->asString(u"kod_kat"_s), u"БЕЗР"_s);
    EXPECT_FALSE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_TRUE(enabled(book, u"RzBitBtn8"_s));
    chooseRow(*book->DBGridEh1, 0, u"НР"_s);
    EXPECT_TRUE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_TRUE(enabled(book, u"RzBitBtn8"_s));
    // The row is the one the group opened on, yet the benefits are now off: a change of group
    // switches them on for 2001, while a move of the cursor onto БЕЗР switches them off. The state
    // depends on the last event as well as on the row.
    chooseRow(*book->DBGridEh1, 0, u"БЕЗР"_s);
    EXPECT_FALSE(enabled(book, u"RzBitBtn8"_s));

    // The panel locks both; leaving it enables the rates until the cursor moves.
    UiHarness::key(book->DBGridEh1, Qt::Key_Return);
    ASSERT_TRUE(panelShown(book));
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s,
                                  u"RzBitBtn8"_s, u"DBGridEh1"_s})
        EXPECT_FALSE(enabled(book, button)) << button.toStdString();
    EXPECT_FALSE(enabled(book, u"RzComboBox1"_s));
    // The cursor is still on БЕЗР, where both buttons were off before the panel opened. That they
    // are on now comes from closing the panel, not from the row.
    UiHarness::click(book, u"RzBitBtn6"_s);
    EXPECT_TRUE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_TRUE(enabled(book, u"RzBitBtn8"_s));

    // Two different reasons give the same result: the first row is БЕЗР, which has no rates, and
    // the group is not that of 2001, which alone has benefits.
    chooseGroup(book, 0);
    EXPECT_FALSE(enabled(book, u"RzBitBtn7"_s));
    EXPECT_FALSE(enabled(book, u"RzBitBtn8"_s));
    // The menu is locked as long as the book is open and comes back when it closes.
    UiHarness::click(book, u"RzBitBtn1"_s);
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(CategoriesBookTest, ACategoryIsCheckedInOrderAndStoredInCapitalsInTheGroupChosen)
{
    auto* book = ui.open<TfKat_pl>();
    chooseGroup(book, 2);
    UiHarness::click(book, u"RzBitBtn3"_s);
    UiHarness::click(book, u"RzBitBtn4"_s);
    EXPECT_FALSE(panelShown(book)) << "changing and deleting in an empty list do nothing";

    UiHarness::click(book, u"RzBitBtn2"_s);
    EXPECT_TRUE(UiHarness::control(book, u"RzEdit1"_s)->hasFocus());
    struct Check {
        QString message;
        QString input;
        QString typed;
    };
    // The checks run in this order and stop at the first failure. Each entry names the message,
    // the field that gets the focus and the text that satisfies the check, so the next save fails
    // on the next entry: an empty panel asks for the code, a panel with a code asks for the name.
    const Check checks[] = {
        {u"Код категории\rдолжен быть заполнен."_s, u"RzEdit1"_s, u"тстх"_s},
        {u"Наименование категории\rдолжен быть заполнен."_s, u"RzEdit2"_s, u"тестовая"_s},
        {u"Дата начала действия\rдолжна быть заполнена."_s, u"DBDateTimeEditEh1"_s, u"01012002"_s},
    };
    for (const Check& c : checks) {
        // The answer waits in the queue for the box that the click raises, and the text can be
        // read after the click has returned.
        ui.boxes().push(box::accept);
        UiHarness::click(book, u"RzBitBtn5"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        EXPECT_TRUE(UiHarness::control(book, c.input)->hasFocus()) << c.input.toStdString();
        // The panel must survive the refusal with its earlier entries, or the typing below would
        // go nowhere and the later checks would not be reached.
        ASSERT_TRUE(panelShown(book));
        enter(book, c.input, c.typed);
    }
    // The code already has four letters, so a fifth keystroke must change nothing: ТСТХ is stored,
    // not ТСТХЯ. The description typed next keeps its case, unlike the code and the name.
    UiHarness::type(UiHarness::control(book, u"RzEdit1"_s), u"Я"_s);
    enter(book, u"RzEdit3"_s, u"Описание как есть"_s);
    UiHarness::click(book, u"RzCheckBox1"_s);
    UiHarness::click(book, u"RzBitBtn5"_s);
    EXPECT_FALSE(panelShown(book));

    // The same code again, a main category this time.
    addCategory(book, u"ТСТХ"_s, u"ДРУГАЯ"_s);
    const QStringList fields = {u"kod"_s, u"kod_kat"_s, u"sname"_s, u"fullname"_s, u"d_beg"_s, u"d_end"_s,
                                u"period"_s, u"doptarif"_s};
    // Two rows with one code are allowed, since kod is the key: they differ in kod, name and
    // doptarif. The empty place between two bars is the end date left blank, and period 3 comes
    // from list index 2.
    EXPECT_EQ(stored(u"kat_pl.dbf"_s, fields),
              (QStringList{u"1|ТСТХ|ТЕСТОВАЯ|Описание как есть|01.01.2002||3|1"_s,
                           u"2|ТСТХ|ДРУГАЯ||01.01.2002||3|0"_s}))
        << "four characters of code at most; the first category gets kod 1";
    EXPECT_EQ(book->DBGridEh1->rowCount(), 2);

    // The row is found by its name in column 1, because both rows show the same code.
    chooseRow(*book->DBGridEh1, 1, u"ТЕСТОВАЯ"_s);
    UiHarness::click(book, u"RzBitBtn3"_s);
    EXPECT_FALSE(book->adding());
    EXPECT_TRUE(UiHarness::control<QAbstractButton>(book, u"RzCheckBox1"_s)->isChecked());
    EXPECT_EQ(UiHarness::text(book, u"RzEdit3"_s), u"Описание как есть"_s);
    // The box came up ticked from the stored 1, so this one click clears it and the row is saved
    // with 0.
    UiHarness::click(book, u"RzCheckBox1"_s);
    enter(book, u"DBDateTimeEditEh2"_s, u"31122009"_s);
    UiHarness::click(book, u"RzBitBtn5"_s);
    // The change rewrites the row in place: it stays first and keeps kod 1, with just the end date
    // and the flag different.
    EXPECT_EQ(stored(u"kat_pl.dbf"_s, fields).constFirst(), u"1|ТСТХ|ТЕСТОВАЯ|Описание как есть|01.01.2002|31.12.2009|3|0"_s);
    // A picker whose group list is locked keeps it locked after a panel.
    book->leave();
    auto* host = ui.open<EditorHost>();
    // The function given to open prepares the book as a calling window does: the group is preset
    // and the list locked, so the user cannot leave that group.
    book = ui.open<TfKat_pl>(host, [](TfKat_pl& b) {
        b.RzComboBox1->setCurrentIndex(2);
        b.RzComboBox1->setEnabled(false);
    });
    addCategory(book, u"ТСТ2"_s, u"ТРЕТЬЯ"_s);
    // The panel locks the group list while it is open. On closing it has to restore the state
    // found before, since plain enabling would unlock a list that the caller had locked.
    EXPECT_FALSE(enabled(book, u"RzComboBox1"_s));
    EXPECT_EQ(stored(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s}).constLast(), u"3|ТСТ2|3"_s);
    // The book lies over its host, so it is closed first.
    book->leave();
    host->leave();
}

// Each window that takes a category opens the book with its group chosen and PickDopTarif set:
// the list offers only the main categories or only the additional tariffs, and "Выбрать" fills
// the combo of the kind with the code, running its handler up to 2009.
TEST_F(CategoriesBookTest, APickWritesTheCodeIntoTheComboOfItsKindAndGroup)
{
    // Groups 2 and 3 each hold a main category and an additional tariff, so PickDopTarif must be
    // obeyed for the right one to be listed. In groups 1, 4 and 5 a single main category is
    // enough.
    category(1, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 1);
    category(2, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 2);
    category(3, u"АВИА"_s, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, 2, 1);
    category(4, u"СХ"_s, u"СЕЛЬХОЗПРОИЗВОДИТЕЛИ"_s, 3, QVariant()); // a blank flag is a main category
    category(5, u"АВИА"_s, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, 3, 1);
    category(6, u"01"_s, u"ОСНОВНОЙ ТАРИФ"_s, 4);
    category(7, u"ФЛ"_s, u"ФИЗИЧЕСКИЕ ЛИЦА"_s, 5);
    struct Case {
        QString editor;
        int group;
        int additional;   // PickDopTarif
        int switchedTo;   // a group the user chooses in an unlocked list; -1: locked
        QStringList listed;
        QString filled;   // "component=text" of the editor; empty: nothing
        QString handler;
    };
    // PickDopTarif selects the combo, and the group at the moment of picking decides about the
    // handler: list indexes 0 to 2 run it, index 4 fills the combo silently, and index 3 writes
    // nothing. The last case opens at index 2 and moves to 4, so it gets ФЛ and no handler, where
    // index 2 would have given СХ and a run.
    const Case cases[] = {
        {u"SZV-1"_s, 0, 0, -1, {u"НР"_s}, u"Combo_kat_pl=НР"_s, u"Combo_kat_plChange"_s},
        {u"SZV-3"_s, 1, 0, -1, {u"НР"_s}, u"Combo_kat_pl=НР"_s, u"Combo_kat_plChange"_s},
        {u"SZV-3 tariff"_s, 1, 1, -1, {u"АВИА"_s}, u"Combo_doptarif=АВИА"_s, u"Combo_doptarifChange"_s},
        {u"SZV-4"_s, 2, 0, -1, {u"СХ"_s}, u"Combo_kat_pl=СХ"_s, u"Combo_kat_plChange"_s},
        {u"SZV-4 tariff"_s, 2, 1, -1, {u"АВИА"_s}, u"Combo_doptarif=АВИА"_s, u"Combo_doptarifChange"_s},
        {u"calculations"_s, 3, 0, -1, {u"01"_s}, {}, {}},
        {u"SZV-6"_s, 4, 0, -1, {u"ФЛ"_s}, u"Combo_kat_pl=ФЛ"_s, {}},
        {u"employer"_s, 2, 0, 4, {u"ФЛ"_s}, u"Combo_kat_pl=ФЛ"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor.toStdString());
        auto* host = ui.open<EditorHost>();
        auto* book = ui.open<TfKat_pl>(host, [&c](TfKat_pl& b) {
            b.PickDopTarif = c.additional;
            b.RzComboBox1->setCurrentIndex(c.group);
            b.RzComboBox1->setEnabled(c.switchedTo >= 0);
        });
        // Picking is possible because the book was opened over a host; from the menu the same
        // button is off.
        EXPECT_TRUE(enabled(book, u"RzBitBtn9"_s));
        if (c.switchedTo >= 0)
            chooseGroup(book, c.switchedTo);
        EXPECT_EQ(column(*book->DBGridEh1, 0), c.listed);
        UiHarness::click(book, u"RzBitBtn9"_s);

        QStringList filled;
        // Both combos are read, so a code written into the wrong one, or into both, makes the
        // joined text differ from the expected single pair.
        for (const QComboBox* combo : {host->Combo_kat_pl, host->Combo_doptarif})
            if (!combo->currentText().isEmpty())
                filled << combo->objectName() + u'=' + combo->currentText();
        EXPECT_EQ(filled.join(u','), c.filled);
        EXPECT_TRUE(host->signalled.isEmpty());
        if (c.handler.isEmpty()) {
            EXPECT_TRUE(host->runs.isEmpty());
        } else {
            // The size is asserted as fatal because the lines below read the first entry. One pick
            // must give exactly one run.
            ASSERT_EQ(host->runs.size(), 1);
            EXPECT_EQ(host->runs[0].handler, c.handler);
            EXPECT_EQ(host->runs[0].sender, book);
            // The handler reads the combo, so the code has to be in place before it runs; the text
            // recorded during the run proves that order.
            EXPECT_EQ(host->runs[0].text, c.listed.constFirst()) << "after the code was written";
        }
        // A pick also closes the book, even when it fills nothing.
        EXPECT_EQ(openWindow<TfKat_pl>(), nullptr);
        host->leave();
        UiHarness::settle();
    }
}

TEST_F(CategoriesBookTest, RatesOpenOverTheBookInTheWindowOfTheGroupAndKind)
{
    // АВИА appears twice in group 3, once as an additional tariff and once as a main category. The
    // first must open the short window of one rate and the second the full one with special
    // headings, so both the flag and the code matter.
    category(1, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 1);
    category(2, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 2);
    category(3, u"АВИА"_s, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, 3, 1);
    category(4, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 3);
    category(5, u"АВИА"_s, u"ЛЕТЧИКИ"_s, 3);
    category(6, u"01"_s, u"ОСНОВНОЙ ТАРИФ"_s, 4);
    category(7, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 5);
    // A bar in a title separates the levels of a nested heading. Neighbouring columns that share
    // the leading part share one band above them.
    const QString maximum = u"Максимальная шкала|"_s;
    const QString unregressed = u"Максимальная шкала|Процент без учета регресса"_s;
    const QStringList groups2002 = {maximum + u"М<=1952 и Ж<=1956|"_s, maximum + u"1953<=М<=1966 и 1957<=Ж<=1966|"_s,
                                    maximum + u"М и Ж>=1967|"_s};
    const QStringList years2002 = {u"Год"_s, groups2002[0] + u"Страховая"_s, groups2002[0] + u"Накопительная"_s,
                                   groups2002[1] + u"Страховая"_s, groups2002[1] + u"Накопительная"_s,
                                   groups2002[2] + u"Страховая"_s, groups2002[2] + u"Накопительная"_s};
    // The main category АВИА differs from the other categories of its group in one heading: column
    // 1 carries the rate without regression in place of the first birth group's insurance part.
    QStringList aviationYears = years2002;
    aviationYears[1] = unregressed;
    const QStringList years2010 = {u"Год"_s, u"Максимальный размер базы"_s, u"Мин.оплата труда на начало года"_s,
                                   u"М и Ж<=1966|Страховая"_s, u"М и Ж<=1966|Накопительная"_s,
                                   u"М и Ж>=1967|Страховая"_s, u"М и Ж>=1967|Накопительная"_s};
    struct Case {
        int group;
        QString row; // its name
        QString button;
        QString window;
        QString title;
        QStringList columns;
    };
    // The group chooses the window: indexes 0, 1, 3 and 4 lead to tarif1, tarif2, tarif4 and
    // tarif5, and index 2 to tarif2 for an additional tariff or tarif3 for a main category.
    // RzBitBtn8 leads to the benefits instead. The titles of the last two groups show the code
    // without the name.
    const Case cases[] = {
        {0, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif1"_s, u"Тарифы страховых взносов:НР НАЕМНЫЕ РАБОТНИКИ"_s,
         {u"Год"_s, u"Процент, уплачиваемый|Работодателем"_s, u"Процент, уплачиваемый|Застрахованным лицом"_s}},
        {1, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif2"_s,
         u"Тарифы страховых взносов: НР НАЕМНЫЕ РАБОТНИКИ"_s, {maximum + u"Год"_s, maximum + u"Процент"_s}},
        {1, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"RzBitBtn8"_s, u"fKat_pl_lgot"_s, u"Тарифы страховых взносов:НР НАЕМНЫЕ РАБОТНИКИ"_s,
         {u"Год"_s, u"Сумма налоговой льготы"_s}},
        {2, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif2"_s,
         u"Тарифы страховых взносов: АВИА ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, {maximum + u"Год"_s, unregressed}},
        {2, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif3"_s,
         u"Тарифы страховых взносов: НР НАЕМНЫЕ РАБОТНИКИ"_s, years2002},
        {2, u"ЛЕТЧИКИ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif3"_s, u"Тарифы страховых взносов: АВИА ЛЕТЧИКИ"_s,
         aviationYears},
        {3, u"ОСНОВНОЙ ТАРИФ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif4"_s, u"Тарифы страховых взносов: 01"_s,
         years2010 + QStringList{u"ФФОМС"_s, u"ТФОМС"_s}},
        {4, u"НАЕМНЫЕ РАБОТНИКИ"_s, u"RzBitBtn7"_s, u"fKat_pl_tarif5"_s, u"Тарифы страховых взносов: НР"_s, years2010},
    };
    // One book serves all the cases, so each window must leave it usable for the next one when it
    // closes.
    auto* book = ui.open<TfKat_pl>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.toStdString() + " " + c.row.toStdString());
        chooseGroup(book, c.group);
        chooseRow(*book->DBGridEh1, 1, c.row);
        // The key is remembered to show later that opening and closing a window does not move the
        // cursor of the book.
        const qint64 kod = book->Dbf->asInteger(u"kod"_s);
        UiHarness::click(book, c.button);
        BookWindow* rates = ratesOver(book);
        ASSERT_NE(rates, nullptr);
        EXPECT_EQ(rates->objectName(), c.window);
        EXPECT_EQ(rates->pos(), QPoint(0, 0)) << "over the book";
        EXPECT_EQ(UiHarness::text(rates, u"RzLabel1"_s), c.title);
        EXPECT_EQ(titles(*rates->DBGridEh1), c.columns);
        // Just the plain headings are measured; in those of АВИА the changed title of column 1
        // breaks up the band of its birth group.
        if (c.columns == years2002) {
            // One band over the six rate columns, each birth group's band under it.
            const DataGrid& grid = *rates->DBGridEh1;
            // The cells are those above column 1, from the top down: the common band, the birth
            // group and the column's own title, which makes three.
            const QList<GridTitleCell> cells = grid.gridHeader()->titleCells(1);
            ASSERT_EQ(cells.size(), 3);
            EXPECT_EQ(cells[0].text, u"Максимальная шкала"_s);
            int ratesWidth = 0;
            for (int column = 1; column <= 6; ++column)
                ratesWidth += grid.columnWidth(column);
            // The top band must span columns 1 to 6 exactly and the band under it columns 1 and 2.
            // Column 0, the year, stands outside both.
            EXPECT_EQ(cells[0].rect.width(), ratesWidth);
            EXPECT_EQ(cells[1].rect.width(), grid.columnWidth(1) + grid.columnWidth(2));
        }
        for (const QPushButton* button : rates->findChildren<QPushButton*>())
            EXPECT_NE(button->text(), u"Выбрать"_s) << "nothing to pick";
        UiHarness::click(rates, u"RzBitBtn1"_s);
        EXPECT_EQ(ratesOver(book), nullptr);
        EXPECT_EQ(book->Dbf->asInteger(u"kod"_s), kod) << "the book stays on its row";
        // Closing the upper window must not unlock the menu, since the book under it is still
        // open.
        EXPECT_FALSE(ui.host().menuEnabled());
    }
    book->leave();
}

// A category with rates of two years, the bands of their scales and a benefit: each year
// is added once, a band belongs to the year under the cursor, and deleting a year or the
// category deletes everything that belongs to it.
TEST_F(CategoriesBookTest, ACategoryWithItsRatesScaleAndBenefitsLeavesNothingBehind)
{
    auto* book = ui.open<TfKat_pl>();
    chooseGroup(book, 2);
    addCategory(book, u"ТСТ"_s, u"ТЕСТОВАЯ"_s);
    UiHarness::click(book, u"RzBitBtn7"_s);
    auto* rates = openWindow<TfKat_pl_tarif3>();
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->Dbf->objectName(), u"Dbf1"_s);

    // The new year starts at the first one of the group, 2002, with zero rates, and the focus is
    // on the year because it can be chosen here.
    UiHarness::click(rates, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(rates, u"RzLabel2"_s), u"Введите данные максимальной шкалы"_s);
    EXPECT_EQ(UiHarness::text(rates, u"RzSpinEdit1"_s), u"2002"_s);
    EXPECT_EQ(UiHarness::text(rates, u"Spin_s_nakop3"_s), u"0.00"_s);
    EXPECT_TRUE(UiHarness::control(rates, u"RzSpinEdit1"_s)->hasFocus());
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s,
                                  u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"DBGridEh1"_s})
        EXPECT_FALSE(enabled(rates, button)) << button.toStdString();
    // Three steps from 2002 give 2005. The later year is added first on purpose, so that the order
    // of the numbers and the order of the years differ.
    stepYear(rates, 3);
    enter(rates, u"Spin_strah1"_s, u"14"_s);
    enter(rates, u"Spin_strah3"_s, u"10"_s);
    enter(rates, u"Spin_nakop3"_s, u"4"_s);
    UiHarness::click(rates, u"RzBitBtn5"_s);
    UiHarness::click(rates, u"RzBitBtn2"_s);
    // One step gives 2003, so the panel has started from 2002 again and not from the year saved
    // last.
    stepYear(rates, 1);
    UiHarness::click(rates, u"RzBitBtn5"_s);
    UiHarness::click(rates, u"RzBitBtn2"_s);
    // This is 2005 again, which category 1 already has, so the save is refused and the panel stays
    // open for a correction.
    stepYear(rates, 3);
    ui.boxes().push(box::accept);
    UiHarness::click(rates, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Настройки для введенного\rгода уже существуют."_s);
    EXPECT_TRUE(panelShown(rates));
    EXPECT_TRUE(UiHarness::control(rates, u"Spin_strah1"_s)->hasFocus());
    UiHarness::click(rates, u"RzBitBtn6"_s);
    // kod_regr follows the order of adding, 1 for 2005 and 2 for 2003, while the grid sorts by
    // year. A year saved without rates gets zeros, and the refused third entry has left no row.
    EXPECT_EQ(stored(u"maximum.dbf"_s, rateFields), (QStringList{u"1|1|2005|14|10|4"_s, u"1|2|2003|0|0|0"_s}));
    EXPECT_EQ(column(*rates->DBGridEh1, 0), (QStringList{u"2003"_s, u"2005"_s}));

    // The bands of 2005.
    chooseRow(*rates->DBGridEh1, 0, u"2005"_s);
    // Works on the window passed in, since the windows with scales use the same names for their
    // band controls. It needs a year under the cursor, because the band is stored with the
    // kod_regr of that year.
    const auto addBand = [this](QWidget* window, const QString& low, const QString& high, const QString& amount,
                                const QString& percent) {
        UiHarness::click(window, u"RzBitBtn7"_s);
        ASSERT_TRUE(panelShown(window, u"RzPanel3"_s));
        EXPECT_TRUE(UiHarness::control(window, u"Band_n_gr"_s)->hasFocus());
        enter(window, u"Band_n_gr"_s, low);
        enter(window, u"Band_v_gr"_s, high);
        enter(window, u"Band_strah1"_s, amount);
        enter(window, u"Spin_strah1_p"_s, percent);
        UiHarness::click(window, u"RzBitBtn10"_s);
        EXPECT_FALSE(panelShown(window, u"RzPanel3"_s));
    };
    // An open band panel locks the buttons of the years as well as those of the bands: a move to
    // another year meanwhile would change the year the band belongs to. RzBitBtn11 then leaves the
    // panel without saving.
    UiHarness::click(rates, u"RzBitBtn7"_s);
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s,
                                  u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"DBGridEh1"_s})
        EXPECT_FALSE(enabled(rates, button)) << button.toStdString();
    UiHarness::click(rates, u"RzBitBtn11"_s);
    // The two bands meet at 280000. The fixed amount of the second is what the first yields in
    // full: 14 per cent of 280000 is 39200. An upper limit of 0 means that the band has no end.
    addBand(rates, u"0"_s, u"280000"_s, u"0"_s, u"14"_s);
    addBand(rates, u"280000"_s, u"0"_s, u"39200"_s, u"5.5"_s);
    EXPECT_EQ(column(*rates->DBGridEh2, 1), (QStringList{u"280000.00"_s, u"0.00"_s})) << "an open band shows 0.00";
    // Column 0 is the lower limit, so this picks the first band; in column 1 the same text would
    // find the open one. Return on the grid then opens the band for changing.
    chooseRow(*rates->DBGridEh2, 0, u"0.00"_s);
    UiHarness::key(rates->DBGridEh2, Qt::Key_Return);
    ASSERT_TRUE(panelShown(rates, u"RzPanel3"_s));
    EXPECT_EQ(UiHarness::text(rates, u"Spin_strah1_p"_s), u"14.00"_s);
    enter(rates, u"Spin_strah1_p"_s, u"14.5"_s);
    UiHarness::click(rates, u"RzBitBtn10"_s);
    // The panel shows two decimals, such as 14.00, but the table keeps the plain number. The
    // change touches the one band under the cursor.
    EXPECT_EQ(stored(u"regres.dbf"_s, bandFields), (QStringList{u"1|1|0|280000|0|14.5"_s, u"1|1|280000|0|39200|5.5"_s}));

    // The bands of 2003 are its own; deleting the year deletes them.
    chooseRow(*rates->DBGridEh1, 0, u"2003"_s);
    EXPECT_EQ(rates->DBGridEh2->rowCount(), 0);
    // A single open band from 0 is given to 2003, so that deleting the year has something of its
    // own to take along.
    addBand(rates, u"0"_s, u"0"_s, u"0"_s, u"13"_s);
    chooseRow(*rates->DBGridEh1, 0, u"2005"_s);
    // Deleting a band removes that row alone: the other band of 2005 and the band of 2003 stay.
    chooseRow(*rates->DBGridEh2, 0, u"280000.00"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(rates, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить настройки шкалы?"_s);
    // The year under the cursor is the one deleted. Its band has kod_regr 2 and goes with it,
    // while year 2005 and its band with kod_regr 1 remain.
    chooseRow(*rates->DBGridEh1, 0, u"2003"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(rates, u"RzBitBtn4"_s);
    EXPECT_EQ(stored(u"maximum.dbf"_s, rateFields), QStringList{u"1|1|2005|14|10|4"_s});
    EXPECT_EQ(stored(u"regres.dbf"_s, bandFields), QStringList{u"1|1|0|280000|0|14.5"_s});
    UiHarness::click(rates, u"RzBitBtn1"_s);

    // A category of 2001: one year, its scale and its benefit.
    chooseGroup(book, 1);
    addCategory(book, u"ТС1"_s, u"ТЕСТОВАЯ 2001"_s);
    UiHarness::click(book, u"RzBitBtn7"_s);
    auto* single = openWindow<TfKat_pl_tarif2>();
    ASSERT_NE(single, nullptr);
    UiHarness::click(single, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(single, u"RzSpinEdit1"_s), u"2001"_s);
    // The focus goes to the rate and not to the year, because 2001 is the single year this group
    // allows.
    EXPECT_TRUE(UiHarness::control(single, u"Spin_strah1"_s)->hasFocus());
    stepYear(single, 1);
    EXPECT_EQ(UiHarness::text(single, u"RzSpinEdit1"_s), u"2001"_s) << "2001 only";
    enter(single, u"Spin_strah1"_s, u"28"_s);
    UiHarness::click(single, u"RzBitBtn5"_s);
    UiHarness::click(single, u"RzBitBtn2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(single, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Настройки для введенного\rгода уже существуют."_s);
    UiHarness::click(single, u"RzBitBtn6"_s);
    addBand(single, u"0"_s, u"100000"_s, u"0"_s, u"28"_s);
    UiHarness::click(single, u"RzBitBtn1"_s);
    // The highest kod_regr left is 1, so this year gets 2 again. A band that had outlived its
    // deleted year would carry a number now in use.
    EXPECT_EQ(stored(u"maximum.dbf"_s, rateFields).constLast(), u"2|2|2001|28|0|0"_s)
        << "the next kod_regr of all categories: that of the year deleted, which nothing holds any more";

    UiHarness::click(book, u"RzBitBtn8"_s);
    auto* benefits = openWindow<TfKat_pl_lgot>();
    ASSERT_NE(benefits, nullptr);
    UiHarness::click(benefits, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(benefits, u"RzSpinEdit1"_s), u"2001"_s);
    EXPECT_TRUE(UiHarness::control(benefits, u"Spin_sum"_s)->hasFocus());
    enter(benefits, u"Spin_sum"_s, u"100000"_s);
    UiHarness::click(benefits, u"RzBitBtn5"_s);
    UiHarness::click(benefits, u"RzBitBtn2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(benefits, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Настройки для введенного\rгода уже существуют."_s);
    UiHarness::click(benefits, u"RzBitBtn6"_s);
    // A benefit has no kod_regr and no bands; kod ties it directly to its category.
    EXPECT_EQ(stored(u"lgot.dbf"_s, {u"kod"_s, u"year"_s, u"sum"_s}), QStringList{u"2|2001|100000"_s});
    UiHarness::click(benefits, u"RzBitBtn1"_s);

    // Deleting the categories deletes their rates, bands and benefits.
    ui.boxes().push(box::accept);
    UiHarness::click(book, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить категорию?"_s);
    EXPECT_EQ(stored(u"maximum.dbf"_s, rateFields), QStringList{u"1|1|2005|14|10|4"_s});
    EXPECT_EQ(stored(u"regres.dbf"_s, bandFields), QStringList{u"1|1|0|280000|0|14.5"_s});
    EXPECT_TRUE(stored(u"lgot.dbf"_s, {u"kod"_s}).isEmpty());
    // The group holds one category, kod 1, so the cursor is on it as soon as the group is chosen.
    chooseGroup(book, 2);
    ui.boxes().push(box::accept);
    UiHarness::click(book, u"RzBitBtn4"_s);
    for (const QString& table : {u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s})
        EXPECT_TRUE(stored(table, {u"kod"_s}).isEmpty()) << table.toStdString();
    book->leave();
}

// Category АА1 with two years of rates, the bands of their scales and two benefits; category
// ББ2 beside it keeps its own.
TEST_F(CategoriesBookTest, ACategoryDeletionStoppedAtAnyWriteLeavesItWithAllItsRatesOrOutOfReach)
{
    category(1, u"АА1"_s, u"ПЕРВАЯ"_s, 3);
    category(2, u"ББ2"_s, u"ВТОРАЯ"_s, 3);
    // Scales 1 and 2 belong to category 1 and scale 3 to category 2. Both categories have a year
    // 2003, so a deletion by year in place of key would take a row of the neighbour.
    base.fill(u"maximum.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"year"_s}, {{1, 1, 2003}, {1, 2, 2004}, {2, 3, 2003}});
    base.fill(u"regres.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"n_gr"_s},
              {{1, 1, 0.0}, {1, 1, 280000.0}, {1, 2, 0.0}, {2, 3, 0.0}});
    base.fill(u"lgot.dbf"_s, {u"kod"_s, u"year"_s}, {{1, 2003}, {1, 2004}, {2, 2003}});

    // Each link names the table of the parts and its field, then the owner's table and its field.
    // Bands hang on the year and not on the category, so they are reachable just through a row of
    // maximum.dbf.
    const QList<test::PartLink> rates = {{u"maximum.dbf"_s, u"kod"_s, u"kat_pl.dbf"_s, u"kod"_s},
                                   {u"lgot.dbf"_s, u"kod"_s, u"kat_pl.dbf"_s, u"kod"_s},
                                   {u"regres.dbf"_s, u"kod_regr"_s, u"maximum.dbf"_s, u"kod_regr"_s}};
    // The rule is that a category still present has all its parts. If the years went first and the
    // work stopped after 2003, category 1 would be left with 2004 alone; if the category row goes
    // first, its remaining years have no owner and cannot be reached.
    test::expectWholeDocumentsAtEveryStop(
        base.databasePath(),
        [&] {
            // The action carries its own preparation: it opens the book, chooses the group and
            // queues the answer, so it does not depend on a window left open from before.
            auto* book = ui.open<TfKat_pl>();
            chooseGroup(book, 2);
            ui.boxes().push(box::accept);
            UiHarness::click(book, u"RzBitBtn4"_s);
        },
        {}, rates);

    // After a run to the end each table has one row, that of category 2: the neighbour keeps its
    // category, year, band and benefit.
    for (const QString& table : {u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s})
        EXPECT_EQ(stored(table, {u"kod"_s}), QStringList{u"2"_s}) << table.toStdString();
}

// The rates of 2003 (scale 1, two bands) go before their bands; those of 2004 stay with theirs.
TEST_F(CategoriesBookTest, AYearOfRatesDeletedAndStoppedAtAnyWriteHasAllItsBandsOrIsOutOfReach)
{
    category(1, u"АА1"_s, u"ПЕРВАЯ"_s, 3);
    base.fill(u"maximum.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"year"_s}, {{1, 1, 2003}, {1, 2, 2004}});
    base.fill(u"regres.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"n_gr"_s}, {{1, 1, 0.0}, {1, 1, 280000.0}, {1, 2, 0.0}});

    // Here the year is the whole and the bands are its parts. With the year row gone first, a stop
    // leaves the bands 0 and 280000 of scale 1 without an owner; the other order could leave 2003
    // with one band of two.
    const QList<test::PartLink> bands = {{u"regres.dbf"_s, u"kod_regr"_s, u"maximum.dbf"_s, u"kod_regr"_s}};
    test::expectWholeDocumentsAtEveryStop(
        base.databasePath(),
        [&] {
            auto* book = ui.open<TfKat_pl>();
            chooseGroup(book, 2);
            UiHarness::click(book, u"RzBitBtn7"_s);
            auto* rates = openWindow<TfKat_pl_tarif3>();
            // The years are sorted, so the cursor stands on 2003 when the window opens and no row
            // has to be chosen.
            ui.boxes().push(box::accept);
            UiHarness::click(rates, u"RzBitBtn4"_s);
        },
        {}, bands);

    EXPECT_EQ(stored(u"maximum.dbf"_s, {u"year"_s}), QStringList{u"2004"_s});
    EXPECT_EQ(stored(u"regres.dbf"_s, {u"kod_regr"_s}), QStringList{u"2"_s});
}

TEST_F(CategoriesBookTest, ABandIsRefusedWithoutItsYear)
{
    category(1, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 3);
    // A band left without its year by an earlier program: it is nobody's.
    base.fill(u"regres.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"n_gr"_s}, {{1, 0, 5}});
    // The stray band has the kod of this category but kod_regr 0, which belongs to no year.
    auto* book = ui.open<TfKat_pl>();
    chooseGroup(book, 2);
    UiHarness::click(book, u"RzBitBtn7"_s);
    auto* rates = openWindow<TfKat_pl_tarif3>();
    ASSERT_NE(rates, nullptr);
    // With no year in the list the bands must be empty too. A filter by kod alone would show the
    // stray row here.
    EXPECT_EQ(rates->DBGridEh2->rowCount(), 0);
    ui.boxes().push(box::accept);
    UiHarness::click(rates, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Сначала введите данные\rмаксимальной шкалы."_s);
    EXPECT_FALSE(panelShown(rates, u"RzPanel3"_s));
    // No answer is queued for these two clicks, as neither of them is to ask anything.
    UiHarness::click(rates, u"RzBitBtn8"_s);
    UiHarness::click(rates, u"RzBitBtn9"_s);
    EXPECT_FALSE(panelShown(rates, u"RzPanel3"_s)) << "changing and deleting in an empty scale do nothing";
    // The stray row is neither shown nor removed: the refused clicks have not touched the table.
    EXPECT_EQ(stored(u"regres.dbf"_s, {u"kod_regr"_s}), QStringList{u"0"_s});
    rates->leave();
    book->leave();
}

TEST_F(CategoriesBookTest, AdditionalTariffsOf2002OnTakeTheirYearsTyped)
{
    category(1, u"АВИА"_s, u"ЧЛЕНЫ ЛЕТНЫХ ЭКИПАЖЕЙ"_s, 3, 1);
    auto* book = ui.open<TfKat_pl>();
    chooseGroup(book, 2);
    UiHarness::click(book, u"RzBitBtn7"_s);
    // An additional tariff from 2002 on uses the same window as the rates of 2001, but with years
    // from 2002 to 2020. That is why the year has the focus here and can be typed.
    auto* rates = openWindow<TfKat_pl_tarif2>();
    ASSERT_NE(rates, nullptr);
    UiHarness::click(rates, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(rates, u"RzSpinEdit1"_s), u"2002"_s);
    EXPECT_TRUE(UiHarness::control(rates, u"RzSpinEdit1"_s)->hasFocus());
    enter(rates, u"RzSpinEdit1"_s, u"2015"_s);
    enter(rates, u"Spin_strah1"_s, u"14"_s);
    UiHarness::click(rates, u"RzBitBtn5"_s);
    UiHarness::click(rates, u"RzBitBtn2"_s);
    // The window of the main categories starts again from 2002 at each addition; this one keeps
    // the year shown last and clears just the rate.
    EXPECT_EQ(UiHarness::text(rates, u"RzSpinEdit1"_s), u"2015"_s) << "the year shown stays";
    enter(rates, u"RzSpinEdit1"_s, u"2031"_s);
    UiHarness::click(rates, u"RzBitBtn5"_s);
    // 2031 is cut to 2020, the end of the range. The rate of the second row is 0 and not 14, so
    // the value of the previous entry has not been carried over.
    EXPECT_EQ(stored(u"maximum.dbf"_s, {u"kod"_s, u"year"_s, u"strah1"_s}),
              (QStringList{u"1|2015|14"_s, u"1|2020|0"_s})) << "a year typed beyond the last is the last";
    rates->leave();
    book->leave();
}

TEST_F(CategoriesBookTest, TheRatesFrom2010TakeTheCapTheMinimumWageAndTheirFundsInTheirRanges)
{
    category(1, u"01"_s, u"ОСНОВНОЙ ТАРИФ"_s, 4);
    category(2, u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 5);
    auto* book = ui.open<TfKat_pl>();
    chooseGroup(book, 3);
    UiHarness::click(book, u"RzBitBtn7"_s);
    auto* calculations = openWindow<TfKat_pl_tarif4>();
    ASSERT_NE(calculations, nullptr);
    UiHarness::click(calculations, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(calculations, u"RzLabel2"_s), u"Введите данные шкалы взносов"_s);
    EXPECT_EQ(UiHarness::text(calculations, u"RzSpinEdit1"_s), u"2010"_s);
    // Two steps from 2010 give 2012, the year expected in the table below.
    stepYear(calculations, 2);
    // Each name is both the field in maximum.dbf and, after Spin_, the control in the panel. The
    // 150 for strah2 is out of range on purpose and comes back as 100, while 1.5 and 5.1 show that
    // fractions are kept.
    const std::pair<QString, QString> typed[] = {
        {u"gr_vznos"_s, u"512000"_s}, {u"min_trud"_s, u"4611"_s}, {u"strah2"_s, u"150"_s}, {u"s_strah2"_s, u"1.5"_s},
        {u"strah3"_s, u"16"_s},       {u"nakop3"_s, u"6"_s},       {u"strah1"_s, u"5.1"_s},  {u"nakop1"_s, u"0"_s},
    };
    for (const auto& [field, text] : typed)
        enter(calculations, u"Spin_"_s + field, text);
    UiHarness::click(calculations, u"RzBitBtn5"_s);
    UiHarness::click(calculations, u"RzBitBtn2"_s);
    // The panel has started from 2010 again, so two steps reach 2012 a second time and the save is
    // refused. The focus then goes to the first value after the year.
    stepYear(calculations, 2);
    ui.boxes().push(box::accept);
    UiHarness::click(calculations, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Настройки для введенного\rгода уже существуют."_s);
    EXPECT_TRUE(UiHarness::control(calculations, u"Spin_gr_vznos"_s)->hasFocus());
    UiHarness::click(calculations, u"RzBitBtn6"_s);
    EXPECT_EQ(stored(u"maximum.dbf"_s, {u"kod"_s, u"year"_s, u"gr_vznos"_s, u"min_trud"_s, u"strah2"_s, u"s_strah2"_s,
                                        u"strah3"_s, u"nakop3"_s, u"strah1"_s, u"nakop1"_s}),
              QStringList{u"1|2012|512000|4611|100|1.5|16|6|5.1|0"_s})
        << "a per cent typed beyond 100 is 100";
    // The single year is deleted, so nothing of category 1 remains in maximum.dbf.
    ui.boxes().push(box::accept);
    UiHarness::click(calculations, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить настройки шкалы?"_s);
    EXPECT_TRUE(stored(u"maximum.dbf"_s, {u"kod"_s}).isEmpty());
    UiHarness::click(calculations, u"RzBitBtn1"_s);

    chooseGroup(book, 4);
    UiHarness::click(book, u"RzBitBtn7"_s);
    auto* forms = openWindow<TfKat_pl_tarif5>();
    ASSERT_NE(forms, nullptr);
    // The two windows from 2010 share the insurance and funded rates; the pair of fund rates
    // belongs to the calculations alone, as the column titles of the two windows also show.
    EXPECT_TRUE(has(forms, u"Spin_strah3"_s));
    EXPECT_FALSE(has(forms, u"Spin_strah1"_s)) << "no medical insurance funds";
    forms->leave();
    book->leave();
}

} // namespace
} // namespace vorn::categories_book_test
