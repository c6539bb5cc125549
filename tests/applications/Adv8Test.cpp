/*
 * Drives the АДВ-8 list and its record editor through their own controls, then reads the DBF
 * tables back to see what was written. A test first fills the tables in SetUp, then opens the
 * list, and only then an editor, because openEditor presses the buttons of the open list. The
 * state they share is the two records of SetUp and the counter num_adv8 in num.dbf: a new record
 * lands behind those two and takes the next number, while a refused, dropped or changed one leaves
 * the counter alone. Answers to message boxes are queued before the click that raises the boxes.
 */
#include "ApplicationFixture.h"
#include "PersonEditorSupport.h"

#include "applications/Adv8.h"
#include "applications/Adv8_red.h"
#include "persons/IdentityDocumentPage.h"
#include "persons/AddressPanel.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn::test::adv8_test {
namespace {

using kladr::AddressLevel;
using testing::UiHarness;

// Expected both for a complete number with a wrong ending and for one typed only in part; an empty
// number raises no message.
const QString kWrongSnils = u"Неправильный страховой номер!"_s;
// Only the beginning of the question. A line for each doubtful field follows, such as "- Имя\r",
// and then "не содержатся", so the tests compare with startsWith after adding these parts.
const QString kQuestion = u"Внимание!\rУказанные данные по полям:\r"_s;

// The death records of АНДРЕЕВ 5 (marked) and ИВАНОВ 7 (SNILS 123-456-789 64); the counter
// num_adv8 at 40; four kinds of documents (of groups A and B, and two of neither); the
// dictionaries hold ПЕТР, ПЕТРОВИЧ and ТУЛА; the address classifier of two regions.
class Adv8Test : public ApplicationWindowFixture {
protected:
    // The two records made here fill rows 0 and 1 of adv8.dbf, and the tests count on it: they
    // read the record they add as row 2. One more record here would shift each value(2) and the
    // row counts of 2 and 3 below.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        base.fill(u"num.dbf"_s, {u"num_adv8"_s}, {{40}});
        fillPersonDictionaries(base);
        rows.death(5, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s, {{u"check"_s, true}});
        rows.death(7, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"123-456-789 64"_s,
                   {{u"d_dead"_s, QDate(2010, 12, 1)}, {u"n_akt"_s, u"77"_s}, {u"r_street"_s, u"ЛЕСНАЯ"_s}});
    }

    // Keeps the window in `list`, which is null until then. openEditor and the tests reach the
    // list through that member, so this call has to come first.
    TfAdv8* openList()
    {
        list = ui.open<TfAdv8>();
        return list;
    }

    // "Добавить" (mode 0) or "Изменить" (mode 1) of the list.
    TfAdv8_red* openEditor(int mode = 0)
    {
        // The change button opens the record the list stands on, so with mode 1 the position of
        // the list decides which record is edited.
        UiHarness::click(list, mode == 0 ? u"RzBitBtn2"_s : u"RzBitBtn3"_s);
        UiHarness::settle();
        // Null when no editor is open, which is why the callers assert on the result before they
        // use it.
        return openWindow<TfAdv8_red>();
    }

    // What a record needs to be saved, with no question asked.
    static void enterValid(TfAdv8_red* ed)
    {
        // ПЕТР is in the dictionaries and 1950 is not before 1930, so the dictionary question
        // stays away. The insurance number, the patronymic and the document page are left as they
        // are: with no kind of document chosen, the number "0" of a new record passes.
        UiHarness::setText(ed, u"Edit_fam"_s, u"ПЕТРОВ"_s);
        UiHarness::setText(ed, u"Edit_nam"_s, u"ПЕТР"_s);
        UiHarness::setText(ed, u"RzComboBox1"_s, u"МУЖСКОЙ"_s);
        UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"01.02.1950"_s);
        UiHarness::setText(ed, u"RzComboBox6"_s, u"СТАНДАРТНОЕ"_s);
        UiHarness::setText(ed, u"DBDateTimeEditEh4"_s, u"10.01.2011"_s);
        UiHarness::setText(ed, u"RzEdit1"_s, u"123"_s);
        UiHarness::setText(ed, u"DBDateTimeEditEh5"_s, u"12.01.2011"_s);
    }

    static void kind(TfAdv8_red* ed, const QString& kod)
    {
        // The document page comes to the front before the kind is set, and it stays there. A test
        // that goes on with another page has to turn back itself.
        ed->RzPageControl1->setCurrentIndex(1);
        UiHarness::setText(ed, u"Combo_udl"_s, kod);
    }

    // "Сохранить"; the boxes shown, answered as given.
    QStringList save(TfAdv8_red* ed, QList<int> answers = {}) { return clickSave(ui, ed, answers); }

    // Joins the fields of a row with bars, so one literal checks the whole row in the order of
    // `fields`. An empty field leaves two bars side by side: "Д.5||КВ.17" is a house, no building
    // and a flat.
    QStringList records(const QStringList& fields) const
    {
        QStringList out;
        for (const QStringList& row : rows.rows(u"adv8.dbf"_s, fields))
            out << row.join(u'|');
        return out;
    }
    QString counter() const { return base.column(u"num.dbf"_s, u"num_adv8"_s).value(0); }
    QString saved(const QString& field) const { return base.column(u"adv8.dbf"_s, field).value(2, u"<none>"_s); }

    TfAdv8* list = nullptr;
};

// Follows one record from the blank editor through its first save to a later change. The first
// save has to move the counter from 40 to 41, and the change has to leave the counter, the
// record's number and the count of three rows as they are.
TEST_F(Adv8Test, ANewRecordKeepsItsOwnPersonDataAndTakesTheNextNumberWhenSaved)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 0);
    EXPECT_EQ(ed->focusWidget(), ed->Edit_fam);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh3"_s), u"15.03.2011"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Nomer"_s), u"0"_s);
    // Compared with the field's own empty text, so the check does not depend on which characters
    // the blank mask shows.
    EXPECT_EQ(ed->MaskEdit1->maskedText(), ed->MaskEdit1->emptyText());
    EXPECT_EQ(UiHarness::text(ed, u"RzComboBox1"_s), QString());
    EXPECT_TRUE(ed->registration->abbreviationSwitch()->isChecked());

    enterValid(ed);
    ed->MaskEdit1->setMaskedText(u"112-233-445 95"_s);
    UiHarness::setText(ed, u"Edit_fat"_s, u"ПЕТРОВИЧ"_s);
    UiHarness::setText(ed, u"RzEdit1_m"_s, u"ТУЛА"_s);
    kind(ed, u"ПАСПОРТ"_s);
    // Choosing the kind by its short name fills in the full one. Both are stored, the short name
    // in tip_dok and the full one in naimen_dok, as the row below shows.
    EXPECT_EQ(UiHarness::text(ed, u"Edit6"_s), u"ПАСПОРТ ГРАЖДАНИНА СССР"_s);
    UiHarness::setText(ed, u"Edit7"_s, u"IV"_s);
    UiHarness::setText(ed, u"Edit8"_s, u"ЖА"_s);
    UiHarness::setText(ed, u"Nomer"_s, u"654321"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.02.1975"_s);
    UiHarness::setText(ed, u"Edit10"_s, u"ОВД"_s);
    ed->RzPageControl1->setCurrentIndex(2);
    EXPECT_EQ(ed->focusWidget(), ed->registration->indexField());
    UiHarness::setText(ed, u"Reg_country"_s, u"РОССИЯ"_s);
    // The abbreviation switch is on, so the bare "5" is stored as "Д.5", while "КВ.17", typed with
    // its prefix, is stored unchanged. The classifier test below shows the other case, where the
    // switch is off and "5" stays "5".
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    UiHarness::setText(ed, u"Reg_flat"_s, u"КВ.17"_s);
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(openWindow<TfAdv8_red>(), nullptr);

    const QStringList fields = {u"num_doc"_s, u"check"_s,    u"snils"_s,  u"family"_s,  u"father"_s,  u"pol"_s,
                                u"d_birth"_s, u"osob_d_b"_s, u"d_b_y"_s,  u"tip_rogd"_s, u"punkt"_s,  u"d_zapol"_s,
                                u"d_dead"_s,  u"n_akt"_s,    u"d_akt"_s,  u"tip_dok"_s, u"naimen_dok"_s,
                                u"ser1"_s,    u"ser2"_s,     u"nomer"_s,  u"d_vid"_s,   u"kem_vid"_s,
                                u"r_country"_s, u"r_dom"_s,  u"r_korp"_s, u"r_flat"_s};
    EXPECT_EQ(records(fields).value(2),
              u"41|false|112-233-445 95|ПЕТРОВ|ПЕТРОВИЧ|МУЖСКОЙ|1950-02-01|false|0|СТАНДАРТНОЕ|ТУЛА|2011-03-15|"
              u"2011-01-10|123|2011-01-12|ПАСПОРТ|ПАСПОРТ ГРАЖДАНИНА СССР|IV|ЖА|654321|1975-02-01|ОВД|РОССИЯ|Д.5||"
              u"КВ.17"_s);
    EXPECT_EQ(counter(), u"41"_s);
    // The change below depends on this position: openEditor(1) opens the current record, which
    // must be number 41 and not one of the two set up before.
    EXPECT_EQ(list->Dbf_adv8->asInteger(u"num_doc"_s), 41) << "the list stands on the saved record";

    // Edited, the record shows what it holds and keeps its number; the prefixes stay single.
    ed = openEditor(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->MaskEdit1->maskedText(), u"112-233-445 95"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit7"_s), u"IV"_s);
    EXPECT_FALSE(ed->document->Edit6->isEnabled());
    // The editor loads the house with its prefix already on it. Saving it again must give "Д.5"
    // once more and not a second "Д." in front.
    EXPECT_EQ(UiHarness::text(ed, u"Reg_dom"_s), u"Д.5"_s);
    EXPECT_EQ(UiHarness::text(ed, u"RzEdit1"_s), u"123"_s);
    UiHarness::setText(ed, u"RzEdit1"_s, u"124"_s);
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(records({u"num_doc"_s, u"n_akt"_s, u"r_dom"_s}).value(2), u"41|124|Д.5"_s);
    EXPECT_EQ(records({u"num_doc"_s}).size(), 3);
    EXPECT_EQ(counter(), u"41"_s) << "a change takes no number";
    list->leave();
}

// Each check in its order: its message, the page brought to the front and the control
// focused, nothing written and no number taken; each fault mended, the next check speaks.
TEST_F(Adv8Test, TheChecksStopTheSaveInTheirOrderWithTheCounterUnchanged)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    // Builds the action that mends one control. The name and the text are captured by value,
    // because the action runs in the loop long after this call has returned.
    const auto set = [ed](const QString& name, const QString& text) {
        return [ed, name, text] { UiHarness::setText(ed, name, text); };
    };
    // The first nine digits weighted from 9 down to 1 give 9+8+14+12+15+12+12+8+5 = 95, so the
    // ending 95 is right and 96 is refused. ИВАНОВ's number shows the larger case: the sum is 165,
    // and 165 - 101 = 64.
    ed->MaskEdit1->setMaskedText(u"112-233-445 96"_s);
    // Ticks the special birth date with its year still 0. The birth date is therefore refused
    // twice: first at the special parts, and again at the ordinary date once the tick is taken
    // off.
    UiHarness::click(ed, u"RzCheckBox1"_s);
    // A new record comes with this date filled in, so it has to be emptied for its check to speak.
    UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, QString());
    kind(ed, u"ПАСПОРТ"_s);
    // The save starts from the address page, so the first refusal has to turn back to page 0 by
    // itself to pass.
    ed->RzPageControl1->setCurrentIndex(2);
    // One refused save: the message, the page and the control it must lead to, and the action that
    // removes this one fault.
    struct Step {
        QString message;
        int page;
        QString focus;
        std::function<void()> mend;
    };
    // The order of the entries is the order of the checks, and each entry relies on the mends of
    // those before it. Moving one breaks the chain: the save would stop at a fault that the list
    // expects elsewhere.
    const Step steps[] = {
        {kWrongSnils, 0, u"MaskEdit1"_s, [ed] { ed->MaskEdit1->setMaskedText(u"112-2"_s); }},
        {kWrongSnils, 0, u"MaskEdit1"_s, [ed] { ed->MaskEdit1->setMaskedText(u"112-233-445 95"_s); }},
        {u"Фамилия должна быть указана."_s, 0, u"Edit_fam"_s, set(u"Edit_fam"_s, u"ПЕТРОВ"_s)},
        {u"Имя должно быть указано."_s, 0, u"Edit_nam"_s, set(u"Edit_nam"_s, u"ПЕТР"_s)},
        {u"Пол должен быть указан."_s, 0, u"RzComboBox1"_s, set(u"RzComboBox1"_s, u"ЖЕНСКИЙ"_s)},
        {u"Дата рождения должна быть указана."_s, 0, u"RzSpinEdit1"_s,
         [ed] { UiHarness::click(ed, u"RzCheckBox1"_s); }},
        {u"Дата рождения должна быть указана."_s, 0, u"DBDateTimeEditEh1"_s,
         set(u"DBDateTimeEditEh1"_s, u"01.02.1950"_s)},
        {u"Тип места рождения должен быть указан."_s, 0, u"RzComboBox6"_s, set(u"RzComboBox6"_s, u"ОСОБОЕ"_s)},
        {u"Дата заполнения должна быть указана."_s, 0, u"DBDateTimeEditEh3"_s,
         set(u"DBDateTimeEditEh3"_s, u"14.03.2011"_s)},
        {u"Дата документа должна быть указана."_s, 1, u"DBDateTimeEditEh2"_s,
         set(u"DBDateTimeEditEh2"_s, u"01.02.1975"_s)},
        {u"Первая часть серии должна быть указана."_s, 1, u"Edit7"_s, set(u"Edit7"_s, u"IV"_s)},
        {u"Вторая часть серии должна быть указана."_s, 1, u"Edit8"_s, set(u"Edit8"_s, u"ЖА"_s)},
        {u"Номер должен быть указан."_s, 1, u"Nomer"_s,
         [ed] {
             // With ПАСПОРТ the untouched number "0" has just been refused as missing. Instead of
             // giving one, this step changes the kind and empties the second series part and the
             // number. The next refusal must then be the second part, with no demand for the
             // first, which this kind does not use; after it comes the number, now empty.
             kind(ed, u"ВОЕННЫЙ БИЛЕТ"_s);
             UiHarness::setText(ed, u"Edit8"_s, QString());
             UiHarness::setText(ed, u"Nomer"_s, QString());
         }},
        {u"Вторая часть серии должна быть указана."_s, 1, u"Edit8"_s, set(u"Edit8"_s, u"НК"_s)},
        {u"Номер должен быть указан."_s, 1, u"Nomer"_s, set(u"Nomer"_s, u"7"_s)},
        {u"Дата смерти должна быть указана."_s, 0, u"DBDateTimeEditEh4"_s,
         set(u"DBDateTimeEditEh4"_s, u"10.01.2011"_s)},
        {u"Номер акта о смерти должен быть указан."_s, 0, u"RzEdit1"_s, set(u"RzEdit1"_s, u"123"_s)},
        {u"Дата акта о смерти должна быть указана."_s, 0, u"DBDateTimeEditEh5"_s,
         set(u"DBDateTimeEditEh5"_s, u"12.01.2011"_s)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.focus.toStdString() + " " + step.message.toStdString());
        // The queued answer closes the message box. The list returned holds the boxes of this
        // save, so a second message after the first would fail the comparison too.
        EXPECT_EQ(save(ed, {box::accept}), QStringList{step.message});
        EXPECT_EQ(ed->RzPageControl1->currentIndex(), step.page);
        // With no focused control the name is empty, so the step fails with a readable difference
        // instead of following a null pointer.
        EXPECT_EQ(ed->focusWidget() ? ed->focusWidget()->objectName() : QString(), step.focus);
        EXPECT_EQ(openWindow<TfAdv8_red>(), ed) << "the editor stays open";
        EXPECT_EQ(counter(), u"40"_s);
        EXPECT_EQ(base.column(u"adv8.dbf"_s, u"num_doc"_s).size(), 2);
        // Runs after the expectations, so that they see the editor just as the refused save left
        // it.
        step.mend();
    }
    EXPECT_EQ(save(ed), QStringList());
    // Row 2 shows the last values given on the way. ser1 is empty between its bars although "IV"
    // was typed for the passport, because the change of kind cleared it.
    EXPECT_EQ(records({u"num_doc"_s, u"pol"_s, u"tip_rogd"_s, u"d_zapol"_s, u"tip_dok"_s, u"ser1"_s, u"ser2"_s,
                       u"nomer"_s})
                  .value(2),
              u"41|ЖЕНСКИЙ|ОСОБОЕ|2011-03-14|ВОЕННЫЙ БИЛЕТ||НК|7"_s);
}

// The edge cases of the data: what an empty insurance number, an empty number and the special
// birth date store, how the kinds lock the first series part.
TEST_F(Adv8Test, StoresTheEdgeCasesOfNumberKindAndSpecialBirthDate)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    enterValid(ed);
    // Goes through three kinds to show that the lock is not just a display matter: "IV" is lost
    // when ВОЕННЫЙ БИЛЕТ is chosen, and ВИД НА ЖИТЕЛЬ opens the field again without bringing the
    // old value back.
    kind(ed, u"ПАСПОРТ"_s);
    UiHarness::setText(ed, u"Edit7"_s, u"IV"_s);
    kind(ed, u"ВОЕННЫЙ БИЛЕТ"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit7"_s), QString()) << "group B empties the first part at once";
    EXPECT_FALSE(ed->document->Edit7->isEnabled());
    kind(ed, u"ВИД НА ЖИТЕЛЬ"_s);
    EXPECT_TRUE(ed->document->Edit7->isEnabled());
    EXPECT_EQ(UiHarness::text(ed, u"Edit7"_s), QString());
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.02.2005"_s);
    // Emptied before typing, because a new record starts with "0" and the keys would be added to
    // it. Of "1А2" the letter is dropped, which leaves "12".
    UiHarness::setText(ed, u"Nomer"_s, QString());
    UiHarness::type(ed->document->Nomer, u"1А2"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Nomer"_s), u"12"_s) << "digits only";
    UiHarness::setText(ed, u"Nomer"_s, QString());
    ed->RzPageControl1->setCurrentIndex(0);
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, QString());
    UiHarness::click(ed, u"RzCheckBox1"_s);
    EXPECT_FALSE(ed->DBDateTimeEditEh1->isEnabled());
    UiHarness::setText(ed, u"RzSpinEdit3"_s, u"1950"_s);
    // The year alone is enough for a special date. With the year also 0 the same save is refused,
    // as the test of the checks shows.
    EXPECT_EQ(save(ed), QStringList()) << "day 0, month 0, year 1950 pass";
    // The empty insurance number is stored as an empty text and not as a blank mask, the emptied
    // document number as "0", and the ordinary birth date stays empty beside the special one.
    EXPECT_EQ(records({u"snils"_s, u"tip_dok"_s, u"nomer"_s, u"ser1"_s, u"osob_d_b"_s, u"d_b_d"_s, u"d_b_m"_s,
                       u"d_b_y"_s, u"d_birth"_s})
                  .value(2),
              u"|ВИД НА ЖИТЕЛЬ|0||true|0|0|1950|"_s);

    // Loaded, the special date opens its parts and locks the date.
    ed = openEditor(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->RzCheckBox1->isChecked());
    EXPECT_TRUE(ed->RzSpinEdit3->isEnabled());
    EXPECT_FALSE(ed->DBDateTimeEditEh1->isEnabled());
    EXPECT_EQ(UiHarness::text(ed, u"RzSpinEdit3"_s), u"1950"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Nomer"_s), u"0"_s);
    // Going back to an ordinary date needs a real one, since the field was left empty. The save
    // must also reset the stored year from 1950 to 0, so that no part of the special date stays
    // behind.
    UiHarness::click(ed, u"RzCheckBox1"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, u"03.04.1960"_s);
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(records({u"num_doc"_s, u"osob_d_b"_s, u"d_b_y"_s, u"d_birth"_s}).value(2), u"41|false|0|1960-04-03"_s);
    EXPECT_EQ(counter(), u"41"_s);
    list->leave();
}

// The dictionary question: a birth year before 1930 or a value the dictionaries lack asks;
// "Принять" ends the save with no number taken, "Отменить" writes.
TEST_F(Adv8Test, TheDictionaryQuestionAsksAboutOldBirthYearsAndUnknownNames)
{
    openList();
    // The cases with `special` set also enter the special year 1929. Only the ordinary birth date
    // counts for the question: with that date empty nothing is asked, while 01.01.1929 beside the
    // tick is asked about.
    const struct {
        const char* what;
        QString birth;
        bool special;
        QString name;
        QString lines; // asked; empty: no question
    } cases[] = {
        {"born 1929", u"31.12.1929"_s, false, u"ПЕТР"_s, u"- Дата рождения\r"_s},
        {"born 1930", u"01.01.1930"_s, false, u"ПЕТР"_s, QString()},
        {"special date without the birth date", QString(), true, u"ПЕТР"_s, QString()},
        {"special date beside a birth date of 1929", u"01.01.1929"_s, true, u"ПЕТР"_s, u"- Дата рождения\r"_s},
        {"unknown name", u"01.01.1950"_s, false, u"ПЕТРО"_s, u"- Имя\r"_s},
    };
    // Counts the rows of adv8.dbf, two of them from SetUp. The expected counter follows from it as
    // 40 + written - 2, so after the first case it is 40 + 3 - 2 = 41.
    int written = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfAdv8_red* ed = openEditor();
        ASSERT_NE(ed, nullptr);
        enterValid(ed);
        UiHarness::setText(ed, u"Edit_nam"_s, c.name);
        // Has to come before the tick below, because ticking the special date disables this field.
        UiHarness::setText(ed, u"DBDateTimeEditEh1"_s, c.birth);
        if (c.special) {
            UiHarness::click(ed, u"RzCheckBox1"_s);
            UiHarness::setText(ed, u"RzSpinEdit3"_s, u"1929"_s);
        }
        if (!c.lines.isEmpty()) {
            // The first save is answered with "Принять", which returns to the editor with nothing
            // written. The second save asks the same question again, and "Отменить" then lets the
            // record through, so each case ends with one more row.
            const QStringList asked = save(ed, {box::accept});
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].startsWith(kQuestion + c.lines + u"не содержатся"_s)) << asked[0].toStdString();
            EXPECT_EQ(openWindow<TfAdv8_red>(), ed);
            EXPECT_EQ(counter(), QString::number(40 + written - 2));
            EXPECT_EQ(save(ed, {box::cancel}).size(), 1);
        } else {
            EXPECT_EQ(save(ed), QStringList());
        }
        ++written;
        EXPECT_EQ(base.column(u"adv8.dbf"_s, u"num_doc"_s).size(), written);
        EXPECT_EQ(counter(), QString::number(40 + written - 2));
    }
    list->leave();
}

// Goes through the answers to the leave question one after another, each with a new editor or one
// that stayed open. The counter stays at 40 until the last part, where saving through the question
// takes 41.
TEST_F(Adv8Test, LeavingAsksWhetherToSaveAndACancelledRecordTakesNoNumber)
{
    openList();
    // "Сохранить" with a check failing keeps the editor open; "Не сохранять" drops the record.
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Edit_fam"_s, u"ПЕТРОВ"_s);
    // Clears the boxes remembered so far, so that the list compared below holds only those of this
    // leave. The two answers are used in turn: the first for the question, the second for the
    // message of the failed check.
    ui.boxes().forgetShown();
    ui.boxes().push(box::save);
    ui.boxes().push(box::accept);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(ui.boxes().texts(), (QStringList{u"Сохранить введенные данные?"_s, u"Имя должно быть указано."_s}));
    EXPECT_EQ(openWindow<TfAdv8_red>(), ed);
    ui.boxes().push(box::discard);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAdv8_red>(), nullptr);
    EXPECT_EQ(counter(), u"40"_s);
    EXPECT_EQ(base.column(u"adv8.dbf"_s, u"num_doc"_s).size(), 2);

    // With the question switched off the editor closes at once.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Is_DocExit"_s, false));
    ed = openEditor();
    ASSERT_NE(ed, nullptr);
    // The record is complete, so the unchanged counter shows that leaving dropped it and not that
    // a check refused it.
    enterValid(ed);
    ui.boxes().forgetShown();
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    EXPECT_EQ(openWindow<TfAdv8_red>(), nullptr);
    EXPECT_EQ(counter(), u"40"_s);

    // Saved through the question, the record takes the number.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Is_DocExit"_s, true));
    ed = openEditor();
    ASSERT_NE(ed, nullptr);
    enterValid(ed);
    ui.boxes().push(box::save);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAdv8_red>(), nullptr);
    EXPECT_EQ(counter(), u"41"_s);
    EXPECT_EQ(saved(u"family"_s), u"ПЕТРОВ"_s);
    list->leave();
}

// The "+" buttons feed their dictionaries; Enter in a date edit moves on to the next field.
TEST_F(Adv8Test, TheAddButtonsFeedTheirDictionariesAndEnterMovesOnFromTheDates)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    // Each entry gives the field, its add button, the text, the dictionary table and the expected
    // message. Between them they cover a name already held, new values and an empty field.
    const std::tuple<QString, QString, QString, QString, QString> adds[] = {
        {u"Edit_nam"_s, u"RzRapidFireButton23"_s, u"ПЕТР"_s, u"s_name.dbf"_s,
         u"Имя: ПЕТР\rУЖЕ ЕСТЬ в справочнике."_s},
        {u"Edit_fat"_s, u"RzRapidFireButton24"_s, u"ИЛЬИЧ"_s, u"s_father.dbf"_s,
         u"Отчество: ИЛЬИЧ\rдобавлено в справочник."_s},
        {u"RzEdit1_m"_s, u"RzRapidFireButton25"_s, u"ОРЕЛ"_s, u"m_punkt.dbf"_s,
         u"Населенный пункт: ОРЕЛ\rдобавлен в справочник."_s},
        {u"RzEdit2_m"_s, u"RzRapidFireButton26"_s, QString(), u"m_rayon.dbf"_s,
         u"Район не указан,\rдобавление невозможно."_s},
        {u"RzEdit3_m"_s, u"RzRapidFireButton27"_s, u"ОРЛОВСКАЯ"_s, u"m_region.dbf"_s,
         u"Регион: ОРЛОВСКАЯ\rдобавлен в справочник."_s},
    };
    for (const auto& [field, button, text, table, message] : adds) {
        SCOPED_TRACE(button.toStdString());
        UiHarness::setText(ed, field, text);
        ui.boxes().push(box::accept);
        UiHarness::click(ed, button);
        EXPECT_EQ(ui.boxes().lastText(), message);
        // One rule for all the cases: a text that is not empty is in the table afterwards, whether
        // it was added now or held before, and an empty one is never written.
        EXPECT_EQ(base.column(table, u"name"_s).contains(text), !text.isEmpty());
    }
    // ПЕТР is still there just once, so the refused addition made no duplicate.
    EXPECT_EQ(base.column(u"s_name.dbf"_s, u"name"_s), QStringList{u"ПЕТР"_s});
    UiHarness::click(ed, u"RzRapidFireButton20"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_nam"_s), QString());

    // Pairs of the date edit that has the focus and the control Enter must lead to. The last pair
    // lies on the document page, the others on the first.
    const std::pair<QString, QString> moves[] = {{u"DBDateTimeEditEh1"_s, u"RzCheckBox1"_s},
                                                 {u"DBDateTimeEditEh3"_s, u"RzComboBox6"_s},
                                                 {u"DBDateTimeEditEh4"_s, u"RzEdit1"_s},
                                                 {u"DBDateTimeEditEh5"_s, u"DBDateTimeEditEh3"_s},
                                                 {u"DBDateTimeEditEh2"_s, u"Edit10"_s}};
    for (const auto& [from, to] : moves) {
        QWidget* date = UiHarness::control(ed, from);
        // A control on a hidden page cannot take the focus, so its page is shown first. This works
        // because the parent of each date edit is the page itself; with another container in
        // between, setCurrentWidget would not find the page.
        ed->RzPageControl1->setCurrentWidget(date->parentWidget());
        // A date edit answers Enter only when it holds a whole date.
        UiHarness::setText(ed, from, u"01.02.2003"_s);
        date->setFocus();
        UiHarness::key(date, Qt::Key_Return);
        EXPECT_EQ(ed->focusWidget() ? ed->focusWidget()->objectName() : QString(), to) << from.toStdString();
    }
    list->leave();
}

// The last address over the classifier: the region list by name, a pick carries the index;
// the index takes only digits; the abbreviation switch is remembered at once.
TEST_F(Adv8Test, TheLastAddressIsPickedFromTheClassifier)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    AddressBlock& reg = *ed->registration;
    ed->RzPageControl1->setCurrentIndex(2);
    EXPECT_EQ(ed->RzPageControl2->tabText(0), u"Российский"_s);
    UiHarness::type(reg.indexField(), u"45a0"_s);
    EXPECT_EQ(reg.indexField()->text(), u"450"_s);
    // The button of an address level is found by the name of its field with "Button" added.
    UiHarness::click(&reg, reg.levelField(AddressLevel::Region)->objectName() + u"Button"_s);
    QStringList names;
    for (const QStringList& row : UiHarness::gridRows(*ed->addressPicker->DBGridEh1))
        names << row.value(0);
    EXPECT_EQ(names, (QStringList{u"БАШКОРТОСТАН РЕСП"_s, u"МОСКВА Г"_s, u"МОСКОВСКАЯ ОБЛ"_s}));
    EXPECT_FALSE(ed->RzBitBtn2->isEnabled());
    // Typing the beginning is enough: "БАШ" and Enter pick БАШКОРТОСТАН РЕСП. The city is then
    // looked up after the region, and picking УФА replaces the "450" typed above with the full
    // index 450000.
    UiHarness::type(ed->addressPicker->Edit_sel, u"БАШ"_s);
    UiHarness::key(ed->addressPicker->Edit_sel, Qt::Key_Return);
    EXPECT_TRUE(ed->RzBitBtn2->isEnabled());
    UiHarness::click(&reg, reg.levelField(AddressLevel::City)->objectName() + u"Button"_s);
    UiHarness::type(ed->addressPicker->Edit_sel, u"УФА"_s);
    UiHarness::key(ed->addressPicker->Edit_sel, Qt::Key_Return);
    EXPECT_EQ(reg.indexField()->text(), u"450000"_s);

    UiHarness::click(ed, u"Save_abbr1"_s);
    // Read before any save, with true as the default, so a key that was not written fails the
    // check as well.
    EXPECT_FALSE(base.programIni().readBool(u"Memory"_s, u"Abbreviatura"_s, true)) << "written at once";
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    enterValid(ed);
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(records({u"r_index"_s, u"r_region"_s, u"r_gorod"_s, u"r_dom"_s}).value(2),
              u"450000|БАШКОРТОСТАН РЕСП|УФА Г|5"_s);

    ed = openEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_FALSE(ed->registration->abbreviationSwitch()->isChecked()) << "as remembered";
    list->leave();
}

// The list: the search on each order within its keys, the count, the marks, deletion.
TEST_F(Adv8Test, TheListSearchesCountsMarksAndDeletes)
{
    openList();
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 2);
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по фамилии:"_s);
    EXPECT_TRUE(list->RzRadioGroup1->button(TfAdv8::ByName)->isChecked());
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 1).mid(1),
              (QStringList{u"123-456-789 64"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s}));
    // The cases show the cleaning of the input and the place found. "12a3-4 5" loses its letter,
    // 16 digits are cut to 14 and 41 letters to 40. The search goes to the first key not below the
    // text: "0" finds 112-233-445 95, but "1124…" sorts after it, as "4" follows "-", and so finds
    // 123-456-789 64. Text beyond the last key stays on the last record.
    const SearchCase cases[] = {
        {TfAdv8::BySnils, u"12a3-4 5"_s, u"123-4 5"_s, u"ИВАНОВ"_s, u"Поиск по страховому:"_s},
        {TfAdv8::BySnils, u"1124567890123456"_s, u"11245678901234"_s, u"ИВАНОВ"_s, u"Поиск по страховому:"_s},
        {TfAdv8::BySnils, u"0"_s, u"0"_s, u"АНДРЕЕВ"_s, u"Поиск по страховому:"_s},
        {TfAdv8::ByName, u"ив"_s, u"ИВ"_s, u"ИВАНОВ"_s, u"Поиск по фамилии:"_s},
        {TfAdv8::ByName, QString(41, u'Я'), QString(40, u'Я'), u"ИВАНОВ"_s, u"Поиск по фамилии:"_s},
    };
    for (const SearchCase& c : cases) {
        search(list, *list->Dbf_adv8, c);
        // The marker's column is the number of the order plus one, as the first column belongs to
        // neither order.
        EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), c.order + 1) << c.typed.toStdString();
        // Two clicks, so that at least one of them changes the order, whichever case has just run.
        list->RzRadioGroup1->button(TfAdv8::ByName)->click();
        list->RzRadioGroup1->button(TfAdv8::BySnils)->click();
        EXPECT_EQ(list->RzEdit1->text(), QString()) << "a new order empties the search";
    }
    // Enter in the search opens the record found.
    list->RzRadioGroup1->button(TfAdv8::ByName)->click();
    UiHarness::type(list->RzEdit1, u"АНД"_s);
    UiHarness::key(list->RzEdit1, Qt::Key_Return);
    TfAdv8_red* ed = openWindow<TfAdv8_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->EditMode, 1);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_fam"_s), u"АНДРЕЕВ"_s);
    ed->close();
    UiHarness::settle();

    // Forgets earlier boxes, queues the answers and presses one button of the list, so the result
    // holds only what this press showed. An empty list of answers stands for a press that must
    // raise no box.
    const auto click = [this](const QString& button, QList<int> answers) {
        ui.boxes().forgetShown();
        for (int a : answers)
            ui.boxes().push(a);
        UiHarness::click(list, button);
        UiHarness::settle();
        return ui.boxes().texts();
    };
    const auto marked = [this] { return records({u"num_doc"_s, u"check"_s}); };
    EXPECT_EQ(click(u"RzBitBtn12"_s, {box::accept}), QStringList{u"Количество форм\rо смерти: 2 шт."_s});
    EXPECT_EQ(click(u"RzBitBtn6"_s, {box::accept}), QStringList{u"Все документы АДВ-8 помечены."_s});
    EXPECT_EQ(marked(), (QStringList{u"5|true"_s, u"7|true"_s}));
    EXPECT_EQ(click(u"RzBitBtn7"_s, {box::accept}), QStringList{u"Все документы АДВ-8 размечены."_s});
    EXPECT_EQ(marked(), (QStringList{u"5|false"_s, u"7|false"_s}));
    DbfDataset& table = *list->Dbf_adv8;
    // Walks the list's own table to number 7, which is still there because nothing has been
    // deleted yet. Marking only this record shows that the deletion below spares the unmarked one.
    for (table.first(); table.asInteger(u"num_doc"_s) != 7;)
        table.next();
    table.edit();
    table.setValue(u"check"_s, true);
    table.post();

    const QString deleteMarked = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                                 u"Вы действительно хотите удалить\rпомеченные сведения АДВ-8?"_s;
    EXPECT_EQ(click(u"RzBitBtn11"_s, {box::cancel}), QStringList{deleteMarked});
    EXPECT_EQ(base.column(u"adv8.dbf"_s, u"num_doc"_s).size(), 2);
    // Needs two answers: one for the warning and one for the report of how many forms were
    // deleted.
    EXPECT_EQ(click(u"RzBitBtn11"_s, {box::accept, box::accept}),
              (QStringList{deleteMarked, u"Помеченные АДВ-8 удалены\rв количестве: 1 форма."_s}));
    EXPECT_EQ(marked(), QStringList{u"5|false"_s});

    const QString deleteOne = u"Вы действительно хотите\rудалить данного сотрудника?"_s;
    EXPECT_EQ(click(u"RzBitBtn4"_s, {box::cancel}), QStringList{deleteOne});
    EXPECT_EQ(marked(), QStringList{u"5|false"_s});
    // Deletes the current record although its mark is off, unlike the button for the marked ones.
    // It leaves the table empty for the checks that follow.
    EXPECT_EQ(click(u"RzBitBtn4"_s, {box::accept}), QStringList{deleteOne});
    EXPECT_EQ(marked(), QStringList());

    // On an empty table: the marks speak and change nothing; edit, delete and print do nothing.
    EXPECT_EQ(click(u"RzBitBtn6"_s, {box::accept}), QStringList{u"Все документы АДВ-8 помечены."_s});
    EXPECT_EQ(click(u"RzBitBtn12"_s, {box::accept}), QStringList{u"Количество форм\rо смерти: 0 шт."_s});
    for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn5"_s})
        EXPECT_EQ(click(button, {}), QStringList()) << button.toStdString();
    EXPECT_EQ(openWindow<TfAdv8_red>(), nullptr);
    list->leave();
}

// "Печать" previews the paper form of the current record with the employer's signers; without
// its template the print says so.
TEST_F(Adv8Test, PrintsTheCurrentRecord)
{
    // The signers and the employer's name are read from this section, so they are written before
    // printing. The first pair is spelled out so that the type of the list can be deduced; the
    // bare braces after it take the same type.
    for (const auto& [key, value] :
         {std::pair{u"Name"_s, u"ООО ВОЛГА"_s}, {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s}, {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
          {u"Ruk1_2_dol"_s, u"ГЛ. БУХГАЛТЕР"_s}, {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s}})
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    keepPreviews();
    openList();
    // Typing in the search moves the list to ИВАНОВ, and printing takes the record the list stands
    // on. АНДРЕЕВ must therefore not appear in the output, although he comes first by name.
    UiHarness::type(list->RzEdit1, u"ИВА"_s);
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(shown[0].size(), 1) << "one page";
    const QStringList printed = lines(shown[0]);
    for (const QString& line :
         {u"СВЕДЕНИЯ О СМЕРТИ"_s, u"Страховой номер 123-456-789 64"_s, u"Фамилия ИВАНОВ"_s, u"Дата смерти 01.12.2010"_s,
          u"Наименование страхователя ООО ВОЛГА"_s, u"Руководитель организации ДИРЕКТОР ИВАНОВ И.И."_s,
          u"Руководитель (второй) ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s})
        EXPECT_TRUE(printed.contains(line)) << line.toStdString() << '\n' << shown[0][0].toStdString();
    // Searched in the text of the whole page, so the check does not fix the layout of the address
    // line.
    EXPECT_TRUE(shown[0][0].contains(u"ЛЕСНАЯ"_s));
    EXPECT_FALSE(shown[0][0].contains(u"АНДРЕЕВ"_s));

    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"adv-8.fr3"_s)));
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не найден шаблон отчета\r"_s))
        << ui.boxes().lastText().toStdString();
    // Still the one preview from before: without the template only the message appears.
    EXPECT_EQ(shown.size(), 1);
    list->leave();
}

// A new record holds the keyboard over its list: Tab and Space on every stop reach neither the
// marks of the list nor its deletions, and the typed surname stays.
TEST_F(Adv8Test, TheKeyboardGoesRoundANewRecordAndNeverReachesTheList)
{
    openList();
    TfAdv8_red* ed = openEditor();
    ASSERT_NE(ed, nullptr);
    // Typed before the round of keys, so that a key press that reached and changed this field
    // would show afterwards.
    UiHarness::setText(ed, u"Edit_fam"_s, u"ПЕТРОВ"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    // An assertion that ends the test, because the lines after it use `ed` and must not do so if a
    // key press has closed the editor.
    ASSERT_EQ(openWindow<TfAdv8_red>(), ed);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_fam"_s), u"ПЕТРОВ"_s);
    ui.boxes().push(box::discard);
    UiHarness::click(ed, u"RzBitBtn1"_s);
    list->leave();
}

} // namespace
} // namespace vorn::test::adv8_test
