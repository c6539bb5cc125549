#pragma once

#include <QString>

class QFileDevice;

namespace vorn {

// The user's words for a cause the system gave, in Russian on any machine: the system's own
// words, English on most, would stand in a Russian message. A full disk, a quota and a
// file-size limit all read as "Недостаточно места на диске"; a cause without words of its own
// reads with its number.
QString systemErrorText(int errorNumber);

// The same words for the failure a file reported. Qt keeps no number, only the system's words
// (last, after any words of its own), so the number is found again from them; a failure of Qt's
// own reads by its kind.
QString systemErrorText(const QFileDevice& file);

// The same words for the words Qt gave for a failure (of a process, a temporary folder);
// "Неизвестная ошибка" when they end in none of the system's.
QString systemErrorText(const QString& qtWords);

} // namespace vorn
