// Tags kept in a file beside the table for later runs: a run opens the table on them while the
// table is as they were kept for, and builds them again when anything tells otherwise.
#include "WriterTableFixture.h"

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfKeptTags.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/dbf/DbfTagKeep.h"

#include <QThread>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_kept_tags_test {
namespace {

const QString kKept = u"spisok.tags"_s;
const QString kJournal = u"spisok.tagj"_s;

// A tag's keys in its order with their record numbers: what a user of the tag finds.
using TagContent = std::vector<std::pair<QByteArray, quint32>>;

class DbfKeptTagsTest : public WriterTableFixture
{
protected:
    void SetUp() override
    {
        DbfKeptTags::setWorthKeeping(1); // the cases' small tables are kept as large ones are
        DbfTagKeep::instance().clear();
        makeTable({{1, u"№1"_s}, {2, u"№2"_s}, {3, u"№3"_s}});
    }
    void TearDown() override
    {
        DbfKeptTags::setWorthKeeping(0);
        DbfTagKeep::instance().clear();
        WriterTableFixture::TearDown();
    }

    void makeTable(const QList<QVariantList>& rows, const QList<int>& deleted = {})
    {
        QFile::remove(pathOf(kKept));
        WriterTableFixture::SetUp();
        DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}, {u"num"_s, u"STR(num,10)+name"_s}});
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, rows);
        for (const int recno : deleted) {
            ASSERT_TRUE(table.gotoBookmark(recno));
            table.remove();
        }
    }

    // What a run finds: both tags' content and the live rows, and how many tags it built and
    // restored for them. Each run is a new one: nothing kept in memory by an earlier one.
    struct Run
    {
        TagContent byName;
        TagContent byNum;
        qint64 live = 0;
        quint64 built = 0;
        quint64 restored = 0;
    };
    Run run() const
    {
        DbfTagKeep::instance().clear();
        const quint64 built = DbfTag::builds();
        const quint64 restored = DbfTag::restores();
        Run result;
        DbfTable table;
        table.open(folder(), kTable);
        const auto file = DbfFile::acquire(pathOf(kTable), false, false);
        result.byName = contentOf(*file->tag(u"name"_s));
        result.byNum = contentOf(*file->tag(u"num"_s));
        result.live = table.visibleCount();
        result.built = DbfTag::builds() - built;
        result.restored = DbfTag::restores() - restored;
        return result;
    }
    // A run that keeps its tags on closing.
    Run keepingRun() const
    {
        settle();
        return run();
    }

    static TagContent contentOf(const DbfTag& tag)
    {
        TagContent content;
        for (const quint32 recno : tag.order())
            content.emplace_back(QByteArray(tag.keyOf(recno), tag.keyLength()), recno);
        return content;
    }

    // What building gives for the table as it is now; the kept file and journal left as found.
    Run freshBuild() const
    {
        const QByteArray kept = bytesOf(kKept);
        const QByteArray journal = bytesOf(kJournal);
        QFile::remove(pathOf(kKept));
        QFile::remove(pathOf(kJournal));
        Run fresh = run();
        EXPECT_EQ(fresh.built, 2u);
        if (!kept.isEmpty())
            writeBytes(kKept, kept);
        if (!journal.isEmpty())
            writeBytes(kJournal, journal);
        return fresh;
    }

    void expectSame(const Run& found, const Run& expected) const
    {
        EXPECT_EQ(found.byName, expected.byName);
        EXPECT_EQ(found.byNum, expected.byNum);
        EXPECT_EQ(found.live, expected.live);
    }

    // The table's file as the program without the engine changes it: bytes put in place and
    // the modification time put back.
    void patchTable(qint64 at, const QByteArray& bytes) const
    {
        struct stat before {};
        ASSERT_EQ(::stat(stdPath(kTable).c_str(), &before), 0);
        const int fd = ::open(stdPath(kTable).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), at), bytes.size());
        const timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }
    int headerLength() const
    {
        const QByteArray file = bytesOf(kTable);
        return quint8(file[8]) | quint8(file[9]) << 8;
    }
};

// Writes of a run through a cursor: the row found by its name given another name, or deleted.
std::function<void(DbfTable&)> renaming(const QString& from, const QString& to)
{
    return [=](DbfTable& t) {
        ASSERT_TRUE(t.findKey(from));
        t.edit();
        t.setValue(1, to);
        t.post();
    };
}

std::function<void(DbfTable&)> deleting(const QString& name)
{
    return [=](DbfTable& t) {
        ASSERT_TRUE(t.findKey(name));
        t.remove();
    };
}

// Rows of the cases: equal keys, blanks and Cyrillic, deleted rows among them.
struct Content
{
    const char* what;
    QList<QVariantList> rows;
    QList<int> deleted;
};

const QList<Content> kContents = {
    {"an empty table", {}, {}},
    {"one row", {{7, u"Ёлка"_s}}, {}},
    {"equal keys in record order, blanks and Cyrillic",
     {{3, u"Б"_s}, {1, u""_s}, {3, u"Б"_s}, {2, u"а"_s}, {1, u"я"_s}, {3, u"Б"_s}}, {}},
    {"deleted rows left out", {{5, u"д"_s}, {4, u"г"_s}, {3, u"в"_s}, {2, u"б"_s}, {1, u"а"_s}}, {1, 3, 5}},
    {"every row deleted", {{1, u"x"_s}, {2, u"y"_s}}, {1, 2}},
};

// A table settled since its tags were kept opens on them, and finds what building finds.
TEST_F(DbfKeptTagsTest, KeptTagsAreTakenBackWhileTheTableIsAsKept)
{
    for (const Content& c : kContents) {
        SCOPED_TRACE(c.what);
        makeTable(c.rows, c.deleted);
        const Run first = keepingRun();
        EXPECT_EQ(first.built, 2u);
        ASSERT_TRUE(QFile::exists(pathOf(kKept)));
        const Run next = run();
        EXPECT_EQ(next.built, 0u);
        EXPECT_EQ(next.restored, 2u);
        expectSame(next, first);
        expectSame(next, freshBuild());
        EXPECT_EQ(next.live, c.rows.size() - c.deleted.size());
    }
}

// The pass that builds a tag counts the deleted rows on the way, and they are kept with it: the
// next run counts the live rows from the kept file before any tag is used, without reading the
// records; once the table changed, it reads them again.
TEST_F(DbfKeptTagsTest, LiveRowsOfATableAsKeptAreCountedFromTheKeptFile)
{
    const auto keepingTagsOnly = [&] {
        settle();
        DbfTagKeep::instance().clear();
        const auto file = DbfFile::acquire(pathOf(kTable), false, false);
        file->tag(u"name"_s);
        file->tag(u"num"_s);
    };
    const auto liveCounted = [&] {
        DbfTagKeep::instance().clear();
        const auto file = DbfFile::acquire(pathOf(kTable), false, false);
        const quint64 read = file->recordsReadDirectly();
        const quint32 live = file->liveCount();
        return std::pair{live, file->recordsReadDirectly() - read};
    };
    for (const Content& c : kContents) {
        SCOPED_TRACE(c.what);
        makeTable(c.rows, c.deleted);
        keepingTagsOnly();
        const quint32 live = quint32(c.rows.size() - c.deleted.size());
        EXPECT_EQ(liveCounted(), std::pair(live, quint64(0)));
        if (c.rows.isEmpty())
            continue;
        patchTable(headerLength(), "*");
        const quint32 first = c.deleted.contains(1) ? 0 : 1;
        EXPECT_EQ(liveCounted(), std::pair(live - first, quint64(c.rows.size())));
    }
}

// Restored, the tags are the open table's: its writes keep them right, and the next run finds
// the table as written.
TEST_F(DbfKeptTagsTest, RestoredTagsFollowTheWritesOfTheRun)
{
    keepingRun();
    {
        DbfTagKeep::instance().clear();
        DbfTable table;
        table.open(folder(), kTable);
        table.setIndexName(u"name"_s);
        appendRows(table, {{0, u"№0"_s}});
        ASSERT_TRUE(table.findKey(u"№2"_s));
        table.remove();
        EXPECT_EQ(column(table, u"num"_s), (QVariantList{0, 1, 3}));
    }
    const Run next = run();
    expectSame(next, freshBuild());
    EXPECT_EQ(next.live, 3);
}

// A kept tag the run never asked for is still kept once the run wrote the table: the next run
// restores both tags, and finds the written rows in each. Holding the write lock alone, as a
// loader does over the tables it only reads, restores nothing.
TEST_F(DbfKeptTagsTest, AKeptTagNotUsedByAWritingRunIsKeptAgain)
{
    const Run before = keepingRun();
    {
        DbfTagKeep::instance().clear();
        const quint64 restored = DbfTag::restores();
        DbfTable table;
        table.open(folder(), kTable);
        const DbfTable::WriteHold hold(table);
        EXPECT_EQ(DbfTag::restores(), restored);
    }
    {
        DbfTagKeep::instance().clear();
        DbfTable table;
        table.open(folder(), kTable);
        table.setIndexName(u"name"_s);
        appendRows(table, {{0, u"№0"_s}});
        settle();
    }
    const Run next = run();
    EXPECT_EQ(next.built, 0u);
    EXPECT_EQ(next.restored, 2u);
    expectSame(next, freshBuild());
    EXPECT_EQ(next.byNum.size(), before.byNum.size() + 1);
}

// Whatever changed the table since its tags were kept, the next run builds them again and
// finds the table as it is.
TEST_F(DbfKeptTagsTest, ATableChangedSinceItsTagsWereKeptBuildsThemAgain)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        quint64 stillKept = 0; // tags the change leaves as they were kept
    };
    const QList<Case> cases = {
        {"another program appends a row", [&] { startWriter({u"append"_s, u"1"_s, u"7"_s})->finish(); }},
        {"another program edits a row (the size stays)",
         [&] { ASSERT_EQ(startWriter({u"serve"_s})->ask(u"set 1 50"_s), u"ok"_s); }},
        {"a byte of a row changed, the modification time put back",
         [&] { patchTable(headerLength() + 1 + 10, "\xB9" "9"); }},
        {"the header's date changed, the time put back", [&] { patchTable(1, QByteArray("\x50\x01\x02", 3)); }},
        {"the record count lowered, the time put back", [&] { patchTable(4, QByteArray("\x02\0\0\0", 4)); }},
        {"the code page changed (DOS)", [&] { patchTable(29, QByteArray("\x65", 1)); }},
        {"a tag defined otherwise",
         [&] { DbfTagCatalog::instance().add(folder(), kTable, {u"num"_s, u"STR(num,10)"_s}); }, 1},
        {"the table copied over itself, times kept",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(stdPath(kTable).c_str(), &before), 0);
             const QByteArray bytes = bytesOf(kTable);
             ASSERT_TRUE(QFile::remove(pathOf(kTable)));
             writeBytes(kTable, bytes);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, stdPath(kTable).c_str(), times, 0), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable({{1, u"№1"_s}, {2, u"№2"_s}, {3, u"№3"_s}});
        keepingRun();
        ASSERT_EQ(run().restored, 2u);
        c.change();
        const Run next = run();
        EXPECT_EQ(next.restored, c.stillKept);
        EXPECT_EQ(next.built, 2u - c.stillKept);
        expectSame(next, freshBuild());
    }
}

// A run that changed some rows of a table opened as kept leaves the kept file as it is and
// journals the rows; the next run restores both tags from the two, whatever the runs before it
// changed (rows appended one by one and in a batch, keys edited, rows deleted). Past the most a
// journal holds, the kept file is written whole again.
TEST_F(DbfKeptTagsTest, RowsARunChangedAreJournalledAndTakenInByTheNextRun)
{
    const struct {
        const char* what;
        std::function<void(DbfTable&)> write;
    } runs[] = {
        {"a row appended", [](DbfTable& t) { appendRows(t, {{9, u"№0"_s}}); }},
        {"a kept row's key edited", renaming(u"№2"_s, u"№8"_s)},
        {"the appended row's key edited", renaming(u"№0"_s, u"№5"_s)},
        {"a kept row deleted", deleting(u"№1"_s)},
        {"rows appended in a batch, one of them deleted",
         [](DbfTable& t) {
             DbfTable::BulkAppend batch(t);
             for (const int n : {4, 6}) {
                 batch.newRow();
                 batch.setValue(0, n);
                 batch.setValue(1, u"№%1"_s.arg(n));
             }
             batch.commit();
             ASSERT_TRUE(t.findKey(u"№4"_s));
             t.remove();
         }},
    };
    keepingRun();
    const QByteArray kept = bytesOf(kKept);
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        {
            DbfTagKeep::instance().clear();
            DbfTable table;
            table.open(folder(), kTable);
            table.setIndexName(u"name"_s);
            r.write(table);
            settle();
        }
        EXPECT_EQ(bytesOf(kKept), kept);
        EXPECT_TRUE(QFile::exists(pathOf(kJournal)));
        const Run next = run();
        EXPECT_EQ(next.built, 0u);
        EXPECT_EQ(next.restored, 2u);
        expectSame(next, freshBuild());
    }

    {
        DbfTagKeep::instance().clear();
        DbfTable table;
        table.open(folder(), kTable);
        for (int n = 0; n < 80; ++n)
            appendRows(table, {{100 + n, u"№%1"_s.arg(100 + n)}});
        settle();
    }
    EXPECT_NE(bytesOf(kKept), kept);
    EXPECT_FALSE(QFile::exists(pathOf(kJournal)));
    const Run whole = run();
    EXPECT_EQ(whole.restored, 2u);
    expectSame(whole, freshBuild());
}

// A journal tells the table only over the kept file it names and for the table as it left it:
// another program's write after it, or any byte of it garbled, and the tags are built again.
TEST_F(DbfKeptTagsTest, AJournalThatDoesNotTellTheTableIsNotTaken)
{
    keepingRun();
    {
        DbfTagKeep::instance().clear();
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, {{0, u"№0"_s}});
        settle();
    }
    const QByteArray kept = bytesOf(kKept);
    const QByteArray journal = bytesOf(kJournal);
    ASSERT_FALSE(journal.isEmpty());
    ASSERT_EQ(run().restored, 2u);
    const Run expected = freshBuild();
    for (qsizetype at = 0; at < journal.size(); ++at) {
        SCOPED_TRACE(at);
        QByteArray garbled = journal;
        garbled[at] = char(garbled[at] ^ (1 << (at % 8)));
        writeBytes(kKept, kept); // a run that built the tags kept them whole
        writeBytes(kJournal, garbled);
        const Run next = run();
        ASSERT_EQ(next.restored, 0u);
        expectSame(next, expected);
    }
    writeBytes(kKept, kept);
    writeBytes(kJournal, journal);
    ASSERT_EQ(run().restored, 2u);
    startWriter({u"append"_s, u"1"_s, u"7"_s})->finish();
    const Run next = run();
    EXPECT_EQ(next.restored, 0u);
    expectSame(next, freshBuild());
}

// Every byte of a kept file counts: one garbled anywhere, or the file cut short, and the tags
// it touches are built again, never taken from it (a byte of one tag's part leaves the other).
TEST_F(DbfKeptTagsTest, AGarbledOrCutKeptFileIsBuiltAgain)
{
    keepingRun();
    const QByteArray kept = bytesOf(kKept);
    ASSERT_GT(kept.size(), 100);
    const Run expected = freshBuild();
    for (qsizetype at = 0; at < kept.size(); ++at) {
        SCOPED_TRACE(at);
        QByteArray garbled = kept;
        garbled[at] = char(garbled[at] ^ (1 << (at % 8)));
        writeBytes(kKept, garbled);
        const Run next = run();
        ASSERT_LT(next.restored, 2u);
        expectSame(next, expected);
    }
    for (const qsizetype size : {qsizetype(0), qsizetype(10), kept.size() / 2, kept.size() - 1}) {
        SCOPED_TRACE(size);
        writeBytes(kKept, kept.first(size));
        const Run next = run();
        EXPECT_EQ(next.restored, 0u);
        expectSame(next, expected);
    }
}

// The program's own writes never leave a kept file that matches the table they changed, even
// when the table is closed within the tick of the file system's clock that stamped it.
TEST_F(DbfKeptTagsTest, WritesOfTheProgramLeaveNoKeptFileThatMatches)
{
    struct Case
    {
        const char* what;
        std::function<void(DbfTable&)> write;
    };
    const QList<Case> cases = {
        {"a row appended", [](DbfTable& t) { appendRows(t, {{9, u"№9"_s}}); }},
        {"a row edited", renaming(u"№2"_s, u"№0"_s)},
        {"a row deleted", deleting(u"№2"_s)},
        {"a row deleted, the table packed",
         [](DbfTable& t) {
             deleting(u"№2"_s)(t);
             ASSERT_TRUE(t.tryExclusive());
             t.pack();
         }},
        {"the table emptied", [](DbfTable& t) { t.zap(); }},
        {"rows appended in a batch",
         [](DbfTable& t) {
             DbfTable::BulkAppend batch(t);
             batch.newRow();
             batch.setValue(0, 8);
             batch.setValue(1, u"№8"_s);
             batch.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable({{1, u"№1"_s}, {2, u"№2"_s}, {3, u"№3"_s}});
        keepingRun();
        {
            DbfTagKeep::instance().clear();
            DbfTable table;
            table.open(folder(), kTable);
            table.setIndexName(u"name"_s);
            table.setIndexName(u"num"_s);
            table.setIndexName(u"name"_s);
            c.write(table);
        } // closed at once
        expectSame(run(), freshBuild());
    }
}

// A write refused half way (a full disk) leaves the table as it was, and the tags kept for it
// go on telling it.
TEST_F(DbfKeptTagsTest, AFailedWriteLeavesTagsThatTellTheTable)
{
    keepingRun();
    {
        DbfTagKeep::instance().clear();
        DbfTable table;
        table.open(folder(), kTable);
        table.setIndexName(u"name"_s);
        table.setIndexName(u"num"_s);
        setDbfStepHook([](DbfStep step, const QString&) { return step != DbfStep::Write; });
        table.append();
        table.setValue(0, 4);
        table.setValue(1, u"№4"_s);
        EXPECT_THROW(table.post(), DbfError);
        setDbfStepHook({});
        table.cancel();
    }
    const Run next = run();
    EXPECT_EQ(next.restored, 2u);
    expectSame(next, freshBuild());
    EXPECT_EQ(next.live, 3);
}

} // namespace
} // namespace dbf_kept_tags_test
