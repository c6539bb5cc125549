#include "ApplicationFixture.h"

#include "platform/text/Codepage.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::dsv_documents_test {
namespace {

using Kind = ApplicationKind;
using testing::UiHarness;

// The persons of the DSV-1 packets, their addresses as their questionnaires hold them:
// - АНДРЕЕВ: a whole registration address and of the actual one only the postal index;
// - БОРИСОВА: a registration address with the prefixes "Д.", "КОРП.", "КВ." and no actual one;
// - ВАСИЛЬЕВ: no patronymic and no address at all;
// - ГРИГОРЬЕВ: a registration address and of the actual one only the country.
void writeDsv1Persons(const ApplicationRows& rows)
{
    const Row registration = {{u"r_index"_s, u"603000"_s},          {u"r_country"_s, u"РОССИЯ"_s},
                              {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s},
                              {u"r_punkt"_s, u"ВЕРХНИЕ ПЕЧЕРЫ"_s},     {u"r_street"_s, u"ЛЕНИНА УЛ"_s},
                              {u"r_dom"_s, u"Д.12"_s},                {u"r_korp"_s, u"КОРП. 2А"_s},
                              {u"r_flat"_s, u"КВ. 5"_s}};
    rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s,
                registration + Row{{u"f_index"_s, u"603105"_s}, {u"d_zapol"_s, QDate(2000, 1, 1)}});
    rows.person(2, u"БОРИСОВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-446 96"_s, registration);
    rows.person(3, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s, QString(), u"112-233-447 97"_s);
    rows.person(4, u"ГРИГОРЬЕВ"_s, u"ГРИГОРИЙ"_s, u"ГРИГОРЬЕВИЧ"_s, u"112-233-448 98"_s,
                registration + Row{{u"f_country"_s, u"ГЕРМАНИЯ"_s}});
}

// The applications, in the order the name sort writes them (10, 12, 11, 13, 14): АНДРЕЕВ's
// two to two offices, one of them certified by nobody; the last without a date.
void writeDsv1Applications(const ApplicationRows& rows)
{
    const auto application = [&rows](qint64 numDoc, qint64 num, const QString& office, const QDate& date,
                                      const QString& certifier) {
        rows.application(u"dsv1.dbf"_s, numDoc, num,
                         {{u"pfr"_s, office}, {u"d_zay"_s, date}, {u"udost"_s, certifier}});
    };
    const QString sovetsky = u"УПФР В СОВЕТСКОМ РАЙОНЕ Г. Н.НОВГОРОДА"_s;
    application(10, 1, sovetsky, QDate(2011, 3, 1), u"ИВАНОВА И.И."_s);
    application(11, 2, sovetsky, QDate(2011, 3, 2), QString());
    application(12, 1, u"УПФР ПО КСТОВСКОМУ РАЙОНУ"_s, QDate(2011, 3, 3), u"ПЕТРОВА П.П."_s);
    application(13, 3, sovetsky, QDate(2011, 3, 4), u"ИВАНОВА И.И."_s);
    application(14, 4, sovetsky, QDate(), u"ИВАНОВА И.И."_s);
}

// A register of dsv3.dbf with its totals as the editor stores them, and its persons.
struct Register {
    qint64 numDoc;
    QDate reestr;
    QString order;
    QDate paid;
    QDate executed;
    double employees;
    double employer;
    struct Person {
        QString family, name, father, snils;
        double employee, employer;
    };
    QList<Person> persons;
};

void writeRegister(const ApplicationRows& rows, const Register& r)
{
    rows.append(u"dsv3.dbf"_s, {{u"num_doc"_s, r.numDoc},
                                {u"d_reestr"_s, r.reestr},
                                {u"nom_pl"_s, r.order},
                                {u"d_pl"_s, r.paid},
                                {u"d_isp"_s, r.executed},
                                {u"sum1"_s, r.employees},
                                {u"sum2"_s, r.employer},
                                {u"check"_s, false}});
    for (const Register::Person& p : r.persons) {
        rows.append(u"dsv3zl.dbf"_s, {{u"num_doc"_s, r.numDoc},
                                      {u"family"_s, p.family},
                                      {u"name"_s, p.name},
                                      {u"father"_s, p.father},
                                      {u"snils"_s, p.snils},
                                      {u"sum1"_s, p.employee},
                                      {u"sum2"_s, p.employer}});
    }
}

// Register 7: three persons stored out of name order (two of one name told apart by the
// patronymic, one without a patronymic), an employer's sum of 0, dated in December and paid
// in January. Register 3: fifteen hundred roubles and a total of fifteen digits.
void writeGoldenRegisters(const ApplicationRows& rows)
{
    writeRegister(rows, {7,
                         QDate(2010, 12, 28),
                         u"117"_s,
                         QDate(2010, 12, 30),
                         QDate(2011, 1, 12),
                         1000,
                         250.5,
                         {{u"ПЕТРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-450 01"_s, 300, 0},
                          {u"АВДЕЕВА"_s, u"МАРИЯ"_s, QString(), u"112-233-451 02"_s, 500, 250.5},
                          {u"ПЕТРОВ"_s, u"ИВАН"_s, u"АНДРЕЕВИЧ"_s, u"112-233-452 03"_s, 200, 0}}});
    writeRegister(rows, {3,
                         QDate(2011, 2, 1),
                         u"П-9"_s,
                         QDate(2011, 2, 2),
                         QDate(2011, 2, 3),
                         1500,
                         999999999999.99,
                         {{u"КУЗНЕЦОВ"_s, u"ПАВЕЛ"_s, u"СЕРГЕЕВИЧ"_s, u"112-233-453 04"_s, 1500, 999999999999.99}}});
}

class DsvDocumentsTest : public ApplicationWindowFixture {
protected:
    // The window of the kind with its packets formed from number 5.
    ApplicationExportWindow* formFrom5(Kind kind, const QString& packetSize = {})
    {
        ApplicationExportWindow* window = open(kind);
        UiHarness::setText(window, u"RzSpinEdit1"_s, u"5"_s);
        if (!packetSize.isEmpty())
            UiHarness::setText(window, u"RzSpinEdit2"_s, packetSize);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    static void leave(ApplicationExportWindow* window)
    {
        window->leave();
        UiHarness::settle();
    }

    static QString readXml(const QString& path) { return decode(fileBytes(path), Codepage::Cp1251); }
};

// "Запись пачек в файлы" of DSV-1, byte for byte: five applications in a packet of three and
// one of two; one address each, the actual one whenever any of its fields is filled.
TEST_F(DsvDocumentsTest, Dsv1GoldenPackets)
{
    writeDsv1Persons(rows);
    writeDsv1Applications(rows);
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ApplicationExportWindow* window = formFrom5(Kind::Dsv1, u"3"_s);
    EXPECT_EQ(formed(Kind::Dsv1), QStringList({u"5 3 ДСВ-1: 10,12,11"_s, u"6 2 ДСВ-1: 13,14"_s}));
    const QString out = folder(u"dsv1"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
    expectGoldenFiles(out, u"applications/dsv1"_s, 2);
    leave(window);
}

// DSV-1 opens its folder dialog in the program's PFR folder whatever another window stored,
// and stores no choice; the other windows start where the last write went and store it.
TEST_F(DsvDocumentsTest, OnlyDsv1KeepsToThePfrFolder)
{
    writeDsv1Persons(rows);
    writeDsv1Applications(rows);
    writeGoldenRegisters(rows);
    const QString stored = folder(u"stored"_s);
    const QString pfr = QDir(ui.programDir()).filePath(u"PFR"_s);
    const struct {
        Kind kind;
        QString start;
        bool remembers;
        int files;
    } cases[] = {
        {Kind::Dsv1, pfr, false, 1},
        {Kind::Dsv3, stored, true, 2},
    };
    for (const auto& c : cases) {
        const QString& doc = applicationExport(c.kind).doc;
        SCOPED_TRACE(doc.toStdString());
        ASSERT_TRUE(base.programIni().writeString(u"Memory"_s, u"Vygr_Directory"_s, stored));
        ApplicationExportWindow* window = formFrom5(c.kind);
        const QString chosen = folder(doc);
        const qsizetype starts = ui.dialogs().folderStarts().size();
        writeAll(window, chosen);
        EXPECT_EQ(ui.dialogs().folderStarts().mid(starts), QStringList{c.start});
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
        EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), c.files);
        EXPECT_EQ(base.programIni().readString(u"Memory"_s, u"Vygr_Directory"_s, {}), c.remembers ? chosen : stored);
        leave(window);
    }
}

// "Запись пачек в файлы" of DSV-3, byte for byte: one packet per register, its payment order
// and totals in the inventory and its persons by name, each with the employer; the sums
// with a point whatever the locale.
TEST_F(DsvDocumentsTest, Dsv3GoldenPackets)
{
    writeGoldenRegisters(rows);
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ApplicationExportWindow* window = formFrom5(Kind::Dsv3);
    EXPECT_EQ(formed(Kind::Dsv3), QStringList({u"5 1 ДСВ-3 3: 3"_s, u"6 3 ДСВ-3 7: 7,7,7"_s}));
    const QString out = folder(u"dsv3"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
    expectGoldenFiles(out, u"applications/dsv3"_s, 2);
    leave(window);
}

// Each person's Работодатель follows [Rekviz] as СоставительПачки does: КодЕГРЮЛ only when
// set, Подразделение with "000000" for a department named without a number.
TEST_F(DsvDocumentsTest, Dsv3EmployerFollowsTheEmployerKeys)
{
    writeGoldenRegisters(rows);
    const struct {
        QString egryl;
        QString departmentName;
        // In the inventory and the three documents of register 7: КодЕГРЮЛ, and Подразделение
        // with its name and НомерПодразделения 000000.
        int registrations;
        int departments;
    } cases[] = {
        {u"1025200000001"_s, QString(), 4, 0},
        {QString(), u"ЦЕХ №1"_s, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.departmentName.toStdString());
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"EGRYL"_s, c.egryl));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Podr_name"_s, c.departmentName));
        ApplicationExportWindow* window = formFrom5(Kind::Dsv3);
        const QString out = folder(u"employer"_s + QString::number(c.departments));
        writeAll(window, out);
        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 2);
        // The register of three persons: the inventory and three documents.
        const QString xml = readXml(QDir(out).filePath(files.at(1)));
        ASSERT_EQ(xml.count(u"<РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ>"_s), 3);
        EXPECT_EQ(xml.count(u"<КодЕГРЮЛ>1025200000001</КодЕГРЮЛ>"_s), c.registrations);
        EXPECT_EQ(xml.count(u"<Подразделение>"_s), c.departments);
        EXPECT_EQ(xml.count(u"<НаименованиеПодразделения>ЦЕХ №1</НаименованиеПодразделения>"_s), c.departments);
        EXPECT_EQ(xml.count(u"<НомерПодразделения>000000</НомерПодразделения>"_s), c.departments);
        leave(window);
    }
}

// A register deleted since the forming stops the writing at its packet and asks for a new
// forming; the packet before it stays written.
TEST_F(DsvDocumentsTest, ARegisterGoneSinceTheFormingStopsTheWriting)
{
    writeGoldenRegisters(rows);
    ApplicationExportWindow* window = formFrom5(Kind::Dsv3);
    {
        DbfTable registers;
        registers.open(base.databasePath(), u"dsv3.dbf"_s);
        registers.first();
        ASSERT_EQ(registers.value(u"num_doc"_s).toInt(), 7);
        registers.remove();
    }
    const QString out = folder(u"out"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Какие пачки записывать?"_s,
                           u"Реестр ДСВ-3 №7 пачки №6 не найден в базе.\rСформируйте пачки заново."_s}));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{packetFileName(u"00005"_s)});
    EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
    leave(window);
}

} // namespace
} // namespace vorn::test::dsv_documents_test
