/*
 * Tests how the two settings files are created and how the database folder is read from them.
 * createProgramIni() writes a fresh program file with defaults; createDatabaseIni() then fills the
 * database file's [Rekviz] section, moving the employer keys out of the program file's section for
 * the current base. databasePathFrom() reads the stored folder and falls back to one beside the
 * program. The tests share a fixture that gives each of them its own temporary folder.
 */
#include "foundation/context/IniSetup.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace ini_setup_test {
namespace {

class IniSetup : public testing::Test {
protected:
    // Must stay the first member: both ini files below build their paths from it while the fixture
    // is constructed, and it is destroyed, folder included, after them.
    QTemporaryDir dir;
    // QTemporaryDir::path() has no slash at its end, while the functions under test are given the
    // program folder with one.
    QString programPath() const { return dir.path() + u'/'; }
    IniFile programIni{dir.filePath(QStringLiteral("Vorn_gorv.ini"))};
    IniFile databaseIni{dir.filePath(QStringLiteral("Vorn.ini"))};
};

TEST_F(IniSetup, ProgramIniHoldsExactlyItsDefaults)
{
    ASSERT_TRUE(createProgramIni(programIni, programPath()));
    const QString base = dir.filePath(QStringLiteral("DataBase"));
    EXPECT_EQ(programIni.readSections(),
              (QStringList{QStringLiteral("Setup"), QStringLiteral("Database1"), QStringLiteral("Memory")}));
    EXPECT_EQ(programIni.readSection(QStringLiteral("Setup")).size(), 4);
    EXPECT_EQ(programIni.readSection(QStringLiteral("Database1")).size(), 2);
    EXPECT_EQ(programIni.readSection(QStringLiteral("Memory")).size(), 8);
    // Section and key are asked for in another letter case than in the checks around, since
    // lookups must not depend on case.
    EXPECT_EQ(programIni.readString(QStringLiteral("setup"), QStringLiteral("PATHDATABASE"), {}), base);
    EXPECT_EQ(programIni.readString(QStringLiteral("Setup"), QStringLiteral("NameDatabase"), {}), QStringLiteral("База №1"));
    EXPECT_EQ(programIni.readInteger(QStringLiteral("Setup"), QStringLiteral("CurentDatabase"), 0), 1);
    EXPECT_EQ(programIni.readString(QStringLiteral("Database1"), QStringLiteral("PathDatabase"), {}), base);
    EXPECT_EQ(programIni.readString(QStringLiteral("Memory"), QStringLiteral("CheckXML"), {}),
              QStringLiteral("C:\\Program Files\\CheckXML"));
    EXPECT_EQ(programIni.readString(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), {}), QStringLiteral("1"));
    // Keys the creation does not write read with the settings window's defaults.
    EXPECT_FALSE(programIni.readBool(QStringLiteral("Memory"), QStringLiteral("Adv62_first"), false));
    EXPECT_TRUE(programIni.readBool(QStringLiteral("Memory"), QStringLiteral("Nom_pach"), true));
    // Reading with a default cannot tell a missing key from a stored one of the same value;
    // valueExists() can.
    EXPECT_FALSE(programIni.valueExists(QStringLiteral("Memory"), QStringLiteral("Szv62p")));
}

TEST_F(IniSetup, ProgramIniReplacesAnOldFile)
{
    // A section left from an earlier file shows that creation starts from nothing instead of
    // merging its defaults into what is there.
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Old"), QStringLiteral("Key"), QStringLiteral("x")));
    ASSERT_TRUE(createProgramIni(programIni, programPath()));
    EXPECT_FALSE(programIni.sectionExists(QStringLiteral("Old")));
}

TEST_F(IniSetup, DatabaseIniTakesOverTheEmployerKeysOfTheCurrentBase)
{
    // This sets CurentDatabase to 1, which makes [Database1] the section the employer keys are
    // taken from.
    ASSERT_TRUE(createProgramIni(programIni, programPath()));
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Database1"), QStringLiteral("Reg_num"), QStringLiteral("087-001-000123")));
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Database1"), QStringLiteral("Org_pr_f"), QStringLiteral("ООО")));
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Szv4_vygr"), QStringLiteral("Year"), QStringLiteral("2009")));

    ASSERT_TRUE(createDatabaseIni(databaseIni, programIni));

    EXPECT_EQ(databaseIni.readString(QStringLiteral("Rekviz"), QStringLiteral("Reg_num"), {}), QStringLiteral("087-001-000123"));
    EXPECT_EQ(databaseIni.readString(QStringLiteral("Rekviz"), QStringLiteral("Org_pr_f"), {}), QStringLiteral("ООО"));
    // The lists are compared whole, so [Rekviz] must hold each of the employer keys, no others,
    // and in the same order.
    EXPECT_EQ(databaseIni.readSection(QStringLiteral("Rekviz")), legacyEmployerKeys());
    EXPECT_FALSE(databaseIni.valueExists(QStringLiteral("Rekviz"), QStringLiteral("Tip")));
    // The keys are moved, not copied: Reg_num and Org_pr_f leave [Database1], while PathDatabase,
    // which is no employer key, stays there.
    EXPECT_FALSE(programIni.valueExists(QStringLiteral("Database1"), QStringLiteral("Reg_num")));
    EXPECT_FALSE(programIni.valueExists(QStringLiteral("Database1"), QStringLiteral("Org_pr_f")));
    EXPECT_TRUE(programIni.valueExists(QStringLiteral("Database1"), QStringLiteral("PathDatabase")));
    EXPECT_FALSE(programIni.sectionExists(QStringLiteral("Szv4_vygr")));
}

TEST_F(IniSetup, DatabaseIniWithoutCurrentBaseGetsDefaults)
{
    // The program file is deliberately not created first, so it has no [Setup]. The number 111
    // sits in [Database1], but the current base reads as 0, so the value is neither taken over nor
    // removed.
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Database1"), QStringLiteral("Reg_num"), QStringLiteral("111")));
    ASSERT_TRUE(createDatabaseIni(databaseIni, programIni)); // [Setup] CurentDatabase missing: [Database0]
    EXPECT_EQ(databaseIni.readString(QStringLiteral("Rekviz"), QStringLiteral("Reg_num"), {}), QStringLiteral("000-000-000000"));
    EXPECT_EQ(databaseIni.readString(QStringLiteral("Rekviz"), QStringLiteral("Regress"), {}), QStringLiteral("Р"));
    // Reading with "x" as the default keeps a missing key from counting as empty, so the total
    // covers just those keys that are stored with an empty value.
    int empty = 0;
    for (const QString& key : legacyEmployerKeys())
        empty += databaseIni.readString(QStringLiteral("Rekviz"), key, QStringLiteral("x")).isEmpty() ? 1 : 0;
    EXPECT_EQ(empty, 30);
    EXPECT_TRUE(programIni.valueExists(QStringLiteral("Database1"), QStringLiteral("Reg_num")));
}

TEST_F(IniSetup, DatabasePathFallsBackWhenEmptyOrRelative)
{
    const QString fallback = dir.filePath(QStringLiteral("DataBase"));
    struct Case { const char* stored; QString expected; };
    // The null entry stands for a missing key and must stay first, as nothing removes the key once
    // a later case has written it. A path counts as absolute here only with a leading slash, so
    // "base" and the drive path both give the fallback. A usable path loses its closing slash:
    // "/srv/bases/one/" becomes "/srv/bases/one".
    const Case cases[] = {
        {nullptr, fallback},
        {"", fallback},
        {"base", fallback},
        {"C:\\Vorn\\DataBase", fallback},
        {"/srv/bases/one/", QStringLiteral("/srv/bases/one")},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(programIni.writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), QString::fromUtf8(c.stored)));
        }
        EXPECT_EQ(databasePathFrom(programIni, programPath()), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

} // namespace
} // namespace ini_setup_test
