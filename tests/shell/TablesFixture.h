#pragma once

#include "platform/dbf/DbfTagCatalog.h"
#include "shell/tables/EtalonWriter.h"
#include "shell/tables/TableCatalogue.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn::test {

// A program folder with the templates written from the built-in table descriptions, and
// room for information bases beside it.
class TablesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(etalonPath()));
        writeTemplates(catalogue(), etalonPath());
    }
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    static const TableCatalogue& catalogue() { return TableCatalogue::standard(); }
    QString root() const { return m_dir.path(); }
    QString programPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("program")); }
    QString etalonPath() const { return QDir(programPath()).filePath(QStringLiteral("ETALON")); }
    QString kladrPath() const { return QDir(programPath()).filePath(QStringLiteral("kladr")); }
    QString basePath() const { return QDir(m_dir.path()).filePath(QStringLiteral("bases/firm/2011")); }

private:
    QTemporaryDir m_dir;
};

} // namespace vorn::test
