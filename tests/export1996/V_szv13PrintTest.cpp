/*
 * Drives the SZV-1 and SZV-3 export windows through forming and printing, then checks the text of
 * the previews page by page. A test stores forms in the base's tables, sets the year's packet
 * counter, opens a window, forms the packets and calls print(), after which `shown` holds one list
 * of page texts per printed packet. The order matters: rows and counter have to be in place before
 * the forming, and the answer to the packet question has to be queued before the print button is
 * clicked. The inventory test goes without a window and feeds packet rows straight to the print
 * class, and the last test writes the packets after a print and compares them with the golden
 * files.
 */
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
#include "tests/support/SignedFormPages.h"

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
        // The date has to be fixed before a window opens, because the window takes today as its
        // packet date. The expected "Дата составления" and "Дата представления" lines rely on it.
        setTodayForTests(QDate(2002, 1, 20));
        keepPreviews({u"nakop"_s, u"str_upl"_s, u"nak_upl"_s});
    }
    // The SZV-3 forms of the first quarter of 2001, two a packet from packet 7 on, formed;
    // `amend` changes the stored forms before.
    WorkingWindow* openSzv3Formed(const std::function<void()>& amend = {})
    {
        writeExampleSzv3Forms(szv3Rows);
        // Runs after the example rows exist, so it can override their fields, and before the click
        // on RzBitBtn2, so the forming already sees the changes.
        if (amend)
            amend();
        // The counter holds the last number used, so 6 makes the window offer 7 as the start
        // number. EXPECT is used because the ASSERT macros return without a value and don't
        // compile in a function that returns a pointer.
        EXPECT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2001"_s, u"6"_s));
        WorkingWindow* window = ui.open<TfV_szv3>();
        // RzSpinEdit3 is the quarter and RzSpinEdit2 the number of documents a packet. The year
        // needs no setting here: the SZV-3 window opens with 2001 chosen when the example forms
        // are stored.
        UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // Prints the packets formed in the window. The answers go to the message boxes in the order
    // given: box::all prints every packet, box::current the one under the cursor.
    void print(QWidget* window, std::initializer_list<int> answers)
    {
        // Previews and box texts of earlier steps are dropped, so the assertions that follow see
        // this print alone.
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
    // The first match wins. With no match the result is an empty string, so a later contains()
    // check on it fails instead of reading past the end of the list.
    const auto page = std::find_if(pages.cbegin(), pages.cend(), [&](const QString& p) { return p.contains(text); });
    return page == pages.cend() ? QString() : *page;
}

// These captions tell the kinds of pages in a preview apart; the tests count or pick pages by
// them.
const QString kPersonList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ СВЕДЕНИЯ"_s;
const QString kPreferentialList = u"(ЛЬГОТНЫЙ СТАЖ), ПО ОТДЕЛАМ"_s;
const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;
// Looks like the Latin X of the other marks but is a different character, so an expected line
// typed with the Latin letter would not match the box of the form type.
const QString kCyrillicX = u"Х"_s;

// Packets 7 to 14 of the SZV-3 example, a main period with preferential work added to Ёлкина's
// form: each preview holds the packet's forms, its list, its label and its inventory, and the
// preferential list only packet 8, hers.
TEST_F(V_szv13PrintTest, Szv3PrintsFormsListsLabelAndInventoryOfEachPacket)
{
    // Form 302 is Ёлкина's. The condition 27-5 on this period is what brings the preferential list
    // into packet 8, and it is looked for again on her form and in that list.
    szv3Rows.mainPeriod(302, 3021, 1, QDate(2001, 1, 1), QDate(2001, 3, 31), {{u"us_tr"_s, u"27-5"_s}});
    WorkingWindow* window = openSzv3Formed();
    print(window, {box::all});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
    // One preview per packet. The counter of 6 makes packet 7 the first, so shown[i] belongs to
    // packet 7 + i; the loop and the indexes below depend on this size.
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
    // The forms are expected on the first two pages, ahead of the list, label and inventory. Two
    // matching pages also guarantee that second[0] and second[1] exist.
    ASSERT_EQ(pagesWith(second, u"Форма СЗВ-3"_s), 2);
    EXPECT_TRUE(second[0].contains(u"ЁЛКИНА"_s) && second[0].contains(u"27-5"_s));
    // Together with the check for 27-5 on the other form, this shows that period details of one
    // person don't spill over to the next form of the packet.
    EXPECT_FALSE(second[0].contains(u"ИНЖЕНЕР"_s));
    EXPECT_TRUE(second[1].contains(u"ИВАНОВ"_s) && second[1].contains(u"Профессия, должность: ИНЖЕНЕР"_s));
    EXPECT_TRUE(second[1].contains(u"ИНН 5260000001 КПП 526001001"_s));
    EXPECT_FALSE(second[1].contains(u"27-5"_s));
    const QString list = pageWith(second, kPersonList);
    EXPECT_LT(list.indexOf(u"ЁЛКИНА"_s), list.indexOf(u"ИВАНОВ"_s));
    EXPECT_TRUE(pageWith(second, kPreferentialList).contains(u"01.01.2001 31.03.2001   27-5"_s));
    EXPECT_TRUE(lines(second).contains(u"Тип сведений: X исходные корректирующие отменяющие"_s));
    // Two documents and a total of 980.00, the same count and sum that the window's grid shows for
    // packet 8.
    EXPECT_TRUE(lines(second).contains(u"Индивидуальные сведения СЗВ-3 2 980.00"_s));

    // The kind of information of the pension and correcting packets on their labels.
    EXPECT_TRUE(lines(shown[5]).contains(u"X для установления трудовой пенсии"_s));
    // Indexes 5, 6 and 7 are packets 12, 13 and 14: the pension, the correcting and the cancelling
    // one.
    EXPECT_TRUE(lines(shown[6]).contains(u"Тип сведений: исходные X корректирующие отменяющие"_s));
    EXPECT_TRUE(lines(shown[7]).contains(u"Тип сведений: исходные корректирующие X отменяющие"_s));
    window->leave();
}

// Each SZV-3 form prints its own fill date beside the packet's date of presentation.
TEST_F(V_szv13PrintTest, Szv3FormsPrintTheirOwnFillDateBesideThePacketDate)
{
    WorkingWindow* window = openSzv3Formed([this] {
        // Form 302 is Ёлкина's and 301 Иванов's. Sorted by name she comes first, so 10.01.2002 is
        // expected on the first page and 15.01.2002 on the second.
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
    // 30.12.1899 is day zero of OLE-style date numbers, the text an unset date would give if it
    // were formatted as the number 0.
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
    // The SZV-1 window opens with no year chosen, so the year is set here; choosing it also moves
    // the start number to 7. The quarter stays at its default of 0.
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // The forming makes two packets, but only the current one is printed, hence a single preview,
    // that of packet 7 with Петрова's form.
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

// Two SZV-1 forms of distinct values in one packet (a packet holds one category): each prints
// on a page of its own every value it holds, with its own fill date beside the packet's date
// and the signers.
TEST_F(V_szv13PrintTest, Szv1FormsPrintEveryValueOnAPageOfTheirOwn)
{
    // Only the persons are written, without the example forms, so the packet holds just the two
    // forms stored below.
    writeExamplePersons(szv1Rows.tables());
    for (const auto& [key, value] : {std::pair{u"Ruk1_dol"_s, u"ДИРЕКТОР"_s}, {u"Ruk1_fio"_s, u"СТЕПАНОВ С.С."_s},
                                     {u"Ruk1_2_dol"_s, u"ГЛАВБУХ"_s}, {u"Ruk1_2_fio"_s, u"ОРЛОВА О.О."_s}})
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"6"_s));
    Row months;
    for (int m = 1; m <= 12; ++m) {
        // Each month gets amounts of its own, so a value printed in the wrong row shows up: March
        // has 3000.03 and 30.05, December 12000.12 and 120.05. Over twelve months they add up to
        // the 78000.78 and 780.60 of the form, and the difference is its income of 77220.18.
        months << Value{u"sum_%1"_s.arg(m, 2, 10, QChar(u'0')), m * 1000 + m / 100.0}
               << Value{u"netr_%1"_s.arg(m, 2, 10, QChar(u'0')), m * 10 + 0.05};
    }
    szv1Rows.earlyForm(101, 10, 1999, 2, u"НР"_s, u"ИСХД"_s, 1,
                       months + Row{{u"sum"_s, 78000.78}, {u"netr"_s, 780.6}, {u"dohod"_s, 77220.18},
                                    {u"strah"_s, 21621.65}, {u"strah2"_s, 772.2}, {u"money"_s, u"РУБЛЬ"_s},
                                    {u"num_dog"_s, u"Д-17"_s}, {u"d_dog"_s, QDate(1999, 2, 3)},
                                    {u"vid_vipl"_s, u"ПРЕМИЯ"_s}, {u"d_zapol"_s, QDate(2000, 1, 11)}});
    // Shares quarter, category and kind with form 101, which puts both into one packet. Most
    // amounts are left unset, and the March row is expected to show the missing one as 0.00.
    szv1Rows.earlyForm(102, 11, 1999, 2, u"НР"_s, u"ИСХД"_s, 1,
                       {{u"sum_03"_s, 4321.09}, {u"sum"_s, 4321.09}, {u"strah"_s, 123.45}, {u"strah2"_s, 6.78},
                        {u"d_zapol"_s, QDate(2000, 1, 12)}});
    szv1Rows.mainPeriod(101, 1011, 1, QDate(1999, 1, 4), QDate(1999, 4, 30),
                        {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.4}, {u"us_tr"_s, u"27-2"_s}, {u"kps"_s, u"2290000а-1"_s},
                         {u"dolgn"_s, u"ГОРНЯК"_s}, {u"its_osn"_s, u"СЕЗОН"_s}, {u"par1"_s, 7}, {u"par2"_s, 8},
                         {u"v_let"_s, u"ЛЕТ"_s}, {u"vpar1"_s, 9}, {u"vpar2"_s, 6}, {u"vpar3"_s, 0.75}});
    // Tied to the main period by its id 1011. Its expected line starts with the dates, without the
    // row number that the main period's line has.
    szv1Rows.preferential(101, 1011, 1,
                          {{u"d_beg"_s, QDate(1999, 2, 1)}, {u"d_end"_s, QDate(1999, 2, 26)}, {u"ter_us"_s, u"МКС"_s},
                           {u"koef"_s, 1.2}, {u"its_ds"_s, u"ДЕТИ"_s}});
    szv1Rows.mainPeriod(102, 1021, 1, QDate(1999, 5, 5), QDate(1999, 6, 6));
    WorkingWindow* window = ui.open<TfV_szv1>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    // Has to equal the quarter stored in both forms, since the forming takes the forms of the
    // chosen code and the field starts at 0.
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"2"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    print(window, {box::current});
    ASSERT_EQ(shown.size(), 1);
    // Keeps the form pages apart from the packet's list, label and inventory, which also name the
    // persons.
    QStringList formPages;
    for (const QString& page : shown[0]) {
        if (page.contains(u"Форма СЗВ-1"_s))
            formPages << foldedLines(page).join(u'\n');
    }
    QStringList ivanov = {u"Страховой номер 112-233-445 95"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s,
                          u"Отчетный период: год 1999 квартал 2 Категория плательщика НР Валюта РУБЛЬ"_s,
                          u"Договор гражданско-правового характера: номер Д-17 дата 03.02.1999"_s,
                          u"Вид выплаты ПРЕМИЯ"_s, u"Итого 78000.78 780.60"_s, u"Налогооблагаемый доход 77220.18"_s,
                          u"Начислено страховых взносов: работодателем 21621.65"_s,
                          u"застрахованным лицом 772.20"_s,
                          u"Дата заполнения 11.01.2000 Дата представления 20.01.2002"_s,
                          u"1 04.01.1999 30.04.1999 РКС 1.4 27-2 2290000а-1 ГОРНЯК СЕЗОН 7 8 ЛЕТ 9 6 0.75"_s,
                          u"01.02.1999 26.02.1999 МКС 1.2 ДЕТИ"_s};
    const QString monthNames[] = {u"Январь"_s, u"Февраль"_s, u"Март"_s,     u"Апрель"_s,  u"Май"_s,    u"Июнь"_s,
                                  u"Июль"_s,   u"Август"_s,  u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s};
    for (int m = 1; m <= 12; ++m)
        ivanov << u"%1 %2 %3.05"_s.arg(monthNames[m - 1], QString::number(m * 1000 + m / 100.0, 'f', 2)).arg(m * 10);
    expectSignedFormPages(shown[0], formPages,
                          {ivanov,
                           {u"Страховой номер 123-456-789 64"_s, u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА"_s,
                            u"Март 4321.09 0.00"_s, u"Итого 4321.09 0.00"_s,
                            u"Начислено страховых взносов: работодателем 123.45"_s, u"застрахованным лицом 6.78"_s,
                            u"Дата заполнения 12.01.2000 Дата представления 20.01.2002"_s,
                            u"1 05.05.1999 06.06.1999"_s}},
                          {u"ДИРЕКТОР СТЕПАНОВ С.С. М.П."_s, u"ГЛАВБУХ ОРЛОВА О.О."_s});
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
            // A new report for each code, so a line left from the code before can't satisfy the
            // check.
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
    // The same golden folder that the window test compares after a write with no print before it,
    // so any change the print made to the packets would show as a difference.
    expectGoldenFiles(out, u"export1996/szv3"_s, 8);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szv13_print_test
