// The table layer's steps on the disk as a test stops or disturbs them: a write refused as on
// a full disk, and the file replaced by another program between opening and locking.
#include "DbfFixture.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfSteps.h"

#include <cstdio>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_steps_test {
namespace {

class DbfStepsTest : public DbfFixture
{
protected:
    void SetUp() override
    {
        DbfTable::create(folder(), u"t.dbf"_s, {{u"num"_s, 'N', 10, 0}});
        DbfTable t;
        t.open(folder(), u"t.dbf"_s);
        appendRows(t, {{1}, {2}});
    }
    void TearDown() override
    {
        setDbfStepHook({});
        DbfFixture::TearDown();
    }

    QVariantList nums() const
    {
        DbfTable t;
        t.open(folder(), u"t.dbf"_s);
        return column(t, u"num"_s);
    }
};

// A write the disk refuses fails the append and leaves the file as it was.
TEST_F(DbfStepsTest, ARefusedWriteFailsTheAppendAndLeavesTheFile)
{
    const QByteArray before = bytesOf(u"t.dbf"_s);
    DbfTable t;
    t.open(folder(), u"t.dbf"_s);
    setDbfStepHook([](DbfStep step, const QString&) { return step != DbfStep::Write; });

    t.append();
    t.setValue(u"num", 3);
    EXPECT_THROW(t.post(), DbfError);
    t.cancel();
    t.close();

    setDbfStepHook({});
    EXPECT_EQ(bytesOf(u"t.dbf"_s), before);
}

// Another program packs the table (a new file on the path) after this one opened it and
// before it took its lock: the rows appended then reach the file on the path, not the one
// that was unlinked.
TEST_F(DbfStepsTest, AFileReplacedBetweenOpeningAndLockingIsOpenedAgain)
{
    ASSERT_TRUE(QFile::copy(pathOf(u"t.dbf"_s), pathOf(u"packed.tmp"_s)));
    int swaps = 0;
    setDbfStepHook([&](DbfStep step, const QString& path) {
        if (step == DbfStep::Opened && swaps++ == 0) {
            EXPECT_EQ(::rename(QFile::encodeName(pathOf(u"packed.tmp"_s)).constData(), QFile::encodeName(path).constData()), 0);
        }
        return true;
    });

    DbfTable t;
    t.open(folder(), u"t.dbf"_s);
    appendRows(t, {{3}, {4}});
    t.close();

    setDbfStepHook({});
    EXPECT_EQ(swaps, 2) << "opened again after the swap";
    EXPECT_EQ(nums(), (QVariantList{1, 2, 3, 4}));
}

} // namespace
} // namespace dbf_steps_test
