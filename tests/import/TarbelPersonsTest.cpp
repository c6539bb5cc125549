// The older program's employees loaded as insured persons from generated folders, over a
// fresh base: each folder once with its numbers as LONG and once with other numeric types.

#include "import/TarbelFiles.h"
#include "import/TarbelPersons.h"

#include "platform/ini/IniFile.h"
#include "tests/import/ImportFixture.h"
#include "tests/support/NamedPipe.h"
#include "tests/import/PersonInvariants.h"
#include "tests/import/TarbelFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::tarbel_persons_test {
namespace {

using namespace tarbel;
using Fields = QList<std::pair<QString, QString>>;

void expectFields(const Record& row, const Fields& expected)
{
    for (const auto& [field, value] : expected)
        EXPECT_EQ(row.value(field), value) << field.toStdString();
}

// The day count of a date, as the older program stores it.
qint64 countOf(const QDate& date)
{
    return QDate(1800, 12, 28).daysTo(date);
}

const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"otdel.dbf"_s, u"dolgn.dbf"_s};

class TarbelPersons : public LoaderFixture, public ::testing::WithParamInterface<Numbers> {
protected:
    void SetUp() override
    {
        // The books start empty, so that the codes the load gives are known.
        for (const QString& table : {u"otdel.dbf"_s, u"dolgn.dbf"_s}) {
            DbfTable t;
            t.open(base.databasePath(), table, DbfTable::Access::Exclusive);
            t.zap();
        }
    }

    QString folder() const { return m_folder.path(); }

    void write(Folder f, const QStringList& skip = {}) const
    {
        f.numbers = GetParam();
        writeFolder(folder(), f, skip);
    }

    // One run over the folder; the number loaded.
    int load(bool loadDismissed = true, bool details = false)
    {
        log.restart();
        const TarbelRun run{folder(), loadDismissed, details ? &base.databaseIni() : nullptr, base.databasePath(), log,
                            {}, {}};
        return TarbelPersonLoader(run).run();
    }

    // The error a run ends with; empty when it ends well.
    TarbelFileError failure(bool details = false)
    {
        try {
            load(true, details);
        } catch (const TarbelFileError& error) {
            return error;
        }
        return TarbelFileError(QString());
    }

    // A person of the base before the run, with a questionnaire unless told otherwise.
    void person(qint64 num, const QString& family, const QString& snils = {}, bool withQuestionnaire = true) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, num * 10, snils, family, u"ИРИНА"_s, u"СИДОРОВНА"_s}});
        if (withQuestionnaire)
            base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s, u"punkt"_s},
                      {{num, QDate(1970, 1, 1), u"МОСКВА"_s}});
    }

    // The bytes of the base's tables and its INI: what a refused run must leave as it was.
    QByteArray baseState() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& name : kTables + QStringList{u"Vorn.ini"_s}) {
            QFile file(QDir(base.databasePath()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            hash.addData(file.readAll());
        }
        return hash.result();
    }

    // The part of a file below the folder as a message shows it.
    QString shown(const QString& part) const { return folder() + part; }

    QTemporaryDir m_folder;
};

// An employee of the older program: surname, first name and patronymic as they were typed.
Worker worker(qint64 tab, const QString& fio1, const QString& fio2 = u"Иван"_s, const QString& fio3 = u"Ильич"_s)
{
    Worker w;
    w.tab = tab;
    w.fio1 = fio1;
    w.fio2 = fio2;
    w.fio3 = fio3;
    return w;
}

Folder folderOf(const QList<Worker>& workers, const QList<Questionnaire>& questionnaires = {},
               const QList<Code>& departments = {}, const QList<Code>& positions = {})
{
    Folder f;
    f.workers = workers;
    f.questionnaires = questionnaires;
    f.departments = departments;
    f.positions = positions;
    return f;
}

// ---------------------------------------------------------------------------------------------
// New persons with every field.

// Two new employees: the first with every field of both files, the second with the empty and
// zero values; one department met twice is added once, with the first code 1. A second run
// over the same folder finds both by their numbers or names and adds no one.
TEST_P(TarbelPersons, NewEmployeesAreAddedWithEveryFieldAndFoundAgainByASecondRun)
{
    Worker first = worker(101, u"иванов"_s, u"пётр"_s, u"сергеевич"_s);
    first.regnomer = 123456784;
    first.pol = u"М"_s;
    first.bday = u"15/03/1970"_s;
    first.otdel = 3;
    first.post = 2;
    first.tbday = u"ОСОБАЯ"_s;
    first.saydoc = countOf(QDate(2004, 2, 29));
    Worker second = worker(102, u"Петрова"_s, u"Анна"_s, u"Олеговна"_s);
    second.pol = u"Ж"_s;
    second.bday = u"01.02.1980"_s;
    second.otdel = 3;
    Questionnaire q;
    q.tab = 101;
    q.tmbday = u"стандарт"_s;
    q.city = u"кстово"_s;
    q.depart = u"кстовский"_s;
    q.region = u"нижегородская"_s;
    q.country = u"россия"_s;
    q.gragd = u"рф"_s;
    q.docKod = u"паспорт россии"_s;
    q.docum = u"паспорт"_s;
    q.seria = u"22 03"_s;
    q.seria2 = u"ii"_s;
    q.docnomer = u"123456"_s;
    q.docday = countOf(QDate(2003, 5, 17));
    q.putdoc = u"овд кстово"_s;
    q.adres = u" россия,603000,обл,р-н,город,пункт,улица,д.1,к.2,кв.3 "_s;
    q.adrF = u"кстово ул ленина"_s;
    q.telephon = u"8-831"_s;
    Questionnaire empty;
    empty.tab = 102;
    empty.tmbday = u"особое"_s;
    write(folderOf({first, second}, {q, empty}, {{3, u"Бухгалтерия"_s}}, {{2, u"главный бухгалтер"_s}}));
    const qint64 before = counter().toLongLong();

    EXPECT_EQ(load(), 2);

    EXPECT_EQ(log.lines(), QStringList());
    EXPECT_EQ(counter().toLongLong(), before + 2);
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 2);
    ASSERT_EQ(questionnaires.size(), 2);
    const QString num1 = QString::number(before + 1);
    const QString num2 = QString::number(before + 2);
    expectFields(list[0], {{u"num"_s, num1}, {u"tabnum"_s, u"101"_s}, {u"snils"_s, u"001-234-567 84"_s},
                           {u"family"_s, u"ИВАНОВ"_s}, {u"name"_s, u"ПЁТР"_s}, {u"father"_s, u"СЕРГЕЕВИЧ"_s},
                           {u"check"_s, u"false"_s}, {u"uvol"_s, u"false"_s}});
    expectFields(questionnaires[0],
                 {{u"num"_s, num1},           {u"pol"_s, u"МУЖСКОЙ"_s},        {u"d_birth"_s, u"1970-03-15"_s},
                  {u"otdel"_s, u"1"_s},       {u"dolgn"_s, u"1"_s},            {u"osob_d_b"_s, u"true"_s},
                  {u"d_zapol"_s, u"2004-02-29"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"punkt"_s, u"КСТОВО"_s},
                  {u"rayon"_s, u"КСТОВСКИЙ"_s}, {u"region"_s, u"НИЖЕГОРОДСКАЯ"_s}, {u"country"_s, u"РОССИЯ"_s},
                  {u"grajdan"_s, u"РФ"_s},    {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"naimen_dok"_s, u"ПАСПОРТ"_s},
                  {u"ser1"_s, u"22 03"_s},    {u"ser2"_s, u"II"_s},            {u"nomer"_s, u"123456"_s},
                  {u"d_vid"_s, u"2003-05-17"_s}, {u"kem_vid"_s, u"ОВД КСТОВО"_s}, {u"telefon"_s, u"8-831"_s}});
    // Nine commas fill the ten fields in order; none puts the whole text into the last.
    expectFields(questionnaires[0],
                 {{u"r_country"_s, u"РОССИЯ"_s}, {u"r_index"_s, u"603000"_s}, {u"r_region"_s, u"ОБЛ"_s},
                  {u"r_rayon"_s, u"Р-Н"_s},      {u"r_gorod"_s, u"ГОРОД"_s},   {u"r_punkt"_s, u"ПУНКТ"_s},
                  {u"r_street"_s, u"УЛИЦА"_s},   {u"r_dom"_s, u"Д.1"_s},       {u"r_korp"_s, u"К.2"_s},
                  {u"r_flat"_s, u"КВ.3"_s},      {u"f_country"_s, QString()},  {u"f_index"_s, QString()},
                  {u"f_street"_s, QString()},    {u"f_korp"_s, QString()},     {u"f_flat"_s, u"КСТОВО УЛ ЛЕНИНА"_s}});
    expectFields(list[1], {{u"num"_s, num2}, {u"tabnum"_s, u"102"_s}, {u"snils"_s, QString()},
                           {u"family"_s, u"ПЕТРОВА"_s}, {u"uvol"_s, u"false"_s}});
    expectFields(questionnaires[1],
                 {{u"num"_s, num2},           {u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, u"1980-02-01"_s},
                  {u"otdel"_s, u"1"_s},       {u"dolgn"_s, u"0"_s},      {u"osob_d_b"_s, u"false"_s},
                  {u"d_zapol"_s, QString()}, {u"d_vid"_s, QString()}, {u"tip_rogd"_s, u"ОСОБОЕ"_s},
                  {u"nomer"_s, u"0"_s},       {u"r_country"_s, QString()}, {u"r_flat"_s, QString()}});
    const QList<Record> departments = rowsOf(u"otdel.dbf"_s);
    ASSERT_EQ(departments.size(), 1) << "a department met twice is added once";
    expectFields(departments[0], {{u"kod"_s, u"1"_s}, {u"name"_s, u"БУХГАЛТЕРИЯ"_s}, {u"check"_s, u"false"_s}});
    const QList<Record> positions = rowsOf(u"dolgn.dbf"_s);
    ASSERT_EQ(positions.size(), 1);
    expectFields(positions[0], {{u"kod"_s, u"1"_s}, {u"name"_s, u"ГЛАВНЫЙ БУХГАЛТЕР"_s}});
    expectTablesClosed();

    EXPECT_EQ(load(), 2);
    EXPECT_EQ(counter().toLongLong(), before + 2) << "a second run adds no person";
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s), list);
    EXPECT_EQ(rowsOf(u"anket.dbf"_s), questionnaires);
    EXPECT_EQ(rowsOf(u"otdel.dbf"_s).size(), 1);
    EXPECT_EQ(rowsOf(u"dolgn.dbf"_s).size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Finding persons.

// By the insurance number, padded to eleven digits; without one, by the trimmed upper-cased
// names. A number the base does not hold, whose namesake holds another, is another person,
// added and told; a number that makes no insurance number refuses its employee, told, and
// leaves his namesake as he was; a number the base holds under another surname refuses its
// employee, told, and leaves the stored person as he was. The end counts the persons written.
TEST_P(TarbelPersons, PersonsAreFoundByTheirNumberOrTheirNames)
{
    person(5, u"СТАРОВ"_s, u"001-234-567 84"_s);
    person(6, u"ПЕТРОВА"_s, u"112-233-445 95"_s);
    person(7, u"СИДОРОВА"_s, u"222-333-444 16"_s);
    person(8, u"КУЗНЕЦОВА"_s, u"333-444-555 61"_s);
    Worker byNumber = worker(1, u"Новикова"_s, u"Ирина"_s, u"Сидоровна"_s);
    byNumber.regnomer = 123456784;
    Worker byName = worker(2, u" петрова "_s, u"ирина"_s, u"сидоровна"_s);
    Worker unknownNumber = worker(3, u"Сидорова"_s, u"Ирина"_s, u"Сидоровна"_s);
    unknownNumber.regnomer = 987654395;
    Worker noSnils = worker(4, u"Кузнецова"_s, u"Ирина"_s, u"Сидоровна"_s);
    noSnils.regnomer = -1;
    // No number is no number: never the person of the base whose number is empty.
    person(9, u"БЕЗНОМЕРНАЯ"_s);
    Worker fresh = worker(5, u"Свежая"_s, u"Ирина"_s, u"Сидоровна"_s);
    write(folderOf({byNumber, byName, unknownNumber, noSnils, fresh}));
    EXPECT_EQ(load(), 3);

    // The new persons' numbers lie past the highest in use, whatever the counter said.
    EXPECT_EQ(counter(), u"11"_s);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"num"_s),
              QStringList({u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s),
              QStringList({u"СТАРОВ"_s, u"ПЕТРОВА"_s, u"СИДОРОВА"_s, u"КУЗНЕЦОВА"_s, u"БЕЗНОМЕРНАЯ"_s,
                           u"СИДОРОВА"_s, u"СВЕЖАЯ"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s),
              QStringList({u"001-234-567 84"_s, u"112-233-445 95"_s, u"222-333-444 16"_s, u"333-444-555 61"_s,
                           QString(), u"009-876-543 95"_s, QString()}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"tabnum"_s),
              QStringList({u"50"_s, u"2"_s, u"70"_s, u"80"_s, u"90"_s, u"3"_s, u"5"_s}));
    QStringList told;
    for (const QString& line : log.lines())
        told << line.section(u'|', 0, 0);
    EXPECT_EQ(told, QStringList({u"Ошибка. Страховой номер 001-234-567 84 в документе у НОВИКОВА ИРИНА СИДОРОВНА, в базе у "
                                 u"СТАРОВ ИРИНА СИДОРОВНА: документ не загружен."_s,
                                 u"Однофамилец с другим страховым номером: СИДОРОВА ИРИНА СИДОРОВНА 009-876-543 95. "
                                 u"Добавлен новый сотрудник."_s,
                                 u"Ошибка. Страховой номер \"-1\" не из 11 цифр: КУЗНЕЦОВА ИРИНА СИДОРОВНА. Документ "
                                 u"не загружен."_s}));
}

// Namesakes of two numbers stay two persons, and an employee the file holds twice, under two
// personnel numbers, is one: three employees are two persons written, and a second run over
// the same folder finds each by his number, adding no one and telling nothing.
TEST_P(TarbelPersons, NamesakesOfTwoNumbersStayTwoPersonsAndAnEmployeeTwiceIsOne)
{
    if (GetParam() == Numbers::Longs)
        GTEST_SKIP() << "eleven digits take more than a LONG";
    Folder f;
    const qint64 regnomers[] = {10000791975, 10001583872, 10000791975};
    for (qint64 tab = 1; tab <= 3; ++tab) {
        Worker w = worker(tab, u"Иванов"_s, u"Иван"_s, u"Иванович"_s);
        w.regnomer = regnomers[tab - 1];
        f.workers << w;
    }
    write(f);

    EXPECT_EQ(load(), 2);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"100-007-919 75"_s, u"100-015-838 72"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"tabnum"_s), QStringList({u"3"_s, u"2"_s}));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().value(0).startsWith(
        u"Однофамилец с другим страховым номером: ИВАНОВ ИВАН ИВАНОВИЧ 100-015-838 72. Добавлен новый сотрудник.|"_s));

    EXPECT_EQ(load(), 2);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"100-007-919 75"_s, u"100-015-838 72"_s}));
    EXPECT_EQ(log.lines(), QStringList());
}

// A person found without a questionnaire of the base (a run stopped between the two rows) is
// given one of that number and told; the others load.
TEST_P(TarbelPersons, AFoundPersonWithoutQuestionnaireGetsOneAndIsTold)
{
    person(5, u"БЕЗАНКЕТНАЯ"_s, {}, false);
    write(folderOf({worker(1, u"Безанкетная"_s, u"Ирина"_s, u"Сидоровна"_s), worker(2, u"Новый"_s)}));

    load();

    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0].section(u'|', 0, 0), u"Не найдена анкета сотрудника в базе, создана новая"_s);
    EXPECT_EQ(log.lines()[0].section(u'|', 1).simplified(), u"Безанкетная Ирина Сидоровна"_s) << "names as read";
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"tabnum"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"num"_s), QStringList({u"5"_s, u"6"_s}));
    EXPECT_EQ(counter(), u"6"_s) << "past the highest number in use";
}

// Stopped at any write, the load leaves no number held twice, no person without a
// questionnaire and the counter at or above every number; started again, it completes every
// employee once.
TEST_P(TarbelPersons, AStopAtAnyWriteLeavesTheBaseConsistentAndARerunCompletesIt)
{
    person(5, u"ПЕТРОВА"_s);
    base.fill(u"num.dbf"_s, {u"num"_s}, {{5}});
    Worker first = worker(1, u"Новикова"_s, u"Ирина"_s);
    first.otdel = 3;
    Worker second = worker(2, u"Петрова"_s, u"Ирина"_s, u"Сидоровна"_s);
    second.otdel = 4;
    write(folderOf({first, second, worker(3, u"Орлова"_s), worker(4, u"Смирнова"_s)}, {},
                   {{3, u"Бухгалтерия"_s}, {4, u"Склад"_s}}));
    const QStringList names = {u"НОВИКОВА/ИРИНА/ИЛЬИЧ"_s, u"ОРЛОВА/ИВАН/ИЛЬИЧ"_s, u"ПЕТРОВА/ИРИНА/СИДОРОВНА"_s,
                               u"СМИРНОВА/ИВАН/ИЛЬИЧ"_s};

    const int writes = expectEveryStopLeavesPersonsWhole(base.databasePath(), [&] { load(); }, names);
    EXPECT_GT(writes, 8);
}

// ---------------------------------------------------------------------------------------------
// Which employees count.

// Deleted records are passed over; a dismissed employee is passed over, without a log line,
// only when the dismissed are not to be loaded, and loaded as dismissed otherwise.
TEST_P(TarbelPersons, DeletedRecordsAndDismissedEmployeesArePassedOverAsTheBoxSays)
{
    Worker working = worker(1, u"Работающий"_s);
    Worker dismissed = worker(2, u"Уволенный"_s);
    dismissed.dateOff = QDate(2005, 3, 15);
    Worker deleted = worker(3, u"Удаленный"_s);
    deleted.status = 0x10;
    write(folderOf({working, dismissed, deleted}));

    EXPECT_EQ(load(false), 1);
    EXPECT_EQ(log.lines(), QStringList());
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"РАБОТАЮЩИЙ"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"uvol"_s), QStringList({u"false"_s}));

    EXPECT_EQ(load(true), 2);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"РАБОТАЮЩИЙ"_s, u"УВОЛЕННЫЙ"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"uvol"_s), QStringList({u"false"_s, u"true"_s}));
}

// ---------------------------------------------------------------------------------------------
// The texts of WORKER.DAT.

// Each employee a person of the base born 01.01.1970: the birth date as each text gives it,
// and the special birth date as `tbday` reads without its trailing blanks.
TEST_P(TarbelPersons, BirthDatesAndTheSpecialBirthDateReadAsTheirTextsSay)
{
    struct Case {
        QString bday;
        QString birth; // stored
        bool told;
        QString tbday;
        bool special;
    };
    const Case cases[] = {
        {u"15/03/1971"_s, u"1971-03-15"_s, false, u"ОСОБАЯ"_s, true},
        {u"15.03.1972"_s, u"1972-03-15"_s, false, u"ОСОБАЯ    "_s, true},
        {u"00/00/0000"_s, u"1970-01-01"_s, false, u"особая"_s, false},
        {QString(), u"1970-01-01"_s, false, u"  ОСОБАЯ"_s, false},
        {u"  "_s, u"1970-01-01"_s, false, u"ОБЫЧНАЯ"_s, false},
        {u"1972-03-15"_s, u"1970-01-01"_s, true, QString(), false},
        {u"31/02/1970"_s, u"1970-01-01"_s, true, QString(), false},
        {u"15/03/70"_s, u"1970-01-01"_s, true, QString(), false},
    };
    Folder f;
    QStringList told;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString family = u"ЛИЦО"_s + QChar(char16_t(u'А' + i));
        person(i + 1, family);
        Worker w = worker(i + 1, family, u"Ирина"_s, u"Сидоровна"_s);
        w.bday = cases[i].bday;
        w.tbday = cases[i].tbday;
        f.workers << w;
        if (cases[i].told)
            told << u"Дата рождения не загружена|"_s + family;
    }
    write(f);

    load();

    QStringList toldFamilies;
    for (const QString& line : log.lines())
        toldFamilies << line.section(u'|', 0, 0) + u'|' + line.section(u'|', 1).section(u' ', 0, 0);
    EXPECT_EQ(toldFamilies, told);
    const QStringList births = base.column(u"anket.dbf"_s, u"d_birth"_s);
    const QStringList specials = base.column(u"anket.dbf"_s, u"osob_d_b"_s);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].bday.toStdString() + " / " + cases[i].tbday.toStdString());
        EXPECT_EQ(births.value(i), cases[i].birth);
        EXPECT_EQ(specials.value(i), cases[i].special ? u"true"_s : u"false"_s);
    }
}

// The sex reads in either case; anything but the letter М is a woman, as the older program
// has no third value.
TEST_P(TarbelPersons, TheSexReadsWithoutRegardToCase)
{
    const std::pair<QString, QString> cases[] = {
        {u"М"_s, u"МУЖСКОЙ"_s}, {u"м"_s, u"МУЖСКОЙ"_s},    {u"Ж"_s, u"ЖЕНСКИЙ"_s},
        {u"ж"_s, u"ЖЕНСКИЙ"_s}, {QString(), u"ЖЕНСКИЙ"_s}, {u"M"_s, u"ЖЕНСКИЙ"_s}, // a Latin M is no letter М
    };
    Folder f;
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Worker w = worker(i + 1, u"Лицо"_s + QChar(char16_t(u'А' + i)));
        w.pol = cases[i].first;
        f.workers << w;
        expected << cases[i].second;
    }
    write(f);

    load();

    EXPECT_EQ(base.column(u"anket.dbf"_s, u"pol"_s), expected);
}

// A day count 0 is no date: a person loaded again with it has the dates of its fill and its
// document emptied, never the zero date 30.12.1899.
TEST_P(TarbelPersons, AZeroDayCountLeavesTheDateEmpty)
{
    person(5, u"СТАРОВА"_s, {}, false);
    base.fill(u"anket.dbf"_s, {u"num"_s, u"d_zapol"_s, u"d_vid"_s}, {{5, QDate(2001, 1, 1), QDate(2000, 1, 1)}});
    Worker w = worker(1, u"Старова"_s, u"Ирина"_s, u"Сидоровна"_s);
    w.saydoc = 0;
    Questionnaire q;
    q.tab = 1;
    q.docday = 0;
    write(folderOf({w}, {q}));

    load();

    EXPECT_EQ(log.lines(), QStringList());
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), 1);
    expectFields(questionnaires[0], {{u"d_zapol"_s, QString()}, {u"d_vid"_s, QString()}});
}

// ---------------------------------------------------------------------------------------------
// The other files.

// The last live ANKET.DAT record of an employee stands, a deleted one is passed over; the
// last OTDEL.DAT record of a code names the department, deleted or not; a department the
// base knows keeps its code, a new one gets the next.
TEST_P(TarbelPersons, TheLastRecordOfAnEmployeeOrACodeStands)
{
    base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s, u"check"_s}, {{5, u"СКЛАД"_s, true}});
    Worker first = worker(1, u"Первый"_s);
    first.otdel = 3;
    first.post = 4;
    Worker second = worker(2, u"Второй"_s);
    second.otdel = 7;
    second.post = 9;
    Questionnaire early;
    early.tab = 1;
    early.city = u"Ранний"_s;
    early.telephon = u"111"_s;
    Questionnaire later = early;
    later.city = u"Поздний"_s;
    later.telephon = QString();
    Questionnaire deleted = early;
    deleted.city = u"Удаленный"_s;
    deleted.status = 0x10;
    Questionnaire other;
    other.tab = 2;
    other.city = u"Другой"_s;
    write(folderOf({first, second}, {early, other, later, deleted},
                   {{3, u"Первый отдел"_s}, {7, u"склад"_s}, {3, u"Второй отдел"_s}},
                   {{4, u"Токарь"_s}, {4, u"Слесарь"_s, 0x10}, {9, u"Токарь"_s}}));

    load();

    EXPECT_EQ(base.column(u"anket.dbf"_s, u"punkt"_s), QStringList({u"ПОЗДНИЙ"_s, u"ДРУГОЙ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"telefon"_s), QStringList({QString(), QString()}))
        << "the later record's empty value stands too";
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"kod"_s), QStringList({u"5"_s, u"6"_s}));
    EXPECT_EQ(base.column(u"otdel.dbf"_s, u"name"_s), QStringList({u"СКЛАД"_s, u"ВТОРОЙ ОТДЕЛ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"otdel"_s), QStringList({u"6"_s, u"5"_s}));
    EXPECT_EQ(base.column(u"dolgn.dbf"_s, u"name"_s), QStringList({u"СЛЕСАРЬ"_s, u"ТОКАРЬ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"dolgn"_s), QStringList({u"1"_s, u"2"_s}));
}

// ---------------------------------------------------------------------------------------------
// Refused folders.

// The four files are looked for in their order; while one is missing, it is named and
// nothing is written, the employer's details neither.
TEST_P(TarbelPersons, MissingFilesAreNamedInTheirOrderAndNothingIsWritten)
{
    writeSettings(folder(), {u"\"ИНН\",\"7701000000\""_s});
    const Folder f = folderOf({worker(1, u"Новый"_s)});
    const QByteArray before = baseState();
    QStringList missing = {u"WORKER"_s, u"ANKET"_s, u"OTDEL"_s, u"DOLGN"_s};
    while (!missing.isEmpty()) {
        write(f, missing);
        const TarbelFileError error = failure(true);
        EXPECT_EQ(error.message, u"Не найден файл из программы \"TARBEL\"\r"_s + shown(u"/DB_VORN/"_s)
                                     + missing.first() + u".DAT"_s);
        EXPECT_TRUE(error.missing);
        EXPECT_EQ(baseState(), before);
        missing.removeFirst();
    }
    write(f);
    EXPECT_EQ(load(true, true), 1);
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"INN"_s, {}), u"7701000000"_s);
}

// Each file lacking a field it is read for: the file and the field named, nothing written.
TEST_P(TarbelPersons, AFileLackingAFieldIsNamedWithTheField)
{
    writeSettings(folder(), {u"\"ИНН\",\"7701000000\""_s});
    const std::pair<QByteArray, QString> cases[] = {
        {"WRK:SAYDOC", u"/DB_VORN/WORKER.DAT нет поля saydoc"_s},
        {"WRK:REGNOMER", u"/DB_VORN/WORKER.DAT нет поля regnomer"_s},
        {"ANK:TELEPHON", u"/DB_VORN/ANKET.DAT нет поля telephon"_s},
        {"OTD:OTDEL", u"/DB_VORN/OTDEL.DAT нет поля otdel"_s},
        {"DLG:KOD", u"/DB_VORN/DOLGN.DAT нет поля KOD"_s},
    };
    const QByteArray before = baseState();
    for (const auto& [field, message] : cases) {
        SCOPED_TRACE(field.toStdString());
        Folder f = folderOf({worker(1, u"Новый"_s)});
        f.missingField = field;
        write(f);
        const TarbelFileError error = failure(true);
        EXPECT_EQ(error.message, u"В файле "_s + folder() + message);
        EXPECT_FALSE(error.missing);
        EXPECT_EQ(baseState(), before);
    }
}

// A damaged file is refused by name before anything is written.
TEST_P(TarbelPersons, ADamagedFileIsRefusedByName)
{
    write(folderOf({worker(1, u"Новый"_s), worker(2, u"Второй"_s)}));
    const QString path = QDir(dbVorn(folder())).filePath(u"ANKET.DAT"_s);
    clarion::truncateFile(path, 60);
    const QByteArray before = baseState();
    const TarbelFileError error = failure();
    EXPECT_TRUE(error.message.contains(u"ANKET.DAT"_s)) << error.message.toStdString();
    EXPECT_FALSE(error.missing);
    EXPECT_EQ(baseState(), before);
}

// With the employer's details asked for, a folder without TARBEL.INI is refused after the
// data files and nothing is written; without them the settings file is not needed.
TEST_P(TarbelPersons, TheSettingsFileIsNeededOnlyForTheDetails)
{
    write(folderOf({worker(1, u"Новый"_s)}));
    const QByteArray before = baseState();
    const TarbelFileError error = failure(true);
    EXPECT_EQ(error.message, u"Не найден файл из программы \"TARBEL\"\r"_s + shown(u"/TARBEL.INI"_s));
    EXPECT_TRUE(error.missing);
    EXPECT_EQ(baseState(), before);
    EXPECT_EQ(load(true, false), 1);
}

// The folder as typed with "\" separators, and the folder and file names in another case.
TEST_P(TarbelPersons, TheFolderIsTypedWithBackslashesAndNamesInAnyCase)
{
    QTemporaryDir other;
    const QString lower = QDir(other.path()).filePath(u"db_vorn"_s);
    Folder f = folderOf({worker(1, u"Новый"_s)});
    f.numbers = GetParam();
    writeFolder(other.path(), f);
    ASSERT_TRUE(QDir().rename(dbVorn(other.path()), lower));
    ASSERT_TRUE(QFile::rename(QDir(lower).filePath(u"WORKER.DAT"_s), QDir(lower).filePath(u"Worker.dat"_s)));
    QString typed = other.path();
    typed.replace(u'/', u'\\');
    log.restart();
    const TarbelRun run{typed, true, nullptr, base.databasePath(), log, {}, {}};
    EXPECT_EQ(TarbelPersonLoader(run).run(), 1);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"НОВЫЙ"_s}));

    // A file missing there is named with one kind of separator, the system's.
    ASSERT_TRUE(QFile::remove(QDir(lower).filePath(u"ANKET.DAT"_s)));
    try {
        TarbelPersonLoader(run).run();
        ADD_FAILURE() << "loaded";
    } catch (const TarbelFileError& error) {
        EXPECT_EQ(error.message, u"Не найден файл из программы \"TARBEL\"\r"_s + other.path() + u"/DB_VORN/ANKET.DAT"_s);
    }
}

// ---------------------------------------------------------------------------------------------
// Sources that are not what they should be.

// A day count that gives no date a date field holds, in an employee in the middle of the run,
// is told once with that employee's names and leaves the date as it was; every employee loads.
TEST_P(TarbelPersons, ABadDayCountIsToldForItsEmployeeAndTheRunGoesOn)
{
    struct Case {
        const char* what;
        qint64 saydoc;
        qint64 docday;
        QString line;
        QString field; // the date left empty
    };
    const qint64 sound = countOf(QDate(2004, 2, 29));
    const Case cases[] = {
        {"fill date far ahead", 9'999'999, sound, u"Дата заполнения не загружена"_s, u"d_zapol"_s},
        {"fill date far back", -9'999'999, sound, u"Дата заполнения не загружена"_s, u"d_zapol"_s},
        {"document date far ahead", sound, 9'999'999, u"Дата удостоверения личности не загружена"_s, u"d_vid"_s},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Folder f;
        for (const QString& family : {u"Первый"_s, u"Второй"_s, u"Третий"_s}) {
            const qint64 tab = 10 * i + f.workers.size() + 1;
            const bool bad = family == u"Второй";
            Worker w = worker(tab, family + QString::number(i));
            w.saydoc = bad ? c.saydoc : sound;
            f.workers << w;
            Questionnaire q;
            q.tab = tab;
            q.city = u"Кстово"_s;
            q.docday = bad ? c.docday : sound;
            f.questionnaires << q;
        }
        write(f);

        EXPECT_EQ(load(), 3);

        EXPECT_EQ(log.lines(), QStringList({c.line + u"|Второй"_s + QString::number(i) + u" Иван Ильич"_s}));
        const QList<Record> added = rowsOf(u"anket.dbf"_s).mid(3 * i);
        ASSERT_EQ(added.size(), 3);
        for (int w = 0; w < 3; ++w) {
            SCOPED_TRACE(w);
            EXPECT_EQ(added[w].value(u"punkt"_s), u"КСТОВО"_s);
            for (const QString& field : {u"d_zapol"_s, u"d_vid"_s})
                EXPECT_EQ(added[w].value(field), w == 1 && field == c.field ? QString() : u"2004-02-29"_s)
                    << field.toStdString();
        }
    }
}

// A named pipe as WORKER.DAT or TARBEL.INI is refused at once by its name without being
// opened, and so is a TARBEL.INI too large for a settings file; nothing is written.
TEST_P(TarbelPersons, ASourceThatIsNoFileOfTheProgramIsRefusedByName)
{
    struct Case {
        const char* what;
        QString part;
        std::function<void(const QString& path)> make;
    };
    const Case cases[] = {
        {"WORKER.DAT a named pipe", u"DB_VORN/WORKER.DAT"_s, makeNamedPipe},
        {"TARBEL.INI a named pipe", u"TARBEL.INI"_s, makeNamedPipe},
        {"TARBEL.INI of two megabytes", u"TARBEL.INI"_s,
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(QByteArray(2 << 20, ' '));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(folderOf({worker(1, u"Новый"_s)}));
        writeSettings(folder(), {u"\"ИНН\",\"7701000000\""_s});
        const QString path = QDir(folder()).filePath(c.part);
        c.make(path);
        const QByteArray before = baseState();
        try {
            readNotWaitingOn(path, [&] { load(true, true); });
            ADD_FAILURE() << "loaded";
        } catch (const TarbelFileError& error) {
            EXPECT_TRUE(error.message.contains(QFileInfo(path).fileName())) << error.message.toStdString();
            EXPECT_FALSE(error.missing);
        }
        EXPECT_EQ(baseState(), before);
        QFile::remove(path);
    }
}

// Control characters of the older program's texts never reach the base: a tab or a line break
// between words becomes a blank, any other goes. Names written in another code page than the
// files' own are kept, each read as it is, and never taken for another person of the base,
// though their stored forms are alike. Either is told with its file, record and field.
TEST_P(TarbelPersons, ControlCharactersAreDroppedAndNamesOfAnotherCodePageAreToldAndNeverMerged)
{
    const auto misread = [](const QString& text) { return decode(encode(text, Codepage::Cp1251), Codepage::Cp866); };
    Worker tabbed = worker(1, u"Иванов\tПетров"_s);
    Worker marked = worker(2, u"Сидоров\x01"_s);
    const Worker first = worker(3, misread(u"ИВАНОВ"_s), misread(u"ИВАН"_s), misread(u"ИВАНОВИЧ"_s));
    const Worker second = worker(4, misread(u"ПЕТРОВ"_s), misread(u"ПЕТР"_s), misread(u"ПЕТРОВИЧ"_s));
    Questionnaire q;
    q.tab = 1;
    q.city = u"Кстово\r\nЦентр"_s;
    write(folderOf({tabbed, marked, first, second}, {q}));
    const qint64 before = counter().toLongLong();

    EXPECT_EQ(load(), 4);

    // Each line as where, what and whose, in any order.
    QStringList told;
    for (const QString& line : log.lines()) {
        const QString message = line.section(u'|', 0, 0);
        const QString what = message.endsWith(u": управляющие символы удалены."_s) ? u"dropped"_s
                             : message.contains(u"нет в кодировке Windows-1251"_s) ? u"unstorable"_s
                                                                                   : message;
        told << message.section(u':', 0, 0) + u'|' + what + u'|' + line.section(u'|', 1);
    }
    told.sort();
    const auto garbled = [](const Worker& w) { return w.fio1 + u' ' + w.fio2 + u' ' + w.fio3; };
    QStringList expected = {
        u"WORKER.DAT, запись 1. Поле FIO1|dropped|Иванов Петров Иван Ильич"_s,
        u"ANKET.DAT, запись 1. Поле CITY|dropped|Иванов Петров Иван Ильич"_s,
        u"WORKER.DAT, запись 2. Поле FIO1|dropped|Сидоров Иван Ильич"_s,
    };
    for (const auto& [record, named] : {std::pair{3, first}, std::pair{4, second}}) {
        for (const QString& field : {u"FIO1"_s, u"FIO2"_s, u"FIO3"_s})
            expected << u"WORKER.DAT, запись %1. Поле %2|unstorable|"_s.arg(record).arg(field) + garbled(named);
    }
    expected.sort();
    EXPECT_EQ(told, expected);
    EXPECT_EQ(counter().toLongLong(), before + 4) << "two persons of names alike once stored";
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s),
              QStringList({u"ИВАНОВ ПЕТРОВ"_s, u"СИДОРОВ"_s, u"??????"_s, u"??????"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"punkt"_s),
              QStringList({u"КСТОВО ЦЕНТР"_s, QString(), QString(), QString()}));
}

INSTANTIATE_TEST_SUITE_P(Numbers, TarbelPersons,
                         ::testing::Values(Numbers::Longs, Numbers::RealsAndShorts, Numbers::Decimals),
                         [](const auto& info) { return std::string(numbersName(info.param)); });

} // namespace
} // namespace vorn::test::tarbel_persons_test
