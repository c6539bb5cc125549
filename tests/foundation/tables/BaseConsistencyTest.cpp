/*
 * Checks how damage in a base of linked .dbf tables is found and repaired. Each test fills a few
 * tables with rows that agree or clash, runs check() to look or mend() to repair, then compares
 * the returned BaseFindings and reads the tables back. The same findings feed mendedReport, whose
 * text is compared line by line. Filling a table again replaces its rows, so a test may start from
 * the consistent base and overwrite just the tables it wants damaged.
 */
#include "tests/support/tables/TemplateBaseFixture.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/dbf/DbfTable.h"
#include "foundation/tables/BaseConsistency.h"
#include "foundation/tables/Counter.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::base_consistency_test {
namespace {

// Supplies the object under test and two readers that open the table anew for each question, so an
// expectation sees the rows as the last mend left them and not through a cursor opened earlier.
class BaseConsistencyTest : public TemplateBaseFixture
{
protected:
    // A new object for each call, so a check made after a mend carries over no members from it.
    BaseConsistency consistency() const { return BaseConsistency(basePath()); }

    // The values of a field down a table, its deleted rows left out.
    QList<qint64> column(const QString& table, const QString& field) const
    {
        DbfTable rows;
        rows.open(basePath(), table);
        QList<qint64> values;
        // No index is chosen, so the values come in record order; expectations such as {2, 1} for
        // the questionnaires rely on that.
        for (rows.first(); !rows.eof(); rows.next())
            values.append(rows.value(field).toLongLong());
        return values;
    }

    // Reads the row the table stands on after opening. The -1 tells a counter table without its
    // row from one whose counter holds 0, which the test of the empty counter table depends on.
    qint64 counter(const QString& field) const
    {
        DbfTable num;
        num.open(basePath(), u"num.dbf"_s);
        return num.isEmpty() ? -1 : num.value(field).toLongLong();
    }

    // Two persons with their questionnaires, one SZV-6 form with a main and a preferential
    // period, and counters at the numbers in use.
    void fillConsistentBase() const
    {
        fill(u"spisok.dbf"_s, {{{u"num"_s, 1}, {u"family"_s, u"ИВАНОВ"_s}}, {{u"num"_s, 2}, {u"family"_s, u"ПЕТРОВА"_s}}});
        // In the opposite order to the list, so a comparison by position instead of by num would
        // report false findings.
        fill(u"anket.dbf"_s, {{{u"num"_s, 2}, {u"inn"_s, u"770100000002"_s}}, {{u"num"_s, 1}}});
        fill(u"szv6.dbf"_s, {{{u"num_doc"_s, 4}, {u"num"_s, 1}}});
        fill(u"szv6s.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}, {u"n_zap"_s, 1}}});
        fill(u"szv6l.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}, {u"n_zap"_s, 1}}});
        // The person counter equals the highest number, 2, while the form counter is one past form
        // 4: neither counts as behind.
        fill(u"num.dbf"_s, {{{u"num"_s, 2}, {u"num_szv6"_s, 5}}});
    }
};

// Guards against a mend that does too much: with nothing to repair, the findings and the report
// are empty, and the rows keep their order and the counters their values.
TEST_F(BaseConsistencyTest, AConsistentBaseIsLeftAsItIs)
{
    fillConsistentBase();
    const BaseFindings found = consistency().mend();
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(mendedReport(found), QString());
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), (QList<qint64>{2, 1}));
    EXPECT_EQ(column(u"szv6l.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_EQ(counter(u"num_szv6"_s), 5) << "a counter ahead of its table wastes numbers, which is harmless";
}

// Number 1 matches on both sides, person 2 has no questionnaire and questionnaire 3 has no person.
// The check must name both and leave the table as {3, 1}; only then does the mend act on them.
TEST_F(BaseConsistencyTest, AListedPersonGetsAQuestionnaireAndALoneQuestionnaireGoes)
{
    fill(u"spisok.dbf"_s, {{{u"num"_s, 1}, {u"family"_s, u"ИВАНОВ"_s}, {u"name"_s, u"ИВАН"_s}},
                           {{u"num"_s, 2}, {u"family"_s, u"ПЕТРОВА"_s}, {u"name"_s, u"АННА"_s}, {u"father"_s, u"ЮРЬЕВНА"_s}}});
    fill(u"anket.dbf"_s, {{{u"num"_s, 3}, {u"inn"_s, u"770100000003"_s}}, {{u"num"_s, 1}, {u"inn"_s, u"770100000001"_s}}});
    // Already at the highest number found in either table, so countersBehind stays empty and the
    // two findings stand alone.
    fill(u"num.dbf"_s, {{{u"num"_s, 3}}});

    const BaseFindings found = consistency().check();
    ASSERT_EQ(found.personsWithoutQuestionnaire.size(), 1);
    EXPECT_EQ(found.personsWithoutQuestionnaire[0].num, 2);
    EXPECT_EQ(found.personsWithoutQuestionnaire[0].family, u"ПЕТРОВА"_s);
    EXPECT_EQ(found.questionnairesWithoutPerson, QList<qint64>{3});
    EXPECT_TRUE(found.countersBehind.isEmpty() && found.periodsWithoutForm.isEmpty());
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), (QList<qint64>{3, 1})) << "a check changes nothing";

    consistency().mend();
    // Row 3 is deleted and so skipped in reading, and the questionnaire made for person 2 follows
    // the kept row 1: {3, 1} becomes {1, 2}.
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), (QList<qint64>{1, 2}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), (QList<qint64>{1, 2}));
    DbfTable anket;
    anket.open(basePath(), u"anket.dbf"_s);
    // The last row is the questionnaire just made. It has a default in tip_rogd, and its empty inn
    // shows that nothing was carried over from the deleted row or its neighbour.
    anket.last();
    EXPECT_EQ(anket.value(u"tip_rogd").toString(), u"СТАНДАРТНОЕ"_s);
    EXPECT_EQ(anket.value(u"inn").toString(), QString());
    EXPECT_TRUE(consistency().check().isEmpty()) << "mended once for all";
}

// Runs several counters through one mend, since they share the single row of num.dbf: five are
// behind by different amounts and one is level with its table.
TEST_F(BaseConsistencyTest, ACounterBehindItsTableIsRaisedToTheHighestNumberInUse)
{
    struct Case {
        const char16_t* counter;
        const char16_t* table;
        const char16_t* key;
        qint64 stored;
        qint64 highest;
    };
    const Case behind[] = {
        {u"num", u"spisok.dbf", u"num", 0, 7},
        {u"num_szv4", u"szv4.dbf", u"num_doc", 2, 3},
        {u"num_szvk", u"szvk.dbf", u"num_doc", 1, 12},
        {u"num_rsv2", u"rsv2.dbf", u"num_doc", 0, 4},
        {u"num_dsv3", u"dsv3.dbf", u"num_doc", 5, 6},
    };
    // num and num_rsv2 are left out and so read as 0, the stored value their cases expect.
    // num_adv8 equals the highest number in its table and must bring no finding.
    fill(u"num.dbf"_s, {{{u"num_szv4"_s, 2}, {u"num_szvk"_s, 1}, {u"num_dsv3"_s, 5}, {u"num_adv8"_s, 9}}});
    for (const Case& c : behind) {
        // Two rows for each table with the highest number in the second, for example 11 then 12
        // for szvk.dbf, so reading just the first row would raise the counter too little.
        fill(QString::fromUtf16(c.table), {{{QString::fromUtf16(c.key), c.highest - 1}},
                                           {{QString::fromUtf16(c.key), c.highest}}});
    }
    // The list was filled above with persons 6 and 7; giving both a questionnaire keeps that kind
    // of finding out of this test.
    fill(u"anket.dbf"_s, {{{u"num"_s, 6}}, {{u"num"_s, 7}}});
    fill(u"adv8.dbf"_s, {{{u"num_doc"_s, 9}}});

    const BaseFindings found = consistency().mend();
    // Must stop the test on a mismatch, because the loop below uses the same index for the
    // findings and for the array of cases.
    ASSERT_EQ(found.countersBehind.size(), qsizetype(std::size(behind)));
    // Pairing by index also fixes the order of the findings: they come as the cases are listed,
    // num first and num_dsv3 last.
    for (qsizetype i = 0; i < found.countersBehind.size(); ++i) {
        const Case& c = behind[i];
        SCOPED_TRACE(QString::fromUtf16(c.counter).toStdString());
        EXPECT_EQ(found.countersBehind[i].counter, QString::fromUtf16(c.counter));
        EXPECT_EQ(found.countersBehind[i].stored, c.stored);
        EXPECT_EQ(found.countersBehind[i].highest, c.highest);
        EXPECT_EQ(counter(QString::fromUtf16(c.counter)), c.highest);
    }
    EXPECT_EQ(counter(u"num_adv8"_s), 9) << "a counter at its highest number stays";
}

// num.dbf is not filled here, so the mend has to add the row itself. Counters with nothing in use
// start at 0 in it, where a missing row would read as -1.
TEST_F(BaseConsistencyTest, AnEmptyCounterTableGetsItsRow)
{
    fill(u"szv6.dbf"_s, {{{u"num_doc"_s, 3}}});
    consistency().mend();
    EXPECT_EQ(counter(u"num_szv6"_s), 3);
    EXPECT_EQ(counter(u"num"_s), 0);
    EXPECT_EQ(Counter(basePath()).next(u"num_szv6"_s), 4) << "the next form takes a number never used";
}

// A period is kept by its form through num_doc, a preferential period by its main period
// through num_doc2, SZV-K periods by their period of activity through num_org; rows whose
// keeper is gone, or stray itself, go, and the others stay.
TEST_F(BaseConsistencyTest, PeriodsWhoseFormIsGoneAreDeleted)
{
    fillConsistentBase();
    // Main period 1 belongs to form 4, which exists; main period 2 names form 9, which does not.
    fill(u"szv6s.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}, {u"n_zap"_s, 1}},
                          {{u"num_doc"_s, 9}, {u"num_doc2"_s, 2}, {u"n_zap"_s, 1}}});
    // Of three rows only the first stays. The second falls with main period 2; the third names the
    // existing form 4 but a main period 3 that is nowhere, which shows that num_doc2 decides and
    // not num_doc.
    fill(u"szv6l.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}}, {{u"num_doc"_s, 9}, {u"num_doc2"_s, 2}},
                          {{u"num_doc"_s, 4}, {u"num_doc2"_s, 3}}});
    fill(u"szv4s.dbf"_s, {{{u"num_doc"_s, 1}, {u"num_doc2"_s, 1}}});
    fill(u"szvk.dbf"_s, {{{u"num_doc"_s, 1}, {u"num"_s, 2}}});
    // Starts the longest chain: form 5 is missing, so period of activity 2 goes, then the
    // szvks.dbf row with num_org 2, then the szvkl.dbf row with num_doc2 2. Each link is stray
    // only because the one above it is.
    fill(u"szvk_org.dbf"_s, {{{u"num_doc"_s, 1}, {u"num_org"_s, 1}}, {{u"num_doc"_s, 5}, {u"num_org"_s, 2}}});
    fill(u"szvks.dbf"_s, {{{u"num_doc"_s, 1}, {u"num_org"_s, 1}, {u"num_doc2"_s, 1}},
                          {{u"num_doc"_s, 5}, {u"num_org"_s, 2}, {u"num_doc2"_s, 2}}});
    fill(u"szvkl.dbf"_s, {{{u"num_doc2"_s, 2}}, {{u"num_doc2"_s, 1}}});

    // Keyed by table name, so the order in which the mend lists the tables does not matter.
    QHash<QString, qsizetype> stray;
    for (const StrayRows& rows : consistency().mend().periodsWithoutForm)
        stray.insert(rows.table, rows.records.size());
    EXPECT_EQ(stray, (QHash<QString, qsizetype>{{u"szv6s.dbf"_s, 1}, {u"szv6l.dbf"_s, 2}, {u"szv4s.dbf"_s, 1},
                                                {u"szvk_org.dbf"_s, 1}, {u"szvks.dbf"_s, 1}, {u"szvkl.dbf"_s, 1}}));
    EXPECT_EQ(column(u"szv6s.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_EQ(column(u"szv6l.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_TRUE(column(u"szv4s.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_EQ(column(u"szvk_org.dbf"_s, u"num_org"_s), QList<qint64>{1});
    EXPECT_EQ(column(u"szvks.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_EQ(column(u"szvkl.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    // One mend has to follow the chains to their end; rows left for a second pass would show up
    // here.
    EXPECT_TRUE(consistency().check().periodsWithoutForm.isEmpty());
}

// A mend stopped at any write (a full disk) has raised the counters before it changed anything
// else, and the next mend finishes the work.
TEST_F(BaseConsistencyTest, AMendStoppedAtAnyWriteIsFinishedByTheNext)
{
    // Puts the same damage back before each run: person 2 without a questionnaire, questionnaire 3
    // without a person, no counter row, main period 2 of a missing form 9 and a preferential row
    // under that period.
    const auto damage = [this] {
        fill(u"spisok.dbf"_s, {{{u"num"_s, 1}, {u"family"_s, u"ИВАНОВ"_s}}, {{u"num"_s, 2}, {u"family"_s, u"ПЕТРОВА"_s}}});
        fill(u"anket.dbf"_s, {{{u"num"_s, 1}}, {{u"num"_s, 3}}});
        fill(u"num.dbf"_s, {});
        fill(u"szv6.dbf"_s, {{{u"num_doc"_s, 4}, {u"num"_s, 1}}});
        fill(u"szv6s.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}}, {{u"num_doc"_s, 9}, {u"num_doc2"_s, 2}}});
        fill(u"szv6l.dbf"_s, {{{u"num_doc2"_s, 2}}});
    };
    // Boils findings down to four counts so that two states can be compared at once; stray periods
    // are summed over their tables.
    const auto tally = [](const BaseFindings& found) {
        qsizetype periods = 0;
        for (const StrayRows& rows : found.periodsWithoutForm)
            periods += rows.records.size();
        return QList<qsizetype>{found.personsWithoutQuestionnaire.size(), found.questionnairesWithoutPerson.size(),
                                found.countersBehind.size(), periods};
    };
    damage();
    const QList<qsizetype> damaged = tally(consistency().check());
    // One questionnaire to make, one to delete, two counters behind (num and num_szv6), and two
    // stray rows, one in szv6s.dbf and one in szv6l.dbf.
    ASSERT_EQ(damaged, (QList<qsizetype>{1, 1, 2, 2}));

    // The hook refers to locals of the loop, so it must be gone however the test ends, also when
    // an assertion returns early.
    const auto unhook = qScopeGuard([] { setDbfStepHook({}); });
    int stops = 0;
    bool reached = true; // the run came to the write to stop at
    // Each run stops one write later than the last. If a mend needs 7 writes, the run with stopAt
    // 8 goes through unstopped, reached turns false and the loop ends.
    for (int stopAt = 1; reached; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // Keeps the loop finite should the writes never run out.
        ASSERT_LT(stopAt, 200);
        damage();
        int writes = 0;
        // Returns false, which refuses the step, just for write number stopAt. Other kinds of step
        // pass without being counted, because the first condition already settles the result.
        setDbfStepHook([&](DbfStep step, const QString&) { return step != DbfStep::Write || ++writes != stopAt; });
        try {
            consistency().mend();
        } catch (const DbfError&) {
            ++stops;
        }
        // Removed before the check and the second mend, which have to run with no write refused.
        setDbfStepHook({});
        reached = writes >= stopAt;
        // If even one counter is still behind, all four counts must equal the untouched damage. So
        // the two counters have to rise together, and before a questionnaire or period changes.
        if (const BaseFindings left = consistency().check(); !left.countersBehind.isEmpty()) {
            EXPECT_EQ(tally(left), damaged) << "nothing is mended before the counters";
        }
        consistency().mend();
        EXPECT_TRUE(consistency().check().isEmpty());
    }
    EXPECT_GE(stops, 5) << "the counters, two questionnaires and two period tables were written";
}

// Every form and application names its person by num; one whose person has no list row goes
// with its periods, extra rows and totals, whatever its kind; those of listed persons stay.
TEST_F(BaseConsistencyTest, FormsWhosePersonIsNotListedGoWithTheirParts)
{
    fillConsistentBase();
    const QStringList forms{u"szv1.dbf"_s, u"szv3.dbf"_s, u"szv4.dbf"_s, u"szv6.dbf"_s, u"spv.dbf"_s,
                            u"szvk.dbf"_s, u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s};
    // The same pair for each kind: document 4 of person 1, who is listed, and document 5 of person
    // 3, who is not.
    for (const QString& form : forms)
        fill(form, {{{u"num_doc"_s, 4}, {u"num"_s, 1}}, {{u"num_doc"_s, 5}, {u"num"_s, 3}}});
    fill(u"szv6s.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_doc2"_s, 1}}, {{u"num_doc"_s, 5}, {u"num_doc2"_s, 2}}});
    // Two rows hang on main period 2, which belongs to form 5, so two are expected to go and one
    // to stay.
    fill(u"szv6l.dbf"_s, {{{u"num_doc2"_s, 1}}, {{u"num_doc2"_s, 2}}, {{u"num_doc2"_s, 2}}});
    fill(u"szvk_org.dbf"_s, {{{u"num_doc"_s, 4}, {u"num_org"_s, 1}}, {{u"num_doc"_s, 5}, {u"num_org"_s, 2}}});
    fill(u"szvks.dbf"_s, {{{u"num_org"_s, 1}, {u"num_doc2"_s, 1}}, {{u"num_org"_s, 2}, {u"num_doc2"_s, 2}}});
    // Its single row depends on form 5 through szvks.dbf and szvk_org.dbf, so the table ends up
    // empty.
    fill(u"szvkl.dbf"_s, {{{u"num_doc2"_s, 2}}});
    // These rows hang on the form directly by num_doc, with no period in between.
    fill(u"szvk_st.dbf"_s, {{{u"num_doc"_s, 4}}, {{u"num_doc"_s, 5}}, {{u"num_doc"_s, 5}}});
    // Puts the counters level with or ahead of the numbers in use, so that no counter is raised
    // along with the deletions.
    fill(u"num.dbf"_s, {{{u"num"_s, 3}, {u"num_szv1"_s, 5}, {u"num_szv3"_s, 5}, {u"num_szv4"_s, 5}, {u"num_szv6"_s, 5},
                         {u"num_spv"_s, 5}, {u"num_szvk"_s, 5}, {u"num_dsv1"_s, 5}, {u"num_adv2"_s, 5}, {u"num_adv3"_s, 5}}});

    const BaseFindings found = consistency().mend();
    QHash<QString, qsizetype> formsGone;
    // Forms and their parts are reported apart, yet in the same mend: a part counts as stray
    // although its form was still in the table when the mend began.
    for (const StrayRows& rows : found.formsWithoutPerson)
        formsGone.insert(rows.table, rows.records.size());
    QHash<QString, qsizetype> expectedForms;
    for (const QString& form : forms)
        expectedForms.insert(form, 1);
    EXPECT_EQ(formsGone, expectedForms);
    QHash<QString, qsizetype> partsGone;
    for (const StrayRows& rows : found.periodsWithoutForm)
        partsGone.insert(rows.table, rows.records.size());
    EXPECT_EQ(partsGone, (QHash<QString, qsizetype>{{u"szv6s.dbf"_s, 1}, {u"szv6l.dbf"_s, 2}, {u"szvk_org.dbf"_s, 1},
                                                    {u"szvk_st.dbf"_s, 2}, {u"szvks.dbf"_s, 1}, {u"szvkl.dbf"_s, 1}}));
    for (const QString& form : forms)
        EXPECT_EQ(column(form, u"num"_s), QList<qint64>{1}) << form.toStdString();
    EXPECT_EQ(column(u"szv6s.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_EQ(column(u"szv6l.dbf"_s, u"num_doc2"_s), QList<qint64>{1});
    EXPECT_EQ(column(u"szvk_st.dbf"_s, u"num_doc"_s), QList<qint64>{4});
    EXPECT_EQ(column(u"szvks.dbf"_s, u"num_org"_s), QList<qint64>{1});
    EXPECT_TRUE(column(u"szvkl.dbf"_s, u"num_doc2"_s).isEmpty());
    EXPECT_TRUE(consistency().check().isEmpty());
}

// Each row table gets the numbers 2, 3, 4 and 9, and each calculation table holds one of them.
// rsv1zl.dbf keeps 2 but loses 3, though a calculation 3 exists in rsv2.dbf: rows are matched
// against their own kind only.
TEST_F(BaseConsistencyTest, CalculationRowsWithoutTheirCalculationGo)
{
    fill(u"rsv1.dbf"_s, {{{u"num_doc"_s, 2}}});
    fill(u"rsv2.dbf"_s, {{{u"num_doc"_s, 3}}});
    fill(u"dsv3.dbf"_s, {{{u"num_doc"_s, 4}}});
    for (const QString& rows : {u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s, u"rsv2p.dbf"_s, u"rsv2zl.dbf"_s, u"dsv3zl.dbf"_s})
        fill(rows, {{{u"num_doc"_s, 2}}, {{u"num_doc"_s, 3}}, {{u"num_doc"_s, 4}}, {{u"num_doc"_s, 9}}});
    fill(u"num.dbf"_s, {{{u"num_rsv1"_s, 2}, {u"num_rsv2"_s, 3}, {u"num_dsv3"_s, 4}}});

    QHash<QString, qsizetype> gone;
    for (const StrayRows& rows : consistency().mend().rowsWithoutCalculation)
        gone.insert(rows.table, rows.records.size());
    EXPECT_EQ(gone, (QHash<QString, qsizetype>{{u"rsv1ras.dbf"_s, 3}, {u"rsv1zl.dbf"_s, 3}, {u"rsv2p.dbf"_s, 3},
                                               {u"rsv2zl.dbf"_s, 3}, {u"dsv3zl.dbf"_s, 3}}));
    EXPECT_EQ(column(u"rsv1zl.dbf"_s, u"num_doc"_s), QList<qint64>{2});
    EXPECT_EQ(column(u"rsv2p.dbf"_s, u"num_doc"_s), QList<qint64>{3});
    EXPECT_EQ(column(u"dsv3zl.dbf"_s, u"num_doc"_s), QList<qint64>{4});
    EXPECT_TRUE(consistency().check().isEmpty());
}

// Which of two persons keeps a number only the user can tell: both stay, with their forms.
TEST_F(BaseConsistencyTest, PersonsSharingANumberAreToldAndKept)
{
    fillConsistentBase();
    // The shared numbers alternate, 1, 2, 1, 2, so they have to be gathered from the whole list
    // and not from neighbouring rows.
    fill(u"spisok.dbf"_s, {{{u"num"_s, 1}, {u"family"_s, u"ИВАНОВ"_s}},
                           {{u"num"_s, 2}, {u"family"_s, u"ПЕТРОВА"_s}, {u"name"_s, u"АННА"_s}},
                           {{u"num"_s, 1}, {u"family"_s, u"СИДОРОВ"_s}},
                           {{u"num"_s, 2}, {u"family"_s, u"ОРЛОВА"_s}}});

    const BaseFindings found = consistency().mend();
    ASSERT_EQ(found.sharedNumbers.size(), 2);
    EXPECT_EQ(found.sharedNumbers[0].num, 1);
    ASSERT_EQ(found.sharedNumbers[0].persons.size(), 2);
    EXPECT_EQ(found.sharedNumbers[0].persons[1].family, u"СИДОРОВ"_s);
    EXPECT_EQ(found.sharedNumbers[1].persons[0].name, u"АННА"_s);
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), (QList<qint64>{1, 2, 1, 2}));
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), (QList<qint64>{2, 1}));
    EXPECT_EQ(column(u"szv6.dbf"_s, u"num"_s), QList<qint64>{1});
    // Lines are parted by a carriage return alone. The heading that announces repairs, expected in
    // the next test, is absent because nothing was changed.
    EXPECT_EQ(mendedReport(found).split(u'\r'),
              (QStringList{u"Один номер у нескольких сотрудников (не изменено, исправьте в списке):"_s,
                           u"   ИВАНОВ (№ 1), СИДОРОВ (№ 1)"_s, u"   ПЕТРОВА АННА (№ 2), ОРЛОВА (№ 2)"_s}));
}

// The report stays a box of a few lines however much was mended.
TEST_F(BaseConsistencyTest, TheReportNamesWhatWasMendedAndCutsLongLists)
{
    // Built by hand with no tables behind it, so the wording and the limits are tested apart from
    // the search.
    BaseFindings found;
    // Twelve persons against a limit of ten: ten lines, then a line for the remaining 2.
    for (int num = 1; num <= 12; ++num)
        found.personsWithoutQuestionnaire.append({num, u"ФАМИЛИЯ%1"_s.arg(num), u"ИМЯ"_s, {}});
    // A person without any name must leave just the number, with no stray space before it.
    found.personsWithoutQuestionnaire[1] = {2, {}, {}, {}};
    // Twenty-five numbers, set ten to a line and cut after two lines, which leaves 5 for the
    // closing line.
    for (int num = 101; num <= 125; ++num)
        found.questionnairesWithoutPerson.append(num);
    found.countersBehind = {{u"num"_s, 0, 125}, {u"num_szv6"_s, 3, 5}};
    found.formsWithoutPerson = {{u"szv6.dbf"_s, {1, 2}}, {u"szvk.dbf"_s, {7}}};
    found.periodsWithoutForm = {{u"szv6s.dbf"_s, {4, 5, 6}}, {u"szv6l.dbf"_s, {1}}};
    found.rowsWithoutCalculation = {{u"rsv1zl.dbf"_s, {3, 8}}};
    found.sharedNumbers = {{9, {{9, u"ИВАНОВ"_s, u"ИВАН"_s, {}}, {9, u"ПЕТРОВ"_s, {}, {}}}}};

    QStringList expected{u"Исправлено в базе:"_s, u"Созданы анкеты сотрудников, у которых их не было (дозаполните их):"_s,
                         u"   ФАМИЛИЯ1 ИМЯ (№ 1)"_s, u"   (№ 2)"_s};
    for (int num = 3; num <= 10; ++num)
        expected.append(u"   ФАМИЛИЯ%1 ИМЯ (№ %1)"_s.arg(num));
    expected += {u"   и еще 2"_s,
                 u"Удалены анкеты без сотрудника в списке:"_s,
                 u"   № 101, № 102, № 103, № 104, № 105, № 106, № 107, № 108, № 109, № 110"_s,
                 u"   № 111, № 112, № 113, № 114, № 115, № 116, № 117, № 118, № 119, № 120"_s,
                 u"   и еще 5"_s,
                 u"Счетчик num в num.dbf поднят с 0 до 125"_s,
                 u"Счетчик num_szv6 в num.dbf поднят с 3 до 5"_s,
                 u"Удалены сведения без сотрудника в списке:"_s,
                 u"   szv6.dbf - 2, szvk.dbf - 1"_s,
                 u"Удалены периоды стажа без своих сведений:"_s,
                 u"   szv6s.dbf - 3, szv6l.dbf - 1"_s,
                 u"Удалены строки расчетов без своего расчета:"_s,
                 u"   rsv1zl.dbf - 2"_s,
                 u"Один номер у нескольких сотрудников (не изменено, исправьте в списке):"_s,
                 u"   ИВАНОВ ИВАН (№ 9), ПЕТРОВ (№ 9)"_s};
    EXPECT_EQ(mendedReport(found).split(u'\r'), expected);
}

} // namespace
} // namespace vorn::test::base_consistency_test
