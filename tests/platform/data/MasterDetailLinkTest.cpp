/*
 * Checks the link that keeps a detail dataset in step with the current row of its master, either
 * by ranging the detail on the master's field values or by calling a function. The first tests use
 * datasets in memory and chain two links, so that a move in the forms passes to the periods and
 * from them to their extras. The fixture then repeats the ranging on DBF tables, where the detail
 * is ordered by a tag whose key begins with the person's number.
 */
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/data/MemDataset.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace master_detail_link_test {
namespace {

// Values are matched to the names by position, and each column is an integer field.
std::unique_ptr<MemDataset> table(const QStringList& names, std::vector<QVariantList> rows)
{
    QList<FieldDef> fields;
    for (const QString& name : names)
        fields << FieldDef{name, FieldType::Integer, 9, 0, {}};
    auto ds = std::make_unique<MemDataset>(fields);
    ds->setRows(std::move(rows));
    return ds;
}

// Walking moves the cursor to the end, and if the dataset is itself the master of a link, its
// detail moves along with it.
QList<qint64> column(Dataset& ds, const QString& field)
{
    QList<qint64> values;
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.asInteger(field);
    return values;
}

TEST(MasterDetailLink, DetailFollowsTheMasterThroughTwoLevels)
{
    auto forms = table({u"num_doc"_s}, {{100}, {101}, {102}});
    auto periods = table({u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
                         {{101, 11, 2}, {100, 10, 1}, {101, 12, 1}, {100, 13, 2}});
    auto extra = table({u"num_doc2"_s, u"n_zap"_s}, {{12, 1}, {11, 1}, {12, 2}});
    // A range works on the leading index fields, so each index starts with the field that ties the
    // rows to their master; n_zap only orders them within it.
    periods->setIndexFields({u"num_doc"_s, u"n_zap"_s});
    extra->setIndexFields({u"num_doc2"_s, u"n_zap"_s});

    MasterDetailLink formPeriods(*forms, {u"num_doc"_s}, *periods);
    MasterDetailLink periodExtras(*periods, {u"num_doc2"_s}, *extra);
    formPeriods.sync();
    EXPECT_EQ(column(*periods, u"num_doc2"_s), (QList<qint64>{10, 13}));

    // Form 101 has period 12 with n_zap 1 and period 11 with n_zap 2, so 12 comes first. It has
    // two extras, and period 11 has one.
    forms->next(); // 101
    EXPECT_EQ(periods->recordCount(), 2);
    EXPECT_EQ(periods->asInteger(u"num_doc2"_s), 12); // on the first row of the range
    EXPECT_EQ(extra->recordCount(), 2);                  // in step with that row
    periods->next();
    EXPECT_EQ(extra->recordCount(), 1);

    formPeriods.setActive(false);
    forms->next(); // 102: the detail stays
    EXPECT_EQ(periods->recordCount(), 2);
    // Switching the link on again applies the master's current row at once. Form 102 has no
    // periods, and the second link passes that emptiness on to the extras.
    formPeriods.setActive(true);
    EXPECT_TRUE(periods->isEmpty());
    EXPECT_TRUE(extra->isEmpty());
}

TEST(MasterDetailLink, RequeryCallbackRunsWhenTheMasterMovesOrIsReloaded)
{
    auto persons = table({u"num"_s}, {{1}, {2}});
    QList<qint64> seen;
    MasterDetailLink link(*persons, [&seen](const Dataset& master) { seen << master.asInteger(u"num"_s); });
    persons->next();
    persons->setRows({{7}});
    // There is no 1 in the list: creating the link does not run the callback, only the move to 2
    // and the reload that made 7 current.
    EXPECT_EQ(seen, (QList<qint64>{2, 7}));
}

// Persons and their forms as the base keeps them: the forms tag begins with STR(num,9).
class DbfMasterDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = m_dir.path();
        DbfTable::create(folder, u"spisok"_s, {{u"num"_s, 'N', 10, 0}, {u"snils"_s, 'C', 14, 0}});
        DbfTable::create(folder, u"szv6"_s,
                         {{u"num"_s, 'N', 10, 0}, {u"period"_s, 'N', 4, 0}, {u"kvartal"_s, 'N', 2, 0},
                          {u"tip_sved"_s, 'C', 4, 0}});
        // num is ten wide in the table but nine in the tag, so a key for the range has to follow
        // the tag's expression and not the column's width.
        DbfTagCatalog::instance().define(folder, u"szv6.dbf"_s,
                                         {{u"num_period"_s, u"STR(NUM,9)+STR(PERIOD,4)+STR(KVARTAL,2)+TIP_SVED"_s}});
        // Numbers 1 and 12 begin with the same digit: a range on unpadded text would show person 1
        // the forms of person 12 as well.
        fill(u"spisok"_s, {{1, u"111-111-111 45"_s}, {12, u"222-222-222 90"_s}, {2, QString()}});
        fill(u"szv6"_s, {{12, 2011, 1, u"ИСХД"_s}, {1, 2010, 2, u"ИСХД"_s}, {1, 2010, 1, u"КОРР"_s},
                         {12, 2010, 1, u"ИСХД"_s}});
        persons.open(folder, u"spisok"_s);
        forms.open(folder, u"szv6"_s);
        forms.setIndexName(u"num_period"_s);
    }
    // The catalog outlives the fixture, so its tags must not stay behind for a folder that is
    // about to be removed.
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    void fill(const QString& table, const QList<QVariantList>& rows)
    {
        DbfTable t;
        t.open(m_dir.path(), table);
        for (const QVariantList& row : rows) {
            t.append();
            for (int i = 0; i < row.size(); ++i)
                t.setValue(i, row[i]);
            t.post();
        }
    }

    // Each line carries the form's own num, so a row from outside the range would show itself.
    QStringList shownForms()
    {
        QStringList rows;
        for (forms.first(); !forms.eof(); forms.next())
            rows << u"%1 %2/%3 %4"_s.arg(forms.asInteger(u"num"_s)).arg(forms.asInteger(u"period"_s))
                        .arg(forms.asInteger(u"kvartal"_s)).arg(forms.asString(u"tip_sved"_s));
        return rows;
    }

    QTemporaryDir m_dir;
    DbfDataset persons;
    DbfDataset forms;
};

TEST_F(DbfMasterDetail, NumericMasterFieldRangesTheFormsOfThePerson)
{
    // Creating the link is enough to range the forms on the current person; no move or sync comes
    // before the check.
    MasterDetailLink link(persons, {u"num"_s}, forms);
    EXPECT_EQ(shownForms(), (QStringList{u"1 2010/1 КОРР"_s, u"1 2010/2 ИСХД"_s}));
    persons.next(); // 12
    EXPECT_EQ(shownForms(), (QStringList{u"12 2010/1 ИСХД"_s, u"12 2011/1 ИСХД"_s}));
    persons.next(); // 2: no forms
    EXPECT_TRUE(shownForms().isEmpty());
}

TEST_F(DbfMasterDetail, MasterFieldOfTheWrongKindIsRefused)
{
    try {
        MasterDetailLink link(persons, {u"snils"_s}, forms);
        ADD_FAILURE() << "a text ranged a numeric key";
    } catch (const DatasetError& error) {
        EXPECT_EQ(error.kind(), DatasetError::Kind::BadValue);
        // The message may name either side of the mismatch, the master's field or the tag's.
        EXPECT_TRUE(error.message().contains(u"snils"_s, Qt::CaseInsensitive)
                    || error.message().contains(u"NUM"_s)) << error.what();
    }
    // Refused by kind also while the master has no rows.
    persons.setFilter([](const Dataset&) { return false; });
    persons.setFiltered(true);
    EXPECT_THROW(MasterDetailLink(persons, {u"snils"_s}, forms), DatasetError);
    // An empty master has to range the detail down to nothing, not leave the forms of both persons
    // on show.
    MasterDetailLink byNumber(persons, {u"num"_s}, forms);
    EXPECT_TRUE(shownForms().isEmpty()); // the number 0
}

} // namespace
} // namespace master_detail_link_test
