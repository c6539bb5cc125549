#pragma once

#include "platform/dbf/DbfFile.h"

#include <optional>
#include <vector>

namespace vorn {

// What a table's file state builds from the records: its built tags and the numbers of its
// deleted records (when they were counted).
struct DbfBuiltState
{
    std::vector<std::shared_ptr<DbfTag>> tags;
    std::optional<std::vector<quint32>> deleted;
    bool onDisk = false; // the kept file of the table holds the built tags for the same stamp

    std::size_t bytes() const;
};

// The built state of tables the process closed, kept for the run: a table opened again
// while its file is as it was takes it back instead of reading every record again.
// Invariant: an entry holds exactly what building would give from the file its stamp
// describes (the closing DbfFile keeps it only then), read in that code page; it is given
// back only for an equal stamp and page, and only once (the open file owns it from then on).
// Bound: kLimitBytes in all, the files closed longest ago going first. The tags of the person
// list of a base of 200,000 persons take some 25 MB, those of its SZV-6 list some 20 MB: the
// lists a user goes between stay, while a large employer's run keeps within its memory.
class DbfTagKeep
{
public:
    static constexpr std::size_t kLimitBytes = std::size_t(64) << 20;

    static DbfTagKeep& instance();

    void keep(const QString& path, const DbfDiskStamp& stamp, Codepage page, DbfBuiltState state);
    // The state kept for path when it was kept for this stamp and page; the entry goes either way.
    std::optional<DbfBuiltState> takeBack(const QString& path, const DbfDiskStamp& stamp, Codepage page);
    std::size_t bytes() const { return m_bytes; }
    // Forgets every entry, as a new run of the program starts.
    void clear();

private:
    struct Entry
    {
        QString path;
        DbfDiskStamp stamp;
        Codepage page;
        DbfBuiltState state;
        std::size_t bytes;
    };

    void drop(std::vector<Entry>::iterator entry);

    std::vector<Entry> m_entries; // the oldest first
    std::size_t m_bytes = 0;
};

} // namespace vorn
