#pragma once

#include <QString>

namespace vorn::test {

// A text no calendar holds, as its keys are typed into a date edit's mask, as the edit then
// shows it, and the refusal it meets.
struct WrongDate {
    QString keys;
    QString shown;

    QString refusal() const { return QStringLiteral("Неверная дата: ") + shown; }
};

inline const WrongDate kFebruary31{QStringLiteral("31022020"), QStringLiteral("31.02.2020")};
inline const WrongDate kMonth13{QStringLiteral("45131925"), QStringLiteral("45.13.1925")};
inline const WrongDate kNoYear{QStringLiteral("1203"), QStringLiteral("12.03.")};
inline const WrongDate kShortYear{QStringLiteral("120320"), QStringLiteral("12.03.20")};
// A birth date after any today a test runs on.
inline const WrongDate kUnbornYet{QStringLiteral("05052099"), QStringLiteral("05.05.2099")};

} // namespace vorn::test
