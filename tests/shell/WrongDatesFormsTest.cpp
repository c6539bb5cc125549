#include "summary1996/Adv10.h"
#include "summary1996/Adv10_red.h"
#include "summary1996/Adv11.h"
#include "forms1996/Szv1.h"
#include "forms1996/Szv1_red.h"
#include "forms1996/Szv3.h"
#include "forms1996/Szv3_red.h"
#include "forms1996/Szv4.h"
#include "forms1996/Szv4_red.h"
#include "forms1996/SzvK.h"
#include "forms1996/SzvK_red.h"
#include "forms2010/Spv.h"
#include "forms2010/Spv_red.h"
#include "forms2010/Szv6.h"
#include "forms2010/Szv6_red.h"
#include "refbooks/Isch_stag_dop.h"
#include "refbooks/Isch_stag_osn.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ras_per.h"
#include "refbooks/Ter_us.h"
#include "refbooks/Us_tr.h"
#include "refbooks/V_let.h"
#include "refbooks/Vid_deyat.h"
#include "platform/text/Dates.h"
#include "foundation/boxes/Boxes.h"
#include "tests/shell/WrongDates.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace vorn::test::wrong_dates_forms_test {
namespace {

using testing::UiHarness;

// ИВАНОВ (3) over a fresh base, today 20 May 2011; each window's own rows are filled as it is
// opened. The openers give the editor or entry panel that must stay open after a refusal.
class WrongDatesForms : public testing::BaseFixture {
public:
    void SetUp() override
    {
        setTodayForTests(QDate(2011, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{3, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{3, u"МУЖСКОЙ"_s, QDate(1960, 3, 1)}});
        base.fill(u"num.dbf"_s, {u"num"_s}, {{3}});
    }
    void TearDown() override { setTodayForTests({}); }

    // The person's initial form 1 of the kind ("szv4") and year with its main period 1 over the
    // whole year, opened from its list by "Изменить".
    template <class List, class Editor>
    QWidget* storedForm1996(const QString& kind, int year)
    {
        base.fill(kind + u".dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"kateg"_s},
                  {{1, 3, year, u"ИСХД"_s, u"НР"_s}});
        base.fill(kind + u"s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{1, 1, 1, QDate(year, 1, 1), QDate(year, 12, 31)}});
        return editorFromList<List, Editor>(u"RzBitBtn3"_s);
    }
    // The panel of that form's main period, opened by its "Изменить".
    template <class List, class Editor>
    QWidget* storedPeriod1996(const QString& kind, int year)
    {
        return panel(onPage(storedForm1996<List, Editor>(kind, year), 1), u"RzBitBtn4"_s, u"RzPanel2"_s);
    }

    // An SZV-K record of the person with one organisation and its main period of 2000.
    QWidget* storedSzvK()
    {
        base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"s_y"_s}, {{1, 3, u"ИСХД"_s, 3}});
        base.fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"name"_s, u"vid"_s},
                  {{1, 10, 1, u"ЗАВОД"_s, u"РАБОТА"_s}});
        base.fill(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{1, 10, 100, 1, QDate(2000, 1, 1), QDate(2000, 12, 31)}});
        return editorFromList<TfSzvK, TfSzvK_red>(u"RzBitBtn3"_s);
    }
    // Its organisation's service ("Стаж в организации"), the main period's panel opened.
    QWidget* storedSzvKPeriod()
    {
        QWidget* editor = storedSzvK();
        panel(editor, u"RzBitBtn15"_s, u"RzPanel3"_s);
        return panel(editor, u"RzBitBtn4"_s, u"RzPanel2"_s);
    }

    // A new form of the second quarter of 2011 that today proposes.
    template <class List, class Editor>
    QWidget* newForm2010()
    {
        return editorFromList<List, Editor>(u"RzBitBtn2"_s);
    }
    // Its first main period's panel, the quarter's dates proposed.
    template <class List, class Editor>
    QWidget* newPeriod2010()
    {
        return panel(onPage(newForm2010<List, Editor>(), 1), u"RzBitBtn3"_s, u"RzPanel3"_s);
    }

    // A new ADV-10 sheet of 2001, the year its quarters put on the list.
    QWidget* newAdv10()
    {
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s}, {{2001, 1, 2}, {2001, 2, 2}});
        return editorFromList<TfAdv10, TfAdv10_red>(u"RzBitBtn2"_s);
    }

    // The stored ADV-11 sheet of 2008, its year accepted.
    QWidget* storedAdv11()
    {
        base.fill(u"adv11.dbf"_s,
                  {u"year"_s, u"tip"_s, u"period"_s, u"kateg"_s, u"kol_p"_s, u"kol_szv"_s, u"regr"_s, u"tip_adv"_s,
                   u"d_form"_s, u"d_zapol"_s},
                  {{2008, 2, 2008, u"НР"_s, 3, 25, u"Р"_s, u"МЕЖРАСЧЕТНАЯ"_s, QDate(2008, 12, 1), QDate(2008, 12, 2)}});
        auto* window = ui.open<TfAdv11>();
        UiHarness::setText(window, u"RzComboBox6"_s, u"2008"_s);
        UiHarness::click(window, u"RzBitBtn10"_s);
        return window;
    }

    // The edit panel of the first shipped row of a book opened from the menu.
    template <class Book>
    QWidget* bookRow()
    {
        return panel(ui.open<Book>(), u"RzBitBtn3"_s, u"RzPanel2"_s);
    }

    template <class List, class Editor>
    QWidget* editorFromList(const QString& button)
    {
        UiHarness::click(ui.open<List>(), button);
        return openWindow<Editor>();
    }

    // A click on the editor's page tab.
    static QWidget* onPage(QWidget* editor, int page)
    {
        if (editor != nullptr)
            UiHarness::control<QTabWidget>(editor, u"RzPageControl1"_s)->setCurrentIndex(page);
        return editor;
    }

    // The panel of the window that the button opens.
    static QWidget* panel(QWidget* window, const QString& button, const QString& name)
    {
        if (window == nullptr)
            return nullptr;
        UiHarness::click(window, button);
        return UiHarness::control(window, name);
    }
};

using Opener = std::function<QWidget*(WrongDatesForms&)>;

// One date edit of a window that writes a table, and the button that writes what it holds.
struct Case {
    const char* name;
    Opener open;
    QString dateEdit;
    QString save;
    WrongDate date = kFebruary31;
};

// Failures name the case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class WrongDateTest : public WrongDatesForms, public ::testing::WithParamInterface<Case> {};

const QString kFillDate = u"DBDateTimeEditEh1"_s;
const QString kSecondDate = u"DBDateTimeEditEh4"_s; // the contract date; the 2010 composition date
const QString kPeriodStart = u"DBDateTimeEditEh2"_s;
const QString kPeriodEnd = u"DBDateTimeEditEh3"_s;
const QString kEditorSave = u"RzBitBtn2"_s;
const QString kPeriodSave1996 = u"RzBitBtn9"_s;
const QString kPeriodSave2010 = u"RzBitBtn11"_s;
const QString kBookSave = u"RzBitBtn5"_s;

const Opener szv1 = [](WrongDatesForms& t) { return t.storedForm1996<TfSzv1, TfSzv1_red>(u"szv1"_s, 1998); };
const Opener szv1Period = [](WrongDatesForms& t) { return t.storedPeriod1996<TfSzv1, TfSzv1_red>(u"szv1"_s, 1998); };
const Opener szv3 = [](WrongDatesForms& t) { return t.storedForm1996<TfSzv3, TfSzv3_red>(u"szv3"_s, 2001); };
const Opener szv3Period = [](WrongDatesForms& t) { return t.storedPeriod1996<TfSzv3, TfSzv3_red>(u"szv3"_s, 2001); };
const Opener szv4 = [](WrongDatesForms& t) { return t.storedForm1996<TfSzv4, TfSzv4_red>(u"szv4"_s, 2004); };
const Opener szv4Period = [](WrongDatesForms& t) { return t.storedPeriod1996<TfSzv4, TfSzv4_red>(u"szv4"_s, 2004); };
const Opener szvK = [](WrongDatesForms& t) { return t.storedSzvK(); };
const Opener szvKPeriod = [](WrongDatesForms& t) { return t.storedSzvKPeriod(); };
const Opener adv10 = [](WrongDatesForms& t) { return t.newAdv10(); };
const Opener adv11 = [](WrongDatesForms& t) { return t.storedAdv11(); };
const Opener szv6 = [](WrongDatesForms& t) { return t.newForm2010<TfSzv6, TfSzv6_red>(); };
const Opener szv6Period = [](WrongDatesForms& t) { return t.newPeriod2010<TfSzv6, TfSzv6_red>(); };
const Opener spv = [](WrongDatesForms& t) { return t.newForm2010<TfSpv, TfSpv_red>(); };
const Opener spvPeriod = [](WrongDatesForms& t) { return t.newPeriod2010<TfSpv, TfSpv_red>(); };

template <class Book>
Opener book()
{
    return [](WrongDatesForms& t) { return t.bookRow<Book>(); };
}

const Case kCases[] = {
    {"Szv1FillDate", szv1, kFillDate, kEditorSave},
    {"Szv1ContractDate", szv1, kSecondDate, kEditorSave, kMonth13},
    {"Szv1PeriodStart", szv1Period, kPeriodStart, kPeriodSave1996},
    {"Szv1PeriodEnd", szv1Period, kPeriodEnd, kPeriodSave1996, kNoYear},
    {"Szv3FillDate", szv3, kFillDate, kEditorSave, kNoYear},
    {"Szv3ContractDate", szv3, kSecondDate, kEditorSave},
    {"Szv3PeriodStart", szv3Period, kPeriodStart, kPeriodSave1996, kMonth13},
    {"Szv3PeriodEnd", szv3Period, kPeriodEnd, kPeriodSave1996},
    {"Szv4FillDate", szv4, kFillDate, kEditorSave},
    {"Szv4PeriodStart", szv4Period, kPeriodStart, kPeriodSave1996},
    {"Szv4PeriodEnd", szv4Period, kPeriodEnd, kPeriodSave1996, kMonth13},
    {"SzvKFillDate", szvK, kFillDate, kEditorSave, kMonth13},
    {"SzvKPeriodStart", szvKPeriod, kPeriodStart, kPeriodSave1996, kNoYear},
    {"SzvKPeriodEnd", szvKPeriod, kPeriodEnd, kPeriodSave1996},
    {"Adv10FillDate", adv10, kFillDate, kEditorSave},
    {"Adv11CompositionDate", adv11, u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s},
    {"Adv11CompositionFillDate", adv11, u"DBDateTimeEditEh2"_s, u"RzBitBtn2"_s, kMonth13},
    {"Adv11SheetDate", adv11, u"DBDateTimeEditEh3"_s, u"RzBitBtn8"_s, kNoYear},
    {"Adv11SheetFillDate", adv11, u"DBDateTimeEditEh4"_s, u"RzBitBtn8"_s},
    {"Szv6FillDate", szv6, kFillDate, kEditorSave},
    {"Szv6PeriodStart", szv6Period, kPeriodStart, kPeriodSave2010, kMonth13},
    {"Szv6PeriodEnd", szv6Period, kPeriodEnd, kPeriodSave2010},
    {"SpvCompositionDate", spv, kSecondDate, kEditorSave, kNoYear},
    {"SpvFillDate", spv, kFillDate, kEditorSave},
    {"SpvPeriodStart", spvPeriod, kPeriodStart, kPeriodSave2010},
    {"SpvPeriodEnd", spvPeriod, kPeriodEnd, kPeriodSave2010, kNoYear},
    {"VLetStart", book<TfV_let>(), u"DBDateTimeEditEh1"_s, kBookSave},
    {"VLetEnd", book<TfV_let>(), u"DBDateTimeEditEh2"_s, kBookSave, kMonth13},
    {"TerUsStart", book<TfTer_us>(), u"DBDateTimeEditEh1"_s, kBookSave, kNoYear},
    {"TerUsEnd", book<TfTer_us>(), u"DBDateTimeEditEh2"_s, kBookSave},
    {"UsTrStart", book<TfUs_tr>(), u"DBDateTimeEditEh1"_s, kBookSave},
    {"UsTrEnd", book<TfUs_tr>(), u"DBDateTimeEditEh2"_s, kBookSave, kNoYear},
    {"IschStagOsnStart", book<TfIsch_stag_osn>(), u"DBDateTimeEditEh1"_s, kBookSave, kMonth13},
    {"IschStagOsnEnd", book<TfIsch_stag_osn>(), u"DBDateTimeEditEh2"_s, kBookSave},
    {"IschStagDopStart", book<TfIsch_stag_dop>(), u"DBDateTimeEditEh1"_s, kBookSave},
    {"IschStagDopEnd", book<TfIsch_stag_dop>(), u"DBDateTimeEditEh2"_s, kBookSave, kMonth13},
    {"VidDeyatStart", book<TfVid_deyat>(), u"DBDateTimeEditEh1"_s, kBookSave, kNoYear},
    {"VidDeyatEnd", book<TfVid_deyat>(), u"DBDateTimeEditEh2"_s, kBookSave},
    {"RasPerStart", book<TfRas_per>(), u"DBDateTimeEditEh1"_s, kBookSave},
    {"RasPerEnd", book<TfRas_per>(), u"DBDateTimeEditEh2"_s, kBookSave, kMonth13},
    {"KatPlStart", book<TfKat_pl>(), u"DBDateTimeEditEh1"_s, kBookSave, kMonth13},
    {"KatPlEnd", book<TfKat_pl>(), u"DBDateTimeEditEh2"_s, kBookSave},
};

TEST_P(WrongDateTest, IsRefusedWithItsTextAndNothingIsWritten)
{
    const Case& c = GetParam();
    QWidget* window = c.open(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    UiHarness::setText(window, c.dateEdit, c.date.keys);

    const QMap<QString, QByteArray> before = filesUnder(base.databasePath());
    ui.boxes().push(box::accept);
    UiHarness::click(window, c.save);
    EXPECT_EQ(ui.boxes().lastText(), c.date.refusal());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(filesUnder(base.databasePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, WrongDateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A button that leaves or cancels, pressed and then released as a hand does it, leaves a window
// or panel holding a wrong date: nothing is told between the two events to swallow the click.
struct LeaveCase {
    const char* name;
    Opener open;
    QString dateEdit;
    QString leave;
    QList<int> answers; // to the question "Выход" asks
};

void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrongDateLeaveTest : public WrongDatesForms, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(WrongDateLeaveTest, PressAndReleaseLeave)
{
    const LeaveCase& c = GetParam();
    const QPointer<QWidget> window = c.open(*this);
    ASSERT_NE(window, nullptr);
    UiHarness::setText(window, c.dateEdit, kFebruary31.keys);
    ui.boxes().forgetShown();
    for (const int answer : c.answers)
        ui.boxes().push(answer);
    auto* leave = UiHarness::control<QAbstractButton>(window, c.leave);
    ASSERT_NE(leave, nullptr);

    QTest::mousePress(leave, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList()) << "a box between press and release";
    QTest::mouseRelease(leave, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(ui.boxes().texts().contains(kFebruary31.refusal()));
}

INSTANTIATE_TEST_SUITE_P(Windows, WrongDateLeaveTest,
                         ::testing::Values(LeaveCase{"Szv6Exit", szv6, kFillDate, u"RzBitBtn1"_s, {box::discard}},
                                           LeaveCase{"Szv6PeriodCancel", szv6Period, kPeriodStart, u"RzBitBtn12"_s, {}},
                                           LeaveCase{"Adv11Exit", adv11, u"DBDateTimeEditEh1"_s, u"RzBitBtn1"_s, {}},
                                           LeaveCase{"Szv4PeriodCancel", szv4Period, kPeriodStart, u"RzBitBtn10"_s, {}}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The panel of a stored period refuses a wrong start and keeps the period as stored; corrected,
// the same panel stores it.
TEST_F(WrongDatesForms, AStoredPeriodKeepsItsDatesUntilTheStartIsARealDate)
{
    QWidget* panel = storedPeriod1996<TfSzv4, TfSzv4_red>(u"szv4"_s, 2004);
    ASSERT_NE(panel, nullptr);
    const QStringList stored = base.column(u"szv4s.dbf"_s, u"d_beg"_s);
    ASSERT_EQ(stored, QStringList{u"2004-01-01"_s});

    UiHarness::setText(panel, kPeriodStart, u"30022004"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(panel, kPeriodSave1996);
    EXPECT_EQ(ui.boxes().lastText(), u"Неверная дата: 30.02.2004"_s);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(base.column(u"szv4s.dbf"_s, u"d_beg"_s), stored);

    UiHarness::setText(panel, kPeriodStart, u"01022004"_s);
    UiHarness::click(panel, kPeriodSave1996);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(base.column(u"szv4s.dbf"_s, u"d_beg"_s), QStringList{u"2004-02-01"_s});
}

} // namespace
} // namespace vorn::test::wrong_dates_forms_test
