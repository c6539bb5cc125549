#include "forms1996/EditorParts.h"

#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/BookKeys.h"
#include "shell/context/ProgramContext.h"
#include "shell/kit/BaseTables.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

EditorFrame placeEditorFrame(QWidget* window, const QString& title, const QString& firstPage,
                             const QString& secondPage)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(u"RzPanel1"_s);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(QRect(QPoint(0, 0), WorkingWindow::clientSize));
    auto* heading = placeLabel(frame, title, QRect(16, 4, 500, 24));
    heading->setObjectName(u"RzLabel1"_s);
    heading->setStyleSheet(u"color: navy; font-weight: bold; font-size: 12pt;"_s);

    auto* pages = new QTabWidget(frame);
    pages->setObjectName(u"RzPageControl1"_s);
    pages->setGeometry(4, 30, 792, 432);
    auto* first = new QWidget;
    first->setObjectName(u"TabSheet1"_s);
    auto* second = new QWidget;
    second->setObjectName(u"TabSheet2"_s);
    pages->addTab(first, firstPage);
    pages->addTab(second, secondPage);
    return {frame, pages, first, second};
}

LongServiceParameters longServiceParameters(const QString& unit)
{
    if (unit == u"м-д"_s || unit == u"ч-м"_s)
        return {true, true, false};
    if (unit == u"ч-с"_s)
        return {true, false, true};
    if (unit == u"кол"_s)
        return {true, false, false};
    if (unit == u"ст"_s)
        return {false, false, true};
    return {false, false, false};
}

bool hasCurrentRow(const Dataset& rows)
{
    // The cursor stays on the last row when it runs past it (eof), as after last().
    return rows.isOpen() && !rows.isEmpty();
}

qint64 nextRowNumber(Dataset& rows)
{
    if (rows.isEmpty())
        return 1;
    rows.last();
    return rows.asInteger(u"n_zap"_s) + 1;
}

QStringList bookCodes(const QString& table, bool before2002)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod_pfr"_s);
    QStringList codes;
    for (; !book.eof(); book.next()) {
        const QDate begin = book.asDate(u"d_beg"_s);
        if (!before2002 || (isBlankDate(begin) ? zeroDate() : begin).year() < 2002)
            codes << book.asString(u"kod_pfr"_s);
    }
    return codes;
}

QStringList bookCodesValidIn(const QString& table, int firstYear, int lastYear)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod_pfr"_s);
    QStringList codes;
    for (; !book.eof(); book.next()) {
        const QDate begin = book.asDate(u"d_beg"_s);
        const QDate end = book.asDate(u"d_end"_s);
        const bool begun = isBlankDate(begin) || begin <= QDate(lastYear, 12, 31);
        const bool lasting = isBlankDate(end) || end >= QDate(firstYear, 1, 1);
        if (begun && lasting)
            codes << book.asString(u"kod_pfr"_s);
    }
    return codes;
}

} // namespace vorn
