#include "platform/dbf/DbfTag.h"

#include <QVarLengthArray>

namespace vorn {

DbfTag::DbfTag(QString name, DbfKeyExpression expression)
    : m_name(std::move(name)),
      m_expression(std::move(expression)),
      m_keyLength(m_expression.length()),
      m_order(Less{this})
{
}

bool DbfTag::Less::operator()(quint32 a, quint32 b) const
{
    const int c = std::memcmp(tag->keyOf(a), tag->keyOf(b), tag->m_keyLength);
    return c < 0 || (c == 0 && a < b);
}

bool DbfTag::Less::operator()(quint32 a, const Place& p) const
{
    const int c = std::memcmp(tag->keyOf(a), p.key, tag->m_keyLength);
    return c < 0 || (c == 0 && a < p.recno);
}

bool DbfTag::Less::operator()(const Place& p, quint32 a) const
{
    const int c = std::memcmp(p.key, tag->keyOf(a), tag->m_keyLength);
    return c < 0 || (c == 0 && p.recno < a);
}

int DbfTag::comparePrefix(quint32 recno, const Prefix& p) const
{
    const std::size_t n = std::min<std::size_t>(m_keyLength, p.bytes.size());
    return std::memcmp(keyOf(recno), p.bytes.data(), n);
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

void DbfTag::insertStored(std::vector<quint32> recnos)
{
    std::sort(recnos.begin(), recnos.end(), Less{this});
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
