/*
 * Checks the arithmetic behind the RSV-1 editor without a window: cells are entered, typed into,
 * left or assigned, and the texts of the cells derived from them are read back. An observer notes
 * the name of each changed cell, so the order of recomputation can be tested as well as the
 * result. The totals of the tariff rows come in by a route of their own, apart from the cells of
 * the row on show. Typing and leaving treat empty and out-of-range texts differently, so the order
 * of these calls matters.
 */
#include "calculations/Rsv1Sheet.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::rsv1_sheet_test {
namespace {

class Rsv1SheetTest : public ::testing::Test {
protected:
    Rsv1SheetTest()
    {
        sheet.setObserver([this](const QString& name, const QString&) { changed << name; });
    }

    // The user enters the cell and types the text key by key.
    void type(const QString& cell, const QString& keys)
    {
        sheet.enter(cell);
        // Read only after entering, which blanks a zero, so the first key starts a new text
        // instead of following the 0. The whole text is passed on after each key, so the rules
        // also run for the values in between, such as 5 on the way to 55.
        QString text = sheet.text(cell);
        for (const QChar key : keys) {
            text += key;
            sheet.setText(cell, text);
        }
    }

    void totals(std::initializer_list<std::pair<QString, qint64>> cells)
    {
        Rsv1Sheet::TariffTotals t{};
        for (const auto& [cell, value] : cells) {
            const int line = cell.mid(2, 3).toInt();
            const int column = cell.mid(6).toInt();
            t.at(std::size_t(Rsv1Sheet::totalIndex(line, column))) = value;
        }
        sheet.setTariffTotals(t);
    }

    QString text(const QString& cell) const { return sheet.text(cell); }

    Rsv1Sheet sheet;
    QStringList changed;
};

TEST_F(Rsv1SheetTest, AKeystrokeRecomputesTheDerivedLinesDepthFirst)
{
    totals({{u"S_241_3"_s, 10}});
    EXPECT_EQ(text(u"S_110_3"_s), u"10"_s);
    sheet.assign(u"S_120_3"_s, 1);
    sheet.assign(u"S_140_3"_s, 4);
    type(u"S_100_3"_s, u"5"_s);
    EXPECT_EQ(text(u"S_130_3"_s), u"16"_s);
    EXPECT_EQ(text(u"S_150_3"_s), u"12"_s);

    changed.clear();
    type(u"S_201_4"_s, u"8"_s);
    EXPECT_EQ(changed, (QStringList{u"S_201_4"_s, u"S_201_4"_s, u"S_200_4"_s, u"S_230_4"_s, u"S_220_4"_s}))
        << "blanked on entry, typed, then 200 with its own 230 before 220";

    changed.clear();
    sheet.assign(u"S_201_4"_s, 8);
    sheet.setText(u"S_201_4"_s, u"8"_s);
    EXPECT_TRUE(changed.isEmpty()) << "an unchanged text runs nothing";
}

TEST_F(Rsv1SheetTest, EmptyTextsWaitAndLeavingGivesTheMinimumOrZero)
{
    type(u"S_120_4"_s, u"7"_s);
    EXPECT_EQ(text(u"S_130_4"_s), u"7"_s);
    sheet.setText(u"S_120_4"_s, QString());
    EXPECT_EQ(text(u"S_130_4"_s), u"7"_s) << "nothing while the cell is empty";
    sheet.assign(u"S_140_4"_s, 2);
    // Leaving settles the empty text as 0, and only then do the derived lines follow: 130 falls to
    // 0 and 150 to 0 - 2 = -2.
    sheet.leave(u"S_120_4"_s);
    EXPECT_EQ(text(u"S_120_4"_s), u"0"_s);
    EXPECT_EQ(text(u"S_130_4"_s), u"0"_s);
    EXPECT_EQ(text(u"S_150_4"_s), u"-2"_s);

    struct Case {
        QString typed;
        QString left;
    };
    for (const Case& c : {Case{QString(), u"0"_s}, Case{u"-"_s, u"-999999999"_s}, Case{u"-5000000000"_s, u"-999999999"_s},
                          Case{u"+12"_s, u"12"_s}}) {
        sheet.enter(u"S_100_3"_s);
        sheet.setText(u"S_100_3"_s, c.typed);
        sheet.leave(u"S_100_3"_s);
        EXPECT_EQ(text(u"S_100_3"_s), c.left) << c.typed.toStdString();
        EXPECT_EQ(text(u"S_150_3"_s), c.left) << "130 and 150 follow";
    }

    type(u"S_141_3"_s, u"-5"_s);
    EXPECT_EQ(text(u"S_144_3"_s), u"-5"_s) << "counts while typing";
    sheet.leave(u"S_141_3"_s);
    EXPECT_EQ(text(u"S_141_3"_s), u"0"_s);
    EXPECT_EQ(text(u"S_144_3"_s), u"0"_s);

    sheet.enter(u"S_202_6"_s);
    EXPECT_EQ(text(u"S_202_6"_s), QString()) << "a zero is blanked on entry";
    sheet.setText(u"S_202_6"_s, u"8"_s);
    for (const QString& cell : {u"S_200_6"_s, u"S_221_6"_s, u"S_230_6"_s})
        EXPECT_EQ(text(cell), u"8"_s) << cell.toStdString();

    sheet.enter(u"S_530_3"_s);
    sheet.leave(u"S_530_3"_s);
    EXPECT_EQ(text(u"S_530_3"_s), u"0"_s) << "a derived cell is never blanked";
}

TEST_F(Rsv1SheetTest, TheCrossSectionRuleTakesTheTariffTotalsNotTheRowBlock)
{
    // Two tariff rows with 100 and 50 in line 241, column 3; the block shows another row.
    totals({{u"S_241_3"_s, 150}, {u"S_242_5"_s, 20}, {u"S_244_6"_s, 4}});
    sheet.assign(u"S_241_3"_s, 999);
    type(u"S_341_3"_s, u"7"_s);
    EXPECT_EQ(text(u"S_110_3"_s), u"157"_s);
    EXPECT_EQ(text(u"S_130_3"_s), u"157"_s);

    type(u"S_242_5"_s, u"55"_s);
    EXPECT_EQ(text(u"S_112_4"_s), u"20"_s) << "the block does not reach section 1";
    type(u"S_392_5"_s, u"3"_s);
    EXPECT_EQ(text(u"S_112_4"_s), u"23"_s);
    EXPECT_EQ(text(u"S_114_4"_s), u"23"_s);
    sheet.assign(u"S_344_6"_s, 1);
    EXPECT_EQ(text(u"S_113_6"_s), u"5"_s);
}

TEST_F(Rsv1SheetTest, SharesGuardTheirDenominator)
{
    sheet.assign(u"S_422_3"_s, 5);
    EXPECT_EQ(text(u"S_423_3"_s), u"0.00000"_s);
    sheet.assign(u"S_421_3"_s, 3);
    EXPECT_EQ(text(u"S_423_3"_s), u"166.66667"_s);
    sheet.assign(u"S_421_3"_s, 0);
    EXPECT_EQ(text(u"S_423_3"_s), u"0.00000"_s);
    sheet.assign(u"S_422_3"_s, 6);
    EXPECT_EQ(text(u"S_423_3"_s), u"0.00000"_s) << "the part alone leaves it";

    sheet.assign(u"S_425_3"_s, 1);
    // The part was set first, so it is the whole, set here, that brings the share: 1 / 3 x 100 =
    // 33.33333.
    sheet.assign(u"S_424_3"_s, 3);
    EXPECT_EQ(text(u"S_426_3"_s), u"33.33333"_s);

    // The wage fund of the second month is never left blank.
    sheet.assign(u"S_428_5"_s, 5);
    sheet.assign(u"S_427_5"_s, 10);
    EXPECT_EQ(text(u"S_429_5"_s), u"50.00000"_s);
    sheet.setText(u"S_427_5"_s, QString());
    EXPECT_EQ(text(u"S_427_5"_s), u"0"_s);
    EXPECT_EQ(text(u"S_429_5"_s), u"0.00000"_s);

    // The same steps in column 3, for contrast: here the blank stays, and the share keeps its old
    // value until leaving turns the blank into 0.
    sheet.assign(u"S_428_3"_s, 5);
    sheet.assign(u"S_427_3"_s, 10);
    sheet.setText(u"S_427_3"_s, QString());
    EXPECT_EQ(text(u"S_427_3"_s), QString());
    EXPECT_EQ(text(u"S_429_3"_s), u"50.00000"_s) << "unchanged until a number or leaving";
    sheet.leave(u"S_427_3"_s);
    EXPECT_EQ(text(u"S_429_3"_s), u"0.00000"_s);
}

TEST_F(Rsv1SheetTest, ValuesAreWholeSixtyFourBitNumbersKeptInTheirRanges)
{
    sheet.assign(u"S_510_3"_s, -999999999);
    sheet.assign(u"S_520_3"_s, 5);
    EXPECT_EQ(text(u"S_530_3"_s), u"-999999999"_s) << "the bound, not -1000000004";

    sheet.assign(u"S_201_3"_s, 99999999999);
    sheet.assign(u"S_211_3"_s, 1);
    EXPECT_EQ(text(u"S_220_3"_s), u"99999999998"_s);
    sheet.assign(u"S_202_3"_s, 5);
    EXPECT_EQ(text(u"S_200_3"_s), u"99999999999"_s) << "held at the top";
    sheet.assign(u"S_301_3"_s, 123456789012);
    EXPECT_EQ(text(u"S_301_3"_s), u"99999999999"_s);
    sheet.assign(u"S_311_4"_s, 3000000000);
    EXPECT_EQ(text(u"S_320_4"_s), u"-3000000000"_s);
    EXPECT_EQ(text(u"S_330_4"_s), u"-3000000000"_s);

    EXPECT_EQ(sheet.storedCells().size(), 24 + 88 + 24 + 4);
    EXPECT_EQ(sheet.storedCells().first(), u"S_100_3"_s);
    EXPECT_EQ(sheet.tariffRowCells().size(), 48);
    EXPECT_EQ(sheet.description(u"S_100_3"_s).minimum, -999999999);
    EXPECT_EQ(sheet.description(u"S_110_3"_s).kind, CellSheet::Kind::Derived);
}

} // namespace
} // namespace vorn::rsv1_sheet_test
