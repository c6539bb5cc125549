// Many rows written in one go: appended rows counted once, in the tags in one pass, never
// half there; rows changed under a held lock counted once, on release.
#include "WriterTableFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_bulk_append_test {
namespace {

class DbfBulkAppendTest : public WriterTableFixture
{
protected:
    void SetUp() override
    {
        WriterTableFixture::SetUp();
        DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}, {u"num"_s, u"num"_s}});
    }

    static void addRows(DbfTable::BulkAppend& bulk, int count, int first)
    {
        for (int num = first; num < first + count; ++num) {
            bulk.newRow();
            bulk.setValue(0, num);
            bulk.setValue(u"name", u"№%1"_s.arg(num));
        }
    }
};

TEST_F(DbfBulkAppendTest, RowsAreCountedOnceAndTakenByEveryTag)
{
    DbfTable table;
    table.open(folder(), kTable);
    appendRows(table, {{3, u"№3"_s}});
    table.setIndexName(u"name"_s); // built before the batch; "num" is not built yet
    DbfTable other;
    other.open(folder(), kTable);
    const quint32 changes = changeCounter();

    {
        DbfTable::BulkAppend bulk(table);
        addRows(bulk, 40000, 4); // more than a megabyte: part of it is in the file already
        EXPECT_EQ(bulk.rowCount(), 40000);
        EXPECT_EQ(other.recordCount(), 1) << "no cursor sees the rows before the commit";
        EXPECT_EQ(nums(), QList<qint64>{3}) << "nor does another program";
        try {
            appendRows(other, {{1, u"№1"_s}});
            ADD_FAILURE() << "appended in the middle of a batch";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Misuse);
            other.cancel();
        }
        bulk.commit();
    }
    EXPECT_EQ(nums(), numbers(3, 40001));
    // Counted once, and moved on by as many changes as rows, so that other programs take
    // the batch as appends alone.
    EXPECT_EQ(changeCounter(), changes + 40000);

    EXPECT_EQ(other.visibleCount(), 40001);
    EXPECT_EQ(table.value(u"num"), 3) << "the cursor stays where it was";
    ASSERT_TRUE(table.findKey(u"№39999"_s));
    EXPECT_EQ(table.value(u"num"), 39999);
    other.setIndexName(u"num"_s);
    other.last();
    EXPECT_EQ(other.value(u"num"), 40003);
    EXPECT_EQ(other.visiblePosition(), 40001);
    appendRows(other, {{1, u"№1"_s}});
    other.first();
    EXPECT_EQ(other.value(u"name"), u"№1"_s) << "appends go on after the batch";
}

// A batch that is dropped, or fails on a value, leaves the file as it was, byte for byte.
TEST_F(DbfBulkAppendTest, ADroppedOrFailedBatchLeavesTheTableAsItWas)
{
    DbfTable table;
    table.open(folder(), kTable);
    appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}});
    table.setIndexName(u"num"_s);
    const QByteArray before = bytesOf(kTable);
    {
        DbfTable::BulkAppend bulk(table);
        addRows(bulk, 50000, 10);
    }
    EXPECT_EQ(bytesOf(kTable), before);
    try {
        DbfTable::BulkAppend bulk(table);
        addRows(bulk, 50000, 10);
        bulk.newRow();
        bulk.setValue(0, u"двадцать"_s);
        bulk.commit();
        ADD_FAILURE() << "a text went into a number";
    } catch (const DbfError& e) {
        EXPECT_EQ(e.kind(), DbfError::Kind::BadValue);
    }
    EXPECT_EQ(bytesOf(kTable), before);
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 2}));
    appendRows(table, {{3, u"№3"_s}});
    EXPECT_EQ(nums(), (QList<qint64>{1, 2, 3}));
}

// A program killed in the middle of a batch, with much of it in the file, leaves the rows the
// table had: readable by the engine and by others, its end marker in place, and open to appends.
TEST_F(DbfBulkAppendTest, AProgramKilledInTheMiddleOfABatchLeavesTheRowsThatWereThere)
{
    {
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}});
    }
    const qint64 sizeBefore = bytesOf(kTable).size();
    {
        TableWriter writer(folder(), kTable, {u"serve"_s});
        ASSERT_EQ(writer.ask(u"bulk 100000 3"_s), u"pending"_s);
        EXPECT_GT(bytesOf(kTable).size(), sizeBefore + 1'000'000) << "the batch is in the file";
        writer.kill();
    }
    EXPECT_EQ(nums(), (QList<qint64>{1, 2}));

    DbfTable table;
    table.open(folder(), kTable);
    table.setIndexName(u"num"_s);
    EXPECT_EQ(table.visibleCount(), 2);
    appendRows(table, {{3, u"№3"_s}});
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 2, 3}));
    EXPECT_EQ(nums(), (QList<qint64>{1, 2, 3}));
}

// Killed at any moment of batch after batch, the writer leaves whole batches: every row of a
// batch that was counted, none of one that was not.
TEST_F(DbfBulkAppendTest, AKillAtAnyMomentLeavesWholeBatches)
{
    constexpr int kBatch = 35000; // a megabyte: each batch is in the file before its commit
    QRandomGenerator random(2024);
    qint64 seen = 0;
    for (int run = 0; run < 6; ++run) {
        {
            TableWriter writer(folder(), kTable, {u"bulk-loop"_s, QString::number(kBatch)});
            // A loaded machine may not finish a batch in any fixed time: wait for one, so
            // each kill lands somewhere in a later batch rather than before the first.
            for (int waited = 0; countedRows() <= seen && waited < 60'000; waited += 5)
                QThread::msleep(5);
            QThread::msleep(random.bounded(20 + 30 * run));
            writer.kill();
        }
        // The commit may have been cut between the rows' end marker and the count.
        const QList<qint64> written = nums(false);
        ASSERT_EQ(written.size() % kBatch, 0) << "run " << run;
        ASSERT_EQ(written, numbers(1, written.size())) << "run " << run;
        seen = written.size();
    }
    EXPECT_GT(seen, 0);
    DbfTable table;
    table.open(folder(), kTable);
    table.setIndexName(u"num"_s);
    EXPECT_EQ(table.visibleCount(), seen);
}

// Another program's batch reaches this program's tags at its next write, as appends.
TEST_F(DbfBulkAppendTest, AnotherProgramsBatchReachesThisProgramsTags)
{
    DbfTable table;
    table.open(folder(), kTable);
    table.setIndexName(u"name"_s);
    appendRows(table, {{1, u"№1"_s}});
    TableWriter writer(folder(), kTable, {u"bulk"_s, u"3000"_s, u"2"_s});
    writer.finish();
    appendRows(table, {{0, u"№0"_s}});
    EXPECT_EQ(table.visibleCount(), 3002);
    ASSERT_TRUE(table.findKey(u"№2999"_s));
    EXPECT_EQ(table.value(u"num"), 2999);
    table.first();
    EXPECT_EQ(table.value(u"num"), 0);
}

// Every edit under a held write lock waits for the release, and the header's change counter
// then moves on by as many changes, so other programs see the batch as one.
TEST_F(DbfBulkAppendTest, ChangesUnderAHeldLockAreCountedOnceOnRelease)
{
    DbfTable table;
    table.open(folder(), kTable);
    appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}, {3, u"№3"_s}});
    const quint32 changes = changeCounter();
    {
        const DbfTable::WriteHold hold(table);
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.setValue(u"num", table.value(u"num").toInt() + 100);
            table.post();
        }
        EXPECT_EQ(nums(), (QList<qint64>{1, 2, 3})) << "the rows wait for the release";
        EXPECT_EQ(changeCounter(), changes) << "the header waits for the release";
    }
    EXPECT_EQ(nums(), (QList<qint64>{101, 102, 103}));
    EXPECT_EQ(changeCounter(), changes + 3);
    table.first();
    table.edit();
    table.setValue(u"num", 1);
    table.post();
    EXPECT_EQ(changeCounter(), changes + 4) << "without a hold, each post counts at once";
}

} // namespace
} // namespace dbf_bulk_append_test
