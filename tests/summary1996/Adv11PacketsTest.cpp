#include "tests/summary1996/AdvFixture.h"
#include "tests/export1996/ExportFixture.h"

#include "summary1996/Adv11Packets.h"
#include "platform/text/Codepage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vorn::test::adv11_packets_test {
namespace {

// Forming and writing the example ADV-11 sheets as the ADV-11 export window runs them.
class Adv11PacketsTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        writeAdv11Department(base.databaseIni());
        writeExampleAdv11(base, rows);
    }

    void form(int year, qint64 pachka)
    {
        statement = Adv11Statement::read(base.databasePath(), year);
        WorkTables tables(base.databasePath());
        statement.fillWorkTables(tables, pachka);
    }

    PacketRunResult write(const QString& folder, const QString& yearText, qint64 pachka)
    {
        Adv11PacketSource source(statement, readCategoryNames(base.databasePath(), Forms1996::Szv4),
                                 packetFile.employer(), pachka, kAdv11FormationDate);
        return writeInto(source, folder, yearText, PacketRun::EndMessage::PacketsWritten);
    }

    Szv6Rows rows{base.databasePath()};
    Adv11Statement statement;
};

// Both sheets byte for byte: the sections with their rows in period order and their totals,
// a total of 0 with an empty СтраховыеВзносы, the sections without rows or with only the row
// of period 0 left out, the names of the known codes of 2002-2009 only, an empty tariff sign
// and empty accruals; the department's number stored empty in Страхователь.
TEST_F(Adv11PacketsTest, GoldenPackets)
{
    form(2005, 7);
    EXPECT_EQ(write(out(), u"2005"_s, 7).written, QList<qint64>{7});
    EXPECT_EQ(dialogs.shown.constLast(), u"Пачки записаны!"_s);
    form(2006, 3);
    EXPECT_EQ(write(out(), u"2006"_s, 3).written, QList<qint64>{3});
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2005"_s, {}), u"7"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2006"_s, {}), u"3"_s);
    expectGoldenFiles(out(), u"export1996/adv11"_s, 2);
}

// A sheet lists one packet row and no contents; a year without its header row lists none,
// and its packet is not written.
TEST_F(Adv11PacketsTest, FormingListsThePacketOfAYearWithAHeader)
{
    form(2005, 7);
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s}),
              QList<QStringList>({{u"7"_s, u"1"_s, u"АДВ-11"_s, u"false"_s}}));
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());

    form(2007, 8);
    EXPECT_TRUE(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
    EXPECT_TRUE(write(out(), u"2007"_s, 8).written.isEmpty());
    EXPECT_EQ(dialogs.shown.constLast(), u"Нет пачек для выгрузки!"_s);
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files).isEmpty());
}

// The interim sheet kept beside the year's (period 0) is a packet of its own after the year's,
// both named in the contents; each packet writes its own sheet with the debts they share.
TEST_F(Adv11PacketsTest, AnInterimSheetIsAPacketBesideTheYearsSheet)
{
    rows.append(u"adv11.dbf"_s, {{u"year"_s, 2005}, {u"tip"_s, 2}, {u"period"_s, 0}, {u"kateg"_s, u"01"_s},
                                 {u"kol_p"_s, 1}, {u"kol_szv"_s, 2}, {u"regr"_s, u"Р"_s},
                                 {u"tip_adv"_s, u"МЕЖРАСЧЕТНАЯ"_s}, {u"d_form"_s, QDate(2006, 3, 1)},
                                 {u"d_zapol"_s, QDate(2006, 3, 2)}, {u"strah"_s, 52650}, {u"nakop"_s, 7200}});
    form(2005, 7);
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s}),
              QList<QStringList>({{u"7"_s, u"1"_s, u"АДВ-11"_s}, {u"8"_s, u"1"_s, u"АДВ-11"_s}}));
    EXPECT_EQ(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"fio"_s}),
              QList<QStringList>({{u"7"_s, u"1"_s, u"ПОЛНАЯ"_s}, {u"8"_s, u"1"_s, u"МЕЖРАСЧЕТНАЯ"_s}}));

    const auto written = [&](qint64 pachka) {
        const QString folder = out() + u"/"_s + QString::number(pachka);
        QDir().mkpath(folder);
        EXPECT_EQ(write(folder, u"2005"_s, pachka).written, QList<qint64>{pachka});
        const QStringList files = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1);
        QFile file(folder + u"/"_s + files.value(0));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return decode(file.readAll(), Codepage::Cp1251);
    };
    const QString year = written(7);
    EXPECT_TRUE(year.contains(u"<ТипАДВ-11>ПОЛНАЯ</ТипАДВ-11>"_s));
    EXPECT_TRUE(year.contains(u"<Страховые>12000.50</Страховые>"_s));
    const QString interim = written(8);
    EXPECT_TRUE(interim.contains(u"<РасчетныйПериод>2005</РасчетныйПериод>"_s)) << "the year, not the row's 0";
    EXPECT_TRUE(interim.contains(u"<ТипАДВ-11>МЕЖРАСЧЕТНАЯ</ТипАДВ-11>"_s));
    EXPECT_TRUE(interim.contains(u"<НачисленияЗаПериод>\r\n        <Страховые>52650.00</Страховые>\r\n"
                                 u"        <Накопительные>7200.00</Накопительные>"_s))
        << interim.toStdString();
    EXPECT_TRUE(interim.contains(u"<ЧислоЗастрахованныхЛиц>2</ЧислоЗастрахованныхЛиц>"_s));
    // The interim sheet balances alone: no start debts, no payments (the year's sheet states
    // them), and the debt its accruals add at the end: 0 + 52650.00 - 0 = 52650.00 on 2005.
    EXPECT_FALSE(interim.contains(u"ЗадолженностьНаНачало"_s));
    EXPECT_FALSE(interim.contains(u"УплатаЗаПериод"_s));
    EXPECT_TRUE(year.contains(u"УплатаЗаПериод"_s));
    const qsizetype end = interim.indexOf(u"<ЗадолженностьНаКонец>"_s);
    ASSERT_GE(end, 0);
    QString section = interim.mid(end, interim.indexOf(u"</ЗадолженностьНаКонец>"_s) - end);
    section.remove(QRegularExpression(u"\\s+"_s));
    EXPECT_EQ(section, u"<ЗадолженностьНаКонец><Количество>2</Количество><СуммаЗаПериод><ТипСтроки>ДЕТАЛЬНАЯ"
                       u"</ТипСтроки><РасчетныйПериод>2005</РасчетныйПериод><СтраховыеВзносы><Страховые>52650.00"
                       u"</Страховые><Накопительные>7200.00</Накопительные></СтраховыеВзносы></СуммаЗаПериод>"
                       u"<СуммаЗаПериод><ТипСтроки>ИТОГО</ТипСтроки><СтраховыеВзносы><Страховые>52650.00"
                       u"</Страховые><Накопительные>7200.00</Накопительные></СтраховыеВзносы></СуммаЗаПериод>"_s);
}

// A cancellation lowers the year: the interim sheet's negative change ends on the carry row.
// 0 + (-28000.00 / 0 / 350.00) - 0 = 350.00 owed on 2005 and 28000.00 overpaid on 2006.
TEST_F(Adv11PacketsTest, ANegativeChangeEndsOnTheCarryRow)
{
    rows.append(u"adv11.dbf"_s, {{u"year"_s, 2005}, {u"tip"_s, 2}, {u"period"_s, 0}, {u"kateg"_s, u"01"_s},
                                 {u"tip_adv"_s, u"МЕЖРАСЧЕТНАЯ"_s}, {u"strah"_s, -28000}, {u"dop"_s, 350}});
    form(2005, 7);
    const Adv11StatedSheet* interim = statement.sheetOf(8);
    ASSERT_NE(interim, nullptr);
    EXPECT_TRUE(interim->startDebts.empty() && interim->payments.empty());
    EXPECT_EQ(interim->endDebts, (Adv11Section{{2005, {0, 0, 350}}, {2006, {-28000, 0, 0}}}));
}

} // namespace
} // namespace vorn::test::adv11_packets_test
