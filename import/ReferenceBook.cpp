/*
 * Gives each name a whole-number code and adds the names the book lacks. Two cursors stand on the
 * same table: the one ordered by name searches and appends, the one ordered by code only supplies
 * the highest code.
 */
#include "import/ReferenceBook.h"

using namespace Qt::StringLiterals;

namespace vorn {

ReferenceBook::ReferenceBook(const QString& folder, const QString& table)
{
    m_byName.open(folder, table);
    m_byName.setIndexName(u"name"_s);
    m_byCode.open(folder, table);
    m_byCode.setIndexName(u"kod"_s);
    m_nameWidth = m_byName.field(m_byName.fieldIndex(u"name")).width;
    // A negative index means the table has no such field.
    m_marked = m_byName.fieldIndex(u"check") >= 0;
}

qint64 ReferenceBook::codeOf(const QString& name)
{
    // A name longer than the field is stored cut, and sought so.
    const QString stored = name.toUpper().left(m_nameWidth);
    if (m_byName.findValues({stored}))
        return m_byName.value(u"kod").toLongLong();
    // In the order of `kod` the highest code comes last: after 1, 2 and 7 a new name gets 8.
    m_byCode.last();
    const qint64 code = (m_byCode.isEmpty() ? 0 : m_byCode.value(u"kod").toLongLong()) + 1;
    m_byName.append();
    m_byName.setValue(u"kod", code);
    m_byName.setValue(u"name", stored);
    if (m_marked)
        m_byName.setValue(u"check", false);
    m_byName.post();
    return code;
}

} // namespace vorn
