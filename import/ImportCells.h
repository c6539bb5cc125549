#pragma once

#include "import/PersonRecords.h"
#include "printing/CalculationEntries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class XmlNode;

// A value of a calculation packet and the table field it goes to: found step by step along
// its path (each name searched anywhere below the element found before it), converted by its
// kind, and on a failed conversion left at its zero with the warning given.
struct ImportCell {
    enum class Kind {
        Whole,        // a decimal integer, nothing else
        Amount,       // a decimal number with a point, nothing else
        Text,         // as it stands, cut to `width` (none: whole)
        Date,         // dd.MM.yyyy; empty or blank is a date not given, without a warning
        RequiredDate, // dd.MM.yyyy; empty is warned as well
    };
    QString field;
    QStringList path;
    Kind kind = Kind::Amount;
    QString warning;
    int width = -1;
};
using ImportCells = QList<ImportCell>;

// The element at the end of the path below `from`; the null node when a step is missing.
XmlNode elementAlong(const XmlNode& from, const QStringList& path);

// The cells below `from` as field values in their order, each at its zero (0, empty, the blank
// date) unless the packet gives it; a failed conversion is handed to `warn`.
FieldValues readCells(const XmlNode& from, const ImportCells& cells,
                      const std::function<void(const QString&)>& warn);

// A line of a grid: its number and the path of its row element below the grid's group.
struct ImportLine {
    int number;
    QStringList row;
};
// The cells S_<line>_<col> of the lines and columns, line by line; `warning` makes a cell's
// text from its column element and line number.
ImportCells importGrid(const QStringList& group, const QList<ImportLine>& lines, const QList<CellColumn>& columns,
                          ImportCell::Kind kind,
                          const std::function<QString(const QString& column, int line)>& warning);

// The columns 3 to 6 of the payments of sections 2 to 4: the total from the start of the period
// and the last three months.
const QList<CellColumn>& sumColumns();
// The warning of a cell: "Предупреждение. " + words + column + " строки " + line + ".".
QString lineWarning(const QString& words, const QString& column, int line);

// The person who confirms the calculation and the document of authority, read after the
// sums. `nomerWidth` cuts `НомерУдостоверяющего` (none: whole). The document name comes as the
// field `naimen_dok`, which `applyDocumentCode` turns into `tip_dok` and `naimen_dok`.
ImportCells signerCells(int nomerWidth);
// `tip_dok` the code when the name is one of the identity-document codes, else "ПРОЧЕЕ" with
// the name in `naimen_dok`.
void applyDocumentCode(FieldValues& values);

// The value of a field among the values; an invalid variant when it is not there.
QVariant fieldValue(const FieldValues& values, QStringView field);

} // namespace vorn
