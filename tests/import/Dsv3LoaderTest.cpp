#include "import/Dsv3Loader.h"

#include "tests/import/Dsv3Packets.h"
#include "tests/import/ImportFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::dsv3_loader_test {
namespace {

using namespace dsv3;

const QString kLoaded = u"|Информация. ДСВ-3 загружена."_s;
const QString kSkipped = u"|Информация. ДСВ-3 пропущена."_s;
const QString kDone = u"Загрузка завершена!"_s;
const QString kNoRegister = u"Нарушена структура файла!\rНе обнаружен тэг\rРеестрДСВ\rОбработка прекращена."_s;
const QString kBadEmployeeSum = u"Предупреждение. Пустая или неправильная Сумма ДСВ работника."_s;
// A date the packet does not give is stored blank.
const QString kNoDate;
const QString kBadTotal = u"Предупреждение. Пустая или неправильная Сумма ДСВ работников общая."_s;

const QStringList kRegisterFields = {u"num_doc"_s, u"d_reestr"_s, u"nom_pl"_s, u"d_pl"_s,
                                     u"d_isp"_s,   u"sum1"_s,     u"sum2"_s,   u"check"_s};
const QStringList kEmployeeFields = {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s,
                                     u"snils"_s,   u"sum1"_s,   u"sum2"_s};

class Dsv3LoaderTest : public LoaderFixture {
protected:
    void SetUp() override { fresh(); }

    // No register, the counter at 40.
    void fresh() const
    {
        for (const QString& name : {u"dsv3.dbf"_s, u"dsv3zl.dbf"_s, u"num.dbf"_s}) {
            DbfTable t;
            t.open(base.databasePath(), name);
            t.zap();
        }
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_dsv3"_s}, {{5, 40}});
    }

    QStringList load(const RegisterPacket& packet, ImportOption option)
    {
        return LoaderFixture::load<Dsv3Loader>(packet.bytes(), kType, QString::number(packet.employees.size()),
                                               option);
    }

    // A stored register with employees named "Р" + its number + "-" + the position.
    void addRegister(qint64 numDoc, const QString& number, const QDate& date, int employees, bool checked = false) const
    {
        base.fill(u"dsv3.dbf"_s, kRegisterFields,
                  {{numDoc, QDate(2010, 12, 31), number, date, QDate(2011, 4, 1), 10.0, 20.0, checked}});
        QList<QVariantList> rows;
        for (int i = 1; i <= employees; ++i)
            rows << QVariantList{numDoc, u"Р%1-%2"_s.arg(numDoc).arg(i), u"ИМЯ"_s, u"ОТЧЕСТВО"_s,
                                 u"000-000-00%1 00"_s.arg(i), 1.0, 2.0};
        base.fill(u"dsv3zl.dbf"_s, kEmployeeFields, rows);
    }

    // The rows of a table in physical order, all fields.
    QList<QStringList> table(const QString& name) const
    {
        const QStringList& fields = name == u"dsv3.dbf"_s ? kRegisterFields : kEmployeeFields;
        QList<QStringList> rows;
        for (const Record& record : rowsOf(name)) {
            QStringList row;
            for (const QString& field : fields)
                row << record.value(field);
            rows << row;
        }
        return rows;
    }
    QList<QStringList> registers() const { return table(u"dsv3.dbf"_s); }
    QList<QStringList> employees() const { return table(u"dsv3zl.dbf"_s); }
    QString numbers() const { return rowsOf(u"num.dbf"_s).value(0).value(u"num_dsv3"_s); }

    void expectClosed() const
    {
        for (const QString& name : {u"dsv3.dbf"_s, u"dsv3zl.dbf"_s, u"num.dbf"_s})
            EXPECT_TRUE(tableFree(base.databasePath(), name)) << name.toStdString();
    }
};

// The employees of the default packet as stored for the register `numDoc`.
QList<QStringList> packetEmployees(const QString& numDoc)
{
    return {{numDoc, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-445 95"_s, u"100"_s, u"50"_s},
            {numDoc, u"СИДОРОВА"_s, u"АННА"_s, u""_s, u"112-233-446 96"_s, u"200.5"_s, u"0"_s}};
}

// Every value of the register and of its employees, texts cut to their fields, the totals
// read with a comma or blanks before them, the register date the last day of its year.
TEST_F(Dsv3LoaderTest, LoadsTheRegisterAndItsEmployeesFieldForField)
{
    RegisterPacket packet;
    packet.number = u"ПП-0045/2011"_s;
    packet.sum1 = u"  1500,75"_s;
    packet.sum2 = u"2.5E2"_s;
    packet.employees = {employee(u"112-233-445 95 ЛИШНЕЕ"_s, QString(40, u'Ф'), QString(33, u'И'), QString(38, u'О'),
                                 u"1000,25"_s, u"-0.5"_s),
                        kSidorova};
    EXPECT_EQ(load(packet, ImportOption::Add), QStringList{kLoaded});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    EXPECT_EQ(screen.logShown, 1);
    EXPECT_EQ(registers(), QList<QStringList>({{u"41"_s, u"2010-12-31"_s, u"ПП-0045/2011"_s, u"2011-03-10"_s,
                                                u"2011-03-11"_s, u"1500.75"_s, u"250"_s, u"false"_s}}));
    EXPECT_EQ(employees(),
              QList<QStringList>({{u"41"_s, QString(35, u'Ф'), QString(30, u'И'), QString(35, u'О'),
                                   u"112-233-445 95"_s, u"1000.25"_s, u"-0.5"_s},
                                  packetEmployees(u"41"_s)[1]}));
    EXPECT_EQ(numbers(), u"41"_s);
    expectClosed();
}

// A value that does not convert is warned, the register's with an empty number column, an
// employee's with its position, and leaves its field as the record starts it (0, the zero
// date); the rest is written.
TEST_F(Dsv3LoaderTest, WarnsOfBadValuesAndWritesTheRest)
{
    struct Case {
        const char* name;
        RegisterPacket packet;
        QStringList log;
        QStringList registerRow;
        QList<QStringList> employeeRows;
    };
    const auto packet = [](auto change) {
        RegisterPacket p;
        change(p);
        return p;
    };
    const QStringList fullRegister = {u"41"_s, u"2010-12-31"_s, u"77"_s, u"2011-03-10"_s,
                                      u"2011-03-11"_s, u"300.5"_s, u"50"_s, u"false"_s};
    const auto with = [&](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList row = fullRegister;
        for (const auto& [index, value] : changes)
            row[index] = value;
        return row;
    };
    const Case cases[] = {
        {"dates",
         packet([](RegisterPacket& p) {
             p.date = u"31.02.2011"_s;
             p.executed = u""_s;
             p.year = u"2О10"_s; // a letter O
         }),
         {u"|Предупреждение. Пустая или неправильная Дата поручения."_s,
          u"|Предупреждение. Пустая или неправильная Дата исполнения реестра."_s,
          u"|Предупреждение. Пустая или неправильная Дата реестра."_s, kLoaded},
         with({{1, kNoDate}, {3, kNoDate}, {4, kNoDate}}),
         packetEmployees(u"41"_s)},
        {"totals, both with one text",
         packet([](RegisterPacket& p) {
             p.sum1 = u"12,5 "_s;
             p.sum2 = u""_s;
         }),
         {u"|"_s + kBadTotal, u"|"_s + kBadTotal, kLoaded},
         with({{5, u"0"_s}, {6, u"0"_s}}),
         packetEmployees(u"41"_s)},
        {"employee sums",
         packet([](RegisterPacket& p) {
             p.employees = {employee(u"11223344595"_s, u"А"_s, u"Б"_s, u"В"_s, u""_s, u"1,5"_s),
                            employee(u"777 888 999 39"_s, u"Г"_s, u"Д"_s, u"Е"_s, u"7"_s, u"1.2.3"_s),
                            employee(u"000-000-000 00"_s, u"Ж"_s, u"З"_s, u"И"_s, u"1"_s, u"1"_s)};
         }),
         {u"1|"_s + kBadEmployeeSum, u"2|"_s + kBadEmployeeSum, kLoaded},
         fullRegister,
         // Numbers are kept in one form; zeros are no number.
         {{u"41"_s, u"А"_s, u"Б"_s, u"В"_s, u"112-233-445 95"_s, u"0"_s, u"1.5"_s},
          {u"41"_s, u"Г"_s, u"Д"_s, u"Е"_s, u"777-888-999 39"_s, u"7"_s, u"0"_s},
          {u"41"_s, u"Ж"_s, u"З"_s, u"И"_s, u""_s, u"1"_s, u"1"_s}}},
        {"a number that is none refuses the whole register",
         packet([](RegisterPacket& p) {
             p.employees = {kPetrov, employee(u"112-233-445"_s, u"СИДОРОВА"_s, u"АННА"_s, u""_s, u"1"_s, u"1"_s)};
         }),
         {u"2|Ошибка. Страховой номер \"112-233-445\" не из 11 цифр: СИДОРОВА АННА . Документ не загружен."_s,
          u"|Информация. ДСВ-3 пропущена."_s},
         {},
         {}},
        {"numbers too wide for their fields",
         packet([](RegisterPacket& p) {
             p.sum1 = u"1e13"_s;
             p.employees = {kPetrov, employee(u"112-233-446 96"_s, u"СИДОРОВА"_s, u"АННА"_s, u""_s,
                                              u"-99999999999999"_s, u"0"_s)};
         }),
         {u"|Предупреждение. Значение 1e+13 не помещается в поле sum1 и не записано."_s,
          u"2|Предупреждение. Значение -99999999999999 не помещается в поле sum1 и не записано."_s, kLoaded},
         with({{5, u"0"_s}}),
         {packetEmployees(u"41"_s)[0],
          {u"41"_s, u"СИДОРОВА"_s, u"АННА"_s, u""_s, u"112-233-446 96"_s, u"0"_s, u"0"_s}}},
        {"a row count that is no whole number reads no employee",
         packet([](RegisterPacket& p) { p.rows = u"2.0"_s; }),
         {u"|Предупреждение. Неправильное Количество строк реестра."_s, kLoaded},
         fullRegister,
         {}},
        {"absent elements, no warning",
         packet([](RegisterPacket& p) {
             p.date = p.number = p.executed = p.year = p.sum1 = p.sum2 = std::nullopt;
             p.employees = {el(u"ФИО"_s, el(u"Фамилия"_s, u"ЛИШЬ"_s))};
         }),
         {kLoaded},
         {u"41"_s, kNoDate, u""_s, kNoDate, kNoDate, u"0"_s, u"0"_s, u"false"_s},
         {{u"41"_s, u"ЛИШЬ"_s, u""_s, u""_s, u""_s, u"0"_s, u"0"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        EXPECT_EQ(load(c.packet, ImportOption::Add), c.log);
        // A register refused leaves no row.
        EXPECT_EQ(registers(), c.registerRow.isEmpty() ? QList<QStringList>() : QList<QStringList>{c.registerRow});
        EXPECT_EQ(employees(), c.employeeRows);
        EXPECT_EQ(screen.told, QStringList{kDone});
    }
}

// Registers of one payment order number "77": two of 10.03.2011 (2, and 3 after it in the tag's
// order, marked) and one of 01.02.2011; and one whose number merely begins with it, stored
// first so that it stands last in the tag's order.
class Dsv3OptionTest : public Dsv3LoaderTest {
protected:
    void SetUp() override { storeRegisters(); }

    void storeRegisters() const
    {
        fresh();
        addRegister(4, u"770"_s, QDate(2011, 3, 10), 1);
        addRegister(1, u"77"_s, QDate(2011, 2, 1), 1);
        addRegister(2, u"77"_s, QDate(2011, 3, 10), 2);
        addRegister(3, u"77"_s, QDate(2011, 3, 10), 1, true);
    }
};

// The packet's register as stored under that number with that mark.
QStringList packetRegister(const QString& numDoc, const QString& number, const QString& date, bool checked = false)
{
    return {numDoc, u"2010-12-31"_s, number, date, u"2011-03-11"_s, u"300.5"_s, u"50"_s,
            checked ? u"true"_s : u"false"_s};
}

// Replace rewrites the last register of the packet's number and date in the tag's order, which
// keeps its number and mark and gets exactly the packet's employees; add writes a new one
// beside it and says so, skip nothing; a number or date that matches no register is added
// whatever the option, and a short number never finds one whose number merely begins with it.
// Only a new register draws a number.
TEST_F(Dsv3OptionTest, FindsTheRegisterOfTheNumberAndDateAndActsByTheOption)
{
    struct Case {
        const char* name;
        QString number;
        QString date;
        ImportOption option;
        qint64 replaced; // 0: the register is added, -1: skipped
    };
    const Case cases[] = {
        {"replace", u"77"_s, u"10.03.2011"_s, ImportOption::Replace, 3},
        {"replace the one of the other date", u"77"_s, u"01.02.2011"_s, ImportOption::Replace, 1},
        {"add beside it", u"77"_s, u"10.03.2011"_s, ImportOption::Add, 0},
        {"skip", u"77"_s, u"10.03.2011"_s, ImportOption::Skip, -1},
        {"a date of none, replace", u"77"_s, u"05.05.2011"_s, ImportOption::Replace, 0},
        {"a date of none, skip", u"77"_s, u"05.05.2011"_s, ImportOption::Skip, 0},
        {"a number of none, replace", u"7"_s, u"10.03.2011"_s, ImportOption::Replace, 0},
        {"a number of none, skip", u"7"_s, u"10.03.2011"_s, ImportOption::Skip, 0},
        {"a number with blanks after it", u"77  "_s, u"10.03.2011"_s, ImportOption::Replace, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRegisters();
        QList<QStringList> expectedRegisters = registers();
        QList<QStringList> expectedEmployees = employees();
        const QString iso = QDate::fromString(c.date, u"dd.MM.yyyy"_s).toString(Qt::ISODate);
        const QString stored = c.number.trimmed();
        QString counterAfter = u"40"_s;
        if (c.replaced > 0) {
            const QString numDoc = QString::number(c.replaced);
            for (QStringList& row : expectedRegisters) {
                if (row[0] == numDoc)
                    row = packetRegister(numDoc, stored, iso, row[7] == u"true"_s);
            }
            expectedEmployees.removeIf([&](const QStringList& row) { return row[0] == numDoc; });
            expectedEmployees += packetEmployees(numDoc);
        } else if (c.replaced == 0) {
            expectedRegisters << packetRegister(u"41"_s, stored, iso);
            expectedEmployees += packetEmployees(u"41"_s);
            counterAfter = u"41"_s;
        }

        RegisterPacket packet;
        packet.number = c.number;
        packet.date = c.date;
        // Every case under add meets a register, which the log and the end message tell of.
        const bool again = c.option == ImportOption::Add;
        QStringList log{c.replaced < 0 ? kSkipped : kLoaded};
        if (again)
            log.prepend(u"|"_s + kAddedAgain);
        EXPECT_EQ(load(packet, c.option), log);
        EXPECT_EQ(screen.loaded, c.replaced < 0 ? QList<int>{} : QList<int>{1});
        EXPECT_EQ(screen.told,
                  QStringList{again ? kDone + u"\rУже были в базе и добавлены ещё раз форм: 1."_s : kDone});
        EXPECT_EQ(registers(), expectedRegisters);
        EXPECT_EQ(employees(), expectedEmployees);
        EXPECT_EQ(numbers(), counterAfter);
        expectClosed();
    }
}

// A payment order number longer than its field is cut before the search, so that loading the
// register again under replace finds it and leaves the same rows.
TEST_F(Dsv3LoaderTest, CutsALongNumberBeforeTheSearch)
{
    addRegister(1, u"12345678901234567890"_s, QDate(2011, 2, 1), 1);
    RegisterPacket packet;
    packet.number = u"1234567890123456789012345"_s;
    EXPECT_EQ(load(packet, ImportOption::Replace), QStringList{kLoaded});
    const QList<QStringList> loaded = registers();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1], packetRegister(u"41"_s, u"12345678901234567890"_s, u"2011-03-10"_s));
    const QList<QStringList> loadedEmployees = employees();

    EXPECT_EQ(load(packet, ImportOption::Replace), QStringList{kLoaded});
    EXPECT_EQ(registers(), loaded);
    EXPECT_EQ(employees(), loadedEmployees);
    EXPECT_EQ(numbers(), u"41"_s);
}

// A packet whose employee q is missing or misnamed ends at q, before anything is written or
// deleted and before any number is drawn, without the closing box; one without its register
// is refused with the box and writes nothing either.
TEST_F(Dsv3OptionTest, AStructureFaultWritesNothing)
{
    struct Case {
        const char* name;
        RegisterPacket packet;
        QStringList log;
        QStringList told;
    };
    const auto packet = [](auto change) {
        RegisterPacket p;
        change(p);
        return p;
    };
    const QString stop = u"|Ошибка. Не найден тэг для %1 сотрудника реестра ДСВ. Обработка прекращена."_s;
    const Case cases[] = {
        {"three announced, two present", packet([](RegisterPacket& p) { p.rows = u"3"_s; }), {stop.arg(3)}, {}},
        {"named in other letters", packet([](RegisterPacket& p) { p.documentName = kType.toLower(); }),
         {stop.arg(1)}, {}},
        {"no register", packet([](RegisterPacket& p) { p.withRegister = false; }), {}, {kNoRegister}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRegisters();
        const QList<QStringList> registersBefore = registers();
        const QList<QStringList> employeesBefore = employees();
        EXPECT_EQ(load(c.packet, ImportOption::Replace), c.log);
        EXPECT_EQ(screen.told, c.told);
        EXPECT_EQ(screen.loaded, QList<int>{});
        EXPECT_EQ(screen.logShown, 1);
        EXPECT_EQ(registers(), registersBefore);
        EXPECT_EQ(employees(), employeesBefore);
        EXPECT_EQ(numbers(), u"40"_s);
        expectClosed();
    }
}

} // namespace
} // namespace vorn::test::dsv3_loader_test
