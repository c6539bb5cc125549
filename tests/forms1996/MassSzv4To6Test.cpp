/*
 * Checks the copying of one year's SZV-4 forms into SZV-6 forms of a reporting period, from the
 * plain rules up to the window that starts the run. The rule tests work on values in memory; the
 * two fixtures fill DBF tables, and their tests run the copy or build its end message and compare
 * text lines read back from the tables. Expected numbers continue those stored by the fixtures, so
 * a changed fixture row can shift many expected strings. Message boxes take their answers from a
 * queue, so an answer is pushed before the click that opens the box. The current date is fixed,
 * because new forms carry it.
 */
#include "forms1996/Mass_szv4_6.h"
#include "forms1996/Szv4ToSzv6.h"
#include "forms2010/FormPeriods2010.h"
#include "forms2010/ReportingPeriods2010.h"
#include "forms2010/Szv6.h"
#include "forms2010/Szv6_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_szv4_to6_test {
namespace {

using testing::UiHarness;

TEST(Szv4ToSzv6Rules, EachConditionFieldMakesACodeAndTheKindFollowsTheCorrection)
{
    // Each field alone makes a condition code; vpar3 counts as its whole number, halves even.
    const auto coded = [](auto set) {
        ServicePeriodRow row;
        set(row);
        // The row starts with default values, so a true result is due to the one field the setter
        // changed.
        return row.carriesConditionCode();
    };
    // A post and the additional-service mark do not make a code, even together. A main period
    // holding just these gets no preferential row of its own.
    EXPECT_FALSE(coded([](ServicePeriodRow& r) { r.dolgn = u"ИНЖЕНЕР"_s; r.dop_stag = 1; }));
    // 0.5 rounds to 0 and gives no code, while the 1.5 of the next check rounds to 2 and does.
    // Main period 12 of the fixture below uses the same 0.5 to stay uncoded.
    EXPECT_FALSE(coded([](ServicePeriodRow& r) { r.vpar3 = 0.5; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.vpar3 = 1.5; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.ter_us = u"РКС"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.us_tr = u"27-1"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.kps = u"X"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.its_osn = u"ДЕТИ"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.its_ds = u"ВРЕМЯ"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.v_let = u"ПЛЕТ"_s; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.koef = 1.5; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.par1 = 1; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.par2 = 1; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.vpar1 = 1; }));
    EXPECT_TRUE(coded([](ServicePeriodRow& r) { r.vpar2 = 1; }));

    // A correction of blanks counts as none, not just an empty one, so the form is an initial one.
    // The other two kinds keep their own text.
    EXPECT_EQ(szv6KindOf(u"  "_s), u"ИСХД"_s);
    EXPECT_EQ(szv6KindOf(u"КОРР"_s), u"КОРР"_s);
    EXPECT_EQ(szv6KindOf(u"ОТМН"_s), u"ОТМН"_s);
}

// Dates of one main period moved into 2011 and kept within a reporting period of it; an
// empty expected pair: the period is not copied. "—" an empty date, "29.02.2008" a day 2011
// lacks, which stays for the writer to leave unwritten.
TEST(Szv4ToSzv6Rules, APeriodIsMovedIntoTheYearAndKeptWithinTheReportingPeriod)
{
    // An empty text gives an invalid date, which is how the empty dates of the table reach the
    // rule. "29.02.2008" parses, since 2008 is a leap year; it is the move to 2011 that finds no
    // such day.
    const auto day = [](const char* text) { return QDate::fromString(QString::fromLatin1(text), u"dd.MM.yyyy"_s); };
    // For quarter 2, 01.01.2009-31.12.2009 moves to 01.01.2011-31.12.2011 and is cut at both ends
    // to 01.04.2011-30.06.2011. A period with an open side is judged by the date it has: one
    // beginning on 1 July with no end lies past the quarter and is dropped, while one with no
    // begin and an end in December has its end cut to 30 June.
    const struct {
        int quarter;
        const char* begin;
        const char* end;
        // nullptr and "" mean different things here: the first expects no copied period, the
        // second a copied period whose date is empty.
        const char* expectedBegin; // nullptr: not copied
        const char* expectedEnd;
    } cases[] = {
        {2, "01.01.2009", "31.12.2009", "01.04.2011", "30.06.2011"},
        {2, "15.04.2009", "20.05.2009", "15.04.2011", "20.05.2011"},
        {2, "01.04.2009", "30.06.2009", "01.04.2011", "30.06.2011"},
        {2, "01.01.2009", "31.03.2009", nullptr, nullptr},
        {2, "01.07.2009", "31.12.2009", nullptr, nullptr},
        {2, "29.02.2008", "31.05.2008", "01.04.2011", "31.05.2011"},
        {2, "15.01.2008", "29.02.2008", nullptr, nullptr},
        {1, "15.01.2008", "29.02.2008", "15.01.2011", "29.02.2008"},
        {1, "29.02.2008", "31.12.2008", "29.02.2008", "31.03.2011"},
        {2, "", "", "", ""},
        {2, "", "31.12.2009", "", "30.06.2011"},
        {2, "01.07.2009", "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // In 2011 the period number is a quarter, so 1 ends on 31 March and 2 runs from 1 April to
        // 30 June. The result is optional and is dereferenced just below, hence the ASSERT.
        const std::optional<PeriodBounds> quarter = Granitsy_perioda(2011, c.quarter);
        ASSERT_TRUE(quarter);
        const QList<Szv6MainPeriod> copied =
            szv6PeriodsWithin({Szv6MainPeriod{1, day(c.begin), day(c.end), {}}}, 2011, *quarter);
        // Names the case in a failure message, as the cases share one loop.
        const std::string name = std::to_string(c.quarter) + ' ' + c.begin + '-' + c.end;
        // A dropped period has to leave the loop here: there is no element 0 to look at, and the
        // expected dates are null pointers.
        if (!c.expectedBegin) {
            EXPECT_TRUE(copied.isEmpty()) << name;
            continue;
        }
        ASSERT_EQ(copied.size(), 1) << name;
        EXPECT_EQ(copied[0].d_beg, day(c.expectedBegin)) << name;
        EXPECT_EQ(copied[0].d_end, day(c.expectedEnd)) << name;
    }
}

// Quarter 2 of 2011 keeps one of three main periods. The first moves to January-February and the
// third to October-December, so both go, the first with its row. The second, March to September,
// becomes 01.04-30.06 and takes number 1.
TEST(Szv4ToSzv6Rules, PeriodsOutsideGoWithTheirRowsAndThoseLeftAreNumberedFromOne)
{
    // The us_tr value serves as a label: it tells which source row a copied one came from after
    // n_zap has been renumbered.
    const auto row = [](int n_zap, QDate begin, QDate end, const QString& us_tr) {
        ServicePeriodRow r;
        r.n_zap = n_zap;
        r.d_beg = begin;
        r.d_end = end;
        r.us_tr = us_tr;
        return r;
    };
    const QList<Szv6MainPeriod> periods = {
        {1, QDate(2009, 1, 1), QDate(2009, 2, 28), {row(1, QDate(2009, 1, 1), QDate(2009, 1, 31), u"27-1"_s)}},
        {2,
         QDate(2009, 3, 1),
         QDate(2009, 9, 30),
         {row(1, QDate(2009, 3, 1), QDate(2009, 3, 31), u"27-1"_s), row(2, QDate(2009, 3, 15), QDate(2009, 4, 30), u"27-2"_s),
          row(3, QDate(2009, 6, 1), QDate(2009, 9, 30), u"27-3"_s)}},
        {3, QDate(2009, 10, 1), QDate(2009, 12, 31), {}},
    };
    const QList<Szv6MainPeriod> copied = szv6PeriodsWithin(periods, 2011, *Granitsy_perioda(2011, 2));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0].n_zap, 1);
    EXPECT_EQ(copied[0].d_beg, QDate(2011, 4, 1));
    EXPECT_EQ(copied[0].d_end, QDate(2011, 6, 30));
    // Inside the kept period the rows are cut in the same way. Row 1 lies in March and goes. Row
    // 2, 15.03-30.04, becomes 01.04-30.04 with number 1, and row 3, 01.06-30.09, becomes
    // 01.06-30.06 with number 2.
    QStringList rows;
    for (const ServicePeriodRow& r : copied[0].extra)
        rows << u"%1 %2 %3 %4"_s.arg(r.n_zap).arg(r.d_beg.toString(u"dd.MM.yyyy"_s), r.d_end.toString(u"dd.MM.yyyy"_s), r.us_tr);
    EXPECT_EQ(rows, (QStringList{u"1 01.04.2011 30.04.2011 27-2"_s, u"2 01.06.2011 30.06.2011 27-3"_s}));
}

// Person 1 (АНДРЕЕВ) has initial SZV-4 forms of 2008 without and with a correction and one of
// 2007; person 2 (БОРИСОВ) an initial form of category ПНЭД, which has an SZV-6 form of 2011
// period 1 already, one of НР, and a pension form. 2008 is a leap year, 2011 is not.
class MassSzv4To6Test : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The new and the replaced forms get this day as d_zapol, so the expected headers contain
        // 20.05.2011.
        setTodayForTests(QDate(2011, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s},
                  {{1, u"112-233-445 95"_s, u"АНДРЕЕВ"_s}, {2, u"222-222-222 22"_s, u"БОРИСОВ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{1, QDate(1960, 1, 1)}, {2, QDate(1970, 1, 1)}});
        // The last SZV-6 number given out. New forms continue from it with 101 and 102, whichever
        // person they belong to, although the row names person 2.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{2, 100}});
        // Form 1 fills the header fields from tip_szv to v_let, which have to turn up unchanged in
        // its SZV-6 header; its money must not. Of the six forms, 1, 5 and 6 are uncorrected
        // initial forms of 2008. Form 2 is the one for the correcting run, and forms 3 and 4
        // should never be taken.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s, u"tip_szv"_s, u"ter_us"_s, u"koef"_s, u"tip_stag"_s, u"its_ds"_s,
                   u"v_let"_s, u"d_zapol"_s},
                  {{1, 1, 2008, u"ИСХД"_s, QString(), u"НР"_s, 1000.0, 140.0, 60.0, 1, u"РКС"_s, 1.5, 2,
                    u"ВРЕМЯ"_s, u"ПЛЕТ"_s, QDate()},
                   {2, 1, 2008, u"ИСХД"_s, u"КОРР"_s, u"НР"_s, 10.0, 0.0, 0.0, 0, QString(), 0.0, 0},
                   {3, 2, 2008, u"ПЕНС"_s, QString(), u"НР"_s, 30.0, 0.0, 0.0, 0, QString(), 0.0, 0},
                   {4, 1, 2007, u"ИСХД"_s, QString(), u"НР"_s, 40.0, 0.0, 0.0, 0, QString(), 0.0, 0},
                   {5, 2, 2008, u"ИСХД"_s, QString(), u"ПНЭД"_s, 50.0, 5.0, 0.0, 0, QString(), 0.0, 0},
                   {6, 2, 2008, u"ИСХД"_s, QString(), u"НР"_s, 60.0, 6.0, 0.0, 0, QString(), 0.0, 0}});
        // Both SZV-4 period tables get the same columns, because a main period can hold condition
        // codes itself, just as a preferential row does.
        const QStringList periodFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s,
                                          u"ter_us"_s,  u"us_tr"_s,    u"kps"_s,   u"dolgn"_s, u"vpar3"_s,
                                          u"dop_stag"_s};
        // Form 1: a coded main period ending on 29 February with two preferential rows (the
        // second without dates), an uncoded one, and an uncoded one with two rows.
        base.fill(u"szv4s.dbf"_s, periodFields,
                  {{1, 11, 1, QDate(2008, 1, 15), QDate(2008, 2, 29), u"РКС"_s, QString(), QString(), u"ИНЖЕНЕР"_s,
                    0.0, 0},
                   {1, 12, 2, QDate(2008, 3, 1), QDate(2008, 6, 30), QString(), QString(), QString(), u"ТЕХНИК"_s,
                    0.5, 0},
                   {1, 13, 3, QDate(2008, 7, 1), QDate(2008, 12, 31), QString(), QString(), QString(), QString(),
                    0.0, 0},
                   {5, 51, 1, QDate(2008, 4, 1), QDate(2008, 6, 30), QString(), QString(), QString(), QString(),
                    0.0, 0},
                   {6, 61, 1, QDate(2008, 1, 1), QDate(2008, 3, 31), QString(), QString(), QString(), QString(),
                    0.0, 0}});
        // num_doc2 ties a row to its main period: 11 and 13 belong to form 1, and 51 to form 5.
        // The rows of 13 and 51 lie outside the first quarter along with their main periods and
        // must not reach an SZV-6 table.
        base.fill(u"szv4l.dbf"_s, periodFields,
                  {{1, 11, 1, QDate(2008, 2, 1), QDate(2008, 2, 10), QString(), u"27-1"_s, QString(), QString(), 0.0, 1},
                   {1, 11, 2, QDate(), QDate(), QString(), QString(), u"X"_s, QString(), 0.0, 0},
                   {1, 13, 1, QDate(2008, 7, 1), QDate(2008, 7, 31), u"МКС"_s, QString(), QString(), QString(), 0.0, 0},
                   {1, 13, 2, QDate(2008, 8, 1), QDate(2008, 8, 31), QString(), u"27-2"_s, QString(), QString(), 0.0, 0},
                   {5, 51, 1, QDate(2008, 5, 1), QDate(2008, 5, 31), u"МКС"_s, QString(), QString(), QString(), 0.0, 0}});
        // Person 2's SZV-6 form of ПНЭД: two main periods, the first with rows 1 and 3.
        base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s,
                                  u"kateg"_s, u"dohod"_s, u"str_upl"_s},
                  {{50, 2, true, 2011, 1, u"ИСХД"_s, u"ПНЭД"_s, 7.0, 7.0}});
        // The higher num_doc2, 500, stands before 499. The new main periods are expected to start
        // at 501, so the next number has to follow the highest one in the table, not the one in
        // the last row.
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{50, 500, 1, QDate(2011, 1, 1), QDate(2011, 1, 31)}, {50, 499, 2, QDate(2011, 2, 1), QDate(2011, 2, 28)}});
        base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s},
                  {{50, 500, 1, u"РКС"_s}, {50, 500, 3, u"РКС"_s}, {50, 499, 1, u"РКС"_s}});
    }
    // The fixed day is set through a free function and outlives the fixture object, so it has to
    // be cleared for the tests that follow.
    void TearDown() override { setTodayForTests({}); }

    // Gives one string per table row with the fields joined by single spaces in the order asked
    // for. An empty text or date adds nothing between its spaces, so the runs of spaces in the
    // expected strings matter.
    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }
    // The order of these fields is the key to the expected strings. In "50 2 true 2011 1 ИСХД ПНЭД
    // 7 0 0 7  0  0 0  " the two sevens are dohod and str_upl, the double space after the second
    // is an empty d_zapol, and the 0 that follows is tip_szv.
    QStringList headers() const
    {
        return rows(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s,
                                    u"kateg"_s, u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"d_zapol"_s,
                                    u"tip_szv"_s, u"ter_us"_s, u"koef"_s, u"tip_stag"_s, u"its_ds"_s, u"v_let"_s});
    }
    QStringList mainPeriods() const
    {
        return rows(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s});
    }
    QStringList extraRows() const
    {
        return rows(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s,
                                     u"us_tr"_s, u"kps"_s, u"dolgn"_s, u"dop_stag"_s});
    }

    TfMass_szv4_6* open()
    {
        auto* window = childWindow<TfMass_szv4_6>(&ui.host());
        window->show();
        return window;
    }
    // Leaves the window ready to start. The SZV-6 year has to be set before the period, because a
    // change of year empties the period.
    void choose(TfMass_szv4_6* window, const QString& correction, const QString& action)
    {
        UiHarness::setText(window, u"Combo_ras_per"_s, u"2008"_s);
        UiHarness::setText(window, u"Combo_ras_per2"_s, u"2011"_s);
        UiHarness::setText(window, u"period"_s, u"1"_s);
        UiHarness::setText(window, u"RzComboBox4"_s, correction);
        UiHarness::setText(window, u"RzComboBox9"_s, action);
    }
    // The one queued answer closes the message that ends the run, be it the final count or an
    // error. The copy runs within the click, so the callers can read its results straight
    // afterwards.
    void start(TfMass_szv4_6* window)
    {
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
    }

    static QString done(int copied, int skipped)
    {
        return u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: %1\rПропущено  : %2"_s.arg(copied).arg(skipped);
    }
    // The end message's list of the forms written without sums.
    static QString unpaid(const QStringList& forms)
    {
        // The heading ends with a carriage return and the names are joined without a trailing one,
        // so done() followed by unpaid() gives the whole message text.
        return u"\rСуммы дохода и взносов не копируются: их нужно ввести в формах (%1):\r"_s.arg(forms.size())
               + forms.join(u'\r');
    }
    // A form is named by its person, the insurance number and the category, as one person can have
    // forms of several categories.
    static inline const QString kAndreev = u"АНДРЕЕВ 112-233-445 95, НР"_s;
    static inline const QString kBorisov = u"БОРИСОВ 222-222-222 22, НР"_s;
    static inline const QString kKeep = u"Не заменять существующую форму"_s;
    static inline const QString kReplace = u"Заменять существующую форму"_s;
};

TEST_F(MassSzv4To6Test, ChecksTheChoicesInOrderAndTheYearChangeEmptiesThePeriod)
{
    auto* window = open();
    EXPECT_EQ(window->Combo_ras_per->itemText(window->Combo_ras_per->count() - 1), u"2010"_s);
    EXPECT_EQ(window->Combo_ras_per->currentIndex(), -1);
    EXPECT_EQ(window->Combo_ras_per2->findText(u"2009"_s), -1) << "the calendar years are those from 2010";
    EXPECT_EQ(window->RzComboBox3->currentText(), u"ИСХОДНАЯ"_s);
    EXPECT_EQ(window->RzComboBox9->currentText(), kKeep);

    // Each step clicks while its own field is still empty and the fields before it are filled, so
    // the message shows which check comes first. The value is set afterwards and lets the next
    // click get one check further.
    const struct {
        QString control;
        QString value;
        QString message; // of the click before the value is set
    } steps[] = {
        {u"Combo_ras_per"_s, u"2008"_s, u"Расчетный период СЗВ-4 должен быть заполнен!"_s},
        {u"Combo_ras_per2"_s, u"2011"_s, u"Календаный год СЗВ-6 должен быть заполнен!"_s},
        {u"period"_s, u"2"_s, u"Расчетный период СЗВ-6 должен быть заполнен!"_s},
        {u"RzComboBox4"_s, u"НЕТ"_s, u"Вид корректировки должен быть заполнен!"_s},
    };
    for (const auto& step : steps) {
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().lastText(), step.message);
        // The message alone is not enough: the cursor also has to land in the field the user must
        // fill.
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, step.control)) << step.control.toStdString();
        UiHarness::setText(window, step.control, step.value);
    }
    // 2011 is reported by quarters and 2010 by half-years, hence four periods here and two after
    // the change of year. A period chosen for one year cannot stand for the other, so it is
    // emptied.
    EXPECT_EQ(window->period->count(), 4);
    UiHarness::setText(window, u"Combo_ras_per2"_s, u"2010"_s);
    EXPECT_EQ(window->period->currentText(), QString());
    EXPECT_EQ(window->period->count(), 2);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Расчетный период СЗВ-6 должен быть заполнен!"_s);
    // Four boxes come from the steps and one from the emptied period, so no click got past the
    // checks and opened a box of its own.
    EXPECT_EQ(ui.boxes().texts().size(), 5);
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), QStringList{u"50"_s}) << "nothing copied";
    window->leave();
}

TEST_F(MassSzv4To6Test, CopiesInitialFormsWithTheirPeriodsAndSkipsOrReplacesExistingOnes)
{
    auto* window = open();
    choose(window, u"НЕТ"_s, kKeep);
    // The buttons stay disabled while the forms are walked.
    QStringList enabledDuringRun;
    // The bar moves while the forms are walked, so this slot sees the buttons in the middle of the
    // run, which the test cannot do after the click returns. The names it collects are checked
    // after the first run.
    QObject::connect(window->RzProgressBar1, &QProgressBar::valueChanged, window, [&] {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isEnabled())
                enabledDuringRun << button->objectName();
    });
    start(window);
    // Three forms fit the choices: 1 and 6 are copied and 5 is skipped. The skipped form is not
    // named among those lacking sums.
    EXPECT_EQ(ui.boxes().lastText(), done(2, 1) + unpaid({kAndreev, kBorisov}));
    EXPECT_TRUE(enabledDuringRun.isEmpty()) << enabledDuringRun.join(u' ').toStdString();
    // The bar counts the six SZV-4 forms in the table, including the three the choices leave out,
    // so it reaches its end even when few forms are copied.
    EXPECT_EQ(window->RzProgressBar1->value(), 6);
    EXPECT_EQ(window->RzProgressBar1->maximum(), 6);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    // Form 1 and person 2's НР form become new SZV-6 forms; person 2's ПНЭД form finds its
    // SZV-6 form and is skipped; the corrected, the 2007 and the pension forms are not taken.
    // The sums of 2008 stay behind.
    EXPECT_EQ(headers(), (QStringList{
                             u"50 2 true 2011 1 ИСХД ПНЭД 7 0 0 7  0  0 0  "_s,
                             u"101 1 false 2011 1 ИСХД НР 0 0 0 0 20.05.2011 1 РКС 1.5 2 ВРЕМЯ ПЛЕТ"_s,
                             u"102 2 false 2011 1 ИСХД НР 0 0 0 0 20.05.2011 0  0 0  "_s,
                         }));
    // The counter moves from 100 to 102: the two new forms took numbers and the skipped one did
    // not.
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"102"_s});
    // 29 February has no day in 2011: the new period's end stays empty. The first quarter
    // ends the second period on 31 March and leaves the third out with its rows.
    EXPECT_EQ(mainPeriods(), (QStringList{
                                 u"50 500 1 01.01.2011 31.01.2011"_s,
                                 u"50 499 2 01.02.2011 28.02.2011"_s,
                                 u"101 501 1 15.01.2011 "_s,
                                 u"101 502 2 01.03.2011 31.03.2011"_s,
                                 u"102 503 1 01.01.2011 31.03.2011"_s,
                             }));
    // The coded main period gives row 1 and shifts its rows.
    const QStringList person1Rows = {
        u"101 501 1 15.01.2011  РКС   ИНЖЕНЕР 1"_s,
        u"101 501 2 01.02.2011 10.02.2011  27-1   1"_s,
        u"101 501 3     X  0"_s,
    };
    // The first three rows are the fixture's own. After them come the rows of main period 501
    // alone: the uncoded periods 502 and 503 give none. Row 1, made from the main period itself,
    // has dop_stag 1 although the source holds 0, while the copied rows keep their own 1 and 0.
    // The row without dates is copied too, with its dates still empty.
    EXPECT_EQ(extraRows().mid(3), person1Rows);

    // Replacing: the ПНЭД form keeps its number, mark and sums and gets exactly the copied
    // periods, none, as its second quarter lies outside the first; the others are rewritten in
    // place. The forms without sums are named again.
    choose(window, u"НЕТ"_s, kReplace);
    start(window);
    // The ПНЭД form now counts as copied instead of skipped. It is still not named, because the
    // SZV-6 form it replaces holds sums of its own.
    EXPECT_EQ(ui.boxes().lastText(), done(3, 0) + unpaid({kAndreev, kBorisov}));
    // d_zapol is the one field of this header that changes: it was empty and now holds the day of
    // the run.
    EXPECT_EQ(headers().first(), u"50 2 true 2011 1 ИСХД ПНЭД 7 0 0 7 20.05.2011 0  0 0  "_s);
    // Forms 101 and 102 get their main periods back under the same numbers 501 to 503, so repeated
    // runs do not pile up rows.
    EXPECT_EQ(mainPeriods(), (QStringList{
                                 u"101 501 1 15.01.2011 "_s,
                                 u"101 502 2 01.03.2011 31.03.2011"_s,
                                 u"102 503 1 01.01.2011 31.03.2011"_s,
                             }));
    // Compared from the first row this time: the three rows of form 50 have to go with its main
    // periods, or they would be left without a parent.
    EXPECT_EQ(extraRows(), person1Rows);
    // Replacing reuses the number of the existing form, so the counter stays where it was.
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"102"_s});

    // A corrected SZV-4 form becomes a corrected SZV-6 form of its own.
    choose(window, u"КОРРЕКТИРУЮЩАЯ"_s, kKeep);
    start(window);
    // Existing forms are to be kept here, and person 1 already has form 101 with the same category
    // and period. The copy is still made, so the kind takes part in deciding whether a form
    // exists: КОРР does not meet ИСХД.
    EXPECT_EQ(ui.boxes().lastText(), done(1, 0) + unpaid({kAndreev}));
    EXPECT_EQ(headers().last(), u"103 1 false 2011 1 КОРР НР 0 0 0 0 20.05.2011 0  0 0  "_s);
    window->leave();
}

TEST_F(MassSzv4To6Test, ACopiedFormOpensInTheSzv6Editor)
{
    auto* window = open();
    choose(window, u"НЕТ"_s, kKeep);
    start(window);
    window->leave();

    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* editor = openWindow<TfSzv6_red>();
    // The checks below go through this pointer, so the test has to stop if the editor did not
    // open.
    ASSERT_NE(editor, nullptr);
    // 101 is the copy of person 1's form 1. The fixture's form 50 comes before it in the table, so
    // the number shows that the editor is on a copied form.
    EXPECT_EQ(editor->DocNumber, 101);
    EXPECT_EQ(UiHarness::text(editor, u"Combo_ras_per"_s), u"2011"_s);
    EXPECT_EQ(UiHarness::text(editor, u"Period"_s), u"1 - 1 КВАРТАЛ"_s);
    EXPECT_EQ(UiHarness::text(editor, u"Combo_kat_pl"_s), u"НР"_s);
    EXPECT_DOUBLE_EQ(editor->RzSpinEdit2->value(), 0.0) << "the income is the user's to enter";
    EXPECT_DOUBLE_EQ(editor->RzSpinEdit3->value(), 0.0);
    // Form 1 had three main periods; the third, July to December, lies outside the first quarter.
    EXPECT_EQ(editor->periods->Dbf_s->recordCount(), 2);
    EXPECT_EQ(editor->periods->Dbf_l->recordCount(), 3) << "the rows of the first main period";
    // Answers the box that opens when the editor is left, so that it closes without saving.
    ui.boxes().push(box::discard);
    UiHarness::click(editor, u"RzBitBtn1"_s);
}

TEST_F(MassSzv4To6Test, ARunThatFailsOnATableNamesItAndGivesTheButtonsBack)
{
    // The table goes before the window is opened, so the run meets a missing file among those it
    // needs for the preferential rows.
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv6l.dbf"_s)));
    auto* window = open();
    choose(window, u"НЕТ"_s, kKeep);
    start(window);
    // One box means that the error stands alone, with no message of a finished copy after it. It
    // is an ASSERT because the next line reads the text of that box.
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv6l.dbf"_s)) << ui.boxes().lastText().toStdString();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    // The failed run must not leave a header without its rows, so form 50 is still the only one.
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), QStringList{u"50"_s});
    window->leave();
}

// Forms 1 and 6 become new SZV-6 forms; person 2's form of ПНЭД is there already.
TEST_F(MassSzv4To6Test, ACopyStoppedAtAnyWriteLeavesEachNewFormWholeOrOutOfReach)
{
    // The copy is called directly here, without the window, so that it can be repeated and broken
    // off at its writes. The last argument ties the counter num_szv6 to the num_doc of szv6.dbf,
    // since a form's number is what makes it reachable.
    expectWholeDocumentsAtEveryStop(
        base.databasePath(),
        [&] {
            const Szv4ToSzv6Result result = copySzv4ToSzv6(base.databasePath(), {2008, QString(), 2011, 1, false});
            // These are the counts the window reports for the same choices. Without this check a
            // run that found no forms would leave nothing half-written and pass.
            if (result.copied != 2 || result.skipped != 1)
                throw std::runtime_error("not the forms of the request");
        },
        {{u"num_szv6"_s, u"szv6.dbf"_s, u"num_doc"_s}});
    // After the stops the table holds each new form once, under the numbers an undisturbed run
    // gives.
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), (QStringList{u"50"_s, u"101"_s, u"102"_s}));
}

// ПЕТРОВ's 2009 SZV-4 form holds the whole year's income and contributions and a year of
// service with a summer preferential row; СИДОРОВА's holds a first quarter and an autumn period
// with a code, and she has a 2010 first-half SZV-6 form of her own with its own sums already.
class MassSzv4To6MoneyTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2010, 7, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{1, u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЕТР"_s, u"ПЕТРОВИЧ"_s},
                   {2, u"222-222-222 22"_s, u"СИДОРОВА"_s, u"АННА"_s, QString()}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{1, QDate(1960, 1, 1)}, {2, QDate(1970, 1, 1)}});
        // The first new form gets 11, which is ПЕТРОВ's, as СИДОРОВА's category already has its
        // form.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{2, 10}});
        // 2009, born 1960: 200000.00 * 14 % = 28000.00 insurance part, nothing funded.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s},
                  {{1, 1, 2009, u"ИСХД"_s, QString(), u"НР"_s, 200000.0, 28000.0, 0.0},
                   // born 1970: 90000.00 * 8 % = 7200.00, * 6 % = 5400.00
                   {2, 2, 2009, u"ИСХД"_s, QString(), u"НР"_s, 90000.0, 7200.0, 5400.0}});
        const QStringList periodFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s,
                                          u"d_end"_s,   u"ter_us"_s,   u"us_tr"_s};
        base.fill(u"szv4s.dbf"_s, periodFields,
                  {{1, 11, 1, QDate(2009, 1, 1), QDate(2009, 12, 31), QString(), QString()},
                   {2, 21, 1, QDate(2009, 1, 1), QDate(2009, 3, 31), QString(), QString()},
                   {2, 22, 2, QDate(2009, 9, 1), QDate(2009, 12, 31), u"РКС"_s, QString()}});
        base.fill(u"szv4l.dbf"_s, periodFields,
                  {{1, 11, 1, QDate(2009, 6, 1), QDate(2009, 8, 31), QString(), u"27-1"_s}});
        // 2010, born 1970: 99000.00 * 14 % = 13860.00 insurance part, * 6 % = 5940.00 funded.
        base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s,
                                  u"kateg"_s, u"dohod"_s, u"strah"_s, u"nakop"_s},
                  {{5, 2, false, 2010, 1, u"ИСХД"_s, u"НР"_s, 99000.0, 13860.0, 5940.0}});
        // Neither of these two periods matches the dates of her SZV-4 form, so after a run it can
        // be seen whether they were kept or replaced.
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{5, 50, 1, QDate(2010, 2, 1), QDate(2010, 4, 30)}, {5, 51, 2, QDate(2010, 5, 1), QDate(2010, 6, 30)}});
        base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s}, {{5, 51, 1, u"МКС"_s}});
    }
    void TearDown() override { setTodayForTests({}); }

    QStringList sums() const
    {
        return tableRows(base.databasePath(), u"szv6.dbf"_s,
                         {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"dohod"_s, u"strah"_s, u"nakop"_s});
    }
    QStringList periods() const
    {
        return tableRows(base.databasePath(), u"szv6s.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s});
    }
    QStringList extraRows() const
    {
        return tableRows(base.databasePath(), u"szv6l.dbf"_s,
                         {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s, u"us_tr"_s});
    }

    // Copies 2009 into the first half of 2010 through the window, as the user picks it.
    QString copy(const QString& action)
    {
        // The window is opened and left within each call, so a test can run the copy twice and
        // start from fresh choices each time.
        auto* window = childWindow<TfMass_szv4_6>(&ui.host());
        window->show();
        UiHarness::setText(window, u"Combo_ras_per"_s, u"2009"_s);
        UiHarness::setText(window, u"Combo_ras_per2"_s, u"2010"_s);
        UiHarness::setText(window, u"period"_s, u"1"_s);
        UiHarness::setText(window, u"RzComboBox4"_s, u"НЕТ"_s);
        UiHarness::setText(window, u"RzComboBox9"_s, action);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        window->leave();
        return ui.boxes().lastText();
    }

    // The count is 1 whether existing forms are kept or replaced: СИДОРОВА's form is either
    // skipped or keeps the sums it has, so ПЕТРОВ's is the only one left to fill in.
    static inline const QString kNamesPetrov =
        u"\rСуммы дохода и взносов не копируются: их нужно ввести в формах (1):\rПЕТРОВ ПЕТР ПЕТРОВИЧ 112-233-445 95, НР"_s;
};

TEST_F(MassSzv4To6MoneyTest, ANewFormTakesNoneOfTheYearsMoneyAndOnlyTheServiceOfItsPeriod)
{
    EXPECT_EQ(copy(u"Не заменять существующую форму"_s),
              u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: 1\rПропущено  : 1"_s + kNamesPetrov);
    // At 2010's 20 % the 2009 income would give 40000.00; 2009's own 28000.00 belongs to
    // another year: the new form holds no sums at all.
    EXPECT_EQ(sums(), (QStringList{u"5 2 2010 1 99000 13860 5940"_s, u"11 1 2010 1 0 0 0"_s}));
    // The year of service and its summer row end with the first half.
    EXPECT_EQ(periods().mid(2), QStringList{u"11 1 01.01.2010 30.06.2010"_s});
    // The fixture's own row is passed over. The summer row, 01.06-31.08, is cut to 30 June like
    // the main period around it.
    EXPECT_EQ(extraRows().mid(1), QStringList{u"11 1 01.06.2010 30.06.2010  27-1"_s});
}

TEST_F(MassSzv4To6MoneyTest, AReplacedFormKeepsItsOwnSumsAndLosesThePeriodBeyondTheHalfYear)
{
    EXPECT_EQ(copy(u"Заменять существующую форму"_s),
              u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: 2\rПропущено  : 0"_s + kNamesPetrov);
    // Her sums stay as they were, although the 2009 form brings 90000, 7200 and 5400: replacing
    // touches the service periods and not the money.
    EXPECT_EQ(sums(), (QStringList{u"5 2 2010 1 99000 13860 5940"_s, u"11 1 2010 1 0 0 0"_s}));
    // СИДОРОВА's autumn period with its code is not copied: her form holds the first quarter
    // only, and its own second period and row, which the copy lacks, are gone.
    EXPECT_EQ(periods(), (QStringList{u"5 1 01.01.2010 31.03.2010"_s, u"11 1 01.01.2010 30.06.2010"_s}));
    // Her row of period 51 is gone and the autumn period's code gives no new one, so ПЕТРОВ's
    // summer row is the whole table.
    EXPECT_EQ(extraRows(), QStringList{u"11 1 01.06.2010 30.06.2010  27-1"_s});

    // A second run over forms that still hold no sums names them again.
    EXPECT_EQ(copy(u"Заменять существующую форму"_s),
              u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: 2\rПропущено  : 0"_s + kNamesPetrov);
}

TEST_F(MassSzv4To6MoneyTest, TheEndMessageNamesTenFormsAndCountsTheRest)
{
    // The result is built by hand, as the fixture has too few forms to pass the limit of ten. The
    // tables are used just to turn person numbers into names.
    Szv4ToSzv6Result result;
    result.copied = 12;
    for (int i = 0; i < 12; ++i)
        result.unpaid.append({i % 2 + 1, i < 11 ? u"НР"_s : u"ПНЭД"_s});
    const QString petrov = u"ПЕТРОВ ПЕТР ПЕТРОВИЧ 112-233-445 95, НР"_s;
    const QString sidorova = u"СИДОРОВА АННА 222-222-222 22, НР"_s;
    QStringList named;
    // Five pairs make the ten named forms. Entries 11 and 12 are covered by "и еще 2", while the
    // heading still counts all 12.
    for (int i = 0; i < 5; ++i)
        named << petrov << sidorova;
    EXPECT_EQ(szv4ToSzv6EndMessage(base.databasePath(), result),
              u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: 12\rПропущено  : 0"_s
                  u"\rСуммы дохода и взносов не копируются: их нужно ввести в формах (12):\r"_s
                  + named.join(u'\r') + u"\rи еще 2"_s);
}

} // namespace
} // namespace vorn::test::mass_szv4_to6_test
