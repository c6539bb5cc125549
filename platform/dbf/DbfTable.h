#pragma once

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTag.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DbfFile;

// A cursor over one dBase IV table. Cursors of the process on the same file share its
// state: each sees the rows the others post, and every index tag stays current for all.
// Deleted rows are invisible to every reader. Errors throw DbfError. A cursor whose row
// another cursor or program emptied away throws DbfError(RowGone) when it reads it, and
// so does an edit or removal of a row that is gone or deleted; the edit is dropped.
class DbfTable
{
public:
    // ReadOnly: a file the program only reads (an outside source): every write through the
    // cursor throws, and a file not yet open in the program is opened for reading alone.
    enum class Access { Shared, Exclusive, ReadOnly };
    // Raw: character data is read and written as Windows-1251 bytes whatever the
    // language driver byte says, for foreign files whose driver byte is wrong.
    enum class Text { ByDriver, Raw };
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = qint64;
    using Callback = std::function<void(DbfTable&)>;
    using Filter = std::function<bool(const DbfTable&)>;

    DbfTable();
    ~DbfTable();
    Q_DISABLE_COPY_MOVE(DbfTable)

    // The table file is found in the folder without regard to case; ".dbf" is added to a
    // name without a suffix. The cursor stands on the first row.
    void open(const QString& folder, const QString& tableName, Access access = Access::Shared,
              Text text = Text::ByDriver);
    void close(); // a pending edit is dropped
    bool isOpen() const { return m_file != nullptr; }
    QString filePath() const;
    bool isExclusive() const;
    // Takes exclusive use of the open table: false when another cursor of the program or
    // another program has it open.
    bool tryExclusive();
    void releaseExclusive();

    const QList<DbfField>& fields() const;
    int fieldCount() const { return int(fields().size()); }
    int fieldIndex(QStringView name) const; // without regard to case; -1 when none
    const DbfField& field(int index) const;
    quint8 languageDriver() const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_recno == 0; }
    qint64 recNo() const { return m_recno; } // the physical record number, 0 when none
    qint64 recordCount() const;               // records in the file, deleted ones included
    // The rows the cursor can visit (not deleted, in the range, passing the filter), and the
    // position of the current one among them from 1 (0 when it is not one of them). Without
    // a filter they take O(log n) (the first call on a table without a chosen tag reads the
    // deletion flags once); with one, a walk that is kept until the rows, the order, the
    // range or the filter change.
    qint64 visibleCount();
    qint64 visiblePosition();
    // Moves to the visible row at a position from 1 in the same time; false (the cursor
    // staying) when there is none.
    bool gotoPosition(qint64 position);
    Bookmark bookmark() const { return m_recno; }
    bool gotoBookmark(Bookmark bookmark); // false when the row is gone

    // C: text without trailing blanks; N and F: qint64 without decimals, double with them;
    // L: bool; D: QDate, invalid when blank; M and other types: null (isSupported() false).
    QVariant value(int index) const;
    QVariant value(QStringView name) const;
    QByteArray rawValue(int index) const; // the stored bytes
    void setValue(int index, const QVariant& value);
    void setValue(QStringView name, const QVariant& value);
    // Blank numbers and logicals read as null instead of 0 and false.
    void setBlankAsNull(bool on) { m_blankAsNull = on; }

    State state() const { return m_state; }
    void append();
    void edit();
    void post(); // nothing in browse state; moving the cursor posts a pending edit
    // Whether the last post added a row or moved its row: to another place in the order of
    // the current tag, or out of the filter. A post that did neither changed values alone.
    bool lastPostMovedRows() const { return m_postMovedRows; }
    void cancel();
    void remove();
    // Runs change (which may edit, append and post) while holding the table's write lock,
    // after taking in what other programs wrote: a read-modify-write that another
    // program's writer cannot interleave with, as the counters need. (Every single write
    // takes the lock by itself.)
    void lockedUpdate(const std::function<void()>& change);

    void setAfterScroll(Callback callback) { m_afterScroll = std::move(callback); }
    void setAfterPost(Callback callback) { m_afterPost = std::move(callback); }
    void setFilter(Filter filter);
    void setFiltered(bool on); // moves to the first row that passes
    bool isFiltered() const { return m_filtered; }

    // Index tags. An empty name walks the records in physical order.
    QStringList indexNames() const;
    void setIndexName(const QString& name);
    QString indexName() const;
    const DbfKeyExpression* indexKey() const; // of the current tag, null without one
    void addIndex(const QString& name, const QString& expression);
    void deleteIndex(const QString& name);
    // The table has tags but its production index file (name.mdx) is not beside it.
    bool indexFileMissing() const;

    // Keys are given as the current tag's expression builds them: a number for a numeric
    // tag, text (QString, Windows-1251) or bytes (QByteArray) for a character one.
    // Exact search: a shorter key is padded with blanks, a longer one cut. The cursor
    // stays where it was when nothing is found.
    bool findKey(const QVariant& key);
    // The first row whose key is not less than the key (compared over the key's length).
    bool findNearest(const QVariant& key);
    // Only rows whose keys lie between low and high, both included, each compared over
    // the shorter of its length and the key length. Moves to the first row of the range.
    void setRange(const QVariant& low, const QVariant& high);
    void cancelRange();
    bool hasRange() const { return m_low.has_value() || m_high.has_value(); }
    // The same with keys built from field values through the current tag's expression
    // (DbfKeyExpression::keyOfValues). Fewer values than the key has fields find the rows
    // whose keys begin with theirs; the high end of a range takes every key that begins
    // with its values' key.
    bool findValues(const QVariantList& values);
    bool findNearestValues(const QVariantList& values);
    void setRangeValues(const QVariantList& low, const QVariantList& high);

    void zap();  // removes every row; refused while another program has the table open
    void pack(); // rewrites the file without its deleted rows; needs exclusive use
    // Cuts off the rows past the count that a killed batch left; needs exclusive use. False
    // when there were none.
    bool dropUncounted();

    // Many new rows in one go, for loaders and imports: each row is begun with newRow() and
    // filled with setValue() as a posted row would be; commit() writes them all and counts
    // them in the header once, and every tag takes them in one pass. The table's write lock
    // is held from the start to the commit, after taking in what other programs wrote. No
    // cursor sees the rows before the commit, and a batch that is dropped, fails, or dies
    // with the program leaves the table as it was. Other appends to the table are refused
    // meanwhile. The cursor stays where it was.
    //
    //   DbfTable::BulkAppend load(table);
    //   for (const Row& row : rows) { load.newRow(); load.setValue(0, row.num); ... }
    //   load.commit();
    class BulkAppend
    {
    public:
        explicit BulkAppend(DbfTable& table);
        ~BulkAppend();
        Q_DISABLE_COPY_MOVE(BulkAppend)

        void newRow();
        void setValue(int index, const QVariant& value);
        void setValue(QStringView name, const QVariant& value);
        qint64 rowCount() const; // rows begun
        void commit();

    private:
        struct Private;
        std::unique_ptr<Private> d;
    };

    // Holds the table's write lock across the posts of a batch: other programs' writes wait
    // for it, and the header's change counter is written once, on release, instead of at
    // every post. New and changed rows reach the file on release too, counted once (every
    // cursor of the program sees them at once); a release that cannot write them drops them,
    // and the program's cursors then read the table as the file has it. Throws DbfError
    // (Locked) when the lock cannot be taken.
    class WriteHold
    {
    public:
        explicit WriteHold(DbfTable& table);
        ~WriteHold();
        Q_DISABLE_COPY_MOVE(WriteHold)

        // The new and changed rows and the change counter written now, the lock still held.
        // Throws DbfError when they cannot be written (they are then dropped): a batch calls
        // it before it counts as done, as a release in the destructor cannot tell.
        void flush();
        // The new and changed rows forgotten, never written: for a batch whose other tables
        // failed, where these rows would refer to rows that are not there.
        void drop();
        // The rows held are near the size at which the table writes them before the release,
        // out of step with the batch's other tables: time to release.
        bool nearlyFull() const;

    private:
        struct Private;
        std::unique_ptr<Private> d;
    };

    // A new empty table from field definitions (offsets are computed), replacing a file
    // of that name. The driver byte decides the code page of its character data.
    static void create(const QString& folder, const QString& tableName,
                       const QList<DbfField>& fields, quint8 languageDriver = 0x26);
    // Gives a table whose header lost count of its records (it does not open: Damaged)
    // the records it holds, so that a pack mends it; returns how many were taken in.
    // Throws DbfError, Locked while another program has the table open.
    static quint32 takeInLostRecords(const QString& folder, const QString& tableName);
    // Copies a table file over another; false when it cannot (the target is open here).
    [[nodiscard]] static bool copyFile(const QString& from, const QString& to);
    // The path of the file in the folder whose name matches without regard to case.
    static QString findFile(const QString& folder, const QString& fileName);

private:
    void requireOpen() const;
    void requireWritable() const;
    void requireTag() const;
    void checkBrowseMode();
    void placeOn(quint32 recno);
    void placeNowhere();
    void scrolled();
    bool passes(quint32 recno);
    bool filtering() const { return m_filtered && m_filter; }
    bool inRange(quint32 recno) const;
    DbfTag::Place place() const;
    DbfTag::Iterator rangeBegin() const;
    DbfTag::Iterator rangeEnd() const;
    // The visible rows in order, walked once while a filter is on.
    const std::vector<quint32>& filteredRows();
    void writeField(int index, const QVariant& value, char* record) const;
    std::optional<quint32> physicalFrom(qint64 from, int step);
    std::optional<quint32> tagForward(DbfTag::Iterator it, const QByteArray* mustMatch = nullptr);
    std::optional<quint32> tagBackward(DbfTag::Iterator it);
    // The current row's place in the order, when a step found it there and the order is
    // as it was; a walk then takes the next entry instead of searching for the row.
    std::optional<DbfTag::Iterator> keptPlace() const;
    std::optional<quint32> firstVisible();
    std::optional<quint32> lastVisible();
    std::optional<quint32> visibleAfter();
    std::optional<quint32> visibleBefore();
    const char* currentRecord() const;
    QByteArray searchKey(const QVariant& key) const;
    QByteArray keyOfValues(const QVariantList& values) const;
    bool findExact(const QByteArray& key);
    bool findNearestKey(const QByteArray& key);
    void setRangeKeys(const QByteArray& low, const QByteArray& high);

    std::shared_ptr<DbfFile> m_file;
    std::shared_ptr<DbfTag> m_tag;
    bool m_holdsExclusive = false;
    bool m_readOnly = false;
    State m_state = State::Inactive;
    quint32 m_recno = 0;
    bool m_eof = true;
    bool m_bof = true;
    QByteArray m_placeKey; // the current row's key in the current tag
    struct Found
    {
        std::weak_ptr<DbfTag> tag;
        quint64 version = 0;
        DbfTag::Iterator at;
    };
    Found m_found; // where tagForward or tagBackward last found a row
    Found m_kept;  // the current row's, taken from m_found when placed on that row
    struct RangeStart
    {
        std::weak_ptr<DbfTag> tag;
        quint64 version = 0;
        std::optional<QByteArray> low;
        std::optional<QByteArray> high;
        std::optional<DbfTag::Iterator> at; // none: the range is empty
    };
    RangeStart m_rangeStart; // the first row of the range, while the order and the range stay
    static constexpr quint64 kBufferUnread = ~quint64(0); // no generation of the file
    mutable std::vector<char> m_buffer;
    mutable quint64 m_bufferGeneration = 0;
    std::vector<char> m_editBuffer;
    std::optional<QByteArray> m_low;
    std::optional<QByteArray> m_high;
    Filter m_filter;
    bool m_filtered = false;
    quint64 m_filterChanges = 0;
    struct FilteredRows
    {
        bool valid = false;
        quint64 generation = 0;
        quint64 filterChanges = 0;
        const DbfTag* tag = nullptr;
        std::optional<QByteArray> low;
        std::optional<QByteArray> high;
        std::vector<quint32> rows;
    } m_filteredRows;
    bool m_postMovedRows = false;
    bool m_blankAsNull = false;
    Callback m_afterScroll;
    Callback m_afterPost;
};

} // namespace vorn
