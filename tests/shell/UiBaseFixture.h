#pragma once

#include "platform/dbf/DbfTagCatalog.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/UiHarness.h"
#include "shell/tables/TableCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vorn::test {

// A window test's program folder with the templates and a base made from them, the program
// INI pointing at it, and the tags of every table known to the engine.
class UiBaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copyBuiltTemplates(etalonPath()));
        ASSERT_EQ(TableCheck(TableCatalogue::standard(), programPath(), basePath()).run(), QStringList());
        TableCatalogue::standard().defineTags(basePath(), kladrPath());
        IniFile ini(joinPath(programPath(), QStringLiteral("Vorn_gorv.ini")));
        ASSERT_TRUE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), basePath()));
    }
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    QString programPath() const { return ui.programDir(); }
    QString basePath() const { return ui.databaseDir(); }
    QString etalonPath() const { return findExisting(programPath(), QStringLiteral("ETALON")); }
    QString kladrPath() const { return findExisting(programPath(), QStringLiteral("KLADR")); }

    testing::UiHarness ui;
};

} // namespace vorn::test
