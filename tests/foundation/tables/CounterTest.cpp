#include "tests/support/tables/TablesFixture.h"
#include "tests/support/TestSupport.h"

#include "platform/dbf/DbfTable.h"
#include "foundation/tables/Counter.h"
#include "foundation/tables/TableCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn::test::counter_test {
namespace {

class CounterTest : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
    }
};

TEST_F(CounterTest, EachKindCountsFromOne)
{
    const Counter counter(basePath());
    for (const QString& kind : {u"num"_s, u"num_szv4"_s, u"num_Spv"_s, u"NUM_RSV2"_s}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(counter.next(kind), 1);
        EXPECT_EQ(counter.next(kind), 2);
        EXPECT_EQ(counter.next(kind), 3);
    }
    EXPECT_EQ(counter.next(u"num_spv"_s), 4) << "names are matched without regard to case";

    DbfTable num;
    num.open(basePath(), u"num.dbf"_s);
    EXPECT_EQ(num.recordCount(), 1) << "the first number created the one row";
    EXPECT_EQ(num.value(u"num_szv4").toLongLong(), 3);
    EXPECT_EQ(num.value(u"num_adv2").toLongLong(), 0);
}

TEST_F(CounterTest, ContinuesFromTheStoredValue)
{
    {
        DbfTable num;
        num.open(basePath(), u"num.dbf"_s);
        num.append();
        num.setValue(u"num", 41);
        num.post();
    }
    EXPECT_EQ(Counter(basePath()).next(u"num"_s), 42);
}

// The first number creates the row; when the disk cannot take it, no number is issued and
// the next try begins from 1 again.
TEST_F(CounterTest, ANumberThatCannotBeWrittenIsNotIssued)
{
    const Counter counter(basePath());
    {
        const FileSizeLimit full(QFileInfo(QDir(basePath()).filePath(u"num.dbf"_s)).size());
        EXPECT_THROW(counter.next(u"num"_s), DbfError);
    }
    DbfTable num;
    num.open(basePath(), u"num.dbf"_s);
    EXPECT_EQ(num.recordCount(), 0);
    EXPECT_EQ(counter.next(u"num"_s), 1);
}

// A counter left behind the numbers in use (by a stop of an earlier version) is never trusted:
// a run's first person number comes after the highest questionnaire or list number, wherever
// the list holds it, and a counter ahead stays ahead.
TEST_F(CounterTest, PersonNumbersStartPastTheHighestNumberInUse)
{
    struct Case {
        std::optional<qint64> stored; // none: num.dbf without its row
        QList<qint64> questionnaires;
        QList<qint64> list;
        qint64 first;
    };
    const Case cases[] = {
        {3, {7, 2}, {2, 5}, 8},
        {10, {7}, {7}, 11},
        {std::nullopt, {}, {6}, 7},
        {std::nullopt, {}, {}, 1},
        {0, {4, 9, 1}, {1, 4}, 10},
        {5, {3}, {2, 14, 6}, 15},
        {std::nullopt, {}, {9, 4}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const auto fill = [this](const QString& table, const QList<qint64>& numbers) {
            DbfTable t;
            t.open(basePath(), table);
            t.zap();
            for (const qint64 number : numbers) {
                t.append();
                t.setValue(u"num", number);
                t.post();
            }
        };
        fill(u"anket.dbf"_s, c.questionnaires);
        fill(u"spisok.dbf"_s, c.list);
        fill(u"num.dbf"_s, c.stored ? QList<qint64>{*c.stored} : QList<qint64>{});

        DbfTable num;
        num.open(basePath(), u"num.dbf"_s);
        PersonNumbers numbers(basePath());
        EXPECT_EQ(numbers.next(num), c.first);
        EXPECT_EQ(numbers.next(num), c.first + 1);
        EXPECT_EQ(num.value(u"num").toLongLong(), c.first + 1);
    }
}

TEST_F(CounterTest, TheStartRaisesAPersonCounterBehindOnlyOnce)
{
    for (const QString& table : {u"anket.dbf"_s, u"num.dbf"_s}) {
        DbfTable t;
        t.open(basePath(), table);
        t.append();
        t.setValue(u"num", table == u"num.dbf"_s ? 3 : 12);
        t.post();
    }
    EXPECT_EQ(highestPersonNumber(basePath()), 12);
    EXPECT_TRUE(raisePersonCounter(basePath()));
    EXPECT_FALSE(raisePersonCounter(basePath()));
    EXPECT_EQ(Counter(basePath()).next(u"num"_s), 13);
}

// The start too looks past the list's last row: a higher number may sit above it with no
// questionnaire.
TEST_F(CounterTest, TheStartRaisesAPersonCounterBehindAListRowNotTheLast)
{
    const auto add = [this](const QString& table, qint64 number) {
        DbfTable t;
        t.open(basePath(), table);
        t.append();
        t.setValue(u"num", number);
        t.post();
    };
    add(u"num.dbf"_s, 3);
    add(u"anket.dbf"_s, 12);
    add(u"spisok.dbf"_s, 20);
    add(u"spisok.dbf"_s, 12);
    EXPECT_EQ(highestPersonNumber(basePath()), 20);
    EXPECT_TRUE(raisePersonCounter(basePath()));
    EXPECT_EQ(Counter(basePath()).next(u"num"_s), 21);
}

TEST_F(CounterTest, UnknownKindIsAnError)
{
    EXPECT_THROW(Counter(basePath()).next(u"num_szv9"_s), DbfError);
}

// Two windows: one holds the counter table open while the other takes numbers.
TEST_F(CounterTest, TwoWindowsNeverShareANumber)
{
    DbfTable heldOpen;
    heldOpen.open(basePath(), u"num.dbf"_s);
    const Counter first(basePath());
    const Counter second(basePath());
    QSet<qint64> issued;
    for (int i = 0; i < 20; ++i) {
        issued.insert(first.next(u"num_szv6"_s));
        issued.insert(second.next(u"num_szv6"_s));
    }
    EXPECT_EQ(issued.size(), 40);
    heldOpen.first();
    EXPECT_EQ(heldOpen.value(u"num_szv6").toLongLong(), 40) << "the open cursor sees the last number";
}

// Two programs on one base, taking numbers at the same time: this one with a counter that opens
// the table for each number, then with the table kept open, as an import run keeps it.
TEST_F(CounterTest, TwoProcessesNeverShareANumber)
{
    constexpr int kEach = 100;
    DbfTable held;
    held.open(basePath(), u"num.dbf"_s);
    const Counter counter(basePath());
    const std::function<qint64()> takers[] = {[&counter] { return counter.next(u"num"_s); },
                                              [&held] { return Counter::next(held, u"num"_s); }};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const QString childOut = QDir(root()).filePath(u"child%1.txt"_s.arg(pass));
        QProcess other;
        other.start(QStringLiteral(VORN_COUNTER_WRITER),
                    {basePath(), u"num"_s, QString::number(kEach), childOut});
        ASSERT_TRUE(other.waitForStarted());
        QSet<qint64> issued;
        for (int i = 0; i < kEach; ++i)
            issued.insert(takers[pass]());
        ASSERT_TRUE(other.waitForFinished(60000));

        QFile in(childOut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray written = in.readAll();
        ASSERT_EQ(other.exitCode(), 0) << written.toStdString();
        for (const QByteArray& line : written.split('\n')) {
            if (!line.isEmpty())
                issued.insert(line.toLongLong());
        }
        EXPECT_EQ(issued.size(), 2 * kEach);
        EXPECT_EQ(*std::max_element(issued.cbegin(), issued.cend()), 2 * kEach * (pass + 1));
    }
    EXPECT_EQ(Counter(basePath()).next(u"num"_s), 4 * kEach + 1);
}

} // namespace
} // namespace vorn::test::counter_test
