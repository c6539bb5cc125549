#include "summary1996/Adv11SheetPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::adv11_sheet_plan_test {
namespace {

constexpr Adv11Kind Start = Adv11Kind::StartDebt;
constexpr Adv11Kind Accrued = Adv11Kind::Accrued;
constexpr Adv11Kind End = Adv11Kind::EndDebt;

// Sums in kopecks.
Adv11Sums sums(qint64 strah, qint64 nakop, qint64 dop)
{
    return {Decimal::ofUnits(strah, 2), Decimal::ofUnits(nakop, 2), Decimal::ofUnits(dop, 2)};
}

Adv11Header packets(const QString& type)
{
    Adv11Header header;
    header.tipAdv = type;
    header.kolP = 2;
    header.kolSzv = 3;
    header.kateg = u"НР"_s;
    header.amounts = {1, 2, 3}; // what the packets add up to, which no sheet keeps
    return header;
}

// The interim sheet states the change its forms make to the year, each side rounded as the
// sheet is, so the year's sheet before plus the change is the year's sheet after, kopeck for
// kopeck and rouble for rouble.
TEST(Adv11SheetPlanTest, TheInterimChangeIsTheDifferenceOfTheYearAsEachSheetStatesIt)
{
    // Now 60650.50 / 13200.49 / 0; without the interim forms 60300.25 / 15000.51 / 10.
    const Adv11Sums now = sums(6065050, 1320049, 0);
    const Adv11Sums without = sums(6030025, 1500051, 1000);
    struct Case {
        bool wholeRoubles;
        Adv11Amounts change;
    };
    const Case cases[] = {
        // 60650.50 - 60300.25 = 350.25; 13200.49 - 15000.51 = -1800.02; 0 - 10 = -10.
        {false, {350.25, -1800.02, -10}},
        // 60651 - 60300 = 351 (halves away from zero); 13200 - 15001 = -1801; 0 - 10 = -10.
        {true, {351, -1801, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wholeRoubles);
        const Adv11Amounts change = interimChange(now, without, c.wholeRoubles);
        EXPECT_EQ(change, c.change);
        Adv11Amounts before = without.stated(c.wholeRoubles);
        before += change;
        EXPECT_EQ(before, now.stated(c.wholeRoubles));
    }
}

// The interim sheet's end debts: what the change adds on the year, what it takes off on the
// carry row, summing to the change; no change, no rows.
TEST(Adv11SheetPlanTest, TheInterimEndDebtsFollowTheCarryConvention)
{
    using Section = Adv11Section;
    struct Case {
        Adv11Amounts change;
        Section end;
    };
    const Case cases[] = {
        {{350, -1800, 0}, {{2008, {350, 0, 0}}, {2009, {0, -1800, 0}}}},
        {{-28000, 0, 0}, {{2009, {-28000, 0, 0}}}},
        {{100, 20, 3}, {{2008, {100, 20, 3}}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const Section end = interimEndDebts(2008, c.change);
        EXPECT_EQ(end, c.end);
        Adv11Amounts total;
        for (const auto& [period, amounts] : end)
            total += amounts;
        EXPECT_EQ(total, c.change) << "0 + change - 0 = end";
    }
}

// Full packets make the year's sheet and retire its interim sheet; interim packets make the
// interim sheet and update the year's accruals, but never make a year's sheet.
TEST(Adv11SheetPlanTest, OnlyFullPacketsMakeTheYearsSheet)
{
    const Adv11Amounts year{60650, 13200, 0};
    const Adv11Amounts change{350, -1800, 0};
    Adv11Header stored = packets(u"ПОЛНАЯ"_s);
    stored.kolSzv = 4;

    const Adv11SheetUpdate full = planComposition(2008, packets(u"ПОЛНАЯ"_s), stored, true, year, change);
    ASSERT_TRUE(full.yearSheet.has_value());
    EXPECT_EQ(full.yearSheet->amounts, year);
    EXPECT_EQ(full.yearSheet->kolSzv, 3) << "the new packets' count";
    EXPECT_FALSE(full.interimSheet.has_value());
    EXPECT_TRUE(full.retireInterim);
    EXPECT_EQ(full.shown, Adv11SheetType::Full);
    EXPECT_EQ(full.notes, QStringList{u"Межрасчетная ведомость за 2008 год заменена полной."_s});
    EXPECT_TRUE(planComposition(2008, packets(u"ПОЛНАЯ"_s), std::nullopt, false, year, change).notes.isEmpty());

    const Adv11SheetUpdate beside = planComposition(2008, packets(u"МЕЖРАСЧЕТНАЯ"_s), stored, false, year, change);
    ASSERT_TRUE(beside.yearSheet && beside.interimSheet);
    EXPECT_EQ(beside.yearSheet->kolSzv, 4) << "the year's sheet keeps its own packets";
    EXPECT_EQ(beside.yearSheet->amounts, year);
    EXPECT_EQ(beside.interimSheet->amounts, change);
    EXPECT_EQ(beside.interimSheet->kolSzv, 3);
    EXPECT_FALSE(beside.retireInterim);
    EXPECT_EQ(beside.shown, Adv11SheetType::Full);
    EXPECT_TRUE(beside.notes.isEmpty());

    const Adv11SheetUpdate alone =
        planComposition(2008, packets(u"МЕЖРАСЧЕТНАЯ"_s), std::nullopt, true, year, change);
    EXPECT_FALSE(alone.yearSheet.has_value());
    ASSERT_TRUE(alone.interimSheet.has_value());
    EXPECT_EQ(alone.shown, Adv11SheetType::Interim);
    EXPECT_EQ(alone.notes, QStringList{u"Полной ведомости за 2008 год нет: она составляется по полным пачкам "
                                       u"СЗВ-4 после их выгрузки."_s});
}

// The next year is told when this year's end debts change under its start debts: 2007 ended
// owing 100.00 on 2006 and overpaid 6550.00 / 1800.00 (its carry row); after a correction it
// overpays 6150.00 / 1800.00, which 2008 still starts from the old way.
TEST(Adv11SheetPlanTest, StaleStartDebtsAreNamedWithBothTotals)
{
    const Adv11StartCheck check{.first = 2002, .rounding = true};
    const Adv11Rows before = {{{End, 2006}, {100, 0, 0}}, {{End, 2008}, {-6550, -1800, 0}}};
    const Adv11Rows after = {{{End, 2006}, {100, 0, 0}}, {{End, 2008}, {-6150, -1800, 0}}};
    const Adv11Rows next = {{{Start, 2006}, {100, 0, 0}}, {{Start, 2008}, {-6550, -1800, 0}},
                            {{Accrued, 2008}, {60650, 13200, 0}}};
    const QString told = u"Остатки на начало 2008 года изменились:\r"
                         u"стало на страховую часть -6050.00, на накопительную -1800.00, по доп.тарифу 0.00;\r"
                         u"было на страховую часть -6450.00, на накопительную -1800.00, по доп.тарифу 0.00.\r"
                         u"Выберите 2008 год и нажмите «Расчет остатков на начало периода»."_s;
    struct Case {
        const char* name;
        Adv11Rows before;
        Adv11Rows next;
        QString note;
    };
    const Case cases[] = {
        {"the end debts changed under the next year's start", before, next, told},
        {"the end debts did not change", after, next, {}},
        {"the next year has no sheet", before, {}, {}},
        {"the next year already starts from them", before,
         {{{Start, 2006}, {100, 0, 0}}, {{Start, 2008}, {-6150, -1800, 0}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check.nextYearNote(2007, c.before, after, c.next), c.note);
    }

    EXPECT_EQ(check.ownStartNote(2008, next, after),
              u"Остатки на начало 2008 года не совпадают с остатками на конец 2007 года:\r"
              u"на конец 2007 года на страховую часть -6050.00, на накопительную -1800.00, по доп.тарифу 0.00;\r"
              u"в ведомости на страховую часть -6450.00, на накопительную -1800.00, по доп.тарифу 0.00.\r"
              u"Нажмите «Расчет остатков на начало периода», чтобы перенести их."_s);
    EXPECT_EQ(check.ownStartNote(2008, next, before), QString());
    EXPECT_EQ(check.ownStartNote(2008, {}, {}), QString()) << "nothing to carry, nothing held";
}

} // namespace
} // namespace vorn::test::adv11_sheet_plan_test
