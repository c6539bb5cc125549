#include "refbooks/ClassifierMerge.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::classifier_merge_test {
namespace {

// Categories (kod, code) and their rates (kod, year, rate), as the synchronisation merges them.
TEST(ClassifierMerge, RowsFollowTheirCategoriesAndNoRowJoinsAnotherOnesNumber)
{
    MergeTable categories;
    categories.identity = {1};
    categories.number = 0;
    categories.templateRows = {{1, u"A"_s}, {2, u"B"_s}, {4, u"D"_s}};
    categories.retired = {u"OLD"_s};
    categories.baseRows = {{1, u"A"_s}, {2, u"MINE"_s}, {3, u"OLD"_s}};

    MergeTable rates;
    rates.identity = {0, 1};
    rates.links = {{0, 0}};
    rates.templateRows = {{1, 2010, 10}, {2, 2010, 20}, {4, 2010, 40}};
    rates.baseRows = {
        {1, 2010, 10}, // the template's
        {1, 2011, 11}, // the user's, for a category of the template
        {2, 2010, 99}, // of the user's category, whose number the template now uses
        {3, 2010, 33}, // of a retired category
        {9, 2010, 90}, // of no category, and no category has its number
        {4, 2012, 44}, // of no category, but the template's category D now has its number
        {4, 2010, 40}, // the template's, whose category the base had lost
    };

    const QList<QList<QVariantList>> merged = mergeClassifier({categories, rates});
    const auto numbers = [](const QList<QVariantList>& rows) {
        QList<QList<qint64>> out;
        for (const QVariantList& row : rows)
            out.append({row[0].toLongLong(), row[1].toLongLong(), row[2].toLongLong()});
        return out;
    };
    EXPECT_EQ(merged[0], (QList<QVariantList>{{1, u"A"_s}, {2, u"B"_s}, {4, u"D"_s}, {qint64(5), u"MINE"_s}}));
    EXPECT_EQ(numbers(merged[1]), (QList<QList<qint64>>{
        {1, 2010, 10}, {2, 2010, 20}, {4, 2010, 40}, {1, 2011, 11}, {5, 2010, 99}, {9, 2010, 90}, {6, 2012, 44}}));
}

} // namespace
} // namespace vorn::test::classifier_merge_test
