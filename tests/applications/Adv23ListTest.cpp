#include "ApplicationFixture.h"

#include "applications/Adv2.h"
#include "applications/Adv2_red.h"
#include "applications/Adv3.h"
#include "applications/Adv3_red.h"
#include "persons/PersonListControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "tests/support/ui/Overlaps.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn::test::adv23_list_test {
namespace {

using testing::UiHarness;

struct Adv2Kind {
    using Window = TfAdv2;
    using Editor = TfAdv2_red;
    static inline const QString table = u"adv2.dbf"_s;
    static inline const QString other = u"adv3.dbf"_s;
    static inline const QString dataset = u"Dbf_adv2"_s;
    static inline const QString name = u"АДВ-2"_s;
    static inline const QString heading = u"Заявления об обмене"_s;
    static inline const QString form = u"об обмене страхового свидетельства"_s;
    static constexpr int lefts[] = {108, 2, 0}; // in main windows 1024, 812 and 809 wide
};

struct Adv3Kind {
    using Window = TfAdv3;
    using Editor = TfAdv3_red;
    static inline const QString table = u"adv3.dbf"_s;
    static inline const QString other = u"adv2.dbf"_s;
    static inline const QString dataset = u"Dbf_Adv3"_s;
    static inline const QString name = u"АДВ-3"_s;
    static inline const QString heading = u"Заявления о выдаче дубликата"_s;
    static inline const QString form = u"о выдаче дубликата страхового свидетельства"_s;
    static constexpr int lefts[] = {112, 6, 0};
};

// Persons АНДРЕЕВ (1, personnel number 20), ИВАНОВ (3, 123) and the dismissed ИВЧЕНКО (4, 7),
// with applications of both kinds numbered alike: ИВАНОВ 11 of 01.02.2009 (new surname
// ЯКОВЛЕВ), 12 of 15.01.2009 (БОРИСОВ) and 13 of 20.03.2009 (ВАСИЛЬЕВ); АНДРЕЕВ 14; ИВЧЕНКО none.
template <class Kind>
class Adv23ListTest : public ApplicationWindowFixture {
protected:
    using Window = typename Kind::Window;

    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s, {}, {{u"tabnum"_s, 20}});
        rows.person(3, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"123-456-789 64"_s,
                    {{u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"ser1"_s, u"45"_s}, {u"ser2"_s, u"03"_s},
                     {u"nomer"_s, u"123456"_s}, {u"d_vid"_s, QDate(2003, 4, 5)}, {u"kem_vid"_s, u"ОВД АРБАТ"_s},
                     {u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1970, 5, 1)}, {u"punkt"_s, u"ТУЛА"_s}},
                    {{u"tabnum"_s, 123}});
        rows.person(4, u"ИВЧЕНКО"_s, u"ИГОРЬ"_s, u"ИГОРЕВИЧ"_s, u"001-001-001 12"_s, {},
                    {{u"tabnum"_s, 7}, {u"uvol"_s, true}});
        for (const QString& table : {u"adv2.dbf"_s, u"adv3.dbf"_s}) {
            rows.application(table, 11, 3, {{u"d_zapol"_s, QDate(2009, 2, 1)}, {u"family"_s, u"ЯКОВЛЕВ"_s}});
            rows.application(table, 12, 3,
                             {{u"d_zapol"_s, QDate(2009, 1, 15)}, {u"family"_s, u"БОРИСОВ"_s},
                              {u"name"_s, u"БОРИС"_s}, {u"punkt"_s, u"ОРЁЛ"_s}, {u"r_street"_s, u"ЛЕСНАЯ"_s}});
            rows.application(table, 13, 3, {{u"d_zapol"_s, QDate(2009, 3, 20)}, {u"family"_s, u"ВАСИЛЬЕВ"_s}});
            rows.application(table, 14, 1, {{u"d_zapol"_s, QDate(2009, 5, 10)}, {u"family"_s, u"АНДРЕЕВА"_s}});
        }
    }

    Window* open() { return ui.open<Window>(); }

    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    static void find(Window* list, const QString& family)
    {
        UiHarness::setText(list, u"RzEdit1"_s, family);
        ASSERT_EQ(list->Dbf_spis->asString(u"family"_s), family);
    }

    // The numbers of the applications the grid shows, in its order.
    static QStringList listed(Window* list)
    {
        QStringList numbers;
        Dataset& applications = *list->applications;
        const Dataset::Bookmark here = applications.isEmpty() ? 0 : applications.bookmark();
        for (applications.first(); !applications.eof(); applications.next())
            numbers << applications.asString(u"num_doc"_s);
        if (here != 0)
            applications.gotoBookmark(here);
        EXPECT_EQ(numbers.size(), list->DBGridEh2->rowCount());
        return numbers;
    }

    // The numbers of the applications of a table whose mark is set, sorted.
    QStringList marked(const QString& table) const
    {
        QStringList numbers;
        for (const QStringList& row : rows.rows(table, {u"num_doc"_s, u"check"_s}))
            if (row.value(1) == u"true"_s)
                numbers << row.value(0);
        numbers.sort();
        return numbers;
    }
    QStringList numbers(const QString& table) const { return base.column(table, u"num_doc"_s); }
};

using Kinds = ::testing::Types<Adv2Kind, Adv3Kind>;
TYPED_TEST_SUITE(Adv23ListTest, Kinds);

// The lower grid holds the applications of the person under the cursor, by fill date or, after
// a click on the title of the new names, by those names; moving to another person follows.
TYPED_TEST(Adv23ListTest, ShowsThePersonsApplicationsByDateOrByNewNames)
{
    auto* list = this->open();
    EXPECT_EQ(list->template findChild<DbfDataset*>(TypeParam::dataset), list->applications);
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh1).size(), 3);
    EXPECT_EQ(this->listed(list), QStringList{u"14"_s}) << "АНДРЕЕВ first";
    EXPECT_EQ(list->DBGridEh2->gridHeader()->sortMarkerSection(), 2);
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh2, 0).mid(1), (QStringList{u"АНДРЕЕВА  "_s, u"10.05.2009"_s}));

    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"11"_s, u"13"_s}));
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh2, 0).value(1), u"БОРИСОВ БОРИС "_s);

    list->DBGridEh2->titleClicked(1);
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"13"_s, u"11"_s}));
    EXPECT_EQ(list->DBGridEh2->gridHeader()->sortMarkerSection(), 1);
    list->DBGridEh2->titleClicked(0); // the mark's title changes nothing
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"13"_s, u"11"_s}));

    this->find(list, u"АНДРЕЕВ"_s);
    EXPECT_EQ(this->listed(list), QStringList{u"14"_s});
    this->find(list, u"ИВЧЕНКО"_s);
    EXPECT_TRUE(this->listed(list).isEmpty());
    // Under an empty grid "Изменить", "Удалить" and "Печать" do nothing.
    for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s})
        UiHarness::click(list, button);
    EXPECT_EQ(openWindow<typename TypeParam::Editor>(), nullptr);
    EXPECT_TRUE(this->ui.boxes().texts().isEmpty());

    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"13"_s, u"11"_s})) << "the name order stays";
    list->DBGridEh2->titleClicked(2);
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"11"_s, u"13"_s}));

    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<typename TypeParam::Window>(), nullptr);
    EXPECT_TRUE(this->ui.host().menuEnabled());
}

// ADV-3 is centred as 800 wide, ADV-2 as every working window, while they stand off the left edge.
TYPED_TEST(Adv23ListTest, TakesItsLeftEdgeByItsKind)
{
    const int widths[] = {1024, 812, 809};
    for (int i = 0; i < 3; ++i) {
        QWidget& host = this->ui.host();
        host.resize(widths[i] - (host.frameGeometry().width() - host.width()), 768);
        ASSERT_EQ(host.frameGeometry().width(), widths[i]);
        auto* list = this->open();
        EXPECT_EQ(list->x(), TypeParam::lefts[i]) << widths[i];
        list->leave();
        UiHarness::settle();
    }
}

// The application buttons open the editor over the list: "Добавить" for a new application of
// the person, "Изменить", Enter in the search box and a double click for the current one.
TYPED_TEST(Adv23ListTest, OpensTheApplicationEditorToAddOrEdit)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    const std::function<void()> opening[] = {
        [&] { UiHarness::click(list, u"RzBitBtn2"_s); },
        [&] { UiHarness::click(list, u"RzBitBtn3"_s); },
        [&] { UiHarness::key(list->RzEdit1, Qt::Key_Return); },
        [&] { emit list->DBGridEh2->rowActivated(); },
    };
    for (int i = 0; i < 4; ++i) {
        opening[i]();
        auto* editor = openWindow<typename TypeParam::Editor>();
        ASSERT_NE(editor, nullptr) << i;
        EXPECT_EQ(editor->parentWidget(), list);
        EXPECT_EQ(editor->EditMode, i == 0 ? 0 : 1) << i;
        editor->leave();
        UiHarness::settle();
    }
    EXPECT_EQ(list->applications->asInteger(u"num_doc"_s), 12);
    list->leave();
}

// A new application holds the keyboard over its list: Tab and Space on every stop reach
// neither the marks of the list nor its deletions, and the typed surname stays.
TYPED_TEST(Adv23ListTest, TheKeyboardGoesRoundANewApplicationAndNeverReachesTheList)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* editor = openWindow<typename TypeParam::Editor>();
    ASSERT_NE(editor, nullptr);
    UiHarness::setText(editor, u"Edit_fam"_s, u"ПЕТРОВ"_s);
    this->typeRoundEditor(editor, u"RzBitBtn1"_s);
    ASSERT_EQ(openWindow<typename TypeParam::Editor>(), editor);
    EXPECT_EQ(UiHarness::text(editor, u"Edit_fam"_s), u"ПЕТРОВ"_s);
    editor->leave();
    list->leave();
}

// "Пометить все" and "Разметить все" reach the applications of every person of the window's
// kind, then the grid shows the person's applications again.
TYPED_TEST(Adv23ListTest, MarksAndClearsTheApplicationsOfEveryPerson)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    list->applications->next();
    ASSERT_EQ(list->applications->asInteger(u"num_doc"_s), 11);

    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_EQ(this->marked(TypeParam::table), (QStringList{u"11"_s, u"12"_s, u"13"_s, u"14"_s}));
    EXPECT_TRUE(this->marked(TypeParam::other).isEmpty());
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"11"_s, u"13"_s})) << "ranged again";
    EXPECT_EQ(list->applications->asInteger(u"num_doc"_s), 11) << "back on the application it stood on";

    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_TRUE(this->marked(TypeParam::table).isEmpty());
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"11"_s, u"13"_s}));
    EXPECT_EQ(this->ui.boxes().texts(), (QStringList{u"Все документы %1 помечены."_s.arg(TypeParam::name),
                                                     u"Все документы %1 размечены."_s.arg(TypeParam::name)}));
    list->leave();
}

// "Удалить помеченных" asks, deletes the marked applications of every person and counts them;
// a mark just clicked in the grid counts too.
TYPED_TEST(Adv23ListTest, DeletesTheMarkedApplicationsOfEveryPerson)
{
    this->rows.mark(TypeParam::table, u"num_doc"_s, {11});
    auto* list = this->open();
    ASSERT_EQ(list->Dbf_spis->asString(u"family"_s), u"АНДРЕЕВ"_s);
    const QString question = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                             u"Вы действительно хотите удалить\rпомеченные сведения %1?"_s.arg(TypeParam::name);

    DatasetTableModel* model = list->DBGridEh2->datasetModel();
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->numbers(TypeParam::table).size(), 4) << "\"Отменить\" deletes nothing";

    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    UiHarness::settle();
    EXPECT_EQ(this->ui.boxes().texts(),
              (QStringList{question, question, u"Помеченные %1 удалены\rв количестве: 2 формы."_s.arg(TypeParam::name)}));
    EXPECT_EQ(this->numbers(TypeParam::table), (QStringList{u"12"_s, u"13"_s}));
    EXPECT_EQ(this->numbers(TypeParam::other).size(), 4);
    EXPECT_TRUE(this->listed(list).isEmpty()) << "АНДРЕЕВ has no application left";
    EXPECT_FALSE(list->RzPanel2->isVisible());

    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), u"Помеченные %1 удалены\rв количестве: 0 форм."_s.arg(TypeParam::name));
    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->listed(list), (QStringList{u"12"_s, u"13"_s}));
    list->leave();
}

// "Удалить" asks with the fill date and deletes the application under the cursor only.
TYPED_TEST(Adv23ListTest, DeletesTheCurrentApplicationAfterTheQuestion)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), u"Вы действительно хотите\rудалить заявление\rот 15.01.2009?"_s);
    EXPECT_EQ(this->numbers(TypeParam::table).size(), 4);

    this->answer({box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(this->listed(list), (QStringList{u"11"_s, u"13"_s}));
    EXPECT_EQ(this->numbers(TypeParam::table), (QStringList{u"11"_s, u"13"_s, u"14"_s}));
    EXPECT_EQ(this->numbers(TypeParam::other).size(), 4);
    list->leave();
}

// "Удалить" of the persons deletes the person with the applications of both kinds.
TYPED_TEST(Adv23ListTest, DeletingAPersonRemovesTheApplicationsOfBothKinds)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn8"_s);
    UiHarness::settle();
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    EXPECT_TRUE(this->listed(list).isEmpty());
    for (const QString& table : {u"adv2.dbf"_s, u"adv3.dbf"_s})
        EXPECT_EQ(this->numbers(table), QStringList{u"14"_s}) << table.toStdString();
    list->leave();
}

// The person buttons open the questionnaire editor; "Количество анкет" counts the persons the
// filter shows.
TYPED_TEST(Adv23ListTest, CountsThePersonsTheFilterShows)
{
    auto* list = this->open();
    const std::pair<QString, int> cases[] = {
        {u"Показывать всех"_s, 3}, {u"Показывать уволенных"_s, 1}, {u"Показывать работающих"_s, 2}};
    for (const auto& [filter, count] : cases) {
        UiHarness::setText(list, u"RzComboBox1"_s, filter);
        this->answer({box::accept});
        UiHarness::click(list, u"RzBitBtn12"_s);
        EXPECT_EQ(this->ui.boxes().lastText(), u"Количество анкетных\rданных: %1 шт."_s.arg(count))
            << filter.toStdString();
    }
    list->leave();
}

// "Печать" previews the paper form of the current application: the person's names, the new
// data and the questionnaire's document; ADV-3 also the certificate's data and the signers.
TYPED_TEST(Adv23ListTest, PrintsTheCurrentApplication)
{
    const std::pair<QString, QString> signers[] = {{u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
                                                   {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
                                                   {u"Ruk1_2_dol"_s, u"ГЛ. БУХГАЛТЕР"_s},
                                                   {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s}};
    for (const auto& [key, value] : signers)
        ASSERT_TRUE(this->base.databaseIni().writeString(u"Rekviz"_s, key, value));
    this->keepPreviews();
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_TRUE(this->ui.boxes().texts().isEmpty()) << this->ui.boxes().lastText().toStdString();
    ASSERT_EQ(this->shown.size(), 1);
    ASSERT_EQ(this->shown[0].size(), 1) << "one page";
    const QString page = this->shown[0][0];
    const QStringList printed = lines(this->shown[0]);
    EXPECT_TRUE(page.contains(TypeParam::form)) << page.toStdString();
    for (const QString& line : {u"Страховой номер 123-456-789 64"_s, u"Фамилия ИВАНОВ"_s, u"1. Фамилия БОРИСОВ"_s,
                                u"2. Имя БОРИС"_s, u"Наименование документа ПАСПОРТ РОССИИ"_s,
                                u"Серия 45 03 Номер 123456 Дата выдачи 05.04.2003"_s, u"Кем выдан ОВД АРБАТ"_s})
        EXPECT_TRUE(printed.contains(line)) << line.toStdString() << '\n' << page.toStdString();
    EXPECT_TRUE(page.contains(u"ОРЁЛ"_s) && page.contains(u"ЛЕСНАЯ"_s) && page.contains(u"15.01.2009"_s));
    const bool duplicate = TypeParam::name == u"АДВ-3"_s;
    EXPECT_EQ(page.contains(u"ТУЛА"_s), duplicate) << "the place of birth of the certificate";
    EXPECT_EQ(page.contains(u"01.05.1970"_s), duplicate);
    for (const auto& [key, value] : signers)
        EXPECT_EQ(page.contains(value), duplicate) << key.toStdString();
    if (duplicate) {
        EXPECT_TRUE(printed.contains(u"ДИРЕКТОР ИВАНОВ И.И."_s)) << page.toStdString();
        EXPECT_TRUE(printed.contains(u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s)) << page.toStdString();
    }

    // Without its template the print says so, and the list goes on.
    const QString templateName = duplicate ? u"adv-3.fr3"_s : u"adv-2.fr3"_s;
    ASSERT_TRUE(QFile::remove(QDir(this->base.reportPath()).filePath(templateName)));
    this->answer({box::accept});
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_TRUE(this->ui.boxes().lastText().startsWith(u"Не найден шаблон отчета\r"_s));
    EXPECT_TRUE(this->ui.boxes().lastText().endsWith(templateName)) << this->ui.boxes().lastText().toStdString();
    EXPECT_EQ(this->shown.size(), 1);
    this->find(list, u"АНДРЕЕВ"_s);
    EXPECT_EQ(this->listed(list), QStringList{u"14"_s});
    list->leave();
}

// The search box of each order takes only the characters of its keys, and the applications
// follow the person the search reaches.
using Adv2ListTest = Adv23ListTest<Adv2Kind>;

TEST_F(Adv2ListTest, SearchesWithinTheKeysOfEachOrder)
{
    auto* list = open();
    EXPECT_EQ(testing::clippedIndicators(list->RzRadioGroup1->button(0)->parentWidget()), QStringList{});
    const SearchCase cases[] = {
        {PersonListControls::ByTabnum, u"12a3"_s, u"123"_s, u"ИВАНОВ"_s, u"Поиск по табельному:"_s},
        {PersonListControls::ByTabnum, u"8"_s, u"8"_s, u"АНДРЕЕВ"_s, u"Поиск по табельному:"_s},
        {PersonListControls::ByTabnum, u"1234567890"_s, u"123456789"_s, u"ИВАНОВ"_s, u"Поиск по табельному:"_s},
        {PersonListControls::BySnils, u"1a2b3-4 5"_s, u"123-4 5"_s, u"ИВАНОВ"_s, u"Поиск по страховому:"_s},
        {PersonListControls::ByName, u"ИВЧ"_s, u"ИВЧ"_s, u"ИВЧЕНКО"_s, u"Поиск по фамилии:"_s},
    };
    for (const SearchCase& c : cases) {
        search(list, *list->Dbf_spis, c);
        const bool ivanov = c.found == u"ИВАНОВ"_s;
        EXPECT_EQ(listed(list).size(), ivanov ? 3 : c.found == u"АНДРЕЕВ"_s ? 1 : 0) << c.typed.toStdString();
        list->RzRadioGroup1->button(PersonListControls::ByName)->click();
    }
    list->leave();
}

} // namespace
} // namespace vorn::test::adv23_list_test
