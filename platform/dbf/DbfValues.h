#pragma once

#include "platform/dbf/DbfHeader.h"

#include <QDate>
#include <QVariant>
#include <optional>
#include <variant>

namespace vorn::dbfvalue {

// Whether the value is of one of Qt's whole-number kinds.
bool isIntegerValue(const QVariant& value);

// Numbers as stored: blanks around them, an optional sign, digits and a point.
// Blank or malformed text (the "****" of an overflow) gives nothing.
std::optional<double> parseNumber(QByteArrayView stored);
std::optional<qint64> parseInteger(QByteArrayView stored); // also nothing when not whole

// The value of an N or F field: whole without decimals (also a whole number written with a
// point), real with them; nothing when blank or malformed.
using Number = std::variant<qint64, double>;
std::optional<Number> readNumber(const DbfField& field, QByteArrayView stored);
// The value of an L field; nothing when blank or unknown.
std::optional<bool> readLogical(QByteArrayView stored);
// The value of a D field; invalid when blank or no date.
QDate readDate(QByteArrayView stored);

// The value of a field from its stored bytes: QString (trailing blanks cut) for C, qint64
// for N and F without decimals, double with them, bool for L, QDate for D (invalid when
// blank). Blank numbers and logicals read as null when blankAsNull, else as 0 and false.
// Fields of other types read as null.
QVariant read(const DbfField& field, QByteArrayView stored, Codepage page, bool blankAsNull);

// Stores value into the field's `width` bytes at dest. A null value blanks the field.
// Returns the reason when the value does not fit or does not convert; dest is then untouched.
QString write(const DbfField& field, const QVariant& value, Codepage page, char* dest);

// Whether write() would take the value into the field.
bool fits(const DbfField& field, const QVariant& value);

} // namespace vorn::dbfvalue
