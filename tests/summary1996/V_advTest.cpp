#include "tests/summary1996/AdvFixture.h"
#include "tests/export1996/ExportWindowFixture.h"

#include "summary1996/V_adv10.h"
#include "summary1996/V_adv11.h"
#include "export2010/XML_edit.h"
#include "platform/ui/DataGrid.h"
#include "tests/export2010/WrittenPacketChecks.h"

#include <QApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace vorn::test::v_adv_test {
namespace {

using testing::UiHarness;

const QStringList kPacketButtons = {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"RzBitBtn10"_s,
                                    u"RzBitBtn11"_s};

// The ADV-10 and ADV-11 export windows over a base with the example sheets and settlement
// periods, the packets of 2001 and 2005 numbered from 7 on, driven as a user.
class V_advTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        writeExampleAdv10(rows);
        writeExampleAdv11(base, rows);
        DbfTable periods;
        periods.open(base.databasePath(), u"ras_per.dbf"_s);
        periods.zap();
        periods.close();
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s},
                  {{2005, 0, 3}, {2002, 0, 3}, {2001, 1, 2}, {2000, 4, 2}, {2001, 2, 2}, {2005, 1, 3}, {2010, 3, 4},
                   {1999, 1, 1}});
        for (const QString& year : {u"2001"_s, u"2005"_s})
            ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_"_s + year, u"6"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2000"_s, u"1"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_"_s, u"40"_s));
    }

    TfV_adv10* openAdv10()
    {
        setTodayForTests(kAdv10FormationDate);
        return ui.open<TfV_adv10>();
    }

    TfV_adv11* openAdv11(const QString& year)
    {
        setTodayForTests(kAdv11FormationDate);
        auto* window = ui.open<TfV_adv11>();
        UiHarness::setText(window, u"RzComboBox1"_s, year);
        return window;
    }

    // "Запись пачек в файлы" into the folder, the end message accepted.
    void write(const QWidget* window, const QString& out)
    {
        ui.boxes().forgetShown();
        ui.dialogs().push(out);
        clickAndAccept(window, u"RzBitBtn7"_s);
    }

    static void expectGoldenFile(const QString& out, const QString& goldenFolder, const QString& name)
    {
        EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{name});
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(QDir(fixture(goldenFolder)).filePath(name)));
    }

    static QString contentsTitle(const QWidget* window)
    {
        return UiHarness::grid(window, u"DBGridEh2"_s)->datasetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    Szv6Rows rows{base.databasePath()};
};

// ADV-10 lists the years of 2001's group, each once, with the year met twice shown; ADV-11 those of the
// groups from 2002 on with none shown, and its start number from the key of no year.
TEST_F(V_advTest, OpensWithTheYearsOfItsGroups)
{
    rows.append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-4-1"_s}});
    TfV_adv10* adv10 = openAdv10();
    EXPECT_EQ(adv10->windowTitle(), u"Выгрузка сводной ведомости АДВ-10"_s);
    EXPECT_EQ(items(adv10, u"RzComboBox1"_s), QStringList({u"2000"_s, u"2001"_s}));
    EXPECT_EQ(UiHarness::text(adv10, u"RzComboBox1"_s), u"2001"_s);
    EXPECT_EQ(UiHarness::text(adv10, u"RzSpinEdit1"_s), u"7"_s);
    EXPECT_EQ(UiHarness::text(adv10, u"RzSpinEdit2"_s), u"0"_s);
    EXPECT_EQ(UiHarness::text(adv10, u"DBDateTimeEditEh1"_s), u"20.04.2001"_s);
    EXPECT_EQ(UiHarness::text(adv10, u"RzBitBtn9"_s), u"Этикетка Опись"_s);
    EXPECT_EQ(contentsTitle(adv10), u"Категория"_s);
    EXPECT_EQ(UiHarness::grid(adv10, u"DBGridEh1"_s)->rowCount(), 0);
    for (const QString& button : kPacketButtons)
        EXPECT_FALSE(enabled(adv10, button)) << button.toStdString();
    adv10->leave();
    UiHarness::settle();

    setTodayForTests(kAdv11FormationDate);
    auto* adv11 = ui.open<TfV_adv11>();
    EXPECT_EQ(adv11->windowTitle(), u"Выгрузка сводной ведомости АДВ-11"_s);
    EXPECT_EQ(items(adv11, u"RzComboBox1"_s), QStringList({u"2002"_s, u"2005"_s, u"2010"_s}));
    EXPECT_EQ(UiHarness::text(adv11, u"RzComboBox1"_s), QString());
    EXPECT_EQ(UiHarness::text(adv11, u"RzSpinEdit1"_s), u"41"_s);
    EXPECT_EQ(UiHarness::text(adv11, u"RzBitBtn9"_s), u"Этикетка"_s);
    EXPECT_EQ(contentsTitle(adv11), u"Фамилия Имя Отчество"_s);
    EXPECT_TRUE(adv11->findChildren<QWidget*>(u"RzSpinEdit2"_s).isEmpty()) << "no quarter";
    UiHarness::setText(adv11, u"RzComboBox1"_s, u"2005"_s);
    EXPECT_EQ(UiHarness::text(adv11, u"RzSpinEdit1"_s), u"7"_s);
    adv11->leave();
}

// Forming asks for the date before the year, and a refused forming lists nothing.
TEST_F(V_advTest, FormingAsksForTheDateThenTheYear)
{
    struct Case {
        QStringList emptied;
        QString field;
        QString message;
    };
    const Case cases[] = {
        {{u"DBDateTimeEditEh1"_s, u"RzComboBox1"_s}, u"DBDateTimeEditEh1"_s,
         u"Дата формирования пачек\rдолжна быть указана."_s},
        {{u"RzComboBox1"_s}, u"RzComboBox1"_s, u"Расчетный период\rдолжен быть указан."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TfV_adv10* window = openAdv10();
        for (const QString& field : c.emptied)
            UiHarness::setText(window, field, QString());
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.field));
        EXPECT_TRUE(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
        window->leave();
        UiHarness::settle();
    }
}

// The ADV-10 packet as formed, written as the golden packet with no question which packets,
// under the year of the forming and with the number of the packet row, whatever the year
// list and the start number show since.
TEST_F(V_advTest, WritesTheAdv10PacketAsFormed)
{
    TfV_adv10* window = openAdv10();
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(packets(window, {1, 2, 3}), QStringList({u"7 2 АДВ-10 01,02"_s}));
    for (const QString& button : kPacketButtons)
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();

    UiHarness::setText(window, u"RzComboBox1"_s, u"2000"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"3"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2"_s);

    const QString out = folder(u"adv10"_s);
    write(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Пачки записаны!"_s});
    expectGoldenFile(out, u"export1996/adv10"_s, kAdv10File);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2001"_s, {}), u"7"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2000"_s, {}), u"1"_s);

    // The check and view look where the packet was written.
    ui.boxes().forgetShown();
    UiHarness::click(window, u"RzBitBtn11"_s);
    const QList<TfXML_edit*> views = window->findChildren<TfXML_edit*>();
    ASSERT_EQ(views.size(), 1) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(views[0]->XmlFileName, QDir(out).filePath(kAdv10File));
    views[0]->leave();
    UiHarness::settle();
    window->leave();
}

// A year without a header row lists no packet; a year with one is written as the golden
// packet; an emptied date stops the write before anything is asked or written, and a declined
// overwrite writes nothing and does not say the packets were written.
TEST_F(V_advTest, WritesTheAdv11PacketOfAYearWithAHeader)
{
    writeAdv11Department(base.databaseIni());
    TfV_adv11* window = openAdv11(u"2002"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    for (const QString& button : kPacketButtons)
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();

    UiHarness::setText(window, u"RzComboBox1"_s, u"2005"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(packets(window, {1, 2, 3}), QStringList({u"7 1 АДВ-11 "_s}));

    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, QString());
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Дата формирования пачек\rдолжна быть указана."_s});
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"DBDateTimeEditEh1"_s));
    EXPECT_TRUE(ui.dialogs().titles().isEmpty());

    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01.03.2006"_s);
    const QString out = folder(u"adv11"_s);
    write(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Пачки записаны!"_s});
    expectGoldenFile(out, u"export1996/adv11"_s, kAdv11File);
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2005"_s, {}), u"7"_s);

    declineOverwrite(window, ui, out, 7, false);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_adv_test
