/*
 * Implements a cursor over a table file that several cursors may share: it walks rows in record
 * order or in the order of a chosen tag, and reads or edits the row it stands on. A move looks up
 * a visible row, hands it to placeOn, sets the end flags and then runs the scroll callback. Edits
 * live in their own buffer until post writes them, and moves call checkBrowseMode first, so
 * leaving a row saves it. Copied bytes, filtered rows and tag iterators are kept beside a
 * generation or version number and are used again only while it still matches.
 */
#include "platform/dbf/DbfTable.h"

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfValues.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Dates.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstring>

namespace vorn {

namespace {

// An equal result means that one key begins with the other: "AB" against "ABC" gives 0, so a short
// search key is not taken to lie below a longer bound.
int compareOverShorter(QByteArrayView a, QByteArrayView b)
{
    return std::memcmp(a.data(), b.data(), std::size_t(std::min(a.size(), b.size())));
}

} // namespace

DbfTable::DbfTable() = default;

DbfTable::~DbfTable()
{
    close();
}

// ---- opening -------------------------------------------------------------------------

QString DbfTable::findFile(const QString& folder, const QString& fileName)
{
    // Only a name without a suffix gets ".dbf", so indexFileMissing can look for an ".mdx" file
    // through the same search.
    const QString name = QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".dbf") : fileName;
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Reached when the exact name is absent: where file names are case-sensitive, "FORMS.DBF" is
    // still found for "forms". No match gives an empty string.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The old table is closed before the new one is looked for, so a file that is not found leaves the
// cursor closed, not on its former table.
void DbfTable::open(const QString& folder, const QString& tableName, Access access, Text text)
{
    close();
    const QString path = findFile(folder, tableName);
    if (path.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, QDir(folder).filePath(tableName),
                       QStringLiteral("файл таблицы не найден"));
    m_file = DbfFile::acquire(path, access == Access::Exclusive, text == Text::Raw, access == Access::ReadOnly);
    m_file->attach();
    m_holdsExclusive = access == Access::Exclusive;
    m_readOnly = access == Access::ReadOnly;
    m_state = State::Browse;
    // close leaves the filter as it was, so one set before opening already decides which row this
    // lands on. No tag is chosen yet, so the walk is in record order.
    first();
}

// A pending edit is discarded here, not posted; callers who want it must post first. Closing a
// closed table does nothing.
void DbfTable::close()
{
    if (!m_file)
        return;
    m_file->detach();
    // Other holders keep the file object alive, so the exclusive hold has to be given back by
    // hand; otherwise it would stay with them after this cursor is gone.
    if (m_holdsExclusive && m_file.use_count() > 1)
        m_file->releaseExclusive();
    m_tag.reset(); // before the file, which keeps its tags when no one holds them
    m_file.reset();
    // The cache is recognised by a generation number and a tag address, and another file could
    // show the same ones.
    m_filteredRows = {};
    m_low.reset();
    m_high.reset();
    m_holdsExclusive = false;
    m_readOnly = false;
    m_state = State::Inactive;
    m_recno = 0;
    m_eof = m_bof = true;
}

QString DbfTable::filePath() const
{
    return m_file ? m_file->path() : QString();
}

bool DbfTable::isExclusive() const
{
    return m_file && m_holdsExclusive;
}

bool DbfTable::tryExclusive()
{
    requireOpen();
    if (!m_holdsExclusive)
        m_holdsExclusive = m_file->tryExclusive();
    return m_holdsExclusive;
}

void DbfTable::releaseExclusive()
{
    if (m_file && m_holdsExclusive)
        m_file->releaseExclusive();
    m_holdsExclusive = false;
}

void DbfTable::requireOpen() const
{
    if (!m_file)
        throw DbfError(DbfError::Kind::Misuse, QString(), QStringLiteral("таблица не открыта"));
}

// ---- fields and values ---------------------------------------------------------------

const QList<DbfField>& DbfTable::fields() const
{
    requireOpen();
    return m_file->fields();
}

int DbfTable::fieldIndex(QStringView name) const
{
    requireOpen();
    return m_file->fieldIndex(name);
}

// The readers and writers of values take their field through here, so a negative or too large
// index throws BadField before any record byte is touched.
const DbfField& DbfTable::field(int index) const
{
    const QList<DbfField>& all = fields();
    if (index < 0 || index >= all.size())
        throw DbfError(DbfError::Kind::BadField, m_file->path(),
                       QStringLiteral("нет поля с номером %1").arg(index));
    return all[index];
}

quint8 DbfTable::languageDriver() const
{
    requireOpen();
    return m_file->header().languageDriver;
}

// During an edit this is the edit buffer, so callers read back what they have just set. Otherwise
// it is a copy of the file's record, refreshed when the file's generation has moved since it was
// taken. The pointer holds only until the next move or edit.
const char* DbfTable::currentRecord() const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_editBuffer.data();
    // Record 0 means no row: the blanks laid down by placeNowhere are returned and the file is not
    // asked.
    if (m_recno != 0 && m_bufferGeneration != m_file->generation()) {
        std::memcpy(m_buffer.data(), m_file->record(m_recno), m_buffer.size());
        m_bufferGeneration = m_file->generation();
    }
    return m_buffer.data();
}

QVariant DbfTable::value(int index) const
{
    const DbfField& f = field(index);
    return dbfvalue::read(f, QByteArrayView(currentRecord() + f.offset, f.width), m_file->codepage(),
                          m_blankAsNull);
}

QVariant DbfTable::value(QStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbfError(DbfError::Kind::BadField, m_file->path(), QStringLiteral("нет поля %1").arg(name));
    return value(index);
}

// The bytes are copied out, so the result stays valid after the cursor moves.
QByteArray DbfTable::rawValue(int index) const
{
    const DbfField& f = field(index);
    return QByteArray(currentRecord() + f.offset, f.width);
}

// Only the edit buffer changes; the file sees nothing until post, and cancel can still discard it.
void DbfTable::setValue(int index, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbfError(DbfError::Kind::Misuse, m_file->path(),
                       QStringLiteral("поле %1 меняется вне правки записи").arg(field(index).name));
    writeField(index, value, m_editBuffer.data());
}

// Serves both the cursor's edits and BulkAppend. The record pointer is the start of a whole row;
// the field's offset is added here.
void DbfTable::writeField(int index, const QVariant& value, char* record) const
{
    const DbfField& f = field(index);
    const QString error = dbfvalue::write(f, value, m_file->codepage(), record + f.offset);
    // A field of an unsupported type is reported as BadField; a supported field that refuses the
    // value gives BadValue.
    if (!error.isEmpty())
        throw DbfError(f.isSupported() ? DbfError::Kind::BadValue : DbfError::Kind::BadField,
                       m_file->path(), error);
}

void DbfTable::setValue(QStringView name, const QVariant& value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbfError(DbfError::Kind::BadField, m_file->path(), QStringLiteral("нет поля %1").arg(name));
    setValue(index, value);
}

// ---- positioning ---------------------------------------------------------------------

qint64 DbfTable::recordCount() const
{
    requireOpen();
    return m_file->recordCount();
}

// Moves the cursor but leaves the end flags and the scroll callback to the caller, because passes
// also uses it for a passing visit to a candidate row.
void DbfTable::placeOn(quint32 recno)
{
    m_recno = recno;
    // currentRecord copies as many bytes as this buffer holds, so it must have the record's length
    // before the first read.
    m_buffer.resize(m_file->header().recordLength);
    // Read when a value is asked for: searches place the cursor on many rows they never read.
    m_bufferGeneration = kBufferUnread;
    // The key is copied, not looked up later: once the row is deleted or its key changes, the tag
    // can no longer tell where the cursor stood.
    if (m_tag) {
        m_placeKey.resize(m_tag->keyLength()); // the room of the last place, not a new one
        std::memcpy(m_placeKey.data(), m_tag->keyOf(recno), std::size_t(m_tag->keyLength()));
    } else {
        m_placeKey.clear();
    }
    // The order of these tests matters: the iterator may be followed only after the tag is known
    // to be alive and its order unchanged.
    const bool found = m_tag && m_found.tag.lock() == m_tag && m_found.version == m_tag->version()
        && *m_found.at == recno;
    m_kept = found ? m_found : Found{};
}

// Spares next and prior a search by key when the iterator that found the current row still holds.
// An empty result sends them to the copied key.
std::optional<DbfTag::Iterator> DbfTable::keptPlace() const
{
    // The version moves with every change of the order, which is all that moves its entries.
    if (m_tag && m_kept.tag.lock() == m_tag && m_kept.version == m_tag->version() && *m_kept.at == m_recno)
        return m_kept.at;
    return std::nullopt;
}

// The state of an empty view: no record, both ends reached at once, and a blank row so that
// reading a value still has bytes to read.
void DbfTable::placeNowhere()
{
    m_recno = 0;
    m_eof = m_bof = true;
    m_buffer.assign(m_file->header().recordLength, ' ');
    m_placeKey.clear();
}

void DbfTable::scrolled()
{
    if (m_afterScroll)
        m_afterScroll(*this);
}

void DbfTable::requireWritable() const
{
    requireOpen();
    if (m_readOnly)
        throw DbfError(DbfError::Kind::Misuse, m_file->path(), QStringLiteral("таблица открыта только для чтения"));
}

// Run before moves and searches. A tag detached from the file is dropped first, because post
// places the cursor and would read a key from it. If the post throws, the caller's move does not
// take place and the cursor stays.
void DbfTable::checkBrowseMode()
{
    requireOpen();
    if (m_tag && m_tag->isDetached())
        m_tag.reset();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

bool DbfTable::passes(quint32 recno)
{
    if (!filtering())
        return true;
    // The filter reads the candidate through this cursor, as if it stood on it, even while
    // a row is being edited.
    const quint32 was = m_recno;
    // What placeOn overwrites is saved whole, since the current row's bytes and key must survive
    // the visit to the candidate.
    const QByteArray wasKey = m_placeKey;
    const Found wasKept = m_kept;
    const std::vector<char> wasBuffer = m_buffer;
    const quint64 wasGeneration = m_bufferGeneration;
    const State wasState = m_state;
    placeOn(recno);
    // Without this, a filter run during an edit would read the edit buffer instead of the
    // candidate row.
    m_state = State::Browse;
    // The guard puts the cursor back even when the filter throws.
    const auto restore = qScopeGuard([&] {
        m_recno = was;
        m_placeKey = wasKey;
        m_kept = wasKept;
        m_buffer = wasBuffer;
        m_bufferGeneration = wasGeneration;
        m_state = wasState;
    });
    return m_filter(*this);
}

// Both ends belong to the range and an absent bound does not limit. A bound needs a tag to compare
// with, so this is called only where a tag is chosen.
bool DbfTable::inRange(quint32 recno) const
{
    const DbfTag::Prefix low{m_low ? QByteArrayView(*m_low) : QByteArrayView()};
    const DbfTag::Prefix high{m_high ? QByteArrayView(*m_high) : QByteArrayView()};
    return (!m_low || m_tag->comparePrefix(recno, low) >= 0)
        && (!m_high || m_tag->comparePrefix(recno, high) <= 0);
}

// Step is 1 or -1 and record numbers start at 1. The signed 64-bit start lets a step back from
// record 1 arrive as 0 and end the loop at once instead of wrapping round. With 4 records left and
// a start of 8, a backward walk begins at 4.
std::optional<quint32> DbfTable::physicalFrom(qint64 from, int step)
{
    const qint64 count = m_file->recordCount();
    // Backwards from a row emptied away: from the last row there is.
    for (qint64 r = step < 0 ? qMin(from, count) : from; r >= 1 && r <= count; r += step)
        if (!m_file->isDeleted(quint32(r)) && passes(quint32(r)))
            return quint32(r);
    return std::nullopt;
}

// Skips rows that the range or filter hides and leaves the iterator of the row it returns in
// m_found, where placeOn picks it up. With mustMatch the walk ends at the first key that no longer
// begins with it.
std::optional<quint32> DbfTable::tagForward(DbfTag::Iterator it, const QByteArray* mustMatch)
{
    const auto end = m_tag->order().end();
    for (; it != end; ++it) {
        const quint32 recno = *it;
        if (mustMatch && m_tag->comparePrefix(recno, {*mustMatch}) != 0)
            return std::nullopt;
        // Keys ascend, so nothing after this row can be back in range; going on would only walk
        // the rest of the tag.
        if (m_high && m_tag->comparePrefix(recno, {*m_high}) > 0)
            return std::nullopt;
        if (inRange(recno) && passes(recno)) {
            m_found = {m_tag, m_tag->version(), it};
            return recno;
        }
    }
    return std::nullopt;
}

// The starting iterator itself is not examined: it is stepped back before it is read. That lets
// callers pass the end of a range or the cursor's own place and get the row before it.
std::optional<quint32> DbfTable::tagBackward(DbfTag::Iterator it)
{
    const auto begin = m_tag->order().begin();
    while (it != begin) {
        const quint32 recno = *--it;
        if (m_low && m_tag->comparePrefix(recno, {*m_low}) < 0)
            return std::nullopt;
        if (inRange(recno) && passes(recno)) {
            m_found = {m_tag, m_tag->version(), it};
            return recno;
        }
    }
    return std::nullopt;
}

// The record number goes with the key because rows with equal keys could not be told apart by the
// key alone. The result points into m_placeKey and is good only until the next placeOn.
DbfTag::Place DbfTable::place() const
{
    return {m_placeKey.constData(), m_recno};
}

// Together with rangeEnd this gives a half-open span: the first row at or above the low bound, and
// the place just past the last row at or below the high one.
DbfTag::Iterator DbfTable::rangeBegin() const
{
    const auto& order = m_tag->order();
    return m_low ? order.lower_bound(DbfTag::Prefix{*m_low}) : order.begin();
}

DbfTag::Iterator DbfTable::rangeEnd() const
{
    const auto& order = m_tag->order();
    return m_high ? order.upper_bound(DbfTag::Prefix{*m_high}) : order.end();
}

std::optional<quint32> DbfTable::firstVisible()
{
    if (!m_tag)
        return physicalFrom(1, 1);
    // A filter's answer may depend on more than the tag and the bounds, so the remembered start is
    // used only without one.
    if (filtering())
        return tagForward(rangeBegin());
    // A search sets its range and then walks it from the first row: that row is found once.
    RangeStart& start = m_rangeStart;
    if (start.tag.lock() == m_tag && start.version == m_tag->version() && start.low == m_low && start.high == m_high) {
        // An empty range is remembered too, so asking again does not repeat the search.
        if (!start.at)
            return std::nullopt;
        // Set as tagForward would set it, so that the placeOn that follows keeps the iterator.
        m_found = {m_tag, m_tag->version(), *start.at};
        return **start.at;
    }
    const auto first = tagForward(rangeBegin());
    start = {m_tag, m_tag->version(), m_low, m_high, first ? std::optional(m_found.at) : std::nullopt};
    return first;
}

std::optional<quint32> DbfTable::lastVisible()
{
    if (!m_tag)
        return physicalFrom(m_file->recordCount(), -1);
    return tagBackward(rangeEnd());
}

// Only a filter needs a walk over the rows. Without one, a tag gives the count as a difference of
// ranks: a range from rank 40 up to rank 55 holds 15 rows.
qint64 DbfTable::visibleCount()
{
    requireOpen();
    if (filtering())
        return qint64(filteredRows().size());
    if (!m_tag)
        return m_file->liveCount();
    const auto& order = m_tag->order();
    const std::size_t from = order.rank(rangeBegin());
    const std::size_t to = order.rank(rangeEnd());
    // A low bound above the high one puts the start behind the end; the unsigned difference would
    // wrap to a huge count, so such a range counts 0.
    return to > from ? qint64(to - from) : 0;
}

// Positions start at 1; 0 means there is no current row or the view does not show it.
qint64 DbfTable::visiblePosition()
{
    requireOpen();
    if (m_recno == 0 || m_recno > m_file->recordCount())
        return 0;
    if (filtering()) {
        const std::vector<quint32>& rows = filteredRows();
        // The search must use the order the rows were collected in: by the tag's own comparison
        // under a tag, by record number without one.
        const auto it = m_tag ? std::lower_bound(rows.begin(), rows.end(), DbfTag::Place{m_tag->keyOf(m_recno), m_recno},
                                                 DbfTag::Less{m_tag.get()})
                              : std::lower_bound(rows.begin(), rows.end(), m_recno);
        return it != rows.end() && *it == m_recno ? qint64(it - rows.begin()) + 1 : 0;
    }
    if (!m_tag)
        return m_file->isDeleted(m_recno) ? 0 : m_file->liveUpTo(m_recno);
    const auto it = m_tag->find(m_recno);
    if (it == m_tag->order().end() || !inRange(m_recno))
        return 0;
    const auto& order = m_tag->order();
    // The rank counts from the start of the whole tag, so the range's start is taken off: rank 12
    // in a range that starts at rank 10 is position 3.
    return qint64(order.rank(it) - order.rank(rangeBegin())) + 1;
}

// The reverse of visiblePosition. A position outside the view returns false and leaves the cursor
// where it is, though a pending edit has been posted by then.
bool DbfTable::gotoPosition(qint64 position)
{
    checkBrowseMode();
    if (position < 1)
        return false;
    quint32 recno = 0;
    if (filtering()) {
        const std::vector<quint32>& rows = filteredRows();
        if (position > qint64(rows.size()))
            return false;
        recno = rows[std::size_t(position - 1)];
    } else if (!m_tag) {
        if (position > qint64(m_file->liveCount()))
            return false;
        // The first record with that many live ones up to it is the live one sought.
        quint32 low = 1;
        quint32 high = m_file->recordCount();
        // With 5 records of which record 2 is deleted, the live counts are 1, 1, 2, 3, 4. For
        // position 2 the middle is 3 with count 2, so high becomes 3; then the middle is 2 with
        // count 1, so low becomes 3, and record 3 is the answer.
        while (low < high) {
            const quint32 middle = low + (high - low) / 2;
            if (qint64(m_file->liveUpTo(middle)) >= position)
                high = middle;
            else
                low = middle + 1;
        }
        recno = low;
    } else {
        const auto& order = m_tag->order();
        // A range that starts at rank 10 has its position 3 at rank 12; a rank at or past the
        // range's end is refused.
        const std::size_t at = order.rank(rangeBegin()) + std::size_t(position - 1);
        if (at >= order.rank(rangeEnd()))
            return false;
        const auto it = order.at(at);
        m_found = {m_tag, m_tag->version(), it};
        recno = *it;
    }
    placeOn(recno);
    m_eof = m_bof = false;
    scrolled();
    return true;
}

// The rows are collected anew when the file, the filter, the tag or a bound has changed. A change
// in outside data that the filter reads is not noticed here; setFilter or setFiltered must be
// called to make it count. The reference shows new contents after the next rebuild.
const std::vector<quint32>& DbfTable::filteredRows()
{
    FilteredRows& cached = m_filteredRows;
    if (cached.valid && cached.generation == m_file->generation() && cached.filterChanges == m_filterChanges
        && cached.tag == m_tag.get() && cached.low == m_low && cached.high == m_high)
        return cached.rows;
    // Collected apart from the cache, so a filter that throws halfway leaves the earlier result
    // whole.
    std::vector<quint32> rows;
    if (m_tag) {
        for (auto it = rangeBegin(), end = rangeEnd(); it != end; ++it)
            if (passes(*it))
                rows.push_back(*it);
    } else {
        for (quint32 recno = 1; recno <= m_file->recordCount(); ++recno)
            if (!m_file->isDeleted(recno) && passes(recno))
                rows.push_back(recno);
    }
    cached = {true, m_file->generation(), m_filterChanges, m_tag.get(), m_low, m_high, std::move(rows)};
    return cached.rows;
}

std::optional<quint32> DbfTable::visibleAfter()
{
    if (!m_tag)
        return physicalFrom(qint64(m_recno) + 1, 1);
    // The usual case of a walk: step on from the iterator without searching the tag.
    if (const auto at = keptPlace())
        return tagForward(std::next(*at));
    // Works even when the row has left the tag: the copied key and record number still mark the
    // gap it left, and the search goes on from there.
    return tagForward(m_tag->order().upper_bound(place()));
}

std::optional<quint32> DbfTable::visibleBefore()
{
    if (!m_tag)
        return physicalFrom(qint64(m_recno) - 1, -1);
    if (const auto at = keptPlace())
        return tagBackward(*at);
    // tagBackward reads the row before its start, so the cursor's own place is the right start and
    // the current row is not returned again.
    return tagBackward(m_tag->order().lower_bound(place()));
}

void DbfTable::first()
{
    checkBrowseMode();
    if (const auto r = firstVisible()) {
        placeOn(*r);
        // The flag does not mean there is no row: the cursor stands on the first one, and a
        // successful next clears it.
        m_bof = true;
        m_eof = false;
    } else {
        placeNowhere();
    }
    scrolled();
}

void DbfTable::last()
{
    checkBrowseMode();
    if (const auto r = lastVisible()) {
        placeOn(*r);
        m_bof = false;
        m_eof = true;
    } else {
        placeNowhere();
    }
    scrolled();
}

void DbfTable::next()
{
    checkBrowseMode();
    const auto r = m_recno != 0 ? visibleAfter() : std::nullopt;
    // At the last row the cursor stays put; only the flag rises and no scroll callback runs. A
    // loop that tests the flag after next therefore handles the last row once.
    if (!r) {
        m_eof = true;
        return;
    }
    placeOn(*r);
    m_eof = m_bof = false;
    scrolled();
}

void DbfTable::prior()
{
    checkBrowseMode();
    const auto r = m_recno != 0 ? visibleBefore() : std::nullopt;
    // As in next, the cursor keeps its row when there is none before it.
    if (!r) {
        m_bof = true;
        return;
    }
    placeOn(*r);
    m_eof = m_bof = false;
    scrolled();
}

// A bookmark is a record number. Neither filter nor range is asked, so this may land on a row that
// the view hides; a deleted or impossible number returns false.
bool DbfTable::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    if (bookmark < 1 || bookmark > qint64(m_file->recordCount()) || m_file->isDeleted(quint32(bookmark)))
        return false;
    placeOn(quint32(bookmark));
    m_eof = m_bof = false;
    scrolled();
    return true;
}

void DbfTable::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    // Two functions cannot be compared, so this count is what tells filteredRows that its rows are
    // out of date. The cursor itself does not move.
    ++m_filterChanges;
}

void DbfTable::setFiltered(bool on)
{
    m_filtered = on;
    ++m_filterChanges;
    // The row under the cursor may be hidden by the new setting, so the walk starts again.
    if (m_file)
        first();
}

// ---- editing -------------------------------------------------------------------------

void DbfTable::append()
{
    requireWritable();
    checkBrowseMode();
    // The record number is left alone, so cancel simply returns to the row the cursor stood on
    // before.
    m_editBuffer.assign(m_file->header().recordLength, ' ');
    m_state = State::Insert;
}

void DbfTable::edit()
{
    requireWritable();
    // An earlier edit is posted first, so the copy taken below comes from the file and not from a
    // stale edit buffer.
    checkBrowseMode();
    if (m_recno == 0)
        throw DbfError(DbfError::Kind::Misuse, m_file->path(), QStringLiteral("нет текущей записи для правки"));
    const char* current = currentRecord();
    m_editBuffer.assign(current, current + m_file->header().recordLength);
    m_state = State::Edit;
}

void DbfTable::post()
{
    requireOpen();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    quint32 recno = m_recno;
    const bool inserting = m_state == State::Insert;
    // Taken before placeOn overwrites it, to tell afterwards whether the edit moved the row within
    // the tag.
    const QByteArray keyBefore = m_placeKey;
    try {
        if (inserting)
            recno = m_file->append(m_editBuffer.data());
        else
            m_file->update(m_recno, m_editBuffer.data());
    } catch (const DbfError& e) {
        // An edit of a row that is gone can never be posted: it is dropped, not kept pending.
        if (e.kind() == DbfError::Kind::RowGone)
            m_state = State::Browse;
        // After other errors the state is still Edit or Insert, so the values are kept and the
        // caller may post again or cancel.
        throw;
    }
    // Must come before the callback: a callback that moves the cursor would otherwise post the
    // same row again.
    m_state = State::Browse;
    placeOn(recno);
    m_eof = m_bof = false;
    // True when a list shown to the user can no longer be patched in place: a row was added, its
    // key in the current tag changed, or the filter now hides it.
    m_postMovedRows = inserting || (m_tag && m_placeKey != keyBefore) || !passes(recno);
    if (m_afterPost)
        m_afterPost(*this);
}

void DbfTable::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
}

void DbfTable::remove()
{
    requireWritable();
    // A new row has not reached the file, so removing it only discards the edit buffer; the row
    // under the cursor is not deleted.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_recno == 0)
        throw DbfError(DbfError::Kind::Misuse, m_file->path(), QStringLiteral("нет текущей записи для удаления"));
    m_file->markDeleted(m_recno);
    // The cursor still holds the deleted row's number and key, and searches from there. In record
    // order, deleting 4 out of 3, 4, 5 lands on 5; deleting the last row lands on the one before
    // it.
    if (const auto after = visibleAfter()) {
        placeOn(*after);
        m_eof = m_bof = false;
    } else if (const auto before = visibleBefore()) {
        placeOn(*before);
        m_bof = false;
        m_eof = true;
    } else {
        placeNowhere();
    }
    scrolled();
}

// Runs the change under one write lock, so what it reads cannot grow old before it writes. An edit
// already pending is posted before the lock is taken.
void DbfTable::lockedUpdate(const std::function<void()>& change)
{
    checkBrowseMode();
    DbfFile::WriteLock lock(*m_file); // takes in what other programs wrote
    // Checked only after the lock is held, because taking it can bring in another program's
    // deletions. The change then starts on the first visible row, or on none.
    if (m_recno == 0 || m_recno > m_file->recordCount() || m_file->isDeleted(m_recno)) {
        if (const auto r = firstVisible()) {
            placeOn(*r);
            m_eof = m_bof = false;
        } else {
            placeNowhere();
        }
    }
    change();
    // Posts an edit that the change left open while the lock is still held.
    checkBrowseMode();
    lock.flush(); // a change that cannot be written is told here, not dropped on release
}

// ---- index tags and searches ---------------------------------------------------------

QStringList DbfTable::indexNames() const
{
    requireOpen();
    QStringList names;
    for (const auto& t : m_file->tags())
        names.append(t->name());
    return names;
}

void DbfTable::setIndexName(const QString& name)
{
    checkBrowseMode();
    // Looked up before anything is altered, so an unknown name throws and leaves the current order
    // and range in place. An empty name chooses record order.
    std::shared_ptr<DbfTag> chosen;
    if (!name.isEmpty()) {
        chosen = m_file->tag(name);
        if (!chosen)
            throw DbfError(DbfError::Kind::BadIndex, m_file->path(), QStringLiteral("нет индекса %1").arg(name));
    }
    m_tag = chosen;
    m_filteredRows = {}; // a tag made anew may take an old one's place in memory
    // The bounds are keys of the former tag and mean nothing under another.
    m_low.reset();
    m_high.reset();
    // Keeps the row where the new order holds it, and placeOn is repeated to take its key under
    // the new tag. Otherwise the cursor goes to the first visible row.
    if (m_recno != 0 && (!m_tag || m_tag->contains(m_recno)))
        placeOn(m_recno);
    else
        first();
}

QString DbfTable::indexName() const
{
    return m_tag && !m_tag->isDetached() ? m_tag->name() : QString();
}

const DbfKeyExpression* DbfTable::indexKey() const
{
    return m_tag && !m_tag->isDetached() ? &m_tag->expression() : nullptr;
}

void DbfTable::addIndex(const QString& name, const QString& expression)
{
    requireWritable();
    checkBrowseMode();
    // Asked before the tag is added: if the name is that of the current order, the cursor has to
    // change over to the new tag object instead of holding the old one.
    const bool current = m_tag && m_tag->name().compare(name, Qt::CaseInsensitive) == 0;
    const auto added = m_file->addTag(name, expression);
    if (current) {
        m_tag = added;
        m_filteredRows = {};
    }
}

// The order of the members matters: the lock is built on the file and, being declared last, is
// destroyed before the file pointer lets go.
struct DbfTable::WriteHold::Private {
    explicit Private(std::shared_ptr<DbfFile> held) : file(std::move(held)), lock(*file) {}
    std::shared_ptr<DbfFile> file; // the state outlives a table closed while it is held
    DbfFile::WriteLock lock;
};

DbfTable::WriteHold::WriteHold(DbfTable& table)
{
    table.requireWritable();
    d = std::make_unique<Private>(table.m_file);
}

DbfTable::WriteHold::~WriteHold() = default;

void DbfTable::WriteHold::flush()
{
    d->lock.flush();
}

void DbfTable::WriteHold::drop()
{
    d->lock.drop();
}

bool DbfTable::WriteHold::nearlyFull() const
{
    return d->lock.nearlyFull();
}

void DbfTable::deleteIndex(const QString& name)
{
    requireWritable();
    checkBrowseMode();
    m_file->removeTag(name);
    // The cursor keeps its row and goes on in record order. The bounds go with the tag whose keys
    // they were.
    if (m_tag && m_tag->isDetached()) {
        m_tag.reset();
        m_low.reset();
        m_high.reset();
    }
}

// A table that has no tags misses nothing. Only the last suffix is replaced, so "a.b.dbf" is
// expected to have "a.b.mdx" beside it, in any letter case.
bool DbfTable::indexFileMissing() const
{
    requireOpen();
    if (m_file->tags().empty())
        return false;
    const QFileInfo info(m_file->path());
    return findFile(info.absolutePath(), info.completeBaseName() + QStringLiteral(".mdx")).isEmpty();
}

void DbfTable::requireTag() const
{
    requireOpen();
    if (!m_tag || m_tag->isDetached())
        throw DbfError(DbfError::Kind::Misuse, m_file->path(), QStringLiteral("поиск по ключу без выбранного индекса"));
}

// Cut to the tag's key length, since the stored keys hold no bytes beyond it to compare with.
QByteArray DbfTable::searchKey(const QVariant& key) const
{
    return m_tag->expression().keyOf(key).left(m_tag->keyLength());
}

bool DbfTable::findKey(const QVariant& key)
{
    checkBrowseMode();
    requireTag();
    QByteArray exact = searchKey(key);
    // Padding makes the whole key count: with a key length of 6, "AB" becomes "AB" and four spaces
    // and does not match a row keyed "ABC".
    exact.append(QByteArray(m_tag->keyLength() - exact.size(), ' '));
    return findExact(exact);
}

// The first visible row whose key begins with the given one.
bool DbfTable::findExact(const QByteArray& exact)
{
    // A key below the range cannot be found, so it is refused without a walk; the upper bound is
    // watched by tagForward. On failure the cursor stays where it was.
    if (m_low && compareOverShorter(exact, *m_low) < 0)
        return false;
    const auto r = tagForward(m_tag->order().lower_bound(DbfTag::Prefix{exact}), &exact);
    if (!r)
        return false;
    placeOn(*r);
    m_eof = m_bof = false;
    scrolled();
    return true;
}

// Lands on the first visible row whose key is at or after the given one; when there is none it
// returns false and the cursor stays.
bool DbfTable::findNearest(const QVariant& key)
{
    checkBrowseMode();
    requireTag();
    return findNearestKey(searchKey(key));
}

bool DbfTable::findNearestKey(const QByteArray& wanted)
{
    auto start = m_tag->order().lower_bound(DbfTag::Prefix{wanted});
    // With a low bound of "M" and a search for "C", the walk starts at "M" instead of stepping
    // over each hidden row between them.
    if (m_low && start != m_tag->order().end() && m_tag->comparePrefix(*start, {*m_low}) < 0)
        start = m_tag->order().lower_bound(DbfTag::Prefix{*m_low});
    const auto r = tagForward(start);
    if (!r)
        return false;
    placeOn(*r);
    m_eof = m_bof = false;
    scrolled();
    return true;
}

void DbfTable::setRange(const QVariant& low, const QVariant& high)
{
    checkBrowseMode();
    requireTag();
    setRangeKeys(m_tag->expression().keyOf(low), m_tag->expression().keyOf(high));
}

// Takes the bounds as finished keys; its callers have already made sure of a tag. A range without
// visible rows leaves the cursor nowhere.
void DbfTable::setRangeKeys(const QByteArray& low, const QByteArray& high)
{
    m_low = low;
    m_high = high;
    first();
}

QByteArray DbfTable::keyOfValues(const QVariantList& values) const
{
    return m_tag->expression().keyOfValues(values, m_file->path());
}

// Unlike findKey, nothing is padded here: a key that comes out shorter than the tag's matches the
// first row that begins with it.
bool DbfTable::findValues(const QVariantList& values)
{
    checkBrowseMode();
    requireTag();
    return findExact(keyOfValues(values));
}

bool DbfTable::findNearestValues(const QVariantList& values)
{
    checkBrowseMode();
    requireTag();
    return findNearestKey(keyOfValues(values).left(m_tag->keyLength()));
}

void DbfTable::setRangeValues(const QVariantList& low, const QVariantList& high)
{
    checkBrowseMode();
    requireTag();
    const QByteArray lowKey = keyOfValues(low);
    // A range of one key, the common case, builds it once.
    QByteArray highKey = high == low ? lowKey : keyOfValues(high);
    // A short upper key must also admit the keys that continue it. With a length of 6, "AB" gets
    // four FF bytes, so "ABZZZZ" still falls within the range. A key already long enough gets
    // nothing.
    highKey.append(QByteArray(qMax(0, m_tag->keyLength() - int(highKey.size())), '\xFF'));
    setRangeKeys(lowKey, highKey);
}

void DbfTable::cancelRange()
{
    checkBrowseMode();
    m_low.reset();
    m_high.reset();
    // The row stays current when the range had one. After an empty range there is no row to keep,
    // so the cursor goes to the first.
    if (m_recno != 0) {
        placeOn(m_recno);
        m_eof = m_bof = false;
        scrolled();
    } else {
        first();
    }
}

// ---- whole-table operations ----------------------------------------------------------

void DbfTable::zap()
{
    requireWritable();
    requireOpen();
    // The pending edit is dropped, not posted: its row would be written only to be emptied away at
    // once.
    cancel();
    m_file->zap();
    placeNowhere();
    scrolled();
}

void DbfTable::pack()
{
    requireWritable();
    checkBrowseMode();
    if (!m_holdsExclusive)
        throw DbfError(DbfError::Kind::Locked, m_file->path(), QStringLiteral("упаковка требует монопольного доступа"));
    m_file->pack();
    // Packing closes the gaps of deleted records, so record numbers change; the old place and any
    // bookmarks taken earlier no longer name the same rows.
    first();
}

bool DbfTable::dropUncounted()
{
    checkBrowseMode();
    if (!m_holdsExclusive)
        throw DbfError(DbfError::Kind::Locked, m_file->path(), QStringLiteral("обрезка требует монопольного доступа"));
    return m_file->dropUncounted();
}

void DbfTable::create(const QString& folder, const QString& tableName, const QList<DbfField>& fields,
                      quint8 languageDriver)
{
    // A file whose name differs only in letter case is replaced under its own name, so no second
    // table appears beside it.
    const QString existing = findFile(folder, tableName);
    const QString path = existing.isEmpty()
        ? QDir(folder).filePath(QFileInfo(tableName).suffix().isEmpty() ? tableName + QStringLiteral(".dbf") : tableName)
        : existing;
    if (DbfFile::isOpen(path))
        throw DbfError(DbfError::Kind::Locked, path, QStringLiteral("таблица открыта и не может быть создана заново"));
    DbfHeader header = DbfHeader::forFields(fields, languageDriver, path);
    header.lastUpdate = today();
    QString error;
    // A header and the end mark already make a complete empty table. The atomic write keeps a
    // failure from leaving half of one.
    if (!writeFileAtomically(path, header.serialize() + DbfHeader::kEndOfData, &error))
        throw DbfError(DbfError::Kind::Io, path, QStringLiteral("файл не создаётся: ") + error);
}

// ---- bulk append -----------------------------------------------------------------------

struct DbfTable::BulkAppend::Private
{
    DbfTable& table;
    DbfFile::BulkAppend batch;
    std::vector<char> row;
    bool begun = false;

    // A row has no closing call of its own, so it is handed to the batch when the next one begins
    // or at commit. Without a begun row this does nothing.
    void finishRow()
    {
        if (begun)
            batch.add(row.data());
        begun = false;
    }
};

DbfTable::BulkAppend::BulkAppend(DbfTable& table)
{
    table.requireWritable();
    table.checkBrowseMode();
    d.reset(new Private{table, DbfFile::BulkAppend(*table.m_file), {}, false});
}

DbfTable::BulkAppend::~BulkAppend() = default;

void DbfTable::BulkAppend::newRow()
{
    d->finishRow();
    d->row.assign(d->table.m_file->header().recordLength, ' ');
    d->begun = true;
}

void DbfTable::BulkAppend::setValue(int index, const QVariant& value)
{
    // The row buffer is empty or belongs to a row already handed over until newRow is called.
    if (!d->begun)
        throw DbfError(DbfError::Kind::Misuse, d->table.filePath(), QStringLiteral("значение поля без начатой записи пакета"));
    d->table.writeField(index, value, d->row.data());
}

void DbfTable::BulkAppend::setValue(QStringView name, const QVariant& value)
{
    const int index = d->table.fieldIndex(name);
    if (index < 0)
        throw DbfError(DbfError::Kind::BadField, d->table.filePath(), QStringLiteral("нет поля %1").arg(name));
    setValue(index, value);
}

qint64 DbfTable::BulkAppend::rowCount() const
{
    // The row being filled is not in the batch yet: 3 pending rows and a begun one make 4.
    return qint64(d->batch.pending()) + (d->begun ? 1 : 0);
}

void DbfTable::BulkAppend::commit()
{
    // Without this the last row would be left out, as no later newRow comes to hand it over.
    d->finishRow();
    d->batch.commit();
}

quint32 DbfTable::takeInLostRecords(const QString& folder, const QString& tableName)
{
    const QString path = findFile(folder, tableName);
    if (path.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, QDir(folder).filePath(tableName),
                       QStringLiteral("файл таблицы не найден"));
    return DbfFile::takeInLostRecords(path);
}

bool DbfTable::copyFile(const QString& from, const QString& to)
{
    // Replacing a file that a cursor has open would leave that cursor working on other contents
    // than the disk holds.
    if (DbfFile::isOpen(to))
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Whole or not at all: a copy cut short by a full disk would be a damaged table.
    AtomicFile copy(to);
    bool copied = copy.open();
    while (copied && !source.atEnd()) {
        const QByteArray chunk = source.read(1024 * 1024);
        // An empty chunk before the end of the source is a failed read; it ends the loop, and the
        // copy is not committed.
        copied = !chunk.isEmpty() && copy.write(chunk);
    }
    if (!copied || !copy.commit())
        return false;
    // Neither a read-only template nor a read-only table it replaces gives a read-only table.
    QFile table(to);
    // The copy is already in place by now, so false from this line means only that the permissions
    // could not be set.
    return table.setPermissions(table.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

} // namespace vorn
