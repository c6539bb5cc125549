#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vorn {

// One ready set of the five address tables, kept in its folder under KL_REGION: the
// region codes it holds, two digits each, a second one after ";" for a federal city and the
// region around it; an empty code text holds every region.
struct KladrRegionSet {
    QString folder;
    QString codes;
};

// One set per region and the set of all regions last.
const QList<KladrRegionSet>& kladrRegionSets();

// Whether a region, by its two digits, belongs in a set.
bool regionSetTakes(const KladrRegionSet& set, QStringView region);

// The folder in the program folder that holds the sets' folders, whether it is there or not.
QString regionSetsFolder(const QString& programPath);
// The folder of a set in the program folder; empty when it is not there.
QString regionSetFolder(const QString& programPath, const KladrRegionSet& set);

// The five address tables of a KLADR folder, as the program spells them.
const QStringList& addressTables();

// Replaces the five address tables of the target folder by copies of those of the KLADR
// folder; their index files are left behind, as the engine builds its tags anew. Throws
// DbfError naming the table that cannot be removed or copied.
void copyAddressTables(const QString& kladrFolder, const QString& targetFolder);

} // namespace vorn
