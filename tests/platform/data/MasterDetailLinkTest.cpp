#include "platform/data/MasterDetailLink.h"
#include "platform/data/MemDataset.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<MemDataset> table(const QStringList& names, std::vector<QVariantList> rows)
{
    QList<FieldDef> fields;
    for (const QString& name : names)
        fields << FieldDef{name, FieldType::Integer, 9, 0, {}};
    auto ds = std::make_unique<MemDataset>(fields);
    ds->setRows(std::move(rows));
    return ds;
}

QList<qint64> column(Dataset& ds, const QString& field)
{
    QList<qint64> values;
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.asInteger(field);
    return values;
}

} // namespace

TEST(MasterDetailLink, DetailFollowsTheMasterThroughTwoLevels)
{
    auto forms = table({u"num_doc"_s}, {{100}, {101}, {102}});
    auto periods = table({u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
                         {{101, 11, 2}, {100, 10, 1}, {101, 12, 1}, {100, 13, 2}});
    auto extra = table({u"num_doc2"_s, u"n_zap"_s}, {{12, 1}, {11, 1}, {12, 2}});
    periods->setIndexFields({u"num_doc"_s, u"n_zap"_s});
    extra->setIndexFields({u"num_doc2"_s, u"n_zap"_s});

    MasterDetailLink formPeriods(*forms, {u"num_doc"_s}, *periods);
    MasterDetailLink periodExtras(*periods, {u"num_doc2"_s}, *extra);
    formPeriods.sync();
    EXPECT_EQ(column(*periods, u"num_doc2"_s), (QList<qint64>{10, 13}));

    forms->next(); // 101
    EXPECT_EQ(periods->recordCount(), 2);
    EXPECT_EQ(periods->asInteger(u"num_doc2"_s), 12); // on the first row of the range
    EXPECT_EQ(extra->recordCount(), 2);                  // in step with that row
    periods->next();
    EXPECT_EQ(extra->recordCount(), 1);

    formPeriods.setActive(false);
    forms->next(); // 102: the detail stays
    EXPECT_EQ(periods->recordCount(), 2);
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
    EXPECT_EQ(seen, (QList<qint64>{2, 7}));
}
