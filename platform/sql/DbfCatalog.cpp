#include "platform/sql/DbfCatalog.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfValues.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace vorn {
namespace {

// UTF-8 of every byte of a code page, so that stored text converts without a QString.
class Utf8Table {
public:
    // The most bytes one stored byte takes in UTF-8, and the room a text of `size` stored
    // bytes needs to be written: each byte's sequence is stored as four bytes at once.
    static constexpr qsizetype kMaxBytes = 3;
    static constexpr qsizetype room(qsizetype size) { return size * kMaxBytes + 1; }

    explicit Utf8Table(Codepage page)
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QByteArray utf8 = decode(QByteArrayView(&byte, 1), page).toUtf8();
            Q_ASSERT(utf8.size() <= kMaxBytes); // single-byte pages stay in the BMP
            Sequence& s = m_sequences[std::size_t(b)];
            s.length = static_cast<quint8>(std::min(utf8.size(), kMaxBytes));
            std::copy_n(utf8.constData(), s.length, s.bytes);
        }
    }

    // Writes the UTF-8 of the stored bytes at `out`, which has room(stored.size()) bytes;
    // returns how many it wrote.
    qsizetype write(QByteArrayView stored, char* out) const
    {
        char* to = out;
        for (const char c : stored) {
            const Sequence& s = m_sequences[static_cast<unsigned char>(c)];
            std::memcpy(to, s.bytes, sizeof s.bytes);
            to += s.length;
        }
        return to - out;
    }

    void assign(QByteArrayView stored, QByteArray& out) const
    {
        out.resize(room(stored.size()));
        out.resize(write(stored, out.data()));
    }

    static const Utf8Table& of(Codepage page)
    {
        static const Utf8Table cp1251(Codepage::Cp1251);
        static const Utf8Table cp866(Codepage::Cp866);
        return page == Codepage::Cp866 ? cp866 : cp1251;
    }

private:
    struct Sequence {
        char bytes[kMaxBytes + 1] = {};
        quint8 length = 0;
    };
    std::array<Sequence, 256> m_sequences;
};

QByteArrayView trimmedRight(QByteArrayView bytes)
{
    // Fields are mostly padding: eight blanks are passed over at a time.
    static constexpr char kBlanks[] = "        ";
    qsizetype to = bytes.size();
    while (to >= 8 && std::memcmp(bytes.data() + to - 8, kBlanks, 8) == 0)
        to -= 8;
    while (to > 0 && (bytes[to - 1] == ' ' || bytes[to - 1] == '\0'))
        --to;
    return bytes.first(to);
}

// One field of a stored record as SQL reads it; a text is written into `text`.
SqlValue sqlValueOf(const DbfField& field, FieldType type, QByteArrayView stored, Codepage page, QByteArray& text)
{
    switch (type) {
    case FieldType::String:
        Utf8Table::of(page).assign(trimmedRight(stored), text);
        return {SqlValue::Kind::Text, 0, 0, text};
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Logical: {
        const QVariant v = dbfvalue::read(field, stored, page, true);
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::Double)
            return {SqlValue::Kind::Real, 0, v.toDouble(), {}};
        return {SqlValue::Kind::Integer, v.toLongLong(), 0, {}};
    }
    case FieldType::Date: {
        const QDate date = dbfvalue::read(field, stored, page, true).toDate();
        if (!date.isValid())
            return {};
        text.resize(10);
        const auto put = [&text](int at, int value, int digits) {
            for (int i = digits - 1; i >= 0; --i, value /= 10)
                text[at + i] = static_cast<char>('0' + value % 10);
        };
        put(0, date.year(), 4);
        text[4] = '-';
        put(5, date.month(), 2);
        text[7] = '-';
        put(8, date.day(), 2);
        return {SqlValue::Kind::Text, 0, 0, text};
    }
    case FieldType::Memo:
        break;
    }
    return {};
}

void addTo(TableSnapshot::ColumnFill& fill, const SqlValue& value)
{
    switch (value.kind) {
    case SqlValue::Kind::Null:
        fill.addNull();
        break;
    case SqlValue::Kind::Integer:
        fill.addInteger(value.integer);
        break;
    case SqlValue::Kind::Real:
        fill.addReal(value.real);
        break;
    case SqlValue::Kind::Text:
        fill.addText(value.text);
        break;
    }
}

// The live records of a table at one moment, as stored, one after another.
struct StoredRecords {
    std::vector<char> bytes;
    quint32 length = 0;
    int count = 0;

    QByteArrayView field(int row, const DbfField& f) const
    {
        return QByteArrayView(bytes.data() + std::size_t(row) * length + f.offset, f.width);
    }
};

// All the records in one read, the deleted ones dropped.
StoredRecords liveRecordsOf(const DbfFile& file)
{
    StoredRecords records;
    records.length = file.header().recordLength;
    const quint32 total = file.recordCount();
    records.bytes.resize(std::size_t(total) * records.length);
    if (total > 0)
        file.readRecords(1, total, records.bytes.data());
    std::size_t kept = 0;
    for (quint32 i = 0; i < total; ++i) {
        const char* record = records.bytes.data() + std::size_t(i) * records.length;
        if (record[0] == '*')
            continue;
        if (kept != i)
            std::copy_n(record, records.length, records.bytes.data() + kept * records.length);
        ++kept;
    }
    records.bytes.resize(kept * records.length);
    records.bytes.shrink_to_fit();
    records.count = static_cast<int>(kept);
    return records;
}

// One column of the records as SQL reads it.
void readColumn(const StoredRecords& records, const DbfField& field, FieldType type, Codepage page,
                TableSnapshot::ColumnFill& fill)
{
    if (type == FieldType::String) {
        // The text goes straight into the snapshot.
        const Utf8Table& utf8 = Utf8Table::of(page);
        for (int row = 0; row < records.count; ++row) {
            const QByteArrayView stored = trimmedRight(records.field(row, field));
            char* to = fill.beginText(Utf8Table::room(stored.size()));
            fill.endText(utf8.write(stored, to));
        }
        return;
    }
    QByteArray text;
    for (int row = 0; row < records.count; ++row)
        addTo(fill, sqlValueOf(field, type, records.field(row, field), page, text));
}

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

// The key bytes of a text as a character tag orders it, trailing blanks cut; nothing when
// the text has bytes below the blank, which the tags order otherwise than SQL does.
std::optional<QByteArray> textKey(QByteArrayView utf8, int keyLength)
{
    QByteArray bytes = encode(QString::fromUtf8(utf8), Codepage::Cp1251);
    while (bytes.endsWith(' '))
        bytes.chop(1);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    return bytes.left(keyLength);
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

// The rows of a large table as a statement reads them: looked up in a tag, or all of them.
// Records are read straight from the file (a block at a time for all of them), past the
// table's cache, which they would only crowd. The fields and tags are the source's, which
// outlives its cursors.
class DbfLiveRows : public SqlLiveRows {
public:
    DbfLiveRows(std::shared_ptr<DbfFile> file, const QList<FieldDef>& fields, const std::vector<QString>& tags)
        : m_file(std::move(file)), m_fields(fields), m_tags(tags)
    {
    }

    void find(const std::vector<SqlConstraint>& constraints) override
    {
        guarded([&] {
            m_rows.clear();
            m_at = 0;
            m_all = !lookUp(constraints);
            m_recno = 0;
            m_count = m_file->recordCount();
            m_blockFirst = m_blockCount = 0;
            if (m_all)
                step();
            else
                load();
        });
    }

    bool atEnd() const override { return m_all ? m_recno > m_count : m_at >= m_rows.size(); }

    void next() override
    {
        guarded([&] {
            if (m_all) {
                step();
            } else {
                ++m_at;
                load();
            }
        });
    }

    qint64 rowid() const override { return m_all ? m_recno : m_rows[m_at]; }

    SqlValue value(int column) override
    {
        const DbfField& field = m_file->fields().at(column);
        return sqlValueOf(field, m_fields.at(column).type, QByteArrayView(m_record + field.offset, field.width),
                          m_file->codepage(), m_text);
    }

private:
    template <class Operation>
    static auto guarded(Operation&& operation) -> decltype(operation())
    {
        try {
            return operation();
        } catch (const DbfError& e) {
            throw datasetErrorOf(e);
        }
    }

    // The next live record of a reading of them all.
    void step()
    {
        const quint32 length = m_file->header().recordLength;
        for (++m_recno; m_recno <= m_count; ++m_recno) {
            if (m_recno >= m_blockFirst + m_blockCount) {
                m_blockFirst = m_recno;
                m_blockCount = qMin<quint32>(quint32(qMax<std::size_t>(1, kBlockBytes / length)), m_count - m_recno + 1);
                m_block.resize(std::size_t(m_blockCount) * length);
                m_file->readRecords(m_blockFirst, m_blockCount, m_block.data());
            }
            m_record = m_block.data() + std::size_t(m_recno - m_blockFirst) * length;
            if (m_record[0] != '*')
                return;
        }
    }

    // The record of the current row of a lookup.
    void load()
    {
        if (m_at >= m_rows.size())
            return;
        m_block.resize(m_file->header().recordLength);
        m_file->readRecords(m_rows[m_at], 1, m_block.data());
        m_record = m_block.data();
    }

    // Rows of a tag for the constraints it narrows, equality first; false when none does.
    bool lookUp(const std::vector<SqlConstraint>& constraints)
    {
        for (const SqlConstraint& c : constraints) {
            if (c.op != SqlConstraint::Op::Eq || tagOf(c.column) == nullptr)
                continue;
            if (c.value.kind == SqlValue::Kind::Null)
                return true; // equal to nothing
            if (const auto bounds = equalityBounds(c))
                return take(c.column, *bounds);
        }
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
            return take(c.column, *bounds);
        }
        return false;
    }

    // Positions in a tag's order: the rows from..to-1.
    struct Bounds {
        std::size_t from = 0;
        std::size_t to = 0;
    };

    DbfTag* tagOf(int column) const
    {
        const QString& name = m_tags.at(std::size_t(column));
        return name.isEmpty() ? nullptr : m_file->tag(name).get();
    }

    std::optional<Bounds> equalityBounds(const SqlConstraint& c) const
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
        QByteArray bytes = encode(QString::fromUtf8(c.value.text), Codepage::Cp1251);
        while (bytes.endsWith(' '))
            bytes.chop(1);
        if (bytes.size() > tag.keyLength())
            return Bounds{}; // the field cannot hold it
        // Stored fields are padded with blanks or, by some programs, with zero bytes.
        const QByteArray low = bytes + QByteArray(tag.keyLength() - bytes.size(), '\0');
        const QByteArray high = bytes + QByteArray(tag.keyLength() - bytes.size(), ' ');
        return Bounds{order.rank(order.lower_bound(DbfTag::Prefix{low})), order.rank(order.upper_bound(DbfTag::Prefix{high}))};
    }

    std::optional<Bounds> rangeBounds(const SqlConstraint& c) const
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
            break;
        }
        if (!from || !to)
            return std::nullopt;
        return Bounds{*from, *to};
    }

    bool take(int column, const Bounds& bounds)
    {
        const auto& order = tagOf(column)->order();
        auto it = order.at(bounds.from);
        for (std::size_t position = bounds.from; position < bounds.to && it != order.end(); ++position, ++it)
            m_rows.push_back(*it);
        std::sort(m_rows.begin(), m_rows.end());
        return true;
    }

    static constexpr std::size_t kBlockBytes = 256 * 1024;

    std::shared_ptr<DbfFile> m_file;
    const QList<FieldDef>& m_fields;
    const std::vector<QString>& m_tags; // by field: the tag of that field alone
    QByteArray m_text;
    bool m_all = true;
    quint32 m_recno = 0;
    quint32 m_count = 0;
    std::vector<quint32> m_rows;
    std::size_t m_at = 0;
    std::vector<char> m_block; // records read from the file
    quint32 m_blockFirst = 0;
    quint32 m_blockCount = 0;
    const char* m_record = nullptr; // the current row's
};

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
    DbfSource(const QString& folder, const QString& name, qint64 snapshotLimit)
        : m_snapshotLimit(snapshotLimit)
    {
        m_table.open(folder, name);
        m_table.setBlankAsNull(true);
        m_path = QFileInfo(m_table.filePath()).canonicalFilePath();
        m_file = DbfFile::acquire(m_path, false, false);
        for (const DbfField& field : m_table.fields())
            m_fields << fieldDefOf(field);
        m_tags = tagsOfFields(*m_file);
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
        return qint64(m_file->recordCount()) * m_file->header().recordLength > m_snapshotLimit;
    }

    std::unique_ptr<SqlLiveRows> liveRows() override
    {
        try {
            follow();
        } catch (const DbfError& e) {
            throw datasetErrorOf(e);
        }
        return std::make_unique<DbfLiveRows>(m_file, m_fields, m_tags);
    }

    bool narrows(int column, SqlConstraint::Op op) const override
    {
        const QString& name = m_tags.at(std::size_t(column));
        if (name.isEmpty())
            return false;
        // Only a character tag orders as SQL compares texts.
        return op == SqlConstraint::Op::Eq || m_fields.at(column).type == FieldType::String;
    }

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
            m_file->reload(seen && entry.stamp.generation == m_file->generation());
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
        } else if (entry.snapshot && entry.stamp.file.lock() == m_file && entry.stamp.generation == m_file->generation()) {
            return entry.snapshot;
        }
        entry.stamp = Stamp{m_file, m_file->generation(), onDisk};
        entry.snapshot = read();
        return entry.snapshot;
    }

    // The records are read now; their fields are converted when a statement reads them.
    std::shared_ptr<const TableSnapshot> read()
    {
        auto records = std::make_shared<const StoredRecords>(liveRecordsOf(*m_file));
        auto reader = [records, fields = m_file->fields(), types = m_fields, page = m_file->codepage(),
                       path = m_path](int column, TableSnapshot::ColumnFill& fill) {
            try {
                readColumn(*records, fields.at(column), types.at(column).type, page, fill);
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
};

} // namespace

DbfCatalog::DbfCatalog(QString folder, qint64 snapshotLimit)
    : m_folder(std::move(folder))
    , m_snapshotLimit(snapshotLimit)
{
}

std::unique_ptr<SqlTableSource> DbfCatalog::open(const QString& name)
{
    // A name reaches no file outside the folder.
    if (name.contains(u'/') || name.contains(u'\\') || DbfTable::findFile(m_folder, name).isEmpty())
        return nullptr;
    try {
        return std::make_unique<DbfSource>(m_folder, name, m_snapshotLimit);
    } catch (const DbfError& e) {
        throw datasetErrorOf(e);
    }
}

QString DbfCatalog::location() const
{
    return QDir::toNativeSeparators(m_folder);
}

} // namespace vorn
