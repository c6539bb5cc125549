/*
 * Drives the archive window as a user would: it packs the current base with arj, restores it, and
 * compares the boxes shown, the files on disk and the INI settings. Answers to boxes are queued
 * before the click that shows them, because the click returns only when the whole run is over.
 * Refused restores are checked by comparing all files before and after. Two tests put a shell
 * script in arj's place through the Arj key of the program INI, to choose the exit code and the
 * running time.
 */
#include "shell/bases/Copy.h"
#include "tests/shell/bases/ArjFixtures.h"
#include "tests/shell/bases/ProgramFixture.h"
#include "tests/support/tables/TableHolder.h"
#include "tests/support/TestSupport.h"

#include "shell/bases/ArjListing.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "shell/maintenance/Indeks.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QTimer>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace vorn::test::copy_test {
namespace {

const QString kRestoreQuestion =
    u"Внимание!\rПри восстановлении вся текущая\rинформация будет утеряна! \r\rПродолжить восстановление?"_s;
// The whole text of the box after a good restore. When the archived program INI names folders that
// are not accepted, a further line follows it, so one test compares it with an addition.
const QString kRestored = u"Восстановление базы завершено!\r\rПосле восстановления необходима проверка и индексация "
                          u"баз.\rСейчас она будет запущена автоматически."_s;

// A file that cannot be opened gives empty bytes, the same as an empty file, so a comparison with
// known contents fails either way.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing drops the old contents, so tests can use the same file name again for the
// next case.
void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Holds the steps the tests share: open the window, fill a base, archive it, restore it, or
// replace the archiver. archive() closes the window when done, while restore() leaves it as the
// program left it: closed after a success, open after a refusal.
class CopyTest : public ProgramFixture
{
protected:
    // A skip here keeps the test body from running, and that goes for each test of this fixture,
    // including those that use only the script.
    void SetUp() override
    {
        if (arjProgram().isEmpty())
            GTEST_SKIP() << "arj is not installed";
    }

    // Goes through the menu action, as a user does. The result is null, with a failure noted, when
    // no window came up.
    TfCopy* open()
    {
        choose(u"Act_Copy"_s);
        TfCopy* window = openWindow<TfCopy>();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Persons in the base and the employer's name in its INI.
    void fillBase() const
    {
        // Two tables share the numbers 1 to 3 and num.dbf holds the highest of them, 3. Tests look
        // for these names and tax numbers after a restore.
        fill(firstBase(), u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s},
             {{1, u"ИВАНОВ"_s, u"ИВАН"_s}, {2, u"ПЕТРОВА"_s, u"АННА"_s}, {3, u"СИДОРОВ"_s, u"ОЛЕГ"_s}});
        fill(firstBase(), u"anket.dbf"_s, {u"num"_s, u"inn"_s},
             {{1, u"770100000001"_s}, {2, u"770100000002"_s}, {3, u"770100000003"_s}});
        fill(firstBase(), u"num.dbf"_s, {u"num"_s}, {{3}});
        ASSERT_TRUE(main->DatabaseIni->writeString(u"Rekviz"_s, u"Name"_s, u"ООО \"Ромашка\""_s));
    }

    // The archive of the current base, made through the window into the folder.
    QString archive(const QString& folder, const QString& name = u"base"_s)
    {
        // With the folder already there, the window has no need to ask about making it, so the
        // single answer below, for the closing message, is enough.
        QDir().mkpath(folder);
        TfCopy* window = open();
        UiHarness::setText(window, u"RzButtonEdit1"_s, folder);
        UiHarness::setText(window, u"RzEdit1"_s, name);
        boxes.push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_TRUE(boxes.lastText().startsWith(u"Копирование завершено!"_s)) << boxes.lastText().toStdString();
        // The window stays open after archiving, so it is closed here, and settle lets the closing
        // take effect before the next step.
        window->RzBitBtn1Click();
        UiHarness::settle();
        return QDir(folder).filePath(name + u".arj"_s);
    }

    // The restore through the window, answered with the given box answers.
    void restore(const QString& file, bool withProgramIni, const QList<int>& answers)
    {
        TfCopy* window = open();
        UiHarness::setText(window, u"RzButtonEdit2"_s, file);
        // A click turns the box over, so this counts on a window that opens with it clear, as the
        // first test checks.
        if (withProgramIni)
            UiHarness::click(window, u"RzCheckBox1"_s);
        // A restore that succeeds shows three boxes: the question, the notice that it is done and
        // the end of indexing. A refused one shows two, the question and the reason. Callers pass
        // as many answers, all queued before the click.
        for (const int answer : answers)
            boxes.push(answer);
        UiHarness::click(window, u"RzBitBtn3"_s);
    }

    // An archiver that waits a little and ends with the code the test writes beside it.
    QString fakeArchiver(int exitCode)
    {
        // The script reads this file when it runs, so the code in it decides how the next run
        // ends: with 3 written here, the script exits with 3.
        writeBytes(path(u"code"_s), QByteArray::number(exitCode));
        const QString script = path(u"fake-arj"_s);
        writeBytes(script, "#!/bin/sh\nsleep 0.2\nexit $(cat '" + QFile::encodeName(path(u"code"_s)) + "')\n");
        // A newly written file has no right to be executed, and without it the script could not be
        // started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(programIni().writeString(u"Memory"_s, u"Arj"_s, script));
        return script;
    }
};

TEST_F(CopyTest, ABaseComesBackWholeIntoAnEmptiedBase)
{
    fillBase();
    TfCopy* window = open();
    EXPECT_EQ(window->RzButtonEdit1->text(), programPath() + u"ARHIV"_s) << "the program's archive folder";
    const QString name = window->RzEdit1->text();
    // The name carries the minute, which may change between the opening of the window and this
    // check. A window opened at 9:05:59 and checked at 9:06:00 still matches through the time a
    // minute back.
    EXPECT_TRUE(name == TfCopy::defaultArchiveName(QDateTime::currentDateTime())
                || name == TfCopy::defaultArchiveName(QDateTime::currentDateTime().addSecs(-60)))
        << name.toStdString();
    EXPECT_TRUE(window->RzButtonEdit2->text().isEmpty());
    EXPECT_FALSE(window->RzCheckBox1->isChecked());

    // Into a folder still to be made.
    const QString folder = path(u"archives/2010/july"_s);
    UiHarness::setText(window, u"RzButtonEdit1"_s, folder);
    UiHarness::setText(window, u"RzEdit1"_s, u"base"_s);
    // Two answers, in the order of the boxes: the first agrees to make the folder, the second
    // closes the message that names the archive.
    boxes.push(box::accept);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const QString file = QDir(folder).filePath(u"base.arj"_s);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Указанного каталога не существует! \rСоздать каталог?"_s,
                                         u"Копирование завершено!\rРезультат находится в: \r\""_s + file + u'"'}));
    EXPECT_EQ(openWindow<TfCopy>(), window) << "the window stays open";
    UiHarness::click(window, u"RzBitBtn1"_s);

    // The tables, the base's INI and the program INI, by their names alone; no index file.
    ArjListing listing;
    ASSERT_TRUE(listing.read(file)) << listing.error().toStdString();
    QStringList stored;
    for (const ArjListing::Entry& entry : listing.entries())
        stored << entry.name;
    QStringList expected = QDir(firstBase()).entryList({u"*.dbf"_s}, QDir::Files, QDir::Name);
    // The lists are compared in order: the tables sorted by name, then the two INI files. The
    // fixed count keeps the comparison from passing on a base that lacks tables.
    EXPECT_EQ(expected.size(), 65);
    expected << u"Vorn.ini"_s << u"Vorn_gorv.ini"_s;
    EXPECT_EQ(stored, expected);
    // Without index files in the base, their absence from the archive would prove nothing.
    EXPECT_FALSE(QDir(firstBase()).entryList({u"*.mdx"_s}, QDir::Files).isEmpty()) << "the base has index files";

    // The tables, the base's INI and the indexes all go, so whatever is found later came from the
    // archive or from the indexing after it.
    for (const QString& left : QDir(firstBase()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(QDir(firstBase()).filePath(left)));
    // What a restore stopped halfway left behind goes with the next one.
    ASSERT_TRUE(QDir(firstBase()).mkpath(u".restore-AbC123"_s));
    writeBytes(QDir(firstBase()).filePath(u".restore-AbC123/spisok.dbf"_s), "half");

    // Drops the texts of the archiving, so that the list below holds the boxes of the restore
    // alone.
    boxes.forgetShown();
    restore(file, false, {box::accept, box::accept, box::accept});
    EXPECT_EQ(boxes.texts(), (QStringList{kRestoreQuestion, kRestored, u"Индексация завершена!"_s}));
    EXPECT_EQ(column(firstBase(), u"spisok.dbf"_s, u"family"_s),
              (QStringList{u"ИВАНОВ"_s, u"ПЕТРОВА"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(column(firstBase(), u"anket.dbf"_s, u"inn"_s),
              (QStringList{u"770100000001"_s, u"770100000002"_s, u"770100000003"_s}));
    EXPECT_EQ(programContext().databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО \"Ромашка\""_s);
    EXPECT_EQ(QDir(firstBase()).entryList({u"*.dbf"_s}, QDir::Files).size(), 65);
    EXPECT_FALSE(QDir(firstBase()).entryList({u"*.mdx"_s}, QDir::Files).isEmpty()) << "the indexes are rebuilt";
    // The name begins with a dot, so the search has to include hidden entries. It covers both the
    // old leftover and any work folder of this restore.
    EXPECT_TRUE(QDir(firstBase()).entryList({u".restore*"_s}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(openWindow<TfCopy>(), nullptr);
    EXPECT_EQ(openWindow<TfIndeks>(), nullptr);
    EXPECT_TRUE(main->menuEnabled());
}

TEST_F(CopyTest, TheProgramIniComesBackOnlyWhenAskedAndKeepsTheOutsidePrograms)
{
    // The archive gets one state, checker-then and true, and the INI is then set to another,
    // checker-now and false. Each value read later thus tells which of the two it came from.
    ASSERT_TRUE(programIni().writeString(u"Memory"_s, u"CheckXML"_s, u"/opt/checker-then"_s));
    ASSERT_TRUE(programIni().writeBool(u"Memory"_s, u"Is_Exit"_s, true));
    const QString file = archive(path(u"archives"_s));
    ASSERT_TRUE(programIni().writeString(u"Memory"_s, u"CheckXML"_s, u"/opt/checker-now"_s));
    ASSERT_TRUE(programIni().writeBool(u"Memory"_s, u"Is_Exit"_s, false));
    const QByteArray now = bytesOf(programIni().fileName());

    restore(file, false, {box::accept, box::accept, box::accept});
    // Compared byte by byte: with the box clear, the file may not even be written again in another
    // form.
    EXPECT_EQ(bytesOf(programIni().fileName()), now);

    restore(file, true, {box::accept, box::accept, box::accept});
    EXPECT_TRUE(programIni().readBool(u"Memory"_s, u"Is_Exit"_s, false)) << "the archived settings are back";
    EXPECT_EQ(programIni().readString(u"Memory"_s, u"CheckXML"_s, {}), u"/opt/checker-now"_s);
    // This test names no archiver, so keeping the outside programs must not leave a key for one
    // either.
    EXPECT_FALSE(programIni().valueExists(u"Memory"_s, u"Arj"_s));
    EXPECT_EQ(main->DatabasePath, firstBase());
    // The program INI travels in the same archive as the tables but does not belong among them, so
    // no copy may stay in the base's folder.
    EXPECT_FALSE(QFile::exists(QDir(firstBase()).filePath(u"Vorn_gorv.ini"_s)));
}

// An archive made where the program kept its bases elsewhere: the restored settings do not
// move the program there, nor make a base in that folder.
TEST_F(CopyTest, ARestoredProgramIniKeepsTheProgramsBases)
{
    fillBase();
    const QString elsewhere = path(u"elsewhere/DataBase"_s);
    // The program's own settings are set aside, edited to name other folders, archived, and then
    // put back. The open base does not change meanwhile, so the archive holds its tables together
    // with foreign settings.
    const QByteArray own = bytesOf(programIni().fileName());
    ASSERT_TRUE(programIni().writeString(u"Setup"_s, u"PathDatabase"_s, elsewhere));
    ASSERT_TRUE(programIni().writeString(u"Setup"_s, u"NameDatabase"_s, u"Чужая"_s));
    ASSERT_TRUE(programIni().writeString(u"Database1"_s, u"PathDatabase"_s, elsewhere));
    ASSERT_TRUE(programIni().writeString(u"Database2"_s, u"PathDatabase"_s, elsewhere + u"2"_s));
    ASSERT_TRUE(programIni().writeBool(u"Memory"_s, u"Is_Exit"_s, false));
    const QString file = archive(path(u"archives"_s));
    writeBytes(programIni().fileName(), own);
    // With two tables gone, the checks on their rows below can pass only if the restore wrote them
    // into the program's own base.
    for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s})
        ASSERT_TRUE(QFile::remove(QDir(firstBase()).filePath(table)));

    boxes.forgetShown();
    restore(file, true, {box::accept, box::accept, box::accept});
    ASSERT_EQ(boxes.texts().size(), 3);
    // Both refused folders are listed, in the order of their sections, parted by a comma and
    // closed with a full stop.
    EXPECT_EQ(boxes.texts()[1], kRestored + u"\rПути к базам из архива не приняты: "_s + elsewhere + u", "_s
                                    + elsewhere + u"2."_s);
    EXPECT_FALSE(QFileInfo::exists(path(u"elsewhere"_s))) << "nothing is made in the archive's folder";
    EXPECT_EQ(main->DatabasePath, firstBase());
    EXPECT_EQ(programContext().databasePath(), firstBase());
    EXPECT_EQ(programIni().readString(u"Setup"_s, u"PathDatabase"_s, {}), firstBase());
    EXPECT_EQ(programIni().readString(u"Setup"_s, u"NameDatabase"_s, {}), u"База №1"_s);
    EXPECT_EQ(programIni().readString(u"Database1"_s, u"PathDatabase"_s, {}), firstBase());
    // The archive had a second base and the program has none, so the list of bases stays the
    // program's own down to its length.
    EXPECT_FALSE(programIni().sectionExists(u"Database2"_s));
    EXPECT_FALSE(programIni().readBool(u"Memory"_s, u"Is_Exit"_s, true)) << "the other settings are the archive's";
    EXPECT_EQ(column(firstBase(), u"spisok.dbf"_s, u"family"_s),
              (QStringList{u"ИВАНОВ"_s, u"ПЕТРОВА"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(column(firstBase(), u"anket.dbf"_s, u"inn"_s).size(), 3);
    EXPECT_EQ(programContext().databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО \"Ромашка\""_s);

    // An archive of this very program names no other folder.
    const QString ownArchive = archive(path(u"archives"_s), u"own"_s);
    boxes.forgetShown();
    restore(ownArchive, true, {box::accept, box::accept, box::accept});
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts()[1], kRestored);
}

TEST_F(CopyTest, ArchivesThatAreNoWholeBaseChangeNothing)
{
    fillBase();
    const QString good = archive(path(u"archives"_s));
    const QByteArray goodBytes = bytesOf(good);
    const QByteArray table = bytesOf(QDir(firstBase()).filePath(u"spisok.dbf"_s));
    QByteArray damaged = goodBytes;
    // The last 4 bytes are the end mark, and 20 more lead back into the packed data. The headers
    // stay right, so the listing reads well and the fault shows only when arj unpacks the file.
    const qsizetype lastData = goodBytes.size() - 4 - 20; // inside the data of the last file
    damaged[lastData] = char(damaged[lastData] ^ 0x55);

    const QByteArray anket = bytesOf(QDir(firstBase()).filePath(u"anket.dbf"_s));
    QByteArray uncounted = table;
    // Bytes 4 to 7 of a DBF header hold the number of records. Zeroed, they say 0 while the three
    // rows are still in the file.
    uncounted.replace(4, 4, QByteArray(4, '\0'));

    struct Case {
        const char* what;
        QByteArray bytes;
        QString message; // how the message begins
        QString names = {}; // what the message says of the file at fault
    };
    const QString notBase = u"Файл не является архивом\rинформационной базы или поврежден:\r"_s;
    // The hand-made archives carry correct checksums, so they are refused for the names or the
    // tables in them, not for damage. An empty message marks the case where the archiver finds the
    // fault, not the listing.
    const Case cases[] = {
        {"damaged data", damaged, {}},
        {"cut short", goodBytes.left(goodBytes.size() / 2), notBase},
        {"an entry going up", storedArj({{"spisok.dbf", table}, {"../spisok.dbf", table}}), notBase},
        {"an entry in a folder", storedArj({{"spisok.dbf", table}, {"sub/anket.dbf", table}}), notBase},
        {"a folder", storedArj({{"spisok.dbf", table}, {"sub.dbf", {}, 3}}), notBase},
        {"a file of no base", storedArj({{"spisok.dbf", table}, {"run.sh", "#!/bin/sh\n"}}), notBase},
        {"no tables", storedArj({{"Vorn.ini", "[Rekviz]\r\nName=X\r\n"}}), notBase},
        {"a table twice", storedArj({{"spisok.dbf", table}, {"SPISOK.DBF", table}}), notBase},
        {"no archive", "just text", notBase},
        {"a table that is none", storedArj({{"spisok.dbf", "abc"}}), notBase, u"таблица spisok.dbf в нем не читается"_s},
        {"a table cut short", storedArj({{"spisok.dbf", table}, {"anket.dbf", anket.chopped(40)}}), notBase,
         u"таблица anket.dbf в нем не читается"_s},
        {"a table whose header lost count of its rows", storedArj({{"spisok.dbf", uncounted}}), notBase,
         u"таблица spisok.dbf в нем не читается:\rфайл повреждён: в заголовке 0 записей, а в файле их 3."_s},
    };
    // Taken after the good archive was made, so that file is part of what must stay the same.
    const QMap<QString, QByteArray> base = filesUnder(firstBase());
    const QMap<QString, QByteArray> program = filesUnder(programPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(u"archives/bad.arj"_s);
        writeBytes(file, c.bytes);
        boxes.forgetShown();
        // The program INI is asked for as well, so a refusal has to leave the settings alone as
        // much as the tables.
        restore(file, true, {box::accept, box::accept});
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.texts().first(), kRestoreQuestion);
        const QString message = boxes.texts().last();
        // Damaged packed data may end arj with its CRC code or with its general error, depending
        // on how the unpacking fails, so either text will do.
        if (c.message.isEmpty())
            EXPECT_TRUE(message == u"При распаковке обнаружена ошибка CRC."_s || message == u"Произошла критическая ошибка."_s)
                << message.toStdString();
        else
            EXPECT_TRUE(message.startsWith(c.message + file)) << message.toStdString();
        // Cases that name no file leave names empty, and any text contains an empty one, so this
        // checks only the cases that fill it.
        EXPECT_TRUE(message.contains(c.names)) << message.toStdString();
        EXPECT_EQ(filesUnder(firstBase()), base);
        QMap<QString, QByteArray> now = filesUnder(programPath());
        // The test itself wrote this file, so it is taken out before comparing with the state from
        // before.
        now.remove(u"archives/bad.arj"_s);
        EXPECT_EQ(now, program) << "nothing is written beside the base either";
        TfCopy* window = openWindow<TfCopy>();
        ASSERT_NE(window, nullptr) << "the window stays open";
        window->RzBitBtn1Click();
        UiHarness::settle();
    }
    EXPECT_EQ(main->DatabasePath, firstBase());
}

TEST_F(CopyTest, ArchivingAndRestoringAskForWhatIsMissing)
{
    TfCopy* window = open();
    const QString missing = path(u"not/there"_s);
    UiHarness::setText(window, u"RzButtonEdit1"_s, missing);
    // The first answer declines to make the folder, the second closes the message that nothing was
    // archived; the folder must then still be absent.
    boxes.push(box::cancel);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(boxes.lastText(), u"Архивинование НЕ произведено!"_s);
    EXPECT_FALSE(QFile::exists(missing));

    UiHarness::setText(window, u"RzButtonEdit1"_s, path(u"archives"_s));
    QDir().mkpath(path(u"archives"_s));
    UiHarness::setText(window, u"RzEdit1"_s, QString());
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(boxes.lastText(), u"Необходимо указать имя архива!"_s);

    // A name with its own extension: the message names it twice, as the archiver keeps it.
    UiHarness::setText(window, u"RzEdit1"_s, u"copy.arj"_s);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(boxes.lastText().endsWith(u"/archives/copy.arj.arj\""_s)) << boxes.lastText().toStdString();
    // On disk the extension is there once, unlike in the message.
    EXPECT_TRUE(QFile::exists(path(u"archives/copy.arj"_s)));

    boxes.push(box::accept);
    UiHarness::setText(window, u"RzButtonEdit2"_s, path(u"archives/none.arj"_s));
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(boxes.lastText(), u"Указанного файла не существует!"_s);

    // "Отменить" leaves the base as it is.
    const QMap<QString, QByteArray> base = filesUnder(firstBase());
    UiHarness::setText(window, u"RzButtonEdit2"_s, path(u"archives/copy.arj"_s));
    boxes.push(box::cancel);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(boxes.lastText(), kRestoreQuestion);
    EXPECT_EQ(filesUnder(firstBase()), base);

    // The folder and file buttons: a choice replaces the text, a cancel leaves it.
    dialogs.push(path(u"chosen"_s));
    window->RzButtonEdit1ButtonClick();
    EXPECT_EQ(window->RzButtonEdit1->text(), path(u"chosen"_s));
    // An empty answer stands for a cancelled dialog, so the path typed before must stay. The
    // titles below include this dialog too, as it was shown all the same.
    dialogs.push(QString());
    window->RzButtonEdit2ButtonClick();
    EXPECT_EQ(window->RzButtonEdit2->text(), path(u"archives/copy.arj"_s));
    EXPECT_EQ(dialogs.titles(), (QStringList{u"Выберите каталог для архива"_s, u"Выберите файл архива базы данных"_s}));
}

TEST_F(CopyTest, TheArchiversExitCodeIsToldInWords)
{
    struct Case {
        int code;
        QString message;
    };
    // Code 12 has no text of its own and stands for those that end in the general message. An exit
    // status is one byte, so 255 is the highest the script can give.
    const Case cases[] = {
        {1, u"Предупреждение. Произошли некритические ошибки."_s},
        {2, u"Произошла критическая ошибка."_s},
        {3, u"При распаковке обнаружена ошибка CRC."_s},
        {4, u"Предпринята попытка изменить заблокированный архив."_s},
        {5, u"Произошла ошибка записи на диск."_s},
        {6, u"Произошла ошибка открытия файла."_s},
        {7, u"Ошибка при указании параметра в командной строке."_s},
        {8, u"Недостаточно памяти для выполнения операции."_s},
        {9, u"Ошибка при создании файла."_s},
        {10, u"Ошибка памяти XMS."_s},
        {11, u"Отменено пользователем."_s},
        {255, u"Операция была прервана пользователем."_s},
        {12, u"Неизвестная ошибка!"_s},
    };
    TfCopy* window = open();
    UiHarness::setText(window, u"RzButtonEdit1"_s, path(u"ARHIV"_s));
    for (const Case& c : cases) {
        // Only the file with the code and the INI key are written anew, and the same window is
        // used throughout, so the archiver has to be looked up at each click.
        fakeArchiver(c.code);
        boxes.push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(boxes.lastText(), c.message) << c.code;
    }

    // A program that cannot be started has no exit code, so the message adds the path that was
    // tried to the general text.
    ASSERT_TRUE(programIni().writeString(u"Memory"_s, u"Arj"_s, path(u"no-such-archiver"_s)));
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(boxes.lastText(), u"Неизвестная ошибка!\rНе удалось запустить архиватор\r"_s + path(u"no-such-archiver"_s));
}

TEST_F(CopyTest, ClicksWhileTheArchiverRunsStartNothingAndLeaveNothing)
{
    // The script waits 0.2 seconds and the timer fires after 0.05, so the three calls below fall
    // within its run.
    fakeArchiver(0);
    TfCopy* window = open();
    UiHarness::setText(window, u"RzButtonEdit1"_s, path(u"ARHIV"_s));
    int clicks = 0;
    // The handlers are called directly, so they themselves must refuse while the archiver runs,
    // even if the buttons are disabled. The timer is bound to the window and would not fire after
    // its end.
    QTimer::singleShot(50, window, [&] {
        window->RzBitBtn2Click();
        window->RzBitBtn3Click();
        window->RzBitBtn1Click();
        ++clicks;
    });
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Checked as soon as the click returns: a count of 1 shows that events were handled during the
    // wait and that the calls really came in the middle of it.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxes.texts().size(), 1);
    // The script makes no file, so this message rests on exit code 0 alone.
    EXPECT_TRUE(boxes.lastText().startsWith(u"Копирование завершено!"_s));
    EXPECT_EQ(openWindow<TfCopy>(), window);
    EXPECT_TRUE(window->isVisible());
}

// Needs no window and no archiver, so it runs even where arj is not installed. The month and day
// are padded, the hour and minute are not: 6 July 2010, 9:05 gives 2010_07_06__9_5.
TEST(CopyName, TheDefaultNameCarriesTheMomentWithoutLeadingZerosInTheTime)
{
    EXPECT_EQ(TfCopy::defaultArchiveName(QDateTime(QDate(2010, 7, 6), QTime(9, 5))), u"Arhiv_2010_07_06__9_5"_s);
    EXPECT_EQ(TfCopy::defaultArchiveName(QDateTime(QDate(2010, 12, 31), QTime(23, 45))), u"Arhiv_2010_12_31__23_45"_s);
}

// Another copy of the program writing the list of persons would go on writing to the replaced
// file: the restore is refused, naming the table, and the base stays as it was.
TEST_F(CopyTest, ARestoreMeetingATableAnotherProgramHasOpenChangesNothing)
{
    fillBase();
    const QString file = archive(path(u"archives"_s));
    TableHolder other(firstBase(), u"spisok.dbf"_s);
    ASSERT_TRUE(other.holds()) << other.firstAnswer().toStdString();
    // The archive was made with 3 rows and the other copy now adds 2, so the base is ahead of it,
    // and a restore that went through would lose rows.
    ASSERT_EQ(other.append(2), 5);
    const QMap<QString, QByteArray> base = filesUnder(firstBase());

    boxes.forgetShown();
    restore(file, false, {box::accept, box::accept});
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().first(), kRestoreQuestion);
    const QString message = boxes.texts().last();
    EXPECT_TRUE(message.contains(QDir(firstBase()).filePath(u"spisok.dbf"_s))
                && message.contains(u"используется другой программой"_s))
        << message.toStdString();
    EXPECT_EQ(filesUnder(firstBase()), base);

    // Two more rows on top of 5 make 7. Reading the base's own file must give the same 7, which
    // fails if the holder was left writing to a file that had been replaced.
    EXPECT_EQ(other.append(2), 7);
    EXPECT_TRUE(other.finish());
    EXPECT_EQ(column(firstBase(), u"spisok.dbf"_s, u"family"_s).size(), 7) << "every row of the other copy stays";
    TfCopy* window = openWindow<TfCopy>();
    ASSERT_NE(window, nullptr);
    window->RzBitBtn1Click();
    UiHarness::settle();
}

} // namespace
} // namespace vorn::test::copy_test
