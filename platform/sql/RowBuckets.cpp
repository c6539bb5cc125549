#include "platform/sql/RowBuckets.h"

#include "platform/text/Codepage.h"

#include <QHashFunctions>
#include <algorithm>
#include <bit>
#include <cmath>

namespace vorn {
namespace {

quint64 wholeNumberHash(qint64 whole)
{
    return quint64(qHashBits(&whole, sizeof whole, 2));
}

std::optional<qint64> wholeOf(double x)
{
    constexpr double kExact = 9007199254740992.0; // 2^53
    if (std::trunc(x) == x && std::fabs(x) < kExact)
        return static_cast<qint64>(x);
    return std::nullopt;
}

quint64 numberHash(double x)
{
    if (const std::optional<qint64> whole = wholeOf(x))
        return wholeNumberHash(*whole);
    return quint64(qHashBits(&x, sizeof x, 3));
}

std::optional<double> numberOfText(QByteArrayView text)
{
    bool ok = false;
    const double x = text.toByteArray().trimmed().toDouble(&ok);
    return ok ? std::optional(x) : std::nullopt;
}

} // namespace

quint64 textKeyHash(QByteArrayView windows1251)
{
    return quint64(qHashBits(windows1251.data(), std::size_t(windows1251.size()), 1));
}

std::optional<quint64> numberKeyHashOfText(QByteArrayView text)
{
    const std::optional<double> x = numberOfText(text);
    return x ? std::optional(numberHash(*x)) : std::nullopt;
}

std::optional<qint64> wholeNumberOf(const SqlValue& value)
{
    switch (value.kind) {
    case SqlValue::Kind::Integer:
        return value.integer;
    case SqlValue::Kind::Real:
        return wholeOf(value.real);
    case SqlValue::Kind::Text:
        if (const std::optional<double> x = numberOfText(value.text))
            return wholeOf(*x);
        break;
    case SqlValue::Kind::Null:
        break;
    }
    return std::nullopt;
}

std::optional<quint64> numberKeyHash(const SqlValue& value)
{
    switch (value.kind) {
    case SqlValue::Kind::Integer:
        return wholeNumberHash(value.integer);
    case SqlValue::Kind::Real:
        return numberHash(value.real);
    case SqlValue::Kind::Text:
        return numberKeyHashOfText(value.text);
    case SqlValue::Kind::Null:
        break;
    }
    return std::nullopt;
}

std::optional<quint64> keyHash(FieldType type, const SqlValue& value)
{
    if (value.kind == SqlValue::Kind::Null)
        return std::nullopt;
    if (!comparedAsText(type))
        return numberKeyHash(value);
    if (value.isNumber())
        return textKeyHash(value.text); // as SQLite writes the number: ASCII alike in every page
    QByteArray bytes = encode(QString::fromUtf8(value.text), Codepage::Cp1251);
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return textKeyHash(bytes);
}

RowBuckets::RowBuckets(int rows)
{
    m_entries.reserve(std::size_t(std::max(rows, 0)));
}

void RowBuckets::seal()
{
    const std::size_t count = m_entries.size();
    m_shift = 64 - std::max(1, int(std::bit_width(count)));
    const std::size_t buckets = std::size_t(1) << (64 - m_shift);
    // Each bucket's count, then its end, then, filled from the back, its begin.
    m_buckets.assign(buckets + 1, Bucket{});
    for (const Entry& entry : m_entries)
        ++m_buckets[bucketOfHigh(entry.high)].begin;
    int end = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        end += m_buckets[b].begin;
        m_buckets[b].begin = end;
    }
    m_buckets[buckets].begin = int(count);
    m_rows.resize(count);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Bucket& bucket = m_buckets[bucketOfHigh(it->high)];
        m_rows[std::size_t(--bucket.begin)] = it->row;
        bucket.first = it->row;
    }
    m_entries = {};
}

} // namespace vorn
