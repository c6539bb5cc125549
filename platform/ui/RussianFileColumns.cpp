#include "platform/ui/RussianFileColumns.h"

#include <QFileSystemModel>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace vorn {

QVariant RussianFileColumns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == typeColumn) {
        if (files->isDir(source))
            return u"Папка"_s;
        const QString suffix = files->fileInfo(source).suffix();
        return suffix.isEmpty() ? u"Файл"_s : u"Файл "_s + suffix;
    }
    if (index.column() == dateColumn)
        return QLocale(QLocale::Russian, QLocale::Russia).toString(files->lastModified(source), u"dd.MM.yyyy HH:mm"_s);
    return QIdentityProxyModel::data(index, role);
}

} // namespace vorn
