#include "Szv4Fixture.h"
#include "tests/export2010/FakeCheckerProgram.h"
#include "tests/export2010/WrittenPacketChecks.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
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
#include <QFormLayout>
#include <QLabel>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv13_test {
namespace {

using testing::UiHarness;

const QStringList kSzv3Keys = {u"Vid_vygr"_s, u"Nom_pach"_s, u"Sort"_s,     u"Kol_v_pach"_s, u"Check_otdel"_s,
                               u"D_form"_s,   u"Period"_s,   u"Kvartal"_s,  u"Kategor"_s,    u"DopTarif"_s,
                               u"Tip_sved"_s};
const QStringList kSzv1Keys = {u"Vid_vygr"_s, u"Nom_pach"_s, u"Sort"_s,    u"Kol_v_pach"_s, u"Check_otdel"_s,
                               u"D_form"_s,   u"Period"_s,   u"Kvartal"_s, u"Kategor"_s,    u"Tip_sved"_s};

// Each packet as "number kind category surnames" of the example forms.
const QStringList kSzv3Packets = {u"7 ИСХД БЕЗР АНДРЕЕВ"_s, u"8 ИСХД НР ЁЛКИНА,ИВАНОВ"_s, u"9 ИСХД НР ПЕТРОВА"_s,
                                  u"10 ИСХД НР КУЗНЕЦОВ"_s, u"11 ИСХД НР СИДОРОВ"_s,       u"12 ПЕНС НР ЯКОВЛЕВА"_s,
                                  u"13 КОРР НР ЖУКОВ"_s,    u"14 ОТМН НР ЖУКОВ"_s};

QString packetFileName(int year, int packet)
{
    return u"PFR-700-Y-%1-ORG-087-001-000123-DCK-%2-DPT-000000-DCK-00000.XML"_s.arg(year).arg(
        packet, 5, 10, QChar(u'0'));
}

// The SZV-1 and SZV-3 export windows over a base with the example employer, driven as a
// user. The example forms are written by the test; today is the formation date of the golden
// packets.
class V_szv13Test : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        setTodayForTests(QDate(2002, 1, 20));
    }

    // The SZV-3 forms of 2001 with the packets of that year numbered from 7 on.
    void writeSzv3Example()
    {
        writeExampleSzv3Forms(szv3Rows);
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2001"_s, u"6"_s));
    }

    // The SZV-1 forms of 1999 with the packets of that year numbered from 7 on.
    void writeSzv1Example()
    {
        writeExampleSzv1Forms(szv1Rows);
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"6"_s));
    }

    WorkingWindow* open(Forms1996 kind)
    {
        if (kind == Forms1996::Szv3)
            return ui.open<TfV_szv3>();
        return ui.open<TfV_szv1>();
    }

    // Quarter 1 of 2001, every kind, two documents a packet, formed.
    WorkingWindow* openSzv3Formed()
    {
        WorkingWindow* window = open(Forms1996::Szv3);
        UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // The initial forms of 1999, quarter 0, two documents a packet, formed.
    WorkingWindow* openSzv1Formed()
    {
        WorkingWindow* window = open(Forms1996::Szv1);
        UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // The packets as the grids show them, each as "number kind category surnames".
    static QStringList packets(const QWidget* window) { return ExportWindowFixture::packets(window, {1, 4, 5}); }

    QStringList settings(Forms1996 kind)
    {
        const bool szv3 = kind == Forms1996::Szv3;
        return ExportWindowFixture::settings(szv3 ? u"Szv3_vygr"_s : u"szv1_vygr"_s, szv3 ? kSzv3Keys : kSzv1Keys);
    }

    // The last packet number written for the year.
    QString counter(const QString& year)
    {
        return base.databaseIni().readString(u"Nom_pach"_s, u"Year_"_s + year, u"(none)"_s);
    }

    // "Выгрузить" refused, naming the form `twice` of one person given twice in a packet:
    // nothing is formed, and neither the settings nor the packet counter of the year are kept.
    void expectRefusedTwice(WorkingWindow* window, Forms1996 kind, const QString& twice, const QString& year)
    {
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        const QString told = ui.boxes().lastText();
        EXPECT_TRUE(told.startsWith(u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(twice + u"\rВыгрузка невозможна!"_s)) << told.toStdString();
        EXPECT_TRUE(packets(window).isEmpty());
        EXPECT_FALSE(enabled(window, u"RzBitBtn7"_s)) << "nothing to write";
        EXPECT_EQ(settings(kind), QStringList((kind == Forms1996::Szv3 ? kSzv3Keys : kSzv1Keys).size(), u"(none)"_s));
        EXPECT_EQ(counter(year), u"6"_s);
        window->leave();
    }

    // The caption the fields' form shows beside the control.
    static QString caption(const QWidget* window, const QString& name)
    {
        QWidget* field = UiHarness::control(window, name);
        const auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        const auto* label = form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
        return label ? label->text() : u"(no caption)"_s;
    }

    static int formRow(const QWidget* window, const QString& name)
    {
        QWidget* field = UiHarness::control(window, name);
        const auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        int row = -1;
        QFormLayout::ItemRole role;
        if (form)
            form->getWidgetPosition(field, &row, &role);
        return row;
    }

    // Ticks the SZV-3 forms of the numbers, as the list window would.
    void markForms(const QList<qint64>& numbers) const
    {
        DbfTable t;
        t.open(base.databasePath(), u"szv3.dbf"_s);
        for (t.first(); !t.eof(); t.next()) {
            if (numbers.contains(t.value(u"num_doc"_s).toLongLong())) {
                t.edit();
                t.setValue(u"check"_s, true);
                t.post();
            }
        }
    }

    Szv4Rows szv1Rows{base.databasePath(), u"szv1"_s};
    Szv4Rows szv3Rows{base.databasePath(), u"szv3"_s};
};

// Both windows open with their own lists: the year the book has twice is chosen at once (the
// SZV-3 example adds a row of 2001), and with no year chosen the start number has no year's
// counter behind it.
TEST_F(V_szv13Test, OpenWithTheirListsAndDefaults)
{
    writeSzv3Example();
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"3"_s));
    // What an earlier export left in the work tables goes.
    szv3Rows.tables().append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-3"_s}});
    szv3Rows.tables().append(u"vygr_s.dbf"_s, {{u"pachka"_s, 3}, {u"npp"_s, 1}});

    const QStringList kinds = {u"ИСХОДНЫЕ"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"КОРРЕКТИРУЮЩИЕ"_s, u"ОТМЕНЯЮЩИЕ"_s};
    struct Case {
        Forms1996 kind;
        QString title;
        QStringList years;
        QString year;
        QString start;
        QStringList categories;
        QStringList kinds;
        // Years chosen afterwards with the start number each gives.
        QList<std::pair<QString, QString>> chosen;
    };
    const Case cases[] = {
        {Forms1996::Szv3, u"Выгрузка индивидуальных сведений СЗВ-3"_s, {u"2001"_s}, u"2001"_s, u"7"_s,
         {u"ВСЕ"_s, u"БЕЗР"_s, u"НР"_s, u"СХ"_s}, QStringList{u"ВСЕ"_s} + kinds, {{u"2001"_s, u"7"_s}}},
        {Forms1996::Szv1, u"Выгрузка индивидуальных сведений СЗВ-1"_s,
         {u"1996"_s, u"1997"_s, u"1998"_s, u"1999"_s, u"2000"_s}, QString(), u"2"_s, {u"ВСЕ"_s, u"БЕЗР"_s, u"НР"_s},
         kinds, {{u"1999"_s, u"4"_s}, {u"2000"_s, u"2"_s}, {u"1999"_s, u"4"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const bool szv3 = c.kind == Forms1996::Szv3;
        WorkingWindow* window = open(c.kind);
        EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), c.title);

        const struct {
            QString name;
            QString text;
        } fields[] = {
            {u"RzComboBox1"_s, u"ПОЛНЫМ СПИСКОМ"_s},
            {u"RzSpinEdit1"_s, c.start},
            {u"RzComboBox2"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s},
            {u"RzSpinEdit2"_s, u"200"_s},
            {u"DBDateTimeEditEh1"_s, u"20.01.2002"_s},
            {u"RzComboBox3"_s, c.year},
            {u"RzSpinEdit3"_s, u"0"_s},
            {u"RzComboBox4"_s, u"ВСЕ"_s},
            {u"RzComboBox6"_s, c.kinds.first()},
        };
        for (const auto& f : fields)
            EXPECT_EQ(UiHarness::text(window, f.name), f.text) << f.name.toStdString();
        EXPECT_FALSE(UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s)->isChecked());
        EXPECT_EQ(items(window, u"RzComboBox3"_s), c.years);
        EXPECT_EQ(items(window, u"RzComboBox4"_s), c.categories);
        EXPECT_EQ(items(window, u"RzComboBox6"_s), c.kinds);
        const struct {
            QString name;
            QString caption;
        } captions[] = {{u"RzComboBox3"_s, u"Расчетный период:"_s},
                        {u"RzSpinEdit3"_s, u"Квартал:"_s},
                        {u"RzComboBox4"_s, u"Категория:"_s},
                        {u"RzComboBox6"_s, u"Тип сведений:"_s}};
        for (const auto& f : captions)
            EXPECT_EQ(caption(window, f.name), f.caption) << f.name.toStdString();
        // The window's own fields stand under the year, the tariff between category and kind.
        QStringList order = {u"RzComboBox3"_s, u"RzSpinEdit3"_s, u"RzComboBox4"_s, u"RzComboBox6"_s};
        if (szv3)
            order.insert(3, u"RzComboBox8"_s);
        for (qsizetype i = 1; i < order.size(); ++i)
            EXPECT_LT(formRow(window, order[i - 1]), formRow(window, order[i])) << order[i].toStdString();
        if (szv3) {
            EXPECT_EQ(caption(window, u"RzComboBox8"_s), u"Дополнит. тариф:"_s);
            EXPECT_EQ(UiHarness::text(window, u"RzComboBox8"_s), u"ВСЕ"_s);
            EXPECT_EQ(items(window, u"RzComboBox8"_s), QStringList({u"ВСЕ"_s, u"АВИА"_s}));
        } else {
            EXPECT_EQ(window->findChild<QWidget*>(u"RzComboBox8"_s), nullptr);
        }

        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_TRUE(szv3Rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
        for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
            EXPECT_FALSE(enabled(window, button)) << button.toStdString();
        EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
        EXPECT_EQ(UiHarness::text(window, u"RzBitBtn2"_s), u"Выгрузить"_s);

        for (const auto& [year, start] : c.chosen) {
            UiHarness::setText(window, u"RzComboBox3"_s, year);
            EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), start) << year.toStdString();
        }
        window->leave();
        UiHarness::settle();
    }
}

// The fields are checked in their order: each case empties one field and all checked after
// it. A refused forming writes neither the settings nor the work tables.
TEST_F(V_szv13Test, FormingChecksTheFieldsInOrder)
{
    writeSzv3Example();
    struct Check {
        QString field;
        QString message;
    };
    const Check checks[] = {
        {u"RzComboBox1"_s, u"Вид выгрузки\rдолжен быть указан."_s},
        {u"RzComboBox2"_s, u"Сортировка\rдолжна быть указана."_s},
        {u"DBDateTimeEditEh1"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
        {u"RzComboBox3"_s, u"Расчетный период\rдолжен быть указан."_s},
        {u"RzComboBox4"_s, u"Категория\rдолжна быть указана."_s},
        {u"RzComboBox8"_s, u"Дополнительный тариф\rдолжен быть указан."_s},
        {u"RzComboBox6"_s, u"Тип сведений\rдолжен быть указан."_s},
    };
    const auto expectRefused = [&](WorkingWindow* window, Forms1996 kind, const Check& check) {
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList({check.message}));
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, check.field));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_TRUE(szv3Rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
        const qsizetype keys = (kind == Forms1996::Szv3 ? kSzv3Keys : kSzv1Keys).size();
        EXPECT_EQ(settings(kind), QStringList(keys, u"(none)"_s));
    };

    {
        SCOPED_TRACE("SZV-1 as opened, no year chosen");
        WorkingWindow* window = open(Forms1996::Szv1);
        expectRefused(window, Forms1996::Szv1, checks[3]);
        window->leave();
        UiHarness::settle();
    }
    for (const Forms1996 kind : {Forms1996::Szv3, Forms1996::Szv1}) {
        const bool szv3 = kind == Forms1996::Szv3;
        for (qsizetype i = 0; i < std::ssize(checks); ++i) {
            if (!szv3 && checks[i].field == u"RzComboBox8"_s)
                continue;
            SCOPED_TRACE(((szv3 ? u"SZV-3 "_s : u"SZV-1 "_s) + checks[i].field).toStdString());
            WorkingWindow* window = open(kind);
            if (!szv3)
                UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
            for (qsizetype j = i; j < std::ssize(checks); ++j) {
                if (szv3 || checks[j].field != u"RzComboBox8"_s)
                    UiHarness::setText(window, checks[j].field, QString());
            }
            expectRefused(window, kind, checks[i]);
            window->leave();
            UiHarness::settle();
        }
    }
}

// Every column of the packet grid of both windows is in view or scrolled into it, the grid
// within its window.
TEST_F(V_szv13Test, PacketGridsReachEveryColumn)
{
    writeSzv3Example();
    for (const Forms1996 kind : {Forms1996::Szv3, Forms1996::Szv1}) {
        WorkingWindow* window = kind == Forms1996::Szv3 ? openSzv3Formed() : openSzv1Formed();
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(unreachablePacketColumns(window), QStringList());
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->model()->columnCount(), 10);
        window->leave();
    }
}

// A forming of every kind fills the packet grid, opens the packet buttons and keeps the
// settings with the kind's code; the SZV-1 section stays untouched.
TEST_F(V_szv13Test, Szv3FormingFillsTheGridAndKeepsTheSettings)
{
    writeSzv3Example();
    WorkingWindow* window = openSzv3Formed();
    EXPECT_EQ(packets(window), kSzv3Packets);
    const DataGrid* grid = UiHarness::grid(window, u"DBGridEh1"_s);
    EXPECT_EQ(UiHarness::gridRow(*grid, 1).mid(1),
              QStringList({u"8"_s, u"2"_s, u"СЗВ-3"_s, u"ИСХД"_s, u"НР"_s, QString(), QString(), u"0.00"_s,
                           u"980.00"_s}));
    EXPECT_EQ(UiHarness::gridRow(*grid, 3).mid(1),
              QStringList({u"10"_s, u"1"_s, u"СЗВ-3"_s, u"ИСХД"_s, u"НР"_s, QString(), u"РКС"_s, u"1.70"_s,
                           u"252.00"_s}));
    EXPECT_EQ(UiHarness::gridRow(*grid, 4).value(6), u"АВИА"_s);
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();
    for (const QString& field :
         {u"RzComboBox3"_s, u"RzSpinEdit3"_s, u"RzComboBox4"_s, u"RzComboBox8"_s, u"RzComboBox6"_s})
        EXPECT_TRUE(enabled(window, field)) << field.toStdString() << " is released after the forming";
    EXPECT_EQ(settings(Forms1996::Szv3),
              QStringList({u"ПОЛНЫМ СПИСКОМ"_s, u"7"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"2"_s, u"0"_s, u"20.01.2002"_s,
                           u"2001"_s, u"1"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"ВСЕ"_s}));
    EXPECT_EQ(settings(Forms1996::Szv1), QStringList(kSzv1Keys.size(), u"(none)"_s));
    EXPECT_EQ(counter(u"2001"_s), u"6"_s) << "forming numbers no packet";
    window->leave();
}

// Two corrections of one person's quarter would go out in one packet and give the fund two
// answers: the forming is refused with the person named, and nothing is formed or kept.
TEST_F(V_szv13Test, Szv3FormingRefusesOnePersonTwiceInAPacket)
{
    writeSzv3Example();
    szv3Rows.earlyForm(312, 17, 2001, 1, u"НР"_s, u"КОРР"_s, 1,
                       {{u"dohod"_s, 30.0}, {u"strah"_s, 8.4}, {u"sum"_s, 30.0}, {u"money"_s, u"РУБЛЬ"_s}});
    WorkingWindow* window = open(Forms1996::Szv3);
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"КОРРЕКТИРУЮЩИЕ"_s);
    expectRefusedTwice(window, Forms1996::Szv3, u", СЗВ-3 КОРР за 1 квартал 2001"_s, u"2001"_s);
}

// The same of two SZV-1 corrections of Иванов's year, stored before the editor refused a second
// one.
TEST_F(V_szv13Test, Szv1FormingRefusesOnePersonTwiceInAPacket)
{
    writeSzv1Example();
    for (const qint64 numDoc : {111, 112}) {
        szv1Rows.earlyForm(numDoc, 10, 1999, 0, u"НР"_s, u"КОРР"_s, 1,
                           {{u"dohod"_s, 40.0}, {u"strah"_s, 11.2}, {u"sum"_s, 40.0}, {u"money"_s, u"РУБЛЬ"_s}});
    }
    WorkingWindow* window = open(Forms1996::Szv1);
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"КОРРЕКТИРУЮЩИЕ"_s);
    expectRefusedTwice(window, Forms1996::Szv1, u", СЗВ-1 КОРР за год 1999"_s, u"1999"_s);
}

// Each field of the window narrows or orders the forms taken, and the settings keep it.
TEST_F(V_szv13Test, Szv3FormingTakesTheFormsTheFieldsChoose)
{
    writeSzv3Example();
    szv3Rows.tables().append(u"otdel.dbf"_s, {{u"kod"_s, 3}, {u"name"_s, u"ЦЕХ"_s}, {u"check"_s, false}});
    // Only marked: Петрова's and Яковлева's forms.
    markForms({303, 307});
    struct Case {
        QString name;
        std::function<void(WorkingWindow*)> choose;
        QStringList packets;
        QList<std::pair<QString, QString>> kept; // the settings that differ from every kind
    };
    const auto set = [](const QString& field, const QString& text) {
        return [field, text](WorkingWindow* w) { UiHarness::setText(w, field, text); };
    };
    const Case cases[] = {
        {u"kind"_s, set(u"RzComboBox6"_s, u"КОРРЕКТИРУЮЩИЕ"_s), {u"7 КОРР НР ЖУКОВ"_s}, {{u"Tip_sved"_s, u"КОРР"_s}}},
        {u"category"_s, set(u"RzComboBox4"_s, u"БЕЗР"_s), {u"7 ИСХД БЕЗР АНДРЕЕВ"_s}, {{u"Kategor"_s, u"БЕЗР"_s}}},
        {u"additional tariff"_s, set(u"RzComboBox8"_s, u"АВИА"_s), {u"7 ИСХД НР СИДОРОВ"_s},
         {{u"DopTarif"_s, u"АВИА"_s}}},
        {u"quarter"_s, set(u"RzSpinEdit3"_s, u"2"_s), {u"7 ИСХД НР ЖУКОВ"_s}, {{u"Kvartal"_s, u"2"_s}}},
        {u"marked only"_s, set(u"RzComboBox1"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s),
         {u"7 ИСХД НР ПЕТРОВА"_s, u"8 ПЕНС НР ЯКОВЛЕВА"_s}, {{u"Vid_vygr"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s}}},
        // Иванов's number comes before Ёлкина's.
        {u"sort"_s, set(u"RzComboBox2"_s, u"СТРАХОВОЙ НОМЕР"_s),
         kSzv3Packets.first(1) + QStringList{u"8 ИСХД НР ИВАНОВ,ЁЛКИНА"_s} + kSzv3Packets.sliced(2),
         {{u"Sort"_s, u"СТРАХОВОЙ НОМЕР"_s}}},
        {u"start and size"_s,
         [](WorkingWindow* w) {
             UiHarness::setText(w, u"RzSpinEdit1"_s, u"20"_s);
             UiHarness::setText(w, u"RzSpinEdit2"_s, u"200"_s);
             UiHarness::setText(w, u"RzComboBox4"_s, u"НР"_s);
             UiHarness::setText(w, u"RzComboBox6"_s, u"ИСХОДНЫЕ"_s);
         },
         {u"20 ИСХД НР ЁЛКИНА,ИВАНОВ"_s, u"21 ИСХД НР ПЕТРОВА"_s, u"22 ИСХД НР КУЗНЕЦОВ"_s, u"23 ИСХД НР СИДОРОВ"_s},
         {{u"Nom_pach"_s, u"20"_s}, {u"Kol_v_pach"_s, u"200"_s}, {u"Kategor"_s, u"НР"_s}, {u"Tip_sved"_s, u"ИСХД"_s}}},
        // Department 3: Иванов, Андреев, Кузнецов.
        {u"departments"_s,
         [](WorkingWindow* w) {
             const QStringList own = {u"RzComboBox3"_s, u"RzSpinEdit3"_s, u"RzComboBox4"_s, u"RzComboBox8"_s,
                                      u"RzComboBox6"_s};
             UiHarness::click(w, u"RzBitBtn3"_s);
             for (const QString& field : own)
                 EXPECT_FALSE(enabled(w, field)) << field.toStdString() << " while the panel is shown";
             UiHarness::click(w, u"RzBitBtn5"_s);
             UiHarness::click(w, u"RzBitBtn4"_s);
             for (const QString& field : own)
                 EXPECT_TRUE(enabled(w, field)) << field.toStdString() << " after the panel";
         },
         {u"7 ИСХД БЕЗР АНДРЕЕВ"_s, u"8 ИСХД НР ИВАНОВ"_s, u"9 ИСХД НР КУЗНЕЦОВ"_s}, {{u"Check_otdel"_s, u"1"_s}}},
    };
    const QStringList everyKind = {u"ПОЛНЫМ СПИСКОМ"_s, u"7"_s,   u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"2"_s,
                                   u"0"_s,              u"20.01.2002"_s, u"2001"_s, u"1"_s, u"ВСЕ"_s, u"ВСЕ"_s,
                                   u"ВСЕ"_s};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WorkingWindow* window = open(Forms1996::Szv3);
        UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        c.choose(window);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(packets(window), c.packets);
        QStringList expected = everyKind;
        for (const auto& [key, value] : c.kept)
            expected[kSzv3Keys.indexOf(key)] = value;
        EXPECT_EQ(settings(Forms1996::Szv3), expected);
        window->leave();
        UiHarness::settle();
    }
}

// The SZV-1 kinds are chosen by their text, which the settings keep, and the quarter takes
// the forms of its code.
TEST_F(V_szv13Test, Szv1FormingTakesTheKindAndQuarterChosen)
{
    writeSzv1Example();
    struct Case {
        QString kind;
        QString quarter;
        QStringList packets;
    };
    const Case cases[] = {
        {u"ИСХОДНЫЕ"_s, u"0"_s, {u"7 ИСХД БЕЗР ПЕТРОВА"_s, u"8 ИСХД НР ИВАНОВ"_s}},
        {u"ОТМЕНЯЮЩИЕ"_s, u"0"_s, {u"7 ОТМН НР ЁЛКИНА"_s}},
        {u"ИСХОДНЫЕ"_s, u"3"_s, {u"7 ИСХД НР ИВАНОВ"_s}},
        {u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"0"_s, {}},
    };
    WorkingWindow* window = open(Forms1996::Szv1);
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.quarter).toStdString());
        UiHarness::setText(window, u"RzComboBox6"_s, c.kind);
        UiHarness::setText(window, u"RzSpinEdit3"_s, c.quarter);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(packets(window), c.packets);
        EXPECT_EQ(enabled(window, u"RzBitBtn7"_s), !c.packets.isEmpty());
        EXPECT_EQ(settings(Forms1996::Szv1),
                  QStringList({u"ПОЛНЫМ СПИСКОМ"_s, u"7"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"2"_s, u"0"_s, u"20.01.2002"_s,
                               u"1999"_s, c.quarter, u"ВСЕ"_s, c.kind}));
        EXPECT_EQ(base.databaseIni().readString(u"szv1_vygr"_s, u"DopTarif"_s, u"(none)"_s), u"(none)"_s);
    }
    EXPECT_EQ(settings(Forms1996::Szv3), QStringList(kSzv3Keys.size(), u"(none)"_s));
    window->leave();
}

// The SZV-3 packets written from the window are the golden files, whatever quarter the field
// shows since the forming; the year's counter moves to the last packet.
TEST_F(V_szv13Test, Szv3WritesTheGoldenPackets)
{
    writeSzv3Example();
    WorkingWindow* window = openSzv3Formed();
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"4"_s);
    const QString out = folder(u"szv3"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
    expectGoldenFiles(out, u"export1996/szv3"_s, 8);
    EXPECT_EQ(counter(u"2001"_s), u"14"_s);
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 8) << "the packets stay for another write";
    window->leave();
}

// Two formings of SZV-1, each written after the year list was moved to another year: the
// files keep the year formed, its counter moves, and choosing the year again starts after it.
TEST_F(V_szv13Test, Szv1WritesTheGoldenPacketsUnderTheYearFormed)
{
    writeSzv1Example();
    WorkingWindow* window = openSzv1Formed();
    EXPECT_EQ(packets(window), QStringList({u"7 ИСХД БЕЗР ПЕТРОВА"_s, u"8 ИСХД НР ИВАНОВ"_s}));
    UiHarness::setText(window, u"RzComboBox3"_s, u"2000"_s);
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"5"_s);
    const QString out = folder(u"szv1"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({packetFileName(1999, 7), packetFileName(1999, 8)}));
    EXPECT_EQ(counter(u"1999"_s), u"8"_s);
    EXPECT_EQ(counter(u"2000"_s), u"(none)"_s);

    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"9"_s);
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"3"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(packets(window), QStringList({u"9 ИСХД НР ИВАНОВ"_s}));
    UiHarness::setText(window, u"RzComboBox3"_s, u"1996"_s);
    writeAll(window, out);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
    expectGoldenFiles(out, u"export1996/szv1"_s, 3);
    EXPECT_EQ(counter(u"1999"_s), u"9"_s);
    EXPECT_EQ(counter(u"1996"_s), u"(none)"_s);
    window->leave();
}

// The date goes into every packet: one emptied since the forming stops the write before the
// packet question.
TEST_F(V_szv13Test, WritingAsksForTheDateEmptiedSinceTheForming)
{
    writeSzv3Example();
    WorkingWindow* window = openSzv3Formed();
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, QString());
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Дата формирования пачек\rдолжна быть указана."_s}));
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"DBDateTimeEditEh1"_s));
    EXPECT_TRUE(ui.dialogs().titles().isEmpty());
    EXPECT_EQ(counter(u"2001"_s), u"6"_s);
    window->leave();
}

// The check and the view refuse before the write, then take the written file of the packet
// under the cursor by the year formed, also when the year list shows another since.
TEST_F(V_szv13Test, ChecksAndViewsTheWrittenFileOfTheCurrentPacket)
{
    writeSzv1Example();
    const QString checker = folder(u"CheckXML"_s);
    installFakeChecker(base.programIni(), checker);
    WorkingWindow* window = openSzv1Formed();

    expectNotWrittenYet(window, ui);

    const QString out = folder(u"out"_s);
    writeAll(window, out);
    const QString eighth = QDir(out).filePath(packetFileName(1999, 8));
    ASSERT_TRUE(QFile::exists(eighth));
    UiHarness::setText(window, u"RzComboBox3"_s, u"2000"_s);
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(1);

    expectViewedAndChecked(window, ui, eighth, checker);
    EXPECT_TRUE(enabled(window, u"RzSpinEdit3"_s)) << "the window's own fields are unlocked after the check";
    window->leave();
}

} // namespace
} // namespace vorn::test::v_szv13_test
