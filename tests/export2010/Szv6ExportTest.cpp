#include "PacketFixture.h"
#include "Szv6Fixture.h"

#include "export2010/Szv6Forming.h"
#include "export2010/Szv6Packets.h"
#include "platform/text/Codepage.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/tables/WholeDocuments.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::szv6_export_test {
namespace {

// The padded packet number in a packet file name without department.
QString numberIn(const QString& fileName)
{
    return fileName.section(u"-DCK-"_s, 1, 1).left(5);
}

// A base with the example employer and the packets of 2011 numbered from 5 on; forming and
// writing as the SZV-6 export window runs them.
class Szv6Base : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeEmployer(base.databaseIni());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
    }

    // Forms the packets of the selection; returns the packet rows made.
    int form(const Szv6Selection& selection, const Szv6Packing& packing)
    {
        forms = Szv6FormSet::read(base.databasePath(), selection);
        WorkTables tables(base.databasePath());
        return formSzv6Packets(*forms, ExportLists::read(base.databasePath()), packing, tables,
                               packetFileNames(packetFile, QString::number(packing.year)));
    }

    int formExample() { return form(firstQuarter(), packing()); }

    static Szv6Selection firstQuarter()
    {
        Szv6Selection s;
        s.year = 2011;
        s.period = 1;
        return s;
    }

    Szv6Packing packing() const
    {
        return {2011, 1, *packetFile.startNumber(u"2011"_s), 2, false};
    }

    PacketRunResult write(PacketChoice choice, const QString& folder,
                          std::optional<DbfTable::Bookmark> current = std::nullopt, const QString& year = u"2011"_s)
    {
        WorkTables tables(base.databasePath());
        Szv6PacketSource source(packetFile, tables, *forms, readLongServiceUnits(base.databasePath()),
                                QDate(2011, 4, 15), current);
        dialogs.choice = choice;
        dialogs.folders = {folder};
        PacketRun run;
        run.yearText = year;
        run.endMessage = PacketRun::EndMessage::WritingFinished;
        SilentPacketRunView view;
        return packetFile.WritePackets(source, view, run);
    }

    QString fileName(qint64 number) const
    {
        return packetFile.PacketFileName({}, u"2011"_s, number).fileName;
    }

    // The files written into out() compared byte for byte with the files of a golden folder.
    void expectGolden(const QString& goldenFolder, qsizetype count) const
    {
        const QDir golden(fixture(goldenFolder));
        const QStringList expected = golden.entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(expected.size(), count);
        EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(fileBytes(QDir(out()).filePath(name)), fileBytes(golden.filePath(name)));
        }
    }

    // Forms and writes the packets afresh into an emptied out() for an employer with the given
    // КПП; returns how many of the files written carry a КПП element.
    qsizetype filesWithKpp(const QString& kpp, const Szv6Selection& selection, const Szv6Packing& packing,
                           const QString& year)
    {
        EXPECT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"KPP"_s, kpp));
        QDir(out()).removeRecursively();
        EXPECT_GT(form(selection, packing), 0);
        EXPECT_FALSE(write(PacketChoice::All, out(), std::nullopt, year).written.isEmpty());
        qsizetype withKpp = 0;
        for (const QString& name : QDir(out()).entryList(QDir::Files))
            withKpp += decode(fileBytes(QDir(out()).filePath(name)), Codepage::Cp1251).contains(u"<КПП"_s) ? 1 : 0;
        return withKpp;
    }

    QString out() const
    {
        const QString path = QDir(folder.path()).filePath(u"out"_s);
        QDir().mkpath(path);
        return path;
    }

    // The packets in table order, each as "number form documents": the form numbers of its
    // documents, or for the ADV-6-2 packet its count and the packets it describes.
    QStringList packets() const
    {
        QStringList described;
        WorkTables tables(base.databasePath());
        const QList<ContentRow> contents = tables.contents();
        for (const PacketRow& packet : tables.packets()) {
            QStringList documents;
            for (const ContentRow& content : contents) {
                if (content.pachka != packet.pachka)
                    continue;
                documents << (packet.isAdv62() ? numberIn(content.fio) : QString::number(content.numDoc));
            }
            described << QString::number(packet.pachka) + u' ' + packet.doc + u' '
                    + (packet.isAdv62() ? QString::number(packet.kol) + u':' : QString()) + documents.join(u',');
        }
        return described;
    }

    // Sets the mark of the rows of a table whose field holds one of the values.
    void mark(const QString& table, const QString& field, const QList<qint64>& values) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        for (t.first(); !t.eof(); t.next()) {
            if (values.contains(t.value(field).toLongLong())) {
                t.edit();
                t.setValue(u"check"_s, true);
                t.post();
            }
        }
    }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Szv6Rows rows{base.databasePath()};
    Szv6Rows spvRows{base.databasePath(), u"spv"_s};
    ScriptedDialogs dialogs;
    TPacketFile packetFile{base.databaseIni(), base.programIni(), base.programPath(), u"1.37"_s, dialogs};
    std::optional<Szv6FormSet> forms;
};

class Szv6ExportTest : public Szv6Base {
protected:
    void SetUp() override
    {
        Szv6Base::SetUp();
        writeExampleForms(rows);
    }
};

const QStringList kExamplePackets = {
    u"5 СЗВ-6-1 103,101"_s, u"6 СЗВ-6-1 102"_s, u"7 СЗВ-6-1 104"_s, u"8 СЗВ-6-1 105"_s, u"9 СЗВ-6-1 106"_s,
    u"10 СЗВ-6-1 107"_s, u"11 СЗВ-6-2 108"_s, u"12 АДВ-6-2 7:00005,00006,00007,00008,00009,00010,00011"_s,
};

// Every packet of the example, written and compared byte for byte with the files the fund's
// checker takes: names, numbering, inventories, documents and the ADV-6-2 inventory.
TEST_F(Szv6ExportTest, GoldenPackets)
{
    ASSERT_EQ(formExample(), 8);
    const PacketRunResult result = write(PacketChoice::All, out());
    EXPECT_EQ(result.written, QList<qint64>({5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Запись пачек окончена!"_s);
    expectGolden(u"export2010/szv6"_s, 8);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);
}

// A list row that kept its number as once typed writes it in the stored form: the packets are
// the golden ones byte for byte.
TEST_F(Szv6ExportTest, ANumberStoredInAnotherSpellingGoesOutInTheStoredForm)
{
    const QList<std::pair<qint64, QString>> spellings = {{10, u"11223344595"_s}, {11, u"123 456 789 64"_s}};
    DbfTable spisok;
    spisok.open(base.databasePath(), u"spisok.dbf"_s);
    for (spisok.first(); !spisok.eof(); spisok.next())
        for (const auto& [person, spelling] : spellings)
            if (spisok.value(u"num"_s).toLongLong() == person) {
                spisok.edit();
                spisok.setValue(u"snils"_s, spelling);
                spisok.post();
            }
    spisok.close();
    ASSERT_EQ(formExample(), 8);
    EXPECT_EQ(write(PacketChoice::All, out()).written, QList<qint64>({5, 6, 7, 8, 9, 10, 11, 12}));
    expectGolden(u"export2010/szv6"_s, 8);
}

// An entrepreneur has no КПП: no SZV-6 packet nor the ADV-6-2 inventory carries an empty one,
// while an organisation's carry theirs in every file.
TEST_F(Szv6ExportTest, KppOnlyWhenTheEmployerHasOne)
{
    EXPECT_EQ(filesWithKpp(QString(), firstQuarter(), packing(), u"2011"_s), 0);
    EXPECT_EQ(filesWithKpp(u"526001001"_s, firstQuarter(), packing(), u"2011"_s), 8);
}

// What forming leaves in the work tables: a row per packet with the group it was cut from and
// its sums unrounded, a row per document, and the ADV-6-2 packet describing the others with
// their sums rounded to whole units and their file names.
TEST_F(Szv6ExportTest, FormingFillsTheWorkTables)
{
    ASSERT_EQ(formExample(), 8);
    const auto row = [](std::initializer_list<const char16_t*> values) {
        QStringList texts;
        for (const char16_t* v : values)
            texts << QString::fromUtf16(v);
        return texts;
    };
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s, u"pperiod"_s, u"pkvartal"_s,
                                          u"pperiodk"_s, u"pkvartalk"_s, u"ptip_sved"_s, u"pkateg"_s, u"pter_us"_s,
                                          u"pkoef"_s, u"pstrah"_s, u"pnakop"_s, u"pstrah_don"_s, u"pnakop_don"_s,
                                          u"pstrah_upl"_s, u"pnakop_upl"_s}),
              QList<QStringList>({
                  row({u"5", u"2", u"СЗВ-6-1", u"false", u"2011", u"1", u"0", u"0", u"ИСХД", u"НР", u"", u"0",
                       u"12445.92", u"3733.78", u"0", u"0", u"12445.92", u"3733.78"}),
                  row({u"6", u"1", u"СЗВ-6-1", u"false", u"2011", u"1", u"0", u"0", u"ИСХД", u"НР", u"", u"0",
                       u"1234.5", u"1234.49", u"0", u"0", u"1000", u"0"}),
                  row({u"7", u"1", u"СЗВ-6-1", u"false", u"2011", u"1", u"0", u"0", u"ИСХД", u"НР", u"", u"1.7",
                       u"2000", u"600", u"0", u"0", u"0", u"0"}),
                  row({u"8", u"1", u"СЗВ-6-1", u"false", u"2011", u"1", u"0", u"0", u"ИСХД", u"НР", u"РКС", u"1.5",
                       u"5000", u"1500", u"0", u"0", u"5000", u"1500"}),
                  row({u"9", u"1", u"СЗВ-6-1", u"false", u"2011", u"1", u"2010", u"2", u"КОРР", u"НР", u"", u"0",
                       u"500", u"150", u"200", u"60", u"300", u"90"}),
                  row({u"10", u"1", u"СЗВ-6-1", u"false", u"2011", u"1", u"2010", u"1", u"ОТМН", u"НР", u"", u"0",
                       u"700", u"210", u"0", u"0", u"700", u"210"}),
                  row({u"11", u"1", u"СЗВ-6-2", u"false", u"2011", u"1", u"0", u"0", u"ИСХД", u"СХ", u"", u"0",
                       u"3000.5", u"900.15", u"0", u"0", u"3000.5", u"900.15"}),
                  row({u"12", u"7", u"АДВ-6-2", u"false", u"2011", u"1", u"0", u"0", u"", u"", u"", u"0", u"0", u"0",
                       u"0", u"0", u"0", u"0"}),
              }));
    const QStringList contentFields = {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s};
    const QList<QStringList> contents = rows.rows(u"vygr_s.dbf"_s, contentFields);
    ASSERT_EQ(contents.size(), 8 + 7);
    EXPECT_EQ(contents.mid(0, 8),
              QList<QStringList>({row({u"5", u"1", u"15", u"103", u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"}),
                                  row({u"5", u"2", u"10", u"101", u"ИВАНОВ ИВАН ИВАНОВИЧ"}),
                                  row({u"6", u"1", u"11", u"102", u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА"}),
                                  row({u"7", u"1", u"12", u"104", u"СИДОРОВ ПЁТР"}),
                                  row({u"8", u"1", u"16", u"105", u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ"}),
                                  row({u"9", u"1", u"10", u"106", u"ИВАНОВ ИВАН ИВАНОВИЧ"}),
                                  row({u"10", u"1", u"14", u"107", u"ЯКОВЛЕВА АННА ИГОРЕВНА"}),
                                  row({u"11", u"1", u"13", u"108", u"АНДРЕЕВ ОЛЕГ ПАВЛОВИЧ"})}));
    const QList<QStringList> adv62 =
        rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"fio"_s, u"kol"_s, u"pperiod"_s, u"pkvartal"_s,
                                    u"ptip_sved"_s, u"pkateg"_s, u"pstrah"_s, u"pnakop"_s, u"pstrah_don"_s,
                                    u"pnakop_don"_s, u"pstrah_upl"_s, u"pnakop_upl"_s})
            .mid(8);
    const auto described = [&](int npp, qint64 packet, std::initializer_list<const char16_t*> rest) {
        return QStringList{u"12"_s, QString::number(npp), fileName(packet)} + row(rest);
    };
    EXPECT_EQ(adv62,
              QList<QStringList>({
                  described(1, 5, {u"2", u"2011", u"1", u"ИСХД", u"НР", u"12446", u"3734", u"0", u"0", u"12446", u"3734"}),
                  described(2, 6, {u"1", u"2011", u"1", u"ИСХД", u"НР", u"1235", u"1234", u"0", u"0", u"1000", u"0"}),
                  described(3, 7, {u"1", u"2011", u"1", u"ИСХД", u"НР", u"2000", u"600", u"0", u"0", u"0", u"0"}),
                  described(4, 8, {u"1", u"2011", u"1", u"ИСХД", u"НР", u"5000", u"1500", u"0", u"0", u"5000", u"1500"}),
                  described(5, 9, {u"1", u"2011", u"1", u"КОРР", u"НР", u"500", u"150", u"200", u"60", u"300", u"90"}),
                  described(6, 10, {u"1", u"2011", u"1", u"ОТМН", u"НР", u"700", u"210", u"0", u"0", u"700", u"210"}),
                  described(7, 11, {u"1", u"2011", u"1", u"ИСХД", u"СХ", u"3001", u"900", u"0", u"0", u"3001", u"900"}),
              }));
}


// Which forms a forming takes, and in which order it puts them into packets.
TEST_F(Szv6ExportTest, SelectionTakesTheFormsAsked)
{
    mark(u"szv6.dbf"_s, u"num_doc"_s, {102, 108, 111});
    struct Case {
        QString name;
        std::function<void(Szv6Selection&)> choose;
        QStringList packets;
    };
    const Case cases[] = {
        {u"every form"_s, [](Szv6Selection&) {}, kExamplePackets},
        {u"one category"_s, [](Szv6Selection& s) { s.category = u"СХ"_s; },
         {u"5 СЗВ-6-2 108"_s, u"6 АДВ-6-2 1:00005"_s}},
        {u"one kind"_s, [](Szv6Selection& s) { s.kind = u"КОРР"_s; },
         {u"5 СЗВ-6-1 106"_s, u"6 АДВ-6-2 1:00005"_s}},
        {u"marked forms only"_s, [](Szv6Selection& s) { s.onlyMarked = true; },
         {u"5 СЗВ-6-1 102"_s, u"6 СЗВ-6-2 108"_s, u"7 АДВ-6-2 2:00005,00006"_s}},
        // Departments 3 (Иванов, Андреев, Кузнецов) and 9 (Сидоров, Ёлкина).
        {u"departments"_s, [](Szv6Selection& s) { s.departments = QList<qint64>{3, 9}; },
         {u"5 СЗВ-6-1 103,101"_s, u"6 СЗВ-6-1 104"_s, u"7 СЗВ-6-1 105"_s, u"8 СЗВ-6-1 106"_s, u"9 СЗВ-6-2 108"_s,
          u"10 АДВ-6-2 5:00005,00006,00007,00008,00009"_s}},
        {u"by insurance number"_s, [](Szv6Selection& s) { s.order = FormOrder::Snils; },
         QStringList{u"5 СЗВ-6-1 101,102"_s, u"6 СЗВ-6-1 103"_s} + kExamplePackets.mid(2)},
        {u"by personnel number"_s, [](Szv6Selection& s) { s.order = FormOrder::Tabnum; },
         QStringList{u"5 СЗВ-6-1 102,101"_s, u"6 СЗВ-6-1 103"_s} + kExamplePackets.mid(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Szv6Selection selection = firstQuarter();
        c.choose(selection);
        form(selection, packing());
        EXPECT_EQ(packets(), c.packets);
    }

    // Marked forms only: the periods read are those of the marked forms.
    Szv6Selection marked = firstQuarter();
    marked.onlyMarked = true;
    form(marked, packing());
    EXPECT_TRUE(forms->mainPeriods(101).empty());
    EXPECT_EQ(forms->mainPeriods(108).size(), 1u);
    EXPECT_EQ(forms->preferentialRows(1004).size(), 1u);
}

// A code that its book holds twice is still one group: no form goes into two packets.
TEST_F(Szv6ExportTest, ACodeListedTwiceInItsBookMakesOneGroup)
{
    rows.append(u"kat_pl.dbf"_s, {{u"kod"_s, 99}, {u"kod_kat"_s, u"НР"_s}, {u"period"_s, 5}, {u"doptarif"_s, 0}});
    rows.append(u"ter_us.dbf"_s, {{u"kod"_s, 99}, {u"kod_pfr"_s, u"РКС"_s}});
    formExample();
    EXPECT_EQ(packets(), kExamplePackets);
}

// A large group is cut into packets of the size asked, the passes of a group are never
// merged, and the inventory ADV-6-2 takes the number after the last packet or the first.
TEST_F(Szv6Base, PacketsAreCutAndNumberedWithoutGaps)
{
    rows.person(1, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, u"100-100-100 00"_s);
    struct Case {
        int typeOne;  // forms of the type of service 1
        int typeTwo;  // forms of the type of service 2
        int size;
        qint64 start;
        bool adv62First;
        QStringList packets; // number form count
    };
    const Case cases[] = {
        {450, 0, 200, 1, false, {u"1 СЗВ-6-1 200"_s, u"2 СЗВ-6-1 200"_s, u"3 СЗВ-6-1 50"_s, u"4 АДВ-6-2 3"_s}},
        {150, 70, 200, 1, false, {u"1 СЗВ-6-1 150"_s, u"2 СЗВ-6-1 70"_s, u"3 АДВ-6-2 2"_s}},
        {3, 0, 1, 5, false, {u"5 СЗВ-6-1 1"_s, u"6 СЗВ-6-1 1"_s, u"7 СЗВ-6-1 1"_s, u"8 АДВ-6-2 3"_s}},
        {3, 0, 1, 5, true, {u"5 АДВ-6-2 3"_s, u"6 СЗВ-6-1 1"_s, u"7 СЗВ-6-1 1"_s, u"8 СЗВ-6-1 1"_s}},
        {0, 0, 200, 1, false, {}},
        // Nothing to describe: the ADV-6-2 row made first stays, with no count.
        {0, 0, 200, 3, true, {u"3 АДВ-6-2 0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(u"%1+%2 by %3 from %4%5"_s)
                         .arg(c.typeOne)
                         .arg(c.typeTwo)
                         .arg(c.size)
                         .arg(c.start)
                         .arg(c.adv62First ? u", ADV-6-2 first"_s : QString())
                         .toStdString());
        {
            DbfTable szv6;
            szv6.open(base.databasePath(), u"szv6.dbf"_s);
            szv6.zap();
        }
        for (int i = 0; i < c.typeOne + c.typeTwo; ++i)
            rows.form(i + 1, 1, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, i < c.typeOne ? 1 : 2);
        form(firstQuarter(), {2011, 1, c.start, c.size, c.adv62First});

        QStringList made;
        WorkTables tables(base.databasePath());
        for (const PacketRow& packet : tables.packets())
            made << QString::number(packet.pachka) + u' ' + packet.doc + u' ' + QString::number(packet.kol);
        EXPECT_EQ(made, c.packets);
        // The inventory describes the packets in their order, under its own number.
        QStringList described;
        for (const ContentRow& content : tables.contents()) {
            if (!content.fio.startsWith(u"PFR-"_s))
                continue;
            described << QString::number(content.pachka) + u':' + QString::number(content.npp) + u':'
                    + numberIn(content.fio);
        }
        if (c.start == 5 && c.typeOne == 3) {
            EXPECT_EQ(described, c.adv62First ? QStringList({u"5:1:00006"_s, u"5:2:00007"_s, u"5:3:00008"_s})
                                              : QStringList({u"8:1:00005"_s, u"8:2:00006"_s, u"8:3:00007"_s}));
        }
    }
}

// The persons of the examples, and beside them one more row of ПЕТРОВА's number written
// without its separators, and two persons without a number.
class PersonsTwiceTest : public Szv6Base {
protected:
    void SetUp() override
    {
        Szv6Base::SetUp();
        writeExamplePersons(rows);
        rows.person(18, u"ПЕТРОВА"_s, u"МАРИЯ"_s, u"СЕРГЕЕВНА"_s, u"12345678964"_s);
        rows.person(19, u"БЕЗНОМЕРОВ"_s, u"ИГОРЬ"_s, u"ИГОРЕВИЧ"_s, QString());
        rows.person(20, u"НИКОЛАЕВ"_s, u"НИКОЛАЙ"_s, QString(), QString());
    }

    // The forms of the first quarter of 2011, each "person kind corrected-year corrected-period
    // type-of-service", numbered from 301.
    void writeForms(const QStringList& forms) const
    {
        {
            DbfTable szv6;
            szv6.open(base.databasePath(), u"szv6.dbf"_s);
            szv6.zap();
        }
        qint64 number = 301;
        for (const QString& form : forms) {
            const QStringList f = form.split(u' ');
            rows.form(number++, f[0].toLongLong(), 2011, 1, u"НР"_s, f[1], 1, f[4].toInt(),
                      {{u"periodk"_s, f[2].toInt()}, {u"kvartalk"_s, f[3].toInt()}, {u"str_upl"_s, 17000.0}});
        }
    }

    // What the forming sees of the forms: each person named, as "form: packet kind period".
    QStringList personsTwice(int packetSize)
    {
        forms = Szv6FormSet::read(base.databasePath(), firstQuarter());
        const ExportLists lists = ExportLists::read(base.databasePath());
        Szv6Packing packing = this->packing();
        packing.packetSize = packetSize;
        Szv6Forming forming(*forms, lists, packing);
        QStringList named;
        for (const PersonTwiceInPacket& twice : forming.personsTwice()) {
            named << u"%1: %2 %3 %4/%5"_s.arg(twice.form->numDoc)
                         .arg(twice.packet.doc, twice.packet.ptipSved)
                         .arg(twice.packet.pperiodk)
                         .arg(twice.packet.pkvartalk);
        }
        return named;
    }
};

// A person is the insurance number's digits, or the row of a person without one; he is named
// once for each packet that would hold two of his documents, at the first of them, and only
// then: packets of one form each, other groups or the other type of service keep them apart.
TEST_F(PersonsTwiceTest, TheFormingNamesAPersonTwoDocumentsOfOnePacketWouldName)
{
    struct Case {
        const char* what;
        QStringList forms;
        int packetSize;
        QStringList named;
    };
    const Case cases[] = {
        {"two corrections of one period", {u"11 КОРР 2010 2 1"_s, u"11 КОРР 2010 2 1"_s}, 200,
         {u"301: СЗВ-6-1 КОРР 2010/2"_s}},
        {"two cancellations, between other persons", {u"10 ОТМН 2010 1 1"_s, u"14 ОТМН 2010 1 1"_s,
                                                      u"14 ОТМН 2010 1 1"_s, u"16 ОТМН 2010 1 1"_s}, 200,
         {u"302: СЗВ-6-1 ОТМН 2010/1"_s}},
        {"one number in two rows of the list", {u"18 ИСХД 0 0 1"_s, u"11 ИСХД 0 0 1"_s}, 200,
         {u"301: СЗВ-6-1 ИСХД 0/0"_s}},
        {"a person without a number twice", {u"19 ИСХД 0 0 1"_s, u"19 ИСХД 0 0 1"_s, u"19 ИСХД 0 0 1"_s}, 200,
         {u"301: СЗВ-6-1 ИСХД 0/0"_s}},
        {"in two packets of three", {u"11 ИСХД 0 0 1"_s, u"10 ИСХД 0 0 1"_s, u"11 ИСХД 0 0 1"_s,
                                     u"11 ИСХД 0 0 1"_s, u"12 ИСХД 0 0 1"_s, u"11 ИСХД 0 0 1"_s}, 3,
         {u"301: СЗВ-6-1 ИСХД 0/0"_s, u"304: СЗВ-6-1 ИСХД 0/0"_s}},
        {"two persons without a number", {u"19 ИСХД 0 0 1"_s, u"20 ИСХД 0 0 1"_s}, 200, {}},
        {"one form a packet", {u"11 КОРР 2010 2 1"_s, u"11 КОРР 2010 2 1"_s}, 1, {}},
        {"packets of another cut", {u"11 ИСХД 0 0 1"_s, u"10 ИСХД 0 0 1"_s, u"11 ИСХД 0 0 1"_s}, 2, {}},
        {"two corrected periods", {u"11 КОРР 2010 1 1"_s, u"11 КОРР 2010 2 1"_s}, 200, {}},
        {"an initial form and a correction", {u"11 ИСХД 0 0 1"_s, u"11 КОРР 2010 2 1"_s}, 200, {}},
        {"the two types of service", {u"11 ИСХД 0 0 1"_s, u"11 ИСХД 0 0 2"_s}, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeForms(c.forms);
        EXPECT_EQ(personsTwice(c.packetSize), c.named);
    }
}

// The message names each person with his number and the packet, the first ten of them, and
// counts the rest; one without a number is named by his names alone.
TEST(PersonsTwiceMessage, NamesTenAndCountsTheRest)
{
    Szv6Form withNumber;
    withNumber.family = u"ПЕТРОВА"_s;
    withNumber.name = u"МАРИЯ"_s;
    withNumber.father = u"СЕРГЕЕВНА"_s;
    withNumber.snils = u"123-456-789 64"_s;
    Szv6Form withoutNumber;
    withoutNumber.family = u"НИКОЛАЕВ"_s;
    withoutNumber.name = u"НИКОЛАЙ"_s;
    PacketRow correction;
    correction.doc = u"СЗВ-6-1"_s;
    correction.ptipSved = u"КОРР"_s;
    correction.pperiod = 2011;
    correction.pkvartal = 3;
    correction.pperiodk = 2011;
    correction.pkvartalk = 1;
    PacketRow initial;
    initial.doc = u"СПВ-1"_s;
    initial.ptipSved = u"ИСХД"_s;
    initial.pperiod = 2010;
    initial.pkvartal = 2;
    const QString head = u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"_s;
    const QString tail = u"\rВыгрузка невозможна!"_s;
    const QString petrova = u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА 123-456-789 64, СЗВ-6-1 КОРР за 1 квартал 2011"_s;
    const QString nikolaev = u"НИКОЛАЕВ НИКОЛАЙ, СПВ-1 ИСХД за 2 полугодие 2010"_s;

    EXPECT_EQ(personsTwiceMessage({{&withNumber, correction}, {&withoutNumber, initial}}),
              head + petrova + u'\r' + nikolaev + tail);
    std::vector<PersonTwiceInPacket> twelve(11, {&withNumber, correction});
    twelve.push_back({&withoutNumber, initial});
    EXPECT_EQ(personsTwiceMessage(twelve), head + QStringList(10, petrova).join(u'\r') + u"\rи еще 2"_s + tail);
}

// "Переформировать АДВ-6-2": the inventory describes the packets chosen, keeps its number, and
// goes to the end of the packet table unless it is to come first.
TEST_F(Szv6ExportTest, RebuildingTheInventory)
{
    const auto rowOf = [this](qint64 pachka) -> std::optional<DbfTable::Bookmark> {
        for (const PacketRow& packet : WorkTables(base.databasePath()).packets()) {
            if (packet.pachka == pachka)
                return packet.row;
        }
        return std::nullopt;
    };
    struct Case {
        QString name;
        PacketChoice choice;
        std::optional<qint64> current; // the packet under the cursor
        bool adv62First;
        bool rebuilt;
        QStringList inventory; // the ADV-6-2 packet afterwards, and where it stands
    };
    const Case cases[] = {
        {u"all"_s, PacketChoice::All, 7, false, true,
         {u"12 АДВ-6-2 7:00005,00006,00007,00008,00009,00010,00011"_s, u"last"_s}},
        {u"marked"_s, PacketChoice::Marked, 7, false, true, {u"12 АДВ-6-2 2:00006,00009"_s, u"last"_s}},
        {u"current"_s, PacketChoice::Current, 7, false, true, {u"12 АДВ-6-2 1:00007"_s, u"last"_s}},
        {u"current on the inventory"_s, PacketChoice::Current, 12, false, false, {}},
        {u"box closed"_s, PacketChoice::None, 7, false, false, {}},
        {u"marked, inventory first"_s, PacketChoice::Marked, 7, true, true, {u"5 АДВ-6-2 2:00007,00010"_s, u"first"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Szv6Packing numbered = packing();
        numbered.adv62First = c.adv62First;
        form(firstQuarter(), numbered);
        mark(u"vygr_p.dbf"_s, u"pachka"_s, c.adv62First ? QList<qint64>{7, 10} : QList<qint64>{6, 9});
        const QStringList before = packets();
        WorkTables tables(base.databasePath());
        EXPECT_EQ(rebuildAdv62(tables, {c.choice, rowOf(*c.current), c.adv62First, 2011, 1},
                               packetFileNames(packetFile, u"2011"_s)),
                  c.rebuilt);
        const QStringList after = packets();
        if (!c.rebuilt) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after.size(), before.size());
        const qsizetype at = c.inventory[1] == u"first"_s ? 0 : after.size() - 1;
        EXPECT_EQ(after[at], c.inventory[0]);
        QStringList others = after;
        others.removeAt(at);
        EXPECT_EQ(others.size(), 7);
        EXPECT_FALSE(others.join(u' ').contains(u"АДВ-6-2"_s));
    }

    // The inventory's row gone, its documents left: the rebuild gives it a number that no
    // row of the work tables holds.
    form(firstQuarter(), packing());
    WorkTables tables(base.databasePath());
    tables.removePacket(*rowOf(12));
    ASSERT_TRUE(rebuildAdv62(tables, {PacketChoice::All, std::nullopt, false, 2011, 1},
                             packetFileNames(packetFile, u"2011"_s)));
    EXPECT_EQ(packets().constLast(), u"13 АДВ-6-2 7:00005,00006,00007,00008,00009,00010,00011"_s);
}

// Forming writes every packet after its documents: stopped anywhere, each packet in the work
// tables lists all its documents.
TEST_F(Szv6ExportTest, FormingStoppedAtAnyWriteLeavesEveryPacketWithAllItsDocuments)
{
    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        if (formExample() != 8)
            throw std::runtime_error("not the example's packets");
    });
    EXPECT_EQ(packets(), kExamplePackets);
}

// Rebuilding the inventory at the end takes its row away before its documents.
TEST_F(Szv6ExportTest, ARebuildStoppedAtAnyWriteLeavesTheInventoryWithAllItsDocuments)
{
    formExample();
    mark(u"vygr_p.dbf"_s, u"pachka"_s, {6, 9});
    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        WorkTables tables(base.databasePath());
        const PacketFileNames names = packetFileNames(packetFile, u"2011"_s);
        if (!rebuildAdv62(tables, {PacketChoice::Marked, std::nullopt, false, 2011, 1}, names))
            throw std::runtime_error("no inventory rebuilt");
    });
    EXPECT_EQ(packets().constLast(), u"12 АДВ-6-2 2:00006,00009"_s);
}

// An inventory of corrective packets only: no initial section, and the count of initial
// packets 0.
TEST_F(Szv6ExportTest, InventoryOfCorrectivePacketsOnly)
{
    Szv6Selection corrective = firstQuarter();
    corrective.kind = u"КОРР"_s;
    form(corrective, packing());
    ASSERT_EQ(write(PacketChoice::All, out()).written, QList<qint64>({5, 6}));
    XmlDocument inventory;
    ASSERT_TRUE(inventory.loadFile(QDir(out()).filePath(fileName(6))));
    const XmlNode document = inventory.root().element(u"ПачкаВходящихДокументов/ОПИСЬ_СВЕДЕНИЙ_ПЕРЕДАВАЕМЫХ_СТРАХОВАТЕЛЕМ");
    EXPECT_EQ(document.child(u"ЧислоИсходныхПачек").text(), u"0"_s);
    EXPECT_EQ(document.child(u"ЧислоКорректирующихПачек").text(), u"1"_s);
    EXPECT_TRUE(document.childElements(u"СведенияОбИсходныхСведениях").isEmpty());
    QStringList lines;
    for (const XmlNode& line : document.childElements(u"СведенияОкорректирующихСведениях"))
        lines << line.child(u"ПорядковыйНомер").text() + u' ' + line.child(u"ТипСтрокиОсведениях").text();
    EXPECT_EQ(lines, QStringList({u"1 ПО ПАЧКЕ"_s, u"2 ПО КАТЕГОРИИ"_s, u"3 ПО СТРАХОВАТЕЛЮ"_s}));
}

// A document whose form is not among those formed (the tables changed behind the window)
// stops the run with a message instead of writing someone else's form.
TEST_F(Szv6ExportTest, AFormNotFormedStopsTheRun)
{
    formExample();
    Szv6Selection other = firstQuarter();
    other.kind = u"ОТМН"_s;
    forms = Szv6FormSet::read(base.databasePath(), other);
    try {
        write(PacketChoice::All, out());
        ADD_FAILURE() << "written";
    } catch (const DatasetError& error) {
        EXPECT_EQ(error.message(),
                  u"Форма СЗВ-6 №103 пачки №5 не найдена среди сформированных.\rСформируйте пачки заново."_s);
    }
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files).isEmpty());
}

// A control character pasted into a surname: the fund's reader would refuse the whole file,
// so that packet is not written and the message names the person and the field; the ADV-6-2
// inventory, which would list the missing file, is left out and says so; the other packets
// are written as ever and the end says two were not.
TEST_F(Szv6ExportTest, AValueXmlForbidsKeepsItsPacketUnwritten)
{
    {
        DbfTable persons;
        persons.open(base.databasePath(), u"spisok.dbf"_s);
        for (persons.first(); !persons.eof(); persons.next()) {
            if (persons.value(u"num"_s).toLongLong() == 11) {
                persons.edit();
                persons.setValue(u"family"_s, u"ПЕТ\u0001РОВА"_s);
                persons.post();
            }
        }
    }
    ASSERT_EQ(formExample(), 8);
    const PacketRunResult result = write(PacketChoice::All, out());

    EXPECT_EQ(result.written, QList<qint64>({5, 7, 8, 9, 10, 11}));
    EXPECT_EQ(dialogs.shown.mid(2),
              QStringList({u"Внимание!!!\rПачка №6 НЕ записана!\rПоле «ФИО/Фамилия» содержит\r"
                           u"недопустимый символ (код 1).\rЛицо: ПЕТ?РОВА МАРИЯ СЕРГЕЕВНА, СНИЛС 123-456-789 64"_s,
                           u"Внимание!!!\rПачка №12 НЕ записана!\rВ ней описаны незаписанные пачки: №6."_s,
                           u"Внимание!!!\rЗаписано пачек: 6 из 8.\rНе записано: 2."_s}));
    QStringList golden = QDir(fixture(u"export2010/szv6"_s)).entryList(QDir::Files, QDir::Name);
    golden.removeOne(fileName(6));
    golden.removeOne(fileName(12));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name), golden);
    for (const QString& name : std::as_const(golden))
        EXPECT_EQ(fileBytes(QDir(out()).filePath(name)), fileBytes(QDir(fixture(u"export2010/szv6"_s)).filePath(name)))
            << name.toStdString();
}

// An inventory formed first (Adv62_first) is saved after the packets it describes: when one of
// them is not written it is left out, telling which; when all are, it is written. [Nom_pach]
// takes the last packet of the table either way.
TEST_F(Szv6ExportTest, TheInventoryFirstWaitsForThePacketsItDescribes)
{
    Szv6Packing inventoryFirst = packing();
    inventoryFirst.adv62First = true;
    ASSERT_EQ(form(firstQuarter(), inventoryFirst), 8);
    ASSERT_EQ(packets().constFirst(), u"5 АДВ-6-2 7:00006,00007,00008,00009,00010,00011,00012"_s);
    {
        QFile old(QDir(out()).filePath(fileName(7)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("old"), 3);
    }
    dialogs.confirmations = {false};
    EXPECT_EQ(write(PacketChoice::All, out()).written, QList<qint64>({6, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dialogs.shown.mid(2),
              QStringList({u"Внимание!!!\rПачка №7\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s,
                           u"Внимание!!!\rПачка №7 НЕ записана!"_s,
                           u"Внимание!!!\rПачка №5 НЕ записана!\rВ ней описаны незаписанные пачки: №7."_s,
                           u"Внимание!!!\rЗаписано пачек: 6 из 8.\rНе записано: 2."_s}));
    EXPECT_FALSE(QFileInfo::exists(QDir(out()).filePath(fileName(5))));
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);

    const QString again = QDir(folder.path()).filePath(u"again"_s);
    ASSERT_TRUE(QDir().mkpath(again));
    dialogs.shown.clear();
    EXPECT_EQ(write(PacketChoice::All, again).written, QList<qint64>({5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Запись пачек окончена!"_s);
    EXPECT_TRUE(QFileInfo::exists(QDir(again).filePath(fileName(5))));
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);
}

// The SPV-1 export over the example persons and SPV-1 forms, with the packets of 2010
// numbered from 5 on.
class SpvExportTest : public Szv6Base {
protected:
    void SetUp() override
    {
        Szv6Base::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2010"_s, u"4"_s));
        writeExamplePersons(rows);
        writeExampleSpvForms(spvRows);
    }

    static Szv6Selection secondHalfYear(const QString& kind = u"ИСХД"_s)
    {
        Szv6Selection s;
        s.table = FormTable::Spv;
        s.year = 2010;
        s.period = 2;
        s.kind = kind;
        return s;
    }

    // Packets of two documents from the next number of 2010; the inventory asked to come first,
    // which SPV-1 packets never have.
    Szv6Packing spvPacking() const { return {2010, 2, *packetFile.startNumber(u"2010"_s), 2, true}; }

    QStringList packetRows() const
    {
        QStringList made;
        WorkTables tables(base.databasePath());
        for (const PacketRow& packet : tables.packets())
            made << QString::number(packet.pachka) + u' ' + packet.doc + u' ' + QString::number(packet.kol);
        return made;
    }
};

// Every packet of an initial and of a cancelling forming, written and compared byte for byte
// with the files the fund's checker takes: the inventories with their sums in whole units
// (those of the cancelling packet too), the documents without address or corrected period,
// with the date the form is made up to, and the cancelling document without sums.
TEST_F(SpvExportTest, GoldenPackets)
{
    ASSERT_EQ(form(secondHalfYear(), spvPacking()), 5);
    EXPECT_EQ(packets(), QStringList({u"5 СПВ-1 203,201"_s, u"6 СПВ-1 202"_s, u"7 СПВ-1 204"_s, u"8 СПВ-1 205"_s,
                                      u"9 СПВ-1 206"_s}));
    EXPECT_EQ(write(PacketChoice::All, out(), std::nullopt, u"2010"_s).written, QList<qint64>({5, 6, 7, 8, 9}));
    EXPECT_EQ(dialogs.shown.constLast(), u"Запись пачек окончена!"_s);

    ASSERT_EQ(form(secondHalfYear(u"ОТМН"_s), spvPacking()), 1);
    EXPECT_EQ(packets(), QStringList({u"10 СПВ-1 209"_s}));
    EXPECT_EQ(write(PacketChoice::All, out(), std::nullopt, u"2010"_s).written, QList<qint64>({10}));
    expectGolden(u"export2010/spv"_s, 6);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2010"_s, {}), u"10"_s);
}

// An entrepreneur's SPV-1 packets carry no КПП; an organisation's carry it in every file.
TEST_F(SpvExportTest, KppOnlyWhenTheEmployerHasOne)
{
    EXPECT_EQ(filesWithKpp(QString(), secondHalfYear(), spvPacking(), u"2010"_s), 0);
    EXPECT_EQ(filesWithKpp(u"526001001"_s, secondHalfYear(), spvPacking(), u"2010"_s), 5);
}

// The packet rows of an SPV-1 forming: the group of the last document, the four sums
// unrounded, no corrected period and no additionally accrued sums.
TEST_F(SpvExportTest, FormingFillsTheWorkTables)
{
    form(secondHalfYear(u"КОРР"_s), spvPacking());
    EXPECT_EQ(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"kol"_s, u"doc"_s, u"pperiod"_s, u"pkvartal"_s,
                                          u"ptip_sved"_s, u"pkateg"_s, u"pter_us"_s, u"pkoef"_s, u"pstrah"_s,
                                          u"pnakop"_s, u"pstrah_upl"_s, u"pnakop_upl"_s}),
              QList<QStringList>({{u"5"_s, u"1"_s, u"СПВ-1"_s, u"2010"_s, u"2"_s, u"КОРР"_s, u"НР"_s, QString(),
                                   u"0"_s, u"500"_s, u"150"_s, u"300"_s, u"90"_s}}));
    EXPECT_EQ(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s}),
              QList<QStringList>({{u"5"_s, u"1"_s, u"10"_s, u"210"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s}}));
}

// Two SPV-1 forms of one person in one packet are named as SZV-6 forms are, with the packet's
// kind and the reporting period.
TEST_F(SpvExportTest, TheFormingNamesAPersonTwoDocumentsOfOnePacketWouldName)
{
    spvRows.form(212, 11, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1);
    forms = Szv6FormSet::read(base.databasePath(), secondHalfYear());
    const ExportLists lists = ExportLists::read(base.databasePath());
    Szv6Forming forming(*forms, lists, spvPacking());
    const std::vector<PersonTwiceInPacket> twice = forming.personsTwice();
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].form->numDoc, 202);
    EXPECT_EQ(personsTwiceMessage(twice),
              u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"
              u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА 123-456-789 64, СПВ-1 ИСХД за 2 полугодие 2010\rВыгрузка невозможна!"_s);
}

// Large groups are cut into packets of the size asked and numbered without gaps; the types of
// service never share a packet, and no inventory is made.
TEST_F(SpvExportTest, PacketsAreCutAndNumberedWithoutGaps)
{
    struct Case {
        int typeOne;
        int typeTwo;
        QStringList packets;
    };
    const Case cases[] = {
        {400, 1, {u"5 СПВ-1 200"_s, u"6 СПВ-1 200"_s, u"7 СПВ-1 1"_s}},
        {401, 0, {u"5 СПВ-1 200"_s, u"6 СПВ-1 200"_s, u"7 СПВ-1 1"_s}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(u"%1+%2"_s).arg(c.typeOne).arg(c.typeTwo).toStdString());
        {
            DbfTable spv;
            spv.open(base.databasePath(), u"spv.dbf"_s);
            spv.zap();
        }
        for (int i = 0; i < c.typeOne + c.typeTwo; ++i)
            spvRows.form(i + 1, 10, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, i < c.typeOne ? 1 : 2);
        Szv6Packing packing = spvPacking();
        packing.packetSize = 200;
        form(secondHalfYear(), packing);
        EXPECT_EQ(packetRows(), c.packets);
    }
}

} // namespace
} // namespace vorn::test::szv6_export_test
