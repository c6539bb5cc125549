/*
 * Drives the SPV-1 export window through its controls against a temporary base and checks forming,
 * writing and printing of packets. The fixture fills the tables and the packet counter before a
 * window opens; each test then sets year, half-year, packet size and kind, and presses the button
 * that forms the packets. Writing and printing work on the packets formed last, so that step has
 * to come first. Answers to message boxes and folder dialogs are queued before the click that asks
 * for them, and the texts shown are compared afterwards.
 */
#include "Szv6Fixture.h"

#include "export2010/V_spv.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::v_spv_test {
namespace {

using testing::UiHarness;

// The SPV-1 export window over a base with the example employer, persons and SPV-1 forms,
// driven as a user.
class V_spvTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        writeEmployer(base.databaseIni());
        // The last packet number used in 2010 is 4, so numbering in these tests starts at 5.
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2010"_s, u"4"_s));
        writeExamplePersons(persons);
        writeExampleSpvForms(forms);
        setTodayForTests(QDate(2011, 4, 15));
    }

    // The fixed date is set outside the fixture object and would otherwise carry over into later
    // tests.
    void TearDown() override { setTodayForTests({}); }

    static QStringList items(const TfV_spv* window, const QString& name)
    {
        QStringList texts;
        const auto* combo = UiHarness::control<QComboBox>(window, name);
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    // Cells of one grid column, top to bottom. A row too short for the column gives an empty text,
    // so a wrong index fails the comparison rather than crashing.
    static QStringList packetColumn(const TfV_spv* window, int column)
    {
        QStringList cells;
        for (const QStringList& row : UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh1"_s)))
            cells << row.value(column);
        return cells;
    }

    // Both writers share one base and differ in the stem alone: persons go to the same tables
    // under either, while forms and their periods need "spv" to land in the SPV-1 tables.
    Szv6Rows persons{base.databasePath()};
    Szv6Rows forms{base.databasePath(), u"spv"_s};
};

// The window has no inventory button and no "ВСЕ" kind: forming waits for one kind, then
// makes the packets of that kind only, which are written as the golden files are.
TEST_F(V_spvTest, FormsOneKindAndWritesItsPackets)
{
    auto* window = ui.open<TfV_spv>();
    EXPECT_EQ(window->windowTitle(), u"Выгрузка индивидуальных сведений СПВ-1"_s);
    EXPECT_EQ(window->findChild<QWidget*>(u"RzBitBtn9"_s), nullptr);
    EXPECT_EQ(items(window, u"RzComboBox6"_s), QStringList({u"ИСХОДНЫЕ"_s, u"КОРРЕКТИРУЮЩИЕ"_s, u"ОТМЕНЯЮЩИЕ"_s}));
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox6"_s), QString());
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"5"_s);

    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Тип сведений\rдолжен быть указан."_s}));
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"RzComboBox6"_s));
    EXPECT_TRUE(packetColumn(window, 1).isEmpty());

    UiHarness::setText(window, u"RzComboBox6"_s, u"ОТМЕНЯЮЩИЕ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Only form 209 is a cancelling one for this half-year, hence a single packet.
    EXPECT_EQ(packetColumn(window, 1), QStringList({u"5"_s}));
    EXPECT_EQ(packetColumn(window, 3), QStringList({u"СПВ-1"_s}));
    EXPECT_EQ(packetColumn(window, 4), QStringList({u"ОТМН"_s}));

    UiHarness::setText(window, u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Numbering starts at 5 again because the earlier packet was formed but not written. Six
    // initial forms qualify (201 to 206); 203 and 201 share packet 5 and the other four stand
    // alone, which gives 5 to 9.
    EXPECT_EQ(packetColumn(window, 1), QStringList({u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}));
    EXPECT_TRUE(UiHarness::control(window, u"RzBitBtn7"_s)->isEnabled());

    const QString out = QDir(ui.programDir()).filePath(u"out"_s);
    QDir().mkpath(out);
    ui.boxes().forgetShown();
    // Boxes are answered in queue order: first which packets to write, then the end message.
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
    const QDir golden(fixture(u"export2010/spv"_s));
    // The expected files are the first five golden names in sorted order, so a new golden file
    // sorting before them would break this test.
    const QStringList initial = golden.entryList(QDir::Files, QDir::Name).mid(0, 5);
    ASSERT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), initial);
    for (const QString& name : initial) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name)));
    }
    // Writing five packets moves the counter from 4 to 9.
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2010"_s, {}), u"9"_s);
    window->leave();
}

// A second initial form of ПЕТРОВА would share her packet (6) with the first: the forming is
// refused and leaves no packets to write.
TEST_F(V_spvTest, APersonTwiceInAPacketRefusesTheForming)
{
    // Same person, period, category and type of service as form 202, so with two documents to a
    // packet both fall into packet 6.
    forms.form(212, 11, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1, {{u"strah"_s, 100.0}, {u"str_upl"_s, 100.0}});
    auto* window = ui.open<TfV_spv>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"
                           u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА 123-456-789 64, СПВ-1 ИСХД за 2 полугодие 2010\r"
                           u"Выгрузка невозможна!"_s}));
    EXPECT_TRUE(packetColumn(window, 1).isEmpty());
    EXPECT_FALSE(UiHarness::control(window, u"RzBitBtn7"_s)->isEnabled());
    ui.boxes().forgetShown();
    // The handler is called directly because a disabled button ignores clicks; it must return
    // without showing a box.
    window->RzBitBtn7Click();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2010"_s, {}), u"4"_s);
    window->leave();
}

// Every SPV-1 packet prints its forms, the lists, its label and ADV-6-3, whatever its kind.
TEST_F(V_spvTest, PrintsEveryPacketWithItsAdv63)
{
    ASSERT_TRUE(copyFolder(QDir(programDir()).filePath(u"report"_s), base.reportPath()));
    auto* window = ui.open<TfV_spv>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_EQ(packetColumn(window, 1).size(), 5);

    QStringList shown;
    setPreviewInterceptor([&](const Report& report) {
        EXPECT_EQ(report.unknownNames(), QStringList());
        shown << report.pageTexts().join(u'\n');
    });
    // The interceptor holds a reference to the local list, so it must be removed even when an
    // assertion leaves the test early.
    const auto noInterceptor = qScopeGuard([] { setPreviewInterceptor({}); });
    ui.boxes().push(box::all);
    UiHarness::click(window, u"RzBitBtn8"_s);
    // One report per packet; stopping here on a wrong count also protects the indexing below.
    ASSERT_EQ(shown.size(), 5);
    for (const QString& text : std::as_const(shown)) {
        for (const QString& part : {u"СПВ-1"_s, u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ"_s, u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s,
                                    u"2 полугодие 2010"_s, u"Форма АДВ-6-3"_s})
            EXPECT_TRUE(text.contains(part)) << part.toStdString();
    }
    // The first report is packet 5, which holds form 201 of ИВАНОВ, the only example form given
    // preferential service rows.
    EXPECT_TRUE(shown[0].contains(u"ИВАНОВ"_s));
    EXPECT_TRUE(shown[0].contains(u"ЛЬГОТНЫЙ СТАЖ"_s));
    window->leave();
}

} // namespace
} // namespace vorn::test::v_spv_test
