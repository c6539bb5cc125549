/*
 * Creates the tables as a first start does, then reads the index files written beside them and
 * compares them with the engine's own order of the rows. Base tables carry an .mdx and the others
 * a .cdx, each with its own reader. The second test has TDbf, a separate implementation, open the
 * base tables, walk each tag both ways and seek keys in it, with the .mdx reading as the
 * yardstick.
 */
#include "IndexFileReader.h"
#include "tests/support/tables/TablesFixture.h"
#include "TdbfReader.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/IndexFiles.h"
#include "foundation/tables/TableCheck.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

namespace vorn::test::index_files_test {
namespace {

// The first start: every table created from its template, with its index file.
class FirstStartIndexFiles : public TablesFixture
{
protected:
    // A failed assertion here keeps the test body from running, so no test reads index files of a
    // half-made base.
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
    }

    QString folderOf(const TableLayout& table) const
    {
        return table.folder == TableFolder::Base ? basePath() : kladrPath();
    }

    // Keys longer than dBase IV allows: the engine keeps these tags, the .mdx leaves them out.
    static bool tooLongForMdx(const TableLayout& table, const DbfTagDefinition& tag)
    {
        static const QList<std::pair<QString, QString>> tooLong{
            {u"country.dbf"_s, u"NAME"_s}, {u"rsv1zl.dbf"_s, u"FIO"_s}, {u"rsv2zl.dbf"_s, u"FIO"_s}};
        return tooLong.contains(std::pair{table.fileName, tag.name.toUpper()});
    }

    // Picks the tags whose whole expression is one numeric field; a compound expression matches no
    // field and is left out. The .cdx reader is handed these names, while the .mdx reader needs no
    // such list.
    static QStringList numericTags(const TableLayout& table)
    {
        QStringList names;
        for (const DbfTagDefinition& tag : table.tags) {
            const int field = table.fieldIndex(tag.expression.trimmed());
            if (field >= 0 && table.fields[field].type == 'N')
                names.append(tag.name.toUpper());
        }
        return names;
    }

    // The order the engine's own tag gives the rows.
    static QList<quint32> engineOrder(const QString& folder, const QString& table, const QString& tag)
    {
        DbfTable t;
        t.open(folder, table);
        t.setIndexName(tag);
        QList<quint32> order;
        for (t.first(); !t.eof(); t.next())
            order.append(quint32(t.recNo()));
        return order;
    }

    // Keeps the order of the entries, which makes the result comparable with engineOrder.
    static QList<quint32> recnos(const ReadTag& tag)
    {
        QList<quint32> out;
        for (const ReadEntry& e : tag.entries)
            out.append(e.recno);
        return out;
    }
};

TEST_F(FirstStartIndexFiles, EveryTableGetsAnIndexFileWithItsTagsInTheEnginesOrder)
{
    // Counted so that a catalogue with few or no indexed tables cannot pass by skipping the loop.
    int files = 0;
    for (const TableLayout& table : catalogue().tables()) {
        if (table.tags.isEmpty())
            continue;
        SCOPED_TRACE(table.fileName.toStdString());
        const bool base = table.folder == TableFolder::Base;
        const QString folder = folderOf(table);
        const QString path = indexFileOf(folder, table.fileName, base ? u"mdx"_s : u"cdx"_s);
        ASSERT_FALSE(path.isEmpty());
        ++files;
        const ReadIndex index = base ? readMdx(path) : readCdx(path, numericTags(table));
        ASSERT_EQ(index.problem, QString());
        EXPECT_TRUE(productionIndexFlag(DbfTable::findFile(folder, table.fileName)));

        DbfTable dbf;
        dbf.open(folder, table.fileName);
        const qint64 rows = dbf.recordCount();
        dbf.close();
        QStringList inFile;
        for (const DbfTagDefinition& tag : table.tags) {
            const auto found = std::find_if(index.tags.begin(), index.tags.end(), [&](const ReadTag& t) {
                return t.name == tag.name.toUpper();
            });
            if (base && tooLongForMdx(table, tag)) {
                EXPECT_EQ(found, index.tags.end()) << tag.name.toStdString();
                // With no tag in the file to compare, the engine's tag is checked by its length
                // alone: it must still lead through all the rows.
                EXPECT_EQ(engineOrder(folder, table.fileName, tag.name).size(), rows) << "the engine keeps the tag";
                continue;
            }
            ASSERT_NE(found, index.tags.end()) << tag.name.toStdString();
            inFile.append(found->name);
            EXPECT_EQ(found->expression, tag.expression);
            EXPECT_EQ(recnos(*found), engineOrder(folder, table.fileName, tag.name)) << tag.name.toStdString();
        }
        // The loop finds each expected tag by name; equal counts then prove that the file has no
        // tags beyond them.
        EXPECT_EQ(inFile.size(), index.tags.size());
    }
    EXPECT_GE(files, 40);
}

TEST_F(FirstStartIndexFiles, TdbfOpensEveryBaseTableAndSeeksItsKeys)
{
    if (!tdbfAvailable())
        GTEST_SKIP() << "the build found no Free Pascal with TDbf";
    for (const TableLayout& table : catalogue().tables()) {
        if (table.tags.isEmpty() || table.folder != TableFolder::Base)
            continue;
        SCOPED_TRACE(table.fileName.toStdString());
        const ReadIndex mdx = readMdx(indexFileOf(basePath(), table.fileName, u"mdx"_s));
        ASSERT_EQ(mdx.problem, QString());
        QList<TdbfSeek> seeks;
        QList<quint32> wanted;
        for (const ReadTag& tag : mdx.tags) {
            if (tag.entries.isEmpty())
                continue;
            // Seeks the last key of each tag that has entries, so the search has to get past all
            // the smaller ones.
            const ReadEntry& last = tag.entries.last();
            seeks.append({tag.name, tag.type == 'N' ? QVariant(last.number) : QVariant(last.key)});
            // A seek lands on the first of equal keys. With keys A, B, B in records 3, 1, 2 the
            // last key is B and the record wanted is 1, not 2.
            const auto first = std::find_if(tag.entries.begin(), tag.entries.end(),
                                            [&](const ReadEntry& e) { return e.key == last.key; });
            wanted.append(first->recno);
        }

        const TdbfReading tdbf = readWithTdbf(basePath(), table.fileName, seeks);
        ASSERT_EQ(tdbf.problem, QString());
        ASSERT_EQ(tdbf.tags.size(), mdx.tags.size());
        // Tags are compared by index, so TDbf must list them in the order of the file; the equal
        // sizes asserted above keep the index in range.
        for (qsizetype i = 0; i < mdx.tags.size(); ++i) {
            EXPECT_EQ(tdbf.tags[i].name, mdx.tags[i].name);
            const QList<quint32> order = recnos(mdx.tags[i]);
            EXPECT_EQ(tdbf.tags[i].order, order) << mdx.tags[i].name.toStdString();
            EXPECT_EQ(tdbf.tags[i].backward, QList<quint32>(order.rbegin(), order.rend()));
        }
        // One record for each seek, in the order the seeks were added; tags without entries were
        // skipped in both lists.
        EXPECT_EQ(tdbf.found, wanted);
    }
}

} // namespace
} // namespace vorn::test::index_files_test
