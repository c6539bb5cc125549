#include "ApplicationFixture.h"

#include "applications/Dsv1.h"
#include "foundation/context/ProgramContext.h"
#include "persons/Anket_red.h"
#include "platform/report/PageRenderer.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "refbooks/Pfr.h"
#include "tests/support/ui/Overlaps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn::test::dsv1_test {
namespace {

using testing::UiHarness;

const QString kTula = u"УПФР В Г. ТУЛЕ"_s;
const QString kFirst = u"ГУ-УПФР N 1"_s;
const QString kIvanovSnils = u"123-456-789 64"_s;
const QString kOtherSnils = u"987-654-321 83"_s; // a right check number

// Every control the open panel disables.
const QStringList kLocked = {u"RzBitBtn1"_s,  u"RzBitBtn2"_s,  u"RzBitBtn3"_s,  u"RzBitBtn4"_s,  u"RzBitBtn7"_s,
                             u"RzBitBtn8"_s,  u"RzBitBtn9"_s,  u"RzBitBtn10"_s, u"RzBitBtn11"_s, u"RzBitBtn12"_s,
                             u"RzBitBtn13"_s, u"RzBitBtn14"_s, u"RzRadioGroup1"_s, u"RzEdit1"_s, u"DBGridEh1"_s,
                             u"DBGridEh2"_s,  u"RzComboBox2"_s};

// Persons АНДРЕЕВ (1; a registration address only), ИВАНОВ (3; a registration address and of
// the actual one only its index) and the dismissed ИВЧЕНКО (4), the offices of Тула (1) and
// N 1 (2), the counter num_dsv1 at 20. ИВАНОВ applied to Тула on 15.01.2009 (11, certified by
// a notary) and to N 1 on 01.02.2009 (12); АНДРЕЕВ to Тула (14); ИВЧЕНКО never.
class Dsv1Test : public ApplicationWindowFixture {
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        const Row registration = {{u"r_index"_s, u"300000"_s},     {u"r_country"_s, u"РОССИЯ"_s},
                                  {u"r_region"_s, u"ТУЛЬСКАЯ ОБЛ"_s}, {u"r_gorod"_s, u"ТУЛА"_s},
                                  {u"r_street"_s, u"ЛЕНИНА"_s},     {u"r_dom"_s, u"1"_s},
                                  {u"r_flat"_s, u"5"_s}};
        rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s, registration,
                    {{u"tabnum"_s, 20}});
        rows.person(3, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, kIvanovSnils,
                    registration + Row{{u"f_index"_s, u"301000"_s}}, {{u"tabnum"_s, 123}});
        rows.person(4, u"ИВЧЕНКО"_s, u"ИГОРЬ"_s, u"ИГОРЕВИЧ"_s, u"001-001-001 12"_s, {},
                    {{u"tabnum"_s, 7}, {u"uvol"_s, true}});
        base.fill(u"pfr.dbf"_s, {u"kod"_s, u"name"_s}, {{1, kTula}, {2, kFirst}});
        base.fill(u"num.dbf"_s, {u"num_dsv1"_s}, {{20}});
        rows.application(u"dsv1.dbf"_s, 11, 3,
                         {{u"d_zay"_s, QDate(2009, 1, 15)}, {u"pfr"_s, kTula}, {u"udost"_s, u"НОТАРИУС"_s}});
        rows.application(u"dsv1.dbf"_s, 12, 3, {{u"d_zay"_s, QDate(2009, 2, 1)}, {u"pfr"_s, kFirst}});
        rows.application(u"dsv1.dbf"_s, 14, 1, {{u"d_zay"_s, QDate(2009, 5, 10)}, {u"pfr"_s, kTula}});
    }

    TfDsv1* open() { return ui.open<TfDsv1>(); }

    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    static void find(TfDsv1* window, const QString& family)
    {
        UiHarness::setText(window, u"RzEdit1"_s, family);
        ASSERT_EQ(window->Dbf_spis->asString(u"family"_s), family);
    }

    // The numbers of the applications the grid shows, in its order.
    static QStringList listed(TfDsv1* window)
    {
        QStringList numbers;
        Dataset& applications = *window->Dbf_dsv1;
        const Dataset::Bookmark here = applications.isEmpty() ? 0 : applications.bookmark();
        for (applications.first(); !applications.eof(); applications.next())
            numbers << applications.asString(u"num_doc"_s);
        if (here != 0)
            applications.gotoBookmark(here);
        EXPECT_EQ(numbers.size(), window->DBGridEh2->rowCount());
        return numbers;
    }

    // Whether the control, or the edit inside it, has the focus.
    static bool focused(const QWidget* control)
    {
        const QWidget* has = QApplication::focusWidget();
        return has != nullptr && (has == control || control->isAncestorOf(has));
    }

    static QStringList disabled(const TfDsv1* window)
    {
        QStringList names;
        for (const QString& name : kLocked) {
            if (!UiHarness::control(window, name)->isEnabled())
                names << name;
        }
        return names;
    }

    // What the panel shows: names, insurance number, address, office, date, certifier.
    static QStringList panel(const TfDsv1* window)
    {
        return {window->RzLabel4->text(),       window->RzLabel6->text(),     window->RzLabel8->text(),
                window->RzMaskEdit1->maskedText(), window->RzLabel12->text(),    window->Combo_pfr->currentText(),
                window->DBDateTimeEditEh1->text(), window->RzComboBox1->currentText()};
    }

    QList<QStringList> applications() const
    {
        return rows.rows(u"dsv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"pfr"_s, u"udost"_s, u"check"_s});
    }
    QString counter() const { return base.column(u"num.dbf"_s, u"num_dsv1"_s).value(0); }
    QStringList snilses() const { return base.column(u"spisok.dbf"_s, u"snils"_s); }
    QStringList offices() const { return base.column(u"pfr.dbf"_s, u"kod"_s) + base.column(u"pfr.dbf"_s, u"name"_s); }
};

// The lower grid holds the applications of the person under the cursor, by date or, after a
// click on the office's title, by office; the offices of the book are the panel's items. The
// window opens the base that the program INI names, whatever base was current.
TEST_F(Dsv1Test, ShowsThePersonsApplicationsByDateOrByOffice)
{
    const QString named = programContext().databasePath();
    programContext().setDatabasePath(QDir(base.etalonPath()).absolutePath());
    auto* window = open();
    EXPECT_EQ(programContext().databasePath(), named);
    EXPECT_EQ(window->findChild<QComboBox*>(u"RzComboBox2"_s), window->RzComboBox2);
    EXPECT_EQ(testing::clippedIndicators(window->RzRadioGroup1->button(0)->parentWidget()), QStringList{});
    EXPECT_EQ(window->Combo_pfr->count(), 2);
    EXPECT_EQ(window->Combo_pfr->itemText(0), kFirst) << "in name order";
    EXPECT_EQ(window->RzComboBox1->count(), 7);
    EXPECT_EQ(listed(window), QStringList{u"14"_s}) << "АНДРЕЕВ first";
    EXPECT_EQ(window->DBGridEh2->gridHeader()->sortMarkerSection(), 2);

    find(window, u"ИВАНОВ"_s);
    EXPECT_EQ(listed(window), (QStringList{u"11"_s, u"12"_s}));
    EXPECT_EQ(UiHarness::gridRow(*window->DBGridEh2, 0).mid(1), (QStringList{kTula, u"15.01.2009"_s}));
    window->DBGridEh2->titleClicked(1);
    EXPECT_EQ(listed(window), (QStringList{u"12"_s, u"11"_s}));
    EXPECT_EQ(window->DBGridEh2->gridHeader()->sortMarkerSection(), 1);
    window->DBGridEh2->titleClicked(0);
    EXPECT_EQ(listed(window), (QStringList{u"12"_s, u"11"_s})) << "the mark's title changes nothing";
    // The grid shows the marks but takes no click.
    DatasetTableModel* model = window->DBGridEh2->datasetModel();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);

    find(window, u"ИВЧЕНКО"_s);
    EXPECT_TRUE(listed(window).isEmpty());
    for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s})
        UiHarness::click(window, button);
    EXPECT_FALSE(window->RzPanel2->isVisible());
    EXPECT_TRUE(ui.boxes().texts().isEmpty());

    find(window, u"ИВАНОВ"_s);
    EXPECT_EQ(listed(window), (QStringList{u"12"_s, u"11"_s})) << "the office order stays";
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv1>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// "Добавить" opens the panel on the person with today's date; "Сохранить" takes the next
// number and writes the panel's insurance number into the person's row. "Изменить" keeps
// the number; "Отмена" writes nothing. While the panel is open the rest of the window is off.
TEST_F(Dsv1Test, PanelAddsChangesAndCancelsAnApplication)
{
    auto* window = open();
    find(window, u"ИВАНОВ"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_TRUE(window->RzPanel2->isVisible());
    EXPECT_EQ(window->panelMode, TfDsv1::Adding);
    EXPECT_EQ(panel(window), (QStringList{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, kIvanovSnils,
                                          u"301000, , , , , , , , , "_s, QString(), u"15.03.2011"_s, QString()}));
    EXPECT_TRUE(focused(window->Combo_pfr));
    EXPECT_EQ(disabled(window), kLocked);

    UiHarness::setText(window, u"Combo_pfr"_s, kFirst);
    UiHarness::setText(window, u"RzComboBox1"_s, u"КОНСУЛ"_s);
    UiHarness::setText(window, u"RzMaskEdit1"_s, kOtherSnils);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
    EXPECT_FALSE(window->RzPanel2->isVisible());
    EXPECT_TRUE(disabled(window).isEmpty());
    EXPECT_EQ(counter(), u"21"_s);
    EXPECT_EQ(applications().value(3), (QStringList{u"21"_s, u"3"_s, kFirst, u"КОНСУЛ"_s, u"false"_s}));
    EXPECT_EQ(snilses(), (QStringList{u"112-233-445 95"_s, kOtherSnils, u"001-001-001 12"_s}));
    EXPECT_EQ(UiHarness::gridRow(*window->DBGridEh1, 1).value(0), kOtherSnils);
    EXPECT_EQ(listed(window), (QStringList{u"11"_s, u"12"_s, u"21"_s}));
    EXPECT_EQ(window->Dbf_dsv1->asDate(u"d_zay"_s), QDate(2011, 3, 15));

    // The panel opened on the new application.
    window->DBGridEh2->datasetModel()->moveTo(2);
    UiHarness::key(window->RzEdit1, Qt::Key_Return);
    ASSERT_TRUE(window->RzPanel2->isVisible());
    EXPECT_EQ(window->panelMode, TfDsv1::Changing);
    EXPECT_EQ(panel(window).mid(3), (QStringList{kOtherSnils, u"301000,,,,,,,,,"_s, kFirst, u"15.03.2011"_s,
                                                 u"КОНСУЛ"_s}));
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01.03.2011"_s);
    UiHarness::setText(window, u"RzComboBox1"_s, QString());
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(counter(), u"21"_s) << "a change takes no number";
    EXPECT_EQ(applications().size(), 4);
    EXPECT_EQ(applications().value(3), (QStringList{u"21"_s, u"3"_s, kFirst, QString(), u"false"_s}));
    EXPECT_EQ(window->Dbf_dsv1->asDate(u"d_zay"_s), QDate(2011, 3, 1));

    const QList<QStringList> before = applications();
    for (const QString& opening : {u"RzBitBtn2"_s, u"RzBitBtn3"_s}) {
        UiHarness::click(window, opening);
        UiHarness::setText(window, u"Combo_pfr"_s, kTula);
        UiHarness::setText(window, u"RzMaskEdit1"_s, kIvanovSnils);
        UiHarness::click(window, u"RzBitBtn6"_s);
        EXPECT_FALSE(window->RzPanel2->isVisible());
        EXPECT_TRUE(disabled(window).isEmpty());
        EXPECT_EQ(applications(), before) << opening.toStdString();
        EXPECT_EQ(snilses().value(1), kOtherSnils);
    }
    EXPECT_EQ(counter(), u"21"_s);
    window->leave();
}

// The save stops at the first check that fails, with its message and the focus on its
// control, writing nothing and taking no number.
TEST_F(Dsv1Test, RefusesTheSaveAtTheFirstFailedCheck)
{
    const struct {
        QString snils; // typed digits; empty: all blank
        QString office;
        QString date;
        QString message;
        QString control;
    } cases[] = {
        {u"12345678900"_s, QString(), QString(), u"Неправильный страховой номер!"_s, u"RzMaskEdit1"_s},
        {QString(), QString(), QString(), u"Наименование ПФР\rдолжно быть заполнено."_s, u"Combo_pfr"_s},
        {u"12345678964"_s, kFirst, QString(), u"Дата заполнения заявления\rдолжна быть заполнена."_s,
         u"DBDateTimeEditEh1"_s},
        {u"00000000000"_s, kFirst, u"01032011"_s, u"Страховой номер\rдолжен быть заполнен."_s, u"RzMaskEdit1"_s},
        {QString(), kFirst, u"01032011"_s, u"Страховой номер\rдолжен быть заполнен."_s, u"RzMaskEdit1"_s},
    };
    auto* window = open();
    find(window, u"ИВАНОВ"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        UiHarness::click(window, u"RzBitBtn2"_s);
        UiHarness::setText(window, u"Combo_pfr"_s, c.office);
        UiHarness::setText(window, u"DBDateTimeEditEh1"_s, c.date);
        UiHarness::setText(window, u"RzMaskEdit1"_s, c.snils);
        answer({box::accept});
        UiHarness::click(window, u"RzBitBtn5"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList{c.message});
        EXPECT_TRUE(focused(UiHarness::control(window, c.control)));
        EXPECT_TRUE(window->RzPanel2->isVisible());
        EXPECT_EQ(applications().size(), 3);
        EXPECT_EQ(counter(), u"20"_s);
        EXPECT_EQ(snilses().value(1), kIvanovSnils);
        UiHarness::click(window, u"RzBitBtn6"_s);
        ui.boxes().forgetShown();
    }
    EXPECT_EQ(offices().size(), 4) << "no office added";

    // Leaving a wrong number says so at once and keeps the focus there.
    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::setText(window, u"RzMaskEdit1"_s, u"12345678900"_s);
    answer({box::accept});
    UiHarness::setText(window, u"Combo_pfr"_s, kFirst);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Неправильный страховой номер!"_s});
    EXPECT_TRUE(focused(window->RzMaskEdit1));
    UiHarness::click(window, u"RzBitBtn6"_s);
    window->leave();
}

// An office the book lacks goes into pfr.dbf with the next kod as soon as its field is left,
// even when the panel is then cancelled; a known one adds nothing. The picker's choice and
// the clear button fill and empty the field.
TEST_F(Dsv1Test, AddsAnUnknownOfficeWhenItsFieldIsLeft)
{
    auto* window = open();
    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::setText(window, u"Combo_pfr"_s, u"упфр в г. орле"_s);
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01032011"_s);
    const QStringList added = {u"1"_s, u"2"_s, u"3"_s, kTula, kFirst, u"УПФР В Г. ОРЛЕ"_s};
    EXPECT_EQ(offices(), added);
    EXPECT_EQ(window->Combo_pfr->count(), 3);
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_EQ(offices(), added);
    EXPECT_EQ(applications().size(), 3);

    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::setText(window, u"Combo_pfr"_s, kTula);
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01032011"_s);
    EXPECT_EQ(offices(), added);
    EXPECT_EQ(window->Combo_pfr->count(), 3);

    UiHarness::click(window, u"RzRapidFireButton1"_s);
    EXPECT_TRUE(window->Combo_pfr->currentText().isEmpty());
    UiHarness::click(window, u"RzRapidFireButton2"_s);
    auto* book = openWindow<TfPfr>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->parentWidget(), window);
    UiHarness::click(book, u"RzBitBtn7"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfPfr>(), nullptr);
    EXPECT_EQ(window->Combo_pfr->currentText(), kFirst) << "the book's first office by name";
    UiHarness::click(window, u"RzBitBtn6"_s);
    window->leave();
}

// The address label shows the actual address when any part of it is filled, else the
// registration address; its parts joined with ", " when adding and "," when changing.
TEST_F(Dsv1Test, ShowsTheActualAddressOrElseTheRegistration)
{
    const struct {
        QString family;
        QString opening;
        QString address;
    } cases[] = {
        {u"ИВАНОВ"_s, u"RzBitBtn2"_s, u"301000, , , , , , , , , "_s},
        {u"ИВАНОВ"_s, u"RzBitBtn3"_s, u"301000,,,,,,,,,"_s},
        {u"АНДРЕЕВ"_s, u"RzBitBtn2"_s, u"300000, РОССИЯ, ТУЛЬСКАЯ ОБЛ, , ТУЛА, , ЛЕНИНА, 1, , 5"_s},
        {u"АНДРЕЕВ"_s, u"RzBitBtn3"_s, u"300000,РОССИЯ,ТУЛЬСКАЯ ОБЛ,,ТУЛА,,ЛЕНИНА,1,,5"_s},
    };
    auto* window = open();
    for (const auto& c : cases) {
        find(window, c.family);
        UiHarness::click(window, c.opening);
        EXPECT_EQ(window->RzLabel12->text(), c.address) << c.family.toStdString() << ' ' << c.opening.toStdString();
        UiHarness::click(window, u"RzBitBtn6"_s);
    }
    window->leave();
}

// "Пометить все" and "Разметить все" reach the applications of every person and the grid
// shows the person's again; "Удалить помеченных" deletes the marked of every person.
TEST_F(Dsv1Test, MarksAndDeletesTheMarkedApplicationsOfEveryPerson)
{
    auto* window = open();
    find(window, u"ИВАНОВ"_s);
    window->DBGridEh2->datasetModel()->moveTo(1);
    const auto marked = [this] {
        QStringList numbers;
        for (const QStringList& row : applications())
            if (row.value(4) == u"true"_s)
                numbers << row.value(0);
        return numbers;
    };

    answer({box::accept, box::accept});
    UiHarness::click(window, u"RzBitBtn11"_s);
    EXPECT_EQ(marked(), (QStringList{u"11"_s, u"12"_s, u"14"_s}));
    EXPECT_EQ(listed(window), (QStringList{u"11"_s, u"12"_s}));
    UiHarness::click(window, u"RzBitBtn12"_s);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Все документы ДСВ-1 помечены."_s, u"Все документы ДСВ-1 размечены."_s}));

    rows.mark(u"dsv1.dbf"_s, u"num_doc"_s, {11, 14});
    const QString question = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                             u"Вы действительно хотите удалить\rпомеченные сведения ДСВ-1?"_s;
    answer({box::cancel});
    UiHarness::click(window, u"RzBitBtn13"_s);
    EXPECT_EQ(applications().size(), 3);
    answer({box::accept, box::accept});
    UiHarness::click(window, u"RzBitBtn13"_s);
    EXPECT_EQ(ui.boxes().texts().mid(2),
              (QStringList{question, question, u"Помеченные ДСВ-1 удалены\rв количестве: 2 формы."_s}));
    EXPECT_EQ(base.column(u"dsv1.dbf"_s, u"num_doc"_s), QStringList{u"12"_s});
    EXPECT_EQ(listed(window), QStringList{u"12"_s});
    EXPECT_FALSE(window->RzPanel3->isVisible());
    window->leave();
}

// "Удалить" asks with the date and deletes the current application; deleting a person takes
// the person's applications along; "Количество анкет" counts the persons the filter shows.
TEST_F(Dsv1Test, DeletesAnApplicationOrAPersonAndCountsThePersons)
{
    auto* window = open();
    find(window, u"ИВАНОВ"_s);
    answer({box::cancel, box::accept});
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить заявление\rот 15.01.2009?"_s);
    EXPECT_EQ(applications().size(), 3);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(listed(window), QStringList{u"12"_s});
    EXPECT_EQ(base.column(u"dsv1.dbf"_s, u"num_doc"_s), (QStringList{u"12"_s, u"14"_s}));

    answer({box::accept, box::accept});
    UiHarness::click(window, u"RzBitBtn10"_s);
    UiHarness::settle();
    EXPECT_EQ(base.column(u"dsv1.dbf"_s, u"num_doc"_s), QStringList{u"14"_s});

    const std::pair<QString, int> counts[] = {
        {u"Показывать всех"_s, 2}, {u"Показывать уволенных"_s, 1}, {u"Показывать работающих"_s, 1}};
    for (const auto& [filter, count] : counts) {
        UiHarness::setText(window, u"RzComboBox2"_s, filter);
        answer({box::accept});
        UiHarness::click(window, u"RzBitBtn14"_s);
        EXPECT_EQ(ui.boxes().lastText(), u"Количество анкетных\rданных: %1 шт."_s.arg(count)) << filter.toStdString();
    }

    // The person buttons open the questionnaire editor over the window.
    UiHarness::click(window, u"RzBitBtn9"_s);
    auto* editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), window);
    EXPECT_EQ(editor->EditMode, 1);
    editor->leave();
    UiHarness::settle();
    window->leave();
}

// "Печать" previews the paper form of the current application: the office, the person, the
// actual address when there is one, the date; without its template the print says so.
TEST_F(Dsv1Test, PrintsTheCurrentApplication)
{
    keepPreviews();
    setPreviewInterceptor([this](const Report& report) {
        EXPECT_EQ(report.unknownNames(), QStringList());
        EXPECT_EQ(cutTexts(report.document()), QStringList()) << "every text fits its box";
        shown.append(report.pageTexts());
    });
    auto* window = open();
    const struct {
        QString family;
        QStringList printed;
        QStringList absent;
    } cases[] = {
        {u"ИВАНОВ"_s,
         {u"Форма ДСВ-1"_s, u"В "_s + kTula, u"Страховой номер индивидуального лицевого счета 123-456-789 64"_s,
          u"Фамилия ИВАНОВ"_s, u"Имя ИВАН"_s, u"Отчество ИВАНОВИЧ"_s, u"Почтовый индекс 301000 Страна"_s,
          u"Дата заполнения 15.01.2009 Подпись застрахованного лица"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s},
         {u"ТУЛА"_s, u"ЛЕНИНА"_s}},
        {u"АНДРЕЕВ"_s,
         {u"Почтовый индекс 300000 Страна РОССИЯ"_s, u"Республика, край, область, округ ТУЛЬСКАЯ ОБЛ"_s,
          u"Город ТУЛА"_s, u"Улица ЛЕНИНА"_s, u"Дом 1 Корпус Квартира 5"_s, u"Дата заполнения 10.05.2009 Подпись застрахованного лица"_s},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        find(window, c.family);
        shown.clear();
        UiHarness::click(window, u"RzBitBtn7"_s);
        EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
        ASSERT_EQ(shown.size(), 1);
        ASSERT_EQ(shown[0].size(), 1) << "one page";
        const QStringList printed = lines(shown[0]);
        for (const QString& line : c.printed)
            EXPECT_TRUE(printed.contains(line)) << line.toStdString() << '\n' << shown[0][0].toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(shown[0][0].contains(text)) << text.toStdString();
    }

    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"dsv-1.fr3"_s)));
    answer({box::accept});
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не найден шаблон отчета\r"_s));
    EXPECT_TRUE(ui.boxes().lastText().endsWith(u"dsv-1.fr3"_s)) << ui.boxes().lastText().toStdString();
    window->leave();
}

// The export window prints the same paper form from its packets, and the packet's inventory
// names the DSV-1 applications.
TEST_F(Dsv1Test, TheExportWindowPrintsTheFormsAndTheInventory)
{
    // The list of the persons of a packet shows the sums of the forms that have them.
    keepPreviews({u"tabnum"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s});
    ApplicationExportWindow* window = openFormed(ApplicationKind::Dsv1);
    ui.boxes().push(box::all);
    UiHarness::click(window, u"RzBitBtn8"_s);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(shown[0].size(), 3) << "a page an application";
    const QString forms = shown[0].join(u'\n');
    for (const QString& text : {u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"АНДРЕЕВ АНДРЕЙ АНДРЕЕВИЧ"_s, kFirst, u"01.02.2009"_s})
        EXPECT_TRUE(forms.contains(text)) << text.toStdString();

    shown.clear();
    ui.boxes().push(box::all);
    UiHarness::click(window, u"RzBitBtn9"_s);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_GE(shown[0].size(), 2);
    const QString inventory = shown[0][1];
    EXPECT_TRUE(inventory.contains(u"ДСВ-1"_s) && inventory.contains(u"добровольном вступлении"_s))
        << inventory.toStdString();
    EXPECT_TRUE(lines({inventory}).join(u' ').contains(u"ДСВ-1 3"_s)) << inventory.toStdString();
    window->leave();
}

} // namespace
} // namespace vorn::test::dsv1_test
