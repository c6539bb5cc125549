// Persons loaded from dBase files an outside program wrote, over a fresh base.

#include "import/DbfPersons.h"
#include "import/ImportLog.h"

#include "tests/import/DbfSourceFiles.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/PersonInvariants.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::dbf_persons_test {
namespace {

using Fields = QList<std::pair<QString, QString>>;

// Fields not listed go unchecked, so a test names just what it is about. A mismatch does not stop
// the test, and its message carries the field's name.
void expectFields(const Record& row, const Fields& expected)
{
    for (const auto& [field, value] : expected)
        EXPECT_EQ(row.value(field), value) << field.toStdString();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that does not open reads as empty, which the contains checks of the code page and
    // birth tests turn into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The source file's names: three names, an insurance number, and a text for each other target.
const QList<DbfField> kPersonFields = {
    {u"FAM"_s, 'C', 20, 0},   {u"IM"_s, 'C', 20, 0},    {u"OT"_s, 'C', 20, 0},    {u"SNILS"_s, 'C', 16, 0},
    {u"TABNUM"_s, 'C', 12, 0}, {u"INN"_s, 'C', 20, 0},   {u"POL"_s, 'C', 10, 0},   {u"OTDEL"_s, 'C', 70, 0},
    {u"DOLGN"_s, 'C', 30, 0}, {u"NOMER"_s, 'C', 8, 0},  {u"PUNKT"_s, 'C', 20, 0},
};

// Sources go to a temporary folder apart from the base. A test first fills the base with person()
// and writes a source, then calls load(), and only then reads the log and the tables.
class DbfPersons : public LoaderFixture {
protected:
    // The mapping of the window: target field → source field.
    static QHash<QString, QString> mapping(const Fields& targets)
    {
        // The loader's map is keyed by the text of a column's list and not by its field name, so
        // tests name fields and the key is looked up here.
        QHash<QString, QString> lists;
        for (const auto& [target, source] : targets) {
            const auto columns = personColumns();
            // Captured by a copy of its own: clang 14 cannot capture a structured binding.
            const auto column = std::find_if(columns.begin(), columns.end(),
                                             [target = target](const PersonColumn& c) { return c.field == target; });
            // An expectation and not an assertion, since a fatal one cannot be used in a function
            // that returns a value. A misspelt target fails the test by name and is left out of
            // the map.
            EXPECT_NE(column, columns.end()) << target.toStdString();
            if (column != columns.end())
                lists.insert(column->list.toString(), source);
        }
        return lists;
    }
    static QHash<QString, QString> namesAnd(const Fields& more = {})
    {
        // The three names are mapped in every load, as they are what a person without a number is
        // found by.
        return mapping(Fields{{u"family"_s, u"FAM"_s}, {u"name"_s, u"IM"_s}, {u"father"_s, u"OT"_s}} + more);
    }

    // Deleted rows are given by record number counted from 1. The default driver byte stands for
    // code page 866.
    QString source(const QList<QVariantList>& rows, quint8 driver = 0x26, const QSet<int>& deleted = {},
                   const QList<DbfField>& fields = kPersonFields)
    {
        return writeDbfSource(m_sources.path(), u"persons.dbf"_s, fields, rows, driver, deleted);
    }

    void load(const QString& path, const QHash<QString, QString>& lists, bool keepExisting = false)
    {
        // Empties the log, so that after a second load in one test its lines are those of that
        // load alone.
        log.restart();
        DbfSource file(path);
        // The change date is fixed, so the questionnaire date expected by the tests does not
        // depend on the day they run.
        const DbfPersonRun run{file, lists, keepExisting, kChangeDate, base.databasePath(), log};
        DbfPersonLoader(run).run();
    }

    // A person of the base before the run: tabnum num*10, marked and dismissed, with a
    // questionnaire unless told otherwise.
    void person(qint64 num, const QString& family, const QString& snils = {}, bool withQuestionnaire = true) const
    {
        // Both flags are set so that a replacement can be seen to clear uvol while check stays.
        // The name and father's name are the same for everyone, so persons made here differ by
        // surname, number and insurance number.
        base.fill(u"spisok.dbf"_s,
                  {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s, u"uvol"_s},
                  {{num, num * 10, snils, family, u"ИРИНА"_s, u"СИДОРОВНА"_s, true, true}});
        // These values are markers: where 111, department 7, position 8 or 1 January 1970 is read
        // back later, the load has left that field alone.
        if (withQuestionnaire)
            base.fill(u"anket.dbf"_s,
                      {u"num"_s, u"inn"_s, u"pol"_s, u"d_birth"_s, u"otdel"_s, u"dolgn"_s, u"punkt"_s, u"nomer"_s,
                       u"d_zapol"_s},
                      {{num, u"111"_s, u"ЖЕНСКИЙ"_s, QDate(1970, 1, 1), 7, 8, u"МОСКВА"_s, u"555"_s,
                        QDate(2001, 1, 1)}});
    }

    const QDate kChangeDate{2024, 3, 1};
    // Removed together with its files when the test ends.
    QTemporaryDir m_sources;
};

// A row of the person file in field order; the rest blank.
QVariantList row(const QString& family, const QString& name, const QString& father, const QVariantList& rest = {})
{
    // The rest follows kPersonFields after the names: SNILS, TABNUM, INN, POL, OTDEL, DOLGN,
    // NOMER, PUNKT. So {QString(), "42"} fills only TABNUM.
    return QVariantList{family, name, father} + rest;
}

// The parameter is the driver byte written into the source's header.
class DbfPersonsCodePage : public DbfPersons, public ::testing::WithParamInterface<quint8> {};

TEST_P(DbfPersonsCodePage, ReadsCyrillicAndAddsPersonsInCapitals)
{
    // The first row is in small letters with ё in two fields, since that letter lies apart from
    // the rest of the alphabet in both code pages and is easily missed when changing case.
    const QString path = source({row(u"иванова"_s, u"мария"_s, u"петровна"_s,
                                     {QString(), u"42"_s, u"ёж123"_s, u"жен"_s, QString(), QString(), QString(),
                                      u"щёлково"_s}),
                                 row(u"Яковлев"_s, u"Эдуард"_s, u"Юрьевич"_s, {QString(), u"43"_s})},
                                GetParam());
    // 0x26 and 0x65 stand for code page 866; the other three bytes of the suite are expected to be
    // read as 1251.
    const Codepage page = GetParam() == 0x26 || GetParam() == 0x65 ? Codepage::Cp866 : Codepage::Cp1251;
    // Makes sure the source really holds the bytes of that page. Otherwise all five runs could
    // pass on the same encoding.
    ASSERT_TRUE(bytesOf(path).contains(encode(u"иванова"_s, page)));
    // Read before the load, because the new persons' numbers are expected to continue from it.
    const QString before = counter();

    load(path, namesAnd({{u"tabnum"_s, u"TABNUM"_s}, {u"inn"_s, u"INN"_s}, {u"pol"_s, u"POL"_s}, {u"punkt"_s, u"PUNKT"_s}}));

    EXPECT_EQ(log.lines(), QStringList({u"1|Сообщение. Данные добавлены для ИВАНОВА МАРИЯ ПЕТРОВНА."_s,
                                        u"2|Сообщение. Данные добавлены для ЯКОВЛЕВ ЭДУАРД ЮРЬЕВИЧ."_s}));
    // One number is taken for each added person, and none is skipped.
    EXPECT_EQ(counter().toLongLong(), before.toLongLong() + 2);
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 2);
    ASSERT_EQ(questionnaires.size(), 2);
    const QString first = QString::number(before.toLongLong() + 1);
    // A new person starts with both flags off and no insurance number, as that column is not
    // mapped.
    expectFields(list[0], {{u"num"_s, first}, {u"tabnum"_s, u"42"_s}, {u"family"_s, u"ИВАНОВА"_s},
                           {u"name"_s, u"МАРИЯ"_s}, {u"father"_s, u"ПЕТРОВНА"_s}, {u"snils"_s, QString()},
                           {u"check"_s, u"false"_s}, {u"uvol"_s, u"false"_s}});
    // "жен" is stored as the full word. The birth place type and the filling date get values
    // although no source field is mapped to them, while the unmapped nomer stays empty.
    expectFields(questionnaires[0], {{u"num"_s, first}, {u"inn"_s, u"ЁЖ123"_s}, {u"pol"_s, u"ЖЕНСКИЙ"_s},
                                     {u"punkt"_s, u"ЩЁЛКОВО"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                     {u"d_zapol"_s, u"2024-03-01"_s}, {u"nomer"_s, QString()}});
    expectFields(list[1], {{u"num"_s, QString::number(before.toLongLong() + 2)}, {u"family"_s, u"ЯКОВЛЕВ"_s}});
    // The second questionnaire carries its own person's number, so the two tables still join.
    expectFields(questionnaires[1], {{u"num"_s, QString::number(before.toLongLong() + 2)}});
    expectTablesClosed();
}

// Each driver byte becomes a test of its own, so a failure shows which one is misread.
INSTANTIATE_TEST_SUITE_P(Drivers, DbfPersonsCodePage,
                         ::testing::Values(quint8(0x26), quint8(0x65), quint8(0xC9), quint8(0x57), quint8(0x03)));

// Stopped at any write, the load leaves no number held twice and no person without a
// questionnaire; started again, it completes every person once.
TEST_F(DbfPersons, AStopAtAnyWriteLeavesTheBaseConsistentAndARerunCompletesIt)
{
    // One person is there already, so the rows below cover both a replacement and additions.
    person(5, u"ПЕТРОВА"_s);
    // The counter agrees with the highest number in use, so new persons start at 6 and a number
    // handed out twice after a stop would show.
    base.fill(u"num.dbf"_s, {u"num"_s}, {{5}});
    const QString path = source({
        row(u"Новикова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s, QString(), u"СКЛАД"_s}),
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"2"_s, QString(), u"БУХГАЛТЕРИЯ"_s}),
        row(u"Орлова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"3"_s, QString(), u"СКЛАД"_s}),
        row(u"Смирнова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"4"_s, QString(), u"ЦЕХ"_s}),
    });
    // Departments are mapped so that a stop can also fall on a write to their book; СКЛАД comes
    // twice, once before and once after the replaced person.
    const auto lists = namesAnd({{u"inn"_s, u"INN"_s}, {u"otdel"_s, u"OTDEL"_s}});
    const QString folder = base.databasePath();
    // Everyone expected once the rerun is through: the three new persons and ПЕТРОВА, who must not
    // appear a second time.
    const QStringList names = {u"НОВИКОВА/ИРИНА/СИДОРОВНА"_s, u"ОРЛОВА/ИРИНА/СИДОРОВНА"_s,
                               u"ПЕТРОВА/ИРИНА/СИДОРОВНА"_s, u"СМИРНОВА/ИРИНА/СИДОРОВНА"_s};

    // The load is handed over as a function because it has to be run afresh for each stopping
    // point.
    const int writes = expectEveryStopLeavesPersonsWhole(folder, [&] { load(path, lists); }, names);
    // A lower bound on the stopping points, so the test cannot pass by having tried hardly any.
    EXPECT_GT(writes, 8);
}

// A full disk from any write on: every person the log says was added or replaced is in the
// base, and a load that throws (the window tells it in a box) logs nothing of the rows it lost.
TEST_F(DbfPersons, AFullDiskLeavesNoLineOfAPersonNotWritten)
{
    // ПЕТРОВА is replaced by the second row, between two additions, so a failed write can hit
    // either kind.
    person(5, u"ПЕТРОВА"_s);
    base.fill(u"num.dbf"_s, {u"num"_s}, {{5}});
    const QString path = source({
        row(u"Новикова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s}),
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"2"_s}),
        row(u"Орлова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"3"_s}),
    });
    const QString folder = base.databasePath();
    const int writes = fillDiskAtEveryWrite(
        folder, [&] { load(path, namesAnd({{u"inn"_s, u"INN"_s}})); },
        [&](int write, bool threw) {
            // Names the write at which the disk filled up in each failure message below.
            SCOPED_TRACE(write);
            QStringList added;
            for (const QString& line : log.lines()) {
                // Takes what follows " для ", drops the full stop and joins the names with
                // slashes: "... для НОВИКОВА ИРИНА СИДОРОВНА." becomes НОВИКОВА/ИРИНА/СИДОРОВНА,
                // the form of the stored names.
                if (line.contains(u"|Сообщение. Данные добавлены для "_s))
                    added << line.section(u" для "_s, 1).chopped(1).replace(u' ', u'/');
            }
            added.sort();
            QStringList stored = listedNames(folder);
            // She was in the base before the load and is never logged as added, so she is taken
            // out before the lists are compared.
            stored.removeOne(u"ПЕТРОВА/ИРИНА/СИДОРОВНА"_s);
            // Holds in both directions: no logged person is missing from the base, and no stored
            // one is missing from the log.
            EXPECT_EQ(added, stored);
            const QStringList inns = joinedRows(records(folder, u"anket.dbf"_s), {u"num"_s, u"inn"_s});
            // A replacement written by the spell's first tables may go untold; one told is written.
            if (log.lines().contains(u"2|Сообщение. Данные заменены для ПЕТРОВА ИРИНА СИДОРОВНА."_s)) {
                // Person 5 with the 2 of her source row; the questionnaire held 111 before the
                // load.
                EXPECT_TRUE(inns.contains(u"5/2"_s));
            }
            // Three rows give three lines, so a load that swallowed a write error and logged less
            // would fail here.
            EXPECT_TRUE(threw || log.lines().size() == 3) << "a load that ends well has written every row";
        });
    // Guards against a run in which few or no writes were made to fail.
    EXPECT_GT(writes, 6);
}

TEST_F(DbfPersons, LowerCaseNamesReplaceThePersonOverwritingMappedFieldsOnly)
{
    // Her insurance number must survive: the source's 999 stands in a column that the mapping
    // leaves out.
    person(5, u"ПЕТРОВА"_s, u"112-233-445 95"_s);
    const QString before = counter();
    // Blank department and an insurance number column left unmapped; a Latin M is no sex.
    const QString path = source({row(u"петрова"_s, u"ирина"_s, u"сидоровна"_s,
                                     {u"999"_s, QString(), u"222"_s, u"Male"_s, QString(), QString(), u""_s})});

    // Because SNILS is not mapped, 999 is not even judged. Mapped, a number without 11 digits
    // would refuse the row.
    load(path, namesAnd({{u"inn"_s, u"INN"_s}, {u"pol"_s, u"POL"_s}, {u"otdel"_s, u"OTDEL"_s}, {u"nomer"_s, u"NOMER"_s}}));

    EXPECT_EQ(log.lines(), QStringList({u"1|Сообщение. Данные заменены для ПЕТРОВА ИРИНА СИДОРОВНА."_s}));
    // A replacement takes no number from the counter.
    EXPECT_EQ(counter(), before);
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(questionnaires.size(), 1);
    // The personnel number stays 5 * 10, as it is not mapped, and the dismissal mark is cleared
    // although no source field is mapped to it.
    expectFields(list[0], {{u"num"_s, u"5"_s}, {u"tabnum"_s, u"50"_s}, {u"snils"_s, u"112-233-445 95"_s},
                           {u"check"_s, u"true"_s}, {u"uvol"_s, u"false"_s}});
    // Blanks are not all treated alike: a blank department keeps 7, while a blank nomer overwrites
    // 555 and reads back as 0. The Latin word leaves the stored sex, and the unmapped position,
    // place and birth date stay.
    expectFields(questionnaires[0], {{u"inn"_s, u"222"_s}, {u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"otdel"_s, u"7"_s},
                                     {u"nomer"_s, u"0"_s}, {u"dolgn"_s, u"8"_s}, {u"punkt"_s, u"МОСКВА"_s},
                                     {u"d_birth"_s, u"1970-01-01"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                     {u"d_zapol"_s, u"2024-03-01"_s}});
    expectTablesClosed();
}

TEST_F(DbfPersons, KeepingExistingPersonsLogsTheStoredNamesAndWritesNothing)
{
    // Two persons, so that a row after the first skipped one is seen to be skipped as well.
    person(5, u"ПЕТРОВА"_s);
    person(6, u"ЁЛКИНА"_s);
    const QStringList tables{u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"otdel.dbf"_s, u"dolgn.dbf"_s};
    QList<QByteArray> before;
    // Read once the persons are in, so the comparison covers only what the load does.
    for (const QString& table : tables)
        before << bytesOf(DbfTable::findFile(base.databasePath(), table));
    // The first row names a department the base does not have, which would be added to the book if
    // anything of a skipped row were stored.
    const QString path =
        source({row(u"ёлкина"_s, u"Ирина"_s, u"сидоровна"_s, {QString(), QString(), u"333"_s, QString(), u"НОВЫЙ"_s}),
                row(u"петрова"_s, u"ирина"_s, u"сидоровна"_s, {QString(), QString(), u"333"_s})},
               0xC9);

    // The last argument keeps existing persons.
    load(path, namesAnd({{u"inn"_s, u"INN"_s}, {u"otdel"_s, u"OTDEL"_s}}), true);

    EXPECT_EQ(log.lines(), QStringList({u"1|Сообщение. Данные не загружены для ЁЛКИНА ИРИНА СИДОРОВНА."_s,
                                        u"2|Сообщение. Данные не загружены для ПЕТРОВА ИРИНА СИДОРОВНА."_s}));
    // Whole files are compared, so even a rewritten header or an appended and deleted record would
    // show.
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(bytesOf(DbfTable::findFile(base.databasePath(), tables[i])), before[i]) << tables[i].toStdString();
}

TEST_F(DbfPersons, SexTakesTheFirstCyrillicLetterOnly)
{
    // The Latin M and F look or sound right but give no sex, and neither does a Cyrillic letter
    // behind a blank, so the text is not trimmed before its first letter is taken.
    const QList<std::pair<QString, QString>> cases = {
        {u"ж"_s, u"ЖЕНСКИЙ"_s}, {u"Женский"_s, u"ЖЕНСКИЙ"_s}, {u"м"_s, u"МУЖСКОЙ"_s}, {u"МУЖ"_s, u"МУЖСКОЙ"_s},
        {u"M"_s, QString()},    {u"F"_s, QString()},           {QString(), QString()}, {u" ж"_s, QString()},
    };
    QList<QVariantList> rows;
    // The index serves as the first name. With equal names the later rows would replace the first
    // person and leave a single questionnaire.
    for (int i = 0; i < cases.size(); ++i)
        rows << row(u"ЛИЦО"_s, QString::number(i), QString(), {QString(), QString(), QString(), cases[i].first});

    load(source(rows), namesAnd({{u"pol"_s, u"POL"_s}}));

    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), cases.size());
    // All are new persons, so the questionnaires stand in the order of the rows.
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(questionnaires[i].value(u"pol"_s), cases[i].second) << cases[i].first.toStdString();
}

TEST_F(DbfPersons, DepartmentsAndPositionsAreAddedOnceAndFoundByLaterRows)
{
    // The departments' book is empty; the positions' has codes out of order.
    base.fill(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {{9, u"СТОРОЖ"_s}, {4, u"ВОДИТЕЛЬ"_s}});
    // 66 characters: short enough for the 70 of the source field, longer than the 50 the base
    // keeps.
    const QString longName = u"отдел "_s + QString(60, u'ф');
    const QString path = source({
        row(u"А"_s, u"А"_s, u"А"_s, {QString(), QString(), QString(), QString(), u"бухгалтерия"_s, u"водитель"_s}),
        row(u"Б"_s, u"Б"_s, u"Б"_s, {QString(), QString(), QString(), QString(), u"БУХГАЛТЕРИЯ"_s, u"кассир"_s}),
        row(u"В"_s, u"В"_s, u"В"_s, {QString(), QString(), QString(), QString(), longName, u"Кассир"_s}),
        row(u"Г"_s, u"Г"_s, u"Г"_s, {QString(), QString(), QString(), QString(), longName, QString()}),
    });

    // Both books are mapped at once, so each row looks up or adds an entry in two tables.
    load(path, namesAnd({{u"otdel"_s, u"OTDEL"_s}, {u"dolgn"_s, u"DOLGN"_s}}));

    // Four rows make two departments. The second spelling of БУХГАЛТЕРИЯ differs only in case, and
    // the long name must be found again by its cut form or the last row would add a third.
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"kod"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"name"_s), QStringList({u"БУХГАЛТЕРИЯ"_s, longName.toUpper().left(50)}));
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"check"_s), QStringList({u"false"_s, u"false"_s}));
    // The new code is the highest plus one, 9 + 1 = 10, not one more than the last row's 4. The
    // old rows keep their places.
    EXPECT_EQ(base.column(u"dolgn.dbf"_s, u"kod"_s), QStringList({u"9"_s, u"4"_s, u"10"_s}));
    EXPECT_EQ(base.column(u"dolgn.dbf"_s, u"name"_s), QStringList({u"СТОРОЖ"_s, u"ВОДИТЕЛЬ"_s, u"КАССИР"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"otdel"_s), QStringList({u"1"_s, u"1"_s, u"2"_s, u"2"_s}));
    // A new person's position stays empty when the row has none.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"dolgn"_s), QStringList({u"4"_s, u"10"_s, u"10"_s, u"0"_s}));
}

TEST_F(DbfPersons, BareDigitInsuranceNumbersFindTheirPersonsOnTheNextRun)
{
    // The number's last two digits are its check digits: 9*9 + 8*8 + ... + 1*1 = 285, and 285
    // modulo 101 is 83.
    person(5, u"ПЕТРОВА"_s, u"987-654-321 83"_s);
    const auto lists = namesAnd({{u"snils"_s, u"SNILS"_s}, {u"inn"_s, u"INN"_s}});
    // Both sources have this faulty row in third place, so the same line is expected from both
    // loads. The blank after ИВАН stands where the empty father's name would follow.
    const QString refused = u"3|Ошибка. Страховой номер \"12-34\" не из 11 цифр: ОРЛОВ ИВАН . Документ не загружен."_s;
    const QString first = source({
        row(u"Новиков"_s, u"Олег"_s, QString(), {u"11223344595"_s, QString(), u"1"_s}),
        // No number: the name key finds the person, who keeps the number stored.
        row(u"петрова"_s, u"ирина"_s, u"сидоровна"_s, {QString(), QString(), u"1"_s}),
        // Neither a number nor none: the row is refused.
        row(u"Орлов"_s, u"Иван"_s, QString(), {u"12-34"_s, QString(), u"1"_s}),
    });
    // Loaded before the second source is made, as both are written under the same file name.
    load(first, lists);
    // Only ПЕТРОВА is replaced: НОВИКОВ is new, and the third row is refused.
    EXPECT_EQ(log.lines().filter(u"заменены"_s).size(), 1);
    EXPECT_TRUE(log.lines().contains(refused));
    // The bare digits 11223344595 are stored in the grouped form, and ПЕТРОВА's blank has not
    // wiped her number.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"987-654-321 83"_s, u"112-233-445 95"_s}));
    // Taken between the loads, since the second one must add nobody.
    const qint64 counted = counter().toLongLong();

    const QString second = source({
        // The number finds its person, who under another surname refuses the row.
        row(u"Лебедев"_s, u"Олег"_s, QString(), {u"112 233 445 95"_s, QString(), u"2"_s}),
        // A number not in the base goes to the namesake without a number.
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"98765432183"_s, QString(), u"2"_s}),
        row(u"орлов"_s, u"иван"_s, QString(), {u"12-34"_s, QString(), u"2"_s}),
    });
    // ПЕТРОВА has held 987-654-321 83 since before the first load, so the bare digits of the
    // second row match her number as well as her name.
    load(second, lists);

    // The surname conflict is told with both persons, the one in the document and the one in the
    // base, and the rows after it are still loaded.
    EXPECT_EQ(log.lines(), QStringList({u"1|Ошибка. Страховой номер 112-233-445 95 в документе у ЛЕБЕДЕВ ОЛЕГ , в базе у "
                                        u"НОВИКОВ ОЛЕГ : документ не загружен."_s,
                                        u"2|Сообщение. Данные заменены для ПЕТРОВА ИРИНА СИДОРОВНА."_s, refused}));
    EXPECT_EQ(counter().toLongLong(), counted);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"987-654-321 83"_s, u"112-233-445 95"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ПЕТРОВА"_s, u"НОВИКОВ"_s}));
    // Only ПЕТРОВА takes the second source's 2; НОВИКОВ keeps the 1 of the first load because his
    // row was refused.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"inn"_s), QStringList({u"2"_s, u"1"_s}));
}

// A number one digit off the stored one fails its check digits: the row is refused, naming the
// number and the person, and neither a new person nor a change to the stored one is made.
TEST_F(DbfPersons, ANumberWithWrongCheckDigitsRefusesItsRow)
{
    // The check digits weigh the nine digits from 9 down to 1: 9+8+14+12+15+12+12+8+5 = 95. So 96
    // is wrong here, while 112-233-446 adds one more and is right with 96.
    person(5, u"ИВАНОВА"_s, u"112-233-445 95"_s);
    const QString path = source({
        row(u"Иванова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"112-233-445 96"_s, QString(), u"2"_s}),
        row(u"Петрова"_s, u"Анна"_s, QString(), {u"11223344696"_s, QString(), u"3"_s}),
    });

    load(path, namesAnd({{u"snils"_s, u"SNILS"_s}, {u"inn"_s, u"INN"_s}}));

    // A refused row does not end the load: the second person is added after it.
    EXPECT_EQ(log.lines(), QStringList({u"1|Ошибка. Страховой номер \"112-233-445 96\" с неверным контрольным числом: ИВАНОВА ИРИНА "
                                        u"СИДОРОВНА. Документ не загружен."_s,
                                        u"2|Сообщение. Данные добавлены для ПЕТРОВА АННА ."_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"112-233-445 95"_s, u"112-233-446 96"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ИВАНОВА"_s, u"ПЕТРОВА"_s}));
    // The refused row's 2 is not stored, so the questionnaire still has the marker 111.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"inn"_s), QStringList({u"111"_s, u"3"_s}));
}

// A number finds its person however the base spells it, and rewrites it in the stored form; a
// number the base does not hold, whose namesake holds another, is a new person, told.
TEST_F(DbfPersons, ANumberFindsItsPersonHoweverSpeltAndANamesakeOfAnotherNumberIsAnotherPerson)
{
    // Bare digits, blanks throughout and a hyphen before the check digits: none of these is the
    // stored form, and each source row below spells its number differently again.
    const QStringList stored = {u"11223344595"_s, u"112 233 446 96"_s, u"112-233-447-97"_s};
    const QStringList families = {u"ПЕТРОВА"_s, u"СИДОРОВА"_s, u"КУЗНЕЦОВА"_s};
    // The persons get numbers 5, 6 and 7, and the counter is not set, so the addition below has to
    // find the next free number.
    for (int i = 0; i < 3; ++i)
        person(5 + i, families[i], stored[i]);
    const QString path = source({
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"112-233-445 95"_s, QString(), u"1"_s}),
        row(u"Сидорова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"11223344696"_s, QString(), u"2"_s}),
        row(u"Кузнецова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"112 233 447 97"_s, QString(), u"3"_s}),
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {u"987-654-321 83"_s, QString(), u"4"_s}),
    });

    load(path, namesAnd({{u"snils"_s, u"SNILS"_s}, {u"inn"_s, u"INN"_s}}));

    // The notice about the namesake comes before the line of the addition and carries the same row
    // number.
    EXPECT_EQ(log.lines(),
              QStringList({u"1|Сообщение. Данные заменены для ПЕТРОВА ИРИНА СИДОРОВНА."_s,
                           u"2|Сообщение. Данные заменены для СИДОРОВА ИРИНА СИДОРОВНА."_s,
                           u"3|Сообщение. Данные заменены для КУЗНЕЦОВА ИРИНА СИДОРОВНА."_s,
                           u"4|Однофамилец с другим страховым номером: ПЕТРОВА ИРИНА СИДОРОВНА 987-654-321 83. "
                           u"Добавлен новый сотрудник."_s,
                           u"4|Сообщение. Данные добавлены для ПЕТРОВА ИРИНА СИДОРОВНА."_s}));
    // The fourth row gets 8 instead of replacing person 5, whose name it shares.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"num"_s), QStringList({u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
    // A match by number also rewrites the stored spelling, so all four end in one form.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s),
              QStringList({u"112-233-445 95"_s, u"112-233-446 96"_s, u"112-233-447 97"_s, u"987-654-321 83"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"inn"_s), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

// The date of birth from a date field or from a text; a blank clears it, a value that is no
// date keeps the stored one and logs its line.
struct BirthCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    // The fourth field of the source, behind the three names.
    DbfField field;
    QVariantList values; // one per person
    // The stored birth dates in person order; 1970-01-01 means the old date was kept.
    QStringList expected;
    // The error lines only; other lines of the log are not compared with this list.
    QStringList lines;
    // Both of the same length, so that nothing behind them in the file moves. Empty: the file
    // stays as written.
    std::pair<QByteArray, QByteArray> rewritten = {}; // bytes of the file replaced, as another program wrote them
};

class DbfPersonsBirth : public DbfPersons, public ::testing::WithParamInterface<BirthCase> {};

TEST_P(DbfPersonsBirth, TakesTheDateOrLogsItsLine)
{
    const BirthCase& c = GetParam();
    QList<QVariantList> rows;
    // One surname for each value, so a case can have at most four.
    const QStringList families{u"А"_s, u"Б"_s, u"В"_s, u"Г"_s};
    for (int i = 0; i < c.values.size(); ++i) {
        // Each person exists before the load with 1 January 1970 as birth date, so a cleared date
        // and a kept one can be told apart.
        person(i + 1, families[i]);
        rows << QVariantList{families[i], u"ИРИНА"_s, u"СИДОРОВНА"_s, c.values[i]};
    }
    const QString path = source(rows, 0x26, {},
                                {{u"FAM"_s, 'C', 20, 0}, {u"IM"_s, 'C', 20, 0}, {u"OT"_s, 'C', 20, 0}, c.field});
    if (!c.rewritten.first.isEmpty()) {
        QByteArray bytes = bytesOf(path);
        // Without this a pattern that is not found would leave the file unchanged and the case
        // would test nothing.
        ASSERT_TRUE(bytes.contains(c.rewritten.first));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed at the end of this block, so the load reads the finished bytes.
        file.write(bytes.replace(c.rewritten.first, c.rewritten.second));
    }

    load(path, namesAnd({{u"d_birth"_s, c.field.name}}));

    // An empty text is a cleared date: a blank source value is an answer, an unreadable one is
    // not.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_birth"_s), c.expected);
    QStringList errors = log.lines().filter(u"Ошибка."_s);
    EXPECT_EQ(errors, c.lines);
    // Each row still counts as replaced, so a refused date does not take the rest of the row with
    // it.
    EXPECT_EQ(log.lines().filter(u"заменены"_s).size(), c.values.size());
}

// The second case turns 1 December 1960 into month 13, day 99, which no QDate could have written.
// In the text case 31.02.1990 has the shape of a date but is no day of the calendar.
INSTANTIATE_TEST_SUITE_P(
    Sources, DbfPersonsBirth,
    ::testing::Values(BirthCase{"DateField",
                                {u"DR"_s, 'D', 8, 0},
                                {QDate(1980, 3, 15), QDate()},
                                {u"1980-03-15"_s, QString()},
                                {}},
                      BirthCase{"DateFieldHoldingNoDate",
                                {u"DR"_s, 'D', 8, 0},
                                {QDate(1980, 3, 15), QDate(1960, 12, 1), QDate()},
                                {u"1980-03-15"_s, u"1970-01-01"_s, QString()},
                                {u"2|Ошибка. Дата рождения не загружена."_s},
                                {"19601201", "19601399"}},
                      BirthCase{"TextField",
                                {u"DR"_s, 'C', 12, 0},
                                {u"15.03.1981"_s, QString(), u"31.02.1990"_s, u"вчера"_s},
                                {u"1981-03-15"_s, QString(), u"1970-01-01"_s, u"1970-01-01"_s},
                                {u"3|Ошибка. Дата рождения не загружена."_s,
                                 u"4|Ошибка. Дата рождения не загружена."_s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbfPersons, AFieldThatDoesNotReadLogsItsLineAndTheRowIsStored)
{
    QList<DbfField> fields = kPersonFields;
    // A twelfth field behind the eleven usual ones, so its descriptor has index 11.
    fields << DbfField{u"PRIM"_s, 'C', 10, 0};
    const QString path = source({row(u"Новиков"_s, u"Олег"_s, QString(),
                                     {QString(), u"12a"_s, u"12345678901234567"_s, u"м"_s, QString(), QString(),
                                      u"ab12"_s, u"Тверь"_s, u"x"_s}),
                                 row(u"Орлов"_s, u"Иван"_s, QString(), {QString(), u"1234567890"_s})},
                                0x26, {}, fields);
    // Another program's memo field: the engine does not read its type.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The type byte is the twelfth of a 32-byte descriptor: 32 for the header, 32 * 11 for the
    // descriptors before it, then 11, which is offset 395.
    ASSERT_TRUE(file.seek(32 + 32 * 11 + 11));
    ASSERT_EQ(file.write("M", 1), 1);
    // Closed before the load so that the changed byte is on disk when the source is opened.
    file.close();

    // The region points at the altered field and the telephone at a field the file does not have.
    load(path, namesAnd({{u"tabnum"_s, u"TABNUM"_s}, {u"inn"_s, u"INN"_s}, {u"pol"_s, u"POL"_s}, {u"region"_s, u"PRIM"_s}, {u"telefon"_s, u"NOSUCH"_s}, {u"nomer"_s, u"NOMER"_s}, {u"punkt"_s, u"PUNKT"_s}}));

    // The two mapping faults are told for every row, each time before the line of the addition.
    // "12a" and the ten digits fail as personnel numbers, each in its own row.
    EXPECT_EQ(log.lines(), QStringList({u"1|Ошибка. Табельный номер не загружен."_s,
                                        u"1|Ошибка. Регион не загружен."_s,
                                        u"1|Ошибка. Телефон не загружен."_s,
                                        u"1|Сообщение. Данные добавлены для НОВИКОВ ОЛЕГ ."_s,
                                        // Ten digits do not fit the personnel number.
                                        u"2|Ошибка. Табельный номер не загружен."_s,
                                        u"2|Ошибка. Регион не загружен."_s,
                                        u"2|Ошибка. Телефон не загружен."_s,
                                        u"2|Сообщение. Данные добавлены для ОРЛОВ ИВАН ."_s}));
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 2);
    ASSERT_EQ(questionnaires.size(), 2);
    // The refused personnel number is stored as 0, and the person is added all the same.
    expectFields(list[0], {{u"tabnum"_s, u"0"_s}, {u"family"_s, u"НОВИКОВ"_s}});
    // A longer text is cut to the field.
    expectFields(questionnaires[0], {{u"inn"_s, u"123456789012"_s}, {u"pol"_s, u"МУЖСКОЙ"_s}, {u"region"_s, QString()},
                                     {u"nomer"_s, u"AB12"_s}, {u"punkt"_s, u"ТВЕРЬ"_s}});
    // The second row's nomer is blank but mapped, so it reads 0 and not empty.
    expectFields(questionnaires[1], {{u"nomer"_s, u"0"_s}});
}

TEST_F(DbfPersons, ANameThatDoesNotReadStopsTheLoadBeforeWritingTheRow)
{
    const QString path = source({row(u"А"_s, u"А"_s, u"А"_s)});
    QFile file(path);
    // Opened for reading and writing, which keeps the contents; write-only mode would empty the
    // file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(32 + 11)); // the surname as another program's memo field
    ASSERT_EQ(file.write("M", 1), 1);
    file.close();
    const QString before = counter();

    // Unlike the other fields, a name cannot be skipped with a log line, as the person could not
    // be identified without it.
    EXPECT_THROW(load(path, namesAnd()), SourceValueError);

    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(rowsOf(u"spisok.dbf"_s).isEmpty());
    // The counter has not moved either, so the failed row used up no number.
    EXPECT_EQ(counter(), before);
    // The tables must be closed even when the load is left by an exception.
    expectTablesClosed();
}

TEST_F(DbfPersons, DeletedRowsAreNotReadAndLinesCarryRecordNumbers)
{
    // Records 1 and 3 are marked as deleted.
    const QString path = source({row(u"А"_s, u"А"_s, u"А"_s), row(u"Б"_s, u"Б"_s, u"Б"_s), row(u"В"_s, u"В"_s, u"В"_s),
                                 row(u"Г"_s, u"Г"_s, u"Г"_s)},
                                0xC9, {1, 3});

    load(path, namesAnd());

    EXPECT_EQ(log.lines(), QStringList({u"2|Сообщение. Данные добавлены для Б Б Б."_s,
                                        u"4|Сообщение. Данные добавлены для Г Г Г."_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"Б"_s, u"Г"_s}));
}

// Control characters of a source never reach the base: a tab or a line break between words
// becomes a blank, any other goes. Names written in another code page than the one the file's
// driver byte names are kept as read and never taken for another person, though their stored
// forms are alike. Either is told with the row's number and the field.
TEST_F(DbfPersons, ControlCharactersAreDroppedAndNamesOfAnotherCodePageAreToldAndNeverMerged)
{
    // Gives the text that results when bytes written in 1251 are read as 866. Stored again in 866
    // by source(), it puts the original 1251 bytes under a driver byte that names 866.
    const auto misread = [](const QString& text) { return decode(encode(text, Codepage::Cp1251), Codepage::Cp866); };
    QVariantList punkt(8);
    // Index 7 behind the names is PUNKT; the seven before it stay blank.
    punkt[7] = u"ЩЁЛКОВО\x7f"_s;
    // The two misread persons have names of equal length, 6, 4 and 8 letters, so they turn into
    // the same question marks once stored. The first row has a tab, a line break and a leading
    // control character in its names.
    const QString path = source({row(u"ИВАНОВА\tПЕТРОВА"_s, u"МАРИЯ\r\nАННА"_s, u"\x01ПЕТРОВНА"_s, punkt),
                                 row(misread(u"ИВАНОВ"_s), misread(u"ИВАН"_s), misread(u"ИВАНОВИЧ"_s)),
                                 row(misread(u"ПЕТРОВ"_s), misread(u"ПЕТР"_s), misread(u"ПЕТРОВИЧ"_s))},
                                0x26);
    const qint64 before = counter().toLongLong();

    load(path, namesAnd({{u"punkt"_s, u"PUNKT"_s}}));

    const QString dropped = u": управляющие символы удалены."_s;
    const QString unstorable = u": есть символы, которых нет в кодировке Windows-1251, в базе они станут знаками «?»; "
                               u"возможно, файл записан в другой кодировке."_s;
    // The line of the addition comes first and the warnings follow in field order.
    QStringList expected = {u"1|Сообщение. Данные добавлены для ИВАНОВА ПЕТРОВА МАРИЯ АННА ПЕТРОВНА."_s};
    for (const QString& field : {u"FAM"_s, u"IM"_s, u"OT"_s, u"PUNKT"_s})
        expected << u"1|Предупреждение. Поле "_s + field + dropped;
    for (const QString& number : {u"2"_s, u"3"_s}) {
        expected << number + u"|Сообщение. Данные добавлены для ?????? ???? ????????."_s;
        for (const QString& field : {u"FAM"_s, u"IM"_s, u"OT"_s})
            expected << number + u"|Предупреждение. Поле "_s + field + unstorable;
    }
    // Compares the whole log, so a warning for a field without faults would fail too.
    EXPECT_EQ(log.lines(), expected);
    // Three numbers for three rows: the third did not find the second, though both are stored as
    // the same question marks.
    EXPECT_EQ(counter().toLongLong(), before + 3) << "two persons of names alike once stored";
    // The carriage return and line feed together become a single blank.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"name"_s), QStringList({u"МАРИЯ АННА"_s, u"????"_s, u"????"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"punkt"_s), QStringList({u"ЩЁЛКОВО"_s, QString(), QString()}));
}

// A person whose run was stopped between the questionnaire and the list row is given a
// questionnaire of that number, told by name, and the load goes on.
TEST_F(DbfPersons, APersonWithoutQuestionnaireGetsOneAndTheLoadGoesOn)
{
    person(5, u"ПЕТРОВА"_s);
    // The one person made without a questionnaire, placed between two complete ones so that the
    // rows on both sides are seen to load.
    person(6, u"СИДОРОВА"_s, {}, false);
    person(7, u"ОРЛОВА"_s);
    // Kept to show that the repair leaves the list's order alone and that only the new person is
    // added behind it.
    const QString listBefore = base.column(u"spisok.dbf"_s, u"family"_s).join(u',');
    const QString path = source({
        row(u"Новикова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s}),
        row(u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s}),
        row(u"Сидорова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s}),
        row(u"Орлова"_s, u"Ирина"_s, u"Сидоровна"_s, {QString(), QString(), u"1"_s}),
    });

    load(path, namesAnd({{u"inn"_s, u"INN"_s}}));

    // The missing questionnaire is a warning in front of the usual line, and that row still counts
    // as a replacement.
    EXPECT_EQ(log.lines(), QStringList({u"1|Сообщение. Данные добавлены для НОВИКОВА ИРИНА СИДОРОВНА."_s,
                                        u"2|Сообщение. Данные заменены для ПЕТРОВА ИРИНА СИДОРОВНА."_s,
                                        u"3|Предупреждение. Не найдена анкета, создана новая для СИДОРОВА ИРИНА СИДОРОВНА."_s,
                                        u"3|Сообщение. Данные заменены для СИДОРОВА ИРИНА СИДОРОВНА."_s,
                                        u"4|Сообщение. Данные заменены для ОРЛОВА ИРИНА СИДОРОВНА."_s}));
    EXPECT_EQ(counter(), u"8"_s) << "past the highest number in use";
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s).join(u','), listBefore + u",НОВИКОВА"_s);
    // New questionnaires are appended in the order of the source rows: 8 for the added person,
    // then 6 for the one who had none.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"num"_s), QStringList({u"5"_s, u"7"_s, u"8"_s, u"6"_s}));
    // The questionnaire just made for number 6 takes the row's value like the others.
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"inn"_s), QStringList({u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    expectTablesClosed();
}

} // namespace
} // namespace vorn::test::dbf_persons_test
