/*
 * Reads the СЗВ-К documents of a packet, works out each person's length of service and prepares
 * the form, the list of persons, the inventory and the label. Periods go into lists shared by the
 * whole packet, and the position `npp` picks out those of one document when its totals are
 * computed. The totals are therefore ready before printing starts, and printing only hands over
 * templates with their memos. The list's variables are answered from the records at the position
 * of the window's dataset.
 */
#include "printing/SzvKPrint.h"

#include "forms1996/ServiceTotals.h"
#include "forms1996/SzvKSigners.h"
#include "platform/report/UserDataset.h"
#include "printing/PacketReader.h"
#include "printing/SzvKReading.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The computation needs only the dates and the three preference codes; the other fields of the row
// do not affect the totals.
ServicePeriod servicePeriod(const TPeriodRow& line)
{
    return {line.d_beg, line.d_end, line.ter_us, line.us_tr, line.v_let};
}

// Scans the periods of the whole packet, keeps their order and returns an empty vector for a
// document without periods.
std::vector<ServicePeriod> linesOf(const QList<TPeriodRow>& lines, int npp)
{
    std::vector<ServicePeriod> periods;
    for (const TPeriodRow& line : lines) {
        if (line.npp == npp)
            periods.push_back(servicePeriod(line));
    }
    return periods;
}

} // namespace

SzvKPrint::SzvKPrint(SzvKLists& lists, PeriodLists& periods, const UserDataset& userData)
    : m_lists(lists)
    , m_periods(periods)
    , m_userData(userData)
{
}

int SzvKPrint::read(const PacketReader& reader)
{
    m_lists.SzvKRecords.clear();
    m_lists.SzvKTerUsTotals.clear();
    m_lists.SzvKUsTrTotals.clear();
    m_lists.SzvKVLetTotals.clear();
    SzvKReading reading(printPeriodReport(reader), m_lists.SzvKOrgs, m_periods);
    reader.packetNode(missingDocument(1, kIndividualInformation)); // a packet without documents stops here
    const int packetNumber = reader.packetNumber();
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        m_lists.SzvKRecords.emplace_back();
        const XmlNode document = reader.document(q, missingDocument(q, kIndividualInformation));
        // Taken only after the record was added; later calls in this pass append to other lists,
        // so the reference stays valid.
        TSzvK& record = m_lists.SzvKRecords.last();
        record.npp = q;
        reading.read(document, record);
        // Has to follow `reading.read`, which supplies the periods, and needs `npp` set, since the
        // rows are selected by it.
        addTotals(record);
    }
    return packetNumber;
}

void SzvKPrint::addTotals(TSzvK& record)
{
    const ServiceTotals totals =
        computeLineTotals(linesOf(m_periods.MainPeriods, record.npp), linesOf(m_periods.ExtraPeriods, record.npp));
    record.s_y = totals.total.years;
    record.s_m = totals.total.months;
    record.s_d = totals.total.days;
    for (const PreferenceTotal& preference : totals.preferences) {
        // One list per kind of preference; whatever is neither territorial nor special falls to
        // the length-of-service list.
        QList<TSzvKTotal>& list = preference.kind == PreferenceKind::Territorial ? m_lists.SzvKTerUsTotals
                                  : preference.kind == PreferenceKind::Special   ? m_lists.SzvKUsTrTotals
                                                                                 : m_lists.SzvKVLetTotals;
        // A person may have several rows in one list, one per preference; `npp` ties them to the
        // document.
        list.append({record.npp, preference.code, preference.length.years, preference.length.months,
                     preference.length.days});
    }
}

void SzvKPrint::print(TemplateSequence& templates, const PrintRun& run)
{
    const PrintSigners& s = run.signers;
    QList<MemoValue> form;
    for (const SzvKSignerMemo& signer : kSzvKSignerMemos)
        form << MemoValue{QString::fromUtf16(signer.memo), s.value(signer.key)};
    templates.prepare({u"pSzv-K.fr3"_s, HandlerChange::Clear, {}, std::nullopt, form});
    // The handler captures `this`, so the object must live while the handler is in use. It is kept
    // through the inventory step and cleared by the label.
    templates.prepare({u"pSpisok.fr3"_s, HandlerChange::Set,
                       [this](const QString& name) { return frxReport1GetValueSpisSzvK(name); }, run.documents,
                       listMemos(s)});
    templates.prepare({u"pSzv-K-op.fr3"_s, HandlerChange::Keep, {}, std::nullopt,
                       inventoryMemos(run.header, s, u"memo27"_s, run.packetNumber, run.today)});

    QList<MemoValue> label = labelMemos(run.header, s, run.packetNumber, u"memo42"_s);
    // The kind of information of the first document marks the label; without documents, none.
    const QString kind = m_lists.SzvKRecords.isEmpty() ? QString() : m_lists.SzvKRecords.constFirst().tip_sved;
    // At most one code can match, so one box at most gets an X; an empty or other kind leaves all
    // three alone.
    const std::pair<QStringView, QString> marks[] = {
        {u"ИСХД", u"memo45"_s}, {u"КОРР", u"memo47"_s}, {u"ОТМН", u"memo48"_s}};
    for (const auto& [code, memo] : marks) {
        if (kind == code)
            label << MemoValue{memo, u"X"_s};
    }
    templates.prepare({u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt, label});
}

std::optional<QVariant> SzvKPrint::frxReport1GetValueSpisSzvK(const QString& VarName) const
{
    // The dataset's position selects the record, so the answer changes as the list is walked.
    return recordValue(m_lists.SzvKRecords, m_userData.position(), VarName, listedPerson<TSzvK>);
}

} // namespace vorn
