/*
 * Runs group replacements of DBF tables over real files in a temporary folder. New contents are
 * written beside the live ones under the names that prepare or prepareFile hands out, built tells
 * the swap how many rows a rebuilt table should have, and commit puts the whole group in place.
 * The tests then compare rows, bytes and the folder listing, since a file left behind counts as a
 * failure just as wrong rows do. For interrupted replacements they plant the ".new", ".old" and
 * "swap.lst" files by hand and let recover, or the next prepare, deal with them.
 */
#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"
#include "foundation/tables/TableSwap.h"
#include "tests/support/tables/TableHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::table_swap_test {
namespace {

class TableSwapTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }

    // A table of names at the path, in the folder.
    void makeTable(const QString& fileName, const QStringList& names) const
    {
        // One character column of width 20, so the names used in the tests have to fit into 20
        // bytes.
        DbfTable::create(folder(), fileName, {{u"name"_s, 'C', 20, 0}}, 0xC9);
        DbfTable t;
        t.open(folder(), fileName);
        for (const QString& n : names) {
            t.append();
            t.setValue(u"name", n);
            t.post();
        }
    }

    QStringList namesIn(const QString& fileName) const
    {
        DbfTable t;
        t.open(folder(), fileName);
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out.append(t.value(u"name").toString());
        return out;
    }

    // Sorted with upper case before lower case, which is why an expected list has "Vorn.ini" ahead
    // of "a.dbf". Hidden files are not listed.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    // Every file of the folder, byte for byte.
    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : files()) {
            QFile f(path(name));
            // A file that can't be opened gets a marker of its own, so it doesn't compare equal to
            // an empty one.
            out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        }
        return out;
    }

    void touch(const QString& name) const
    {
        QFile f(path(name));
        // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("index");
    }

    // Builds the new tables and commits; the counts given to the swap may differ from the rows.
    void replace(TableSwap& swap, const QList<std::tuple<QString, QStringList, qint64>>& tables) const
    {
        for (const auto& [table, names, count] : tables) {
            // prepare returns a path, while makeTable wants a name inside the folder, hence
            // fileName(). The rows must be written before built is called for the table.
            makeTable(QFileInfo(swap.prepare(table)).fileName(), names);
            swap.built(table, count);
        }
        swap.commit();
    }

private:
    // Destroyed with the fixture, after the locals of the test body, so the folder outlives the
    // tables and swaps a test opens in it.
    QTemporaryDir m_dir;
};

TEST_F(TableSwapTest, TablesTakeTheirNewContentsTogetherAndTheirIndexFilesGo)
{
    makeTable(u"a.dbf"_s, {u"old a"_s});
    makeTable(u"b.dbf"_s, {u"old b"_s});
    touch(u"a.mdx"_s);
    TableSwap swap(folder());
    QStringList renamed;
    // Called with the live table's name before its rename; the recorded names show that tables go
    // in the order they were prepared.
    swap.setBeforeRename([&](const QString& table) { renamed.append(table); });
    replace(swap, {{u"a.dbf"_s, {u"new a"_s, u"a2"_s}, 2}, {u"b.dbf"_s, {u"new b"_s}, 1}});

    EXPECT_EQ(renamed, (QStringList{u"a.dbf"_s, u"b.dbf"_s}));
    EXPECT_EQ(namesIn(u"a.dbf"_s), (QStringList{u"new a"_s, u"a2"_s}));
    EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{u"new b"_s});
    EXPECT_EQ(files(), (QStringList{u"a.dbf"_s, u"b.dbf"_s})) << "no index, copy or list is left";
}

TEST_F(TableSwapTest, AFailureBeforeTheReplacementIsDueLeavesEveryTableAsItWas)
{
    struct Case { const char* what; qint64 secondCount; bool holdOpen; };
    const Case cases[] = {
        {"a new table holds fewer rows than built", 2, false},
        {"a live table is open in the program", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable(u"a.dbf"_s, {u"old a"_s});
        makeTable(u"b.dbf"_s, {u"old b"_s});
        DbfTable open;
        if (c.holdOpen)
            open.open(folder(), u"b.dbf"_s);
        {
            // The swap must be gone before the folder is listed below, where the new tables of the
            // failed replacement may no longer appear.
            TableSwap swap(folder());
            EXPECT_THROW(replace(swap, {{u"a.dbf"_s, {u"new a"_s}, 1}, {u"b.dbf"_s, {u"new b"_s}, c.secondCount}}),
                         DbfError);
        }
        open.close();
        EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{u"old a"_s});
        EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{u"old b"_s});
        EXPECT_EQ(files(), (QStringList{u"a.dbf"_s, u"b.dbf"_s}));
    }
}

// Another program writing a replaced table would go on writing to a file no longer there, and
// a row it wrote since the table was read would go with the old table.
TEST_F(TableSwapTest, ATableAnotherProgramHasOpenOrWroteIsNotReplaced)
{
    // asFiles picks prepareFile, which is used without a row count, over prepare with built.
    // stillOpen tells whether the other program still has b.dbf open at commit, and problem is the
    // text the error must then contain.
    struct Case { const char* what; bool asFiles; bool stillOpen; const char* problem; };
    const Case cases[] = {
        {"rebuilt tables, one open elsewhere", false, true, "используется другой программой"},
        {"files put in place as they are (a restore), one open elsewhere", true, true, "используется другой программой"},
        {"rebuilt tables, one written elsewhere since", false, false, "изменила другая программа"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable(u"a.dbf"_s, {u"old a"_s});
        makeTable(u"b.dbf"_s, {u"old b"_s});
        const auto liveFiles = [this] {
            QMap<QString, QByteArray> files = contents();
            // New tables may still lie beside the live ones while the swap exists, so they are
            // left out. A "swap.lst" would stay in the map and fail the comparison.
            files.removeIf([](const auto& file) { return file.key().endsWith(u".new"); });
            return files;
        };
        {
            TableSwap swap(folder());
            for (const QString& table : {u"a.dbf"_s, u"b.dbf"_s}) {
                makeTable(QFileInfo(c.asFiles ? swap.prepareFile(table) : swap.prepare(table)).fileName(), {u"new"_s});
                if (!c.asFiles)
                    swap.built(table, 1);
            }
            // Opened only after the new tables are built, so the rows it adds are missing from
            // them.
            TableHolder other(folder(), u"b.dbf"_s);
            ASSERT_TRUE(other.holds()) << other.firstAnswer().toStdString();
            // append answers with the row count of the table: 1 old row and 2 added make 3.
            ASSERT_EQ(other.append(2), 3);
            if (!c.stillOpen) {
                // With the table let go, no open file stands in the way any more; commit has to
                // notice that b.dbf has changed.
                ASSERT_TRUE(other.finish());
            }
            // Taken after the other program's rows, so these must survive the refused commit too.
            const QMap<QString, QByteArray> before = liveFiles();
            try {
                swap.commit();
                ADD_FAILURE() << "replaced";
            } catch (const DbfError& e) {
                // A table in use and a table changed since share this kind; only the message tells
                // them apart.
                EXPECT_EQ(e.kind(), DbfError::Kind::Locked);
                EXPECT_EQ(e.file(), path(u"b.dbf"_s));
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << e.what();
            }
            EXPECT_EQ(liveFiles(), before) << "every table as it was";
            if (c.stillOpen) {
                // The refusal must not disturb the other program: it adds 2 more rows to its 3 in
                // the same live file.
                EXPECT_EQ(other.append(2), 5);
                EXPECT_TRUE(other.finish());
            }
        }
        EXPECT_EQ(files(), (QStringList{u"a.dbf"_s, u"b.dbf"_s})) << "nothing left beside";
        EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{u"old a"_s});
        EXPECT_EQ(namesIn(u"b.dbf"_s).size(), c.stillOpen ? 5 : 3) << "every row of the other program stays";
    }
}

TEST_F(TableSwapTest, NoProgramOpensATableWhileTheReplacementIsUnderWay)
{
    makeTable(u"a.dbf"_s, {u"old a"_s});
    makeTable(u"b.dbf"_s, {u"old b"_s});
    TableSwap swap(folder());
    QStringList answers;
    swap.setBeforeRename([&](const QString& table) {
        // Each holder is a temporary and is gone at the end of its statement, so a successful open
        // doesn't block the renames that follow. The hook runs for a.dbf and then b.dbf and tries
        // both tables each time, which gives four answers: a and b before the first rename, a and
        // b before the second.
        for (const QString& name : {u"a.dbf"_s, u"b.dbf"_s})
            answers.append(table + u' ' + TableHolder(folder(), name).firstAnswer());
    });
    replace(swap, {{u"a.dbf"_s, {u"new a"_s}, 1}, {u"b.dbf"_s, {u"new b"_s}, 1}});
    ASSERT_EQ(answers.size(), 4);
    EXPECT_TRUE(answers[0].contains(u"монопольно другой программой")) << answers[0].toStdString();
    EXPECT_TRUE(answers[1].contains(u"монопольно другой программой")) << answers[1].toStdString();
    // The prefix is the table about to be renamed, not the one tried: before b.dbf's turn, a.dbf
    // could already be opened with its 1 new row.
    EXPECT_EQ(answers[2], u"b.dbf held 1"_s) << "a is in place";
    EXPECT_TRUE(answers[3].contains(u"монопольно другой программой")) << answers[3].toStdString();
    EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{u"new b"_s});
}

TEST_F(TableSwapTest, AFailureOnceTheReplacementIsDueIsFinishedAtOnce)
{
    makeTable(u"a.dbf"_s, {u"old a"_s});
    makeTable(u"b.dbf"_s, {u"old b"_s});
    TableSwap swap(folder());
    // By the time this throws for b.dbf, a.dbf already has its new contents, so stopping here
    // would leave a mixed pair. The hook throws whenever it is called for b.dbf, so finishing the
    // work can't depend on the hook succeeding.
    swap.setBeforeRename([](const QString& table) {
        if (table == u"b.dbf")
            throw DbfError(DbfError::Kind::Io, table, u"сбой для проверки"_s);
    });
    EXPECT_NO_THROW(replace(swap, {{u"a.dbf"_s, {u"new a"_s}, 1}, {u"b.dbf"_s, {u"new b"_s}, 1}}));
    EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{u"new a"_s});
    EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{u"new b"_s});
    EXPECT_EQ(files(), (QStringList{u"a.dbf"_s, u"b.dbf"_s}));
}

// What a replacement stopped at each point leaves, and what the next start makes of it.
TEST_F(TableSwapTest, RecoveryFinishesADueReplacementOrKeepsTheTablesWhole)
{
    using Outcome = TableSwap::Outcome;
    struct Case
    {
        const char* what;
        QStringList live;   // tables whose live file is there, holding "old" (or as "a:new" says)
        QStringList fresh;  // tables with a whole new table beside, holding "new"
        QStringList old;    // tables with "<table>.old", holding "kept"
        bool list;          // the list of a due replacement of a.dbf and b.dbf
        // Index 0 is a.dbf and index 1 is b.dbf.
        QStringList expected; // what a.dbf and b.dbf hold afterwards
        // Compared in order. A table that needed nothing, or only had leftovers removed, is not
        // reported.
        QList<TableSwap::Recovered> told;
    };
    // The list decides. With it, each ".new" file goes in place, and a listed table without one
    // counts as already done. Without it, a live table wins and anything beside it is deleted; if
    // the live table is missing, a whole ".new" is taken first and ".old" only when there is no
    // ".new".
    const Case cases[] = {
        {"due, stopped before the first rename", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {}, true,
         {u"new"_s, u"new"_s}, {{u"a.dbf"_s, Outcome::Completed}, {u"b.dbf"_s, Outcome::Completed}}},
        {"due, stopped between the renames", {u"a:new"_s, u"b"_s}, {u"b"_s}, {}, true,
         {u"new"_s, u"new"_s}, {{u"b.dbf"_s, Outcome::Completed}}},
        {"stopped while building", {u"a"_s, u"b"_s}, {u"a"_s}, {}, false, {u"old"_s, u"old"_s}, {}},
        {"an older swap stopped between its two renames", {u"b"_s}, {u"a"_s}, {u"a"_s}, false,
         {u"new"_s, u"old"_s}, {{u"a.dbf"_s, Outcome::Completed}}},
        {"an older swap left only the old table", {u"b"_s}, {}, {u"a"_s}, false,
         {u"kept"_s, u"old"_s}, {{u"a.dbf"_s, Outcome::RestoredOld}}},
        {"an older swap left a spare copy", {u"a"_s, u"b"_s}, {}, {u"a"_s}, false, {u"old"_s, u"old"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, and leftovers of the previous one would change what recover
        // finds.
        for (const QString& f : files())
            QFile::remove(path(f));
        // "b" makes b.dbf with the row "old"; "a:new" makes a.dbf with the row "new", as if its
        // rename had already happened.
        for (const QString& t : c.live)
            makeTable(t.section(u':', 0, 0) + u".dbf"_s, {t.contains(u':') ? t.section(u':', 1) : u"old"_s});
        for (const QString& t : c.fresh)
            makeTable(t + u".dbf.new"_s, {u"new"_s});
        for (const QString& t : c.old)
            makeTable(t + u".dbf.old"_s, {u"kept"_s});
        if (c.list) {
            QFile list(path(u"swap.lst"_s));
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write("a.dbf\nb.dbf\n");
        }

        // c.dbf has no file of any kind; it must be neither reported nor created.
        const QList<TableSwap::Recovered> told = TableSwap::recover(folder(), {u"a.dbf"_s, u"b.dbf"_s, u"c.dbf"_s});
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(told.size(), c.told.size());
        for (qsizetype i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].table, c.told[i].table);
            EXPECT_EQ(told[i].outcome, c.told[i].outcome);
        }
        EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{c.expected[0]});
        EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{c.expected[1]});
        EXPECT_EQ(files(), (QStringList{u"a.dbf"_s, u"b.dbf"_s})) << "nothing is left beside the tables";
    }
}

TEST_F(TableSwapTest, AMissingTableBesideACutNewCopyTakesTheOldOne)
{
    makeTable(u"Spisok.DBF.old"_s, {u"kept"_s});
    makeTable(u"Spisok.DBF.new"_s, {u"new 1"_s, u"new 2"_s});
    QFile cut(path(u"Spisok.DBF.new"_s));
    // A row takes 21 bytes, the deletion flag and 20 for the name, so two rows take 42. Cutting 30
    // bytes leaves less than one whole row, while the header still counts two.
    ASSERT_TRUE(cut.resize(cut.size() - 30));

    // Asked for in lower case, although the files on disk are spelled "Spisok.DBF".
    const auto told = TableSwap::recover(folder(), {u"spisok.dbf"_s});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].outcome, TableSwap::Outcome::RestoredOld);
    EXPECT_EQ(namesIn(u"spisok.dbf"_s), QStringList{u"kept"_s});
    EXPECT_EQ(files(), QStringList{u"Spisok.DBF"_s}) << "the name keeps its letter case";
}

// A restore replaces the tables it has, the base's INI, and tables the base lacks, together.
TEST_F(TableSwapTest, OtherFilesAndMissingTablesTakePartAsTheyAre)
{
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto read = [this](const QString& name) {
        QFile f(path(name));
        // A missing file reads as empty, so the checks below compare with non-empty contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    makeTable(u"a.dbf"_s, {u"old a"_s});
    write(u"Vorn.ini"_s, "old");

    {
        TableSwap swap(folder());
        swap.prepareFile(u"Vorn.ini"_s); // never written
        // A prepared file that was never written fails the commit, and the live INI stays as it
        // was.
        EXPECT_THROW(swap.commit(), DbfError);
    }
    EXPECT_EQ(read(u"Vorn.ini"_s), "old");

    TableSwap swap(folder());
    // The names differ in case from the live "a.dbf" and "Vorn.ini" and must still find them;
    // b.dbf has no live file at all.
    makeTable(QFileInfo(swap.prepareFile(u"A.DBF"_s)).fileName(), {u"new a"_s});
    write(QFileInfo(swap.prepareFile(u"vorn.INI"_s)).fileName(), "new");
    makeTable(QFileInfo(swap.prepareFile(u"b.dbf"_s)).fileName(), {u"new b"_s});
    swap.commit();
    EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{u"new a"_s});
    EXPECT_EQ(namesIn(u"b.dbf"_s), QStringList{u"new b"_s});
    EXPECT_EQ(read(u"Vorn.ini"_s), "new");
    EXPECT_EQ(files(), (QStringList{u"Vorn.ini"_s, u"a.dbf"_s, u"b.dbf"_s})) << "the live files keep their names";

    // Stopped once due: the next start puts them in place, also where there was no file.
    write(u"Vorn.ini.new"_s, "due");
    makeTable(u"c.dbf.new"_s, {u"due c"_s});
    write(u"swap.lst"_s, "Vorn.ini\nc.dbf\n");
    // Vorn.ini is not among the names passed in, yet two files are reported: recovery takes the
    // due files from the list itself.
    const auto told = TableSwap::recover(folder(), {u"a.dbf"_s, u"b.dbf"_s, u"c.dbf"_s});
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(read(u"Vorn.ini"_s), "due");
    EXPECT_EQ(namesIn(u"c.dbf"_s), QStringList{u"due c"_s});
    EXPECT_EQ(files(), (QStringList{u"Vorn.ini"_s, u"a.dbf"_s, u"b.dbf"_s, u"c.dbf"_s}));
}

// A replacement that was due must not take the new tables of a later one half-built.
TEST_F(TableSwapTest, ANewReplacementFinishesOneStillDue)
{
    makeTable(u"a.dbf"_s, {u"old"_s});
    makeTable(u"a.dbf.new"_s, {u"due"_s});
    QFile list(path(u"swap.lst"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("a.dbf\n");
    // Closed here so that the list is on disk before prepare looks for it.
    list.close();

    TableSwap swap(folder());
    // prepare has to finish the due replacement before it hands out a path. Otherwise the new
    // build would write over a file the old list still calls due, and a stop halfway would let
    // recovery put a partial table in place.
    const QString fresh = swap.prepare(u"a.dbf"_s);
    EXPECT_EQ(namesIn(u"a.dbf"_s), QStringList{u"due"_s});
    EXPECT_FALSE(QFile::exists(path(u"swap.lst"_s)));
    // The due table has moved to its live name, so the path is free for the new build.
    EXPECT_FALSE(QFile::exists(fresh));
}

} // namespace
} // namespace vorn::test::table_swap_test
