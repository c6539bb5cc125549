#include "forms1996/EditorParts.h"

#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "shell/kit/BaseTables.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vorn {

NumberEdit* placeNumber(QWidget* parent, const QString& name, const QRect& rect, double maximum, int decimals,
                        double step)
{
    auto* number = new NumberEdit(name, parent);
    number->setDecimals(decimals);
    number->setRange(0, maximum);
    number->setStep(step);
    number->setEmptyZeroOnEntry(true);
    number->setValue(0);
    number->setGeometry(rect);
    return number;
}

QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->setGeometry(rect);
    auto* title = placeLabel(panel, heading, QRect(8, 6, rect.width() - 16, 20));
    title->setObjectName(name + u"Heading"_s);
    title->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    title->setAlignment(Qt::AlignCenter);
    panel->hide();
    return panel;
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

} // namespace vorn
