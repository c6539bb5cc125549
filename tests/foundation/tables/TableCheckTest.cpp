/*
 * Runs the start-up check of the tables on real folders and examines both the files it leaves and
 * the messages it returns. The usual path is a first check() that fills an empty base, a change to
 * the files that imitates damage or an interrupted run, and a second check() whose result is
 * compared. Tag definitions live in the shared DbfTagCatalog, so tests that imitate a new start of
 * the program clear it in between. Tests with several cases rebuild the folders for each one.
 */
#include "tests/support/tables/TablesFixture.h"

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "foundation/tables/TableCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/fsuid.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vorn::test::table_check_test {
namespace {

class TableCheckTest : public TablesFixture
{
protected:
    // Uses a new TableCheck for each call, as a start of the program would. The list it returns is
    // not only for faults; a replacement that was completed is told there too.
    QStringList check() { return TableCheck(catalogue(), programPath(), basePath()).run(); }

    QString folderOf(const TableLayout& t) const
    {
        // The address folder is looked up because it may exist in another spelling, such as
        // "Kladr".
        return t.folder == TableFolder::Base ? basePath() : findExisting(programPath(), u"KLADR"_s);
    }

    // Every table of the catalogue exists with exactly its tags, except those named.
    void expectAllTables(const QStringList& except = {})
    {
        for (const TableLayout& t : catalogue().tables()) {
            // An empty path means that no file of this name exists in any letter case.
            const QString path = findExisting(folderOf(t), t.fileName);
            if (except.contains(t.fileName)) {
                EXPECT_TRUE(path.isEmpty()) << t.fileName.toStdString();
                continue;
            }
            ASSERT_FALSE(path.isEmpty()) << t.fileName.toStdString();
            DbfTable dbf;
            dbf.open(folderOf(t), t.fileName);
            QStringList expected;
            for (const DbfTagDefinition& tag : t.tags)
                expected.append(tag.name);
            // The order of the tags is compared as well as their names.
            EXPECT_EQ(dbf.indexNames(), expected) << t.fileName.toStdString();
            EXPECT_EQ(dbf.fieldCount(), t.fields.size());
            // Expects exactly the rows of the template, so this helper suits only a base to which
            // no test has added rows.
            EXPECT_EQ(dbf.recordCount(), templateRows(t.fileName)) << t.fileName.toStdString();
        }
    }

    // Gives each person the same num; the tests tell them apart by family alone.
    void addPerson(const QString& family)
    {
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        spisok.append();
        spisok.setValue(u"num", 1);
        spisok.setValue(u"family", family);
        spisok.post();
    }

    QStringList families()
    {
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        QStringList out;
        for (spisok.first(); !spisok.eof(); spisok.next())
            out.append(spisok.value(u"family").toString());
        return out;
    }

    static int count(const QString& folder, const QString& wildcard)
    {
        return int(QDir(folder).entryList({wildcard}, QDir::Files).size());
    }
};

TEST_F(TableCheckTest, CreatesFoldersAndEveryTableWithItsTags)
{
    int repaints = 0;
    TableCheck check(catalogue(), programPath(), basePath());
    // Counts the calls made during the run; tables without tags must not cause one.
    check.setAfterTable([&] { ++repaints; });
    EXPECT_EQ(check.run(), QStringList());

    // New folders are spelt as users are told to look for them.
    for (const QString& name : {u"KLADR"_s, u"TEMP"_s, u"PFR"_s, u"ARHIV"_s})
        EXPECT_TRUE(QFileInfo(QDir(programPath()).filePath(name)).isDir()) << name.toStdString();
    // 65 here and 5 in the address folder make up the seventy tables of the catalogue.
    EXPECT_EQ(count(basePath(), u"*.dbf"_s), 65);
    EXPECT_EQ(count(kladrPath(), u"*.dbf"_s), 5);
    expectAllTables();
    int withTags = 0;
    for (const TableLayout& t : catalogue().tables())
        withTags += t.tags.isEmpty() ? 0 : 1;
    EXPECT_EQ(repaints, withTags);
}

TEST_F(TableCheckTest, NewTableHoldsTheTemplateRowsAndFindsByItsTags)
{
    ASSERT_EQ(check(), QStringList());
    DbfTable udl;
    udl.open(basePath(), u"udl.dbf"_s);
    // findKey searches the chosen index, so the tag has to be set first.
    udl.setIndexName(u"kod_pfr"_s);
    ASSERT_TRUE(udl.findKey(u"ПАСПОРТ РОССИИ"_s));
    EXPECT_EQ(udl.value(u"name").toString(), u"Паспорт гражданина Российской Федерации"_s);

    DbfTable empty;
    empty.open(basePath(), u"empty.dbf"_s);
    ASSERT_EQ(empty.recordCount(), 1);
    // The filler row is blank: a blank number reads as 0 and blank text as an empty string.
    EXPECT_EQ(empty.value(u"num_doc").toLongLong(), 0);
    EXPECT_EQ(empty.value(u"period").toLongLong(), 0);
    EXPECT_EQ(empty.value(u"family").toString(), QString());
}

// Each row of the data files, value by value, in the file's order.
TEST_F(TableCheckTest, AFreshBaseHoldsEveryRowOfTheDataFiles)
{
    ASSERT_EQ(check(), QStringList());
    const auto rows = sourceRows();
    // The loop below compares the base with these same rows, so rows missing from the data files
    // would be missing on both sides and go unnoticed. The fixed counts catch that.
    ASSERT_EQ(rows.value(u"kps.dbf"_s).size(), 4742);
    // The name and birthplace dictionaries come filled, so that common names need no confirmation.
    const QList<std::pair<QString, qsizetype>> dictionaries = {{u"s_name.dbf"_s, 739}, {u"s_father.dbf"_s, 784},
        {u"m_region.dbf"_s, 83}, {u"m_rayon.dbf"_s, 515}, {u"m_punkt.dbf"_s, 1086}};
    for (const auto& [table, count] : dictionaries)
        EXPECT_EQ(rows.value(table).size(), count) << table.toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const TableLayout& layout = *catalogue().find(it.key());
        DbfTable dbf;
        dbf.open(folderOf(layout), it.key());
        // Fatal, because the loop moves through the table and the list in step and needs both to
        // have the same length.
        ASSERT_EQ(dbf.recordCount(), it.value().size());
        dbf.first();
        for (const TemplateRow& row : it.value()) {
            // Only filled cells are listed in a row, so blank fields are not compared here.
            for (const auto& [index, value] : row)
                ASSERT_EQ(dbf.value(index), value) << "row " << dbf.recNo() << " " << layout.fields[index].name.toStdString();
            dbf.next();
        }
    }
}

TEST_F(TableCheckTest, LeavesExistingTablesAlone)
{
    ASSERT_EQ(check(), QStringList());
    addPerson(u"ИВАНОВ"_s);
    // Gives the second check one table to create, while the list of persons beside it must stay as
    // it is.
    QFile::remove(QDir(basePath()).filePath(u"udl.dbf"_s));
    // Keeps the whole file as bytes, so that a rewritten header would show up as well as changed
    // rows.
    const QByteArray before = [&] {
        QFile f(QDir(basePath()).filePath(u"spisok.dbf"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    DbfTagCatalog::instance().clear(); // a new run of the program

    EXPECT_EQ(check(), QStringList());
    QFile f(QDir(basePath()).filePath(u"spisok.dbf"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(families(), QStringList{u"ИВАНОВ"_s});
    EXPECT_EQ(count(basePath(), u"*.dbf"_s), 65) << "the missing table came back";

    // The tags of the tables that were there are told to the engine apart.
    catalogue().defineTags(basePath(), kladrPath());
    DbfTable spisok;
    spisok.open(basePath(), u"spisok.dbf"_s);
    // The fio key joins family, name and father; this person has only a family, so searching for
    // that finds the row.
    spisok.setIndexName(u"fio"_s);
    EXPECT_TRUE(spisok.findKey(u"ИВАНОВ"_s));
}

// A swap in two renames stopped between them leaves the list of persons only as
// spisok.dbf.old and spisok.dbf.new: the next start puts it back instead of creating it empty.
TEST_F(TableCheckTest, AListOfPersonsLeftBetweenTwoRenamesIsPutBackAndTheUserIsTold)
{
    struct Case { const char* what; bool wholeNewCopy; QString message; QStringList families; };
    const Case cases[] = {
        {"the new table is whole", true,
         u"Замена таблицы spisok.dbf была прервана\rи завершена при запуске программы."_s,
         {u"ИВАНОВ"_s, u"ПЕТРОВ"_s}},
        {"only the old table", false,
         u"Замена таблицы spisok.dbf была прервана.\rТаблица восстановлена в прежнем виде."_s, {u"ИВАНОВ"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the fixture's steps by hand and removes the root folder in between, so files left
        // by one case cannot influence the next.
        TearDown();
        QDir(root()).removeRecursively();
        SetUp();
        ASSERT_EQ(check(), QStringList());
        addPerson(u"ИВАНОВ"_s);
        const QString live = QDir(basePath()).filePath(u"spisok.dbf"_s);
        // The new copy holds one person more than the old table, so the families read at the end
        // show which was kept: two names mean the new copy, one means the old table.
        if (c.wholeNewCopy) {
            ASSERT_TRUE(QFile::copy(live, live + u".new"_s));
            DbfTable fresh;
            fresh.open(basePath(), u"spisok.dbf.new"_s);
            fresh.append();
            fresh.setValue(u"family", u"ПЕТРОВ"_s);
            fresh.post();
        }
        // Leaves the state after the first of the two renames: no file under the live name, the
        // old table beside it and, in the first case, the new one too.
        ASSERT_TRUE(QFile::rename(live, live + u".old"_s));
        DbfTagCatalog::instance().clear(); // the next start of the program

        EXPECT_EQ(check(), QStringList{c.message});
        EXPECT_EQ(families(), c.families);
        // Neither the .old nor the .new file may stay behind.
        EXPECT_EQ(count(basePath(), u"spisok.dbf.*"_s), 0);
    }
}

// A restore stopped after its replacement was due: the next start finishes it and tells it
// in one message naming every table, not in one box a table.
TEST_F(TableCheckTest, AStoppedReplacementOfTheWholeBaseIsToldInOneMessage)
{
    ASSERT_EQ(check(), QStringList());
    const QDir base(basePath());
    // Sorted by name; the message must list the tables in this same order.
    QStringList names = base.entryList({u"*.dbf"_s}, QDir::Files, QDir::Name);
    for (const QString& name : std::as_const(names))
        ASSERT_TRUE(QFile::copy(base.filePath(name), base.filePath(name + u".new"_s)));
    {
        // The inner block ends the life of this table before the check runs. Only the copy gets
        // the person, so finding ПЕТРОВ afterwards proves that the copies took the place of the
        // tables.
        DbfTable fresh;
        fresh.open(basePath(), u"spisok.dbf.new"_s);
        fresh.append();
        fresh.setValue(u"family", u"ПЕТРОВ"_s);
        fresh.post();
    }
    // A replacement may include a file that is not a table. It is added after the sorted tables,
    // so it must come last in the message.
    QFile ini(base.filePath(u"Vorn.ini.new"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Rekviz]\r\nName=X\r\n");
    ini.close();
    names.append(u"Vorn.ini"_s);
    // Written when all the .new files are in place, with one name to a line. The list stands for a
    // replacement that was already due, which the next start has to finish.
    QFile list(base.filePath(u"swap.lst"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((names.join(u'\n') + u'\n').toUtf8());
    list.close();
    DbfTagCatalog::instance().clear(); // the next start of the program

    const QStringList messages = check();
    ASSERT_EQ(messages.size(), 1);
    const QString header = u"Замена таблиц была прервана\rи завершена при запуске программы:\r"_s;
    ASSERT_TRUE(messages.first().startsWith(header)) << messages.first().toStdString();
    // Undoes the line breaks of the message: names are parted by a comma, with or without a break
    // and spaces after it.
    const QStringList told = messages.first().mid(header.size()).split(QRegularExpression(u",\\r?\\s*"_s));
    EXPECT_EQ(told, names);
    // The header has two breaks, which leaves at most 12 among the names. The 65 tables and the
    // settings file, 66 names in all, must therefore fit in 13 lines, a little over five to a
    // line.
    EXPECT_LE(messages.first().count(u'\r'), 2 + 12) << "a few names to a line";
    EXPECT_EQ(families(), QStringList{u"ПЕТРОВ"_s});
    EXPECT_TRUE(base.entryList({u"*.new"_s, u"swap.lst"_s}, QDir::Files).isEmpty());
}

TEST_F(TableCheckTest, FindsTablesAndFoldersInAnyLetterCase)
{
    // Spelt differently from the KLADR that the check would create itself.
    ASSERT_TRUE(QDir().mkpath(QDir(programPath()).filePath(u"Kladr"_s)));
    ASSERT_TRUE(QDir().mkpath(basePath()));
    const QString upper = QDir(basePath()).filePath(u"SPISOK.DBF"_s);
    ASSERT_TRUE(QFile::copy(QDir(etalonPath()).filePath(u"SPISOK.DBF"_s), upper));

    EXPECT_EQ(check(), QStringList());
    // A check that missed SPISOK.DBF would have created an empty table beside it under the
    // lower-case name.
    EXPECT_FALSE(QFileInfo::exists(QDir(basePath()).filePath(u"spisok.dbf"_s)));
    EXPECT_FALSE(QFileInfo::exists(kladrPath())) << "no second address folder";
    EXPECT_EQ(count(QDir(programPath()).filePath(u"Kladr"_s), u"*.dbf"_s), 5);
}

TEST_F(TableCheckTest, StaleIndexFileGoesBeforeTheTagsAreBuilt)
{
    ASSERT_TRUE(QDir().mkpath(basePath()));
    // An index file without its table, in yet another spelling. Its content is no index at all, so
    // it has to be removed and not opened.
    const QString stale = QDir(basePath()).filePath(u"Spisok.MDX"_s);
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left behind");
    f.close();

    EXPECT_EQ(check(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(stale));
}

TEST_F(TableCheckTest, MissingTemplateIsReportedAndTheOthersAreCreated)
{
    struct Case { QString table; QString templateName; };
    const Case cases[] = {
        {u"spisok.dbf"_s, u"SPISOK.DBF"_s},   // a table with tags
        {u"num.dbf"_s, u"NUM.DBF"_s},         // and one without
        {u"s_name.dbf"_s, u"s_name.DBF"_s},
        {u"street.dbf"_s, u"STREET.DBF"_s},   // an address table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        TearDown();
        QDir(root()).removeRecursively();
        SetUp();
        // Done after SetUp, which starts the case with a complete set of templates.
        ASSERT_TRUE(QFile::remove(QDir(etalonPath()).filePath(c.templateName)));

        const QStringList problems = check();
        // Exactly one message: the missing template must not cause further ones when the tags are
        // built.
        ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.front().contains(c.table));
        EXPECT_TRUE(problems.front().contains(c.templateName));
        // Also proves that the table without a template was not created empty.
        expectAllTables({c.table});
    }
}

TEST_F(TableCheckTest, MissingTemplateFolderIsReportedOnce)
{
    // All the templates are gone, yet the user gets one message about the folder and not one for
    // each table.
    ASSERT_TRUE(QDir(etalonPath()).removeRecursively());
    const QStringList problems = check();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains(u"ETALON"_s));
}

TEST_F(TableCheckTest, BaseFolderThatCannotBeCreatedIsReported)
{
    ASSERT_TRUE(QDir().mkpath(QDir(root()).filePath(u"bases"_s)));
    // A file under the name of the base folder makes creating that folder fail, even for root,
    // whom permissions would not stop.
    QFile blocker(QDir(root()).filePath(u"bases/firm"_s)); // a file where a folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QStringList problems = check();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains(basePath()));
    EXPECT_EQ(count(kladrPath(), u"*.dbf"_s), 5) << "the address tables are still created";
}

// While it lives, files are reached with the rights of an ordinary user, also when the
// tests run as root (who may write everywhere).
class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
        : m_root(::geteuid() == 0)
    {
        // On Linux, moving the file system user id away from 0 also drops root's power to ignore
        // permission bits. The effective user id stays 0, so the destructor can switch back. The
        // change holds for the calling thread only, so the code under test has to run on that
        // thread.
        if (m_root) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~UnprivilegedFiles()
    {
        if (m_root) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    // A copy would restore root's rights when destroyed, while the original is still in use.
    Q_DISABLE_COPY_MOVE(UnprivilegedFiles)

private:
    static constexpr unsigned kNobody = 65534;
    // False for an ordinary user, in which case constructor and destructor do nothing.
    bool m_root;
};

TEST_F(TableCheckTest, ReadOnlyBaseFolderIsReportedOnceAndNothingIsLost)
{
    ASSERT_EQ(check(), QStringList());
    addPerson(u"ПЕТРОВ"_s);
    // Gives the check something to create in the folder it cannot write to. The address tables are
    // removed for the opposite reason: they must be created although the base folder fails.
    ASSERT_TRUE(QFile::remove(QDir(basePath()).filePath(u"anket.dbf"_s)));
    ASSERT_TRUE(QDir(kladrPath()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(kladrPath()));
    DbfTagCatalog::instance().clear();

    // Everything reachable for the ordinary user; only the base folder is read-only.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    // Climbs from the base folder to the root of the test folders, so that each folder on the way
    // can be entered by the other user.
    for (QString dir = basePath(); dir.startsWith(root()); dir = QFileInfo(dir).path())
        QFile::setPermissions(dir, open);
    QFile::setPermissions(root(), open);
    // Must come after the loop, which has just made the base folder writable for its owner.
    QFile::setPermissions(basePath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther);
    // The folders may belong to root while the check runs as another user, so they need write
    // permission for everyone.
    for (const QString& name : {u"KLADR"_s, u"TEMP"_s, u"PFR"_s, u"ARHIV"_s})
        QFile::setPermissions(findExisting(programPath(), name), open | QFile::WriteGroup | QFile::WriteOther);

    QStringList problems;
    {
        // Limited to this block, because the clean-up and the comparisons after it need the
        // original rights again.
        const UnprivilegedFiles user;
        problems = check();
    }
    // Restored before the first fatal check, so that an early return does not leave a folder whose
    // files cannot be deleted.
    QFile::setPermissions(basePath(), open);

    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.front().contains(basePath()));
    EXPECT_EQ(families(), QStringList{u"ПЕТРОВ"_s});
    // The 65 tables of the base less anket.dbf, which was removed and could not be created again.
    EXPECT_EQ(count(basePath(), u"*.dbf"_s), 64);
    EXPECT_EQ(count(kladrPath(), u"*.dbf"_s), 5) << "the address tables are still created";
    // No file whose name begins with probe_ may remain in the base folder.
    EXPECT_EQ(count(basePath(), u"probe_*"_s), 0);
}

} // namespace
} // namespace vorn::test::table_check_test
