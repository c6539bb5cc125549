#pragma once

#include "shell/kit/Placing.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;
class QWidget;

namespace vorn {

class Button;
class Dataset;
class NumberEdit;

// Pieces the SZV-K windows are laid out from, beside those of every window (Placing.h).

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

// An amount box of the 1996–2009 editors: kopecks from 0 to 99 999 999 999.
NumberEdit* placeAmount(QWidget* parent, const QString& name, const QRect& rect);

// The monthly accruals of an SZV-1 or SZV-3 form, "Январь:" to "Декабрь:", each with the part
// paid as sick leave: Sum_01 … Sum_12 and NETR_01 … NETR_12 in two columns at the right of
// the page.
struct MonthlyAccruals {
    QList<NumberEdit*> sums;
    QList<NumberEdit*> sickPay;

    double accrued() const;
    double sickPaid() const;
};
MonthlyAccruals placeMonthlyAccruals(QWidget* page);
// "01" … "12": the month in the names of the boxes and of the fields.
QString monthSuffix(int month);

// Which of the three parameters of an early-pension condition (months or hours or jumps,
// days or minutes, share of the rate) its unit (`ei` of v_let.dbf) lets the user give.
struct LongServiceParameters {
    bool first, second, third;
};
LongServiceParameters longServiceParameters(const QString& unit);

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

} // namespace vorn
