// One table written by several programs at once, and by a program on a full disk.
#include "WriterTableFixture.h"
#include "platform/dbf/IndexFiles.h"
#include "tests/support/TestSupport.h"

#include <QSet>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_sharing_test {
namespace {

using DbfSharingTest = WriterTableFixture;

QSet<qint64> range(qint64 first, qint64 count)
{
    const QList<qint64> all = WriterTableFixture::numbers(first, count);
    return {all.begin(), all.end()};
}

// Each write counts from the count on disk under the write lock, so neither program writes a
// row over the other's nor a count that forgets the other's rows.
TEST_F(DbfSharingTest, ProgramsWritingOneTableTogetherLoseNoRow)
{
    constexpr int kEach = 20'000;
    {
        const auto first = startWriter({u"append"_s, QString::number(kEach), u"1"_s});
        const auto second = startWriter({u"append"_s, QString::number(kEach), u"1000001"_s});
        first->finish();
        second->finish();
    }
    QList<qint64> written = nums();
    EXPECT_EQ(written.size(), 2 * kEach);
    EXPECT_EQ(QSet<qint64>(written.begin(), written.end()), range(1, kEach) + range(1000001, kEach));

    // One program rewrites a row while another appends: the count stays the appender's.
    {
        const auto editor = startWriter({u"edit"_s, QString::number(kEach)});
        const auto appender = startWriter({u"append"_s, QString::number(kEach), u"2000001"_s});
        editor->finish();
        appender->finish();
    }
    written = nums();
    EXPECT_EQ(written.size(), 3 * kEach);
    EXPECT_EQ(written.first(), kEach - 1);
}

// This program's tags take in the rows another program appended or changed once it writes
// again; its own rows go after theirs.
TEST_F(DbfSharingTest, AnotherProgramsRowsReachThisProgramsTags)
{
    DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}});
    DbfTable table;
    table.open(folder(), kTable);
    table.setIndexName(u"name"_s);
    appendRows(table, {{5, u"№5"_s}});

    const auto writer = startWriter({u"serve"_s});
    ASSERT_EQ(writer->ask(u"append 7"_s), u"ok"_s);
    ASSERT_EQ(writer->ask(u"append 3"_s), u"ok"_s);
    appendRows(table, {{6, u"№6"_s}});
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{3, 5, 6, 7}));
    EXPECT_EQ(table.recordCount(), 4);
    ASSERT_TRUE(table.findKey(u"№7"_s));
    EXPECT_EQ(table.recNo(), 2);

    // Changed and deleted in place there: this program's next write takes that in too.
    ASSERT_EQ(writer->ask(u"set 2 1"_s), u"ok"_s);
    ASSERT_EQ(writer->ask(u"delete 3"_s), u"ok"_s);
    appendRows(table, {{8, u"№8"_s}});
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 5, 6, 8}));

    // A row that program deleted is no longer edited here; the edit is refused and dropped.
    table.first();
    ASSERT_EQ(table.value(u"num"_s), 1);
    table.edit();
    table.setValue(u"num"_s, 11);
    ASSERT_EQ(writer->ask(u"delete 2"_s), u"ok"_s);
    try {
        table.post();
        FAIL() << "posted over a deleted row";
    } catch (const DbfError& e) {
        EXPECT_EQ(e.kind(), DbfError::Kind::RowGone);
    }
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    writer->finish();
    EXPECT_EQ(nums(), (QList<qint64>{5, 6, 8}));
}

// The header is read whole and the size after it, so a table that grows while it is opened is
// never taken for one whose header counts more rows than the file holds.
TEST_F(DbfSharingTest, OpeningWhileAnotherProgramAppendsSucceeds)
{
    const auto writer = startWriter({u"append"_s, u"40000"_s, u"1"_s});
    int opened = 0;
    QStringList failures;
    while (writer->isRunning() || opened == 0) {
        try {
            DbfTable table;
            table.open(folder(), kTable);
            table.last();
            ++opened;
        } catch (const DbfError& e) {
            failures << e.message();
        }
    }
    writer->finish();
    EXPECT_EQ(failures, QStringList());
    EXPECT_GT(opened, 10);
}

// A write that meets a full disk says so, and leaves the table as it was.
TEST_F(DbfSharingTest, AFullDiskIsReportedAsSuchAndKeepsTheTable)
{
    {
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}});
    }
    const QByteArray before = bytesOf(kTable);
    const QString failure = withFileSizeLimit(before.size() + 10, [&] {
        DbfTable table;
        table.open(folder(), kTable);
        try {
            appendRows(table, {{3, u"№3"_s}});
        } catch (const DbfError& e) {
            return QString::number(int(e.kind())) + u' ' + e.problem();
        }
        return u"appended"_s;
    });
    EXPECT_EQ(failure, u"%1 запись в файл не удалась: Недостаточно места на диске"_s.arg(int(DbfError::Kind::Io)));
    EXPECT_EQ(bytesOf(kTable), before);
}

// Index files, new tables and copies are written whole or not at all: a full disk fails them with
// the cause, and the old file stays. (Written small enough to wait for the final flush.)
TEST_F(DbfSharingTest, AFullDiskFailsIndexFilesNewTablesAndCopiesAndKeepsTheOldFiles)
{
    IndexTagKeys tag{u"name"_s, u"name"_s, 'C', 10, {}};
    for (quint32 recno = 1; recno <= 100; ++recno)
        tag.entries.append({QByteArray::number(recno).leftJustified(10), 0, recno});
    const auto failureOf = [&](const std::function<void()>& write) {
        return withFileSizeLimit(1024, [&] {
            try {
                write();
            } catch (const DbfError& e) {
                return e.problem();
            }
            return u"written"_s;
        });
    };
    writeBytes(u"spisok.mdx"_s, "old");
    writeBytes(u"street.cdx"_s, "old");
    EXPECT_EQ(failureOf([&] { writeMdxFile(pathOf(u"spisok.mdx"_s), u"spisok"_s, {tag}); }),
              u"индексный файл не записывается: Недостаточно места на диске"_s);
    EXPECT_EQ(failureOf([&] { writeCdxFile(pathOf(u"street.cdx"_s), {tag}); }),
              u"индексный файл не записывается: Недостаточно места на диске"_s);
    EXPECT_EQ(bytesOf(u"spisok.mdx"_s), "old");
    EXPECT_EQ(bytesOf(u"street.cdx"_s), "old");

    const QByteArray table = bytesOf(kTable);
    QList<DbfField> wide;
    for (int i = 0; i < 60; ++i)
        wide.append({u"f%1"_s.arg(i), 'C', 10, 0});
    EXPECT_EQ(failureOf([&] { DbfTable::create(folder(), kTable, wide); }),
              u"файл не создаётся: Недостаточно места на диске"_s);
    EXPECT_EQ(bytesOf(kTable), table);

    // A table copied from its template.
    DbfTable::create(folder(), u"template.dbf"_s, wide);
    EXPECT_EQ(withFileSizeLimit(1024, [&] {
                  return DbfTable::copyFile(pathOf(u"template.dbf"_s), pathOf(kTable)) ? u"copied"_s : u"failed"_s;
              }),
              u"failed"_s);
    EXPECT_EQ(bytesOf(kTable), table);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no cut file is left beside";
}

} // namespace
} // namespace dbf_sharing_test
