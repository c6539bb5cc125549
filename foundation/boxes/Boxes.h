#pragma once

#include <QString>

class QWidget;
class TfWarning;
class TfWarning2;
class TfWarning3;
class TfWarning4;

// The four message boxes, one instance each for the whole run, created at first use and
// owned by the main window (top-level while there is none).
TfWarning* fWarning();
TfWarning2* fWarning2();
TfWarning3* fWarning3();
TfWarning4* fWarning4();

namespace vorn {

class DateEdit;

// Modal results of the boxes.
namespace box {
inline constexpr int accept = 1;  // "Принять"
inline constexpr int cancel = 2;  // "Отменить"
inline constexpr int save = 1;    // "Сохранить"
inline constexpr int discard = 2; // "Не сохранять"
inline constexpr int all = 8;     // "Все"
inline constexpr int marked = 6;  // "Отмеченные"
inline constexpr int current = 7; // "Текущая"
} // namespace box

// Shows the message in fWarning.
void warn(const QString& message);
// A failed check of a window's input: warns, opens every page on the way up to the control
// and focuses it when it can take the focus; false.
bool refuse(const QString& message, QWidget* control);
// A date edit under the scope holding a text that is no real date (firstWrongDate) refused
// with its message; true when there is none. Every write of dates checks this first.
bool datesAccepted(const QWidget* scope);
// A date that must be given: a wrong date refused with its own message, an empty one with
// the message given; true when the edit holds a real date.
bool dateGiven(DateEdit* edit, const QString& missingMessage);
// Routes the messages of the platform (grid, preview, failed handlers) to fWarning; the main
// window does it once, before any window opens.
void useProgramBoxes();
// Asks in fWarning2; true on "Принять".
bool confirm(const QString& message);
// Asks in fWarning3; true on "Сохранить".
bool askSave(const QString& message);
// Asks in fWarning4; box::all, box::marked or box::current.
int askPackets(const QString& message);

} // namespace vorn
