#include "Szv4Fixture.h"

#include "export1996/Szv4Forming.h"
#include "export1996/Szv4Packets.h"
#include "export1996/Export1996Settings.h"
#include "ExportFixture.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_export_test {
namespace {

constexpr int kYear = 2008;

// A base with the example employer and the SZV-4 packets of 2008 numbered from 7 on; forming
// and writing as the SZV-4 export window runs them.
class Szv4Base : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
    }

    static Szv4Selection fullPackets()
    {
        Szv4Selection s;
        s.year = kYear;
        return s;
    }

    static Szv4Selection interim(const QString& kind, const QString& correction)
    {
        Szv4Selection s = fullPackets();
        s.kind = kind;
        s.correction = correction;
        return s;
    }

    // Forms the packets of the selection from the start number; returns the packets made.
    int form(const Szv4Selection& selection, qint64 start = 7, int size = 2)
    {
        forms = Szv4FormSet::read(base.databasePath(), selection);
        WorkTables tables(base.databasePath());
        return formSzv4Packets(*forms, Export1996Lists::read(base.databasePath(), Forms1996::Szv4), {kYear, start, size},
                               tables);
    }

    PacketRunResult write(const QString& folder, PacketChoice choice = PacketChoice::All)
    {
        WorkTables tables(base.databasePath());
        Szv4PacketSource source(packetFile, tables, *forms, readLongServiceUnits(base.databasePath()),
                                readCategoryNames(base.databasePath(), Forms1996::Szv4), QDate(2009, 2, 10), std::nullopt);
        return writeInto(source, folder, QString::number(kYear), PacketRun::EndMessage::WritingFinished, choice);
    }

    Szv4Rows rows{base.databasePath()};
    std::optional<Szv4FormSet> forms;
};

class Szv4ExportTest : public Szv4Base {
protected:
    void SetUp() override
    {
        Szv4Base::SetUp();
        writeExampleSzv4Forms(rows);
    }
};

const QStringList kFullPackets = {u"7 СЗВ-4-1 402,401"_s, u"8 СЗВ-4-1 403"_s, u"9 СЗВ-4-1 404"_s,
                                  u"10 СЗВ-4-1 405"_s,    u"11 СЗВ-4-1 406"_s, u"12 СЗВ-4-2 407"_s,
                                  u"13 СЗВ-4-2 408"_s};

// Every packet of the example, written and compared byte for byte with the files the fund's
// checker takes: names, inventories with their packet descriptions, documents with addresses,
// employer, contributions, leave and the service tree.
TEST_F(Szv4ExportTest, GoldenPackets)
{
    ASSERT_EQ(form(fullPackets()), 7);
    EXPECT_EQ(packets(), kFullPackets);
    const PacketRunResult result = write(out());
    EXPECT_EQ(result.written, QList<qint64>({7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Запись пачек окончена!"_s);
    expectGoldenFiles(out(), u"export1996/szv4/full"_s, 7);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2008"_s, {}), u"13"_s);
}

// The interim packets: a pension form, a cancelling form without an address and a corrective
// SZV-4-2 form with a negative sum, each formed on its own.
TEST_F(Szv4ExportTest, GoldenInterimPackets)
{
    const QString written = out(u"interim"_s);
    struct Case {
        QString kind;
        QString correction;
        qint64 start;
        QString packet;
    };
    const Case cases[] = {{u"ПЕНС"_s, QString(), 20, u"20 СЗВ-4-1 409"_s},
                          {u"ИСХД"_s, u"ОТМН"_s, 21, u"21 СЗВ-4-1 410"_s},
                          {u"ИСХД"_s, u"КОРР"_s, 22, u"22 СЗВ-4-2 411"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet.toStdString());
        ASSERT_EQ(form(interim(c.kind, c.correction), c.start), 1);
        EXPECT_EQ(packets(), QStringList{c.packet});
        EXPECT_EQ(write(written).written, QList<qint64>{c.start});
    }
    expectGoldenFiles(written, u"export1996/szv4/interim"_s, 3);
}

// The documents name the employer's subdivision by its number as stored, also an empty one,
// where the inventory writes "000000".
TEST_F(Szv4ExportTest, DocumentsKeepTheSubdivisionNumberAsStored)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Podr_name"_s, u"ЦЕХ 1"_s));
    ASSERT_EQ(form(fullPackets()), 7);
    write(out());
    const QStringList files = QDir(out()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 7);
    EXPECT_TRUE(files.first().endsWith(u"-DCK-00000-DPT--DCK-00007.XML"_s)) << files.first().toStdString();
    const QString text = decode(fileBytes(QDir(out()).filePath(files.first())), Codepage::Cp1251);
    EXPECT_EQ(text.count(u"<НомерПодразделения>000000</НомерПодразделения>"_s), 1) << "the inventory";
    EXPECT_EQ(text.count(u"<НомерПодразделения></НомерПодразделения>"_s), 2) << "the two documents";
}

// A locale with a decimal comma changes no byte: amounts are always written with ".".
TEST_F(Szv4ExportTest, AmountsKeepTheirPointUnderADecimalCommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    ASSERT_EQ(form(fullPackets()), 7);
    write(out());
    expectGoldenFiles(out(), u"export1996/szv4/full"_s, 7);
}

// What forming leaves in the work tables: a row per packet with the codes of its last form,
// its sums unrounded and the last coefficient of an SZV-4-1 packet, and a row per document
// with the person and the codes of its group.
TEST_F(Szv4ExportTest, FormingFillsTheWorkTables)
{
    ASSERT_EQ(form(fullPackets()), 7);
    const auto row = [](std::initializer_list<const char16_t*> values) {
        QStringList texts;
        for (const char16_t* v : values)
            texts << QString::fromUtf16(v);
        return texts;
    };
    EXPECT_EQ(rows.tables().rows(u"vygr_p.dbf"_s,
                                 {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s, u"pperiod"_s, u"ptip_sved"_s,
                                  u"pvid_kor"_s, u"pkateg"_s, u"pdoptarif"_s, u"pter_us"_s, u"pkoef"_s, u"pstrah"_s,
                                  u"pnakop"_s, u"pdop"_s}),
              QList<QStringList>({
                  row({u"7", u"2", u"СЗВ-4-1", u"false", u"2008", u"ИСХД", u"", u"НР", u"", u"", u"0", u"12445.92",
                       u"3733.78", u"0"}),
                  row({u"8", u"1", u"СЗВ-4-1", u"false", u"2008", u"ИСХД", u"", u"НР", u"", u"", u"0", u"1234.5",
                       u"1234.49", u"0"}),
                  row({u"9", u"1", u"СЗВ-4-1", u"false", u"2008", u"ИСХД", u"", u"НР", u"", u"", u"1.7", u"2000",
                       u"600", u"0"}),
                  row({u"10", u"1", u"СЗВ-4-1", u"false", u"2008", u"ИСХД", u"", u"НР", u"", u"РКС", u"1.5", u"5000",
                       u"1500", u"0"}),
                  row({u"11", u"1", u"СЗВ-4-1", u"false", u"2008", u"ИСХД", u"", u"НР", u"АВИА", u"", u"0", u"800",
                       u"200", u"140.5"}),
                  row({u"12", u"1", u"СЗВ-4-2", u"false", u"2008", u"ИСХД", u"", u"БЕЗР", u"", u"", u"0", u"10", u"0",
                       u"0"}),
                  row({u"13", u"1", u"СЗВ-4-2", u"false", u"2008", u"ИСХД", u"", u"НР", u"", u"", u"0", u"250", u"0",
                       u"0"}),
              }));
    EXPECT_EQ(rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s}),
              QList<QStringList>({
                  row({u"7", u"1", u"15", u"402", u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА:ИСХД,,НР,,"}),
                  row({u"7", u"2", u"10", u"401", u"ИВАНОВ ИВАН ИВАНОВИЧ:ИСХД,,НР,,"}),
                  row({u"8", u"1", u"11", u"403", u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА:ИСХД,,НР,,"}),
                  row({u"9", u"1", u"12", u"404", u"СИДОРОВ ПЁТР :ИСХД,,НР,,"}),
                  row({u"10", u"1", u"16", u"405", u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ:ИСХД,,НР,,РКС"}),
                  row({u"11", u"1", u"18", u"406", u"ЛЕБЕДЕВ ПАВЕЛ ПЕТРОВИЧ:ИСХД,,НР,АВИА,"}),
                  row({u"12", u"1", u"13", u"407", u"АНДРЕЕВ ОЛЕГ ПАВЛОВИЧ:ИСХД,,БЕЗР,"}),
                  row({u"13", u"1", u"14", u"408", u"ЯКОВЛЕВА АННА ИГОРЕВНА:ИСХД,,НР,"}),
              }));
}

// Which forms a forming takes, and in which order it puts them into packets.
TEST_F(Szv4ExportTest, SelectionTakesTheFormsAsked)
{
    mark(u"szv4.dbf"_s, {403, 407});
    struct Case {
        QString name;
        std::function<void(Szv4Selection&)> choose;
        QStringList packets;
    };
    const Case cases[] = {
        {u"full packets"_s, [](Szv4Selection&) {}, kFullPackets},
        {u"one category"_s, [](Szv4Selection& s) { s.category = u"БЕЗР"_s; }, {u"7 СЗВ-4-2 407"_s}},
        {u"one additional tariff"_s, [](Szv4Selection& s) { s.extraTariff = u"АВИА"_s; }, {u"7 СЗВ-4-1 406"_s}},
        {u"pension forms"_s, [](Szv4Selection& s) { s.kind = u"ПЕНС"_s; }, {u"7 СЗВ-4-1 409"_s}},
        {u"cancelling forms"_s, [](Szv4Selection& s) { s.correction = u"ОТМН"_s; }, {u"7 СЗВ-4-1 410"_s}},
        {u"marked forms only"_s, [](Szv4Selection& s) { s.onlyMarked = true; },
         {u"7 СЗВ-4-1 403"_s, u"8 СЗВ-4-2 407"_s}},
        // Departments 3 (Иванов, Андреев, Кузнецов) and 9 (Сидоров, Ёлкина).
        {u"departments"_s, [](Szv4Selection& s) { s.departments = QList<qint64>{3, 9}; },
         {u"7 СЗВ-4-1 402,401"_s, u"8 СЗВ-4-1 404"_s, u"9 СЗВ-4-1 405"_s, u"10 СЗВ-4-2 407"_s}},
        {u"by insurance number"_s, [](Szv4Selection& s) { s.order = FormOrder::Snils; },
         QStringList{u"7 СЗВ-4-1 401,403"_s, u"8 СЗВ-4-1 402"_s} + kFullPackets.mid(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Szv4Selection selection = fullPackets();
        c.choose(selection);
        form(selection);
        EXPECT_EQ(packets(), c.packets);
    }
}

// A large group is cut into packets of the size asked from the start number, the passes of a
// group are never merged, and every SZV-4-2 packet follows every SZV-4-1 packet.
TEST_F(Szv4Base, PacketsAreCutAndNumberedWithoutGaps)
{
    rows.tables().person(1, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, u"100-100-100 00"_s);
    qint64 numDoc = 0;
    const auto forms = [&](int count, const QString& kateg, int tipSzv, int tipStag) {
        for (int i = 0; i < count; ++i)
            rows.form(++numDoc, 1, kYear, kateg, u"ИСХД"_s, QString(), tipSzv, tipStag);
    };
    forms(1, u"СХ"_s, 2, 1);   // SZV-4-2 of a category listed before НР
    forms(450, u"НР"_s, 1, 1); // one group, the first pass
    forms(2, u"НР"_s, 1, 2);   // the same group, the second pass
    forms(1, u"СХ"_s, 1, 1);   // the next group
    form(fullPackets(), 7, 200);
    WorkTables tables(base.databasePath());
    QStringList made;
    for (const PacketRow& packet : tables.packets())
        made << u"%1 %2 %3"_s.arg(packet.pachka).arg(packet.doc).arg(packet.kol);
    EXPECT_EQ(made, QStringList({u"7 СЗВ-4-1 200"_s, u"8 СЗВ-4-1 200"_s, u"9 СЗВ-4-1 50"_s, u"10 СЗВ-4-1 2"_s,
                                 u"11 СЗВ-4-1 1"_s, u"12 СЗВ-4-2 1"_s}));
}

// The lists a forming walks: each code once, in code order, with the empty code first where a
// form may have none; the years as often as the book has them.
TEST_F(Szv4Base, ListsComeFromTheBooksOfTheYears2002To2009)
{
    rows.tables().append(u"kat_pl.dbf"_s, {{u"kod"_s, 99}, {u"kod_kat"_s, u"НР"_s}, {u"period"_s, 3}});
    rows.tables().append(u"ras_per.dbf"_s, {{u"kod"_s, 99}, {u"year"_s, 2008}, {u"kvartal"_s, 1}, {u"period"_s, 3}});
    const Export1996Lists lists = Export1996Lists::read(base.databasePath(), Forms1996::Szv4);
    EXPECT_EQ(lists.TipSvedList, QStringList({u"ИСХД"_s, u"ПЕНС"_s}));
    EXPECT_EQ(lists.VidKorList, QStringList({QString(), u"КОРР"_s, u"ОТМН"_s}));
    EXPECT_EQ(lists.KategList, QStringList({u"БЕЗР"_s, u"ДП"_s, u"НР"_s, u"СДП"_s, u"СХ"_s}));
    EXPECT_EQ(lists.DopTarifList, QStringList({QString(), u"АВИА"_s}));
    EXPECT_EQ(lists.TerUsList.first(), QString());
    EXPECT_TRUE(lists.TerUsList.contains(u"РКС"_s));
    EXPECT_EQ(lists.years, QStringList({u"2002"_s, u"2003"_s, u"2004"_s, u"2005"_s, u"2006"_s, u"2007"_s,
                                        u"2008"_s, u"2008"_s, u"2009"_s}));
}

// The keys of a section in their order, each with its value.
QStringList sectionOf(const IniFile& ini, const QString& section)
{
    QStringList lines;
    for (const QString& key : ini.readSection(section))
        lines << key + u'=' + ini.readString(section, key, {});
    return lines;
}

// The settings of a forming as the summary sheets read them back: the keys of the window's
// fields in their order, those of fields it lacks left out.
TEST_F(Szv4Base, SettingsAreKeptUnderTheirKeys)
{
    Export1996Settings settings;
    settings.vidVygr = u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
    settings.nomPach = 7;
    settings.sort = u"СТРАХОВОЙ НОМЕР"_s;
    settings.kolVPach = 150;
    settings.checkOtdel = true;
    settings.dForm = QDate(2009, 2, 10);
    settings.period = u"2008"_s;
    settings.kategor = u"ВСЕ"_s;
    settings.dopTarif = u"АВИА"_s;
    settings.tipPach = u"ПОЛНЫЕ"_s;
    settings.tipSved = u"ИСХД"_s;
    settings.vidKor = u"НЕТ"_s;
    ASSERT_TRUE(settings.write(base.databaseIni(), u"Szv4_vygr"_s));
    EXPECT_EQ(sectionOf(base.databaseIni(), u"Szv4_vygr"_s),
              QStringList({u"Vid_vygr=ТОЛЬКО ОТМЕЧЕННЫХ"_s, u"Nom_pach=7"_s, u"Sort=СТРАХОВОЙ НОМЕР"_s,
                           u"Kol_v_pach=150"_s, u"Check_otdel=1"_s, u"D_form=10.02.2009"_s, u"Period=2008"_s,
                           u"Kategor=ВСЕ"_s, u"DopTarif=АВИА"_s, u"Tip_pach=ПОЛНЫЕ"_s, u"Tip_sved=ИСХД"_s,
                           u"Vid_kor=НЕТ"_s}));

    Export1996Settings szv1 = settings;
    szv1.kvartal = 0;
    szv1.dopTarif.reset();
    szv1.tipPach.reset();
    szv1.vidKor.reset();
    szv1.tipSved = u"ИСХОДНЫЕ"_s;
    ASSERT_TRUE(szv1.write(base.databaseIni(), u"szv1_vygr"_s));
    EXPECT_EQ(sectionOf(base.databaseIni(), u"szv1_vygr"_s),
              QStringList({u"Vid_vygr=ТОЛЬКО ОТМЕЧЕННЫХ"_s, u"Nom_pach=7"_s, u"Sort=СТРАХОВОЙ НОМЕР"_s,
                           u"Kol_v_pach=150"_s, u"Check_otdel=1"_s, u"D_form=10.02.2009"_s, u"Period=2008"_s,
                           u"Kvartal=0"_s, u"Kategor=ВСЕ"_s, u"Tip_sved=ИСХОДНЫЕ"_s}));
}

} // namespace
} // namespace vorn::test::szv4_export_test
