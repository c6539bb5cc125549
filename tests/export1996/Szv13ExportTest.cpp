#include "Szv4Fixture.h"

#include "export1996/Szv13Forming.h"
#include "export1996/Szv13Packets.h"
#include "ExportFixture.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::szv13_export_test {
namespace {

// A base with the example employer and the SZV-1 or SZV-3 packets numbered from 7 on; forming
// and writing as their export windows run them.
class Szv13Base : public ExportFixture {
protected:

    static Szv13Selection szv3Quarter(const QString& kind = u"ВСЕ"_s)
    {
        Szv13Selection s;
        s.forms = Forms1996::Szv3;
        s.year = 2001;
        s.quarter = 1;
        s.kind = kind;
        return s;
    }

    static Szv13Selection szv1Year(const QString& kind = u"ИСХД"_s, int quarter = 0)
    {
        Szv13Selection s;
        s.forms = Forms1996::Szv1;
        s.year = 1999;
        s.quarter = quarter;
        s.kind = kind;
        return s;
    }

    // Forms the packets of the selection from the start number; returns the packets made.
    int form(const Szv13Selection& selection, qint64 start = 7, int size = 2)
    {
        forms = Szv13FormSet::read(base.databasePath(), selection);
        WorkTables tables(base.databasePath());
        return formSzv13Packets(*forms, Export1996Lists::read(base.databasePath(), selection.forms),
                                {selection.year, selection.quarter, start, size}, tables);
    }

    PacketRunResult write(const QString& folder, const QString& year)
    {
        WorkTables tables(base.databasePath());
        const Forms1996 kind = forms->kind();
        Szv13PacketSource source(packetFile, tables, *forms, readLongServiceUnits(base.databasePath()),
                                 readCategoryNames(base.databasePath(), kind), PeriodNames::read(base.databasePath(), kind),
                                 QDate(2002, 1, 20), std::nullopt);
        return writeInto(source, folder, year);
    }

    Szv4Rows szv1Rows{base.databasePath(), u"szv1"_s};
    Szv4Rows szv3Rows{base.databasePath(), u"szv3"_s};
    std::optional<Szv13FormSet> forms;
};

const QStringList kSzv3Packets = {u"7 СЗВ-3 306"_s,  u"8 СЗВ-3 302,301"_s, u"9 СЗВ-3 303"_s, u"10 СЗВ-3 304"_s,
                                  u"11 СЗВ-3 305"_s, u"12 СЗВ-3 307"_s,     u"13 СЗВ-3 308"_s, u"14 СЗВ-3 309"_s};

// Every SZV-3 packet of the example, written and compared byte for byte with the files the
// fund's checker takes: the kinds one after another, both passes, territorial codes with their
// coefficients, an additional tariff and none, monthly earnings with negative amounts and the
// stored totals, contracts, the period's name and the service tree.
TEST_F(Szv13Base, GoldenSzv3Packets)
{
    writeExampleSzv3Forms(szv3Rows);
    ASSERT_EQ(form(szv3Quarter()), 8);
    EXPECT_EQ(packets(), kSzv3Packets);
    const QString written = out(u"szv3"_s);
    EXPECT_EQ(write(written, u"2001"_s).written, QList<qint64>({7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Запись пачек окончена!"_s);
    expectGoldenFiles(written, u"export1996/szv3"_s, 8);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2001"_s, {}), u"14"_s);
}

// The SZV-1 packets of a year, and a packet of a quarter code the book has no period for: its
// period's name is empty.
TEST_F(Szv13Base, GoldenSzv1Packets)
{
    writeExampleSzv1Forms(szv1Rows);
    const QString written = out(u"szv1"_s);
    ASSERT_EQ(form(szv1Year()), 2);
    EXPECT_EQ(packets(), QStringList({u"7 СЗВ-1 102"_s, u"8 СЗВ-1 101"_s}));
    EXPECT_EQ(szv1Rows.tables().rows(u"vygr_s.dbf"_s, {u"fio"_s}).last(),
              QStringList{u"ИВАНОВ ИВАН ИВАНОВИЧ:ИСХД,,НР,РКС"_s});
    EXPECT_EQ(write(written, u"1999"_s).written, QList<qint64>({7, 8}));
    ASSERT_EQ(form(szv1Year(u"ИСХД"_s, 3), 9), 1);
    EXPECT_EQ(write(written, u"1999"_s).written, QList<qint64>({9}));
    expectGoldenFiles(written, u"export1996/szv1"_s, 3);
}

// A locale with a decimal comma changes no byte: amounts are always written with ".".
TEST_F(Szv13Base, AmountsKeepTheirPointUnderADecimalCommaLocale)
{
    writeExampleSzv3Forms(szv3Rows);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    ASSERT_EQ(form(szv3Quarter()), 8);
    write(out(u"szv3"_s), u"2001"_s);
    expectGoldenFiles(out(u"szv3"_s), u"export1996/szv3"_s, 8);
}

// What forming leaves in the work tables: the codes of the packet's last form, its
// contributions, earnings and earnings under sick leave summed, the last coefficient, and the
// person with the codes of the group.
TEST_F(Szv13Base, FormingFillsTheWorkTables)
{
    writeExampleSzv3Forms(szv3Rows);
    ASSERT_EQ(form(szv3Quarter()), 8);
    const QList<QStringList> packetRows =
        szv3Rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s, u"pperiod"_s, u"pkvartal"_s,
                                                 u"ptip_sved"_s, u"pkateg"_s, u"pdoptarif"_s, u"pter_us"_s, u"pkoef"_s,
                                                 u"pstrah"_s, u"pnakop"_s, u"pdop"_s});
    ASSERT_EQ(packetRows.size(), 8);
    EXPECT_EQ(packetRows[1], QStringList({u"8"_s, u"2"_s, u"СЗВ-3"_s, u"2001"_s, u"1"_s, u"ИСХД"_s, u"НР"_s, QString(),
                                          QString(), u"0"_s, u"980"_s, u"1700"_s, u"250.5"_s}));
    EXPECT_EQ(packetRows[3], QStringList({u"10"_s, u"1"_s, u"СЗВ-3"_s, u"2001"_s, u"1"_s, u"ИСХД"_s, u"НР"_s,
                                          QString(), u"РКС"_s, u"1.7"_s, u"252"_s, u"900"_s, u"0"_s}));
    const QList<QStringList> contents =
        szv3Rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s});
    EXPECT_EQ(contents[2], QStringList({u"8"_s, u"2"_s, u"10"_s, u"301"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ:ИСХД,,НР,,"_s}));
    EXPECT_EQ(contents[4], QStringList({u"10"_s, u"1"_s, u"16"_s, u"304"_s, u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ:ИСХД,,НР,,РКС"_s}));
    EXPECT_EQ(contents[5], QStringList({u"11"_s, u"1"_s, u"12"_s, u"305"_s, u"СИДОРОВ ПЁТР :ИСХД,,НР,АВИА,"_s}));
}

// Which forms a forming takes: one kind, category, additional tariff, marked forms or
// departments.
TEST_F(Szv13Base, SelectionTakesTheFormsAsked)
{
    writeExampleSzv3Forms(szv3Rows);
    mark(u"szv3.dbf"_s, {303, 307});
    struct Case {
        QString name;
        std::function<void(Szv13Selection&)> choose;
        QStringList packets;
    };
    const Case cases[] = {
        {u"every kind"_s, [](Szv13Selection&) {}, kSzv3Packets},
        {u"one kind"_s, [](Szv13Selection& s) { s.kind = u"КОРР"_s; }, {u"7 СЗВ-3 308"_s}},
        {u"one category"_s, [](Szv13Selection& s) { s.category = u"БЕЗР"_s; }, {u"7 СЗВ-3 306"_s}},
        {u"one additional tariff"_s, [](Szv13Selection& s) { s.extraTariff = u"АВИА"_s; }, {u"7 СЗВ-3 305"_s}},
        {u"marked forms only"_s, [](Szv13Selection& s) { s.onlyMarked = true; }, {u"7 СЗВ-3 303"_s, u"8 СЗВ-3 307"_s}},
        // Departments 3 (Иванов, Андреев, Кузнецов) and 9 (Сидоров, Ёлкина).
        {u"departments"_s, [](Szv13Selection& s) { s.departments = QList<qint64>{3, 9}; },
         {u"7 СЗВ-3 306"_s, u"8 СЗВ-3 302,301"_s, u"9 СЗВ-3 304"_s, u"10 СЗВ-3 305"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Szv13Selection selection = szv3Quarter();
        c.choose(selection);
        form(selection);
        EXPECT_EQ(packets(), c.packets);
    }
}

// A large group is cut into packets of the size asked from the start number, its passes are
// never merged, and the next group starts on the following number.
TEST_F(Szv13Base, PacketsAreCutAndNumberedWithoutGaps)
{
    szv3Rows.tables().person(1, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, u"100-100-100 00"_s);
    qint64 numDoc = 0;
    const auto forms = [&](int count, const QString& kateg, int tipStag) {
        for (int i = 0; i < count; ++i)
            szv3Rows.earlyForm(++numDoc, 1, 2001, 1, kateg, u"ИСХД"_s, tipStag);
    };
    forms(401, u"НР"_s, 1);
    forms(2, u"НР"_s, 2);
    forms(1, u"СХ"_s, 1);
    form(szv3Quarter(), 7, 200);
    QStringList made;
    for (const PacketRow& packet : WorkTables(base.databasePath()).packets())
        made << u"%1 %2"_s.arg(packet.pachka).arg(packet.kol);
    EXPECT_EQ(made, QStringList({u"7 200"_s, u"8 200"_s, u"9 1"_s, u"10 2"_s, u"11 1"_s}));
}

// The documents name the employer's subdivision by its number as stored, also an empty one,
// where the inventory writes "000000".
TEST_F(Szv13Base, DocumentsKeepTheSubdivisionNumberAsStored)
{
    writeExampleSzv1Forms(szv1Rows);
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Podr_name"_s, u"ЦЕХ 1"_s));
    ASSERT_EQ(form(szv1Year()), 2);
    const QString written = out(u"szv1"_s);
    write(written, u"1999"_s);
    const QStringList files = QDir(written).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    const QString text = decode(fileBytes(QDir(written).filePath(files.first())), Codepage::Cp1251);
    EXPECT_EQ(text.count(u"<НомерПодразделения>000000</НомерПодразделения>"_s), 1) << "the inventory";
    EXPECT_EQ(text.count(u"<НомерПодразделения></НомерПодразделения>"_s), 1) << "the document";
}

// The years of the year list: each once, the year the book has twice chosen at first.
TEST_F(Szv13Base, TheYearTheBookHasTwiceIsChosen)
{
    writeExampleSzv3Forms(szv3Rows);
    const Export1996Lists szv3 = Export1996Lists::read(base.databasePath(), Forms1996::Szv3);
    EXPECT_EQ(szv3.years, QStringList{u"2001"_s});
    EXPECT_EQ(szv3.chosenYear, u"2001"_s);
    EXPECT_EQ(szv3.KategList, QStringList({u"БЕЗР"_s, u"НР"_s, u"СХ"_s}));
    EXPECT_EQ(szv3.DopTarifList, QStringList({QString(), u"АВИА"_s}));
    const Export1996Lists szv1 = Export1996Lists::read(base.databasePath(), Forms1996::Szv1);
    EXPECT_EQ(szv1.years, QStringList({u"1996"_s, u"1997"_s, u"1998"_s, u"1999"_s, u"2000"_s}));
    EXPECT_EQ(szv1.chosenYear, QString());
    EXPECT_EQ(szv1.KategList, QStringList({u"БЕЗР"_s, u"НР"_s}));
    EXPECT_TRUE(szv1.DopTarifList.isEmpty());
}

} // namespace
} // namespace vorn::test::szv13_export_test
