#pragma once

#include "platform/dbf/DbfTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace vorn::test {

// A dBase file as an outside program leaves it for an import: written with the fields given
// ({name, type, width, decimals}), the language driver byte (0x26 CP866, 0xC9 Windows-1251),
// and one row per list of values in field order; the rows numbered (from 1) in `deleted` are
// marked deleted. Returns the file's full path.
inline QString writeDbfSource(const QString& folder, const QString& name, const QList<DbfField>& fields,
                              const QList<QVariantList>& rows, quint8 languageDriver = 0x26,
                              const QSet<int>& deleted = {})
{
    DbfTable::create(folder, name, fields, languageDriver);
    DbfTable table;
    table.open(folder, name, DbfTable::Access::Exclusive);
    for (int row = 0; row < rows.size(); ++row) {
        table.append();
        for (int i = 0; i < rows[row].size(); ++i)
            table.setValue(i, rows[row][i]);
        table.post();
        if (deleted.contains(row + 1))
            table.remove();
    }
    return table.filePath();
}

} // namespace vorn::test
