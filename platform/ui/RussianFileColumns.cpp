/*
 * Translates two columns of Qt's file dialog on their way to the view and widens the date column
 * to fit. The proxy answers the display text of type and date itself and passes other roles,
 * columns and source models through. The same date format serves the cell text and the width
 * measured for it.
 */
#include "platform/ui/RussianFileColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QtMath>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kDateFormat = u"dd.MM.yyyy HH:mm"_s;

// A date and time written in the font's widest digit: no real one is wider.
QString widestDate(const QFontMetricsF& metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    // Each letter of the pattern becomes that digit and the separators stay: with 0 as the widest,
    // 00.00.0000 00:00 is measured.
    return QString(kDateFormat).replace(QRegularExpression(u"[dMyHm]"_s), QString(widest));
}

} // namespace

QVariant RussianFileColumns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == typeColumn) {
        if (files->isDir(source))
            return u"Папка"_s;
        // The suffix is what follows the last dot: a.tar.gz shows as "Файл gz".
        const QString suffix = files->fileInfo(source).suffix();
        return suffix.isEmpty() ? u"Файл"_s : u"Файл "_s + suffix;
    }
    if (index.column() == dateColumn)
        return QLocale(QLocale::Russian, QLocale::Russia).toString(files->lastModified(source), kDateFormat);
    return QIdentityProxyModel::data(index, role);
}

void RussianFileColumns::setOver(QFileDialog& dialog)
{
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    // Qt's dialog sizes the column for a two-digit year.
    auto* details = dialog.findChild<QTreeView*>(u"treeView"_s);
    if (details == nullptr)
        return;
    // Blank space on each side of the cell's text, counted twice below.
    const int margin = details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1;
    const QFontMetricsF metrics(details->font());
    const int needs = qCeil(metrics.horizontalAdvance(widestDate(metrics))) + 2 * margin;
    QHeaderView& header = *details->header();
    // A column already wider keeps its width.
    header.resizeSection(dateColumn, std::max(header.sectionSize(dateColumn), needs));
}

} // namespace vorn
