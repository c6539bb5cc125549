#include "CalculationFixture.h"

#include "calculations/Rsv2Print.h"
#include "calculations/Rv3Print.h"
#include "export2010/CalculationExportWindow.h"
#include "platform/text/Codepage.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::v_calculations_test {
namespace {

using testing::UiHarness;

// The calculation export windows over the example base, driven as a user.
class V_calculationsTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        writeCalculationEmployer(base.databaseIni());
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
        writeExampleCalculations(rows);
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"period"_s, u"kvartal"_s}, {{2011, 4, 3}});
        setTodayForTests(QDate(2011, 7, 15));
        for (const QString& form : {u"rsv-1.fr3"_s, u"rsv-2.fr3"_s, u"rv-3.fr3"_s})
            ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + form),
                                    QDir(base.reportPath()).filePath(form)));
    }
    void TearDown() override { setTodayForTests({}); }

    // The pages of the form as the list window prints calculation numDoc, every text whole.
    int listPages(CalculationPrint&& print, qint64 numDoc) const
    {
        Report report;
        print.bind(report, numDoc);
        const int pages = print.preparePages(report, base.reportPath());
        EXPECT_EQ(cutTexts(report.document()), QStringList());
        return pages;
    }

    // The window with the keys chosen and "Выгрузить" pressed.
    template <class W>
    W* select(const QString& period, const QString& tariff, int korr)
    {
        W* window = ui.open<W>();
        UiHarness::setText(window, u"RzComboBox1"_s, u"2011"_s);
        if (!period.isEmpty()) {
            UiHarness::setText(window, u"RzComboBox2"_s, period);
            UiHarness::setText(window, u"RzComboBox3"_s, tariff);
        }
        UiHarness::setText(window, u"RzSpinEdit2"_s, QString::number(korr));
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // "Запись пачек в файлы" into the folder, the end message accepted.
    QString write(const QWidget* window)
    {
        const QString out = QDir(ui.programDir()).filePath(u"out"_s);
        QDir().mkpath(out);
        ui.dialogs().push(out);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn7"_s);
        return out;
    }

    static QString fileOf(qint64 number)
    {
        return u"PFR-700-Y-2011-ORG-087-001-000123-DCK-%1-DPT-000000-DCK-00000.XML"_s.arg(number, 5, 10, QChar(u'0'));
    }

    static bool enabled(const QWidget* window, const QString& name) { return UiHarness::control(window, name)->isEnabled(); }

    Szv6Rows rows{base.databasePath()};
};

// The organisation's RSV-1 listed with its disabled workers and written with the page count of
// its printed form: two tariff rows give the template's title, section 1, a section-2 page
// for each and sections 3 to 5.
TEST_F(V_calculationsTest, Rsv1IsListedAndWrittenWithThePageCountOfItsForm)
{
    TfV_rsv1* window = select<TfV_rsv1>(u"06"_s, u"01"_s, 0);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"5"_s);
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh1"_s)),
              QList<QStringList>({{u""_s, u"5"_s, u"1"_s, u"РСВ-1"_s}}));
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh2"_s)),
              QList<QStringList>({{u"1"_s, u"АНИСИМОВА ОЛЬГА"_s}, {u"2"_s, u"ЯКОВЛЕВ ПАВЕЛ ИЛЬИЧ"_s}}));
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();

    const QString out = write(window);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Пачки записаны!"_s}));
    EXPECT_EQ(fileBytes(QDir(out).filePath(fileOf(5))), fileBytes(fixture(u"export2010/calculations/rsv1-organisation.xml"_s)));
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"5"_s);
    window->leave();
}

// Keys without a calculation list nothing and leave the packet buttons off, without a message.
TEST_F(V_calculationsTest, NoCalculationListsNothing)
{
    TfV_rsv1* window = select<TfV_rsv1>(u"09"_s, u"01"_s, 0);
    EXPECT_TRUE(UiHarness::gridRows(*UiHarness::grid(window, u"DBGridEh1"_s)).isEmpty());
    for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    EXPECT_TRUE(ui.boxes().texts().isEmpty());
    window->leave();
}

// What is refused before anything is written, each with the message naming the field: a date
// cleared after the listing would otherwise reach the packet as a blank date.
TEST_F(V_calculationsTest, RefusalsNameTheField)
{
    struct Case {
        const char* name;
        QString field;
        QString button;
        QString message;
    };
    const Case cases[] = {
        {"no period to list", u"RzComboBox2"_s, u"RzBitBtn2"_s, u"Отчетный период\rдолжен быть указан."_s},
        {"no tariff to list", u"RzComboBox3"_s, u"RzBitBtn2"_s, u"Код тарифа\rдолжен быть указан."_s},
        {"no date to list", u"DBDateTimeEditEh1"_s, u"RzBitBtn2"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
        {"no date to write", u"DBDateTimeEditEh1"_s, u"RzBitBtn7"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
        {"no date to print", u"DBDateTimeEditEh1"_s, u"RzBitBtn8"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfV_rsv1* window = select<TfV_rsv1>(u"06"_s, u"01"_s, 0);
        ui.boxes().forgetShown();
        QWidget* field = UiHarness::control(window, c.field);
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setCurrentIndex(-1);
        else
            UiHarness::setText(window, c.field, QString());
        ui.boxes().push(box::accept);
        UiHarness::click(window, c.button);
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_TRUE(QDir(QDir(ui.programDir()).filePath(u"out"_s)).isEmpty());
        window->leave();
    }
}

// Without its template the form's page count is unknown: the print's message, and no packet
// and no folder asked for.
TEST_F(V_calculationsTest, AMissingTemplateWritesNoPacket)
{
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"rsv-1.fr3"_s)));
    TfV_rsv1* window = select<TfV_rsv1>(u"06"_s, u"01"_s, 0);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не найден шаблон отчета\r"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(ui.boxes().lastText().endsWith(u"rsv-1.fr3"_s));
    EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"4"_s);
    window->leave();
}

// A refused overwrite writes nothing, and the run says so instead of "Пачки записаны!".
TEST_F(V_calculationsTest, ADeclinedSaveIsNotReportedAsWritten)
{
    TfV_rsv1* window = select<TfV_rsv1>(u"06"_s, u"01"_s, 0);
    const QString out = write(window);
    ui.boxes().forgetShown();
    QFile old(QDir(out).filePath(fileOf(5)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    ui.dialogs().push(out);
    ui.boxes().push(box::cancel);
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts().constLast(), u"Ни одна пачка не записана!"_s);
    EXPECT_FALSE(ui.boxes().texts().contains(u"Пачки записаны!"_s));
    EXPECT_EQ(fileBytes(old.fileName()), "old");
    window->leave();
}

// RV-3 and RSV-2 go through the same frame with their own keys and writers.
TEST_F(V_calculationsTest, Rv3AndRsv2AreWrittenByTheSameFrame)
{
    TfV_rv3* rv3 = select<TfV_rv3>(u"03"_s, u"01"_s, 5);
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(rv3, u"DBGridEh1"_s)),
              QList<QStringList>({{u""_s, u"5"_s, u"1"_s, u"РВ-3"_s}}));
    const QString out = write(rv3);
    rv3->leave();
    const QString rv3Text = decode(fileBytes(QDir(out).filePath(fileOf(5))), Codepage::Cp1251);
    const int rv3Pages = listPages(Rv3Print(base.databasePath()), 21);
    EXPECT_GT(rv3Pages, 0);
    EXPECT_TRUE(rv3Text.contains(u"<КоличествоСтраниц>%1</"_s.arg(rv3Pages))) << rv3Pages;
    EXPECT_TRUE(rv3Text.contains(u"<СуммаВзноса>70.00</СуммаВзноса>"_s));

    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Tip"_s, u"2"_s));
    TfV_rsv2* rsv2 = select<TfV_rsv2>({}, {}, 12);
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(rsv2, u"DBGridEh2"_s)),
              QList<QStringList>({{u"1"_s, u"БЕЛОВ ИВАН"_s}, {u"2"_s, u"СОКОЛОВА ВЕРА ПЕТРОВНА"_s}}));
    ui.boxes().forgetShown();
    write(rsv2);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Пачки записаны!"_s}));
    const int rsv2Pages = listPages(Rsv2Print(base.databasePath()), 3);
    EXPECT_GT(rsv2Pages, 0);
    // The RV-3 packet took number 5 of the year.
    EXPECT_TRUE(decode(fileBytes(QDir(out).filePath(fileOf(6))), Codepage::Cp1251)
                    .contains(u"<КоличествоСтраниц>%1</"_s.arg(rsv2Pages)));
    rsv2->leave();
}

// "Печать пачек" prints the calculation that "Выгрузить" selected on its form, with the
// employer's boxes and the window's formation date rather than today's; RSV-1 lists its
// workers without the blank row, which only stands in for none.
TEST_F(V_calculationsTest, EachCalculationIsPrintedWithTheFormationDate)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    struct Printed {
        int workers = -1;
        QString text; // of the PDF without blanks and hyphens
    };
    QTemporaryDir out;
    std::optional<Printed> printed;
    setPreviewInterceptor([&](const Report& report) {
        printed = Printed{};
        if (const Dataset* rows = report.dataset(u"frxDBDataset3"_s))
            printed->workers = rows->recordCount();
        const QString pdf = out.filePath(u"form.pdf"_s);
        QString error;
        EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
        printed->text = pdfText(pdf, true).remove(u' ').remove(u'-');
    });
    const auto print = [&](WorkingWindow* window) {
        printed.reset();
        UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"20.07.2011"_s);
        UiHarness::click(window, u"RzBitBtn8"_s);
        EXPECT_FALSE(UiHarness::control(window, u"RzPanel2"_s)->isVisible());
        EXPECT_TRUE(UiHarness::control(window, u"RzBitBtn2"_s)->isEnabled());
        window->leave();
        return printed;
    };
    const QString regNum = u"087001000123"_s;

    const auto rsv1 = print(select<TfV_rsv1>(u"06"_s, u"01"_s, 0));
    ASSERT_TRUE(rsv1) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(rsv1->workers, 2) << "the workers alone";
    for (const QString& expected : {regNum, u"005260000001"_s, u"20.07.2011"_s, u"ЯКОВЛЕВ"_s})
        EXPECT_TRUE(rsv1->text.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(rsv1->text.contains(u"15.07.2011"_s));

    const auto rv3 = print(select<TfV_rv3>(u"03"_s, u"01"_s, 5));
    ASSERT_TRUE(rv3) << ui.boxes().lastText().toStdString();
    for (const QString& expected : {regNum, u"005260000001"_s, u"20.07.2011"_s})
        EXPECT_TRUE(rv3->text.contains(expected)) << expected.toStdString();

    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Tip"_s, u"2"_s));
    const auto rsv2 = print(select<TfV_rsv2>({}, {}, 12));
    ASSERT_TRUE(rsv2) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(rsv2->workers, 2) << "the members";
    for (const QString& expected : {regNum, u"20.07.2011"_s, u"СОКОЛОВА"_s})
        EXPECT_TRUE(rsv2->text.contains(expected)) << expected.toStdString();
    setPreviewInterceptor({});
}

} // namespace
} // namespace vorn::test::v_calculations_test
