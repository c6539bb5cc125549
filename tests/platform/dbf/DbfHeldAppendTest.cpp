// Rows appended under a held write lock: seen at once by every cursor of the program, by no
// other program and no crash before the release, then written and counted once.
#include "WriterTableFixture.h"
#include "tests/support/TestSupport.h"

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_held_append_test {
namespace {

class DbfHeldAppendTest : public WriterTableFixture
{
protected:
    void SetUp() override
    {
        WriterTableFixture::SetUp();
        DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}});
        table.open(folder(), kTable);
        table.setIndexName(u"name"_s); // built before the hold: it takes the held rows
        appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}});
    }

    // The names of the visible rows in physical order, through a cursor of its own.
    QVariantList namesInFileOrder() const
    {
        DbfTable cursor;
        cursor.open(folder(), kTable);
        return column(cursor, u"name"_s);
    }

    DbfTable table;
};

// While the lock is held, every cursor reads the new rows (by cursor, by tag, by a pass over the
// table, changed or deleted after their append); the file, as another program or a crash would
// find it, is the table before the hold. On release the rows land, counted once, as n appends.
TEST_F(DbfHeldAppendTest, HeldRowsAreThisProgramsUntilTheRelease)
{
    const QByteArray before = bytesOf(kTable);
    const quint32 changes = changeCounter();
    {
        const DbfTable::WriteHold hold(table);
        appendRows(table, {{3, u"№3"_s}, {4, u"№4"_s}, {5, u"№5"_s}});
        ASSERT_TRUE(table.findKey(u"№4"_s));
        table.edit();
        table.setValue(u"num", 40);
        table.post();
        ASSERT_TRUE(table.findKey(u"№5"_s));
        table.remove();

        EXPECT_EQ(table.recordCount(), 5);
        EXPECT_EQ(namesInFileOrder(), (QVariantList{u"№1"_s, u"№2"_s, u"№3"_s, u"№4"_s}));
        ASSERT_TRUE(table.findKey(u"№3"_s));
        EXPECT_EQ(table.value(u"num"), 3);
        EXPECT_EQ(table.visibleCount(), 4);
        DbfTable other;
        other.open(folder(), kTable);
        other.addIndex(u"num"_s, u"num"_s); // built now, from a pass over the file
        other.setIndexName(u"num"_s);
        EXPECT_EQ(column(other, u"num"_s), (QVariantList{1, 2, 3, 40}));

        EXPECT_EQ(bytesOf(kTable), before) << "nothing reaches the file before the release";
        writeBytes(u"crash.dbf"_s, bytesOf(kTable));
    }
    EXPECT_EQ(nums(), (QList<qint64>{1, 2, 3, 40}));
    EXPECT_EQ(countedRows(), 5);
    EXPECT_EQ(changeCounter(), changes + 3 + 2) << "three appends, an edit and a removal";

    DbfTable crashed;
    crashed.open(folder(), u"crash.dbf"_s);
    EXPECT_EQ(column(crashed, u"num"_s), (QVariantList{1, 2}));
}

// Rows changed or deleted in place under the hold read so through every cursor (by tag, by a
// pass over the file) while the file keeps them as they were; on release they land, counted.
TEST_F(DbfHeldAppendTest, ChangedRowsAreThisProgramsUntilTheRelease)
{
    const QByteArray before = bytesOf(kTable);
    const quint32 changes = changeCounter();
    {
        const DbfTable::WriteHold hold(table);
        ASSERT_TRUE(table.findKey(u"№1"_s));
        table.edit();
        table.setValue(u"name", u"№11"_s);
        table.post();
        table.edit();
        table.setValue(u"num", 11);
        table.post();
        ASSERT_TRUE(table.findKey(u"№2"_s));
        table.remove();

        EXPECT_FALSE(table.findKey(u"№1"_s));
        ASSERT_TRUE(table.findKey(u"№11"_s));
        EXPECT_EQ(table.value(u"num"), 11);
        EXPECT_EQ(namesInFileOrder(), QVariantList{u"№11"_s});
        DbfTable other;
        other.open(folder(), kTable);
        other.addIndex(u"num"_s, u"num"_s); // built now, from a pass over the file
        other.setIndexName(u"num"_s);
        EXPECT_EQ(column(other, u"num"_s), QVariantList{11});
        EXPECT_EQ(other.visibleCount(), 1);
        EXPECT_EQ(bytesOf(kTable), before) << "nothing reaches the file before the release";
    }
    EXPECT_EQ(nums(), QList<qint64>{11});
    EXPECT_EQ(changeCounter(), changes + 3) << "two edits and a removal";
    ASSERT_TRUE(table.findKey(u"№11"_s));
    EXPECT_EQ(namesInFileOrder(), QVariantList{u"№11"_s});
}

// Another program that had the table open goes on after the held rows, not over them, and its
// rows reach this program's tags.
TEST_F(DbfHeldAppendTest, AnotherProgramAppendsAfterTheHeldRows)
{
    TableWriter writer(folder(), kTable, {u"serve"_s});
    ASSERT_EQ(writer.ask(u"append 9"_s), u"ok"_s);
    {
        const DbfTable::WriteHold hold(table);
        appendRows(table, {{3, u"№3"_s}, {4, u"№4"_s}});
    }
    ASSERT_EQ(writer.ask(u"append 10"_s), u"ok"_s);
    writer.finish();
    EXPECT_EQ(nums(), (QList<qint64>{1, 2, 9, 3, 4, 10}));
    appendRows(table, {{11, u"№11"_s}});
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 10, 11, 2, 3, 4, 9}));
}

// Many rows under one hold go to the file in parts, each part counted whole; a bulk append or
// an emptying under the hold writes the held rows first.
TEST_F(DbfHeldAppendTest, LargeHoldsAndBatchesKeepEveryRow)
{
    constexpr int kRows = 40000; // more than a megabyte of rows
    {
        const DbfTable::WriteHold hold(table);
        for (int num = 3; num < 3 + kRows; ++num) {
            table.append();
            table.setValue(0, num);
            table.setValue(1, u"№%1"_s.arg(num));
            table.post();
        }
        EXPECT_GT(countedRows(), 2) << "a part is counted before the release";
        EXPECT_LT(countedRows(), 2 + kRows);
        DbfTable::BulkAppend bulk(table);
        bulk.newRow();
        bulk.setValue(0, 0);
        bulk.commit();
    }
    const QList<qint64> all = nums();
    ASSERT_EQ(all.size(), 3 + kRows);
    EXPECT_EQ(all.mid(0, 2 + kRows), numbers(1, 2 + kRows));
    EXPECT_EQ(all.last(), 0);
    EXPECT_EQ(table.visibleCount(), 3 + kRows);

    // As many rows changed in place go to the file in parts too, the last part on release.
    {
        DbfTable inFileOrder;
        inFileOrder.open(folder(), kTable);
        const DbfTable::WriteHold hold(inFileOrder);
        for (inFileOrder.first(); !inFileOrder.eof(); inFileOrder.next()) {
            inFileOrder.edit();
            inFileOrder.setValue(0, inFileOrder.value(0).toLongLong() + 1);
            inFileOrder.post();
        }
        const QList<qint64> meanwhile = nums();
        EXPECT_NE(meanwhile.first(), 1) << "a part is written before the release";
        EXPECT_EQ(meanwhile.last(), 0) << "the rest waits for it";
    }
    const QList<qint64> changed = nums();
    ASSERT_EQ(changed.size(), 3 + kRows);
    EXPECT_EQ(changed.mid(0, 2 + kRows), numbers(2, 2 + kRows));
    EXPECT_EQ(changed.last(), 1);

    {
        const DbfTable::WriteHold hold(table);
        appendRows(table, {{7, u"№7"_s}});
        table.zap();
    }
    EXPECT_EQ(nums(), QList<qint64>{});
    EXPECT_EQ(table.recordCount(), 0);
}

// A release that cannot write the held rows (the disk is full) leaves the file as it was and
// the program's cursors and tags without them; later appends go where they would have. A
// batch that flushes before it counts as done is told so.
TEST_F(DbfHeldAppendTest, ARefusedReleaseForgetsTheHeldRows)
{
    const QByteArray before = bytesOf(kTable);
    for (const bool flushed : {false, true}) {
        SCOPED_TRACE(flushed ? "flushed" : "released");
        const FileSizeLimit full(before.size() + 10);
        DbfTable::WriteHold hold(table);
        appendRows(table, {{3, u"№3"_s}, {4, u"№4"_s}, {5, u"№5"_s}});
        EXPECT_EQ(table.recordCount(), 5);
        if (flushed) {
            EXPECT_THROW(hold.flush(), DbfError);
            EXPECT_EQ(table.recordCount(), 2);
        }
    }
    EXPECT_EQ(bytesOf(kTable), before);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_FALSE(table.findKey(u"№4"_s));
    EXPECT_EQ(namesInFileOrder(), (QVariantList{u"№1"_s, u"№2"_s}));
    appendRows(table, {{6, u"№6"_s}});
    EXPECT_EQ(nums(), (QList<qint64>{1, 2, 6}));
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 2, 6}));
}

// A release that cannot write the new rows does not write the rows changed with them either:
// the file stays as it was, and the cursors and tags read it so again.
TEST_F(DbfHeldAppendTest, ARefusedReleaseForgetsTheChangedRowsToo)
{
    const QByteArray before = bytesOf(kTable);
    {
        const FileSizeLimit full(before.size() + 10);
        DbfTable::WriteHold hold(table);
        ASSERT_TRUE(table.findKey(u"№1"_s));
        table.edit();
        table.setValue(u"name", u"№11"_s);
        table.post();
        appendRows(table, {{3, u"№3"_s}, {4, u"№4"_s}});
        EXPECT_THROW(hold.flush(), DbfError);
    }
    EXPECT_EQ(bytesOf(kTable), before);
    EXPECT_FALSE(table.findKey(u"№11"_s));
    ASSERT_TRUE(table.findKey(u"№1"_s));
    EXPECT_EQ(table.value(u"num"), 1);
    EXPECT_EQ(namesInFileOrder(), (QVariantList{u"№1"_s, u"№2"_s}));
}

} // namespace
} // namespace dbf_held_append_test
