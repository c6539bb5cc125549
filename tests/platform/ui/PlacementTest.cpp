#include "platform/ui/Placement.h"

#include <gtest/gtest.h>

namespace vorn::placement_test {
namespace {

TEST(Placement, WorkingWindowCentringRule)
{
    struct Case {
        QSize area;
        QPoint expected;
    };
    const Case cases[] = {
        {{809, 800}, {0, 128}},  // (809 - 808) / 2 = 0.5 rounds to 0
        {{810, 800}, {1, 128}},
        {{811, 800}, {2, 128}},  // 1.5 to even 2
        {{813, 800}, {2, 128}},  // 2.5 to even 2
        {{700, 800}, {0, 128}},  // narrower than the window
        {{1024, 594}, {108, 24}}, // (594 - 545) / 2 - 24 = 0.5 rounds to 0: not below the band
        {{1024, 595}, {108, 25}},
        {{1024, 596}, {108, 26}}, // 25.5 to even 26
        {{1024, 768}, {108, 112}}, // 111.5 to even 112
        {{1024, 400}, {108, 24}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centreWorkingWindow(c.area), c.expected) << c.area.width() << "x" << c.area.height();
}

TEST(Placement, AnyBlockFollowsTheSameRule)
{
    EXPECT_EQ(centreBlock({1000, 700}, {500, 100}), QPoint(250, 300));
    EXPECT_EQ(centreBlock({400, 140}, {500, 100}), QPoint(0, 24));
}

TEST(Placement, AWindowOfItsOwnFitsOnTheScreen)
{
    const QMargins frame(4, 30, 4, 4); // a title bar and thin edges
    struct Case {
        QRect available;
        QSize wanted;
        QRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1280, 770}, {1360, 860}, {4, 30, 1272, 736}},   // a 1280x800 screen under a panel
        {{0, 0, 1024, 768}, {1360, 860}, {4, 30, 1016, 734}},
        {{0, 0, 1920, 1050}, {1360, 860}, {280, 108, 1360, 860}}, // room to spare: centred
        {{1280, 24, 1024, 744}, {800, 600}, {1392, 109, 800, 600}}, // a second screen, right of the first
    };
    for (const Case& c : cases) {
        const QRect placed = fitOnScreen(c.wanted, frame, c.available);
        EXPECT_EQ(placed, c.expected) << c.available.width() << "x" << c.available.height();
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(frame)));
    }
}

} // namespace
} // namespace vorn::placement_test
