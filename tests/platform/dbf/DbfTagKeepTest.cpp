// Tags built once stay for the run: a table opened again while its file is as it was takes
// them back; a file changed since, or tags defined otherwise, build them again.
#include "WriterTableFixture.h"

#include <QThread>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_tag_keep_test {
namespace {

class DbfTagKeepTest : public WriterTableFixture
{
protected:
    void SetUp() override
    {
        WriterTableFixture::SetUp();
        DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}, {u"num"_s, u"num"_s}});
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, {{1, u"№1"_s}, {2, u"№2"_s}, {3, u"№3"_s}});
    }

    // The names in the order of the tag, how many tags were built to give them, and the
    // count of live rows in the table (which counts the deleted ones once).
    struct Opened
    {
        QVariantList names;
        quint64 built;
        qint64 live;
    };
    Opened open(DbfTable& table, const QString& tag = u"name"_s) const
    {
        const quint64 before = DbfTag::builds();
        table.open(folder(), kTable);
        const qint64 live = table.visibleCount();
        table.setIndexName(tag);
        const QVariantList names = column(table, u"name"_s);
        return {names, DbfTag::builds() - before, live};
    }
    Opened openAndClose(const QString& tag = u"name"_s) const
    {
        DbfTable table;
        return open(table, tag);
    }

    // Row 1's name as a program without the engine writes it: in place, the header untouched.
    void rewriteFirstName(const QByteArray& name) const
    {
        const QByteArray file = bytesOf(kTable);
        const int headerLength = quint8(file[8]) | quint8(file[9]) << 8;
        const int fd = ::open(stdPath(kTable).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const QByteArray padded = name.leftJustified(20, ' ');
        EXPECT_EQ(::pwrite(fd, padded.constData(), 20, headerLength + 1 + 10), 20);
        ::close(fd);
    }
};

QVariantList names(std::initializer_list<const char16_t*> list)
{
    QVariantList result;
    for (const char16_t* name : list)
        result.append(QString::fromUtf16(name));
    return result;
}

// The tags, and the count of live rows, come back as this program's writes left them.
TEST_F(DbfTagKeepTest, AnUnchangedTableTakesItsTagsBack)
{
    {
        DbfTable table;
        ASSERT_EQ(open(table).built, 1u);
        appendRows(table, {{4, u"№0"_s}});
        ASSERT_TRUE(table.findKey(u"№2"_s));
        table.remove();
        settle();
    }
    const Opened again = openAndClose();
    EXPECT_EQ(again.built, 0u);
    EXPECT_EQ(again.names, names({u"№0", u"№1", u"№3"}));
    EXPECT_EQ(again.live, 3);

    // Taken back, the tags are the open table's: its writes keep them right.
    DbfTable table;
    EXPECT_EQ(open(table).built, 0u);
    appendRows(table, {{5, u"№2"_s}});
    EXPECT_EQ(column(table, u"name"_s), names({u"№0", u"№1", u"№2", u"№3"}));
    ASSERT_TRUE(table.findKey(u"№3"_s));
    EXPECT_EQ(table.value(u"num"_s), 3);
}

// Tags that take longer to build than the file system's clock takes to tick are kept even
// when the table was written just before it was closed: a recount opens its forms again at once.
TEST_F(DbfTagKeepTest, ALargeTableWrittenJustBeforeClosingKeepsItsTags)
{
    constexpr int kRows = 60'000; // 20-byte keys: over a megabyte of tag
    {
        DbfTable table;
        table.open(folder(), kTable);
        const DbfTable::WriteHold hold(table);
        for (int row = 4; row <= kRows; ++row) {
            table.append();
            table.setValue(0, row);
            table.setValue(1, u"%1"_s.arg(row, 6, 10, QChar(u'0')));
            table.post();
        }
    }
    settle();
    {
        DbfTable table;
        ASSERT_EQ(open(table).built, 1u);
        ASSERT_TRUE(table.findKey(u"000004"_s));
        table.edit();
        table.setValue(1, u"№0"_s);
        table.post();
    } // closed within the tick of the write
    DbfTable table;
    const Opened again = open(table);
    EXPECT_EQ(again.built, 0u);
    EXPECT_EQ(again.live, kRows);
    EXPECT_EQ(again.names.mid(kRows - 4), names({u"№0", u"№1", u"№2", u"№3"}));
    EXPECT_EQ(again.names.first(), u"000005"_s);
}

// Whatever changed the file since the tags were kept, the table builds them again and finds
// the rows as they are now.
TEST_F(DbfTagKeepTest, AChangedTableBuildsItsTagsAgain)
{
    struct Case
    {
        const char* what;
        bool whileOpen; // the change comes while this program has the table open
        std::function<void()> change;
        QVariantList expected;
    };
    const QList<Case> cases = {
        {"another program appends rows", false,
         [&] { startWriter({u"append"_s, u"2"_s, u"7"_s})->finish(); },
         names({u"№1", u"№2", u"№3", u"№7", u"№8"})},
        {"another program edits a row (the change counter moves, the size stays)", false,
         [&] {
             const auto writer = startWriter({u"serve"_s});
             ASSERT_EQ(writer->ask(u"set 1 50"_s), u"ok"_s);
         },
         names({u"№2", u"№3", u"№50"})},
        {"a program without the engine rewrites a row in place", false, [&] { rewriteFirstName("\xB9" "9"); },
         names({u"№2", u"№3", u"№9"})},
        {"the same, while this program has the table open and writes it after", true,
         [&] { rewriteFirstName("\xB9" "9"); }, names({u"№2", u"№3", u"№5", u"№9"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // the table made anew
        settle();
        ASSERT_EQ(openAndClose().built, 1u);
        ASSERT_EQ(openAndClose().built, 0u); // kept while nothing changed
        {
            DbfTable table;
            if (c.whileOpen)
                open(table);
            c.change();
            if (c.whileOpen) {
                appendRows(table, {{5, u"№5"_s}});
                settle();
            }
        }
        const Opened again = openAndClose();
        EXPECT_EQ(again.built, 1u);
        EXPECT_EQ(again.names, c.expected);
        EXPECT_EQ(again.live, c.expected.size());
    }
}

// A tag defined otherwise since it was kept is built from its new definition; the others
// still come back.
TEST_F(DbfTagKeepTest, ATagDefinedOtherwiseIsBuiltAgain)
{
    {
        DbfTable table;
        table.open(folder(), kTable);
        appendRows(table, {{0, u"№9"_s}});
    }
    settle();
    {
        DbfTable table;
        ASSERT_EQ(open(table, u"num"_s).built, 1u);
        table.setIndexName(u"name"_s);
    }
    DbfTagCatalog::instance().define(folder(), kTable, {{u"name"_s, u"name"_s}, {u"num"_s, u"name+STR(num,3)"_s}});
    DbfTable table;
    EXPECT_EQ(open(table).built, 0u);
    const quint64 before = DbfTag::builds();
    table.setIndexName(u"num"_s);
    EXPECT_EQ(DbfTag::builds() - before, 1u);
    EXPECT_EQ(column(table, u"num"_s), (QVariantList{1, 2, 3, 0}));
}

} // namespace
} // namespace dbf_tag_keep_test
