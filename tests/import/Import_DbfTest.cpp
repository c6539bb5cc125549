#include "import/Import_Dbf.h"

#include "foundation/boxes/Boxes.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/dbf/DbfTable.h"
#include "platform/report/Report.h"
#include "platform/text/Codepage.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/import/DbfSourceFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <sys/file.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::import_dbf_test {
namespace {

using testing::UiHarness;

const QString kDone = u"Импорт окончен."_s;
const QString kCannotOpen = u"Невозможно открыть\rуказанную базу данных.\rИмпорт невозможен!"_s;
const QString kPersonsTitle = u"Выберите DBF-файл с анкетными данными"_s;
const QString kEarningsTitle = u"Выберите DBF-файл с зарплатой"_s;
const QString kDosLine = u"|Информация. Кодировка файла: DOS (866)."_s;

// The source fields of the person files: surname, first name, patronymic, insurance number, sex.
const QList<DbfField> kPersonFields = {{u"FAM"_s, 'C', 20, 0, 0},
                                       {u"IM"_s, 'C', 20, 0, 0},
                                       {u"OTCH"_s, 'C', 20, 0, 0},
                                       {u"SNILS"_s, 'C', 14, 0, 0},
                                       {u"POL"_s, 'C', 10, 0, 0}};
const QStringList kPersonFieldNames = {u"FAM"_s, u"IM"_s, u"OTCH"_s, u"SNILS"_s, u"POL"_s};

// A page of the window with a file of its own: its index, folder button and mapping lists.
struct SourcePage {
    int index;
    QString button;
    QList<QComboBox*> TfImport_Dbf::* lists;
};
const SourcePage kPersonsPage{0, u"RzButtonEdit2Button"_s, &TfImport_Dbf::PersonLists};
const SourcePage kSzv4Page{1, u"RzButtonEdit1Button"_s, &TfImport_Dbf::Szv4Lists};
const SourcePage kSzv6Page{2, u"RzButtonEdit3Button"_s, &TfImport_Dbf::Szv6Lists};

QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Overwrites four bytes of the file at `offset` with a little-endian number.
void patch(const QString& path, qint64 offset, quint32 value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    const char bytes[] = {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF), char(value >> 24)};
    file.write(bytes, 4);
}

// Replaces the file by a dBase header without a field, which dBase does not allow.
void dropFields(const QString& path)
{
    QByteArray bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[8] = 33; // the header: the fixed part and the terminator
    bytes[10] = 1; // a record: the deletion flag alone
    bytes[29] = 0x26;
    bytes += char(0x0D);
    bytes += char(0x1A);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Replaces the file by a text, as a list saved under the name of a table.
void writeText(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(encode(u"Фамилия;Имя;Отчество\r\nЖуков;Петр;Сергеевич\r\n"_s, Codepage::Cp1251));
}

// The ways a chosen source goes bad: a header counting more records than the file holds, a
// header length beyond the file, no field at all, no table at all, the file gone.
struct Damage {
    const char* name;
    std::function<void(const QString&)> apply;
};
const Damage kDamages[] = {
    {"records beyond the file", [](const QString& path) { patch(path, 4, 50'000); }},
    {"header beyond the file", [](const QString& path) { patch(path, 8, 0x7000); }},
    {"no field", dropFields},
    {"a text", writeText},
    {"file gone", [](const QString& path) { QFile::remove(path); }},
};

// ЕГОРОВ ИВАН ИВАНОВИЧ, person 7, with his questionnaire, the counter of persons at 7; the
// periods and categories the lists are filled from; the window open.
class Import_DbfTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{7, u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"inn"_s}, {{7, u"МУЖСКОЙ"_s, u"526000000001"_s}});
        refill(u"num.dbf"_s, {u"num"_s}, {{7}});
        // Out of the order of the tag: the lists follow the tag (year, then period).
        refill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
               {{1, 2011, 4, 4},
                {2, 2003, 0, 3},
                {3, 2010, 2, 4},
                {4, 2002, 0, 3},
                {5, 2011, 1, 4},
                {6, 2002, 1, 3},
                {7, 2011, 3, 4},
                {8, 2010, 1, 4},
                {9, 2011, 2, 4},
                {10, 2012, 1, 5}});
        refill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
               {{1, u"СХ"_s, 3, 0},
                {2, u"НР"_s, 3, 0},
                {3, u"ДП"_s, 3, 1},
                {4, u"ПНЭД"_s, 5, 0},
                {5, u"ДПЭ"_s, 5, 1},
                {6, u"ОЗОР"_s, 5, 0},
                {7, u"ИНД"_s, 4, 0}});
        QDir().mkpath(sources());
        window = ui.open<TfImport_Dbf>();
    }

    void TearDown() override
    {
        if (TfImport_Dbf* open = openWindow<TfImport_Dbf>())
            open->leave();
        UiHarness::settle();
    }

    // The table of the base holding only the rows given.
    void refill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows) const
    {
        {
            DbfTable t;
            t.open(base.databasePath(), table, DbfTable::Access::Exclusive);
            t.zap();
        }
        base.fill(table, fields, rows);
    }

    QString sources() const { return QDir(ui.programDir()).filePath(u"SRC"_s); }

    QString personFile(const QString& name, const QList<QVariantList>& rows, quint8 driver = 0x26) const
    {
        return writeDbfSource(sources(), name, kPersonFields, rows, driver);
    }

    void showPage(int index) const { window->RzPageControl1->setCurrentIndex(index); }

    // Chooses the file by the page's folder button ("" cancels), answering `boxes` boxes.
    void choose(const SourcePage& page, const QString& path, int boxes = 0)
    {
        showPage(page.index);
        ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            ui.boxes().push(box::accept);
        ui.dialogs().push(path);
        UiHarness::click(window, page.button);
    }

    // The items of every mapping list of the page, each list once when they all agree.
    QStringList itemsOn(const SourcePage& page) const
    {
        const QList<QComboBox*>& lists = window->*page.lists;
        const QStringList first = itemsOf(lists.value(0));
        for (const QComboBox* list : lists) {
            EXPECT_EQ(itemsOf(list), first) << list->objectName().toStdString();
        }
        return first;
    }

    // The surname, first name and patronymic mapped, and the change date given.
    void mapNames(const QString& date = u"15.04.2011"_s)
    {
        showPage(0);
        UiHarness::setText(window, u"DBDateTimeEditEh2"_s, date);
        UiHarness::setText(window, u"RzComboBox16"_s, u"FAM"_s);
        UiHarness::setText(window, u"RzComboBox15"_s, u"IM"_s);
        UiHarness::setText(window, u"RzComboBox17"_s, u"OTCH"_s);
    }

    // Clicks "Загрузить" of the persons page, answering `boxes` boxes.
    void load(int boxes = 1)
    {
        showPage(0);
        ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn4"_s);
    }

    // The list's persons in physical order, each "num family name father".
    QStringList persons() const
    {
        QList<QStringList> columns;
        for (const QString& field : {u"num"_s, u"family"_s, u"name"_s, u"father"_s})
            columns << base.column(u"spisok.dbf"_s, field);
        QStringList described;
        for (qsizetype i = 0; i < columns[0].size(); ++i)
            described << QStringList({columns[0][i], columns[1][i], columns[2][i], columns[3][i]}).join(u' ');
        return described;
    }

    // No run under way: the notice hidden, the pages and "Выход" enabled.
    bool idle() const
    {
        return !window->RzPanel2->isVisible() && window->RzPageControl1->isEnabled() && window->RzBitBtn1->isEnabled();
    }

    QStringList gridRow(int row) const
    {
        const QAbstractItemModel* model = UiHarness::control<QTableView>(window, u"RzStringGrid1"_s)->model();
        return {model->index(row, 0).data().toString(), model->index(row, 1).data().toString()};
    }

    TfImport_Dbf* window = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Choosing the files.

TEST_F(Import_DbfTest, ChoosingAFileRefillsOnlyItsOwnPagesLists)
{
    const QString persons = personFile(u"persons.dbf"_s, {});
    const QString earnings =
        writeDbfSource(sources(), u"zarp.dbf"_s, {{u"SNILS"_s, 'C', 14, 0, 0}, {u"SUMMA"_s, 'N', 12, 2, 0}}, {});

    choose(kPersonsPage, persons);
    EXPECT_EQ(window->RzButtonEdit2->text(), persons);
    EXPECT_EQ(window->PersonLists.size(), 43);
    EXPECT_EQ(itemsOn(kPersonsPage), kPersonFieldNames);
    EXPECT_EQ(window->RzComboBox1->currentText(), u"Перезаписывать данные"_s);
    for (const QComboBox* list : window->PersonLists)
        EXPECT_EQ(list->currentText(), QString()) << "nothing mapped yet";
    EXPECT_EQ(itemsOn(kSzv4Page), QStringList());
    EXPECT_EQ(itemsOn(kSzv6Page), QStringList());
    UiHarness::setText(window, u"RzComboBox16"_s, u"FAM"_s);

    choose(kSzv4Page, earnings);
    EXPECT_EQ(window->RzButtonEdit1->text(), earnings);
    EXPECT_EQ(itemsOn(kSzv4Page), QStringList({u"SNILS"_s, u"SUMMA"_s}));
    EXPECT_EQ(itemsOn(kPersonsPage), kPersonFieldNames) << "the persons' lists keep their items";
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox16"_s), u"FAM"_s);
    UiHarness::setText(window, u"RzComboBox8"_s, u"SUMMA"_s);

    choose(kSzv6Page, earnings);
    EXPECT_EQ(window->RzButtonEdit3->text(), earnings);
    EXPECT_EQ(itemsOn(kSzv6Page), QStringList({u"SNILS"_s, u"SUMMA"_s}));
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox8"_s), u"SUMMA"_s);

    choose(kPersonsPage, QString());
    EXPECT_EQ(window->RzButtonEdit2->text(), persons) << "a cancelled dialog changes nothing";
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox16"_s), u"FAM"_s);

    choose(kPersonsPage, persons);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox16"_s), QString()) << "choosing anew empties the mapping";
    EXPECT_EQ(itemsOn(kPersonsPage), kPersonFieldNames);

    EXPECT_EQ(ui.dialogs().titles(),
              QStringList({kPersonsTitle, kEarningsTitle, kEarningsTitle, kPersonsTitle, kPersonsTitle}));
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
}

// A file without fields, or one that does not open otherwise, is told with its error and
// leaves the page's lists empty: dBase has no table without fields.
TEST_F(Import_DbfTest, ADamagedFileIsToldAndLeavesTheListsEmpty)
{
    const QString good = personFile(u"persons.dbf"_s, {{u"А"_s, u"Б"_s, u"В"_s, QString(), QString()}});
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        choose(kPersonsPage, good);
        ASSERT_EQ(itemsOn(kPersonsPage), kPersonFieldNames);
        const QString bad = personFile(u"bad.dbf"_s, {{u"А"_s, u"Б"_s, u"В"_s, QString(), QString()}});
        damage.apply(bad);
        choose(kPersonsPage, bad, 1);
        EXPECT_EQ(window->RzButtonEdit2->text(), bad);
        EXPECT_EQ(ui.boxes().shown().size(), 1);
        EXPECT_FALSE(ui.boxes().lastText().isEmpty()) << "the file's error is told";
        EXPECT_EQ(itemsOn(kPersonsPage), QStringList());
        EXPECT_TRUE(idle());
    }
}

// A text saved under the name of a table is told to be no table, not a format of dBase.
TEST_F(Import_DbfTest, ATextNamedAsATableIsToldItIsNoTable)
{
    const QString text = personFile(u"list.dbf"_s, {});
    writeText(text);
    choose(kPersonsPage, text, 1);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Таблица "_s + text + u":\rфайл не является таблицей dBase"_s}));
    EXPECT_EQ(itemsOn(kPersonsPage), QStringList());
}

// ---------------------------------------------------------------------------------------------
// The code page of the file.

// Sets the language driver byte of a written file, as another program leaves it.
void setDriver(const QString& path, quint8 driver)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(29);
    file.write(reinterpret_cast<const char*>(&driver), 1);
}

// The list shows the page the driver byte names or, where the file has none, the page its
// letters are in; the load reads the names in it and the log says which.
TEST_F(Import_DbfTest, TheCodePageIsTakenFromTheFileAndTheLoadReadsTheNamesInIt)
{
    struct Case {
        const char* name;
        quint8 written; // the page the names are written in
        quint8 driver;  // the byte the file is left with
        QString shown;
    };
    const Case cases[] = {
        {"DOS named", 0x26, 0x26, u"DOS (866)"_s},
        {"Windows named", 0xC9, 0xC9, u"Windows (1251)"_s},
        {"DOS unnamed", 0x26, 0, u"DOS (866)"_s},
        {"Windows unnamed", 0xC9, 0, u"Windows (1251)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = personFile(u"persons.dbf"_s,
                                        {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()},
                                         {u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, QString(), QString()}},
                                        c.written);
        setDriver(file, c.driver);
        choose(kPersonsPage, file);
        EXPECT_EQ(window->RzComboBoxCodePage2->currentText(), c.shown);
        mapNames();
        load();
        EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
        EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
        EXPECT_EQ(window->Log.lines().value(0), u"|Информация. Кодировка файла: "_s + c.shown + u'.');
    }
    EXPECT_EQ(itemsOf(window->RzComboBoxCodePage1), QStringList({u"DOS (866)"_s, u"Windows (1251)"_s}));
}

// A DOS file whose byte names Windows-1251 loads right once the user chooses DOS.
TEST_F(Import_DbfTest, TheLoadReadsTheFileInTheCodePageChosen)
{
    const QString file =
        personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}}, 0x26);
    setDriver(file, 0xC9);
    // The byte names Windows-1251 and the letters are DOS ones: the user is warned.
    ui.boxes().push(box::accept);
    choose(kPersonsPage, file);
    EXPECT_EQ(ui.boxes().lastText(), u"Буквы файла похожи на кодировку DOS (866),\rа в заголовке файла указана "
                                     u"Windows (1251).\rПроверьте \"Кодировка файла:\"."_s);
    EXPECT_EQ(window->RzComboBoxCodePage2->currentText(), u"Windows (1251)"_s);
    mapNames();
    UiHarness::setText(window, u"RzComboBoxCodePage2"_s, u"DOS (866)"_s);
    load();
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
    EXPECT_EQ(window->Log.lines(), QStringList({kDosLine, u"1|Сообщение. Данные добавлены для ЖУКОВ ПЕТР СЕРГЕЕВИЧ."_s}));
}

// ---------------------------------------------------------------------------------------------
// The years, periods and categories.

TEST_F(Import_DbfTest, TheYearListsComeFromTheSettlementPeriods)
{
    EXPECT_EQ(itemsOf(window->Combo_ras_per), QStringList({u"2002"_s, u"2002"_s, u"2003"_s})) << "once a row";
    EXPECT_EQ(itemsOf(window->Combo_ras_per2), QStringList({u"2010"_s, u"2011"_s})) << "once a year";
    EXPECT_EQ(window->Combo_ras_per2->currentIndex(), -1);
    EXPECT_EQ(itemsOf(window->Combo_period), QStringList()) << "no year, no periods";

    showPage(2);
    UiHarness::setText(window, u"Combo_ras_per2"_s, u"2011"_s);
    EXPECT_EQ(itemsOf(window->Combo_period), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    UiHarness::setText(window, u"Combo_period"_s, u"3"_s);
    UiHarness::setText(window, u"Combo_ras_per2"_s, u"2010"_s);
    EXPECT_EQ(itemsOf(window->Combo_period), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(window->Combo_period->currentIndex(), -1) << "another year clears the period";
    EXPECT_EQ(window->Combo_period->currentText(), QString());
}

TEST_F(Import_DbfTest, AdditionalTariffsAreNeverOfferedAsCategories)
{
    EXPECT_EQ(itemsOf(window->Combo_kat_pl), QStringList({u"НР"_s, u"СХ"_s}));
    EXPECT_EQ(itemsOf(window->Combo_kat_pl2), QStringList({u"ОЗОР"_s, u"ПНЭД"_s}));
}

// ---------------------------------------------------------------------------------------------
// The checks of the persons' load.

// Each check in its order, filled in one after the other: its message, the persons' page in
// front and its control focused, nothing written or started. "Способ загрузки должен быть указан." cannot
// be reached: the way of loading always holds one of its two items.
TEST_F(Import_DbfTest, TheChecksAskInTheirOrderAndFocusTheirControl)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}});
    struct Case {
        std::function<void()> fill;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {[] {}, u"Необходимо выбрать\rDBF-файл для загрузки."_s, u"RzButtonEdit2"_s},
        {[&] { choose(kPersonsPage, file); }, u"Дата изменения должна быть указана."_s, u"DBDateTimeEditEh2"_s},
        {[&] { UiHarness::setText(window, u"DBDateTimeEditEh2"_s, u"15.04.2011"_s); },
         u"Поле Фамилия\rдолжно быть указано"_s, u"RzComboBox16"_s},
        {[&] { UiHarness::setText(window, u"RzComboBox16"_s, u"FAM"_s); }, u"Поле Имя\rдолжно быть указано"_s,
         u"RzComboBox15"_s},
        {[&] { UiHarness::setText(window, u"RzComboBox15"_s, u"IM"_s); }, u"Поле Отчество\rдолжно быть указано"_s,
         u"RzComboBox17"_s},
    };
    EXPECT_EQ(itemsOf(window->RzComboBox1), QStringList({u"Перезаписывать данные"_s, u"Не загружать данные"_s}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        showPage(0);
        c.fill();
        EXPECT_FALSE(window->RzComboBox1->currentText().isEmpty());
        load();
        EXPECT_EQ(ui.boxes().texts(), QStringList({c.message}));
        EXPECT_EQ(window->RzPageControl1->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.focus));
        EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s}));
        EXPECT_EQ(window->Log.rowCount(), 2);
    }
    UiHarness::setText(window, u"RzComboBox17"_s, u"OTCH"_s);
    load();
    EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
}

// ---------------------------------------------------------------------------------------------
// The persons' load.

// ЕГОРОВ found by his insurance number written as bare digits and rewritten, ЖУКОВ added; the
// log in front with its first line in the third row, the window idle again. Loaded again, the
// rows change nothing and the new log says nothing of them.
TEST_F(Import_DbfTest, ALoadWritesThePersonsAndShowsTheLog)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"егоров"_s, u"иван"_s, u"иванович"_s, u"11223344595"_s, u"ж"_s},
                                                       {u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), u"м"_s}},
                                    0xC9);
    choose(kPersonsPage, file);
    mapNames();
    UiHarness::setText(window, u"RzComboBox2"_s, u"SNILS"_s);
    UiHarness::setText(window, u"RzComboBox18"_s, u"POL"_s);
    load();

    EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
    EXPECT_TRUE(idle());
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 3) << "the log in front";
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"pol"_s), QStringList({u"ЖЕНСКИЙ"_s, u"МУЖСКОЙ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"inn"_s), QStringList({u"526000000001"_s, QString()}))
        << "an unmapped field kept";
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_zapol"_s).value(1), QDate(2011, 4, 15).toString(Qt::ISODate));
    EXPECT_EQ(gridRow(0), QStringList({u"№ в файле"_s, u"Сообщение"_s}));
    EXPECT_EQ(gridRow(1), QStringList({QString(), QString()}));
    const QStringList codePage{QString(), u"Информация. Кодировка файла: Windows (1251)."_s};
    EXPECT_EQ(gridRow(2), codePage);
    EXPECT_EQ(gridRow(3), QStringList({u"1"_s, u"Сообщение. Данные заменены для ЕГОРОВ ИВАН ИВАНОВИЧ."_s}));
    EXPECT_EQ(gridRow(4), QStringList({u"2"_s, u"Сообщение. Данные добавлены для ЖУКОВ ПЕТР СЕРГЕЕВИЧ."_s}));
    EXPECT_EQ(window->Log.rowCount(), 5);

    const QStringList questionnaires = base.column(u"anket.dbf"_s, u"d_zapol"_s);
    load();
    EXPECT_EQ(window->Log.rowCount(), 3) << "each load starts the log anew";
    EXPECT_EQ(gridRow(2), codePage);
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_zapol"_s), questionnaires);
}

// Numbers that name nobody or somebody else: ЕГОРОВ's row without a number keeps his number
// (loaded again, it changes nothing and says nothing); ЖУКОВ's eleven zeros add him without a
// number, told; СМИРНОВ under ЕГОРОВ's number is refused and named, ЕГОРОВ left as he was.
TEST_F(Import_DbfTest, ARowsNumberNeverTakesOrGarblesAStoredOne)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Егоров"_s, u"Иван"_s, u"Иванович"_s, QString(), u"м"_s},
                                                       {u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, u"000-000-000 00"_s, u"м"_s},
                                                       {u"Смирнов"_s, u"Олег"_s, u"Петрович"_s, u"112-233-445 95"_s, u"м"_s}});
    choose(kPersonsPage, file);
    mapNames();
    UiHarness::setText(window, u"RzComboBox2"_s, u"SNILS"_s);
    UiHarness::setText(window, u"RzComboBox18"_s, u"POL"_s);
    const QString zeros = u"2|Предупреждение. Страховой номер 000-000-000 00 у ЖУКОВ ПЕТР СЕРГЕЕВИЧ: номера нет, "
                          u"документ загружен без номера."_s;
    const QString refused = u"3|Ошибка. Страховой номер 112-233-445 95 в документе у СМИРНОВ ОЛЕГ ПЕТРОВИЧ, в базе у "
                            u"ЕГОРОВ ИВАН ИВАНОВИЧ: документ не загружен."_s;
    const auto told = [this] {
        QStringList lines;
        for (int row = 3; row < window->Log.rowCount(); ++row)
            lines << gridRow(row).join(u'|');
        return lines;
    };
    load();
    EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
    EXPECT_EQ(told(), QStringList({u"1|Сообщение. Данные заменены для ЕГОРОВ ИВАН ИВАНОВИЧ."_s, zeros,
                                   u"2|Сообщение. Данные добавлены для ЖУКОВ ПЕТР СЕРГЕЕВИЧ."_s, refused}));
    load();
    EXPECT_EQ(told(), QStringList({zeros, refused}));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"112-233-445 95"_s, QString()}));
}

// After a file was chosen on an earnings page, the persons' load still reads its own.
TEST_F(Import_DbfTest, EachLoadReadsItsOwnPagesFile)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}});
    const QString other = personFile(u"other.dbf"_s, {{u"Сидоров"_s, u"Олег"_s, u"Ильич"_s, QString(), QString()}});
    choose(kPersonsPage, file);
    mapNames();
    choose(kSzv4Page, other);
    choose(kSzv6Page, other);
    load();
    EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s}));
}

// A source damaged or gone after it was chosen is refused before anything is written.
TEST_F(Import_DbfTest, ASourceThatNoLongerOpensIsRefusedAtTheLoad)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const QString file =
            personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}});
        choose(kPersonsPage, file);
        mapNames();
        damage.apply(file);
        load();
        EXPECT_EQ(ui.boxes().texts(), QStringList({kCannotOpen}));
        EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s}));
        EXPECT_EQ(base.column(u"num.dbf"_s, u"num"_s), QStringList({u"7"_s}));
        EXPECT_EQ(window->Log.rowCount(), 2);
        EXPECT_EQ(window->RzPageControl1->currentIndex(), 0);
        EXPECT_TRUE(idle());
    }
}

// A found person without questionnaire (a load stopped between its two rows) is given one,
// told in the log, and the load goes on to its end.
TEST_F(Import_DbfTest, AFoundPersonWithoutQuestionnaireIsGivenOneAndTheLoadGoesOn)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s}, {{5, u"ПЕТРОВ"_s, u"ИЛЬЯ"_s, u"ИЛЬИЧ"_s}});
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()},
                                                       {u"Петров"_s, u"Илья"_s, u"Ильич"_s, QString(), QString()},
                                                       {u"Сидоров"_s, u"Олег"_s, u"Ильич"_s, QString(), QString()}});
    choose(kPersonsPage, file);
    mapNames();
    load();
    EXPECT_EQ(ui.boxes().texts(), QStringList{kDone});
    EXPECT_TRUE(idle());
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"5 ПЕТРОВ ИЛЬЯ ИЛЬИЧ"_s, u"8 ЖУКОВ ПЕТР СЕРГЕЕВИЧ"_s,
                                      u"9 СИДОРОВ ОЛЕГ ИЛЬИЧ"_s}));
    EXPECT_TRUE(base.column(u"anket.dbf"_s, u"num"_s).contains(u"5"_s));
    EXPECT_EQ(window->Log.lines(),
              QStringList({kDosLine, u"1|Сообщение. Данные добавлены для ЖУКОВ ПЕТР СЕРГЕЕВИЧ."_s,
                           u"2|Предупреждение. Не найдена анкета, создана новая для ПЕТРОВ ИЛЬЯ ИЛЬИЧ."_s,
                           u"2|Сообщение. Данные заменены для ПЕТРОВ ИЛЬЯ ИЛЬИЧ."_s,
                           u"3|Сообщение. Данные добавлены для СИДОРОВ ОЛЕГ ИЛЬИЧ."_s}));
}

// A table of the base that another program holds shut ends the load with its error; the
// window is idle again and nothing is written.
TEST_F(Import_DbfTest, AnErrorOfTheTablesEndsTheLoadWithTheWindowIdle)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}});
    choose(kPersonsPage, file);
    mapNames();
    QFile held(QDir(base.databasePath()).filePath(u"dolgn.dbf"_s));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    load();
    ::flock(held.handle(), LOCK_UN);
    ASSERT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"dolgn.dbf"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(idle());
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s}));
}

// The disk full at the load: the rows that were not written leave no line in the log, and the
// failure is told once, in its box.
TEST_F(Import_DbfTest, AFullDiskIsToldOnceAndLogsNoPersonNotWritten)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()},
                                                       {u"Сидоров"_s, u"Олег"_s, u"Ильич"_s, QString(), QString()}});
    choose(kPersonsPage, file);
    mapNames();
    setDbfStepHook([](DbfStep step, const QString&) { return step != DbfStep::Write; });
    load();
    setDbfStepHook({});
    ASSERT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_NE(ui.boxes().lastText(), kDone);
    EXPECT_TRUE(idle());
    EXPECT_EQ(window->Log.lines(), QStringList{kDosLine});
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ ИВАН ИВАНОВИЧ"_s}));
}

// ---------------------------------------------------------------------------------------------
// The printed log.

// "Печать результатов" with the program's template; the framed cells of the one preview, a
// row of the log a line, top to bottom.
class Import_DbfPrintTest : public Import_DbfTest {
protected:
    QList<QStringList> printLog()
    {
        const QString name = u"zagr_pfr.fr3"_s;
        QFile::remove(QDir(base.reportPath()).filePath(name));
        EXPECT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + name),
                                QDir(base.reportPath()).filePath(name)));
        PreparedDocument document;
        int shown = 0;
        setPreviewInterceptor([&](const Report& report) {
            ++shown;
            document = report.document();
        });
        showPage(3);
        ui.boxes().forgetShown();
        UiHarness::click(window, u"RzBitBtn3"_s);
        setPreviewInterceptor({});
        EXPECT_EQ(shown, 1) << ui.boxes().lastText().toStdString();
        QList<const PreparedItem*> cells;
        for (const PreparedPage& page : document.pages) {
            for (const PreparedItem& item : page.items) {
                if (item.kind == PreparedItem::Kind::Text && item.frameSides != 0)
                    cells << &item;
            }
        }
        std::stable_sort(cells.begin(), cells.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return std::pair(a->rect.top(), a->rect.left()) < std::pair(b->rect.top(), b->rect.left());
        });
        QList<QStringList> rows;
        for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
            rows << QStringList({cells[i]->text, cells[i + 1]->text});
        return rows;
    }
};

TEST_F(Import_DbfPrintTest, ThePrintedLogHoldsTheHeadingAndTheEmptyRow)
{
    const QString file = personFile(u"persons.dbf"_s, {{u"Жуков"_s, u"Петр"_s, u"Сергеевич"_s, QString(), QString()}});
    choose(kPersonsPage, file);
    mapNames();
    load();
    EXPECT_EQ(printLog(), QList<QStringList>({{u"№ в файле"_s, u"Сообщение"_s},
                                              {QString(), QString()},
                                              {QString(), u"Информация. Кодировка файла: DOS (866)."_s},
                                              {u"1"_s, u"Сообщение. Данные добавлены для ЖУКОВ ПЕТР СЕРГЕЕВИЧ."_s}}));
}

} // namespace
} // namespace vorn::test::import_dbf_test
