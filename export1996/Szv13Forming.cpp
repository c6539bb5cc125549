/*
 * Sorts the forms of a form set into groups and cuts the groups into packets, which go to the work
 * tables as packet rows and content rows. A form's group is a key of positions in the code lists;
 * a cutter takes the keys and forms in the order of the set, and callbacks build the rows. The
 * check for persons named twice cuts by the same keys but gathers message lines, so it needs the
 * lists and packet size of the forming it stands for.
 */
#include "export1996/Szv13Forming.h"

#include "export2010/PacketCutting.h"
#include "forms/FormKinds.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Where a form falls, outermost first: kind, category, additional tariff (SZV-3) and
// territorial code as positions in their lists, and the pass of its type of service.
enum Level { Kind, Category, ExtraTariff, TerritorialCode, Pass, kLevels };
using GroupKey = std::array<qsizetype, kLevels>;

std::optional<GroupKey> groupOf(const Szv13Form& form, const Export1996Lists& lists)
{
    GroupKey key{};
    key[Kind] = lists.TipSvedList.indexOf(form.tipSved);
    key[Category] = lists.KategList.indexOf(form.kateg);
    // An empty list puts every form at position 0, so this level neither splits the groups nor
    // drops a form; with a filled list an unknown code gives -1.
    key[ExtraTariff] = lists.DopTarifList.isEmpty() ? 0 : lists.DopTarifList.indexOf(form.doptarif);
    key[TerritorialCode] = lists.TerUsList.indexOf(form.terUs);
    key[Pass] = form.tipStag == 1 || form.tipStag == 2 ? form.tipStag - 1 : -1;
    // One level below 0 is enough to drop the form: positions 0, 3, 0, -1, 1 give no key, because
    // the territorial code is not in its list.
    if (std::any_of(key.begin(), key.end(), [](qsizetype level) { return level < 0; }))
        return std::nullopt;
    return key;
}

PacketCutter<GroupKey, Szv13Form> cutterOf(const Szv13FormSet& forms, const Export1996Lists& lists)
{
    PacketCutter<GroupKey, Szv13Form> cutter;
    cutter.reserve(forms.forms().size());
    for (const Szv13Form& form : forms.forms())
        cutter.add(groupOf(form, lists), form);
    return cutter;
}

QString documentOf(const Szv13FormSet& forms)
{
    return forms.kind() == Forms1996::Szv3 ? u"СЗВ-3"_s : u"СЗВ-1"_s;
}

} // namespace

int formSzv13Packets(const Szv13FormSet& forms, const Export1996Lists& lists, const Szv13Packing& packing,
                     WorkTables& tables, const std::function<void()>& formTaken)
{
    const bool szv3 = forms.kind() == Forms1996::Szv3;
    const QString document = documentOf(forms);
    int packets = 0;
    tables.batch([&] {
        tables.clear();
        PacketCutter<GroupKey, Szv13Form> cutter = cutterOf(forms, lists);
        cutter.cut(
            {packing.startNumber, packing.packetSize}, tables,
            [&](const GroupKey&, std::span<const Szv13Form* const> packet) {
                ++packets;
                // The codes of the last form, which are the group's.
                const Szv13Form& last = *packet.back();
                PacketRow row;
                row.doc = document;
                row.pperiod = packing.year;
                row.pkvartal = packing.quarter;
                row.ptipSved = last.tipSved;
                row.pkateg = last.kateg;
                row.pdoptarif = last.doptarif;
                row.pterUs = last.terUs;
                for (const Szv13Form* form : packet) {
                    row.sums.strah += form->strah;
                    row.sums.nakop += form->sum;
                    row.pdop += form->netr;
                    // The coefficient is not part of the group key, so forms of one packet may
                    // differ in it. The last one above 0 stays: 1.5, 0, 2, 0 give 2.
                    if (form->koef > 0)
                        row.pkoef = form->koef;
                }
                return row;
            },
            [szv3](const GroupKey&, const Szv13Form& form) {
                ContentRow row = personContentRow(form);
                // The empty place between the two commas is where SZV-4 rows carry the correction
                // code. Kind K, category C, tariff T and territory R add ":K,,C,T,R" for SZV-3 and
                // ":K,,C,R" for SZV-1.
                row.fio += u':' + form.tipSved + u",,"_s + form.kateg + u',';
                if (szv3)
                    row.fio += form.doptarif + u',';
                row.fio += form.terUs;
                return row;
            },
            formTaken);
    });
    return packets;
}

std::optional<QString> personsTwiceInSzv13Packets(const Szv13FormSet& forms, const Export1996Lists& lists,
                                                  const Szv13Packing& packing)
{
    // The %1 stays open here and takes the kind of each reported form below. A quarter without a
    // period text leaves the year alone as the period.
    const QString packet = documentOf(forms) + u" %1 за "_s
                           + reportingPeriodText(packing.year, packing.quarter).value_or(QString::number(packing.year));
    QStringList persons;
    cutterOf(forms, lists).eachPersonTwice(packing.packetSize, personKeyOf,
                                           [&](const GroupKey&, auto, const Szv13Form& form) {
                                               persons << personTwiceLine(form, packet.arg(form.tipSved));
                                           });
    if (persons.isEmpty())
        return std::nullopt;
    return personsTwiceInPacketMessage(persons);
}

} // namespace vorn
