/*
 * Types employer details into their window, saves, and checks what reaches the "Rekviz" section of
 * the base's INI. Saving first runs the checks in a fixed order, and the first failure stops it
 * with a message and the focus on the field; otherwise the section is written in the order of
 * employerKeys(). The kind of employer decides which fields are open and which keys stay empty.
 * The tests start without that section, so whatever one needs stored beforehand it writes itself.
 */
#include "foundation/context/EmployerDetails.h"
#include "shell/employer/Rekviz.h"

#include "persons/AddressPanel.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WindowHost.h"
#include "refbooks/Kat_pl.h"
#include "tests/support/shell/TestBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::rekviz_test {
namespace {

using testing::UiHarness;

const QString kSection = u"Rekviz"_s;

// Adds to the base fixture a small set of payer categories, an empty starting point for the
// details, and helpers that fill a form good enough to be saved. A test then changes just the
// field it is about.
class RekvizTest : public testing::BaseFixture {
protected:
    RekvizTest()
    {
        // "НР" stands in two periods, to show that it is offered once, and "01" stands in period
        // 4, whose codes must not be offered.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s},
                  {{1, u"НР"_s, 1}, {2, u"ХО"_s, 3}, {3, u"НР"_s, 3}, {4, u"01"_s, 4}, {5, u"ФЛ"_s, 5}});
        // Without this the window would open on details the base already holds, and the tests of
        // defaults and of missing keys would prove nothing.
        EXPECT_TRUE(base.databaseIni().eraseSection(kSection));
    }

    TfRekviz* open() { return ui.open<TfRekviz>(); }

    static void set(TfRekviz* window, const QString& name, const QString& text)
    {
        UiHarness::setText(window, name, text);
    }

    // The default text separates a key that is absent from one stored empty: a comparison with an
    // empty string passes only if the key was really written. The cast lets a const helper call
    // databaseIni().
    QString stored(const QString& key) const
    {
        return const_cast<RekvizTest*>(this)->base.databaseIni().readString(kSection, key, u"<missing>"_s);
    }

    // The raw file, for what reading by key hides: blanks at the end of a value, and whether a
    // refused save touched anything at all. A file that cannot be opened gives an empty array.
    QByteArray databaseIniBytes() const
    {
        QFile file(const_cast<RekvizTest*>(this)->base.databaseIni().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What every kind must give to pass the checks: both names, codes, the head, the tariff.
    static void fillCommon(TfRekviz* w)
    {
        set(w, u"Edit_Reg_num"_s, u"087001000123"_s);
        set(w, u"Edit_INN"_s, u"7701234567"_s);
        set(w, u"Edit_OKATO"_s, u"45286555000"_s);
        set(w, u"Edit_OKVED"_s, u"511700"_s);
        set(w, u"Edit_Ruk1_dol"_s, u"директор"_s);
        set(w, u"Edit_Ruk1_fio"_s, u"Петров П.П."_s);
        set(w, u"Combo_kat_pl"_s, u"ХО"_s);
    }

    // Names are typed in small letters on purpose; the window turns them into capitals.
    static void fillOrganisation(TfRekviz* w)
    {
        fillCommon(w);
        set(w, u"Edit_Name"_s, u"ооо \"ромашка\""_s);
        set(w, u"Edit_NameK"_s, u"ромашка"_s);
    }

    static void fillEntrepreneur(TfRekviz* w)
    {
        // The kind comes first: the entrepreneur's fields are closed while an organisation is
        // chosen, and switching later would empty fields of the other kind. The insurance number
        // 123456789 64 has a right check number: the digits weighted 9 down to 1 sum to 165, and
        // 165 modulo 101 is 64.
        UiHarness::click(w, u"RzRadioGroup1_1"_s);
        fillCommon(w);
        set(w, u"Edit_Family_pred"_s, u"иванов"_s);
        set(w, u"Edit_Name_pred"_s, u"иван"_s);
        set(w, u"Edit_Father_pred"_s, u"иванович"_s);
        set(w, u"Edit_SNILS"_s, u"12345678964"_s);
    }

    void save(TfRekviz* w) { UiHarness::click(w, u"RzBitBtn2"_s); }
};

TEST_F(RekvizTest, AnOrganisationIsWrittenKeyByKeyInOrder)
{
    // With abbreviations on, the house, building and flat are stored with their prefixes.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Rekviz_Abbreviatura"_s, true));
    // A section stored in another order is written in the window's order.
    for (auto key = employerKeys().crbegin(); key != employerKeys().crend(); ++key)
        ASSERT_TRUE(base.databaseIni().writeString(kSection, *key, employerKeyDefault(*key)));
    // Confirms that the section now begins with the last key, so the order found after the save
    // cannot be left over from before.
    ASSERT_EQ(base.databaseIni().readSection(kSection).first(), u"Flat"_s);
    TfRekviz* w = open();
    fillOrganisation(w);
    // Control name and typed text. The mix of plain digits, small letters and ready prefixes shows
    // in one save how each value is converted.
    const QStringList typed[] = {
        {u"Edit_KPP"_s, u"770101001"_s},         {u"Edit_GNI"_s, u"7701"_s},
        {u"Edit_EGRYL"_s, u"1027700000001"_s},   {u"Edit_TFOMS"_s, u"45000123"_s},
        {u"Edit_OGRN"_s, u"1027700000002"_s},    {u"Edit_OKPO"_s, u"12345678"_s},
        {u"Edit_OKOPF"_s, u"65"_s},              {u"Edit_OKFS"_s, u"16"_s},
        {u"Combo_Org_pr_f"_s, u"Общество"_s},    {u"Edit_Tel"_s, u"(495) 123-45-67"_s},
        {u"Edit_Ruk1_2_dol"_s, u"зам"_s},        {u"Edit_Ruk1_2_fio"_s, u"Сидоров С.С."_s},
        {u"Edit_Ruk2_dol"_s, u"главбух"_s},      {u"Edit_Ruk2_fio"_s, u"Кузнецова К.К."_s},
        {u"Edit_Isp_dol"_s, u"кадровик"_s},      {u"Edit_Isp_fio"_s, u"Орлова О.О."_s},
        {u"Combo_Regress"_s, u"МАКСИМУМ"_s},     {u"Edit_Podr_nomer"_s, u"a12345"_s},
        {u"Edit_Podr_name"_s, u"филиал"_s},      {u"Reg_index"_s, u"101000"_s},
        {u"Reg_country"_s, u"россия"_s},         {u"Reg_region"_s, u"москва г"_s},
        {u"Reg_rayon"_s, u"р-н"_s},              {u"Reg_gorod"_s, u"город"_s},
        {u"Reg_punkt"_s, u"пункт"_s},            {u"Reg_street"_s, u"тверская ул"_s},
        {u"Reg_dom"_s, u"12"_s},                 {u"Reg_korp"_s, u"корп.2"_s},
        {u"Reg_flat"_s, u"офис 5"_s},
    };
    for (const QStringList& entry : typed)
        set(w, entry[0], entry[1]);
    save(w);

    // No box means that every check passed; if one did appear, its text is printed with the
    // failure.
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(openWindow<TfRekviz>(), nullptr);
    EXPECT_TRUE(windowHost()->menuEnabled());
    // Compared as one joined string, so a failure prints the whole order and not just the first
    // difference.
    EXPECT_EQ(base.databaseIni().readSection(kSection).join(u' ').toStdString(),
              employerKeys().join(u' ').toStdString());
    // Values stand in the order of employerKeys(), and the empty ones belong to the entrepreneur.
    // Conversions to note: "511700" becomes "51.17.00", "12" becomes "Д.12", "корп.2" gains no
    // second prefix, "офис 5" becomes "КВ.ОФИС 5", and "МАКСИМУМ" is stored as "М".
    const QStringList expected = {
        u"1"_s, u"087-001-000123"_s, u"ООО \"РОМАШКА\""_s, u"РОМАШКА"_s, {}, {}, {}, {}, {},
        u"7701234567"_s, u"770101001"_s, u"7701"_s, u"1027700000001"_s, {}, u"45000123"_s,
        u"1027700000002"_s, {}, u"45286555000"_s, u"51.17.00"_s, u"12345678"_s, u"65"_s, u"16"_s,
        u"Общество"_s, u"(495) 123-45-67"_s, u"ДИРЕКТОР"_s, u"ПЕТРОВ П.П."_s, u"ЗАМ"_s, u"СИДОРОВ С.С."_s,
        u"ГЛАВБУХ"_s, u"КУЗНЕЦОВА К.К."_s, u"КАДРОВИК"_s, u"ОРЛОВА О.О."_s, u"М"_s, u"ХО"_s, u"A12345"_s,
        u"ФИЛИАЛ"_s, u"101000"_s, u"РОССИЯ"_s, u"МОСКВА Г"_s, u"Р-Н"_s, u"ГОРОД"_s, u"ПУНКТ"_s,
        u"ТВЕРСКАЯ УЛ"_s, u"Д.12"_s, u"КОРП.2"_s, u"КВ.ОФИС 5"_s,
    };
    // Must hold before the loop, which uses one index for both lists; adding an employer key means
    // adding its value above at the same place.
    ASSERT_EQ(expected.size(), employerKeys().size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored(employerKeys()[i]), expected[i]) << employerKeys()[i].toStdString();
}

// The legal form is typed into its list up to its key's 40 characters, and the list says so.
TEST_F(RekvizTest, TheLegalFormStopsAtItsLengthWithTheHint)
{
    TfRekviz* w = open();
    const QString forty = u"Общество с ограниченной ответственностью"_s;
    ASSERT_EQ(forty.size(), 40);
    // Hides any hint left from earlier, so the one seen below was raised by this input.
    QToolTip::hideText();
    // The 41st character is dropped and the first 40 stay.
    UiHarness::setText(w, u"Combo_Org_pr_f"_s, forty + u"!"_s);
    EXPECT_EQ(UiHarness::text(w, u"Combo_Org_pr_f"_s), forty);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Поле заполнено. Длина поля: 40"_s);
}

TEST_F(RekvizTest, AnEntrepreneurTakesTheNameFromItsPartsAndLeavesTheOrganisationKeysEmpty)
{
    TfRekviz* w = open();
    fillEntrepreneur(w);
    set(w, u"Edit_Father_pred"_s, {}); // no patronymic: the name ends with a blank
    set(w, u"Edit_Year_birth"_s, u"1970"_s);
    set(w, u"Edit_EGRIP"_s, u"304770000000011"_s);
    set(w, u"Edit_OGRNIP"_s, u"304770000000012"_s);
    // These fields are closed for an entrepreneur: the two names are built from surname, first
    // name and patronymic, and the codes belong to organisations.
    for (const QString& closed : {u"Edit_Name"_s, u"Edit_NameK"_s, u"Edit_KPP"_s, u"Edit_EGRYL"_s, u"Edit_OGRN"_s})
        EXPECT_FALSE(UiHarness::control(w, closed)->isEnabled()) << closed.toStdString();
    save(w);

    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
    // "Regress" was not typed and is stored as "Р" from the default choice. The empty values must
    // be present as keys, because stored() returns other text for a missing one.
    const std::pair<QString, QString> expected[] = {
        {u"Tip"_s, u"2"_s},          {u"Name"_s, u"ИВАНОВ ИВАН"_s},   {u"NameK"_s, u"ИВАНОВ ИВАН"_s},
        {u"Family_pred"_s, u"ИВАНОВ"_s}, {u"Name_pred"_s, u"ИВАН"_s},   {u"Father_pred"_s, {}},
        {u"SNILS"_s, u"123-456-789 64"_s}, {u"Year_birth"_s, u"1970"_s}, {u"KPP"_s, {}},
        {u"EGRYL"_s, {}},            {u"OGRN"_s, {}},                  {u"EGRIP"_s, u"304770000000011"_s},
        {u"OGRNIP"_s, u"304770000000012"_s}, {u"Regress"_s, u"Р"_s},  {u"Dom"_s, {}},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key.toStdString();
    // The file keeps the blank that the empty patronymic leaves; reading an INI drops it.
    const QString file = decode(databaseIniBytes(), Codepage::Cp1251);
    // The name is the three parts joined by blanks: "ИВАНОВ", "ИВАН" and an empty patronymic give
    // "ИВАНОВ ИВАН" with one blank after it. The line breaks in the searched text pin that blank
    // to the end of the line.
    EXPECT_TRUE(file.contains(u"\r\nName=ИВАНОВ ИВАН \r\nNameK=ИВАНОВ ИВАН \r\n"_s)) << file.toStdString();
}

// What the window stores for what was typed, one save each.
TEST_F(RekvizTest, StoredFormsOfCodesYearAndAbbreviations)
{
    // One field and its typed text, whether abbreviations are on, and the key with the value it
    // should then hold.
    struct Case {
        QString field;
        QString typed;
        bool abbreviations;
        QString key;
        QString value;
    };
    // The activity code is cut into pairs of digits, as far as they were typed: "5117" gives
    // "51.17" and "51" stays. A year of 0 counts as none. A prefix is added just when the option
    // is on, the field is not empty and the prefix is not there yet.
    const Case cases[] = {
        {u"Edit_OKVED"_s, u"5117"_s, false, u"OKVED"_s, u"51.17"_s},
        {u"Edit_OKVED"_s, u"51"_s, false, u"OKVED"_s, u"51"_s},
        {u"Edit_OKVED"_s, u"511700"_s, false, u"OKVED"_s, u"51.17.00"_s},
        {u"Edit_Year_birth"_s, u"0"_s, false, u"Year_birth"_s, {}},
        {u"Edit_Year_birth"_s, {}, false, u"Year_birth"_s, {}},
        {u"Reg_dom"_s, u"12"_s, true, u"Dom"_s, u"Д.12"_s},
        {u"Reg_dom"_s, u"Д.12"_s, true, u"Dom"_s, u"Д.12"_s},
        {u"Reg_dom"_s, {}, true, u"Dom"_s, {}},
        {u"Reg_dom"_s, u"12"_s, false, u"Dom"_s, u"12"_s},
        {u"Reg_korp"_s, u"2"_s, true, u"Korp"_s, u"КОРП.2"_s},
        {u"Reg_flat"_s, u"14"_s, true, u"Flat"_s, u"КВ.14"_s},
        {u"Reg_flat"_s, u"кв.14"_s, true, u"Flat"_s, u"КВ.14"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.field + u' ' + c.typed).toStdString());
        // Each round opens on what the round before saved, so the form is filled again before the
        // field under test is typed.
        TfRekviz* w = open();
        fillEntrepreneur(w);
        w->RzPageControl1->setCurrentIndex(2);
        // A click toggles the box, so it is made only when the state differs from the wanted one.
        if (UiHarness::control<QCheckBox>(w, u"Save_abbr1"_s)->isChecked() != c.abbreviations)
            UiHarness::click(w, u"Save_abbr1"_s);
        set(w, c.field, c.typed);
        save(w);
        EXPECT_EQ(stored(c.key), c.value);
        // The default passed is the opposite of the expected value, so a setting that was not
        // written fails the check.
        EXPECT_EQ(base.programIni().readBool(u"Memory"_s, u"Rekviz_Abbreviatura"_s, !c.abbreviations), c.abbreviations);
        UiHarness::settle();
    }
}

// Each check stops the save at its field with its message and writes nothing; the checks
// run in order, so a window with several faults shows the first.
TEST_F(RekvizTest, EachCheckStopsTheSaveAtItsField)
{
    // A form complete for its kind is spoiled in one way; then come the message, the page that
    // must be in front and the control that must have the focus.
    struct Case {
        const char* name;
        bool entrepreneur;
        std::function<void(TfRekviz*)> spoil;
        QString message;
        int page;
        QString focus;
    };
    // Makes a spoiler that empties one field. The name is captured by copy, because the returned
    // function outlives the reference it was passed as.
    const auto blank = [](const QString& field) { return [field](TfRekviz* w) { set(w, field, {}); }; };
    // Near misses stand beside empty fields: a registration number of 11 digits instead of 12, and
    // check number 65 where 64 is right. The last case spoils the head's position on page 1 and
    // the INN on page 0, and the INN is reported because it is checked earlier.
    const Case cases[] = {
        {"no registration number", false, blank(u"Edit_Reg_num"_s), u"Регистрационный номер\rдолжен быть заполнен."_s, 0,
         u"Edit_Reg_num"_s},
        {"short registration number", false, [](TfRekviz* w) { set(w, u"Edit_Reg_num"_s, u"08700100012"_s); },
         u"Регистрационный номер\rзаполнен неверно."_s, 0, u"Edit_Reg_num"_s},
        {"no name", false, blank(u"Edit_Name"_s), u"Наименование\rдолжно быть заполнено."_s, 0, u"Edit_Name"_s},
        {"no surname", true, blank(u"Edit_Family_pred"_s), u"Фамилия\rдолжна быть заполнена."_s, 0,
         u"Edit_Family_pred"_s},
        {"no short name", false, blank(u"Edit_NameK"_s), u"Наименование краткое\rдолжно быть заполнено."_s, 0,
         u"Edit_NameK"_s},
        {"no first name", true, blank(u"Edit_Name_pred"_s), u"Имя\rдолжно быть заполнено."_s, 0, u"Edit_Name_pred"_s},
        {"no INN", false, blank(u"Edit_INN"_s), u"ИНН\rдолжно быть заполнено."_s, 0, u"Edit_INN"_s},
        {"no OKATO", true, blank(u"Edit_OKATO"_s), u"Код по ОКАТО\rдолжен быть заполнен."_s, 0, u"Edit_OKATO"_s},
        {"no OKVED", false, blank(u"Edit_OKVED"_s), u"Код по ОКВЭД\rдолжен быть заполнен."_s, 0, u"Edit_OKVED"_s},
        {"wrong insurance number", true, [](TfRekviz* w) { set(w, u"Edit_SNILS"_s, u"12345678965"_s); },
         u"Неправильный страховой номер!"_s, 0, u"Edit_SNILS"_s},
        {"insurance number without its last digit", true, [](TfRekviz* w) { set(w, u"Edit_SNILS"_s, u"1234567896"_s); },
         u"Неправильный страховой номер!"_s, 0, u"Edit_SNILS"_s},
        {"short subdivision", false, [](TfRekviz* w) { set(w, u"Edit_Podr_nomer"_s, u"12345"_s); },
         u"Номер подразделения\rдолжен содержать 6 знаков."_s, 0, u"Edit_Podr_nomer"_s},
        {"zero subdivision", false, [](TfRekviz* w) { set(w, u"Edit_Podr_nomer"_s, u"000000"_s); },
         u"Номер подразделения\rне должен быть равным нулю."_s, 0, u"Edit_Podr_nomer"_s},
        {"no head's position", false, blank(u"Edit_Ruk1_dol"_s), u"Должность руководителя\rдолжна быть заполнена."_s, 1,
         u"Edit_Ruk1_dol"_s},
        {"no head's name", true, blank(u"Edit_Ruk1_fio"_s),
         u"Фамилия и инициалы руководителя\rдолжны быть заполнены."_s, 1, u"Edit_Ruk1_fio"_s},
        {"no category", false, [](TfRekviz* w) { UiHarness::click(w, u"RzRapidFireButton16"_s); },
         u"Основная категория плательщика\rдолжна быть заполнена."_s, 0, u"Combo_kat_pl"_s},
        {"first of several", false,
         [](TfRekviz* w) {
             set(w, u"Edit_Ruk1_dol"_s, {});
             set(w, u"Edit_INN"_s, {});
         },
         u"ИНН\rдолжно быть заполнено."_s, 0, u"Edit_INN"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfRekviz* w = open();
        c.entrepreneur ? fillEntrepreneur(w) : fillOrganisation(w);
        c.spoil(w);
        // Taken after the fields are spoiled and before the save, so any difference found later
        // comes from the refused save itself.
        const QByteArray before = databaseIniBytes();
        ui.boxes().push(1);
        save(w);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        EXPECT_EQ(w->RzPageControl1->currentIndex(), c.page);
        // The page has to change before the field can take the focus, so this also covers faults
        // on a page that was not in front.
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(w, c.focus));
        EXPECT_EQ(databaseIniBytes(), before);
        EXPECT_EQ(openWindow<TfRekviz>(), w);
        // Clears the record of boxes, so the next case cannot pass on this one's message. The
        // window is then left without saving, and the next case starts from a missing section
        // again.
        ui.boxes().forgetShown();
        UiHarness::click(w, u"RzBitBtn1"_s);
        UiHarness::settle();
    }
}

TEST_F(RekvizTest, AMissingSectionOpensAnOrganisationWithTheDefaults)
{
    // Removes the stored option, so that the unticked box seen below is the default and not a
    // remembered choice.
    ASSERT_TRUE(base.programIni().deleteKey(u"Memory"_s, u"Rekviz_Abbreviatura"_s));
    TfRekviz* w = open();
    EXPECT_TRUE(w->RzRadioGroup1->button(0)->isChecked());
    EXPECT_EQ(w->Edit_Reg_num->maskedText(), u"000-000-000000"_s);
    EXPECT_EQ(w->Combo_Regress->currentText(), u"РЕГРЕСС"_s);
    // No category is preselected, unlike the tariff, so an organisation cannot be saved until one
    // is chosen.
    EXPECT_EQ(w->Combo_kat_pl->currentIndex(), -1);
    EXPECT_EQ(w->RzPageControl1->currentIndex(), 0);
    EXPECT_FALSE(w->Save_abbr1->isChecked());
    // The fields of the entrepreneur are closed, since the window opens on an organisation when
    // nothing is stored.
    for (const QString& closed : {u"Edit_Family_pred"_s, u"Edit_Name_pred"_s, u"Edit_Father_pred"_s, u"Edit_EGRIP"_s,
                                  u"Edit_OGRNIP"_s, u"Edit_SNILS"_s, u"Edit_Year_birth"_s})
        EXPECT_FALSE(UiHarness::control(w, closed)->isEnabled()) << closed.toStdString();
    EXPECT_FALSE(windowHost()->menuEnabled());
    // Leaving writes nothing and asks nothing.
    UiHarness::click(w, u"RzBitBtn1"_s);
    // Neither opening nor leaving may create the section; only a save does.
    EXPECT_FALSE(base.databaseIni().sectionExists(kSection));
    EXPECT_TRUE(windowHost()->menuEnabled());
}

TEST_F(RekvizTest, TheAddressFieldsAreCaptionedTopToBottom)
{
    TfRekviz* w = open();
    QList<QLabel*> labels = w->Reg->findChildren<QLabel*>();
    // The order in which child widgets are found need not be their order on screen, so the labels
    // are sorted by their vertical position before the captions are joined.
    std::ranges::sort(labels, {}, [](const QLabel* l) { return l->y(); });
    QStringList captions;
    for (const QLabel* label : labels)
        captions << label->text();
    EXPECT_EQ(captions.join(u'|').toStdString(),
              "Индекс:|Страна:|Регион:|Район:|Город:|Населенный пункт:|Улица:|Дом:|Корпус:|Квартира:");
    UiHarness::click(w, u"RzBitBtn1"_s);
}

// A stored entrepreneur opens as one: its own keys shown, the organisation's shown and saved
// empty; a tariff sign other than the two codes chooses nothing and stops the save.
TEST_F(RekvizTest, AStoredEntrepreneurOpensAsOneAndKeepsOnlyItsOwnKeys)
{
    // Awkward stored data: a kind of "3", organisation codes left in an entrepreneur's section,
    // and a tariff sign "X" that is no known code.
    const std::pair<QString, QString> keys[] = {
        {u"Tip"_s, u"3"_s},          {u"Reg_num"_s, u"087-001-000123"_s}, {u"Name"_s, u"СТАРОЕ"_s},
        {u"Family_pred"_s, u"ИВАНОВ"_s}, {u"Name_pred"_s, u"ИВАН"_s},     {u"SNILS"_s, u"123-456-789 64"_s},
        {u"Year_birth"_s, u"1970"_s}, {u"KPP"_s, u"770101001"_s},         {u"OGRN"_s, u"1027700000002"_s},
        {u"EGRYL"_s, u"1"_s},        {u"OKVED"_s, u"51.17"_s},            {u"Regress"_s, u"X"_s},
        {u"Osn_kat_pl"_s, u"ФЛ"_s},  {u"Dom"_s, u"Д.5"_s},
    };
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(base.databaseIni().writeString(kSection, key, value));
    TfRekviz* w = open();
    EXPECT_TRUE(w->RzRadioGroup1->button(1)->isChecked());
    // The stored name is shown as it is, although the surname and first name beside it differ:
    // opening does not rebuild it from its parts.
    EXPECT_EQ(UiHarness::text(w, u"Edit_Name"_s), u"СТАРОЕ"_s);
    EXPECT_FALSE(UiHarness::control(w, u"Edit_Name"_s)->isEnabled());
    EXPECT_EQ(w->Edit_SNILS->maskedText(), u"123-456-789 64"_s);
    // The mask shows the last pair of the code as two blanks when only four digits are stored;
    // saving gives "51.17" again without the open dot.
    EXPECT_EQ(w->Edit_OKVED->maskedText(), u"51.17.  "_s);
    EXPECT_EQ(UiHarness::text(w, u"Edit_Year_birth"_s), u"1970"_s);
    EXPECT_EQ(UiHarness::text(w, u"Reg_dom"_s), u"Д.5"_s);
    for (const QString& emptied : {u"Edit_KPP"_s, u"Edit_OGRN"_s, u"Edit_EGRYL"_s})
        EXPECT_EQ(UiHarness::text(w, emptied), QString()) << emptied.toStdString();
    // An unknown sign selects nothing instead of falling back to the default, so the user has to
    // decide.
    EXPECT_EQ(w->Combo_Regress->currentIndex(), -1);

    set(w, u"Edit_INN"_s, u"7701234567"_s);
    set(w, u"Edit_OKATO"_s, u"45286555000"_s);
    set(w, u"Edit_Ruk1_dol"_s, u"ИП"_s);
    set(w, u"Edit_Ruk1_fio"_s, u"ИВАНОВ И."_s);
    // Everything else required is filled by now, so the one box is about the tariff.
    ui.boxes().push(1);
    save(w);
    EXPECT_EQ(ui.boxes().lastText(), u"Право на регресс\rдолжно быть заполнено."_s);
    EXPECT_EQ(QApplication::focusWidget(), w->Combo_Regress);
    set(w, u"Combo_Regress"_s, u"РЕГРЕСС"_s);
    // Abbreviations are switched on to show that the stored "Д.5" does not get a second prefix.
    w->Save_abbr1->setChecked(true);
    save(w);
    // The kind comes back as "2" although "3" was read, and the organisation codes are overwritten
    // with empty values. The name stays, as no part of it was edited.
    const std::pair<QString, QString> saved[] = {
        {u"Tip"_s, u"2"_s}, {u"Name"_s, u"СТАРОЕ"_s}, {u"KPP"_s, {}},       {u"OGRN"_s, {}},
        {u"EGRYL"_s, {}},   {u"Regress"_s, u"Р"_s},   {u"OKVED"_s, u"51.17"_s}, {u"Osn_kat_pl"_s, u"ФЛ"_s},
        {u"Dom"_s, u"Д.5"_s},
    };
    for (const auto& [key, value] : saved)
        EXPECT_EQ(stored(key), value) << key.toStdString();
}

TEST_F(RekvizTest, SwitchingTheKindEmptiesTheFieldsOfTheOtherKind)
{
    TfRekviz* w = open();
    fillOrganisation(w);
    set(w, u"Edit_KPP"_s, u"770101001"_s);
    set(w, u"Edit_OGRN"_s, u"1027700000002"_s);
    set(w, u"Edit_EGRYL"_s, u"1027700000001"_s);
    // Turns the filled organisation into an entrepreneur. The organisation codes typed above are
    // lost in the process, and the last switch does not bring them back.
    UiHarness::click(w, u"RzRadioGroup1_1"_s);
    // The names stay until a part of the entrepreneur's name is left.
    EXPECT_EQ(UiHarness::text(w, u"Edit_Name"_s), u"ООО \"РОМАШКА\""_s);
    set(w, u"Edit_Family_pred"_s, u"ПЕТРОВ"_s);
    set(w, u"Edit_SNILS"_s, u"12345678964"_s);
    set(w, u"Edit_Year_birth"_s, u"1980"_s);
    set(w, u"Edit_Name_pred"_s, u"П"_s);
    // The short name was rebuilt when the surname was left: "ПЕТРОВ", a blank, no first name, a
    // blank, no patronymic. The first name "П" is missing because its field has not been left yet.
    EXPECT_EQ(UiHarness::text(w, u"Edit_NameK"_s), u"ПЕТРОВ  "_s);
    // Back to an organisation: now the entrepreneur's fields are emptied and closed, and the two
    // names can be typed again.
    UiHarness::click(w, u"RzRadioGroup1_0"_s);
    for (const QString& name : {u"Edit_KPP"_s, u"Edit_OGRN"_s, u"Edit_EGRYL"_s, u"Edit_Family_pred"_s,
                                u"Edit_Name_pred"_s, u"Edit_Year_birth"_s})
        EXPECT_EQ(UiHarness::text(w, name), QString()) << name.toStdString();
    EXPECT_TRUE(w->Edit_SNILS->isEmpty());
    EXPECT_TRUE(UiHarness::control(w, u"Edit_KPP"_s)->isEnabled());
    EXPECT_TRUE(UiHarness::control(w, u"Edit_Name"_s)->isEnabled());
    set(w, u"Edit_Name"_s, u"ЗАО"_s);
    save(w);
    EXPECT_EQ(stored(u"Tip"_s), u"1"_s);
    // An empty value and not the missing mark, so the key is written even for the kind that does
    // not use it.
    EXPECT_EQ(stored(u"SNILS"_s), QString());
    // The full name was typed anew, but the short one still holds what the surname made of it;
    // reading the INI drops its closing blanks.
    EXPECT_EQ(stored(u"NameK"_s), u"ПЕТРОВ"_s);
}

// The list offers each code of the groups up to 2009 and of the 2010 forms once, never those
// of the calculations; the book opens on the 2002-2009 group, may be switched, and fills it.
TEST_F(RekvizTest, TheCategoryComesFromTheListOrFromTheBook)
{
    // The expected list is worked out from the table itself, so it holds for the categories the
    // base brings along as well as for the rows added in the constructor.
    const QStringList codes = base.column(u"kat_pl.dbf"_s, u"kod_kat"_s);
    const QStringList groups = base.column(u"kat_pl.dbf"_s, u"period"_s);
    QStringList expected;
    for (qsizetype i = 0; i < codes.size(); ++i)
        if (groups[i].trimmed() != u"4"_s && !expected.contains(codes[i]))
            expected << codes[i];
    // Both lists are sorted before they are compared: the test is about which codes are offered,
    // not about their order.
    expected.sort();
    // Guards against an empty proof: the table must hold codes to offer, and "01" of period 4 must
    // have been left out.
    ASSERT_TRUE(expected.contains(u"ХО"_s) && expected.contains(u"ФЛ"_s) && !expected.contains(u"01"_s));

    TfRekviz* w = open();
    QStringList offered;
    for (int i = 0; i < w->Combo_kat_pl->count(); ++i)
        offered << w->Combo_kat_pl->itemText(i);
    offered.sort();
    EXPECT_EQ(offered, expected);

    UiHarness::click(w, u"RzRapidFireButton15"_s);
    auto* book = openWindow<TfKat_pl>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->RzComboBox1->currentIndex(), 2);
    EXPECT_TRUE(book->RzComboBox1->isEnabled());
    EXPECT_EQ(book->PickDopTarif, 0);
    // Changes the group by the text of its fifth entry, which shows that the preset group does not
    // bind the user.
    UiHarness::setText(book, u"RzComboBox1"_s, book->RzComboBox1->itemText(4));
    // The code is read before the pick, because the book closes with it and its grid cannot be
    // asked afterwards.
    const QString picked = UiHarness::gridRow(*book->DBGridEh1, 0).value(0);
    UiHarness::click(book, u"RzBitBtn9"_s);
    EXPECT_EQ(openWindow<TfKat_pl>(), nullptr);
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(w->Combo_kat_pl->currentText(), picked);
    // The second button empties the category again, which is also how the check for a missing
    // category is provoked above.
    UiHarness::click(w, u"RzRapidFireButton16"_s);
    EXPECT_EQ(w->Combo_kat_pl->currentText(), QString());
}

// The category's "..." and "X" are reached by the mouse only: Tab round the first page never
// stops on them.
TEST_F(RekvizTest, TabGoesRoundThePageWithoutStoppingOnThePickButtons)
{
    TfRekviz* w = open();
    w->Edit_Reg_num->setFocus();
    QStringList stops;
    // Collects the control that has the focus after each Tab, until the starting field comes round
    // again. The limit of 60 presses ends the loop if the focus never returns.
    for (int press = 0; press < 60 && (stops.isEmpty() || stops.constLast() != u"Edit_Reg_num"_s); ++press)
        stops << UiHarness::keyOnFocus(w, Qt::Key_Tab)->objectName();
    // The round must be complete, or the absence of the two buttons would prove nothing.
    EXPECT_EQ(stops.constLast(), u"Edit_Reg_num"_s);
    // The category itself must be among the stops, so the buttons beside it are skipped and not
    // their whole group.
    EXPECT_TRUE(stops.contains(u"Combo_kat_pl"_s));
    EXPECT_FALSE(stops.contains(u"RzRapidFireButton15"_s)) << stops.join(u' ').toStdString();
    EXPECT_FALSE(stops.contains(u"RzRapidFireButton16"_s)) << stops.join(u' ').toStdString();
}

} // namespace
} // namespace vorn::rekviz_test
