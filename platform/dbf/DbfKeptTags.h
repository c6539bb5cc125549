#pragma once

#include "platform/dbf/DbfTag.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// The built tags of a large table kept in a file of the program's own beside it (name.tags),
// so that the next run opens the table on them instead of reading every record again.
// The stamp tells the table as the file was kept for: every byte of its header (count, date,
// change counter, fields, driver byte), its last record, the code page it is read in, its size,
// times and file number; a tag is taken back only for an equal stamp and an equal definition
// (name, expression, key length and kind).
// Invariant: a kept file holds exactly what building would give from the table its stamp
// describes: its writer keeps it only for a table unchanged since its tags were built and no
// longer changing within the file system's clock tick. Whatever does not check (another
// stamp, a cut or garbled file, an order naming a record the table lacks or one twice) is
// built as before and never used. The file is written whole under another name and then put
// in place, without the wait for the disk: a crash leaves the old one, none, or one that does
// not check.
// Base archives take only the tables, so no kept file goes with them.
class DbfKeptTags
{
public:
    static constexpr std::size_t kWorthKeepingBytes = std::size_t(1) << 20;

    // The kept file of the table at tablePath.
    static QString pathFor(const QString& tablePath);
    // Tags of fewer bytes than this are built again rather than kept (for tests; 0: the default).
    static void setWorthKeeping(std::size_t bytes);
    static std::size_t worthKeeping();

    // The kept file of the table read for this stamp, held open; empty when it has none for it.
    static DbfKeptTags open(const QString& tablePath, const QByteArray& stamp);

    bool isEmpty() const { return m_entries.empty(); }
    // The stamp of the table it was opened for; empty when it holds nothing.
    const QByteArray& stamp() const { return m_stamp; }
    quint32 recordCount() const { return m_recordCount; }
    // The tag built again from the file; false (the tag left unbuilt) when the file does not
    // hold it as defined now, or it does not check.
    bool restore(DbfTag& tag, quint32 recordCount) const;
    const std::optional<std::vector<quint32>>& deleted() const { return m_deleted; }

    // Keeps the built tags of `tags` and the deleted records (when known) for the stamp; a tag
    // not built whose part the file already holds for this stamp goes on being kept. False when
    // the file was not written.
    static bool write(const QString& tablePath, const QByteArray& stamp, quint32 recordCount,
                      const std::vector<std::shared_ptr<DbfTag>>& tags,
                      const std::optional<std::vector<quint32>>& deleted);

private:
    struct Entry
    {
        QString name;
        QString expression;
        quint32 keyLength = 0;
        bool numeric = false;
        quint32 orderSize = 0;
        quint64 offset = 0; // the keys of records 0..count, then the order
        quint64 keysSum = 0;
        quint64 orderSum = 0;

        bool defines(const DbfTag& tag) const;
    };

    const Entry* entryFor(const DbfTag& tag) const;

    // The file as it was opened: its parts are read from the file whose directory was read,
    // whatever was put in its place since.
    class File;
    std::shared_ptr<const File> m_file;
    QByteArray m_stamp;
    quint32 m_recordCount = 0;
    std::optional<std::vector<quint32>> m_deleted;
    std::vector<Entry> m_entries;
};

} // namespace vorn
