#include "Szv6Fixture.h"
#include "tests/export2010/FakeCheckerProgram.h"
#include "tests/export2010/WrittenPacketChecks.h"

#include "export2010/V_szv6.h"
#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "forms2010/ContributionRecount.h"
#include "platform/xml/XmlDocument.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv6_test {
namespace {

using testing::UiHarness;

// The SZV-6 export window over a base with the example employer and forms, driven as a user.
class V_szv6Test : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        writeEmployer(base.databaseIni());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
        writeExampleForms(rows);
        setTodayForTests(QDate(2011, 4, 15));
    }

    void TearDown() override { setTodayForTests({}); }

    TfV_szv6* open() { return ui.open<TfV_szv6>(); }

    // The fields of the example's forming: the first quarter of 2011, every kind, two
    // documents a packet.
    static void chooseFirstQuarter(TfV_szv6* window)
    {
        UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
        UiHarness::setText(window, u"Period"_s, u"1"_s);
        UiHarness::setText(window, u"RzComboBox6"_s, u"ВСЕ"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    }

    // The window with the example's packets formed.
    TfV_szv6* openFormed()
    {
        TfV_szv6* window = open();
        chooseFirstQuarter(window);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // Ticks the marks of rows of the packet grid as the user clicks them.
    static void tickPackets(const TfV_szv6* window, std::initializer_list<int> gridRows)
    {
        DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel();
        for (const int row : gridRows)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // Clicks a button that shows one message box, answered with "Принять".
    void clickAndAccept(TfV_szv6* window, const QString& button)
    {
        ui.boxes().push(box::accept);
        UiHarness::click(window, button);
    }

    QString folder(const QString& name) const
    {
        const QString path = QDir(ui.programDir()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    static QStringList column(const DataGrid* grid, int column)
    {
        QStringList cells;
        for (const QStringList& row : UiHarness::gridRows(*grid))
            cells << row.value(column);
        return cells;
    }

    static bool enabled(const TfV_szv6* window, const QString& name)
    {
        return UiHarness::control(window, name)->isEnabled();
    }

    Szv6Rows rows{base.databasePath()};
};

TEST_F(V_szv6Test, OpensEmptyWithoutAYear)
{
    // What an earlier export left in the work tables goes.
    rows.append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-6-1"_s}});
    rows.append(u"vygr_s.dbf"_s, {{u"pachka"_s, 3}, {u"npp"_s, 1}});
    TfV_szv6* window = open();

    EXPECT_EQ(UiHarness::text(window, u"RzComboBox3"_s), QString());
    EXPECT_EQ(UiHarness::control<QComboBox>(window, u"Period"_s)->count(), 0);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox4"_s), u"ВСЕ"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox6"_s), QString());
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"ПОЛНЫМ СПИСКОМ"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox2"_s), u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2"_s) << "no counter for the empty year";
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"200"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), u"15.04.2011"_s);
    EXPECT_FALSE(UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s)->isChecked());
    // The categories of the forms from 2010 without extra tariff, in code order.
    QStringList categories;
    const auto* category = UiHarness::control<QComboBox>(window, u"RzComboBox4"_s);
    for (int i = 0; i < category->count(); ++i)
        categories << category->itemText(i);
    EXPECT_EQ(categories, QStringList({u"ВСЕ"_s, u"БЕЗР"_s, u"ЕСХН"_s, u"НР"_s, u"ОЗОИ"_s, u"СХ"_s, u"УСЕН"_s, u"ФЛ"_s}));

    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    window->leave();
}

// The packet size and the start number show, once left, the value forming uses; forming
// from a box still being typed in puts that value into it too.
TEST_F(V_szv6Test, TheNumberBoxesHoldTheValueUsed)
{
    TfV_szv6* window = open();
    const struct {
        QString box;
        QString typed;
        QString shown;
    } cases[] = {
        {u"RzSpinEdit2"_s, u"201"_s, u"200"_s}, {u"RzSpinEdit2"_s, u"0"_s, u"1"_s},
        {u"RzSpinEdit2"_s, u""_s, u"1"_s},      {u"RzSpinEdit2"_s, u"150"_s, u"150"_s},
        {u"RzSpinEdit1"_s, u"0"_s, u"1"_s},     {u"RzSpinEdit1"_s, u"100000"_s, u"99999"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.box + u' ' + c.typed).toStdString());
        UiHarness::setText(window, c.box, c.typed);
        UiHarness::setText(window, u"RzComboBox2"_s, u"СТРАХОВОЙ НОМЕР"_s);
        EXPECT_EQ(UiHarness::text(window, c.box), c.shown);
    }

    chooseFirstQuarter(window);
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"5"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"201"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"200"_s);
    window->leave();
}

TEST_F(V_szv6Test, TheYearBringsItsPeriodsAndItsNextPacketNumber)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"12"_s));
    TfV_szv6* window = open();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
    const auto* period = UiHarness::control<QComboBox>(window, u"Period"_s);
    EXPECT_EQ(period->count(), 4);
    EXPECT_EQ(period->itemText(3), u"4"_s);
    EXPECT_EQ(period->currentIndex(), -1);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"13"_s);

    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    EXPECT_EQ(period->count(), 2) << "two half-years";
    EXPECT_EQ(UiHarness::text(window, u"Period"_s), QString()) << "a new year has no period chosen";
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2"_s);
    window->leave();
}

// The fields are checked in their order before anything is formed.
TEST_F(V_szv6Test, FormingAsksForWhatIsMissing)
{
    struct Case {
        std::function<void(TfV_szv6*)> fill;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {[](TfV_szv6* w) { UiHarness::setText(w, u"DBDateTimeEditEh1"_s, QString()); },
         u"Дата формирования пачек\rдолжна быть указана."_s, u"DBDateTimeEditEh1"_s},
        {[](TfV_szv6*) {}, u"Календарный год\rдолжен быть указан."_s, u"RzComboBox3"_s},
        {[](TfV_szv6* w) { UiHarness::setText(w, u"RzComboBox3"_s, u"2011"_s); },
         u"Отчетный период\rдолжен быть указан."_s, u"Period"_s},
        {[](TfV_szv6* w) {
             UiHarness::setText(w, u"RzComboBox3"_s, u"2011"_s);
             UiHarness::setText(w, u"Period"_s, u"1"_s);
         },
         u"Тип сведений\rдолжен быть указан."_s, u"RzComboBox6"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TfV_szv6* window = open();
        c.fill(window);
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.focus));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        window->leave();
        UiHarness::settle();
    }
}

// The user's whole road: forming, looking at the packets, writing them all, and writing one
// of them again, declined.
TEST_F(V_szv6Test, FormsAndWritesThePackets)
{
    TfV_szv6* window = openFormed();
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"5"_s);

    const DataGrid* packets = UiHarness::grid(window, u"DBGridEh1"_s);
    EXPECT_EQ(column(packets, 1), QStringList({u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s}));
    EXPECT_EQ(UiHarness::gridRow(*packets, 0).mid(1),
              QStringList({u"5"_s, u"2"_s, u"СЗВ-6-1"_s, u"ИСХД"_s, u"НР"_s, u"12445.92"_s, u"3733.78"_s,
                           u"12445.92"_s, u"3733.78"_s}));
    const DataGrid* contents = UiHarness::grid(window, u"DBGridEh2"_s);
    EXPECT_EQ(UiHarness::gridRows(*contents),
              QList<QStringList>({{u"1"_s, u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s}, {u"2"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s}}));
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(2);
    EXPECT_EQ(UiHarness::gridRows(*contents), QList<QStringList>({{u"1"_s, u"СИДОРОВ ПЁТР"_s}}));
    EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
    EXPECT_TRUE(enabled(window, u"RzBitBtn9"_s));
    EXPECT_TRUE(enabled(window, u"RzBitBtn8"_s));
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());

    const QString out = folder(u"out"_s);
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
    const QDir golden(fixture(u"export2010/szv6"_s));
    ASSERT_EQ(QDir(out).entryList(QDir::Files), golden.entryList(QDir::Files));
    for (const QString& name : golden.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name)));
    }
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);
    EXPECT_EQ(base.programIni().readString(u"Memory"_s, u"Vygr_Directory"_s, {}), out);
    EXPECT_EQ(column(packets, 1).size(), 8) << "the packets stay for another write";
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));

    // Packet 7, current, again: declined, the old file stays.
    const QString seventh = QDir(out).filePath(golden.entryList(QDir::Files).at(2));
    {
        QFile old(seventh);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
    }
    declineOverwrite(window, ui, out, 7, true);
    EXPECT_EQ(fileBytes(seventh), "old");
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);
    window->leave();
}

// After a write the numbering goes on from the last packet written, so that the next quarter
// formed in the same window never takes the numbers, nor the files, of the one just written.
TEST_F(V_szv6Test, TheNextFormingFollowsThePacketsJustWritten)
{
    rows.form(201, 10, 2011, 2, u"НР"_s, u"ИСХД"_s, 1, 1,
              Row{{u"strah"_s, 2600.0}, {u"nakop"_s, 0.0}, {u"str_upl"_s, 2600.0}, {u"nak_upl"_s, 0.0}});
    TfV_szv6* window = openFormed();
    const QString out = folder(u"out"_s);
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    ASSERT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"12"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"13"_s);
    const QStringList firstQuarter = QDir(out).entryList(QDir::Files);
    QMap<QString, QByteArray> written;
    for (const QString& name : firstQuarter)
        written.insert(name, fileBytes(QDir(out).filePath(name)));

    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const DataGrid* packets = UiHarness::grid(window, u"DBGridEh1"_s);
    EXPECT_EQ(column(packets, 1), QStringList({u"13"_s, u"14"_s})) << "the form's packet and its inventory";
    ui.boxes().forgetShown();
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}))
        << "nothing offered for overwriting";
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), firstQuarter.size() + 2);
    for (auto file = written.cbegin(); file != written.cend(); ++file)
        EXPECT_EQ(fileBytes(QDir(out).filePath(file.key())), file.value()) << file.key().toStdString();
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"14"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"15"_s);
    window->leave();
}

// Forming again in the same window makes the packets afresh from forms read anew; a forming
// that fails leaves neither the packets before it nor their forms to write.
TEST_F(V_szv6Test, FormsAgainAndAFailedFormingLeavesNoPackets)
{
    TfV_szv6* window = openFormed();
    const DataGrid* packets = UiHarness::grid(window, u"DBGridEh1"_s);
    const QList<QStringList> first = UiHarness::gridRows(*packets);
    ASSERT_EQ(first.size(), 8);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::gridRows(*packets), first);
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh2"_s)),
              QList<QStringList>({{u"1"_s, u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s}, {u"2"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s}}));

    const QString out = folder(u"out"_s);
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    const QDir golden(fixture(u"export2010/szv6"_s));
    ASSERT_EQ(QDir(out).entryList(QDir::Files), golden.entryList(QDir::Files));
    for (const QString& name : golden.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(golden.filePath(name)));
    }

    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv6s.dbf"_s)));
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn2"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv6s"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(packets->rowCount(), 0);
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh2"_s)->rowCount(), 0);
    EXPECT_FALSE(enabled(window, u"RzBitBtn7"_s));
    EXPECT_FALSE(enabled(window, u"RzBitBtn8"_s));
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
    // Asked to write all the same, it has nothing to write from.
    ui.boxes().forgetShown();
    window->RzBitBtn7Click();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    window->leave();
}

// A second correction of ИВАНОВ's 2010/2 and a second cancellation of ЯКОВЛЕВА's 2010/1, both
// made in the first quarter, would each share a packet with the one before: 9 (КОРР, paid
// 300.00 twice) and 10 (ОТМН). The forming is refused before anything is written: the packets
// of the forming before it go, nothing is left to write, no file is made and the year's packet
// counter stays.
TEST_F(V_szv6Test, APersonTwiceInAPacketRefusesTheFormingAndWritesNothing)
{
    TfV_szv6* window = openFormed();
    ASSERT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 8);
    const auto sums = [](double strah, double nakop, double strDon, double nakDon, double strUpl, double nakUpl) {
        return Row{{u"strah"_s, strah},     {u"nakop"_s, nakop},     {u"str_don"_s, strDon},
                   {u"nak_don"_s, nakDon}, {u"str_upl"_s, strUpl}, {u"nak_upl"_s, nakUpl}};
    };
    rows.form(113, 10, 2011, 1, u"НР"_s, u"КОРР"_s, 1, 1,
              sums(500, 150, 200, 60, 300, 90) + Row{{u"periodk"_s, 2010}, {u"kvartalk"_s, 2}});
    rows.form(114, 14, 2011, 1, u"НР"_s, u"ОТМН"_s, 1, 1, Row{{u"periodk"_s, 2010}, {u"kvartalk"_s, 1}});

    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"
                           u"ИВАНОВ ИВАН ИВАНОВИЧ 112-233-445 95, СЗВ-6-1 КОРР за 2 полугодие 2010\r"
                           u"ЯКОВЛЕВА АННА ИГОРЕВНА 333-444-555 61, СЗВ-6-1 ОТМН за 1 полугодие 2010\r"
                           u"Выгрузка невозможна!"_s}));
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh2"_s)->rowCount(), 0);
    EXPECT_TRUE(rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
    EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn9"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());

    // Asked to write all the same, it asks nothing and writes nothing.
    const QString out = folder(u"out"_s);
    ASSERT_TRUE(base.programIni().writeString(u"Memory"_s, u"Vygr_Directory"_s, out));
    ui.boxes().forgetShown();
    window->RzBitBtn7Click();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(folder(u"PFR"_s)).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"4"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"5"_s);
    window->leave();
}

// Each packet chosen is prepared into one report and shown in a preview of its own, in table
// order, while the window stays locked; the ADV-6-2 packet gets its inventory and label.
TEST_F(V_szv6Test, PrintsEachChosenPacketInAPreviewOfItsOwn)
{
    ASSERT_TRUE(copyFolder(QDir(programDir()).filePath(u"report"_s), base.reportPath()));
    TfV_szv6* window = openFormed();
    struct Shown {
        QString text;
        bool thumbnails;
        bool locked;
    };
    QList<Shown> shown;
    setPreviewInterceptor([&](const Report& report) {
        EXPECT_EQ(report.unknownNames(), QStringList());
        shown.append({report.pageTexts().join(u'\n'), report.showThumbnails(),
                      !enabled(window, u"RzBitBtn2"_s) && window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible()});
    });
    const auto noInterceptor = qScopeGuard([] { setPreviewInterceptor({}); });
    const auto print = [&](std::initializer_list<int> answers) {
        shown.clear();
        ui.boxes().forgetShown();
        for (const int answer : answers)
            ui.boxes().push(answer);
        UiHarness::click(window, u"RzBitBtn8"_s);
        EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
        EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    };

    print({box::all});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
    ASSERT_EQ(shown.size(), 8);
    for (const Shown& preview : std::as_const(shown)) {
        EXPECT_TRUE(preview.thumbnails);
        EXPECT_TRUE(preview.locked);
    }
    EXPECT_TRUE(shown[0].text.contains(u"ЁЛКИНА"_s));
    EXPECT_TRUE(shown[0].text.contains(u"Форма АДВ-6-3"_s));
    EXPECT_TRUE(shown[1].text.contains(u"ПЕТРОВА"_s));
    EXPECT_TRUE(shown[6].text.contains(u"АНДРЕЕВ"_s));
    EXPECT_FALSE(shown[6].text.contains(u"Форма АДВ-6-3"_s)) << "an SZV-6-2 packet";
    EXPECT_TRUE(shown[7].text.contains(u"Форма АДВ-6-2"_s));

    // The current packet, on the ADV-6-2 row: only its inventory and label.
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(7);
    print({box::current});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(u"Форма АДВ-6-2"_s));
    EXPECT_FALSE(shown[0].text.contains(u"Форма СЗВ-6-1"_s));
    EXPECT_FALSE(shown[0].text.contains(u"Форма АДВ-6-3"_s));

    // Nothing marked yet, then two marked.
    print({box::marked, box::accept});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s, u"Нет пачек для выгрузки!"_s}));
    EXPECT_TRUE(shown.isEmpty());
    tickPackets(window, {1, 6});
    print({box::marked});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.contains(u"ПЕТРОВА"_s));
    EXPECT_TRUE(shown[1].text.contains(u"АНДРЕЕВ"_s));

    // The question closed without an answer.
    print({0, box::accept});
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s, u"Нет пачек для выгрузки!"_s}));
    EXPECT_TRUE(shown.isEmpty());
    window->leave();
}

// The check and the view find the file of the packet under the cursor in the folder of the
// last write, named by the year chosen now.
TEST_F(V_szv6Test, ChecksAndViewsTheWrittenFileOfTheCurrentPacket)
{
    const QString checker = folder(u"CheckXML"_s);
    installFakeChecker(base.programIni(), checker);
    TfV_szv6* window = openFormed();
    for (const QString& button : {u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();

    // Nothing written yet.
    expectNotWrittenYet(window, ui);

    const QString out = folder(u"out"_s);
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    const QString seventh = QDir(out).filePath(u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML"_s);
    ASSERT_TRUE(QFile::exists(seventh));

    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(2);
    expectViewedAndChecked(window, ui, seventh, checker);

    // Another year: its packet 7 was never written.
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    clickAndAccept(window, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Прежде чем просматривать пачки\rих необходимо записать в файлы!"_s);
    window->leave();
}

// Only the persons of the departments accepted in the panel are formed; the ticks are kept
// in the departments table for the next time.
TEST_F(V_szv6Test, DepartmentsChooseThePersons)
{
    for (const auto& [kod, name] : {std::pair{3, u"ЦЕХ"_s}, {5, u"СКЛАД"_s}, {7, u"ОХРАНА"_s}, {9, u"ОФИС"_s}})
        rows.append(u"otdel.dbf"_s, {{u"kod"_s, kod}, {u"name"_s, name}, {u"check"_s, false}});
    TfV_szv6* window = open();
    auto* onlyDepartments = UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s);

    // Nothing accepted: the box cannot be ticked.
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_TRUE(window->findChild<QWidget*>(u"RzPanel3"_s)->isVisible());
    EXPECT_FALSE(enabled(window, u"RzBitBtn2"_s));
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_FALSE(onlyDepartments->isChecked());
    ui.boxes().push(box::accept);
    onlyDepartments->click();
    EXPECT_EQ(ui.boxes().lastText(),
              u"Не выбрано ни одного отдела!\rДля выбора отделов нажмите кнопку \"Выбрать\"."_s);
    EXPECT_FALSE(onlyDepartments->isChecked());

    // Departments 3 and 9 ticked in the panel.
    UiHarness::click(window, u"RzBitBtn3"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh3"_s)->datasetModel();
    for (const int row : {1, 2}) // СКЛАД, ОХРАНА
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_TRUE(onlyDepartments->isChecked());
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel3"_s)->isVisible());
    EXPECT_EQ(rows.rows(u"otdel.dbf"_s, {u"check"_s}),
              QList<QStringList>({{u"true"_s}, {u"false"_s}, {u"false"_s}, {u"true"_s}}));

    chooseFirstQuarter(window);
    UiHarness::click(window, u"RzBitBtn2"_s);
    QStringList documents;
    for (const QStringList& row : rows.rows(u"vygr_s.dbf"_s, {u"num_doc"_s})) {
        if (row[0] != u"0"_s)
            documents << row[0];
    }
    // Иванов, Андреев, Кузнецов (3); Сидоров, Ёлкина (9).
    EXPECT_EQ(documents, QStringList({u"103"_s, u"101"_s, u"104"_s, u"105"_s, u"106"_s, u"108"_s}));

    // Unticking the box forms every person again.
    onlyDepartments->click();
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 8);
    window->leave();
}

TEST_F(V_szv6Test, RebuildsTheInventoryFromThePacketsChosen)
{
    TfV_szv6* window = openFormed();
    DatasetTableModel* model = UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel();

    // The inventory itself as the current packet describes nothing.
    model->moveTo(7);
    ui.boxes().push(box::current);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Не указаны пачки для\rформирования АДВ-6-2!"_s);
    EXPECT_EQ(UiHarness::gridRow(*UiHarness::grid(window, u"DBGridEh1"_s), 7).mid(1, 3),
              QStringList({u"12"_s, u"7"_s, u"АДВ-6-2"_s}));

    tickPackets(window, {1, 4}); // packets 6 and 9
    ui.boxes().push(box::marked);
    UiHarness::click(window, u"RzBitBtn9"_s);
    const DataGrid* packets = UiHarness::grid(window, u"DBGridEh1"_s);
    EXPECT_EQ(UiHarness::gridRow(*packets, 7).mid(1, 3), QStringList({u"12"_s, u"2"_s, u"АДВ-6-2"_s}));
    model->moveTo(7);
    EXPECT_EQ(column(UiHarness::grid(window, u"DBGridEh2"_s), 1),
              QStringList({u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00006-DPT-000000-DCK-00000.XML"_s,
                           u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00009-DPT-000000-DCK-00000.XML"_s}));
    window->leave();
}

// The corrections of the second quarter of 2011, their accruals and what they charge in
// addition derived by the recount at the shipped rates: БЕЛОВ (born 1980, 20 % + 6 %) was never
// employed in the first quarter, his 30000 (6000.00 / 1800.00) cancelled; ГРОМОВ (born 1960,
// 26 %) earned 120000 there, not 100000 (26000.00): 31200.00, 5200.00 more. The ADV-6-2 inventory
// of the quarter's corrective packets carries what each charges in addition, taken back included,
// and its print shows what its file carries.
TEST_F(V_szv6Test, TheInventoryOfCorrectionsCarriesWhatTheyChargeInAddition)
{
    ASSERT_TRUE(copyFolder(QDir(programDir()).filePath(u"report"_s), base.reportPath()));
    rows.person(18, u"БЕЛОВ"_s, u"БОРИС"_s, QString(), u"777-888-999 39"_s, {{u"d_birth"_s, QDate(1980, 5, 5)}});
    rows.person(19, u"ГРОМОВ"_s, u"ГЛЕБ"_s, QString(), u"888-999-000 01"_s, {{u"d_birth"_s, QDate(1960, 5, 5)}});
    const Row quarter1 = {{u"periodk"_s, 2011}, {u"kvartalk"_s, 1}};
    rows.form(301, 18, 2011, 1, u"НР"_s, u"ИСХД"_s, 2, 2,
              {{u"dohod"_s, 30000}, {u"strah"_s, 6000}, {u"nakop"_s, 1800}});
    rows.form(302, 18, 2011, 2, u"НР"_s, u"ОТМН"_s, 2, 2, quarter1);
    rows.form(303, 19, 2011, 1, u"НР"_s, u"ИСХД"_s, 2, 2, {{u"dohod"_s, 100000}, {u"strah"_s, 26000}});
    rows.form(304, 19, 2011, 2, u"НР"_s, u"КОРР"_s, 2, 2, quarter1 + Row{{u"dohod"_s, 120000}});
    FormSelection secondQuarter;
    secondQuarter.year = u"2011"_s;
    secondQuarter.period = 2;
    recountContributions(base.databasePath(), {secondQuarter, AccrualAction::Compute, PaymentAction::Keep, {}});
    EXPECT_EQ(rows.rows(u"szv6.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s, u"str_don"_s, u"nak_don"_s}).mid(12),
              QList<QStringList>({{u"301"_s, u"6000"_s, u"1800"_s, u"0"_s, u"0"_s},
                                  {u"302"_s, u"0"_s, u"0"_s, u"-6000"_s, u"-1800"_s},
                                  {u"303"_s, u"26000"_s, u"0"_s, u"0"_s, u"0"_s},
                                  {u"304"_s, u"31200"_s, u"0"_s, u"5200"_s, u"0"_s}}));

    TfV_szv6* window = open();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"ВСЕ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const QString out = folder(u"out"_s);
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    ASSERT_EQ(ui.boxes().lastText(), u"Запись пачек окончена!"_s);

    // The inventory is the last packet written.
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(written.isEmpty());
    XmlDocument inventory;
    ASSERT_TRUE(inventory.loadFile(QDir(out).filePath(written.last())));
    const XmlNode document =
        inventory.root().element(u"ПачкаВходящихДокументов/ОПИСЬ_СВЕДЕНИЙ_ПЕРЕДАВАЕМЫХ_СТРАХОВАТЕЛЕМ");
    QStringList lines;
    for (const XmlNode& line : document.childElements(u"СведенияОкорректирующихСведениях"))
        lines << line.child(u"ТипСтрокиОсведениях").text() + u' ' + line.child(u"ДоначисленоНаСтраховую").text()
                     + u' ' + line.child(u"ДоначисленоНаНакопительную").text();
    EXPECT_EQ(lines, (QStringList{u"ПО ПАЧКЕ 5200.00 0.00"_s, u"ПО ПАЧКЕ -6000.00 -1800.00"_s,
                                  u"ПО КАТЕГОРИИ -800.00 -1800.00"_s, u"ПО СТРАХОВАТЕЛЮ -800.00 -1800.00"_s}));

    QString printed;
    setPreviewInterceptor([&](const Report& report) { printed += report.pageTexts().join(u'\n'); });
    const auto noInterceptor = qScopeGuard([] { setPreviewInterceptor({}); });
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(int(written.size()) - 1);
    ui.boxes().push(box::current);
    UiHarness::click(window, u"RzBitBtn8"_s);
    for (const QString& value : {u"Форма АДВ-6-2"_s, u"Доначислено на страховую часть"_s, u"5200.00"_s,
                                 u"-6000.00"_s, u"-1800.00"_s, u"-800.00"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString() << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"31200.00"_s)) << "the accrued sums stand in no line of the file";
    window->leave();
}

// A mark ticked in the packet grid is in the table once the window is left.
TEST_F(V_szv6Test, LeavingKeepsAPacketMark)
{
    const TfV_szv6* window = openFormed();
    tickPackets(window, {2}); // packet 7
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfV_szv6>(), nullptr);
    const QList<QStringList> marks = rows.rows(u"vygr_p.dbf"_s, {u"pachka"_s, u"check"_s});
    EXPECT_EQ(marks.value(2), QStringList({u"7"_s, u"true"_s}));
    EXPECT_EQ(marks.value(1), QStringList({u"6"_s, u"false"_s}));
}

} // namespace
} // namespace vorn::test::v_szv6_test
