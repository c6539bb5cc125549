#pragma once

#include "platform/dbf/DbfTable.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace vorn {

// The code page the published classifier files are read in: "ASCII" is the DOS page 866,
// "ANSI" Windows-1251 as it is.
enum class KladrCodepage { Ascii, Ansi };

// The regions ticked for loading, by the two digits that begin their codes.
using KladrRegions = QSet<QByteArray>;

// The program's five address tables in its KLADR folder, the four that a load writes held
// exclusively and ordered by code (throws DbfError, Locked when another program or window
// has one). Opening stops at the first refusal; the tables opened before it stay open
// until the object goes.
class KladrTargets {
public:
    explicit KladrTargets(const QString& kladrFolder);
    ~KladrTargets();
    KladrTargets(const KladrTargets&) = delete;
    KladrTargets& operator=(const KladrTargets&) = delete;

    DbfTable rayon;
    DbfTable gorod;
    DbfTable punkt;
    DbfTable street;
};

// Reads the published classifier files `kladr.dbf` (regions, districts, cities, localities)
// and `street.dbf` (streets) of a folder into the address tables. Only current entries are
// taken. Every name is the source name, a blank and the abbreviation, converted from the DOS
// page when asked and upper-cased; `code` is the source code and `ind` the postal index.
//
// Both files are opened, and their fields checked, when the object is made, so that nothing
// is emptied before the sources are known to be readable. Their bytes are read as stored
// whatever language driver byte they carry; the conversion is the import's own.
class KladrImport {
public:
    using Step = std::function<void()>; // once per source record read

    // Throws DbfError naming the file that is missing, damaged or lacks a field.
    KladrImport(const QString& sourceFolder, KladrCodepage codepage);
    ~KladrImport();
    KladrImport(const KladrImport&) = delete;
    KladrImport& operator=(const KladrImport&) = delete;

    // Whether the folder holds both files (found without regard to case).
    static bool hasSources(const QString& folder);

    qint64 placeRecords() const;
    qint64 streetRecords() const;

    // Empties the region table (open exclusively) and fills it with every region, unticked.
    void loadRegions(DbfTable& regions, const Step& step = {});
    // The districts, cities and localities of the regions into their tables: an entry whose
    // code is there already changes that row, any other is appended. Region entries are not
    // written here.
    void loadPlaces(const KladrRegions& regions, KladrTargets& targets, const Step& step = {});
    // The streets of the regions, by the same rule.
    void loadStreets(const KladrRegions& regions, DbfTable& streets, const Step& step = {});

    // Every record of the places file, current or not, with its code and its name alone
    // (no abbreviation), converted and upper-cased.
    using PlaceVisit = std::function<void(const QByteArray& code, const QString& bareName)>;
    void forEachPlace(const PlaceVisit& visit, const Step& step = {});

private:
    class Source;
    std::unique_ptr<Source> m_places;
    std::unique_ptr<Source> m_streets;
};

} // namespace vorn
