#pragma once

// The tables of a benchmark's base: made empty from the program's own descriptions, then
// filled row by row.
#include "platform/dbf/DbfTable.h"
#include "foundation/tables/TableCatalogue.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vorn::bench {

inline void createTable(const QString& folder, const QString& name)
{
    const TableLayout* layout = TableCatalogue::standard().find(name);
    DbfTable::create(folder, name, layout->fields, layout->languageDriver);
}

// Appends the rows, each giving the values of the fields in order.
inline void fill(const QString& folder, const QString& table, const QStringList& fields, const QList<QVariantList>& rows)
{
    DbfTable t;
    t.open(folder, table);
    for (const QVariantList& row : rows) {
        t.append();
        for (qsizetype i = 0; i < fields.size(); ++i)
            t.setValue(fields[i], row[i]);
        t.post();
    }
}

// Creates the table and loads `count` rows in one bulk append, row(i) giving the values of the
// fields in order.
inline void load(const QString& folder, const QString& table, const QStringList& fields, int count,
                 const std::function<QVariantList(int)>& row)
{
    createTable(folder, table);
    DbfTable t;
    t.open(folder, table);
    DbfTable::BulkAppend append(t);
    for (int i = 0; i < count; ++i) {
        append.newRow();
        const QVariantList values = row(i);
        for (qsizetype f = 0; f < values.size(); ++f)
            append.setValue(t.fieldIndex(fields[f]), values[f]);
    }
    append.commit();
}

} // namespace vorn::bench
