/*
 * Drives DbfTable cursors over a small table on the disk and checks navigation, editing, filters,
 * tags, locking, packing, copying and the block cache. Each test starts from the same four rows,
 * opens one or more cursors on them and compares what the cursors read with what was posted. Where
 * the cursor's own word is not enough, the file is checked by its raw bytes or by an independent
 * reader. Locks of other programs are played by flock on a separate descriptor, a full disk by a
 * file size limit. Cursors of one program share the table, so many tests turn on what one cursor
 * sees after another has written.
 */
#include "DbfFixture.h"
#include "platform/dbf/DbfFile.h"
#include "IndependentReader.h"
#include "tests/support/TestSupport.h"

#include <QFileDevice>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_table_test {
namespace {

class DbfTableTest : public DbfFixture
{
protected:
    // The values make the orders differ: num follows the rows, 1 to 4, while tabnum runs 10, 20,
    // 30, 5, so a tag on it puts row 4 first. By family the order is Иванов, Иванова, Петров,
    // Яковлев. Row 2 alone has uvol, the last field, set. Tests count on these numbers, so a
    // changed row changes their expectations.
    void SetUp() override
    {
        DbfTable::create(folder(), QStringLiteral("SPISOK.DBF"), personFields(), 0xC9);
        DbfTable table;
        table.open(folder(), QStringLiteral("spisok.dbf"));
        appendRows(table, {
            {1, 10, QStringLiteral("111-111-111 11"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("Петрович"), false, false},
            {2, 20, QStringLiteral("222-222-222 22"), QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"), false, true},
            {3, 30, QStringLiteral("333-333-333 33"), QStringLiteral("Яковлев"), QStringLiteral("Яков"), QString(), true, false},
            {4, 5, QStringLiteral("444-444-444 44"), QStringLiteral("Иванова"), QStringLiteral("Анна"), QString(), false, false},
        });
    }

    void open(DbfTable& table, DbfTable::Access access = DbfTable::Access::Shared)
    {
        table.open(folder(), QStringLiteral("spisok.dbf"), access);
    }
};

// Another program's hold on the file: a lock taken through a file description of its own.
class OtherProgram
{
public:
    // LOCK_NB makes flock return at once, so a lock that can't be had shows as holds() being false
    // and not as a test that hangs. A flock belongs to the open file description, which is why a
    // second open in this same process conflicts as another process would.
    OtherProgram(const QString& path, int operation)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR)),
          m_holds(m_fd >= 0 && ::flock(m_fd, operation | LOCK_NB) == 0)
    {
    }
    // Closing the descriptor gives the lock up, so the hold lasts as long as the object's scope.
    ~OtherProgram() { ::close(m_fd); }
    // A copy would close the same descriptor a second time and end the hold early.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool holds() const { return m_holds; }

private:
    // Declared before m_holds because members are initialised in this order and m_holds is worked
    // out from m_fd.
    int m_fd;
    bool m_holds;
};

// Gives the kind of the DbfError thrown, or -1 when nothing was thrown, so a missing error fails
// the caller's comparison. Exceptions of other types pass through and fail the test.
DbfError::Kind errorKind(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbfError& e) {
        return e.kind();
    }
    return DbfError::Kind(-1);
}

TEST_F(DbfTableTest, OpensWithoutRegardToCaseAndFindsFieldsByAnyCase)
{
    DbfTable table;
    // The name lacks the extension and differs in case from the one on disk; filePath() then gives
    // the name as it stands on disk.
    table.open(folder(), QStringLiteral("Spisok"));
    EXPECT_TRUE(table.filePath().endsWith(u"SPISOK.DBF"));
    EXPECT_EQ(table.fieldCount(), 8);
    EXPECT_EQ(table.fieldIndex(u"FAMILY"), 3);
    EXPECT_EQ(table.fieldIndex(u"nothing"), -1);
    EXPECT_EQ(table.value(u"Family"), QStringLiteral("Петров"));
    EXPECT_EQ(table.languageDriver(), 0xC9);
    EXPECT_EQ(errorKind([&] { table.value(u"nothing"); }), DbfError::Kind::BadField);
    EXPECT_EQ(errorKind([&] { DbfTable t; t.open(folder(), QStringLiteral("absent.dbf")); }),
              DbfError::Kind::NotFound);
}

TEST_F(DbfTableTest, WalksBothWaysAndHidesDeletedRows)
{
    DbfTable table;
    open(table);
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{1, 2, 3, 4}));
    table.first();
    EXPECT_TRUE(table.bof());
    table.next();
    EXPECT_EQ(table.recNo(), 2);
    table.remove(); // moves to the next row
    EXPECT_EQ(table.value(u"num"), 3);
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{1, 3, 4}));

    // last() reports the end at once, although the cursor stands on a row that can still be read.
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.value(u"num"), 4);
    QVariantList backwards;
    // Arriving at row 1 by prior() does not set bof yet; the further prior() that finds no row
    // does. Otherwise the loop would stop before collecting row 1.
    for (table.last(); !table.bof(); table.prior())
        backwards.append(table.value(u"num"));
    EXPECT_EQ(backwards, (QVariantList{4, 3, 1}));
    table.next(); // back from the first row
    EXPECT_EQ(table.value(u"num"), 3);

    table.last();
    table.remove(); // the last row: the cursor falls back and reports the end
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.value(u"num"), 3);
    EXPECT_EQ(table.recordCount(), 4); // deleted rows stay in the file until a pack
}

TEST_F(DbfTableTest, EmptyTableIsAtBothEnds)
{
    DbfTable table;
    open(table);
    table.zap();
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recNo(), 0);
    // Reading with no row gives zero or empty text, while edit and remove below are refused. The
    // counters in the lockedUpdate test lean on that zero.
    EXPECT_EQ(table.value(u"num"), 0);
    EXPECT_EQ(table.value(u"family"), QString());
    table.next();
    table.prior();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(errorKind([&] { table.edit(); }), DbfError::Kind::Misuse);
    EXPECT_EQ(errorKind([&] { table.remove(); }), DbfError::Kind::Misuse);
    // A 32-byte header, 32 bytes for each of the 8 fields, the byte that closes the field list and
    // the end-of-file marker: 290 bytes with no rows.
    EXPECT_EQ(bytesOf(QStringLiteral("SPISOK.DBF")).size(), 32 + 32 * 8 + 1 + 1);
}

TEST_F(DbfTableTest, EditingPostsCancelsAndRefusesWritesOutsideEditing)
{
    DbfTable table;
    open(table);
    EXPECT_EQ(errorKind([&] { table.setValue(0, 5); }), DbfError::Kind::Misuse);
    table.edit();
    table.setValue(u"family", QStringLiteral("Сидоров"));
    EXPECT_EQ(table.value(u"family"), QStringLiteral("Сидоров")); // the edit shows at once
    table.cancel();
    EXPECT_EQ(table.value(u"family"), QStringLiteral("Петров"));

    table.edit();
    table.setValue(u"family", QStringLiteral("Сидоров"));
    table.next(); // moving posts the pending change
    table.first();
    EXPECT_EQ(table.value(u"family"), QStringLiteral("Сидоров"));

    table.append();
    table.setValue(u"num", 9);
    table.cancel();
    // The cancelled append never reached the file, so the count is still that of SetUp.
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(DbfTableTest, ValuesConvertOrReportTheField)
{
    DbfTable table;
    open(table);
    // One edit stays open for all the cases below and is never posted; each value is read back
    // from the pending row.
    table.edit();
    struct Case { const char* field; QVariant value; QVariant readBack; };
    // 7.6 is rounded, not cut, and empty text counts as zero. 9999999999 has ten digits and still
    // fits, and the long family name is cut to the field's 35 characters.
    const Case good[] = {
        {"num", QStringLiteral(" 12 "), 12},
        {"num", 7.6, 8},
        {"num", true, 1},
        {"num", QVariant(), 0},
        {"num", QStringLiteral(""), 0},
        {"num", Q_INT64_C(9999999999), Q_INT64_C(9999999999)},
        {"check", QStringLiteral("T"), true},
        {"check", 0, false},
        {"family", 42, QStringLiteral("42")},
        {"family", QStringLiteral("Очень длинная фамилия, которая не помещается в поле"),
         QStringLiteral("Очень длинная фамилия, которая не п")},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.field);
        table.setValue(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(table.value(QString::fromLatin1(c.field)), c.readBack);
    }
    // Text too long for its field is cut, but a number too long is refused, since losing a digit
    // would change its value: 10000000000 has eleven digits.
    const Case bad[] = {
        {"num", Q_INT64_C(10000000000), {}},
        {"num", QStringLiteral("двенадцать"), {}},
        {"num", QDate(2020, 1, 1), {}},
        {"check", QStringLiteral("maybe"), {}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.field);
        // Caught here and not through errorKind because the texts matter too: the problem names
        // the field, the full message names the file.
        try {
            table.setValue(QString::fromLatin1(c.field), c.value);
            ADD_FAILURE() << "accepted";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::BadValue);
            EXPECT_TRUE(e.problem().contains(QString::fromLatin1(c.field)));
            EXPECT_TRUE(e.message().contains(u"SPISOK.DBF"));
        }
    }
}

TEST_F(DbfTableTest, BlankNumbersReadAsZeroOrNullAsAsked)
{
    DbfTable table;
    open(table);
    // The row is appended with no values, so its number and its logical field stay blank in the
    // file.
    appendRows(table, {{}});
    table.last();
    EXPECT_EQ(table.value(u"num"), QVariant(qint64(0)));
    EXPECT_EQ(table.value(u"check"), false);
    // The switch changes only how this cursor reads the same blank bytes; text reads as empty
    // either way.
    table.setBlankAsNull(true);
    EXPECT_TRUE(table.value(u"num").isNull());
    EXPECT_TRUE(table.value(u"check").isNull());
    EXPECT_EQ(table.value(u"family"), QString());
}

TEST_F(DbfTableTest, FilterHidesRowsFromEveryWalkUntilSwitchedOff)
{
    DbfTable table;
    open(table);
    table.setFilter([](const DbfTable& t) { return !t.value(u"uvol").toBool(); });
    EXPECT_EQ(column(table, QStringLiteral("num")).size(), 4); // not yet switched on
    table.setFiltered(true);
    EXPECT_EQ(table.value(u"num"), 1);
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{1, 3, 4}));
    table.setIndexName(QStringLiteral("")); // physical order
    table.addIndex(QStringLiteral("tabnum"), QStringLiteral("tabnum"));
    table.setIndexName(QStringLiteral("TABNUM"));
    // The tag orders tabnum 5, 10, 20, 30, which is num 4, 1, 2, 3; the filter then drops num 2.
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{4, 1, 3}));
    EXPECT_FALSE(table.findKey(20)); // found in the tag but filtered out
    table.setFiltered(false);
    EXPECT_TRUE(table.findKey(20));
}

TEST_F(DbfTableTest, CallbacksFollowScrollsAndPosts)
{
    DbfTable table;
    int scrolls = 0;
    int posts = 0;
    // Set before open, so that landing on the first row counts as a scroll too. Open, next and
    // last make three, and the next at the end adds none.
    table.setAfterScroll([&](DbfTable&) { ++scrolls; });
    table.setAfterPost([&](DbfTable& t) {
        ++posts;
        EXPECT_EQ(t.state(), DbfTable::State::Browse);
    });
    open(table);
    EXPECT_EQ(scrolls, 1);
    table.next();
    table.last();
    table.next(); // at the end: no move
    EXPECT_EQ(scrolls, 3);
    table.edit();
    table.setValue(u"tabnum", 11);
    table.post();
    EXPECT_EQ(posts, 1);
}

TEST_F(DbfTableTest, BookmarksReturnToTheRowUnlessItIsGone)
{
    DbfTable table;
    open(table);
    table.next();
    table.next();
    const DbfTable::Bookmark mark = table.bookmark();
    table.first();
    EXPECT_TRUE(table.gotoBookmark(mark));
    EXPECT_EQ(table.value(u"num"), 3);
    table.remove();
    EXPECT_FALSE(table.gotoBookmark(mark));
    // 99 lies past the last of the four rows; a deleted row and a row that never existed both give
    // false.
    EXPECT_FALSE(table.gotoBookmark(99));
}

TEST_F(DbfTableTest, TwoCursorsOnOneTableSeeEachOthersPosts)
{
    // The tag is entered in the catalog before either cursor opens the table, so both can pick it
    // by name and share its order.
    DbfTagCatalog::instance().define(folder(), QStringLiteral("spisok.dbf"),
                                     {{QStringLiteral("fio"), QStringLiteral("family+name+father")}});
    DbfTable list;
    DbfTable editor;
    open(list);
    open(editor);
    list.setIndexName(QStringLiteral("fio"));
    editor.setIndexName(QStringLiteral("fio"));

    editor.append();
    editor.setValue(u"num", 5);
    editor.setValue(u"family", QStringLiteral("Аксёнов"));
    editor.post();
    EXPECT_EQ(list.recordCount(), 5);
    list.first();
    EXPECT_EQ(list.value(u"family"), QStringLiteral("Аксёнов"));

    // The editor changes the row the list stands on: the list reads the posted values.
    ASSERT_TRUE(editor.findKey(QStringLiteral("Аксёнов")));
    // The list still stands on this row from its first() above. It must show the new family
    // without being moved, although the row's place in the tag has changed.
    editor.edit();
    editor.setValue(u"family", QStringLiteral("Шубин"));
    editor.post();
    EXPECT_EQ(list.value(u"family"), QStringLiteral("Шубин"));
    list.first();
    EXPECT_EQ(list.value(u"family"), QStringLiteral("Иванов"));
    list.last();
    EXPECT_EQ(list.value(u"family"), QStringLiteral("Яковлев"));

    // The editor deletes the row after the list's: the list steps over it.
    ASSERT_TRUE(list.findKey(QStringLiteral("Иванов").leftJustified(35)
                             + QStringLiteral("Иван").leftJustified(30) + QStringLiteral("Иванович")));
    // The tag joins the fields at full width, so the list's key above pads family to 35 and name
    // to 30. That tells Иванов from Иванова, which follows it; findNearest gets by with the start
    // of the key.
    ASSERT_TRUE(editor.findNearest(QStringLiteral("Иванова")));
    editor.remove();
    list.next();
    EXPECT_EQ(list.value(u"family"), QStringLiteral("Петров"));
}

// A cursor checks its row against the count at every read and write: after another cursor
// emptied the table it neither reads memory past the rows nor writes past the end.
TEST_F(DbfTableTest, ACursorWhoseRowIsGoneSaysSo)
{
    DbfTable reader;
    DbfTable editor;
    DbfTable other;
    open(reader);
    open(editor);
    open(other);
    reader.last();
    editor.last();
    editor.edit();
    editor.setValue(u"num", 40);
    // Emptying succeeds with other cursors of this program open, even with an edit pending in one
    // of them. The reader and the editor are left on row 4 of a table that counts none.
    other.zap();

    EXPECT_EQ(errorKind([&] { (void)reader.value(u"family"); }), DbfError::Kind::RowGone);
    EXPECT_EQ(errorKind([&] { reader.edit(); }), DbfError::Kind::RowGone);
    EXPECT_EQ(errorKind([&] { reader.remove(); }), DbfError::Kind::RowGone);
    EXPECT_EQ(errorKind([&] { editor.post(); }), DbfError::Kind::RowGone);
    EXPECT_EQ(editor.state(), DbfTable::State::Browse) << "the lost edit is dropped, not kept pending";
    // Moving does not throw as reading does: it brings the stranded cursor back to a valid, empty
    // position.
    reader.prior();
    EXPECT_TRUE(reader.bof());
    reader.first();
    EXPECT_TRUE(reader.isEmpty());
    const ForeignTable emptied = readForeignTable(stdPath(QStringLiteral("SPISOK.DBF")));
    EXPECT_EQ(emptied.problem, "");
    EXPECT_EQ(emptied.count, 0u);

    // A row another cursor deleted is not brought back by an edit begun before.
    appendRows(other, {{1}, {2}});
    // The edit begins while row 1 is alive and the deletion comes before the post, so the row has
    // to be checked again at posting, not only at edit().
    editor.first();
    editor.edit();
    other.first();
    other.remove();
    EXPECT_EQ(errorKind([&] { editor.post(); }), DbfError::Kind::RowGone);
    EXPECT_EQ(column(reader, QStringLiteral("num")), (QVariantList{2}));
}

TEST_F(DbfTableTest, ExclusiveUseIsRefusedWhileOthersHoldTheTable)
{
    DbfTable first;
    open(first);
    DbfTable second;
    EXPECT_EQ(errorKind([&] { open(second, DbfTable::Access::Exclusive); }), DbfError::Kind::Locked);
    // The refused exclusive open leaves the cursor object fit for another open.
    open(second);
    EXPECT_FALSE(first.tryExclusive()); // another cursor of the program has it
    second.close();
    EXPECT_TRUE(first.tryExclusive());
    EXPECT_EQ(errorKind([&] { open(second); }), DbfError::Kind::Locked);
    {
        // The exclusive use reaches beyond this program: even a shared lock from outside is turned
        // away.
        OtherProgram other(pathOf(QStringLiteral("SPISOK.DBF")), LOCK_SH);
        EXPECT_FALSE(other.holds());
    }
    first.releaseExclusive();
    open(second);
    second.close();

    OtherProgram reader(pathOf(QStringLiteral("SPISOK.DBF")), LOCK_SH);
    ASSERT_TRUE(reader.holds());
    EXPECT_FALSE(first.tryExclusive());
    // zap needs the file to itself even on a cursor opened as shared, so one outside reader is
    // enough to refuse it, and the rows stay.
    EXPECT_EQ(errorKind([&] { first.zap(); }), DbfError::Kind::Locked);
    EXPECT_EQ(first.recordCount(), 4);
}

TEST_F(DbfTableTest, AnotherProgramsExclusiveHoldIsReported)
{
    OtherProgram other(pathOf(QStringLiteral("SPISOK.DBF")), LOCK_EX);
    ASSERT_TRUE(other.holds());
    DbfTable table;
    try {
        open(table);
        FAIL() << "opened";
    } catch (const DbfError& e) {
        EXPECT_EQ(e.kind(), DbfError::Kind::Locked);
        // The wording has to say that another program holds the table, which the error kind alone
        // does not.
        EXPECT_TRUE(e.problem().contains(u"монопольно другой программой"));
        EXPECT_TRUE(e.message().contains(u"SPISOK.DBF"));
    }
}

TEST_F(DbfTableTest, PackDropsDeletedRowsAndKeepsTags)
{
    DbfTable table;
    open(table);
    table.addIndex(QStringLiteral("snils"), QStringLiteral("snils"));
    table.next();
    table.remove();
    // pack does not take exclusive use by itself; the caller must get it first.
    EXPECT_EQ(errorKind([&] { table.pack(); }), DbfError::Kind::Locked);
    ASSERT_TRUE(table.tryExclusive());
    table.pack();
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{1, 3, 4}));
    table.setIndexName(QStringLiteral("snils"));
    EXPECT_TRUE(table.findKey(QStringLiteral("444-444-444 44")));
    // With row 2 dropped, num 4 moves from record 4 to record 3. Finding it there by key shows
    // that the tag follows the new record numbers.
    EXPECT_EQ(table.recNo(), 3);
    table.close();

    const ForeignTable t = readForeignTable(stdPath(QStringLiteral("SPISOK.DBF")));
    EXPECT_EQ(t.problem, "");
    EXPECT_EQ(t.count, 3u);
    EXPECT_TRUE(t.endMarker);
    EXPECT_EQ(t.languageDriver, 0xC9);
    // Another program can take the packed file: the lock went with the old one.
    table.open(folder(), QStringLiteral("spisok.dbf"), DbfTable::Access::Exclusive);
}

TEST_F(DbfTableTest, FailedPackLeavesTheOldFile)
{
    DbfTable table;
    open(table, DbfTable::Access::Exclusive);
    table.remove();
    // Taken after remove(), which already changes the file by marking the row deleted; the
    // comparison is to show the effect of pack alone.
    const QByteArray before = bytesOf(QStringLiteral("SPISOK.DBF"));
    {
        // The disk fills up while the packed copy is written.
        const FileSizeLimit limit(before.size() - 200);
        EXPECT_EQ(errorKind([&] { table.pack(); }), DbfError::Kind::Io);
    }
    // The failed pack must leave the deleted row in the file, the cursor usable and no
    // half-written copy beside the table.
    EXPECT_EQ(bytesOf(QStringLiteral("SPISOK.DBF")), before);
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{2, 3, 4}));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{u"SPISOK.DBF"_s});
}

TEST_F(DbfTableTest, LockedUpdateIssuesCountersOneAfterAnother)
{
    DbfTable::create(folder(), QStringLiteral("num.dbf"),
                     {{QStringLiteral("num"), 'N', 10, 0}, {QStringLiteral("num_szv6"), 'N', 10, 0}});
    const auto nextNumber = [&](DbfTable& counters, const QString& kind) {
        qint64 issued = 0;
        // Reading the last number and storing the next happen under one lock; otherwise two users
        // could read the same number and both issue it.
        counters.lockedUpdate([&] {
            issued = counters.value(kind).toLongLong() + 1; // an empty table reads as 0
            if (counters.isEmpty())
                counters.append();
            else
                counters.edit();
            counters.setValue(kind, issued);
            counters.post();
        });
        return issued;
    };
    DbfTable a;
    DbfTable b;
    a.open(folder(), QStringLiteral("num.dbf"));
    b.open(folder(), QStringLiteral("num.dbf"));
    EXPECT_EQ(nextNumber(a, QStringLiteral("num")), 1);
    EXPECT_EQ(nextNumber(b, QStringLiteral("num")), 2);
    // Each field is a counter of its own in the one shared row: this one is still blank, reads as
    // 0 and gives 1. Only the first call appends; the later ones edit, so the count stays 1.
    EXPECT_EQ(nextNumber(a, QStringLiteral("NUM_SZV6")), 1);
    EXPECT_EQ(nextNumber(a, QStringLiteral("num")), 3);
    EXPECT_EQ(a.recordCount(), 1);
}

TEST_F(DbfTableTest, CopiedTableOpensAndAnOpenTargetIsNotOverwritten)
{
    const QString copy = pathOf(QStringLiteral("copy.dbf"));
    EXPECT_TRUE(DbfTable::copyFile(pathOf(QStringLiteral("SPISOK.DBF")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner);
    EXPECT_TRUE(DbfTable::copyFile(pathOf(QStringLiteral("SPISOK.DBF")), copy)); // over a read-only file
    DbfTable table;
    table.open(folder(), QStringLiteral("copy.dbf"));
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{1, 2, 3, 4}));
    // The cursor above has the target open now; the same copy succeeded while nobody did.
    EXPECT_FALSE(DbfTable::copyFile(pathOf(QStringLiteral("SPISOK.DBF")), copy));
    table.edit(); // the copy is writable whatever the source's permissions
    table.setValue(u"num", 8);
    table.post();
}

// The block cache, held to a few blocks, evicts one block at a time: rows read in any order
// and rows written through one cursor read back fresh through another, however many blocks
// cycle through it, or however many it is given room for as the table grows.
TEST_F(DbfTableTest, SmallBlockCacheCyclesBlocksAndKeepsWrittenRowsFresh)
{
    DbfTable writer;
    open(writer);
    const int rows = 3000; // some 20 blocks of 16 KiB
    // Starts at 5 because SetUp wrote 1 to 4, so num equals the record number in all 3000 rows,
    // and a row read from the wrong place gives itself away.
    for (int i = 5; i <= rows; ++i) {
        writer.append();
        writer.setValue(u"num"_s, i);
        writer.setValue(u"family"_s, u"Ф%1"_s.arg(i));
        writer.post();
    }
    // Acquired to reach the file object behind the cursors, where the cache can be limited and its
    // blocks counted.
    const std::shared_ptr<DbfFile> file = DbfFile::acquire(folder() + u"/SPISOK.DBF"_s, false, false);
    // A block holds whole records only: with records of 100 bytes it would be 163 rows, or 16300
    // bytes. Limits are given in this size so that they come to an exact number of blocks.
    const std::size_t blockBytes = std::size_t(16 * 1024 / file->header().recordLength) * file->header().recordLength;
    file->limitCache(3 * blockBytes);
    DbfTable reader;
    open(reader);
    auto numAt = [&](int recno) {
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and can't
        // stand in a function that returns one.
        EXPECT_TRUE(reader.gotoBookmark(recno));
        return reader.value(u"num"_s).toInt();
    };
    // Strided so that every read lands in another block; twice around.
    for (int round = 0; round < 2; ++round)
        for (int step = 0; step < rows; ++step) {
            // 1237 shares no factor with 3000, so each round visits each row once: 1, 1238, 2475,
            // 712 and so on.
            const int recno = int((qint64(step) * 1237) % rows) + 1;
            ASSERT_EQ(numAt(recno), recno) << recno;
            ASSERT_LE(file->cachedBlocks(), 3u);
        }
    // Writes into cached and uncached blocks alike read back fresh.
    for (int recno = 10; recno <= rows; recno += 97) {
        ASSERT_TRUE(writer.gotoBookmark(recno));
        writer.edit();
        writer.setValue(u"num"_s, recno * 10);
        writer.post();
        ASSERT_EQ(numAt(recno), recno * 10);
        // The mirrored row is never one of those written: written numbers leave 10 when divided by
        // 97, mirrored ones leave 81. Another step, start or row count could make them meet and
        // break the expectation.
        ASSERT_EQ(numAt(rows + 1 - recno), rows + 1 - recno); // elsewhere, not written
    }
    // Rows 10, 107, 204 and so on hold ten times their number, so row 107 reads 1070; the others
    // hold their own.
    const auto expected = [](int recno) { return (recno >= 10 && (recno - 10) % 97 == 0) ? recno * 10 : recno; };
    for (int recno = 1; recno <= rows; ++recno)
        ASSERT_EQ(numAt(recno), expected(recno)) << recno;
    // Without this the upper limit would also hold for a cache that kept nothing.
    EXPECT_GT(file->cachedBlocks(), 0u);
    EXPECT_LE(file->cachedBlocks(), 3u);

    // A cache with room for every block, given more room as the table grows.
    const int blockRows = int(blockBytes / file->header().recordLength);
    // More room than the table needs even after it grows, so from here on nothing has to be
    // evicted.
    file->limitCache(64 * blockBytes);
    for (int recno = rows; recno >= 1; --recno)
        ASSERT_EQ(numAt(recno), expected(recno)) << recno;
    const int grown = rows + 2 * blockRows;
    for (int recno = rows + 1; recno <= grown; ++recno) {
        writer.append();
        writer.setValue(u"num"_s, recno);
        writer.post();
        // Read straight after the post, while the last block may be cached only partly filled; the
        // cached copy must take in the new row.
        ASSERT_EQ(numAt(recno), recno);
    }
    for (int recno = 1; recno <= grown; ++recno)
        ASSERT_EQ(numAt(recno), recno > rows ? recno : expected(recno)) << recno;
    // Rows divided by rows to a block, rounded up: at 150 rows to a block, 3300 rows make 22
    // blocks. Equality shows that each block stayed cached and was counted once.
    EXPECT_EQ(file->cachedBlocks(), std::size_t((grown + blockRows - 1) / blockRows));
}

} // namespace
} // namespace dbf_table_test
