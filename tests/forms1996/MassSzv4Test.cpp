/*
 * Covers the copying of SZV-4 forms from one year into another, through the window and once by
 * calling copySzv4Year directly. SetUp fills seven forms of 2008 and 2009 with their periods; a
 * test copies between years and compares the tables, written out as lines, with the starting lines
 * and the expected change. New forms draw their number from the counter in num.dbf and new periods
 * go on from the highest num_doc2, so the expected numbers depend on what SetUp fills. Other tests
 * cover the order of the checks on the choices, a missing table and a copy stopped between its
 * writes.
 */
#include "forms1996/Mass_szv4.h"
#include "forms1996/Szv4YearCopy.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/EnabledDuringRun.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_szv4_test {
namespace {

using testing::UiHarness;

// value_or turns a missing result into an empty date, so 29.02.2008 moved to 2009 and an empty
// source date look the same here. The day is not clipped to 28 February; the replacing test below
// shows what a date that cannot be moved means for an existing period.
TEST(PerenosDaty, MovesTheDayAndMonthIntoTheYearUnlessTheDayIsNotThere)
{
    const struct {
        QDate date;
        int year;
        QDate moved;
    } cases[] = {
        {QDate(2008, 2, 29), 2009, QDate()},
        {QDate(2008, 2, 29), 2004, QDate(2004, 2, 29)},
        {QDate(2009, 2, 28), 2008, QDate(2008, 2, 28)},
        {QDate(2008, 12, 31), 2009, QDate(2009, 12, 31)},
        {QDate(), 2009, QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Perenos_daty(c.date, c.year).value_or(QDate()), c.moved) << c.date.toString().toStdString();
}

// SZV-4 forms (person, year, kind of information, correction) and their main periods
// (num_doc2, n_zap, dates) with preferential rows:
//   1  person 1 2008 ИСХД —     10: 1 01.01–28.02.2008   11: 2 29.02–31.12.2008 (a row 1 too)
//                               12: 3 no dates
//   2  person 2 2008 ИСХД —     20: 1 29.02–31.03.2008
//   3  person 3 2008 ИСХД КОРР  4  person 1 2008 ПЕНС —
//   5  person 2 2009 ИСХД —, marked, filled 01.02.2010: 50: 1 01.01–31.01.2009 (rows 1 and 2),
//                               51: 2 (a row 1), 52: 3
//   6  person 1 2009 ИСХД КОРР  7  person 4 2009 ИСХД —  70: 1 28.02–31.12.2009
// The counter num_szv4 stands at 100.
class MassSzv4Test : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The counter holds the last number given out, so the first new form gets 101.
        base.fill(u"num.dbf"_s, {u"num_szv4"_s}, {{100}});
        // In 2009 person 1 has only a correcting form, which does not count as an existing initial
        // one, while person 2 has the initial form 5. Copying the initial forms of 2008 therefore
        // makes one form and meets one.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s, u"dohod"_s,
                   u"check"_s, u"d_zapol"_s},
                  {{1, 1, 2008, u"ИСХД"_s, QString(), u"НР"_s, 1000.0, true, QDate(2009, 1, 20)},
                   {2, 2, 2008, u"ИСХД"_s, QString(), u"СХ"_s, 2000.0, false, QDate(2009, 1, 20)},
                   {3, 3, 2008, u"ИСХД"_s, u"КОРР"_s, u"НР"_s, 3000.0, false, QDate(2009, 1, 20)},
                   {4, 1, 2008, u"ПЕНС"_s, QString(), u"НР"_s, 4000.0, false, QDate(2009, 1, 20)},
                   {5, 2, 2009, u"ИСХД"_s, QString(), u"НР"_s, 5000.0, true, QDate(2010, 2, 1)},
                   {6, 1, 2009, u"ИСХД"_s, u"КОРР"_s, u"НР"_s, 6000.0, false, QDate(2010, 2, 1)},
                   {7, 4, 2009, u"ИСХД"_s, QString(), u"НР"_s, 7000.0, false, QDate(2010, 2, 1)}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s};
        // The highest num_doc2 is 70, so the periods of a new form start at 71.
        base.fill(u"szv4s.dbf"_s, period,
                  {{1, 10, 1, QDate(2008, 1, 1), QDate(2008, 2, 28), u"РКС"_s},
                   {1, 11, 2, QDate(2008, 2, 29), QDate(2008, 12, 31), QString()},
                   {1, 12, 3, QDate(), QDate(), QString()},
                   {2, 20, 1, QDate(2008, 2, 29), QDate(2008, 3, 31), u"МКС"_s},
                   {5, 50, 1, QDate(2009, 1, 1), QDate(2009, 1, 31), QString()},
                   {5, 51, 2, QDate(2009, 2, 1), QDate(2009, 2, 28), QString()},
                   {5, 52, 3, QDate(2009, 3, 1), QDate(2009, 3, 31), QString()},
                   {7, 70, 1, QDate(2009, 2, 28), QDate(2009, 12, 31), QString()}});
        // A preferential row hangs on its main period by num_doc2, and a copy has to point it at
        // the new number: 11 becomes 72 in the first copying test.
        base.fill(u"szv4l.dbf"_s, period,
                  {{1, 11, 1, QDate(2008, 2, 29), QDate(2008, 12, 31), u"МКС"_s},
                   {5, 50, 1, QDate(2009, 1, 1), QDate(2009, 1, 31), QString()},
                   {5, 50, 2, QDate(2009, 1, 1), QDate(2009, 1, 31), QString()},
                   {5, 51, 1, QDate(2009, 2, 1), QDate(2009, 2, 28), QString()}});
    }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }
    QStringList forms() const
    {
        return rows(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s,
                                     u"dohod"_s, u"check"_s, u"d_zapol"_s});
    }
    QStringList periods(const QString& table) const
    {
        return rows(table, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s});
    }

    // Runs the window's copy with the choices, as the user makes them, and gives its message.
    QString copy(const QString& from, const QString& to, const QString& kind, const QString& correction,
                 const QString& action = {})
    {
        auto* window = ui.open<TfMass_szv4>();
        UiHarness::setText(window, u"Combo_ras_per"_s, from);
        UiHarness::setText(window, u"Combo_ras_per2"_s, to);
        UiHarness::setText(window, u"RzComboBox3"_s, kind);
        UiHarness::setText(window, u"RzComboBox4"_s, correction);
        // Without an action the window keeps its opening choice, which is not to replace.
        if (!action.isEmpty())
            UiHarness::setText(window, u"RzComboBox9"_s, action);
        ui.boxes().push(box::accept);
        const EnabledDuringRun during(window);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_TRUE(during.taken());
        EXPECT_EQ(during.enabled(), QStringList()) << "no button while the copy runs";
        // Holds for a copy that finds no sources too, as with ОТМЕНЯЮЩАЯ below.
        EXPECT_EQ(window->RzProgressBar1->value(), window->RzProgressBar1->maximum());
        window->leave();
        return ui.boxes().lastText();
    }

    static QString done(int copied, int skipped)
    {
        return u"Копирование СЗВ-4 за год завершено.\rСкопировано: %1\rПропущено  : %2"_s.arg(copied).arg(skipped);
    }

    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    const QStringList kForms = {u"1 1 2008 ИСХД  НР 1000 true 20.01.2009"_s,
                                u"2 2 2008 ИСХД  СХ 2000 false 20.01.2009"_s,
                                u"3 3 2008 ИСХД КОРР НР 3000 false 20.01.2009"_s,
                                u"4 1 2008 ПЕНС  НР 4000 false 20.01.2009"_s,
                                u"5 2 2009 ИСХД  НР 5000 true 01.02.2010"_s,
                                u"6 1 2009 ИСХД КОРР НР 6000 false 01.02.2010"_s,
                                u"7 4 2009 ИСХД  НР 7000 false 01.02.2010"_s};
};

TEST_F(MassSzv4Test, IntoTheNextYearANewFormTakesTheNextNumberAndAnExistingOneIsSkipped)
{
    // form 1 is copied beside person 1's correcting form 6; person 2 has form 5 already
    EXPECT_EQ(copy(u"2008"_s, u"2009"_s, u"ИСХОДНАЯ"_s, u"НЕТ"_s), done(1, 1));
    // Category and income come from form 1 but its mark does not: check is true there and false in
    // the copy, and d_zapol is the day of the run.
    EXPECT_EQ(forms(), kForms + QStringList{u"101 1 2009 ИСХД  НР 1000 false "_s + today});
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"101"_s});
    // 29 February does not exist in 2009: a new period has no start; an empty date stays empty
    EXPECT_EQ(periods(u"szv4s.dbf"_s).mid(8),
              (QStringList{u"101 71 1 01.01.2009 28.02.2009 РКС"_s, u"101 72 2  31.12.2009 "_s,
                           u"101 73 3   "_s}));
    // The four rows filled in SetUp are left out. The new one loses its start for the same reason
    // as main period 72 above it.
    EXPECT_EQ(periods(u"szv4l.dbf"_s).mid(4), QStringList{u"101 72 1  31.12.2009 МКС"_s});
    EXPECT_EQ(periods(u"szv4s.dbf"_s)[4], u"5 50 1 01.01.2009 31.01.2009 "_s) << "the skipped form is unchanged";
}

TEST_F(MassSzv4Test, ReplacingLeavesExactlyTheSourcesPeriodsUnderTheSameNumber)
{
    // Form 2 now goes into form 5 instead of being skipped, and form 1 still makes form 101, so
    // two count as copied.
    EXPECT_EQ(copy(u"2008"_s, u"2009"_s, u"ИСХОДНАЯ"_s, u"НЕТ"_s, u"Заменять существующую форму"_s), done(2, 0));
    QStringList expected = kForms;
    expected[4] = u"5 2 2009 ИСХД  СХ 2000 true "_s + today; // number and mark kept
    EXPECT_EQ(forms(), expected + QStringList{u"101 1 2009 ИСХД  НР 1000 false "_s + today});
    // period 1 keeps its id and, as 29 February is not written, its own start; periods 2 and
    // 3 and every preferential row of the form are gone
    const QStringList mains = periods(u"szv4s.dbf"_s);
    // The end 31.03.2009 and МКС come from form 2's only period, 20, written over period 50.
    EXPECT_EQ(mains.filter(QRegularExpression(u"^5 "_s)), QStringList{u"5 50 1 01.01.2009 31.03.2009 МКС"_s});
    EXPECT_EQ(periods(u"szv4l.dbf"_s).filter(QRegularExpression(u"^5 "_s)), QStringList());
    EXPECT_EQ(mains.size(), 8 + 3 - 2) << "form 1's three periods were added";
}

TEST_F(MassSzv4Test, ALaterSourceFormOfThePersonFindsTheFormTheFirstMade)
{
    base.fill(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s},
              {{8, 1, 2008, u"ИСХД"_s, u"ДП"_s, 8000.0}});
    base.fill(u"szv4s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
              {{8, 80, 1, QDate(2008, 5, 1), QDate(2008, 5, 31)}});
    // Form 1 makes 101, form 2 meets form 5 and form 8 meets the new 101: the search for an
    // existing form has to see what the same run wrote earlier.
    EXPECT_EQ(copy(u"2008"_s, u"2009"_s, u"ИСХОДНАЯ"_s, u"НЕТ"_s), done(1, 2));
    EXPECT_EQ(forms().last(), u"101 1 2009 ИСХД  НР 1000 false "_s + today);
    // With replacing, 101 is written twice, first from form 1 and then from form 8, so the order
    // of the sources decides what remains.
    EXPECT_EQ(copy(u"2008"_s, u"2009"_s, u"ИСХОДНАЯ"_s, u"НЕТ"_s, u"Заменять существующую форму"_s), done(3, 0));
    EXPECT_EQ(forms().last(), u"101 1 2009 ИСХД  ДП 8000 false "_s + today) << "the later form replaces it";
    // The first copy gave out 81 to 83 after the added 80. Form 8 has one period, so 81 stays
    // under its number and 82 and 83 go.
    EXPECT_EQ(periods(u"szv4s.dbf"_s).filter(QRegularExpression(u"^101 "_s)),
              QStringList{u"101 81 1 01.05.2009 31.05.2009 "_s});
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"101"_s});
}

TEST_F(MassSzv4Test, IntoALeapYearFromALaterYearNoDateIsLost)
{
    // forms of 2009 lie after those of 2008 in the key order; person 2 has form 2 in 2008
    EXPECT_EQ(copy(u"2009"_s, u"2008"_s, u"ИСХОДНАЯ"_s, u"НЕТ"_s), done(1, 1));
    EXPECT_EQ(forms().last(), u"101 4 2008 ИСХД  НР 7000 false "_s + today);
    EXPECT_EQ(periods(u"szv4s.dbf"_s).last(), u"101 71 1 28.02.2008 31.12.2008 "_s);
}

TEST_F(MassSzv4Test, OnlyFormsOfTheChosenKindAndCorrectionAreSources)
{
    // form 3 is the one correcting form of 2008; nobody has a correcting form of 2007
    EXPECT_EQ(copy(u"2008"_s, u"2007"_s, u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s), done(1, 0));
    EXPECT_EQ(forms().last(), u"101 3 2007 ИСХД КОРР НР 3000 false "_s + today);
    // Person 1 has two forms of 2008; the kind picks form 4, and the copy keeps ПЕНС.
    EXPECT_EQ(copy(u"2008"_s, u"2007"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"НЕТ"_s), done(1, 0));
    EXPECT_EQ(forms().last(), u"102 1 2007 ПЕНС  НР 4000 false "_s + today);
    EXPECT_EQ(copy(u"2008"_s, u"2007"_s, u"ИСХОДНАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s), done(0, 0));
    // A run without sources leaves the counter alone: 102 is the number of the ПЕНС copy.
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"102"_s});
}

TEST_F(MassSzv4Test, TheChoicesAreCheckedInOrderBeforeAnythingIsCopied)
{
    auto* window = ui.open<TfMass_szv4>();
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox9"_s), u"Не заменять существующую форму"_s);
    // Choices stay from step to step. At first both years are empty and so equal, and the check
    // for different years comes before the one for empty years. A target year alone passes the
    // first check and fails the second; 2009 twice fails the first again.
    const struct {
        QString control;
        QString text;    // set before the click
        QString message; // of the click
    } steps[] = {
        {{}, {}, u"Расчетные периоды должны быть различными!"_s},
        {u"Combo_ras_per2"_s, u"2009"_s, u"Расчетный период должен быть заполнен!"_s},
        {u"Combo_ras_per"_s, u"2009"_s, u"Расчетные периоды должны быть различными!"_s},
        {u"Combo_ras_per"_s, u"2008"_s, u"Тип сведений должен быть заполнен!"_s},
        {u"RzComboBox3"_s, u"ИСХОДНАЯ"_s, u"Вид корректировки должен быть заполнен!"_s},
    };
    for (const auto& step : steps) {
        if (!step.control.isEmpty())
            UiHarness::setText(window, step.control, step.text);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().lastText(), step.message);
    }
    EXPECT_EQ(forms(), kForms);
    window->leave();
}

TEST_F(MassSzv4Test, ACopyThatFailsOnATableNamesItAndTheButtonsComeBack)
{
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv4l.dbf"_s)));
    auto* window = ui.open<TfMass_szv4>();
    UiHarness::setText(window, u"Combo_ras_per"_s, u"2008"_s);
    UiHarness::setText(window, u"Combo_ras_per2"_s, u"2009"_s);
    UiHarness::setText(window, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    UiHarness::setText(window, u"RzComboBox4"_s, u"НЕТ"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv4l.dbf"_s)) << ui.boxes().lastText().toStdString();
    // The missing table stops the copy before a form 101 appears, although form 1 would have been
    // copied.
    EXPECT_EQ(forms(), kForms);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    window->leave();
}

TEST_F(MassSzv4Test, ACopyStoppedAtAnyWriteLeavesTheNewFormWholeOrOutOfReach)
{
    expectWholeDocumentsAtEveryStop(
        base.databasePath(),
        [&] {
            // The request holds stored codes and not the texts of the lists: ИСХД, an empty
            // correction for НЕТ, and false for not replacing. The fixed date keeps the run
            // independent of the current day.
            const Szv4YearCopyResult result =
                copySzv4Year(base.databasePath(), {2008, 2009, u"ИСХД"_s, QString(), false}, QDate(2010, 1, 1));
            // One copied and one skipped is the outcome of the first copying test; with any other
            // result the stops would be checked on the wrong forms.
            if (result.copied != 1 || result.skipped != 1)
                throw std::runtime_error("not the forms of the request");
        },
        {{u"num_szv4"_s, u"szv4.dbf"_s, u"num_doc"_s}});
    // At the end the finished copy has to be in the table, with form 101 last.
    EXPECT_EQ(base.column(u"szv4.dbf"_s, u"num_doc"_s).last(), u"101"_s);
}

} // namespace
} // namespace vorn::test::mass_szv4_test
