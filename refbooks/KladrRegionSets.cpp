/*
 * Keeps the table of ready address sets and answers where each one lies on disk and which regions
 * it holds. A set is found by its folder name under the common sets folder, and its code text
 * decides through regionSetTakes which regions belong to it. Filling a target folder is a separate
 * step that goes by the fixed list of five table names and reports failures as DbfError. Nothing
 * here remembers a run, so a caller has to track which sets it has already written.
 */
#include "refbooks/KladrRegionSets.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "refbooks/KladrCodes.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Both folder functions below build on this name, so the sets are looked for in the same place
// that is reported to the user.
const QString kSetsFolder = u"KL_REGION"_s;

} // namespace

const QList<KladrRegionSet>& kladrRegionSets()
{
    // Built on the first call and shared afterwards. KladrSetsRun walks the list in this order, so
    // the order here is also the order of writing. Codes 47 and 50 have no entry of their own,
    // because they travel with 78 and 77. The folder texts must match the folders on disk, as
    // regionSetFolder searches by them.
    static const QList<KladrRegionSet> sets{
        {u"KL_Adygeya"_s, u"01"_s},
        {u"KL_Bashkortostan"_s, u"02"_s},
        {u"KL_Buryatiya"_s, u"03"_s},
        {u"KL_Altay"_s, u"04"_s},
        {u"KL_Dagestan"_s, u"05"_s},
        {u"KL_Ingushetiya"_s, u"06"_s},
        {u"KL_KabardinoBalkariya"_s, u"07"_s},
        {u"KL_Kalmykiya"_s, u"08"_s},
        {u"KL_KarachayevoCherkesiya"_s, u"09"_s},
        {u"KL_Kareliya"_s, u"10"_s},
        {u"KL_Komi"_s, u"11"_s},
        {u"KL_MariyEl"_s, u"12"_s},
        {u"KL_Mordoviya"_s, u"13"_s},
        {u"KL_Sakha"_s, u"14"_s},
        {u"KL_SevernayaOsetiya"_s, u"15"_s},
        {u"KL_Tatarstan"_s, u"16"_s},
        {u"KL_Tyva"_s, u"17"_s},
        {u"KL_Udmurtiya"_s, u"18"_s},
        {u"KL_Khakasiya"_s, u"19"_s},
        {u"KL_Chechnya"_s, u"20"_s},
        {u"KL_Chuvashiya"_s, u"21"_s},
        {u"KL_Altayskiy"_s, u"22"_s},
        {u"KL_Krasnodarskiy"_s, u"23"_s},
        {u"KL_Krasnoyarskiy"_s, u"24"_s},
        {u"KL_Primorskiy"_s, u"25"_s},
        {u"KL_Stavropolskiy"_s, u"26"_s},
        {u"KL_Khabarovskiy"_s, u"27"_s},
        {u"KL_Amurskaya"_s, u"28"_s},
        {u"KL_Arkhangelskaya"_s, u"29"_s},
        {u"KL_Astrakhanskaya"_s, u"30"_s},
        {u"KL_Belgorodskaya"_s, u"31"_s},
        {u"KL_Bryanskaya"_s, u"32"_s},
        {u"KL_Vladimirskaya"_s, u"33"_s},
        {u"KL_Volgogradskaya"_s, u"34"_s},
        {u"KL_Vologodskaya"_s, u"35"_s},
        {u"KL_Voronezhskaya"_s, u"36"_s},
        {u"KL_Ivanovskaya"_s, u"37"_s},
        {u"KL_Irkutskaya"_s, u"38"_s},
        {u"KL_Kaliningradskaya"_s, u"39"_s},
        {u"KL_Kaluzhskaya"_s, u"40"_s},
        {u"KL_Kamchatskiy"_s, u"41"_s},
        {u"KL_Kemerovskaya"_s, u"42"_s},
        {u"KL_Kirovskaya"_s, u"43"_s},
        {u"KL_Kostromskaya"_s, u"44"_s},
        {u"KL_Kurganskaya"_s, u"45"_s},
        {u"KL_Kurskaya"_s, u"46"_s},
        {u"KL_Lipetskaya"_s, u"48"_s},
        {u"KL_Magadanskaya"_s, u"49"_s},
        {u"KL_Murmanskaya"_s, u"51"_s},
        {u"KL_Nizhegorodskaya"_s, u"52"_s},
        {u"KL_Novgorodskaya"_s, u"53"_s},
        {u"KL_Novosibirskaya"_s, u"54"_s},
        {u"KL_Omskaya"_s, u"55"_s},
        {u"KL_Orenburgskaya"_s, u"56"_s},
        {u"KL_Orlovskaya"_s, u"57"_s},
        {u"KL_Penzenskaya"_s, u"58"_s},
        {u"KL_Permskiy"_s, u"59"_s},
        {u"KL_Pskovskaya"_s, u"60"_s},
        {u"KL_Rostovskaya"_s, u"61"_s},
        {u"KL_Ryazanskaya"_s, u"62"_s},
        {u"KL_Samarskaya"_s, u"63"_s},
        {u"KL_Saratovskaya"_s, u"64"_s},
        {u"KL_Sakhalinskaya"_s, u"65"_s},
        {u"KL_Sverdlovskaya"_s, u"66"_s},
        {u"KL_Smolenskaya"_s, u"67"_s},
        {u"KL_Tambovskaya"_s, u"68"_s},
        {u"KL_Tverskaya"_s, u"69"_s},
        {u"KL_Tomskaya"_s, u"70"_s},
        {u"KL_Tulskaya"_s, u"71"_s},
        {u"KL_Tyumenskaya"_s, u"72"_s},
        {u"KL_Ulyanovskaya"_s, u"73"_s},
        {u"KL_Chelyabinskaya"_s, u"74"_s},
        {u"KL_Zabaykalskiy"_s, u"75"_s},
        {u"KL_Yaroslavskaya"_s, u"76"_s},
        {u"KL_Moskva"_s, u"77;50"_s},
        {u"KL_SanktPeterburg"_s, u"78;47"_s},
        {u"KL_Yevreyskaya"_s, u"79"_s},
        {u"KL_AginskiyBuryatskiy"_s, u"80"_s},
        {u"KL_KomiPermyatskiy"_s, u"81"_s},
        {u"KL_Koryakskiy"_s, u"82"_s},
        {u"KL_Nenetskiy"_s, u"83"_s},
        {u"KL_Taymyrskiy"_s, u"84"_s},
        {u"KL_UstOrdynskiyBuryatskiy"_s, u"85"_s},
        {u"KL_KhantyMansiyskiy"_s, u"86"_s},
        {u"KL_Chukotskiy"_s, u"87"_s},
        {u"KL_Evenkiyskiy"_s, u"88"_s},
        {u"KL_YamaloNenetskiy"_s, u"89"_s},
        {u"KL_Baykonur"_s, u"99"_s},
        {u"KL_all"_s, QString()},
    };
    return sets;
}

bool regionSetTakes(const KladrRegionSet& set, QStringView region)
{
    // The set of all regions has no codes to compare with, so it has to be answered before the
    // comparisons.
    if (set.codes.isEmpty())
        return true;
    // The second code starts at position 3, after two digits and the separator: "77;50" gives "77"
    // and "50". For a single code such as "01" the second part is empty, which no two-digit region
    // equals. A third code would not be seen.
    return region == QStringView(set.codes).left(kladr::kRegionPrefix) ||
           region == QStringView(set.codes).mid(3, kladr::kRegionPrefix);
}

QString regionSetsFolder(const QString& programPath)
{
    return pathForNew(programPath, kSetsFolder);
}

QString regionSetFolder(const QString& programPath, const KladrRegionSet& set)
{
    const QString path = findExisting(programPath, kSetsFolder + u'/' + set.folder);
    // A plain file of that name does not count as a set. The empty result is what makes
    // KladrSetsRun list the set as missing.
    return QFileInfo(path).isDir() ? path : QString();
}

const QStringList& addressTables()
{
    // The order is the one in which copyAddressTables replaces the tables, from the regions down
    // to the streets.
    static const QStringList tables{u"region.dbf"_s, u"rayon.dbf"_s, u"gorod.dbf"_s, u"punkt.dbf"_s, u"street.dbf"_s};
    return tables;
}

void copyAddressTables(const QString& kladrFolder, const QString& targetFolder)
{
    // One table is finished before the next begins, so after an exception the tables ahead of the
    // failing one are already replaced. The two folders must be different ones, as a table is
    // removed from the target before its source is copied.
    for (const QString& table : addressTables()) {
        // The source is looked up before anything is removed, so a table missing there leaves its
        // old copy in the target untouched.
        const QString source = DbfTable::findFile(kladrFolder, table);
        if (source.isEmpty())
            throw DbfError(DbfError::Kind::NotFound, joinPath(kladrFolder, table), u"таблицы нет"_s);
        // Any spelling of the old table goes, so that the folder holds one copy of each.
        for (QString old = DbfTable::findFile(targetFolder, table); !old.isEmpty();
             old = DbfTable::findFile(targetFolder, table))
            if (!QFile::remove(old))
                throw DbfError(DbfError::Kind::Io, old, u"таблица не удаляется"_s);
        // The copy takes the spelling of the source file, which may differ from the name in
        // addressTables().
        const QString target = joinPath(targetFolder, QFileInfo(source).fileName());
        if (!DbfTable::copyFile(source, target))
            throw DbfError(DbfError::Kind::Io, target, u"таблица не копируется"_s);
    }
}

} // namespace vorn
