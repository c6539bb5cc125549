#pragma once

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTag.h"
#include "platform/dbf/LargeBuffer.h"

#include <QElapsedTimer>
#include <QFile>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vorn {

class DbfKeptTags;

// The file on disk as other programs left it, taken without reading the records: the fixed
// part of the header (whose change counter every writer of the engine bumps) and what the
// file system tells of the file. Equal stamps mean that no writer changed the table between.
struct DbfDiskStamp
{
    QByteArray fixedPart;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;

    bool operator==(const DbfDiskStamp&) const = default;
};

// The state of one table file that every cursor of the process on that file shares: the
// open file and its lock, the header, a cache of record blocks and the index tags.
// Invariant: every write of any cursor goes through here, so the record count, the cache
// and every tag stay right for all cursors; generation() tells cursors to re-read.
// Writes keep the file valid at each step: a new record and the end marker are written
// before the header counts the record.
// Inside a write lock held around many writes, new records are held in memory (the
// header's count here counts them, the one on disk does not) and go to the disk when that
// lock is released, the way a bulk append commits: no other program sees them before, and
// a program that dies meanwhile leaves the table without them. Rows changed in place are
// held the same way, written on release before the new rows are counted, and the changes
// counted with them; every read of this process (the cache, passes over the file) sees them.
// Several programs may write one table: each write takes the write lock and first follows
// what the others wrote since (their rows, count and changes, tags included), so no row is
// written from a stale count. Each write bumps a change counter in the header's bytes 16-19,
// which dBase reserves for multi-user processing and other programs leave alone, so that
// readers see any change by a writer of the engine even when the file's size and time stay;
// an append of n rows bumps it by n, so that others can tell appends from other changes.
// Tags are built on first use (tag()); a tag not built costs nothing and writes skip it.
// Built tags and the count of deleted rows outlive the state: closing keeps them for the run
// (DbfTagKeep) while the file is as they were built from, and the next opening of an equal
// file takes them back. Large tags are also kept for later runs (DbfKeptTags): a tag first
// used is restored from there when the file is as they were kept for, else built.
class DbfFile
{
public:
    Q_DISABLE_COPY_MOVE(DbfFile)
    ~DbfFile();

    // The shared state of the file at path (which must exist), created on the first
    // opening. rawText: character data is taken as Windows-1251 whatever the driver byte.
    // Throws DbfError.
    static std::shared_ptr<DbfFile> acquire(const QString& path, bool exclusive, bool rawText, bool readOnly = false);
    // True while some cursor of the process has the file at path open.
    static bool isOpen(const QString& path);
    // A table whose header lost count of the records it holds does not open (Damaged):
    // counted as empty, it would be written over them. This counts them again, for the
    // pack that mends it, and returns how many were taken in. Throws DbfError, Locked
    // while another program has the table open.
    static quint32 takeInLostRecords(const QString& path);

    const QString& path() const { return m_path; }
    const QString& fileName() const { return m_fileName; }
    const DbfHeader& header() const { return m_header; }
    const QList<DbfField>& fields() const { return m_header.fields; }
    // The field of that name, without regard to case; -1 when none.
    int fieldIndex(QStringView name) const;
    Codepage codepage() const { return m_page; }
    bool rawText() const { return m_rawText; }
    quint32 recordCount() const { return m_header.recordCount; }
    quint64 generation() const { return m_generation; }
    bool isExclusive() const { return m_exclusive; }

    void attach() { ++m_users; }
    void detach() { --m_users; }
    // For tests: the bytes of record blocks the cache holds at most (32 MiB unless set).
    void limitCache(std::size_t bytes);
    // The blocks the cache holds now.
    std::size_t cachedBlocks() const;

    // Valid until the next call on this object. A record number past the count (the rows
    // were emptied away) throws DbfError(RowGone). Held records are read from memory.
    const char* record(quint32 recno);
    bool isDeleted(quint32 recno) { return record(recno)[0] == '*'; }
    // Records first..first+count-1 (counted ones) read straight from the file into out, past
    // the cache: for reads that would only crowd it (a pass over a large table, rows picked
    // here and there).
    void readRecords(quint32 first, quint32 count, char* out) const;
    // How many records readRecords has read: the passes a statement made over the table.
    quint64 recordsReadDirectly() const { return m_recordsReadDirectly; }
    // The records that are not deleted: all of them, and those numbered up to recno. The
    // first call reads the deletion flags once; writes keep the count from then on.
    quint32 liveCount();
    quint32 liveUpTo(quint32 recno);

    quint32 append(const char* record);
    // Both throw DbfError(RowGone) when the row is no longer there or was deleted.
    void update(quint32 recno, const char* record);
    void markDeleted(quint32 recno);
    void zap();
    void pack(); // the caller holds the file exclusively
    // Cuts off what lies past the counted records (the rows of a batch whose count was never
    // written, its run killed) and puts the end marker back; the caller holds the file
    // exclusively. False when there was nothing to cut.
    bool dropUncounted();
    // Takes the header and the records from the disk again (another program wrote).
    // rowsChangedInPlace: another program wrote without telling (its header is the same),
    // so the built tags are built again too.
    void reload(bool rowsChangedInPlace = false);
    DbfDiskStamp diskStamp() const;

    bool tryExclusive();
    void releaseExclusive();

    // The write lock, which writers of every program take, held while it lives; it may be
    // taken again inside. On taking it the state follows what other programs wrote.
    class WriteLock
    {
    public:
        explicit WriteLock(DbfFile& file);
        ~WriteLock(); // held rows that cannot be written then are dropped unsaid: flush() first
        Q_DISABLE_COPY_MOVE(WriteLock)

        // The outer lock's held rows and changes written now, the lock kept. Throws DbfError
        // when they cannot be written; they are dropped then.
        void flush();
        // The outer lock's held rows and changes forgotten: they never reach the file.
        void drop();
        // The held rows are near the size at which they would be written before the release.
        bool nearlyFull() const;
    private:
        DbfFile& m_file;
        bool m_outer;     // no write lock of this state was held before
        int m_exceptions; // under way when it was taken
        bool m_taken;
    };

    // Every tag of the table, built or not.
    const std::vector<std::shared_ptr<DbfTag>>& tags() const { return m_tags; }
    // The tag of that name, built; null when there is none.
    std::shared_ptr<DbfTag> tag(const QString& name);
    std::shared_ptr<DbfTag> addTag(const QString& name, const QString& expression);
    void removeTag(const QString& name);

    // Many new records in one go, for loaders and imports. The write lock is held from the
    // start to the commit, after taking in what other programs wrote. Records are written
    // after the counted ones as they come, the first byte of the first withheld, so that
    // the end marker of the table stays in place; commit() writes that byte, counts every
    // record in the header once, then writes the end marker, and puts them in each built
    // tag in one pass. Until then no reader sees them: a batch that is dropped, fails, or
    // dies with the program leaves the table as it was. Other appends wait for the commit
    // (refused).
    class BulkAppend
    {
    public:
        explicit BulkAppend(DbfFile& file);
        ~BulkAppend(); // without a commit the records written are cut off again
        Q_DISABLE_COPY_MOVE(BulkAppend)

        void add(const char* record);
        quint32 pending() const { return m_added; }
        // Returns the number of the first new record.
        quint32 commit();

    private:
        friend class DbfFile;
        void flush();

        DbfFile& m_file;
        WriteLock m_lock;
        quint32 m_first;       // the number of the first new record
        quint32 m_added = 0;
        quint32 m_flushed = 0; // records written to the file
        char m_firstFlag = ' ';
        std::vector<char> m_buffer;
        std::vector<quint32> m_deleted;
        std::vector<std::shared_ptr<DbfTag>> m_keyed; // built tags, which take the keys as they come
        bool m_written = false;
        bool m_done = false;
    };

    [[noreturn]] void fail(DbfError::Kind kind, const QString& problem) const;

private:
    using FixedPart = std::array<char, DbfHeader::kFixedSize>;
    mutable quint64 m_recordsReadDirectly = 0;

    DbfFile(const QString& path, bool rawText);
    void openFile(bool exclusive, bool readOnly = false);
    // The file opened and locked is still the one the path names.
    bool lockedFileIsOnPath() const;
    // The file lock alone, whatever the cursors of this program; the state then follows
    // what other programs wrote before.
    bool lockOthersOut();
    // The lock byte: F_WRLCK for writers, F_RDLCK for readers of the header. True when this
    // call took it; false when it was already held here or no other program can write.
    bool enterLock(short type);
    void leaveLock(bool taken);
    void readHeader();
    // Whole records past the count, each with a deletion flag and the end marker after them,
    // when more than the one that a writer of another program may be adding now; else 0.
    quint32 lostRecords(qint64 size) const;
    void compileTags();
    // Builds the tags again that are built (all of them: every tag, built or not).
    void rebuildTags();
    void build(DbfTag& tag);
    // Visits the records from..to in order, read straight from the file a large block at a
    // time: a pass over the whole table leaves the cache of rows alone.
    template <class Visit>
    void scan(quint32 from, quint32 to, Visit&& visit);
    void requireNoBulk() const;
    // With the lock held: the header, cache and tags follow what other programs wrote since
    // this process last read or wrote the header. dropCache: their rows may have changed
    // in place without their telling (a program other than the engine).
    void followOthers(bool dropCache = false);
    void requireRow(quint32 recno);
    void appendNow(quint32 recno, const char* record);
    // Keeps the record for writeHeld(); the count here takes it in.
    void hold(quint32 recno, const char* record);
    // The held records written and counted, with the changes not yet counted. When that
    // fails the records are cut off again and this state forgets them.
    void writeHeld();
    // Written before they take much memory.
    void writeHeldWhenLarge();
    // After a release that failed: this state takes the table as the disk has it.
    void forgetHeld();
    // Keeps the bytes written at the start of a counted row for writeHeld().
    void holdEdit(quint32 recno, QByteArrayView bytes);
    void writeHeldEdits();
    // Puts the held changes of records first..first+count-1 over those records read from disk.
    void overlayHeldEdits(quint32 first, quint32 count, char* out) const;
    bool isHeld(quint32 recno) const { return m_heldFirst != 0 && recno >= m_heldFirst; }
    char* heldRecord(quint32 recno) { return m_heldRecords.data() + std::size_t(recno - m_heldFirst) * m_header.recordLength; }
    const char* heldRecord(quint32 recno) const
    {
        return m_heldRecords.data() + std::size_t(recno - m_heldFirst) * m_header.recordLength;
    }
    // The records the header on disk counts.
    quint32 countedOnDisk() const { return m_heldFirst != 0 ? m_heldFirst - 1 : recordCount(); }
    // Bytes from the start of a record, into memory when it is held.
    void writeInRecord(quint32 recno, QByteArrayView bytes);
    void writeAt(qint64 offset, QByteArrayView bytes);
    // For repairs after a failed write, which have no failure of their own to tell.
    void putEndMarker(qint64 offset);
    // False when the file cannot be cut there.
    bool truncateTo(qint64 size);
    // Writes the count and the date; the change counter moves on by changes.
    void writeCount(quint32 count, quint32 changes = 1);
    // A row changed in place: the change counter moves on now, or, inside a write lock held
    // around many writes, once when that lock is released.
    void countChange();
    void touched(quint32 recno, QByteArrayView written);
    void dropBlocks();
    QDate updateDate();
    int fd() const { return m_file.handle(); }
    // The file's size on disk now, as other programs left it.
    qint64 currentSize() const;
    // The stamp of the file as this state holds it: the header as last read or written
    // here, the rest as the open file is now.
    std::optional<DbfDiskStamp> heldStamp() const;
    void agree() noexcept;
    // The file may have changed otherwise than this state knows: nothing is kept of it.
    void disagree() noexcept;
    // Records changed by this state, for the journal of the kept file.
    void noteChanged(quint32 first, quint32 last);
    // The changed records kept in a journal over the kept file the table was as; false when
    // that cannot tell the table as it is, with every built tag.
    bool keepChanges(const QByteArray& stamp) noexcept;
    // Before a write: the file changed only as this state knows since it last agreed.
    void checkAgreed();
    void takeBackBuilt();
    void keepBuilt() noexcept;
    // The table as a kept file of its tags is stamped (DbfKeptTags): empty when unreadable.
    QByteArray keptStamp() const;
    // Nothing held or counted here that the disk lacks: the table as any run would read it.
    bool readsAsOnDisk() const;
    // These records, ascending, one after another as readRecords reads them.
    QByteArray readRecordsOf(const std::vector<quint32>& recnos) const;
    // The kept file when it holds tags for the table as it stands (opened once for its stamp);
    // null otherwise.
    const DbfKeptTags* keptNow();
    // The tag restored from the kept file when that holds it for the table as it is.
    bool restoreKept(DbfTag& tag);
    // The deleted records counted in the kept file when it holds them for the table as it is.
    std::optional<std::vector<quint32>> keptDeleted() noexcept;
    // Before the first change of a record: the changes are counted from the kept file when it
    // holds the table as it stands, and every tag it holds is restored, so that the writes keep
    // it in step and closing keeps it again, in a journal or whole. A tag left out would be
    // gone from a kept file written whole, and the next run would build it from every record.
    // Not on taking the write lock: a loader holds it over tables it only reads.
    void restoreKeptBeforeWriting();

    QString m_path;
    QString m_fileName;
    QFile m_file;
    bool m_writable = false;
    bool m_rawText = false;
    bool m_exclusive = false;
    int m_users = 0;
    int m_lockDepth = 0;
    quint32 m_uncountedChanges = 0; // rows changed under the held lock, not yet in the header
    quint32 m_heldFirst = 0;          // the first record appended under the held lock; 0: none
    std::vector<char> m_heldRecords;  // records m_heldFirst.. to the count, not yet on disk
    std::map<quint32, std::vector<char>> m_heldEdits; // counted rows changed, whole, not yet on disk
    DbfHeader m_header;
    // Of the field names folded to one case, in the order of the fields, and the fields by
    // those hashes: rows are read and written by field name, by the million.
    std::vector<std::size_t> m_nameHashes;
    std::vector<QString> m_foldedNames;
    std::vector<int> m_nameSlots; // a field's index, -1 for none
    quint32 m_lost = 0; // lostRecords() when the header was read
    FixedPart m_fixed{}; // the header's first bytes as this process last read or wrote them
    Codepage m_page = Codepage::Cp1251;
    quint64 m_generation = 0;
    QDate m_date;
    QElapsedTimer m_dateAge;

    quint32 m_blockRecords = 1;
    std::size_t m_cacheLimit = 32 * 1024 * 1024; // bytes of record blocks
    static constexpr quint32 kNoBlock = std::numeric_limits<quint32>::max();
    struct CacheSlot
    {
        char* bytes = nullptr; // room for a block, kept when the slot is given to another one
        std::size_t size = 0;  // of the block's rows read
        quint32 block = kNoBlock;
        bool referenced = false; // read since the clock hand last passed
    };
    // The slots' room, read whole from the disk and never filled before, in chunks of many
    // slots: a cache filling with the blocks of a large table read at random takes a page
    // fault for each 2 MB instead of one for each 4 KB, dear in some virtual machines.
    using CacheChunk = std::vector<char, LargeBufferAllocator<char>>;
    std::vector<CacheChunk> m_cacheChunks;
    std::size_t m_slotsLeftInChunk = 0; // the last chunk's slots not yet given
    // The cache evicts a block at a time by the clock: a full cache gives the slot the hand
    // finds not read since it last passed, so that blocks read again and again stay.
    std::vector<CacheSlot> m_slots;
    std::vector<qint32> m_slotOfBlock; // by block number; -1 for none
    std::size_t m_hand = 0;
    qint32 m_lastSlot = -1; // the slot record() last read from, while it holds that block
    qint32 slotOf(quint32 block) const { return block < m_slotOfBlock.size() ? m_slotOfBlock[block] : -1; }
    qint32 takeSlot(quint32 block);
    void freeSlot(qint32 slot);

    std::vector<std::shared_ptr<DbfTag>> m_tags;
    std::optional<std::vector<quint32>> m_deleted; // sorted; not known until first asked
    // Invariant: while set and the file is still so stamped, the built tags and m_deleted
    // are what building them now would give. Set on opening, after this process wrote
    // under the write lock and after all was built again; cleared when the file may have
    // changed otherwise (another program's rows taken in one by one, a write failed).
    std::optional<DbfDiskStamp> m_agreed;
    // The stamp for which the kept file (DbfKeptTags) holds every built tag: none is written
    // again on closing while the file is so stamped.
    std::optional<DbfDiskStamp> m_keptFor;
    // The kept file last opened, for the stamp it tells (DbfKeptTags::stamp()).
    std::shared_ptr<const DbfKeptTags> m_kept;
    bool m_keptRestoredForWriting = false; // tried once: after a write the kept file no longer matches
    // From the first change of a record while the kept file held the table: that file, and
    // every record changed since it was kept (its journal's, then this state's, unsorted).
    // Invariant: while set, the table differs from the one the file was kept for only in these
    // records; dropped whenever the file may have changed otherwise, as m_agreed is.
    struct KeptChanges
    {
        std::shared_ptr<const DbfKeptTags> kept;
        std::vector<quint32> records;
    };
    std::optional<KeptChanges> m_keptChanges;
    BulkAppend* m_bulk = nullptr;
};

} // namespace vorn
