#include "shell/tables/EtalonWriter.h"

#include "platform/dbf/DbfTable.h"

namespace vorn {

void writeTemplate(const TableLayout& table, const QString& folder)
{
    DbfTable::create(folder, table.templateName, table.fields, table.languageDriver);
    if (table.rows.isEmpty())
        return;
    DbfTable dbf;
    dbf.open(folder, table.templateName, DbfTable::Access::Exclusive);
    for (const TableLayout::Row& row : table.rows) {
        dbf.append();
        for (const auto& [index, value] : row)
            dbf.setValue(index, value);
        dbf.post();
    }
    dbf.close();
}

void writeTemplates(const TableCatalogue& catalogue, const QString& folder)
{
    for (const TableLayout& table : catalogue.tables())
        writeTemplate(table, folder);
}

} // namespace vorn
