/*
 * Checks a dataset that walks, seeks, ranges, filters and edits a DBF table on disk. For each test
 * the fixture creates the table in a fresh temporary folder, registers two index tags for it,
 * writes four rows, deletes one and opens the dataset. The tags go into a catalog shared by the
 * whole process, so teardown clears them. Some tests also open the table directly, to see what the
 * dataset has really written.
 */
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace dbf_dataset_test {
namespace {

// Periods of documents: num_doc, n_zap, us_tr, stavka, d_beg, flag; the second row is deleted.
class DbfDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable::create(m_dir.path(), u"szv6s"_s,
                         {{u"num_doc"_s, 'N', 9, 0}, {u"n_zap"_s, 'N', 2, 0}, {u"us_tr"_s, 'C', 10, 0},
                          {u"stavka"_s, 'N', 8, 2}, {u"d_beg"_s, 'D', 8, 0}, {u"flag"_s, 'L', 1, 0}});
        // STR pads each number to a fixed width, so the text keys sort as numbers do: 10/2 becomes
        // seven blanks, "10", a blank and "2", which stands before the key of 20/1.
        DbfTagCatalog::instance().define(m_dir.path(), u"szv6s.dbf"_s,
                                         {{u"num_nzap"_s, u"STR(num_doc,9)+STR(n_zap,2)"_s},
                                          {u"us_tr"_s, u"us_tr"_s}});
        DbfTable table;
        table.open(m_dir.path(), u"szv6s"_s);
        const QList<QVariantList> rows = {
            {20, 1, u"РКС"_s, 1.5, QDate(2010, 1, 1), true},
            {10, 9, u"X"_s, 0.0, QDate(), false},
            {10, 2, QString(), QVariant(), QDate(2010, 3, 1), false},
            {10, 1, u"МКС"_s, 2.25, QDate(2010, 2, 1), QVariant()},
        };
        for (const QVariantList& row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.setValue(i, row[i]);
            table.post();
        }
        // The second row, 10/9, is deleted, which leaves 20/1, 10/2 and 10/1 in file order. The
        // expected lists and counts in the tests rest on these three.
        table.first();
        table.next();
        table.remove();
        // The name is in upper case though the table was created in lower case, so opening must
        // not depend on the letter case.
        ds.open(m_dir.path(), u"SZV6S"_s);
    }
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    // Leaves the cursor at the end, so a test has to reposition before it reads a current row.
    QList<qint64> walk(const QString& field)
    {
        QList<qint64> values;
        for (ds.first(); !ds.eof(); ds.next())
            values << ds.asInteger(field);
        return values;
    }

    // Declared before the dataset so that it is destroyed after it: the folder is removed only
    // once ds is gone.
    QTemporaryDir m_dir;
    DbfDataset ds;
};

TEST_F(DbfDatasetTest, ShowsFieldsAndTheLiveRowsInPhysicalOrder)
{
    ASSERT_EQ(ds.fieldCount(), 6);
    // A numeric column without decimals becomes an integer field; stavka, with two decimals,
    // becomes a float.
    const FieldType types[] = {FieldType::Integer, FieldType::Integer, FieldType::String,
                               FieldType::Float, FieldType::Date, FieldType::Logical};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ds.fieldDef(i).type, types[i]) << i;
    EXPECT_EQ(ds.fieldDef(3).decimals, 2);

    EXPECT_EQ(walk(u"n_zap"_s), (QList<qint64>{1, 2, 1}));
    EXPECT_EQ(ds.recordCount(), 3);
    ds.first();
    ds.next();
    // Only live rows are numbered: 10/2 is third in the file but second here, because the deleted
    // row before it is not counted.
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.asString(u"us_tr"_s), QString());
    EXPECT_TRUE(ds.value(u"stavka"_s).isNull());  // blank number
    EXPECT_EQ(ds.asFloat(u"stavka"_s), 0.0);
    EXPECT_EQ(ds.asString(u"d_beg"_s), u"01.03.2010"_s);
    ds.next();
    EXPECT_EQ(ds.asString(u"us_tr"_s), u"МКС"_s);
    // The flag of this row was written from an empty QVariant and reads as false.
    EXPECT_FALSE(ds.asBool(u"flag"_s));
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3); // counting does not move the cursor off the end
    EXPECT_TRUE(ds.eof());
}

TEST_F(DbfDatasetTest, TagServesSeekAndRangeByFieldValues)
{
    ds.setIndexName(u"num_nzap"_s);
    EXPECT_EQ(walk(u"n_zap"_s), (QList<qint64>{1, 2, 1}));
    // n_zap reads 1, 2, 1 in file order as well as in tag order; it is num_doc that shows the tag
    // at work.
    EXPECT_EQ(walk(u"num_doc"_s), (QList<qint64>{10, 10, 20}));

    EXPECT_TRUE(ds.findKey({10, 2}));
    EXPECT_EQ(ds.asInteger(u"n_zap"_s), 2);
    EXPECT_FALSE(ds.findKey({10, 5}));
    EXPECT_EQ(ds.asInteger(u"n_zap"_s), 2); // stays
    EXPECT_TRUE(ds.findKey({20}));          // the first key that begins with it
    EXPECT_EQ(ds.asInteger(u"num_doc"_s), 20);
    EXPECT_TRUE(ds.findKey({10}));
    EXPECT_EQ(ds.asInteger(u"n_zap"_s), 1);
    // No key begins with 15, so the cursor lands on the next one above it, 20/1.
    EXPECT_TRUE(ds.findNearest({15}));
    EXPECT_EQ(ds.asInteger(u"num_doc"_s), 20);

    QSignalSpy scrolled(&ds, &Dataset::afterScroll);
    ds.setRange({10}, {10});
    EXPECT_GE(scrolled.count(), 1);
    EXPECT_EQ(walk(u"n_zap"_s), (QList<qint64>{1, 2}));
    // Both bounds are inclusive and compare the whole key, so 10/2 to 20/1 leaves out only 10/1.
    ds.setRange({10, 2}, {20, 1});
    EXPECT_EQ(walk(u"num_doc"_s), (QList<qint64>{10, 20}));
    ds.cancelRange();
    EXPECT_EQ(ds.recordCount(), 3);

    ds.setIndexName(u"us_tr"_s);
    EXPECT_TRUE(ds.findKey({u"МКС"_s})); // padded to its field
    EXPECT_EQ(ds.asInteger(u"num_doc"_s), 10);
    EXPECT_FALSE(ds.findKey({u"МК"_s}));

    // A value of the wrong kind is refused, never taken as a key that finds nothing.
    ds.setIndexName(u"num_nzap"_s);
    // The first value is a text for a numeric part of the key, the second has three values for a
    // tag of two parts.
    for (const QVariantList& wrong : {QVariantList{u"10"_s}, QVariantList{10, 2, 3}}) {
        try {
            ds.setRange(wrong, wrong);
            ADD_FAILURE() << wrong.size();
        } catch (const DatasetError& error) {
            EXPECT_EQ(error.kind(), DatasetError::Kind::BadValue);
            EXPECT_TRUE(error.message().contains(u"szv6s"_s, Qt::CaseInsensitive)) << error.what();
        }
    }
    EXPECT_EQ(ds.recordCount(), 3); // no range was set
}

TEST_F(DbfDatasetTest, FilterAndEditingGoThroughTheTable)
{
    ds.setFilter([](const Dataset& row) { return row.asInteger(u"num_doc"_s) == 10; });
    ds.setFiltered(true);
    // With no tag set the rows keep file order, so 10/2 comes before 10/1.
    EXPECT_EQ(walk(u"n_zap"_s), (QList<qint64>{2, 1}));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 3);

    QSignalSpy posted(&ds, &Dataset::afterPost);
    ds.append();
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    ds.setValue(u"num_doc"_s, 30);
    ds.setValue(u"us_tr"_s, u"РКС"_s);
    ds.post();
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(ds.recordCount(), 4);

    // A second table object on the same file finds the new row last, so post has written it to the
    // table and not just kept it in the dataset.
    DbfTable other;
    other.open(m_dir.path(), u"szv6s"_s);
    other.last();
    EXPECT_EQ(other.value(u"num_doc"_s).toLongLong(), 30);

    EXPECT_THROW(ds.setValue(u"num_doc"_s, 1), DatasetError); // not editing
    ds.edit();
    EXPECT_THROW(ds.setValue(u"n_zap"_s, 12345), DatasetError); // does not fit
    ds.cancel();
    ds.first();
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_THROW(ds.open(m_dir.path(), u"nosuch"_s), DatasetError);
}

} // namespace
} // namespace dbf_dataset_test
