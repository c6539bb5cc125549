/*
 * Packs and reindexes tables on disk, then reads the .mdx and .cdx files and the header flag of
 * the .dbf to see what was really written. SetUp lets TableCheck create the tables, table() picks
 * the one to work on, and reorganizer() supplies the object under test for the same folders. An
 * open DbfTable plays the competing user, so the point where a holder is opened or closed decides
 * between success, a skip and an exception.
 */
#include "IndexFileReader.h"
#include "tests/support/tables/TablesFixture.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/IndexFiles.h"
#include "foundation/tables/Reorganizer.h"
#include "foundation/tables/TableCheck.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vorn::test::reorganizer_test {
namespace {

class ReorganizerTest : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        // An empty list means the check had nothing to report. A fatal failure here makes
        // GoogleTest skip the test body, so no test runs on a half-made base.
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
    }

    Reorganizer reorganizer() const { return Reorganizer(catalogue(), programPath(), basePath()); }

    // Compares letter for letter, and throws on an unknown name so that a misspelt one ends the
    // test at once.
    static const ReorganisedTable& table(const QString& fileName)
    {
        for (const ReorganisedTable& t : reorganisedTables())
            if (t.fileName == fileName)
                return t;
        throw std::runtime_error("no such table");
    }

    // Five departments, the second and fourth marked deleted.
    void fillOtdel()
    {
        DbfTable otdel;
        otdel.open(basePath(), u"otdel.dbf"_s);
        for (int i = 1; i <= 5; ++i) {
            otdel.append();
            // kod falls from 9 to 5 while the record numbers rise from 1 to 5, so key order and
            // record order are opposite and cannot be mistaken for each other.
            otdel.setValue(u"kod", 10 - i);
            otdel.setValue(u"name", u"Отдел %1"_s.arg(i));
            otdel.post();
            if (i % 2 == 0)
                otdel.remove();
        }
    }
};

TEST_F(ReorganizerTest, TheWindowRowsCoverEveryTaggedTableOnce)
{
    int counts[3] = {};
    QStringList seen;
    for (const ReorganisedTable& t : reorganisedTables()) {
        // The group is the array index, so a further group needs a longer array.
        ++counts[int(t.group)];
        EXPECT_FALSE(seen.contains(t.fileName));
        seen.append(t.fileName);
        const TableLayout* layout = catalogue().find(t.fileName);
        ASSERT_NE(layout, nullptr) << t.fileName.toStdString();
        EXPECT_FALSE(layout->tags.isEmpty()) << t.fileName.toStdString();
        EXPECT_EQ(layout->folder == TableFolder::Kladr, t.group == TableGroup::Address);
    }
    // 37 + 5 + 24 = 66, the seventy tables of the catalogue less the four without tags. As no name
    // was seen twice, the sum shows that none is left out.
    EXPECT_EQ(counts[0], 37);
    EXPECT_EQ(counts[1], 5);
    EXPECT_EQ(counts[2], 24);
}

TEST_F(ReorganizerTest, ReindexWritesTheIndexFileOfEachGroup)
{
    Reorganizer r = reorganizer();
    EXPECT_EQ(r.reindex(table(u"spisok.dbf"_s)), Reorganizer::Outcome::Done);
    EXPECT_EQ(r.reindex(table(u"region.dbf"_s)), Reorganizer::Outcome::Done);

    const ReadIndex mdx = readMdx(QDir(basePath()).filePath(u"spisok.mdx"_s));
    EXPECT_EQ(mdx.problem, QString());
    EXPECT_EQ(mdx.tags.size(), 3);
    const ReadIndex cdx = readCdx(QDir(kladrPath()).filePath(u"region.cdx"_s));
    EXPECT_EQ(cdx.problem, QString());
    EXPECT_EQ(cdx.tags.size(), 2);
    EXPECT_TRUE(productionIndexFlag(QDir(basePath()).filePath(u"spisok.dbf"_s)));
    EXPECT_TRUE(productionIndexFlag(QDir(kladrPath()).filePath(u"region.dbf"_s))) << "FoxPro readers open the .cdx";
}

TEST_F(ReorganizerTest, PackRemovesDeletedRowsAndRenumbersTheIndexFile)
{
    fillOtdel();
    Reorganizer r = reorganizer();
    // Gives the pack an index file that still holds the record numbers from before the rows move.
    r.reindex(table(u"otdel.dbf"_s));
    EXPECT_EQ(r.pack(table(u"otdel.dbf"_s)), Reorganizer::Outcome::Done);

    DbfTable otdel;
    otdel.open(basePath(), u"otdel.dbf"_s);
    EXPECT_EQ(otdel.recordCount(), 3) << "the deleted rows are gone from the file";
    QStringList names;
    for (otdel.first(); !otdel.eof(); otdel.next())
        names.append(otdel.value(u"name").toString());
    EXPECT_EQ(names, QStringList({u"Отдел 1"_s, u"Отдел 3"_s, u"Отдел 5"_s}));
    otdel.close();

    const ReadIndex mdx = readMdx(QDir(basePath()).filePath(u"otdel.mdx"_s));
    ASSERT_EQ(mdx.problem, QString());
    ASSERT_EQ(mdx.tags[0].entries.size(), 3);
    // Rows 1, 3 and 5 survive with kod 9, 7 and 5 and become records 1, 2 and 3. In key order 5,
    // 7, 9 the record numbers therefore read 3, 2, 1.
    EXPECT_EQ(mdx.tags[0].entries[0].number, 5); // kod of "Отдел 5", now record 3
    EXPECT_EQ(mdx.tags[0].entries[0].recno, 3u);
    EXPECT_EQ(mdx.tags[0].entries[2].recno, 1u);
}

TEST_F(ReorganizerTest, ATableHeldElsewhereIsSkippedByPackAndReportedByReindex)
{
    fillOtdel();
    DbfTable holder; // another window or program instance with the table open
    holder.open(basePath(), u"otdel.dbf"_s);
    Reorganizer r = reorganizer();
    EXPECT_EQ(r.pack(table(u"otdel.dbf"_s)), Reorganizer::Outcome::Skipped);
    EXPECT_EQ(holder.recordCount(), 5) << "nothing packed";
    // Written out instead of EXPECT_THROW because the kind of the error is checked too.
    try {
        r.reindex(table(u"otdel.dbf"_s));
        ADD_FAILURE() << "a held table cannot be reindexed";
    } catch (const DbfError& e) {
        EXPECT_EQ(e.kind(), DbfError::Kind::Locked);
    }
    // The same call that was skipped above must succeed once the holder lets go.
    holder.close();
    EXPECT_EQ(r.pack(table(u"otdel.dbf"_s)), Reorganizer::Outcome::Done);
}

TEST_F(ReorganizerTest, AReindexThatFailsLeavesNoClaimOfAnIndexFile)
{
    Reorganizer r = reorganizer();
    // A successful run first, so that there is an index file and a set flag for the failing run to
    // take back.
    r.reindex(table(u"otdel.dbf"_s));
    const QString otdel = DbfTable::findFile(basePath(), u"otdel.dbf"_s);
    ASSERT_TRUE(productionIndexFlag(otdel));
    DbfTable holder;
    holder.open(basePath(), u"otdel.dbf"_s);
    EXPECT_THROW(r.reindex(table(u"otdel.dbf"_s)), DbfError);
    EXPECT_TRUE(indexFileOf(basePath(), u"otdel.dbf"_s, u"mdx"_s).isEmpty());
    EXPECT_FALSE(productionIndexFlag(otdel)) << "other dBase programs would look for the deleted file";
}

} // namespace
} // namespace vorn::test::reorganizer_test
