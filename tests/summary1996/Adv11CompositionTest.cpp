#include "tests/export1996/ExportWindowFixture.h"
#include "tests/export1996/Szv4Fixture.h"

#include "export1996/V_szv4.h"
#include "summary1996/Adv11Composition.h"
#include "platform/ini/IniFile.h"

using namespace Qt::StringLiterals;

namespace vorn::test::adv11_composition_test {
namespace {

using testing::UiHarness;

const QStringList kPacketFields = {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s, u"pperiod"_s, u"ptip_sved"_s,
                                   u"pvid_kor"_s, u"pkateg"_s, u"pdoptarif"_s, u"pter_us"_s, u"pkoef"_s, u"pstrah"_s,
                                   u"pnakop"_s, u"pdop"_s};
const QStringList kContentFields = {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s};

// The ADV-11 composition over a base with the example employer and SZV-4 forms of 2008: it
// repeats the last SZV-4 export that [Szv4_vygr] keeps.
class Adv11CompositionTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
        setTodayForTests(QDate(2009, 2, 10));
    }

    // Forms in the SZV-4 export window as a user does, then leaves it; the question that full
    // packets of a year with corrections ask first is accepted.
    void formInTheExportWindow(const std::function<void(TfV_szv4*)>& choose, bool yearHasCorrections = true)
    {
        auto* window = ui.open<TfV_szv4>();
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        choose(window);
        if (yearHasCorrections && UiHarness::text(window, u"RzComboBox5"_s) == u"ПОЛНЫЕ"_s)
            ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        UiHarness::click(window, u"RzBitBtn1"_s);
        UiHarness::settle();
    }

    Adv11Composed compose()
    {
        const std::optional<LastSzv4Export> last = LastSzv4Export::read(base.databaseIni(), base.databasePath());
        EXPECT_TRUE(last.has_value());
        return last ? composeAdv11(base.databasePath(), *last) : Adv11Composed{};
    }

    QList<QStringList> workTables() const
    {
        return rows.tables().rows(u"vygr_p.dbf"_s, kPacketFields) + rows.tables().rows(u"vygr_s.dbf"_s, kContentFields);
    }

    Szv4Rows rows{base.databasePath()};
};

// The composition makes the very packets the export made, row for row in both work tables,
// and adds them up.
TEST_F(Adv11CompositionTest, RepeatsTheLastExportRowForRow)
{
    writeExampleSzv4Forms(rows);
    struct Case {
        QString name;
        std::function<void(TfV_szv4*)> choose;
        int packets;
    };
    const Case cases[] = {
        {u"full packets"_s, [](TfV_szv4*) {}, 7},
        {u"pension forms"_s,
         [](TfV_szv4* w) {
             UiHarness::setText(w, u"RzComboBox5"_s, u"МЕЖРАСЧЕТНЫЕ"_s);
             UiHarness::setText(w, u"RzComboBox6"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s);
         },
         1},
        {u"cancelling forms by insurance number"_s,
         [](TfV_szv4* w) {
             UiHarness::setText(w, u"RzComboBox5"_s, u"МЕЖРАСЧЕТНЫЕ"_s);
             UiHarness::setText(w, u"RzComboBox7"_s, u"ОТМЕНЯЮЩАЯ"_s);
             UiHarness::setText(w, u"RzComboBox2"_s, u"СТРАХОВОЙ НОМЕР"_s);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        formInTheExportWindow(c.choose);
        const QList<QStringList> exported = workTables();
        ASSERT_EQ(rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s}).size(), c.packets);
        WorkTables(base.databasePath()).clear();
        const Adv11Composed composed = compose();
        EXPECT_EQ(workTables(), exported);
        EXPECT_EQ(composed.packets, c.packets);
    }
}

// The sheet's figures: the sums and counts of every packet, the main tariff with the most
// packets and the additional tariff of the last packet that has one.
TEST_F(Adv11CompositionTest, AddsUpThePackets)
{
    writeExampleSzv4Forms(rows);
    formInTheExportWindow([](TfV_szv4*) {});
    const Adv11Composed composed = compose();
    EXPECT_EQ(composed.packets, 7);
    EXPECT_EQ(composed.forms, 8);
    EXPECT_EQ(composed.mainTariff, u"НР"_s) << "6 packets of НР, 1 of БЕЗР";
    EXPECT_EQ(composed.extraTariff, u"АВИА"_s);
    EXPECT_NEAR(composed.total.strah, 12345.67 + 100.25 + 1234.5 + 2000 + 5000 + 800 + 10 + 250, 1e-6);
    EXPECT_NEAR(composed.total.nakop, 3703.7 + 30.08 + 1234.49 + 600 + 1500 + 200, 1e-6);
    EXPECT_NEAR(composed.total.dop, 140.5, 1e-6);
}

// A large group is cut at the packet size from the stored start number; among tariffs with
// as many packets the first of the list is the main one; no form in any packet leaves the
// main tariff to the sheet.
TEST_F(Adv11CompositionTest, CutsFromTheStoredStartAndPicksTheFirstOfEqualTariffs)
{
    // A person each, as one run sends no person twice.
    qint64 numDoc = 0;
    const auto form = [&](const QString& kateg, int tipStag) {
        ++numDoc;
        rows.tables().person(numDoc, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, QString());
        rows.form(numDoc, numDoc, 2008, kateg, u"ИСХД"_s, QString(), 1, tipStag);
    };
    for (int i = 0; i < 450; ++i)
        form(u"НР"_s, 1);
    for (int i = 0; i < 3; ++i)
        form(u"СХ"_s, 1);
    form(u"СХ"_s, 2);
    formInTheExportWindow([](TfV_szv4* w) { UiHarness::setText(w, u"RzSpinEdit2"_s, u"200"_s); }, false);
    ASSERT_EQ(base.databaseIni().readString(u"Szv4_vygr"_s, u"Nom_pach"_s, {}), u"7"_s);
    const Adv11Composed large = compose();
    EXPECT_EQ(large.packets, 5);
    EXPECT_EQ(WorkTables(base.databasePath()).packets().first().pachka, 7);
    EXPECT_EQ(large.mainTariff, u"НР"_s);

    // Two categories of two packets each: НР, listed before СХ, is the main one.
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv4_vygr"_s, u"Kol_v_pach"_s, u"300"_s));
    const Adv11Composed tie = compose();
    EXPECT_EQ(tie.packets, 4);
    EXPECT_EQ(tie.mainTariff, u"НР"_s);
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv4_vygr"_s, u"Kol_v_pach"_s, u"2"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv4_vygr"_s, u"Kategor"_s, u"СХ"_s));
    EXPECT_EQ(compose().mainTariff, u"СХ"_s);
    ASSERT_TRUE(base.databaseIni().writeString(u"Szv4_vygr"_s, u"Kategor"_s, u"БЕЗР"_s));
    const Adv11Composed none = compose();
    EXPECT_EQ(none.packets, 0);
    EXPECT_FALSE(none.mainTariff.has_value());
}

// Each of the ten keys the composition needs must be there; the department mark is not needed.
TEST_F(Adv11CompositionTest, ASettingMissingIsRefused)
{
    writeExampleSzv4Forms(rows);
    formInTheExportWindow([](TfV_szv4*) {});
    ASSERT_TRUE(LastSzv4Export::read(base.databaseIni(), base.databasePath()).has_value());
    for (const QString& key : {u"Vid_vygr"_s, u"Nom_pach"_s, u"Sort"_s, u"Kol_v_pach"_s, u"Period"_s, u"Kategor"_s,
                               u"DopTarif"_s, u"Tip_pach"_s, u"Tip_sved"_s, u"Vid_kor"_s}) {
        SCOPED_TRACE(key.toStdString());
        const QString kept = base.databaseIni().readString(u"Szv4_vygr"_s, key, {});
        ASSERT_TRUE(base.databaseIni().deleteKey(u"Szv4_vygr"_s, key));
        EXPECT_FALSE(LastSzv4Export::read(base.databaseIni(), base.databasePath()).has_value());
        ASSERT_TRUE(base.databaseIni().writeString(u"Szv4_vygr"_s, key, kept));
    }
    ASSERT_TRUE(base.databaseIni().deleteKey(u"Szv4_vygr"_s, u"Check_otdel"_s));
    EXPECT_TRUE(LastSzv4Export::read(base.databaseIni(), base.databasePath()).has_value());
}

} // namespace
} // namespace vorn::test::adv11_composition_test
