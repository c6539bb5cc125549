#include "Szv4Fixture.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szv4.h"
#include "tests/support/TestSupport.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/SignedFormPages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv4_print_test {
namespace {

using testing::UiHarness;

// The SZV-4 export window over the example forms of 2008, formed "ПОЛНЫЕ" from packet 7 on,
// its packets printed with the program's templates; each preview is kept as its page texts.
class V_szv4PrintTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
        writeExampleSzv4Forms(rows);
        rows.tables().append(u"otdel.dbf"_s, {{u"kod"_s, 5}, {u"name"_s, u"ЦЕХ ПЯТЫЙ"_s}});
        setTodayForTests(QDate(2009, 2, 10));
        keepPreviews({u"str_upl"_s, u"nak_upl"_s});
    }
    // "ПОЛНЫЕ" of 2008 formed, the question about the year's corrections accepted.
    TfV_szv4* openFormed(const QString& perPacket)
    {
        TfV_szv4* window = ui.open<TfV_szv4>();
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, perPacket);
        clickAndAccept(window, u"RzBitBtn2"_s);
        return window;
    }

    void print(TfV_szv4* window, std::initializer_list<int> answers)
    {
        shown.clear();
        ui.boxes().forgetShown();
        for (const int answer : answers)
            ui.boxes().push(answer);
        UiHarness::click(window, u"RzBitBtn8"_s);
    }

    Szv4Rows rows{base.databasePath()};
};

const QString kFormSzv41 = u"Форма СЗВ-4-1"_s;
const QString kFormSzv42 = u"Форма СЗВ-4-2"_s;
const QString kPersonList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ СВЕДЕНИЯ"_s;
const QString kPreferentialList = u"(ЛЬГОТНЫЙ СТАЖ), ПО ОТДЕЛАМ"_s;
const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;

// Packets of three: 7 (Ёлкина, Иванов, Петрова) and three more SZV-4-1 packets of one form,
// then the SZV-4-2 packets 11 (Андреев) and 12 (Жуков and Яковлева, one page). A position
// on Петрова's period and dates on a preferential row of Иванов's show on the prints.
TEST_F(V_szv4PrintTest, PrintsFormsListsLabelAndInventoryOfEachPacket)
{
    rows.form(415, 17, 2008, u"НР"_s, u"ИСХД"_s, QString(), 2, 2, {{u"strah"_s, 20.0}, {u"nakop"_s, 6.0}});
    rows.mainPeriod(403, 4031, 1, QDate(2008, 1, 1), QDate(2008, 12, 31),
                    {{u"us_tr"_s, u"27-5"_s}, {u"dolgn"_s, u"ТОКАРЬ"_s}});
    rows.preferential(403, 4031, 1, {{u"d_beg"_s, QDate(2008, 2, 1)}, {u"d_end"_s, QDate(2008, 2, 29)},
                                     {u"us_tr"_s, u"27-6"_s}});
    TfV_szv4* window = openFormed(u"3"_s);
    print(window, {box::all});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
    ASSERT_EQ(shown.size(), 6);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QStringList& pages = shown[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(pagesWith(pages, kPersonList), 1);
        EXPECT_EQ(pagesWith(pages, kLabel), 1);
        EXPECT_EQ(pagesWith(pages, kInventory), 1);
        EXPECT_TRUE(lines(pages).contains(u"Номер пачки %1"_s.arg(7 + i))) << "label and inventory of the packet";
        EXPECT_EQ(pagesWith(pages, kPreferentialList), i == 0 ? 1 : 0)
            << "SZV-4-1 packets with a person of preferential work only: packet 7";
        EXPECT_TRUE(lines(pages).contains(u"Отчетный период 2008 год"_s));
    }

    // Packet 7: a form a page in the window's order, the lists, the label with the count and
    // the inventory with the form pages, the year and the kind marks.
    const QStringList& first = shown[0];
    ASSERT_EQ(pagesWith(first, kFormSzv41), 3);
    const QString forms = first.mid(0, 3).join(u'\n');
    EXPECT_LT(forms.indexOf(u"ЁЛКИНА"_s), forms.indexOf(u"ИВАНОВ"_s));
    EXPECT_LT(forms.indexOf(u"ИВАНОВ"_s), forms.indexOf(u"ПЕТРОВА"_s));
    EXPECT_FALSE(first[0].contains(u".2008"_s)) << "Ёлкина has no period of her own";
    EXPECT_TRUE(first[2].contains(u"Профессия, должность: ТОКАРЬ"_s)) << "[Memory] Szv_dolgn is on by default";
    EXPECT_TRUE(first[2].contains(QRegularExpression(u"\n01\\.02\\.2008 29\\.02\\.2008 +27-6"_s)))
        << "a preferential row with its dates";
    EXPECT_TRUE(first[3].indexOf(u"ЁЛКИНА"_s) < first[3].indexOf(u"ИВАНОВ"_s)
                && first[3].indexOf(u"ИВАНОВ"_s) < first[3].indexOf(u"ПЕТРОВА"_s));
    // The preferential list goes by department first: Петрова's department 5 after Иванов's none.
    const QStringList preferential = lines({first[4]});
    EXPECT_TRUE(preferential.contains(u"Календарный год 2008 Отчетный период (код) 0"_s));
    const auto at = [&](const QString& text) {
        return std::find_if(preferential.cbegin(), preferential.cend(),
                            [&](const QString& line) { return line.contains(text); })
            - preferential.cbegin();
    };
    EXPECT_LT(at(u"ИВАНОВ"_s), at(u"ВОДОЛАЗ"_s));
    EXPECT_LT(at(u"ВОДОЛАЗ"_s), at(u"ПЕТРОВА"_s));
    EXPECT_LT(at(u"ПЕТРОВА"_s), at(u"Отдел: ЦЕХ ПЯТЫЙ"_s));
    EXPECT_LT(at(u"Отдел: ЦЕХ ПЯТЫЙ"_s), at(u"27-5"_s));
    EXPECT_LT(at(u"27-5"_s), at(u"ЁЛКИНА"_s));
    const QStringList label = lines({first[5]});
    EXPECT_TRUE(label.contains(u"Количество документов 3"_s));
    EXPECT_TRUE(label.contains(u"X СЗВ-4-1 СЗВ-4-2 СЗВ-1 СЗВ-3"_s)) << label.join(u'|').toStdString();
    EXPECT_TRUE(label.contains(u"Тип сведений: X исходные корректирующие отменяющие"_s));
    const QStringList inventory = lines({first[6]});
    EXPECT_TRUE(inventory.contains(u"Номер пачки 7 Календарный год 2008"_s));
    EXPECT_TRUE(inventory.contains(u"Тип сведений: X исходные назначение пенсии"_s));
    EXPECT_TRUE(inventory.contains(u"Индивидуальные сведения СЗВ-4 (СЗВ-4-1) 3 3 13680.42 4968.27"_s));
    EXPECT_TRUE(inventory.contains(u"Дата составления 10.02.2009"_s));

    // Packet 12: two SZV-4-2 forms on one page; the label shows pages and count.
    const QStringList& last = shown[5];
    EXPECT_EQ(pagesWith(last, kFormSzv42), 1);
    EXPECT_EQ(pagesWith(last, kFormSzv41), 0);
    EXPECT_TRUE(lines(last).contains(u"Количество документов 1/2"_s));
    EXPECT_TRUE(lines(last).contains(u"СЗВ-4-1 X СЗВ-4-2 СЗВ-1 СЗВ-3"_s));
    EXPECT_TRUE(lines(last).contains(u"Индивидуальные сведения СЗВ-4 (СЗВ-4-2) 2 1 270.00 6.00"_s));
    window->leave();
}

// Each SZV-4-1 form prints its own fill date beside the packet's date of presentation; the
// SZV-4-2 list, which has no date of its own, is filled on the packet's date.
TEST_F(V_szv4PrintTest, FormsPrintTheirOwnFillDateBesideThePacketDate)
{
    rows.setFormValue(402, u"d_zapol"_s, QDate(2009, 1, 15));
    rows.setFormValue(401, u"d_zapol"_s, QDate(2009, 1, 20));
    TfV_szv4* window = openFormed(u"3"_s);
    print(window, {box::all});
    ASSERT_EQ(shown.size(), 6);
    const QStringList& first = shown[0];
    ASSERT_GE(pagesWith(first, kFormSzv41), 2);
    EXPECT_TRUE(lines({first[0]}).contains(u"Дата заполнения 15.01.2009 Дата представления 10.02.2009"_s))
        << first[0].toStdString();
    EXPECT_TRUE(lines({first[1]}).contains(u"Дата заполнения 20.01.2009 Дата представления 10.02.2009"_s));
    const QStringList& list = shown[4];
    EXPECT_EQ(pagesWith(list, kFormSzv42), 1);
    EXPECT_TRUE(lines(list).contains(u"Дата заполнения 10.02.2009"_s)) << lines(list).join(u'|').toStdString();
    EXPECT_TRUE(lines(list).contains(u"(наименование должности) (подпись) (расшифровка подписи)"_s))
        << "the second head's row names no chief accountant";
    for (const QStringList& pages : shown)
        EXPECT_FALSE(pages.join(u'\n').contains(u"30.12.1899"_s));
    EXPECT_TRUE(lines({first[0]}).contains(u"Тип сведений (отметить знаком \"Х\"): X исходная корректирующая отменяющая"_s));
    window->leave();
}

// Two SZV-4-2 forms of 2009 with distinct values in one packet: its list prints every value
// each holds, its periods under it, the employer, the year, the packet's date and the signers.
TEST_F(V_szv4PrintTest, Szv42PrintsEveryValueOfItsForms)
{
    for (const auto& [key, value] : {std::pair{u"Ruk1_dol"_s, u"ДИРЕКТОР"_s}, {u"Ruk1_fio"_s, u"СТЕПАНОВ С.С."_s},
                                     {u"Ruk1_2_dol"_s, u"ГЛАВБУХ"_s}, {u"Ruk1_2_fio"_s, u"ОРЛОВА О.О."_s}})
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    rows.form(451, 10, 2009, u"НР"_s, u"ИСХД"_s, QString(), 2, 2,
              {{u"strah"_s, 1111.11}, {u"nakop"_s, 222.22}, {u"dohod"_s, 33333.33}});
    rows.form(452, 11, 2009, u"НР"_s, u"ИСХД"_s, QString(), 2, 2,
              {{u"strah"_s, 4444.4}, {u"nakop"_s, 555.55}, {u"dohod"_s, 66666.06}});
    rows.mainPeriod(451, 4511, 1, QDate(2009, 2, 1), QDate(2009, 4, 30),
                    {{u"its_osn"_s, u"СЕЗОН"_s}, {u"par1"_s, 7}, {u"par2"_s, 8}, {u"its_ds"_s, u"ДЕТИ"_s},
                     {u"v_let"_s, u"ЛЕТ"_s}, {u"vpar1"_s, 9}, {u"vpar2"_s, 6}, {u"vpar3"_s, 0.75}});
    rows.mainPeriod(452, 4521, 1, QDate(2009, 5, 5), QDate(2009, 6, 6));
    TfV_szv4* window = ui.open<TfV_szv4>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2009"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    print(window, {box::current});
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(pagesWith(shown[0], kFormSzv42), 1);
    expectLines(foldedLines(shown[0].constFirst()),
                {u"Регистрационный номер страхователя 087-001-000123"_s,
                 u"Наименование страхователя (краткое) ВОЛГА"_s, u"Отчетный период (год) 2009"_s,
                 u"112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ ИСХД НР 33333.33 1111.11 222.22"_s,
                 u"01.02.2009 30.04.2009 СЕЗОН 7 8 ДЕТИ ЛЕТ 9 6 0.75"_s,
                 u"123-456-789 64 ПЕТРОВА МАРИЯ СЕРГЕЕВНА ИСХД НР 66666.06 4444.40 555.55"_s,
                 u"05.05.2009 06.06.2009"_s, u"ДИРЕКТОР СТЕПАНОВ С.С. М.П."_s, u"ГЛАВБУХ ОРЛОВА О.О."_s,
                 u"Дата заполнения 10.02.2009"_s});
    window->leave();
}

// A correcting SZV-4 form is crossed by its kind of correction, which it keeps apart from its
// kind of information: corrective or cancelling, never initial. The forms corrected are those
// of persons without another correction of the year, which one run could not send.
TEST_F(V_szv4PrintTest, ACorrectingFormIsCrossedAsCorrecting)
{
    const struct {
        QString code;
        QString item;
        QString crossed;
    } cases[] = {
        {u"КОРР"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"Тип сведений (отметить знаком \"Х\"): исходная X корректирующая отменяющая"_s},
        {u"ОТМН"_s, u"ОТМЕНЯЮЩАЯ"_s, u"Тип сведений (отметить знаком \"Х\"): исходная корректирующая X отменяющая"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        for (const qint64 form : {401, 402, 404, 405, 406})
            rows.setFormValue(form, u"vid_kor"_s, c.code);
        TfV_szv4* window = ui.open<TfV_szv4>();
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzComboBox5"_s,
                           UiHarness::control<QComboBox>(window, u"RzComboBox5"_s)->itemText(1));
        UiHarness::setText(window, u"RzComboBox7"_s, c.item);
        UiHarness::click(window, u"RzBitBtn2"_s);
        print(window, {box::all});
        QStringList pages;
        for (const QStringList& packet : std::as_const(shown))
            pages << packet;
        EXPECT_GE(pagesWith(pages, kFormSzv41), 5);
        for (const QString& page : std::as_const(pages)) {
            if (page.contains(kFormSzv41)) {
                EXPECT_TRUE(lines({page}).contains(c.crossed)) << page.toStdString();
            }
        }
        window->leave();
        UiHarness::settle();
    }
}

// The preferential-service list names only the persons with a period it shows: of packet 7
// Иванов, the diver, not Ёлкина and Петрова without such periods.
TEST_F(V_szv4PrintTest, PreferentialListNamesOnlyPersonsWithSuchPeriods)
{
    TfV_szv4* window = openFormed(u"3"_s);
    print(window, {box::all});
    ASSERT_FALSE(shown.isEmpty());
    const QStringList& pages = shown[0];
    const auto page = std::find_if(pages.cbegin(), pages.cend(),
                                   [](const QString& p) { return p.contains(kPreferentialList); });
    ASSERT_NE(page, pages.cend());
    EXPECT_TRUE(page->contains(u"ИВАНОВ"_s) && page->contains(u"ВОДОЛАЗ"_s)) << page->toStdString();
    EXPECT_FALSE(page->contains(u"ЁЛКИНА"_s));
    EXPECT_FALSE(page->contains(u"ПЕТРОВА"_s));
    window->leave();
}

// "Отмеченные" takes the ticked packets, each into a preview of its own, and none without a
// tick; "Текущая" the packet under the cursor. The window is locked while the previews come.
TEST_F(V_szv4PrintTest, PrintsThePacketsChosen)
{
    TfV_szv4* window = openFormed(u"2"_s);
    QList<bool> locked;
    setPreviewInterceptor([&](const Report& report) {
        shown.append(report.pageTexts());
        locked.append(!enabled(window, u"RzBitBtn2"_s) && window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
    });

    print(window, {box::marked, box::accept});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s, u"Нет пачек для выгрузки!"_s}));
    EXPECT_TRUE(shown.isEmpty());

    DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel();
    for (const int row : {0, 2, 6})
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    print(window, {box::marked});
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(locked, QList<bool>({true, true, true}));
    const QString packets[] = {u"Номер пачки 7"_s, u"Номер пачки 9"_s, u"Номер пачки 13"_s};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines(shown[i]).contains(packets[i])) << i;
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));

    model->moveTo(1);
    print(window, {box::current});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(lines(shown[0]).contains(u"Номер пачки 8"_s));
    window->leave();
}

// Without [Memory] Szv_dolgn the forms keep memo59 as the template has it: no position line.
TEST_F(V_szv4PrintTest, LeavesThePositionOutWithoutSzvDolgn)
{
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Szv_dolgn"_s, false));
    rows.mainPeriod(402, 4021, 1, QDate(2008, 1, 1), QDate(2008, 12, 31), {{u"dolgn"_s, u"ТОКАРЬ"_s}});
    TfV_szv4* window = openFormed(u"2"_s);
    print(window, {box::current});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].join(u'\n').contains(u"01.01.2008 31.12.2008"_s));
    EXPECT_FALSE(shown[0].join(u'\n').contains(u"ТОКАРЬ"_s));
    window->leave();
}

// A template missing from the report folder is named; no preview comes and the lock goes.
TEST_F(V_szv4PrintTest, NamesAMissingTemplate)
{
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"szv-4-op.fr3"_s)));
    TfV_szv4* window = openFormed(u"2"_s);
    print(window, {box::all, box::accept});
    ASSERT_EQ(ui.boxes().texts().size(), 2);
    EXPECT_TRUE(ui.boxes().texts()[1].contains(u"szv-4-op.fr3"_s)) << ui.boxes().texts()[1].toStdString();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    window->leave();
}

// A print between forming and writing leaves the packet files as they are without it.
TEST_F(V_szv4PrintTest, LeavesThePacketFilesAsTheyAre)
{
    TfV_szv4* window = openFormed(u"2"_s);
    print(window, {box::all});
    ASSERT_EQ(shown.size(), 7);
    const QString out = folder(u"out"_s);
    writeAll(window, out);
    const QDir golden(fixture(u"export1996/szv4/full"_s));
    ASSERT_EQ(QDir(out).entryList(QDir::Files), golden.entryList(QDir::Files));
    for (const QString& name : golden.entryList(QDir::Files))
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name))) << name.toStdString();
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szv4_print_test
