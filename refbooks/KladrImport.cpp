/*
 * Copies entries of the published classifier files into the program's address tables. A Source
 * walks a file and decodes its fields, the load methods choose entries by region and level, and an
 * EntryWriter changes rows that exist and gathers new ones in a batch. New rows are kept only once
 * the batch is committed, which each load does after the whole file has been read. Each load
 * starts its walk from the first record, so the methods share no position.
 */
#include "refbooks/KladrImport.h"

#include "platform/files/Paths.h"
#include "refbooks/KladrCodes.h"

namespace vorn {
namespace {

const QString kPlacesFile = QStringLiteral("kladr.dbf");
const QString kStreetsFile = QStringLiteral("street.dbf");

// Strips the blanks and zero bytes that pad a raw field, at the end only; a field of nothing but
// padding comes out empty.
QByteArray trimmedRight(QByteArray bytes)
{
    qsizetype to = bytes.size();
    while (to > 0 && (bytes[to - 1] == ' ' || bytes[to - 1] == '\0'))
        --to;
    bytes.truncate(to);
    return bytes;
}

void openForLoad(DbfTable& table, const QString& folder, const QString& name)
{
    table.open(folder, name, DbfTable::Access::Exclusive);
    // A load killed halfway left the rows of its last batch past the count: they go, or the
    // file would carry them for good.
    table.dropUncounted();
    // Makes code the current order, which the lookup by code in EntryWriter::write() depends on.
    table.setIndexName(QStringLiteral("code"));
}

// Writes entries into one address table by their codes: a code that is there already
// changes its row in place, a new one joins the batch appended at the end. A batch that is
// not committed leaves no row behind.
class EntryWriter {
public:
    // Looks the three fields up once, so a table that lacks one is refused before anything is
    // written to it.
    explicit EntryWriter(DbfTable& target)
        : m_target(target), m_batch(target), m_name(field(u"name")), m_code(field(u"code")), m_ind(field(u"ind"))
    {
    }

    void write(const QByteArray& code, const QString& name, const QString& ind)
    {
        // A hit leaves the cursor on the row found, and the edit below changes that row.
        if (m_target.findKey(code)) {
            m_target.edit();
            m_target.setValue(m_name, name);
            m_target.setValue(m_code, QString::fromLatin1(code));
            m_target.setValue(m_ind, ind);
            m_target.post();
            return;
        }
        m_batch.newRow();
        m_batch.setValue(m_name, name);
        m_batch.setValue(m_code, QString::fromLatin1(code));
        m_batch.setValue(m_ind, ind);
    }

    // Only appended rows wait for this call; changes to existing rows were posted one by one and
    // stay even if the load stops before it.
    void commit() { m_batch.commit(); }

private:
    int field(QStringView name) const
    {
        const int index = m_target.fieldIndex(name);
        if (index < 0)
            throw DbfError(DbfError::Kind::BadField, m_target.filePath(), QStringLiteral("нет поля %1").arg(name));
        return index;
    }

    // Must stay the first member: field() reads through it while the members below are being
    // initialised.
    DbfTable& m_target;
    DbfTable::BulkAppend m_batch;
    int m_name;
    int m_code;
    int m_ind;
};

} // namespace

// One published file, its stored bytes read as they are.
class KladrImport::Source {
public:
    Source(const QString& folder, const QString& fileName, KladrCodepage codepage)
        : m_page(codepage == KladrCodepage::Ascii ? Codepage::Cp866 : Codepage::Cp1251)
    {
        m_table.open(folder, fileName, DbfTable::Access::ReadOnly, DbfTable::Text::Raw);
        m_name = field(u"name");
        m_socr = field(u"socr");
        m_code = field(u"code");
        m_index = field(u"index");
    }

    DbfTable& table() { return m_table; }
    QByteArray code() const { return trimmedRight(m_table.rawValue(m_code)); }
    QString name() const
    {
        // Both parts are trimmed before they are joined, or the padding of the name would stand
        // between it and the abbreviation.
        return decode(trimmedRight(m_table.rawValue(m_name)) + ' ' + trimmedRight(m_table.rawValue(m_socr)), m_page)
            .toUpper();
    }
    QString bareName() const { return decode(trimmedRight(m_table.rawValue(m_name)), m_page).toUpper(); }
    QString index() const { return decode(trimmedRight(m_table.rawValue(m_index)), m_page); }

    // Visits every record in the file's order.
    template <class Visit>
    void forEach(const KladrImport::Step& step, Visit&& visit)
    {
        for (m_table.first(); !m_table.eof(); m_table.next()) {
            // A return inside the visitor ends the work on that record alone, so the step below
            // also runs for records that were passed over. An exception from either leaves the
            // loop and, with it, the commit that follows in the load methods.
            visit();
            if (step)
                step();
        }
    }

private:
    int field(QStringView name) const
    {
        const int index = m_table.fieldIndex(name);
        // A field of the right name but another type is refused too, as the values are later cut
        // and decoded as text.
        if (index < 0 || m_table.field(index).type != 'C')
            throw DbfError(DbfError::Kind::Damaged, m_table.filePath(),
                           QStringLiteral("нет текстового поля %1, это не файл КЛАДР").arg(name.toString().toUpper()));
        return index;
    }

    DbfTable m_table;
    Codepage m_page;
    int m_name = -1;
    int m_socr = -1;
    int m_code = -1;
    int m_index = -1;
};

KladrTargets::KladrTargets(const QString& kladrFolder)
{
    openForLoad(rayon, kladrFolder, QStringLiteral("rayon.dbf"));
    openForLoad(gorod, kladrFolder, QStringLiteral("gorod.dbf"));
    openForLoad(punkt, kladrFolder, QStringLiteral("punkt.dbf"));
    openForLoad(street, kladrFolder, QStringLiteral("street.dbf"));
}

KladrTargets::~KladrTargets() = default;

KladrImport::KladrImport(const QString& sourceFolder, KladrCodepage codepage)
    : m_places(std::make_unique<Source>(sourceFolder, kPlacesFile, codepage)),
      m_streets(std::make_unique<Source>(sourceFolder, kStreetsFile, codepage))
{
}

// Defined here, where Source is a complete type, because unique_ptr needs that to delete it.
KladrImport::~KladrImport() = default;

bool KladrImport::hasSources(const QString& folder)
{
    return !folder.isEmpty() && !findExisting(folder, kPlacesFile).isEmpty() &&
           !findExisting(folder, kStreetsFile).isEmpty();
}

qint64 KladrImport::placeRecords() const
{
    return m_places->table().recordCount();
}

qint64 KladrImport::streetRecords() const
{
    return m_streets->table().recordCount();
}

void KladrImport::loadRegions(DbfTable& regions, const Step& step)
{
    // The table is emptied before the batch is made. If reading fails later, the uncommitted batch
    // leaves no partial list behind.
    regions.zap();
    DbfTable::BulkAppend batch(regions);
    Source& source = *m_places;
    source.forEach(step, [&] {
        const QByteArray code = source.code();
        // Districts, cities and the rest share this file, so only codes with eleven closing zeros
        // pass.
        if (kladr::placeLevelOf(code) != kladr::PlaceLevel::Region)
            return;
        batch.newRow();
        batch.setValue(u"name", source.name());
        batch.setValue(u"code", QString::fromLatin1(code));
        batch.setValue(u"ind", source.index());
        batch.setValue(u"check", false);
    });
    batch.commit();
}

void KladrImport::loadPlaces(const KladrRegions& regions, KladrTargets& targets, const Step& step)
{
    // One source file mixes three levels, so three writers are open at once and each record goes
    // to one of them at most.
    EntryWriter districts(targets.rayon);
    EntryWriter cities(targets.gorod);
    EntryWriter localities(targets.punkt);
    Source& source = *m_places;
    source.forEach(step, [&] {
        const QByteArray code = source.code();
        // The first two digits decide: 7800000300000 is taken only if "78" is among the regions,
        // and then goes to the cities.
        if (!regions.contains(code.left(kladr::kRegionPrefix)))
            return;
        EntryWriter* writer = nullptr;
        switch (kladr::placeLevelOf(code)) {
        case kladr::PlaceLevel::District: writer = &districts; break;
        case kladr::PlaceLevel::City: writer = &cities; break;
        case kladr::PlaceLevel::Locality: writer = &localities; break;
        // Regions have their own load, and None stands for outdated or misshapen codes; neither is
        // written here.
        case kladr::PlaceLevel::Region:
        case kladr::PlaceLevel::None: return;
        }
        writer->write(code, source.name(), source.index());
    });
    // The tables are committed one after another, not as a unit, so an error in a later one does
    // not undo those before it.
    districts.commit();
    cities.commit();
    localities.commit();
}

void KladrImport::loadStreets(const KladrRegions& regions, DbfTable& streets, const Step& step)
{
    // The table must be ordered by code, as KladrTargets opens it, for existing streets to be
    // found.
    EntryWriter writer(streets);
    Source& source = *m_streets;
    source.forEach(step, [&] {
        const QByteArray code = source.code();
        if (regions.contains(code.left(kladr::kRegionPrefix)) && kladr::isCurrentStreet(code))
            writer.write(code, source.name(), source.index());
    });
    writer.commit();
}

void KladrImport::forEachPlace(const PlaceVisit& visit, const Step& step)
{
    Source& source = *m_places;
    // There is no filter here: the visitor also gets outdated entries and has to check the code
    // itself if that matters.
    source.forEach(step, [&] { visit(source.code(), source.bareName()); });
}

} // namespace vorn
