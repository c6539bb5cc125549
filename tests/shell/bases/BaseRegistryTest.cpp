/*
 * Checks the list of bases kept in the program's INI: the sections Database1, Database2 and so on
 * hold one base each, while Setup holds their count and a copy of the current base's name and
 * path. The tests change the list through BaseRegistry and then read the INI directly, so both the
 * registry's answers and what it wrote are compared. The Reg_num key is written past the registry
 * and shows whether a section travels whole or only with the name and path. Bases are numbered
 * from 1, and 0 stands for none.
 */
#include "shell/bases/BaseRegistry.h"

#include "platform/ini/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::base_registry_test {
namespace {

// Four bases A, B, C, D; each section also holds an employer key of an older program
// version, named after its base, except D's.
class BaseRegistryTest : public ::testing::Test
{
protected:
    // A new base goes to the end, so count() right after add is the number of its own section: A
    // gets Database1 and D gets Database4.
    BaseRegistryTest()
    {
        for (const QString& name : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) {
            EXPECT_TRUE(registry.add({name, folder(name)}));
            if (name != u"D") {
                EXPECT_TRUE(ini.writeString(u"Database%1"_s.arg(registry.count()), u"Reg_num"_s, u"reg "_s + name));
            }
        }
    }

    QString folder(const QString& name) const { return QDir(dir.path()).filePath(u"bases/"_s + name); }

    void setCurrent(int number) { ASSERT_TRUE(registry.choose(number)); }

    // The names are single letters, so a whole order compares as one string such as ABD.
    QString names() const
    {
        QString out;
        for (const RegisteredBase& base : registry.bases())
            out += base.name;
        return out;
    }

    // Each base's employer key, in order ("-" where there is none).
    QStringList employerKeys() const
    {
        QStringList out;
        for (int number = 1; number <= registry.count(); ++number)
            out << ini.readString(u"Database%1"_s.arg(number), u"Reg_num"_s, u"-"_s);
        return out;
    }

    // The order of these three matters: ini lies in the folder of dir and registry works on ini,
    // so each must be made after the one it uses and destroyed before it.
    QTemporaryDir dir;
    IniFile ini{QDir(dir.path()).filePath(u"Vorn_gorv.ini"_s)};
    BaseRegistry registry{ini};
};

TEST_F(BaseRegistryTest, AMoveTakesTheWholeSectionAndTheCurrentBaseAlong)
{
    // from, to and current are numbers before the move. Moving 3 to 1 turns ABCD into CABD, so a
    // current B goes from 2 to 3, while D, outside the moved range, keeps 4.
    struct Case {
        const char* what;
        int from, to, current;
        QString order;
        int currentAfter;
    };
    const Case cases[] = {
        {"to the start", 3, 1, 2, u"CABD"_s, 3},
        {"to the start, no base chosen", 3, 1, 0, u"CABD"_s, 0},
        {"to the start, the moved one current", 3, 1, 3, u"CABD"_s, 1},
        {"to the start, a later one current", 3, 1, 4, u"CABD"_s, 4},
        {"up", 2, 1, 1, u"BACD"_s, 2},
        {"down", 2, 3, 2, u"ACBD"_s, 3},
        {"to the end", 2, 4, 3, u"ACDB"_s, 2},
        {"to the end, the moved one current", 1, 4, 1, u"BCDA"_s, 4},
        {"to the end, an earlier one current", 3, 4, 1, u"ABDC"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite, so each case needs a new folder. It also starts each
        // case from ABCD, untouched by the move before.
        QTemporaryDir fresh;
        IniFile copy(QDir(fresh.path()).filePath(u"Vorn_gorv.ini"_s));
        ASSERT_TRUE(QFile::copy(ini.fileName(), copy.fileName()));
        BaseRegistry bases(copy);
        ASSERT_TRUE(bases.choose(c.current));
        const QString currentPath = copy.readString(u"Setup"_s, u"PathDatabase"_s, {});

        ASSERT_TRUE(bases.move(c.from, c.to));
        QString order;
        for (int number = 1; number <= bases.count(); ++number) {
            const RegisteredBase base = bases.base(number);
            order += base.name;
            EXPECT_EQ(base.path, folder(base.name));
            // The key has to follow its base. D never had one and must not pick up the key of the
            // section it moves into.
            EXPECT_EQ(copy.readString(u"Database%1"_s.arg(number), u"Reg_num"_s, u"-"_s),
                      base.name == u"D" ? u"-"_s : u"reg "_s + base.name);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(bases.current(), c.currentAfter);
        EXPECT_EQ(copy.readString(u"Setup"_s, u"PathDatabase"_s, {}), currentPath) << "the same base stays current";
        EXPECT_FALSE(copy.sectionExists(u"DatabaseMoving"_s));
    }
}

TEST_F(BaseRegistryTest, ARemovedBaseTakesItsSectionAlongAndTheOthersMoveUpWhole)
{
    setCurrent(4);
    // C's section holds an employer key; D, moving into its number, has none and gets none.
    ASSERT_TRUE(registry.remove(3));
    EXPECT_EQ(names(), u"ABD"_s);
    EXPECT_EQ(employerKeys(), (QStringList{u"reg A"_s, u"reg B"_s, u"-"_s}));
    EXPECT_EQ(registry.current(), 3);
    EXPECT_FALSE(ini.sectionExists(u"Database4"_s));
    EXPECT_EQ(ini.readInteger(u"Setup"_s, u"CountDatabase"_s, 0), 3);

    // The current base removed: none is current.
    ASSERT_TRUE(registry.remove(3));
    EXPECT_EQ(names(), u"AB"_s);
    EXPECT_EQ(registry.current(), 0);
    // The keys stay in Setup with an empty value; were they deleted, the default "-" would come
    // back.
    EXPECT_EQ(ini.readString(u"Setup"_s, u"PathDatabase"_s, u"-"_s), QString());
    EXPECT_EQ(ini.readString(u"Setup"_s, u"NameDatabase"_s, u"-"_s), QString());

    // B is current as number 2; once A is gone it is number 1, and the current number must follow
    // it.
    setCurrent(2);
    ASSERT_TRUE(registry.remove(1));
    EXPECT_EQ(names(), u"B"_s);
    EXPECT_EQ(employerKeys(), QStringList{u"reg B"_s});
    EXPECT_EQ(registry.current(), 1);
}

TEST_F(BaseRegistryTest, ChoosingAndChangingKeepTheCopiesOfTheCurrentBase)
{
    setCurrent(2);
    EXPECT_EQ(ini.readString(u"Setup"_s, u"PathDatabase"_s, {}), folder(u"B"_s));
    EXPECT_EQ(ini.readString(u"Setup"_s, u"NameDatabase"_s, {}), u"B"_s);

    ASSERT_TRUE(registry.change(2, {u"Б"_s, folder(u"b2"_s)}));
    EXPECT_EQ(ini.readString(u"Setup"_s, u"NameDatabase"_s, {}), u"Б"_s);
    EXPECT_EQ(ini.readString(u"Setup"_s, u"PathDatabase"_s, {}), folder(u"b2"_s));
    // Base 1 is not the current one, so Setup must go on naming base 2. Its Reg_num also has to
    // outlive the new name and path.
    ASSERT_TRUE(registry.change(1, {u"А"_s, folder(u"a2"_s)}));
    EXPECT_EQ(ini.readString(u"Setup"_s, u"NameDatabase"_s, {}), u"Б"_s) << "another base's change leaves them";
    EXPECT_EQ(ini.readString(u"Database1"_s, u"Reg_num"_s, {}), u"reg A"_s);
}

TEST_F(BaseRegistryTest, OneFolderIsOneHoweverItIsSpelt)
{
    ASSERT_TRUE(QDir().mkpath(folder(u"B"_s)));
    // The link can only be followed to a folder that exists, so B is made first; that also makes
    // the folder the link lies in.
    ASSERT_TRUE(QFile::link(folder(u"B"_s), folder(u"link-to-b"_s)));
    struct Case {
        QString path;
        int except;
        int expected;
    };
    // The second value is the number of a base to leave out, 0 for none; the third is the number
    // found, 0 when no base has the folder. The last row shows that a path merely beginning like
    // B's is not taken for it.
    const Case cases[] = {
        {folder(u"B"_s), 0, 2},
        {u"  "_s + folder(u"b"_s) + u" "_s, 0, 2},     // letter case and blanks
        {folder(u"B"_s) + u"/"_s, 0, 2},               // a trailing separator
        {folder(u"C/../B//"_s), 0, 2},                 // steps and doubled separators
        {folder(u"link-to-b"_s), 0, 2},                // a link to it
        {folder(u"B"_s), 2, 0},                        // the base itself left out
        {folder(u"E"_s), 0, 0},
        {folder(u"B2"_s), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.numberOfFolder(c.path, c.except), c.expected) << c.path.toStdString();
}

TEST_F(BaseRegistryTest, AutomaticRegistrationTakesTheFirstFreeDescriptionAndFolder)
{
    const QString program = dir.path() + u'/';
    // Four bases are registered, yet the description wanted is number 2: the first gap is taken,
    // not the count plus one. Folders start without a number, so with DataBase and DataBase1 taken
    // the next is DataBase2.
    ASSERT_TRUE(registry.change(1, {u"База №1"_s, program + u"DataBase"_s}));
    ASSERT_TRUE(registry.change(2, {u" база №3 "_s, program + u"DataBase1"_s}));
    EXPECT_EQ(registry.freeDescription(), u"База №2"_s);
    EXPECT_EQ(registry.freeFolder(program), program + u"DataBase2"_s);
}

} // namespace
} // namespace vorn::test::base_registry_test
