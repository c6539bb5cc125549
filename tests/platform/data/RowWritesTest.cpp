/*
 * Checks that RowWrites commits changes to several datasets together or leaves them as they were.
 * One dataset is a real table in a temporary folder, the other lives in memory and can be told to
 * refuse its posts, which makes a commit fail after the table's rows were written. Cases register
 * rows with edit, append or remove, set values on the datasets themselves, then commit. The
 * table's rows are read back through a separate table object, so pending edits do not show in
 * them.
 */
#include "platform/data/DbfDataset.h"
#include "platform/data/MemDataset.h"
#include "platform/data/RowWrites.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace row_writes_test {
namespace {

// A dataset whose posts fail while asked to, as a table held by another program does.
class RefusingDataset : public MemDataset {
public:
    using MemDataset::MemDataset;
    // Set before commit: the throw comes ahead of the base post, so the row is still being edited
    // when the error reaches RowWrites.
    bool refuse = false;
    void post() override
    {
        if (refuse)
            throw DatasetError(u"Таблица spisok.dbf:\rтаблица открыта монопольно другой программой"_s,
                               DatasetError::Kind::Locked);
        MemDataset::post();
    }
};

class RowWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widths matter to the cases: inn takes exactly the 12 digits written below, and num
        // holds 10, so 123456789012 cannot fit.
        DbfTable::create(m_dir.path(), u"anket"_s, {{u"num"_s, 'N', 10, 0}, {u"inn"_s, 'C', 12, 0}, {u"d_zapol"_s, 'D', 8, 0}});
        DbfTable table;
        table.open(m_dir.path(), u"anket"_s);
        for (const int num : {1, 2}) {
            table.append();
            table.setValue(0, num);
            table.setValue(1, u"77010000000%1"_s.arg(num));
            table.setValue(2, QDate(2010, 1, num));
            table.post();
        }
        anket.open(m_dir.path(), u"anket"_s);
        spisok.reset({{u"num"_s, FieldType::Integer, 10, 0, {}}, {u"family"_s, FieldType::String, 35, 0, {}}},
                     {{1, u"ИВАНОВ"_s}, {2, u"ПЕТРОВ"_s}});
    }

    // The rows as the file holds them.
    QStringList stored()
    {
        DbfTable table;
        table.open(m_dir.path(), u"anket"_s);
        QStringList rows;
        // A blank date turns into an empty string, so a row with num alone reads as "3" followed
        // by two spaces.
        for (table.first(); !table.eof(); table.next())
            rows << u"%1 %2 %3"_s.arg(table.value(0).toInt()).arg(table.value(1).toString(), table.value(2).toDate().toString(Qt::ISODate));
        return rows;
    }

    QTemporaryDir m_dir;
    DbfDataset anket;
    RefusingDataset spisok;
    const QStringList m_before = {u"1 770100000001 2010-01-01"_s, u"2 770100000002 2010-01-02"_s};
};

TEST_F(RowWritesTest, CommitPostsEveryRowInOrder)
{
    anket.next();
    spisok.next();
    RowWrites writes;
    writes.edit(anket);
    anket.setValue(u"inn"_s, u"500000000002"_s);
    writes.edit(spisok);
    spisok.setValue(u"family"_s, u"ПЕТРОВА"_s);
    writes.commit();
    EXPECT_EQ(stored().value(1), u"2 500000000002 2010-01-02"_s);
    EXPECT_EQ(spisok.asString(u"family"_s), u"ПЕТРОВА"_s);
    EXPECT_EQ(spisok.state(), Dataset::State::Browse);
}

TEST_F(RowWritesTest, AFailedPostPutsBackTheRowsWrittenBeforeIt)
{
    struct Case {
        const char* what;
        bool appendAnket;
    };
    for (const Case c : {Case{"a changed row gets its values back", false}, Case{"an appended row goes", true}}) {
        SCOPED_TRACE(c.what);
        // Both passes start on row 2, and the second relies on the first having restored it.
        anket.last();
        spisok.last();
        spisok.refuse = true;
        {
            // The block ends the object's life before the checks, so they cover what its
            // destructor does as well as commit.
            RowWrites writes;
            if (c.appendAnket) {
                writes.append(anket);
                anket.setValue(u"num"_s, 3);
            } else {
                writes.edit(anket);
                anket.setValue(u"inn"_s, u"500000000002"_s);
                anket.setValue(u"d_zapol"_s, QDate());
            }
            writes.edit(spisok);
            spisok.setValue(u"family"_s, u"ПЕТРОВА"_s);
            try {
                writes.commit();
                ADD_FAILURE() << "the refused post went through";
            } catch (const DatasetError& error) {
                // The caller gets the error of the refused post itself, even though an earlier row
                // had to be put back.
                EXPECT_EQ(error.kind(), DatasetError::Kind::Locked);
            }
        }
        EXPECT_EQ(stored(), m_before);
        EXPECT_EQ(anket.state(), Dataset::State::Browse);
        EXPECT_EQ(anket.asInteger(u"num"_s), 2) << "the cursor is back on its row";
        EXPECT_EQ(spisok.state(), Dataset::State::Browse);
        EXPECT_EQ(spisok.asString(u"family"_s), u"ПЕТРОВ"_s);
    }
}

TEST_F(RowWritesTest, AWriterThatThrowsBeforeCommitLeavesNothing)
{
    try {
        RowWrites writes;
        // This append is still unposted when the error comes, so it must be discarded: the memory
        // dataset counts 2 rows at the end.
        writes.append(spisok);
        spisok.setValue(u"num"_s, 3);
        writes.edit(anket);
        anket.setValue(u"inn"_s, u"999999999999"_s);
        anket.setValue(u"num"_s, 123456789012LL); // wider than its field: refused
        writes.commit();
        ADD_FAILURE() << "a number wider than its field was taken";
    } catch (const DatasetError&) {
    }
    EXPECT_EQ(stored(), m_before);
    EXPECT_EQ(anket.state(), Dataset::State::Browse);
    EXPECT_EQ(spisok.recordCount(), 2);
}

TEST_F(RowWritesTest, RowsAreDeletedInTheirTurnAndComeBackWhenALaterPostFails)
{
    {
        RowWrites writes;
        writes.remove(anket); // the first row
        // Removal is only noted until the commit, so the row is still there and next() steps from
        // row 1 to row 2.
        anket.next();
        writes.remove(anket);
        writes.edit(spisok);
        spisok.setValue(u"family"_s, u"ИВАНОВА"_s);
        EXPECT_EQ(stored(), m_before) << "nothing goes before the commit";
        spisok.refuse = true;
        EXPECT_THROW(writes.commit(), DatasetError);
    }
    // Restored rows are appended anew, so their order in the file may differ from before; sorting
    // leaves only the values to compare.
    QStringList back = stored();
    back.sort();
    EXPECT_EQ(back, m_before) << "both rows appended again with their values";
    EXPECT_EQ(spisok.asString(u"family"_s), u"ИВАНОВ"_s);

    spisok.refuse = false;
    anket.first();
    RowWrites writes;
    writes.remove(anket);
    writes.edit(spisok);
    spisok.setValue(u"family"_s, u"ИВАНОВА"_s);
    writes.commit();
    // Only the count is checked, since after the restore above the first row may be either of the
    // two.
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(spisok.asString(u"family"_s), u"ИВАНОВА"_s);
}

// Rows of one dataset posted as they are written (a document's child rows) go when a later
// post fails, and a commit does not post them again.
TEST_F(RowWritesTest, RowsPostedAtOnceGoWhenALaterPostFails)
{
    // The failing pass must come first: it leaves the file at m_before, while the passing one adds
    // rows 3 and 4 for good.
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "a later post fails" : "all posted");
        spisok.refuse = fail;
        {
            RowWrites writes;
            for (const int num : {3, 4}) {
                writes.append(anket);
                anket.setValue(u"num"_s, num);
                // Posts the open row at once, so the same dataset can take the next append before
                // the commit.
                writes.postBegun();
            }
            writes.edit(spisok);
            spisok.setValue(u"family"_s, u"ПЕТРОВА"_s);
            try {
                writes.commit();
                EXPECT_FALSE(fail) << "the refused post went through";
            } catch (const DatasetError&) {
                EXPECT_TRUE(fail);
            }
        }
        if (fail)
            EXPECT_EQ(stored(), m_before);
        else
            EXPECT_EQ(stored(), (QStringList{m_before[0], m_before[1], u"3  "_s, u"4  "_s}));
    }
}

} // namespace
} // namespace row_writes_test
