#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TemplateRows.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn::test {

// The rows of the templates as the source tree keeps them, by table.
inline QHash<QString, QList<TemplateRow>> sourceRows()
{
    return readTemplateRows(TableCatalogue::standard(), QDir(sourceDir()).filePath(QStringLiteral("foundation/tables/rows")));
}

// A program folder with the templates the build wrote, and room for information bases
// beside it.
class TablesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copyBuiltTemplates(etalonPath()));
    }
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    static const TableCatalogue& catalogue() { return TableCatalogue::standard(); }
    QString root() const { return m_dir.path(); }
    QString programPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("program")); }
    QString etalonPath() const { return QDir(programPath()).filePath(QStringLiteral("ETALON")); }
    QString kladrPath() const { return QDir(programPath()).filePath(QStringLiteral("KLADR")); }
    QString basePath() const { return QDir(m_dir.path()).filePath(QStringLiteral("bases/firm/2011")); }

    // The rows the template of the table holds.
    qint64 templateRows(const QString& table) const
    {
        DbfTable etalon;
        etalon.open(etalonPath(), catalogue().find(table)->templateName);
        return etalon.recordCount();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace vorn::test
