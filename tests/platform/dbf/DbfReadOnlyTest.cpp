// A cursor opened for reading alone, as the imports open outside files.

#include "DbfFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::dbf_read_only_test {
namespace {

// The name goes into SCOPED_TRACE, so a failure inside the shared loop tells which write it was.
struct Write {
    const char* name;
    std::function<void(DbfTable&)> run;
};

// The whole lambda sits inside EXPECT_THROW, so an entry passes whichever of its steps refuses.
// BulkAppend and lockedUpdate still carry a full write of 99, which would show in the file's bytes
// if no step refused.
const QList<Write> kWrites = {
    {"append", [](DbfTable& t) { t.append(); }},
    {"edit", [](DbfTable& t) { t.edit(); }},
    {"remove", [](DbfTable& t) { t.remove(); }},
    {"WriteHold", [](DbfTable& t) { DbfTable::WriteHold hold(t); }},
    {"BulkAppend",
     [](DbfTable& t) {
         DbfTable::BulkAppend load(t);
         load.newRow();
         load.setValue(0, 99);
         load.commit();
     }},
    {"lockedUpdate", [](DbfTable& t) { t.lockedUpdate([&] { t.edit(); t.setValue(0, 99); t.post(); }); }},
    {"zap", [](DbfTable& t) { t.zap(); }},
    {"addIndex", [](DbfTable& t) { t.addIndex(u"num"_s, u"num"_s); }},
};

class DbfReadOnly : public DbfFixture {
protected:
    void SetUp() override
    {
        DbfTable::create(folder(), u"persons.dbf"_s, personFields());
        DbfTable table;
        table.open(folder(), u"persons.dbf"_s);
        appendRows(table, {{1, 10, u"112-233-445 95"_s, u"ИВАНОВ"_s}, {2, 20, QString(), u"ПЕТРОВ"_s}});
    }

    // Every write through the cursor is refused and leaves the file as it was; the cursor
    // still reads its rows.
    void expectRefused(DbfTable& reader)
    {
        const QByteArray before = bytesOf(u"persons.dbf"_s);
        for (const Write& write : kWrites) {
            SCOPED_TRACE(write.name);
            // Edit and remove need a row under the cursor: with none they throw a DbfError for
            // that reason, and EXPECT_THROW checks the type alone.
            reader.first();
            EXPECT_THROW(write.run(reader), DbfError);
            EXPECT_EQ(bytesOf(u"persons.dbf"_s), before);
            // A refused write must not leave an edit open, or the next move of the cursor would
            // try to post it.
            EXPECT_EQ(reader.state(), DbfTable::State::Browse);
        }
        EXPECT_EQ(column(reader, u"family"_s), QVariantList({u"ИВАНОВ"_s, u"ПЕТРОВ"_s}));
        EXPECT_EQ(reader.recordCount(), 2);
    }
};

TEST_F(DbfReadOnly, RefusesEveryWrite)
{
    DbfTable reader;
    reader.open(folder(), u"persons.dbf"_s, DbfTable::Access::ReadOnly);
    expectRefused(reader);
}

TEST_F(DbfReadOnly, RefusesEveryWriteWhileTheProgramWritesTheFileThroughAnotherCursor)
{
    // The writable cursor stays open throughout, so refusal has to go by the reader's own access
    // and not by how the program holds the file.
    DbfTable writer;
    writer.open(folder(), u"persons.dbf"_s);
    DbfTable reader;
    reader.open(folder(), u"persons.dbf"_s, DbfTable::Access::ReadOnly);
    expectRefused(reader);

    // The other cursor still writes, and the reader sees it.
    appendRows(writer, {{3, 30, QString(), u"СИДОРОВ"_s}});
    // The reader was opened before the third row existed and is not reopened.
    EXPECT_EQ(column(reader, u"family"_s), QVariantList({u"ИВАНОВ"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s}));
}

} // namespace
} // namespace vorn::test::dbf_read_only_test
