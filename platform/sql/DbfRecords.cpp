#include "platform/sql/DbfRecords.h"

#include "platform/dbf/DbfValues.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cstring>

namespace vorn::dbfsql {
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

} // namespace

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
    case FieldType::Float: {
        const auto number = dbfvalue::readNumber(field, stored);
        if (!number)
            return {};
        if (const auto* whole = std::get_if<qint64>(&*number))
            return {SqlValue::Kind::Integer, *whole, 0, {}};
        return {SqlValue::Kind::Real, 0, std::get<double>(*number), {}};
    }
    case FieldType::Logical: {
        const auto logical = dbfvalue::readLogical(stored);
        if (!logical)
            return {};
        return {SqlValue::Kind::Integer, *logical ? 1 : 0, 0, {}};
    }
    case FieldType::Date: {
        const QDate date = dbfvalue::readDate(stored);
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

// One cell of the records as SQL reads it.
void readCell(const StoredRecords& records, int row, const DbfField& field, FieldType type, Codepage page,
              TableSnapshot::CellFill& fill)
{
    const QByteArrayView stored = records.field(row, field);
    if (type == FieldType::String) {
        // The text goes straight into the snapshot.
        const QByteArrayView text = trimmedRight(stored);
        char* to = fill.beginText(Utf8Table::room(text.size()));
        fill.endText(Utf8Table::of(page).write(text, to));
        return;
    }
    QByteArray text;
    fill.set(sqlValueOf(field, type, stored, page, text));
}

} // namespace vorn::dbfsql
