// The log of a load that writes in spells tells only of rows that reached the disk.
#include "import/LoggedSpells.h"

#include "foundation/tables/Counter.h"
#include "import/ImportLog.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfSteps.h"
#include "tests/import/ImportFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::logged_spells_test {
namespace {

class LoggedSpellsTest : public LoaderFixture {
protected:
    void TearDown() override { setDbfStepHook({}); }

    // A number drawn in the spell, with a line about it.
    void drawNumber(LoggedSpells& spells, const QString& line)
    {
        log.append(line, u"взят номер"_s);
        spells.hold();
        Counter::next(numbers, u"num"_s);
    }

    DbfTable numbers;
};

// A spell written gives its lines to the log in order; one that cannot be written withdraws
// them; what is logged after the last spell goes in when the spells end.
TEST_F(LoggedSpellsTest, ASpellsLinesWaitForItsRowsAndGoWithThem)
{
    numbers.open(base.databasePath(), u"num.dbf"_s);
    const QString before = counter();
    {
        LoggedSpells spells(log, [this] { return QList<DbfTable*>{&numbers}; });
        drawNumber(spells, u"1"_s);
        EXPECT_EQ(log.lines(), QStringList()) << "held with the number";
        spells.release();
        EXPECT_EQ(log.lines(), QStringList{u"1|взят номер"_s});

        drawNumber(spells, u"2"_s);
        setDbfStepHook([](DbfStep step, const QString&) { return step != DbfStep::Write; });
        EXPECT_THROW(spells.release(), DbfError);
        setDbfStepHook({});
        log.append(u"3"_s, u"после"_s);
        EXPECT_EQ(log.lines(), QStringList{u"1|взят номер"_s});
    }
    EXPECT_EQ(log.lines(), QStringList({u"1|взят номер"_s, u"3|после"_s}));
    numbers.close();
    EXPECT_EQ(counter().toLongLong(), before.toLongLong() + 1);
    log.append(u"4"_s, u"позже"_s);
    EXPECT_EQ(log.lines().size(), 3) << "no longer held";
}

} // namespace
} // namespace vorn::test::logged_spells_test
