#include "import/ImportLogPrint.h"

#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vorn {

ImportLogPrint::ImportLogPrint(ImportLog& log, QString templateName)
    : m_log(log)
    , m_templateName(std::move(templateName))
{
    m_userData.setObjectName(u"UserData"_s);
    m_report.setDataset(u"UserData"_s, &m_userData);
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
    // Row 0 holds the titles, as the print shows them.
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 73);
    m_grid->setColumnWidth(1, 618);

    m_printButton = placeButton(page, buttonName, u"Печать результатов"_s, buttonRect);
    connectHandler(m_printButton, &QPushButton::clicked, window, [this, window] { print(window); });
}

void ImportLogPrint::print(QWidget* window)
{
    m_userData.setRowCount(m_log.rowCount());
    printReport(m_report, m_templateName, window);
}

std::optional<QVariant> ImportLogPrint::frxReport1GetValue(const QString& VarName) const
{
    const int column = VarName.compare(u"element"_s, Qt::CaseInsensitive) == 0 ? 0
                       : VarName.compare(u"znach"_s, Qt::CaseInsensitive) == 0 ? 1
                                                                               : -1;
    if (column < 0)
        return std::nullopt;
    return m_log.cell(m_userData.position(), column);
}

} // namespace vorn
