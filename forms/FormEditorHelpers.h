#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QTabWidget;
class QWidget;

namespace vorn {

class Dataset;

// What the form editors of every year are laid out from and look up beside their fields.

// The frame of an editor window over its whole client area: a box with the title and under
// it the page control with two pages.
struct EditorFrame {
    QFrame* frame;
    QTabWidget* pages;
    QWidget* first;
    QWidget* second;
};
EditorFrame placeEditorFrame(QWidget* window, const QString& title, const QString& firstPage,
                             const QString& secondPage);

// Whether the dataset stands on a row that the buttons acting on "the current row" can take.
bool hasCurrentRow(const Dataset& rows);

// The number (n_zap) a new row of a numbered list takes: one past its last row's, 1 for an
// empty list. Leaves the cursor on the last row.
qint64 nextRowNumber(Dataset& rows);

// The codes (kod_pfr) of a code book of the current base in the order of its tag; with
// `before2002` only those whose validity begins in a year before 2002 (an empty begin
// counts as the earliest date). Throws DatasetError.
QStringList bookCodes(const QString& table, bool before2002 = false);
// The codes of a code book of the current base in the order of its tag that are valid at
// some time in the years firstYear to lastYear: a validity that begins by the end of the
// last year and does not end before the first (empty dates are open). Throws DatasetError.
QStringList bookCodesValidIn(const QString& table, int firstYear, int lastYear);

class Dataset;

// The numbers of the list rows that stand for the person of a list row: the row's own, then
// those of other rows with the same insurance number, as a base may list one person twice.
QList<qint64> listRowsOfPerson(const Dataset& personRow);

} // namespace vorn
