#include "SzvKFixture.h"

#include "export1996/SzvKForming.h"
#include "export1996/SzvKPackets.h"
#include "ExportFixture.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::szv_k_export_test {
namespace {

const QDate kFormationDate(2003, 4, 1);

// A base with the example employer and the SZV-K packets of 2003 numbered from 7 on; forming
// and writing as the SZV-K export window runs them.
class SzvKBase : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
    }

    static SzvKSelection kind(const QString& code)
    {
        SzvKSelection s;
        s.kind = code;
        return s;
    }

    // Forms the packets of the selection from the start number; returns the packets made.
    int form(const SzvKSelection& selection, qint64 start = 7, int size = 2)
    {
        records = SzvKRecords::read(base.databasePath(), selection);
        WorkTables tables(base.databasePath());
        return formSzvKPackets(*records, Export1996Lists::read(base.databasePath(), Forms1996::SzvK), {start, size},
                               tables);
    }

    PacketRunResult write(const QString& folder, PacketChoice choice = PacketChoice::All)
    {
        WorkTables tables(base.databasePath());
        SzvKPacketSource source(packetFile, tables, *records, readLongServiceUnits(base.databasePath()),
                                kFormationDate, std::nullopt);
        return writeInto(source, folder, QString::number(kFormationDate.year()), PacketRun::EndMessage::PacketsWritten,
                         choice);
    }

    SzvKRows rows{base.databasePath()};
    std::optional<SzvKRecords> records;
};

class SzvKExportTest : public SzvKBase {
protected:
    void SetUp() override
    {
        SzvKBase::SetUp();
        writeExampleSzvKRecords(rows);
    }
};

const QStringList kInitialPackets = {u"7 СЗВ-К 502,501"_s, u"8 СЗВ-К 504"_s, u"9 СЗВ-К 503"_s};

// Every packet of the example, written and compared byte for byte: the inventory of
// "КОНВЕРТАЦИЯ" documents, a birth date in parts and a whole one, the territorial conditions
// on 31.12.2001 with a coefficient of 0, the records' fill dates, organisations with and
// without periods, an empty main row's conditions and the positions of the service tree; and
// the kinds of the corrective and the cancelling records.
TEST_F(SzvKExportTest, GoldenPackets)
{
    ASSERT_EQ(form(kind(u"ИСХД"_s)), 3);
    EXPECT_EQ(packets(), kInitialPackets);
    const PacketRunResult result = write(out());
    EXPECT_EQ(result.written, QList<qint64>({7, 8, 9}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Пачки записаны!"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2003"_s, {}), u"9"_s);

    const QString corrections = out(u"corrections"_s);
    for (const auto& [code, number] : {std::pair{u"КОРР"_s, 10}, {u"ОТМН"_s, 11}}) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(form(kind(code), number), 1);
        EXPECT_EQ(write(corrections).written, QList<qint64>{number});
    }
    expectGoldenFiles(out(), u"export1996/szvk/initial"_s, 3);
    expectGoldenFiles(corrections, u"export1996/szvk/corrections"_s, 2);
}

// A locale with a decimal comma changes no byte: coefficients are always written with ".".
TEST_F(SzvKExportTest, CoefficientsKeepTheirPointUnderADecimalCommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    ASSERT_EQ(form(kind(u"ИСХД"_s)), 3);
    write(out());
    expectGoldenFiles(out(), u"export1996/szvk/initial"_s, 3);
}

// What forming leaves in the work tables: a row per packet with the codes of its last record
// and the last coefficient above 0, and a row per record with the person and its codes.
TEST_F(SzvKExportTest, FormingFillsTheWorkTables)
{
    ASSERT_EQ(form(kind(u"ИСХД"_s)), 3);
    const auto row = [](std::initializer_list<const char16_t*> values) {
        QStringList texts;
        for (const char16_t* v : values)
            texts << QString::fromUtf16(v);
        return texts;
    };
    EXPECT_EQ(rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s, u"ptip_sved"_s,
                                                   u"pter_us"_s, u"pkoef"_s}),
              QList<QStringList>({
                  row({u"7", u"2", u"СЗВ-К", u"false", u"ИСХД", u"", u"1.2"}),
                  row({u"8", u"1", u"СЗВ-К", u"false", u"ИСХД", u"МКС", u"0"}),
                  row({u"9", u"1", u"СЗВ-К", u"false", u"ИСХД", u"РКС", u"1.5"}),
              }));
    EXPECT_EQ(rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s}),
              QList<QStringList>({
                  row({u"7", u"1", u"15", u"502", u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА:ИСХД,"}),
                  row({u"7", u"2", u"10", u"501", u"ИВАНОВ ИВАН ИВАНОВИЧ:ИСХД,"}),
                  row({u"8", u"1", u"12", u"504", u"СИДОРОВ ПЁТР :ИСХД,МКС"}),
                  row({u"9", u"1", u"16", u"503", u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ:ИСХД,РКС"}),
              }));
}

// Which records a forming takes, and in which order it puts them into packets.
TEST_F(SzvKExportTest, SelectionTakesTheRecordsAsked)
{
    mark(u"szvk.dbf"_s, {501, 503});
    struct Case {
        QString name;
        std::function<void(SzvKSelection&)> choose;
        QStringList packets;
    };
    const Case cases[] = {
        {u"every territorial code"_s, [](SzvKSelection&) {}, kInitialPackets},
        {u"one territorial code"_s, [](SzvKSelection& s) { s.territorial = u"РКС"_s; }, {u"7 СЗВ-К 503"_s}},
        {u"corrective records"_s, [](SzvKSelection& s) { s.kind = u"КОРР"_s; }, {u"7 СЗВ-К 505"_s}},
        {u"marked records only"_s, [](SzvKSelection& s) { s.onlyMarked = true; }, {u"7 СЗВ-К 501"_s, u"8 СЗВ-К 503"_s}},
        // Department 9: Ёлкина and Сидоров.
        {u"departments"_s, [](SzvKSelection& s) { s.departments = QList<qint64>{9}; }, {u"7 СЗВ-К 502"_s, u"8 СЗВ-К 504"_s}},
        {u"by insurance number"_s, [](SzvKSelection& s) { s.order = FormOrder::Snils; },
         {u"7 СЗВ-К 501,502"_s, u"8 СЗВ-К 504"_s, u"9 СЗВ-К 503"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SzvKSelection selection = kind(u"ИСХД"_s);
        c.choose(selection);
        form(selection);
        EXPECT_EQ(packets(), c.packets);
    }
}

// A group of 201 records at 200 a packet gives packets of 200 and 1, and the next group starts
// at the following number.
TEST_F(SzvKBase, PacketsAreCutAndNumberedWithoutGaps)
{
    rows.tables().person(1, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, u"100-100-100 00"_s);
    qint64 numDoc = 0;
    for (int i = 0; i < 201; ++i)
        rows.record(++numDoc, 1, u"ИСХД"_s);
    for (int i = 0; i < 2; ++i)
        rows.record(++numDoc, 1, u"ИСХД"_s, {{u"ter_us"_s, u"РКС"_s}});
    ASSERT_EQ(form(kind(u"ИСХД"_s), 7, 200), 3);
    WorkTables tables(base.databasePath());
    QStringList made;
    for (const PacketRow& packet : tables.packets())
        made << u"%1 %2 %3"_s.arg(packet.pachka).arg(packet.pterUs).arg(packet.kol);
    EXPECT_EQ(made, QStringList({u"7  200"_s, u"8  1"_s, u"9 РКС 2"_s}));
}

// The lists a forming walks: the three kinds, and each territorial code once in code order
// after the empty code.
TEST_F(SzvKBase, ListsHoldTheThreeKindsAndTheTerritorialCodes)
{
    const Export1996Lists lists = Export1996Lists::read(base.databasePath(), Forms1996::SzvK);
    EXPECT_EQ(lists.TipSvedList, QStringList({u"ИСХД"_s, u"КОРР"_s, u"ОТМН"_s}));
    EXPECT_EQ(lists.TerUsList.mid(0, 5), QStringList({QString(), u"МКС"_s, u"МКСР"_s, u"РКС"_s, u"РКСМ"_s}));
    EXPECT_TRUE(lists.KategList.isEmpty());
    EXPECT_TRUE(lists.years.isEmpty());
}

} // namespace
} // namespace vorn::test::szv_k_export_test
