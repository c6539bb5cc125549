#pragma once

#include "shell/tables/TableCatalogue.h"

namespace vorn {

// Writes the template of a table, with its rows, into folder under the template's name,
// replacing a file of that name. Throws DbfError.
void writeTemplate(const TableLayout& table, const QString& folder);
// The templates of every table of the catalogue.
void writeTemplates(const TableCatalogue& catalogue, const QString& folder);

} // namespace vorn
