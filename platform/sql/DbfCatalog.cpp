#include "platform/sql/DbfCatalog.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/sql/DbfLiveRows.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace vorn {
namespace {

using dbfsql::DbfLiveRows;
using dbfsql::StoredRecords;

DatasetError outOfMemory(const QString& path)
{
    return DatasetError(QStringLiteral("Таблица %1:\rнедостаточно памяти, чтобы прочитать её для запроса SQL").arg(path));
}

// What makes a snapshot current: the shared file state it was read from and its
// generation, and the file on disk as it was just before (another program may write to it).
// The size and time of a file may stay the same across a write; the header's change
// counter, which every writer of the engine bumps, does not.
struct Stamp {
    std::weak_ptr<DbfFile> file;
    quint64 generation = 0;
    DbfDiskStamp disk;
};

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const TableSnapshot> snapshot;
};

// Snapshots of the process by file path; an entry lives while its file is open somewhere.
QHash<QString, CacheEntry>& cache()
{
    static QHash<QString, CacheEntry> entries;
    return entries;
}

void dropClosedFiles()
{
    for (auto it = cache().begin(); it != cache().end();) {
        if (it->stamp.file.expired())
            it = cache().erase(it);
        else
            ++it;
    }
}

class DbfSource : public SqlTableSource {
public:
    DbfSource(const QString& folder, const QString& name, qint64 snapshotLimit, qint64 lookupLimit,
              DbfCatalog::CopyOn copyOn)
        : m_snapshotLimit(snapshotLimit)
        , m_lookupLimit(lookupLimit)
        , m_copyOn(copyOn)
    {
        m_table.open(folder, name);
        m_table.setBlankAsNull(true);
        m_path = QFileInfo(m_table.filePath()).canonicalFilePath();
        m_file = DbfFile::acquire(m_path, false, false);
        for (const DbfField& field : m_table.fields())
            m_fields << fieldDefOf(field);
        m_tags = dbfsql::tagsOfFields(*m_file);
    }

    ~DbfSource() override
    {
        m_table.close();
        m_file.reset();
        dropClosedFiles(); // the snapshot goes with the last cursor on the file
    }

    QList<FieldDef> fields() const override { return m_fields; }
    qint64 sizeHint() const override { return m_table.recordCount(); }

    bool readsLive() const override
    {
        if (qint64(m_file->recordCount()) * m_file->header().recordLength > m_snapshotLimit)
            return true;
        return m_copyOn == DbfCatalog::CopyOn::SecondRead && !readAsItIs();
    }

    std::unique_ptr<SqlLiveRows> liveRows() override
    {
        try {
            follow();
        } catch (const DbfError& e) {
            throw datasetErrorOf(e);
        }
        return std::make_unique<DbfLiveRows>(m_file, m_fields, m_tags, m_lookupLimit);
    }

    bool narrows(int column, SqlConstraint::Op op) const override
    {
        if (op == SqlConstraint::Op::Eq)
            return true; // from the field's tag, or from a lookup built for the statement
        const QString& name = m_tags.at(std::size_t(column));
        if (name.isEmpty())
            return false;
        // Only a character tag orders as SQL compares texts.
        return m_fields.at(column).type == FieldType::String;
    }

    bool tagged(int column) const override { return !m_tags.at(std::size_t(column)).isEmpty(); }

    std::shared_ptr<const TableSnapshot> snapshot() override
    {
        try {
            return current();
        } catch (const DbfError& e) {
            throw datasetErrorOf(e);
        } catch (const std::bad_alloc&) {
            throw outOfMemory(m_path);
        }
    }

private:
    // Whether the stamp was taken of the file state as the process holds it now.
    bool heldAsStamped(const Stamp& stamp) const
    {
        return stamp.file.lock() == m_file && stamp.generation == m_file->generation();
    }

    // Whether a statement has read the table as the process holds it now. The disk is not
    // asked here: a change there is found when the table is opened for the statement.
    bool readAsItIs() const
    {
        const auto entry = cache().constFind(m_path);
        return entry != cache().cend() && heldAsStamped(entry->stamp);
    }

    // Before a live read: the file state takes in what was written since the last statement.
    // A change that this process did not make and the header does not tell of (a program
    // other than the engine rewrote rows) builds the tags again.
    void follow()
    {
        dropClosedFiles();
        const DbfDiskStamp onDisk = m_file->diskStamp();
        CacheEntry& entry = cache()[m_path];
        const bool seen = entry.stamp.file.lock() == m_file;
        if (!seen || entry.stamp.disk != onDisk)
            m_file->reload(heldAsStamped(entry.stamp));
        entry.stamp = Stamp{m_file, m_file->generation(), onDisk};
        entry.snapshot.reset(); // a table read where it lies keeps no copy
    }

    std::shared_ptr<const TableSnapshot> current()
    {
        dropClosedFiles();
        const DbfDiskStamp onDisk = m_file->diskStamp();
        CacheEntry& entry = cache()[m_path];
        if (entry.stamp.disk != onDisk) {
            if (entry.snapshot)
                m_file->reload(); // written since: perhaps by another program
        } else if (entry.snapshot && heldAsStamped(entry.stamp)) {
            return entry.snapshot;
        }
        entry.stamp = Stamp{m_file, m_file->generation(), onDisk};
        entry.snapshot = read();
        return entry.snapshot;
    }

    // The records are read now; a field is converted when a statement reads it.
    std::shared_ptr<const TableSnapshot> read()
    {
        auto records = std::make_shared<const StoredRecords>(dbfsql::liveRecordsOf(*m_file));
        auto reader = [records, fields = m_file->fields(), types = m_fields, page = m_file->codepage(),
                       path = m_path](int column, int row, TableSnapshot::CellFill& fill) {
            try {
                dbfsql::readCell(*records, row, fields.at(column), types.at(column).type, page, fill);
            } catch (const std::bad_alloc&) {
                throw outOfMemory(path);
            }
        };
        return std::make_shared<TableSnapshot>(m_fields, records->count, std::move(reader));
    }

    DbfTable m_table;
    QString m_path;
    std::shared_ptr<DbfFile> m_file;
    QList<FieldDef> m_fields;
    std::vector<QString> m_tags; // by field: the tag of that field alone
    qint64 m_snapshotLimit;
    qint64 m_lookupLimit;
    DbfCatalog::CopyOn m_copyOn;
};

} // namespace

DbfCatalog::DbfCatalog(QString folder, qint64 snapshotLimit, qint64 lookupLimit, CopyOn copyOn)
    : m_folder(std::move(folder))
    , m_snapshotLimit(snapshotLimit)
    , m_lookupLimit(lookupLimit)
    , m_copyOn(copyOn)
{
}

std::unique_ptr<SqlTableSource> DbfCatalog::open(const QString& name)
{
    // A name reaches no file outside the folder.
    if (name.contains(u'/') || name.contains(u'\\') || DbfTable::findFile(m_folder, name).isEmpty())
        return nullptr;
    try {
        return std::make_unique<DbfSource>(m_folder, name, m_snapshotLimit, m_lookupLimit, m_copyOn);
    } catch (const DbfError& e) {
        throw datasetErrorOf(e);
    }
}

QString DbfCatalog::location() const
{
    return QDir::toNativeSeparators(m_folder);
}

} // namespace vorn
