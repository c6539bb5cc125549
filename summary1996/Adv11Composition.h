#pragma once

#include "summary1996/Adv11Sheet.h"
#include "summary1996/Adv11SheetPlan.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class IniFile;

// The last SZV-4 export as [Szv4_vygr] of the base INI keeps it, ready to be repeated.
struct LastSzv4Export {
    int year = 0;
    QString sheetType; // "ПОЛНАЯ" for packets "ПОЛНЫЕ", else "МЕЖРАСЧЕТНАЯ"
    // The rest is what the export's forming took: the selection and the packet numbers.
    struct Impl;
    std::shared_ptr<const Impl> forming;

    // Nothing when one of the ten keys the composition needs is missing or empty (a key
    // read as a number must not be 0). The departments of a marked "Check_otdel" are the
    // marked rows of otdel.dbf; none marked means every department. Throws DatasetError.
    static std::optional<LastSzv4Export> read(const IniFile& databaseIni, const QString& baseFolder);
};

// What composing the ADV-11 sheet from the last SZV-4 export gives.
struct Adv11Composed {
    Adv11Amounts total;    // over every packet, unrounded
    // The year's accruals as the fund holds them now: of every person of the year, whatever the
    // export selected, the initial forms, or the correction that replaces them (a cancelled
    // year counts nothing).
    Adv11Sums yearNow;
    int yearForms = 0;
    // The year as it would stand had the forms in the packets never been made: what the year
    // was before them.
    Adv11Sums yearWithoutPackets;
    // The corrections that stand for the persons' years, and their names for a message.
    int corrections = 0;
    QString correctionList;
    int packets = 0;
    int forms = 0;
    // The main tariff with the most packets, the first of the list among equals; nothing when
    // no form fell into a packet.
    std::optional<QString> mainTariff;
    // The additional tariff of the last packet that has one; nothing when none has.
    std::optional<QString> extraTariff;
};

// "Сформировать ведомость": selects the forms of the last SZV-4 export again and cuts them into
// the same packets, with the same numbers, into the work tables vygr_p.dbf and vygr_s.dbf, and
// adds them up; and adds up the year as it stands. formTaken is called after each form placed.
// Throws DatasetError and DbfError.
Adv11Composed composeAdv11(const QString& baseFolder, const LastSzv4Export& lastExport,
                           const std::function<void()>& formTaken = {});

} // namespace vorn
