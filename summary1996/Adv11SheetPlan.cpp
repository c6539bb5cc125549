/*
 * Decides what a new composition does to the sheets of its year and whether start debts still
 * match the year before, without touching the table. planComposition returns an Adv11SheetUpdate
 * that the caller is to store and show. Adv11StartCheck replays the carry-over of Adv11CarryOver
 * on copies of the rows, compares the result by period in kopecks, and words a note when they
 * differ. Exact Decimal sums become doubles only after rounding to what the sheet can hold.
 */
#include "summary1996/Adv11SheetPlan.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kFullSheet = u"ПОЛНАЯ"_s;

double toSheet(const Decimal& sum, bool wholeRoubles)
{
    return sum.rounded(wholeRoubles ? 0 : 2).toDouble();
}

QString twoDecimals(double value)
{
    return Decimal::of(value).toFixed(2);
}

// Compares whole kopecks because doubles that were summed or stored in different ways may differ
// in their last bits while stating the same money.
bool sameKopecks(const Adv11Amounts& a, const Adv11Amounts& b)
{
    return kopecksOf(a.strah) == kopecksOf(b.strah) && kopecksOf(a.nakop) == kopecksOf(b.nakop)
           && kopecksOf(a.dop) == kopecksOf(b.dop);
}

// The rows of one kind, by period.
std::map<int, Adv11Amounts> rowsOf(const Adv11Rows& rows, Adv11Kind kind)
{
    // The map is keyed by kind and period, so within one kind a period occurs once and emplace
    // drops nothing.
    std::map<int, Adv11Amounts> result;
    for (const auto& [key, amounts] : rows) {
        if (key.first == kind)
            result.emplace(key.second, amounts);
    }
    return result;
}

// A period without a row counts as zero, so a stored zero row, such as a reset carry row, equals
// no row at all.
bool sameRows(const std::map<int, Adv11Amounts>& a, const std::map<int, Adv11Amounts>& b)
{
    const auto at = [](const std::map<int, Adv11Amounts>& rows, int period) {
        const auto it = rows.find(period);
        return it == rows.end() ? Adv11Amounts{} : it->second;
    };
    // Both maps are walked, since a period present in just one of them would be missed by walking
    // the other.
    for (const auto* rows : {&a, &b}) {
        for (const auto& [period, amounts] : *rows) {
            if (!sameKopecks(at(a, period), at(b, period)))
                return false;
        }
    }
    return true;
}

} // namespace

Adv11Sums& Adv11Sums::operator+=(const Adv11Sums& other)
{
    strah += other.strah;
    nakop += other.nakop;
    dop += other.dop;
    return *this;
}

Adv11Amounts Adv11Sums::stated(bool wholeRoubles) const
{
    return {toSheet(strah, wholeRoubles), toSheet(nakop, wholeRoubles), toSheet(dop, wholeRoubles)};
}

// Each side is rounded before the subtraction. In whole roubles 1000.60 now and 900.40 without
// give 1001 - 900 = 101, while rounding the difference 100.20 would give 100 and the two year's
// sheets would not differ by the stated change.
Adv11Amounts interimChange(const Adv11Sums& yearNow, const Adv11Sums& yearWithout, bool wholeRoubles)
{
    const int decimals = wholeRoubles ? 0 : 2;
    const auto change = [decimals](const Decimal& now, const Decimal& without) {
        return (now.rounded(decimals) - without.rounded(decimals)).toDouble();
    };
    return {change(yearNow.strah, yearWithout.strah), change(yearNow.nakop, yearWithout.nakop),
            change(yearNow.dop, yearWithout.dop)};
}

Adv11SheetUpdate planComposition(int year, const Adv11Header& packets, const std::optional<Adv11Header>& yearSheet,
                                 bool hasInterim, const Adv11Amounts& yearAccrued, const Adv11Amounts& change)
{
    const QString yearText = QString::number(year);
    Adv11SheetUpdate update;
    // A type other than "ПОЛНАЯ" is treated as interim. On this path `change` is not used and the
    // header found for the year is replaced whole by that of the packets.
    if (packets.tipAdv == kFullSheet) {
        update.yearSheet = packets;
        update.yearSheet->amounts = yearAccrued;
        update.retireInterim = hasInterim;
        if (hasInterim)
            update.notes << u"Межрасчетная ведомость за "_s + yearText + u" год заменена полной."_s;
        return update;
    }
    update.interimSheet = packets;
    update.interimSheet->amounts = change;
    // An existing year's sheet keeps its tariffs, counts and dates; only its accruals are
    // replaced. retireInterim stays false, as the new interim header takes the place of an old
    // one.
    if (yearSheet) {
        update.yearSheet = yearSheet;
        update.yearSheet->amounts = yearAccrued;
    } else {
        // With no year's sheet to go on with, the window is pointed at the interim one.
        update.shown = Adv11SheetType::Interim;
        update.notes << u"Полной ведомости за "_s + yearText
                            + u" год нет: она составляется по полным пачкам СЗВ-4 после их выгрузки."_s;
    }
    return update;
}

std::pair<Adv11Amounts, Adv11Amounts> Adv11StartCheck::startTotals(int year, const Adv11Rows& sheet,
                                                                   const Adv11Rows& previousYear) const
{
    Adv11Amounts carried;
    for (const auto& [period, amounts] : rowsOf(previousYear, Adv11Kind::EndDebt)) {
        // The range includes the period `year`, which on the previous sheet is its carry row, so
        // overpayments lower the total. Rounding goes row by row as in the carry-over: 10.40 and
        // 10.40 make 20, not 21.
        if (period >= first && period <= year)
            carried += rounding ? amounts.roundedToUnits() : amounts;
    }
    Adv11Amounts held;
    // The held amounts are summed as stored, without rounding and over all their periods.
    for (const auto& [period, amounts] : rowsOf(sheet, Adv11Kind::StartDebt))
        held += amounts;
    return {carried, held};
}

bool Adv11StartCheck::startsAgree(int year, const Adv11Rows& sheet, const Adv11Rows& previousYear) const
{
    // The start rows as the carry-over would leave them, against those the sheet has.
    const Adv11CarryOver over{.year = year, .first = first, .rounding = rounding};
    // Starting from a copy leaves start rows outside first to year equal on both sides, so they
    // cannot cause a mismatch.
    Adv11Rows carried = sheet;
    for (const auto& [key, amounts] : over.fromPreviousYear(sheet, previousYear)) {
        // The carry-over also returns end-debt changes; they say nothing about the start and are
        // dropped.
        if (key.first != Adv11Kind::StartDebt)
            continue;
        if (amounts)
            carried[key] = *amounts;
        else
            carried.erase(key);
    }
    return sameRows(rowsOf(carried, Adv11Kind::StartDebt), rowsOf(sheet, Adv11Kind::StartDebt));
}

QString Adv11StartCheck::nextYearNote(int year, const Adv11Rows& before, const Adv11Rows& after,
                                      const Adv11Rows& nextYear) const
{
    // The note needs three things: the next year has rows, the end debts really changed, and the
    // start debts there no longer follow from them. `after` serves as the previous year's sheet
    // for year + 1.
    if (nextYear.empty() || sameRows(rowsOf(before, Adv11Kind::EndDebt), rowsOf(after, Adv11Kind::EndDebt))
        || startsAgree(year + 1, nextYear, after))
        return {};
    const QString next = QString::number(year + 1);
    const auto [carried, held] = startTotals(year + 1, nextYear, after);
    return u"Остатки на начало "_s + next + u" года изменились:\rстало "_s + adv11AmountsText(carried)
           + u";\rбыло "_s + adv11AmountsText(held) + u".\rВыберите "_s + next
           + u" год и нажмите «Расчет остатков на начало периода»."_s;
}

// The decision is made period by period, and the totals serve the text alone. An empty
// previousYear counts as zero debts, so start debts the sheet holds from `first` to `year` then
// bring up the note.
QString Adv11StartCheck::ownStartNote(int year, const Adv11Rows& sheet, const Adv11Rows& previousYear) const
{
    if (startsAgree(year, sheet, previousYear))
        return {};
    const QString previous = QString::number(year - 1);
    const auto [carried, held] = startTotals(year, sheet, previousYear);
    return u"Остатки на начало "_s + QString::number(year) + u" года не совпадают с остатками на конец "_s + previous
           + u" года:\rна конец "_s + previous + u" года "_s + adv11AmountsText(carried) + u";\rв ведомости "_s
           + adv11AmountsText(held) + u".\rНажмите «Расчет остатков на начало периода», чтобы перенести их."_s;
}

QString adv11AmountsText(const Adv11Amounts& amounts)
{
    return u"на страховую часть "_s + twoDecimals(amounts.strah) + u", на накопительную "_s
           + twoDecimals(amounts.nakop) + u", по доп.тарифу "_s + twoDecimals(amounts.dop);
}

} // namespace vorn
