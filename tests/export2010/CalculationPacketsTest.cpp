#include "CalculationFixture.h"

#include "export2010/CalculationAmounts.h"
#include "export2010/PacketFile.h"
#include "platform/text/Codepage.h"

using namespace Qt::StringLiterals;

namespace vorn::test::calculation_packets_test {
namespace {

// The renderings of the calculation packets, case by case.
TEST(CalculationAmountsTest, Renderings)
{
    struct Case {
        double amount;
        const char* whole;
        const char* twoDecimals;
    };
    // A count and the roubles written agree: halves away from zero both.
    const Case cases[] = {
        {1234.5, "1235", "1234.50"}, {1235.5, "1236", "1235.50"}, {1234.6, "1235", "1234.60"},
        {-0.7, "-1", "-0.70"},       {-0.5, "-1", "-0.50"},       {-0.4, "0", "-0.40"},
        {0.5, "1", "0.50"},          {0, "0", "0.00"},            {123456789012.5, "123456789013", "123456789012.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(amounts::wholeRoubles(c.amount), QString::fromLatin1(c.whole));
        EXPECT_EQ(amounts::twoDecimals(c.amount), QString::fromLatin1(c.twoDecimals));
        EXPECT_EQ(QString::number(amounts::wholeCount(c.amount)), QString::fromLatin1(c.whole));
        EXPECT_EQ(amounts::isZero(c.amount), QString::fromLatin1(c.whole) == u"0");
    }

    struct Ratio {
        double part;
        double whole;
        const char* text;
    };
    const Ratio ratios[] = {
        {3, 7, "42.85714"},  {7, 7, "100.00000"}, {1, 0, "0.00000"},  {0, 5, "0.00000"},
        {2, 3, "66.66667"},  {1, 3, "33.33333"},  {50, 3, "1666.66670"}, {100000, 1, "10000000.00000"},
    };
    for (const Ratio& r : ratios) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(amounts::percentage(r.part, r.whole), QString::fromLatin1(r.text));
    }
}

// A base with the example employer and calculations; the packets are written as the
// calculation export windows write them.
class CalculationPacketsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeCalculationEmployer(base.databaseIni());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
        writeExampleCalculations(rows);
    }

    // Selects the calculation, lists it as packet `pachka` and writes it into out().
    PacketRunResult write(CalculationKind kind, const CalculationKeys& keys, qint64 pachka, int pageCount)
    {
        CalculationSelection selection(kind);
        selection.select(base.databasePath(), keys);
        WorkTables tables(base.databasePath());
        selection.fillWorkTables(tables, pachka);
        CalculationPacketSource source(selection, base.databaseIni(), pachka, {pageCount, u"15.07.2011"_s});
        dialogs.folders = {out()};
        PacketRun run;
        run.yearText = QString::number(keys.year);
        run.environment = PacketEnvironment::SingleRequest;
        run.choosePackets = false;
        SilentPacketRunView view;
        return packetFile.WritePackets(source, view, run);
    }

    QString out() const
    {
        const QString path = QDir(folder.path()).filePath(u"out"_s);
        QDir().mkpath(path);
        return path;
    }

    QByteArray written(qint64 number) const
    {
        return fileBytes(packetFile.PacketFileName(out(), u"2011"_s, number).path);
    }

    static QByteArray golden(const QString& name) { return fileBytes(fixture(u"export2010/calculations/"_s + name)); }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Szv6Rows rows{base.databasePath()};
    ScriptedDialogs dialogs;
    TPacketFile packetFile{base.databaseIni(), base.programIni(), base.programPath(), u"1.37"_s, dialogs};
};

// The organisation's RSV-1 whole: title, section 1 from the block cells, a section 2 per tariff
// row in code order, section 3, the disabled workers with the conditions, the debt, the
// representative.
TEST_F(CalculationPacketsTest, Rsv1OfAnOrganisation)
{
    const PacketRunResult result = write(CalculationKind::Rsv1, {2011, 6, 0, u"01"_s}, 5, 6);
    EXPECT_EQ(result.written, QList<qint64>{5});
    EXPECT_EQ(dialogs.shown.constLast(), u"Пачки записаны!"_s);
    EXPECT_EQ(written(5), golden(u"rsv1-organisation.xml"_s));
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s}),
              QList<QStringList>({{u"5"_s, u"1"_s, u"РСВ-1"_s}}));
    EXPECT_EQ(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"num_doc"_s, u"fio"_s}),
              QList<QStringList>({{u"5"_s, u"1"_s, u"7"_s, u"АНИСИМОВА ОЛЬГА"_s},
                                  {u"5"_s, u"2"_s, u"7"_s, u"ЯКОВЛЕВ ПАВЕЛ ИЛЬИЧ"_s}}));
}

// An entrepreneur's RSV-1 without tariff rows, workers, conditions or debt: the names of the
// entrepreneur, OGRNIP padded, no organisation codes, section 3 with zeros and nothing else.
TEST_F(CalculationPacketsTest, Rsv1OfAnEntrepreneur)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Tip"_s, u"2"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"INN"_s, QString()));
    const PacketRunResult result = write(CalculationKind::Rsv1, {2011, 12, 5, u"02"_s}, 6, 2);
    EXPECT_EQ(result.written, QList<qint64>{6});
    EXPECT_EQ(written(6), golden(u"rsv1-entrepreneur.xml"_s));
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"fio"_s}).isEmpty());
}

// An RV-3 with the sums of lines 100 to 150 and 200 to two decimals, the computed lines from the
// stored ones, the debt lines and the representative's document.
TEST_F(CalculationPacketsTest, Rv3WithDebtLines)
{
    const PacketRunResult result = write(CalculationKind::Rv3, {2011, 3, 5, u"01"_s}, 7, 1);
    EXPECT_EQ(result.written, QList<qint64>{7});
    EXPECT_EQ(written(7), golden(u"rv3.xml"_s));
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s}),
              QList<QStringList>({{u"7"_s, u"1"_s, u"РВ-3"_s}}));
}

// An entrepreneur has no КПП: the RV-3 packet leaves the element out rather than write it empty.
TEST_F(CalculationPacketsTest, Rv3OfAnEntrepreneurHasNoKpp)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Tip"_s, u"2"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"KPP"_s, QString()));
    const PacketRunResult result = write(CalculationKind::Rv3, {2011, 3, 5, u"01"_s}, 7, 1);
    ASSERT_EQ(result.written, QList<qint64>{7});
    const QString packet = decode(written(7), Codepage::Cp1251);
    EXPECT_TRUE(packet.contains(u"<ИНН>"_s));
    EXPECT_FALSE(packet.contains(u"КПП"_s));
}

// An entrepreneur's RSV-2 with two members and two activity periods: members in name order with
// whole sums and their totals added unrounded, periods in date order, the debt of 2009.
TEST_F(CalculationPacketsTest, Rsv2WithMembersAndPeriods)
{
    const QList<std::pair<QString, QString>> keys = {{u"Tip"_s, u"2"_s}, {u"SNILS"_s, u"123-456-789 64"_s},
                                                     {u"Year_birth"_s, u"1965"_s}};
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    const PacketRunResult result = write(CalculationKind::Rsv2, {2011, 0, 12, {}}, 8, 2);
    EXPECT_EQ(result.written, QList<qint64>{8});
    EXPECT_EQ(written(8), golden(u"rsv2.xml"_s));
    EXPECT_EQ(rows.rows(u"vygr_s.dbf"_s, {u"npp"_s, u"num_doc"_s, u"fio"_s}),
              QList<QStringList>({{u"1"_s, u"3"_s, u"БЕЛОВ ИВАН"_s}, {u"2"_s, u"3"_s, u"СОКОЛОВА ВЕРА ПЕТРОВНА"_s}}));
}

// Without members the blank row of empty.dbf is what the print gets, but the packet counts no
// member and lists none, and the window lists nobody.
TEST_F(CalculationPacketsTest, Rsv2WithoutMembersCountsNone)
{
    CalculationSelection selection(CalculationKind::Rsv2);
    selection.select(base.databasePath(), {2011, 0, 0, {}});
    ASSERT_TRUE(selection.found());
    EXPECT_FALSE(selection.hasPersons());
    EXPECT_EQ(selection.persons().recordCount(), 1);
    const PacketRunResult result = write(CalculationKind::Rsv2, {2011, 0, 0, {}}, 9, 2);
    EXPECT_EQ(result.written, QList<qint64>{9});
    const QString xml = decode(written(9), Codepage::Cp1251);
    EXPECT_TRUE(xml.contains(u"<КоличествоЧленовФХ>3</КоличествоЧленовФХ>"_s));
    EXPECT_TRUE(xml.contains(u"<КоличествоЧленовФХ>0</КоличествоЧленовФХ>\r\n        <ИтогоОПСстраховаяЧасть>0<"_s));
    EXPECT_FALSE(xml.contains(u"РасчетНачисленийСтраховыхВзносовЗаЧленаФХ"_s));
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"fio"_s}).isEmpty());
}

// The head's birth year the calculation keeps is the one whose rates its line 110 holds: a
// key changed after the calculation does not change what the packet tells. A calculation
// that keeps none (as the one of Rsv2WithMembersAndPeriods) tells the key's.
TEST_F(CalculationPacketsTest, Rsv2TellsTheBirthYearItsLine110WasComputedWith)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Year_birth"_s, u"1967"_s));
    const PacketRunResult result = write(CalculationKind::Rsv2, {2011, 0, 0, {}}, 9, 2);
    EXPECT_EQ(result.written, QList<qint64>{9});
    EXPECT_TRUE(decode(written(9), Codepage::Cp1251).contains(u"<ГодРождения>1966</ГодРождения>"_s));
}

} // namespace
} // namespace vorn::test::calculation_packets_test
