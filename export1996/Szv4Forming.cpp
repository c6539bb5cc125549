#include "export1996/Szv4Forming.h"

#include "export2010/PacketCutting.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Where a form falls, outermost first: its form (SZV-4-1, then SZV-4-2), kind, correction,
// category, additional tariff and territorial code as positions in their lists, and the pass
// of its type of service. SZV-4-2 forms have neither territorial level nor pass.
enum Level { Form, Kind, Correction, Category, ExtraTariff, TerritorialCode, Pass, kLevels };
using GroupKey = std::array<qsizetype, kLevels>;

const QString kSzv41 = u"СЗВ-4-1"_s;
const QString kSzv42 = u"СЗВ-4-2"_s;

std::optional<GroupKey> groupOf(const Szv4PacketForm& form, const Export1996Lists& lists)
{
    GroupKey key{};
    key[Kind] = lists.TipSvedList.indexOf(form.tipSved);
    key[Correction] = lists.VidKorList.indexOf(form.vidKor);
    key[Category] = lists.KategList.indexOf(form.kateg);
    key[ExtraTariff] = lists.DopTarifList.indexOf(form.doptarif);
    if (form.tipSzv == 1) {
        key[Form] = 0;
        key[TerritorialCode] = lists.TerUsList.indexOf(form.terUs);
        key[Pass] = form.tipStag == 1 || form.tipStag == 2 ? form.tipStag - 1 : -1;
    } else if (form.tipSzv == 2) {
        key[Form] = 1;
    } else {
        return std::nullopt;
    }
    if (std::any_of(key.begin(), key.end(), [](qsizetype level) { return level < 0; }))
        return std::nullopt;
    return key;
}

// A packet row takes the codes of its last form, the sums of its forms and, for SZV-4-1, the
// last coefficient above 0.
PacketRow packetRowOf(const GroupKey& key, std::span<const Szv4PacketForm* const> forms, int year)
{
    const bool first = key[Form] == 0;
    const Szv4PacketForm& last = *forms.back();
    PacketRow packet;
    packet.doc = first ? kSzv41 : kSzv42;
    packet.pperiod = year;
    packet.ptipSved = last.tipSved;
    packet.pvidKor = last.vidKor;
    packet.pkateg = last.kateg;
    packet.pdoptarif = last.doptarif;
    packet.pterUs = last.terUs;
    for (const Szv4PacketForm* form : forms) {
        packet.sums.strah += form->strah;
        packet.sums.nakop += form->nakop;
        packet.pdop += form->dop;
        if (first && form->koef > 0)
            packet.pkoef = form->koef;
    }
    return packet;
}

// The person with the codes of the group the form was packed in.
ContentRow contentRowOf(const GroupKey& key, const Szv4PacketForm& form)
{
    ContentRow row = personContentRow(form);
    row.fio += u':' + form.tipSved + u',' + form.vidKor + u',' + form.kateg + u',' + form.doptarif;
    if (key[Form] == 0)
        row.fio += u',' + form.terUs;
    return row;
}

} // namespace

int formSzv4Packets(const Szv4FormSet& forms, const Export1996Lists& lists, const Szv4Packing& packing,
                    WorkTables& tables, const std::function<void()>& formTaken)
{
    int packets = 0;
    tables.batch([&] {
        tables.clear();
        PacketCutter<GroupKey, Szv4PacketForm> cutter;
        cutter.reserve(forms.forms().size());
        for (const Szv4PacketForm& form : forms.forms())
            cutter.add(groupOf(form, lists), form);
        cutter.cut(
            {packing.startNumber, packing.packetSize}, tables,
            [&](const GroupKey& key, std::span<const Szv4PacketForm* const> packet) {
                ++packets;
                return packetRowOf(key, packet, packing.year);
            },
            contentRowOf, formTaken);
    });
    return packets;
}

namespace {

// The forms named, each once, in the order first named.
class NamedForms {
public:
    void add(const Szv4YearForm* form)
    {
        if (!m_named.contains(form)) {
            m_named.insert(form);
            m_forms.push_back(form);
        }
    }
    std::vector<const Szv4YearForm*> take() { return std::move(m_forms); }

private:
    QSet<const Szv4YearForm*> m_named;
    std::vector<const Szv4YearForm*> m_forms;
};

// The person and the group of kind, correction, category and additional tariff of a form: one
// run sends one form of each.
QString personGroup(const Szv4YearForm& form)
{
    return QStringList{form.personKey, form.tipSved, form.vidKor, form.kateg, form.doptarif}.join(u'|');
}

bool chosen(const QString& code, const QString& choice)
{
    return choice == kAllCodes || code == choice;
}

} // namespace

std::vector<const Szv4YearForm*> formsSentTwice(const Szv4FormSet& forms, const Export1996Lists& lists,
                                                const Szv4Standing& year)
{
    NamedForms named;
    QHash<QString, const Szv4YearForm*> firstOfGroup; // by personGroup
    for (const Szv4PacketForm& packed : forms.forms()) {
        const Szv4YearForm* form = groupOf(packed, lists) ? year.form(packed.numDoc) : nullptr;
        if (!form)
            continue;
        const Szv4YearForm*& first = firstOfGroup[personGroup(*form)];
        if (first) {
            named.add(first);
            named.add(form);
        } else {
            first = form;
        }
        if (!form->isCorrection())
            continue;
        for (const Szv4YearForm* other : year.sameYearForms(*form)) {
            if (other->isCorrection()) {
                named.add(form);
                named.add(other);
            }
        }
    }
    return named.take();
}

std::vector<const Szv4YearForm*> correctionsLeftOut(const Szv4Standing& year, const Szv4Selection& selection)
{
    std::vector<const Szv4YearForm*> leftOut = year.corrections();
    std::erase_if(leftOut, [&](const Szv4YearForm* form) {
        return !chosen(form->kateg, selection.category) || !chosen(form->doptarif, selection.extraTariff);
    });
    return leftOut;
}

} // namespace vorn
