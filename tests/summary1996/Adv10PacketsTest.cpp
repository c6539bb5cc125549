#include "tests/summary1996/AdvFixture.h"
#include "tests/export1996/ExportFixture.h"

#include "summary1996/Adv10Packets.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::adv10_packets_test {
namespace {

// Forming and writing the example ADV-10 sheets as the ADV-10 export window runs them.
class Adv10PacketsTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        writeExampleAdv10(rows);
    }

    void form(int quarter, qint64 pachka)
    {
        sheet = Adv10Sheet::read(base.databasePath(), 2001, quarter);
        WorkTables tables(base.databasePath());
        sheet.fillWorkTables(tables, pachka);
    }

    PacketRunResult write(const QString& folder, qint64 pachka)
    {
        Adv10PacketSource source(sheet, packetFile.employer(), pachka, kAdv10FormationDate);
        return writeInto(source, folder, u"2001"_s, PacketRun::EndMessage::PacketsWritten);
    }

    // Quarter 1 as packet 7 and the empty quarter 3 as packet 8, written into the folder.
    void writeBoth(const QString& folder)
    {
        form(1, 7);
        EXPECT_EQ(write(folder, 7).written, QList<qint64>{7});
        form(3, 8);
        EXPECT_EQ(write(folder, 8).written, QList<qint64>{8});
    }

    Szv6Rows rows{base.databasePath()};
    Adv10Sheet sheet;
};

// Both packets byte for byte: a document per category in code order, the months present by an
// amount or a headcount, the tariff sign only where stored, ИТОГО from the stored totals; and
// the empty quarter's inventory naming no document.
TEST_F(Adv10PacketsTest, GoldenPackets)
{
    writeBoth(out());
    EXPECT_EQ(dialogs.shown.constLast(), u"Пачки записаны!"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2001"_s, {}), u"8"_s);
    expectGoldenFiles(out(), u"export1996/adv10"_s, 2);
}

// A locale with a decimal comma changes no byte.
TEST_F(Adv10PacketsTest, AmountsKeepTheirPointUnderADecimalCommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    writeBoth(out());
    expectGoldenFiles(out(), u"export1996/adv10"_s, 2);
}

// One packet row whatever the quarter holds, with the earnings and sick-leave pay summed
// unrounded, and a contents row per category; the empty quarter's row counts 0.
TEST_F(Adv10PacketsTest, FormingListsOnePacketWithItsCategories)
{
    const QStringList packetFields = {u"pachka"_s, u"kol"_s,   u"doc"_s,   u"check"_s,
                                      u"pperiod"_s, u"pkvartal"_s, u"pstrah"_s, u"pnakop"_s};
    form(1, 7);
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, packetFields),
              QList<QStringList>({{u"7"_s, u"2"_s, u"АДВ-10"_s, u"false"_s, u"2001"_s, u"1"_s, u"5000"_s,
                                   u"123.45"_s}}));
    EXPECT_EQ(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"fio"_s}),
              QList<QStringList>({{u"7"_s, u"1"_s, u"01"_s}, {u"7"_s, u"2"_s, u"02"_s}}));

    form(3, 8);
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, packetFields),
              QList<QStringList>({{u"8"_s, u"0"_s, u"АДВ-10"_s, u"false"_s, u"2001"_s, u"3"_s, u"0"_s, u"0"_s}}));
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
}

} // namespace
} // namespace vorn::test::adv10_packets_test
