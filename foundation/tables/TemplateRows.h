#pragma once

#include "foundation/tables/TableCatalogue.h"

#include <QHash>
#include <QPair>
#include <QVariant>

namespace vorn {

// A row of a template: values by field index; fields not named stay blank.
using TemplateRow = QList<QPair<int, QVariant>>;

// The rows of a table read from comma-separated text (UTF-8): the first line names fields of
// the table, in any order; a cell is quoted when it holds a comma or a quote ("" inside stands
// for one quote); dates are dd.mm.yyyy, numbers have a decimal point, logicals are T or F,
// and an empty cell leaves its field blank. Texts must fit their fields and their code page.
// fileName names the text in errors. Throws TableCatalogueError.
QList<TemplateRow> parseTemplateRows(const TableLayout& table, const QString& text, const QString& fileName);

// The rows of every table that has a file "<table>.csv" (spisok.dbf: "spisok.csv") in the
// folder, by the table's file name in lower case. A missing folder holds no rows; a file that
// names no table of the catalogue is an error. Throws TableCatalogueError.
QHash<QString, QList<TemplateRow>> readTemplateRows(const TableCatalogue& catalogue, const QString& folder);

// The folder inside ETALON that keeps, for a table whose earlier templates held rows that
// its template no longer holds, those rows in a table of the template's name and layout; the
// classifier synchronisation tells by them a row that came with the program from a user's.
inline QString retiredRowsFolderName()
{
    return QStringLiteral("RETIRED");
}

} // namespace vorn
