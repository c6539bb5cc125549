/*
 * Queues an answer in the test harness, then calls PacketBoxes and checks both what it returns and
 * which box the harness recorded. The answers have to be pushed before the call that uses them.
 */
#include "export2010/PacketBoxes.h"
#include "tests/support/ui/UiHarness.h"
#include "foundation/boxes/Boxes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::packet_boxes_test {
namespace {

TEST(PacketBoxes, AskThroughTheProgramsBoxes)
{
    testing::UiHarness ui;
    PacketBoxes boxes(&ui.host());

    struct Case {
        int answer;
        PacketChoice choice;
    };
    const Case cases[] = {
        {box::all, PacketChoice::All},
        {box::marked, PacketChoice::Marked},
        {box::current, PacketChoice::Current},
        {0, PacketChoice::None}, // closed otherwise
    };
    // Any answer outside the three buttons, here 0, must come back as None, so closing the box
    // chooses no packets.
    for (const Case& c : cases) {
        ui.boxes().push(c.answer);
        EXPECT_EQ(boxes.choosePackets(u"Какие пачки записывать?"_s), c.choice);
        EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning4"_s);
    }

    ui.boxes().push(box::accept);
    EXPECT_TRUE(boxes.confirm(u"Перезаписать?"_s));
    ui.boxes().push(box::cancel);
    EXPECT_FALSE(boxes.confirm(u"Перезаписать?"_s));
    // The last shown box belongs to the cancelled question, and confirm takes just accept for a
    // yes.
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning2"_s);

    ui.boxes().push(box::accept);
    boxes.warn(u"Пачки записаны!"_s);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Пачки записаны!"_s);

    ui.dialogs().push(ui.programDir());
    EXPECT_EQ(boxes.chooseFolder(u"Выберите каталог для записи"_s, ui.programDir()), ui.programDir());
    // An empty path plays a cancelled folder dialog and is handed back unchanged.
    ui.dialogs().push(QString());
    EXPECT_EQ(boxes.chooseFolder(u"Выберите каталог для записи"_s, ui.programDir()), QString());
    EXPECT_EQ(ui.dialogs().titles().size(), 2);
}

} // namespace
} // namespace vorn::packet_boxes_test
