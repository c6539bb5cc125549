/*
 * Checks batch work on stored contribution forms against small DBF tables: recounting sums,
 * deleting forms in bulk, counting a quarter's statistics and printing a list. SetUp fills the
 * tables, and a derived fixture appends rows to those of its base class, so the order of rows in a
 * table is part of what the expectations rest on. A test then calls the function underneath or
 * drives the window through its controls, queuing the answer to a message box before the click
 * that opens it. Results are read back from the tables, the box texts or the report's pages.
 */
#include "forms/FormDeletion.h"
#include "forms/FormRecount.h"
#include "forms2010/ContributionRecount.h"
#include "forms2010/FormSelectionFields.h"
#include "forms2010/Mass_del2.h"
#include "forms2010/Mass_vznos2.h"
#include "forms2010/SelectedFormQueries.h"
#include "forms2010/Spis_szv6.h"
#include "forms2010/Stat_szv6.h"
#include "forms2010/Szv6Statistics.h"
#include "platform/data/DbfDataset.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::form_batch_test {
namespace {

using testing::UiHarness;

// The shipped rates of 2011: НР and ФЛ 26 % up to 1966, 20 % + 6 % from 1967, the minimum wage
// 4330; СХ has none for 2011. Persons: 1 born 1960, 2 born 1980, 3 without a questionnaire,
// 4 born 31.12.1966, 5 born 01.01.1967. Forms of 2011 (both kinds alike, stored sums
// 11/12 and paid 13/14 so that a change shows):
//   1  person 1 НР ИСХД 10000, period 1      2  person 2 НР КОРР 10000, period 1
//   3  person 2 СХ ИСХД 10000, period 1      4  person 3 НР ИСХД 10000, period 1
//   5  person 2 ФЛ ИСХД 0, period 1 (its stored main period runs from 01.12.2010 to the
//      quarter's end, which the editor would refuse: only the quarter's days are charged)
//   6  person 1 НР ИСХД 10000, period 2      7  person 4 НР ИСХД 10000, period 1
//   8  person 5 НР ОТМН 10000, period 1
class FormBatchFixture : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s},
                  {{1, u"111-111-111 45"_s, u"АНДРЕЕВ"_s}, {2, u"222-222-222 90"_s, u"БОРИСОВ"_s},
                   {3, u"333-333-333 35"_s, u"ВАСИЛЬЕВ"_s}, {4, u"444-444-444 80"_s, u"ГРИГОРЬЕВ"_s},
                   {5, u"555-555-555 25"_s, u"ДМИТРИЕВ"_s}});
        // Person 3 is left out on purpose: the recount must count that person's form 4 as failed,
        // and the printed list must omit it.
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{1, QDate(1960, 5, 5)}, {2, QDate(1980, 5, 5)}, {4, QDate(1966, 12, 31)}, {5, QDate(1967, 1, 1)}});
        // Both kinds get the same form numbers and the same rows, so a run over one kind that
        // strayed into the other's tables would change rows a test can compare.
        for (const QString& kind : {u"szv6"_s, u"spv"_s}) {
            base.fill(kind + u".dbf"_s,
                      {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                       u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                      {form(1, 1, 1, u"НР"_s, u"ИСХД"_s, 10000), form(2, 2, 1, u"НР"_s, u"КОРР"_s, 10000),
                       form(3, 2, 1, u"СХ"_s, u"ИСХД"_s, 10000), form(4, 3, 1, u"НР"_s, u"ИСХД"_s, 10000),
                       form(5, 2, 1, u"ФЛ"_s, u"ИСХД"_s, 0), form(6, 1, 2, u"НР"_s, u"ИСХД"_s, 10000),
                       form(7, 4, 1, u"НР"_s, u"ИСХД"_s, 10000), form(8, 5, 1, u"НР"_s, u"ОТМН"_s, 10000)});
            // num_doc ties a main period to its form, and num_doc2 ties the rows of the "l" table
            // below to the main period. Form 5's period is put first, so file order differs from
            // form order; the deletion cases therefore expect 50 before 10, 11 and 60.
            base.fill(kind + u"s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                      {{5, 50, 1, QDate(2010, 12, 1), QDate(2011, 3, 31)},
                       {1, 10, 1, QDate(2011, 1, 1), QDate(2011, 2, 28)},
                       {1, 11, 2, QDate(2011, 3, 1), QDate(2011, 3, 31)},
                       {6, 60, 1, QDate(2011, 4, 1), QDate(2011, 6, 30)}});
            // Period 11 has two rows and period 10 has one, so a deletion of form 1 must take
            // three rows here. Form 5 has a main period but no row in this table.
            base.fill(kind + u"l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s},
                      {{1, 10, 1, u"РКС"_s}, {1, 11, 1, u"МКС"_s}, {1, 11, 2, u"ЧАЭС"_s}, {6, 60, 1, u"РКС"_s}});
        }
    }

    static QVariantList form(int number, int person, int period, const QString& category, const QString& kind,
                             double income)
    {
        // The values must stand in the order of the field list in SetUp. The column named period
        // takes the year, fixed at 2011, while the argument period goes to kvartal, the quarter.
        return {number, person, 2011, period, category, kind, income, 11.0, 12.0, 13.0, 14.0};
    }

    // strah/nakop/str_upl/nak_upl of each form in file order.
    QStringList sums(const QString& table) const
    {
        // Two fixed decimals make the comparison independent of how the table's text writes a
        // number: 2600 and 2600.00 both come out as 2600.00.
        const auto money = [](const QString& stored) { return QString::number(stored.toDouble(), 'f', 2); };
        const QStringList numbers = base.column(table, u"num_doc"_s);
        const QStringList strah = base.column(table, u"strah"_s);
        const QStringList nakop = base.column(table, u"nakop"_s);
        const QStringList strUpl = base.column(table, u"str_upl"_s);
        const QStringList nakUpl = base.column(table, u"nak_upl"_s);
        QStringList rows;
        // The columns are read separately and joined by row index, so row i is the form at place i
        // of the file. In the batch fixture that is form i + 1, which is why tests pick form 5 as
        // element 4.
        for (qsizetype i = 0; i < numbers.size(); ++i)
            rows << u"%1: %2/%3 %4/%5"_s.arg(numbers[i], money(strah[i]), money(nakop[i]), money(strUpl[i]),
                                             money(nakUpl[i]));
        return rows;
    }

    // Clicks the button, answers the box it shows and gives the box's text.
    QString clickAnswered(const QWidget* window, const QString& button, int answer = box::accept)
    {
        // The answer has to be queued first, because the box opens and is answered while the click
        // is still being handled. A click that shows no box would leave the text of an earlier one
        // to be returned.
        ui.boxes().push(answer);
        UiHarness::click(window, button);
        return ui.boxes().lastText();
    }

    // Clicks the print button and gives the text of the one report it shows, which must also
    // render as a PDF file.
    QString printedBy(const QWidget* window, const QString& button)
    {
        QStringList printed;
        bool rendered = false;
        const QString pdf = QDir(pdfFolder.path()).filePath(u"printed.pdf"_s);
        // The interceptor receives the report in place of a preview on the screen. It holds
        // references to the locals of this method, so it may stay set only while the method runs.
        setPreviewInterceptor([&](const Report& report) {
            printed << report.pageTexts().join(u'\n');
            EXPECT_EQ(cutTexts(report.document()), QStringList()) << "every text of the print whole";
            rendered = report.renderToPdf(pdf);
        });
        UiHarness::click(window, button);
        // Taking the interceptor away before returning keeps a later preview from writing to
        // locals that no longer exist.
        setPreviewInterceptor({});
        // Exactly one report is expected. When none came, the usual cause is a refusal shown in a
        // box, so the last box text is given as the failure message.
        EXPECT_EQ(printed.size(), 1) << ui.boxes().lastText().toStdString();
        EXPECT_TRUE(rendered);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // value(0) gives an empty string when nothing was printed, so the caller's checks fail in
        // the ordinary way instead of reading past the end of the list.
        return printed.value(0);
    }

    // QTemporaryDir deletes the folder and its contents when the fixture object is destroyed. All
    // prints of one test use the same file name in it.
    QTemporaryDir pdfFolder;

    // Category and kind keep their defaults, which let every category and kind through: the
    // recount below deals with all seven forms of the first quarter. Tests that want less set
    // those two fields on the returned copy.
    static FormSelection firstQuarter(const QString& table = u"szv6"_s)
    {
        FormSelection s;
        s.table = table;
        s.year = u"2011"_s;
        s.period = 1;
        return s;
    }
};

// The persons go in insurance-number order a batch at a time, the forms of a batch in record
// order, each form once with its person, however large the batch; every count of persons done
// is told once.
TEST_F(FormBatchFixture, TheRecountWalkTakesEachBatchsFormsInRecordOrder)
{
    struct Case {
        // A lower bound rather than a size: the expected orders follow from whole persons being
        // added until the batch holds at least this many forms, so a person's forms stay together
        // and a batch may be larger.
        std::size_t formsInBatch;
        QStringList taken; // person:form, in the order taken
    };
    // With 3, person 1 brings 2 forms, which is too few, and person 2 brings 3 more, so the first
    // batch is forms 1, 2, 3, 5 and 6 in record order; persons 3, 4 and 5 make the second. With 6,
    // person 3 still joins the first batch, so form 4 comes before form 5. With 1, each person is
    // a batch, and form 6 follows form 1 directly.
    const QList<Case> cases{
        {1, {u"1:1"_s, u"1:6"_s, u"2:2"_s, u"2:3"_s, u"2:5"_s, u"3:4"_s, u"4:7"_s, u"5:8"_s}},
        {3, {u"1:1"_s, u"2:2"_s, u"2:3"_s, u"2:5"_s, u"1:6"_s, u"3:4"_s, u"4:7"_s, u"5:8"_s}},
        {6, {u"1:1"_s, u"2:2"_s, u"2:3"_s, u"3:4"_s, u"2:5"_s, u"1:6"_s, u"4:7"_s, u"5:8"_s}},
        {kFormsInBatch, {u"1:1"_s, u"2:2"_s, u"2:3"_s, u"3:4"_s, u"2:5"_s, u"1:6"_s, u"4:7"_s, u"5:8"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formsInBatch);
        DbfDataset forms;
        forms.open(base.databasePath(), u"szv6.dbf"_s);
        // An index is active when the walk begins, yet the forms of a batch are expected in record
        // order, not in the order of an index.
        forms.setIndexName(u"num_period"_s);
        QStringList taken;
        QList<int> progress;
        // The callback is given only the person. The form is read from the dataset itself, so the
        // walk must have placed it on that form's record before calling.
        forEachPersonsForm(
            base.databasePath(), forms, {},
            [&](qint64 person) { taken << u"%1:%2"_s.arg(person).arg(forms.asInteger(u"num_doc"_s)); },
            [&](int done, int total) {
                // The total counts persons, not forms: five persons have eight forms between them.
                // Person 3 counts although no questionnaire exists.
                EXPECT_EQ(total, 5);
                progress << done;
            },
            c.formsInBatch);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(FormBatchFixture, TheRecountWritesTheEditorsSumsAndLeavesFailedLookupsAsTheyWere)
{
    // The pair holds the percentages for the two paid sums, strah first and nakop second. Form 5
    // shows both at work: three months of 4330 make 12990, so 20 % is 2598.00 and 6 % is 779.40;
    // 50 % of the first is 1299.00, and 100 % of the second stays 779.40.
    RecountRequest request{firstQuarter(), AccrualAction::Compute, PaymentAction::Percentage, {50, 100}};
    QList<int> progress;
    const RecountResult result = recountContributions(base.databasePath(), request, [&](int done, int total) {
        EXPECT_EQ(total, 5);
        progress << done;
    });
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5}));
    // Computed and failed together make the seven forms of the first quarter. Form 6 belongs to
    // the second quarter and is counted in neither. A cancelling form counts as computed, though
    // its result is zero.
    EXPECT_EQ(result.computed, 5) << "forms 1, 2, 5, 7, 8";
    EXPECT_EQ(result.failed, 2) << "СХ without rates of 2011, a person without questionnaire";
    EXPECT_EQ(sums(u"szv6.dbf"_s), (QStringList{
                                       u"1: 2600.00/0.00 1300.00/0.00"_s,  // 26 % up to 1966; half paid
                                       u"2: 2000.00/600.00 13.00/14.00"_s, // corrective: never paid
                                       u"3: 11.00/12.00 13.00/14.00"_s,    // no rates: nothing changes
                                       u"4: 11.00/12.00 13.00/14.00"_s,    // no questionnaire
                                       u"5: 2598.00/779.40 1299.00/779.40"_s, // ФЛ: the quarter's three months
                                       u"6: 11.00/12.00 13.00/14.00"_s,    // another period
                                       u"7: 2600.00/0.00 1300.00/0.00"_s,  // born 31.12.1966
                                       u"8: 0.00/0.00 13.00/14.00"_s,      // cancelling: nothing
                                   }));
    EXPECT_EQ(sums(u"spv.dbf"_s).first(), u"1: 11.00/12.00 13.00/14.00"_s) << "the other kind is not touched";
}

// Main periods of a form that overlap, stored before the editor refused them: form 5 holds
// March a second time, which the quarter's three months (2598.00) hold already, not a fourth
// month (3464.00).
TEST_F(FormBatchFixture, TheRecountChargesADayOfOverlappingMainPeriodsOnce)
{
    // The new row is appended to those of the fixture, so form 5 now has periods 50 and 51, both
    // of which cover March 2011.
    base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
              {{5, 51, 2, QDate(2011, 3, 1), QDate(2011, 3, 31)}});
    // Narrowing the selection to ФЛ leaves form 5 alone, so the count of 1 below speaks for this
    // form only. Payments are kept, hence the paid sums 13 and 14 remain.
    FormSelection selection = firstQuarter();
    selection.category = u"ФЛ"_s;
    const RecountResult result =
        recountContributions(base.databasePath(), {selection, AccrualAction::Compute, PaymentAction::Keep, {}});
    EXPECT_EQ(result.computed, 1);
    EXPECT_EQ(sums(u"szv6.dbf"_s)[4], u"5: 2598.00/779.40 13.00/14.00"_s);
}

struct RecountCase {
    // Shown by PrintTo when a case fails; it has no part in the check.
    const char* what;
    AccrualAction accruals;
    PaymentAction payments;
    QString category;
    QString kind;
    QStringList forms; // forms 1, 2, 5 and 8
};

// GoogleTest finds this overload through the namespace of RecountCase and prints the case by its
// description instead of by its raw bytes.
void PrintTo(const RecountCase& c, std::ostream* out)
{
    *out << c.what;
}

// GoogleTest builds a new fixture object for each parameter, so SetUp runs again and no case sees
// sums written by the one before it.
class RecountActionsTest : public FormBatchFixture, public ::testing::WithParamInterface<RecountCase> {};

TEST_P(RecountActionsTest, TheActionsAndTheSelectionNarrowWhatTheRecountChanges)
{
    const RecountCase& c = GetParam();
    FormSelection selection = firstQuarter();
    selection.category = c.category;
    selection.kind = c.kind;
    const RecountResult result = recountContributions(base.databasePath(), {selection, c.accruals, c.payments, {}});
    // Only the stored sums matter here; the counts of the result are checked in the tests above.
    Q_UNUSED(result);
    const QStringList rows = sums(u"szv6.dbf"_s);
    // Form 3 fails for want of rates, form 4 for want of a questionnaire, form 6 is of another
    // quarter and form 7 behaves like form 1, so the four rows kept are those in which the cases
    // differ.
    EXPECT_EQ((QStringList{rows[0], rows[1], rows[4], rows[7]}), c.forms);
}

// Copying takes the accrual as it stands after the accrual step: 11/12 when accruals are kept,
// 2600/0 for form 1 when they are computed. ComputeWithIncome passes over form 5, whose income is
// 0, so its old 11/12 is copied; form 8 has income 10000 and is still set to 0/0. An empty pair of
// percentages gives paid sums of 0. The corrective form 2 and the cancelling form 8 keep 13/14 in
// each case, whatever the payment action.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecountActionsTest,
    ::testing::Values(
        RecountCase{"no accruals, payments copied from the stored sums", AccrualAction::Keep, PaymentAction::Copy,
                    FormSelection::all, FormSelection::all,
                    {u"1: 11.00/12.00 11.00/12.00"_s, u"2: 11.00/12.00 13.00/14.00"_s,
                     u"5: 11.00/12.00 11.00/12.00"_s, u"8: 11.00/12.00 13.00/14.00"_s}},
        RecountCase{"accruals only with income, payments copied", AccrualAction::ComputeWithIncome,
                    PaymentAction::Copy, FormSelection::all, FormSelection::all,
                    {u"1: 2600.00/0.00 2600.00/0.00"_s, u"2: 2000.00/600.00 13.00/14.00"_s,
                     u"5: 11.00/12.00 11.00/12.00"_s, u"8: 0.00/0.00 13.00/14.00"_s}},
        RecountCase{"no percentages stored: payments 0", AccrualAction::Keep, PaymentAction::Percentage,
                    FormSelection::all, u"ИСХД"_s,
                    {u"1: 11.00/12.00 0.00/0.00"_s, u"2: 11.00/12.00 13.00/14.00"_s, u"5: 11.00/12.00 0.00/0.00"_s,
                     u"8: 11.00/12.00 13.00/14.00"_s}},
        RecountCase{"only cancelling forms", AccrualAction::Compute, PaymentAction::Copy, FormSelection::all,
                    u"ОТМН"_s,
                    {u"1: 11.00/12.00 13.00/14.00"_s, u"2: 11.00/12.00 13.00/14.00"_s,
                     u"5: 11.00/12.00 13.00/14.00"_s, u"8: 0.00/0.00 13.00/14.00"_s}},
        RecountCase{"only category ФЛ", AccrualAction::Compute, PaymentAction::Keep, u"ФЛ"_s, FormSelection::all,
                    {u"1: 11.00/12.00 13.00/14.00"_s, u"2: 11.00/12.00 13.00/14.00"_s,
                     u"5: 2598.00/779.40 13.00/14.00"_s, u"8: 11.00/12.00 13.00/14.00"_s}}));

// The window as the user drives it: the selection, then the button.
template <class W>
void choose(W* window, const QString& type, const QString& year, const QString& period)
{
    // An empty type or year leaves the box as the window opened it, which is how a test stands for
    // a choice not made; the period is written in either case. The recount and the deletion
    // windows name these three controls alike, so one template serves both.
    if (!type.isEmpty())
        UiHarness::setText(window, u"RzComboBox11"_s, type);
    if (!year.isEmpty())
        UiHarness::setText(window, u"RzComboBox3"_s, year);
    UiHarness::setText(window, u"RzSpinEdit1"_s, period);
}

TEST_F(FormBatchFixture, TheRecountWindowChecksItsSelectionInOrderAndWritesNothingMeanwhile)
{
    struct Case { QString type, year, period, message; };
    // Each case supplies what the earlier checks ask for and breaks the next one, so the message
    // shows the order: type, year, then period. The first lacks both type and year and must
    // complain of the type. Quarter 3 is refused for 2010, which has two half-years, and 0 is
    // refused for 2011, which allows 1 to 4.
    const Case cases[] = {
        {{}, {}, u"1"_s, u"Тип документов\rдолжен быть указан."_s},
        {u"СЗВ-6"_s, {}, u"1"_s, u"Календарный год\rдолжен быть указан."_s},
        {u"СЗВ-6"_s, u"2010"_s, u"3"_s, u"Отчетный период\rдолжен быть для 2010 года\rпринимать значения 1 и 2"_s},
        {u"СЗВ-6"_s, u"2011"_s, u"0"_s,
         u"Отчетный период\rдолжен быть для 2011 года и далее\rпринимать значения 1, 2, 3 и 4."_s},
    };
    // Taken before the first window opens and compared after the last one closes, so a write by
    // any of the refused runs would show.
    const QStringList before = sums(u"szv6.dbf"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A new window for each case keeps the choices of the previous case from filling in what
        // this one leaves empty.
        auto* window = ui.open<TfMass_vznos2>();
        choose(window, c.type, c.year, c.period);
        EXPECT_EQ(clickAnswered(window, u"RzBitBtn4"_s), c.message);
        window->leave();
    }
    EXPECT_EQ(sums(u"szv6.dbf"_s), before);
}

// The two action lists start where the selection's lists start, not beside longer captions.
TEST_F(FormBatchFixture, TheRecountWindowLinesItsActionsUpWithTheSelection)
{
    auto* window = ui.open<TfMass_vznos2>();
    // Mapping each control's own corner into the window gives comparable positions even when the
    // controls lie in different parent panels, where a plain x() would count from the parent.
    const auto left = [window](const QString& name) { return UiHarness::control(window, name)->mapTo(window, QPoint()).x(); };
    const int selection = left(u"RzComboBox3"_s);
    EXPECT_EQ(left(u"RzComboBox11"_s), selection);
    EXPECT_EQ(left(u"RzComboBox2"_s), selection);
    EXPECT_EQ(left(u"RzComboBox1"_s), selection);
    window->leave();
}

TEST_F(FormBatchFixture, TheRecountWindowRunsOverSpv1AndCountsTheFormsItCouldNotCompute)
{
    // The percentages come from the settings here, under keys that end in the digits of the year
    // and quarter chosen below. They show in form 5: paid strah is 100 % of 2598.00, and paid
    // nakop is 50 % of 779.40, that is 389.70.
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_s_20111"_s, u"100"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_n_20111"_s, u"50"_s));
    auto* window = ui.open<TfMass_vznos2>();
    EXPECT_EQ(window->fields->yearList->count(), 2) << "2010 and 2011, each once";
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox4"_s), u"ВСЕ"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"Переносить уплата=(начислено)*(%уплаты)"_s);
    choose(window, u"СПВ-1"_s, u"2011"_s, u"1"_s);
    // The changed forms are listed by person in insurance-number order. The part after "уплачено"
    // appears only where paid sums changed, so the КОРР and ОТМН forms lack it. The two forms not
    // computed, 3 and 4, are given as a count and have no line.
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn4"_s),
              u"Перерасчет страховых взносов завершен.\rНе пересчитаны, так как не найдены категория,\r"
              u"ставки года или анкета застрахованного лица:\r2 формы.\rИзменены суммы взносов форм (5):\r"
              u"АНДРЕЕВ 111-111-111 45: СПВ-1 ИСХД за 1 квартал 2011: 11.00 / 12.00 -> 2600.00 / 0.00; "
              u"уплачено 13.00 / 14.00 -> 2600.00 / 0.00\r"
              u"БОРИСОВ 222-222-222 90: СПВ-1 КОРР за 1 квартал 2011: 11.00 / 12.00 -> 2000.00 / 600.00\r"
              u"БОРИСОВ 222-222-222 90: СПВ-1 ИСХД за 1 квартал 2011: 11.00 / 12.00 -> 2598.00 / 779.40; "
              u"уплачено 13.00 / 14.00 -> 2598.00 / 389.70\r"
              u"ГРИГОРЬЕВ 444-444-444 80: СПВ-1 ИСХД за 1 квартал 2011: 11.00 / 12.00 -> 2600.00 / 0.00; "
              u"уплачено 13.00 / 14.00 -> 2600.00 / 0.00\r"
              u"ДМИТРИЕВ 555-555-555 25: СПВ-1 ОТМН за 1 квартал 2011: 11.00 / 12.00 -> 0.00 / 0.00"_s);
    EXPECT_EQ(sums(u"spv.dbf"_s).first(), u"1: 2600.00/0.00 2600.00/0.00"_s);
    EXPECT_EQ(sums(u"spv.dbf"_s)[2], u"3: 11.00/12.00 13.00/14.00"_s);
    EXPECT_EQ(sums(u"spv.dbf"_s)[4], u"5: 2598.00/779.40 2598.00/389.70"_s) << "ФЛ: December 2010 not charged";
    EXPECT_EQ(sums(u"szv6.dbf"_s).first(), u"1: 11.00/12.00 13.00/14.00"_s);
    // Once the closing box is answered, the window must be ready for another selection: the fields
    // enabled again and the panel hidden.
    EXPECT_TRUE(window->fields->isEnabled());
    EXPECT_FALSE(window->RzPanel2->isVisible());
    window->leave();
}

// Corrections made in 2011 of 2010's second half-year, and a year's SZV-6 and SPV-1 forms, over
// the shipped rates: 2010 caps a year at 415000 and charges 20 % up to 1966, 14 % + 6 % from
// 1967; 2011 caps it at 463000 and charges 26 %, 20 % + 6 %; the minimum wage is 4330 in both.
// Persons: 1 born 1960, 2 born 1975, 3 born 1980 (ФЛ), 4 born 1980.
class CorrectionsRecountTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s},
                  {{1, u"111-111-111 45"_s, u"АНДРЕЕВ"_s, u"А"_s}, {2, u"222-222-222 90"_s, u"БОРИСОВ"_s, u"Б"_s},
                   {3, u"333-333-333 35"_s, u"ВАСИЛЬЕВ"_s, u"В"_s}, {4, u"444-444-444 80"_s, u"ГРИГОРЬЕВ"_s, u"Г"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{1, QDate(1960, 5, 5)}, {2, QDate(1975, 5, 5)}, {3, QDate(1980, 5, 5)}, {4, QDate(1980, 5, 5)}});
        // periodk and kvartalk name the period a correction corrects, while period and kvartal say
        // when it was made. Both are 0 in forms that correct nothing.
        const QStringList fields = {u"num_doc"_s, u"num"_s,     u"period"_s,  u"kvartal"_s, u"periodk"_s,
                                    u"kvartalk"_s, u"kateg"_s,  u"tip_sved"_s, u"dohod"_s,  u"strah"_s,
                                    u"nakop"_s,   u"str_upl"_s, u"nak_upl"_s};
        // The stored corrections follow from 2011's rules. Form 4: 463000 less the 300000 of the
        // first half-year leaves 163000, and 26 % of it is 42380. Form 5: 20 % and 6 % of 126000
        // are 25200 and 7560. Form 6: six months of 4330 make 25980, giving 5196 and 1558.80. Form
        // 2 shows 2010's cap: 415000 less 300000 leaves 115000, and 20 % is 23000.
        base.fill(u"szv6.dbf"_s, fields,
                  {// what 2010 holds, as it was computed then
                   {1, 1, 2010, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 300000, 60000, 0, 60000, 0},
                   {2, 1, 2010, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 300000, 23000, 0, 23000, 0},
                   {3, 2, 2010, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 100000, 14000, 6000, 14000, 6000},
                   // the corrections, with the sums 2011's rules gave them
                   {4, 1, 2011, 1, 2010, 2, u"НР"_s, u"КОРР"_s, 210000, 42380, 0, 23000, 0},
                   {5, 2, 2011, 1, 2010, 2, u"НР"_s, u"КОРР"_s, 126000, 25200, 7560, 14000, 6000},
                   {6, 3, 2011, 1, 2010, 2, u"ФЛ"_s, u"КОРР"_s, 0, 5196, 1558.80, 0, 0},
                   // a form of 2011 that stays as it was
                   {7, 1, 2011, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 10000, 2600, 0, 2600, 0},
                   // 400000 of 2011 before an SPV-1 form of the fourth quarter
                   {8, 4, 2011, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 150000, 30000, 9000, 30000, 9000},
                   {9, 4, 2011, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 150000, 30000, 9000, 30000, 9000},
                   {10, 4, 2011, 3, 0, 0, u"НР"_s, u"ИСХД"_s, 100000, 20000, 6000, 20000, 6000}});
        // Form 6 has no income, so its charge comes from the months covered by this period: July
        // to December 2010, six of them.
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{6, 60, 1, QDate(2010, 7, 1), QDate(2010, 12, 31)}});
        // The stored sums are 20 % and 6 % of the whole 150000, as if no cap applied, so a recount
        // that overlooked the SZV-6 forms would leave them unchanged and fail the test.
        base.fill(u"spv.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s},
                  {{1, 4, 2011, 4, u"НР"_s, u"ИСХД"_s, 150000, 30000, 9000}});
    }

    // Goes through the window rather than calling the recount, so the returned text is what the
    // user reads at the end. By default nothing is carried over to the paid sums.
    QString recount(const QString& type, const QString& period,
                    const QString& payments = u"Не переносить начисления в уплату"_s)
    {
        auto* window = ui.open<TfMass_vznos2>();
        UiHarness::setText(window, u"RzComboBox11"_s, type);
        UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
        UiHarness::setText(window, u"RzSpinEdit1"_s, period);
        UiHarness::setText(window, u"RzComboBox1"_s, payments);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn4"_s);
        window->leave();
        return ui.boxes().lastText();
    }
};

// A correction of 2010 keeps 2010's rules, against 2010 as it stands; what it charges in
// addition is derived from what its period accrued before it; the end message names every
// form whose sums changed, each changed sum before and after. Paid sums of corrections never
// change.
TEST_F(CorrectionsRecountTest, ACorrectionOf2010IsRecountedBy2010sRulesAndNamed)
{
    EXPECT_EQ(recount(u"СЗВ-6"_s, u"1"_s),
              u"Перерасчет страховых взносов завершен.\rИзменены суммы взносов форм (3):\r"
              u"АНДРЕЕВ А 111-111-111 45: СЗВ-6 КОРР за 2 полугодие 2010: 42380.00 / 0.00 -> 23000.00 / 0.00\r"
              u"БОРИСОВ Б 222-222-222 90: СЗВ-6 КОРР за 2 полугодие 2010: 25200.00 / 7560.00 -> 17640.00 / 7560.00; "
              u"доначислено 0.00 / 0.00 -> 3640.00 / 1560.00\r"
              u"ВАСИЛЬЕВ В 333-333-333 35: СЗВ-6 КОРР за 2 полугодие 2010: 5196.00 / 1558.80 -> 3637.20 / 1558.80; "
              u"доначислено 0.00 / 0.00 -> 3637.20 / 1558.80"_s);
    // mid(3, 4) takes forms 4 to 7. The addition is the new accrual less what the corrected period
    // held: for form 5, 17640 - 14000 = 3640 and 7560 - 6000 = 1560. Form 4 comes to the 23000
    // that form 2 already holds, so its addition is 0; form 6 has nothing before it, so the whole
    // accrual is in addition.
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s, u"str_don"_s, u"nak_don"_s,
                                        u"str_upl"_s}).mid(3, 4),
              (QStringList{u"4 23000 0 0 0 23000"_s,         // 2010 had 115000 of its cap left: 20 %
                           u"5 17640 7560 3640 1560 14000"_s, // 14 % + 6 % of 126000; 100000 stood before
                           u"6 3637.2 1558.8 3637.2 1558.8 0"_s, // six months of 4330 at 14 % + 6 %
                           u"7 2600 0 0 0 2600"_s}));
    // A second run finds its own results already stored. The corrections are measured against the
    // forms of 2010 and not against their own earlier sums, so the additions do not grow or
    // vanish.
    EXPECT_EQ(recount(u"СЗВ-6"_s, u"1"_s), u"Перерасчет страховых взносов завершен."_s) << "nothing changes again";
}

// An SPV-1 form of the fourth quarter gets what the cap leaves after the SZV-6 forms of the
// first three: 463000 - 400000 = 63000 at 20 % + 6 %.
TEST_F(CorrectionsRecountTest, AnSpv1FormTakesWhatTheYearsSzv6FormsLeaveOfTheCap)
{
    recount(u"СПВ-1"_s, u"4"_s);
    EXPECT_EQ(base.rows(u"spv.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s}), QStringList{u"1 12600 3780"_s});
}

// Beside the forms of the fixture, forms whose accrual the rules leave as it is while other
// sums are rewritten: person 5 (born 1975) paid a part of 2011's first quarter; persons 6
// (born 1975) and 7 (born 1960) corrected 2010's second half-year, their accrual right, what
// it charges in addition typed wrong or left out.
class ChangedSumsRecountTest : public CorrectionsRecountTest {
protected:
    void SetUp() override
    {
        // The base rows must be filled first: forms 11 to 15 then follow forms 1 to 10 in the
        // file, which the test relies on when it skips ten rows.
        CorrectionsRecountTest::SetUp();
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s},
                  {{5, u"555-555-555 25"_s, u"ДМИТРИЕВ"_s, u"Д"_s}, {6, u"666-666-666 60"_s, u"ЕГОРОВ"_s, u"Е"_s},
                   {7, u"777-777-777 95"_s, u"ЖУКОВ"_s, u"Ж"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{5, QDate(1975, 5, 5)}, {6, QDate(1975, 5, 5)}, {7, QDate(1960, 5, 5)}});
        // Each new form has exactly one group of sums to put right. Form 11 has the right accrual
        // but is paid 12600/2340; forms 13 and 15 have the right accrual and a wrong addition.
        // Forms 12 and 14 are the 2010 forms those two are measured against and lie outside the
        // selection.
        base.fill(u"szv6.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s,
                   u"tip_sved"_s, u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_don"_s, u"nak_don"_s, u"str_upl"_s,
                   u"nak_upl"_s},
                  {// 20 % + 6 % of 150000, paid in part
                   {11, 5, 2011, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 150000, 30000, 9000, 0, 0, 12600, 2340},
                   // 14 % + 6 % of 100000 stood and stands again: nothing in addition, not -5000
                   {12, 6, 2010, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 100000, 14000, 6000, 0, 0, 14000, 6000},
                   {13, 6, 2011, 1, 2010, 2, u"НР"_s, u"КОРР"_s, 100000, 14000, 6000, -5000, 0, 0, 0},
                   // 20 % of 100000 stood, 20 % of 94273.25 = 18854.65 stands: -1145.35 in addition
                   {14, 7, 2010, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 100000, 20000, 0, 0, 0, 20000, 0},
                   {15, 7, 2011, 1, 2010, 2, u"НР"_s, u"КОРР"_s, 94273.25, 18854.65, 0, 0, 0, 0, 0}});
    }

    // The direct counterpart of choosing "Переносить уплата=начислено" in the window, which the
    // window test below does; the two must report the same six forms.
    static RecountRequest firstQuarterCopied()
    {
        FormSelection selection;
        selection.table = u"szv6"_s;
        selection.year = u"2011"_s;
        selection.period = 1;
        return {selection, AccrualAction::Compute, PaymentAction::Copy, {}};
    }
};

// Each form whose stored sums the run changed is recorded with the sums it changed, before and
// after, whichever of them it is; forms 7 and 8, recomputed and paid as they were, are not.
TEST_F(ChangedSumsRecountTest, TheResultHoldsEveryChangedSumOfEveryForm)
{
    const RecountResult result = recountContributions(base.databasePath(), firstQuarterCopied());
    QStringList changed;
    // Person and form number are put in front of the line because the line itself names neither,
    // and a mix-up between two similar corrections would otherwise pass unnoticed.
    for (const ChangedSums& change : result.changed)
        changed << u"%1/%2 "_s.arg(change.person).arg(change.form.num_doc) + changedSumsLine(QString(), change);
    // The entries come in insurance-number order of the persons. Form 11 has no accrual part, as
    // 30000/9000 was already right, and forms 13 and 15 show only the addition: a group of sums
    // that did not change is left out of the line.
    EXPECT_EQ(changed,
              (QStringList{
                  u"1/4 СЗВ-6 КОРР за 2 полугодие 2010: 42380.00 / 0.00 -> 23000.00 / 0.00"_s,
                  u"2/5 СЗВ-6 КОРР за 2 полугодие 2010: 25200.00 / 7560.00 -> 17640.00 / 7560.00; "
                  u"доначислено 0.00 / 0.00 -> 3640.00 / 1560.00"_s,
                  u"3/6 СЗВ-6 КОРР за 2 полугодие 2010: 5196.00 / 1558.80 -> 3637.20 / 1558.80; "
                  u"доначислено 0.00 / 0.00 -> 3637.20 / 1558.80"_s,
                  u"5/11 СЗВ-6 ИСХД за 1 квартал 2011: уплачено 12600.00 / 2340.00 -> 30000.00 / 9000.00"_s,
                  u"6/13 СЗВ-6 КОРР за 2 полугодие 2010: доначислено -5000.00 / 0.00 -> 0.00 / 0.00"_s,
                  u"7/15 СЗВ-6 КОРР за 2 полугодие 2010: доначислено 0.00 / 0.00 -> -1145.35 / 0.00"_s,
              }));
    // Skips forms 1 to 10. Forms 12 and 14 must still hold what was filled in, since the
    // corrections only read them; forms 13 and 15 stay unpaid even though payments are copied,
    // because they are corrections.
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, {u"num_doc"_s, u"str_don"_s, u"str_upl"_s, u"nak_upl"_s}).mid(10),
              (QStringList{u"11 0 30000 9000"_s, u"12 0 14000 6000"_s, u"13 0 0 0"_s, u"14 0 20000 0"_s,
                           u"15 -1145.35 0 0"_s}));
    EXPECT_TRUE(recountContributions(base.databasePath(), firstQuarterCopied()).changed.isEmpty())
        << "nothing changes again";
}

// The box at the end of the run names them all, every changed sum in one line of its form.
TEST_F(ChangedSumsRecountTest, TheWindowNamesEveryChangedSum)
{
    EXPECT_EQ(
        recount(u"СЗВ-6"_s, u"1"_s, u"Переносить уплата=начислено"_s),
        u"Перерасчет страховых взносов завершен.\rИзменены суммы взносов форм (6):\r"
        u"АНДРЕЕВ А 111-111-111 45: СЗВ-6 КОРР за 2 полугодие 2010: 42380.00 / 0.00 -> 23000.00 / 0.00\r"
        u"БОРИСОВ Б 222-222-222 90: СЗВ-6 КОРР за 2 полугодие 2010: 25200.00 / 7560.00 -> 17640.00 / 7560.00; "
        u"доначислено 0.00 / 0.00 -> 3640.00 / 1560.00\r"
        u"ВАСИЛЬЕВ В 333-333-333 35: СЗВ-6 КОРР за 2 полугодие 2010: 5196.00 / 1558.80 -> 3637.20 / 1558.80; "
        u"доначислено 0.00 / 0.00 -> 3637.20 / 1558.80\r"
        u"ДМИТРИЕВ Д 555-555-555 25: СЗВ-6 ИСХД за 1 квартал 2011: уплачено 12600.00 / 2340.00 -> 30000.00 / 9000.00\r"
        u"ЕГОРОВ Е 666-666-666 60: СЗВ-6 КОРР за 2 полугодие 2010: доначислено -5000.00 / 0.00 -> 0.00 / 0.00\r"
        u"ЖУКОВ Ж 777-777-777 95: СЗВ-6 КОРР за 2 полугодие 2010: доначислено 0.00 / 0.00 -> -1145.35 / 0.00"_s);
}

// A sum is changed when a part of it takes other kopecks: binary noise is no change, a half
// kopeck rounds away from zero as money does.
TEST(ChangedSums, APartChangesWhenItsKopecksDo)
{
    struct Case {
        AccruedContributions before;
        AccruedContributions after;
        bool changed;
    };
    // 0.1 + 0.2 differs from 0.3 only in the last binary digits, and 2600.004 rounds to 2600.00,
    // so neither counts. 0.005 becomes 0.01 and -0.005 becomes -0.01, so both do. The fifth case
    // changes only the second part, and one changed part is enough. The last has a negative sum on
    // both sides, as additions can be.
    const Case cases[] = {
        {{0.1 + 0.2, 0}, {0.3, 0}, false},
        {{2600, 779.4}, {2600.004, 779.40}, false},
        {{0, 0}, {0.005, 0}, true},
        {{0, 0}, {-0.005, 0}, true},
        {{2600, 779.4}, {2600, 779.41}, true},
        {{-5000, 0}, {-5400, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.strah);
        // The optional is empty when neither part changed, which is how a caller learns that there
        // is nothing to report.
        const std::optional<PartsChange> change = partsChange(c.before, c.after);
        EXPECT_EQ(change.has_value(), c.changed);
    }
}

struct DeletionCase {
    const char* what;
    QString category;
    QString kind;
    QString period;
    QString deleted;            // the count as the message words it
    QStringList forms;          // left in szv6.dbf
    QStringList mainPeriods;    // num_doc2 left in szv6s.dbf
    QStringList extraPeriods;   // num_doc2 left in szv6l.dbf
};

// Same purpose as the overload for RecountCase: a failing case is named by its description.
void PrintTo(const DeletionCase& c, std::ostream* out)
{
    *out << c.what;
}

class MassDeletionTest : public FormBatchFixture, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(MassDeletionTest, DeletesTheSelectedFormsWithTheirPeriodsAndNothingElse)
{
    const DeletionCase& c = GetParam();
    auto* window = ui.open<TfMass_del2>();
    choose(window, u"СЗВ-6"_s, u"2011"_s, c.period);
    UiHarness::setText(window, u"RzComboBox4"_s, c.category);
    UiHarness::setText(window, u"RzComboBox6"_s, c.kind);
    // Two answers are queued because one click opens two boxes: the question before the deletion
    // and the count after it.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().texts().first(),
              u"Вы действительно хотите массово\rудалить индивидуальные сведения\rза год 2011 квартал "_s + c.period
                  + u'?');
    EXPECT_EQ(ui.boxes().lastText(),
              u"Указанные индивидуальные сведения\rудалены из базы данных\rв количестве: %1."_s.arg(c.deleted));
    // Forms, main periods and preferential rows are compared in file order. All three are needed:
    // a deletion that took only the forms would leave periods belonging to no form.
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), c.forms);
    EXPECT_EQ(base.column(u"szv6s.dbf"_s, u"num_doc2"_s), c.mainPeriods);
    EXPECT_EQ(base.column(u"szv6l.dbf"_s, u"num_doc2"_s), c.extraPeriods);
    // The spv tables hold the same form numbers, so a deletion going by number in the wrong table
    // would lower these counts.
    EXPECT_EQ(base.column(u"spv.dbf"_s, u"num_doc"_s).size(), 8) << "the other kind is not touched";
    EXPECT_EQ(base.column(u"spvl.dbf"_s, u"num_doc2"_s).size(), 4);
    window->leave();
}

// The first case spares only form 6, which is of the second quarter, with its period 60. The
// second takes forms 1, 4 and 7; form 1 owns periods 10 and 11, so these go with their three rows,
// while period 50 of form 5 (ФЛ) stays. In the third nothing matches: the run still asks and
// reports, with a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MassDeletionTest,
    ::testing::Values(
        DeletionCase{"every category and kind", u"ВСЕ"_s, u"ВСЕ"_s, u"1"_s, u"7 форм"_s, {u"6"_s}, {u"60"_s}, {u"60"_s}},
        DeletionCase{"initial forms of НР", u"НР"_s, u"ИСХОДНЫЕ"_s, u"1"_s, u"3 формы"_s,
                     {u"2"_s, u"3"_s, u"5"_s, u"6"_s, u"8"_s}, {u"50"_s, u"60"_s}, {u"60"_s}},
        DeletionCase{"period 0 holds no forms", u"ВСЕ"_s, u"ВСЕ"_s, u"0"_s, u"0 форм"_s,
                     {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s},
                     {u"50"_s, u"10"_s, u"11"_s, u"60"_s}, {u"10"_s, u"11"_s, u"11"_s, u"60"_s}}));

TEST_F(FormBatchFixture, DecliningTheDeletionLeavesEveryTable)
{
    auto* window = ui.open<TfMass_del2>();
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn4"_s), u"Тип документов\rдолжен быть указан."_s);
    choose(window, u"СЗВ-6"_s, {}, u"1"_s);
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn4"_s), u"Расчетный период\rдолжен быть указан."_s);
    UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
    // The type and year chosen above are still set, so this click passes both checks and reaches
    // the question, which is declined.
    EXPECT_TRUE(clickAnswered(window, u"RzBitBtn4"_s, box::cancel).startsWith(u"Вы действительно"_s));
    // The three are the two refusals and the question. A fourth would be the closing message,
    // which may appear only after a deletion.
    EXPECT_EQ(ui.boxes().shown().size(), 3) << "nothing after the question";
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s).size(), 8);
    EXPECT_EQ(base.column(u"szv6s.dbf"_s, u"num_doc2"_s).size(), 4);
    window->leave();
}

// The forms of the third quarter of 2011 besides those of the batch fixture (persons 1 born
// 1960, 2 born 1980, 3 without questionnaire, 4 born 31.12.1966, 5 born 01.01.1967):
//   101 person 1 НР ИСХД type 1   102 person 3 СХ ИСХД type 2   103 person 2 НР ИСХД type 1
//   104 person 2 НР ИСХД type 0   105 person 5 БЕЗР ИСХД type 2
//   106 person 2 НР КОРР type 2   107 person 4 НР КОРР type 1   108 person 4 НР КОРР type 2
//   109 person 5 ФЛ ОТМН type 2
// and an SPV-1 form of the quarter, which the statistics leave aside.
class StatisticsTest : public FormBatchFixture {
protected:
    void SetUp() override
    {
        // The base forms stay in the tables but belong to quarters 1 and 2, so they do not enter
        // the figures of quarter 3.
        FormBatchFixture::SetUp();
        base.fill(u"szv6.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"tip_szv"_s,
                   u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                  {{101, 1, 2011, 3, u"НР"_s, u"ИСХД"_s, 1, 100.10, 0.0, 50.05, 0.0},
                   {102, 3, 2011, 3, u"СХ"_s, u"ИСХД"_s, 2, 10.0, 5.0, 10.0, 5.0},
                   {103, 2, 2011, 3, u"НР"_s, u"ИСХД"_s, 1, 200.0, 60.0, 100.0, 30.0},
                   {104, 2, 2011, 3, u"НР"_s, u"ИСХД"_s, 0, 1.0, 1.0, 1.0, 1.0},
                   {105, 5, 2011, 3, u"БЕЗР"_s, u"ИСХД"_s, 2, 0.5, 0.25, 0.0, 0.0},
                   {106, 2, 2011, 3, u"НР"_s, u"КОРР"_s, 2, 7.0, 7.0, 7.0, 7.0},
                   {107, 4, 2011, 3, u"НР"_s, u"КОРР"_s, 1, 7.0, 7.0, 7.0, 7.0},
                   {108, 4, 2011, 3, u"НР"_s, u"КОРР"_s, 2, 7.0, 7.0, 7.0, 7.0},
                   {109, 5, 2011, 3, u"ФЛ"_s, u"ОТМН"_s, 2, 7.0, 7.0, 7.0, 7.0}});
        base.fill(u"spv.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s},
                  {{110, 1, 2011, 3, u"НР"_s, u"ИСХД"_s}});
    }

    // Five initial forms, two each of types 1 and 2, as form 104 has no type; four persons, of
    // whom two are НР and one СХ, as БЕЗР has no row of its own. 377.85 is the accrued total of
    // both kinds of contribution, 311.60 + 66.25, and 197.05 the paid one. Corrective: three
    // forms, one of type 1 and two of type 2, but two persons, since person 4 has two. Cancelling:
    // one form of type 2, one person.
    static inline const QList<double> expected = {
        5, 2, 2, 4, 2, 1, 0, 0, 0, 0, 3, 377.85, 197.05, // initial
        3, 1, 2, 2,                                      // corrective
        1, 0, 1, 1,                                      // cancelling
    };
};

TEST_F(StatisticsTest, TheTwentyOneFiguresOfAQuarter)
{
    const Szv6Statistics statistics = Szv6Statistics::read(base.databasePath(), 2011, 3);
    // Figures are numbered from 1 and the list from 0. The tolerance is for the two money totals,
    // which are sums of binary fractions.
    for (int n = 1; n <= Szv6Statistics::figureCount; ++n)
        EXPECT_NEAR(statistics.figure(n), expected[n - 1], 1e-9) << "figure " << n;
    // No form belongs to the fourth quarter, and a quarter without forms must give zeros
    // throughout.
    const Szv6Statistics empty = Szv6Statistics::read(base.databasePath(), 2011, 4);
    for (int n = 1; n <= Szv6Statistics::figureCount; ++n)
        EXPECT_EQ(empty.figure(n), 0) << "figure " << n;
}

TEST_F(StatisticsTest, ARowNumberStandsApartFromItsName)
{
    auto* window = ui.open<TfStat_szv6>();
    const auto labelOf = [&](const QString& text) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        // The cast gives this return the same type as the one in the loop; a lambda with a deduced
        // type may not return both QLabel* and nullptr. The null is caught by the ASSERT below
        // before either label is used.
        return static_cast<QLabel*>(nullptr);
    };
    const QLabel* number = labelOf(u"1.11"_s);
    const QLabel* name = labelOf(u"Количество застрахованных лиц 1967 года рождения и моложе"_s);
    ASSERT_TRUE(number && name);
    // Measures where the drawn text ends, not where the label ends: a label can be wider than its
    // text or reach under its neighbour, and only the visible gap counts. The gap must be at least
    // 4 pixels.
    const int numberEnd = number->mapTo(window, QPoint(number->contentsRect().left(), 0)).x()
                          + number->fontMetrics().horizontalAdvance(number->text());
    EXPECT_GE(name->mapTo(window, QPoint(0, 0)).x() - numberEnd, 4);
}

TEST_F(StatisticsTest, TheSheetShowsTheFiguresMarksTotalsThatDoNotAddUpAndPrintsThem)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, u"087-123-004567"_s));
    auto* window = ui.open<TfStat_szv6>();
    // The year is asked for before the period, and the period list can only be filled once a year
    // is known.
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn2"_s), u"Календарный год\rдолжен быть указан."_s);
    UiHarness::setText(window, u"Combo_ras_per"_s, u"2011"_s);
    // Choosing 2011 offers its four quarters but selects none, so the next click is refused rather
    // than run for a quarter nobody chose.
    EXPECT_EQ(window->fields->periodList->count(), 4);
    EXPECT_TRUE(window->fields->periodList->currentText().isEmpty());
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn2"_s), u"Отчетный период\rдолжен быть указан."_s);
    UiHarness::setText(window, u"Period"_s, u"3"_s);
    EXPECT_EQ(clickAnswered(window, u"RzBitBtn2"_s), u"Статистические данные выбраны."_s);

    QStringList shown;
    for (int n = 1; n <= Szv6Statistics::figureCount; ++n)
        shown << UiHarness::text(window, u"RzNumericEdit%1"_s.arg(n));
    // Counts appear without decimals, and the two money totals, figures 12 and 13, with two.
    EXPECT_EQ(shown, (QStringList{u"5"_s, u"2"_s, u"2"_s, u"4"_s, u"2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                  u"3"_s, u"377.85"_s, u"197.05"_s, u"3"_s, u"1"_s, u"2"_s, u"2"_s, u"1"_s, u"0"_s,
                                  u"1"_s, u"1"_s}));
    // Figure n sits at n - 1 in the array. Red marks a total that its parts do not make up: figure
    // 1 is 5 against 2 + 2, and figure 4 is 4 against 2 + 1. Figures 14 (1 + 2 = 3) and 18 (0 + 1
    // = 1) agree.
    const auto colour = [&](int n) { return window->figures.at(std::size_t(n - 1))->palette().color(QPalette::Text); };
    EXPECT_EQ(colour(1), QColor(Qt::red)) << "a form of no type";
    EXPECT_EQ(colour(4), QColor(Qt::red)) << "a person of another category";
    EXPECT_EQ(colour(14), QColor(Qt::black));
    EXPECT_EQ(colour(18), QColor(Qt::black));
    // Typing 3 makes the parts 2 + 3 = 5. The colour must follow the edit at once, without
    // selecting the data again.
    UiHarness::setText(window, u"RzNumericEdit3"_s, u"3"_s);
    EXPECT_EQ(colour(1), QColor(Qt::black)) << "the parts add up now";

    // The print reads its template from the report folder of the test's own database, so it has to
    // be there before the button is pressed. QFile::copy returns false rather than overwrite a
    // file, which the assertion would report.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/Stat_szv6.fr3"_s),
                            QDir(base.reportPath()).filePath(u"Stat_szv6.fr3"_s)));
    const QString printed = printedBy(window, u"RzBitBtn4"_s);
    for (const QString& value : {u"087-123-004567"_s, u"3 квартал 2011 год"_s, u"377.85"_s, u"197.05"_s,
                                 u"Количество застрахованных лиц 1967 года рождения и моложе"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
    window->leave();
}

// The list of the batch fixture's forms, their persons numbered in reverse for the personnel
// order and in two departments: person 1 in 1, the others in 2. The list joins the forms to
// the questionnaires, so that person 3 (ВАСИЛЬЕВ), who has none, is never listed.
class FormListPrintTest : public FormBatchFixture {
protected:
    void SetUp() override
    {
        FormBatchFixture::SetUp();
        base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {{1, u"БУХГАЛТЕРИЯ"_s}, {2, u"ЦЕХ"_s}});
        ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/Spis_szv6.fr3"_s),
                                QDir(base.reportPath()).filePath(u"Spis_szv6.fr3"_s)));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"NameK"_s, u"ООО РОМАШКА"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СИДОРОВ С.С."_s));
        window = ui.open<TfSpis_szv6>();
        // The persons' personnel numbers and departments are set through the tables.
        DbfDataset persons;
        persons.open(base.databasePath(), u"spisok.dbf"_s);
        for (; !persons.eof(); persons.next()) {
            persons.edit();
            // Gives person 1 the number 9 and person 5 the number 5, so sorting by personnel
            // number reverses the order by name or insurance number.
            persons.setValue(u"tabnum"_s, 10 - persons.asInteger(u"num"_s));
            persons.post();
        }
        persons.close();
        DbfDataset questionnaires;
        questionnaires.open(base.databasePath(), u"anket.dbf"_s);
        for (; !questionnaires.eof(); questionnaires.next()) {
            questionnaires.edit();
            questionnaires.setValue(u"otdel"_s, questionnaires.asInteger(u"num"_s) == 1 ? 1 : 2);
            questionnaires.post();
        }
    }
    void TearDown() override { window->leave(); }

    // Sets only the type, the order and the first quarter of 2011. The kind of form and the
    // departments stay as the test left them, so a filter set before the call applies to this
    // print and the ones after it.
    QString print(const QString& type, const QString& order)
    {
        UiHarness::setText(window, u"RzComboBox11"_s, type);
        UiHarness::setText(window, u"RzComboBox12"_s, order);
        UiHarness::setText(window, u"RzComboBox13"_s, u"2011"_s);
        UiHarness::setText(window, u"RzSpinEdit1"_s, u"1"_s);
        return printedBy(window, u"RzBitBtn4"_s);
    }

    // The families in the order the list prints them.
    static QStringList families(const QString& printed)
    {
        // Each family is paired with the place of its first occurrence; sorting the pairs compares
        // the places first and so gives the printed order. A family that is absent has no pair,
        // which is how a test sees that a person was not listed.
        QList<std::pair<qsizetype, QString>> found;
        for (const QString& family : {u"АНДРЕЕВ"_s, u"БОРИСОВ"_s, u"ВАСИЛЬЕВ"_s, u"ГРИГОРЬЕВ"_s, u"ДМИТРИЕВ"_s})
            if (const qsizetype at = printed.indexOf(family); at >= 0)
                found.append({at, family});
        std::sort(found.begin(), found.end());
        QStringList order;
        for (const auto& [at, family] : found)
            order << family;
        return order;
    }

    TfSpis_szv6* window = nullptr;
};

TEST_F(FormListPrintTest, TheFormsOfTheQuarterWithTheirPeriodsInTheOrderChosen)
{
    const QString byName = print(u"СЗВ-6"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s);
    EXPECT_EQ(families(byName), (QStringList{u"АНДРЕЕВ"_s, u"БОРИСОВ"_s, u"ГРИГОРЬЕВ"_s, u"ДМИТРИЕВ"_s}));
    for (const QString& value : {u"ООО РОМАШКА"_s, u"СИДОРОВ С.С."_s, u"000-000-000000"_s, u"111-111-111 45"_s,
                                 u"01.01.2011"_s, u"28.02.2011"_s, u"31.03.2011"_s, u"РКС"_s, u"МКС"_s, u"ЧАЭС"_s})
        EXPECT_TRUE(byName.contains(value)) << value.toStdString();
    EXPECT_FALSE(byName.contains(u"30.06.2011"_s)) << "a period of another quarter";
    // Form 1's periods print under it, each with its own preferential rows.
    const qsizetype rks = byName.indexOf(u"РКС"_s);
    // Only the order of the texts on the page is checked. Period 10 (from 01.01.2011) carries РКС
    // and period 11 (from 01.03.2011) carries МКС, so the sequence name, РКС, 01.03.2011, МКС,
    // next name proves that each row stands under its own period.
    const qsizetype mks = byName.indexOf(u"МКС"_s);
    EXPECT_LT(byName.indexOf(u"АНДРЕЕВ"_s), rks);
    EXPECT_LT(rks, byName.indexOf(u"01.03.2011"_s));
    EXPECT_LT(byName.indexOf(u"01.03.2011"_s), mks);
    EXPECT_LT(mks, byName.indexOf(u"БОРИСОВ"_s));

    EXPECT_EQ(families(print(u"СЗВ-6"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s)),
              (QStringList{u"ДМИТРИЕВ"_s, u"ГРИГОРЬЕВ"_s, u"БОРИСОВ"_s, u"АНДРЕЕВ"_s}));
    // Person 2 has the only corrective form of the quarter, form 2, so one name remains. This
    // print also uses the other kind's table.
    UiHarness::setText(window, u"RzComboBox15"_s, u"КОРРЕКТИРУЮЩИЕ"_s);
    EXPECT_EQ(families(print(u"СПВ-1"_s, u"СТРАХОВОЙ НОМЕР"_s)), QStringList{u"БОРИСОВ"_s});
}

TEST_F(FormListPrintTest, OnlyTheTickedDepartmentsAndNoFilterWhenNoneIsTicked)
{
    // Ticking the filter with no department chosen is answered with a hint, and the tick is taken
    // back: a ticked filter must mean that at least one department is chosen.
    EXPECT_EQ(clickAnswered(window, u"RzCheckBox1"_s),
              u"Не выбрано ни одного отдела!\rДля выбора отделов нажмите кнопку \"Выбрать\"."_s);
    EXPECT_FALSE(window->fields->RzCheckBox1->isChecked());

    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzBitBtn4"_s)->isEnabled()) << "no print while choosing";
    // This is the window's own dataset, so the edit acts as a tick in its list. The assertion
    // makes sure the current record is department 1 before it is changed.
    DbfDataset& departments = *window->fields->Dbf_otdel;
    ASSERT_EQ(departments.asInteger(u"kod"_s), 1);
    departments.edit();
    departments.setValue(u"check"_s, true);
    departments.post();
    // Ends the choice. The window ticks the filter by itself because a department is chosen, and
    // the choice is stored in the table. Person 1 alone is in department 1, so only that name
    // prints.
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_TRUE(window->fields->RzCheckBox1->isChecked());
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"check"_s), (QStringList{u"true"_s, u"false"_s}));
    EXPECT_EQ(families(print(u"СЗВ-6"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s)), QStringList{u"АНДРЕЕВ"_s});

    // Reopening the choice and clearing the marks leaves no department, so the filter is switched
    // off and the list is complete again: the four persons who have a questionnaire.
    UiHarness::click(window, u"RzBitBtn5"_s);
    UiHarness::click(window, u"RzBitBtn8"_s); // "Разметить все"
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_FALSE(window->fields->RzCheckBox1->isChecked());
    EXPECT_EQ(families(print(u"СЗВ-6"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s)).size(), 4);
}

TEST(FormListQuery, BindsEveryValueAndTakesNoDepartmentConditionForAnEmptySet)
{
    FormSelection selection;
    selection.table = u"spv"_s;
    selection.year = u"2011"_s;
    selection.period = 2;
    // The column period is compared with the year and kvartal with the quarter, so the parameters
    // below are 2011 and then 2. The selection holds the year as text, but it is bound as a
    // number.
    const QString base = u"SELECT szv.*, spis.*, ank.* FROM spv szv, spisok spis, anket ank "
                         u"WHERE szv.num=spis.num and spis.num=ank.num and szv.period=? and szv.kvartal=?"_s;
    const SqlStatement all = formListQuery(selection, ListOrder::Snils, std::nullopt);
    EXPECT_EQ(all.text, base + u" ORDER BY spis.snils,szv.num_doc"_s);
    EXPECT_EQ(all.params, (QVariantList{2011, 2}));
    // An empty set must read like no set at all. IN with an empty list is not valid in standard
    // SQL, and taking it as "no department" would print an empty list.
    EXPECT_EQ(formListQuery(selection, ListOrder::Snils, QList<qint64>{}).text, all.text);

    // The apostrophe would end a quoted literal if the value were pasted into the text. Here it
    // must appear only among the parameters, unchanged.
    selection.category = u"Н'Р"_s;
    selection.kind = u"КОРР"_s;
    const SqlStatement some = formListQuery(selection, ListOrder::Tabnum, QList<qint64>{3, 7});
    // One mark is written for each department, and the parameters must follow the order of the
    // marks: year, quarter, category, kind, then departments. The form number closes each
    // ordering, so the forms of one person keep a fixed order.
    EXPECT_EQ(some.text, base + u" and szv.kateg=? and szv.tip_sved=? and ank.otdel IN (?,?) "
                                u"ORDER BY spis.tabnum,szv.num_doc"_s);
    EXPECT_EQ(some.params, (QVariantList{2011, 2, u"Н'Р"_s, u"КОРР"_s, 3, 7}));
}

} // namespace
} // namespace vorn::test::form_batch_test
