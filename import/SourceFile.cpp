#include "import/SourceFile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {

QString sourceFileRefusal(const QString& path)
{
    const QFileInfo file(path); // a link is taken for what it leads to
    if (!file.exists() || file.isFile())
        return {};
    return u"это не обычный файл (канал, устройство или папка), он не читается"_s;
}

} // namespace vorn
