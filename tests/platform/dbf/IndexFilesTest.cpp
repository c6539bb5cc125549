#include "DbfFixture.h"
#include "IndependentReader.h"
#include "IndexFileReader.h"
#include "TdbfReader.h"

#include "platform/dbf/DbfKey.h"
#include "platform/dbf/IndexFiles.h"
#include "platform/text/Codepage.h"
#include "tests/support/TestSupport.h"

#include <algorithm>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace index_files_test {
namespace {

struct Person
{
    qint64 tabnum = 0;
    double summa = 0;
    QString snils, family, name, father;
    bool deleted = false;
};

// The keys a tag must hold in index order: every record, deleted ones included.
struct Expected
{
    QList<QByteArray> keys; // character tags
    QList<double> numbers;  // numeric tags
    QList<quint32> recnos;
};

QByteArray padded(const QString& text, int width)
{
    return encode(text, Codepage::Cp1251).leftJustified(width, ' ', true);
}

class IndexFilesTest : public DbfFixture
{
protected:
    static QList<DbfField> fields()
    {
        return {{u"num"_s, 'N', 10, 0},    {u"tabnum"_s, 'N', 9, 0},  {u"summa"_s, 'N', 12, 2},
                {u"snils"_s, 'C', 14, 0},  {u"family"_s, 'C', 35, 0}, {u"name"_s, 'C', 30, 0},
                {u"father"_s, 'C', 30, 0}};
    }

    // FULLNAME's keys (109 bytes) are longer than dBase IV allows.
    static QList<DbfTagDefinition> tags()
    {
        return {{u"SNILS"_s, u"snils"_s},
                {u"FIO"_s, u"family+name+father"_s},
                {u"TABNUM"_s, u"tabnum"_s},
                {u"SUMMA"_s, u"summa"_s},
                {u"FULLNAME"_s, u"family+name+father+snils"_s}};
    }

    // Repeated keys, negative, zero and fractional numbers, blank fields, and every 7th
    // row deleted.
    static QList<Person> people(int count)
    {
        QList<Person> out;
        for (int i = 0; i < count; ++i) {
            Person p;
            p.tabnum = (i * 37) % 101 - 20;
            p.summa = ((i * 7919) % 2001 - 1000) / 4.0;
            p.snils = u"%1"_s.arg((i * 7) % (count / 2 + 1), 14, 10, QLatin1Char('0'));
            // Ё comes before А in the code page and after Е in the program's order.
            static const QStringList families = {u"ИВАНОВ"_s, u"ЁЛКИН"_s, u"ЕГОРОВ"_s, u"ЖУКОВ"_s};
            p.family = families[i % 4] + QString::number((i * 7919) % 53);
            p.name = i % 2 ? u"ПЕТР"_s : u"АННА"_s;
            p.father = i % 3 ? u"ИВАНОВИЧ"_s : QString();
            p.deleted = i % 7 == 3;
            out.append(p);
        }
        return out;
    }

    void makeTable(const QList<Person>& rows)
    {
        DbfTable::create(folder(), u"people.dbf"_s, fields(), 0xC9);
        {
            DbfTable table;
            table.open(folder(), u"people.dbf"_s);
            for (int i = 0; i < rows.size(); ++i) {
                const Person& p = rows[i];
                appendRows(table, {{i + 1, p.tabnum, p.summa, p.snils, p.family, p.name, p.father}});
                if (p.deleted)
                    table.remove();
            }
        }
        // The engine's own tags, defined once the rows are in.
        DbfTagCatalog::instance().define(folder(), u"people.dbf"_s, tags());
    }

    // Index files keep the code page's byte order for other dBase programs; the program's
    // cursors walk its own order of text.
    enum class KeyOrder { Stored, Program };

    static Expected expected(const QList<Person>& rows, const QString& tag, KeyOrder order = KeyOrder::Stored)
    {
        struct Row { QByteArray key; double number; quint32 recno; };
        QList<Row> all;
        for (int i = 0; i < rows.size(); ++i) {
            const Person& p = rows[i];
            const QByteArray fio = padded(p.family, 35) + padded(p.name, 30) + padded(p.father, 30);
            Row r{{}, 0, quint32(i + 1)};
            if (tag == u"SNILS")
                r.key = padded(p.snils, 14);
            else if (tag == u"FIO")
                r.key = fio;
            else if (tag == u"FULLNAME")
                r.key = fio + padded(p.snils, 14);
            else
                r.number = tag == u"TABNUM" ? double(p.tabnum) : p.summa;
            all.append(r);
        }
        const auto ordered = [order](const QByteArray& key) {
            return order == KeyOrder::Program ? DbfKeyExpression::orderKeyOf(key) : key;
        };
        std::stable_sort(all.begin(), all.end(), [&](const Row& a, const Row& b) {
            return a.key == b.key ? a.number < b.number : ordered(a.key) < ordered(b.key);
        });
        Expected e;
        for (const Row& r : all) {
            e.keys.append(r.key);
            e.numbers.append(r.number);
            e.recnos.append(r.recno);
        }
        return e;
    }

    static void expectKeys(const ReadTag& tag, const Expected& e)
    {
        SCOPED_TRACE(tag.name.toStdString());
        QList<quint32> recnos;
        QList<QByteArray> keys;
        QList<double> numbers;
        for (const ReadEntry& entry : tag.entries) {
            recnos.append(entry.recno);
            keys.append(tag.type == 'N' ? QByteArray() : entry.key);
            numbers.append(tag.type == 'N' ? entry.number : 0);
        }
        EXPECT_EQ(recnos, e.recnos);
        EXPECT_EQ(keys, tag.type == 'N' ? QList<QByteArray>(e.recnos.size()) : e.keys);
        EXPECT_EQ(numbers, tag.type == 'N' ? e.numbers : QList<double>(e.recnos.size()));
    }

    static QStringList namesOf(const QList<ReadTag>& tags)
    {
        QStringList names;
        for (const ReadTag& t : tags)
            names.append(t.name);
        return names;
    }
};

class IndexFilesOfABase : public IndexFilesTest, public ::testing::WithParamInterface<int>
{
};

// An empty tag, one key, one leaf, several levels, and a large base.
INSTANTIATE_TEST_SUITE_P(Rows, IndexFilesOfABase, ::testing::Values(0, 1, 5, 2000, 50000));

TEST_P(IndexFilesOfABase, ProductionIndexHoldsEveryRecordInKeyOrder)
{
    const QList<Person> rows = people(GetParam());
    makeTable(rows);
    buildProductionIndex(folder(), u"people.dbf"_s, tags());

    const ReadIndex mdx = readMdx(pathOf(u"people.mdx"_s));
    ASSERT_EQ(mdx.problem, QString());
    EXPECT_TRUE(mdx.production);
    EXPECT_EQ(mdx.tableName, u"PEOPLE"_s);
    ASSERT_EQ(namesOf(mdx.tags), (QStringList{u"SNILS"_s, u"FIO"_s, u"TABNUM"_s, u"SUMMA"_s}))
        << "a tag with keys over 100 bytes stays out of the file";
    EXPECT_EQ(mdx.tags[1].expression, u"family+name+father"_s);
    EXPECT_EQ(mdx.tags[1].keyLength, 95);
    EXPECT_EQ(mdx.tags[2].type, 'N');
    for (const ReadTag& tag : mdx.tags)
        expectKeys(tag, expected(rows, tag.name));
    EXPECT_EQ(readForeignTable(stdPath(u"people.dbf"_s)).productionIndex, 1);
}

TEST_P(IndexFilesOfABase, CompoundIndexHoldsEveryRecordInKeyOrder)
{
    const QList<Person> rows = people(GetParam());
    makeTable(rows);
    buildCompoundIndex(folder(), u"people.dbf"_s, tags());

    const ReadIndex cdx = readCdx(pathOf(u"people.cdx"_s), {u"TABNUM"_s, u"SUMMA"_s});
    ASSERT_EQ(cdx.problem, QString());
    ASSERT_EQ(namesOf(cdx.tags), (QStringList{u"FIO"_s, u"FULLNAME"_s, u"SNILS"_s, u"SUMMA"_s, u"TABNUM"_s}))
        << "the directory is in name order";
    EXPECT_EQ(cdx.tags[1].expression, u"family+name+father+snils"_s);
    EXPECT_EQ(cdx.tags[1].keyLength, 109);
    EXPECT_EQ(cdx.tags[4].keyLength, 8);
    for (const ReadTag& tag : cdx.tags)
        expectKeys(tag, expected(rows, tag.name));
    EXPECT_EQ(readForeignTable(stdPath(u"people.dbf"_s)).productionIndex, 1) << "FoxPro's structural index flag";
}

TEST_P(IndexFilesOfABase, TdbfWalksAndSeeksEveryTagOfTheProductionIndex)
{
    if (!tdbfAvailable())
        GTEST_SKIP() << "the build found no Free Pascal with TDbf";
    const QList<Person> rows = people(GetParam());
    makeTable(rows);
    buildProductionIndex(folder(), u"people.dbf"_s, tags());

    const QStringList names{u"SNILS"_s, u"FIO"_s, u"TABNUM"_s, u"SUMMA"_s};
    QList<TdbfSeek> seeks;
    QList<quint32> wanted;
    for (const QString& name : names) {
        const Expected e = expected(rows, name);
        const bool numeric = name == u"TABNUM" || name == u"SUMMA";
        for (qsizetype at : {qsizetype(0), e.recnos.size() / 3, e.recnos.size() * 2 / 3, e.recnos.size() - 1}) {
            if (at < 0 || at >= e.recnos.size())
                continue;
            // The first record of the key in index order.
            qsizetype first = at;
            while (first > 0 && (numeric ? e.numbers[first - 1] == e.numbers[at] : e.keys[first - 1] == e.keys[at]))
                --first;
            seeks.append({name, numeric ? QVariant(e.numbers[at]) : QVariant(e.keys[at])});
            wanted.append(e.recnos[first]);
        }
    }
    seeks.append({u"SNILS"_s, padded(u"99999999999999"_s, 14)});
    seeks.append({u"SUMMA"_s, 12345.5});
    wanted << 0 << 0;

    // TDbf reads from the disk for each row: a large base is walked some way from each end.
    const int walked = rows.size() > 2000 ? 500 : 0;
    const TdbfReading tdbf = readWithTdbf(folder(), u"people.dbf"_s, seeks, walked);
    ASSERT_EQ(tdbf.problem, QString());
    ASSERT_EQ(tdbf.tags.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QList<quint32> order = expected(rows, names[i]).recnos;
        QList<quint32> backward(order.rbegin(), order.rend());
        EXPECT_EQ(tdbf.tags[i].name, names[i]);
        EXPECT_EQ(tdbf.tags[i].order, walked ? order.first(walked) : order);
        EXPECT_EQ(tdbf.tags[i].backward, walked ? backward.first(walked) : backward);
    }
    EXPECT_EQ(tdbf.found, wanted);
}

TEST_P(IndexFilesOfABase, TheProgramsCursorsWalkItsOwnOrderSkipDeletedRowsAndKeepTheLongTag)
{
    const QList<Person> rows = people(GetParam());
    makeTable(rows);
    buildProductionIndex(folder(), u"people.dbf"_s, tags());

    DbfTable table;
    table.open(folder(), u"people.dbf"_s);
    table.setIndexName(u"FULLNAME"_s);
    QList<quint32> seen;
    for (table.first(); !table.eof(); table.next())
        seen.append(quint32(table.recNo()));
    QList<quint32> live;
    for (quint32 recno : expected(rows, u"FULLNAME"_s, KeyOrder::Program).recnos)
        if (!rows[recno - 1].deleted)
            live.append(recno);
    EXPECT_EQ(seen, live);
}

// dBase IV numeric keys: exponent byte, then sign, digit count and the low bits 01, then
// the significant digits. The count is that of the number written without leading zeros
// and without trailing zeros after the point.
TEST_F(IndexFilesTest, NumericKeysTakeTheFormTheReferencesWrite)
{
    const QList<std::pair<double, QByteArray>> cases{
        {0, "3401"},
        {1, "350510"},
        {-1, "358510"},
        {100, "370d1000"},
        {20.5, "360d2050"},
        {0.05, "330950"},
        {-0.125, "348d1250"},
        {123456.78, "3a2112345678"},
        {1000000.001, "3b291000000001"},
    };
    DbfTable::create(folder(), u"sums.dbf"_s, {{u"value"_s, 'N', 15, 3}}, 0xC9);
    {
        DbfTable table;
        table.open(folder(), u"sums.dbf"_s);
        for (const auto& c : cases)
            appendRows(table, {{c.first}});
    }
    buildProductionIndex(folder(), u"sums.dbf"_s, {{u"VALUE"_s, u"value"_s}});

    const ReadIndex mdx = readMdx(pathOf(u"sums.mdx"_s));
    ASSERT_EQ(mdx.problem, QString());
    ASSERT_EQ(mdx.tags.size(), 1);
    ASSERT_EQ(mdx.tags[0].entries.size(), cases.size());
    for (const ReadEntry& e : mdx.tags[0].entries) {
        const auto& [value, form] = cases[e.recno - 1];
        EXPECT_EQ(e.key.toHex(), form.leftJustified(24, '0')) << value;
        EXPECT_EQ(e.number, value);
    }
}

TEST_F(IndexFilesTest, TheFlagFollowsTheIndexFiles)
{
    makeTable(people(3));
    const QString table = pathOf(u"people.dbf"_s);
    buildProductionIndex(folder(), u"people.dbf"_s, tags());
    EXPECT_TRUE(productionIndexFlag(table));
    {
        DbfTable people;
        people.open(folder(), u"people.dbf"_s);
        people.append();
        people.setValue(u"family", u"СИДОРОВ"_s);
        people.post();
    }
    EXPECT_FALSE(productionIndexFlag(table)) << "a change makes the index file stale";

    buildCompoundIndex(folder(), u"people.dbf"_s, tags());
    EXPECT_TRUE(productionIndexFlag(table)) << "FoxPro readers take it for the .cdx";
    buildProductionIndex(folder(), u"people.dbf"_s, tags());
    EXPECT_EQ(removeIndexFiles(folder(), u"*.CDX"_s), 1);
    EXPECT_TRUE(productionIndexFlag(table)) << "the .mdx is still there";
    EXPECT_EQ(removeIndexFiles(folder(), u"*.mdx"_s), 1);
    EXPECT_FALSE(productionIndexFlag(table));
    DbfTable people;
    people.open(folder(), u"people.dbf"_s);
    EXPECT_TRUE(people.indexFileMissing());
}

} // namespace
} // namespace index_files_test
