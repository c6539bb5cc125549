/*
 * Shows one import log in a grid and prints it through a report template, both reading the same
 * model. The constructor ties the report to a dataset and a variable handler, and place() builds
 * the grid and the button, which are null until then. During a print the dataset gives only a row
 * count and a position; the handler turns that position and a variable name into a cell of the
 * log.
 */
#include "import/ImportLogPrint.h"

#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

ImportLogPrint::ImportLogPrint(ImportLog& log, QString templateName, Columns columns)
    : m_log(log)
    , m_templateName(std::move(templateName))
    , m_columns(columns)
{
    m_userData.setObjectName(u"UserData"_s);
    m_report.setDataset(u"UserData"_s, &m_userData);
    // The handler keeps this pointer, which stays good because the class cannot be copied and the
    // report is its own member.
    m_report.setVariableHandler([this](const QString& name) { return frxReport1GetValue(name); });
}

void ImportLogPrint::place(QWidget* page, QWidget* window, const QString& gridName, const QString& buttonName,
                           const QRect& gridRect, const QRect& buttonRect)
{
    m_grid = new QTableView(page);
    m_grid->setObjectName(gridName);
    m_grid->setGeometry(gridRect);
    m_grid->setModel(&m_log);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row 0 holds the titles for the print; on screen the header shows them, so that they stay
    // while the rows scroll. A restarted log brings the row back.
    m_grid->verticalHeader()->hide();
    const auto hideTitleRow = [grid = m_grid] { grid->setRowHidden(0, true); };
    hideTitleRow();
    // Connected after setModel(), so it runs once the view has dealt with the reset itself.
    QObject::connect(&m_log, &QAbstractItemModel::modelReset, m_grid, hideTitleRow);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The messages take what the other column leaves, a vertical scroll bar allowed for; the
    // user may widen either column, the grid then scrolls sideways.
    const int frame = 2 * m_grid->frameWidth();
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    // The columns are 0 and 1, so a message column of 1 gives 0 here, and 0 gives 1.
    const int other = 1 - m_columns.message;
    m_grid->setColumnWidth(other, m_columns.otherWidth);
    // By default 760 - 73 = 687, less the frame and the scroll bar; in a narrow grid the messages
    // still get otherWidth.
    m_grid->setColumnWidth(m_columns.message, std::max(m_columns.otherWidth, gridRect.width() - frame - scrollBar
                                                                               - m_columns.otherWidth));

    m_printButton = placeButton(page, buttonName, u"Печать результатов"_s, buttonRect);
    connectHandler(m_printButton, &QPushButton::clicked, window, [this, window] { print(window); });
}

void ImportLogPrint::print(QWidget* window)
{
    // Counted at each print, since the log changes between prints.
    m_userData.setRowCount(m_log.rowCount());
    printReport(m_report, m_templateName, window);
}

std::optional<QVariant> ImportLogPrint::frxReport1GetValue(const QString& VarName) const
{
    const int column = VarName.compare(u"element"_s, Qt::CaseInsensitive) == 0 ? 0
                       : VarName.compare(u"znach"_s, Qt::CaseInsensitive) == 0 ? 1
                                                                               : -1;
    // No value tells the report that the name is not one of ours.
    if (column < 0)
        return std::nullopt;
    return m_log.cell(m_userData.position(), column);
}

} // namespace vorn
