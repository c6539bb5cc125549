#pragma once

#include "summary1996/Adv11Sheet.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

// Sums of forms on the three parts, exact.
struct Adv11Sums {
    Decimal strah;
    Decimal nakop;
    Decimal dop;

    Adv11Sums& operator+=(const Adv11Sums& other);
    // The sums as a sheet holds them: to kopecks, or to whole roubles on a sheet of roubles.
    Adv11Amounts stated(bool wholeRoubles) const;
};

// The year's accruals now and without the forms of the last interim export, each as a sheet of
// the rounding states it: their difference is what the interim sheet adds to the year, so the
// year's sheet before and after it differ by exactly that, in roubles as in kopecks.
Adv11Amounts interimChange(const Adv11Sums& yearNow, const Adv11Sums& yearWithout, bool wholeRoubles);

// What a composition does to the sheets of its year.
struct Adv11SheetUpdate {
    std::optional<Adv11Header> yearSheet;    // stored as the year's sheet
    std::optional<Adv11Header> interimSheet; // stored as the interim sheet
    bool retireInterim = false;              // the interim sheet is superseded and removed
    Adv11SheetType shown = Adv11SheetType::Full; // the sheet the window goes on with
    QStringList notes;                       // for the end message
};

// The sheets after composing `packets` (its type, counts, dates, tariffs) of `year`:
// - full packets make the year's sheet, its accruals the year as it stands, and retire the
//   interim sheet;
// - interim packets make the interim sheet, its accruals `change`; the year's sheet, when
//   there is one, learns the year as it stands, and none is made without full packets.
Adv11SheetUpdate planComposition(int year, const Adv11Header& packets, const std::optional<Adv11Header>& yearSheet,
                                 bool hasInterim, const Adv11Amounts& yearAccrued, const Adv11Amounts& change);

// Whether the start debts of a sheet agree with the end debts of the sheet before it, as the
// start-of-year carry-over would take them.
struct Adv11StartCheck {
    int first = 0; // the first year of the year list
    bool rounding = true;

    // After year `year`'s end debts went from `before` to `after`: a note when the next year
    // already has a sheet whose start debts now differ. Empty otherwise.
    QString nextYearNote(int year, const Adv11Rows& before, const Adv11Rows& after, const Adv11Rows& nextYear) const;
    // A note when the sheet of `year` starts otherwise than the sheet of the year before ends.
    QString ownStartNote(int year, const Adv11Rows& sheet, const Adv11Rows& previousYear) const;

private:
    // The start debts `sheet` of `year` would take from `previousYear`, summed, and those it
    // has; equal when nothing is stale.
    std::pair<Adv11Amounts, Adv11Amounts> startTotals(int year, const Adv11Rows& sheet,
                                                      const Adv11Rows& previousYear) const;
    bool startsAgree(int year, const Adv11Rows& sheet, const Adv11Rows& previousYear) const;
};

// The three parts for a message: "на страховую часть 1.00, на накопительную 2.00, по доп.тарифу 3.00".
QString adv11AmountsText(const Adv11Amounts& amounts);

} // namespace vorn
