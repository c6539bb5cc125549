/*
 * Repeats the last SZV-4 export from its saved INI section and derives the figures of the ADV-11
 * sheet from the result. LastSzv4Export::read turns the section into a selection and a packing;
 * composeAdv11 hands both to the forming code, which fills the work tables, and then reads those
 * tables back to add up the packets. Apart from the packets, the standing forms of the whole year
 * are totalled, once as they are and, for an interim sheet, once more without the forms just
 * packed.
 */
#include "summary1996/Adv11Composition.h"

#include "export1996/Export1996Lists.h"
#include "export1996/Export1996Settings.h"
#include "export1996/Szv4FormSet.h"
#include "export1996/Szv4Forming.h"
#include "export1996/Szv4Standing.h"
#include "export2010/WorkTables.h"
#include "forms/FormKinds.h"
#include "platform/ini/IniFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

struct LastSzv4Export::Impl {
    Szv4Selection selection;
    Szv4Packing packing;
};

namespace {

const QString kSection = u"Szv4_vygr"_s;

// The forms of the year that stand, leaving out those numbered in `leftOut`.
Adv11Sums yearStanding(const Szv4Standing& year, const QSet<qint64>& leftOut, int* forms = nullptr)
{
    // `forms` is added to, not set, so the caller's counter has to start at 0, as
    // Adv11Composed::yearForms does.
    Adv11Sums sums;
    for (const Szv4YearForm* form : year.standing(formKind::initial, leftOut)) {
        sums += {form->strah, form->nakop, form->dop};
        if (forms)
            ++*forms;
    }
    return sums;
}

void addYearAsItStands(const Szv4Standing& year, const std::optional<QSet<qint64>>& packed, Adv11Composed& composed)
{
    // Without `packed` the two sums are equal by copy, and the sheet then shows no change caused
    // by its packets.
    composed.yearNow = yearStanding(year, {}, &composed.yearForms);
    composed.yearWithoutPackets = packed ? yearStanding(year, *packed) : composed.yearNow;
    std::vector<const Szv4YearForm*> taken;
    // A correction counts only when it concerns the initial form and decides its person's year.
    // The number and the list of names come from the same vector, so they cannot disagree.
    for (const Szv4YearForm* correction : year.corrections()) {
        if (correction->tipSved == formKind::initial && year.decides(*correction))
            taken.push_back(correction);
    }
    composed.corrections = int(taken.size());
    composed.correctionList = formList(taken);
}

} // namespace

std::optional<LastSzv4Export> LastSzv4Export::read(const IniFile& ini, const QString& baseFolder)
{
    const auto text = [&ini](const QString& key) { return ini.readString(kSection, key, QString()); };
    const QString vidVygr = text(u"Vid_vygr"_s);
    const int start = ini.readInteger(kSection, u"Nom_pach"_s, 0);
    const QString sort = text(u"Sort"_s);
    const int perPacket = ini.readInteger(kSection, u"Kol_v_pach"_s, 0);
    const QString period = text(u"Period"_s);
    const QString kategor = text(u"Kategor"_s);
    const QString dopTarif = text(u"DopTarif"_s);
    const QString tipPach = text(u"Tip_pach"_s);
    const QString tipSved = text(u"Tip_sved"_s);
    const QString vidKor = text(u"Vid_kor"_s);
    // Tip_sved and Vid_kor must be filled even for full packets, although their values are then
    // ignored below.
    for (const QString* required : {&vidVygr, &sort, &period, &kategor, &dopTarif, &tipPach, &tipSved, &vidKor}) {
        if (required->isEmpty())
            return std::nullopt;
    }
    // The default of 0 makes a missing number key and a stored 0 the same case.
    if (start == 0 || perPacket == 0)
        return std::nullopt;

    const bool full = tipPach == u"ПОЛНЫЕ"_s;
    auto impl = std::make_shared<Impl>();
    Szv4Selection& s = impl->selection;
    s.year = period.toInt();
    s.category = kategor;
    s.extraTariff = dopTarif;
    // Full packets force the initial kind and no correction, whatever the two keys hold; "НЕТ"
    // also becomes the empty string.
    s.kind = full ? formKind::initial : tipSved;
    s.correction = full || vidKor == u"НЕТ"_s ? QString() : vidKor;
    s.departments = exportedDepartments(ini, kSection, baseFolder);
    s.onlyMarked = vidVygr == u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
    s.order = formOrderOf(sort);
    impl->packing = {s.year, start, perPacket};

    LastSzv4Export last;
    last.year = s.year;
    last.sheetType = full ? u"ПОЛНАЯ"_s : u"МЕЖРАСЧЕТНАЯ"_s;
    last.forming = std::move(impl);
    return last;
}

Adv11Composed composeAdv11(const QString& baseFolder, const LastSzv4Export& lastExport,
                           const std::function<void()>& formTaken)
{
    const Export1996Lists lists = Export1996Lists::read(baseFolder, Forms1996::Szv4);
    const Szv4FormSet forms = Szv4FormSet::read(baseFolder, lastExport.forming->selection);
    WorkTables tables(baseFolder);
    // Must run before the tables are read below, since the packets and contents summed there are
    // the ones it places.
    formSzv4Packets(forms, lists, lastExport.forming->packing, tables, formTaken);

    Adv11Composed composed;
    QList<int> packetsByCategory(lists.KategList.size(), 0);
    for (const PacketRow& packet : tables.packets()) {
        ++composed.packets;
        composed.forms += packet.kol;
        composed.total += {packet.sums.strah, packet.sums.nakop, packet.pdop};
        // A packet whose category is not in the list still counts in the totals but has no vote
        // for the main tariff.
        if (const qsizetype category = lists.KategList.indexOf(packet.pkateg); category >= 0)
            ++packetsByCategory[category];
        if (!packet.pdoptarif.isEmpty())
            composed.extraTariff = packet.pdoptarif;
    }
    // Only an interim sheet states what its packets change; full packets make the year itself.
    std::optional<QSet<qint64>> packed;
    if (lastExport.sheetType != u"ПОЛНАЯ"_s) {
        packed.emplace();
        for (const ContentRow& content : tables.contents())
            packed->insert(content.numDoc);
    }
    addYearAsItStands(Szv4Standing::read(baseFolder, lastExport.year), packed, composed);
    // The first of the most packets wins a tie.
    int most = 0;
    // With counts 2, 5, 5 the second category is taken, as the third is not greater than 5. If all
    // counts are 0, mainTariff stays unset.
    for (qsizetype i = 0; i < packetsByCategory.size(); ++i) {
        if (packetsByCategory[i] > most) {
            most = packetsByCategory[i];
            composed.mainTariff = lists.KategList[i];
        }
    }
    return composed;
}

} // namespace vorn
