#include "SzvKFixture.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szvk.h"
#include "export2010/XML_edit.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szvk_test {
namespace {

using testing::UiHarness;

// The SZV-K export window over a base with the example employer and records, whose packets
// of 2003 are numbered from 7 on, driven as a user. Today is the formation date of the golden
// packets.
class V_szvkTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
        writeExampleSzvKRecords(rows);
        setTodayForTests(QDate(2003, 4, 1));
    }

    TfV_szvk* open() { return ui.open<TfV_szvk>(); }

    // The initial records of every territorial code, two a packet, formed; the warning of
    // Иванов's organisation without periods accepted.
    TfV_szvk* openFormed()
    {
        TfV_szvk* window = open();
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // The packets as the grids show them, each as "number surnames".
    static QStringList packets(const QWidget* window) { return ExportWindowFixture::packets(window, {1}); }

    QByteArray databaseIniBytes() const
    {
        return fileBytes(QDir(base.databasePath()).filePath(u"Vorn.ini"_s));
    }

    SzvKRows rows{base.databasePath()};
};

const QStringList kPacketButtons = {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"RzBitBtn10"_s,
                                    u"RzBitBtn11"_s};

TEST_F(V_szvkTest, OpensWithItsDefaultsAndEmptyWorkTables)
{
    // What an earlier export left in the work tables goes.
    rows.tables().append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-4-1"_s}});
    rows.tables().append(u"vygr_s.dbf"_s, {{u"pachka"_s, 3}, {u"npp"_s, 1}});
    TfV_szvk* window = open();

    EXPECT_EQ(window->windowTitle(), u"Выгрузка сведений о стаже СЗВ-К"_s);
    const struct {
        QString name;
        QString text;
    } fields[] = {
        {u"RzComboBox1"_s, u"ПОЛНЫМ СПИСКОМ"_s},
        {u"RzSpinEdit1"_s, u"7"_s}, // the counter of the formation date's year
        {u"RzComboBox2"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s},
        {u"RzSpinEdit2"_s, u"200"_s},
        {u"DBDateTimeEditEh1"_s, u"01.04.2003"_s},
        {u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s},
        {u"RzComboBox3"_s, u"ВСЕ"_s},
        {u"RzBitBtn2"_s, u"Выгрузить"_s},
        {u"RzBitBtn7"_s, u"Запись пачек в файлы"_s},
        {u"RzBitBtn8"_s, u"Печать пачек"_s},
        {u"RzBitBtn9"_s, u"Этикетка Опись Список"_s},
    };
    for (const auto& f : fields)
        EXPECT_EQ(UiHarness::text(window, f.name), f.text) << f.name.toStdString();
    EXPECT_FALSE(UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s)->isChecked());
    EXPECT_EQ(items(window, u"RzComboBox6"_s), QStringList({u"ИСХОДНЫЕ"_s, u"КОРРЕКТИРУЮЩИЕ"_s, u"ОТМЕНЯЮЩИЕ"_s}));
    EXPECT_EQ(items(window, u"RzComboBox3"_s).mid(0, 5),
              QStringList({u"ВСЕ"_s, u"МКС"_s, u"МКСР"_s, u"РКС"_s, u"РКСМ"_s}));
    EXPECT_EQ(window->findChildren<QComboBox*>(u"RzComboBox3"_s).size(), 1) << "no year list";

    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    EXPECT_TRUE(rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
    for (const QString& button : kPacketButtons)
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    window->leave();
}

// The fields are checked in their order; a refused forming leaves the work tables as they are.
TEST_F(V_szvkTest, FormingAsksForWhatIsMissing)
{
    struct Case {
        QString field;
        QString message;
    };
    const Case cases[] = {
        {u"DBDateTimeEditEh1"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
        {u"RzComboBox3"_s, u"Территориальные условия\rдолжны быть указаны."_s},
        {u"RzComboBox6"_s, u"Тип сведений\rдолжен быть указан."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TfV_szvk* window = open();
        UiHarness::setText(window, c.field, QString());
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.field));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_TRUE(rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
        window->leave();
        UiHarness::settle();
    }
}

// A forming groups by territorial code, or takes only the code chosen, and keeps no settings.
// Every column of the packet grid is in view or scrolled into it, the grid within its window.
TEST_F(V_szvkTest, PacketGridReachesEveryColumn)
{
    TfV_szvk* window = openFormed();
    EXPECT_EQ(unreachablePacketColumns(window), QStringList());
    window->leave();
}

TEST_F(V_szvkTest, FormsThePacketsOfTheKindAndCodeChosen)
{
    const QByteArray settingsBefore = databaseIniBytes();
    TfV_szvk* window = openFormed();
    EXPECT_EQ(packets(window), QStringList({u"7 ЁЛКИНА,ИВАНОВ"_s, u"8 СИДОРОВ"_s, u"9 КУЗНЕЦОВ"_s}));
    EXPECT_EQ(UiHarness::gridRow(*UiHarness::grid(window, u"DBGridEh1"_s), 0).mid(1),
              QStringList({u"7"_s, u"2"_s, u"СЗВ-К"_s, u"ИСХД"_s, QString(), u"1.20"_s}));
    for (const QString& button : kPacketButtons)
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();
    EXPECT_EQ(databaseIniBytes(), settingsBefore);

    UiHarness::setText(window, u"RzComboBox3"_s, u"РКС"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(packets(window), QStringList({u"7 КУЗНЕЦОВ"_s}));
    UiHarness::setText(window, u"RzComboBox6"_s, u"ОТМЕНЯЮЩИЕ"_s);
    UiHarness::setText(window, u"RzComboBox3"_s, u"ВСЕ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(packets(window), QStringList({u"7 ЯКОВЛЕВА"_s}));
    UiHarness::setText(window, u"RzComboBox3"_s, u"МКСР"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(packets(window).isEmpty());
    for (const QString& button : kPacketButtons)
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    window->leave();
}

// An organisation without periods would be written without the service tree the fund's format
// requires: the forming names it with its person in one warning and forms the packets.
TEST_F(V_szvkTest, FormingWarnsOfAnOrganisationWithoutPeriods)
{
    TfV_szvk* window = openFormed();
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Предупреждение. У организаций нет периодов работы, обязательных по формату "
                           u"ПФР (ВсеПериодыРаботы):\rИВАНОВ ИВАН ИВАНОВИЧ (112-233-445 95): ЦЕНТР ЗАНЯТОСТИ"_s}));
    EXPECT_EQ(packets(window), QStringList({u"7 ЁЛКИНА,ИВАНОВ"_s, u"8 СИДОРОВ"_s, u"9 КУЗНЕЦОВ"_s}));

    ui.boxes().forgetShown();
    rows.mainPeriod(5012, 50121, 1, QDate(1993, 1, 1), QDate(1993, 6, 30));
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    window->leave();
}

// The files and their counter take the year of the formation date when they are written,
// whatever it was at the forming; the start number stays.
TEST_F(V_szvkTest, WritesThePacketsUnderTheYearOfTheDate)
{
    struct Case {
        QString date;
        QString year;
    };
    const Case cases[] = {{u"01.04.2003"_s, u"2003"_s}, {u"05.05.2004"_s, u"2004"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year.toStdString());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
        TfV_szvk* window = openFormed();
        UiHarness::setText(window, u"DBDateTimeEditEh1"_s, c.date);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"7"_s);
        const QString out = folder(u"out"_s + c.year);
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
        const QDir golden(fixture(u"export1996/szvk/initial"_s));
        QStringList expected;
        for (const QString& name : golden.entryList(QDir::Files, QDir::Name))
            expected << QString(name).replace(u"-Y-2003-"_s, u"-Y-"_s + c.year + u'-');
        EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), expected);
        if (c.year == u"2003"_s) {
            for (const QString& name : golden.entryList(QDir::Files))
                EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name))) << name.toStdString();
        }
        EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_"_s + c.year, {}), u"9"_s);
        if (c.year != u"2003"_s) {
            EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2003"_s, {}), u"6"_s);
        }
        window->leave();
        UiHarness::settle();
    }
}

// The date goes into every packet and names its year: one emptied since the forming stops the
// write before anything is asked or written.
TEST_F(V_szvkTest, WritingAsksForTheDateEmptiedSinceTheForming)
{
    TfV_szvk* window = openFormed();
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, QString());
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Дата формирования пачек\rдолжна быть указана."_s}));
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"DBDateTimeEditEh1"_s));
    EXPECT_TRUE(ui.dialogs().titles().isEmpty());
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2003"_s, {}), u"6"_s);
    window->leave();
}

// The check and the view want the packet's file written first, and look for it under the
// year the formation date shows at the click.
TEST_F(V_szvkTest, ChecksAndViewsOnlyAWrittenPacket)
{
    TfV_szvk* window = openFormed();
    const QStringList unwritten = {u"Прежде чем проверять пачки\rих необходимо записать в файлы!"_s,
                                   u"Прежде чем просматривать пачки\rих необходимо записать в файлы!"_s};
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn10"_s);
    clickAndAccept(window, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().texts(), unwritten);

    const QString out = folder(u"out"_s);
    writeAll(window, out);
    ui.boxes().forgetShown();
    UiHarness::click(window, u"RzBitBtn11"_s);
    const QList<TfXML_edit*> views = window->findChildren<TfXML_edit*>();
    ASSERT_EQ(views.size(), 1) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(views[0]->XmlFileName,
              QDir(out).filePath(u"PFR-700-Y-2003-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML"_s));
    views[0]->leave();
    UiHarness::settle();

    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"05.05.2004"_s);
    clickAndAccept(window, u"RzBitBtn10"_s);
    clickAndAccept(window, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().texts(), unwritten);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szvk_test
