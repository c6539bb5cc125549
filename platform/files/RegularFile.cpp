/*
 * Tests a path with QFileInfo before anything opens it and builds the Russian refusal from the
 * result.
 */
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {

QString irregularFileRefusal(const QString& path)
{
    const QFileInfo file(path); // a link is taken for what it leads to
    // A missing path and a dangling link both fail exists(), so neither is refused here.
    if (!file.exists() || file.isFile())
        return {};
    return u"это не обычный файл (канал, устройство или папка), он не читается"_s;
}

QString irregularFileMessage(const QString& path)
{
    const QString refusal = irregularFileRefusal(path);
    return refusal.isEmpty() ? QString() : u"Файл "_s + QDir::toNativeSeparators(path) + u": "_s + refusal;
}

} // namespace vorn
