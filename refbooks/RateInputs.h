#pragma once

#include "platform/ui/DatasetTableModel.h"
#include "refbooks/BookPanel.h"

#include <QStringList>

// The inputs and columns that the rate and benefit windows share.
namespace vorn {

// The birth groups 1 to 3 of 2002–2009, as the windows title them.
const QStringList& birthGroups2002();

// The year of the rates, changed by its arrows within the years.
BookInput yearInput(int first, int last);
// A per cent, 0 to 100.
BookInput percentInput(const QString& field, const QString& caption);
// A sum of money of the rates, up to 999 999 999.99.
BookInput sumInput(const QString& field, const QString& caption);
// A bound or amount of a scale band, up to 999 999 999 999.99 (with 0 decimals: whole).
BookInput bandInput(const QString& field, const QString& caption, int decimals = 2);

// A line of the panel headed by `line`: the per cent of a part and the fixed sum added to it.
QList<BookInput> partLine(const QString& line, const QString& percentField, const QString& sumField,
                          const QString& section = {});

// A number column with two decimals.
GridColumn amountColumn(const QString& field, const QString& title, int width = 90);

// The rates from 2010: the cap of the base, the minimum wage, the two birth groups and, for
// the calculations, the medical insurance funds (strah1 federal, nakop1 territorial).
QList<GridColumn> columns2010(bool medicalFunds);
QList<BookInput> inputs2010(bool medicalFunds);

} // namespace vorn
