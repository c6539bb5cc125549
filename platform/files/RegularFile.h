#pragma once

#include <QString>

namespace vorn {

// Why a file from outside (a packet, a log page, an INI file, a table of another program) is
// not opened at all: it is not a regular file but a named pipe, a device or a folder, whose
// opening or reading may wait for ever or never end. Empty when it may be opened, and for a
// path where nothing is, which the opening itself reports. Asked before every opening, never
// after: opening a pipe is what waits.
QString irregularFileRefusal(const QString& path);

// The same as a sentence that names the file: "Файл <path>: <why>"; empty as above.
QString irregularFileMessage(const QString& path);

} // namespace vorn
