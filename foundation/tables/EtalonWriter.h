#pragma once

#include "foundation/tables/TemplateRows.h"

namespace vorn {

// Writes the template of a table with the rows into folder under the template's name,
// replacing a file of that name. Throws DbfError.
void writeTemplate(const TableLayout& table, const QList<TemplateRow>& rows, const QString& folder);
// The templates of every table of the catalogue, each with its rows (by file name in lower
// case, as readTemplateRows gives them).
void writeTemplates(const TableCatalogue& catalogue, const QHash<QString, QList<TemplateRow>>& rows,
                    const QString& folder);

} // namespace vorn
