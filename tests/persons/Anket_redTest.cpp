/*
 * Works the questionnaire editor through its controls, over the persons list that opened it, and
 * then reads the tables to see what a save did or did not write. The fixture fills the tables
 * first and opens the list last, and each test gets an editor from add() or change(). Answers to
 * message boxes are queued before the action that raises them, and save() returns the texts shown.
 * The person counter in num.dbf serves as the witness throughout: it moves only when a new person
 * is really saved. Most tests leave by answering the question about saving with "discard".
 */
#include "PersonsFixture.h"
#include "tests/refbooks/KladrFixture.h"

#include "persons/AddressPanel.h"
#include "persons/Anket.h"
#include "persons/Anket_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "refbooks/BookWindow.h"
#include "refbooks/Country.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
#include "refbooks/Otdel.h"
#include "refbooks/S_father.h"
#include "refbooks/S_name.h"
#include "refbooks/Udl.h"
#include "foundation/boxes/Boxes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolTip>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn::test::anket_red_test {
namespace {

using kladr::AddressLevel;
using testing::UiHarness;

// Shown on opening a person of the list who has no row in the questionnaire table. The editor
// still opens after it, with empty boxes.
const QString kNoQuestionnaire = u"Не обнаружены анкетные данные сотрудника.\rВозможно повреждены индексы баз данных.\r"
                                 u"Запустите индексацию баз данных (Сервис-Реорганизация базы)."_s;
// Shown when a save finds no document type. It is a notice, not a refusal: once accepted, the
// checks that follow still run and the save can go through.
const QString kNoDocument = u"Предупреждение!\rЕсли Вы будете подавать документы\rАДВ-1, АДВ-2 или АДВ-3, то\r"
                            u"Документ удостоверяющий личность\rдолжен быть указан."_s;

// Two persons of the list (ИВАНОВ 3 with his questionnaire, СИДОРОВ 12 without one), the
// counter at 12, the books the editor picks from and the address classifier of two regions.
class AnketRedTest : public PersonsFixture {
protected:
    void SetUp() override
    {
        // The order matters at both ends: the rows must be in place before the list opens at the
        // bottom of this method, and ИВАНОВ comes first so that the table order 3, 12 can be
        // relied on. СИДОРОВ is written to the list table alone, which is why he has no
        // questionnaire. The counter equals the highest number in use, so the next person gets 13.
        addPerson({3, u"ИВАНОВ"_s, u"ИВАН"_s, u"123-456-789 64"_s, 123});
        fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"snils"_s}, {{12, u"СИДОРОВ"_s, u"СИДОР"_s, QString()}});
        fill(u"num.dbf"_s, {u"num"_s}, {{12}});
        fill(u"udl.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s}, {{99, u"ПРОПУСК"_s, u"ПРОПУСК НА ЗАВОД"_s}});
        fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {{4, u"БУХГАЛТЕРИЯ"_s}});
        fill(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {{7, u"ИНЖЕНЕР"_s}});
        // The dictionaries hold only the test's rows, so that adding a name can be seen.
        for (const QString& table : {u"s_name.dbf"_s, u"s_father.dbf"_s, u"m_punkt.dbf"_s, u"m_rayon.dbf"_s, u"m_region.dbf"_s})
            empty(table);
        fill(u"s_name.dbf"_s, {u"name"_s}, {{u"ПЕТР"_s}});
        fill(u"s_father.dbf"_s, {u"name"_s}, {{u"ПЕТРОВИЧ"_s}});
        fill(u"m_punkt.dbf"_s, {u"name"_s}, {{u"ТУЛА"_s}});
        fill(u"m_rayon.dbf"_s, {u"name"_s}, {{u"ЛЕНИНСКИЙ"_s}});
        fill(u"m_region.dbf"_s, {u"name"_s}, {{u"ТУЛЬСКАЯ"_s}});
        // Loads the sample of the address classifier for these two regions; the address picker has
        // nothing else to offer in these tests.
        testing::importSample(base, {"02", "77"});
        list = ui.open<TfAnket>();
    }

    // The editor over the list: "Добавить", or "Изменить" on the person of the name.
    TfAnket_red* add()
    {
        // Returns null when no editor came up, so a test that goes on to use the pointer asserts
        // it first or relies on the same click having worked before.
        UiHarness::click(list, u"RzBitBtn2"_s);
        return openWindow<TfAnket_red>();
    }
    TfAnket_red* change(const QString& family)
    {
        // Steps the list's own cursor, since the editor opens on the row under it. The surname has
        // to be among the rows the list shows, because finding it is the only thing that ends the
        // walk.
        for (list->Dbf_spis->first(); list->Dbf_spis->asString(u"family"_s) != family;)
            list->Dbf_spis->next();
        UiHarness::click(list, u"RzBitBtn3"_s);
        return openWindow<TfAnket_red>();
    }

    // Picks the only row of a book opened by the button.
    template <class Book>
    static QString pickOnly(TfAnket_red* ed, const QString& button, const QString& target = {},
                            const QString& field = u"name"_s)
    {
        // Climbs from the button to the tab page that holds it and brings that page to the front,
        // since a click needs a visible button. indexOf gives -1 for any ancestor that is not a
        // page, so only the right one is chosen.
        for (QWidget* w = UiHarness::control(ed, button); w != nullptr && w != ed; w = w->parentWidget())
            if (ed->RzPageControl1->indexOf(w) >= 0)
                ed->RzPageControl1->setCurrentWidget(w);
        UiHarness::click(ed, button);
        Book* book = openWindow<Book>();
        // The book has to be a child of the editor, not of the list, or the value would have no
        // editor to go back to. The failure is added by hand because ASSERT cannot be used in a
        // function that returns a value.
        if (book == nullptr || book->parentWidget() != ed) {
            ADD_FAILURE() << "no book over the editor from " << button.toStdString();
            return {};
        }
        // Decided at compile time, so the other books need no TargetName member. The country book
        // serves several boxes of the editor, and the name tells it which one to fill.
        if constexpr (std::is_same_v<Book, TfCountry>) {
            EXPECT_EQ(book->TargetName, target);
        }
        // Read before the click, because picking closes the book and its dataset goes out of reach
        // with it.
        const QString picked = book->Dbf->asString(field);
        UiHarness::click(book, u"RzBitBtn7"_s);
        EXPECT_EQ(openWindow<Book>(), nullptr);
        return picked;
    }

    // Picks one level of an address. The button is found by the name of the level's field with
    // "Button" added, and looked up inside the block, as both address blocks are built alike. The
    // beginning of a name is enough: "БАШ" stands on the Bashkortostan row and Enter takes it.
    // Levels are picked from region downwards, each narrowing the next.
    static void pickAddress(TfAnket_red* ed, AddressBlock& block, AddressLevel level, const QString& name)
    {
        ed->RzPageControl1->setCurrentWidget(block.parentWidget());
        UiHarness::click(&block, block.levelField(level)->objectName() + u"Button"_s);
        UiHarness::type(ed->addressPicker->Edit_sel, name);
        UiHarness::key(ed->addressPicker->Edit_sel, Qt::Key_Return);
    }

    // Everything a save requires, on a new person.
    static void fillRequired(TfAnket_red* ed)
    {
        // Leaves the insurance number and the document type empty. The first may stay blank, and
        // the second costs the notice about the document on each save. A region alone counts as a
        // registration address.
        UiHarness::setText(ed, u"Edit_fam"_s, u"ПЕТРОВ"_s);
        UiHarness::setText(ed, u"Edit_nam"_s, u"ПЕТР"_s);
        UiHarness::setText(ed, u"RzComboBox1"_s, u"МУЖСКОЙ"_s);
        UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"01.02.1980"_s);
        UiHarness::setText(ed, u"Reg_region"_s, u"МОСКВА Г"_s);
    }

    // Saves; the messages shown, each answered "Принять" unless answers are given.
    QStringList save(TfAnket_red* ed, QList<int> answers = {})
    {
        // Forgets earlier boxes first, so that the texts returned belong to this save alone. An
        // empty result therefore means that the save asked and reported nothing.
        ui.boxes().forgetShown();
        for (int a : answers)
            ui.boxes().push(a);
        UiHarness::click(ed, u"RzBitBtn2"_s);
        return ui.boxes().texts();
    }

    QString anket(qint64 num, const QString& field) const
    {
        const QStringList nums = column(u"anket.dbf"_s, u"num"_s);
        const qsizetype row = nums.indexOf(QString::number(num));
        return row < 0 ? u"<none>"_s : column(u"anket.dbf"_s, field).value(row);
    }
    // The same lookup in the list table, where the names, the insurance number and the personnel
    // number are kept.
    QString spisok(qint64 num, const QString& field) const
    {
        const qsizetype row = column(u"spisok.dbf"_s, u"num"_s).indexOf(QString::number(num));
        return row < 0 ? u"<none>"_s : column(u"spisok.dbf"_s, field).value(row);
    }

    TfAnket* list = nullptr;
};

// Takes one new person through all the pages: typed values, values picked from books, a copied
// address, and then the stored row field by field. It ends with a second person, to see the
// counter go on.
TEST_F(AnketRedTest, AddsAPersonThroughPickersTheAddressPanelAndTheNextNumber)
{
    TfAnket_red* ed = add();
    ASSERT_NE(ed, nullptr);
    // Mode 0 is a new person and 1 a change of an existing one; a save takes a number from the
    // counter only in mode 0.
    EXPECT_EQ(ed->EditMode, 0);
    EXPECT_EQ(ed->parentWidget(), list);
    EXPECT_EQ(ed->pos(), QPoint(0, 0));
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 0);
    EXPECT_TRUE(ed->MaskEdit1->isEmpty());
    EXPECT_EQ(ed->RzComboBox1->currentIndex(), -1);
    EXPECT_EQ(ed->RzComboBox6->currentText(), u"СТАНДАРТНОЕ"_s);
    EXPECT_EQ(ed->DBDateTimeEditEh3->date(), today());
    EXPECT_EQ(ed->Nomer->text(), QString());
    EXPECT_EQ(ed->Combo_udl->currentText(), QString());
    EXPECT_TRUE(ed->Edit6->isEnabled());
    EXPECT_TRUE(ed->Edit7->isEnabled());
    // The spin boxes belong to the special birth date and stay locked until its check box is
    // ticked.
    EXPECT_FALSE(ed->RzSpinEdit1->isEnabled());
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"12"_s}) << "no number before the save";

    // Only the eleven digits are typed, the mask puts in the dashes and the space. The check
    // digits are right: the leading 1 has weight 9 and the rest are zeros, which makes 09.
    UiHarness::type(ed->MaskEdit1, u"10000000009"_s); // straight after opening
    EXPECT_EQ(ed->MaskEdit1->maskedText(), u"100-000-000 09"_s);
    UiHarness::type(ed->Edit_fam, u"петров"_s);
    pickOnly<TfS_name>(ed, u"RzRapidFireButton19"_s);
    pickOnly<TfS_father>(ed, u"RzRapidFireButton22"_s);
    UiHarness::setText(ed, u"RzComboBox1"_s, u"МУЖСКОЙ"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"15.06.1975"_s);
    UiHarness::setText(ed, u"RzNumericEdit1"_s, u"77"_s);
    // The letter is refused, so 7701 is what reaches the table.
    UiHarness::type(ed->Edit2, u"77x01"_s);
    pickOnly<TfOtdel>(ed, u"RzRapidFireButton1"_s);
    UiHarness::type(ed->Combo_dolgn->lineEdit(), u"токарь"_s); // a position the book lacks
    pickOnly<TfM_punkt>(ed, u"RzRapidFireButton13"_s);
    pickOnly<TfM_rayon>(ed, u"RzRapidFireButton15"_s);
    pickOnly<TfM_region>(ed, u"RzRapidFireButton17"_s);
    // The name picked is kept, because the same country is expected again from the registration
    // page's button and in two fields of the saved row.
    const QString country = pickOnly<TfCountry>(ed, u"RzRapidFireButton5"_s, u"RzEdit4_m"_s);
    UiHarness::setText(ed, u"Edit1"_s, u"22-33-44"_s);

    // For document types the column that ends up in the box is kod_pfr, not the name; the name
    // goes to Edit6 beside it.
    const QString code = pickOnly<TfUdl>(ed, u"RzRapidFireButton3"_s, {}, u"kod_pfr"_s);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(ed->Combo_udl->currentText(), code);
    EXPECT_FALSE(ed->Edit6->text().isEmpty()) << "the name of the type picked";
    // This type locks the name and the first part of the series, the next one opens the series
    // again. The handler is called explicitly after the text is set, since the locks depend on it
    // having run.
    UiHarness::setText(ed, u"Combo_udl"_s, u"ЗГПАСПОРТ"_s);
    ed->Combo_udlChange();
    EXPECT_FALSE(ed->Edit6->isEnabled());
    EXPECT_FALSE(ed->Edit7->isEnabled());
    UiHarness::setText(ed, u"Combo_udl"_s, u"ПАСПОРТ РОССИИ"_s);
    ed->Combo_udlChange();
    EXPECT_TRUE(ed->Edit7->isEnabled());
    UiHarness::setText(ed, u"Edit7"_s, u"45"_s);
    UiHarness::setText(ed, u"Edit8"_s, u"03"_s);
    // The letter falls out, leaving 123456. The box was empty before, so no leading 0 stands in
    // front of the digits.
    UiHarness::type(ed->Nomer, u"12a3456"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.03.2003"_s);
    UiHarness::setText(ed, u"Edit10"_s, u"ОВД"_s);

    // Region, then city, then street, because each list depends on the level above it. The postal
    // index 450000 checked below comes from these picks; the test does not type one.
    pickAddress(ed, *ed->registration, AddressLevel::Region, u"БАШ"_s);
    pickAddress(ed, *ed->registration, AddressLevel::City, u"УФА"_s);
    pickAddress(ed, *ed->registration, AddressLevel::Street, u"ОКТ"_s);
    EXPECT_EQ(pickOnly<TfCountry>(ed, u"RzRapidFireButton9"_s, u"Reg_Country"_s), country);
    // The bare house and flat numbers are stored as Д.5 and КВ.14, while КОРП.2 already has its
    // abbreviation and is not given a second one.
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    UiHarness::setText(ed, u"Reg_korp"_s, u"КОРП.2"_s);
    UiHarness::setText(ed, u"Reg_flat"_s, u"14"_s);
    // Copied before the flat is changed: the stored Д.5 then proves the copy, and КВ.15 makes the
    // two addresses differ, without which the save would be refused.
    ed->actual->copyFrom(*ed->registration);
    UiHarness::setText(ed, u"Fakt_flat"_s, u"15"_s);
    ed->actual->abbreviationSwitch()->click(); // off for both, and for the next editor
    EXPECT_FALSE(ed->registration->abbreviationSwitch()->isChecked());
    ed->actual->abbreviationSwitch()->click();

    // No answers are queued and no box is expected: the document is complete, and each name was
    // picked from its dictionary or is in it.
    EXPECT_EQ(save(ed), QStringList{});
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr) << "saving closes the editor";
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"13"_s});
    EXPECT_EQ(list->Dbf_spis->asInteger(u"num"_s), 13) << "the list stands on the new person";
    EXPECT_EQ(spisok(13, u"family"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(spisok(13, u"name"_s), u"ПЕТР"_s);
    EXPECT_EQ(spisok(13, u"father"_s), u"ПЕТРОВИЧ"_s);
    EXPECT_EQ(spisok(13, u"snils"_s), u"100-000-000 09"_s);
    EXPECT_EQ(spisok(13, u"tabnum"_s), u"77"_s);
    EXPECT_EQ(spisok(13, u"check"_s), u"false"_s);
    // Values as the table stores them: dates in ISO form, books by their codes. The position typed
    // by hand has code 8, one above the highest code 7 in the book.
    const std::pair<QString, QString> expected[] = {
        {u"inn"_s, u"7701"_s}, {u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, u"1975-06-15"_s},
        {u"otdel"_s, u"4"_s}, {u"dolgn"_s, u"8"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
        {u"punkt"_s, u"ТУЛА"_s}, {u"rayon"_s, u"ЛЕНИНСКИЙ"_s}, {u"region"_s, u"ТУЛЬСКАЯ"_s},
        {u"country"_s, country}, {u"telefon"_s, u"22-33-44"_s}, {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
{u"ser1"_s, u"45"_s}, {u"ser2"_s, u"03"_s},
        {u"nomer"_s, u"123456"_s}, {u"kem_vid"_s, u"ОВД"_s}, {u"r_index"_s, u"450000"_s},
        {u"r_region"_s, u"БАШКОРТОСТАН РЕСП"_s}, {u"r_gorod"_s, u"УФА Г"_s}, {u"r_street"_s, u"ОКТЯБРЯ ПР-КТ"_s},
        {u"r_country"_s, country}, {u"r_dom"_s, u"Д.5"_s}, {u"r_korp"_s, u"КОРП.2"_s}, {u"r_flat"_s, u"КВ.14"_s},
        {u"f_dom"_s, u"Д.5"_s}, {u"f_flat"_s, u"КВ.15"_s}, {u"osob_d_b"_s, u"false"_s}, {u"d_b_y"_s, u"0"_s}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(anket(13, field), value) << field.toStdString();
    EXPECT_EQ(column(u"dolgn.dbf"_s, u"name"_s), (QStringList{u"ИНЖЕНЕР"_s, u"ТОКАРЬ"_s}));
    EXPECT_EQ(column(u"dolgn.dbf"_s, u"kod"_s), (QStringList{u"7"_s, u"8"_s}));

    // The next person takes the next number.
    ed = add();
    fillRequired(ed);
    // Nothing but the required fields is filled, so the notice about the document is the one box,
    // and accepting it lets the save finish. The counter moves from 13 to 14.
    EXPECT_EQ(save(ed, {box::accept}), QStringList{kNoDocument});
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"14"_s});
    EXPECT_EQ(spisok(14, u"snils"_s), QString()) << "a blank number is stored empty";
    EXPECT_EQ(anket(14, u"nomer"_s), u"0"_s);
    EXPECT_EQ(anket(14, u"otdel"_s), u"0"_s);
}

// Starts each time from a person who could be saved and spoils a single thing. What is checked is
// the message, the page brought to the front, the box given the focus, and that nothing was
// written.
TEST_F(AnketRedTest, EachCheckStopsTheSaveWithItsMessagePageAndFocus)
{
    // One row of the table: what to spoil and where the editor must then stand. Pages count from
    // 0, and page 0 holds the person, 1 the document, 2 the registration and 3 the actual address.
    struct Case {
        const char* what;
        std::function<void(TfAnket_red*)> spoil;
        QString message;
        int page;
        QString focus;
    };
    // Captures by value, because the parameters are gone by the time the case is run.
    const auto set = [](const QString& name, const QString& text) {
        return [=](TfAnket_red* ed) { UiHarness::setText(ed, name, text); };
    };
    // A number put in without the focus: leaving the box has a test of its own.
    const auto number = [](const QString& text) {
        return [=](TfAnket_red* ed) { ed->MaskEdit1->setMaskedText(text); };
    };
    const auto document = [](const QString& type, const QString& date, const QString& s1, const QString& s2,
                             const QString& number) {
        // The type goes first: its handler locks, opens or clears the first part of the series.
        // That part is filled only where the type leaves it open, the rest for any type.
        return [=](TfAnket_red* ed) {
            UiHarness::setText(ed, u"Combo_udl"_s, type);
            ed->Combo_udlChange();
            UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, date);
            if (ed->Edit7->isEnabled())
                UiHarness::setText(ed, u"Edit7"_s, s1);
            UiHarness::setText(ed, u"Edit8"_s, s2);
            UiHarness::setText(ed, u"Nomer"_s, number);
        };
    };
    // The first case fails by one: 100-000-000 needs 09 and has 10. The second lacks its ninth
    // digit. Dates in the future are computed from today, so the table holds in any year. The
    // actual address is a copy of the region fillRequired() puts in, and that single equal field
    // already makes the addresses the same.
    const Case cases[] = {
        {"wrong check digits", number(u"100-000-000 10"_s), u"Неправильный страховой номер!"_s, 0,
         u"MaskEdit1"_s},
        {"missing digit", number(u"100-000-00  09"_s), u"Неправильный страховой номер!"_s, 0,
         u"MaskEdit1"_s},
        {"surname", set(u"Edit_fam"_s, {}), u"Фамилия должна быть указана."_s, 0, u"Edit_fam"_s},
        {"first name", set(u"Edit_nam"_s, {}), u"Имя должно быть указано."_s, 0, u"Edit_nam"_s},
        {"sex", set(u"RzComboBox1"_s, {}), u"Пол должен быть указан."_s, 0, u"RzComboBox1"_s},
        {"birth date", set(u"DBDateTimeEditEh1"_s, {}), u"Дата рождения должна быть указана."_s, 0,
         u"DBDateTimeEditEh1"_s},
        {"born 1899", set(u"DBDateTimeEditEh1"_s, u"31.12.1899"_s), u"Неправильная Дата рождения."_s, 0,
         u"DBDateTimeEditEh1"_s},
        {"born next year", set(u"DBDateTimeEditEh1"_s, u"01.01."_s + QString::number(today().year() + 1)),
         u"Неверная дата: 01.01."_s + QString::number(today().year() + 1), 0, u"DBDateTimeEditEh1"_s},
        {"born tomorrow", set(u"DBDateTimeEditEh1"_s, today().addDays(1).toString(u"dd.MM.yyyy"_s)),
         u"Неверная дата: "_s + today().addDays(1).toString(u"dd.MM.yyyy"_s), 0, u"DBDateTimeEditEh1"_s},
        {"special date all 0",
         [](TfAnket_red* ed) { ed->RzCheckBox1->click(); },
         u"Дата рождения должна быть указана."_s, 0, u"RzSpinEdit1"_s},
        {"fill date", set(u"DBDateTimeEditEh3"_s, {}), u"Дата заполнения должна быть указана."_s, 0,
         u"DBDateTimeEditEh3"_s},
        {"number of another person", number(u"123-456-789 64"_s),
         u"Cтраховой номер\r123-456-789 64\rуже введен другому сотруднику."_s, 0, u"MaskEdit1"_s},
        {"issue date", document(u"ИНПАСПОРТ"_s, {}, {}, {}, {}), u"Дата документа должна быть указана."_s, 1,
         u"DBDateTimeEditEh2"_s},
        {"first series", document(u"ПАСПОРТ РОССИИ"_s, u"01.01.2000"_s, {}, u"03"_s, u"1"_s),
         u"Первая часть серии должна быть указана."_s, 1, u"Edit7"_s},
        {"second series", document(u"ПАСПОРТ РОССИИ"_s, u"01.01.2000"_s, u"45"_s, {}, u"1"_s),
         u"Вторая часть серии должна быть указана."_s, 1, u"Edit8"_s},
        {"number 0", document(u"ВОЕННЫЙ БИЛЕТ"_s, u"01.01.2000"_s, {}, u"АБ"_s, u"0"_s),
         u"Номер должен быть указан."_s, 1, u"Nomer"_s},
        {"registration address", set(u"Reg_region"_s, {}), u"Адрес регистрации должен быть указан."_s, 2,
         u"Reg_index"_s},
        {"same actual address", set(u"Fakt_region"_s, u"МОСКВА Г"_s),
         u"Адрес фактический НЕ должен совпадать\rс адресом регистрации."_s, 3, u"Fakt_index"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfAnket_red* ed = add();
        fillRequired(ed);
        ed->Edit_fam->setFocus(); // the number is checked as it is left: blank here
        c.spoil(ed);
        // Starts from a page other than the expected one, so that the check of the page below can
        // only pass if the save itself turned to it.
        ed->RzPageControl1->setCurrentIndex(c.page == 0 ? 1 : 0);
        // Without a document type its notice comes before the address checks.
        const bool notice = ed->Combo_udl->currentText().isEmpty() && c.page >= 2;
        // The notice is answered first and the check's own message follows it, which is why the
        // last text is the one compared. Cases for page 1 set a document type, and those for page
        // 0 stop before the notice is reached.
        const int boxes = notice ? 2 : 1;
        const QStringList shown = save(ed, QList<int>(boxes, box::accept));
        EXPECT_EQ(shown.size(), boxes);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.constLast(), c.message);
        EXPECT_EQ(openWindow<TfAnket_red>(), ed) << "stays open";
        EXPECT_EQ(ed->EditMode, 0);
        EXPECT_EQ(ed->RzPageControl1->currentIndex(), c.page);
        // focusWidget() gives the box that has the focus within the editor even if its window is
        // not the active one.
        EXPECT_EQ(ed->focusWidget() ? ed->focusWidget()->objectName() : QString(), c.focus);
        // A refused save must not use up a number: the counter stays at 12 and the list at two
        // persons.
        EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"12"_s});
        EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s).size(), 2);
        ed->MaskEdit1->setMaskedText(QString()); // a wrong number would be told again on leaving
        // Takes the focus away from the spoiled box before leaving, with the insurance number
        // already blanked, so that the question about saving is the only box and gets the answer
        // pushed next.
        ed->RzBitBtn1->setFocus();
        ui.boxes().push(box::discard);
        UiHarness::click(ed, u"RzBitBtn1"_s);
        ASSERT_EQ(openWindow<TfAnket_red>(), nullptr);
    }
}

TEST_F(AnketRedTest, ChangesAPersonAndMakesAMissingQuestionnaireWithoutTouchingAnother)
{
    // A questionnaire whose number is not in the list. Were a failed search to leave the cursor on
    // a neighbour, СИДОРОВ's data would land on a row such as this one.
    fill(u"anket.dbf"_s, {u"num"_s, u"nomer"_s}, {{20, u"999"_s}}); // someone else's row
    TfAnket_red* ed = change(u"ИВАНОВ"_s);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->EditMode, 1);
    EXPECT_EQ(ed->MaskEdit1->maskedText(), u"123-456-789 64"_s);
    EXPECT_EQ(ed->Edit_fam->text(), u"ИВАНОВ"_s);
    EXPECT_EQ(ed->RzNumericEdit1->text(), u"123"_s);
    EXPECT_EQ(ed->RzComboBox1->currentText(), u"МУЖСКОЙ"_s);
    EXPECT_EQ(ed->DBDateTimeEditEh3->date(), QDate(2010, 3, 1));
    EXPECT_EQ(ed->Nomer->text(), u"0"_s) << "an empty stored number shows as 0";
    EXPECT_EQ(ed->RzLabel62->text(), u"."_s);

    // Saved unchanged, the person's own number is not another's.
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"01.02.1980"_s);
    // The address, like the birth date above, is missing from ИВАНОВ's stored row, and a save in
    // change mode runs the same checks as a new person does.
    UiHarness::setText(ed, u"Reg_region"_s, u"МОСКВА Г"_s);
    UiHarness::setText(ed, u"Edit_nam"_s, u"ПЕТР"_s);
    EXPECT_EQ(ed->RzComboBox6->currentIndex(), -1) << "no type of birthplace stored";
    UiHarness::setText(ed, u"RzComboBox6"_s, u"ОСОБОЕ"_s);
    EXPECT_EQ(save(ed, {box::accept}), QStringList{kNoDocument});
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    EXPECT_EQ(spisok(3, u"name"_s), u"ПЕТР"_s);
    EXPECT_EQ(anket(3, u"r_region"_s), u"МОСКВА Г"_s);
    // A change keeps the person's number: the counter stays and no row is added to the list.
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"12"_s});
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s).size(), 2);

    // СИДОРОВ has no questionnaire: the editor says so and saving gives him one.
    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    // The notice appears while the editor is opening, so its answer had to be queued before this
    // call.
    ed = change(u"СИДОРОВ"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{kNoQuestionnaire});
    EXPECT_EQ(ed->RzLabel62->text(), QString());
    EXPECT_EQ(ed->Nomer->text(), QString()) << "nothing of another questionnaire";
    // Puts in ПЕТРОВ as the surname, which is why the real one is restored straight after.
    fillRequired(ed);
    UiHarness::setText(ed, u"Edit_fam"_s, u"СИДОРОВ"_s);
    save(ed, {box::accept});
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    EXPECT_EQ(anket(12, u"pol"_s), u"МУЖСКОЙ"_s);
    EXPECT_EQ(anket(20, u"nomer"_s), u"999"_s);
    // The new row is added at the end with number 12, after 3 and the foreign 20; the row of 20
    // still has its number 999.
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), (QStringList{u"3"_s, u"20"_s, u"12"_s}));
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s);
}

// Covers the ways out of the editor: leave without saving, save on leaving but fail a check, and
// be asked about values that are allowed yet look wrong.
TEST_F(AnketRedTest, LeavingAsksWhetherToSaveAndDoubtfulValuesAreAsked)
{
    // "Не сохранять": nothing written, but a typed department stays in its book.
    TfAnket_red* ed = add();
    fillRequired(ed);
    UiHarness::type(ed->Combo_otdel->lineEdit(), u"склад"_s);
    // Leaving the department box is what puts a new name into the book, at once and apart from the
    // save. Code 5 follows the highest code, 4.
    ed->Combo_otdelExit();
    ui.boxes().push(box::discard);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Сохранить введенные данные?"_s);
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"12"_s});
    EXPECT_EQ(column(u"otdel.dbf"_s, u"name"_s), (QStringList{u"БУХГАЛТЕРИЯ"_s, u"СКЛАД"_s}));
    EXPECT_EQ(column(u"otdel.dbf"_s, u"kod"_s), (QStringList{u"4"_s, u"5"_s}));

    // "Сохранить" with a surname missing keeps the editor open with the message.
    ed = add();
    fillRequired(ed);
    UiHarness::setText(ed, u"Edit_fam"_s, QString());
    ui.boxes().forgetShown();
    // Two answers in order: "save" to the question on leaving, then an accept for the message
    // about the surname. The failed check cancels the leaving as well.
    ui.boxes().push(box::save);
    ui.boxes().push(box::accept);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Фамилия должна быть указана."_s);
    ASSERT_EQ(openWindow<TfAnket_red>(), ed);

    // Born in 1929, an unknown patronymic and birthplace: asked; "Принять" goes back to correct.
    UiHarness::setText(ed, u"Edit_fam"_s, u"СТАРОВ"_s);
    UiHarness::setText(ed, u"Edit_fat"_s, u"НЕИЗВЕСТНОВИЧ"_s);
    UiHarness::setText(ed, u"RzEdit4_m"_s, u"АТЛАНТИДА"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"01.01.1929"_s);
    // A document type and its date are given so that the notice about the document does not appear
    // and the question about doubtful values is the only box.
    UiHarness::setText(ed, u"Combo_udl"_s, u"ИНПАСПОРТ"_s);
    ed->Combo_udlChange();
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.01.2000"_s);
    // Lists just the fields in doubt. The first name ПЕТР is in its dictionary and is not named,
    // and a birth in 1929 is questioned, not refused.
    const QString question = u"Внимание!\rУказанные данные по полям:\r- Отчество\r- Страна места рождения\r"
                             u"- Дата рождения\rне содержатся в справочниках,\rлибо не похожи на корректные "
                             u"значения.\rВозможно в этих полях содержатся\rошибочные данные.\rБудете исправлять?"_s;
    // The question is whether to correct: accepting means yes, so the editor stays and nothing is
    // written. Cancelling below means no, and the same values are saved.
    EXPECT_EQ(save(ed, {box::accept}), QStringList{question});
    ASSERT_EQ(openWindow<TfAnket_red>(), ed);
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"12"_s});
    EXPECT_EQ(save(ed, {box::cancel}), QStringList{question});
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    // The number 13 shows that the refused and abandoned saves before this one took none.
    EXPECT_EQ(spisok(13, u"family"_s), u"СТАРОВ"_s);
    EXPECT_EQ(anket(13, u"tip_dok"_s), u"ИНПАСПОРТ"_s);
}

// The editor covers the list and holds the keyboard: thirty Tabs with Space on each stop stay
// on its own controls and touch nothing of the list; after "Выход" comes its first control
// again, and Enter moves on from "Сотрудник уволен".
TEST_F(AnketRedTest, TheKeyboardGoesRoundTheEditorAndNeverReachesTheList)
{
    TfAnket_red* ed = add();
    // With the surname filled, the check after the round can tell whether a Space went into a box
    // as text.
    fillRequired(ed);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    ASSERT_EQ(openWindow<TfAnket_red>(), ed);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_fam"_s), u"ПЕТРОВ"_s);

    // The walk may end on any page, and the check box has to be on the visible one to take the
    // focus.
    ed->RzPageControl1->setCurrentIndex(0);
    ed->RzCheckBox2->setFocus();
    QWidget* next = UiHarness::keyOnFocus(ed, Qt::Key_Return);
    EXPECT_NE(next, ed->RzCheckBox2);
    EXPECT_TRUE(ed->isAncestorOf(next));
    ui.boxes().push(box::discard);
    ed->exit();
}

// Enter goes round the questionnaire's first page as Tab does, from the lists, number boxes,
// dates, tick boxes and page tabs alike (the buttons, which Enter would press, are left by
// Tab); a birth date of a two-digit year is told as Tab tells it and keeps the focus.
TEST_F(AnketRedTest, EnterGoesRoundThePageAsTabAndTellsAHalfTypedDate)
{
    TfAnket_red* ed = add();
    // Runs a walk from the insurance number and returns the names of its stops. Both walks start
    // at the same box, so the two lists can be compared as they are.
    const auto round = [ed](const std::function<QList<QWidget*>()>& walk) {
        ed->MaskEdit1->setFocus();
        QStringList names;
        for (const QWidget* stop : walk())
            names << stop->objectName();
        return names;
    };
    const QStringList byTab = round([ed] {
        QList<QWidget*> stops;
        // The walk ends on coming back to the start; the limit of 60 keeps a walk that never
        // returns from running on.
        while (stops.size() < 60 && (stops.isEmpty() || stops.constLast() != ed->MaskEdit1))
            stops << UiHarness::keyOnFocus(ed, Qt::Key_Tab);
        return stops;
    });
    const QStringList byEnter = round([ed] { return UiHarness::enterRound(ed, 60); });
    EXPECT_EQ(byEnter, byTab);
    // Ending on the starting box shows that the Enter walk closed its circle and was not merely
    // cut off by the limit.
    EXPECT_EQ(byEnter.value(byEnter.size() - 1), u"MaskEdit1"_s);
    for (const QString& kind : {u"RzComboBox1"_s, u"Combo_otdel"_s, u"RzNumericEdit1"_s, u"DBDateTimeEditEh1"_s,
                                u"DBDateTimeEditEh3"_s, u"RzCheckBox1"_s, u"qt_tabwidget_tabbar"_s})
        EXPECT_TRUE(byEnter.contains(kind)) << kind.toStdString();

    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    // Six digits fill the day, the month and half of the year: 01.02.19. Enter then must refuse
    // the date instead of moving on.
    UiHarness::type(ed->DBDateTimeEditEh1, u"010219"_s);
    UiHarness::key(ed->DBDateTimeEditEh1, Qt::Key_Return);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Неверная дата: 01.02.19"_s});
    EXPECT_TRUE(ed->DBDateTimeEditEh1->hasFocus());
    // Emptied before leaving, or the half-typed date would be reported again and take the answer
    // meant for the question about saving.
    ed->DBDateTimeEditEh1->clear();
    ui.boxes().push(box::discard);
    ed->exit();
}

// A birthplace longer than its field stops at the field's width with the width shown, and what
// the box shows is what is saved.
TEST_F(AnketRedTest, ABirthplaceLongerThanItsFieldIsStoppedInSight)
{
    TfAnket_red* ed = add();
    ed->RzPageControl1->setCurrentIndex(0);
    const QString longName = u"СЕЛО ИМЕНИ ДВАДЦАТИ ШЕСТИ БАКИНСКИХ КОМИССАРОВ ВЕРХНЕГО ПРИДНЕПРОВЬЯ"_s;
    // Hides a hint left from earlier, so that the one found visible below was raised by this text.
    QToolTip::hideText();
    UiHarness::setText(ed, u"RzEdit1_m"_s, longName);
    // The first 40 characters stay, the rest is cut; the hint names the same limit.
    EXPECT_EQ(ed->RzEdit1_m->text(), longName.left(40));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Поле заполнено. Длина поля: 40"_s);
}

// A department typed past its field stops at the field's width with the width shown.
TEST_F(AnketRedTest, ADepartmentLongerThanItsFieldIsStoppedInSight)
{
    TfAnket_red* ed = add();
    ed->RzPageControl1->setCurrentIndex(0);
    const QString fifty = u"ОТДЕЛ ГЛАВНОГО МЕХАНИКА И ЭНЕРГЕТИКА ЦЕХА НОМЕР 12"_s;
    // Guards the sample itself: exactly 50 characters fill the field, so the "3" typed after them
    // is the first one that does not fit.
    ASSERT_EQ(fifty.size(), 50);
    QToolTip::hideText();
    UiHarness::type(ed->Combo_otdel, fifty + u"3"_s);
    EXPECT_EQ(ed->Combo_otdel->currentText(), fifty);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Поле заполнено. Длина поля: 50"_s);
    // Emptied before leaving: a name this long, once in the list, is wider than the box.
    UiHarness::setText(ed, u"Combo_otdel"_s, QString());
    ui.boxes().push(box::discard);
    ed->exit();
    // The over-long name did not reach the book, because the box was empty when it was left.
    EXPECT_EQ(column(u"otdel.dbf"_s, u"name"_s), QStringList{u"БУХГАЛТЕРИЯ"_s});
}

// A birth date after today is refused as the box is left by Tab, the focus kept on it; today
// itself passes.
TEST_F(AnketRedTest, ABirthDateAfterTodayIsRefusedOnLeavingTheBox)
{
    setTodayForTests(QDate(2026, 12, 17));
    // Gives the real date back however the test ends, a failed assertion included; a fixed today
    // would otherwise leak into later tests.
    const auto back = qScopeGuard([] { setTodayForTests(QDate()); });
    TfAnket_red* ed = add();
    ed->RzPageControl1->setCurrentIndex(0);
    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    // Tomorrow by the fixed date of 17.12.2026, typed as bare digits. The pair 18 and 17 puts the
    // test right on the border between refused and accepted.
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"18122026"_s);
    UiHarness::keyOnFocus(ed, Qt::Key_Tab);
    // Settled before looking, so that the focus is judged after it has been put back on the box.
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Неверная дата: 18.12.2026"_s});
    EXPECT_EQ(ed->focusWidget(), ed->DBDateTimeEditEh1);

    ui.boxes().forgetShown();
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"17122026"_s);
    UiHarness::keyOnFocus(ed, Qt::Key_Tab);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    EXPECT_NE(ed->focusWidget(), ed->DBDateTimeEditEh1);
    ui.boxes().push(box::discard);
    ed->exit();
}

// A name written with Ё is the dictionary's name with Е: no question about it.
TEST_F(AnketRedTest, ANameWithYoIsInTheDictionaryWithYe)
{
    // Gives the dictionary the spelling with Е, while the first name ПЕТР is there from the
    // fixture. Both are then typed with Ё.
    fill(u"s_father.dbf"_s, {u"name"_s}, {{u"ФЕДОРОВНА"_s}});
    TfAnket_red* ed = add();
    fillRequired(ed);
    UiHarness::setText(ed, u"Edit_nam"_s, u"ПЁТР"_s);
    UiHarness::setText(ed, u"Edit_fat"_s, u"ФЁДОРОВНА"_s);
    UiHarness::setText(ed, u"Combo_udl"_s, u"ИНПАСПОРТ"_s);
    ed->Combo_udlChange();
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.01.2000"_s);
    // No answers are queued: a name not recognised would bring up the question about doubtful
    // values and break the comparison with an empty list.
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(spisok(13, u"father"_s), u"ФЁДОРОВНА"_s) << "stored as typed";
}

TEST_F(AnketRedTest, DocumentTypesLockBoxesAndDictionariesGrowByTheirButtons)
{
    TfAnket_red* ed = add();
    UiHarness::setText(ed, u"Combo_udl"_s, u"ЗГПАСПОРТ"_s);
    // Put in directly so that the handler finds something to clear: a series typed for one type
    // must not be saved under a type that has none.
    ed->Edit7->setText(u"12"_s);
    ed->Combo_udlChange();
    EXPECT_EQ(ed->Edit7->text(), QString());
    EXPECT_FALSE(ed->Edit7->isEnabled());
    UiHarness::setText(ed, u"Combo_udl"_s, u"ПАСПОРТ РОССИИ"_s);
    ed->Combo_udlChange();
    EXPECT_TRUE(ed->Edit7->isEnabled());
    // Opening the box again does not bring the old text back.
    EXPECT_EQ(ed->Edit7->text(), QString());
    UiHarness::setText(ed, u"Combo_udl"_s, u"ПРОПУСК"_s);
    ed->Combo_udlChange();
    EXPECT_EQ(ed->Edit6->text(), u"ПРОПУСК НА ЗАВОД"_s);
    EXPECT_TRUE(ed->Edit6->isEnabled()) << "a type outside the fund's list keeps its name open";
    // The button sits on the document page, so that page is shown for the click.
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::click(ed, u"RzRapidFireButton4"_s);
    ed->RzPageControl1->setCurrentIndex(0);
    EXPECT_EQ(ed->Combo_udl->currentText(), QString());
    EXPECT_EQ(ed->Edit6->text(), QString());
    EXPECT_TRUE(ed->Edit6->isEnabled());

    // The check box swaps the two ways of giving the birth date: ticked, it locks the date box and
    // opens the spin boxes; unticked, it locks the spin boxes again.
    ed->RzCheckBox1->click();
    EXPECT_FALSE(ed->DBDateTimeEditEh1->isEnabled());
    EXPECT_TRUE(ed->RzSpinEdit3->isEnabled());
    ed->RzCheckBox1->click();
    EXPECT_FALSE(ed->RzSpinEdit3->isEnabled());

    ui.boxes().forgetShown();
    // Three answers are for the adding buttons below and the fourth is for the wrong insurance
    // number at the end of the test.
    for (int i = 0; i < 4; ++i)
        ui.boxes().push(box::accept);
    UiHarness::click(ed, u"RzRapidFireButton23"_s);
    UiHarness::setText(ed, u"Edit_nam"_s, u"ПЕТР"_s);
    UiHarness::click(ed, u"RzRapidFireButton23"_s);
    UiHarness::setText(ed, u"RzEdit3_m"_s, u"КАЛУЖСКАЯ"_s);
    UiHarness::click(ed, u"RzRapidFireButton27"_s);
    // The three outcomes of an adding button: an empty box is refused, a name already present is
    // reported, a new one is added. The tables below confirm that only КАЛУЖСКАЯ was written.
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Имя не указано,\rдобавление невозможно."_s, u"Имя: ПЕТР\rУЖЕ ЕСТЬ в справочнике."_s,
                           u"Регион: КАЛУЖСКАЯ\rдобавлен в справочник."_s}));
    EXPECT_EQ(column(u"m_region.dbf"_s, u"name"_s), (QStringList{u"ТУЛЬСКАЯ"_s, u"КАЛУЖСКАЯ"_s}));
    EXPECT_EQ(column(u"s_name.dbf"_s, u"name"_s), QStringList{u"ПЕТР"_s});

    // Leaving the insurance number checks it.
    ui.boxes().forgetShown();
    UiHarness::setText(ed, u"MaskEdit1"_s, u"100-000-000 10"_s);
    ed->MaskEdit1Exit();
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Неправильный страховой номер!"_s});
    // With the right check digits leaving the box adds no message, so the count of texts stays at
    // 1.
    UiHarness::setText(ed, u"MaskEdit1"_s, u"100-000-000 09"_s);
    ed->MaskEdit1Exit();
    EXPECT_EQ(ui.boxes().texts().size(), 1);
}

TEST_F(AnketRedTest, TheAbbreviationSettingCarriesOverToTheNextEditor)
{
    TfAnket_red* ed = add();
    ed->registration->abbreviationSwitch()->click();
    // Read with true as the default, so false can only come from a value the click has written to
    // the ini file.
    EXPECT_FALSE(base.programIni().readBool(u"Memory"_s, u"Abbreviatura"_s, true));
    ui.boxes().push(box::discard);
    ed->exit();
    ed = add();
    // Asked of the other address block on purpose: the setting is shared by both, and the new
    // editor takes it from the ini file.
    EXPECT_FALSE(ed->actual->abbreviationSwitch()->isChecked());
    ui.boxes().push(box::discard);
    ed->exit();
}

// The country's picker and clearing button, placed before the page is first laid out, sit
// beside the country box once the page is shown; they and the address buttons under the block
// lie on the page clear of every other control of the page.
TEST_F(AnketRedTest, TheCountryAndAddressButtonsSitClearOfTheOtherControls)
{
    TfAnket_red* ed = add();
    ASSERT_NE(ed, nullptr);
    const std::tuple<AddressBlock*, QString, QString, QStringList> pages[] = {
        {ed->registration, u"RzRapidFireButton9"_s, u"RzRapidFireButton10"_s, {u"RzBitBtn3"_s, u"RzBitBtn7"_s}},
        {ed->actual, u"RzRapidFireButton11"_s, u"RzRapidFireButton12"_s, {u"RzBitBtn4"_s, u"RzBitBtn8"_s}}};
    for (const auto& [block, pick, clear, addressButtons] : pages) {
        QWidget* page = block->parentWidget();
        // Layout of a page is settled only once it is shown, so nothing is measured before this
        // and the settling after it.
        ed->RzPageControl1->setCurrentWidget(page);
        UiHarness::settle();
        // Controls may have different parents, and their own coordinates cannot be compared; here
        // each rectangle is turned into coordinates of the page.
        const auto onPage = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
        const QRect country = onPage(block->countryField());
        for (const QString& name : QStringList{pick, clear} + addressButtons) {
            const QWidget* button = UiHarness::control(ed, name);
            ASSERT_TRUE(button->isVisible()) << name.toStdString();
            const QRect rect = onPage(button);
            EXPECT_TRUE(page->rect().contains(rect)) << name.toStdString();
            // Only the picker and the clearing button share the line of the country box.
            // QRect::right() is the last column inside the rectangle, so "greater" already means
            // no overlap.
            if (!addressButtons.contains(name)) {
                EXPECT_EQ(rect.top(), country.top()) << name.toStdString();
                EXPECT_GT(rect.left(), country.right()) << name.toStdString();
            }
            // Leaves out the button itself, separate windows, hidden controls and the containers
            // the button lies in, since a container overlaps its own child by nature.
            for (const QWidget* other : page->findChildren<QWidget*>()) {
                if (other == button || other->isWindow() || !other->isVisible() || other->isAncestorOf(button))
                    continue;
                EXPECT_FALSE(rect.intersects(onPage(other)))
                    << name.toStdString() << " over " << other->objectName().toStdString() << " "
                    << other->metaObject()->className();
            }
        }
    }
    ui.boxes().push(box::discard);
    ed->exit();
}

// Each address page copies the other page's address, codes included, and clears its own.
TEST_F(AnketRedTest, TheAddressPagesCopyFromEachOtherAndClear)
{
    TfAnket_red* ed = add();
    ASSERT_NE(ed, nullptr);
    pickAddress(ed, *ed->registration, AddressLevel::Region, u"БАШ"_s);
    pickAddress(ed, *ed->registration, AddressLevel::City, u"УФА"_s);
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    UiHarness::setText(ed, u"Reg_flat"_s, u"14"_s);
    const AddressTexts registered = ed->registration->texts();
    const kladr::AddressCodes codes = ed->registration->codes;
    // Without a real code here the comparisons of codes below would pass on empty values and prove
    // nothing.
    ASSERT_FALSE(codes.city.isEmpty());
    // Shows the page and checks that the button belongs to it before clicking. A failed ASSERT
    // leaves only this lambda, so the test itself goes on.
    const auto press = [&](AddressBlock* block, const QString& name, const QString& caption) {
        ed->RzPageControl1->setCurrentWidget(block->parentWidget());
        auto* button = qobject_cast<QAbstractButton*>(UiHarness::control(ed, name));
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(button->parentWidget(), block->parentWidget()) << name.toStdString();
        EXPECT_EQ(button->text(), caption);
        UiHarness::click(ed, name);
    };

    press(ed->actual, u"RzBitBtn4"_s, u"Копировать из регистрации"_s);
    EXPECT_EQ(ed->actual->texts(), registered);
    EXPECT_EQ(ed->actual->codes, codes);

    // A different flat marks the actual address, so that when it is copied back, the 15 shows
    // which page it came from and that the old 14 is gone.
    UiHarness::setText(ed, u"Fakt_flat"_s, u"15"_s);
    press(ed->registration, u"RzBitBtn7"_s, u"Очистить адрес"_s);
    // Clearing has to empty the classifier codes along with the texts; codes left behind would
    // describe an address no longer shown.
    EXPECT_EQ(ed->registration->texts(), AddressTexts{});
    EXPECT_EQ(ed->registration->codes, kladr::AddressCodes{});
    EXPECT_EQ(ed->actual->codes, codes) << "the other page keeps its address";

    press(ed->registration, u"RzBitBtn3"_s, u"Копировать из фактического"_s);
    EXPECT_EQ(ed->registration->texts().flat, u"15"_s);
    EXPECT_EQ(ed->registration->codes, codes);

    press(ed->actual, u"RzBitBtn8"_s, u"Очистить адрес"_s);
    EXPECT_EQ(ed->actual->texts(), AddressTexts{});
    EXPECT_EQ(ed->actual->codes, kladr::AddressCodes{});
    // The registration keeps its city, so the earlier copy made an address of its own and clearing
    // one page does not reach the other.
    EXPECT_EQ(ed->registration->texts().city, registered.city);
    ui.boxes().push(box::discard);
    ed->exit();
}

} // namespace
} // namespace vorn::test::anket_red_test
