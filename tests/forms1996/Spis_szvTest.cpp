/*
 * Prints lists of stored forms from the window under test and checks who is listed, in what order
 * and with which sums and periods. The fixture builds small tables, copies the report templates,
 * writes the organisation's settings and opens the window last. A test then sets the inputs by
 * object name and clicks a print button; an interceptor catches the report instead of a preview,
 * renders it to PDF and reads the text back. Order is judged by where each family name first
 * stands in that text. Tests that read a PDF skip themselves where pdftotext is not installed.
 */
#include "forms1996/Spis_szv.h"
#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/DepartmentFilter.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::spis_szv_test {
namespace {

using testing::UiHarness;

// Persons АНДРЕЕВ (1, department 3), БОРИСОВ (2, department 5) and ВАСИЛЬЕВ (3, department 7)
// with questionnaires, ГРИГОРЬЕВ (4) without one, so never listed; by insurance number
// БОРИСОВ, ВАСИЛЬЕВ, АНДРЕЕВ; by personnel number ВАСИЛЬЕВ, АНДРЕЕВ, БОРИСОВ. Each kind has
// forms of several kinds of information, corrections, years and quarters; form 1 has a main
// period with a preferential row and form 2 a main period; form 3 has none.
class Spis_szvTest : public testing::BaseFixture {
protected:
    // The window opens at the very end, when the tables, templates and settings already exist.
    // Data a test needs at opening time must be added before that call.
    void SetUp() override
    {
        // The three sort keys give three different orders: 1, 2, 3 by family, 2, 3, 1 by insurance
        // number and 3, 1, 2 by personnel number. A list sorted by the wrong key therefore cannot
        // pass by chance.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"snils"_s, u"tabnum"_s},
                  {{1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"333-333-333 33"_s, 2},
                   {2, u"БОРИСОВ"_s, u"БОРИС"_s, u"111-111-111 45"_s, 3},
                   {3, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s, u"222-222-222 22"_s, 1},
                   {4, u"ГРИГОРЬЕВ"_s, u"ГРИГОРИЙ"_s, u"444-444-444 44"_s, 4}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"otdel"_s}, {{1, 3}, {2, 5}, {3, 7}});
        base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {{3, u"ЦЕХ 3"_s}, {5, u"ЦЕХ 5"_s}, {7, u"ЦЕХ 7"_s}});
        // Forms 1 to 3 are the ones a default list of 2005 shows. Each of the others fails one
        // condition: 4 is a correction, 5 is of another kind, 6 belongs to the person without a
        // questionnaire, 7 is of 2004. Their incomes are distinct, so a stray sum in the text
        // tells which condition let it through.
        base.fill(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s,
                                  u"dohod"_s},
                  {{1, 1, 2005, u"ИСХД"_s, QString(), u"НР"_s, 1000.5},
                   {2, 2, 2005, u"ИСХД"_s, QString(), u"НР"_s, 2000.0},
                   {3, 3, 2005, u"ИСХД"_s, QString(), u"НР"_s, 3000.0},
                   {4, 1, 2005, u"ИСХД"_s, u"КОРР"_s, u"НР"_s, 444.0},
                   {5, 2, 2005, u"ПЕНС"_s, QString(), u"НР"_s, 555.0},
                   {6, 4, 2005, u"ИСХД"_s, QString(), u"НР"_s, 666.0},
                   {7, 1, 2004, u"ИСХД"_s, QString(), u"НР"_s, 777.0}});
        const QStringList periods = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s,
                                     u"d_end"_s,   u"ter_us"_s,   u"us_tr"_s, u"dop_stag"_s};
        // The rows stand in the reverse of the form order, so periods have to be matched to a form
        // by num_doc and not by position. The July 2004 dates of form 7 serve as a marker that
        // must not turn up in a list of 2005.
        base.fill(u"szv4s.dbf"_s, periods,
                  {{7, 71, 1, QDate(2004, 7, 1), QDate(2004, 7, 31), QString(), QString(), 0},
                   {2, 21, 1, QDate(2005, 4, 1), QDate(2005, 6, 30), QString(), QString(), 0},
                   {1, 11, 1, QDate(2005, 1, 1), QDate(2005, 3, 31), u"РКС"_s, QString(), 0}});
        // The preferential row hangs on its main period by the same pair num_doc 1 and num_doc2
        // 11, and has dop_stag 1 where main periods have 0.
        base.fill(u"szv4l.dbf"_s, periods, {{1, 11, 1, QDate(2005, 2, 1), QDate(2005, 2, 28), QString(), u"27-1"_s, 1}});
        // Forms 31 and 32 share quarter 1 but differ in kind, so a list of every kind totals 3100
        // + 3200 = 6300. Form 33 of quarter 2 would raise that to 9600 if the quarter were
        // ignored.
        base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s},
                  {{31, 2, 2001, 1, u"ИСХД"_s, u"НР"_s, 3100.0},
                   {32, 1, 2001, 1, u"КОРР"_s, u"НР"_s, 3200.0},
                   {33, 3, 2001, 2, u"ИСХД"_s, u"НР"_s, 3300.0}});
        base.fill(u"szv3s.dbf"_s, periods, {{31, 310, 1, QDate(2001, 1, 1), QDate(2001, 3, 31), QString(), QString(), 0}});
        base.fill(u"szv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s},
                  {{41, 1, 1999, 0, u"ИСХД"_s, u"НР"_s, 4100.0}, {42, 2, 1999, 0, u"ОТМН"_s, u"НР"_s, 4200.0}});
        base.fill(u"szv1s.dbf"_s, periods, {{41, 410, 1, QDate(1999, 1, 1), QDate(1999, 12, 31), QString(), QString(), 0}});
        // The templates are copied into the test's own report folder, which lets a test delete one
        // without touching the program's files.
        for (const QString& name : {u"spis_szv4.fr3"_s, u"spis_szv3.fr3"_s, u"spis_szv1.fr3"_s})
            ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + name),
                                    QDir(base.reportPath()).filePath(name)));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"NameK"_s, u"ООО РОМАШКА"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СИДОРОВ С.С."_s));
        window = ui.open<TfSpis_szv>();
    }
    void TearDown() override { window->leave(); }

    // Clicks the print button and gives the text pdftotext reads from the one report shown.
    QString printedBy(const QString& button)
    {
        // The interceptor runs while the click is being handled, so the list is filled by the time
        // the click returns. Every call writes the same list.pdf, which is why the text is read at
        // once and not later.
        QStringList printed;
        setPreviewInterceptor([&](const Report& report) {
            const QString pdf = pdfFolder.filePath(u"list.pdf"_s);
            QString error;
            EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
            printed << pdfText(pdf, true);
        });
        UiHarness::click(window, button);
        // The lambda holds references to local variables, so it has to be taken out before this
        // method returns.
        setPreviewInterceptor({});
        // If the window refused to print, the text of its last message goes into the failure
        // output. value(0) then gives an empty string instead of reading past the end of the list.
        EXPECT_EQ(printed.size(), 1) << ui.boxes().lastText().toStdString();
        return printed.value(0);
    }
    // Sets just the order and the year, because the year starts without a choice. The other inputs
    // keep what the test gave them, so a test changes the kind or the correction first and then
    // calls this.
    QString printSzv4(const QString& order = u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s)
    {
        UiHarness::setText(window, u"RzComboBox2"_s, order);
        UiHarness::setText(window, u"RzComboBox3"_s, u"2005"_s);
        return printedBy(u"RzBitBtn2"_s);
    }

    // The families in the order the list prints them.
    static QStringList families(const QString& printed)
    {
        // Pairs compare by their first member, so sorting puts the names in order of position.
        // With БОРИСОВ at 120 and АНДРЕЕВ at 480 the result is БОРИСОВ, АНДРЕЕВ. A name that is
        // not found is left out, and a repeated one counts once, at its first place.
        QList<std::pair<qsizetype, QString>> found;
        for (const QString& family : {u"АНДРЕЕВ"_s, u"БОРИСОВ"_s, u"ВАСИЛЬЕВ"_s, u"ГРИГОРЬЕВ"_s})
            if (const qsizetype at = printed.indexOf(family); at >= 0)
                found.append({at, family});
        std::sort(found.begin(), found.end());
        QStringList order;
        for (const auto& [at, family] : found)
            order << family;
        return order;
    }

    QTemporaryDir pdfFolder;
    TfSpis_szv* window = nullptr;
};

TEST_F(Spis_szvTest, TheSzv4ListHasTheFormsOfTheKindAndCorrectionWithOnlyTheirOwnPeriods)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    // These are the choices the window starts with; the first list below relies on them and sets
    // only order and year.
    EXPECT_EQ(window->RzComboBox6->currentText(), u"ИСХОДНЫЕ"_s);
    EXPECT_EQ(window->RzComboBox7->currentText(), u"НЕТ"_s);
    EXPECT_EQ(window->RzComboBox4->currentText(), u"ВСЕ"_s);
    EXPECT_EQ(window->RzComboBox3->currentIndex(), -1);

    const QString text = printSzv4();
    EXPECT_EQ(families(text), (QStringList{u"АНДРЕЕВ"_s, u"БОРИСОВ"_s, u"ВАСИЛЬЕВ"_s}));
    // The total 6000.50 is 1000.50 + 2000 + 3000, so one form too many or too few changes it.
    // Whitespace is collapsed first, since the column layout may put several blanks between words.
    for (const QString& value : {u"СПИСОК ФОРМ ИНДИВИДУАЛЬНЫХ СВЕДЕНИЙ СЗВ-4"_s, u"ООО РОМАШКА"_s,
                                 u"000-000-000000"_s, u"СИДОРОВ С.С."_s, u"Расчетный период: 2005"_s,
                                 u"корректировки"_s, u"1000.50"_s, u"6000.50"_s})
        EXPECT_TRUE(text.simplified().contains(value)) << value.toStdString() << "\n" << text.toStdString();
    for (const QString& value : {u"444.00"_s, u"555.00"_s, u"666.00"_s, u"01.07.2004"_s, u"Квартал:"_s})
        EXPECT_FALSE(text.contains(value)) << value.toStdString();
    // Form 1's main period, then its preferential row, both before the next person; form 3
    // (ВАСИЛЬЕВ) prints without periods.
    const qsizetype main = text.indexOf(u"01.01.2005"_s);
    const qsizetype extra = text.indexOf(u"01.02.2005"_s);
    // indexOf gives -1 for missing text. Every position below stands on the right of some
    // comparison, where -1 makes it fail, and АНДРЕЕВ is already proved present by the check of
    // the families.
    EXPECT_LT(text.indexOf(u"АНДРЕЕВ"_s), main);
    EXPECT_LT(main, text.indexOf(u"РКС"_s));
    EXPECT_LT(main, extra);
    EXPECT_LT(extra, text.indexOf(u"27-1"_s));
    EXPECT_LT(text.indexOf(u"27-1"_s), text.indexOf(u"БОРИСОВ"_s));
    EXPECT_LT(text.indexOf(u"БОРИСОВ"_s), text.indexOf(u"01.04.2005"_s));
    // Three period rows are expected, all numbered 1: the main and the preferential one of form 1
    // and the main one of form 2.
    EXPECT_EQ(text.count(u"Период 1"_s), 3);

    EXPECT_EQ(families(printSzv4(u"СТРАХОВОЙ НОМЕР"_s)), (QStringList{u"БОРИСОВ"_s, u"ВАСИЛЬЕВ"_s, u"АНДРЕЕВ"_s}));
    // The kind is still the initial one here, so form 4 alone matches.
    UiHarness::setText(window, u"RzComboBox7"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    const QString corrected = printSzv4();
    EXPECT_EQ(families(corrected), QStringList{u"АНДРЕЕВ"_s});
    EXPECT_TRUE(corrected.contains(u"444.00"_s));
    EXPECT_FALSE(corrected.contains(u"01.01.2005"_s)) << "the periods belong to the initial form";
    // The correction goes back first: form 5 has none, and with the corrective choice left on, the
    // pension list would be empty.
    UiHarness::setText(window, u"RzComboBox7"_s, u"НЕТ"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s);
    EXPECT_EQ(families(printSzv4()), QStringList{u"БОРИСОВ"_s});
}

// Follows the department filter through refusal, choice, switching off and on by hand, and a new
// choice. The persons sit in departments 3, 5 and 7, so the families printed show which
// departments were let through.
TEST_F(Spis_szvTest, TheTickedDepartmentsAloneAndEveryOneWhenNoneIsTicked)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The answer is queued before the click, because the message opens and must be closed within
    // it.
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzCheckBox1"_s);
    EXPECT_EQ(ui.boxes().lastText(),
              u"Не выбрано ни одного отдела!\rДля выбора отделов нажмите кнопку \"Выбрать\"."_s);
    EXPECT_FALSE(window->departments->RzCheckBox1->isChecked());

    UiHarness::click(window, u"RzBitBtn5"_s);
    // While the department choice is open the rest of the window is locked, so nothing can be
    // printed from a half-made choice.
    for (const QString& name : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn5"_s,
                                u"RzComboBox3"_s, u"RzComboBox15"_s, u"RzSpinEdit1"_s, u"RzCheckBox1"_s})
        EXPECT_FALSE(UiHarness::control(window, name)->isEnabled()) << name.toStdString();
    DbfDataset& departments = *window->departments->Dbf_otdel;
    for (departments.first(); !departments.eof(); departments.next()) {
        departments.edit();
        // Ticks departments 3 and 5 and leaves 7 unticked, which should drop ВАСИЛЬЕВ from the
        // list.
        departments.setValue(u"check"_s, departments.asInteger(u"kod"_s) != 7);
        departments.post();
    }
    // Confirming the choice both unlocks the window and ticks the filter box by itself.
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_TRUE(window->departments->RzCheckBox1->isChecked());
    EXPECT_TRUE(UiHarness::control(window, u"RzBitBtn2"_s)->isEnabled());
    EXPECT_EQ(families(printSzv4()), (QStringList{u"АНДРЕЕВ"_s, u"БОРИСОВ"_s}));

    // Unticked by hand the kept departments stay out of the list, ticked again they return.
    UiHarness::click(window, u"RzCheckBox1"_s);
    EXPECT_EQ(families(printSzv4()).size(), 3);
    UiHarness::click(window, u"RzCheckBox1"_s);
    EXPECT_EQ(families(printSzv4()).size(), 2);

    UiHarness::click(window, u"RzBitBtn5"_s);
    UiHarness::click(window, u"RzBitBtn8"_s); // "Разметить все"
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_FALSE(window->departments->RzCheckBox1->isChecked());
    EXPECT_EQ(families(printSzv4()).size(), 3);
}

TEST_F(Spis_szvTest, TheSzv3AndSzv1ListsTakeTheQuarterEveryKindAndTheirOwnOrder)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The single years of their groups are offered but not chosen.
    EXPECT_EQ(window->RzComboBox5->currentIndex(), -1);
    // Five years are offered although the table holds forms of 1999 alone, so the choices do not
    // come just from stored forms.
    EXPECT_EQ(window->RzComboBox13->count(), 5);

    // Both blocks are filled in before either is printed, with different orders. Persons 1 and 2
    // come as АНДРЕЕВ, БОРИСОВ by personnel number and the other way round by insurance number, so
    // a button reading the other block's order is caught.
    UiHarness::setText(window, u"RzComboBox1"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s);
    UiHarness::setText(window, u"RzComboBox5"_s, u"2001"_s);
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
    UiHarness::setText(window, u"RzComboBox12"_s, u"СТРАХОВОЙ НОМЕР"_s);
    UiHarness::setText(window, u"RzComboBox13"_s, u"1999"_s);

    const QString szv3 = printedBy(u"RzBitBtn3"_s);
    EXPECT_EQ(families(szv3), (QStringList{u"АНДРЕЕВ"_s, u"БОРИСОВ"_s})) << "every kind of the quarter";
    for (const QString& value : {u"СПИСОК ФОРМ ИНДИВИДУАЛЬНЫХ СВЕДЕНИЙ СЗВ-3"_s, u"Расчетный период: 2001"_s,
                                 u"Квартал: 1"_s, u"КОРР"_s, u"01.01.2001"_s, u"6300.00"_s})
        EXPECT_TRUE(szv3.simplified().contains(value)) << value.toStdString() << "\n" << szv3.toStdString();

    const QString szv1 = printedBy(u"RzBitBtn4"_s);
    EXPECT_EQ(families(szv1), (QStringList{u"БОРИСОВ"_s, u"АНДРЕЕВ"_s})) << "by the SZV-1 block's own order";
    // The total is 4100 + 4200 = 8300, both kinds together. The quarter was never set in this
    // test, so the printed 0 is what the block starts with.
    for (const QString& value : {u"СПИСОК ФОРМ ИНДИВИДУАЛЬНЫХ СВЕДЕНИЙ СЗВ-1"_s, u"Расчетный период: 1999"_s,
                                 u"Квартал: 0"_s, u"ОТМН"_s, u"31.12.1999"_s, u"8300.00"_s,
                                 u"Взносы работодателя"_s, u"Взносы ЗЛ"_s})
        EXPECT_TRUE(szv1.simplified().contains(value)) << value.toStdString() << "\n" << szv1.toStdString();
    // SZV-1 sums are the employer's and the insured person's contributions, not the two parts.
    EXPECT_FALSE(szv1.contains(u"часть"_s)) << szv1.toStdString();

    // Narrowed to initial forms, the list loses form 42, which is a cancelling one.
    UiHarness::setText(window, u"RzComboBox15"_s, u"ИСХОДНЫЕ"_s);
    EXPECT_EQ(families(printedBy(u"RzBitBtn4"_s)), QStringList{u"АНДРЕЕВ"_s});
}

TEST_F(Spis_szvTest, ChecksTheChoicesInOrderAndNamesAMissingTemplate)
{
    // Each case names the button, the one input left empty and the message expected for it.
    const struct {
        QString button;
        QString emptied; // an input left empty
        QString message;
    } cases[] = {
        {u"RzBitBtn2"_s, u"RzComboBox3"_s, u"Расчетный период\rдолжен быть указан."_s},
        {u"RzBitBtn2"_s, u"RzComboBox2"_s, u"Сортировка\rдолжна быть указана."_s},
        {u"RzBitBtn2"_s, u"RzComboBox4"_s, u"Категория\rдолжна быть указана."_s},
        {u"RzBitBtn2"_s, u"RzComboBox8"_s, u"Дополнительный тариф\rдолжен быть указан."_s},
        {u"RzBitBtn2"_s, u"RzComboBox6"_s, u"Тип сведений\rдолжен быть указан."_s},
        {u"RzBitBtn2"_s, u"RzComboBox7"_s, u"Вид корректировки\rдолжен быть указан."_s},
        {u"RzBitBtn3"_s, u"RzComboBox10"_s, u"Дополнительный тариф\rдолжен быть указан."_s},
        {u"RzBitBtn3"_s, u"RzComboBox11"_s, u"Тип сведений\rдолжен быть указан."_s},
        {u"RzBitBtn4"_s, u"RzComboBox14"_s, u"Категория\rдолжна быть указана."_s},
        {u"RzBitBtn4"_s, u"RzComboBox15"_s, u"Тип сведений\rдолжен быть указан."_s},
    };
    for (const auto& c : cases) {
        // Every list goes back to its first entry at the start of a round, which also undoes the
        // input emptied in the round before. Exactly one choice is then missing, and the message
        // can be put down to it.
        for (QComboBox* list : window->findChildren<QComboBox*>())
            list->setCurrentIndex(0);
        window->findChild<QComboBox*>(c.emptied)->setCurrentIndex(-1);
        ui.boxes().push(box::accept);
        UiHarness::click(window, c.button);
        EXPECT_EQ(ui.boxes().lastText(), c.message) << c.emptied.toStdString();
        // After the message the focus has to land on the empty input, ready to be filled in.
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.emptied)) << c.emptied.toStdString();
    }

    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"spis_szv3.fr3"_s)));
    bool previewed = false;
    setPreviewInterceptor([&](const Report&) { previewed = true; });
    // The last round left an SZV-1 input empty. That does not stop the SZV-3 button, which checks
    // its own block and so gets as far as the missing template.
    UiHarness::setText(window, u"RzComboBox5"_s, u"2001"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn3"_s);
    setPreviewInterceptor({});
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"spis_szv3.fr3"_s)) << ui.boxes().lastText().toStdString();
}

// The three blocks, with their lists at a readable height, leave no control outside the window.
TEST_F(Spis_szvTest, EveryControlLiesInsideTheWindow)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // isVisibleTo tells whether a control would show if the window did, so the check does not
        // depend on the window being on screen. Hidden and unnamed widgets are passed over.
        if (!control->isVisibleTo(window) || control->objectName().isEmpty())
            continue;
        // A control's own position is relative to its parent, so its corner is mapped to the
        // window before the rectangles are compared.
        const QRect placed(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(placed)) << control->objectName().toStdString();
    }
}

} // namespace
} // namespace vorn::test::spis_szv_test
