#include "platform/sql/DbfLiveRows.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfKey.h"

#include <algorithm>

namespace vorn::dbfsql {
namespace {

// The key bytes of a text as a character tag orders it, trailing blanks cut; nothing when
// the text has bytes below the blank, which the tags order otherwise than SQL does.
std::optional<QByteArray> textKey(QByteArrayView utf8, int keyLength)
{
    QByteArray bytes = encode(QString::fromUtf8(utf8), Codepage::Cp1251);
    while (bytes.endsWith(' '))
        bytes.chop(1);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    return DbfKeyExpression::orderKeyOf(bytes.left(keyLength));
}

// The leading text a LIKE or GLOB pattern fixes, and the lowest and highest bytes it may
// take: LIKE folds the case of Latin letters.
std::pair<QByteArray, QByteArray> patternBounds(QByteArrayView pattern, bool like)
{
    const QByteArrayView wild = like ? QByteArrayView("%_") : QByteArrayView("*?[");
    qsizetype fixed = 0;
    while (fixed < pattern.size() && !wild.contains(pattern[fixed]))
        ++fixed;
    QByteArray low = pattern.first(fixed).toByteArray();
    QByteArray high = low;
    if (like) {
        low = low.toUpper();  // Latin letters alone: the rest of UTF-8 is left as it is
        high = high.toLower();
    }
    return {low, high};
}

template <class Operation>
auto guarded(Operation&& operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const DbfError& e) {
        throw datasetErrorOf(e);
    }
}

constexpr std::size_t kBlockBytes = 256 * 1024;
// Rows of a tag at most this far apart are read in one read: copying the records between
// them costs less than another read.
constexpr std::size_t kGapBytes = 4096;
// Rows found that a lookup does not keep are read one by one when they are at most this part
// of the table; more are read in a pass over it.
constexpr std::size_t kFewRowsPart = 8;
// Probes of a tag in one statement after which its rows are read from a lookup, when they fit.
constexpr int kProbesBeforeLookup = 1024;

} // namespace

// The tag each field has to itself alone (its key expression is the field's name), which
// live reads look rows up by: character fields and numbers.
std::vector<QString> tagsOfFields(const DbfFile& file)
{
    std::vector<QString> tags(std::size_t(file.fields().size()));
    for (const auto& tag : file.tags()) {
        const QString expression = tag->expression().text().trimmed();
        for (qsizetype i = 0; i < file.fields().size(); ++i) {
            const DbfField& field = file.fields().at(i);
            const bool fits = tag->expression().isNumeric() ? field.isNumeric() : field.type == 'C';
            if (fits && tags[std::size_t(i)].isEmpty() && field.name.compare(expression, Qt::CaseInsensitive) == 0)
                tags[std::size_t(i)] = tag->name();
        }
    }
    return tags;
}

DbfLiveRows::DbfLiveRows(std::shared_ptr<DbfFile> file, const QList<FieldDef>& fields,
                         const std::vector<QString>& tags, qint64 lookupBudget)
    : m_file(std::move(file))
    , m_fields(fields)
    , m_tags(tags)
    , m_lookupBudget(lookupBudget)
{
}

DbfLiveRows::~DbfLiveRows() = default;

void DbfLiveRows::find(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used, bool leads)
{
    guarded([&] {
        m_rows.clear();
        m_found = {};
        m_at = 0;
        m_recno = 0;
        m_count = m_file->recordCount();
        m_blockFirst = m_blockCount = 0;
        m_recordRead = false;
        m_reading = Reading::All;
        if (!lookUp(constraints, used, leads))
            step();
        else if (m_reading == Reading::Tagged)
            load();
    });
}

bool DbfLiveRows::atEnd() const
{
    switch (m_reading) {
    case Reading::All:
        return m_recno > m_count;
    case Reading::Tagged:
        return m_at >= m_rows.size();
    case Reading::LookedUp:
        break;
    }
    return m_at >= m_found.size();
}

void DbfLiveRows::next()
{
    guarded([&] {
        switch (m_reading) {
        case Reading::All:
            step();
            break;
        case Reading::Tagged:
            ++m_at;
            load();
            break;
        case Reading::LookedUp:
            ++m_at;
            m_recordRead = false;
            break;
        }
    });
}

qint64 DbfLiveRows::rowid() const
{
    switch (m_reading) {
    case Reading::All:
        return m_recno;
    case Reading::Tagged:
        return m_rows[m_at];
    case Reading::LookedUp:
        break;
    }
    return m_lookup->recno(m_found[m_at]);
}

SqlValue DbfLiveRows::value(int column)
{
    if (m_reading == Reading::LookedUp) {
        const int row = m_found[m_at];
        if (m_lookup->keeps(column)) {
            return sqlValueOf(m_file->fields().at(column), m_fields.at(column).type, m_lookup->stored(row, column),
                              m_file->codepage(), m_text);
        }
        if (!m_recordRead) {
            const quint32 recno = m_lookup->recno(row);
            guarded([&] { readBlock(recno, recno); });
            m_record = blockRecord(recno);
            m_recordRead = true;
        }
    }
    const DbfField& field = m_file->fields().at(column);
    return sqlValueOf(field, m_fields.at(column).type, QByteArrayView(m_record + field.offset, field.width),
                      m_file->codepage(), m_text);
}

// The next live record of a reading of them all.
void DbfLiveRows::step()
{
    for (++m_recno; m_recno <= m_count; ++m_recno) {
        if (!inBlock(m_recno))
            readBlock(m_recno, qMin(m_count, m_recno + recordsIn(kBlockBytes) - 1));
        m_record = blockRecord(m_recno);
        if (m_record[0] != '*')
            return;
    }
}

// The record of the current row of a tag's rows. The rows are in record order: those that
// follow it closely are read with it, in one read.
void DbfLiveRows::load()
{
    if (m_at >= m_rows.size())
        return;
    const quint32 recno = m_rows[m_at];
    if (!inBlock(recno)) {
        const quint32 most = recordsIn(kBlockBytes);
        const quint32 gap = recordsIn(kGapBytes);
        quint32 last = recno;
        for (std::size_t i = m_at + 1; i < m_rows.size() && m_rows[i] - recno < most && m_rows[i] - last <= gap; ++i)
            last = m_rows[i];
        readBlock(recno, last);
    }
    m_record = blockRecord(recno);
}

// How many records a read of about `bytes` takes, one at least.
quint32 DbfLiveRows::recordsIn(std::size_t bytes) const
{
    return quint32(qMax<std::size_t>(1, bytes / m_file->header().recordLength));
}

bool DbfLiveRows::inBlock(quint32 recno) const
{
    return recno >= m_blockFirst && recno < m_blockFirst + m_blockCount;
}

// The records first..last, in one read.
void DbfLiveRows::readBlock(quint32 first, quint32 last)
{
    m_blockFirst = first;
    m_blockCount = last - first + 1;
    m_block.resize(std::size_t(m_blockCount) * m_file->header().recordLength);
    m_file->readRecords(m_blockFirst, m_blockCount, m_block.data());
}

const char* DbfLiveRows::blockRecord(quint32 recno) const
{
    return m_block.data() + std::size_t(recno - m_blockFirst) * m_file->header().recordLength;
}

// The rows the constraints narrow to, best first: a tag's for an equality (the lookup's once
// the statement has probed the tag often), a lookup's for an equality on a field without one
// (unless the rows are found once: the pass that would build the lookup finds them as fast,
// and keeps nothing), a tag's for a range; false when none narrows them.
bool DbfLiveRows::lookUp(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used, bool leads)
{
    // A join that probes a tag again and again reads the rows it finds one by one: once it
    // has probed enough, a lookup that keeps their fields reads them all in one pass.
    if (m_tagProbes == kProbesBeforeLookup && !m_lookup) // the plan is the cursor's: asked once
        m_lookupFits = TransientLookup::wouldKeepAll(*m_file, m_fields, equalityColumns(constraints), used,
                                                     m_lookupBudget);
    if (m_lookup || (m_tagProbes >= kProbesBeforeLookup && m_lookupFits)) {
        if (lookUpWithoutTags(constraints, used))
            return true;
    }
    for (const SqlConstraint& c : constraints) {
        if (c.op != SqlConstraint::Op::Eq || tagOf(c.column) == nullptr)
            continue;
        if (c.value.kind == SqlValue::Kind::Null) {
            m_reading = Reading::Tagged; // equal to nothing
            return true;
        }
        if (const auto bounds = equalityBounds(c)) {
            take(c.column, *bounds);
            ++m_tagProbes;
            return true;
        }
    }
    if (!leads && lookUpWithoutTags(constraints, used))
        return true;
    for (const SqlConstraint& c : constraints) {
        if (c.op == SqlConstraint::Op::Eq || tagOf(c.column) == nullptr)
            continue;
        std::optional<Bounds> bounds = rangeBounds(c);
        if (!bounds)
            continue;
        for (const SqlConstraint& other : constraints) // the other ends of the same field
            if (&other != &c && other.column == c.column && other.op != SqlConstraint::Op::Eq)
                if (const auto more = rangeBounds(other))
                    bounds = Bounds{std::max(bounds->from, more->from), std::min(bounds->to, more->to)};
        take(c.column, *bounds);
        return true;
    }
    return false;
}

// The rows of the equality that finds fewest, from the lookup of the statement; false when
// there is no equality, or when the rows found are a large part of a table whose rows the
// lookup does not keep (a pass over the file reads them faster than one by one).
bool DbfLiveRows::lookUpWithoutTags(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used)
{
    const std::vector<int> keys = equalityColumns(constraints);
    if (keys.empty())
        return false;
    if (!m_lookup)
        m_lookup = std::make_unique<TransientLookup>(*m_file, m_fields, keys, used, m_lookupBudget);
    std::optional<std::span<const int>> fewest;
    for (const SqlConstraint& c : constraints) {
        if (c.op != SqlConstraint::Op::Eq)
            continue;
        const std::span<const int> rows = m_lookup->rowsMatching(c.column, c.value, m_gathered);
        if (!fewest || rows.size() < fewest->size()) {
            fewest = rows;
            if (rows.data() == m_gathered.data())
                std::swap(m_gathered, m_merged); // the rows stay where they are
            if (rows.empty())
                break;
        }
    }
    if (!m_lookup->keepsAll() && fewest->size() > std::size_t(m_lookup->rowCount()) / kFewRowsPart)
        return false;
    m_found = *fewest;
    if (!m_found.empty())
        m_lookup->prefetch(m_found.front());
    m_reading = Reading::LookedUp;
    return true;
}

std::vector<int> DbfLiveRows::equalityColumns(const std::vector<SqlConstraint>& constraints)
{
    std::vector<int> columns;
    for (const SqlConstraint& c : constraints)
        if (c.op == SqlConstraint::Op::Eq && std::find(columns.begin(), columns.end(), c.column) == columns.end())
            columns.push_back(c.column);
    return columns;
}

DbfTag* DbfLiveRows::tagOf(int column) const
{
    const QString& name = m_tags.at(std::size_t(column));
    return name.isEmpty() ? nullptr : m_file->tag(name).get();
}

std::optional<DbfLiveRows::Bounds> DbfLiveRows::equalityBounds(const SqlConstraint& c) const
{
    const DbfTag& tag = *tagOf(c.column);
    const auto& order = tag.order();
    if (tag.expression().isNumeric()) {
        if (!c.value.isNumber())
            return std::nullopt;
        const QByteArray key = DbfKeyExpression::numberKey(c.value.kind == SqlValue::Kind::Real ? c.value.real
                                                                                            : double(c.value.integer));
        return Bounds{order.rank(order.lower_bound(DbfTag::Prefix{key})), order.rank(order.upper_bound(DbfTag::Prefix{key}))};
    }
    if (c.value.kind != SqlValue::Kind::Text)
        return std::nullopt; // a number against text: SQLite also compares it by value
    QByteArray bytes = DbfKeyExpression::orderKeyOf(encode(QString::fromUtf8(c.value.text), Codepage::Cp1251));
    while (bytes.endsWith(' '))
        bytes.chop(1);
    if (bytes.size() > tag.keyLength())
        return Bounds{}; // the field cannot hold it
    // Stored fields are padded with blanks or, by some programs, with zero bytes.
    const QByteArray low = bytes + QByteArray(tag.keyLength() - bytes.size(), '\0');
    const QByteArray high = bytes + QByteArray(tag.keyLength() - bytes.size(), ' ');
    return Bounds{order.rank(order.lower_bound(DbfTag::Prefix{low})), order.rank(order.upper_bound(DbfTag::Prefix{high}))};
}


std::optional<DbfLiveRows::Bounds> DbfLiveRows::rangeBounds(const SqlConstraint& c) const
{
    const DbfTag& tag = *tagOf(c.column);
    if (tag.expression().isNumeric() || c.value.kind != SqlValue::Kind::Text)
        return std::nullopt;
    const auto& order = tag.order();
    const auto lowFrom = [&](QByteArrayView text) -> std::optional<std::size_t> {
        const auto key = textKey(text, tag.keyLength());
        return key ? std::optional(order.rank(order.lower_bound(DbfTag::Prefix{*key}))) : std::nullopt;
    };
    const auto highTo = [&](QByteArrayView text) -> std::optional<std::size_t> {
        const auto key = textKey(text, tag.keyLength());
        return key ? std::optional(order.rank(order.upper_bound(DbfTag::Prefix{*key}))) : std::nullopt;
    };
    std::optional<std::size_t> from = 0;
    std::optional<std::size_t> to = order.size();
    switch (c.op) {
    case SqlConstraint::Op::Gt:
    case SqlConstraint::Op::Ge:
        from = lowFrom(c.value.text);
        break;
    case SqlConstraint::Op::Lt:
    case SqlConstraint::Op::Le:
        to = highTo(c.value.text);
        break;
    case SqlConstraint::Op::Like:
    case SqlConstraint::Op::Glob: {
        const auto [low, high] = patternBounds(c.value.text, c.op == SqlConstraint::Op::Like);
        from = lowFrom(low);
        to = highTo(high);
        break;
    }
    case SqlConstraint::Op::Eq:
    case SqlConstraint::Op::In: // never handed over
        break;
    }
    if (!from || !to)
        return std::nullopt;
    return Bounds{*from, *to};
}


void DbfLiveRows::take(int column, const Bounds& bounds)
{
    const auto& order = tagOf(column)->order();
    auto it = order.at(bounds.from);
    for (std::size_t position = bounds.from; position < bounds.to && it != order.end(); ++position, ++it)
        m_rows.push_back(*it);
    std::sort(m_rows.begin(), m_rows.end());
    m_reading = Reading::Tagged;
}

} // namespace vorn::dbfsql
