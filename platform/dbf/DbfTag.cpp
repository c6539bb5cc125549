#include "platform/dbf/DbfTag.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <array>

namespace vorn {

DbfTag::DbfTag(QString name, DbfKeyExpression expression)
    : m_name(std::move(name)),
      m_expression(std::move(expression)),
      m_keyLength(m_expression.length()),
      m_order(Less{this})
{
}

void DbfTag::clear()
{
    m_order.clear();
    m_keys.clear();
    m_keys.shrink_to_fit();
    ++m_version;
}

void DbfTag::storeKey(quint32 recno, const char* record)
{
    const std::size_t needed = std::size_t(recno + 1) * m_keyLength;
    if (m_keys.size() < needed)
        m_keys.resize(std::max(needed, m_keys.size() * 3 / 2), ' ');
    m_expression.build(record, m_keys.data() + std::size_t(recno) * m_keyLength);
}

void DbfTag::insert(quint32 recno, const char* record)
{
    storeKey(recno, record);
    m_order.insert(recno);
    ++m_version;
}

namespace {

// A record number with eight bytes of its key, compared as a number as memcmp compares them.
struct KeyPart
{
    quint64 bytes;
    quint32 recno;
};
using KeyParts = std::vector<KeyPart, LargeBufferAllocator<KeyPart>>;

quint64 firstBytes(const char* key, std::size_t keyLength)
{
    std::array<uchar, sizeof(quint64)> part {};
    std::memcpy(part.data(), key, std::min(part.size(), keyLength));
    return qFromBigEndian<quint64>(part.data());
}

} // namespace

void DbfTag::sortByKey(std::vector<quint32>& recnos) const
{
    const std::size_t length = std::size_t(m_keyLength);
    KeyParts parts;
    parts.reserve(recnos.size());
    for (const quint32 recno : recnos)
        parts.push_back({firstBytes(keyOf(recno), length), recno});
    // First on the first eight bytes, held beside the numbers, then each run of keys that
    // begin alike on the rest: the keys of a run are read together, not from all over the
    // buffer at every comparison. Equal keys end in record order.
    std::sort(parts.begin(), parts.end(), [](const KeyPart& a, const KeyPart& b) {
        return a.bytes < b.bytes || (a.bytes == b.bytes && a.recno < b.recno);
    });
    const std::size_t rest = length - std::min(length, sizeof(quint64));
    for (auto run = parts.begin(); rest > 0 && run != parts.end();) {
        const auto end = std::find_if(run + 1, parts.end(), [&](const KeyPart& p) { return p.bytes != run->bytes; });
        if (end - run > 1)
            std::sort(run, end, [&](const KeyPart& a, const KeyPart& b) {
                const int c = std::memcmp(keyOf(a.recno) + sizeof(quint64), keyOf(b.recno) + sizeof(quint64), rest);
                return c < 0 || (c == 0 && a.recno < b.recno);
            });
        run = end;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        recnos[i] = parts[i].recno;
}

void DbfTag::insertStored(std::vector<quint32> recnos)
{
    sortByKey(recnos);
    m_order.insertSorted(recnos);
    ++m_version;
}

void DbfTag::remove(quint32 recno)
{
    if (std::size_t(recno + 1) * m_keyLength <= m_keys.size() && m_order.erase(recno))
        ++m_version;
}

void DbfTag::update(quint32 recno, const char* record)
{
    QVarLengthArray<char, 256> key(m_keyLength);
    m_expression.build(record, key.data());
    const bool present = contains(recno);
    if (present && std::memcmp(key.data(), keyOf(recno), m_keyLength) == 0)
        return;
    if (present)
        remove(recno);
    insert(recno, record);
}

DbfTag::Iterator DbfTag::find(quint32 recno) const
{
    return std::size_t(recno + 1) * m_keyLength <= m_keys.size() ? m_order.find(recno) : m_order.end();
}

} // namespace vorn
