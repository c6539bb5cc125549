/*
 * Checks reading and changing of INI files through IniFile, mostly on a real file in Windows-1251.
 * Tests plant the file's bytes directly, work on it through one or more IniFile objects, then
 * compare either the values read back or the whole file. Whole-file comparison matters because a
 * change must leave comments, blanks and order elsewhere as they were. Several tests keep an
 * object alive while the file changes under it, since a read must follow the disk and not an
 * earlier state.
 */
#include "platform/ini/IniFile.h"

#include "platform/text/Codepage.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace ini_file_test {
namespace {

// A program INI as the program and its users leave it: a comment, blanks around "=",
// a present-but-empty key, a non-numeric flag, a quoted name, a section in lower case.
const char* const programIni =
    "; settings\r\n"
    "[Setup]\r\n"
    "PathDatabase = C:\\Vorn\\DataBase\r\n"
    "NameDatabase=База №1\r\n"
    "CurentDatabase=1\r\n"
    "\r\n"
    "[Memory]\r\n"
    "Is_Exit=0\r\n"
    "Abbreviatura=1\r\n"
    "CheckXML=\r\n"
    "Szv62p=abc\r\n"
    "Count=  -7 \r\n"
    "Big=99999999999\r\n"
    "Half=12abc\r\n"
    "\r\n"
    "[rekviz]\r\n"
    "Reg_num=\r\n"
    "Name=  ООО \"Ромашка\"  \r\n";

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives each test its own empty folder and a file name in it. The file itself does not exist until
// the test or IniFile writes it.
class IniFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Goes past IniFile, so that its reading is tested on bytes it did not produce. Truncating
    // keeps the tail of a longer earlier file from staying behind.
    void writeFile(const QString& content) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(encode(content, Codepage::Cp1251));
    }
    // Decodes as Windows-1251, so it does not suit the test with a UTF-8 file. A file that cannot
    // be opened gives an empty string.
    QString fileText() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? decode(f.readAll(), Codepage::Cp1251) : QString();
    }
    // A missing file and an empty one look alike here; tests that need the difference ask
    // QFile::exists.
    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Must stay above the path: members are initialised in order of declaration, and the path is
    // built from this folder.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Vorn.ini"));
};

TEST_F(IniFileTest, ReadsStringsWithoutRegardToCaseWithCrlfOrLf)
{
    // Blanks around "=" and at the ends of a value are dropped, while quotes inside it are kept.
    // The default is used when the key or its section is missing, not when the value is empty.
    struct Case { const char* section; const char* key; const char* def; const char* expected; };
    const Case cases[] = {
        {"SETUP", "pathdatabase", "", "C:\\Vorn\\DataBase"},
        {"setup", "NAMEDATABASE", "", "База №1"},
        {"Rekviz", "REG_NUM", "000-000-000000", ""}, // present but empty: not the default
        {"Rekviz", "Tip", "1", "1"},
        {"Rekviz", "Name", "", "ООО \"Ромашка\""},
        {"Absent", "Name", "x", "x"},
        {"Setup", "Absent", "", ""},
    };
    for (const bool lfOnly : {false, true}) {
        QString content = text(programIni);
        // The same text with bare LF line ends must give the same answers.
        if (lfOnly)
            content.remove(u'\r');
        writeFile(content);
        const IniFile ini(path);
        for (const Case& c : cases) {
            EXPECT_EQ(ini.readString(text(c.section), text(c.key), text(c.def)), text(c.expected))
                << c.section << "/" << c.key << (lfOnly ? " LF" : " CRLF");
        }
    }
}

TEST_F(IniFileTest, ReadsIntegersAndBooleans)
{
    writeFile(text(programIni));
    const IniFile ini(path);
    // Each flag is read with both defaults: rows giving true and then false fell back to the
    // default, the others have a value of their own. Count shows that a number other than 0 and 1,
    // here -7, counts as true. Half shows that the leading 12 of "12abc" is not taken as a number.
    struct Case { const char* key; int def; int integer; bool boolFromTrue; bool boolFromFalse; };
    const Case cases[] = {
        {"Is_Exit", 5, 0, false, false},
        {"Abbreviatura", 5, 1, true, true},
        {"CheckXML", 5, 5, true, false}, // empty: the default
        {"Szv62p", 5, 5, true, false},   // not a number: the default
        {"Count", 5, -7, true, true},
        {"Big", 5, 5, true, false},      // does not fit
        {"Half", 5, 5, true, false},
        {"Absent", 5, 5, true, false},
    };
    const QString memory = QStringLiteral("MEMORY");
    for (const Case& c : cases) {
        const QString key = text(c.key);
        EXPECT_EQ(ini.readInteger(memory, key, c.def), c.integer) << c.key;
        EXPECT_EQ(ini.readBool(memory, key, true), c.boolFromTrue) << c.key;
        EXPECT_EQ(ini.readBool(memory, key, false), c.boolFromFalse) << c.key;
    }
}

TEST_F(IniFileTest, ListsSectionsAndKeysAndTellsMissingFromEmpty)
{
    writeFile(text(programIni));
    const IniFile ini(path);
    // Names come back in file order and in the file's own spelling, whatever the case of the
    // question.
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("Setup"), QStringLiteral("Memory"), QStringLiteral("rekviz")}));
    EXPECT_EQ(ini.readSection(QStringLiteral("REKVIZ")), (QStringList{QStringLiteral("Reg_num"), QStringLiteral("Name")}));
    // An absent section gives an empty list, which alone does not show whether the section is
    // there; sectionExists tells that.
    EXPECT_EQ(ini.readSection(QStringLiteral("Absent")), QStringList());
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("REKVIZ")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Database1")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("rekviz"), QStringLiteral("reg_num")));
    // CheckXML has nothing after "=", yet the key exists.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Memory"), QStringLiteral("checkxml")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Rekviz"), QStringLiteral("Tip")));
    // A comment is no key, nor is anything before the first section.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Setup"), QStringLiteral("; settings")));
}

TEST_F(IniFileTest, CreatesTheFileAtTheFirstWriteInWindows1251WithCrlf)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Rekviz"), QStringLiteral("Name"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_TRUE(ini.readSections().isEmpty());
    // Removing what is not there counts as success, even with no file at all.
    EXPECT_TRUE(ini.deleteKey(QStringLiteral("Rekviz"), QStringLiteral("Name")));
    EXPECT_TRUE(ini.eraseSection(QStringLiteral("Rekviz")));
    EXPECT_FALSE(QFile::exists(path)) << "removing nothing must not create the file";

    const QString name = text("ООО \"Ромашка\" №5, ул. Ёлкина");
    ASSERT_TRUE(ini.writeString(QStringLiteral("Rekviz"), QStringLiteral("Name"), name));
    // A null string is written as "Reg_num=", a key present with an empty value, so a later read
    // gives the empty string and not the default.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Rekviz"), QStringLiteral("Reg_num"), QString()));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Nom_pach"), QStringLiteral("Year_2010"), 17));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), false));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Memory"), QStringLiteral("Is_DocExit"), true));

    // Sections and keys stand in the order they were first written, and flags are stored as 0 and
    // 1.
    const QString expected = text("[Rekviz]\r\nName=ООО \"Ромашка\" №5, ул. Ёлкина\r\nReg_num=\r\n"
                                  "[Nom_pach]\r\nYear_2010=17\r\n"
                                  "[Memory]\r\nIs_Exit=0\r\nIs_DocExit=1\r\n");
    EXPECT_EQ(fileBytes(), encode(expected, Codepage::Cp1251));
    EXPECT_TRUE(fileBytes().contains("\xCE\xCE\xCE")); // "ООО" in Windows-1251

    // A second object has just the file to go by, so these reads prove what reached the disk.
    const IniFile fresh(path);
    EXPECT_EQ(fresh.readString(QStringLiteral("rekviz"), QStringLiteral("name"), QString()), name);
    EXPECT_TRUE(fresh.valueExists(QStringLiteral("Rekviz"), QStringLiteral("Reg_num")));
    EXPECT_EQ(fresh.readString(QStringLiteral("Rekviz"), QStringLiteral("Reg_num"), QStringLiteral("000-000-000000")), QString());
    EXPECT_EQ(fresh.readInteger(QStringLiteral("NOM_PACH"), QStringLiteral("year_2010"), 1), 17);
    EXPECT_FALSE(fresh.readBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), true));
    EXPECT_TRUE(fresh.readBool(QStringLiteral("Memory"), QStringLiteral("Is_DocExit"), false));
}

TEST_F(IniFileTest, ChangesKeepTheRestOfTheFileAsItWas)
{
    writeFile(text(programIni));
    IniFile ini(path);
    // The key is found in spite of its case, and the file keeps its own spelling of both section
    // and key.
    ASSERT_TRUE(ini.writeString(QStringLiteral("SETUP"), QStringLiteral("namedatabase"), text("База №2")));
    // The new key goes right after the section's last key, before the blank line that parts it
    // from [Memory].
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("setup"), QStringLiteral("CountDatabase"), 2));
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("memory"), QStringLiteral("ABBREVIATURA")));
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("Memory"), QStringLiteral("Count")));
    // The header and its keys go, but the blank line above belongs to [Memory] and stays, so
    // [Database2], added at the end, follows it.
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("REKVIZ")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Database2"), QStringLiteral("NameDatabase"), text("База №2")));

    EXPECT_EQ(fileText(), text("; settings\r\n"
                               "[Setup]\r\n"
                               "PathDatabase = C:\\Vorn\\DataBase\r\n"
                               "NameDatabase=База №2\r\n"
                               "CurentDatabase=1\r\n"
                               "CountDatabase=2\r\n"
                               "\r\n"
                               "[Memory]\r\n"
                               "Is_Exit=0\r\n"
                               "CheckXML=\r\n"
                               "Szv62p=abc\r\n"
                               "Big=99999999999\r\n"
                               "Half=12abc\r\n"
                               "\r\n"
                               "[Database2]\r\n"
                               "NameDatabase=База №2\r\n"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Rekviz")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Memory"), QStringLiteral("Abbreviatura")));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileAndAFileReplacedOnDiskAreSeen)
{
    // Both objects are made before the file exists, so what they read later cannot come from their
    // construction.
    IniFile program(path);
    IniFile other(path);
    const QString setup = QStringLiteral("Setup");
    const QString key = QStringLiteral("PathDatabase");
    ASSERT_TRUE(other.writeString(setup, key, QStringLiteral("/bases/one")));
    EXPECT_EQ(program.readString(setup, key, QString()), QStringLiteral("/bases/one"));

    // Neither loses what the other wrote.
    ASSERT_TRUE(program.writeString(setup, QStringLiteral("NameDatabase"), text("База №1")));
    // This object last wrote before NameDatabase was added by the other; it must take in the
    // present file before changing it, or that key would be lost.
    ASSERT_TRUE(other.writeInteger(setup, QStringLiteral("CountDatabase"), 1));
    EXPECT_EQ(program.readSection(setup),
              (QStringList{key, QStringLiteral("NameDatabase"), QStringLiteral("CountDatabase")}));

    // A restore puts another file in its place, of the same size.
    writeFile(text("[Setup]\r\nPathDatabase=/bases/two\r\n"));
    EXPECT_EQ(program.readString(setup, key, QString()), QStringLiteral("/bases/two"));
    // The object that wrote CountDatabase itself must also see that the replaced file no longer
    // has it.
    EXPECT_FALSE(other.valueExists(setup, QStringLiteral("CountDatabase")));
}

TEST_F(IniFileTest, RefusesEntriesThatWouldReadBackAsOtherKeys)
{
    writeFile(text(programIni));
    const QByteArray before = fileBytes();
    IniFile ini(path);
    // Each row would come back as something else. The first value would add a line setting
    // Reg_num; "Reg=num" would be split at its first "=" into the key Reg; a blank key has no name
    // left; ";Name" would be a comment and "[Name]" a section header; the "]" in "Rek]viz" would
    // end the header early.
    struct Case { const char* section; const char* key; const char* value; };
    const Case cases[] = {
        {"Rekviz", "Name", "x\r\nReg_num=087-001-000123"},
        {"Rekviz", "Name", "x\ny"},
        {"Rekviz", "Reg=num", "1"},
        {"Rekviz", "", "1"},
        {"Rekviz", "  ", "1"},
        {"Rekviz", ";Name", "1"},
        {"Rekviz", "[Name]", "1"},
        {"Rek]viz", "Name", "1"},
        {"", "Name", "1"},
        {"Rek\nviz", "Name", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ini.writeString(text(c.section), text(c.key), text(c.value))) << c.section << "/" << c.key;
        EXPECT_FALSE(ini.errorString().isEmpty());
    }
    // Compared once after all the rows: no refused write may have touched the file.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniFileTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    writeFile(text(programIni));
    const QByteArray before = fileBytes();
    IniFile ini(path);

    // The system refuses files longer than a few bytes for a moment (this works for root too).
    bool written = true;
    {
        // The limit holds until the end of this block, so the checks and the later successful
        // write run without it.
        const test::FileSizeLimit limit(16);
        written = ini.writeString(QStringLiteral("Setup"), QStringLiteral("NameDatabase"), text("База №2"));
    }
    EXPECT_FALSE(written);
    // Hitting the size limit is reported in the same words as a full disk.
    EXPECT_EQ(ini.errorString(), QStringLiteral("Недостаточно места на диске"));
    EXPECT_EQ(fileBytes(), before);
    // Hidden files are listed too, so a leftover whose name starts with a dot would also show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vorn.ini")})
        << "the cut temporary file must go";
    // The object must not go on answering with the value it failed to write.
    EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("NameDatabase"), QString()), text("База №1"));

    // The missing parent folder is not created for the write, which fails with a message.
    IniFile nowhere(dir.filePath(QStringLiteral("absent/Vorn.ini")));
    EXPECT_FALSE(nowhere.writeBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), true));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_TRUE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("NameDatabase"), text("База №2")));
    // A successful write clears the message left by the failed one.
    EXPECT_TRUE(ini.errorString().isEmpty());
}

// A named pipe or a device in the INI file's place is never opened: it reads as empty at once,
// and a write is refused naming it, the pipe left a pipe.
TEST_F(IniFileTest, AnythingButARegularFileIsNeitherReadNorWrittenAndIsNamed)
{
    test::makeNamedPipe(path);
    // The two are dangerous to read in different ways: a pipe keeps its reader waiting for a
    // writer, and /dev/zero has no end.
    for (const QString& name : {path, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(name.toStdString());
        const QString refusal = QStringLiteral("Файл ") + name
                                + QStringLiteral(": это не обычный файл (канал, устройство или папка), он не читается");
        IniFile ini(name);
        EXPECT_EQ(ini.refusal(), refusal);
        test::readNotWaitingOn(name, [&] {
            EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), QStringLiteral("-")),
                      QStringLiteral("-"));
            EXPECT_TRUE(ini.readSections().isEmpty());
            EXPECT_FALSE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), QStringLiteral("x")));
        });
        EXPECT_EQ(ini.errorString(), refusal);
    }
    // Replacing the pipe by a newly written file would have made the path a regular file.
    EXPECT_FALSE(QFileInfo(path).isFile());
    // A missing file is no refusal: it reads as empty and may be created by a write.
    EXPECT_TRUE(IniFile(dir.filePath(QStringLiteral("absent.ini"))).refusal().isEmpty());
}

// A file far beyond any settings file (a log or a disk image put in its place) is refused at
// once, naming it, and left as it is; one of up to 4 MB is read as ever.
TEST_F(IniFileTest, AFileOverFourMegabytesIsNeitherReadNorWrittenAndIsNamed)
{
    // The limit itself still passes: 4194304 bytes are read, 4194305 are not.
    struct Case { qint64 size; bool read; };
    const Case cases[] = {
        {4 * 1024 * 1024, true},
        {4 * 1024 * 1024 + 1, false},
        {100LL * 1024 * 1024, false},
    };
    // Ends in ";" so that all the filling after it belongs to one comment line and adds no keys.
    const QByteArray head("[Setup]\r\nPathDatabase=D:\\Base\r\n;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The rest is one comment line, left sparse on the disk.
            f.write(head);
            // One byte short of the wanted size; the blank written at that offset makes it exact.
            // For 4194304 the file is first stretched to 4194303 bytes and the last byte lands at
            // offset 4194303.
            ASSERT_TRUE(f.resize(c.size - 1));
            ASSERT_TRUE(f.seek(c.size - 1));
            f.write(" ");
        }
        IniFile ini(path);
        const QString refusal =
            QStringLiteral("Файл ") + path
            + QStringLiteral(": он больше 4 МБ, это не файл настроек; настройки из него не прочитаны");
        EXPECT_EQ(ini.refusal(), c.read ? QString() : refusal);
        // A refused file reads as an empty one, so the caller gets its default.
        EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), QStringLiteral("-")),
                  c.read ? QStringLiteral("D:\\Base") : QStringLiteral("-"));
        EXPECT_EQ(ini.writeString(QStringLiteral("Setup"), QStringLiteral("Name"), QStringLiteral("x")), c.read);
        if (!c.read) {
            EXPECT_EQ(ini.errorString(), refusal);
            EXPECT_EQ(QFileInfo(path).size(), c.size);
        }
    }
}

TEST_F(IniFileTest, AFileMarkedAsUtf8IsReadAfterTheMarkAndStaysSo)
{
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The three bytes EF BB BF are the UTF-8 mark; the test writes the file itself because
        // writeFile would encode it in Windows-1251.
        f.write("\xEF\xBB\xBF" + text("[Setup]\r\nNameDatabase=База №1\r\n").toUtf8());
    }
    IniFile ini(path);
    // If the mark were taken as text, the first line would not begin with "[" and the section
    // would be missed.
    EXPECT_EQ(ini.readSections(), QStringList{QStringLiteral("Setup")});
    EXPECT_EQ(ini.readString(QStringLiteral("setup"), QStringLiteral("NameDatabase"), QString()), text("База №1"));

    ASSERT_TRUE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("Path"), text("Каталог")));
    // The added key must be in UTF-8 as well, and the mark must stand once at the start;
    // Windows-1251 bytes in a marked file would not read back.
    EXPECT_EQ(fileBytes(), "\xEF\xBB\xBF" + text("[Setup]\r\nNameDatabase=База №1\r\nPath=Каталог\r\n").toUtf8());
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Setup"), QStringLiteral("Path"), QString()), text("Каталог"));
}

TEST_F(IniFileTest, ASectionOfManyKeysListsEachOnceInFileOrder)
{
    // Every key twice, the second time in other case and in a second part of the section.
    constexpr int kKeys = 80000;
    QString content = QStringLiteral("[Many]\r\n");
    QStringList expected;
    for (int i = 0; i < kKeys; ++i) {
        expected.append(QStringLiteral("Key%1").arg(i));
        content += expected.last() + QStringLiteral("=%1\r\n").arg(i);
    }
    // Key0 in [Other] must not mix with the list, while [MANY] carries on the first section under
    // another spelling.
    content += QStringLiteral("[Other]\r\nKey0=x\r\n[MANY]\r\n");
    // The step of 2 repeats the even-numbered keys, 40000 in all.
    for (int i = 0; i < kKeys; i += 2)
        content += QStringLiteral("KEY%1=again\r\n").arg(i);
    content += QStringLiteral("Last=1\r\n");
    // Last is the one new key in the second part, so the list has 80001 names.
    expected.append(QStringLiteral("Last"));
    writeFile(content);

    const IniFile ini(path);
    // Repeats are dropped and the first spelling is kept. Comparing every key with all those
    // before it would take over three billion comparisons at this size.
    EXPECT_EQ(ini.readSection(QStringLiteral("many")), expected);
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("Many"), QStringLiteral("Other")}));
    // This key stands in both parts, as 79998 and then as "again"; the first value wins.
    EXPECT_EQ(ini.readString(QStringLiteral("Many"), QStringLiteral("key79998"), QString()), QStringLiteral("79998"));
}

} // namespace
} // namespace ini_file_test
