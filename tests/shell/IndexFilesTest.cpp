#include "IndexFileReader.h"
#include "TablesFixture.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/IndexFiles.h"
#include "shell/tables/TableCheck.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test {
namespace {

class IndexFilesTest : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
    }

    static QList<DbfTagDefinition> tagsOf(const QString& table) { return catalogue().find(table)->tags; }

    void addPeople(int count, bool deleteEvery7th = false)
    {
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        for (int i = 0; i < count; ++i) {
            spisok.append();
            spisok.setValue(u"num", i + 1);
            spisok.setValue(u"tabnum", (i * 37) % 101 - 20); // negatives and repeats
            spisok.setValue(u"family", u"ИВАНОВ%1"_s.arg((i * 7919) % 53));
            spisok.setValue(u"name", i % 2 ? u"ПЕТР"_s : u"АННА"_s);
            spisok.setValue(u"snils", u"%1"_s.arg(count - i, 14, 10, QLatin1Char('0')));
            spisok.post();
            if (deleteEvery7th && i % 7 == 3)
                spisok.remove();
        }
    }

    // The keys the table holds, computed here from the rows: the order the file must give.
    static QList<quint32> expectedOrder(const QString& folder, const QString& table,
                                        const std::function<QVariant(const DbfTable&)>& keyOf)
    {
        DbfTable t;
        t.open(folder, table);
        QList<QPair<QVariant, quint32>> rows;
        for (t.first(); !t.eof(); t.next())
            rows.append({keyOf(t), quint32(t.recNo())});
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return QVariant::compare(a.first, b.first) == QPartialOrdering::Less;
        });
        QList<quint32> order;
        for (const auto& r : rows)
            order.append(r.second);
        return order;
    }

    static QList<quint32> recnos(const ReadTag& tag)
    {
        QList<quint32> out;
        for (const ReadEntry& e : tag.entries)
            out.append(e.recno);
        return out;
    }
};

TEST_F(IndexFilesTest, ProductionIndexReadsBackWithEveryTagInKeyOrder)
{
    for (int count : {0, 5, 2000}) { // an empty tag, one leaf, several levels of the tree
        SCOPED_TRACE(count);
        {
            DbfTable spisok;
            spisok.open(basePath(), u"spisok.dbf"_s);
            spisok.zap();
        }
        addPeople(count, true);
        buildProductionIndex(basePath(), u"spisok.dbf"_s, tagsOf(u"spisok.dbf"_s));

        const ReadIndex mdx = readMdx(QDir(basePath()).filePath(u"spisok.mdx"_s));
        ASSERT_EQ(mdx.problem, QString());
        EXPECT_TRUE(mdx.production);
        EXPECT_EQ(mdx.tableName, u"SPISOK"_s);
        ASSERT_EQ(mdx.tags.size(), 3);
        EXPECT_EQ(mdx.tags[0].name, u"SNILS"_s);
        EXPECT_EQ(mdx.tags[1].name, u"FIO"_s);
        EXPECT_EQ(mdx.tags[1].expression, u"family+name+father"_s);
        EXPECT_EQ(mdx.tags[1].keyLength, 100);
        EXPECT_EQ(mdx.tags[2].type, 'N');

        const int live = count - (count + 3) / 7;
        EXPECT_EQ(mdx.tags[1].entries.size(), live) << "deleted rows have no key";
        EXPECT_EQ(recnos(mdx.tags[0]), expectedOrder(basePath(), u"spisok.dbf"_s, [](const DbfTable& t) {
                      return QVariant(t.value(u"snils").toString());
                  }));
        EXPECT_EQ(recnos(mdx.tags[2]), expectedOrder(basePath(), u"spisok.dbf"_s, [](const DbfTable& t) {
                      return QVariant(t.value(u"tabnum").toLongLong());
                  }));
        if (count > 0) {
            DbfTable spisok;
            spisok.open(basePath(), u"spisok.dbf"_s);
            spisok.gotoBookmark(mdx.tags[2].entries.first().recno);
            EXPECT_EQ(mdx.tags[2].entries.first().number, double(spisok.value(u"tabnum").toLongLong()))
                << "numeric keys carry the value";
            spisok.gotoBookmark(mdx.tags[1].entries.last().recno);
            EXPECT_TRUE(mdx.tags[1].entries.last().key.startsWith(
                encode(spisok.value(u"family").toString(), Codepage::Cp1251)));
        }
        EXPECT_TRUE(productionIndexFlag(QDir(basePath()).filePath(u"spisok.dbf"_s)));
    }
}

TEST_F(IndexFilesTest, CompoundIndexOfAnAddressTableReadsBack)
{
    {
        DbfTable street;
        street.open(kladrPath(), u"street.dbf"_s);
        for (int i = 0; i < 3000; ++i) {
            street.append();
            street.setValue(u"name", u"УЛИЦА %1"_s.arg((i * 131) % 977));
            street.setValue(u"code", u"%1"_s.arg(77000000000000000LL + (i * 7) % 1500, 17, 10, QLatin1Char('0')));
            street.post();
        }
    }
    buildCompoundIndex(kladrPath(), u"street.dbf"_s, tagsOf(u"street.dbf"_s));

    const ReadIndex cdx = readCdx(QDir(kladrPath()).filePath(u"street.cdx"_s));
    ASSERT_EQ(cdx.problem, QString());
    ASSERT_EQ(cdx.tags.size(), 2);
    EXPECT_EQ(cdx.tags[0].name, u"CODE"_s) << "the directory is in name order";
    EXPECT_EQ(cdx.tags[1].name, u"NAME"_s);
    EXPECT_EQ(cdx.tags[1].expression, u"name"_s);
    EXPECT_EQ(cdx.tags[1].keyLength, 60);
    EXPECT_EQ(recnos(cdx.tags[1]), expectedOrder(kladrPath(), u"street.dbf"_s, [](const DbfTable& t) {
                  return QVariant(t.value(u"name").toString().leftJustified(60));
              }));
    EXPECT_EQ(recnos(cdx.tags[0]), expectedOrder(kladrPath(), u"street.dbf"_s, [](const DbfTable& t) {
                  return QVariant(t.value(u"code").toString());
              }));
    EXPECT_EQ(cdx.tags[1].entries.first().key, encode(u"УЛИЦА 0", Codepage::Cp1251).leftJustified(60, ' '))
        << "compressed keys come back whole";
}

TEST_F(IndexFilesTest, TheFlagFollowsTheIndexFile)
{
    const QString table = QDir(basePath()).filePath(u"otdel.dbf"_s);
    buildProductionIndex(basePath(), u"otdel.dbf"_s, tagsOf(u"otdel.dbf"_s));
    EXPECT_TRUE(productionIndexFlag(table));
    {
        DbfTable otdel;
        otdel.open(basePath(), u"otdel.dbf"_s);
        otdel.append();
        otdel.setValue(u"name", u"Бухгалтерия"_s);
        otdel.post();
    }
    EXPECT_FALSE(productionIndexFlag(table)) << "a change makes the index file stale";

    buildProductionIndex(basePath(), u"otdel.dbf"_s, tagsOf(u"otdel.dbf"_s));
    buildProductionIndex(basePath(), u"dolgn.dbf"_s, tagsOf(u"dolgn.dbf"_s));
    // Every base table with tags got its index file when it was created.
    const auto present = QDir(basePath()).entryList({u"*.mdx"_s}, QDir::Files).size();
    EXPECT_GE(present, 2);
    EXPECT_EQ(removeIndexFiles(basePath(), u"*.MDX"_s), present);
    EXPECT_FALSE(productionIndexFlag(table));
    EXPECT_FALSE(productionIndexFlag(QDir(basePath()).filePath(u"dolgn.dbf"_s)));
    DbfTable otdel;
    otdel.open(basePath(), u"otdel.dbf"_s);
    EXPECT_TRUE(otdel.indexFileMissing());
}

} // namespace
} // namespace vorn::test
