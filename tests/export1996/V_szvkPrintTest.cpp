#include "SzvKFixture.h"
#include "ExportFixture.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szvk.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/SignedFormPages.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szvk_print_test {
namespace {

using testing::UiHarness;

// The SZV-K export window over the example records, formed two a packet from packet 7 on and
// printed with the program's templates; each preview is kept as its page texts. Today is the
// formation date of the golden packets.
class V_szvkPrintTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
        writeExampleSzvKRecords(rows);
        setTodayForTests(QDate(2003, 4, 1));
        keepPreviews({u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s});
    }
    TfV_szvk* openFormed()
    {
        TfV_szvk* window = ui.open<TfV_szvk>();
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        ui.boxes().push(box::accept); // Иванов's organisation without periods
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    void print(QWidget* window, const QString& button, std::initializer_list<int> answers)
    {
        shown.clear();
        ui.boxes().forgetShown();
        for (const int answer : answers)
            ui.boxes().push(answer);
        UiHarness::click(window, button);
    }

    SzvKRows rows{base.databasePath()};
};

const QString kForm = u"Форма СЗВ-К"_s;
const QString kPersonList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ СВЕДЕНИЯ"_s;
const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;

// "Печать пачек": a preview a packet holding its records' forms, each with its own
// organisations, periods and totals.
TEST_F(V_szvkPrintTest, PrintsTheFormsOfEachPacket)
{
    rows.tables().append(u"szvk_st.dbf"_s, {{u"num_doc"_s, 503}, {u"tip"_s, 1}, {u"kod"_s, u"РКС"_s},
                                            {u"s_y"_s, 21}, {u"s_m"_s, 5}, {u"s_d"_s, 30}});
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СТЕПАНОВ С.С."_s));
    TfV_szvk* window = openFormed();
    print(window, u"RzBitBtn8"_s, {box::all});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(pagesWith(shown[0], u"СТЕПАНОВ С.С."_s), 2) << "the signers of each form";
    const QStringList persons[] = {{u"ЁЛКИНА"_s, u"ИВАНОВ"_s}, {u"СИДОРОВ"_s}, {u"КУЗНЕЦОВ"_s}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines(shown[i]).count(kForm), persons[i].size());
        for (const QString& part : {kPersonList, kLabel, kInventory})
            EXPECT_EQ(pagesWith(shown[i], part), 0);
        for (const QString& person : persons[i])
            EXPECT_EQ(pagesWith(shown[i], person), 1) << person.toStdString();
    }
    // Packet 7: Иванов's organisations in id order, each main period followed by its
    // preferential rows; nothing of the others' records.
    const QString first = shown[0].join(u'\n');
    const QStringList inOrder = {u"ЁЛКИНА"_s,
                                 u"ИВАНОВ"_s,
                                 u"2 ЗАВОД \"КРАСНОЕ СОРМОВО\" РАБОТА"_s,
                                 u"1 01.09.1985 31.12.1994 МКС 1.30 27-1 1010100а-1754б ВОДОЛАЗ 120 30"_s,
                                 u"1 РКС 1.50 3 2"_s,
                                 u"2 0.00 0 0 ДЕТИ 28-ПД 10 5 0.50"_s,
                                 u"2 01.01.1995 31.12.2001"_s,
                                 u"1 ЦЕНТР ЗАНЯТОСТИ БЕЗР"_s};
    qsizetype at = 0;
    for (const QString& text : inOrder) {
        const qsizetype found = first.indexOf(text, at);
        EXPECT_GE(found, at) << text.toStdString();
        at = std::max(at, found + 1);
    }
    EXPECT_FALSE(first.contains(u"НОРИЛЬСКИЙ"_s) || first.contains(u"ШКОЛА"_s) || first.contains(u"АРТЕЛЬ"_s));
    // Packet 9: Кузнецов's far-north total among the territorial ones, and the signers.
    EXPECT_TRUE(lines(shown[2]).contains(u"РКС 21 5 30"_s));
    EXPECT_TRUE(shown[2].join(u'\n').contains(u"НОРИЛЬСКИЙ НИКЕЛЬ"_s));
    window->leave();
}

// "Печать пачек": each record's form on a page of its own, dated with its own fill date and
// signed; a birth date known only in part prints as the questionnaire's print shows it.
TEST_F(V_szvkPrintTest, EachFormHasItsOwnPageSignersAndFillDate)
{
    const std::pair<QString, QString> signers[] = {{u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
                                                   {u"Ruk1_fio"_s, u"СТЕПАНОВ С.С."_s},
                                                   {u"Ruk1_2_dol"_s, u"ЗАМЕСТИТЕЛЬ"_s},
                                                   {u"Ruk1_2_fio"_s, u"ПЕТРОВ П.П."_s}};
    for (const auto& [key, value] : signers)
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    TfV_szvk* window = openFormed();
    print(window, u"RzBitBtn8"_s, {box::current});
    ASSERT_EQ(shown.size(), 1);
    expectSignedFormPages(shown[0], pagesHolding(shown[0], kForm),
                          {{u"Фамилия ЁЛКИНА"_s, u"Дата рождения __.3.1975 (особая дата)"_s,
                            u"Дата заполнения 16.03.2002"_s},
                           {u"Фамилия ИВАНОВ"_s, u"Дата рождения 17.05.1960"_s, u"Дата заполнения 15.03.2002"_s}},
                          {u"ДИРЕКТОР СТЕПАНОВ С.С."_s, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s});
    window->leave();
}

// "Этикетка Опись Список": one preview of the label, inventory and person list of every
// packet chosen, the label's SZV-K box marked with the Cyrillic letter.
TEST_F(V_szvkPrintTest, PrintsLabelsInventoriesAndListsOfAllPacketsInOnePreview)
{
    TfV_szvk* window = openFormed();
    print(window, u"RzBitBtn9"_s, {box::all});
    ASSERT_EQ(shown.size(), 1);
    const QStringList& pages = shown[0];
    for (const QString& part : {kLabel, kInventory, kPersonList})
        EXPECT_EQ(pagesWith(pages, part), 3) << part.toStdString();
    EXPECT_EQ(pagesWith(pages, kForm), 0);
    for (const QString& packet : {u"Номер пачки 7"_s, u"Номер пачки 8"_s, u"Номер пачки 9"_s})
        EXPECT_TRUE(lines(pages).contains(packet)) << packet.toStdString();
    EXPECT_EQ(lines(pages).count(u"Х СЗВ-К АДВ-10 АДВ-11"_s), 3) << "the Cyrillic letter in the SZV-K box";
    EXPECT_EQ(lines(pages).count(u"Тип сведений: X исходные корректирующие отменяющие"_s), 3);
    // Each packet's label, inventory and list in turn.
    const QStringList order = {kLabel, u"Номер пачки 7"_s, kInventory, u"Индивидуальные сведения СЗВ-К 2"_s,
                               kPersonList, u"ЁЛКИНА"_s, u"ИВАНОВ"_s, kLabel, u"Номер пачки 8"_s, kInventory,
                               kPersonList, u"СИДОРОВ"_s, kLabel, u"Номер пачки 9"_s, kInventory, kPersonList,
                               u"КУЗНЕЦОВ"_s};
    const QString all = pages.join(u'\n');
    qsizetype at = 0;
    for (const QString& text : order) {
        const qsizetype found = all.indexOf(text, at);
        EXPECT_GE(found, at) << text.toStdString();
        at = std::max(at, found + 1);
    }
    EXPECT_TRUE(lines(pages).contains(u"Дата составления 01.04.2003"_s));
    window->leave();
}

// "Отмеченные" with no packet ticked prints nothing after telling so; with ticks, the ticked.
TEST_F(V_szvkPrintTest, PrintsOnlyTheTickedPackets)
{
    TfV_szvk* window = openFormed();
    for (const QString& button : {u"RzBitBtn8"_s, u"RzBitBtn9"_s}) {
        SCOPED_TRACE(button.toStdString());
        print(window, button, {box::marked, box::accept});
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s, u"Нет пачек для выгрузки!"_s}));
        EXPECT_TRUE(shown.isEmpty());
    }
    DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel();
    model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    print(window, u"RzBitBtn8"_s, {box::marked});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].join(u'\n').contains(u"СИДОРОВ"_s));
    window->leave();
}

// Prints between forming and writing leave the packet files as they are without them.
TEST_F(V_szvkPrintTest, LeavesThePacketFilesAsTheyAre)
{
    TfV_szvk* window = openFormed();
    print(window, u"RzBitBtn8"_s, {box::all});
    print(window, u"RzBitBtn9"_s, {box::all});
    const QString out = folder(u"szvk"_s);
    writeAll(window, out);
    const QDir golden(fixture(u"export1996/szvk/initial"_s));
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), golden.entryList(QDir::Files, QDir::Name));
    for (const QString& name : golden.entryList(QDir::Files))
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name))) << name.toStdString();
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szvk_print_test
