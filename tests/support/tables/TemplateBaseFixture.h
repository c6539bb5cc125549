#pragma once

#include "tests/support/tables/TablesFixture.h"

#include "foundation/tables/TableCheck.h"

#include <QPair>

namespace vorn::test {

// An information base made from the templates the build wrote, rows included, with the
// tags of its tables known to the engine.
class TemplateBaseFixture : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
        catalogue().defineTags(basePath(), kladrPath());
    }

    using Values = QList<QPair<QString, QVariant>>;

    // Replaces the rows of a table of the base.
    void fill(const QString& table, const QList<Values>& rows) const
    {
        DbfTable t;
        t.open(basePath(), table);
        t.zap();
        for (const Values& row : rows) {
            t.append();
            for (const auto& [field, value] : row)
                t.setValue(field, value);
            t.post();
        }
    }
};

} // namespace vorn::test
