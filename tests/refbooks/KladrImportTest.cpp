#include "refbooks/Import_Kladr.h"
#include "refbooks/KladrCodes.h"
#include "tests/refbooks/KladrFixture.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "foundation/kit/MaintenanceWindow.h"
#include "platform/ui/Panels.h"
#include "tests/support/shell/TestBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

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

} // namespace
} // namespace vorn
