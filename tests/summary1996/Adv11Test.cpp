/*
 * Drives the ADV-11 window the way a user does and then checks three places: the controls on
 * screen, the rows left in adv11.dbf and, for some sheets, the packet written by the export
 * window. A test usually stores its forms or sheet rows first, opens a year, queues answers for
 * the message boxes and then clicks. Composing a sheet reads the saved settings of the last SZV-4
 * export, so those have to be in the base's ini before the button is pressed. The arithmetic
 * behind most of the expected numbers is start plus accrued minus paid, with overpayments kept on
 * the end-debt row of the year after the sheet.
 */
#include "summary1996/Adv11.h"
#include "summary1996/Adv11Packets.h"
#include "summary1996/V_adv11.h"
#include "platform/text/Codepage.h"
#include "platform/ui/DataGrid.h"
#include "tests/export2010/Szv6Fixture.h"
#include "forms1996/MassContributions.h"
#include "export1996/Export1996Settings.h"
#include "export2010/WorkTables.h"
#include "tests/export1996/Szv4Fixture.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTest>
#include <QXmlStreamReader>
#include <map>

using namespace Qt::StringLiterals;

namespace vorn::test::adv11_test {
namespace {

using testing::UiHarness;

// The values given to fill are matched to these names by position, so a change of order here has
// to be made in each row literal that uses the list. The first six names agree in both lists.
const QStringList kSheetFields = {u"year"_s, u"tip"_s, u"period"_s, u"strah"_s, u"nakop"_s, u"dop"_s};
const QStringList kHeaderFields = {u"year"_s,    u"tip"_s,     u"period"_s, u"strah"_s,   u"nakop"_s,
                                   u"dop"_s,     u"kateg"_s,   u"doptarif"_s, u"kol_p"_s, u"kol_szv"_s,
                                   u"regr"_s,    u"tip_adv"_s, u"d_form"_s,   u"d_zapol"_s};
// The same day as the one set in SetUp, written as the window shows it. The two have to be changed
// together.
const QString kToday = u"10.02.2009"_s;

using Key = std::pair<Adv11Kind, int>;

// The ADV-11 packet of the sheet of the export window's packet row `row`, written into `out`:
// each section's ИТОГО (the accruals for НачисленияЗаПериод) by its element, a section left out
// counting nothing.
std::map<QString, Adv11Amounts> writtenSections(UiHarness& ui, const QString& out, int row)
{
    // Uses the export window and not the statement code behind it, so the sums checked are those
    // that reach the file.
    TfV_adv11* window = ui.open<TfV_adv11>();
    UiHarness::setText(window, u"RzComboBox1"_s, u"2008"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    QWidget* packets = UiHarness::grid(window, u"DBGridEh1"_s);
    packets->setFocus();
    // The count starts from the first row, so row 0 needs no key press and row 1 needs one. Events
    // are settled after each press so that the next one meets the moved selection.
    for (int i = 0; i < row; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(packets, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(packets, &release);
        UiHarness::settle();
    }
    QDir().mkpath(out);
    // Both answers are queued before the click, because the folder dialog and the box come up
    // while the click is still being handled.
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    window->leave();

    const QStringList files = QDir(out).entryList(QDir::Files);
    // Exactly one file may be in the folder, so each call needs a folder of its own. With none or
    // several the result is an empty map, which then fails the caller's checks.
    if (files.size() != 1)
        return {};
    QFile file(QDir(out).filePath(files.constFirst()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The bytes are decoded from Windows-1251 first, so the reader works on Unicode text and its
    // element names can be compared with the literals below.
    QXmlStreamReader xml(decode(file.readAll(), Codepage::Cp1251));
    std::map<QString, Adv11Amounts> sections;
    QString section;
    // Tells whether the sums met now are the ones to keep. It is off for the rows of single
    // periods and on for a total.
    bool total = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == u"ЗадолженностьНаНачало"_s || name == u"НачисленияЗаПериод"_s || name == u"УплатаЗаПериод"_s
            || name == u"ЗадолженностьНаКонец"_s) {
            section = name;
            // The accruals have no row type to wait for, so their sums count at once. In the other
            // sections the sums count after a row type of ИТОГО.
            total = name == u"НачисленияЗаПериод"_s;
            // Looking the section up creates its entry with zero amounts. A section that is
            // written but has no total is thus still present in the map, which lets a test tell it
            // from one left out.
            sections[section];
        } else if (name == u"ТипСтроки"_s) {
            // Each row type sets the flag anew, so a period row that follows a total switches it
            // off again.
            total = xml.readElementText() == u"ИТОГО"_s;
        } else if (total && (name == u"Страховые"_s || name == u"Накопительные"_s || name == u"Дополнительные"_s)) {
            // The value replaces what the part held and is not added to it, so a section is
            // expected to have one total.
            Adv11Amounts& amounts = sections[section];
            const double value = xml.readElementText().toDouble();
            (name == u"Страховые"_s ? amounts.strah : name == u"Накопительные"_s ? amounts.nakop : amounts.dop) = value;
        }
    }
    return sections;
}

// What start + accrued - paid - end leaves of a packet's sections: nothing when it adds up.
Adv11Amounts imbalance(const std::map<QString, Adv11Amounts>& sections)
{
    // A section that was left out counts as zeros. This lets the same formula serve interim
    // packets, which have no start or paid section.
    const auto section = [&](const QString& name) {
        const auto it = sections.find(name);
        return it == sections.end() ? Adv11Amounts{} : it->second;
    };
    // The amounts are combined with += throughout, so subtraction is done by adding the negated
    // parts.
    const auto minus = [](const Adv11Amounts& a) { return Adv11Amounts{-a.strah, -a.nakop, -a.dop}; };
    Adv11Amounts left = section(u"ЗадолженностьНаНачало"_s);
    left += section(u"НачисленияЗаПериод"_s);
    left += minus(section(u"УплатаЗаПериод"_s));
    left += minus(section(u"ЗадолженностьНаКонец"_s));
    return left;
}


// The ADV-11 window over a fresh base, driven as a user; today is 10.02.2009.
class Adv11Test : public testing::BaseFixture {
protected:
    // The date is set for the whole process and not for one window, so TearDown has to clear it or
    // later tests would run on this day too.
    void SetUp() override { setTodayForTests(QDate(2009, 2, 10)); }
    void TearDown() override { setTodayForTests({}); }

    TfAdv11* open() { return ui.open<TfAdv11>(); }

    // Accepting the year is what enables the main controls, so a test that uses one of them starts
    // here and not with open().
    TfAdv11* openYear(const QString& year)
    {
        TfAdv11* window = open();
        UiHarness::setText(window, u"RzComboBox6"_s, year);
        UiHarness::click(window, u"RzBitBtn10"_s);
        return window;
    }

    // Adds to what the table already holds, so a sheet can be built from a header row and several
    // calls. The rows get no header fields; a test that needs them fills the header row itself.
    void addRows(int year, const QList<std::tuple<Adv11Kind, int, double, double, double>>& rows) const
    {
        QList<QVariantList> values;
        for (const auto& [kind, period, strah, nakop, dop] : rows)
            values << QVariantList{year, int(kind), period, strah, nakop, dop};
        base.fill(u"adv11.dbf"_s, kSheetFields, values);
    }

    // [Szv4_vygr] as an export of every form of 2008 in packets of 200 from `start` leaves it:
    // full packets for the correction "НЕТ", else interim packets of the initial forms with it.
    bool exported(int start, const QString& correction, const QString& whom = u"ПОЛНЫМ СПИСКОМ"_s,
                  const QString& extraTariff = u"ВСЕ"_s)
    {
        // Nothing is exported here: only the settings are written, and composing the sheet repeats
        // the export from them. The result tells whether they were saved, so callers assert it.
        Export1996Settings settings;
        settings.vidVygr = whom;
        settings.nomPach = start;
        settings.sort = u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s;
        settings.kolVPach = 200;
        settings.period = u"2008"_s;
        settings.kategor = u"ВСЕ"_s;
        settings.dopTarif = extraTariff;
        // The packet type follows from the correction and the two must agree: НЕТ gives full
        // packets, while КОРР or ОТМН gives interim ones.
        settings.tipPach = correction == u"НЕТ"_s ? u"ПОЛНЫЕ"_s : u"МЕЖРАСЧЕТНЫЕ"_s;
        settings.tipSved = u"ИСХД"_s;
        settings.vidKor = correction;
        return settings.write(base.databaseIni(), u"Szv4_vygr"_s);
    }

    // Opens the table anew for each call, so the rows come from the database and not from what the
    // window shows.
    Adv11Rows stored(int year) const { return Adv11Table(base.databasePath()).rows(year); }

    // Row 0 holds the column headings and rows 1 to 4 the start debt, accruals, payments and end
    // debt, the same numbers as the kinds have. Column 0 is the caption.
    static QStringList summaryRow(const QWidget* window, int row)
    {
        const auto* grid = UiHarness::control<QTableWidget>(window, u"JvStringGrid1"_s);
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->item(row, column)->text();
        return cells;
    }

    static QStringList amountsOf(const QWidget* window, int row) { return summaryRow(window, row).mid(1); }

    // "Добавить" or "Изменить" in the open detail list, the entry saved.
    static void enter(const QWidget* window, const QString& button, const QString& period, const QStringList& amounts)
    {
        // The three amounts go to RzSpinEdit6, 7 and 8 in the order insurance, funded, additional.
        // If the entry is refused its panel stays open, and the caller has to correct it or close
        // it with RzBitBtn18.
        UiHarness::click(window, button);
        UiHarness::setText(window, u"RzComboBox7"_s, period);
        for (int i = 0; i < 3; ++i)
            UiHarness::setText(window, u"RzSpinEdit"_s + QString::number(6 + i), amounts.at(i));
        UiHarness::click(window, u"RzBitBtn17"_s);
    }

    // Returns the rows in the order shown, so comparing with it checks the sorting as well as the
    // amounts.
    static QList<QStringList> detailRows(const QWidget* window)
    {
        return UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh1"_s));
    }

    static bool enabled(const QWidget* window, const QString& name)
    {
        return UiHarness::control(window, name)->isEnabled();
    }

    // These controls are switched together: off until a year is accepted and while a detail list
    // is open, on otherwise. A control added to the main part of the window belongs here too.
    const QStringList mainControls = {u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh2"_s, u"DBDateTimeEditEh3"_s,
                                      u"DBDateTimeEditEh4"_s, u"RzComboBox2"_s,       u"RzComboBox3"_s,
                                      u"RzComboBox4"_s,       u"RzComboBox5"_s,       u"RzSpinEdit1"_s,
                                      u"RzSpinEdit2"_s,       u"RzBitBtn1"_s,         u"RzBitBtn2"_s,
                                      u"RzBitBtn3"_s,         u"RzBitBtn4"_s,         u"RzBitBtn5"_s,
                                      u"RzBitBtn6"_s,         u"RzBitBtn20"_s,        u"RzBitBtn21"_s,
                                      u"RzBitBtn8"_s,         u"RzBitBtn9"_s,         u"RzBitBtn19"_s,
                                      u"JvStringGrid1"_s};
};

TEST_F(Adv11Test, NothingIsUsableUntilAYearIsAcceptedAndANewYearShowsZeros)
{
    // A packet left from earlier work is stored before the window opens, because opening it must
    // empty both work tables.
    base.fill(u"vygr_p.dbf"_s, {u"pachka"_s, u"doc"_s}, {{3, u"СЗВ-4-1"_s}});
    base.fill(u"vygr_s.dbf"_s, {u"pachka"_s, u"npp"_s}, {{3, 1}});
    TfAdv11* window = open();

    EXPECT_TRUE(base.column(u"vygr_p.dbf"_s, u"pachka"_s).isEmpty());
    EXPECT_TRUE(base.column(u"vygr_s.dbf"_s, u"pachka"_s).isEmpty());
    EXPECT_TRUE(UiHarness::control(window, u"RzPanel3"_s)->isVisible());
    for (const QString& name : mainControls)
        EXPECT_FALSE(enabled(window, name)) << name.toStdString();
    EXPECT_FALSE(enabled(window, u"RzComboBox1"_s));
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), kToday);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh2"_s), kToday);
    const auto* years = UiHarness::control<QComboBox>(window, u"RzComboBox6"_s);
    // The list starts with 2002 and reaches at least one year past today's 2009. Years of four
    // digits sort the same as text and as numbers, so a plain string sort is enough to check the
    // order.
    QStringList items;
    for (int i = 0; i < years->count(); ++i)
        items << years->itemText(i);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), u"2002"_s);
    EXPECT_TRUE(items.contains(u"2009"_s) && items.contains(u"2010"_s));
    EXPECT_EQ(items.removeDuplicates(), 0);
    QStringList sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items, sorted);

    // The answer is queued before the click because the box waits for one while the click is being
    // handled. The period panel must still be there afterwards, since no year was chosen.
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn10"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Необходимо выбрать\rрасчетный период."_s);
    EXPECT_TRUE(UiHarness::control(window, u"RzPanel3"_s)->isVisible());

    UiHarness::setText(window, u"RzComboBox6"_s, u"2008"_s);
    UiHarness::click(window, u"RzBitBtn10"_s);
    EXPECT_FALSE(UiHarness::control(window, u"RzPanel3"_s)->isVisible());
    for (const QString& name : mainControls)
        EXPECT_TRUE(enabled(window, name)) << name.toStdString();
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"2008"_s);
    // A year with nothing stored shows zeros and not empty cells.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(amountsOf(window, row), QStringList({u"0.00"_s, u"0.00"_s, u"0.00"_s})) << row;
    EXPECT_EQ(summaryRow(window, 0).mid(1),
              QStringList({u"На страховую часть"_s, u"На накопительную"_s, u"По дополн.тарифу"_s}));
    EXPECT_EQ(summaryRow(window, 2).first(), u"Начислено за расчетный период"_s);
    // Without a header row the choices stay blank, while the dates of the sheet are filled with
    // today.
    for (const QString& name : {u"RzComboBox2"_s, u"RzComboBox3"_s, u"RzComboBox4"_s, u"RzComboBox5"_s})
        EXPECT_EQ(UiHarness::text(window, name), QString()) << name.toStdString();
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh3"_s), kToday);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh4"_s), kToday);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"0"_s);

    // Closing the window must also give the main menu back, which is checked on the host after the
    // events have settled.
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAdv11>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// The composition button follows the year: after 2009 it is off, until a panel closes.
TEST_F(Adv11Test, ComposingIsOffAfter2009UntilAPanelCloses)
{
    TfAdv11* window = openYear(u"2010"_s);
    EXPECT_FALSE(enabled(window, u"RzBitBtn2"_s));
    UiHarness::click(window, u"RzBitBtn4"_s);
    UiHarness::click(window, u"RzBitBtn12"_s);
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    window->leave();
}

// The composition needs both top dates and a last SZV-4 export to repeat; refused, it changes
// nothing.
TEST_F(Adv11Test, ComposingRefusesWithoutDatesOrAnExportToRepeat)
{
    TfAdv11* window = openYear(u"2008"_s);
    // The packet is added after the window is open, since opening clears the work tables. It then
    // shows that a refused composition does not clear them.
    base.fill(u"vygr_p.dbf"_s, {u"pachka"_s, u"doc"_s}, {{3, u"СЗВ-4-1"_s}});
    // The order follows the checks of the window: the two dates first, then the export settings.
    // The last case empties no box, so it gets past the dates and fails because no export was
    // saved in this base.
    const struct {
        QString emptied;
        QString message;
    } cases[] = {
        {u"DBDateTimeEditEh1"_s, u"Дата составления ведомости\rдолжна быть указана."_s},
        {u"DBDateTimeEditEh2"_s, u"Дата заполнения ведомости\rдолжна быть указана."_s},
        {QString(),
         u"Не все параметры выгрузки СЗВ-4 присутствуют.\rСделайте выгрузку СЗВ-4 перед формированием АДВ-11."_s},
    };
    for (const auto& c : cases) {
        if (!c.emptied.isEmpty())
            UiHarness::setText(window, c.emptied, QString());
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        if (!c.emptied.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.emptied));
            // The date is put back so that the next case is refused for its own reason and not for
            // this one.
            UiHarness::setText(window, c.emptied, kToday);
        }
    }
    EXPECT_EQ(base.column(u"vygr_p.dbf"_s, u"pachka"_s), QStringList({u"3"_s}));
    EXPECT_TRUE(stored(2008).empty());
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"2008"_s);
    EXPECT_TRUE(enabled(window, u"RzBitBtn1"_s) && enabled(window, u"RzBitBtn2"_s));
    window->leave();
}

// An export of 2007 whose forms make no packet: the sheet of 2007 takes the window's results and
// keeps its main tariff, whatever year was shown.
TEST_F(Adv11Test, ComposingAnExportWithoutFormsKeepsTheStoredTariff)
{
    // The settings are written key by key because this combination, interim packets with the
    // correction НЕТ, is one that exported() does not produce.
    IniFile& ini = base.databaseIni();
    const std::pair<QString, QString> settings[] = {
        {u"Vid_vygr"_s, u"ПОЛНЫМ СПИСКОМ"_s}, {u"Nom_pach"_s, u"7"_s},       {u"Sort"_s, u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s},
        {u"Kol_v_pach"_s, u"200"_s},         {u"Period"_s, u"2007"_s},      {u"Kategor"_s, u"ВСЕ"_s},
        {u"DopTarif"_s, u"ВСЕ"_s},           {u"Tip_pach"_s, u"МЕЖРАСЧЕТНЫЕ"_s}, {u"Tip_sved"_s, u"ИСХД"_s},
        {u"Vid_kor"_s, u"НЕТ"_s}};
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(ini.writeString(u"Szv4_vygr"_s, key, value));
    // This is the tariff type the new interim sheet takes. The stored sheet has М, so the two
    // headers below can be told apart by it.
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
    // The stored accruals of 9.00 must be replaced by zeros, as no form of 2007 exists. The rest
    // of this header must stay.
    base.fill(u"adv11.dbf"_s, kHeaderFields,
              {{2007, 2, 2007, 9.0, 9.0, 9.0, u"НР"_s, QString(), 3, 25, u"М"_s, u"ПОЛНАЯ"_s, QDate(), QDate()}});
    // The window shows 2008 while the export is of 2007, so the test also proves that the year
    // comes from the settings and that 2008 gets no sheet.
    TfAdv11* window = openYear(u"2008"_s);
    // Both dates differ from today and from each other, so the check of the interim header can
    // tell that each came from its own box.
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"05.02.2009"_s);
    UiHarness::setText(window, u"DBDateTimeEditEh2"_s, u"06.02.2009"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);

    ASSERT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_EQ(ui.boxes().lastText(),
              u"Ведомость за 2007 год сформирована.\rМежрасчетная ведомость: пачек 0, форм СЗВ-4 0,\r"
              u"изменение начислений за год на страховую часть 0.00, на накопительную 0.00, по доп.тарифу 0.00.\r"
              u"Начислено за год по формам в их нынешнем виде (0):\r"
              u"на страховую часть 0.00, на накопительную 0.00, по доп.тарифу 0.00."_s);
    // The window shows the year's sheet, which keeps its header and learns the year's accruals.
    const struct {
        QString name;
        // Counts 3 and 25 and the tariff type МАКСИМУМ come from the year's own header. The
        // interim sheet has no packets and the type Р, so showing it by mistake would be noticed.
        QString text;
    } shown[] = {{u"RzComboBox1"_s, u"2007"_s},  {u"RzSpinEdit1"_s, u"3"_s},
                 {u"RzSpinEdit2"_s, u"25"_s},    {u"RzComboBox2"_s, u"ПОЛНАЯ"_s},
                 {u"RzComboBox3"_s, u"МАКСИМУМ"_s}, {u"RzComboBox4"_s, u"НР"_s}};
    for (const auto& s : shown)
        EXPECT_EQ(UiHarness::text(window, s.name), s.text) << s.name.toStdString();
    EXPECT_EQ(amountsOf(window, 2), QStringList({u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    for (const QString& name : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh2"_s})
        EXPECT_TRUE(enabled(window, name)) << name.toStdString();

    // A year can hold a full and an interim sheet side by side, told apart by the type asked for.
    // Without a type the call here gives the full one.
    Adv11Table table(base.databasePath());
    const std::optional<Adv11Header> interim = table.header(2007, Adv11SheetType::Interim);
    ASSERT_TRUE(interim.has_value());
    EXPECT_EQ(interim->kateg, u"НР"_s) << "no packet leads: the stored tariff";
    EXPECT_EQ(interim->regr, u"Р"_s);
    EXPECT_EQ(interim->tipAdv, u"МЕЖРАСЧЕТНАЯ"_s);
    EXPECT_EQ(interim->kolP, 0);
    EXPECT_EQ(interim->amounts, Adv11Amounts{});
    EXPECT_EQ(interim->dForm, QDate(2009, 2, 5));
    EXPECT_EQ(interim->dZapol, QDate(2009, 2, 6));
    // Composing an interim sheet may change the accruals of the full one and nothing else, so its
    // type, counts and tariff type are compared with the values stored at the start.
    const std::optional<Adv11Header> full = table.header(2007);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->tipAdv, u"ПОЛНАЯ"_s);
    EXPECT_EQ(full->kolP, 3);
    EXPECT_EQ(full->kolSzv, 25);
    EXPECT_EQ(full->regr, u"М"_s);
    EXPECT_EQ(full->amounts, Adv11Amounts{}) << "no form of 2007 stands";
    EXPECT_FALSE(table.header(2008).has_value());
    window->leave();
}

// The sheet of the last SZV-4 export's year, composed while another year is shown: its packets
// in the work tables, its totals in whole roubles (halves away from zero), its counts, main and
// additional tariff.
TEST_F(Adv11Test, ComposingTheLastExportFillsItsYearsSheet)
{
    // The kopecks are chosen so that the rounding step matters: 1000.25 + 234.25 = 1234.50 becomes
    // 1235, whereas rounding each form first would give 1000 + 234 = 1234. The second part is
    // 1000.00 + 235.50 = 1235.50, which becomes 1236.
    Szv4Rows rows(base.databasePath());
    rows.tables().person(10, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s);
    rows.tables().person(11, u"ПЕТРОВА"_s, u"МАРИЯ"_s, u"СЕРГЕЕВНА"_s, u"123-456-789 64"_s);
    rows.form(401, 10, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1, {{u"strah"_s, 1000.25}, {u"nakop"_s, 1000.0}});
    rows.form(402, 11, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1,
              {{u"strah"_s, 234.25}, {u"nakop"_s, 235.5}, {u"dop"_s, 10.0}, {u"doptarif"_s, u"АВИА"_s}});
    // The first packet number is 5. The form with the additional tariff goes to a packet of its
    // own, so packets 5 and 6 with one form each are expected.
    ASSERT_TRUE(exported(5, u"НЕТ"_s));

    TfAdv11* window = openYear(u"2007"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);

    EXPECT_EQ(ui.boxes().lastText(),
              u"Ведомость за 2008 год сформирована.\rПолные пачки: пачек 2, форм СЗВ-4 2.\r"
              u"Начислено за год по формам в их нынешнем виде (2):\r"
              u"на страховую часть 1235.00, на накопительную 1236.00, по доп.тарифу 10.00."_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"2008"_s);
    EXPECT_EQ(amountsOf(window, 2), QStringList({u"1235.00"_s, u"1236.00"_s, u"10.00"_s}));
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2"_s) << "one packet a tariff";
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"2"_s);
    QStringList packets;
    // Each packet becomes its number and its count of forms, so one comparison checks numbering,
    // order and size.
    for (const PacketRow& packet : WorkTables(base.databasePath()).packets())
        packets << u"%1 %2"_s.arg(packet.pachka).arg(packet.kol);
    EXPECT_EQ(packets, QStringList({u"5 1"_s, u"6 1"_s}));

    const std::optional<Adv11Header> header = Adv11Table(base.databasePath()).header(2008);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->amounts, (Adv11Amounts{1235, 1236, 10}));
    EXPECT_EQ(header->kateg, u"НР"_s);
    EXPECT_EQ(header->doptarif, u"АВИА"_s);
    EXPECT_EQ(header->kolP, 2);
    EXPECT_EQ(header->kolSzv, 2);
    EXPECT_EQ(header->tipAdv, u"ПОЛНАЯ"_s);
    // The year that was on screen when the button was pressed must not receive a sheet.
    EXPECT_FALSE(Adv11Table(base.databasePath()).header(2007).has_value());
    window->leave();
}

// Four persons of 2008 by the scale of 2008: АРТЕМОВ (born 1960) 300000.00 -> 40300.00,
// corrected to 350000.00 -> 39200 + 5.5 % of 70000 = 43050.00; БОРИСОВ (born 1955) 200000.00 ->
// 14 % = 28000.00, cancelled; ВАСИЛЬЕВА (born 1975) 150000.00 -> 8 % and 6 % = 12000.00 /
// 9000.00, corrected to 120000.00 -> 9600.00 / 7200.00; ГРИГОРЬЕВ (born 1980) 100000.00 ->
// 8000.00 / 6000.00. Paid 88300.00 / 15000.00, what the initial forms accrued. As the forms
// stand the year accrued 43050 + 9600 + 8000 = 60650.00 / 7200 + 6000 = 13200.00 and ends
// overpaid by 27650.00 / 1800.00, whichever export the sheet is composed from.
TEST_F(Adv11Test, TheYearsSheetSumsEachPersonsFormAsItStands)
{
    // The forms are stored with income only, and the recount then works out the contributions.
    // Documents 101 to 104 are the initial forms, 105 to 107 the corrections and the cancellation.
    writeEmployer(base.databaseIni());
    Szv4Rows rows(base.databasePath());
    const auto person = [&](qint64 num, const QString& family, const QString& name, const QString& father,
                            const QString& snils, const QString& sex, int born) {
        rows.tables().person(num, family, name, father, snils,
                             {{u"pol"_s, sex}, {u"d_birth"_s, QDate(born, 6, 1)}});
    };
    person(1, u"АРТЕМОВ"_s, u"АРТЕМ"_s, u"АРТЕМОВИЧ"_s, u"112-233-445 95"_s, u"МУЖСКОЙ"_s, 1960);
    person(2, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"123-456-789 64"_s, u"МУЖСКОЙ"_s, 1955);
    person(3, u"ВАСИЛЬЕВА"_s, u"ВЕРА"_s, u"ВАСИЛЬЕВНА"_s, u"001-001-001 12"_s, u"ЖЕНСКИЙ"_s, 1975);
    person(4, u"ГРИГОРЬЕВ"_s, u"ГРИГОРИЙ"_s, u"ГРИГОРЬЕВИЧ"_s, u"000-000-007 07"_s, u"МУЖСКОЙ"_s, 1980);
    const auto form = [&](qint64 numDoc, qint64 person, const QString& correction, double income) {
        rows.form(numDoc, person, 2008, u"НР"_s, u"ИСХД"_s, correction, 2, 2, {{u"dohod"_s, income}});
    };
    form(101, 1, QString(), 300000);
    form(102, 2, QString(), 200000);
    form(103, 3, QString(), 150000);
    form(104, 4, QString(), 100000);
    form(105, 1, u"КОРР"_s, 350000);
    form(106, 2, u"ОТМН"_s, 0);
    form(107, 3, u"КОРР"_s, 120000);
    // The batch computes them all by the rates and scale of 2008, the corrections included.
    const MassRecountResult recount = recountForms1996(base.databasePath(), Forms1996Kind::Szv4, true);
    // The recount has to come before any export, since the sheet sums the stored contributions.
    // Checking the count and the amounts here keeps a fault in the recount from looking like one
    // in the composition.
    ASSERT_EQ(recount.computed, 7);
    EXPECT_EQ(base.rows(u"szv4.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s}),
              QStringList({u"101 40300 0"_s, u"102 28000 0"_s, u"103 12000 9000"_s, u"104 8000 6000"_s,
                           u"105 43050 0"_s, u"106 0 0"_s, u"107 9600 7200"_s}));
    addRows(2008, {{Adv11Kind::Paid, 2008, 88300, 15000, 0}});

    // The interim sheets state the change their forms make to the year: without the corrections
    // 105 and 107 the year stood at 40300 + 0 + 12000 + 8000 = 60300.00 / 9000 + 6000 = 15000.00,
    // so they change it by +350.00 / -1800.00; without the cancellation 106 it stood at
    // 43050 + 28000 + 9600 + 8000 = 88650.00 / 13200.00, so it changes it by -28000.00 / 0.
    // The year's sheet is made by full packets only: before them the year has no accruals and
    // ends overpaid by what was paid.
    struct Export {
        // Each entry describes the state after its export, not the change it makes, so the interim
        // amounts are those of the last interim export alone.
        QString packets; // "ПОЛНЫЕ" or the correction of the interim packets
        std::optional<Adv11Amounts> interim; // the interim sheet after it, none when retired
        bool yearSheet;                       // the year has its own sheet after it
        QStringList shown;                    // the accruals the window shows
        Adv11Amounts carry;                   // the year's carry row
        QString note;                         // the message's end
    };
    const QString interimOnly = u"Полной ведомости за 2008 год нет: она составляется по полным пачкам СЗВ-4 после "
                                u"их выгрузки."_s;
    // The order is part of the test, as each export starts from the sheets the one before it left.
    // The first has no year's sheet yet, so the carry is 0 - 88300. The full one gives 60650 -
    // 88300 = -27650 and removes the interim sheet. The last puts 350 / -1800 in place of -28000
    // and does not add to it.
    const Export exports[] = {
        {u"КОРР"_s, Adv11Amounts{350, -1800, 0}, false, {u"350.00"_s, u"-1800.00"_s, u"0.00"_s},
         {-88300, -15000, 0}, interimOnly},
        {u"ПОЛНЫЕ"_s, std::nullopt, true, {u"60650.00"_s, u"13200.00"_s, u"0.00"_s}, {-27650, -1800, 0},
         u"Межрасчетная ведомость за 2008 год заменена полной."_s},
        {u"ОТМН"_s, Adv11Amounts{-28000, 0, 0}, true, {u"60650.00"_s, u"13200.00"_s, u"0.00"_s},
         {-27650, -1800, 0}, u"ВАСИЛЬЕВА ВЕРА ВАСИЛЬЕВНА, КОРР"_s},
        {u"КОРР"_s, Adv11Amounts{350, -1800, 0}, true, {u"60650.00"_s, u"13200.00"_s, u"0.00"_s},
         {-27650, -1800, 0}, u"ВАСИЛЬЕВА ВЕРА ВАСИЛЬЕВНА, КОРР"_s},
    };
    int run = 0;
    for (const Export& e : exports) {
        SCOPED_TRACE(e.packets.toStdString());
        const bool full = e.packets == u"ПОЛНЫЕ"_s;
        // The settings are rewritten on each pass because the window composes whatever export was
        // saved last.
        ASSERT_TRUE(exported(1, full ? u"НЕТ"_s : e.packets));

        TfAdv11* window = openYear(u"2008"_s);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        const QString message = ui.boxes().lastText();
        EXPECT_TRUE(message.contains(
            u"Начислено за год по формам в их нынешнем виде (3):\r"
            u"на страховую часть 60650.00, на накопительную 13200.00, по доп.тарифу 0.00.\r"
            u"Учтены корректирующие и отменяющие формы (3):\r"
            u"АРТЕМОВ АРТЕМ АРТЕМОВИЧ, КОРР\rБОРИСОВ БОРИС БОРИСОВИЧ, ОТМН\rВАСИЛЬЕВА ВЕРА ВАСИЛЬЕВНА, КОРР"_s))
            << message.toStdString();
        // Where no remark is due, the message has to end with the last person listed, so checking
        // its end also proves that nothing follows.
        EXPECT_TRUE(message.endsWith(e.note)) << message.toStdString();
        // Once the year has its own sheet the window shows that one, even right after an interim
        // export. Before that it shows the interim change.
        EXPECT_EQ(amountsOf(window, 2), e.shown);
        EXPECT_EQ(UiHarness::text(window, u"RzComboBox2"_s), e.yearSheet ? u"ПОЛНАЯ"_s : u"МЕЖРАСЧЕТНАЯ"_s);
        window->leave();

        Adv11Table table(base.databasePath());
        EXPECT_EQ(table.header(2008).has_value(), e.yearSheet);
        const std::optional<Adv11Header> interim = table.header(2008, Adv11SheetType::Interim);
        // The header is reduced to its amounts but keeps its absence, so a missing interim sheet
        // compares equal to the empty value of the case.
        EXPECT_EQ(interim ? std::optional(interim->amounts) : std::nullopt, e.interim);
        const Adv11Rows sheet = stored(2008);
        EXPECT_EQ(sheet.at({Adv11Kind::EndDebt, 2009}), e.carry) << "the carry row";

        // The export lists the sheets kept, a retired interim sheet no more; every packet written
        // adds up part by part: start + accrued - paid = end.
        const std::size_t sheets = std::size_t(e.yearSheet) + std::size_t(e.interim.has_value());
        // The flags add up to 1, 1, 2 and 2 sheets over the four exports. The same count then
        // limits the packet rows that are written out.
        EXPECT_EQ(Adv11Statement::read(base.databasePath(), 2008).sheets.size(), sheets);
        for (int row = 0; row < int(sheets); ++row) {
            // The folder name holds both the run and the row, because the helper accepts a folder
            // only when it has a single file.
            const std::map<QString, Adv11Amounts> sections =
                writtenSections(ui, QDir(ui.programDir()).filePath(u"adv11-%1-%2"_s.arg(run).arg(row)), row);
            ASSERT_TRUE(sections.contains(u"НачисленияЗаПериод"_s)) << "packet row " << row;
            EXPECT_EQ(imbalance(sections), Adv11Amounts{}) << "packet row " << row;
            // The year's sheet comes first when there is one, so the interim sheet is row 1 beside
            // it and row 0 when it stands alone.
            const bool interim = row == 1 || !e.yearSheet;
            if (interim) {
                // An interim packet states a change, with no debt at the start and no payment. Its
                // accruals therefore have to equal its end debts for the balance to come out.
                EXPECT_FALSE(sections.contains(u"ЗадолженностьНаНачало"_s) || sections.contains(u"УплатаЗаПериод"_s));
            }
        }
        ++run;
    }
    const std::optional<Adv11Header> year = Adv11Table(base.databasePath()).header(2008);
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(year->kolSzv, 4) << "the full export's forms, kept by the interim ones after it";
}

// Five forms of three persons in 2008, their contributions as stored: АРТЕМОВ 40000.00 corrected
// to 42000.00 (his correction ticked), БОРИСОВ 20000.00 / 5000.00 / 3000.00 under the additional
// tariff АВИА corrected to 21000.00 / 5000.00 / 3500.00, ВАСИЛЬЕВА 10000.00 / 2000.00 corrected
// to 11000.00 / 2500.00. The year as it stands is 74000.00 / 7500.00 / 3500.00; paid
// 80000.00 / 7000.00 / 3000.00, it ends owing 500.00 / 500.00 on 2008 and overpaid by 6000.00
// on the carry row. An interim export narrowed to the ticked correction, or to the tariff, states
// only what its correction changes; the year's sheet and carry stay as the full export left them,
// and every packet written adds up.
TEST_F(Adv11Test, AnInterimExportOfSomePersonsLeavesTheYearWhole)
{
    writeEmployer(base.databaseIni());
    Szv4Rows rows(base.databasePath());
    rows.tables().person(1, u"АРТЕМОВ"_s, u"АРТЕМ"_s, u"АРТЕМОВИЧ"_s, u"112-233-445 95"_s);
    rows.tables().person(2, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"123-456-789 64"_s);
    rows.tables().person(3, u"ВАСИЛЬЕВА"_s, u"ВЕРА"_s, u"ВАСИЛЬЕВНА"_s, u"001-001-001 12"_s);
    // Here the contributions are stored directly, so no recount is needed and the amounts do not
    // depend on the scale of the year. The tick is what an export of marked persons selects by.
    const auto form = [&](qint64 numDoc, qint64 person, const QString& correction, double strah, double nakop,
                          double dop, const QString& extraTariff = {}, bool ticked = false) {
        rows.form(numDoc, person, 2008, u"НР"_s, u"ИСХД"_s, correction, 2, 2,
                  {{u"strah"_s, strah}, {u"nakop"_s, nakop}, {u"dop"_s, dop}, {u"doptarif"_s, extraTariff},
                   {u"check"_s, ticked}});
    };
    form(101, 1, {}, 40000, 0, 0);
    form(102, 2, {}, 20000, 5000, 3000, u"АВИА"_s);
    form(103, 3, {}, 10000, 2000, 0);
    form(104, 1, u"КОРР"_s, 42000, 0, 0, {}, true);
    form(105, 3, u"КОРР"_s, 11000, 2500, 0);
    form(106, 2, u"КОРР"_s, 21000, 5000, 3500, u"АВИА"_s);
    addRows(2008, {{Adv11Kind::Paid, 2008, 80000, 7000, 3000}});
    // The sum of the last form of each person: 42000 + 21000 + 11000 = 74000, 0 + 5000 + 2500 =
    // 7500, and 3500 from БОРИСОВ alone.
    const Adv11Amounts year{74000, 7500, 3500};
    // Less the payments this is 74000 - 80000 = -6000, 7500 - 7000 = 500 and 3500 - 3000 = 500.
    // The negative part goes to the carry row of 2009 and its place on 2008 holds zero.
    const Adv11Rows wholeYearEnds = {{{Adv11Kind::EndDebt, 2008}, {0, 500, 500}},
                                     {{Adv11Kind::EndDebt, 2009}, {-6000, 0, 0}}};
    const auto endRows = [&] {
        Adv11Rows ends;
        for (const auto& [key, amounts] : stored(2008))
            if (key.first == Adv11Kind::EndDebt)
                ends.emplace(key, amounts);
        return ends;
    };
    // Opens a new window for each composition and closes it again, so the next one reads the
    // stored sheet. The message is taken before leaving because the tests check it later.
    const auto compose = [&] {
        TfAdv11* window = openYear(u"2008"_s);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        const QString message = ui.boxes().lastText();
        window->leave();
        return message;
    };

    // The full export has to come first: it makes the year's sheet and its count of 3 forms, which
    // the narrowed exports below must not touch.
    ASSERT_TRUE(exported(1, u"НЕТ"_s));
    compose();
    ASSERT_EQ(Adv11Table(base.databasePath()).header(2008)->amounts, year);
    ASSERT_EQ(endRows(), wholeYearEnds);

    struct Narrowed {
        const char* name;
        QString whom;
        QString extraTariff;
        Adv11Amounts change; // the corrections' own: 42000 - 40000; 21000 - 20000, 3500 - 3000
    };
    // The tick is set on form 104 only, so that case changes 42000 - 40000 = 2000. The tariff АВИА
    // selects form 106, which changes 21000 - 20000 = 1000 and 3500 - 3000 = 500.
    const Narrowed cases[] = {
        {"the ticked correction", u"ТОЛЬКО ОТМЕЧЕННЫХ"_s, u"ВСЕ"_s, {2000, 0, 0}},
        {"the additional tariff", u"ПОЛНЫМ СПИСКОМ"_s, u"АВИА"_s, {1000, 0, 500}},
    };
    int run = 0;
    for (const Narrowed& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exported(1, u"КОРР"_s, c.whom, c.extraTariff));
        const QString message = compose();
        // Although the export covers one person, the message must give the accruals of all three,
        // since the year is summed from the forms and not from the exported packets.
        EXPECT_TRUE(message.contains(u"Начислено за год по формам в их нынешнем виде (3):\r"
                                     u"на страховую часть 74000.00, на накопительную 7500.00, по доп.тарифу 3500.00."_s))
            << message.toStdString();

        Adv11Table table(base.databasePath());
        const std::optional<Adv11Header> yearSheet = table.header(2008);
        ASSERT_TRUE(yearSheet.has_value());
        EXPECT_EQ(yearSheet->tipAdv, u"ПОЛНАЯ"_s);
        EXPECT_EQ(yearSheet->amounts, year);
        EXPECT_EQ(yearSheet->kolSzv, 3) << "the full export's forms";
        // The second case finds the first one's interim sheet in the table and has to replace it,
        // so 1000 / 0 / 500 is expected and not a sum with 2000.
        EXPECT_EQ(table.header(2008, Adv11SheetType::Interim)->amounts, c.change);
        EXPECT_EQ(endRows(), wholeYearEnds);

        // Start + accrued - paid = end, part by part, in each packet as written.
        const Adv11Amounts interimEnd = c.change;
        // The maps are compared whole, so they also prove which sections are left out: the start
        // debt in both packets and the payments in the interim one. The end debts of the year
        // include the carry row, hence -6000 beside 500 and 500.
        const std::pair<int, std::map<QString, Adv11Amounts>> expected[] = {
            {0, {{u"НачисленияЗаПериод"_s, year}, {u"УплатаЗаПериод"_s, {80000, 7000, 3000}},
                 {u"ЗадолженностьНаКонец"_s, {-6000, 500, 500}}}},
            {1, {{u"НачисленияЗаПериод"_s, c.change}, {u"ЗадолженностьНаКонец"_s, interimEnd}}},
        };
        for (const auto& [row, sections] : expected) {
            const QString out = QDir(ui.programDir()).filePath(u"adv11-%1-%2"_s.arg(run).arg(row));
            EXPECT_EQ(writtenSections(ui, out, row), sections) << "packet row " << row;
        }
        ++run;
    }
}

// 2007 ends overpaid by 6550.00 / 1800.00, which 2008 starts from. A correction of 2007's
// accruals from 100000.00 / 20000.00 to 100400.00 makes it end overpaid by 6150.00 / 1800.00:
// 2008 is told its start debts are stale until it carries them.
TEST_F(Adv11Test, AChangedYearTellsTheNextYearItsStartDebtsAreStale)
{
    // The sheet is consistent before the edit: 100000 - 106550 = -6550 and 20000 - 21800 = -1800
    // stand on the carry row, and 2008 below starts from exactly those amounts.
    addRows(2007, {{Adv11Kind::Accrued, 2007, 100000, 20000, 0},
                   {Adv11Kind::Paid, 2007, 106550, 21800, 0},
                   {Adv11Kind::EndDebt, 2007, 0, 0, 0},
                   {Adv11Kind::EndDebt, 2008, -6550, -1800, 0}});
    addRows(2008, {{Adv11Kind::StartDebt, 2008, -6550, -1800, 0}, {Adv11Kind::Accrued, 2008, 5000, 0, 0}});

    TfAdv11* window = openYear(u"2007"_s);
    // Opens the panel of the accruals, where only the insurance part is changed. Saving it
    // recomputes the end debts, and that recount is what makes the start of 2008 stale.
    UiHarness::click(window, u"RzBitBtn4"_s);
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"100400"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn11"_s);
    // 0 + 100400 - 106550 = -6150 on the carry row; 20000 - 21800 = -1800.
    EXPECT_EQ(stored(2007).at({Adv11Kind::EndDebt, 2008}), (Adv11Amounts{-6150, -1800, 0}));
    EXPECT_EQ(ui.boxes().lastText(),
              u"Остатки на начало 2008 года изменились:\r"
              u"стало на страховую часть -6150.00, на накопительную -1800.00, по доп.тарифу 0.00;\r"
              u"было на страховую часть -6550.00, на накопительную -1800.00, по доп.тарифу 0.00.\r"
              u"Выберите 2008 год и нажмите «Расчет остатков на начало периода»."_s);
    // The number of boxes is remembered because the next click must not show one. The debts are
    // carried to the end of the year again with the same result, so nothing is told although 2008
    // is still stale.
    const qsizetype boxes = ui.boxes().texts().size();
    UiHarness::click(window, u"RzBitBtn21"_s);
    EXPECT_EQ(ui.boxes().texts().size(), boxes) << "a carry-over that changes nothing says nothing";
    window->leave();

    // Only this step changes 2008. Until its button is pressed, the new debts of 2007 stand in the
    // message alone.
    window = openYear(u"2008"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn20"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Расчет произведен."_s);
    EXPECT_EQ(stored(2008).at({Adv11Kind::StartDebt, 2008}), (Adv11Amounts{-6150, -1800, 0}));
    window->leave();
}

// The period box can be left without a year, by Escape or its "Выход"; the totals table is one
// stop of the Tab round, so the buttons after it are within the keyboard's reach.
TEST_F(Adv11Test, TheKeyboardLeavesThePeriodBoxAndTabsPastTheTotals)
{
    // Sends the press and the release straight to the given widget and lets the events settle, so
    // the focus or the window has already changed when the next line looks.
    const auto key = [](QWidget* to, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(to, &release);
        UiHarness::settle();
    };
    TfAdv11* window = open();
    key(UiHarness::control(window, u"RzComboBox6"_s), Qt::Key_Escape);
    EXPECT_EQ(openWindow<TfAdv11>(), nullptr) << "Escape";

    window = open();
    // The window was closed by Escape just before, so it is opened again to try the second way out
    // with no year chosen.
    UiHarness::click(window, u"RzBitBtn22"_s);
    EXPECT_EQ(openWindow<TfAdv11>(), nullptr) << "Выход";

    window = openYear(u"2008"_s);
    auto* grid = UiHarness::control<QTableWidget>(window, u"JvStringGrid1"_s);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 2) << "the arrows move inside";
    key(grid, Qt::Key_Tab);
    // The focus has to leave the table altogether. The parent is checked as well because a cell
    // editor inside the table would also hold the focus without being the table itself.
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_NE(QApplication::focusWidget()->parentWidget(), grid);
    // Tab must not be used up as a move between cells, so the row reached with the arrow key stays
    // current.
    EXPECT_EQ(grid->currentRow(), 2);

    // Round the window both ways back to the totals: each control is one stop, and the buttons
    // after the totals are reached.
    for (const Qt::KeyboardModifiers way : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        grid->setFocus();
        QStringList stops;
        // The loop ends when the focus is back on the totals. The limit of 60 keeps it from
        // running on if the focus never returns, and the check of the last stop then fails.
        for (int i = 0; i < 60 && (stops.isEmpty() || stops.constLast() != u"JvStringGrid1"_s); ++i) {
            key(QApplication::focusWidget(), Qt::Key_Tab, way);
            stops << QApplication::focusWidget()->objectName();
        }
        // The full round is joined before duplicates are removed, since removing them changes the
        // list and a failure message should show the path as it was walked.
        const QString round = stops.join(u' ');
        EXPECT_EQ(stops.constLast(), u"JvStringGrid1"_s) << round.toStdString();
        EXPECT_EQ(stops.removeDuplicates(), 0) << round.toStdString();
        for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn8"_s, u"RzBitBtn1"_s})
            EXPECT_TRUE(stops.contains(button)) << button.toStdString() << ": " << round.toStdString();
    }
    window->leave();
}

// A year cancelled and then made again: БОРИСОВ (born 1955) 200000.00 -> 28000.00 at 14 %,
// cancelled, then an initial form of 100000.00 made after the cancellation -> 14000.00. The year
// as it stands is the form made last; the cancellation no longer decides it and is not listed.
TEST_F(Adv11Test, AnInitialFormMadeAfterACancellationStandsForTheYear)
{
    Szv4Rows rows(base.databasePath());
    rows.tables().person(2, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"123-456-789 64"_s,
                         {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1955, 6, 1)}});
    // The document numbers rise in the order the forms are made, so 108 is the latest one and
    // follows the cancellation 106.
    const auto form = [&](qint64 numDoc, const QString& correction, double income) {
        rows.form(numDoc, 2, 2008, u"НР"_s, u"ИСХД"_s, correction, 2, 2, {{u"dohod"_s, income}});
    };
    form(102, QString(), 200000);
    form(106, u"ОТМН"_s, 0);
    form(108, QString(), 100000);
    // All three forms are recomputed, the cancelled one and the cancellation included. Which of
    // them counts is decided later, when the sheet is composed.
    ASSERT_EQ(recountForms1996(base.databasePath(), Forms1996Kind::Szv4, true).computed, 3);
    ASSERT_TRUE(exported(1, u"НЕТ"_s));

    TfAdv11* window = openYear(u"2008"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Comparing the end of the message shows that no list of corrections follows the totals. One
    // form stands, and 14 % of 100000.00 is 14000.00.
    EXPECT_TRUE(ui.boxes().lastText().endsWith(u"Начислено за год по формам в их нынешнем виде (1):\r"
                                               u"на страховую часть 14000.00, на накопительную 0.00, по доп.тарифу 0.00."_s))
        << ui.boxes().lastText().toStdString();
    EXPECT_EQ(amountsOf(window, 2), QStringList({u"14000.00"_s, u"0.00"_s, u"0.00"_s}));
    window->leave();
}

TEST_F(Adv11Test, AStoredSheetShowsItsHeaderAndTotals)
{
    // The header row is also the accrued row, as tip 2 and period 2008 show, so its 500, 100 and
    // 10 are the accruals seen in the totals.
    base.fill(u"adv11.dbf"_s, kHeaderFields,
              {{2008, 2, 2008, 500.0, 100.0, 10.0, u"НР"_s, QString(), 3, 25, u"Р"_s, u"МЕЖРАСЧЕТНАЯ"_s,
                QDate(2008, 12, 1), QDate(2008, 12, 2)}});
    // The start debts of two periods have to be added: 10 + 20.50 = 30.50. The end debt of -5
    // stands on the carry row and must appear in the totals as well.
    addRows(2008, {{Adv11Kind::StartDebt, 2005, 10, 1, 0}, {Adv11Kind::StartDebt, 2006, 20.5, 0, 0},
                   {Adv11Kind::Paid, 2008, 400, 90, 10}, {Adv11Kind::EndDebt, 2009, -5, 0, 0}});
    // A row of another year with a conspicuous amount, which would turn up in the start debts of
    // 2008 if the totals ignored the year.
    addRows(2007, {{Adv11Kind::StartDebt, 2005, 999, 0, 0}});
    TfAdv11* window = openYear(u"2008"_s);

    // An interim sheet is shown here because the year has no full one. The stored Р appears as
    // РЕГРЕСС, so the letter and the text on screen are two forms of one value.
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox2"_s), u"МЕЖРАСЧЕТНАЯ"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox3"_s), u"РЕГРЕСС"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox4"_s), u"НР"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox5"_s), QString());
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"3"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"25"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh3"_s), u"01.12.2008"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh4"_s), kToday) << "the stored filling date is not shown";
    EXPECT_EQ(amountsOf(window, 1), QStringList({u"30.50"_s, u"1.00"_s, u"0.00"_s}));
    EXPECT_EQ(amountsOf(window, 2), QStringList({u"500.00"_s, u"100.00"_s, u"10.00"_s}));
    EXPECT_EQ(amountsOf(window, 3), QStringList({u"400.00"_s, u"90.00"_s, u"10.00"_s}));
    EXPECT_EQ(amountsOf(window, 4), QStringList({u"-5.00"_s, u"0.00"_s, u"0.00"_s}));

    // Enter walks from the sheet's dates on to the main tariff.
    UiHarness::key(UiHarness::control(window, u"DBDateTimeEditEh3"_s), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"DBDateTimeEditEh4"_s));
    UiHarness::key(UiHarness::control(window, u"DBDateTimeEditEh4"_s), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, u"RzComboBox4"_s));

    // Choosing a full sheet dates it at the end of its year.
    UiHarness::setText(window, u"RzComboBox2"_s, u"ПОЛНАЯ"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh3"_s), u"31.12.2008"_s);
    window->leave();
}

// Entries of start debts and payments, each refused or stored, then what the list and the
// table hold.
TEST_F(Adv11Test, DetailEntriesOfStartDebtsAndPayments)
{
    // The same entries run for both kinds, as they share one panel and one set of rules. The kind
    // also serves as the row of the totals table further down.
    struct Case {
        QString kindButton;
        Adv11Kind kind;
        QString caption;
    };
    const Case cases[] = {{u"RzBitBtn3"_s, Adv11Kind::StartDebt, u"Введите задолженность на начало периода"_s},
                          {u"RzBitBtn5"_s, Adv11Kind::Paid, u"Введите уплату страховых взносов"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindButton.toStdString());
        // Both passes use the same base, so the rows of the kind tested before have to go first.
        Adv11Table(base.databasePath()).removeSheet(2008);
        TfAdv11* window = openYear(u"2008"_s);
        UiHarness::click(window, c.kindButton);
        EXPECT_TRUE(UiHarness::control(window, u"RzPanel5"_s)->isVisible());
        EXPECT_EQ(UiHarness::control<QLabel>(window, u"RzPanel5Heading"_s)->text(), c.caption);
        for (const QString& name : mainControls)
            EXPECT_FALSE(enabled(window, name)) << name.toStdString();

        // The later period is entered first and the list must still show 2005 above 2007. The
        // second entry is typed with a comma, which has to be read as -30.00.
        enter(window, u"RzBitBtn13"_s, u"2007"_s, {u"100"_s, u"20"_s, u"0"_s});
        enter(window, u"RzBitBtn13"_s, u"2005"_s, {u"-30,00"_s, u"0"_s, u"0"_s});
        EXPECT_EQ(detailRows(window), QList<QStringList>({{u"2005"_s, u"-30.00"_s, u"0.00"_s, u"0.00"_s},
                                                          {u"2007"_s, u"100.00"_s, u"20.00"_s, u"0.00"_s}}));

        const struct {
            QString button;
            QString period;
            QString message;
        } refusals[] = {
            {u"RzBitBtn13"_s, QString(), u"Необходимо выбрать\rрасчетный период."_s},
            {u"RzBitBtn13"_s, u"2009"_s,
             u"Введенный расчетный период не может быть\rбольше расчетного периода ведомости."_s},
            {u"RzBitBtn13"_s, u"2007"_s,
             u"Выбранный расчетный период\rуже существует. Нельзя заводить\rдва одинаковых расчетных периода."_s},
        };
        for (const auto& r : refusals) {
            ui.boxes().push(box::accept);
            enter(window, r.button, r.period, {u"1"_s, u"1"_s, u"1"_s});
            EXPECT_EQ(ui.boxes().lastText(), r.message) << r.period.toStdString();
            EXPECT_TRUE(UiHarness::control(window, u"RzPanel6"_s)->isVisible());
            // A refused entry leaves its panel open, so it is closed here before the next case can
            // press the add button again.
            UiHarness::click(window, u"RzBitBtn18"_s);
        }
        // Editing the row on 2005 (the current one) keeps its period; all zeros add nothing.
        enter(window, u"RzBitBtn14"_s, u"2005"_s, {u"7"_s, u"0"_s, u"0"_s});
        // An entry of three zeros is accepted without a message and stores no row, so 2006 must
        // not appear in the list.
        enter(window, u"RzBitBtn13"_s, u"2006"_s, {u"0"_s, u"0"_s, u"0"_s});
        EXPECT_EQ(detailRows(window), QList<QStringList>({{u"2005"_s, u"7.00"_s, u"0.00"_s, u"0.00"_s},
                                                          {u"2007"_s, u"100.00"_s, u"20.00"_s, u"0.00"_s}}));
        // Moving the row to a period the list holds is refused; to zeros, the row goes.
        ui.boxes().push(box::accept);
        enter(window, u"RzBitBtn14"_s, u"2007"_s, {u"7"_s, u"0"_s, u"0"_s});
        UiHarness::click(window, u"RzBitBtn18"_s);
        // The refused move above was given up, so the current row is still 2005. Saving zeros over
        // it deletes it, which leaves 2007 alone for the checks of the carry-over.
        enter(window, u"RzBitBtn14"_s, u"2005"_s, {u"0"_s, u"0"_s, u"0"_s});
        EXPECT_EQ(detailRows(window), QList<QStringList>({{u"2007"_s, u"100.00"_s, u"20.00"_s, u"0.00"_s}}));

        // Leaving the list is what starts the carry-over, so the end rows checked below do not
        // exist before this click.
        UiHarness::click(window, u"RzBitBtn16"_s);
        EXPECT_FALSE(UiHarness::control(window, u"RzPanel5"_s)->isVisible());
        EXPECT_EQ(amountsOf(window, int(c.kind)), QStringList({u"100.00"_s, u"20.00"_s, u"0.00"_s}));
        for (const QString& name : mainControls)
            EXPECT_TRUE(enabled(window, name)) << name.toStdString();
        // Leaving the list carried the debts to the end of the year: a payment without debt is
        // an overpayment, kept on the carry row.
        const Adv11Rows rows = stored(2008);
        EXPECT_EQ(rows.at({c.kind, 2007}), (Adv11Amounts{100, 20, 0}));
        // A start debt of 100 / 20 with nothing paid stays a debt on 2007, which makes two rows. A
        // payment with nothing owed gives -100 / -20: zeros on 2007, the overpayment on 2009 and
        // so three rows.
        if (c.kind == Adv11Kind::StartDebt) {
            EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2007}), (Adv11Amounts{100, 20, 0}));
            EXPECT_EQ(rows.size(), 2u);
        } else {
            EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2007}), (Adv11Amounts{0, 0, 0}));
            EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2009}), (Adv11Amounts{-100, -20, 0}));
            EXPECT_EQ(rows.size(), 3u);
        }
        window->leave();
        UiHarness::settle();
    }
}

// An end debt up to the sheet's year keeps its overpayment on the carry row; one after it is
// stored as entered.
TEST_F(Adv11Test, EndDebtEntriesCarryOverpayments)
{
    // The carry row already holds -1 in each part, so the result shows whether an entry adds to it
    // or replaces it.
    addRows(2008, {{Adv11Kind::EndDebt, 2009, -1, -1, -1}});
    TfAdv11* window = openYear(u"2008"_s);
    UiHarness::click(window, u"RzBitBtn6"_s);
    // The entry is split by sign: 50 stays on 2006 and -100 goes to 2009. The third part of the
    // carry row becomes 0, which shows that the row is replaced in all its parts.
    enter(window, u"RzBitBtn13"_s, u"2006"_s, {u"-100"_s, u"50"_s, u"0"_s});
    Adv11Rows rows = stored(2008);
    EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2006}), (Adv11Amounts{0, 50, 0}));
    EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2009}), (Adv11Amounts{-100, 0, 0})) << "replaced, not added to";
    EXPECT_EQ(detailRows(window), QList<QStringList>({{u"2006"_s, u"0.00"_s, u"50.00"_s, u"0.00"_s},
                                                      {u"2009"_s, u"-100.00"_s, u"0.00"_s, u"0.00"_s}}));

    // Changing the row moves -7 to the carry row, and the -100 from the first entry is gone. The
    // carry row follows the last entry saved and does not collect them.
    enter(window, u"RzBitBtn14"_s, u"2006"_s, {u"5"_s, u"-7"_s, u"0"_s});
    rows = stored(2008);
    EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2006}), (Adv11Amounts{5, 0, 0}));
    EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2009}), (Adv11Amounts{0, -7, 0}));

    // 2010 is past the sheet's year, so the entry is not split and keeps its negative part. Unlike
    // start debts and payments, end debts may have such a period.
    enter(window, u"RzBitBtn13"_s, u"2010"_s, {u"-3"_s, u"4"_s, u"0"_s});
    EXPECT_EQ(stored(2008).at({Adv11Kind::EndDebt, 2010}), (Adv11Amounts{-3, 4, 0}));

    // Leaving the list of end debts computes nothing.
    UiHarness::click(window, u"RzBitBtn16"_s);
    // The totals take in the three rows as they stand: 5 + 0 - 3 = 2 and 0 - 7 + 4 = -3. A
    // carry-over run on leaving would have changed them.
    EXPECT_EQ(amountsOf(window, 4), QStringList({u"2.00"_s, u"-3.00"_s, u"0.00"_s}));
    EXPECT_EQ(stored(2008).size(), 3u);
    window->leave();
}

// A sheet of whole roubles (the option on, as by default) refuses kopecks typed into a payment
// or an accrued amount, naming the box and keeping them there for correcting, and stores
// nothing; without the option they are stored as typed.
TEST_F(Adv11Test, TypedKopecksAreRefusedOnASheetOfWholeRoublesAndStoredWithoutIt)
{
    for (const bool rounding : {true, false}) {
        SCOPED_TRACE(rounding);
        // The option is written before the window is opened, and each pass opens a new window
        // under its own setting.
        ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Adv11_round"_s, rounding));
        Adv11Table(base.databasePath()).removeSheet(2008);
        TfAdv11* window = openYear(u"2008"_s);
        UiHarness::click(window, u"RzBitBtn5"_s);
        if (rounding)
            ui.boxes().push(box::accept);
        // The insurance part alone has kopecks, so with the option on it is the box that must be
        // named. The 11 beside it is valid and has to survive the refusal.
        enter(window, u"RzBitBtn13"_s, u"2008"_s, {u"20000.50"_s, u"11"_s, u"0"_s});
        if (rounding) {
            EXPECT_EQ(ui.boxes().lastText(), u"Страховая часть\rуказывается в полных рублях."_s);
            EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit6"_s), u"20000.50"_s);
            EXPECT_TRUE(stored(2008).empty());
            EXPECT_TRUE(UiHarness::control(window, u"RzPanel6"_s)->isVisible());
            // Only the refused box is corrected before saving again. The stored 11 then proves
            // that the panel kept the other values.
            UiHarness::setText(window, u"RzSpinEdit6"_s, u"20000"_s);
            UiHarness::click(window, u"RzBitBtn17"_s);
        }
        EXPECT_EQ(stored(2008).at({Adv11Kind::Paid, 2008}), (Adv11Amounts{rounding ? 20000 : 20000.5, 11, 0}));
        UiHarness::click(window, u"RzBitBtn16"_s);

        // Double-clicking the accrued row opens its panel.
        auto* grid = UiHarness::control<QTableWidget>(window, u"JvStringGrid1"_s);
        // The cell is found through the table's own geometry, so the click lands on the accrued
        // row whatever the column widths are. Mouse events go to the viewport because that is the
        // widget an item view receives them on.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click is sent as an event of its own after the ordinary click, which has
        // already selected the cell.
        QMouseEvent twice(QEvent::MouseButtonDblClick, cell.center(), grid->viewport()->mapToGlobal(cell.center()),
                          Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &twice);
        UiHarness::settle();
        ASSERT_TRUE(UiHarness::control(window, u"RzPanel4"_s)->isVisible());
        UiHarness::setText(window, u"RzSpinEdit3"_s, u"30000"_s);
        // Here the first part is whole and the second is not, so the message must name the funded
        // part. This shows that the check goes on past the first box.
        UiHarness::setText(window, u"RzSpinEdit4"_s, u"20.25"_s);
        if (rounding) {
            ui.boxes().push(box::accept);
            UiHarness::click(window, u"RzBitBtn11"_s);
            EXPECT_EQ(ui.boxes().lastText(), u"Накопительная часть\rуказывается в полных рублях."_s);
            EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit4"_s), u"20.25"_s);
            EXPECT_TRUE(UiHarness::control(window, u"RzPanel4"_s)->isVisible());
            EXPECT_EQ(amountsOf(window, 2), QStringList({u"0.00"_s, u"0.00"_s, u"0.00"_s}));
            EXPECT_FALSE(stored(2008).contains({Adv11Kind::Accrued, 2008}));
            UiHarness::setText(window, u"RzSpinEdit4"_s, u"20"_s);
        }
        // The remaining debt is 30000 - 20000 = 10000 and 20 - 11 = 9 in whole roubles, or 30000 -
        // 20000.50 = 9999.50 and 20.25 - 11 = 9.25 with kopecks.
        UiHarness::click(window, u"RzBitBtn11"_s);
        EXPECT_EQ(amountsOf(window, 2), rounding ? QStringList({u"30000.00"_s, u"20.00"_s, u"0.00"_s})
                                                 : QStringList({u"30000.00"_s, u"20.25"_s, u"0.00"_s}));
        // The accrued amounts less the payment remain at the end of the year.
        EXPECT_EQ(stored(2008).at({Adv11Kind::EndDebt, 2008}),
                  rounding ? (Adv11Amounts{10000, 9, 0}) : (Adv11Amounts{9999.5, 9.25, 0}));
        window->leave();
        UiHarness::settle();
    }
}

TEST_F(Adv11Test, TheStartOfYearCarryOverTakesThePreviousYearsEndDebts)
{
    // The previous sheet has a debt on 2003 and an overpayment on its carry row 2005. That carry
    // row becomes the start debt of 2005, the year of the new sheet.
    addRows(2004, {{Adv11Kind::EndDebt, 2003, 100, 20, 0}, {Adv11Kind::EndDebt, 2005, -30, 0, 0}});
    // By period, 2003 comes to 100 - 100 = 0 and 20 - 20 = 0, and 2005 to -30 + 500 - 400 = 70
    // with nothing left in the other parts. The start debt of 2002 has no counterpart in 2004 and
    // must be removed.
    addRows(2005, {{Adv11Kind::Accrued, 2005, 500, 100, 10},
                   {Adv11Kind::Paid, 2003, 100, 20, 0},
                   {Adv11Kind::Paid, 2005, 400, 100, 10},
                   {Adv11Kind::StartDebt, 2002, 5, 0, 0}});
    TfAdv11* window = openYear(u"2005"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn20"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Расчет произведен."_s);
    // The start total is 100 - 30 = 70, the overpayment included. The end total of 70 shows that
    // the one button also recomputed the end of the year.
    EXPECT_EQ(amountsOf(window, 1), QStringList({u"70.00"_s, u"20.00"_s, u"0.00"_s}));
    EXPECT_EQ(amountsOf(window, 4), QStringList({u"70.00"_s, u"0.00"_s, u"0.00"_s}));
    const Adv11Rows rows = stored(2005);
    EXPECT_FALSE(rows.contains({Adv11Kind::StartDebt, 2002}));
    EXPECT_EQ(rows.at({Adv11Kind::EndDebt, 2005}), (Adv11Amounts{70, 0, 0}));
    window->leave();
}

// The header save refuses each missing part in order, then stores the header and closes.
TEST_F(Adv11Test, TheHeaderSaveChecksItsFieldsThenStoresAndCloses)
{
    TfAdv11* window = openYear(u"2008"_s);
    // The tariff codes are taken from the lists of the window, so the test does not depend on
    // which codes the base offers.
    const QString kateg = UiHarness::control<QComboBox>(window, u"RzComboBox4"_s)->itemText(0);
    const QString extra = UiHarness::control<QComboBox>(window, u"RzComboBox5"_s)->itemText(1);
    ASSERT_FALSE(kateg.isEmpty());
    // Each step names the field that is still missing, the message it causes and a value that
    // satisfies it. Filling one field at the end of a pass makes the next pass reach the next
    // check, so the steps have to stay in the order of the checks.
    const struct {
        QString name;
        QString value;
        QString message;
    } steps[] = {
        {u"RzComboBox2"_s, u"МЕЖРАСЧЕТНАЯ"_s, u"Тип ведомости\rдолжен быть указан."_s},
        {u"RzComboBox3"_s, u"МАКСИМУМ"_s, u"Тип тарифа\rдолжен быть указан."_s},
        {u"RzComboBox4"_s, kateg, u"Код основного тарифа\rдолжен быть указан."_s},
        {u"DBDateTimeEditEh3"_s, u"15.01.2009"_s, u"Дата составления ведомости\rдолжна быть указана."_s},
        {u"DBDateTimeEditEh4"_s, u"20.01.2009"_s, u"Дата заполнения ведомости\rдолжна быть указана."_s},
    };
    // The window fills both dates with today, so they are emptied first. Otherwise the two checks
    // of the dates would never be reached.
    UiHarness::setText(window, u"DBDateTimeEditEh3"_s, QString());
    UiHarness::setText(window, u"DBDateTimeEditEh4"_s, QString());
    for (const auto& step : steps) {
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn8"_s);
        EXPECT_EQ(ui.boxes().lastText(), step.message);
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, step.name)) << step.name.toStdString();
        UiHarness::setText(window, step.name, step.value);
    }
    UiHarness::setText(window, u"RzComboBox5"_s, extra);
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"4"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"33"_s);
    // No answer is queued for this click, as nothing is missing any more and the save closes the
    // window without a message.
    UiHarness::click(window, u"RzBitBtn8"_s);
    UiHarness::settle();

    EXPECT_EQ(openWindow<TfAdv11>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
    const std::optional<Adv11Header> header = Adv11Table(base.databasePath()).header(2008);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->tipAdv, u"МЕЖРАСЧЕТНАЯ"_s);
    // The choice МАКСИМУМ is stored as the letter М, the reverse of what the window does when it
    // shows a stored sheet.
    EXPECT_EQ(header->regr, u"М"_s);
    EXPECT_EQ(header->kateg, kateg);
    EXPECT_EQ(header->doptarif, extra);
    EXPECT_EQ(header->kolP, 4);
    EXPECT_EQ(header->kolSzv, 33);
    EXPECT_EQ(header->dForm, QDate(2009, 1, 15));
    EXPECT_EQ(header->dZapol, QDate(2009, 1, 20));
    // Saving the header alone makes an accrued row with zero amounts, since no accruals were
    // entered for the year.
    EXPECT_EQ(header->amounts, Adv11Amounts{});
}

TEST_F(Adv11Test, DeletingTheSheetRemovesEveryRowOfItsYear)
{
    addRows(2008, {{Adv11Kind::Accrued, 2008, 1, 0, 0},
                   {Adv11Kind::StartDebt, 2007, 2, 0, 0},
                   {Adv11Kind::EndDebt, 2009, -3, 0, 0}});
    addRows(2007, {{Adv11Kind::EndDebt, 2007, 4, 0, 0}});
    TfAdv11* window = openYear(u"2008"_s);

    // The question is answered with a refusal first, after which all three rows of 2008 must still
    // be there.
    ui.boxes().push(box::cancel);
    UiHarness::click(window, u"RzBitBtn19"_s);
    EXPECT_EQ(ui.boxes().lastText(),
              u"Вы действительно хотите удалить\rсводную ведомость за\r2008 расчетный период?"_s);
    EXPECT_EQ(stored(2008).size(), 3u);

    // Two answers are needed, one for the question and one for the notice that follows the
    // deletion.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn19"_s);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().lastText(), u"Сводная ведомость за\r2008 расчетный период удалена."_s);
    EXPECT_TRUE(stored(2008).empty());
    // The row of 2007 is an end debt the deleted year could have started from. It belongs to
    // another sheet and has to stay.
    EXPECT_EQ(stored(2007).size(), 1u);
    EXPECT_EQ(openWindow<TfAdv11>(), nullptr);
}

TEST_F(Adv11Test, ThePrintShowsTheStoredSheetWithTheEmployer)
{
    IniFile& ini = base.databaseIni();
    // These texts appear in the database ini and nowhere in the sheet, so finding them in the
    // print shows that the employer is read from there.
    for (const auto& [key, value] : {std::pair{u"Reg_num"_s, u"087-001-000123"_s}, {u"INN"_s, u"7701234567"_s},
                                     {u"NameK"_s, u"ООО РОМАШКА"_s}, {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
                                     {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s}, {u"Ruk2_fio"_s, u"ПЕТРОВА П.П."_s}})
        ASSERT_TRUE(ini.writeString(u"Rekviz"_s, key, value));
    // The key is removed and not set to an empty text, so the print has to fall back to its
    // default for a missing KPP.
    ASSERT_TRUE(ini.deleteKey(u"Rekviz"_s, u"KPP"_s));
    base.fill(u"adv11.dbf"_s, kHeaderFields,
              {{2008, 2, 2008, 500.0, 100.0, 10.0, u"НР"_s, QString(), 3, 25, u"Р"_s, u"МЕЖРАСЧЕТНАЯ"_s,
                QDate(2008, 12, 1), QDate(2008, 12, 2)}});
    // Of the two start debts one is all zeros. Its period 2007 appears in no other data of this
    // test, so the year alone can show whether the row was printed.
    addRows(2008, {{Adv11Kind::StartDebt, 2006, 123.45, 0, 0},
                   {Adv11Kind::StartDebt, 2007, 0, 0, 0},
                   {Adv11Kind::Paid, 2008, 400, 90, 10}});
    // The print is made from a report template looked for in the folder of the test base, so the
    // program's own template is copied there first.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/adv-11.fr3"_s),
                            QDir(base.reportPath()).filePath(u"adv-11.fr3"_s)));
    testing::Previews previews;
    TfAdv11* window = openYear(u"2008"_s);
    UiHarness::click(window, u"RzBitBtn9"_s);
    ASSERT_EQ(previews.texts.size(), 1);
    EXPECT_EQ(previews.cut, QStringList());
    const QString printed = previews.texts.constFirst();
    for (const QString& text : {u"087-001-000123"_s, u"7701234567"_s, u"ООО РОМАШКА"_s, u"ДИРЕКТОР"_s,
                                u"Задолженность на конец периода"_s,
                                u"ИВАНОВ И.И."_s, u"ПЕТРОВА П.П."_s, u"МЕЖРАСЧЕТНАЯ"_s, u"01.12.2008"_s,
                                u"500.00"_s, u"123.45"_s, u"400.00"_s, u"90.00"_s, kToday})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n" << printed.toStdString();
    // This check holds only while no other printed text contains 2007. Dates or numbers added to
    // the test have to avoid it.
    EXPECT_FALSE(printed.contains(u"2007"_s)) << "a row of zeros is not printed";
    EXPECT_EQ(printed.count(u"000-000-000000"_s), 1) << "the KPP by default";
    window->leave();
}

} // namespace
} // namespace vorn::test::adv11_test
