/*
 * Tests the window TfIndeks, which indexes and packs tables by group, and StructureUpdate, which
 * drives that window after changing tables. The fixture supplies a program folder with its base
 * and address tables; damage is put in directly through DbfTable or the raw file. Answers to
 * message boxes are queued before the click or call that raises them, and the test then compares
 * the texts shown, the row pictures and the files on disk. A DbfTable left open in the test body
 * plays a second program instance.
 */
#include "IndexFileReader.h"
#include "tests/support/TestSupport.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/ui/Button.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "shell/maintenance/Indeks.h"
#include "shell/maintenance/StructureUpdate.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TableCheck.h"
#include "tests/support/shell/TestBase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vorn::test::indeks_test {
namespace {

using vorn::testing::UiHarness;

class IndeksTest : public vorn::testing::BaseFixture
{
protected:
    TfIndeks* open() { return ui.open<TfIndeks>(); }

    QString programPath() const { return base.programPath(); }
    QString basePath() const { return base.databasePath(); }
    QString kladrPath() const { return base.kladrPath(); }

    // One picture name for each entry of reorganisedTables(), in that order, so a position in the
    // list is the position of a table.
    QStringList pictures(const TfIndeks* w) const
    {
        QStringList out;
        for (int row = 0; row < reorganisedTables().size(); ++row)
            out.append(w->rowPicture(row));
        return out;
    }

    // Name filters of QDir ignore case unless told otherwise, so index files with names in
    // capitals are counted too.
    int count(const QString& folder, const QString& wildcard) const
    {
        return int(QDir(folder).entryList({wildcard}, QDir::Files).size());
    }

    // Removing a row of a DBF table only marks it, so it stays in the file until a pack. It is
    // posted first so that there is a stored row to mark. The table closes on return, leaving it
    // free for the run.
    void addDeletedRow(const QString& folder, const QString& table)
    {
        DbfTable t;
        t.open(folder, table);
        t.append();
        t.post();
        t.remove();
    }
};

TEST_F(IndeksTest, TheAllBoxTicksTheGroupsAndTheirPictures)
{
    TfIndeks* w = open();
    // 66 is the number of rows in the window; with no group ticked they all show the minus.
    EXPECT_EQ(pictures(w), QStringList(66, u"Im_minus"_s));
    UiHarness::click(w, u"RzCheckBox9"_s);
    EXPECT_TRUE(w->RzCheckBox1->isChecked() && w->RzCheckBox2->isChecked() && w->RzCheckBox3->isChecked());
    EXPECT_EQ(pictures(w), QStringList(66, u"Im_plus"_s));
    // The second click clears the groups again, so the box works both ways.
    UiHarness::click(w, u"RzCheckBox9"_s);
    EXPECT_EQ(pictures(w), QStringList(66, u"Im_minus"_s));
    w->leave();
}

TEST_F(IndeksTest, RunsWithoutAGroupAskForOne)
{
    TfIndeks* w = open();
    // One answer for each of the two clicks below: indexing and packing each refuse with a text of
    // their own.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    UiHarness::click(w, u"RzBitBtn3"_s);
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Для начала индексации баз\rнеобходимо выбрать базы,\rкоторые необходимо индексировать!"_s,
                           u"Для начала упаковки баз\rнеобходимо выбрать базы,\rкоторые необходимо упаковывать!"_s}));
    w->leave();
}

TEST_F(IndeksTest, IndexingTheAddressGroupFromTheMenuBuildsTheCompoundIndexes)
{
    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox1"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Индексация завершена!"_s});
    // The files are parsed by the tests' own reader, so a file that merely exists is not enough:
    // it has to be readable and hold two tags.
    for (const char16_t* name : {u"region.cdx", u"rayon.cdx", u"gorod.cdx", u"punkt.cdx", u"street.cdx"}) {
        const ReadIndex cdx = readCdx(QDir(kladrPath()).filePath(QString::fromUtf16(name)));
        EXPECT_EQ(cdx.problem, QString()) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(cdx.tags.size(), 2);
    }
    const QStringList shown = pictures(w);
    // The five address tables are rows 37 to 41 of the list, and only a ticked group is worked on:
    // row 0, in a group left alone, keeps its minus.
    EXPECT_EQ(shown.mid(37, 5), QStringList(5, u"Im_yes"_s));
    EXPECT_EQ(shown.first(), u"Im_minus"_s);
    EXPECT_TRUE(w->RzBitBtn1->isEnabled());
    UiHarness::click(w, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(IndeksTest, PackingInAutomaticModePacksReindexesAndShowsOnlyThePackMessage)
{
    // Deleted rows are put in two folders, so the pack has to reach both the base and the address
    // tables.
    addDeletedRow(basePath(), u"spisok.dbf"_s);
    addDeletedRow(basePath(), u"pfr.dbf"_s);
    addDeletedRow(kladrPath(), u"street.dbf"_s);
    // One answer is enough although an index run follows the pack, because an automatic run does
    // not show the message that indexing is complete.
    ui.boxes().push(box::accept);
    TfIndeks::drive(nullptr, 1, {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers}, TfIndeks::Run::Pack);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"После упаковки необходима индексация!\rСейчас она и будет запущена!"_s});
    // The automatic run also closes its window; in the other tests the test leaves it.
    EXPECT_EQ(openWindow<TfIndeks>(), nullptr);
    for (const auto& [folder, table] : {std::pair{basePath(), u"spisok.dbf"_s}, std::pair{basePath(), u"pfr.dbf"_s},
                                        std::pair{kladrPath(), u"street.dbf"_s}}) {
        DbfTable t;
        t.open(folder, table);
        EXPECT_EQ(t.recordCount(), 0) << table.toStdString() << ": the deleted row is gone";
    }
    // The pack is followed by indexing without a further call, so index files are expected for
    // both folders.
    EXPECT_EQ(count(basePath(), u"*.mdx"_s), 61) << "every base table with tags has its index file";
    EXPECT_EQ(count(kladrPath(), u"*.cdx"_s), 5);
}

TEST_F(IndeksTest, TheBaseIsTheCurrentBaseOfTheProgram)
{
    // A second base beside the default one. The removal further down asserts that spisok.mdx was
    // there in both, so these calls must have built it.
    const QString other = QDir(programPath()).filePath(u"Base2"_s);
    ASSERT_EQ(TableCheck(TableCatalogue::standard(), programPath(), other).run(), QStringList());
    TableCatalogue::standard().defineTags(other, kladrPath());
    programContext().setDatabasePath(other); // as the main window does when the base changes
    // With the file removed from both bases, its return tells which of them the run worked on.
    for (const QString& folder : {basePath(), other})
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(u"spisok.mdx"_s)));

    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Индексация завершена!"_s});
    EXPECT_TRUE(QFile::exists(QDir(other).filePath(u"spisok.mdx"_s)));
    EXPECT_FALSE(QFile::exists(QDir(basePath()).filePath(u"spisok.mdx"_s))) << "the default base is not touched";
    w->leave();
}

TEST_F(IndeksTest, AnErrorEndsTheRunNamesTheTableAndFreesTheWindow)
{
    DbfTable holder; // another program instance holding a table
    // Stays open until the test ends, so the table is still held when the run reaches it.
    holder.open(basePath(), u"anket.dbf"_s);
    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Индексация прервана на таблице anket.dbf"_s));
    // Row 0 was finished before the failure and keeps its success mark, while row 1, the held
    // anket.dbf, is marked as failed.
    EXPECT_EQ(w->rowPicture(0), u"Im_yes"_s);
    EXPECT_EQ(w->rowPicture(1), u"Im_no"_s);
    EXPECT_TRUE(w->RzBitBtn1->isEnabled() && w->RzCheckBox2->isEnabled()) << "the window is usable again";
    w->leave();
}

// A table whose header lost count of its rows stops the indexing with a message that sends
// the user to "Упаковка", which takes every row back.
TEST_F(IndeksTest, ATableThatLostCountOfItsRowsIsReportedAndThePackMendsIt)
{
    // List and questionnaires get the same numbers 1 to 2000, so the mend that follows indexing
    // finds no person without a counterpart.
    for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s}) {
        DbfTable persons;
        persons.open(basePath(), table);
        DbfTable::BulkAppend load(persons);
        for (int num = 1; num <= 2000; ++num) {
            load.newRow();
            load.setValue(u"num", num);
        }
        load.commit();
    }
    // The counter equals the highest number, so it need not be raised and no report is added to
    // the messages expected at the end.
    base.fill(u"num.dbf"_s, {u"num"_s}, {{2000}});
    {
        QFile file(DbfTable::findFile(basePath(), u"spisok.dbf"_s));
        // A DBF header keeps its row count in four bytes from offset 4. Zeroing them makes the
        // table claim 0 rows while all 2000 stay in the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4));
        file.write(QByteArray(4, '\0'));
    }
    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    // A single message: the run stops at the damaged table and does not go on to announce
    // completion.
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    const QString message = ui.boxes().lastText();
    EXPECT_TRUE(message.startsWith(u"Индексация прервана на таблице spisok.dbf"_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"в заголовке 0 записей, а в файле их 2000.\rЗапустите упаковку и индексацию баз "
                                 u"данных\r(Сервис-Реорганизация базы, кнопка «Упаковка»)."_s))
        << message.toStdString();

    // Clears the texts of the first run, so the comparison below covers the pack alone.
    ui.boxes().forgetShown();
    // Started by hand, the pack shows its own notice and later the completion message, hence two
    // answers where the automatic run needs one.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn3"_s);
    EXPECT_EQ(ui.boxes().texts(), (QStringList{u"После упаковки необходима индексация!\rСейчас она и будет запущена!"_s,
                                               u"Индексация завершена!"_s}));
    DbfTable spisok;
    spisok.open(basePath(), u"spisok.dbf"_s);
    // All rows are back, so the pack went by what the file holds and not by the zero in the
    // header.
    EXPECT_EQ(spisok.visibleCount(), 2000);
    w->leave();
}

// What stopped imports left: a listed person without a questionnaire, a questionnaire
// without a list row, the person counter behind both and a period without its form. Only
// the base group's index run mends them, after its tags are rebuilt.
TEST_F(IndeksTest, TheBaseIndexRunMendsWhatAStoppedWriteLeftAndSaysWhat)
{
    // Person 1 is complete, 2 is only in the list and 3 has only a questionnaire.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s},
              {{1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}, {2, u"ПЕТРОВА"_s, u"АННА"_s, u"ЮРЬЕВНА"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s, u"inn"_s}, {{1, u"770100000001"_s}, {3, u"770100000003"_s}});
    // A period that refers to form 7, for which no form is put in.
    base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{7, 1, 1}});
    TfIndeks* w = open();

    // Another group runs first: it ends with the completion message alone and leaves questionnaire
    // 3 in place, so the mend belongs to the base group.
    UiHarness::click(w, u"RzCheckBox3"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Индексация завершена!"_s});
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"num"_s), (QStringList{u"1"_s, u"3"_s})) << "the base tables untouched";

    ui.boxes().forgetShown();
    UiHarness::click(w, u"RzCheckBox2"_s);
    // Two answers, as the report of what was mended comes before the completion message.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    // The counter rises to 3, the highest number found in the two tables, even though
    // questionnaire 3 itself is deleted in the same run.
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Исправлено в базе:\r"
                           u"Созданы анкеты сотрудников, у которых их не было (дозаполните их):\r"
                           u"   ПЕТРОВА АННА ЮРЬЕВНА (№ 2)\r"
                           u"Удалены анкеты без сотрудника в списке:\r"
                           u"   № 3\r"
                           u"Счетчик num в num.dbf поднят с 0 до 3\r"
                           u"Удалены периоды стажа без своих сведений:\r"
                           u"   szv6s.dbf - 1"_s,
                           u"Индексация завершена!"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"num"_s), (QStringList{u"1"_s, u"2"_s}));
    // Questionnaire 2, made by the mend, has this field filled in; the one that was there before
    // is not touched and stays blank.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"tip_rogd"_s), (QStringList{QString(), u"СТАНДАРТНОЕ"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ИВАНОВ"_s, u"ПЕТРОВА"_s}));
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num"_s), QStringList{u"3"_s});
    EXPECT_TRUE(base.column(u"szv6s.dbf"_s, u"num_doc"_s).isEmpty());

    // The mended state has to be stable: a second run queues one answer and shows one message.
    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Индексация завершена!"_s}) << "nothing left to mend, nothing said";
    w->leave();
}

// An older base kept numbers as typed: the base group's index run puts every other spelling of a
// proper number in the stored form and names what is no number, leaving it as it was.
TEST_F(IndeksTest, TheBaseIndexRunPutsStoredNumbersInTheirFormAndNamesWhatIsNoNumber)
{
    // The check number is the sum of the nine digits weighted 9 down to 1, modulo 101. For
    // 123456789 the sum is 165, which gives 64: person 2 is right and gets the stored form, person
    // 3 with 65 is reported. Person 5 has the same wrong 65 but is in the form already, so it is
    // neither changed nor named.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
              {{1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"11223344595"_s},
               {2, u"ПЕТРОВА"_s, u"АННА"_s, u"ЮРЬЕВНА"_s, u"123 456 789 64"_s},
               {3, u"СИДОРОВ"_s, u"ОЛЕГ"_s, QString(), u"12345678965"_s},    // a wrong check number
               {4, u"ОРЛОВ"_s, u"ИГОРЬ"_s, QString(), u"1234567"_s},         // too few digits
               {5, u"ЖУКОВ"_s, u"ЮРИЙ"_s, QString(), u"123-456-789 65"_s},   // in the form already
               {6, u"ЛЕБЕДЕВ"_s, u"ИЛЬЯ"_s, QString(), u"00000000000"_s}});  // no number
    // A questionnaire for each person and a counter at 6 leave the other mends nothing to report,
    // so the first message is about numbers only.
    base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}, {2}, {3}, {4}, {5}, {6}});
    base.fill(u"num.dbf"_s, {u"num"_s}, {{6}});
    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox2"_s);
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Страховые номера, которые не удалось привести к виду 000-000-000 00,\r"
                           u"оставлены как есть (исправьте их в анкетах):\r"
                           u"   СИДОРОВ ОЛЕГ: 12345678965\r"
                           u"   ОРЛОВ ИГОРЬ: 1234567"_s,
                           u"Индексация завершена!"_s}));
    // The first two were put in the form; the other four come out exactly as they went in, whether
    // they were named in the message or not.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s),
              (QStringList{u"112-233-445 95"_s, u"123-456-789 64"_s, u"12345678965"_s, u"1234567"_s,
                           u"123-456-789 65"_s, u"00000000000"_s}));
    w->leave();
}

TEST_F(IndeksTest, AMendThatCannotWriteIsToldAndEndsTheRun)
{
    // A form numbered 4 gives the mend something to bring the counters up to.
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s}, {{4}});
    DbfTable holder; // another program instance holding the counters
    // Held exclusively, num.dbf cannot be written. The text expected below is that of a stopped
    // mend, not of an indexing stopped at a table.
    holder.open(basePath(), u"num.dbf"_s, DbfTable::Access::Exclusive);
    TfIndeks* w = open();
    UiHarness::click(w, u"RzCheckBox2"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(w, u"RzBitBtn1"_s);
    // No completion message may follow the failure.
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Исправление базы прервано:\r"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(w->RzBitBtn1->isEnabled() && w->RzCheckBox2->isEnabled()) << "the window is usable again";
    w->leave();
}

// The structure update with the windows it drives.
class StructureUpdateTest : public IndeksTest
{
protected:
    // Each call makes a fresh StructureUpdate, so a second call knows only what it finds on disk.
    void run() { StructureUpdate(&ui.host(), nullptr, programPath(), basePath()).run(); }

    // spisok.dbf of an older version, without the last field, with one person.
    void makeSpisokOlder()
    {
        // The tags are taken away first so that the table can be deleted, made anew and filled
        // without an index. The catalogue is shared by the whole process, so the last line of this
        // method has to define them again.
        DbfTagCatalog::instance().define(basePath(), u"spisok.dbf"_s, {});
        // A copy of the catalogue's field list: dropping the last field here leaves the standard
        // structure as it is, and the update can see the difference.
        QList<DbfField> fields = TableCatalogue::standard().find(u"spisok.dbf"_s)->fields;
        fields.removeLast();
        QFile::remove(DbfTable::findFile(basePath(), u"spisok.dbf"_s));
        DbfTable::create(basePath(), u"spisok.dbf"_s, fields, 0xC9);
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        spisok.append();
        spisok.setValue(u"num", 1);
        spisok.setValue(u"family", u"СИДОРОВ"_s);
        spisok.post();
        // A matching questionnaire and counter, so the index run in the follow-up mends nothing
        // and adds no message.
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}});
        base.fill(u"num.dbf"_s, {u"num"_s}, {{1}});
        TableCatalogue::standard().defineTags(basePath(), kladrPath());
    }

    // The first three messages of an update that rebuilds a table, in the order they are shown.
    const QString kChangeMessage = u"Сейчас будет произведено изменение\rструктуры баз данных."_s;
    const QString kFollowUpMessage = u"После обновления структуры баз данных\rнеобходима упаковка и индексация.\r"
                                     "Сейчас она будет запущена автоматически."_s;
    const QString kPackMessage = u"После упаковки необходима индексация!\rСейчас она и будет запущена!"_s;
};

TEST_F(StructureUpdateTest, CurrentTablesWithAMissingAddressIndexRunOnlyTheAddressReindex)
{
    // Builds all five address indexes first, so that the one removed next is the only thing
    // lacking. No answer is queued, as this automatic run shows no message.
    TfIndeks::drive(nullptr, 1, {TableGroup::Address}, TfIndeks::Run::Index);
    QFile::remove(QDir(kladrPath()).filePath(u"region.cdx"_s));
    // One answer for the announcement; the automatic reindex itself ends silently.
    ui.boxes().push(box::accept);
    run();
    EXPECT_EQ(ui.boxes().texts(),
              QStringList{u"Необходима индексация классификатора адресов.\rСейчас она будет запущена автоматически."_s});
    EXPECT_EQ(count(kladrPath(), u"*.cdx"_s), 5);
    ui.boxes().forgetShown();
    // Nothing is queued for the second call: with the index back in place it must not raise a
    // message at all.
    run();
    EXPECT_TRUE(ui.boxes().texts().isEmpty()) << "nothing to do";
}

TEST_F(StructureUpdateTest, ARebuildRunsTheWholeFollowUp)
{
    makeSpisokOlder();
    // One answer for each of the five messages: change, follow-up, pack, synchronisation and
    // completion.
    for (int i = 0; i < 5; ++i)
        ui.boxes().push(box::accept);
    run();
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({kChangeMessage, kFollowUpMessage, kPackMessage,
                           u"Сейчас будет произведена\rсинхронизация классификаторов."_s,
                           u"Все процедуры по обновлению\rбаз данных завершены."_s}));
    EXPECT_EQ(count(basePath(), u"*.mdx"_s), 61) << "the follow-up brings every index file back";
    EXPECT_EQ(count(kladrPath(), u"*.cdx"_s), 5);
    DbfTable spisok;
    spisok.open(basePath(), u"spisok.dbf"_s);
    // Reads through the tag fio, so the rebuilt index has to lead to the person, whose row must
    // have outlived the change of structure.
    spisok.setIndexName(u"fio"_s);
    EXPECT_EQ(spisok.recordCount(), 1);
    EXPECT_EQ(spisok.value(u"family").toString(), u"СИДОРОВ"_s);
    EXPECT_TRUE(ui.host().menuEnabled()) << "every window was left";
}

TEST_F(StructureUpdateTest, AFailedReindexEndsTheUpdateAtThatTable)
{
    makeSpisokOlder();
    DbfTable holder; // another program instance holding a table
    // Opened only after makeSpisokOlder, which itself writes to anket.dbf.
    holder.open(basePath(), u"anket.dbf"_s);
    // Four answers: the three messages of the normal course and the error, after which the update
    // shows nothing more.
    for (int i = 0; i < 4; ++i)
        ui.boxes().push(box::accept);
    run();
    const QStringList shown = ui.boxes().texts();
    // Asserted before first(3) and last() are used, which need that many entries.
    ASSERT_EQ(shown.size(), 4) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(shown.first(3), QStringList({kChangeMessage, kFollowUpMessage, kPackMessage}));
    EXPECT_TRUE(shown.last().startsWith(u"Индексация прервана на таблице anket.dbf"_s))
        << "no synchronisation and no claim that everything was done";
    // The window must be closed and the menu given back after a failure just as after a full run.
    EXPECT_EQ(openWindow<TfIndeks>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

} // namespace
} // namespace vorn::test::indeks_test
