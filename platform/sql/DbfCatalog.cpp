#include "platform/sql/DbfCatalog.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <array>

namespace vorn {
namespace {

// UTF-8 of every byte of a code page, so that stored text converts without a QString.
class Utf8Table {
public:
    explicit Utf8Table(Codepage page)
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            m_bytes[b] = decode(QByteArrayView(&byte, 1), page).toUtf8();
        }
    }

    void append(QByteArrayView stored, QByteArray& out) const
    {
        out.clear();
        for (const char c : stored) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80)
                out.append(c);
            else
                out.append(m_bytes[b]);
        }
    }

    static const Utf8Table& of(Codepage page)
    {
        static const Utf8Table cp1251(Codepage::Cp1251);
        static const Utf8Table cp866(Codepage::Cp866);
        return page == Codepage::Cp866 ? cp866 : cp1251;
    }

private:
    std::array<QByteArray, 256> m_bytes;
};

QByteArrayView trimmedRight(QByteArrayView bytes)
{
    qsizetype to = bytes.size();
    while (to > 0 && (bytes[to - 1] == ' ' || bytes[to - 1] == '\0'))
        --to;
    return bytes.first(to);
}

void appendIsoDate(const QDate& date, TableSnapshot& snapshot)
{
    if (!date.isValid()) {
        snapshot.addNull();
        return;
    }
    char iso[10];
    const auto put = [&iso](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            iso[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, date.year(), 4);
    iso[4] = '-';
    put(5, date.month(), 2);
    iso[7] = '-';
    put(8, date.day(), 2);
    snapshot.addText(QByteArrayView(iso, sizeof iso));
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
    DbfSource(const QString& folder, const QString& name)
    {
        m_table.open(folder, name);
        m_table.setBlankAsNull(true);
        m_path = QFileInfo(m_table.filePath()).canonicalFilePath();
        m_file = DbfFile::acquire(m_path, false, false);
        for (const DbfField& field : m_table.fields())
            m_fields << fieldDefOf(field);
    }

    ~DbfSource() override
    {
        m_table.close();
        m_file.reset();
        dropClosedFiles(); // the snapshot goes with the last cursor on the file
    }

    QList<FieldDef> fields() const override { return m_fields; }
    qint64 sizeHint() const override { return m_table.recordCount(); }

    std::shared_ptr<const TableSnapshot> snapshot() override
    {
        try {
            return current();
        } catch (const DbfError& e) {
            throw datasetErrorOf(e);
        } catch (const std::bad_alloc&) {
            throw DatasetError(QStringLiteral("Таблица %1:\rнедостаточно памяти, чтобы прочитать её для запроса SQL")
                                   .arg(m_path));
        }
    }

private:
    std::shared_ptr<const TableSnapshot> current()
    {
        dropClosedFiles();
        const DbfDiskStamp onDisk = m_file->diskStamp();
        CacheEntry& entry = cache()[m_path];
        if (entry.stamp.disk != onDisk) {
            if (entry.snapshot)
                m_file->reload(); // written since: perhaps by another program
        } else if (entry.snapshot && entry.stamp.file.lock() == m_file && entry.stamp.generation == m_file->generation()) {
            return entry.snapshot;
        }
        entry.stamp = Stamp{m_file, m_file->generation(), onDisk};
        entry.snapshot = read();
        return entry.snapshot;
    }

    std::shared_ptr<const TableSnapshot> read()
    {
        auto snapshot = std::make_shared<TableSnapshot>(m_fields);
        snapshot->reserve(m_table.recordCount());
        const Utf8Table& utf8 = Utf8Table::of(codepageOfDriver(m_table.languageDriver()));
        const QList<DbfField>& fields = m_table.fields();
        QByteArray text;
        for (m_table.first(); !m_table.eof(); m_table.next()) {
            snapshot->beginRow();
            for (int i = 0; i < fields.size(); ++i) {
                switch (m_fields[i].type) {
                case FieldType::String:
                    utf8.append(trimmedRight(m_table.rawValue(i)), text);
                    snapshot->addText(text);
                    break;
                case FieldType::Integer:
                case FieldType::Float:
                case FieldType::Logical: {
                    const QVariant v = m_table.value(i);
                    if (v.isNull())
                        snapshot->addNull();
                    else if (v.typeId() == QMetaType::Double)
                        snapshot->addReal(v.toDouble());
                    else
                        snapshot->addInteger(v.toLongLong());
                    break;
                }
                case FieldType::Date:
                    appendIsoDate(m_table.value(i).toDate(), *snapshot);
                    break;
                case FieldType::Memo:
                    snapshot->addNull();
                    break;
                }
            }
        }
        return snapshot;
    }

    DbfTable m_table;
    QString m_path;
    std::shared_ptr<DbfFile> m_file;
    QList<FieldDef> m_fields;
};

} // namespace

DbfCatalog::DbfCatalog(QString folder)
    : m_folder(std::move(folder))
{
}

std::unique_ptr<SqlTableSource> DbfCatalog::open(const QString& name)
{
    // A name reaches no file outside the folder.
    if (name.contains(u'/') || name.contains(u'\\') || DbfTable::findFile(m_folder, name).isEmpty())
        return nullptr;
    try {
        return std::make_unique<DbfSource>(m_folder, name);
    } catch (const DbfError& e) {
        throw datasetErrorOf(e);
    }
}

QString DbfCatalog::location() const
{
    return QDir::toNativeSeparators(m_folder);
}

} // namespace vorn
