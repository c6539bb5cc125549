#include "import/Dsv3Loader.h"

#include "printing/PacketEnvelope.h"
#include "tests/applications/ApplicationFixture.h"
#include "tests/import/ImportFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::dsv3_round_trip_test {
namespace {

const QString kType = u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s;
// What the packet carries of a register and of its employees.
const QStringList kCarriedRegister = {u"nom_pl"_s, u"d_pl"_s, u"d_isp"_s, u"sum1"_s, u"sum2"_s};
const QStringList kCarriedEmployee = {u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"sum1"_s, u"sum2"_s};

class Dsv3RoundTrip : public ApplicationWindowFixture {
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        base.fill(u"num.dbf"_s, {u"num_dsv3"_s}, {{30}});
    }

    // Register 12 of a payment order executed in the year after the register's date, with
    // three employees: one without patronymic, one of a long surname and a sum of kopecks, one
    // of an employer's sum 0.
    void fillRegister() const
    {
        rows.append(u"dsv3.dbf"_s, {{u"num_doc"_s, 12},
                                    {u"d_reestr"_s, QDate(2010, 12, 30)},
                                    {u"nom_pl"_s, u"ПП-0045/2011"_s},
                                    {u"d_pl"_s, QDate(2011, 1, 18)},
                                    {u"d_isp"_s, QDate(2011, 1, 20)},
                                    {u"sum1"_s, 1600.75},
                                    {u"sum2"_s, 250.25},
                                    {u"check"_s, false}});
        employee(12, u"АНТОНОВ"_s, u"АНТОН"_s, QString(), u"123-456-789 64"_s, 100, 50);
        employee(12, u"КОНСТАНТИНОПОЛЬСКАЯ-ПРЕОБРАЖЕНСКАЯ"_s, u"ЕЛИЗАВЕТА"_s, u"ВСЕВОЛОДОВНА"_s,
                 u"112-233-445 95"_s, 1000.5, 200.25);
        employee(12, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"001-001-001 12"_s, 500.25, 0);
    }

    void employee(qint64 numDoc, const QString& family, const QString& name, const QString& father,
                  const QString& snils, double sum1, double sum2) const
    {
        rows.append(u"dsv3zl.dbf"_s, {{u"num_doc"_s, numDoc},
                                      {u"family"_s, family},
                                      {u"name"_s, name},
                                      {u"father"_s, father},
                                      {u"snils"_s, snils},
                                      {u"sum1"_s, sum1},
                                      {u"sum2"_s, sum2}});
    }

    QList<Record> rowsOf(const QString& table) const { return records(base.databasePath(), table); }
    QString numbers() const { return rowsOf(u"num.dbf"_s).value(0).value(u"num_dsv3"_s); }

    void empty(const QString& table) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }

    // Loads the packet file as the import window does after reading its envelope.
    QStringList loadFile(const QString& path, ImportOption option)
    {
        PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
        EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
        EXPECT_EQ(envelope.header.DocType, kType);
        return runLoader<Dsv3Loader>(envelope.document, envelope.header.DocType, envelope.header.DocCount, option,
                                     base.databasePath(), log, screen);
    }

    ImportLog log;
    RecordingScreen screen;
};

// The employees of a register, by name and SNILS, each with the fields the packet carries.
QMap<QString, QStringList> employeesOf(const QList<Record>& rows, const QString& numDoc)
{
    QMap<QString, QStringList> byName;
    for (const Record& row : rows) {
        if (row.value(u"num_doc"_s) != numDoc)
            continue;
        QStringList carried;
        for (const QString& field : kCarriedEmployee)
            carried << row.value(field);
        const QString key = carried.mid(0, 4).join(u'/');
        EXPECT_FALSE(byName.contains(key)) << key.toStdString();
        byName.insert(key, carried);
    }
    return byName;
}

// The register the DSV-3 export writes loads back into a base without it, beside a register
// of the same payment order number and another date: every value the packet carries, its
// employees linked to it, a new number of the counter, and the register date the last day of
// the payment's year, which is all the packet carries of it. A second load under replace
// leaves the same rows and draws no number.
TEST_F(Dsv3RoundTrip, TheExportedRegisterLoadsBackAsItWas)
{
    fillRegister();
    const QString packet = writeOnePacket(ApplicationKind::Dsv3, folder(u"out"_s));
    ASSERT_FALSE(packet.isEmpty());
    const Record exported = rowsOf(u"dsv3.dbf"_s).value(0);
    const QMap<QString, QStringList> exportedEmployees = employeesOf(rowsOf(u"dsv3zl.dbf"_s), u"12"_s);
    ASSERT_EQ(exportedEmployees.size(), 3);

    empty(u"dsv3.dbf"_s);
    empty(u"dsv3zl.dbf"_s);
    rows.append(u"dsv3.dbf"_s, {{u"num_doc"_s, 5},
                                {u"d_reestr"_s, QDate(2010, 12, 31)},
                                {u"nom_pl"_s, u"ПП-0045/2011"_s},
                                {u"d_pl"_s, QDate(2010, 1, 18)},
                                {u"d_isp"_s, QDate(2010, 1, 20)},
                                {u"check"_s, true}});
    employee(5, u"АНТОНОВ"_s, u"АНТОН"_s, QString(), u"123-456-789 64"_s, 10, 5);
    const Record other = rowsOf(u"dsv3.dbf"_s).value(0);
    const QList<Record> otherEmployees = rowsOf(u"dsv3zl.dbf"_s);

    const QStringList loadedLog = {u"|Информация. ДСВ-3 загружена."_s};
    EXPECT_EQ(loadFile(packet, ImportOption::Replace), loadedLog);
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
    const QList<Record> imported = rowsOf(u"dsv3.dbf"_s);
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported[0], other);
    const Record& loaded = imported[1];
    for (const QString& field : kCarriedRegister)
        EXPECT_EQ(loaded.value(field), exported.value(field)) << field.toStdString();
    EXPECT_EQ(loaded.value(u"d_reestr"_s), u"2011-12-31"_s);
    EXPECT_EQ(loaded.value(u"check"_s), u"false"_s);
    EXPECT_EQ(loaded.value(u"num_doc"_s), u"31"_s);
    EXPECT_EQ(numbers(), u"31"_s);
    const QList<Record> importedEmployees = rowsOf(u"dsv3zl.dbf"_s);
    EXPECT_EQ(employeesOf(importedEmployees, loaded.value(u"num_doc"_s)), exportedEmployees);
    EXPECT_EQ(employeesOf(importedEmployees, u"5"_s), employeesOf(otherEmployees, u"5"_s));
    EXPECT_EQ(importedEmployees.size(), 4);

    EXPECT_EQ(loadFile(packet, ImportOption::Replace), loadedLog);
    EXPECT_EQ(rowsOf(u"dsv3.dbf"_s), imported);
    EXPECT_EQ(rowsOf(u"dsv3zl.dbf"_s), importedEmployees);
    EXPECT_EQ(numbers(), u"31"_s);
}

} // namespace
} // namespace vorn::test::dsv3_round_trip_test
