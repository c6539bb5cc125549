#include "export2010/CalculationPackets.h"

#include "export2010/PacketFile.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The columns of the persons' tables, which empty.dbf has too.
const QString kWorkerColumns = u"num_doc,family,name,father,d_vid,d_deyst,sum0,sum1,sum2,sum3"_s;
const QString kMemberColumns =
    u"num_doc,family,name,father,snils,year_birth,d_beg,d_end,sum_str,sum_nak,sum_ff,sum_tf"_s;

} // namespace

CalculationSelection::CalculationSelection(CalculationKind kind)
    : m_kind(kind)
{
}

QString CalculationSelection::documentName() const
{
    switch (m_kind) {
    case CalculationKind::Rsv1:
        return u"РСВ-1"_s;
    case CalculationKind::Rsv2:
        return u"РСВ-2"_s;
    case CalculationKind::Rv3:
        return u"РВ-3"_s;
    }
    return {};
}

void CalculationSelection::select(const QString& baseFolder, const CalculationKeys& keys)
{
    for (SqlQuery* query : {&m_calculation, &m_persons, &m_details}) {
        query->clear();
        query->setFolder(baseFolder);
    }
    m_numDoc = 0;
    m_hasPersons = false;
    switch (m_kind) {
    case CalculationKind::Rsv1:
        m_calculation.setSql(u"SELECT rsv.* FROM rsv1 rsv WHERE rsv.year=? and rsv.period=? and rsv.korr=?"
                             u" and rsv.tarif=?"_s,
                             {keys.year, keys.period, keys.korr, keys.tariff});
        break;
    case CalculationKind::Rv3:
        m_calculation.setSql(u"SELECT rsv.* FROM rv3 rsv WHERE rsv.year=? and rsv.period=? and rsv.korr=?"
                             u" and rsv.tarif=?"_s,
                             {keys.year, keys.period, keys.korr, keys.tariff});
        break;
    case CalculationKind::Rsv2:
        m_calculation.setSql(u"SELECT rsv.* FROM rsv2 rsv WHERE rsv.year=? and rsv.korr=?"_s, {keys.year, keys.korr});
        break;
    }
    m_calculation.open();
    if (m_calculation.isEmpty() || m_kind == CalculationKind::Rv3)
        return;
    m_calculation.first();
    m_numDoc = m_calculation.asInteger(u"num_doc"_s);

    const bool rsv1 = m_kind == CalculationKind::Rsv1;
    const QString columns = rsv1 ? kWorkerColumns : kMemberColumns;
    m_persons.setSql(u"SELECT "_s + columns + (rsv1 ? u" FROM Rsv1zl"_s : u" FROM Rsv2zl"_s)
                         + u" WHERE num_doc=? ORDER BY family,name,father"_s,
                     {m_numDoc});
    m_persons.open();
    m_hasPersons = !m_persons.isEmpty();
    if (!m_hasPersons) {
        m_persons.setSql(u"SELECT "_s + columns + u" FROM empty"_s);
        m_persons.open();
    }
    m_persons.first();
    if (rsv1)
        m_details.setSql(u"SELECT ras.* FROM Rsv1ras ras WHERE ras.num_doc=? ORDER BY ras.tarif2"_s, {m_numDoc});
    else
        m_details.setSql(u"SELECT p.* FROM Rsv2p p WHERE p.num_doc=? ORDER BY p.d_beg"_s, {m_numDoc});
    m_details.open();
    m_details.first();
}

void CalculationSelection::fillWorkTables(WorkTables& tables, qint64 pachka)
{
    tables.batch([&] {
        tables.clear();
        if (!found())
            return;
        for (m_calculation.first(); !m_calculation.eof(); m_calculation.next()) {
            PacketRow packet;
            packet.pachka = pachka;
            packet.kol = 1;
            packet.doc = documentName();
            tables.appendPacket(packet);
        }
        m_calculation.first();
        if (!m_hasPersons)
            return;
        int npp = 0;
        for (m_persons.first(); !m_persons.eof(); m_persons.next()) {
            ContentRow content;
            content.pachka = pachka;
            content.npp = ++npp;
            content.numDoc = m_numDoc;
            content.fio = m_persons.asString(u"family"_s) + u' ' + m_persons.asString(u"name"_s) + u' '
                          + m_persons.asString(u"father"_s);
            tables.appendContent(content);
        }
        m_persons.first();
    });
}

CalculationPacketSource::CalculationPacketSource(CalculationSelection& selection, const IniFile& databaseIni,
                                                 qint64 pachka, CalculationStamp stamp)
    : m_selection(selection), m_databaseIni(databaseIni), m_pachka(pachka), m_stamp(std::move(stamp))
{
}

QList<PacketSource::Packet> CalculationPacketSource::collect(PacketChoice)
{
    if (!m_selection.found())
        return {};
    return {Packet{m_pachka, 1}};
}

void CalculationPacketSource::build(int, const Packet&, PacketDocument& document,
                                    const std::function<void()>& documentWritten)
{
    writeCalculation(document, m_selection, m_databaseIni, m_stamp);
    documentWritten();
}

} // namespace vorn
