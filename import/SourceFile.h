#pragma once

#include <QString>

namespace vorn {

// Why a file of an outside program (a dBase file, a file of the older program) is not opened
// at all: it is not a regular file but a named pipe, a device or a folder, whose opening or
// reading may wait for ever or never end. Empty when it may be opened, and for a path where
// nothing is, which the opening itself reports.
QString sourceFileRefusal(const QString& path);

} // namespace vorn
