#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace vorn {

class DataGrid;
class DbfDataset;

// The pages of the calculation editors (RSV-1, RSV-2, RV-3).

// The refusal of a calculation whose tariff code has no rates for the year.
QString noRatesMessage(const QString& code, int year);

// A text of the program with its "\r" line breaks as a label shows them.
QString shownText(const QString& text);

// A row panel of an editor opens over the pages: the controls `locked` (the pages and the
// editor's own buttons) are disabled until it closes.
void openRowPanel(QWidget* panel, QWidget* focus, const QList<QWidget*>& locked);
void closeRowPanel(QWidget* panel, const QList<QWidget*>& locked);

// "Добавить", "Изменить" and "Удалить", named `names`, right of a grid of child rows from its
// top; choosing a row of the grid changes it as "Изменить" does. Returns "Добавить".
QPushButton* placeRowButtons(QWidget* window, DataGrid* grid, const QStringList& names,
                             const std::function<void()>& add, const std::function<void()>& change,
                             const std::function<void()>& remove);

// A child table of the calculation, found on the host list by its dataset name, opened on
// `tag`, ranged to the calculation's rows and shown in `grid`.
DbfDataset* openRowTable(const QWidget* host, const QString& dataset, const QString& file, const QString& tag,
                         qint64 docNumber, DataGrid& grid);

// The editor's child tables are let go: the grids are emptied, the ranges cancelled and the
// tables closed.
void closeRowTables(const QList<DataGrid*>& grids, const QList<DbfDataset*>& tables);

// A page of the page control with its heading on top.
QWidget* addCalculationPage(QTabWidget& pages, const QString& caption, const QString& heading);
// A second heading under the page's heading; returns the top of the room left below it.
int placeSubheading(QWidget* page, const QString& text);

// The columns of a line over the reporting period: the total since its start, then the last
// three months under their band.
QStringList periodTitles();
QString lastMonthsBand();

// How the cells of a page are laid out: a row per line (its code and its label, "Строка"
// and the code when it has none), a column per column of the form under its title.
struct CellGrid {
    QString name{}; // of the scroll box
    QList<int> lines{};
    QList<int> columns{};
    QStringList titles{};
    QHash<int, QString> labels{};
    QRect rect{};
    // The wheel over a cell scrolls the box; otherwise it is swallowed.
    bool wheelScrolls = true;
    // A title over the column titles but the first.
    QString band{};
    // A caption across the grid above the line it is keyed by, opening a block of lines.
    QHash<int, QString> captions{};
};

// The cell edits of the grid in a scroll box on the page; the box takes the focus so that
// the wheel scrolls it. The columns share the box's width, so it scrolls only downwards.
QScrollArea* placeCells(QWidget* page, const CellGrid& grid);

// A turn of the wheel over the box scrolls it by the wheel distance.
void scrollByWheel(QScrollArea* box, int delta);
// The wheel over the control scrolls the box instead of changing the control.
void scrollOnWheel(QWidget* control, QScrollArea* box);

} // namespace vorn
