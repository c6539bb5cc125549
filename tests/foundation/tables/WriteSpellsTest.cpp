// Spells of held writes over several tables reach the disk in write order, and a table that
// cannot be written keeps the later ones off the disk too.
#include "tests/support/tables/TablesFixture.h"

#include "foundation/tables/Counter.h"
#include "foundation/tables/TableCheck.h"
#include "foundation/tables/WriteSpells.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfSteps.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn::test::write_spells_test {
namespace {

class WriteSpellsTest : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
        for (auto [table, name] : {std::pair{&list, u"spisok.dbf"_s}, {&periods, u"szv6s.dbf"_s},
                                   {&form, u"szv6.dbf"_s}, {&questionnaires, u"anket.dbf"_s},
                                   {&numbers, u"num.dbf"_s}})
            table->open(basePath(), name);
    }
    void TearDown() override { setDbfStepHook({}); }

    // A person with a form of one period, written as an import writes them: the list row
    // first, the counter drawn in between.
    void writePerson(WriteSpells& spells)
    {
        spells.hold();
        const qint64 num = Counter::next(numbers, u"num"_s);
        list.append();
        list.setValue(u"num", num);
        list.post();
        form.append();
        form.setValue(u"num", num);
        form.setValue(u"num_doc", Counter::next(numbers, u"num_szv6"_s));
        form.post();
        periods.append();
        periods.setValue(u"num_doc", form.value(u"num_doc"));
        periods.post();
        questionnaires.append();
        questionnaires.setValue(u"num", num);
        questionnaires.post();
    }

    QList<DbfTable*> all() { return {&list, &form, &periods, &questionnaires, &numbers}; }

    QByteArray bytesOf(const QString& table) const
    {
        QFile file(basePath() + u'/' + table);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    DbfTable list, form, periods, questionnaires, numbers;
};

TEST_F(WriteSpellsTest, TablesReachTheDiskCountersFirstAndTheListLast)
{
    QStringList written;
    setDbfStepHook([&](DbfStep step, const QString& path) {
        const QString table = QFileInfo(path).fileName();
        if (step == DbfStep::Write && (written.isEmpty() || written.last() != table))
            written << table;
        return true;
    });
    WriteSpells spells([this] { return all(); });
    writePerson(spells);
    writePerson(spells);
    spells.release();

    EXPECT_EQ(written, QStringList({u"num.dbf"_s, u"szv6s.dbf"_s, u"szv6.dbf"_s, u"anket.dbf"_s, u"spisok.dbf"_s}));
}

// The questionnaires cannot be written: the counter is on disk, the list row that would lead
// to a person without a questionnaire is not, and the failure is told.
TEST_F(WriteSpellsTest, ATableThatCannotBeWrittenKeepsTheLaterOnesOffTheDisk)
{
    const QByteArray list = bytesOf(u"spisok.dbf"_s);
    const QByteArray questionnaires = bytesOf(u"anket.dbf"_s);
    const QByteArray counters = bytesOf(u"num.dbf"_s);
    setDbfStepHook([](DbfStep step, const QString& path) {
        return step != DbfStep::Write || QFileInfo(path).fileName() != u"anket.dbf"_s;
    });
    {
        WriteSpells spells([this] { return all(); });
        writePerson(spells);
        EXPECT_THROW(spells.release(), DbfError);
    }
    setDbfStepHook({});
    EXPECT_NE(bytesOf(u"num.dbf"_s), counters);
    EXPECT_EQ(bytesOf(u"anket.dbf"_s), questionnaires);
    EXPECT_EQ(bytesOf(u"spisok.dbf"_s), list);
}

// The end of every spell is told, whether its rows were written or not, the last one's too
// when the spells are dropped with rows still held.
TEST_F(WriteSpellsTest, EverySpellsEndIsToldWithWhetherItsRowsWereWritten)
{
    QList<bool> ends;
    {
        WriteSpells spells([this] { return all(); }, [&ends](bool written) { ends << written; });
        writePerson(spells);
        spells.release();
        setDbfStepHook([](DbfStep step, const QString&) { return step != DbfStep::Write; });
        writePerson(spells);
        EXPECT_THROW(spells.release(), DbfError);
        setDbfStepHook({});
        writePerson(spells);
    }
    EXPECT_EQ(ends, QList<bool>({true, false, true}));
    EXPECT_EQ(list.recordCount(), 2);
}

} // namespace
} // namespace vorn::test::write_spells_test
