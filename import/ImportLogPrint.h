#pragma once

#include "import/ImportLog.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataset.h"

#include <QRect>
#include <QString>
#include <QVariant>
#include <optional>

class QTableView;
class QWidget;

namespace vorn {

class Button;

// Which column of a log holds the messages, and the width of the other one; the messages take
// the rest of the grid.
struct ImportLogColumns {
    int message = 1;
    int otherWidth = 73;
};

// The log page of an import window: the grid over the log, and "Печать результатов", which
// prints the log rows, the title row and the empty row included, through a template whose
// variables "element" and "znach" are the two columns.
class ImportLogPrint {
public:
    using Columns = ImportLogColumns;

    ImportLogPrint(ImportLog& log, QString templateName, Columns columns = {});
    ImportLogPrint(const ImportLogPrint&) = delete;
    ImportLogPrint& operator=(const ImportLogPrint&) = delete;

    // The grid and the button "Печать результатов" on the page.
    void place(QWidget* page, QWidget* window, const QString& gridName = QStringLiteral("RzStringGrid1"),
               const QString& buttonName = QStringLiteral("RzBitBtn3"), const QRect& gridRect = {8, 8, 760, 330},
               const QRect& buttonRect = {8, 346, 200, 30});
    void print(QWidget* window);
    std::optional<QVariant> frxReport1GetValue(const QString& VarName) const;

    QTableView* grid() const { return m_grid; }
    Button* printButton() const { return m_printButton; }
    Report& report() { return m_report; }

private:
    ImportLog& m_log;
    QString m_templateName;
    Columns m_columns;
    Report m_report;
    UserDataset m_userData; // the log's rows
    QTableView* m_grid = nullptr;
    Button* m_printButton = nullptr;
};

} // namespace vorn
