/*
 * Writes the XML of the DSV-1 and DSV-3 packets. A DSV-1 application is built from the row the
 * caller hands in, whereas a DSV-3 packet goes back to the base: its register is read by SQL and
 * kept, so that the inventory and the documents of one packet share a single result. Both of those
 * steps use the same cursor, and each returns it to the first row before reading. Sums pass
 * through one helper that fixes two decimals.
 */
#include "applications/DsvDocuments.h"

#include "applications/PersonGroups.h"
#include "platform/data/MemDataset.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Roubles and kopecks with a point whatever the locale.
void writeSum(XmlStreamElement parent, const QString& element, double sum)
{
    parent.append(element, formatFixed(sum, 2));
}

} // namespace

void appendDsv1Document(XmlStreamElement packet, const Dataset& application)
{
    XmlStreamElement document =
        TPacketFile::AppendDocument(packet, applicationExport(ApplicationKind::Dsv1).documentType);
    writeColumn(document, u"НаименованиеТерриториальногоОрганаПФР"_s, application, u"pfr"_s);
    writeNameGroup(document, application);
    writeSnils(document, application);
    // One address only: where the person lives, the registration when no actual one is known.
    const AddressFields lives =
        addressFilled(application, AddressFields::Actual) ? AddressFields::Actual : AddressFields::Registration;
    writeAddressGroup(document, u"АдресМестаЖительства"_s, application, lives, GroupPresence::Always);
    writeColumn(document, u"ДатаЗаполнения"_s, application, u"d_zay"_s);
    writeColumn(document, u"Удостоверитель"_s, application, u"udost"_s);
}

RegisterDocuments::RegisterDocuments(EmployerDetails employer)
    : m_employer(std::move(employer))
{
}

RegisterDocuments::~RegisterDocuments() = default;

// The rows stay owned here, and the returned reference holds only until a packet with another
// number is asked for, when m_rows is replaced.
MemDataset& RegisterDocuments::registerOf(SqlConnection& base, const PacketRow& packet)
{
    // m_rows is tested as well because m_pachka starts at 0, which alone would take a packet
    // numbered 0 for one already read.
    if (m_rows && m_pachka == packet.pachka)
        return *m_rows;
    // Both tables have sum1 and sum2. The register's keep their names through dsv.*, and the
    // person's become sum1zl and sum2zl, so the inventory and the documents each read their own.
    m_rows = base.query(u"SELECT dsv.*, zl.family, zl.name, zl.father, zl.snils, zl.sum1 as sum1zl, "
                        u"zl.sum2 as sum2zl FROM dsv3 dsv, dsv3zl zl WHERE dsv.num_doc=zl.num_doc and "
                        u"dsv.num_doc=? ORDER BY zl.family, zl.name, zl.father"_s,
                        {packet.numDoc});
    m_pachka = packet.pachka;
    // The join gives no row for a register without persons either, so this covers both a missing
    // register and an empty one.
    if (m_rows->recordCount() == 0) {
        throw DatasetError(u"Реестр ДСВ-3 №%1 пачки №%2 не найден в базе.\rСформируйте пачки заново."_s
                               .arg(packet.numDoc)
                               .arg(packet.pachka));
    }
    return *m_rows;
}

void RegisterDocuments::completeInventory(SqlConnection& base, const PacketRow& packet, XmlStreamElement inventory)
{
    MemDataset& rows = registerOf(base, packet);
    // The payment order and the totals are register columns, repeated on the joined rows, so the
    // first row is enough.
    rows.first();
    XmlStreamElement payments = inventory.append(u"РеестрДСВ"_s);
    XmlStreamElement order = payments.append(u"ПлатежноеПоручение"_s);
    writeColumn(order, u"ДатаПоручения"_s, rows, u"d_pl"_s);
    writeColumn(order, u"НомерПоручения"_s, rows, u"nom_pl"_s);
    writeColumn(order, u"ДатаИсполненияПоручения"_s, rows, u"d_isp"_s);
    // The year the contributions were paid in, whatever the register's own date.
    const QDate executed = rows.asDate(u"d_isp"_s);
    // Without a valid execution date the year is written as 0, and the element still stands.
    payments.append(u"Год"_s, QString::number(executed.isValid() ? executed.year() : 0));
    payments.append(u"КоличествоСтрок"_s, QString::number(rows.recordCount()));
    const double employees = rows.asFloat(u"sum1"_s);
    const double employer = rows.asFloat(u"sum2"_s);
    writeSum(payments, u"СуммаДСВРаботника"_s, employees);
    writeSum(payments, u"СуммаДСВРаботодателя"_s, employer);
    // The total is added up here, not read: 1500.50 and 1000.25 give 2500.75.
    writeSum(payments, u"СуммаДСВОбщая"_s, employees + employer);
}

// The documents follow the rows of the register, so the keys passed in are left unnamed and
// unused.
void RegisterDocuments::append(SqlConnection& base, const PacketRow& packet, const std::vector<qint64>&,
                               XmlStreamElement packetElement, const std::function<void()>& documentWritten)
{
    MemDataset& rows = registerOf(base, packet);
    const QString& element = applicationExport(ApplicationKind::Dsv3).documentType;
    for (rows.first(); !rows.eof(); rows.next()) {
        XmlStreamElement document = TPacketFile::AppendDocument(packetElement, element);
        writeSnils(document, rows);
        writeNameGroup(document, rows);
        TPacketFile::WriteEmployerGroup(document, u"Работодатель"_s, m_employer);
        writeSum(document, u"СуммаДСВРаботника"_s, rows.asFloat(u"sum1zl"_s));
        writeSum(document, u"СуммаДСВРаботодателя"_s, rows.asFloat(u"sum2zl"_s));
        // Called once the person's document is complete, hence once per row.
        documentWritten();
    }
}

} // namespace vorn
