#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class TPacketFile;

// The calling window's busy lock: its buttons and selection controls disabled and its busy
// panel shown (true), or all of it back (false).
using BusyLock = std::function<void(bool busy)>;

// Runs the fund's checker of [Memory] CheckXML on an existing packet file and shows the
// outcome over the window: first through the checker library, when its mark CPSNXML.exe is
// there (the counts of errors and warnings, and on the user's wish the log), then through the
// checker program CheckXML.exe, when it is there (the program waited for, then its log). A
// folder with neither is refused with the message that sends the user to the settings, before
// the window is locked; for the run itself the window is locked.
void CheckPacket(const QString& packetFile, QWidget* window, const BusyLock& lock = {});

// The packet file of an export window's current packet row, which its check and view buttons
// look for: the name the writer gives the packet of that number and year in the folder chosen
// at the window's last write. Empty when there is no packet row.
QString writtenPacketFile(const TPacketFile& packets, const QString& folder, const QString& yearText,
                          std::optional<qint64> packetNumber);

// The buttons under an export window's packet list. Neither writes anything; a packet file
// that was not written (or no packet row: an empty name) is told so.
// "Проверка пачки": the check of the file, the window locked while it runs.
void checkWrittenPacket(const QString& packetFile, QWidget* window, const BusyLock& lock);
// "Просмотр пачки в XML": the file in a new XML tree window over the window.
void viewWrittenPacket(const QString& packetFile, QWidget* window);

} // namespace vorn
