/*
 * Drives the reference book windows as a user would and checks what they describe, store and hand
 * back to a calling editor. books() pairs each window class with its description and an opener, so
 * table-driven tests can treat them alike, while tests of one behaviour open a single class. A
 * book opened without a parent runs as from the menu; opened over a PickHost it can pick, and the
 * host records the texts, handler runs and change signals that result. Message boxes take their
 * answers from a queue, so an answer is pushed before the click that raises the box.
 */
#include "refbooks/Country.h"
#include "refbooks/Dolgn.h"
#include "refbooks/Dolgn_k.h"
#include "refbooks/Isch_stag_dop.h"
#include "refbooks/Isch_stag_osn.h"
#include "refbooks/Kps.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
#include "refbooks/Organiz.h"
#include "refbooks/Otdel.h"
#include "refbooks/Pfr.h"
#include "refbooks/S_father.h"
#include "refbooks/S_name.h"
#include "refbooks/Ter_us.h"
#include "refbooks/Udl.h"
#include "refbooks/Us_tr.h"
#include "refbooks/V_let.h"
#include "refbooks/Vid_deyat.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/tables/TableCatalogue.h"
#include "tests/refbooks/BookFixture.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::books_test {
namespace {

using testing::UiHarness;

// How a test reaches one of the books without naming its class twice.
struct Book {
    QString className;
    const BookDescription& (*description)();
    // A null parent opens the book as the menu does, with picking disabled; a window passed as
    // parent becomes the caller that receives the pick.
    std::function<BookWindow*(UiHarness&, QWidget*)> open;
};

template <class W>
Book book(const QString& className)
{
    // The declared return type turns each W* into a BookWindow*, so that openers of different
    // classes fit one std::function type.
    return {className, &W::description, [](UiHarness& ui, QWidget* parent) -> BookWindow* { return ui.open<W>(parent); }};
}

const QList<Book>& books()
{
    // Built once on first use and kept for the whole run, so references handed out by bookNamed()
    // stay valid. A class added here also needs a row in the first test's table, which compares
    // the two sizes.
    static const QList<Book> all = {
        book<TfDolgn>(u"TfDolgn"_s),           book<TfOtdel>(u"TfOtdel"_s),
        book<TfDolgn_k>(u"TfDolgn_k"_s),       book<TfOrganiz>(u"TfOrganiz"_s),
        book<TfPfr>(u"TfPfr"_s),               book<TfV_let>(u"TfV_let"_s),
        book<TfIsch_stag_osn>(u"TfIsch_stag_osn"_s), book<TfIsch_stag_dop>(u"TfIsch_stag_dop"_s),
        book<TfUs_tr>(u"TfUs_tr"_s),           book<TfTer_us>(u"TfTer_us"_s),
        book<TfVid_deyat>(u"TfVid_deyat"_s),   book<TfUdl>(u"TfUdl"_s),
        book<TfCountry>(u"TfCountry"_s),       book<TfS_name>(u"TfS_name"_s),
        book<TfS_father>(u"TfS_father"_s),     book<TfM_region>(u"TfM_region"_s),
        book<TfM_rayon>(u"TfM_rayon"_s),       book<TfM_punkt>(u"TfM_punkt"_s),
        book<TfKps>(u"TfKps"_s),
    };
    return all;
}

const Book& bookNamed(const QString& className)
{
    for (const Book& b : books())
        if (b.className == className)
            return b;
    // A misspelt class name ends the test with this message; there is no entry a reference could
    // be returned to.
    throw std::logic_error("no book " + className.toStdString());
}

// An editor that opens the books as pickers: every target of the books, combo boxes and
// edits, each with a change handler that records its runs, and the change signals of the
// components recorded too (writing a pick must not raise them).
class PickHost : public WorkingWindow {
public:
    // One call of a change handler. sender is the object the book passed along, which the pick
    // test compares with the book window itself.
    struct Run {
        QString handler;
        QObject* sender;
        QString text; // of the target when the handler ran
    };

    // Some names differ in case from the targets in the book descriptions, such as Combo_dolgn
    // here against Combo_Dolgn there, so a pick arrives only if the lookup ignores case. filled()
    // walks this list before edits, which fixes the order of its result.
    static inline const QStringList combos = {u"Combo_dolgn"_s, u"Combo_otdel"_s, u"Combo_organiz"_s,
                                              u"Combo_pfr"_s, u"Combo_v_let"_s, u"Combo_its_osn"_s,
                                              u"Combo_Its_ds"_s, u"Combo_Us_tr"_s, u"Combo_Ter_us"_s,
                                              u"Combo_vid_deyat"_s, u"Combo_udl"_s, u"Reg_Country"_s};
    static inline const QStringList edits = {u"RzEdit4_m"_s, u"Edit_nam"_s, u"Edit_fat"_s, u"RzEdit3_m"_s,
                                             u"RzEdit2_m"_s, u"RzEdit1_m"_s, u"Edit_kps"_s};

    explicit PickHost(QWidget* parent) : WorkingWindow(parent)
    {
        setObjectName(u"fPickHost"_s);
        int top = 0; // one target a row, as a window lays them out
        for (const QString& name : combos) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(name);
            combo->setGeometry(0, top, 200, 24);
            top += 26;
            combo->setEditable(true);
            connect(combo, &QComboBox::editTextChanged, this, [this, name] { signalled << name; });
            watch(name);
        }
        for (const QString& name : edits) {
            auto* edit = new LineEdit(name, this);
            edit->setGeometry(0, top, 200, 24);
            top += 26;
            connect(edit, &QLineEdit::textChanged, this, [this, name] { signalled << name; });
            watch(name);
        }
    }

    QString text(const QString& target) const { return componentText(findComponent(this, target)); }
    // Every target with a text, as "name=text".
    QStringList filled() const
    {
        // Empty targets are left out; a test comparing the whole list therefore also notices a
        // text written into a wrong target.
        QStringList texts;
        for (const QString& name : combos + edits)
            if (!text(name).isEmpty())
                texts << name + u'=' + text(name);
        return texts;
    }

    // Kept apart from signalled because a pick has to do the one without the other: it runs the
    // registered handler but must not raise the Qt change signal.
    QList<Run> runs;
    QStringList signalled;

private:
    void watch(const QString& name)
    {
        // A handler is registered for every target, also where none should run, so an unwanted run
        // is recorded and not lost. The text is read inside the handler and thus shows whether the
        // value had been written by then.
        registerHandler(name + u"Change"_s, [this, name](QObject* sender) {
            runs.append({name + u"Change"_s, sender, text(name)});
        });
    }
};

using BooksTest = testing::BookFixture;

// Each book as the user sees it: the table and order it shows, its texts, the panel's
// inputs, and where "Выбрать" writes. The fields and tags named must be those of the
// templates the program creates its tables from.
TEST_F(BooksTest, EveryBookNamesTheTablesFieldsAndTagsOfItsTemplateAndTheTextsItShows)
{
    // Expected contents of one BookDescription. The columns, inputs and picks are flattened into
    // strings, so a mismatch prints readable lists.
    struct Case {
        QString className;
        QString table;
        QString order;
        QString title;
        QString heading;
        QStringList columns; // "field: title"
        QStringList inputs;  // "control field maxLength"
        QStringList picks;   // "field > target (handler)"
    };
    const QStringList dated = {u"kod_pfr: Код"_s, u"name: Наименование"_s, u"d_beg: Срок действия|С"_s,
                               u"d_end: Срок действия|По"_s};
    // The dated code books share these inputs apart from the room for the name. The date inputs
    // carry the length 0.
    const auto datedInputs = [](int nameLength) {
        return QStringList{u"RzEdit1 kod_pfr 10"_s, u"RzEdit2 name %1"_s.arg(nameLength), u"DBDateTimeEditEh1 d_beg 0"_s,
                           u"DBDateTimeEditEh2 d_end 0"_s};
    };
    // TfDolgn, TfDolgn_k and TfKps aim at the same combo. TfCountry lists no pick because its
    // target is set on the window through TargetName, and TfKps has no inputs because it is not
    // edited.
    const Case cases[] = {
        {u"TfDolgn"_s, u"dolgn.dbf"_s, u"name"_s, u"Справочник должностей"_s, u"Введите должность"_s,
         {u"name: Название должности"_s}, {u"RzEdit1 name 100"_s}, {u"name > Combo_Dolgn"_s}},
        {u"TfOtdel"_s, u"otdel.dbf"_s, u"name"_s, u"Справочник отделов"_s, u"Введите отдел"_s,
         {u"name: Название отдела"_s}, {u"RzEdit1 name 50"_s}, {u"name > Combo_otdel"_s}},
        {u"TfDolgn_k"_s, u"dolgn_k.dbf"_s, u"name"_s, u"Справочник должностей для СЗВ-К"_s, u"Введите должность"_s,
         {u"name: Название должности"_s}, {u"RzEdit1 name 50"_s}, {u"name > Combo_Dolgn"_s}},
        {u"TfOrganiz"_s, u"organiz.dbf"_s, u"name"_s, u"Справочник организаций для СЗВ-К"_s, u"Введите организацию"_s,
         {u"name: Название организации"_s}, {u"RzEdit1 name 50"_s}, {u"name > Combo_Organiz"_s}},
        {u"TfPfr"_s, u"pfr.dbf"_s, u"name"_s, u"Справочник Управлений ПФР"_s, u"Введите Управление ПФР"_s,
         {u"name: Наименование Управлений ПФР"_s}, {u"RzEdit1 name 50"_s}, {u"name > Combo_pfr"_s}},
        {u"TfV_let"_s, u"v_let.dbf"_s, u"kod_pfr"_s, u"Справочник выслуги лет"_s, u"Введите данные"_s, dated,
         datedInputs(255) << u"RzComboBox1 ei 0"_s, {u"kod_pfr > Combo_v_let (Combo_v_letChange)"_s}},
        {u"TfIsch_stag_osn"_s, u"its_osn.dbf"_s, u"kod_pfr"_s, u"Справочник исчисляемый стаж (основание)"_s,
         u"Введите данные"_s, dated, datedInputs(110), {u"kod_pfr > Combo_its_osn"_s}},
        {u"TfIsch_stag_dop"_s, u"its_ds.dbf"_s, u"kod_pfr"_s, u"Справочник исчисляемый стаж (доп.сведения)"_s,
         u"Введите данные"_s, dated, datedInputs(110), {u"kod_pfr > Combo_its_ds"_s}},
        {u"TfUs_tr"_s, u"us_tr.dbf"_s, u"kod_pfr"_s, u"Справочник особых условий труда"_s, u"Введите данные"_s, dated,
         datedInputs(150), {u"kod_pfr > Combo_Us_tr (Combo_Us_trChange)"_s}},
        {u"TfTer_us"_s, u"ter_us.dbf"_s, u"kod_pfr"_s, u"Справочник территориальных условий"_s, u"Введите данные"_s,
         dated, datedInputs(110), {u"kod_pfr > Combo_Ter_us (Combo_Ter_usChange)"_s}},
        {u"TfVid_deyat"_s, u"vid_deyat.dbf"_s, u"kod_pfr"_s, u"Справочник видов трудовой деятельности"_s,
         u"Введите данные"_s, dated, datedInputs(200), {u"kod_pfr > Combo_Vid_deyat"_s}},
        {u"TfUdl"_s, u"udl.dbf"_s, u"kod_pfr"_s, u"Справочник удостоверений личности"_s, u"Введите данные"_s,
         {u"kod_pfr: Код"_s, u"name: Наименование"_s}, {u"RzEdit1 kod_pfr 14"_s, u"RzEdit2 name 80"_s},
         {u"kod_pfr > Combo_udl (Combo_udlChange)"_s}},
        {u"TfCountry"_s, u"country.dbf"_s, u"name"_s, u"Справочник стран мира"_s, u"Введите данные"_s,
         {u"code: Код"_s, u"name: Наименование"_s}, {u"RzEdit1 code 3"_s, u"RzEdit2 name 110"_s}, {}},
        {u"TfS_name"_s, u"s_name.dbf"_s, u"name"_s, u"Справочник имен"_s, u"Введите данные"_s,
         {u"name: Наименование"_s}, {u"RzEdit2 name 40"_s}, {u"name > Edit_nam"_s}},
        {u"TfS_father"_s, u"s_father.dbf"_s, u"name"_s, u"Справочник отчеств"_s, u"Введите данные"_s,
         {u"name: Наименование"_s}, {u"RzEdit2 name 40"_s}, {u"name > Edit_fat"_s}},
        {u"TfM_region"_s, u"m_region.dbf"_s, u"name"_s, u"Справочник регионов места рождения"_s, u"Введите данные"_s,
         {u"name: Наименование"_s}, {u"RzEdit2 name 40"_s}, {u"name > RzEdit3_m"_s}},
        {u"TfM_rayon"_s, u"m_rayon.dbf"_s, u"name"_s, u"Справочник районов места рождения"_s, u"Введите данные"_s,
         {u"name: Наименование"_s}, {u"RzEdit2 name 40"_s}, {u"name > RzEdit2_m"_s}},
        {u"TfM_punkt"_s, u"m_punkt.dbf"_s, u"name"_s, u"Справочник населенных пунктов места рождения"_s,
         u"Введите данные"_s, {u"name: Наименование"_s}, {u"RzEdit2 name 40"_s}, {u"name > RzEdit1_m"_s}},
        {u"TfKps"_s, u"kps.dbf"_s, u"kod"_s, u"Справочник вредных профессий"_s, QString(),
         {u"cod: Код"_s, u"name: Наименование"_s}, {}, {u"cod > Edit_kps"_s, u"name > Combo_dolgn"_s}},
    };
    // Stops when a book was added to books() without a row here; otherwise it would go untested
    // without notice.
    ASSERT_EQ(std::size(cases), books().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        const BookDescription& d = bookNamed(c.className).description();
        // Dropping the first two letters of the class name and putting f in front gives the object
        // name: TfDolgn becomes fDolgn.
        EXPECT_EQ(d.objectName, u'f' + c.className.mid(2));
        EXPECT_EQ(d.table, c.table);
        EXPECT_EQ(d.orderTag, c.order);
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(d.heading, c.heading);
        // fields gathers the field names the description mentions, wherever they stand, for the
        // check against the template table below.
        QStringList columns, inputs, picks, fields;
        for (const GridColumn& column : d.columns) {
            columns << column.field + u": "_s + column.title;
            fields << column.field;
        }
        for (const BookInput& input : d.inputs) {
            inputs << u"%1 %2 %3"_s.arg(input.control, input.field).arg(input.maxLength);
            fields << input.field;
        }
        for (const PickedValue& pick : d.picks) {
            // The handler appears in brackets only when one is set: "kod_pfr > Combo_udl
            // (Combo_udlChange)" against "name > Combo_pfr".
            picks << pick.field + u" > "_s + pick.target + (pick.handler.isEmpty() ? QString() : u" ("_s + pick.handler + u')');
            fields << pick.field;
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(picks, c.picks);

        // The layout gives the template's file name and its tags, so without it nothing below can
        // be checked.
        const TableLayout* layout = TableCatalogue::standard().find(d.table);
        ASSERT_NE(layout, nullptr);
        // Opens the template and not the working table: new tables get its structure, so a field
        // absent here would be absent in a fresh base.
        DbfTable etalon;
        ASSERT_NO_THROW(etalon.open(base.etalonPath(), layout->templateName));
        // These three parts are optional in a description; the key and the unique field count only
        // when named.
        for (const auto& [field, value] : d.newRowValues)
            fields << field;
        if (!d.rowKey.isEmpty())
            fields << d.rowKey;
        if (!d.unique.field.isEmpty())
            fields << d.unique.field;
        for (const QString& field : fields)
            EXPECT_GE(etalon.fieldIndex(field), 0) << field.toStdString();
        QStringList tags;
        // The layout's tag names are lowered because the descriptions write theirs in lower case.
        for (const DbfTagDefinition& tag : layout->tags)
            tags << tag.name.toLower();
        EXPECT_TRUE(tags.contains(d.orderTag)) << tags.join(u' ').toStdString();
        EXPECT_TRUE(d.rowKey.isEmpty() || tags.contains(d.rowKey)) << "new keys are found through the tag";
    }
}

// Opens each book as from the menu: it sits in the main window's client area and locks the menu
// until it is closed. The last two checks of the loop make sure nothing is left open for the next
// book.
TEST_F(BooksTest, EveryBookOpensInsideTheMainWindowWithoutPickingAndLeavesTheMenuUnlocked)
{
    for (const Book& b : books()) {
        SCOPED_TRACE(b.className.toStdString());
        BookWindow* window = b.open(ui, nullptr);
        EXPECT_EQ(window->parentWidget(), ui.host().clientArea());
        EXPECT_FALSE(ui.host().menuEnabled());
        EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), b.description().title);
        EXPECT_EQ(titles(*window->DBGridEh1).join(u','), [&] {
            QStringList expected;
            for (const GridColumn& column : b.description().columns)
                expected << column.title;
            return expected.join(u',');
        }());
        EXPECT_TRUE(window->Dbf->isOpen());
        EXPECT_FALSE(enabled(window, u"RzBitBtn7"_s)) << "no picking from the menu";
        // A book without inputs, TfKps here, lacks the add, change and delete buttons and the
        // panel altogether, so presence is tested and not the enabled state.
        const bool editable = !b.description().inputs.isEmpty();
        for (const QString& button : {u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzPanel2"_s})
            EXPECT_EQ(has(window, button), editable) << button.toStdString();
        UiHarness::click(window, u"RzBitBtn1"_s);
        EXPECT_TRUE(ui.host().menuEnabled());
        EXPECT_TRUE(openWorkingWindows().isEmpty());
    }
}

// Follows one book through its whole editing cycle. RzBitBtn2 adds, RzBitBtn3 changes and
// RzBitBtn4 deletes; RzBitBtn5 saves the open panel and RzBitBtn6 abandons it; RzBitBtn1 closes
// the window. Each stage works on the rows left by the one before, so the steps cannot be
// reordered freely.
TEST_F(BooksTest, ANameBookNumbersItsRowsRefusesAnEmptyNameAndDeletesOnlyWhenConfirmed)
{
    BookWindow* window = ui.open<TfDolgn>();
    ui.boxes().forgetShown();
    UiHarness::click(window, u"RzBitBtn3"_s);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_FALSE(panelShown(window)) << "changing an empty book does nothing";
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << "nor does deleting";

    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(panelShown(window));
    EXPECT_EQ(UiHarness::text(window, u"RzLabel2"_s), u"Введите должность"_s);
    // With the panel open the grid and these buttons are locked, so the row being edited cannot
    // change underneath it.
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"DBGridEh1"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Наименование отдела\rдолжно быть заполнено."_s);
    EXPECT_TRUE(panelShown(window)) << "the panel stays open";
    EXPECT_TRUE(UiHarness::control(window, u"RzEdit1"_s)->hasFocus());
    // A refused save writes no row and uses up no kod: the first accepted row below still gets 1.
    EXPECT_TRUE(stored(u"dolgn.dbf"_s, {u"kod"_s}).isEmpty());

    enter(window, u"RzEdit1"_s, u"инженер"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_FALSE(panelShown(window));
    EXPECT_TRUE(enabled(window, u"RzBitBtn1"_s));
    UiHarness::click(window, u"RzBitBtn2"_s);
    enter(window, u"RzEdit1"_s, u"бухгалтер"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    // The table keeps the order of entry and the grid sorts by name, which is why the two lists
    // differ. Names typed in lower case are stored in capitals.
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}), (QStringList{u"1|ИНЖЕНЕР"_s, u"2|БУХГАЛТЕР"_s}));
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"БУХГАЛТЕР"_s, u"ИНЖЕНЕР"_s}));
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"БУХГАЛТЕР"_s) << "the new row is the current one";

    chooseRow(*window->DBGridEh1, 0, u"ИНЖЕНЕР"_s);
    UiHarness::key(window->DBGridEh1, Qt::Key_Return); // from the menu a double click changes the row
    EXPECT_TRUE(panelShown(window));
    // adding() tells a change from a new row, though both use the same panel.
    EXPECT_FALSE(window->adding());
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), u"ИНЖЕНЕР"_s);
    enter(window, u"RzEdit1"_s, u"ИНЖЕНЕР-ТЕХНОЛОГ"_s);
    UiHarness::click(window, u"RzBitBtn6"_s); // "Отмена" writes nothing
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"name"_s}), (QStringList{u"ИНЖЕНЕР"_s, u"БУХГАЛТЕР"_s}));
    UiHarness::click(window, u"RzBitBtn3"_s);
    enter(window, u"RzEdit1"_s, u"ИНЖЕНЕР-ТЕХНОЛОГ"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}), (QStringList{u"1|ИНЖЕНЕР-ТЕХНОЛОГ"_s, u"2|БУХГАЛТЕР"_s}))
        << "a changed row keeps its kod";

    chooseRow(*window->DBGridEh1, 0, u"БУХГАЛТЕР"_s);
    // Cancelling the question keeps both rows; the second click asks again, and only the accepted
    // answer deletes.
    ui.boxes().push(box::cancel);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить отдел?"_s);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning2"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"kod"_s}).size(), 2);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"name"_s}), QStringList{u"ИНЖЕНЕР-ТЕХНОЛОГ"_s});

    // Nobody holds the kod of the deleted last row: the next row takes it again.
    UiHarness::click(window, u"RzBitBtn2"_s);
    enter(window, u"RzEdit1"_s, u"КАССИР"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}), (QStringList{u"1|ИНЖЕНЕР-ТЕХНОЛОГ"_s, u"2|КАССИР"_s}));
    window->leave();
}

// A new kod is one more than the highest found in the book or held by a person. Departments: 1 and
// 2 remain after the deletion, a person holds 3, so the new one gets 4. Positions: the book goes
// up to 4 and a person holds 7, so the new one gets 8.
TEST_F(BooksTest, AKodThatAPersonStillHoldsIsNeverHandedOutAgain)
{
    base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s, u"check"_s},
         {{1, u"ЦЕХ 1"_s, true}, {2, u"ЦЕХ 2"_s, true}, {3, u"ЦЕХ 3"_s, false}});
    // The person of department 3 and position 7; positions 5 to 7 were deleted long ago.
    base.fill(u"anket.dbf"_s, {u"num"_s, u"otdel"_s, u"dolgn"_s}, {{1, 3, 7}, {2, 1, 0}});
    base.fill(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {{4, u"ИНЖЕНЕР"_s}});

    BookWindow* departments = ui.open<TfOtdel>();
    // The row with the highest kod is deleted, as only then would counting the book alone give the
    // same number again.
    chooseRow(*departments->DBGridEh1, 0, u"ЦЕХ 3"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(departments, u"RzBitBtn4"_s);
    UiHarness::click(departments, u"RzBitBtn2"_s);
    enter(departments, u"RzEdit1"_s, u"ЦЕХ 4"_s);
    UiHarness::click(departments, u"RzBitBtn5"_s);
    // Changing ЦЕХ 2 checks that saving touches the name alone and leaves kod and check as they
    // were.
    chooseRow(*departments->DBGridEh1, 0, u"ЦЕХ 2"_s);
    UiHarness::click(departments, u"RzBitBtn3"_s);
    enter(departments, u"RzEdit1"_s, u"ЦЕХ 22"_s);
    UiHarness::click(departments, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"otdel.dbf"_s, {u"kod"_s, u"name"_s, u"check"_s}),
              (QStringList{u"1|ЦЕХ 1|true"_s, u"2|ЦЕХ 22|true"_s, u"4|ЦЕХ 4|false"_s}))
        << "kod 3 stays with the person; a new department starts unchosen, a changed one keeps its mark";
    departments->leave();

    BookWindow* positions = ui.open<TfDolgn>();
    UiHarness::click(positions, u"RzBitBtn2"_s);
    enter(positions, u"RzEdit1"_s, u"МАСТЕР"_s);
    UiHarness::click(positions, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}), (QStringList{u"4|ИНЖЕНЕР"_s, u"8|МАСТЕР"_s}));
    positions->leave();
}

// Telling the next kod means reading the persons' table, so locking that table makes the save fail
// before a row is written. The end of the inner block closes holder and releases the lock, and the
// same panel is then saved again without retyping.
TEST_F(BooksTest, AFailedWriteKeepsThePanelWithWhatTheUserTyped)
{
    BookWindow* window = ui.open<TfOtdel>();
    UiHarness::click(window, u"RzBitBtn2"_s);
    enter(window, u"RzEdit1"_s, u"СКЛАД"_s);
    {
        DbfTable holder; // another program has the persons to itself: the new kod cannot be told
        holder.open(base.databasePath(), u"anket.dbf"_s, DbfTable::Access::Exclusive);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn5"_s);
        EXPECT_TRUE(ui.boxes().lastText().contains(u"anket.dbf"_s)) << ui.boxes().lastText().toStdString();
    }
    EXPECT_TRUE(panelShown(window));
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), u"СКЛАД"_s);
    EXPECT_TRUE(stored(u"otdel.dbf"_s, {u"name"_s}).isEmpty());
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"otdel.dbf"_s, {u"kod"_s, u"name"_s}), QStringList{u"1|СКЛАД"_s});
    window->leave();
}

TEST_F(BooksTest, EveryEditableBookAsksItsOwnQuestionsInTheirOrder)
{
    struct Case {
        QString className;
        QStringList checks; // of "Сохранить" on an empty panel, filling each checked input in turn
        QString question;   // of "Удалить"
    };
    const QString startDate = u"Дата начала действия\rдолжна быть заполнена."_s;
    const QString dictionaryName = u"Наименование населенного пункта\rдолжен быть заполнено."_s;
    // TfKps has no case, since it has neither a panel nor a delete button.
    const Case cases[] = {
        {u"TfDolgn"_s, {u"Наименование отдела\rдолжно быть заполнено."_s}, u"Вы действительно хотите\rудалить отдел?"_s},
        {u"TfOtdel"_s, {u"Наименование отдела\rдолжно быть заполнено."_s}, u"Вы действительно хотите\rудалить отдел?"_s},
        {u"TfDolgn_k"_s, {u"Наименование отдела\rдолжно быть заполнено."_s}, u"Вы действительно хотите\rудалить отдел?"_s},
        {u"TfOrganiz"_s, {u"Наименование отдела\rдолжно быть заполнено."_s}, u"Вы действительно хотите\rудалить отдел?"_s},
        {u"TfPfr"_s, {u"Наименование отдела\rдолжно быть заполнено."_s}, u"Вы действительно хотите\rудалить отдел?"_s},
        {u"TfV_let"_s,
         {u"Код выслуги лет\rдолжен быть заполнен."_s, startDate, u"Единица измерения\rдолжна быть заполнена."_s},
         u"Вы действительно хотите\rудалить выслугу лет?"_s},
        {u"TfIsch_stag_osn"_s, {u"Код условия труда\rдолжен быть заполнен."_s, startDate},
         u"Вы действительно хотите\rудалить условие труда?"_s},
        {u"TfIsch_stag_dop"_s, {u"Код условия труда\rдолжен быть заполнен."_s, startDate},
         u"Вы действительно хотите\rудалить условие труда?"_s},
        {u"TfUs_tr"_s, {u"Код условия труда\rдолжен быть заполнен."_s, startDate},
         u"Вы действительно хотите\rудалить условие труда?"_s},
        {u"TfTer_us"_s, {u"Код территориального условия\rдолжен быть заполнен."_s, startDate},
         u"Вы действительно хотите\rудалить Территориальное условие?"_s},
        {u"TfVid_deyat"_s, {u"Код вида деятельности\rдолжен быть заполнен."_s, startDate},
         u"Вы действительно хотите\rудалить вид деятельности?"_s},
        {u"TfUdl"_s, {u"Код удостоверения личности\rдолжен быть заполнен."_s},
         u"Вы действительно хотите\rудалить удостоверение личности?"_s},
        {u"TfCountry"_s, {u"Наименование страны мира\rдолжено быть заполнено."_s},
         u"Вы действительно хотите\rудалить Территориальное условие?"_s},
        {u"TfS_name"_s, {dictionaryName}, u"Вы действительно хотите\rудалить имя?"_s},
        {u"TfS_father"_s, {dictionaryName}, u"Вы действительно хотите\rудалить отчество?"_s},
        {u"TfM_region"_s, {dictionaryName}, u"Вы действительно хотите\rудалить регион?"_s},
        {u"TfM_rayon"_s, {dictionaryName}, u"Вы действительно хотите\rудалить район?"_s},
        {u"TfM_punkt"_s, {dictionaryName}, u"Вы действительно хотите\rудалить населенный пункт?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        const Book& b = bookNamed(c.className);
        BookWindow* window = b.open(ui, nullptr);
        ui.boxes().forgetShown();
        UiHarness::click(window, u"RzBitBtn2"_s);
        // Each save stops at the first required input that is still empty and puts the focus
        // there; filling that one lets the next save get one further. TfV_let is thus refused
        // three times, for code, start date and unit, before it is saved.
        for (const BookInput& input : b.description().inputs) {
            // Inputs without a message may stay empty and raise no box, so pushing an answer for
            // them would leave it over for a later one.
            if (input.emptyMessage.isEmpty())
                continue;
            ui.boxes().push(box::accept);
            UiHarness::click(window, u"RzBitBtn5"_s);
            EXPECT_TRUE(UiHarness::control(window, input.control)->hasFocus()) << input.control.toStdString();
            EXPECT_TRUE(panelShown(window));
            // The text has to suit the control: eight digits for a date, the label of the first
            // choice for a list, digits where just certain characters are allowed, and otherwise
            // plain text.
            const QString typed = input.kind == BookInput::Kind::Date     ? u"01022010"_s
                                : input.kind == BookInput::Kind::Choice   ? input.choices.constFirst().first
                                : input.allowed.isEmpty()                 ? u"ЯЯЯ ТЕСТ"_s
                                                                          : u"999"_s;
            enter(window, input.control, typed);
        }
        EXPECT_EQ(ui.boxes().texts(), c.checks);
        UiHarness::click(window, u"RzBitBtn5"_s);
        EXPECT_FALSE(panelShown(window)) << ui.boxes().lastText().toStdString();
        // The row just saved is current, so the delete button has something to ask about. The
        // answer is cancel, as only the wording matters here.
        ui.boxes().push(box::cancel);
        UiHarness::click(window, u"RzBitBtn4"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.question);
        window->leave();
        UiHarness::settle();
    }
}

TEST_F(BooksTest, ADatedCodeBookRequiresCodeStartDateAndUnitOnly)
{
    // The unit xx is no known choice, which the second half of the test needs. The kod of 900 also
    // makes 901 the next number.
    base.fill(u"v_let.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s, u"d_beg"_s, u"d_end"_s, u"ei"_s},
         {{900, u"ЯЯЯ"_s, u"Работа в цехе"_s, QDate(2002, 1, 1), QDate(2009, 12, 31), u"xx"_s}});
    BookWindow* window = ui.open<TfV_let>();
    const int rows = window->DBGridEh1->rowCount();
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(UiHarness::control(window, u"RzEdit1"_s)->hasFocus()) << "the code comes first";
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), DateEdit::blankText);
    // The description asks for 255 characters, but the open window limits the input to the 254
    // that fit the field.
    EXPECT_EQ(UiHarness::control<QLineEdit>(window, u"RzEdit2"_s)->maxLength(), 254) << "no more than the field holds";
    enter(window, u"RzEdit1"_s, u"зп78гр"_s);
    enter(window, u"DBDateTimeEditEh1"_s, u"0102"_s); // an unfinished date is no date
    UiHarness::setText(window, u"RzComboBox1"_s, u"Часы, ставка"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    // An incomplete date gets a message of its own, quoting what was typed, and not the one for an
    // empty date.
    EXPECT_EQ(ui.boxes().lastText(), u"Неверная дата: 01.02."_s);
    EXPECT_TRUE(UiHarness::control(window, u"DBDateTimeEditEh1"_s)->hasFocus());
    enter(window, u"DBDateTimeEditEh1"_s, u"01022010"_s);
    UiHarness::click(window, u"RzBitBtn5"_s); // an empty name and end date, a code that is there already
    EXPECT_FALSE(panelShown(window));
    EXPECT_EQ(window->DBGridEh1->rowCount(), rows + 1);
    // The code is put in capitals, the chosen unit is stored as its short form ч-с, and the empty
    // name and end date stay blank. constLast() works because the new row goes to the physical end
    // of the table.
    EXPECT_EQ(stored(u"v_let.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s, u"d_beg"_s, u"d_end"_s, u"ei"_s}).constLast(),
              u"901|ЗП78ГР||01.02.2010||ч-с"_s);

    // A row whose unit is none of the five opens with none chosen and asks for one.
    chooseRow(*window->DBGridEh1, 0, u"ЯЯЯ"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzEdit2"_s), u"Работа в цехе"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), u"01.01.2002"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh2"_s), u"31.12.2009"_s);
    // An index of -1 means no choice, so the unknown unit counts as empty and the save is refused
    // until one is picked.
    EXPECT_EQ(UiHarness::control<QComboBox>(window, u"RzComboBox1"_s)->currentIndex(), -1);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Единица измерения\rдолжна быть заполнена."_s);
    UiHarness::setText(window, u"RzComboBox1"_s, u"Количество"_s);
    enter(window, u"RzEdit2"_s, u"Работа в Цехе № 2"_s);
    enter(window, u"DBDateTimeEditEh2"_s, QString());
    UiHarness::click(window, u"RzBitBtn5"_s);
    // Searched with contains() because a changed row keeps its physical place, which is before the
    // row added above.
    EXPECT_TRUE(stored(u"v_let.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s, u"d_beg"_s, u"d_end"_s, u"ei"_s})
                    .contains(u"900|ЯЯЯ|Работа в Цехе № 2|01.01.2002||кол"_s))
        << "the name as typed, the end date emptied";
    window->leave();
}

TEST_F(BooksTest, CodeBooksTakeTheirCodesAsTheirFieldsAllow)
{
    empty(u"udl.dbf"_s);
    BookWindow* documents = ui.open<TfUdl>();
    UiHarness::click(documents, u"RzBitBtn2"_s);
    // The code field takes 14 characters: ПАСПОРТ РОССИИ is exactly that long, so the blank and
    // the 12 after it are cut off. The code is put in capitals, while the name stays as typed.
    enter(documents, u"RzEdit1"_s, u"паспорт россии 12"_s);
    enter(documents, u"RzEdit2"_s, u"Паспорт гражданина РФ"_s);
    UiHarness::click(documents, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"udl.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s}),
              QStringList{u"1|ПАСПОРТ РОССИИ|Паспорт гражданина РФ"_s});
    documents->leave();

    BookWindow* countries = ui.open<TfCountry>();
    const int rows = countries->DBGridEh1->rowCount();
    UiHarness::click(countries, u"RzBitBtn2"_s);
    // Sent as typing, so the filter applies to each character: of 9a-9 97 the digits 9, 9, 9 and 7
    // pass, and the length of 3 drops the last.
    UiHarness::type(UiHarness::control(countries, u"RzEdit1"_s), u"9a-9 97"_s);
    EXPECT_EQ(UiHarness::text(countries, u"RzEdit1"_s), u"999"_s) << "digits only, three of them";
    enter(countries, u"RzEdit2"_s, u"атлантида"_s);
    UiHarness::click(countries, u"RzBitBtn5"_s);
    // Works as long as the highest kod among the countries already present equals their number, so
    // that the next one is rows + 1.
    EXPECT_EQ(stored(u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s}).constLast(),
              u"%1|999|АТЛАНТИДА"_s.arg(rows + 1));
    UiHarness::click(countries, u"RzBitBtn2"_s);
    enter(countries, u"RzEdit2"_s, u"ЛЕМУРИЯ"_s);
    UiHarness::click(countries, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"country.dbf"_s, {u"code"_s, u"name"_s}).constLast(), u"|ЛЕМУРИЯ"_s) << "the code may stay empty";
    countries->leave();
}

TEST_F(BooksTest, ADictionaryHoldsEachNameOnceAndSearchesAsTheUserTypes)
{
    // Exactly twenty letters, so that names built on it differ only from the 21st character on,
    // beyond what the tag compares.
    const QString twenty = u"АБВГДЕЖЗИКЛМНОПРСТУФ"_s;
    empty(u"s_name.dbf"_s);
    base.fill(u"s_name.dbf"_s, {u"name"_s}, {{u"ПЕТР"_s}, {u"ИВАН"_s}, {twenty + u"А"_s}});
    BookWindow* window = ui.open<TfS_name>();
    QWidget* search = UiHarness::control(window, u"RzEdit1"_s);
    EXPECT_TRUE(search->hasFocus());
    // The search text is put in capitals as it is typed, and the grid moves to the first name not
    // below it: ИВ finds ИВАН.
    UiHarness::type(search, u"ив"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), u"ИВ"_s);
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"ИВАН"_s);
    UiHarness::type(search, u"Я"_s); // "ИВЯ": the next name
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"ПЕТР"_s);
    UiHarness::setText(window, u"RzEdit1"_s, u"ПЯ"_s); // after every name: the row stays
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"ПЕТР"_s);
    // The search is not bound to go forward from the current row: it also moves back from ПЕТР to
    // ИВАН.
    UiHarness::setText(window, u"RzEdit1"_s, u"ИВ"_s);
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"ИВАН"_s);
    UiHarness::setText(window, u"RzEdit1"_s, QString());
    EXPECT_EQ(window->Dbf->asString(u"name"_s), twenty + u"А"_s) << "an empty search goes to the first row";

    struct Case {
        QString name;
        bool refused;
    };
    // иван counts as taken because the name is put in capitals; ИВАННА passes although it begins
    // with the existing ИВАН, so a common beginning alone is no duplicate.
    const Case cases[] = {
        {u"иван"_s, true},
        {twenty + u"Б"_s, true}, // the same as far as the tag tells
        {u"ИВАННА"_s, false},
        {QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui.boxes().forgetShown();
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_FALSE(enabled(window, u"RzEdit1"_s)) << "no searching while the panel is open";
        enter(window, u"RzEdit2"_s, c.name);
        // An answer is queued just for the cases that show a box; a spare one would wait for some
        // later box.
        if (c.refused)
            ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn5"_s);
        EXPECT_EQ(panelShown(window), c.refused);
        if (c.refused) {
            EXPECT_EQ(ui.boxes().lastText(), c.name.isEmpty()
                                                 ? u"Наименование населенного пункта\rдолжен быть заполнено."_s
                                                 : u"Введенное Вами наименование\rуже присутствует в справочнике."_s);
            EXPECT_TRUE(UiHarness::control(window, u"RzEdit2"_s)->hasFocus());
            // The refused panel stays open, so it has to be abandoned before the next case can
            // add.
            UiHarness::click(window, u"RzBitBtn6"_s);
        } else {
            EXPECT_TRUE(search->hasFocus());
        }
    }
    EXPECT_EQ(stored(u"s_name.dbf"_s, {u"name"_s}), (QStringList{u"ПЕТР"_s, u"ИВАН"_s, twenty + u"А"_s, u"ИВАННА"_s}));

    // Enter in the search field opens the row found; saving its name unchanged is refused too.
    UiHarness::setText(window, u"RzEdit1"_s, u"ПЕ"_s);
    UiHarness::key(search, Qt::Key_Return);
    ASSERT_TRUE(panelShown(window));
    EXPECT_EQ(UiHarness::text(window, u"RzEdit2"_s), u"ПЕТР"_s);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Введенное Вами наименование\rуже присутствует в справочнике."_s);
    // One more letter makes the name free, and the change is written into the same physical row,
    // which stays current.
    enter(window, u"RzEdit2"_s, u"ПЕТРО"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(stored(u"s_name.dbf"_s, {u"name"_s}), (QStringList{u"ПЕТРО"_s, u"ИВАН"_s, twenty + u"А"_s, u"ИВАННА"_s}));
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"ПЕТРО"_s);
    window->leave();
}

TEST_F(BooksTest, TheHarmfulProfessionsAreReadOnlySearchedByCodeAndMarkTheirHeadings)
{
    empty(u"kps.dbf"_s);
    // Entered out of code order, to show that the grid sorts by cod. The rows also vary gl and p:
    // of the four, just the one with gl 0 and an empty p is coloured.
    base.fill(u"kps.dbf"_s, {u"gl"_s, u"p"_s, u"cod"_s, u"name"_s},
         {{1, u"1"_s, u"1010100а"_s, u"РАБОЧИЕ"_s},
          {0, QString(), u"00000001"_s, u"РАЗДЕЛ"_s},
          {0, u"2"_s, u"00000002"_s, u"ПОДРАЗДЕЛ"_s},
          {1, QString(), u"10100000"_s, u"ГОРНЫЕ РАБОТЫ"_s}});
    BookWindow* window = ui.open<TfKps>();
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"00000001"_s, u"00000002"_s, u"10100000"_s, u"1010100а"_s}));
    EXPECT_EQ(window->DBGridEh1->rowColour(0), QColor(166, 202, 240));
    for (int row = 1; row < 4; ++row)
        EXPECT_FALSE(window->DBGridEh1->rowColour(row).isValid()) << row;

    QWidget* search = UiHarness::control(window, u"RzEdit1"_s);
    // The last character is a lower-case letter and has to stay so: this search field, unlike the
    // one of TfS_name, does not turn input into capitals.
    UiHarness::type(search, u"1010100а"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), u"1010100а"_s) << "typed as it is";
    EXPECT_EQ(window->Dbf->asString(u"name"_s), u"РАБОЧИЕ"_s);
    UiHarness::setText(window, u"RzEdit1"_s, QString());
    EXPECT_EQ(window->Dbf->asString(u"cod"_s), u"00000001"_s);
    // The codes begin with 0 or 1, so 2 lies after the last of them.
    UiHarness::type(search, u"2"_s);
    EXPECT_EQ(window->Dbf->asString(u"cod"_s), u"00000001"_s) << "after every code the row stays";

    ui.boxes().forgetShown();
    // Return stands for a double click on the grid and for Enter in the search. TfDolgn and
    // TfS_name open their panel on it; here it neither shows a box nor closes the book.
    UiHarness::key(window->DBGridEh1, Qt::Key_Return);
    UiHarness::key(search, Qt::Key_Return);
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    EXPECT_EQ(openWindow<TfKps>(), window) << "a double click does nothing";
    window->leave();
}

// "Выбрать" of every book: the value of the chosen row goes into the caller's component of
// the book's target name, found without regard to case, the four books of the table below
// run its change handler once with themselves as sender, and the book closes.
TEST_F(BooksTest, EveryBookPicksIntoItsTargetAndRunsTheHandlerOnlyWhereTheContractSaysSo)
{
    struct Case {
        QString className;
        QString countryTarget; // TargetName of the countries book
        QString table;
        QStringList fields;
        QVariantList row; // added to the table, then chosen in the grid by the book's first column
        // Holds name=text pairs as PickHost::filled() gives them, in the host's spelling of the
        // names and with combos before edits.
        QStringList filled;
        QString handler;
    };
    const QStringList dated = {u"kod"_s, u"kod_pfr"_s, u"name"_s, u"d_beg"_s};
    const auto datedRow = [](int kod) { return QVariantList{kod, u"ЯЯ01"_s, u"Тест"_s, QDate(2010, 1, 1)}; };
    // TfCountry appears twice for its two targets. The two rows need different numbers and names,
    // because the first stays in the table during the second case.
    const Case cases[] = {
        {u"TfDolgn"_s, {}, u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {1, u"ИНЖЕНЕР"_s}, {u"Combo_dolgn=ИНЖЕНЕР"_s}, {}},
        {u"TfOtdel"_s, {}, u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {1, u"ЦЕХ"_s}, {u"Combo_otdel=ЦЕХ"_s}, {}},
        {u"TfDolgn_k"_s, {}, u"dolgn_k.dbf"_s, {u"kod"_s, u"name"_s}, {1, u"ТОКАРЬ"_s}, {u"Combo_dolgn=ТОКАРЬ"_s}, {}},
        {u"TfOrganiz"_s, {}, u"organiz.dbf"_s, {u"kod"_s, u"name"_s}, {1, u"ЗАВОД"_s}, {u"Combo_organiz=ЗАВОД"_s}, {}},
        {u"TfPfr"_s, {}, u"pfr.dbf"_s, {u"kod"_s, u"name"_s}, {1, u"УПФР"_s}, {u"Combo_pfr=УПФР"_s}, {}},
        {u"TfV_let"_s, {}, u"v_let.dbf"_s, dated, datedRow(901), {u"Combo_v_let=ЯЯ01"_s}, u"Combo_v_letChange"_s},
        {u"TfIsch_stag_osn"_s, {}, u"its_osn.dbf"_s, dated, datedRow(901), {u"Combo_its_osn=ЯЯ01"_s}, {}},
        {u"TfIsch_stag_dop"_s, {}, u"its_ds.dbf"_s, dated, datedRow(901), {u"Combo_Its_ds=ЯЯ01"_s}, {}},
        {u"TfUs_tr"_s, {}, u"us_tr.dbf"_s, dated, datedRow(901), {u"Combo_Us_tr=ЯЯ01"_s}, u"Combo_Us_trChange"_s},
        {u"TfTer_us"_s, {}, u"ter_us.dbf"_s, dated, datedRow(901), {u"Combo_Ter_us=ЯЯ01"_s}, u"Combo_Ter_usChange"_s},
        {u"TfVid_deyat"_s, {}, u"vid_deyat.dbf"_s, dated, datedRow(901), {u"Combo_vid_deyat=ЯЯ01"_s}, {}},
        {u"TfUdl"_s, {}, u"udl.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"name"_s}, {901, u"ЯЯ01"_s, u"Тест"_s},
         {u"Combo_udl=ЯЯ01"_s}, u"Combo_udlChange"_s},
        {u"TfCountry"_s, u"RzEdit4_m"_s, u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s}, {901, u"999"_s, u"ЯЯЯ"_s},
         {u"RzEdit4_m=ЯЯЯ"_s}, {}},
        {u"TfCountry"_s, u"reg_country"_s, u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s}, {902, u"998"_s, u"ЯЯЯЯ"_s},
         {u"Reg_Country=ЯЯЯЯ"_s}, {}},
        {u"TfS_name"_s, {}, u"s_name.dbf"_s, {u"name"_s}, {u"ИВАН"_s}, {u"Edit_nam=ИВАН"_s}, {}},
        {u"TfS_father"_s, {}, u"s_father.dbf"_s, {u"name"_s}, {u"ИВАНОВИЧ"_s}, {u"Edit_fat=ИВАНОВИЧ"_s}, {}},
        {u"TfM_region"_s, {}, u"m_region.dbf"_s, {u"name"_s}, {u"ТУЛЬСКАЯ"_s}, {u"RzEdit3_m=ТУЛЬСКАЯ"_s}, {}},
        {u"TfM_rayon"_s, {}, u"m_rayon.dbf"_s, {u"name"_s}, {u"ЛЕНИНСКИЙ"_s}, {u"RzEdit2_m=ЛЕНИНСКИЙ"_s}, {}},
        {u"TfM_punkt"_s, {}, u"m_punkt.dbf"_s, {u"name"_s}, {u"ТУЛА"_s}, {u"RzEdit1_m=ТУЛА"_s}, {}},
        {u"TfKps"_s, {}, u"kps.dbf"_s, {u"gl"_s, u"cod"_s, u"name"_s}, {1, u"ЯЯ0001"_s, u"Слесарь"_s},
         {u"Combo_dolgn=Слесарь"_s, u"Edit_kps=ЯЯ0001"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        // Filled before the book is opened, so that the grid already has the row when it is
        // chosen.
        base.fill(c.table, c.fields, {c.row});
        auto* host = ui.open<PickHost>();
        BookWindow* window = bookNamed(c.className).open(ui, host);
        // The countries book has its target decided from outside, so TargetName is set after
        // opening and before the pick.
        if (auto* country = qobject_cast<TfCountry*>(window))
            country->TargetName = c.countryTarget;
        EXPECT_EQ(window->parentWidget(), host);
        EXPECT_EQ(window->pos(), QPoint(0, 0)) << "over the editor's top-left corner";
        EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
        // chooseRow() searches the first column shown, and its field differs by book. For
        // TfCountry that is code, at position 1 in fields, so the text to look for in its first
        // case is 999.
        const QString firstColumn = window->book().columns.constFirst().field;
        chooseRow(*window->DBGridEh1, 0, c.row.value(c.fields.indexOf(firstColumn)).toString());
        UiHarness::click(window, u"RzBitBtn7"_s);

        EXPECT_EQ(host->filled(), c.filled);
        EXPECT_TRUE(host->signalled.isEmpty()) << "writing does not raise the change signals";
        if (c.handler.isEmpty()) {
            EXPECT_TRUE(host->runs.isEmpty());
        } else {
            ASSERT_EQ(host->runs.size(), 1);
            EXPECT_EQ(host->runs[0].handler, c.handler);
            EXPECT_EQ(host->runs[0].sender, window);
            // One literal suffices: each case with a handler picks the code ЯЯ01.
            EXPECT_EQ(host->runs[0].text, u"ЯЯ01"_s) << "after the text was written";
        }
        EXPECT_EQ(openWorkingWindows(), QList<WorkingWindow*>{host}) << "the book closed";
        EXPECT_FALSE(ui.host().menuEnabled()) << "the editor keeps the menu locked";
        // The host goes as well, so the next case starts with a new one that has empty targets and
        // no recorded runs.
        host->leave();
        UiHarness::settle();
    }
}

// A pick takes the grid's current row and closes the book, ignoring an open panel. The same host
// serves all the picks here, so each result is checked before the next book is opened.
TEST_F(BooksTest, APickEndsTheBookWhateverItsStateAndAnEmptyBookGivesAnEmptyText)
{
    auto* host = ui.open<PickHost>();
    // The old text shows that an empty book does write an empty value and does not simply leave
    // the target alone.
    UiHarness::setText(host, u"Combo_dolgn"_s, u"СТАРОЕ"_s);
    host->signalled.clear();
    BookWindow* window = ui.open<TfDolgn>(host);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(host->text(u"Combo_dolgn"_s), QString());
    EXPECT_EQ(openWindow<TfDolgn>(), nullptr);

    base.fill(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {{1, u"ИНЖЕНЕР"_s}, {2, u"БУХГАЛТЕР"_s}});
    window = ui.open<TfDolgn>(host);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s)) << "picking stays possible with the panel open";
    enter(window, u"RzEdit1"_s, u"НЕ СОХРАНЕНО"_s);
    UiHarness::click(window, u"RzBitBtn7"_s);
    // БУХГАЛТЕР is first by name and so current when the book opens; the typed text does not
    // count.
    EXPECT_EQ(host->text(u"Combo_dolgn"_s), u"БУХГАЛТЕР"_s);
    EXPECT_EQ(stored(u"dolgn.dbf"_s, {u"name"_s}).size(), 2) << "the open panel is dropped";

    window = ui.open<TfDolgn>(host);
    chooseRow(*window->DBGridEh1, 0, u"ИНЖЕНЕР"_s);
    UiHarness::key(window->DBGridEh1, Qt::Key_Return); // a double click picks
    EXPECT_EQ(host->text(u"Combo_dolgn"_s), u"ИНЖЕНЕР"_s);
    EXPECT_EQ(openWindow<TfDolgn>(), nullptr);

    empty(u"s_father.dbf"_s);
    base.fill(u"s_father.dbf"_s, {u"name"_s}, {{u"ПЕТРОВИЧ"_s}, {u"ИВАНОВИЧ"_s}});
    window = ui.open<TfS_father>(host);
    // By name ИВАНОВИЧ comes first, so ПЕТРОВИЧ can only come from the search having moved the
    // row.
    UiHarness::type(UiHarness::control(window, u"RzEdit1"_s), u"П"_s);
    UiHarness::key(UiHarness::control(window, u"RzEdit1"_s), Qt::Key_Return); // Enter in the search picks
    EXPECT_EQ(host->text(u"Edit_fat"_s), u"ПЕТРОВИЧ"_s);
    EXPECT_EQ(openWindow<TfS_father>(), nullptr);
    // Neither TfDolgn nor TfS_father names a handler for its pick.
    EXPECT_TRUE(host->runs.isEmpty());
    host->leave();
}

} // namespace
} // namespace vorn::books_test
