#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

// The kinds of rows of an ADV-11 sheet (adv11.dbf `tip`).
enum class Adv11Kind { StartDebt = 1, Accrued = 2, Paid = 3, EndDebt = 4 };

// The three amounts of a row: on the insurance part, the accumulative part and under the
// additional tariff.
struct Adv11Amounts {
    double strah = 0;
    double nakop = 0;
    double dop = 0;

    bool isZero() const { return strah == 0 && nakop == 0 && dop == 0; }
    bool anyNegative() const { return strah < 0 || nakop < 0 || dop < 0; }
    // Each amount rounded to whole units as money is rounded.
    Adv11Amounts roundedToUnits() const;
    // The first amount, in the order strah, nakop, dop (0, 1, 2), that has kopecks: a sheet of
    // whole roubles cannot hold it as it is. Nothing when every amount is whole.
    std::optional<int> firstWithKopecks() const;
    Adv11Amounts& operator+=(const Adv11Amounts& other);
    friend bool operator==(const Adv11Amounts&, const Adv11Amounts&) = default;
};

// The amount rows of one year's sheet by kind and period: at most one row of a kind and
// period (the header row is kind Accrued with the period of the year; an interim sheet's
// header is kind Accrued with the period 0, which no computation reads).
using Adv11Rows = std::map<std::pair<Adv11Kind, int>, Adv11Amounts>;

// What a computation changes in a year's sheet: each row it sets, or removes (nothing).
using Adv11Changes = std::map<std::pair<Adv11Kind, int>, std::optional<Adv11Amounts>>;

// The debts of the sheet of `year` carried over the periods from `first` (the earliest year of
// the year list) to `year`, each amount rounded to whole units first when `rounding`.
// Overpayments go to the carry row: the end-debt row of the period year + 1.
struct Adv11CarryOver {
    int year = 0;
    int first = 0;
    bool rounding = true;

    // "Расчет остатков на конец периода": the end debts from the start debts, the accrued
    // amounts and the payments; the carry row is reset first.
    Adv11Changes toEndOfYear(const Adv11Rows& sheet) const;
    // "Расчет остатков на начало периода": the start debts from the end debts of the previous
    // year's sheet, then the end debts as toEndOfYear computes them.
    Adv11Changes fromPreviousYear(const Adv11Rows& sheet, const Adv11Rows& previousSheet) const;
};

// The rows of one kind of a sheet that carry an amount, by period.
using Adv11Section = std::vector<std::pair<int, Adv11Amounts>>;

// The end debts an interim sheet states: the debt its change to the year's accruals adds, by
// the carry-over's convention: what is owed on the period of the year, what was overpaid on
// the carry row (year + 1). Its total is the change, as the sheet has no start debts and no
// payments of its own.
Adv11Section interimEndDebts(int year, const Adv11Amounts& change);

// A year has its sheet, whose accruals are the year's as its forms stand, and may keep beside it
// the sheet of its last interim packets.
enum class Adv11SheetType { Full, Interim };

// The header row of a year's sheet (kind Accrued, period = year) beyond its amounts.
struct Adv11Header {
    QString kateg;    // the main tariff
    QString doptarif; // the additional tariff, empty when none
    int kolP = 0;     // packets
    int kolSzv = 0;   // SZV-4 forms
    QString regr;     // "М" or "Р"
    QString tipAdv;   // "ПОЛНАЯ" or "МЕЖРАСЧЕТНАЯ"
    QDate dForm;
    QDate dZapol;
    Adv11Amounts amounts;
};

// The ADV-11 sheets of a base, adv11.dbf, through a cursor of its own. Table errors come out
// as DbfError.
class Adv11Table {
public:
    explicit Adv11Table(const QString& baseFolder);
    ~Adv11Table();
    Adv11Table(const Adv11Table&) = delete;
    Adv11Table& operator=(const Adv11Table&) = delete;

    // The amount rows of the year's sheet, the first row of a kind and period counting.
    Adv11Rows rows(int year);
    // Sets and removes rows of the year's sheet, each row stored at once.
    void apply(int year, const Adv11Changes& changes);
    // The sums of a kind's rows of the year, every period included.
    Adv11Amounts total(int year, Adv11Kind kind);

    // The header row of the year's sheet of the type, nothing when there is none.
    std::optional<Adv11Header> header(int year, Adv11SheetType type = Adv11SheetType::Full);
    // Edits the header row of the year's sheet of the type, or appends it.
    void putHeader(int year, const Adv11Header& header, Adv11SheetType type = Adv11SheetType::Full);
    // Removes every row of the year, the carry row and the interim sheet included.
    void removeSheet(int year);

private:
    class Rows;
    std::unique_ptr<Rows> m_rows;
};

} // namespace vorn
