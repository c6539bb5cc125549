/*
 * Creates the template tables of a catalogue in a folder, each with the fields and language driver
 * of its layout. Rows are looked up by lower-case file name, and a table without an entry there
 * gets an empty template.
 */
#include "foundation/tables/EtalonWriter.h"

#include "platform/dbf/DbfTable.h"

namespace vorn {

void writeTemplate(const TableLayout& table, const QList<TemplateRow>& rows, const QString& folder)
{
    DbfTable::create(folder, table.templateName, table.fields, table.languageDriver);
    // The file just created is already a complete empty template.
    if (rows.isEmpty())
        return;
    DbfTable dbf;
    dbf.open(folder, table.templateName, DbfTable::Access::Exclusive);
    for (const TemplateRow& row : rows) {
        dbf.append();
        for (const auto& [index, value] : row)
            dbf.setValue(index, value);
        dbf.post();
    }
    dbf.close();
}

void writeTemplates(const TableCatalogue& catalogue, const QHash<QString, QList<TemplateRow>>& rows,
                    const QString& folder)
{
    for (const TableLayout& table : catalogue.tables())
        writeTemplate(table, rows.value(table.fileName.toLower()), folder);
}

} // namespace vorn
