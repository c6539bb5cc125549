#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QScrollArea;
class QTabWidget;
class QWidget;

namespace vorn {

// The pages of the calculation editors (RSV-1, RSV-2, RV-3).

// The refusal of a calculation whose tariff code has no rates for the year.
QString noRatesMessage(const QString& code, int year);

// A text of the program with its "\r" line breaks as a label shows them.
QString shownText(const QString& text);

// A page of the page control with its heading on top.
QWidget* addCalculationPage(QTabWidget& pages, const QString& caption, const QString& heading);

// How the cells of a page are laid out: a row per line (its code and its label, "Строка"
// and the code when it has none), a column per column of the form under its title.
struct CellGrid {
    QString name; // of the scroll box
    QList<int> lines;
    QList<int> columns;
    QStringList titles;
    QHash<int, QString> labels;
    QRect rect;
    // The wheel over a cell scrolls the box; otherwise it is swallowed.
    bool wheelScrolls = true;
};

// The cell edits of the grid in a scroll box on the page; the box takes the focus so that
// the wheel scrolls it.
QScrollArea* placeCells(QWidget* page, const CellGrid& grid);

// A turn of the wheel over the box scrolls it by the wheel distance.
void scrollByWheel(QScrollArea* box, int delta);
// The wheel over the control scrolls the box instead of changing the control.
void scrollOnWheel(QWidget* control, QScrollArea* box);

} // namespace vorn
