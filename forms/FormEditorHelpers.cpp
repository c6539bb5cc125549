#include "forms/FormEditorHelpers.h"

#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/WorkingWindow.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

EditorFrame placeEditorFrame(QWidget* window, const QString& title, const QString& firstPage,
                             const QString& secondPage)
{
    QFrame* frame = placeFrame(window, u"RzPanel1"_s, QRect(QPoint(0, 0), WorkingWindow::clientSize));
    placeHeading(frame, title, QRect(16, 4, 500, 24));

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

QList<qint64> listRowsOfPerson(const Dataset& personRow)
{
    QList<qint64> rows{personRow.asInteger(u"num"_s)};
    const QString snils = personRow.asString(u"snils"_s);
    if (!snilsDigits(snils))
        return rows;
    // The base keeps its numbers in the stored form, so the tag finds every spelling's row.
    DbfDataset list;
    openBaseTable(list, u"spisok.dbf"_s, u"snils"_s);
    const QString key = snilsInStoredForm(snils);
    list.setRange({key}, {key});
    for (; !list.eof(); list.next())
        if (const qint64 row = list.asInteger(u"num"_s); !rows.contains(row))
            rows.append(row);
    return rows;
}

} // namespace vorn
