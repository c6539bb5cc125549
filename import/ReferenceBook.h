#pragma once

#include "platform/dbf/DbfTable.h"

#include <QString>

namespace vorn {

// A book of names with whole-number codes (otdel.dbf, dolgn.dbf) as the person imports extend
// it: a name is found as stored, upper-cased and cut to the field, or added with the highest
// code plus one (1 in an empty book), so that the rows after it find it.
class ReferenceBook {
public:
    ReferenceBook(const QString& folder, const QString& table);

    qint64 codeOf(const QString& name);
    // The cursors it writes through.
    QList<DbfTable*> tables() { return {&m_byName}; }

private:
    DbfTable m_byName;
    DbfTable m_byCode;
    int m_nameWidth = 0;
    bool m_marked = false; // the book has the mark `check`, false on a new name
};

} // namespace vorn
