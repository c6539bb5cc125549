/*
 * Drives the ADV-2 and ADV-3 application editors through their controls and then reads the tables
 * to see what a save left there. The fixture fills a small base, fixes the current date and opens
 * a list window whose cursor tells the editor which person it is for. A test opens an editor,
 * types, queues the answers to message boxes and clicks, then compares the boxes shown, the
 * application table, the counters in num.dbf and the questionnaire. Answers have to be queued
 * before the action that brings up the box. The address tests add helpers for the classifier
 * picker on the same fixture.
 */
#include "PersonEditorSupport.h"

#include "applications/Adv2_red.h"
#include "applications/Adv3_red.h"
#include "persons/IdentityDocumentPage.h"
#include "persons/AddressPanel.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "refbooks/BookWindow.h"
#include "refbooks/Udl.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn::test::adv23_editor_test {
namespace {

using kladr::AddressLevel;
using testing::UiHarness;

// SetUp installs this as the current date, so an untouched fill date shows as 15.03.2011 and is
// stored as 2011-03-15.
const QDate kToday(2011, 3, 15);
const QString kNoQuestionnaire = u"Не обнаружены анкетные данные сотрудника.\rВозможно повреждены индексы баз данных.\r"
                                 u"Запустите индексацию баз данных (Сервис-Реорганизация базы)."_s;

// A list window as the editors find it: the persons, their questionnaires and the
// applications of both kinds under the names the real lists give them.
class StandInList : public WorkingWindow {
public:
    explicit StandInList(QWidget* parent)
        : WorkingWindow(parent)
    {
        setObjectName(u"fStandIn"_s);
        for (const QString& name : {u"Dbf_spis"_s, u"Dbf_anket"_s, u"Dbf_adv2"_s, u"Dbf_Adv3"_s})
            (new DbfDataset(this))->setObjectName(name);
    }

    // findChild compares object names exactly, case included, hence Dbf_adv2 beside Dbf_Adv3. The
    // result is dereferenced at once, so the name has to be one of the four given in the
    // constructor.
    DbfDataset& dataset(const QString& name) { return *findChild<DbfDataset*>(name); }

    // The cursor of the persons on the person of the number.
    void standOn(qint64 num)
    {
        DbfDataset& persons = dataset(u"Dbf_spis"_s);
        // The loop has no body step besides next(): it stops on the wanted person or at the end of
        // the table, and the end is reported as a failure. ASSERT returns from standOn alone, not
        // from the test that called it.
        for (persons.first(); !persons.eof() && persons.asInteger(u"num"_s) != num;)
            persons.next();
        ASSERT_FALSE(persons.eof()) << "no person " << num;
    }

protected:
    void formShow() override
    {
        // The tables are opened on show, so the base has to be filled before the list window is.
        // Dbf_anket is only created here, not opened.
        openBaseTable(dataset(u"Dbf_spis"_s), u"spisok.dbf"_s);
        openBaseTable(dataset(u"Dbf_adv2"_s), u"adv2.dbf"_s);
        openBaseTable(dataset(u"Dbf_Adv3"_s), u"adv3.dbf"_s);
    }
};

// What a test needs of each kind of application.
struct Kind {
    const char* name;
    QString table;
    QString dataset;
    QString counter;
    // Takes the host list and the mode: 0 starts a new application, 1 opens the stored one for a
    // change.
    std::function<CertificateApplicationEditor*(QWidget*, int)> open;
};

const Kind kAdv2{"ADV-2", u"adv2.dbf"_s, u"Dbf_adv2"_s, u"num_adv2"_s,
                 [](QWidget* host, int mode) -> CertificateApplicationEditor* { return openEditor<TfAdv2_red>(host, mode); }};
const Kind kAdv3{"ADV-3", u"adv3.dbf"_s, u"Dbf_Adv3"_s, u"num_adv3"_s,
                 [](QWidget* host, int mode) -> CertificateApplicationEditor* { return openEditor<TfAdv3_red>(host, mode); }};

// ИВАНОВ 1 without a birth date, СТАРОВ 2 born in 1925, БЕЗАНКЕТНЫЙ 3 without a questionnaire;
// the counters at 40 (ADV-2) and 70 (ADV-3); the dictionaries hold one name each; the
// address classifier of two regions.
class Adv23EditorTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The date is fixed before any window exists, because a new editor takes its fill date
        // from it. TearDown resets it, so that it does not reach tests of other fixtures.
        setTodayForTests(kToday);
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s},
                   {2, u"СТАРОВ"_s, u"СТАРИК"_s, u"СТАРИКОВИЧ"_s, QString()},
                   {3, u"БЕЗАНКЕТНЫЙ"_s, u"БЕЗ"_s, u"АНКЕТЫ"_s, QString()}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s, u"otdel"_s},
                  {{1, u"МУЖСКОЙ"_s, QDate(), 5}, {2, u"МУЖСКОЙ"_s, QDate(1925, 5, 9), 0}});
        base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {{5, u"ЦЕХ"_s}});
        base.fill(u"num.dbf"_s, {u"num_adv2"_s, u"num_adv3"_s}, {{40, 70}});
        fillPersonDictionaries(base);
        list = ui.open<StandInList>();
    }
    void TearDown() override { setTodayForTests({}); }

    CertificateApplicationEditor* open(const Kind& kind, qint64 person, int mode = 0)
    {
        // The cursor is placed first, since the editor is given only the list and the mode and
        // finds its person through the list. A call with two arguments, such as open(kAdv2, 1),
        // means person 1 in mode 0, a new application.
        list->standOn(person);
        CertificateApplicationEditor* editor = kind.open(list, mode);
        UiHarness::settle();
        return editor;
    }

    // A valid passport on the page "Документы".
    static void passport(CertificateApplicationEditor* ed)
    {
        ed->RzPageControl1->setCurrentIndex(1);
        // The kind goes in before the other fields: choosing it fills the document name and
        // decides which of the name and series fields can be edited.
        UiHarness::setText(ed, u"Combo_udl"_s, u"ПАСПОРТ"_s);
        UiHarness::setText(ed, u"Edit7"_s, u"IV"_s);
        UiHarness::setText(ed, u"Edit8"_s, u"ЖА"_s);
        UiHarness::setText(ed, u"Nomer"_s, u"123456"_s);
        UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.02.2005"_s);
        UiHarness::setText(ed, u"Edit10"_s, u"ОВД"_s);
    }

    // "Сохранить"; the boxes shown, answered as given.
    QStringList save(CertificateApplicationEditor* ed, QList<int> answers = {}) { return clickSave(ui, ed, answers); }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        QStringList out;
        // The first field decides how many rows come out. Each row joins its values with a bar, so
        // num 1 and num_doc 41 give "1|41", and an empty value leaves nothing between two bars.
        const QStringList first = base.column(table, fields.first());
        QList<QStringList> columns;
        for (const QString& field : fields)
            columns << base.column(table, field);
        for (qsizetype i = 0; i < first.size(); ++i) {
            QStringList row;
            for (const QStringList& c : std::as_const(columns))
                row << c.value(i);
            out << row.join(u'|');
        }
        return out;
    }
    QString counter(const QString& field) const { return base.column(u"num.dbf"_s, field).value(0); }
    QString questionnaire(qint64 num, const QString& field) const
    {
        const qsizetype row = base.column(u"anket.dbf"_s, u"num"_s).indexOf(QString::number(num));
        return row < 0 ? u"<none>"_s : base.column(u"anket.dbf"_s, field).value(row);
    }

    StandInList* list = nullptr;
};

TEST_F(Adv23EditorTest, ANewApplicationTakesItsKindsNextNumberWithTheDocumentInTheQuestionnaire)
{
    const QStringList fields = {u"num"_s,      u"num_doc"_s, u"check"_s,  u"d_zapol"_s, u"osob_d_b"_s,
                                u"d_b_d"_s,    u"d_b_m"_s,   u"d_b_y"_s,  u"family"_s,  u"pol"_s,
                                u"d_birth"_s,  u"tip_rogd"_s, u"r_index"_s, u"f_dom"_s,  u"otm_otch"_s};
    // One value per entry of `fields`, with the application number left open: 40 + 1 gives 41 for
    // ADV-2 and 70 + 1 gives 71 for ADV-3. The seven empty values at the end show that the surname
    // and sex known from the person's tables are not stored as changed data.
    const QString saved = u"1|%1|false|2011-03-15|false|0|0|0|||||||"_s;
    for (const Kind* kind : {&kAdv2, &kAdv3}) {
        SCOPED_TRACE(kind->name);
        CertificateApplicationEditor* ed = open(*kind, 1);
        EXPECT_EQ(ed->RzPageControl1->currentWidget()->objectName(), u"TabSheet1"_s);
        EXPECT_EQ(ed->RzPageControl2->currentIndex(), 0);
        EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh5"_s), u"15.03.2011"_s);
        EXPECT_EQ(UiHarness::text(ed, u"Edit3"_s), u"ИВАНОВ"_s);
        EXPECT_EQ(UiHarness::text(ed, u"RzComboBox2"_s), u"ЦЕХ"_s) << "the department by its code";
        // A lone dot for this person, who has a questionnaire without a birth date; for the person
        // without a questionnaire the label is expected to be empty.
        EXPECT_EQ(ed->RzLabel30->text(), u"."_s);
        passport(ed);
        EXPECT_EQ(UiHarness::text(ed, u"Edit6"_s), u"ПАСПОРТ ГРАЖДАНИНА СССР"_s);
        EXPECT_FALSE(ed->document->Edit6->isEnabled());
        // No birth date, no changed names: nothing to ask.
        EXPECT_EQ(save(ed), QStringList());
        // A successful save closes the editor, so no window of either kind may be left before the
        // next round.
        EXPECT_EQ(openWindow<TfAdv2_red>(), nullptr);
        EXPECT_EQ(openWindow<TfAdv3_red>(), nullptr);
    }
    EXPECT_EQ(rows(u"adv2.dbf"_s, fields), QStringList{saved.arg(41)});
    EXPECT_EQ(rows(u"adv3.dbf"_s, fields), QStringList{saved.arg(71)});
    EXPECT_EQ(counter(u"num_adv2"_s), u"41"_s);
    EXPECT_EQ(counter(u"num_adv3"_s), u"71"_s);
    for (const auto& [field, value] :
         {std::pair{u"tip_dok"_s, u"ПАСПОРТ"_s}, {u"naimen_dok"_s, u"ПАСПОРТ ГРАЖДАНИНА СССР"_s}, {u"ser1"_s, u"IV"_s},
          {u"ser2"_s, u"ЖА"_s}, {u"nomer"_s, u"123456"_s}, {u"d_vid"_s, u"2005-02-01"_s}, {u"kem_vid"_s, u"ОВД"_s}})
        EXPECT_EQ(questionnaire(1, field), value) << field.toStdString();

    // The next ADV-2 goes on from its own counter; a kind that needs no number keeps "0".
    CertificateApplicationEditor* ed = open(kAdv2, 1);
    // The document is kept in the questionnaire, not in the application, so a new application
    // opens with the passport saved before.
    EXPECT_EQ(UiHarness::text(ed, u"Nomer"_s), u"123456"_s);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::setText(ed, u"Combo_udl"_s, u"ВИД НА ЖИТЕЛЬ"_s);
    UiHarness::setText(ed, u"Nomer"_s, QString());
    EXPECT_EQ(save(ed), QStringList());
    // The second application adds a row and takes 42, while the ADV-3 counter stays at 71. Both
    // applications share one questionnaire row, so the residence permit replaces the passport
    // there.
    EXPECT_EQ(base.column(u"adv2.dbf"_s, u"num_doc"_s), (QStringList{u"41"_s, u"42"_s}));
    EXPECT_EQ(counter(u"num_adv3"_s), u"71"_s);
    EXPECT_EQ(questionnaire(1, u"tip_dok"_s), u"ВИД НА ЖИТЕЛЬ"_s);
    EXPECT_EQ(questionnaire(1, u"nomer"_s), u"0"_s);
}

TEST_F(Adv23EditorTest, EveryCheckAndTheDictionaryQuestionStopTheSaveWithTheCounterUnchanged)
{
    // `enter` fills the editor, `message` is the single box the save must show, and `focus` is the
    // object name of the control that must hold the focus afterwards.
    struct Case {
        const char* what;
        std::function<void(CertificateApplicationEditor*)> enter;
        QString message;
        QString focus;
    };
    const auto document = [](const QString& kind, const QString& ser1, const QString& ser2, const QString& number,
                             const QString& date) {
        // Captures by value, because the returned function runs later, when the arguments of the
        // outer lambda are gone.
        return [=](CertificateApplicationEditor* ed) {
            ed->RzPageControl1->setCurrentIndex(1);
            UiHarness::setText(ed, u"Combo_udl"_s, kind);
            // The military card disables the first part of the series, so that field is typed into
            // only when the chosen kind leaves it open.
            if (ed->document->Edit7->isEnabled())
                UiHarness::setText(ed, u"Edit7"_s, ser1);
            UiHarness::setText(ed, u"Edit8"_s, ser2);
            UiHarness::setText(ed, u"Nomer"_s, number);
            UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, date);
        };
    };
    const QString date = u"01.02.2005"_s;
    // Apart from "no kind", which types nothing, each case leaves out or spoils one value of an
    // otherwise accepted document, so the message can be tied to that value. Edit10 stays empty
    // throughout and is never complained about. A passport numbered 0 counts as having no number.
    const Case cases[] = {
        {"no fill date", [&](auto* ed) { document(u"ПАСПОРТ"_s, u"IV"_s, u"ЖА"_s, u"1"_s, date)(ed);
                                          UiHarness::setText(ed, u"DBDateTimeEditEh5"_s, QString()); },
         u"Дата заполнения должна быть указана."_s, u"DBDateTimeEditEh5"_s},
        {"no kind", [](auto*) {}, u"Тип документа должн быть указан."_s, u"Combo_udl"_s},
        {"no issue date", document(u"ПАСПОРТ"_s, u"IV"_s, u"ЖА"_s, u"1"_s, QString()),
         u"Дата документа должна быть указана."_s, u"DBDateTimeEditEh2"_s},
        {"passport without the first part", document(u"ПАСПОРТ"_s, QString(), u"ЖА"_s, u"1"_s, date),
         u"Первая часть серии должна быть указана."_s, u"Edit7"_s},
        {"passport without the second part", document(u"ПАСПОРТ"_s, u"IV"_s, QString(), u"1"_s, date),
         u"Вторая часть серии должна быть указана."_s, u"Edit8"_s},
        {"passport numbered 0", document(u"ПАСПОРТ"_s, u"IV"_s, u"ЖА"_s, u"0"_s, date),
         u"Номер должен быть указан."_s, u"Nomer"_s},
        {"military card without the second part", document(u"ВОЕННЫЙ БИЛЕТ"_s, {}, QString(), u"1"_s, date),
         u"Вторая часть серии должна быть указана."_s, u"Edit8"_s},
        {"military card without a number", document(u"ВОЕННЫЙ БИЛЕТ"_s, {}, u"НК"_s, QString(), date),
         u"Номер должен быть указан."_s, u"Nomer"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateApplicationEditor* ed = open(kAdv2, 1);
        c.enter(ed);
        EXPECT_EQ(save(ed, {1}), QStringList{c.message});
        // focusWidget gives the child that last received setFocus even when the window is not
        // active, so the check does not depend on the desktop. It may be null, which then compares
        // as an empty name.
        EXPECT_EQ(ed->focusWidget() ? ed->focusWidget()->objectName() : QString(), c.focus);
        EXPECT_EQ(openWindow<TfAdv2_red>(), ed) << "the editor stays open";
        // Closed and settled within the round, so that openWindow in the next round cannot find
        // this editor instead of the new one.
        ed->close();
        UiHarness::settle();
    }

    // A name the dictionary lacks: "Принять" corrects, "Отменить" saves.
    CertificateApplicationEditor* ed = open(kAdv2, 1);
    document(u"ВОЕННЫЙ БИЛЕТ"_s, {}, u"НК"_s, u"7"_s, date)(ed);
    EXPECT_FALSE(ed->document->Edit7->isEnabled());
    ed->RzPageControl1->setCurrentIndex(2);
    UiHarness::setText(ed, u"Edit_nam"_s, u"ПЕТРО"_s);
    // The expected question names only the first name, so ТУЛА has to pass without being listed.
    UiHarness::setText(ed, u"RzEdit1_m"_s, u"ТУЛА"_s);
    const QStringList asked = save(ed, {1});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(u"Внимание!\rУказанные данные по полям:\r- Имя\rне содержатся в справочниках,"_s))
        << asked[0].toStdString();
    // Answer 1 must leave everything as it was: no application, the counter still at 40 and no
    // document in the questionnaire. Answer 2 on the same open editor then saves, and the number
    // taken is 41, so the first attempt used none up.
    EXPECT_TRUE(base.column(u"adv2.dbf"_s, u"num"_s).isEmpty());
    EXPECT_EQ(counter(u"num_adv2"_s), u"40"_s);
    EXPECT_EQ(questionnaire(1, u"tip_dok"_s), QString());
    EXPECT_EQ(save(ed, {2}).size(), 1);
    EXPECT_EQ(base.column(u"adv2.dbf"_s, u"name"_s), QStringList{u"ПЕТРО"_s});
    EXPECT_EQ(counter(u"num_adv2"_s), u"41"_s);
}

TEST_F(Adv23EditorTest, PrefixesSpecialDateAndCancelMarksAreStoredAndAMarkLoadedLocksAgain)
{
    CertificateApplicationEditor* ed = open(kAdv3, 1);
    passport(ed);
    ed->RzPageControl1->setCurrentIndex(2);
    UiHarness::setText(ed, u"Edit_fat"_s, u"ПЕТРОВИЧ"_s);
    // The cancel mark empties the patronymic typed just before and locks its field together with
    // the three buttons beside it.
    UiHarness::setText(ed, u"RzComboBox10"_s, u"ОТМЕНЕНО"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_fat"_s), QString());
    for (const QString& locked : {u"Edit_fat"_s, u"RzRapidFireButton22"_s, u"RzRapidFireButton21"_s, u"RzRapidFireButton8"_s})
        EXPECT_FALSE(UiHarness::control(ed, locked)->isEnabled()) << locked.toStdString();
    UiHarness::setText(ed, u"RzComboBox9"_s, u"ОСОБОЕ"_s);
    UiHarness::setText(ed, u"RzEdit1_m"_s, u"ТУЛА"_s);
    // The cancel mark for the birthplace clears the kind ОСОБОЕ and locks all five place fields,
    // but unlike the patronymic's mark it leaves the buttons enabled.
    UiHarness::setText(ed, u"RzComboBox7"_s, u"ОТМЕНЕНО"_s);
    for (const QString& locked : {u"RzComboBox9"_s, u"RzEdit1_m"_s, u"RzEdit2_m"_s, u"RzEdit3_m"_s, u"RzEdit4_m"_s})
        EXPECT_FALSE(UiHarness::control(ed, locked)->isEnabled()) << locked.toStdString();
    EXPECT_TRUE(UiHarness::control(ed, u"RzRapidFireButton13"_s)->isEnabled()) << "the buttons stay";
    EXPECT_EQ(UiHarness::text(ed, u"RzComboBox9"_s), QString());

    UiHarness::click(ed, u"RzCheckBox3"_s);
    EXPECT_FALSE(ed->DBDateTimeEditEh4->isEnabled());
    // Only the year of the special date is entered, so day and month are stored as 0:
    // true|0|0|1950.
    UiHarness::setText(ed, u"RzSpinEdit6"_s, u"1950"_s);

    ed->RzPageControl2->setCurrentIndex(1);
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    UiHarness::setText(ed, u"Reg_korp"_s, u"2"_s);
    UiHarness::setText(ed, u"Reg_flat"_s, u"17"_s);
    ed->RzPageControl2->setCurrentIndex(2);
    // Typed with its prefix already there, to show that the prefix is not doubled: the
    // registration's 5 and this Д.5 are both stored as Д.5.
    UiHarness::setText(ed, u"Fakt_dom"_s, u"Д.5"_s);
    EXPECT_EQ(save(ed), QStringList());
    const QStringList fields = {u"father"_s, u"otm_otch"_s, u"tip_rogd"_s, u"punkt"_s, u"otm_mest"_s,
                                u"osob_d_b"_s, u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s, u"r_dom"_s,
                                u"r_korp"_s, u"r_flat"_s, u"f_dom"_s, u"f_korp"_s};
    // The cancelled patronymic and place are empty beside their marks. The numbers 5, 2 and 17
    // became Д.5, КОРП.2 and КВ.17, while the building that was never typed stays empty instead of
    // getting a bare prefix.
    EXPECT_EQ(rows(u"adv3.dbf"_s, fields), QStringList{u"|ОТМЕНЕНО|||ОТМЕНЕНО|true|0|0|1950|Д.5|КОРП.2|КВ.17|Д.5|"_s});

    // Reopened, the marks lock as chosen ones do; the prefixes come back as stored.
    ed = open(kAdv3, 1, 1);
    EXPECT_FALSE(UiHarness::control(ed, u"Edit_fat"_s)->isEnabled());
    EXPECT_FALSE(UiHarness::control(ed, u"RzEdit1_m"_s)->isEnabled());
    EXPECT_TRUE(ed->RzSpinEdit6->isEnabled());
    EXPECT_EQ(UiHarness::text(ed, u"Reg_korp"_s), u"КОРП.2"_s);
    UiHarness::setText(ed, u"RzComboBox10"_s, QString());
    EXPECT_TRUE(UiHarness::control(ed, u"Edit_fat"_s)->isEnabled());
    EXPECT_TRUE(UiHarness::control(ed, u"RzRapidFireButton8"_s)->isEnabled());
    // With the switch cleared the house goes as typed.
    ed->RzPageControl2->setCurrentIndex(1);
    // The switch is on by default, so one click turns it off. The retyped house is then stored as
    // 5, while the building, left untouched, keeps the prefix stored earlier.
    UiHarness::click(ed, u"Save_abbr1"_s);
    UiHarness::setText(ed, u"Reg_dom"_s, u"5"_s);
    EXPECT_EQ(save(ed), QStringList());
    EXPECT_EQ(rows(u"adv3.dbf"_s, {u"num_doc"_s, u"otm_otch"_s, u"r_dom"_s, u"r_korp"_s}),
              QStringList{u"71||5|КОРП.2"_s});
    EXPECT_EQ(counter(u"num_adv3"_s), u"71"_s) << "a change takes no number";
}

TEST_F(Adv23EditorTest, APersonBornBefore1930IsAskedAboutOnEverySave)
{
    const QString line = u"Внимание!\rУказанные данные по полям:\r- Дата рождения\rне содержатся в справочниках,"_s;
    // Person 2 was born on 9 May 1925. The editor is for a new application first, and answer 1
    // must leave the counter at 40.
    CertificateApplicationEditor* ed = open(kAdv2, 2);
    passport(ed);
    QStringList asked = save(ed, {1});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(line));
    EXPECT_EQ(counter(u"num_adv2"_s), u"40"_s);
    EXPECT_EQ(save(ed, {2}).size(), 1);
    EXPECT_EQ(base.column(u"adv2.dbf"_s, u"num"_s), QStringList{u"2"_s});

    // Opened again for a change: accepting the date at the first save is not remembered, and the
    // same question returns.
    ed = open(kAdv2, 2, 1);
    asked = save(ed, {2});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(line));
}

TEST_F(Adv23EditorTest, WithoutAQuestionnaireTheSaveIsRefusedAndNothingWritten)
{
    // Queued before open, because the missing questionnaire is already reported while the editor
    // opens, and again at the save.
    ui.boxes().push(1);
    CertificateApplicationEditor* ed = open(kAdv2, 3);
    EXPECT_EQ(ui.boxes().texts(), QStringList{kNoQuestionnaire});
    EXPECT_EQ(ed->RzLabel30->text(), QString());
    passport(ed);
    EXPECT_EQ(save(ed, {1}), QStringList{kNoQuestionnaire});
    EXPECT_EQ(openWindow<TfAdv2_red>(), ed);
    EXPECT_TRUE(base.column(u"adv2.dbf"_s, u"num"_s).isEmpty());
    EXPECT_EQ(counter(u"num_adv2"_s), u"40"_s);
    // Two empty values for the two questionnaires of the fixture: the refused save neither wrote
    // the passport to one of them nor added a third row.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"tip_dok"_s), (QStringList{QString(), QString()}));
}

TEST_F(Adv23EditorTest, TheDocumentKindComesFromTheBookAndClearingItOpensNameAndSeries)
{
    CertificateApplicationEditor* ed = open(kAdv2, 1);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::setText(ed, u"Combo_udl"_s, u"ВОЕННЫЙ БИЛЕТ"_s);
    EXPECT_FALSE(ed->document->Edit6->isEnabled());
    EXPECT_FALSE(ed->document->Edit7->isEnabled());
    // Emptying the kind also empties the document name and lifts both locks that the military card
    // had set.
    UiHarness::click(ed, u"RzRapidFireButton4"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_udl"_s), QString());
    EXPECT_EQ(UiHarness::text(ed, u"Edit6"_s), QString());
    EXPECT_TRUE(ed->document->Edit6->isEnabled());
    EXPECT_TRUE(ed->document->Edit7->isEnabled());

    // The book's "Выбрать" runs the kind rule: a kind of the base's own names its document.
    UiHarness::click(ed, u"RzRapidFireButton3"_s);
    TfUdl* book = openWindow<TfUdl>();
    ASSERT_NE(book, nullptr);
    // Walks the open book to the wanted row; the loop ends on that row alone, so the book must
    // contain it.
    for (book->Dbf->first(); book->Dbf->asString(u"kod_pfr"_s) != u"ПРОПУСК"_s;)
        book->Dbf->next();
    UiHarness::click(book, u"RzBitBtn7"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_udl"_s), u"ПРОПУСК"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit6"_s), u"ПРОПУСК НА ЗАВОД"_s);
    // The name stays editable for this kind, whereas ПАСПОРТ and ВОЕННЫЙ БИЛЕТ lock it.
    EXPECT_TRUE(ed->document->Edit6->isEnabled());
}

TEST_F(Adv23EditorTest, TheAddButtonsFeedTheirDictionaries)
{
    CertificateApplicationEditor* ed = open(kAdv3, 1);
    ed->RzPageControl1->setCurrentIndex(2);
    // Each entry holds the field, its add button, the text typed, the dictionary table and the
    // message expected. Between them they cover a name already present, new names and an empty
    // field.
    const std::tuple<QString, QString, QString, QString, QString> cases[] = {
        {u"Edit_nam"_s, u"RzRapidFireButton7"_s, u"ПЕТР"_s, u"s_name.dbf"_s, u"Имя: ПЕТР\rУЖЕ ЕСТЬ в справочнике."_s},
        {u"Edit_fat"_s, u"RzRapidFireButton8"_s, u"ИЛЬИЧ"_s, u"s_father.dbf"_s, u"Отчество: ИЛЬИЧ\rдобавлено в справочник."_s},
        {u"RzEdit1_m"_s, u"RzRapidFireButton25"_s, u"ОРЕЛ"_s, u"m_punkt.dbf"_s, u"Населенный пункт: ОРЕЛ\rдобавлен в справочник."_s},
        {u"RzEdit2_m"_s, u"RzRapidFireButton1"_s, QString(), u"m_rayon.dbf"_s, u"Район не указан,\rдобавление невозможно."_s},
        {u"RzEdit3_m"_s, u"RzRapidFireButton2"_s, u"ОРЛОВСКАЯ"_s, u"m_region.dbf"_s, u"Регион: ОРЛОВСКАЯ\rдобавлен в справочник."_s},
    };
    for (const auto& [field, button, text, table, message] : cases) {
        SCOPED_TRACE(button.toStdString());
        UiHarness::setText(ed, field, text);
        ui.boxes().push(1);
        UiHarness::click(ed, button);
        EXPECT_EQ(ui.boxes().lastText(), message);
        // Typed text must be in the table afterwards, whether it was new or known; for the empty
        // field the comparison demands that no blank name was added.
        EXPECT_EQ(base.column(table, u"name"_s).contains(text), !text.isEmpty());
    }
    // Still a single ПЕТР, so adding a known name makes no duplicate.
    EXPECT_EQ(base.column(u"s_name.dbf"_s, u"name"_s), QStringList{u"ПЕТР"_s});
}

TEST_F(Adv23EditorTest, LeavingAsksWhetherToSave)
{
    // "Сохранить" saves and closes; "Не сохранять" closes with nothing written.
    for (const auto& [answer, saved] : {std::pair{1, QStringList{u"41"_s}}, {2, QStringList{u"41"_s}}}) {
        CertificateApplicationEditor* ed = open(kAdv2, 1);
        passport(ed);
        // Forgets the boxes of earlier steps, so that texts() holds just the question asked on
        // leaving.
        ui.boxes().forgetShown();
        ui.boxes().push(answer);
        UiHarness::click(ed, u"RzBitBtn1"_s);
        UiHarness::settle();
        EXPECT_EQ(ui.boxes().texts(), QStringList{u"Сохранить введенные данные?"_s});
        EXPECT_EQ(openWindow<TfAdv2_red>(), nullptr);
        EXPECT_EQ(base.column(u"adv2.dbf"_s, u"num_doc"_s), saved);
        EXPECT_EQ(counter(u"num_adv2"_s), u"41"_s);
    }
}

// Both switches follow the one setting, written at once and kept for the next editor of
// either kind.
TEST_F(Adv23EditorTest, TheAbbreviationSwitchesShareOneRememberedSetting)
{
    const auto leave = [this](CertificateApplicationEditor* ed) {
        // The answer is queued first because the click itself brings up the question about saving.
        ui.boxes().push(box::discard);
        UiHarness::click(ed, u"RzBitBtn1"_s);
        UiHarness::settle();
    };
    const auto switches = [](const CertificateApplicationEditor* ed) {
        return std::pair{ed->registration->abbreviationSwitch()->isChecked(),
                         ed->actual->abbreviationSwitch()->isChecked()};
    };
    // Each entry gives the kind, the switch to click, the address page it lies on and the state
    // expected after the click. The first turns the default setting off and the second turns it on
    // again, so the order cannot be changed.
    const std::tuple<const Kind*, QString, int, bool> clicks[] = {
        {&kAdv2, u"Save_abbr1"_s, 1, false},
        {&kAdv3, u"Save_abbr2"_s, 2, true},
    };
    for (const auto& [kind, clicked, page, on] : clicks) {
        SCOPED_TRACE(clicked.toStdString());
        CertificateApplicationEditor* ed = open(*kind, 1);
        EXPECT_EQ(switches(ed), std::pair(!on, !on));
        ed->RzPageControl2->setCurrentIndex(page);
        UiHarness::click(ed, clicked);
        EXPECT_EQ(switches(ed), std::pair(on, on)) << "the other follows";
        // The fallback is the opposite of the expected value, so a setting that was never written
        // fails the check instead of passing by default.
        EXPECT_EQ(base.programIni().readBool(u"Memory"_s, u"Abbreviatura"_s, !on), on) << "written at once";
        leave(ed);
        EXPECT_EQ(base.column(kind->table, u"num"_s), QStringList()) << "left without saving";

        // The editor above was left without saving, yet both kinds must open with the new state:
        // the setting does not depend on the application being stored.
        for (const Kind* reopened : {&kAdv2, &kAdv3}) {
            ed = open(*reopened, 1);
            EXPECT_EQ(switches(ed), std::pair(on, on)) << reopened->name;
            leave(ed);
        }
    }
}

class Adv23AddressTest : public Adv23EditorTest {
protected:
    void openList(AddressBlock& block, AddressLevel level)
    {
        // The page of the block is shown first, 1 for the registration and 2 for the actual
        // address. The list button is then found by the field's object name with "Button" added.
        // `editor` has to be set before this or another helper is called.
        editor->RzPageControl2->setCurrentIndex(&block == editor->registration ? 1 : 2);
        UiHarness::click(&block, block.levelField(level)->objectName() + u"Button"_s);
    }
    QStringList listed() const
    {
        QStringList names;
        for (const QStringList& row : UiHarness::gridRows(*editor->addressPicker->DBGridEh1))
            names << row.value(0);
        return names;
    }
    void cancel() { UiHarness::click(editor->addressPicker, u"RzBitBtn6"_s); }
    void pick(AddressBlock& block, AddressLevel level, const QString& name)
    {
        openList(block, level);
        // The start of a name is enough: БАШ picks БАШКОРТОСТАН РЕСП, and Return accepts the row
        // found.
        UiHarness::type(editor->addressPicker->Edit_sel, name);
        UiHarness::key(editor->addressPicker->Edit_sel, Qt::Key_Return);
    }

    CertificateApplicationEditor* editor = nullptr;
};

TEST_F(Adv23AddressTest, ListsNarrowByThePickedCodesAndACopyCarriesThem)
{
    editor = open(kAdv2, 1);
    AddressBlock& reg = *editor->registration;
    AddressBlock& fakt = *editor->actual;
    // Each address on the one inner page "Российский", its buttons below that page.
    const std::tuple<int, QTabWidget*, QString, QStringList> pages[] = {
        {1, editor->RzPageControl3, u"TS_Reg_ros"_s, {u"RzBitBtn3"_s, u"RzBitBtn7"_s}},
        {2, editor->RzPageControl4, u"TS_Fakt_ros"_s, {u"RzBitBtn4"_s, u"RzBitBtn8"_s}}};
    for (const auto& [page, inner, name, buttons] : pages) {
        editor->RzPageControl2->setCurrentIndex(page);
        // Lets the layout finish after the page change, since visibility and positions are
        // compared next.
        UiHarness::settle();
        ASSERT_EQ(inner->count(), 1);
        EXPECT_EQ(inner->widget(0)->objectName(), name);
        EXPECT_EQ(inner->tabText(0), u"Российский"_s);
        for (const QString& button : buttons) {
            const QWidget* shown = UiHarness::control(editor, button);
            EXPECT_TRUE(shown->isVisible()) << button.toStdString();
            EXPECT_GT(shown->y(), inner->geometry().bottom()) << button.toStdString();
        }
    }

    openList(reg, AddressLevel::Region);
    EXPECT_EQ(listed(), (QStringList{u"БАШКОРТОСТАН РЕСП"_s, u"МОСКВА Г"_s, u"МОСКОВСКАЯ ОБЛ"_s})) << "by name";
    // While the picker is open the pages and the save button are locked; cancelling has to release
    // them.
    EXPECT_FALSE(editor->RzPageControl1->isEnabled());
    EXPECT_FALSE(editor->RzBitBtn2->isEnabled());
    cancel();
    EXPECT_TRUE(editor->RzBitBtn2->isEnabled());

    pick(reg, AddressLevel::Region, u"БАШ"_s);
    openList(reg, AddressLevel::District);
    EXPECT_EQ(listed(), QStringList{u"БЕЛОРЕЦКИЙ Р-Н"_s});
    cancel();
    pick(reg, AddressLevel::District, u"БЕЛ"_s);
    openList(reg, AddressLevel::City);
    EXPECT_EQ(listed(), QStringList{u"БЕЛОРЕЦК Г"_s}) << "the district's";
    cancel();
    reg.levelField(AddressLevel::District)->clear();
    // clear() alone does not mean the user has left the field, so a focus-out event is sent to it
    // directly. After that the district must no longer narrow the cities: БЕЛОРЕЦК Г alone becomes
    // БЕЛОРЕЦК Г and УФА Г.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(reg.levelField(AddressLevel::District), &out);
    openList(reg, AddressLevel::City);
    EXPECT_EQ(listed(), (QStringList{u"БЕЛОРЕЦК Г"_s, u"УФА Г"_s})) << "back to the region's";
    cancel();

    // The city brings the index 450000, and the street picked next has none. The field must then
    // be empty, not keep the city's index.
    pick(reg, AddressLevel::City, u"УФА"_s);
    EXPECT_EQ(reg.indexField()->text(), u"450000"_s);
    pick(reg, AddressLevel::Street, u"ОКТ"_s);
    EXPECT_EQ(reg.levelField(AddressLevel::Street)->text(), u"ОКТЯБРЯ ПР-КТ"_s);
    EXPECT_EQ(reg.indexField()->text(), QString()) << "a pick without an index empties it";

    // The actual address copied from the registration lists every street under the city.
    editor->RzPageControl2->setCurrentIndex(2);
    UiHarness::click(editor, u"RzBitBtn4"_s);
    // The copy has to carry the codes as well as the texts, because the lists are narrowed by
    // codes. The street copied along does not narrow its own list, so all three streets of the
    // city appear.
    EXPECT_EQ(fakt.codes, reg.codes);
    openList(fakt, AddressLevel::Street);
    EXPECT_EQ(listed(), (QStringList{u"ЛЕНИНА УЛ"_s, u"ОКТЯБРЯ ПР-КТ"_s, u"ШКОЛЬНАЯ УЛ"_s})) << "under the copied city";
    UiHarness::type(editor->addressPicker->Edit_sel, u"ШК"_s);
    UiHarness::key(editor->addressPicker->Edit_sel, Qt::Key_Return);
    EXPECT_EQ(fakt.levelField(AddressLevel::Street)->text(), u"ШКОЛЬНАЯ УЛ"_s);
    EXPECT_EQ(fakt.indexField()->text(), u"450521"_s);

    editor->RzPageControl2->setCurrentIndex(1);
    // Clearing the registration must drop texts and codes alike. The actual address is unaffected
    // and is then copied back, bringing ШКОЛЬНАЯ УЛ in place of the street picked first.
    UiHarness::click(editor, u"RzBitBtn7"_s);
    EXPECT_EQ(reg.texts(), AddressTexts{});
    EXPECT_EQ(reg.codes, kladr::AddressCodes{});
    UiHarness::click(editor, u"RzBitBtn3"_s);
    EXPECT_EQ(reg.levelField(AddressLevel::Street)->text(), u"ШКОЛЬНАЯ УЛ"_s);

    passport(editor);
    EXPECT_EQ(save(editor), QStringList());
    // Region and city come from the first picks and went to the actual address and back; the
    // street and its index 450521 come from the pick made there.
    EXPECT_EQ(rows(u"adv2.dbf"_s, {u"r_region"_s, u"r_gorod"_s, u"r_street"_s, u"r_index"_s, u"f_street"_s}),
              QStringList{u"БАШКОРТОСТАН РЕСП|УФА Г|ШКОЛЬНАЯ УЛ|450521|ШКОЛЬНАЯ УЛ"_s});
}

TEST_F(Adv23AddressTest, AMissingClassifierTableIsNamedAndTheEditorStaysUsable)
{
    // Removed before the editor opens; the box is expected only when the street list is asked for.
    QFile::remove(QDir(base.kladrPath()).filePath(u"street.dbf"_s));
    editor = open(kAdv3, 1);
    ui.boxes().push(1);
    openList(*editor->registration, AddressLevel::Street);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"street"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_FALSE(editor->addressPicker->isVisible());
    // The failed list must not leave the pages locked as an open picker does. The application is
    // then saved as usual and takes number 71.
    EXPECT_TRUE(editor->RzPageControl1->isEnabled());
    passport(editor);
    EXPECT_EQ(save(editor), QStringList());
    EXPECT_EQ(base.column(u"adv3.dbf"_s, u"num_doc"_s), QStringList{u"71"_s});
}

} // namespace
} // namespace vorn::test::adv23_editor_test
