/*
 * Shows the departments of the current base in a grid with check boxes and returns the keys of the
 * ticked rows. open() opens the table and shows the panel; accept() hides it, collects the keys
 * and closes the table, so each accept() belongs to an earlier open(). The ticking itself is done
 * by ListActions, working on the grid. The caller owns the table and connects the accept button.
 */
#include "foundation/kit/DepartmentPanel.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

// The table is kept by reference and must outlive the panel.
DepartmentPanel::DepartmentPanel(QWidget* window, DbfDataset& table, BusyPanel& busy, const ButtonNames& names)
    : QFrame(window), m_table(table)
{
    setObjectName(u"RzPanel3"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // The panel lies over the window's other controls, which would show through without a filled
    // background.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"Выберите отделы"_s, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_grid = new DataGrid(u"DBGridEh3"_s, this);
    m_grid->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22), {u"name"_s, u"Отдел"_s, 300}});
    m_grid->setDataset(&m_table);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_accept = new Button(names.accept, u"Принять"_s, this);
    buttons->addWidget(m_accept);
    auto* markAll = new Button(names.markAll, u"Отметить все"_s, this);
    buttons->addWidget(markAll);
    connectHandler(markAll, &QPushButton::clicked, this, &DepartmentPanel::markAll);
    auto* clearAll = new Button(names.clearAll, u"Разметить все"_s, this);
    buttons->addWidget(clearAll);
    connectHandler(clearAll, &QPushButton::clicked, this, &DepartmentPanel::clearAll);
    resize(420, 300);
    // Hidden explicitly, since a child widget would otherwise appear together with its window.
    hide();
    // Made last, because it works on the grid built above.
    m_marks = std::make_unique<ListActions>(*m_grid, busy);
}

// Defined here, where ListActions is a complete type, as the unique_ptr needs to delete it.
DepartmentPanel::~DepartmentPanel() = default;

void DepartmentPanel::open()
{
    // Opened at every showing and without a tag, so the rows come from the current base in
    // physical order.
    openBaseTable(m_table, u"otdel.dbf"_s);
    const QWidget* window = parentWidget();
    // Coordinates are relative to the window: in one of 1000 x 700 the 420 x 300 panel goes to
    // 290, 200.
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
    show();
    // Brings the panel above sibling widgets created after it.
    raise();
}

QList<qint64> DepartmentPanel::accept()
{
    hide();
    // The ticks are read before the table is closed, while its rows can still be reached.
    const QList<qint64> ticked = m_marks->markedKeys(u"kod"_s);
    m_table.close();
    return ticked;
}

void DepartmentPanel::markAll()
{
    m_marks->markAll();
}

void DepartmentPanel::clearAll()
{
    m_marks->clearMarks();
}

} // namespace vorn
