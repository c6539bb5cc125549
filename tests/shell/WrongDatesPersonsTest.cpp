#include "applications/Adv2.h"
#include "applications/Adv2_red.h"
#include "applications/Adv3.h"
#include "applications/Adv3_red.h"
#include "applications/Adv8.h"
#include "applications/Adv8_red.h"
#include "applications/Dsv1.h"
#include "applications/Dsv3.h"
#include "applications/Dsv3zl.h"
#include "calculations/Rsv1.h"
#include "calculations/Rsv1zl.h"
#include "calculations/Rsv2.h"
#include "calculations/Rsv2_red.h"
#include "calculations/Rv3.h"
#include "calculations/Rv3_red.h"
#include "foundation/boxes/Boxes.h"
#include "import/Import_Dbf.h"
#include "persons/Anket.h"
#include "persons/Anket_red.h"
#include "platform/ui/Edits.h"
#include "tests/import/DbfSourceFiles.h"
#include "tests/shell/WrongDates.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn::test::wrong_dates_persons_test {
namespace {

using testing::UiHarness;

// Clicks the tabs on the way up to the control, as a user brings its page to the front.
void openPagesOf(QWidget* control)
{
    for (QWidget* page = control; page != nullptr; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs != nullptr && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
}

// A button of the window clicked on its page.
void clickOnItsPage(const QWidget* window, const QString& button)
{
    openPagesOf(UiHarness::control(window, button));
    UiHarness::click(window, button);
}

// The first item of a list of the window chosen, as any will do.
void chooseFirst(const QWidget* window, const QString& list)
{
    UiHarness::setText(window, list, UiHarness::control<QComboBox>(window, list)->itemText(0));
}

const QStringList kIdentityDocument = {u"tip_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s, u"d_vid"_s, u"kem_vid"_s};
const QVariantList kPassport = {u"ПАСПОРТ РОССИИ"_s, u"45"_s, u"03"_s, u"123456"_s, QDate(2003, 4, 5),
                                u"ОВД АРБАТ"_s};
const QDate kStoredDate(2011, 2, 1);
const QString kStandardBirthplace = u"СТАНДАРТНОЕ"_s;

// A base with the few rows each editor and entry panel needs to open filled, whole enough that
// a real date typed instead would be saved, and the windows opened over it as a user opens
// them. Each opening gives the part of the window that must stay open: the editor, or the
// panel, or the page of a load.
class WrongDates : public testing::BaseFixture {
public:
    // ИВАНОВ 1: his questionnaire with a passport issued on 05.04.2003.
    void person()
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s}});
        base.fill(u"anket.dbf"_s,
                  QStringList{u"num"_s, u"pol"_s, u"d_birth"_s, u"tip_rogd"_s, u"d_zapol"_s, u"r_region"_s}
                      + kIdentityDocument,
                  {QVariantList{1, u"МУЖСКОЙ"_s, QDate(1970, 5, 1), kStandardBirthplace, QDate(2010, 3, 1),
                                u"ТУЛЬСКАЯ ОБЛ"_s}
                   + kPassport});
    }

    QWidget* questionnaire()
    {
        person();
        UiHarness::click(ui.open<TfAnket>(), u"RzBitBtn3"_s);
        return openWindow<TfAnket_red>();
    }

    QWidget* adv2() { return certificateApplication<TfAdv2, TfAdv2_red>(u"adv2.dbf"_s); }
    QWidget* adv3() { return certificateApplication<TfAdv3, TfAdv3_red>(u"adv3.dbf"_s); }

    // ИВАНОВ's application 11 of the kind, changed.
    template <class List, class Editor>
    QWidget* certificateApplication(const QString& table)
    {
        person();
        base.fill(table, {u"num_doc"_s, u"num"_s, u"check"_s, u"family"_s, u"d_birth"_s, u"d_zapol"_s},
                  {{11, 1, false, u"ЯКОВЛЕВ"_s, QDate(1970, 5, 1), kStoredDate}});
        UiHarness::click(ui.open<List>(), u"RzBitBtn3"_s);
        return openWindow<Editor>();
    }

    QWidget* deathRecord()
    {
        base.fill(u"adv8.dbf"_s,
                  QStringList{u"num_doc"_s, u"check"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"pol"_s,
                              u"d_birth"_s, u"tip_rogd"_s, u"d_zapol"_s, u"d_dead"_s, u"n_akt"_s, u"d_akt"_s}
                      + kIdentityDocument,
                  {QVariantList{7, false, u"ПЕТРОВ"_s, u"ПЕТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s,
                                u"МУЖСКОЙ"_s, QDate(1950, 2, 1), kStandardBirthplace, kStoredDate,
                                QDate(2011, 1, 10), u"77"_s, QDate(2011, 1, 12)}
                   + kPassport});
        UiHarness::click(ui.open<TfAdv8>(), u"RzBitBtn3"_s);
        return openWindow<TfAdv8_red>();
    }

    QWidget* dsv1Panel()
    {
        person();
        const QString office = u"УПФР В Г. ТУЛЕ"_s;
        base.fill(u"pfr.dbf"_s, {u"kod"_s, u"name"_s}, {{1, office}});
        base.fill(u"dsv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"d_zay"_s, u"pfr"_s},
                  {{11, 1, false, kStoredDate, office}});
        auto* list = ui.open<TfDsv1>();
        UiHarness::click(list, u"RzBitBtn3"_s);
        return list->RzPanel2;
    }

    // Register 1 of СИДОРОВ, paid by order 15.
    TfDsv3* dsv3List()
    {
        base.fill(u"dsv3.dbf"_s,
                  {u"num_doc"_s, u"check"_s, u"d_reestr"_s, u"nom_pl"_s, u"d_pl"_s, u"d_isp"_s, u"sum1"_s, u"sum2"_s},
                  {{1, false, kStoredDate, u"15"_s, kStoredDate.addDays(-1), kStoredDate, 200, 100}});
        base.fill(u"dsv3zl.dbf"_s,
                  {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"sum1"_s, u"sum2"_s},
                  {{1, u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s, u"112-233-445 95"_s, 200, 100}});
        return ui.open<TfDsv3>();
    }

    QWidget* dsv3Register()
    {
        UiHarness::click(dsv3List(), u"RzBitBtn3"_s);
        return openWindow<TfDsv3zl>();
    }

    // "Копирование реестра" with every detail of the copy given.
    QWidget* dsv3Copy()
    {
        TfDsv3* list = dsv3List();
        UiHarness::click(list, u"RzBitBtn8"_s);
        UiHarness::setText(list->RzPanel3, u"RzEdit1"_s, u"99"_s);
        for (const QString& date : {u"DBDateTimeEditEh2"_s, u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh3"_s})
            UiHarness::setText(list->RzPanel3, date, u"02032011"_s);
        return list->RzPanel3;
    }

    // Calculation 7 of the year, its representative's passport issued on 05.04.2003, changed.
    template <class List, class Editor>
    Editor* calculation(const QString& table, int year, const QStringList& fields = {},
                        const QVariantList& values = {})
    {
        base.fill(table,
                  QStringList{u"num_doc"_s, u"check"_s, u"year"_s, u"korr"_s, u"d_zapol"_s, u"tip_plat"_s,
                              u"fam_predst"_s, u"nam_predst"_s}
                      + kIdentityDocument + fields,
                  {QVariantList{7, false, year, 0, kStoredDate, u"2"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s} + kPassport
                   + values});
        UiHarness::click(ui.open<List>(), u"RzBitBtn3"_s);
        return openWindow<Editor>();
    }

    TfRsv1zl* rsv1()
    {
        base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"d_vid"_s, u"d_deyst"_s, u"sum0"_s},
                  {{7, u"ПЕТРОВ"_s, u"ПЁТР"_s, QDate(2010, 2, 1), QDate(2012, 2, 1), 15000}});
        base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}, {{7, u"01"_s}});
        return calculation<TfRsv1, TfRsv1zl>(u"rsv1.dbf"_s, 2011, {u"period"_s, u"tarif"_s}, {3, u"01"_s});
    }

    TfRsv2_red* rsv2()
    {
        base.fill(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s},
                  {{7, QDate(2010, 1, 1), QDate(2010, 12, 31)}});
        base.fill(u"rsv2zl.dbf"_s,
                  {u"num_doc"_s, u"family"_s, u"name"_s, u"snils"_s, u"year_birth"_s, u"d_beg"_s, u"d_end"_s},
                  {{7, u"ИВАНОВ"_s, u"ИВАН"_s, u"112-233-445 95"_s, 1980, QDate(2010, 1, 1),
                    QDate(2010, 12, 31)}});
        return calculation<TfRsv2, TfRsv2_red>(u"rsv2.dbf"_s, 2010);
    }

    QWidget* rv3()
    {
        return calculation<TfRv3, TfRv3_red>(u"rv3.dbf"_s, 2011, {u"period"_s, u"tarif"_s}, {3, u"01"_s});
    }

    // The panels of the rows of the calculations, opened by "Изменить" on their pages.
    QWidget* rsv1Worker() { return rowPanel(rsv1(), u"RzBitBtn4"_s, u"RzPanel2"_s); }
    QWidget* rsv2Period() { return rowPanel(rsv2(), u"RzBitBtn12"_s, u"RzPanel4"_s); }
    QWidget* rsv2Member() { return rowPanel(rsv2(), u"RzBitBtn4"_s, u"RzPanel2"_s); }

    static QWidget* rowPanel(QWidget* editor, const QString& change, const QString& panel)
    {
        clickOnItsPage(editor, change);
        return UiHarness::control(editor, panel);
    }

    // A page of the DBF import, its file of ИВАНОВ chosen and everything but the change date
    // given.
    QWidget* importPage(int page, const QString& fileButton, const QStringList& choices,
                        const QList<std::pair<QString, QString>>& mapping)
    {
        person();
        auto* window = ui.open<TfImport_Dbf>();
        window->RzPageControl1->setCurrentIndex(page);
        const QString sources = QDir(ui.programDir()).filePath(u"SRC"_s);
        QDir().mkpath(sources);
        ui.dialogs().push(writeDbfSource(
            sources, u"source.dbf"_s,
            {{u"FAM"_s, 'C', 20, 0, 0}, {u"IM"_s, 'C', 20, 0, 0}, {u"OTCH"_s, 'C', 20, 0, 0},
             {u"SNILS"_s, 'C', 14, 0, 0}, {u"GOD"_s, 'N', 4, 0, 0}, {u"SUMMA"_s, 'N', 12, 2, 0}},
            {{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s, 2002, 1000}}));
        UiHarness::click(window, fileButton);
        for (const QString& list : choices)
            chooseFirst(window, list);
        for (const auto& [list, field] : mapping)
            UiHarness::setText(window, list, field);
        return window->RzPageControl1->widget(page);
    }

    QWidget* importPersons()
    {
        return importPage(
            0, u"RzButtonEdit2Button"_s, {},
            {{u"RzComboBox16"_s, u"FAM"_s}, {u"RzComboBox15"_s, u"IM"_s}, {u"RzComboBox17"_s, u"OTCH"_s}});
    }

    QWidget* importSzv4()
    {
        return importPage(
            1, u"RzButtonEdit1Button"_s, {u"Combo_ras_per"_s, u"Combo_kat_pl"_s},
            {{u"RzComboBox5"_s, u"SNILS"_s}, {u"RzComboBox7"_s, u"GOD"_s}, {u"RzComboBox8"_s, u"SUMMA"_s}});
    }

    QWidget* importSzv6()
    {
        return importPage(2, u"RzButtonEdit3Button"_s,
                          {u"Combo_ras_per2"_s, u"Combo_period"_s, u"Combo_kat_pl2"_s},
                          {{u"RzComboBox60"_s, u"SNILS"_s}, {u"RzComboBox63"_s, u"SUMMA"_s}});
    }

protected:
    // Every file of the base with its bytes, but for the settings of the base.
    QMap<QString, QByteArray> baseFiles()
    {
        QMap<QString, QByteArray> files = filesUnder(base.databasePath());
        files.remove(QFileInfo(base.databaseIni().fileName()).fileName());
        return files;
    }

    // The files of the base added, gone or changed since the snapshot.
    QStringList changedSince(const QMap<QString, QByteArray>& before)
    {
        const QMap<QString, QByteArray> now = baseFiles();
        QStringList names = before.keys() + now.keys();
        names.removeDuplicates();
        QStringList changed;
        for (const QString& name : std::as_const(names)) {
            if (before.contains(name) != now.contains(name) || before.value(name) != now.value(name))
                changed << name;
        }
        return changed;
    }

    struct Saved {
        QStringList boxes;        // the texts shown
        QStringList changedFiles; // of the base
    };

    // Types the date into the edit on its page and clicks the button that saves, the one box
    // it may show answered.
    Saved typeAndSave(QWidget* scope, DateEdit* edit, const WrongDate& date, const QString& save)
    {
        openPagesOf(edit);
        UiHarness::setText(scope, edit->objectName(), date.keys);
        EXPECT_EQ(edit->maskedText().trimmed(), date.shown);
        const QMap<QString, QByteArray> before = baseFiles();
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        UiHarness::click(scope, save);
        return {ui.boxes().texts(), changedSince(before)};
    }
};

// An editor or an entry panel, one date edit of it and the button that saves.
struct Case {
    const char* what;
    std::function<QWidget*(WrongDates&)> open;
    QString dateEdit;
    QString save;
    WrongDate date = kFebruary31;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

// The date edits a user types into: the current data of the ADV-2 and ADV-3 editors
// (DBDateTimeEditEh1, DBDateTimeEditEh3) are shown disabled and so never typed.
const Case kCases[] = {
    {"Questionnaire_Birth", &WrongDates::questionnaire, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s, kMonth13},
    {"Questionnaire_BirthShortYear", &WrongDates::questionnaire, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s, kShortYear},
    {"Questionnaire_Filled", &WrongDates::questionnaire, u"DBDateTimeEditEh3"_s, u"RzBitBtn2"_s},
    {"Questionnaire_DocumentIssued", &WrongDates::questionnaire, u"DBDateTimeEditEh2"_s, u"RzBitBtn2"_s, kNoYear},

    {"Adv2_DocumentIssued", &WrongDates::adv2, u"DBDateTimeEditEh2"_s, u"RzBitBtn2"_s},
    {"Adv2_NewBirth", &WrongDates::adv2, u"DBDateTimeEditEh4"_s, u"RzBitBtn2"_s, kMonth13},
    {"Adv2_NewBirthUnborn", &WrongDates::adv2, u"DBDateTimeEditEh4"_s, u"RzBitBtn2"_s, kUnbornYet},
    {"Adv2_Filled", &WrongDates::adv2, u"DBDateTimeEditEh5"_s, u"RzBitBtn2"_s, kNoYear},
    {"Adv3_DocumentIssued", &WrongDates::adv3, u"DBDateTimeEditEh2"_s, u"RzBitBtn2"_s, kMonth13},
    {"Adv3_CurrentBirth", &WrongDates::adv3, u"DBDateTimeEditEh4"_s, u"RzBitBtn2"_s},
    {"Adv3_Filled", &WrongDates::adv3, u"DBDateTimeEditEh5"_s, u"RzBitBtn2"_s},

    {"Adv8_Birth", &WrongDates::deathRecord, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s},
    {"Adv8_BirthUnborn", &WrongDates::deathRecord, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s, kUnbornYet},
    {"Adv8_Filled", &WrongDates::deathRecord, u"DBDateTimeEditEh3"_s, u"RzBitBtn2"_s, kNoYear},
    {"Adv8_Death", &WrongDates::deathRecord, u"DBDateTimeEditEh4"_s, u"RzBitBtn2"_s, kMonth13},
    {"Adv8_DeathRecord", &WrongDates::deathRecord, u"DBDateTimeEditEh5"_s, u"RzBitBtn2"_s},
    {"Adv8_DocumentIssued", &WrongDates::deathRecord, u"DBDateTimeEditEh2"_s, u"RzBitBtn2"_s},

    {"Dsv1Panel_Applied", &WrongDates::dsv1Panel, u"DBDateTimeEditEh1"_s, u"RzBitBtn5"_s},

    {"Dsv3Register_Register", &WrongDates::dsv3Register, u"DBDateTimeEditEh2"_s, u"RzBitBtn5"_s},
    {"Dsv3Register_Order", &WrongDates::dsv3Register, u"DBDateTimeEditEh1"_s, u"RzBitBtn5"_s, kMonth13},
    {"Dsv3Register_Executed", &WrongDates::dsv3Register, u"DBDateTimeEditEh3"_s, u"RzBitBtn5"_s, kNoYear},
    {"Dsv3Copy_Register", &WrongDates::dsv3Copy, u"DBDateTimeEditEh2"_s, u"RzBitBtn9"_s, kNoYear},
    {"Dsv3Copy_Order", &WrongDates::dsv3Copy, u"DBDateTimeEditEh1"_s, u"RzBitBtn9"_s},
    {"Dsv3Copy_Executed", &WrongDates::dsv3Copy, u"DBDateTimeEditEh3"_s, u"RzBitBtn9"_s, kMonth13},

    {"Rsv1_Filled", &WrongDates::rsv1, u"D_zapol"_s, u"RzBitBtn1"_s},
    {"Rsv1_RepresentativeDocumentIssued", &WrongDates::rsv1, u"DBDateTimeEditEh3"_s, u"RzBitBtn1"_s, kMonth13},
    {"Rsv1Worker_CertificateIssued", &WrongDates::rsv1Worker, u"DBDateTimeEditEh1"_s, u"RzBitBtn6"_s},
    {"Rsv1Worker_CertificateEnds", &WrongDates::rsv1Worker, u"DBDateTimeEditEh2"_s, u"RzBitBtn6"_s, kNoYear},

    {"Rsv2_Filled", &WrongDates::rsv2, u"D_zapol"_s, u"RzBitBtn1"_s, kNoYear},
    {"Rsv2_RepresentativeDocumentIssued", &WrongDates::rsv2, u"DBDateTimeEditEh5"_s, u"RzBitBtn1"_s},
    {"Rsv2Period_Begins", &WrongDates::rsv2Period, u"DBDateTimeEditEh3"_s, u"RzBitBtn14"_s, kMonth13},
    {"Rsv2Period_Ends", &WrongDates::rsv2Period, u"DBDateTimeEditEh4"_s, u"RzBitBtn14"_s},
    {"Rsv2Member_Begins", &WrongDates::rsv2Member, u"DBDateTimeEditEh1"_s, u"RzBitBtn6"_s},
    {"Rsv2Member_Ends", &WrongDates::rsv2Member, u"DBDateTimeEditEh2"_s, u"RzBitBtn6"_s, kNoYear},

    {"Rv3_Filled", &WrongDates::rv3, u"D_zapol"_s, u"RzBitBtn1"_s, kMonth13},
    {"Rv3_RepresentativeDocumentIssued", &WrongDates::rv3, u"DBDateTimeEditEh5"_s, u"RzBitBtn1"_s},

    {"ImportDbf_Persons", &WrongDates::importPersons, u"DBDateTimeEditEh2"_s, u"RzBitBtn4"_s},
    {"ImportDbf_Szv4Earnings", &WrongDates::importSzv4, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s, kMonth13},
    {"ImportDbf_Szv6Earnings", &WrongDates::importSzv6, u"DBDateTimeEditEh3"_s, u"RzBitBtn5"_s, kNoYear},
};

class WrongDatesTest : public WrongDates, public ::testing::WithParamInterface<Case> {};

// The save refuses the date with its own text and leads back to it; the window stays open
// and not a byte of the base changes.
TEST_P(WrongDatesTest, AnImpossibleDateIsRefusedAndNothingIsWritten)
{
    const Case& c = GetParam();
    const QPointer<QWidget> scope = c.open(*this);
    ASSERT_FALSE(scope.isNull());
    auto* edit = UiHarness::control<DateEdit>(scope, c.dateEdit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());

    const Saved saved = typeAndSave(scope, edit, c.date, c.save);
    EXPECT_EQ(saved.boxes, QStringList{c.date.refusal()});
    ASSERT_FALSE(scope.isNull());
    EXPECT_TRUE(scope->isVisible()) << "the window stays open";
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(saved.changedFiles, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Windows, WrongDatesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// The ADV-2 editor corrects the person's identity document in the questionnaire itself: an
// impossible issue date reaches neither the questionnaire nor the application, and a real one
// typed over it then reaches both.
TEST_F(WrongDates, AnImpossibleIssueDateOfANewAdv2ApplicationLeavesTheQuestionnaireAsItWas)
{
    person();
    UiHarness::click(ui.open<TfAdv2>(), u"RzBitBtn2"_s);
    const QPointer<TfAdv2_red> editor = openWindow<TfAdv2_red>();
    ASSERT_FALSE(editor.isNull());
    auto* issued = UiHarness::control<DateEdit>(editor, u"DBDateTimeEditEh2"_s);
    EXPECT_EQ(issued->date(), QDate(2003, 4, 5)) << "the questionnaire's passport";

    const Saved saved = typeAndSave(editor, issued, kFebruary31, u"RzBitBtn2"_s);
    EXPECT_EQ(saved.boxes, QStringList{kFebruary31.refusal()});
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), issued);
    EXPECT_EQ(saved.changedFiles, QStringList());
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_vid"_s), QStringList{u"2003-04-05"_s});
    EXPECT_EQ(base.column(u"adv2.dbf"_s, u"num"_s), QStringList());

    UiHarness::setText(editor, u"DBDateTimeEditEh2"_s, u"06042003"_s);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    EXPECT_TRUE(editor.isNull() || !editor->isVisible()) << "saved and left";
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_vid"_s), QStringList{u"2003-04-06"_s});
    EXPECT_EQ(base.column(u"adv2.dbf"_s, u"num"_s), QStringList{u"1"_s});
}

} // namespace
} // namespace vorn::test::wrong_dates_persons_test
