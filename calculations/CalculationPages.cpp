/*
 * Builds and serves the parts that calculation editors share: pages with headings, scrolling grids
 * of cells, row buttons, and the panels and tables behind them. A page starts with
 * addCalculationPage, whose named heading placeSubheading looks up to place its own text below.
 * placeCells then fills an area with lines and columns of edits. For child rows, openRowTable ties
 * a dataset of the host window to a grid, and closeRowTables undoes that. Texts use a carriage
 * return as line break, which shownText converts for labels.
 */
#include "calculations/CalculationPages.h"

#include "calculations/CellSheet.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The wheel over a control scrolls the box instead.
class WheelScrolls : public QObject {
public:
    // The box is only pointed to, not owned, so it must live as long as the filter does.
    WheelScrolls(QScrollArea* box, QObject* parent) : QObject(parent), m_box(box) {}

protected:
    // Returning true stops the wheel event here, so the control under the pointer never gets it
    // and cannot change its value by it. Other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        scrollByWheel(m_box, static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }

private:
    QScrollArea* m_box;
};

// Object name that marks a page's main heading, so placeSubheading can tell it from the other
// labels.
const QString kPageHeading = u"PageHeading"_s;

QLabel* placePageHeading(QWidget* page, const QString& text, const QRect& rect)
{
    auto* label = placeLabel(page, shownText(text), rect);
    label->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    return label;
}

} // namespace

QString noRatesMessage(const QString& code, int year)
{
    return u"Не найдены ставки по коду тарифа %1 за %2 год.\rРасчет взносов НЕ произведен!"_s.arg(code).arg(year);
}

// Works on a copy, because QString::replace changes the string in place. A label breaks lines at a
// newline, not at a carriage return.
QString shownText(const QString& text)
{
    QString t = text;
    return t.replace(u'\r', u'\n');
}

// New position = position - wheel distance: a notch away from the user scrolls up.
void scrollByWheel(QScrollArea* box, int delta)
{
    // At position 200 a delta of 120 gives 80, and -120 gives 320. The scroll bar holds the value
    // within its range, so no check is needed at the ends.
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->value() - delta);
}

// The control is the filter's parent, so the filter is deleted along with it.
void scrollOnWheel(QWidget* control, QScrollArea* box)
{
    control->installEventFilter(new WheelScrolls(box, control));
}

// Focus is set last: disabling a widget that has the focus takes it away, and the panel must be
// visible to receive it.
void openRowPanel(QWidget* panel, QWidget* focus, const QList<QWidget*>& locked)
{
    for (QWidget* w : locked)
        w->setEnabled(false);
    panel->show();
    panel->raise();
    focus->setFocus();
}

// Pass the same list as to openRowPanel. Each widget in it is enabled whatever its earlier state,
// so it should hold only widgets that are usable while no panel is open.
void closeRowPanel(QWidget* panel, const QList<QWidget*>& locked)
{
    for (QWidget* w : locked)
        w->setEnabled(true);
    panel->hide();
}

// names holds the object names in the order add, change, remove. The buttons line up with the top
// of the grid, which must therefore be placed already: a top of 60 gives 60, 98 and 136.
// Activating a row does the same as the change button.
QPushButton* placeRowButtons(QWidget* window, DataGrid* grid, const QStringList& names,
                             const std::function<void()>& add, const std::function<void()>& change,
                             const std::function<void()>& remove)
{
    QWidget* page = grid->parentWidget();
    const int top = grid->geometry().top();
    QPushButton* adding = placeButton(page, names.at(0), u"Добавить"_s, QRect(616, top, 160, 32));
    QPushButton* changing = placeButton(page, names.at(1), u"Изменить"_s, QRect(616, top + 38, 160, 32));
    QPushButton* removing = placeButton(page, names.at(2), u"Удалить"_s, QRect(616, top + 76, 160, 32));
    connectHandler(adding, &QPushButton::clicked, window, add);
    connectHandler(changing, &QPushButton::clicked, window, change);
    connectHandler(removing, &QPushButton::clicked, window, remove);
    connectHandler(grid, &DataGrid::rowActivated, window, change);
    return adding;
}

// The range has the document number at both ends, so only that calculation's rows remain; the tag
// must therefore be ordered by this number first. The grid is attached last and shows no other
// rows.
DbfDataset* openRowTable(const QWidget* host, const QString& dataset, const QString& file, const QString& tag,
                         qint64 docNumber, DataGrid& grid)
{
    auto& rows = hostDataset<DbfDataset>(host, dataset);
    openBaseTable(rows, file, tag);
    rows.setRange({docNumber}, {docNumber});
    grid.setDataset(&rows);
    return &rows;
}

// Grids are detached before the tables close, so none is left showing a closed dataset. Null and
// closed tables are skipped, which allows a call after only some were opened.
void closeRowTables(const QList<DataGrid*>& grids, const QList<DbfDataset*>& tables)
{
    for (DataGrid* grid : grids)
        grid->setDataset(nullptr);
    for (DbfDataset* rows : tables) {
        if (rows != nullptr && rows->isOpen()) {
            rows->cancelRange();
            rows->close();
        }
    }
}

QWidget* addCalculationPage(QTabWidget& pages, const QString& caption, const QString& heading)
{
    auto* page = new QWidget;
    pages.addTab(page, caption);
    placePageHeading(page, heading, QRect(8, 2, 770, heading.contains(u'\r') ? 40 : 22))->setObjectName(kPageHeading);
    return page;
}

// Needs a page made by addCalculationPage, as it measures from that heading. A heading from 2 with
// height 22 ends at 23, so a one-line text starts at 24, is 4 + 16 = 20 high, and 44 is returned
// as the next free position.
int placeSubheading(QWidget* page, const QString& text)
{
    const auto* heading = page->findChild<QLabel*>(kPageHeading, Qt::FindDirectChildrenOnly);
    const int top = heading->geometry().bottom() + 1;
    const int lines = int(text.count(u'\r')) + 1;
    return placePageHeading(page, text, QRect(8, top, 770, 4 + 16 * lines))->geometry().bottom() + 1;
}

// The first title stands alone; the three months come under the band, which placeCells starts at
// the second value column.
QStringList periodTitles()
{
    return {u"Всего с начала\rрасчет.период."_s, u"1 месяц"_s, u"2 месяц"_s, u"3 месяц"_s};
}

QString lastMonthsBand()
{
    return u"В том числе за последние 3 месяца отчетн.пер."_s;
}

// Layout column 0 holds the line labels and value column i sits in layout column i + 1. The
// variable row always names the next free layout row, so the optional band and captions push the
// later lines down.
QScrollArea* placeCells(QWidget* page, const CellGrid& grid)
{
    // Wide enough for the longest value with its sign and decimals.
    constexpr int kCellWidth = 100;
    auto* box = new QScrollArea(page);
    box->setObjectName(grid.name);
    box->setGeometry(grid.rect);
    box->setWidgetResizable(true);
    box->setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget;
    auto* layout = new QGridLayout(content);
    const int columns = int(grid.columns.size());
    int row = 0;
    // With four columns the band starts at layout column 2 and spans 3, leaving the first value
    // column uncovered.
    if (!grid.band.isEmpty())
        layout->addWidget(new QLabel(shownText(grid.band)), row++, 2, 1, columns - 1, Qt::AlignCenter);
    for (qsizetype i = 0; i < grid.titles.size(); ++i)
        layout->addWidget(new QLabel(shownText(grid.titles.at(i))), row, int(i) + 1, Qt::AlignCenter);
    ++row;
    for (const int line : grid.lines) {
        if (const QString caption = grid.captions.value(line); !caption.isEmpty()) {
            auto* label = new QLabel(shownText(caption));
            label->setStyleSheet(u"font-weight: bold;"_s);
            layout->addWidget(label, row++, 0, 1, columns + 1);
        }
        // A line without a label shows just its number after the word "Строка"; otherwise the
        // number comes before the label.
        const QString label = grid.labels.value(line);
        layout->addWidget(
            new QLabel(label.isEmpty() ? u"Строка %1"_s.arg(line) : u"%1  %2"_s.arg(line).arg(shownText(label))), row, 0);
        for (int i = 0; i < columns; ++i) {
            auto* cell = new CellEdit(cellName(line, grid.columns.at(i)), content);
            cell->setMinimumWidth(kCellWidth);
            moveFocusOnEnter(cell);
            // The box is the context object, so the connection ends when the box is destroyed.
            if (grid.wheelScrolls)
                QObject::connect(cell, &CellEdit::wheelTurned, box, [box](int delta) { scrollByWheel(box, delta); });
            layout->addWidget(cell, row, i + 1);
        }
        ++row;
    }
    for (int i = 1; i <= columns; ++i)
        layout->setColumnStretch(i, 1);
    // A short grid keeps its lines together at the top.
    layout->setRowStretch(row, 1);
    box->setWidget(content);
    // Covers the places between the cells, so the wheel moves the box by the same distance there
    // as over a cell.
    if (grid.wheelScrolls)
        scrollOnWheel(box->viewport(), box);
    return box;
}

} // namespace vorn
