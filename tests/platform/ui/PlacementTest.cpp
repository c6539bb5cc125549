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

} // namespace
} // namespace vorn::placement_test
