#pragma once

#include "persons/Snils.h"

#include <QtGlobal>

namespace vorn::test {

// The insurance number of the nine digits given with the check digits the program accepts, as
// eleven digits: for tests that make many persons, each of whom must be a proper number.
inline qint64 checkedSnils(qint64 nineDigits)
{
    for (int check = 0; check < 100; ++check) {
        const qint64 number = nineDigits * 100 + check;
        if (Proverka_snils(Format_snils(number).value_or(QString())) == SnilsCheck::Valid)
            return number;
    }
    return 0;
}

} // namespace vorn::test
