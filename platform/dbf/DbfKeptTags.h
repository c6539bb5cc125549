#pragma once

#include "platform/dbf/DbfTag.h"

#include <QByteArray>
#include <QString>

#include <functional>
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
// A run that changed some records of a table opened as kept writes only which ones, in a
// journal beside the kept file (name.tagj): the table's new stamp, the kept file's stamp, and
// the records changed since that. The next run restores the kept tags and takes those records
// in again from the table. A journal holds for its stamp only over the kept file it names; the
// writer names every record it changed and keeps none when another program may have written
// the table. Past kMostJournalled records, or a quarter of the table, the file is written whole.
// Base archives take only the tables, so no kept file goes with them.
class DbfKeptTags
{
public:
    static constexpr std::size_t kWorthKeepingBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMostJournalled = 16384;

    // The kept file of the table at tablePath, and its journal.
    static QString pathFor(const QString& tablePath);
    static QString journalPathFor(const QString& tablePath);
    // Tags of fewer bytes than this are built again rather than kept (for tests; 0: the default).
    static void setWorthKeeping(std::size_t bytes);
    static std::size_t worthKeeping();

    // The records of these numbers, ascending, as the table holds them now, one after another.
    using ReadRecords = std::function<QByteArray(const std::vector<quint32>& recnos)>;
    // The kept file of the table read for this stamp, held open, with the records its journal
    // names read by readRecords; empty when it has none for it.
    static DbfKeptTags open(const QString& tablePath, const QByteArray& stamp, const ReadRecords& readRecords);

    bool isEmpty() const { return m_entries.empty(); }
    // The stamp of the table it was opened for; empty when it holds nothing.
    const QByteArray& stamp() const { return m_stamp; }
    quint32 recordCount() const { return m_recordCount; }
    // Whether a tag defined so is kept.
    bool holds(const DbfTag& tag) const { return entryFor(tag) != nullptr; }
    // The records changed since the file was kept, ascending: its journal's.
    const std::vector<quint32>& changed() const { return m_changed; }
    // The tag built again from the file and the records changed since; false (the tag left
    // unbuilt) when the file does not hold it as defined now, or it does not check.
    bool restore(DbfTag& tag, quint32 recordCount) const;
    const std::optional<std::vector<quint32>>& deleted() const { return m_deleted; }

    // Keeps the built tags of `tags` and the deleted records (when known) for the stamp; a tag
    // not built whose part the file already holds for this stamp goes on being kept. False when
    // the file was not written.
    static bool write(const QString& tablePath, const QByteArray& stamp, quint32 recordCount,
                      const std::vector<std::shared_ptr<DbfTag>>& tags,
                      const std::optional<std::vector<quint32>>& deleted);
    // Keeps the table of this stamp and record count as `kept` and these records changed since
    // (ascending, each once, every appended one among them), in a journal; false when there are
    // too many to journal or the journal was not written.
    static bool writeJournal(const QString& tablePath, const DbfKeptTags& kept, const QByteArray& stamp,
                             quint32 recordCount, const std::vector<quint32>& changed);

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
    // The kept file read whatever stamp it was kept for; empty when it does not check.
    static DbfKeptTags openKept(const QString& tablePath);
    bool restoreKept(DbfTag& tag, const Entry& entry) const;
    // The journal over this kept file for the stamp taken in; false when there is none for it.
    bool takeJournal(const QString& tablePath, const QByteArray& stamp, const ReadRecords& readRecords);

    // The file as it was opened: its parts are read from the file whose directory was read,
    // whatever was put in its place since.
    class File;
    std::shared_ptr<const File> m_file;
    QByteArray m_stamp;
    quint32 m_recordCount = 0;
    std::optional<std::vector<quint32>> m_deleted;
    std::vector<Entry> m_entries;
    // The table as the file was kept for; the same as above without a journal.
    QByteArray m_keptStamp;
    quint32 m_keptCount = 0;
    std::vector<quint32> m_changed;
    QByteArray m_changedRecords; // the records of m_changed, one after another
};

} // namespace vorn
