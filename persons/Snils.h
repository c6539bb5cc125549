#pragma once

#include <QString>
#include <optional>

namespace vorn {

// The insurance number (СНИЛС) as it is typed, shown and stored: 14 characters
// "ddd-ddd-ddd dd", the last two digits being the check number of the first nine.
// An untouched masked edit holds "   -   -      ".

enum class SnilsCheck { NoNumber, Valid, Invalid };

// The check of a number as an edit holds it. All nine digits and both check digits blank:
// no number. Any of them blank or not a digit, or a wrong check number: invalid. The check
// number is the sum of the digits weighted 9 down to 1, modulo 101, with 100 counted as 0.
// A shorter text counts as padded with blanks; a longer one is invalid.
SnilsCheck Proverka_snils(const QString& text);

// The text to store for an edit's text: empty when no digit was typed, else the text as
// it stands.
QString snilsToStore(const QString& editText);

// A number that arrives without separators, in the stored form: 1 gives "000-000-000 01".
// Nothing for 0, negative numbers and numbers of more than eleven digits.
std::optional<QString> Format_snils(qint64 number);

// The eleven digits that name the insured person, whatever separators or blanks the text has
// around or between them; nothing when the text holds another count of digits, or eleven zeros,
// which name nobody (payroll files write them for "no number"). Two texts name one person
// exactly when their digits are equal.
std::optional<QString> snilsDigits(const QString& text);

// The text in the stored form "ddd-ddd-ddd dd" when it holds a number's eleven digits, whatever
// its spelling ("11223344595", "112 233 445 95"); else the text as it stands, for the caller
// to refuse or to show: nothing is made up of it.
QString snilsInStoredForm(const QString& text);

// Whether a text stands for no number at all: blank, an untouched mask, or eleven zeros.
bool namesNoPerson(const QString& text);

} // namespace vorn
