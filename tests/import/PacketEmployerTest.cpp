/*
 * Checks the text that sets the employer numbers kept in the base against those of a packet. Each
 * case writes the base's two numbers to an ini file in a temporary folder, has the packet's
 * employer compare itself with that file, and matches the whole text, the base's side first.
 */
#include "import/PacketEmployer.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/ini/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::packet_employer_test {
namespace {

// The question's comparison: each side's numbers as the base would keep them, a side without
// either (blank or zeros) said to have none.
TEST(PacketEmployerTest, TheComparisonShowsTheBaseOverThePacket)
{
    const QTemporaryDir folder;
    IniFile ini(folder.filePath(u"Vorn.ini"_s));
    // The first packet's INN 005260000001 is shown as 5260000001, without its two leading zeros.
    const struct {
        const char* what;
        QString baseReg;
        QString baseInn;
        PacketEmployer packet;
        QString compared;
    } cases[] = {
        {"both numbers each side", u"087-999-000001"_s, u"5269999999"_s, {u"087-001-000123"_s, u"005260000001"_s},
         u"В базе: рег. номер 087-999-000001, ИНН 5269999999\rВ пачке: рег. номер 087-001-000123, ИНН 5260000001"_s},
        {"an INN alone in the base, a registration number of zeros in the packet", u"000-000-000000"_s,
         u"5269999999"_s, {u"000-000-000000"_s, u"5260000001"_s},
         u"В базе: ИНН 5269999999\rВ пачке: ИНН 5260000001"_s},
        {"neither in the base", QString(), u"000000000000"_s, {u"087-001-000123"_s, QString()},
         u"В базе: не заданы\rВ пачке: рег. номер 087-001-000123"_s},
    };
    // The cases share one ini file, so both keys are written each time, blank ones too: a key
    // passed over would keep the number of the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ini.writeString(kRekvizSection, u"Reg_num"_s, c.baseReg));
        ASSERT_TRUE(ini.writeString(kRekvizSection, u"INN"_s, c.baseInn));
        EXPECT_EQ(c.packet.comparedWith(ini), c.compared);
    }
}

} // namespace
} // namespace vorn::test::packet_employer_test
