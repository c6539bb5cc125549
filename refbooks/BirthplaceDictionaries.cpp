/*
 * Rebuilds three name tables from a classifier walk. Construction first probes the three tables
 * for exclusive access, then recreates them and opens a bulk append on each. fill sends the places
 * to the table of their level and finishes the tables after the walk. Finishing gives up the
 * append batch, so an object can be filled once.
 */
#include "refbooks/BirthplaceDictionaries.h"

#include "foundation/tables/TableCatalogue.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/IndexFiles.h"
#include "refbooks/KladrCodes.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A stale index file would describe rows the table no longer has; its removal is checked
// instead of waited for.
void removeIndexFile(const QString& folder, const QString& table)
{
    const QString index = indexFileOf(folder, table, u"mdx"_s);
    if (!index.isEmpty() && (!QFile::remove(index) || QFileInfo::exists(index)))
        throw DbfError(DbfError::Kind::Io, index, u"индексный файл не удаляется"_s);
}

// The layout of a dictionary; it is made anew rather than emptied, so that the same
// classifier gives the same file.
const TableLayout& layoutOf(const QString& fileName)
{
    const TableLayout* layout = TableCatalogue::standard().find(fileName);
    if (!layout)
        throw DbfError(DbfError::Kind::NotFound, fileName, u"таблица не описана"_s);
    return *layout;
}

const QString kLocalities = u"m_punkt.dbf"_s;
const QString kDistricts = u"m_rayon.dbf"_s;
const QString kRegions = u"m_region.dbf"_s;

// Throws when another window or program has the table: nothing is made anew before all
// three are known to be free.
void requireFree(const QString& folder, const QString& fileName)
{
    // Called for its exception: a table without a layout is refused before any of the three is
    // replaced. A file that does not exist yet counts as free.
    layoutOf(fileName);
    if (DbfTable::findFile(folder, fileName).isEmpty())
        return;
    DbfTable probe;
    probe.open(folder, fileName, DbfTable::Access::Exclusive);
}

} // namespace

// One table being rebuilt, from its creation to its closing. The batch is declared after the table
// it writes to, so it is destroyed first if finish is never reached.
class BirthplaceDictionaries::Dictionary {
public:
    Dictionary(const QString& folder, const QString& fileName) : m_folder(folder), m_fileName(fileName)
    {
        const TableLayout& layout = layoutOf(fileName);
        // The old index goes before the table is replaced, so a failure to remove it leaves the
        // old table in place.
        removeIndexFile(folder, fileName);
        // An existing file keeps the spelling of its name; the layout's template name is used when
        // there is none.
        const QString existing = DbfTable::findFile(folder, fileName);
        DbfTable::create(folder, existing.isEmpty() ? layout.templateName : QFileInfo(existing).fileName(),
                         layout.fields, layout.languageDriver);
        m_table.open(folder, fileName, DbfTable::Access::Exclusive);
        m_batch = std::make_unique<DbfTable::BulkAppend>(m_table);
    }

    void add(const QString& name)
    {
        // The comparison is exact, so names that differ in case or inner spaces are separate rows.
        if (name.isEmpty() || m_names.contains(name))
            return;
        m_names.insert(name);
        m_batch->newRow();
        // The name goes in by position, so the layout must keep it as the first field.
        m_batch->setValue(0, name);
    }

    void finish()
    {
        // The rows are committed and the batch dropped while the table is still open. The index is
        // removed last, after the table is closed.
        m_batch->commit();
        m_batch.reset();
        m_table.close();
        removeIndexFile(m_folder, m_fileName);
    }

private:
    QString m_folder;
    QString m_fileName;
    DbfTable m_table;
    std::unique_ptr<DbfTable::BulkAppend> m_batch;
    QSet<QString> m_names;
};

BirthplaceDictionaries::BirthplaceDictionaries(const QString& etalonFolder)
{
    // A separate loop, so that a third table in use is noticed while the first two are still
    // untouched.
    for (const QString& table : {kLocalities, kDistricts, kRegions})
        requireFree(etalonFolder, table);
    m_localities = std::make_unique<Dictionary>(etalonFolder, kLocalities);
    m_districts = std::make_unique<Dictionary>(etalonFolder, kDistricts);
    m_regions = std::make_unique<Dictionary>(etalonFolder, kRegions);
}

// Defined here because unique_ptr needs the complete Dictionary type to delete it, and the header
// just declares it.
BirthplaceDictionaries::~BirthplaceDictionaries() = default;

void BirthplaceDictionaries::fill(KladrImport& source, const KladrRegions& regions, const KladrImport::Step& step)
{
    source.forEachPlace(
        [&](const QByteArray& code, const QString& name) {
            const kladr::PlaceLevel level = kladr::placeLevelOf(code);
            // Regions are taken before the filter below, so the region table also gets those
            // outside the chosen set.
            if (level == kladr::PlaceLevel::Region) {
                m_regions->add(name);
                return;
            }
            // The leading kRegionPrefix characters of a place's code tell its region, so districts
            // and localities are filtered without looking up their parents.
            if (!regions.contains(code.left(kladr::kRegionPrefix)))
                return;
            if (level == kladr::PlaceLevel::District)
                m_districts->add(name.trimmed());
            else if (level == kladr::PlaceLevel::City || level == kladr::PlaceLevel::Locality)
                m_localities->add(name);
        },
        step);
    // Reached when the walk ends normally. An exception from it skips this step, and the batches
    // are not committed here.
    for (Dictionary* dictionary : {m_localities.get(), m_districts.get(), m_regions.get()})
        dictionary->finish();
}

} // namespace vorn
