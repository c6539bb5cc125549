/*
 * Drives the SZV-4 export window through its controls and checks what it leaves in the grids,
 * message boxes, settings, work tables and written files. A test fills a temporary base through
 * the fixture, opens the window, forms packets from the rows of a year, and in some cases writes
 * them or has a written file viewed and checked. Window, rows and ini files share that one base,
 * so rows and counters have to be in place before the step that reads them. Forming only reads the
 * year's packet counter; writing moves it on, which is why repeated formings start from the same
 * number.
 */
#include "Szv4Fixture.h"
#include "tests/export2010/FakeCheckerProgram.h"
#include "tests/export2010/WrittenPacketChecks.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szv4.h"
#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv4_test {
namespace {

using testing::UiHarness;

// Written file of packet 7, the first one formed here. The name carries the year formed, 2008, and
// the packet number padded to five digits, so a search by another year would not find it.
const QString kSeventhFile = u"PFR-700-Y-2008-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML"_s;

// The SZV-4 export window over a base with the example employer and forms of 2008, whose
// packets are numbered from 7 on, driven as a user. Today is the formation date of the
// golden packets.
class V_szv4Test : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the rest of the set-up writes into what it prepares.
        ExportWindowFixture::SetUp();
        // The counter holds the last number used, so 6 makes the first packet formed number 7.
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
        writeExampleSzv4Forms(rows);
        // The window takes its default formation date from today. Without a fixed date the
        // expected "10.02.2009" and the byte comparison with the golden files would depend on the
        // day of the run.
        setTodayForTests(QDate(2009, 2, 10));
    }

    TfV_szv4* open() { return ui.open<TfV_szv4>(); }

    // "ПОЛНЫЕ" of 2008, two documents a packet, formed: the question about the year's
    // corrections accepted.
    TfV_szv4* openFormed()
    {
        // The year list opens empty and the packet size at 200, so both are set before forming.
        // With 200 the example forms would not split as the expected packets do.
        TfV_szv4* window = open();
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        clickAndAccept(window, u"RzBitBtn2"_s);
        return window;
    }

    // The packets as the grids show them, each as "number form surnames".
    static QStringList packets(const QWidget* window) { return ExportWindowFixture::packets(window, {1, 3}); }

    // Initialised when the fixture is constructed, before SetUp runs, so the inherited base must
    // know its database path by then.
    Szv4Rows rows{base.databasePath()};
};

// Result of forming 2008 with two documents a packet. Three SZV-4-1 forms that belong together
// split into 7 and 8; packets 9 to 13 hold one form each although there is room for two, because
// unlike forms are not put together to fill a packet.
const QStringList kFullPackets = {u"7 СЗВ-4-1 ЁЛКИНА,ИВАНОВ"_s, u"8 СЗВ-4-1 ПЕТРОВА"_s, u"9 СЗВ-4-1 СИДОРОВ"_s,
                                  u"10 СЗВ-4-1 КУЗНЕЦОВ"_s,     u"11 СЗВ-4-1 ЛЕБЕДЕВ"_s, u"12 СЗВ-4-2 АНДРЕЕВ"_s,
                                  u"13 СЗВ-4-2 ЯКОВЛЕВА"_s};

TEST_F(V_szv4Test, OpensWithItsDefaultsAndEmptyWorkTables)
{
    // What an earlier export left in the work tables goes.
    rows.tables().append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-4-1"_s}});
    rows.tables().append(u"vygr_s.dbf"_s, {{u"pachka"_s, 3}, {u"npp"_s, 1}});
    // The stale rows must be there before the window opens, since opening is what clears them.
    TfV_szv4* window = open();

    const struct {
        QString name;
        QString text;
    } fields[] = {
        {u"RzComboBox1"_s, u"ПОЛНЫМ СПИСКОМ"_s},
        {u"RzSpinEdit1"_s, u"2"_s},
        {u"RzComboBox2"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s},
        {u"RzSpinEdit2"_s, u"200"_s},
        {u"DBDateTimeEditEh1"_s, u"10.02.2009"_s},
        {u"RzComboBox3"_s, QString()},
        {u"RzComboBox4"_s, u"ВСЕ"_s},
        {u"RzComboBox8"_s, u"ВСЕ"_s},
        {u"RzComboBox5"_s, u"ПОЛНЫЕ"_s},
        {u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s},
        {u"RzComboBox7"_s, u"НЕТ"_s},
    };
    for (const auto& f : fields)
        EXPECT_EQ(UiHarness::text(window, f.name), f.text) << f.name.toStdString();
    // Unticked means no choice of departments is in force; accepting the department panel ticks
    // it.
    EXPECT_FALSE(UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s)->isChecked());
    EXPECT_EQ(items(window, u"RzComboBox3"_s),
              QStringList({u"2002"_s, u"2003"_s, u"2004"_s, u"2005"_s, u"2006"_s, u"2007"_s, u"2008"_s, u"2009"_s}));
    EXPECT_EQ(items(window, u"RzComboBox4"_s),
              QStringList({u"ВСЕ"_s, u"БЕЗР"_s, u"ДП"_s, u"НР"_s, u"СДП"_s, u"СХ"_s}));
    EXPECT_EQ(items(window, u"RzComboBox8"_s), QStringList({u"ВСЕ"_s, u"АВИА"_s}));
    EXPECT_EQ(items(window, u"RzComboBox5"_s), QStringList({u"ПОЛНЫЕ"_s, u"МЕЖРАСЧЕТНЫЕ"_s}));
    EXPECT_EQ(items(window, u"RzComboBox6"_s), QStringList({u"ИСХОДНЫЕ"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s}));
    EXPECT_EQ(items(window, u"RzComboBox7"_s), QStringList({u"НЕТ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s}));
    // The window opens on "ПОЛНЫЕ", for which kind and correction cannot be chosen, although both
    // lists already show a value.
    EXPECT_FALSE(enabled(window, u"RzComboBox6"_s));
    EXPECT_FALSE(enabled(window, u"RzComboBox7"_s));

    // The packet table is checked through its grid, the table of packet contents directly in the
    // base, so rows merely hidden from view would still be noticed.
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    EXPECT_TRUE(rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
    // These buttons work on formed packets, so they stay disabled until there are some; the
    // forming button is available at once.
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));

    // The start number follows the counter of the year chosen.
    const struct {
        QString year;
        QString start;
    } years[] = {{u"2008"_s, u"7"_s}, {u"2009"_s, u"2"_s}, {u"2008"_s, u"7"_s}};
    // For 2008 the counter 6 gives 7. 2009 has no counter and starts at 2, the number also shown
    // before a year is chosen. Going back to 2008 must give 7 again, so the number is worked out
    // anew at each change of year.
    for (const auto& y : years) {
        UiHarness::setText(window, u"RzComboBox3"_s, y.year);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), y.start) << y.year.toStdString();
    }
    window->leave();
}

// The kind and correction lists work only for the interim packets, also once the busy lock of
// a forming has released the fields.
TEST_F(V_szv4Test, KindAndCorrectionOnlyForInterimPackets)
{
    TfV_szv4* window = open();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
    // Interim comes again after full, so that a lock left over from the full packets would show.
    for (const bool interim : {true, false, true}) {
        SCOPED_TRACE(interim);
        UiHarness::setText(window, u"RzComboBox5"_s, interim ? u"МЕЖРАСЧЕТНЫЕ"_s : u"ПОЛНЫЕ"_s);
        EXPECT_EQ(enabled(window, u"RzComboBox6"_s), interim);
        EXPECT_EQ(enabled(window, u"RzComboBox7"_s), interim);
        // Interim forming raises no question about corrections, so a plain click is enough; the
        // full one needs an answer.
        if (interim)
            UiHarness::click(window, u"RzBitBtn2"_s);
        else
            clickAndAccept(window, u"RzBitBtn2"_s); // the question about the year's corrections
        // Rows in the grid prove that the forming ran, and so that the busy lock was set and
        // released before the next checks. A release that simply enabled every field would open
        // the two lists for full packets too.
        EXPECT_GT(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_EQ(enabled(window, u"RzComboBox6"_s), interim);
        EXPECT_EQ(enabled(window, u"RzComboBox7"_s), interim);
        EXPECT_TRUE(enabled(window, u"RzComboBox5"_s));
    }
    window->leave();
}

// The fields are checked in their order; a refused forming writes neither the settings nor
// the work tables.
TEST_F(V_szv4Test, FormingAsksForWhatIsMissing)
{
    struct Case {
        std::function<void(TfV_szv4*)> fill;
        QString message;
        QString focus;
    };
    // The returned function runs later, in the loop, when the temporary string passed as the list
    // name is gone; hence the capture by value. It sets the year first, because a missing year is
    // reported before a missing kind or correction, and switches to interim because only then are
    // the two lists required.
    const auto interimWithout = [](const QString& list) {
        return [list](TfV_szv4* w) {
            UiHarness::setText(w, u"RzComboBox3"_s, u"2008"_s);
            UiHarness::setText(w, u"RzComboBox5"_s, u"МЕЖРАСЧЕТНЫЕ"_s);
            UiHarness::setText(w, list, QString());
        };
    };
    // The order of checks shows in the first two cases. The first empties the date while the year
    // is empty as well, and only the date is reported. The second changes nothing, since a freshly
    // opened window has a date but no year.
    const Case cases[] = {
        {[](TfV_szv4* w) { UiHarness::setText(w, u"DBDateTimeEditEh1"_s, QString()); },
         u"Дата формирования пачек\rдолжна быть указана."_s, u"DBDateTimeEditEh1"_s},
        {[](TfV_szv4*) {}, u"Расчетный период\rдолжен быть указан."_s, u"RzComboBox3"_s},
        {interimWithout(u"RzComboBox6"_s), u"Тип сведений\rдолжен быть указан."_s, u"RzComboBox6"_s},
        {interimWithout(u"RzComboBox7"_s), u"Вид корректировки\rдолжен быть указан."_s, u"RzComboBox7"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A new window for each case brings the defaults back, so a field emptied by one case does
        // not disturb the next.
        TfV_szv4* window = open();
        c.fill(window);
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        // Exactly one message: the checks stop at the first missing field, and the focus goes to
        // that field.
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.focus));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_TRUE(rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
        // One "(none)" for each key, the mark of a setting that was not written. The cases share
        // one base, so a setting saved by an earlier refusal would fail the later cases too.
        EXPECT_EQ(settings(kSzv4Settings, kSzv4SettingKeys), QStringList(kSzv4SettingKeys.size(), u"(none)"_s));
        window->leave();
        UiHarness::settle();
    }
}

TEST_F(V_szv4Test, FormsTheFullPacketsAndKeepsTheSettings)
{
    TfV_szv4* window = openFormed();
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"За 2008 год имеются корректирующие и отменяющие формы (2):\r"
                           u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА, КОРР\rЯКОВЛЕВА АННА ИГОРЕВНА, ОТМН\r"
                           u"Полные пачки содержат исходные формы без этих исправлений.\rВыгрузить?"_s}));
    EXPECT_EQ(packets(window), kFullPackets);
    // The first column is the tick box and is left out; the other twelve show packet 7 with its
    // two documents and their sums.
    EXPECT_EQ(UiHarness::gridRow(*UiHarness::grid(window, u"DBGridEh1"_s), 0).mid(1),
              QStringList({u"7"_s, u"2"_s, u"СЗВ-4-1"_s, u"ИСХД"_s, QString(), u"НР"_s, QString(), QString(),
                           u"0.00"_s, u"12445.92"_s, u"3733.78"_s, u"0.00"_s}));
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();
    // The kind is saved as its code "ИСХД", not as the list's text "ИСХОДНЫЕ", and is saved even
    // though its list is locked for full packets.
    EXPECT_EQ(settings(kSzv4Settings, kSzv4SettingKeys), QStringList({u"ПОЛНЫМ СПИСКОМ"_s, u"7"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"2"_s, u"0"_s,
                                       u"10.02.2009"_s, u"2008"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"ПОЛНЫЕ"_s, u"ИСХД"_s,
                                       u"НЕТ"_s}));
    window->leave();
}

// Every column of the packet grid is in view or scrolled into it, the grid within its window.
TEST_F(V_szv4Test, PacketGridReachesEveryColumn)
{
    TfV_szv4* window = openFormed();
    EXPECT_EQ(unreachablePacketColumns(window), QStringList());
    // The count keeps the check above from passing on a grid with no columns, which would have
    // nothing unreachable either.
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->horizontalHeader()->count(), 13);
    window->leave();
}

// The interim packets take the forms of the kind and correction chosen, and the settings name
// them by code, "НЕТ" for no correction.
TEST_F(V_szv4Test, FormsTheInterimPacketsOfTheKindAndCorrectionChosen)
{
    struct Case {
        QString kind;
        QString correction;
        QString packet;
        QString tipSved;
        QString vidKor;
    };
    const Case cases[] = {
        {u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"НЕТ"_s, u"7 СЗВ-4-1 ИВАНОВ"_s, u"ПЕНС"_s, u"НЕТ"_s},
        {u"ИСХОДНЫЕ"_s, u"ОТМЕНЯЮЩАЯ"_s, u"7 СЗВ-4-1 ЯКОВЛЕВА"_s, u"ИСХД"_s, u"ОТМН"_s},
        {u"ИСХОДНЫЕ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"7 СЗВ-4-2 ПЕТРОВА"_s, u"ИСХД"_s, u"КОРР"_s},
    };
    // One window serves all cases. Each forming replaces the packets of the one before and starts
    // at 7 again, because nothing is written and the counter stays at 6.
    TfV_szv4* window = open();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
    UiHarness::setText(window, u"RzComboBox5"_s, u"МЕЖРАСЧЕТНЫЕ"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.correction).toStdString());
        UiHarness::setText(window, u"RzComboBox6"_s, c.kind);
        UiHarness::setText(window, u"RzComboBox7"_s, c.correction);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(packets(window), QStringList{c.packet});
        const QStringList kept = settings(kSzv4Settings, kSzv4SettingKeys);
        // Compares the settings from Tip_pach to the end of the key list, so these three keys must
        // stay last and in this order.
        EXPECT_EQ(kept.mid(kSzv4SettingKeys.indexOf(u"Tip_pach"_s)),
                  QStringList({u"МЕЖРАСЧЕТНЫЕ"_s, c.tipSved, c.vidKor}));
    }
    window->leave();
}

// The files are named by the year formed and its counter moves, whatever year the list shows
// when they are written; the files are those the fund's checker takes.
TEST_F(V_szv4Test, WritesThePacketsUnderTheYearFormed)
{
    for (const QString& shown : {u"2008"_s, u"2009"_s}) {
        SCOPED_TRACE(shown.toStdString());
        // The first pass leaves the counter at 13; without this reset the second would number its
        // packets from 14 and match no golden file.
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
        TfV_szv4* window = openFormed();
        // Changed after forming and before writing: in the second pass the list shows 2009 while
        // the packets belong to 2008.
        UiHarness::setText(window, u"RzComboBox3"_s, shown);
        // A folder for each pass, so files of the first cannot stand in for files the second
        // failed to write.
        const QString out = folder(u"out"_s + shown);
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
        const QDir golden(fixture(u"export1996/szv4/full"_s));
        // The names must agree first; a missing or surplus file ends the test here, before
        // contents are compared.
        ASSERT_EQ(QDir(out).entryList(QDir::Files), golden.entryList(QDir::Files));
        for (const QString& name : golden.entryList(QDir::Files))
            EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name))) << name.toStdString();
        // Seven packets written, 7 to 13, so the counter moves from 6 to 13. The year merely shown
        // gets no counter.
        EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2008"_s, {}), u"13"_s);
        EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2009"_s, u"(none)"_s), u"(none)"_s);
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 7) << "the packets stay for another write";
        window->leave();
        UiHarness::settle();
    }
}

// The date goes into every packet: one emptied since the forming stops the write.
TEST_F(V_szv4Test, WritingAsksForTheDateEmptiedSinceTheForming)
{
    TfV_szv4* window = openFormed();
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, QString());
    // Drops the question asked while forming, so that only the refusal is compared below.
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Дата формирования пачек\rдолжна быть указана."_s}));
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"DBDateTimeEditEh1"_s));
    // The refusal comes before any dialog is opened, and the counter stays at 6, so the same
    // numbers remain free for a later write.
    EXPECT_TRUE(ui.dialogs().titles().isEmpty());
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2008"_s, {}), u"6"_s);
    window->leave();
}

// The check and the view find the written file of the packet under the cursor by the year
// formed, also when the year list shows another since.
TEST_F(V_szv4Test, ChecksAndViewsTheWrittenFileOfTheCurrentPacket)
{
    const QString checker = folder(u"CheckXML"_s);
    installFakeChecker(base.programIni(), checker);
    TfV_szv4* window = openFormed();

    // Nothing written yet.
    expectNotWrittenYet(window, ui);

    const QString out = folder(u"out"_s);
    writeAll(window, out);
    const QString seventh = QDir(out).filePath(kSeventhFile);
    ASSERT_TRUE(QFile::exists(seventh));
    // From here the list disagrees with the year in the file name. A lookup by the list would
    // search for a 2009 name and find nothing.
    UiHarness::setText(window, u"RzComboBox3"_s, u"2009"_s);

    expectViewedAndChecked(window, ui, seventh, checker);
    EXPECT_FALSE(enabled(window, u"RzComboBox6"_s)) << "full packets keep the kind locked after the check";
    window->leave();
}

// Only the persons of the departments accepted in the panel are formed.
TEST_F(V_szv4Test, DepartmentsChooseThePersons)
{
    // All four departments start unticked, so the choice below comes from the panel alone.
    for (const auto& [kod, name] : {std::pair{3, u"ЦЕХ"_s}, {5, u"СКЛАД"_s}, {7, u"ОХРАНА"_s}, {9, u"ОФИС"_s}})
        rows.tables().append(u"otdel.dbf"_s, {{u"kod"_s, kod}, {u"name"_s, name}, {u"check"_s, false}});
    TfV_szv4* window = open();

    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_FALSE(enabled(window, u"RzBitBtn2"_s)) << "the panel locks the window";
    // Ticks every department; unticking the second and third rows then leaves 3 and 9.
    UiHarness::click(window, u"RzBitBtn5"_s);
    DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh3"_s)->datasetModel();
    for (const int row : {1, 2}) // СКЛАД, ОХРАНА
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_TRUE(UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s)->isChecked());
    EXPECT_FALSE(enabled(window, u"RzComboBox6"_s)) << "full packets keep the kind locked after the panel";

    // Of the full list the persons of departments 3 and 9 remain. Numbers are given after the
    // choice and without gaps: what would be packets 7, 9, 10 and 12 become 7, 8, 9 and 10.
    UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    clickAndAccept(window, u"RzBitBtn2"_s); // the question about the year's corrections
    // Иванов, Андреев, Кузнецов (3); Сидоров, Ёлкина (9).
    EXPECT_EQ(packets(window), QStringList({u"7 СЗВ-4-1 ЁЛКИНА,ИВАНОВ"_s, u"8 СЗВ-4-1 СИДОРОВ"_s,
                                            u"9 СЗВ-4-1 КУЗНЕЦОВ"_s, u"10 СЗВ-4-2 АНДРЕЕВ"_s}));
    // The choice of departments is saved with the other settings, as "1" for a ticked box.
    EXPECT_EQ(base.databaseIni().readString(kSzv4Settings, u"Check_otdel"_s, {}), u"1"_s);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szv4_test
