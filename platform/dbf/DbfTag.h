#pragma once

#include "platform/dbf/DbfKey.h"

#include <cstring>
#include <set>
#include <vector>

namespace vorn {

// One index tag held in memory: the keys of the live records in ascending order, equal
// keys in record order. Keys sit in one flat buffer indexed by record number; the order
// is a balanced tree of record numbers, so a write costs O(log n).
class DbfTag
{
public:
    DbfTag(QString name, DbfKeyExpression expression);
    Q_DISABLE_COPY_MOVE(DbfTag) // the order's comparator points at the tag

    const QString& name() const { return m_name; }
    const DbfKeyExpression& expression() const { return m_expression; }
    int keyLength() const { return m_keyLength; }

    // record(recno) gives a whole record; deleted(recno) whether to leave it out.
    template <class RecordOf>
    void rebuild(quint32 recordCount, RecordOf&& record);
    void clear();

    void insert(quint32 recno, const char* record);
    void remove(quint32 recno);
    // After a record changed: moves it only when its key changed.
    void update(quint32 recno, const char* record);
    bool contains(quint32 recno) const;

    const char* keyOf(quint32 recno) const { return m_keys.data() + std::size_t(recno) * m_keyLength; }
    // A tag deleted from its table is no longer kept up to date.
    void detach() { m_detached = true; }
    bool isDetached() const { return m_detached; }

    // Changes on every insert and removal, so that cursors can keep their place.
    quint64 version() const { return m_version; }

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
    using Order = std::set<quint32, Less>;
    using Iterator = Order::const_iterator;

    const Order& order() const { return m_order; }
    // <0, 0, >0 as the record's key sorts before, within or after keys that begin with p.
    int comparePrefix(quint32 recno, const Prefix& p) const;

private:
    void storeKey(quint32 recno, const char* record);

    QString m_name;
    DbfKeyExpression m_expression;
    int m_keyLength;
    std::vector<char> m_keys;
    Order m_order;
    quint64 m_version = 0;
    bool m_detached = false;
};

template <class RecordOf>
void DbfTag::rebuild(quint32 recordCount, RecordOf&& record)
{
    clear();
    m_keys.assign(std::size_t(recordCount + 1) * m_keyLength, ' ');
    std::vector<quint32> live;
    live.reserve(recordCount);
    for (quint32 recno = 1; recno <= recordCount; ++recno) {
        const char* r = record(recno);
        if (r == nullptr)
            continue;
        storeKey(recno, r);
        live.push_back(recno);
    }
    const Less less{this};
    std::sort(live.begin(), live.end(), less);
    m_order = Order(live.begin(), live.end(), less); // linear on sorted input
    ++m_version;
}

} // namespace vorn
