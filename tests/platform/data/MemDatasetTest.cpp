/*
 * Checks a dataset held in memory: walking, typed reads, index order, seeks, ranges, filters,
 * editing, column lookup and bookmarks. Many of the tests start from the same four document rows,
 * and the others build a small set of their own. Walking a set leaves its cursor at the end, so a
 * test moves to a row before it reads one. The last test takes the comparison of single values by
 * itself, without a dataset.
 */
#include "platform/data/MemDataset.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vorn;

namespace mem_dataset_test {
namespace {

// Documents of persons: num, num_doc, family, summa, d_beg.
std::unique_ptr<MemDataset> documents()
{
    auto ds = std::make_unique<MemDataset>(QList<FieldDef>{
        {QStringLiteral("num"), FieldType::Integer, 9, 0, {}},
        {QStringLiteral("num_doc"), FieldType::Integer, 9, 0, {}},
        {QStringLiteral("family"), FieldType::String, 35, 0, {}},
        {QStringLiteral("summa"), FieldType::Float, 12, 2, {}},
        {QStringLiteral("d_beg"), FieldType::Date, 8, 0, {}},
    });
    // The rows are out of order by num, and person 1 has two of them, so index order, ranges and
    // filters each give a result that differs from the plain walk. The third row has no summa and
    // the second no date, for reading nulls.
    ds->setRows({
        {3, 30, QStringLiteral("Яковлев"), 10.5, QDate(2010, 1, 1)},
        {1, 10, QStringLiteral("Ёлкин"), 0.0, QDate()},
        {2, 20, QStringLiteral("Андреев"), QVariant(), QDate(2010, 2, 1)},
        {1, 11, QStringLiteral("Ёлкин"), 7.0, QDate(2010, 3, 1)},
    });
    return ds;
}

QList<qint64> column(MemDataset& ds, const QString& field)
{
    QList<qint64> values;
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.asInteger(field);
    return values;
}

TEST(MemDataset, EmptySetIsAtBothEnds)
{
    MemDataset ds({{QStringLiteral("a"), FieldType::String, 5, 0, {}}});
    ds.first();
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.isEmpty());
    ds.next();
    EXPECT_TRUE(ds.eof());
    // Reading a field while there is no current row gives a null value and does not throw.
    EXPECT_TRUE(ds.value(0).isNull());
}

TEST(MemDataset, WalksInInsertionOrderAndReadsTypedValues)
{
    auto ds = documents();
    EXPECT_EQ(column(*ds, QStringLiteral("num_doc")), (QList<qint64>{30, 10, 20, 11}));
    ds->first();
    // Field names are matched regardless of letter case.
    EXPECT_EQ(ds->asString(QStringLiteral("FAMILY")), QStringLiteral("Яковлев"));
    // The text has only the digits the number needs, not the two decimals declared for the field.
    EXPECT_EQ(ds->asString(QStringLiteral("summa")), QStringLiteral("10.5"));
    EXPECT_EQ(ds->asString(QStringLiteral("d_beg")), QStringLiteral("01.01.2010"));
    ds->next();
    EXPECT_EQ(ds->asString(QStringLiteral("d_beg")), QString());
    EXPECT_THROW(ds->value(QStringLiteral("nosuch")), DatasetError);
    ds->last();
    // Stepping past the last row raises eof but keeps that row's number, 4; stepping back from the
    // first raises bof and keeps 1.
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 4);
    ds->first();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->recNo(), 1);
}

TEST(MemDataset, IndexOrdersStablyAndServesSeekAndRange)
{
    auto ds = documents();
    ds->setIndexFields({QStringLiteral("num"), QStringLiteral("num_doc")});
    EXPECT_EQ(column(*ds, QStringLiteral("num_doc")), (QList<qint64>{10, 11, 20, 30}));

    // A key may give only the leading index fields: 2 alone finds 2/20.
    EXPECT_TRUE(ds->findKey({2}));
    EXPECT_EQ(ds->asInteger(QStringLiteral("num_doc")), 20);
    EXPECT_FALSE(ds->findKey({4}));
    EXPECT_EQ(ds->asInteger(QStringLiteral("num_doc")), 20); // a miss leaves the cursor
    EXPECT_TRUE(ds->findKey({1, 11}));
    EXPECT_EQ(ds->recNo(), 2);

    // Person 2 has no document from 25 up, so the nearest key is the next person's, 3/30.
    EXPECT_TRUE(ds->findNearest({2, 25}));
    EXPECT_EQ(ds->asInteger(QStringLiteral("num_doc")), 30);
    // Unlike a missed findKey, which stays where it was, this moves to the end when no key is as
    // great as the one asked for.
    EXPECT_FALSE(ds->findNearest({9}));
    EXPECT_TRUE(ds->eof());

    ds->setRange({1}, {1});
    EXPECT_EQ(column(*ds, QStringLiteral("num_doc")), (QList<qint64>{10, 11}));
    // Bounds on the first field alone take in whatever follows it, so 2 to 3 covers 2/20 and 3/30.
    ds->setRange({2}, {3});
    EXPECT_EQ(ds->recordCount(), 2);
    ds->cancelRange();
    EXPECT_EQ(ds->recordCount(), 4);
}

TEST(MemDataset, TextIndexFollowsWindows1251OrderWithYoAfterYe)
{
    auto ds = documents();
    ds->setIndexFields({QStringLiteral("family")});
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->asString(QStringLiteral("family"));
    // Ё stands after Е, not before А (0xA8 against 0xC0) as in the code page.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Андреев"), QStringLiteral("Ёлкин"),
                                  QStringLiteral("Ёлкин"), QStringLiteral("Яковлев")}));
}

TEST(MemDataset, FilterHidesRowsAndCanBeSwitchedOff)
{
    auto ds = documents();
    // Setting the condition does not apply it; that takes setFiltered, which can also lift it
    // again.
    ds->setFilter([](const Dataset& d) { return d.asInteger(QStringLiteral("num")) == 1; });
    EXPECT_EQ(ds->recordCount(), 4); // not yet filtered
    ds->setFiltered(true);
    EXPECT_EQ(column(*ds, QStringLiteral("num_doc")), (QList<qint64>{10, 11}));
    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 4);
}

TEST(MemDataset, EditingAppendsChangesAndRemovesRows)
{
    auto ds = documents();
    QSignalSpy posted(ds.get(), &Dataset::afterPost);

    ds->append();
    ds->setValue(QStringLiteral("num"), 5);
    ds->setValue(QStringLiteral("family"), QStringLiteral("Новиков   "));
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->post();
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(ds->recordCount(), 5);
    EXPECT_EQ(ds->asString(QStringLiteral("family")), QStringLiteral("Новиков")); // trailing blanks dropped
    // A field that was not set before the post stays null and does not become 0.
    EXPECT_TRUE(ds->value(QStringLiteral("summa")).isNull());

    ds->first();
    ds->edit();
    ds->setValue(QStringLiteral("summa"), 99.25);
    ds->cancel();
    EXPECT_DOUBLE_EQ(ds->asFloat(QStringLiteral("summa")), 10.5);

    // The comma operator makes the move happen before the bookmark is taken, so it marks the
    // second row, num_doc 10.
    const Dataset::Bookmark second = (ds->next(), ds->bookmark());
    ds->first();
    ds->remove();
    EXPECT_EQ(ds->recordCount(), 4);
    EXPECT_EQ(ds->asInteger(QStringLiteral("num_doc")), 10); // the next row became current
    // The marked row is now first instead of second, so a bookmark follows its row and not a
    // position. Once that row is removed too, the bookmark finds nothing.
    EXPECT_TRUE(ds->gotoBookmark(second));
    ds->remove();
    EXPECT_FALSE(ds->gotoBookmark(second));

    ds->setReadOnly(true);
    EXPECT_THROW(ds->append(), DatasetError);
    EXPECT_THROW(ds->remove(), DatasetError);
}

TEST(MemDataset, QualifiedColumnsResolveDuplicates)
{
    // The last member of a field definition is the qualifier that tells two columns of the same
    // name apart.
    MemDataset ds({{QStringLiteral("num"), FieldType::Integer, 9, 0, QStringLiteral("spis")},
                   {QStringLiteral("num"), FieldType::Integer, 9, 0, QStringLiteral("ank")}});
    ds.setRows({{1, 2}});
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("num")), 0); // the first wins
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("ANK.num")), 1);
    EXPECT_EQ(ds.asInteger(QStringLiteral("ank.num")), 2);
    // An unknown qualifier gives -1; the lookup does not fall back to the bare name.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("x.num")), -1);

    // Looked up again after the columns changed, a name finds its new place.
    ds.reset({{QStringLiteral("x"), FieldType::Integer, 9, 0, {}},
              {QStringLiteral("num"), FieldType::Integer, 9, 0, QStringLiteral("ank")}},
             {{7, 8}});
    // Before the reset this name stood at 0, so a place remembered from then would now lead to x.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("num")), 1);
    // x is now the name of a column, but it still qualifies nothing.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("x.num")), -1);
    EXPECT_EQ(ds.asInteger(QStringLiteral("x")), 7);
}

TEST(MemDataset, BookmarksFindTheirRowsInIndexOrderAndAfterDeletions)
{
    MemDataset ds({{QStringLiteral("n"), FieldType::Integer, 9, 0, {}}});
    ds.setRows({{3}, {1}, {2}});
    QList<Dataset::Bookmark> marks;
    for (ds.first(); !ds.eof(); ds.next())
        marks << ds.bookmark();
    // -1 stands for a bookmark that finds no row; it does not occur among the values.
    const auto valueAt = [&ds](Dataset::Bookmark mark) {
        return ds.gotoBookmark(mark) ? ds.asInteger(QStringLiteral("n")) : -1;
    };
    ds.setIndexFields({QStringLiteral("n")});
    // Values in braces are evaluated from left to right, so the cursor is sure to end on marks[2],
    // which the next check relies on.
    EXPECT_EQ((QList<qint64>{valueAt(marks[0]), valueAt(marks[1]), valueAt(marks[2])}), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(ds.recNo(), 2) << "the row of 2 is second in index order";
    ds.setIndexFields({});
    ASSERT_TRUE(ds.gotoBookmark(marks[1]));
    // With the index cleared the rows are back in the order 3, 1, 2. Removing the middle one
    // shifts the row of 2, and its bookmark must still find it.
    ds.remove();
    EXPECT_EQ(valueAt(marks[2]), 2);
    EXPECT_EQ(valueAt(marks[1]), -1);
}

TEST(MemDataset, CompareValuesOrdersNullsNumbersDatesAndTexts)
{
    // A null comes before any number, even 0, and equals another null.
    EXPECT_LT(compareValues(QVariant(), 0), 0);
    EXPECT_EQ(compareValues(QVariant(), QVariant()), 0);
    // Numbers compare by value, also an integer with a fraction; as text, "10" would come before
    // "2".
    EXPECT_LT(compareValues(2, 10), 0);
    EXPECT_LT(compareValues(2.5, 3), 0);
    EXPECT_GT(compareValues(QDate(2010, 1, 2), QDate(2010, 1, 1)), 0);
    // The first letter is Latin and the second Cyrillic: Latin capitals sort before the Cyrillic
    // ones.
    EXPECT_LT(compareValues(QStringLiteral("Z"), QStringLiteral("А")), 0);
}

} // namespace
} // namespace mem_dataset_test
