#include "Szv4Fixture.h"
#include "ExportFixture.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
#include "export1996/Szv13FormSet.h"
#include "export1996/Szv13Print.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestSupport.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "foundation/boxes/Boxes.h"

#include <QDir>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv13_print_test {
namespace {

using testing::UiHarness;

// The SZV-1 and SZV-3 export windows over the example forms, formed and printed with the
// program's templates; each preview is kept as its page texts. Today is the formation date of
// the golden packets.
class V_szv13PrintTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        setTodayForTests(QDate(2002, 1, 20));
        keepPreviews({u"nakop"_s, u"str_upl"_s, u"nak_upl"_s});
    }
    // The SZV-3 forms of the first quarter of 2001, two a packet from packet 7 on, formed;
    // `amend` changes the stored forms before.
    WorkingWindow* openSzv3Formed(const std::function<void()>& amend = {})
    {
        writeExampleSzv3Forms(szv3Rows);
        if (amend)
            amend();
        EXPECT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2001"_s, u"6"_s));
        WorkingWindow* window = ui.open<TfV_szv3>();
        UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    void print(QWidget* window, std::initializer_list<int> answers)
    {
        shown.clear();
        ui.boxes().forgetShown();
        for (const int answer : answers)
            ui.boxes().push(answer);
        UiHarness::click(window, u"RzBitBtn8"_s);
    }

    Szv4Rows szv1Rows{base.databasePath(), u"szv1"_s};
    Szv4Rows szv3Rows{base.databasePath(), u"szv3"_s};
};

// The page holding the text, or none.
QString pageWith(const QStringList& pages, const QString& text)
{
    const auto page = std::find_if(pages.cbegin(), pages.cend(), [&](const QString& p) { return p.contains(text); });
    return page == pages.cend() ? QString() : *page;
}

const QString kPersonList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ СВЕДЕНИЯ"_s;
const QString kPreferentialList = u"(ЛЬГОТНЫЙ СТАЖ), ПО ОТДЕЛАМ"_s;
const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;
const QString kCyrillicX = u"Х"_s;

// Packets 7 to 14 of the SZV-3 example, a main period with preferential work added to Ёлкина's
// form: each preview holds the packet's forms, its list, its label and its inventory, and the
// preferential list only packet 8, hers.
TEST_F(V_szv13PrintTest, Szv3PrintsFormsListsLabelAndInventoryOfEachPacket)
{
    szv3Rows.mainPeriod(302, 3021, 1, QDate(2001, 1, 1), QDate(2001, 3, 31), {{u"us_tr"_s, u"27-5"_s}});
    WorkingWindow* window = openSzv3Formed();
    print(window, {box::all});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
    ASSERT_EQ(shown.size(), 8);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QStringList& pages = shown[i];
        SCOPED_TRACE(i);
        for (const QString& part : {kPersonList, kLabel, kInventory})
            EXPECT_EQ(pagesWith(pages, part), 1) << part.toStdString();
        EXPECT_EQ(pagesWith(pages, kPreferentialList), i == 1 ? 1 : 0);
        EXPECT_TRUE(lines(pages).contains(u"Номер пачки %1"_s.arg(7 + i)));
        EXPECT_TRUE(lines(pages).contains(u"Отчетный период 2001 год 1 квартал"_s));
        EXPECT_TRUE(lines(pages).contains(u"СЗВ-4-1 СЗВ-4-2 СЗВ-1 "_s + kCyrillicX + u" СЗВ-3"_s))
            << "the Cyrillic letter in the SZV-3 box";
        EXPECT_TRUE(lines(pages).contains(u"Отчетный период (кварталы): X I X II X III IV"_s));
        EXPECT_TRUE(lines(pages).contains(u"Дата составления 20.01.2002"_s));
    }

    // Packet 8: Ёлкина's and Иванов's forms in the window's order with their own periods.
    const QStringList& second = shown[1];
    ASSERT_EQ(pagesWith(second, u"Форма СЗВ-3"_s), 2);
    EXPECT_TRUE(second[0].contains(u"ЁЛКИНА"_s) && second[0].contains(u"27-5"_s));
    EXPECT_FALSE(second[0].contains(u"ИНЖЕНЕР"_s));
    EXPECT_TRUE(second[1].contains(u"ИВАНОВ"_s) && second[1].contains(u"Профессия, должность: ИНЖЕНЕР"_s));
    EXPECT_TRUE(second[1].contains(u"ИНН 5260000001 КПП 526001001"_s));
    EXPECT_FALSE(second[1].contains(u"27-5"_s));
    const QString list = pageWith(second, kPersonList);
    EXPECT_LT(list.indexOf(u"ЁЛКИНА"_s), list.indexOf(u"ИВАНОВ"_s));
    EXPECT_TRUE(pageWith(second, kPreferentialList).contains(u"01.01.2001 31.03.2001   27-5"_s));
    EXPECT_TRUE(lines(second).contains(u"Тип сведений: X исходные корректирующие отменяющие"_s));
    EXPECT_TRUE(lines(second).contains(u"Индивидуальные сведения СЗВ-3 2 980.00"_s));

    // The kind of information of the pension and correcting packets on their labels.
    EXPECT_TRUE(lines(shown[5]).contains(u"X для установления трудовой пенсии"_s));
    EXPECT_TRUE(lines(shown[6]).contains(u"Тип сведений: исходные X корректирующие отменяющие"_s));
    EXPECT_TRUE(lines(shown[7]).contains(u"Тип сведений: исходные корректирующие X отменяющие"_s));
    window->leave();
}

// Each SZV-3 form prints its own fill date beside the packet's date of presentation.
TEST_F(V_szv13PrintTest, Szv3FormsPrintTheirOwnFillDateBesideThePacketDate)
{
    WorkingWindow* window = openSzv3Formed([this] {
        szv3Rows.setFormValue(302, u"d_zapol"_s, QDate(2002, 1, 10));
        szv3Rows.setFormValue(301, u"d_zapol"_s, QDate(2002, 1, 15));
    });
    print(window, {box::all});
    ASSERT_EQ(shown.size(), 8);
    const QStringList& second = shown[1];
    ASSERT_EQ(pagesWith(second, u"Форма СЗВ-3"_s), 2);
    EXPECT_TRUE(lines({second[0]}).contains(u"Дата заполнения 10.01.2002 Дата представления 20.01.2002"_s))
        << second[0].toStdString();
    EXPECT_TRUE(lines({second[1]}).contains(u"Дата заполнения 15.01.2002 Дата представления 20.01.2002"_s));
    for (const QStringList& pages : shown)
        EXPECT_FALSE(pages.join(u'\n').contains(u"30.12.1899"_s));
    window->leave();
}

// The SZV-1 packets of 1999, quarter 0: the SZV-1 form, the label's SZV-1 box and all four
// quarters on the inventory; no main period has preferential work, so no preferential list.
TEST_F(V_szv13PrintTest, Szv1PrintsItsFormsLabelAndInventory)
{
    writeExampleSzv1Forms(szv1Rows);
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"6"_s));
    WorkingWindow* window = ui.open<TfV_szv1>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    print(window, {box::current});
    ASSERT_EQ(shown.size(), 1);
    const QStringList& pages = shown[0];
    EXPECT_TRUE(lines(pages).contains(u"Номер пачки 7"_s));
    EXPECT_EQ(pagesWith(pages, u"ПЕТРОВА"_s), 2) << "her form and the person list";
    EXPECT_EQ(pagesWith(pages, kPreferentialList), 0);
    EXPECT_TRUE(lines(pages).contains(u"Отчетный период 1999 год 0 квартал"_s));
    EXPECT_TRUE(lines(pages).contains(u"СЗВ-4-1 СЗВ-4-2 "_s + kCyrillicX + u" СЗВ-1 СЗВ-3"_s));
    EXPECT_TRUE(pageWith(pages, kInventory).contains(u"СЗВ-1)"_s));
    EXPECT_TRUE(lines(pages).contains(u"Отчетный период (кварталы): X I X II X III X IV"_s));
    window->leave();
}

// The quarter boxes of the SZV-1 and SZV-3 inventories for every period code.
TEST_F(V_szv13PrintTest, InventoriesMarkTheQuartersOfThePeriodCode)
{
    const QString marks[] = {u"X I X II X III X IV"_s, u"X I X II X III IV"_s, u"X I X II III IV"_s,
                             u"I X II X III IV"_s,     u"I II X III X IV"_s,    u"X I II III IV"_s,
                             u"I X II III IV"_s,       u"I II X III IV"_s,      u"I II III X IV"_s,
                             u"I X II X III X IV"_s};
    // No forms: the inventories print from the packet row alone.
    const Szv13FormSet none;
    Szv13PrintSource source(none, base.databasePath());
    for (const Forms1996 forms : {Forms1996::Szv1, Forms1996::Szv3}) {
        PacketPrint1996 print(szv13PrintKind(forms), source,
                              {.yearText = u"2001"_s, .quarterText = u"1"_s, .packetDate = u"20.01.2002"_s,
                               .reportFolder = base.reportPath()},
                              base.programIni(), base.databaseIni());
        for (int code = 0; code <= 9; ++code) {
            SCOPED_TRACE(code);
            PacketRow packet;
            packet.pachka = 7;
            packet.pkvartal = code;
            Report report;
            print.prepare(packet, report);
            EXPECT_TRUE(lines(report.pageTexts()).contains(u"Отчетный период (кварталы): "_s + marks[code]));
        }
    }
}

// A print between forming and writing leaves the packet files as they are without it.
TEST_F(V_szv13PrintTest, LeavesThePacketFilesAsTheyAre)
{
    WorkingWindow* window = openSzv3Formed();
    print(window, {box::all});
    ASSERT_EQ(shown.size(), 8);
    const QString out = folder(u"szv3"_s);
    writeAll(window, out);
    expectGoldenFiles(out, u"export1996/szv3"_s, 8);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szv13_print_test
