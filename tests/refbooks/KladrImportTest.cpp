#include "refbooks/Import_Kladr.h"
#include "refbooks/KladrCodes.h"
#include "refbooks/KladrRegionSets.h"
#include "tests/refbooks/KladrFixture.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "foundation/kit/MaintenanceWindow.h"
#include "platform/ui/Panels.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/tables/TableCatalogue.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMap>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn::kladr_import_test {
namespace {

using test::filesUnder;

using testing::kladrRows;
using testing::UiHarness;

TEST(KladrCodes, AnEntryBelongsToOneTableByTheZerosItsCodeEndsWith)
{
    using kladr::PlaceLevel;
    const std::pair<const char*, PlaceLevel> cases[] = {
        {"0200000000000", PlaceLevel::Region},   {"0201100000000", PlaceLevel::District},
        {"0200000100000", PlaceLevel::City},     {"0201100100000", PlaceLevel::City},
        {"0201100100300", PlaceLevel::Locality}, {"0200000000100", PlaceLevel::Locality},
        {"0200000000051", PlaceLevel::None},     {"0201100000099", PlaceLevel::None},
        {"0200000100051", PlaceLevel::None},     {"0201100100351", PlaceLevel::None},
        {"02000001000", PlaceLevel::None},       {"", PlaceLevel::None},
    };
    for (const auto& [code, level] : cases)
        EXPECT_EQ(kladr::placeLevelOf(code), level) << code;
    EXPECT_TRUE(kladr::isCurrentStreet("02000001000000100"));
    EXPECT_FALSE(kladr::isCurrentStreet("02000001000000151"));
    EXPECT_FALSE(kladr::isCurrentStreet("0200000100000"));
}

class KladrImportTest : public testing::BaseFixture {
protected:
    KladrImportTest() : source(QDir(ui.programDir()).filePath(u"source"_s))
    {
        QDir().mkpath(source);
        testing::writeSampleKladr(source);
    }

    QStringList rows(const QString& table) const { return kladrRows(base.kladrPath(), table); }

    void load(const KladrRegions& regions, bool clear = false)
    {
        KladrImport import(source, KladrCodepage::Ascii);
        KladrTargets targets(base.kladrPath());
        if (clear)
            for (DbfTable* t : {&targets.rayon, &targets.gorod, &targets.punkt, &targets.street})
                t->zap();
        import.loadPlaces(regions, targets);
        import.loadStreets(regions, targets.street);
    }

    // The import window with the sample folder chosen.
    TfImport_kladr* openWithSource()
    {
        auto* window = ui.open<TfImport_kladr>();
        ui.dialogs().push(source);
        UiHarness::click(window, u"RzButtonEdit1Button"_s);
        return window;
    }

    static void tick(TfImport_kladr& window, const QString& name)
    {
        DataGrid& grid = *window.DBGridEh1;
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.cellText(row, 1) == name) {
                window.Dbf_region->first();
                for (int i = 0; i < row; ++i)
                    window.Dbf_region->next();
                window.Dbf_region->edit();
                window.Dbf_region->setValue(u"check"_s, true);
                window.Dbf_region->post();
                return;
            }
        FAIL() << name.toStdString();
    }

    QString source;
};

TEST_F(KladrImportTest, CurrentEntriesOfTheTickedRegionsGoIntoTheirTables)
{
    load({"02", "77"});
    EXPECT_EQ(rows(u"rayon.dbf"_s), QStringList{u"БЕЛОРЕЦКИЙ Р-Н|0201100000000|"_s});
    EXPECT_EQ(rows(u"gorod.dbf"_s), (QStringList{u"УФА Г|0200000100000|450000"_s, u"БЕЛОРЕЦК Г|0201100100000|453500"_s,
                                                 u"ЗЕЛЕНОГРАД Г|7700000200000|124460"_s}));
    EXPECT_EQ(rows(u"punkt.dbf"_s), (QStringList{u"ПРИБЕЛЬСКИЙ П|0200000000100|452222"_s, u"НАГАЕВО С|0200000100200|450521"_s,
                                                 u"АБЗАКОВО С|0201100000100|453565"_s, u"ЛОМОВКА Д|0201100100300|453501"_s}));
    const QStringList streets = rows(u"street.dbf"_s);
    EXPECT_EQ(streets.size(), 9);
    EXPECT_TRUE(streets.contains(u"ОКТЯБРЯ ПР-КТ|02000001000000200|"_s));
    EXPECT_TRUE(streets.contains(u"ТВЕРСКАЯ УЛ|77000000000000100|125009"_s));
    EXPECT_FALSE(streets.join(u' ').contains(u"СТАРАЯ"_s)) << "outdated";
    EXPECT_FALSE(streets.join(u' ').contains(u"САДОВАЯ"_s)) << "region 50 is not ticked";
}

TEST_F(KladrImportTest, ALoadWithoutClearingUpdatesInPlaceAndKeepsOtherRegions)
{
    load({"77"});
    load({"02"});
    load({"02"});
    EXPECT_EQ(rows(u"gorod.dbf"_s).size(), 3) << "one row per code, Moscow's kept";
    EXPECT_EQ(rows(u"street.dbf"_s).size(), 9);

    // A changed name arrives in the row of its code.
    {
        testing::KladrSourceWriter places(source, testing::KladrSourceWriter::File::Places);
        places.add({u"Уфа-столица"_s, u"г"_s, u"0200000100000"_s, u"450001"_s});
        places.commit();
    }
    load({"02"});
    EXPECT_TRUE(rows(u"gorod.dbf"_s).contains(u"УФА-СТОЛИЦА Г|0200000100000|450001"_s));
    EXPECT_EQ(rows(u"gorod.dbf"_s).size(), 3);

    load({"02"}, true);
    EXPECT_EQ(rows(u"gorod.dbf"_s), QStringList{u"УФА-СТОЛИЦА Г|0200000100000|450001"_s}) << "cleared: only this load";
}

TEST_F(KladrImportTest, TheRowsAKilledLoadLeftPastTheCountAreCutOffByTheNextLoad)
{
    load({"02"});
    const QStringList loaded = rows(u"street.dbf"_s);
    const QString path = DbfTable::findFile(base.kladrPath(), u"street.dbf"_s);
    const qint64 whole = QFileInfo(path).size();
    {
        // The last batch of a load killed before its count was written: rows past the end.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(12);
        const int recordLength = quint8(header[10]) | quint8(header[11]) << 8;
        ASSERT_TRUE(file.seek(whole - 1));
        file.write(QByteArray(200 * recordLength, ' '));
    }
    ASSERT_GT(QFileInfo(path).size(), whole);

    load({"02"});
    EXPECT_EQ(QFileInfo(path).size(), whole) << "the same rows again, nothing past them";
    EXPECT_EQ(rows(u"street.dbf"_s), loaded);
}

TEST_F(KladrImportTest, AnsiFilesAreOnlyUpperCased)
{
    const QString ansi = QDir(ui.programDir()).filePath(u"ansi"_s);
    QDir().mkpath(ansi);
    testing::writeSampleKladr(ansi, Codepage::Cp1251);
    for (const auto& [folder, page] : {std::pair{ansi, KladrCodepage::Ansi}, std::pair{source, KladrCodepage::Ascii}}) {
        KladrImport import(folder, page);
        DbfTable region;
        region.open(base.kladrPath(), u"region.dbf"_s, DbfTable::Access::Exclusive);
        import.loadRegions(region);
        region.close();
        EXPECT_EQ(rows(u"region.dbf"_s), (QStringList{u"БАШКОРТОСТАН РЕСП|0200000000000|"_s, u"МОСКОВСКАЯ ОБЛ|5000000000000|"_s,
                                                      u"МОСКВА Г|7700000000000|"_s}));
    }
    // The same DOS file read as "ANSI" is not converted.
    KladrImport wrong(source, KladrCodepage::Ansi);
    DbfTable region;
    region.open(base.kladrPath(), u"region.dbf"_s, DbfTable::Access::Exclusive);
    wrong.loadRegions(region);
    region.close();
    EXPECT_FALSE(rows(u"region.dbf"_s).contains(u"МОСКВА Г|7700000000000|"_s));
}

TEST_F(KladrImportTest, TheWindowLoadsTwoTickedRegionsAndReindexes)
{
    TfImport_kladr* window = openWithSource();
    EXPECT_EQ(UiHarness::text(window, u"RzButtonEdit1"_s), source);
    const QList<QStringList> regions = UiHarness::gridRows(*window->DBGridEh1);
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions[0], (QStringList{u""_s, u"БАШКОРТОСТАН РЕСП"_s, u"02"_s})) << "by name, unticked, two digits";
    EXPECT_EQ(regions[2][1], u"МОСКОВСКАЯ ОБЛ"_s);
    EXPECT_EQ(ui.dialogs().titles(), QStringList{u"Выберите каталог с КЛАДР"_s});

    // The main window reindexes in its reorganising window; here the tables are done in place.
    QList<TableGroup> reorganised;
    setReorganisingWindow([&reorganised](QWidget*, const QList<TableGroup>& groups, Reorganisation work) {
        reorganised = groups;
        EXPECT_EQ(work, Reorganisation::Index);
        setReorganisingWindow({});
        return reorganiseFor(nullptr, groups, work);
    });
    const auto unset = qScopeGuard([] { setReorganisingWindow({}); });
    tick(*window, u"БАШКОРТОСТАН РЕСП"_s);
    tick(*window, u"МОСКВА Г"_s);
    ui.boxes().push(1);
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), (QStringList{u"Необходима индексация классификатора адресов.\rСейчас она будет запущена автоматически."_s,
                                               u"Загрузка завершена!"_s}));
    EXPECT_EQ(reorganised, QList<TableGroup>{TableGroup::Address});
    EXPECT_EQ(rows(u"gorod.dbf"_s).size(), 3);
    EXPECT_EQ(rows(u"street.dbf"_s).size(), 9);
    EXPECT_TRUE(QFile::exists(QDir(base.kladrPath()).filePath(u"street.cdx"_s))) << "reindexed";
    EXPECT_TRUE(window->Dbf_region->isOpen()) << "the region list is back";
    EXPECT_TRUE(window->RzBitBtn2->isEnabled());
    EXPECT_TRUE(window->DBGridEh1->isEnabled());

    // Choosing the folder again unticks every region.
    ui.dialogs().push(source);
    UiHarness::click(window, u"RzButtonEdit1Button"_s);
    for (int row = 0; row < window->DBGridEh1->rowCount(); ++row)
        EXPECT_FALSE(window->DBGridEh1->isChecked(row, 0));
}

TEST_F(KladrImportTest, MarkAllAndClearAllTickEveryRegion)
{
    TfImport_kladr* window = ui.open<TfImport_kladr>();
    UiHarness::click(window, u"RzBitBtn3"_s); // no list yet: nothing happens
    ui.dialogs().push(source);
    UiHarness::click(window, u"RzButtonEdit1Button"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(window->DBGridEh1->isChecked(row, 0));
    UiHarness::click(window, u"RzBitBtn4"_s);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(window->DBGridEh1->isChecked(row, 0));
}

TEST_F(KladrImportTest, AFolderWithoutTheFilesIsForgotten)
{
    TfImport_kladr* window = ui.open<TfImport_kladr>();
    ui.dialogs().push(ui.programDir());
    ui.boxes().push(1);
    UiHarness::click(window, u"RzButtonEdit1Button"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"В данном каталоге нет КЛАДР!"_s);
    EXPECT_TRUE(UiHarness::text(window, u"RzButtonEdit1"_s).isEmpty());
    EXPECT_TRUE(window->RzBitBtn1->isEnabled());
}

TEST_F(KladrImportTest, ADamagedSourceLeavesTheAddressTablesAsTheyWere)
{
    testing::importSample(base, {"02"});
    const QStringList before = rows(u"street.dbf"_s);
    ASSERT_FALSE(before.isEmpty());
    TfImport_kladr* window = openWithSource();
    tick(*window, u"МОСКВА Г"_s);
    window->RzCheckBox1->setChecked(true);

    // The streets file loses its header after the folder was chosen.
    QFile damaged(QDir(source).filePath(u"STREET.DBF"_s));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.write(QByteArray(40, '\xFF'));
    damaged.close();
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"STREET.DBF"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(rows(u"street.dbf"_s), before);
    EXPECT_EQ(rows(u"gorod.dbf"_s).size(), 2);
    EXPECT_TRUE(window->RzBitBtn2->isEnabled());
    EXPECT_TRUE(window->RzComboBox1->isEnabled());

    // So does a file that is a table but not a classifier file.
    DbfTable::create(source, u"STREET.DBF"_s, {{u"NAME"_s, 'C', 40, 0}, {u"CODE"_s, 'C', 17, 0}}, 0x26);
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"SOCR"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(rows(u"street.dbf"_s), before);
}

TEST_F(KladrImportTest, AnAddressTableInUseRefusesTheLoad)
{
    TfImport_kladr* window = openWithSource();
    tick(*window, u"МОСКВА Г"_s);
    DbfTable reader;
    reader.open(base.kladrPath(), u"punkt.dbf"_s);
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Cо справочником КЛАДР работают другие специалисты!\rОбновление невозможно!"_s);
    EXPECT_TRUE(rows(u"gorod.dbf"_s).isEmpty());
    EXPECT_TRUE(window->RzBitBtn2->isEnabled());
}


TEST(KladrRegionSets, EveryRegionHasOneSetAndTheLastTakesThemAll)
{
    const QList<KladrRegionSet>& sets = kladrRegionSets();
    ASSERT_EQ(sets.size(), 89);
    EXPECT_EQ(sets.last().folder, u"KL_all"_s);
    QStringList codes;
    QSet<QString> folders;
    for (const KladrRegionSet& set : sets.first(88)) {
        codes << set.codes.split(u';');
        folders.insert(set.folder);
    }
    EXPECT_EQ(folders.size(), 88);
    codes.sort();
    QStringList published;
    for (int region = 1; region <= 89; ++region)
        published << u"%1"_s.arg(region, 2, 10, QChar(u'0'));
    published << u"99"_s;
    EXPECT_EQ(codes, published) << "each region once";

    const struct {
        const char16_t* codes;
        const char16_t* region;
        bool taken;
    } cases[] = {
        {u"77;50", u"77", true}, {u"77;50", u"50", true}, {u"77;50", u"02", false}, {u"77;50", u"7;", false},
        {u"02", u"02", true},    {u"02", u"20", false},   {u"", u"50", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(regionSetTakes({u"KL_x"_s, QString::fromUtf16(c.codes)}, QString::fromUtf16(c.region)), c.taken)
            << QString::fromUtf16(c.codes).toStdString() << ' ' << QString::fromUtf16(c.region).toStdString();
}

// The import window of a program started with /KLADR.
class KladrMaintenanceTest : public KladrImportTest {
protected:
    KladrMaintenanceTest() { startWithKladrSwitch(true); }

    static void startWithKladrSwitch(bool on)
    {
        ProgramContext& c = programContext();
        c.setProgram({c.programPath(), c.kladrPath(), c.tempPath(), c.version(), c.versionDate(), on}, &c.programIni());
    }

    QString etalon() const { return base.etalonPath(); }
    QString setsFolder() const { return QDir(ui.programDir()).filePath(u"KL_REGION"_s); }
    void makeSetFolders(const QStringList& folders) const
    {
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(QDir(setsFolder()).filePath(folder)));
    }

    // A click on the title of the region list's column, as the user makes it.
    static void clickTitle(TfImport_kladr& window, const QString& field)
    {
        QHeaderView* header = window.DBGridEh1->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(window.DBGridEh1->columnOf(field)) + 5, header->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(header->viewport(), &release);
    }

    // The names of the region list as it shows them, one line.
    static std::string regionNames(const TfImport_kladr& window)
    {
        QStringList names;
        for (const QStringList& row : UiHarness::gridRows(*window.DBGridEh1))
            names << row.value(1);
        return names.join(u", "_s).toStdString();
    }

    // The rows of a table outside the folders the engine knows the tags of, in the file's order.
    static QStringList rowsOf(const QString& folder, const QString& table, const QStringList& fields)
    {
        DbfTable t;
        t.open(folder, table);
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString& field : fields)
                values << t.value(field).toString();
            rows << values.join(u'|');
        }
        return rows;
    }
    static QStringList sortedRows(const QString& folder, const QString& table, const QStringList& fields)
    {
        QStringList rows = rowsOf(folder, table, fields);
        rows.sort();
        return rows;
    }

    // The reindexing after each load done in place, as the main window's reorganising
    // window would do it.
    static void reindexInPlace()
    {
        setReorganisingWindow([](QWidget*, const QList<TableGroup>& groups, Reorganisation work) {
            setReorganisingWindow({});
            const bool done = reorganiseFor(nullptr, groups, work);
            reindexInPlace();
            return done;
        });
    }
};

TEST_F(KladrMaintenanceTest, EveryRegionSetFolderGetsTheTablesOfItsRegions)
{
    const QString sets = setsFolder();
    makeSetFolders({u"KL_Bashkortostan"_s, u"KL_Moskva"_s, u"KL_all"_s});
    // An old table of another spelling is replaced, not kept beside the new one.
    QFile::copy(QDir(base.etalonPath()).filePath(u"REGION.DBF"_s), QDir(sets).filePath(u"KL_Moskva/REGION.DBF"_s));
    reindexInPlace();
    const auto unset = qScopeGuard([] { setReorganisingWindow({}); });

    testing::importSample(base, {"77"}); // the program's own tables, which the run leaves as they are
    TfImport_kladr* window = openWithSource();
    const QMap<QString, QByteArray> kladr = filesUnder(base.kladrPath());
    EXPECT_TRUE(window->RzBitBtn5->isVisibleTo(window));
    QStringList setsShown;
    ui.boxes().whileShown([&] {
        if (ui.boxes().lastText() == u"Загрузка завершена!"_s && window->LabelSet->isVisibleTo(window))
            setsShown << window->LabelSet->text();
    });
    const auto look = qScopeGuard([this] { ui.boxes().whileShown({}); });
    for (int box = 0; box < 3 * 2 + 2; ++box)
        ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn5"_s);
    const QList<testing::BoxAnswers::Shown>& shown = ui.boxes().shown();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[1].text, u"Загрузка завершена!"_s);
    EXPECT_EQ(shown[6].kind, u"message"_s);
    EXPECT_EQ(shown[6].text, u"Нет каталогов, их наборы не записаны (86):\rKL_Adygeya, KL_Buryatiya, KL_Altay и ещё 83.\r"
                             u"Каталоги наборов должны быть в "_s + sets);
    EXPECT_EQ(shown[7].kind, u"message"_s);
    EXPECT_EQ(shown[7].text, u"Обработка завершена!"_s);
    EXPECT_EQ(setsShown, (QStringList{u"Набор 1 из 3: KL_Bashkortostan"_s, u"Набор 2 из 3: KL_Moskva"_s,
                                      u"Набор 3 из 3: KL_all"_s}));
    EXPECT_FALSE(window->LabelSet->isVisibleTo(window));
    EXPECT_EQ(filesUnder(base.kladrPath()), kladr) << "the program's tables as before the run";
    EXPECT_TRUE(window->RzCheckBox1->isChecked());
    EXPECT_TRUE(window->Dbf_region->isOpen());
    EXPECT_TRUE(window->RzBitBtn5->isEnabled());

    const QStringList fields{u"name"_s, u"code"_s, u"ind"_s};
    const QString all = QDir(sets).filePath(u"KL_all"_s);
    const std::pair<const char16_t*, qsizetype> wholeCounts[] = {
        {u"rayon.dbf", 1}, {u"gorod.dbf", 4}, {u"punkt.dbf", 4}, {u"street.dbf", 10}};
    for (const auto& [table, count] : wholeCounts)
        EXPECT_EQ(sortedRows(all, QString::fromUtf16(table), fields).size(), count) << QString::fromUtf16(table).toStdString();

    const std::pair<QString, QStringList> regionsOfSets[] = {
        {u"KL_Bashkortostan"_s, {u"02"_s}}, {u"KL_Moskva"_s, {u"77"_s, u"50"_s}}, {u"KL_all"_s, {u"02"_s, u"50"_s, u"77"_s}}};
    for (const auto& [folder, regions] : regionsOfSets) {
        const QString path = QDir(sets).filePath(folder);
        EXPECT_EQ(QDir(path).entryList(QDir::Files).size(), 5) << folder.toStdString() << ": the tables alone";
        for (const QString& table : {u"rayon.dbf"_s, u"gorod.dbf"_s, u"punkt.dbf"_s, u"street.dbf"_s}) {
            QStringList expected;
            for (const QString& row : sortedRows(all, table, fields))
                if (regions.contains(row.section(u'|', 1, 1).left(2)))
                    expected << row;
            EXPECT_EQ(sortedRows(path, table, fields), expected) << folder.toStdString() << ' ' << table.toStdString();
        }
        QStringList ticked;
        for (const QString& row : sortedRows(path, u"region.dbf"_s, {u"check"_s, u"code"_s}))
            if (row.startsWith(u"true|"_s))
                ticked << row.section(u'|', 1, 1).left(2);
        QStringList sortedRegions = regions;
        sortedRegions.sort();
        ticked.sort();
        EXPECT_EQ(ticked, sortedRegions) << folder.toStdString();
        EXPECT_EQ(sortedRows(path, u"region.dbf"_s, {u"code"_s}).size(), 3) << "the whole region list";
    }
}

TEST_F(KladrMaintenanceTest, AFailedSetStopsTheRunNamingItAndTheSetsWrittenWithTheProgramTablesAsBefore)
{
    makeSetFolders({u"KL_Bashkortostan"_s, u"KL_Moskva"_s, u"KL_all"_s});
    // A folder where the streets are to be copied: the copy cannot take its place.
    const QString streets = QFileInfo(DbfTable::findFile(base.kladrPath(), u"street.dbf"_s)).fileName();
    const QString blocked = QDir(setsFolder()).filePath(u"KL_Moskva/"_s + streets);
    ASSERT_TRUE(QDir().mkpath(blocked));
    reindexInPlace();
    const auto unset = qScopeGuard([] { setReorganisingWindow({}); });
    testing::importSample(base, {"02"});
    TfImport_kladr* window = openWithSource();
    const QMap<QString, QByteArray> kladr = filesUnder(base.kladrPath());

    for (int box = 0; box < 2 * 2 + 1; ++box)
        ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn5"_s);
    const QList<testing::BoxAnswers::Shown>& shown = ui.boxes().shown();
    ASSERT_EQ(shown.size(), 5) << ui.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(shown[4].kind, u"TfWarning"_s);
    EXPECT_EQ(shown[4].text, u"Таблица "_s + blocked + u":\rтаблица не копируется\rНабор KL_Moskva не записан.\r"
                             u"Записаны наборы (1): KL_Bashkortostan."_s);
    EXPECT_EQ(filesUnder(base.kladrPath()), kladr) << "the program's tables as before the run";
    EXPECT_EQ(QDir(QDir(setsFolder()).filePath(u"KL_Bashkortostan"_s)).entryList(QDir::Files).size(), 5);
    EXPECT_TRUE(QDir(QDir(setsFolder()).filePath(u"KL_all"_s)).isEmpty()) << "the run stopped";
    EXPECT_TRUE(window->Dbf_region->isOpen());
    EXPECT_TRUE(window->RzBitBtn5->isEnabled());
}

TEST_F(KladrMaintenanceTest, AWriteRefusedInASetsLoadLeavesTheProgramTablesAsBefore)
{
    makeSetFolders({u"KL_Bashkortostan"_s, u"KL_Moskva"_s, u"KL_all"_s});
    reindexInPlace();
    testing::importSample(base, {"02"});
    TfImport_kladr* window = openWithSource();
    const QMap<QString, QByteArray> kladr = filesUnder(base.kladrPath());
    // From the end of the first set's load on, the program's streets cannot be written (a full
    // disk): the second set's load fails after it emptied the other tables.
    const QString streets = QFileInfo(DbfTable::findFile(base.kladrPath(), u"street.dbf"_s)).canonicalFilePath();
    bool full = false;
    setDbfStepHook([&](DbfStep step, const QString& path) { return !(full && step == DbfStep::Write && path == streets); });
    ui.boxes().whileShown([&] { full = full || ui.boxes().lastText() == u"Загрузка завершена!"_s; });
    const auto unset = qScopeGuard([this] {
        setDbfStepHook({});
        ui.boxes().whileShown({});
        setReorganisingWindow({});
    });

    for (int box = 0; box < 3; ++box)
        ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn5"_s);
    const QList<testing::BoxAnswers::Shown>& shown = ui.boxes().shown();
    ASSERT_EQ(shown.size(), 3) << ui.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(shown[2].kind, u"TfWarning"_s);
    EXPECT_TRUE(shown[2].text.contains(streets)) << shown[2].text.toStdString();
    EXPECT_TRUE(shown[2].text.endsWith(u"\rНабор KL_Moskva не записан.\rЗаписаны наборы (1): KL_Bashkortostan."_s))
        << shown[2].text.toStdString();
    setDbfStepHook({});
    EXPECT_EQ(filesUnder(base.kladrPath()), kladr) << "the program's tables as before the run";
    EXPECT_TRUE(window->Dbf_region->isOpen());
    EXPECT_TRUE(window->RzBitBtn5->isEnabled());
}

TEST_F(KladrMaintenanceTest, WithoutAnySetFolderOneShortBoxSaysSoAndNothingIsWritten)
{
    TfImport_kladr* window = openWithSource();
    const QMap<QString, QByteArray> kladr = filesUnder(base.kladrPath());
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn5"_s);
    ASSERT_EQ(ui.boxes().shown().size(), 1) << ui.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"message"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Нет каталогов, их наборы не записаны (89):\rKL_Adygeya, KL_Bashkortostan, "
                                     u"KL_Buryatiya и ещё 86.\rКаталоги наборов должны быть в "_s + setsFolder());
    EXPECT_EQ(filesUnder(base.kladrPath()), kladr);
    EXPECT_TRUE(window->RzBitBtn5->isEnabled());
}

TEST_F(KladrMaintenanceTest, TheRegionListReopensInTheOrderItsMarkerShows)
{
    makeSetFolders({u"KL_Bashkortostan"_s});
    reindexInPlace();
    const auto unset = qScopeGuard([this] {
        setReorganisingWindow({});
        ui.boxes().whileShown({});
    });
    TfImport_kladr* window = openWithSource();
    const std::pair<QString, std::string> orders[] = {
        {u"CODE"_s, "БАШКОРТОСТАН РЕСП, МОСКОВСКАЯ ОБЛ, МОСКВА Г"},
        {u"NAME"_s, "БАШКОРТОСТАН РЕСП, МОСКВА Г, МОСКОВСКАЯ ОБЛ"},
    };
    for (const auto& [title, order] : orders) {
        clickTitle(*window, title);
        ASSERT_EQ(regionNames(*window), order) << title.toStdString();
        std::vector<std::string> seen; // whenever a box stands over the reopened list
        ui.boxes().whileShown([&] {
            if (window->Dbf_region->isOpen())
                seen.push_back(regionNames(*window));
        });
        tick(*window, u"МОСКВА Г"_s);
        for (int box = 0; box < 2 + 4; ++box)
            ui.boxes().push(1);
        UiHarness::click(window, u"RzBitBtn2"_s);
        UiHarness::click(window, u"RzBitBtn5"_s);
        ui.boxes().whileShown({});
        EXPECT_EQ(ui.boxes().lastText(), u"Обработка завершена!"_s);
        seen.push_back(regionNames(*window));
        EXPECT_EQ(seen.size(), 5U) << title.toStdString();
        for (const std::string& names : seen)
            EXPECT_EQ(names, order) << title.toStdString();
        EXPECT_EQ(window->DBGridEh1->gridHeader()->sortMarkerSection(), window->DBGridEh1->columnOf(title));
    }
}

TEST_F(KladrMaintenanceTest, BirthplaceTemplatesTakeEachBareNameOnce)
{
    {
        testing::KladrSourceWriter places(source, testing::KladrSourceWriter::File::Places);
        for (const testing::KladrEntry& entry : testing::samplePlaces())
            places.add(entry);
        places.add({u"Уфа"_s, u"д"_s, u"0201100000200"_s, u""_s});           // a locality named as a city
        places.add({u"Белорецкий"_s, u"р-н"_s, u"5001100000000"_s, u""_s});   // a district named as one elsewhere
        places.add({u" Раменский "_s, u"р-н"_s, u"5002300000000"_s, u""_s});
        places.commit();
    }
    QFile stale(QDir(etalon()).filePath(u"m_punkt.mdx"_s));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    TfImport_kladr* window = openWithSource();
    UiHarness::click(window, u"RzBitBtn3"_s);

    const auto rebuild = [&] {
        ui.boxes().push(1);
        UiHarness::click(window, u"RzBitBtn6"_s);
        EXPECT_EQ(ui.boxes().lastText(), u"Загрузка завершена!"_s);
        QMap<QString, QByteArray> templates;
        for (const QString& table : {u"m_region.dbf"_s, u"m_rayon.dbf"_s, u"m_punkt.dbf"_s}) {
            QFile file(DbfTable::findFile(etalon(), table));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << table.toStdString();
            QByteArray bytes = file.readAll();
            bytes.replace(1, 3, "\0\0\0"); // the date of the last change
            templates.insert(table, bytes);
        }
        return templates;
    };
    const auto column = [&](const QString& table) { return rowsOf(etalon(), table, {u"name"_s}); };
    const QMap<QString, QByteArray> first = rebuild();
    EXPECT_EQ(column(u"m_region.dbf"_s), (QStringList{u"БАШКОРТОСТАН"_s, u"МОСКОВСКАЯ"_s, u"МОСКВА"_s}));
    EXPECT_EQ(column(u"m_rayon.dbf"_s), (QStringList{u"БЕЛОРЕЦКИЙ"_s, u"РАМЕНСКИЙ"_s}));
    EXPECT_EQ(column(u"m_punkt.dbf"_s), (QStringList{u"УФА"_s, u"НАГАЕВО"_s, u"ПРИБЕЛЬСКИЙ"_s, u"БЕЛОРЕЦК"_s, u"ЛОМОВКА"_s,
                                                     u"АБЗАКОВО"_s, u"БАЛАШИХА"_s, u"ЗЕЛЕНОГРАД"_s}));
    EXPECT_FALSE(stale.exists()) << "no index file is left beside a template";
    EXPECT_EQ(rebuild(), first) << "the same classifier gives the same files";

    // A base made from the templates orders them by their name tag.
    TableCatalogue::standard().defineTags(etalon(), base.kladrPath());
    {
        DbfTable punkt;
        punkt.open(etalon(), u"m_punkt.dbf"_s);
        punkt.setIndexName(u"name"_s);
        QStringList ordered;
        for (punkt.first(); !punkt.eof(); punkt.next())
            ordered << punkt.value(u"name").toString();
        EXPECT_EQ(ordered, (QStringList{u"АБЗАКОВО"_s, u"БАЛАШИХА"_s, u"БЕЛОРЕЦК"_s, u"ЗЕЛЕНОГРАД"_s, u"ЛОМОВКА"_s,
                                        u"НАГАЕВО"_s, u"ПРИБЕЛЬСКИЙ"_s, u"УФА"_s}));
    }

    // Regions are all taken; places only of the ticked regions.
    UiHarness::click(window, u"RzBitBtn4"_s);
    tick(*window, u"МОСКВА Г"_s);
    rebuild();
    EXPECT_EQ(column(u"m_region.dbf"_s).size(), 3);
    EXPECT_TRUE(column(u"m_rayon.dbf"_s).isEmpty());
    EXPECT_EQ(column(u"m_punkt.dbf"_s), QStringList{u"ЗЕЛЕНОГРАД"_s});
}

TEST_F(KladrMaintenanceTest, BirthplaceTemplatesAreKeptWhenNoRegionIsTicked)
{
    TfImport_kladr* window = openWithSource(); // choosing the folder unticks every region
    const QMap<QString, QByteArray> templates = filesUnder(etalon());
    ui.boxes().push(1);
    UiHarness::click(window, u"RzBitBtn6"_s);
    ASSERT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Не выбран ни один регион"_s);
    EXPECT_EQ(filesUnder(etalon()), templates);
    EXPECT_TRUE(window->RzBitBtn6->isEnabled());
}

TEST_F(KladrMaintenanceTest, TheToolsNeedTheSwitchAndAWholeClassifier)
{
    for (const bool on : {false, true}) {
        startWithKladrSwitch(on);
        auto* window = ui.open<TfImport_kladr>();
        EXPECT_EQ(window->RzBitBtn5->isVisibleTo(window), on);
        EXPECT_EQ(window->RzBitBtn6->isVisibleTo(window), on);
        EXPECT_EQ(testing::cutTexts(window), QStringList()) << "every caption whole";
        window->RzBitBtn1Click();
        UiHarness::settle();
    }

    testing::importSample(base, {"02"});
    TfImport_kladr* window = openWithSource();
    for (const QString& tool : {u"RzBitBtn5"_s, u"RzBitBtn6"_s}) {
        testing::writeSampleKladr(source);
        ui.dialogs().push(source);
        UiHarness::click(window, u"RzButtonEdit1Button"_s);
        UiHarness::click(window, u"RzBitBtn3"_s);
        ASSERT_TRUE(QFile::remove(QDir(source).filePath(u"STREET.DBF"_s)));
        const QMap<QString, QByteArray> kladr = filesUnder(base.kladrPath());
        const QMap<QString, QByteArray> templates = filesUnder(etalon());
        ui.boxes().push(1);
        UiHarness::click(window, tool);
        EXPECT_EQ(ui.boxes().shown().last().kind, u"message"_s) << tool.toStdString();
        EXPECT_EQ(ui.boxes().lastText(), u"В данном каталоге нет КЛАДР!"_s);
        EXPECT_TRUE(UiHarness::text(window, u"RzButtonEdit1"_s).isEmpty());
        EXPECT_EQ(filesUnder(base.kladrPath()), kladr) << tool.toStdString();
        EXPECT_EQ(filesUnder(etalon()), templates) << tool.toStdString();
        EXPECT_TRUE(window->RzBitBtn2->isEnabled());
    }
}

} // namespace
} // namespace vorn::kladr_import_test
