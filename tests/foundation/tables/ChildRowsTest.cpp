/*
 * Deletes a calculation together with its rows in two child tables while
 * expectWholeDocumentsAtEveryStop runs that deletion, then checks that just the other calculation
 * and its rows remain.
 */
#include "foundation/tables/ChildRows.h"

#include "tests/support/shell/TestBase.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::child_rows_test {
namespace {

// Calculation 1 with two person rows and two tariff rows, and calculation 2 after it, whose
// rows stay.
TEST(ChildRowsTest, ADocumentDeletedWithItsRowsIsWholeOrOutOfReachAtEveryStop)
{
    QTemporaryDir program;
    const testing::TestBase base(program.path());
    base.fill(u"rsv1.dbf"_s, {u"num_doc"_s, u"year"_s}, {{1, 2010}, {2, 2011}});
    // The rows of calculation 1 stand on both sides of the row of 2, so a deletion that ends at
    // the first foreign row would leave one behind.
    base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s}, {{1, u"ИВАНОВ"_s}, {2, u"ПЕТРОВ"_s}, {1, u"СИДОРОВ"_s}});
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}, {{1, u"01"_s}, {1, u"02"_s}, {2, u"01"_s}});

    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        DbfDataset calculations;
        calculations.open(base.databasePath(), u"rsv1.dbf"_s);
        calculations.first();
        DbfDataset persons;
        DbfDataset tariffs;
        // Declared after the two datasets it points to, so it is destroyed before them.
        const OpenChildTables open(base.databasePath(), {{&persons, u"rsv1zl.dbf"_s}, {&tariffs, u"rsv1ras.dbf"_s}});
        deleteWithChildRows(calculations, {&persons, &tariffs});
        if (calculations.asInteger(u"num_doc"_s) != 2)
            throw std::runtime_error("the cursor does not stand on the next calculation");
    });

    for (const QString& table : {u"rsv1.dbf"_s, u"rsv1zl.dbf"_s, u"rsv1ras.dbf"_s})
        EXPECT_EQ(base.column(table, u"num_doc"_s), QStringList{u"2"_s}) << table.toStdString();
}

} // namespace
} // namespace vorn::test::child_rows_test
