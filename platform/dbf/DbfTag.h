#pragma once

#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTagOrder.h"
#include "platform/dbf/LargeBuffer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace vorn {

// One index tag held in memory: the keys of the live records in ascending order, equal
// keys in record order. Keys sit in one flat buffer indexed by record number; the order
// (DbfTagOrder) finds a key, and a row's position, in O(log n). A tag is built when it is
// first needed; until then it holds nothing and writes leave it alone.
class DbfTag
{
public:
    DbfTag(QString name, DbfKeyExpression expression);
    Q_DISABLE_COPY_MOVE(DbfTag) // the order's comparator points at the tag

    const QString& name() const { return m_name; }
    const DbfKeyExpression& expression() const { return m_expression; }
    int keyLength() const { return m_keyLength; }

    // forEach(visit) calls visit(recno, record) for each of the records in order; deleted
    // ones are left out.
    template <class ForEach>
    void rebuild(quint32 recordCount, ForEach&& forEach);
    bool isBuilt() const { return m_built; }
    void clear();
    // Built from the keys and order kept by an earlier build: readKeys(out, bytes) fills the
    // keys of records 0..recordCount, readOrder(out) puts the orderSize live records in key
    // order in a row at out. False, the tag left unbuilt, when a read fails or the order names
    // a record the table lacks, or one twice. That it is in key order is trusted as the keys
    // are: the kept file's checksums tell a garbled one, and comparing each entry's key with
    // the next, read from all over the buffer, took most of a restore.
    template <class ReadOrder, class ReadKeys>
    bool restore(quint32 recordCount, std::size_t orderSize, ReadOrder&& readOrder, ReadKeys&& readKeys);

    void insert(quint32 recno, const char* record);
    // Many new records at once: their keys first, then one pass puts them in order.
    void storeKey(quint32 recno, const char* record);
    void insertStored(std::vector<quint32> recnos);
    void remove(quint32 recno);
    // After a record changed: moves it only when its key changed.
    void update(quint32 recno, const char* record);

    const char* keyOf(quint32 recno) const { return m_keys.data() + std::size_t(recno) * m_keyLength; }
    // The key buffer, by record number from 0; it may reach past the last record.
    QByteArrayView keys() const { return {m_keys.data(), qsizetype(m_keys.size())}; }
    // A tag deleted from its table is no longer kept up to date.
    void detach() { m_detached = true; }
    bool isDetached() const { return m_detached; }

    // Changes on every insert and removal, so that cursors can keep their place.
    quint64 version() const { return m_version; }
    std::size_t memoryBytes() const { return m_keys.capacity() + m_order.size() * sizeof(quint32) + m_present.size() / 8; }
    // Tags built in the process so far, so that tests see a build that did not happen.
    static quint64 builds() { return s_builds; }
    // Tags restored in the process so far.
    static quint64 restores() { return s_restores; }

    // A search key compared over the shorter of its length and the key length.
    struct Prefix { QByteArrayView bytes; };
    // A place in the order: a key and the record number that breaks ties.
    struct Place { const char* key; quint32 recno; };

    struct Less
    {
        using is_transparent = void;
        const DbfTag* tag;
        bool operator()(quint32 a, quint32 b) const;
        bool operator()(quint32 a, const Prefix& p) const { return tag->comparePrefix(a, p) < 0; }
        bool operator()(const Prefix& p, quint32 a) const { return tag->comparePrefix(a, p) > 0; }
        bool operator()(quint32 a, const Place& p) const;
        bool operator()(const Place& p, quint32 a) const;
    };
    using Order = DbfTagOrder<Less>;
    using Iterator = Order::Iterator;

    const Order& order() const { return m_order; }
    // The place of a record in the order, end() when it is not there.
    Iterator find(quint32 recno) const;
    bool contains(quint32 recno) const { return recno < m_present.size() && m_present[recno]; }
    // <0, 0, >0 as the record's key sorts before, within or after keys that begin with p.
    int comparePrefix(quint32 recno, const Prefix& p) const;

private:
    // Puts record numbers in the order of their stored keys; a large tag sorts its parts on
    // several threads and merges them.
    void sortByKey(std::vector<quint32>& recnos) const;
    // The order as it stands taken as the tag's, its records marked present; false, nothing
    // marked, when an entry is not a record of the table or comes twice.
    bool takeOrder(quint32 recordCount);
    // Room for keys of that many bytes and of some rows more.
    void reserveKeys(std::size_t bytes);
    // Room for the keys of records 0..recordCount, blank (a large buffer filled on several threads).
    void blankKeys(quint32 recordCount);
    void setPresent(quint32 recno, bool present);

    QString m_name;
    DbfKeyExpression m_expression;
    int m_keyLength;
    std::vector<char, LargeBufferAllocator<char>> m_keys;
    Order m_order;
    // By record number: whether the order holds it. A record that changed is found in the
    // order only when its key changed, without a search to learn that it is there.
    std::vector<bool> m_present;
    quint64 m_version = 0;
    bool m_built = false;
    bool m_detached = false;
    inline static quint64 s_builds = 0;
    inline static quint64 s_restores = 0;
};

// Searches compare keys by the million: the comparisons inline into them.
inline bool DbfTag::Less::operator()(quint32 a, quint32 b) const
{
    const int c = std::memcmp(tag->keyOf(a), tag->keyOf(b), tag->m_keyLength);
    return c < 0 || (c == 0 && a < b);
}

inline bool DbfTag::Less::operator()(quint32 a, const Place& p) const
{
    const int c = std::memcmp(tag->keyOf(a), p.key, tag->m_keyLength);
    return c < 0 || (c == 0 && a < p.recno);
}

inline bool DbfTag::Less::operator()(const Place& p, quint32 a) const
{
    const int c = std::memcmp(p.key, tag->keyOf(a), tag->m_keyLength);
    return c < 0 || (c == 0 && p.recno < a);
}

inline int DbfTag::comparePrefix(quint32 recno, const Prefix& p) const
{
    const std::size_t n = std::min<std::size_t>(m_keyLength, p.bytes.size());
    return std::memcmp(keyOf(recno), p.bytes.data(), n);
}

template <class ForEach>
void DbfTag::rebuild(quint32 recordCount, ForEach&& forEach)
{
    clear();
    blankKeys(recordCount);
    std::vector<quint32> live;
    live.reserve(recordCount);
    forEach([&](quint32 recno, const char* record) {
        if (record[0] == '*')
            return;
        m_expression.build(record, m_keys.data() + std::size_t(recno) * m_keyLength);
        live.push_back(recno);
    });
    sortByKey(live);
    m_order.assign(live);
    takeOrder(recordCount);
    ++s_builds;
}

template <class ReadOrder, class ReadKeys>
bool DbfTag::restore(quint32 recordCount, std::size_t orderSize, ReadOrder&& readOrder, ReadKeys&& readKeys)
{
    clear();
    const std::size_t bytes = (std::size_t(recordCount) + 1) * m_keyLength;
    reserveKeys(bytes);
    m_keys.resize(bytes); // unfilled: read whole below
    if (!readKeys(m_keys.data(), bytes) || !m_order.assignRead(orderSize, readOrder) || !takeOrder(recordCount)) {
        clear();
        m_built = false;
        return false;
    }
    ++s_restores;
    return true;
}

} // namespace vorn
