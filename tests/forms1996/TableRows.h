#pragma once

#include "platform/dbf/DbfTable.h"

#include <QDate>
#include <QStringList>

namespace vorn::test {

// The rows of a table in physical order, each the values of the fields joined by blanks,
// dates as dd.MM.yyyy.
inline QStringList tableRows(const QString& folder, const QString& table, const QStringList& fields)
{
    DbfTable t;
    t.open(folder, table);
    QStringList all;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& field : fields) {
            const QVariant v = t.value(field);
            values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                      : v.toString());
        }
        all << values.join(u' ');
    }
    return all;
}

} // namespace vorn::test
