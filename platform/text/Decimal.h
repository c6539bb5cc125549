#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <concepts>

namespace vorn {

// Products of amounts and rates outgrow 64 bits; GCC and Clang have the wider integer.
__extension__ typedef __int128 DecimalUnits;

// An exact decimal number: units × 10^−scale. Amounts, rates and percentages are decimals
// written as text in the tables and the boxes; held in a double they carry binary fractions,
// so that 63808.75 × 26 % would come to 16590.27499… and lose the half kopeck that the
// rules give away from zero. Money is computed in decimals and rounded by rounded().
//
// Invariant: the scale lies in 0 … kMaxScale and the units in ±10^kMaxDigits, far beyond any
// amount, rate or product of the program; an operation that would leave it throws
// std::overflow_error.
class Decimal {
public:
    static constexpr int kMaxScale = 30;
    static constexpr int kMaxDigits = 36;

    constexpr Decimal() = default;
    // A whole number: 100 is a decimal too.
    template <std::integral Whole>
    constexpr Decimal(Whole whole) // NOLINT(google-explicit-constructor)
        : m_units(whole)
    {
    }

    // The decimal that a double stands for: the shortest one that reads back as the same
    // double, which is what the table's text or the typed box said (2.675 is 2.675, not the
    // binary 2.67499999…). x must be finite; digits beyond kMaxScale places are rounded off.
    static Decimal of(double x);
    // units × 10^−scale, e.g. kopecks with the scale 2.
    static Decimal ofUnits(qint64 units, int scale);

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

    // `rate` per cent of this: this × rate / 100, exactly.
    Decimal percent(const Decimal& rate) const;

    // The program's rounding of money: to `decimals` places (2 for kopecks, 0 for roubles), a
    // half away from zero, on the exact value.
    Decimal rounded(int decimals) const;
    // This divided by a whole number, rounded as rounded() does: a share of a month's amount
    // by its days is no decimal, but its rounding is still exact.
    Decimal dividedRounded(qint64 divisor, int decimals) const;

    // The whole units of 10^−decimals after rounding: kopecks for 2, roubles for 0.
    qint64 units(int decimals) const;
    // The nearest double: a decimal of up to 15 digits reads back from it unchanged.
    double toDouble() const;
    // Fixed notation, rounded to `decimals` places, with "." whatever the locale; no "-" before
    // a value that rounds to zero.
    QString toFixed(int decimals) const;

    bool isZero() const { return m_units == 0; }
    int sign() const { return m_units > 0 ? 1 : m_units < 0 ? -1 : 0; }

private:
    Decimal(DecimalUnits units, int scale);
    // The same value at a larger scale.
    DecimalUnits unitsAt(int scale) const;

    DecimalUnits m_units = 0;
    int m_scale = 0;
};

} // namespace vorn
