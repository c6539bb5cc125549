/*
 * Supplies a packet's print with the rows of its forms and, for a cancelling packet, with the sums
 * it takes back. The rows come straight from the form set, while the sums need the year's forms
 * from the base, which are read at the first cancelling packet and kept. The form set is held by
 * reference and must outlive this object.
 */
#include "export1996/Szv4PrintSource.h"

#include "export1996/Szv4FormSet.h"
#include "forms/FormKinds.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The order is a contract with formValues, which gives values by position: a field added here
// needs its value at the same place there.
const QList<FieldDef>& formFields()
{
    static const QList<FieldDef> fields = {
        printField(u"num_doc"_s, FieldType::Integer), printField(u"num"_s, FieldType::Integer),
        printField(u"period"_s, FieldType::Integer),  printField(u"tip_sved"_s),
        printField(u"vid_kor"_s),                     printField(u"kateg"_s),
        printField(u"doptarif"_s),                    printField(u"dohod"_s, FieldType::Float),
        printField(u"strah"_s, FieldType::Float),     printField(u"nakop"_s, FieldType::Float),
        printField(u"dop"_s, FieldType::Float),       printField(u"sum_podr"_s, FieldType::Float),
        printField(u"podr_str"_s, FieldType::Float),  printField(u"podr_nak"_s, FieldType::Float),
        printField(u"d_zapol"_s, FieldType::Date),    printField(u"family"_s),
        printField(u"name"_s),                        printField(u"father"_s),
        printField(u"snils"_s),                       printField(u"tabnum"_s),
        printField(u"otdel"_s, FieldType::Integer)};
    return fields;
}

QVariantList formValues(const Szv4PacketForm& f)
{
    return {f.numDoc, f.num,   f.period, f.tipSved, f.vidKor, f.kateg,  f.doptarif, f.dohod,  f.strah, f.nakop, f.dop,
            f.sumPodr, f.podrStr, f.podrNak, f.dZapol, f.family, f.name, f.father, f.snils, f.tabnum, f.otdel};
}

} // namespace

Szv4PrintSource::Szv4PrintSource(const Szv4FormSet& forms, const QString& baseFolder)
    : FormSetPrintSource(baseFolder), m_forms(forms), m_baseFolder(baseFolder)
{
}

void Szv4PrintSource::fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets)
{
    // Forms are added in the order of the set, and all of them before fill, which hands the
    // gathered rows to the datasets.
    for (const Szv4PacketForm& form : m_forms.forms()) {
        if (packetHolds(packet, form.numDoc))
            addForm(form.numDoc, formValues(form), m_forms.mainPeriods(form.numDoc), m_forms.preferentialRows());
    }
    fill(formFields(), byDepartment, sets);
}

std::optional<TakenBack> Szv4PrintSource::takenBack(const PacketRow& packet)
{
    if (packet.pvidKor.trimmed() != formKind::cancelling)
        return std::nullopt;
    if (m_takenBack && m_takenBack->first == packet.pachka)
        return m_takenBack->second;
    // The year comes from the first cancelling packet asked for, so the packets served by one
    // source have to be of one year.
    if (!m_year)
        m_year = Szv4Standing::read(m_baseFolder, packet.pperiod);
    TakenBack back;
    for (const Szv4PacketForm& packed : m_forms.forms()) {
        // A form outside the packet or not found in the year adds nothing to the sums.
        const Szv4YearForm* cancelling = packetHolds(packet, packed.numDoc) ? m_year->form(packed.numDoc) : nullptr;
        if (!cancelling)
            continue;
        // What counts is the form that stood just before the cancellation: an initial form of 100
        // corrected to 80 and then cancelled takes back 80, not 180.
        for (const Szv4YearForm* replaced : m_year->replacedBy(*cancelling)) {
            back.strah += replaced->strah;
            back.nakop += replaced->nakop;
        }
    }
    // Replaces the sums of the packet before; going back to that packet adds them up again, but
    // without another read of the base.
    m_takenBack.emplace(packet.pachka, back);
    return back;
}

} // namespace vorn
