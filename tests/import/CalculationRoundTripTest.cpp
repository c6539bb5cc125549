#include "import/Rsv1Loader.h"
#include "import/Rsv2Loader.h"
#include "import/Rv3Loader.h"

#include "printing/PacketEnvelope.h"
#include "tests/export2010/CalculationFixture.h"
#include "tests/import/ImportFixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::calculation_round_trip_test {
namespace {

const QString kFillDate = u"15.07.2011"_s; // the formation date the export window shows

// The cell fields s_<line>_<column> of a table whose line passes `take`, in the table's order.
QStringList cellFields(const QString& folder, const QString& table, const std::function<bool(int line)>& take)
{
    DbfTable t;
    t.open(folder, table);
    QStringList fields;
    for (const DbfField& field : t.fields()) {
        const QString name = field.name.toLower();
        if (name.startsWith(u"s_"_s) && take(name.section(u'_', 1, 1).toInt()))
            fields << name;
    }
    return fields;
}

// Distinct values down the fields: first, first + step, ...
Row cells(const QStringList& fields, double first, double step)
{
    Row row;
    for (qsizetype i = 0; i < fields.size(); ++i)
        row << Value{fields.at(i), first + static_cast<double>(i) * step};
    return row;
}

bool anyLine(int)
{
    return true;
}

// Section 2 of RSV-1: the lines the tariff rows hold and the calculation sums.
bool tariffLine(int line)
{
    return line >= 200 && line < 300;
}

// The signer and the document of authority: a representative with a document of no code
// (RSV-1, RV-3) or of a code (RSV-2), every text at its field's width where it can be.
Row signer(const QString& document, const QString& name)
{
    return {{u"tip_plat"_s, u"2"_s},
            {u"fam_predst"_s, u"ВОСКРЕСЕНСКАЯ-ПЕРВОЗВАННАЯ ЕЛЕ"_s},
            {u"nam_predst"_s, u"АЛЕКСАНДРА-ВИКТОРИЯ"_s},
            {u"fat_predst"_s, u"КОНСТАНТИНОВНА-ВЛАДИСЛАВОВНА"_s},
            {u"tip_dok"_s, document},
            {u"naimen_dok"_s, name},
            {u"ser1"_s, u"XIV"_s},
            {u"ser2"_s, u"АБ"_s},
            {u"nomer"_s, u"12345678"_s},
            {u"d_vid"_s, QDate(2011, 1, 11)},
            {u"kem_vid"_s, u"ОТДЕЛОМ УФМС РОССИИ ПО НИЖЕГОРОДСКОЙ ОБЛ. В КСТОВСКОМ Р-НЕ"_s},
            // The export writes the formation date instead.
            {u"d_zapol"_s, QDate(2011, 7, 1)},
            // Not carried: a loaded calculation is unchecked.
            {u"check"_s, true}};
}

// RSV-1 of an organisation, 2011 period 6 correction 3 tariff "01": every cell its own
// value, tariff rows "03" and "01" with the calculation holding their sums, two disabled
// workers.
void writeRsv1(const Szv6Rows& rows, const QString& folder, qint64 numDoc)
{
    const QStringList tariffCells = cellFields(folder, u"rsv1ras.dbf"_s, anyLine);
    const Row first = cells(tariffCells, 1000, 1);
    const Row second = cells(tariffCells, 2000, 1);
    Row sums;
    for (qsizetype i = 0; i < first.size(); ++i)
        sums << Value{first.at(i).field, first.at(i).value.toDouble() + second.at(i).value.toDouble()};
    Row rsv1 = {{u"num_doc"_s, numDoc}, {u"year"_s, 2011},   {u"period"_s, 6},  {u"korr"_s, 3},
                {u"tarif"_s, u"01"_s},  {u"kol_zl"_s, 12},   {u"chislen"_s, 11}, {u"kol_list"_s, 2}};
    rows.append(u"rsv1.dbf"_s, rsv1 + signer(u"ПРОЧЕЕ"_s, u"ДОВЕРЕННОСТЬ ОТ 11.01.2011 № 15"_s)
                                   + cells(cellFields(folder, u"rsv1.dbf"_s, [](int line) { return !tariffLine(line); }),
                                           1, 1)
                                   + sums);
    rows.append(u"rsv1ras.dbf"_s, Row{{u"num_doc"_s, numDoc}, {u"tarif2"_s, u"03"_s}} + second);
    rows.append(u"rsv1ras.dbf"_s, Row{{u"num_doc"_s, numDoc}, {u"tarif2"_s, u"01"_s}} + first);
    rows.append(u"rsv1zl.dbf"_s, {{u"num_doc"_s, numDoc},
                                  {u"family"_s, u"ЯКОВЛЕВ"_s},
                                  {u"name"_s, u"ПАВЕЛ"_s},
                                  {u"father"_s, u"ИЛЬИЧ"_s},
                                  {u"d_vid"_s, QDate(2010, 5, 1)},
                                  {u"d_deyst"_s, QDate(2012, 4, 30)},
                                  {u"sum0"_s, 3001},
                                  {u"sum1"_s, 3002},
                                  {u"sum2"_s, 3003},
                                  {u"sum3"_s, 3004}});
    rows.append(u"rsv1zl.dbf"_s, {{u"num_doc"_s, numDoc},
                                  {u"family"_s, u"КОНСТАНТИНОПОЛЬСКАЯ-ПРЕОБРАЖЕНСКАЯ"_s},
                                  {u"name"_s, u"ЕЛИЗАВЕТА-АЛЕКСАНДРА-ВИКТОРИЯ"_s},
                                  {u"father"_s, u"ВСЕВОЛОДОВНА"_s},
                                  {u"d_vid"_s, QDate(2009, 2, 3)},
                                  {u"d_deyst"_s, QDate(2011, 12, 31)},
                                  {u"sum0"_s, 4001},
                                  {u"sum1"_s, 4002},
                                  {u"sum2"_s, 4003},
                                  {u"sum3"_s, 4004}});
}

// RSV-2 of 2011 correction 12 with two activity periods and two farm members; the lines of
// section 1 with kopecks, the debt of 2009 and the members' sums in whole roubles as the
// packet writes them.
void writeRsv2(const Szv6Rows& rows, const QString& folder, qint64 numDoc)
{
    // Its line 110 computed for a head born in 1963, whatever the key says now.
    Row rsv2 = {{u"num_doc"_s, numDoc}, {u"year"_s, 2011}, {u"korr"_s, 12},
                {u"kol_zl"_s, 2},       {u"kol_list"_s, 1}, {u"year_birth"_s, 1963}};
    rows.append(u"rsv2.dbf"_s, rsv2 + signer(u"ПАСПОРТ РОССИИ"_s, QString())
                                   + cells(cellFields(folder, u"rsv2.dbf"_s, [](int line) { return line < 500; }),
                                           10.25, 1.5)
                                   + cells(cellFields(folder, u"rsv2.dbf"_s, [](int line) { return line >= 500; }),
                                           501, 1));
    rows.append(u"rsv2p.dbf"_s, {{u"num_doc"_s, numDoc}, {u"d_beg"_s, QDate(2011, 7, 1)}, {u"d_end"_s, QDate(2011, 12, 30)}});
    rows.append(u"rsv2p.dbf"_s, {{u"num_doc"_s, numDoc}, {u"d_beg"_s, QDate(2011, 1, 2)}, {u"d_end"_s, QDate(2011, 5, 31)}});
    const auto member = [&](const QString& family, const QString& name, const QString& father, const QString& snils,
                            int year, const QDate& from, const QDate& to, double first) {
        rows.append(u"rsv2zl.dbf"_s, {{u"num_doc"_s, numDoc},
                                      {u"family"_s, family},
                                      {u"name"_s, name},
                                      {u"father"_s, father},
                                      {u"snils"_s, snils},
                                      {u"year_birth"_s, year},
                                      {u"d_beg"_s, from},
                                      {u"d_end"_s, to},
                                      {u"sum_str"_s, first},
                                      {u"sum_nak"_s, first + 1},
                                      {u"sum_ff"_s, first + 2},
                                      {u"sum_tf"_s, first + 3}});
    };
    member(u"СОКОЛОВА"_s, u"ВЕРА"_s, u"ПЕТРОВНА"_s, u"112-233-445 95"_s, 1970, QDate(2011, 1, 3), QDate(2011, 11, 30),
           601);
    member(u"КОНСТАНТИНОПОЛЬСКИЙ-ПРЕОБРАЖЕНСКИЙ"_s, u"ВСЕВОЛОД"_s, u"ИГОРЕВИЧ"_s, u"123-456-789 64"_s, 1981,
           QDate(2011, 3, 1), QDate(2011, 10, 31), 701);
}

// RV-3 of 2011 period 3 correction 5 tariff "02": every line its own sum with kopecks.
void writeRv3(const Szv6Rows& rows, const QString& folder, qint64 numDoc)
{
    Row rv3 = {{u"num_doc"_s, numDoc}, {u"year"_s, 2011}, {u"period"_s, 3}, {u"korr"_s, 5},
               {u"tarif"_s, u"02"_s},  {u"kol_zl"_s, 4},  {u"kol_list"_s, 1}};
    rows.append(u"rv3.dbf"_s, rv3 + signer(u"ПРОЧЕЕ"_s, u"ПРИКАЗ О НАЗНАЧЕНИИ"_s)
                                  + cells(cellFields(folder, u"rv3.dbf"_s, anyLine), 100.01, 1.01));
}

// Another calculation of the kind in the base the packet loads into, with a child row in each
// child table: it stays as it was.
void writeOther(const Szv6Rows& rows, CalculationKind kind, qint64 numDoc)
{
    switch (kind) {
    case CalculationKind::Rsv1:
        rows.append(u"rsv1.dbf"_s, {{u"num_doc"_s, numDoc}, {u"year"_s, 2011}, {u"period"_s, 6}, {u"korr"_s, 4},
                                    {u"tarif"_s, u"01"_s}, {u"s_100_3"_s, 77}, {u"check"_s, true}});
        rows.append(u"rsv1ras.dbf"_s, {{u"num_doc"_s, numDoc}, {u"tarif2"_s, u"01"_s}, {u"s_201_3"_s, 77}});
        rows.append(u"rsv1zl.dbf"_s, {{u"num_doc"_s, numDoc}, {u"family"_s, u"ЯКОВЛЕВ"_s}, {u"sum0"_s, 77}});
        break;
    case CalculationKind::Rsv2:
        rows.append(u"rsv2.dbf"_s, {{u"num_doc"_s, numDoc}, {u"year"_s, 2011}, {u"korr"_s, 0}, {u"s_100_3"_s, 77}});
        rows.append(u"rsv2p.dbf"_s, {{u"num_doc"_s, numDoc}, {u"d_beg"_s, QDate(2011, 1, 2)}});
        rows.append(u"rsv2zl.dbf"_s, {{u"num_doc"_s, numDoc}, {u"family"_s, u"СОКОЛОВА"_s}, {u"sum_str"_s, 77}});
        break;
    case CalculationKind::Rv3:
        rows.append(u"rv3.dbf"_s, {{u"num_doc"_s, numDoc}, {u"year"_s, 2011}, {u"period"_s, 3}, {u"korr"_s, 5},
                                   {u"tarif"_s, u"01"_s}, {u"s_100_3"_s, 77}});
        break;
    }
}

using LoaderRun = void (*)(const ImportRun&);

// The [Rekviz] keys the packet gives back into an INI without them, as it carries them: the
// full name for both names, the house parts in the loader's spelling, OGRNIP padded as the
// export pads it, an organisation's INN as its 10 digits. An RSV-2 packet also carries the
// payer's birth year and SNILS (ГодРождения, СтраховойНомер): the loader keeps the year with
// the calculation and reads no key from them.
using Details = QList<std::pair<QString, QString>>;

const Details& addressDetails()
{
    static const Details details = {{u"Index"_s, u"603000"_s},
                                    {u"Region"_s, u"НИЖЕГОРОДСКАЯ обл"_s},
                                    {u"Rayon"_s, QString()},
                                    {u"Gorod"_s, u"НИЖНИЙ НОВГОРОД г"_s},
                                    {u"Punkt"_s, QString()},
                                    {u"Street"_s, u"МАКСИМА ГОРЬКОГО ул"_s},
                                    {u"Dom"_s, u"Д.12"_s},
                                    {u"Korp"_s, u"КОРП.2"_s},
                                    {u"Flat"_s, u"КВ. 7"_s}};
    return details;
}

// RV-3 carries no TFOMS number and its INN as stored.
Details organisationDetails(bool rsv1)
{
    Details details{{u"Reg_num"_s, u"087-001-000123"_s},
                    {u"Name"_s, u"ООО \"ВОЛГА & К\""_s},
                    {u"NameK"_s, u"ООО \"ВОЛГА & К\""_s},
                    {u"INN"_s, u"5260000001"_s},
                    {u"KPP"_s, u"526001001"_s},
                    {u"Tip"_s, u"1"_s},
                    {u"TFOMS"_s, u"52001234"_s},
                    {u"OGRN"_s, u"1025200000001"_s},
                    {u"OKATO"_s, u"22401000000"_s},
                    {u"OKVED"_s, u"52.11"_s},
                    {u"OKPO"_s, u"12345678"_s},
                    {u"OKOPF"_s, u"65"_s},
                    {u"OKFS"_s, u"16"_s},
                    {u"Tel"_s, u"12-34-56"_s}};
    if (!rsv1)
        details.removeIf([](const auto& key) { return key.first == u"TFOMS"_s; });
    return details + addressDetails();
}

// An entrepreneur's calculation names the payer and carries no organisation's names or KPP:
// the payer's names stand in for the names of a base that has none, the INI keeping no
// trailing blank.
Details entrepreneurDetails()
{
    const Details details{{u"Reg_num"_s, u"087-001-000123"_s},
                          {u"Name"_s, u"СОКОЛОВ ИГОРЬ"_s},
                          {u"NameK"_s, u"СОКОЛОВ ИГОРЬ"_s},
                          {u"INN"_s, u"5260000001"_s},
                          {u"TFOMS"_s, u"52001234"_s},
                          {u"OGRNIP"_s, u"000000000123456"_s},
                          {u"OKATO"_s, u"22401000000"_s},
                          {u"OKVED"_s, u"52.11"_s},
                          {u"Tel"_s, u"12-34-56"_s},
                          {u"Tip"_s, u"2"_s},
                          {u"Family_pred"_s, u"СОКОЛОВ"_s},
                          {u"Name_pred"_s, u"ИГОРЬ"_s},
                          {u"Father_pred"_s, QString()}};
    return details + addressDetails();
}

const Details& entrepreneurKeys()
{
    static const Details keys = {{u"Tip"_s, u"2"_s}, {u"SNILS"_s, u"123-456-789 64"_s}, {u"Year_birth"_s, u"1965"_s}};
    return keys;
}

struct RoundTripCase {
    const char* name;
    CalculationKind kind;
    CalculationKeys keys;
    QString table;
    QStringList children;
    QString counter;
    QString word; // of the log lines
    void (*fill)(const Szv6Rows&, const QString&, qint64);
    LoaderRun load;
    Details rekviz; // set before the export
    Details details;
    // Stored fields the packet does not carry.
    QStringList notCarried = {};
    // The list of persons after its count, and the count's warning.
    QString countElement = {};
    QString listTable = {};
    QString countWarning = {};
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

const QList<RoundTripCase>& roundTripCases()
{
    static const QList<RoundTripCase> cases = {
        {"Rsv1", CalculationKind::Rsv1, {2011, 6, 3, u"01"_s}, u"rsv1.dbf"_s, {u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s},
         u"num_rsv1"_s, u"РСВ-1"_s, writeRsv1, [](const ImportRun& run) { Rsv1Loader(run).run(); },
         {}, organisationDetails(true), {u"s_395_3"_s, u"s_395_4"_s, u"s_395_5"_s, u"s_395_6"_s},
         u"КоличествоРаботниковИнвалидов"_s, u"rsv1zl.dbf"_s,
         u"Предупреждение. Неправильное КоличествоРаботниковИнвалидов раздела 4.1."_s},
        {"Rsv2", CalculationKind::Rsv2, {2011, 0, 12, {}}, u"rsv2.dbf"_s, {u"rsv2p.dbf"_s, u"rsv2zl.dbf"_s},
         u"num_rsv2"_s, u"РСВ-2"_s, writeRsv2, [](const ImportRun& run) { Rsv2Loader(run).run(); },
         entrepreneurKeys(), entrepreneurDetails(), {}, u"КоличествоЧленовФХ"_s, u"rsv2zl.dbf"_s,
         u"Предупреждение. Пустое или неверное КоличествоЧленовФХ раздела 2.2."_s},
        {"Rv3", CalculationKind::Rv3, {2011, 3, 5, u"02"_s}, u"rv3.dbf"_s, {}, u"num_rv3"_s, u"РСВ-3"_s, writeRv3,
         [](const ImportRun& run) { Rv3Loader(run).run(); }, {}, organisationDetails(false)},
        {"Rsv1OfAnEntrepreneur", CalculationKind::Rsv1, {2011, 6, 3, u"01"_s}, u"rsv1.dbf"_s,
         {u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s}, u"num_rsv1"_s, u"РСВ-1"_s, writeRsv1,
         [](const ImportRun& run) { Rsv1Loader(run).run(); }, entrepreneurKeys(), entrepreneurDetails(),
         {u"s_395_3"_s, u"s_395_4"_s, u"s_395_5"_s, u"s_395_6"_s}},
    };
    return cases;
}

// A row without the fields named.
Record without(Record row, const QStringList& fields)
{
    for (const QString& field : fields)
        row.remove(field);
    return row;
}

// The child rows of a calculation without their link, in a stable order.
QList<Record> childrenOf(const QList<Record>& rows, const QString& numDoc)
{
    QList<Record> children;
    for (const Record& row : rows) {
        if (row.value(u"num_doc"_s) == numDoc)
            children << without(row, {u"num_doc"_s});
    }
    std::sort(children.begin(), children.end(),
              [](const Record& a, const Record& b) { return a.values() < b.values(); });
    return children;
}

class CalculationRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override
    {
        writeCalculationEmployer(base.databaseIni());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
        base.fill(u"num.dbf"_s, {u"num_rsv1"_s, u"num_rsv2"_s, u"num_rv3"_s}, {{40, 50, 60}});
    }

    // The packet the export writes of the calculation of the keys.
    QString write(const RoundTripCase& c)
    {
        for (const auto& [key, value] : c.rekviz)
            EXPECT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        CalculationSelection selection(c.kind);
        selection.select(base.databasePath(), c.keys);
        EXPECT_TRUE(selection.found());
        WorkTables tables(base.databasePath());
        selection.fillWorkTables(tables, 5);
        CalculationPacketSource source(selection, base.databaseIni(), 5, {3, kFillDate});
        const QString out = QDir(folder.path()).filePath(u"out"_s);
        QDir().mkpath(out);
        dialogs.folders = {out};
        PacketRun run;
        run.yearText = QString::number(c.keys.year);
        run.environment = PacketEnvironment::SingleRequest;
        run.choosePackets = false;
        SilentPacketRunView view;
        const PacketRunResult result = packetFile.WritePackets(source, view, run);
        EXPECT_EQ(result.written, QList<qint64>{5});
        return packetFile.PacketFileName(out, run.yearText, 5).path;
    }

    // Loads the packet file as the import window does with the details box ticked, the details
    // going into `into` (the scratch INI when null).
    QStringList load(const RoundTripCase& c, const QString& path, IniFile* into = nullptr)
    {
        PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
        EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
        EXPECT_EQ(envelope.header.DocCount, u"1"_s);
        screen = {};
        log.restart();
        ImportRun run{envelope.document, envelope.header.DocType, envelope.header.DocCount, ImportOption::Replace,
                      base.databasePath(), log, screen};
        run.employerDetails = into != nullptr ? into : &details;
        c.load(run);
        return log.lines();
    }

    // A copy of the packet file with the last occurrence of a text replaced.
    QString rewritten(const QString& packet, const QString& from, const QString& to)
    {
        QString xml = decode(fileBytes(packet), Codepage::Cp1251);
        const qsizetype at = xml.lastIndexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        if (at >= 0)
            xml.replace(at, from.size(), to);
        const QString path = QDir(folder.path()).filePath(u"rewritten.xml"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encode(xml, Codepage::Cp1251));
        return path;
    }

    QList<Record> rowsOf(const QString& table) const { return records(base.databasePath(), table); }
    QString counter(const RoundTripCase& c) const { return rowsOf(u"num.dbf"_s).value(0).value(c.counter); }

    // The calculations of the kind and their child rows gone.
    void emptyTables(const RoundTripCase& c) const
    {
        for (const QString& table : QStringList{c.table} + c.children) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Szv6Rows rows{base.databasePath()};
    ScriptedDialogs dialogs;
    TPacketFile packetFile{base.databaseIni(), base.programIni(), base.programPath(), u"1.37"_s, dialogs};
    IniFile details{QDir(folder.path()).filePath(u"details.ini"_s)};
    ImportLog log;
    RecordingScreen screen;
};

// The calculation the export writes loads back into a base without it, beside another
// calculation of its kind: every value the packet carries, in the calculation row, its child
// rows linked to it through the number it drew, and the employer's details. A second load
// under replace leaves the same rows and draws no number.
TEST_P(CalculationRoundTrip, TheExportedCalculationLoadsBackAsItWas)
{
    const RoundTripCase& c = GetParam();
    c.fill(rows, base.databasePath(), 7);
    const QString packet = write(c);
    ASSERT_FALSE(packet.isEmpty());
    const Record exported = rowsOf(c.table).value(0);
    // Every value stands for itself: a value lost on the way cannot pass as a zero.
    for (const auto& [field, value] : exported.asKeyValueRange()) {
        if (field != u"naimen_dok"_s || exported.value(u"tip_dok"_s) == u"ПРОЧЕЕ"_s) {
            EXPECT_TRUE(!value.isEmpty() && value != u"0"_s) << field.toStdString();
        }
    }
    QList<QList<Record>> exportedChildren;
    for (const QString& child : c.children) {
        exportedChildren << childrenOf(rowsOf(child), u"7"_s);
        EXPECT_EQ(exportedChildren.constLast().size(), 2) << child.toStdString();
    }

    emptyTables(c);
    writeOther(rows, c.kind, 5);
    const Record other = rowsOf(c.table).value(0);
    QList<QList<Record>> otherChildren;
    for (const QString& child : c.children)
        otherChildren << childrenOf(rowsOf(child), u"5"_s);
    const QString before = counter(c);

    const QStringList loadedLog = {u"|Информация. "_s + c.word + u" загружена."_s};
    EXPECT_EQ(load(c, packet), loadedLog);
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    const QList<Record> imported = rowsOf(c.table);
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported[0], other);
    const Record& loaded = imported[1];
    const QStringList linked = {u"num_doc"_s, u"check"_s, u"d_zapol"_s};
    EXPECT_EQ(without(loaded, linked + c.notCarried), without(exported, linked + c.notCarried));
    EXPECT_EQ(loaded.value(u"check"_s), u"false"_s);
    EXPECT_EQ(loaded.value(u"d_zapol"_s), u"2011-07-15"_s);
    for (const QString& field : c.notCarried)
        EXPECT_EQ(loaded.value(field), u"0"_s) << field.toStdString();
    const QString numDoc = loaded.value(u"num_doc"_s);
    EXPECT_NE(numDoc, other.value(u"num_doc"_s));
    EXPECT_EQ(counter(c), numDoc);
    EXPECT_NE(counter(c), before);
    QList<QList<Record>> importedChildren;
    for (qsizetype i = 0; i < c.children.size(); ++i) {
        const QList<Record> childRows = rowsOf(c.children.at(i));
        EXPECT_EQ(childrenOf(childRows, numDoc), exportedChildren.at(i)) << c.children.at(i).toStdString();
        EXPECT_EQ(childrenOf(childRows, other.value(u"num_doc"_s)), otherChildren.at(i));
        EXPECT_EQ(childRows.size(), exportedChildren.at(i).size() + otherChildren.at(i).size());
        importedChildren << childRows;
    }
    // INI keys compare without regard to case.
    QMap<QString, QString> written;
    for (const QString& key : details.readSection(u"Rekviz"_s))
        written.insert(key.toLower(), details.readString(u"Rekviz"_s, key, QString()));
    QMap<QString, QString> expected;
    for (const auto& [key, value] : c.details)
        expected.insert(key.toLower(), value);
    EXPECT_EQ(written, expected);

    const QString afterFirst = counter(c);
    EXPECT_EQ(load(c, packet), loadedLog);
    EXPECT_EQ(rowsOf(c.table), imported);
    for (qsizetype i = 0; i < c.children.size(); ++i) {
        EXPECT_EQ(childrenOf(rowsOf(c.children.at(i)), numDoc), childrenOf(importedChildren.at(i), numDoc));
        EXPECT_EQ(rowsOf(c.children.at(i)).size(), importedChildren.at(i).size());
    }
    EXPECT_EQ(counter(c), afterFirst);
}

// Loaded back into the base that wrote it, the calculation leaves the employer's names, codes
// and payer as they were: the packet's padded INN is the base's, no key it lacks is blanked and
// the full name does not replace the short one.
TEST_P(CalculationRoundTrip, TheExportingBaseKeepsItsEmployer)
{
    const RoundTripCase& c = GetParam();
    c.fill(rows, base.databasePath(), 7);
    const QString packet = write(c);
    ASSERT_FALSE(packet.isEmpty());
    const QStringList kept = {u"Reg_num"_s, u"Name"_s,        u"NameK"_s,     u"INN"_s,
                              u"KPP"_s,     u"Family_pred"_s, u"Name_pred"_s, u"Father_pred"_s};
    const auto employer = [&] {
        QStringList values;
        for (const QString& key : kept)
            values << key + u'=' + base.databaseIni().readString(u"Rekviz"_s, key, u"<none>"_s);
        return values;
    };
    const QStringList before = employer();
    ASSERT_TRUE(before.contains(u"NameK=ВОЛГА"_s));
    emptyTables(c);
    EXPECT_EQ(load(c, packet, &base.databaseIni()), QStringList{u"|Информация. "_s + c.word + u" загружена."_s});
    EXPECT_EQ(employer(), before);
}

// A year too wide for its field is stored as 0 with a warning; a second load finds that row
// instead of adding another with a new number.
TEST_P(CalculationRoundTrip, AYearTooWideForItsFieldLoadsIntoOneRow)
{
    const RoundTripCase& c = GetParam();
    c.fill(rows, base.databasePath(), 7);
    const QString packet = write(c);
    ASSERT_FALSE(packet.isEmpty());
    emptyTables(c);
    const QString wide = rewritten(packet, el(u"КалендарныйГод"_s, 2011), el(u"КалендарныйГод"_s, 20110));

    const QStringList loadedLog = {u"|Предупреждение. Значение 20110 не помещается в поле Year и не записано."_s,
                                   u"|Информация. "_s + c.word + u" загружена."_s};
    EXPECT_EQ(load(c, wide), loadedLog);
    const QList<Record> loaded = rowsOf(c.table);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].value(u"year"_s), u"0"_s);
    const QString drawn = counter(c);
    EXPECT_EQ(load(c, wide), loadedLog);
    EXPECT_EQ(rowsOf(c.table), loaded);
    EXPECT_EQ(counter(c), drawn);
}

using CalculationListCount = CalculationRoundTrip;

// The export's packet with the count of its persons raised by one: the totals that follow the
// list are no person, so the rows are those of the persons listed, with the count's warning.
TEST_P(CalculationListCount, ACountAboveTheListedPersonsAddsNone)
{
    const RoundTripCase& c = GetParam();
    c.fill(rows, base.databasePath(), 7);
    const QString packet = write(c);
    ASSERT_FALSE(packet.isEmpty());
    const QList<Record> listed = childrenOf(rowsOf(c.listTable), u"7"_s);
    ASSERT_EQ(listed.size(), 2);
    emptyTables(c);

    const QString raised = rewritten(packet, el(c.countElement, 2), el(c.countElement, 3));
    EXPECT_EQ(load(c, raised),
              QStringList({u"|"_s + c.countWarning, u"|Информация. "_s + c.word + u" загружена."_s}));
    const QList<Record> imported = rowsOf(c.table);
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(childrenOf(rowsOf(c.listTable), imported[0].value(u"num_doc"_s)), listed);
}

QList<RoundTripCase> listCases()
{
    QList<RoundTripCase> cases = roundTripCases();
    cases.removeIf([](const RoundTripCase& c) { return c.countElement.isEmpty(); });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Calculations, CalculationListCount, ::testing::ValuesIn(listCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Calculations, CalculationRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace
} // namespace vorn::test::calculation_round_trip_test
