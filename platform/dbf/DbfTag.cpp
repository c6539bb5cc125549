#include "platform/dbf/DbfTag.h"

#include "platform/dbf/DbfParallel.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <array>

namespace vorn {

using dbfparallel::inParallel;

namespace {

// Records below this many a tag sorts on one thread; above, in parts of at least this many.
constexpr std::size_t kPartRecords = 65536;

std::size_t partsFor(std::size_t records)
{
    return dbfparallel::partsFor(records, kPartRecords);
}

} // namespace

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
    m_present.clear();
    m_keys.clear();
    m_keys.shrink_to_fit();
    ++m_version;
}

bool DbfTag::takeOrder(quint32 recordCount)
{
    std::vector<bool> present(std::size_t(recordCount) + 1, false);
    bool valid = true;
    m_order.forEachRun([&](const quint32* entries, std::size_t count) {
        for (std::size_t i = 0; valid && i < count; ++i) {
            const quint32 recno = entries[i];
            valid = recno >= 1 && recno <= recordCount && !present[recno];
            if (valid)
                present[recno] = true;
        }
    });
    if (!valid)
        return false;
    m_present = std::move(present);
    m_built = true;
    ++m_version;
    return true;
}

void DbfTag::storeKey(quint32 recno, const char* record)
{
    const std::size_t needed = std::size_t(recno + 1) * m_keyLength;
    if (m_keys.size() < needed)
        m_keys.resize(needed, ' ');
    m_expression.build(record, m_keys.data() + std::size_t(recno) * m_keyLength);
}

void DbfTag::insert(quint32 recno, const char* record)
{
    storeKey(recno, record);
    m_order.insert(recno);
    setPresent(recno, true);
    ++m_version;
}

void DbfTag::setPresent(quint32 recno, bool present)
{
    if (recno >= m_present.size())
        m_present.resize(std::max(std::size_t(recno) + 1, m_present.size() * 3 / 2), false);
    m_present[recno] = present;
}

namespace {

// A record number with the first sixteen bytes of its key, compared as numbers as memcmp
// compares them: most keys differ within them, and a comparison then reads no key.
struct KeyPart
{
    quint64 high;
    quint64 low;
    quint32 recno;

    bool samePrefix(const KeyPart& other) const { return high == other.high && low == other.low; }
    bool prefixBefore(const KeyPart& other) const { return high < other.high || (high == other.high && low < other.low); }
};
using KeyParts = std::vector<KeyPart, LargeBufferAllocator<KeyPart>>;

constexpr std::size_t kPrefixBytes = 2 * sizeof(quint64);

KeyPart keyPartOf(const char* key, std::size_t keyLength, quint32 recno)
{
    std::array<uchar, kPrefixBytes> prefix {};
    std::memcpy(prefix.data(), key, std::min(prefix.size(), keyLength));
    return {qFromBigEndian<quint64>(prefix.data()), qFromBigEndian<quint64>(prefix.data() + sizeof(quint64)), recno};
}

} // namespace

void DbfTag::reserveKeys(std::size_t bytes)
{
    // Rows added later go into room left now, not into a new buffer every key is copied to:
    // a load of a thousand forms into a table of a million would copy them all. The room is
    // never touched until used.
    m_keys.reserve(bytes + bytes / 16);
}

void DbfTag::blankKeys(quint32 recordCount)
{
    const std::size_t bytes = std::size_t(recordCount + 1) * m_keyLength;
    reserveKeys(bytes);
    m_keys.resize(bytes); // unfilled
    const std::size_t parts = partsFor(recordCount);
    inParallel(parts, [&](std::size_t part) {
        const std::size_t from = dbfparallel::partStart(bytes, part, parts);
        std::memset(m_keys.data() + from, ' ', dbfparallel::partStart(bytes, part + 1, parts) - from);
    });
}

void DbfTag::sortByKey(std::vector<quint32>& recnos) const
{
    const std::size_t length = std::size_t(m_keyLength);
    const std::size_t rest = length - std::min(length, kPrefixBytes);
    // Equal prefixes: the rest of the keys, then the record numbers.
    const auto lessRest = [&](const KeyPart& a, const KeyPart& b) {
        const int c = rest > 0 ? std::memcmp(keyOf(a.recno) + kPrefixBytes, keyOf(b.recno) + kPrefixBytes, rest) : 0;
        return c < 0 || (c == 0 && a.recno < b.recno);
    };
    const std::size_t count = recnos.size();
    const std::size_t parts = partsFor(count);
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t part = 0; part <= parts; ++part)
        bounds[part] = dbfparallel::partStart(count, part, parts);
    KeyParts keyed(count); // unfilled: each part fills its own
    inParallel(parts, [&](std::size_t part) {
        const auto begin = keyed.begin() + std::ptrdiff_t(bounds[part]);
        const auto end = keyed.begin() + std::ptrdiff_t(bounds[part + 1]);
        for (auto it = begin; it != end; ++it) {
            const quint32 recno = recnos[std::size_t(it - keyed.begin())];
            *it = keyPartOf(keyOf(recno), length, recno);
        }
        // First on the first sixteen bytes, held beside the numbers, then each run of keys
        // that begin alike on the rest: the keys of a run are read together, not from all
        // over the buffer at every comparison. Equal keys end in record order.
        std::sort(begin, end, [](const KeyPart& a, const KeyPart& b) {
            return a.prefixBefore(b) || (a.samePrefix(b) && a.recno < b.recno);
        });
        for (auto run = begin; rest > 0 && run != end;) {
            const auto runEnd = std::find_if(run + 1, end, [&](const KeyPart& p) { return !p.samePrefix(*run); });
            if (runEnd - run > 1)
                std::sort(run, runEnd, lessRest);
            run = runEnd;
        }
    });
    if (parts == 1) {
        for (std::size_t i = 0; i < count; ++i)
            recnos[i] = keyed[i].recno;
        return;
    }
    // The sorted parts merged: each step takes the least of their heads.
    std::vector<std::size_t> heads(bounds.begin(), bounds.end() - 1);
    const auto less = [&](const KeyPart& a, const KeyPart& b) {
        return a.prefixBefore(b) || (a.samePrefix(b) && lessRest(a, b));
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t least = parts;
        for (std::size_t part = 0; part < parts; ++part) {
            if (heads[part] < bounds[part + 1] && (least == parts || less(keyed[heads[part]], keyed[heads[least]])))
                least = part;
        }
        recnos[i] = keyed[heads[least]++].recno;
    }
}

void DbfTag::insertStored(std::vector<quint32> recnos)
{
    sortByKey(recnos);
    m_order.insertSorted(recnos);
    for (const quint32 recno : recnos)
        setPresent(recno, true);
    ++m_version;
}

void DbfTag::remove(quint32 recno)
{
    if (contains(recno) && m_order.erase(recno)) {
        setPresent(recno, false);
        ++m_version;
    }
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
    return contains(recno) ? m_order.find(recno) : m_order.end();
}

} // namespace vorn
