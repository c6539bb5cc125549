/*
 * Builds a window with three load pages and a log page, and starts the loads of persons and of the
 * two kinds of earnings. Choosing a file fills the mapping lists of its page with the field names;
 * the load button then checks the input, and runLoad() opens the file again in the chosen code
 * page and hands it to a loader with the mapping. The handlers find pages and earnings lists by
 * position, so the order in which they are placed is part of the contract. The years, periods and
 * categories come from tables of the program's database, read again when the form is shown.
 */
#include "import/Import_Dbf.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "import/DbfEarnings.h"
#include "import/DbfPersons.h"
#include "import/DbfSource.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The order matters: the loads test for index 1, "Не загружать данные", to leave existing data
// alone.
const QStringList kExistingItems = {u"Перезаписывать данные"_s, u"Не загружать данные"_s};
const QString kFilter = u"Файлы DBF *.dbf|*.dbf"_s;
const QString kEarningsTitle = u"Выберите DBF-файл с зарплатой"_s;
const QString kFinished = u"Импорт окончен."_s;
// The items of "Кодировка файла:", DOS first.
const QStringList kCodePageItems = {u"DOS (866)"_s, u"Windows (1251)"_s};

// Only item 0 means 866; any other index, also -1 for no selection, reads as 1251.
Codepage chosenCodepage(const QComboBox* list)
{
    return list->currentIndex() == 0 ? Codepage::Cp866 : Codepage::Cp1251;
}

// The reverse of chosenCodepage(); both must follow the order of kCodePageItems.
int codepageItem(Codepage page)
{
    return page == Codepage::Cp866 ? 0 : 1;
}

void showCodepage(QComboBox* list, Codepage page)
{
    list->setCurrentIndex(codepageItem(page));
}

// A labelled list of a settings column.
QComboBox* placeCaptionedList(QWidget* page, const QString& caption, const QString& name, int x, int y,
                              int captionWidth, int listWidth)
{
    // The caption's width also sets where the list starts: x 16 and a caption of 190 put the list
    // at 206.
    placeLabel(page, caption, {x, y, captionWidth, 22});
    return placeList(page, name, {x + captionWidth, y, listWidth, 22});
}

vorn::DateEdit* placeDate(QWidget* page, const QString& caption, const QString& name, int x, int y, int captionWidth)
{
    placeLabel(page, caption, {x, y, captionWidth, 22});
    auto* edit = new vorn::DateEdit(name, page);
    edit->setGeometry(x + captionWidth, y, 100, 22);
    return edit;
}

// The group "Соответствие полей базы данных" of an earnings page with its mapping lists.
QList<QComboBox*> placeMappingGroup(QWidget* page, const QList<std::pair<QString, QString>>& lists)
{
    auto* group = new QGroupBox(u"Соответствие полей базы данных"_s, page);
    // The height fits the nine lists of the SZV-4 page: the last starts at 24 + 8 * 28 = 248 and
    // ends at 270, within 290.
    group->setGeometry(400, 60, 368, 290);
    QList<QComboBox*> placed;
    int y = 24;
    for (const auto& [name, caption] : lists) {
        // The lists come back in the order given, and the callers later pick a field by its index
        // in that order.
        placed << placeCaptionedList(group, caption, name, 8, y, 160, 190);
        y += 28;
    }
    return placed;
}

QComboBox* placeChoice(QWidget* page, const QString& caption, const QString& name, int y, const QStringList& items)
{
    QComboBox* list = placeCaptionedList(page, caption, name, 16, y, 190, 180);
    setItems(list, items);
    // A choice starts on its first item, so the checks for an empty choice pass without the user
    // touching it.
    list->setCurrentIndex(0);
    return list;
}

} // namespace

TfImport_Dbf::TfImport_Dbf(QWidget* parent)
    : ImportWindow(parent, u"fImport_Dbf"_s, u"Импорт данных из DBF-файлов"_s)
{
    // The order of these four calls fixes the tab indexes: the load handlers take widget(0),
    // widget(1) and widget(2) as their own pages, and runLoad() brings up index 3, the log. A page
    // put in between means changing those numbers too.
    placePersonPage(addNamedPage(RzPageControl1, u"TabSheet1"_s, u"Анкеты АДВ-1"_s));
    placeSzv4Page(addNamedPage(RzPageControl1, u"TabSheet2"_s, u"Заработок для СЗВ-4"_s));
    placeSzv6Page(addNamedPage(RzPageControl1, u"TabSheet8"_s, u"Заработок для СЗВ-6"_s));
    LogPrint.place(addNamedPage(RzPageControl1, u"TabSheet3"_s, u"Журнал сообщений импорта"_s), this);
}

TfImport_Dbf::~TfImport_Dbf() = default;

TfImport_Dbf::FileBox TfImport_Dbf::placeFileBox(QWidget* page, int number, int y)
{
    // The number makes all three object names: 2 gives RzButtonEdit2, RzButtonEdit2Button and
    // RzComboBoxCodePage2.
    const QString name = u"RzButtonEdit%1"_s.arg(number);
    placeLabel(page, u"Выберите DBF-файл для загрузки:"_s, {16, y, 300, 18});
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    // The path can be changed only through the dialog, so that the mapping lists are refilled
    // along with it; a typed path would leave them with the fields of another file.
    edit->setReadOnly(true);
    edit->setGeometry(16, y + 20, 736, 24);
    Button* button = placeGlyphButton(page, name + u"Button"_s, u"..."_s, u"Выбрать файл"_s, {752, y + 20, 24, 24});
    QComboBox* codePage =
        placeCaptionedList(page, u"Кодировка файла:"_s, u"RzComboBoxCodePage%1"_s.arg(number), 480, y - 4, 120, 176);
    setItems(codePage, kCodePageItems);
    // Stands until a file is chosen; chooseSource() then shows the code page that the file gives.
    showCodepage(codePage, Codepage::Cp1251);
    return {edit, button, codePage};
}

void TfImport_Dbf::placePersonPage(QWidget* page)
{
    m_personFile = placeFileBox(page, 2, 8);
    RzButtonEdit2 = m_personFile.edit;
    RzButtonEdit2Button = m_personFile.button;
    RzComboBoxCodePage2 = m_personFile.codePage;
    connectHandler(RzButtonEdit2Button, &QPushButton::clicked, this, &TfImport_Dbf::RzButtonEdit2ButtonClick);

    RzComboBox1 = placeCaptionedList(page, u"При наличии сотрудника:"_s, u"RzComboBox1"_s, 16, 60, 170, 220);
    setItems(RzComboBox1, kExistingItems);
    RzComboBox1->setCurrentIndex(0);
    DBDateTimeEditEh2 = placeDate(page, u"Дата изменения АДВ-1:"_s, u"DBDateTimeEditEh2"_s, 430, 60, 170);

    RzPageControl2 = new QTabWidget(page);
    RzPageControl2->setObjectName(u"RzPageControl2"_s);
    RzPageControl2->setGeometry(16, 90, 752, 268);
    const std::pair<const char16_t*, const char16_t*> pages[] = {{u"TabSheet4", u"Анкетные данные"},
                                                                 {u"TabSheet5", u"Документы"},
                                                                 {u"TabSheet6", u"Адрес регистрации"},
                                                                 {u"TabSheet7", u"Адрес фактический"}};
    QList<QWidget*> inner;
    for (const auto& [name, caption] : pages)
        inner << addNamedPage(RzPageControl2, QString::fromUtf16(name), QString::fromUtf16(caption));
    // One counter for each inner page, because the columns of different pages may come mixed;
    // column.page indexes both lists and so must stay within the four pages above.
    QList<int> placedOnPage(inner.size(), 0);
    // Two columns of eight lists a page, in the order of the columns.
    for (const PersonColumn& column : personColumns()) {
        // The tenth list of a page has index 9: it goes to the second column, x 376, and to y 8 +
        // 1 * 28 = 36. A seventeenth would get x 376 and y 8 again, on top of the ninth.
        const int index = placedOnPage[column.page]++;
        const int x = index < 8 ? 8 : 376;
        const int y = 8 + (index % 8) * 28;
        // The object name set here serves as a key later: RzBitBtn4Click() finds the required
        // lists by it and passes it to the loader as the key of the mapping.
        PersonLists << placeCaptionedList(inner[column.page], column.caption.toString(), column.list.toString(), x, y,
                                          170, 180);
    }

    RzBitBtn4 = placeButton(page, u"RzBitBtn4"_s, u"Загрузить"_s, {16, 364, 160, 30});
    connectHandler(RzBitBtn4, &QPushButton::clicked, this, &TfImport_Dbf::RzBitBtn4Click);
}

void TfImport_Dbf::placeSzv4Page(QWidget* page)
{
    m_szv4File = placeFileBox(page, 1, 8);
    RzButtonEdit1 = m_szv4File.edit;
    RzButtonEdit1Button = m_szv4File.button;
    RzComboBoxCodePage1 = m_szv4File.codePage;
    connectHandler(RzButtonEdit1Button, &QPushButton::clicked, this, &TfImport_Dbf::RzButtonEdit1ButtonClick);

    Combo_ras_per = placeCaptionedList(page, u"Расчетный период:"_s, u"Combo_ras_per"_s, 16, 60, 190, 100);
    DBDateTimeEditEh1 = placeDate(page, u"Дата изменения СЗВ-4:"_s, u"DBDateTimeEditEh1"_s, 16, 90, 190);
    Combo_kat_pl = placeCaptionedList(page, u"Основная категория:"_s, u"Combo_kat_pl"_s, 16, 120, 190, 100);
    RzComboBox3 = placeChoice(page, u"При наличии СЗВ-4 за год:"_s, u"RzComboBox3"_s, 150, kExistingItems);
    RzComboBox4 = placeChoice(page, u"Добавлять стаж для СЗВ-4:"_s, u"RzComboBox4"_s, 180, {u"Да"_s, u"Нет"_s});
    // RzBitBtn2Click() reads these by index: 0 and 1 identify the person, 2 is the year, 3 the
    // sum, and 4 to 8 the sick leave, the holidays and the additional tariff. Inserting or moving
    // a line shifts the fields that the loader gets.
    Szv4Lists = placeMappingGroup(page, {{u"RzComboBox5"_s, u"Страховой номер:"_s},
                                         {u"RzComboBox6"_s, u"Табельный номер:"_s},
                                         {u"RzComboBox7"_s, u"Год:"_s},
                                         {u"RzComboBox8"_s, u"Сумма:"_s},
                                         {u"RzComboBox9"_s, u"Больничный месяцы:"_s},
                                         {u"RzComboBox10"_s, u"Больничный дни:"_s},
                                         {u"RzComboBox11"_s, u"Отпуск месяцы:"_s},
                                         {u"RzComboBox12"_s, u"Отпуск дни:"_s},
                                         {u"RzComboBox13"_s, u"Доп.тариф:"_s}});
    RzBitBtn2 = placeButton(page, u"RzBitBtn2"_s, u"Загрузить"_s, {16, 364, 160, 30});
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfImport_Dbf::RzBitBtn2Click);
}

void TfImport_Dbf::placeSzv6Page(QWidget* page)
{
    m_szv6File = placeFileBox(page, 3, 8);
    RzButtonEdit3 = m_szv6File.edit;
    RzButtonEdit3Button = m_szv6File.button;
    RzComboBoxCodePage3 = m_szv6File.codePage;
    connectHandler(RzButtonEdit3Button, &QPushButton::clicked, this, &TfImport_Dbf::RzButtonEdit3ButtonClick);

    Combo_ras_per2 = placeCaptionedList(page, u"Календарный год:"_s, u"Combo_ras_per2"_s, 16, 60, 190, 100);
    // The signal comes only from a choice by the user, not from filling the list in code, which is
    // why formShow() calls the handler itself.
    connectHandler(Combo_ras_per2, &QComboBox::activated, this, &TfImport_Dbf::Combo_ras_per2Change);
    Combo_period = placeCaptionedList(page, u"Отчетный период:"_s, u"Combo_period"_s, 16, 90, 190, 100);
    DBDateTimeEditEh3 = placeDate(page, u"Дата изменения СЗВ-6:"_s, u"DBDateTimeEditEh3"_s, 16, 120, 190);
    Combo_kat_pl2 = placeCaptionedList(page, u"Основная категория:"_s, u"Combo_kat_pl2"_s, 16, 150, 190, 100);
    RzComboBox58 = placeChoice(page, u"При наличии СЗВ-6 за год:"_s, u"RzComboBox58"_s, 180, kExistingItems);
    RzComboBox59 = placeChoice(page, u"Добавлять стаж для СЗВ-6:"_s, u"RzComboBox59"_s, 210, {u"Да"_s, u"Нет"_s});
    // The sum has index 2 here, not 3 as on the SZV-4 page, since there is no year column to map:
    // the year comes from Combo_ras_per2.
    Szv6Lists = placeMappingGroup(page, {{u"RzComboBox60"_s, u"Страховой номер:"_s},
                                         {u"RzComboBox61"_s, u"Табельный номер:"_s},
                                         {u"RzComboBox63"_s, u"Сумма:"_s}});
    RzBitBtn5 = placeButton(page, u"RzBitBtn5"_s, u"Загрузить"_s, {16, 364, 160, 30});
    connectHandler(RzBitBtn5, &QPushButton::clicked, this, &TfImport_Dbf::RzBitBtn5Click);
}

// Starts with an empty log and fresh lists from the database. The chosen files, their mappings and
// the dates are not touched here. The last call must follow fillYears(), because it reads the year
// that stands in Combo_ras_per2.
void TfImport_Dbf::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    RzPageControl2->setCurrentIndex(0);
    Log.restart();
    fillYears();
    fillCategories();
    Combo_ras_per2Change();
}

// Goes once through the periods in the order of the year index and sorts them by their group: 3
// feeds the SZV-4 page, 4 the SZV-6 page, and other groups are passed over.
void TfImport_Dbf::fillYears()
{
    QStringList settlementYears;
    QStringList formYears;
    DbfTable periods;
    periods.open(programContext().databasePath(), u"ras_per.dbf"_s);
    periods.setIndexName(u"year"_s);
    for (periods.first(); !periods.eof(); periods.next()) {
        const QString year = periods.value(u"year").toString();
        const qint64 group = periods.value(u"period").toLongLong();
        // Group 4 can have several rows for a year, one for each reporting period, so a year is
        // added only once: four rows of 2012 give one item. Combo_ras_per2Change() lists the
        // periods themselves.
        if (group == 3)
            settlementYears << year; // one a row
        else if (group == 4 && !formYears.contains(year))
            formYears << year;
    }
    setItems(Combo_ras_per, settlementYears);
    setItems(Combo_ras_per2, formYears);
}

void TfImport_Dbf::fillCategories()
{
    QStringList before2010;
    QStringList since2010;
    DbfTable categories;
    categories.open(programContext().databasePath(), u"kat_pl.dbf"_s);
    categories.setIndexName(u"kod_pfr"_s);
    for (categories.first(); !categories.eof(); categories.next()) {
        if (categories.value(u"doptarif").toLongLong() == 1)
            continue; // an additional tariff is never a main category
        // The page decides the group: categories of group 3 are offered for SZV-4 and those of
        // group 5 for SZV-6; a category of another group appears in neither list.
        const qint64 group = categories.value(u"period").toLongLong();
        if (group == 3)
            before2010 << categories.value(u"kod_kat").toString();
        else if (group == 5)
            since2010 << categories.value(u"kod_kat").toString();
    }
    setItems(Combo_kat_pl, before2010);
    setItems(Combo_kat_pl2, since2010);
}

// Refills the reporting periods with those of the chosen year. With no year the list is emptied,
// and the check of the period in RzBitBtn5Click() then stops a load.
void TfImport_Dbf::Combo_ras_per2Change()
{
    QStringList periods;
    const QString year = Combo_ras_per2->currentText();
    if (!year.isEmpty()) {
        DbfTable table;
        table.open(programContext().databasePath(), u"ras_per.dbf"_s);
        table.setIndexName(u"year"_s);
        for (table.first(); !table.eof(); table.next()) {
            // The same group 4 from which fillYears() takes the years, so a year offered there
            // finds at least one row here.
            if (table.value(u"period").toLongLong() == 4 && table.value(u"year").toString() == year)
                periods << table.value(u"kvartal").toString();
        }
    }
    setItems(Combo_period, periods);
}

void TfImport_Dbf::chooseSource(const FileBox& box, const QString& title, const QList<QComboBox*>& lists)
{
    const QString path = fileDialogs().openFile(this, title, QString(), kFilter);
    // A cancelled dialog leaves the earlier file and its mapping as they were.
    if (path.isEmpty())
        return;
    box.edit->setText(path);
    // Emptied before the file is opened: if it is refused, the new path stands with no fields to
    // map, and the mapping checks of the load stop there instead of using names from the earlier
    // file.
    for (QComboBox* list : lists)
        setItems(list, {});
    QStringList fields;
    try {
        // The source lives only inside the try block, so the file is let go once its field names
        // and code page are known; runLoad() opens it anew.
        DbfSource source(path);
        fields = source.fieldNames();
        showCodepage(box.codePage, source.codepage());
        // The list keeps the code page named by the file, even when the letters suggest the other
        // one. The user is only told, and the choice standing in the list when the load starts is
        // the one used.
        if (const std::optional<Codepage> letters = source.lettersOfAnotherPage())
            warn(u"Буквы файла похожи на кодировку "_s + kCodePageItems.at(codepageItem(*letters))
                 + u",\rа в заголовке файла указана "_s + kCodePageItems.at(codepageItem(source.codepage()))
                 + u".\rПроверьте \"Кодировка файла:\"."_s);
    } catch (const DbfError& error) {
        warn(QString::fromUtf8(error.what()));
        return;
    }
    // Reached only when the file could be read, so the lists never offer fields of a refused file.
    for (QComboBox* list : lists)
        setItems(list, fields);
}

void TfImport_Dbf::RzButtonEdit1ButtonClick()
{
    chooseSource(m_szv4File, kEarningsTitle, Szv4Lists);
}

void TfImport_Dbf::RzButtonEdit2ButtonClick()
{
    chooseSource(m_personFile, u"Выберите DBF-файл с анкетными данными"_s, PersonLists);
}

void TfImport_Dbf::RzButtonEdit3ButtonClick()
{
    chooseSource(m_szv6File, kEarningsTitle, Szv6Lists);
}

// The handlers chain these calls with || and &&, which stop at the first failure, so the user gets
// one message at a time. The order of a chain is therefore the order in which faults are told.
bool TfImport_Dbf::check(bool passes, const QString& message, QWidget* page, QWidget* focus)
{
    if (passes)
        return true;
    warn(message);
    // The page comes to the front before the focus is set, so that the focus lands on a control
    // the user can see.
    RzPageControl1->setCurrentWidget(page);
    focus->setFocus();
    return false;
}

void TfImport_Dbf::runLoad(const FileBox& box, const std::function<QStringList(DbfSource&)>& load)
{
    std::optional<DbfSource> source;
    try {
        // Opened before the window turns busy and before the log restarts: a file that cannot be
        // opened leaves the previous log in place.
        source.emplace(box.edit->text(), chosenCodepage(box.codePage));
    } catch (const DbfError&) {
        warn(u"Невозможно открыть\rуказанную базу данных.\rИмпорт невозможен!"_s);
        return;
    }
    QStringList messages;
    // An exception from the load passes through here uncaught: the window turns idle again, but
    // the messages below are not told.
    whileLoading([&] {
        Log.restart();
        // The log page is shown from code, which works although the page control is disabled
        // during the load.
        RzPageControl1->setCurrentIndex(3);
        // The first line of each run records the code page in use, with an empty number because it
        // belongs to no row of the file.
        Log.append(QString(), u"Информация. Кодировка файла: "_s + box.codePage->currentText() + u'.');
        messages = load(*source);
    });
    // The source is closed before the boxes, so it is not held open while the user reads them.
    source.reset();
    for (const QString& message : messages)
        warn(message);
}

void TfImport_Dbf::RzBitBtn4Click()
{
    QWidget* page = RzPageControl1->widget(0);
    // Looks the list up by object name in the whole window; a list that is not found counts as not
    // mapped.
    const auto mapped = [this](const QString& list) {
        const QComboBox* box = findChild<QComboBox*>(list);
        return box != nullptr && !box->currentText().isEmpty();
    };
    if (!check(!RzButtonEdit2->text().isEmpty(), u"Необходимо выбрать\rDBF-файл для загрузки."_s, page, RzButtonEdit2)
        || !dateGiven(DBDateTimeEditEh2, u"Дата изменения должна быть указана."_s)
        || !check(!RzComboBox1->currentText().isEmpty(), u"Способ загрузки должен быть указан."_s, page, RzComboBox1))
        return;
    // These names must be among those personColumns() gives, since the focus goes to the list
    // found by that name. They stand in the order in which the user is told: surname, first name,
    // patronymic.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"RzComboBox16", u"Поле Фамилия\rдолжно быть указано"},
        {u"RzComboBox15", u"Поле Имя\rдолжно быть указано"},
        {u"RzComboBox17", u"Поле Отчество\rдолжно быть указано"}};
    for (const auto& [list, message] : names) {
        const QString name = QString::fromUtf16(list);
        if (!check(mapped(name), QString::fromUtf16(message), page, findChild<QComboBox*>(name)))
            return;
    }

    runLoad(m_personFile, [this](DbfSource& source) {
        // The settings are read from the controls when the load starts; the pages are disabled by
        // then, so they cannot be edited under it.
        DbfPersonRun run{source, {}, RzComboBox1->currentIndex() == 1, DBDateTimeEditEh2->date(),
                         programContext().databasePath(), Log};
        // Only mapped columns go into the mapping, so a missing key means that the user left that
        // list empty.
        for (QComboBox* list : PersonLists) {
            if (!list->currentText().isEmpty())
                run.mapping.insert(list->objectName(), list->currentText());
        }
        DbfPersonLoader(run).run();
        return QStringList{kFinished};
    });
}

QString TfImport_Dbf::mappedField(const QComboBox* list)
{
    return list->currentText();
}

bool TfImport_Dbf::checkEarnings(QWidget* page, QComboBox* category, QComboBox* existing, QComboBox* service,
                                 QComboBox* snils, QComboBox* tabnum, QComboBox* sum)
{
    // One of the two person fields is enough: a mapped personnel number passes with the insurance
    // number left empty, and with both empty the focus goes to the insurance number. A null sum
    // skips the last check; the SZV-4 page passes null because it asks for the year field first
    // and checks the sum itself.
    return check(!category->currentText().isEmpty(), u"Основная категория должна быть указана."_s, page, category)
           && check(!existing->currentText().isEmpty(), u"Способ загрузки должен быть указан."_s, page, existing)
           && check(!service->currentText().isEmpty(), u"Добавление стажа должно быть указано."_s, page, service)
           && check(!mappedField(snils).isEmpty() || !mappedField(tabnum).isEmpty(),
                    u"Поле Страховой номер\rили Табельный номер\rдолжно быть указано"_s, page, snils)
           && (sum == nullptr || check(!mappedField(sum).isEmpty(), u"Поле Сумма должно быть указано."_s, page, sum));
}

void TfImport_Dbf::RzBitBtn5Click()
{
    QWidget* page = RzPageControl1->widget(2);
    // The file, the year, the period and the date come before the common checks, following the
    // page from the top; any failure returns before the file is opened.
    if (!check(!RzButtonEdit3->text().isEmpty(), u"Необходимо выбрать\rDBF-файл для загрузки."_s, page, RzButtonEdit3)
        || !check(!Combo_ras_per2->currentText().isEmpty(), u"Календарный год должен быть указан."_s, page,
                  Combo_ras_per2)
        || !check(!Combo_period->currentText().isEmpty(), u"Отчетный период должен быть указан."_s, page, Combo_period)
        || !dateGiven(DBDateTimeEditEh3, u"Дата изменения должна быть указана."_s)
        || !checkEarnings(page, Combo_kat_pl2, RzComboBox58, RzComboBox59, Szv6Lists[0], Szv6Lists[1], Szv6Lists[2]))
        return;
    runLoad(m_szv6File, [this](DbfSource& source) {
        // The values fill the fields of EarningsRun by position, so their order must follow its
        // declaration. Two strings swapped by mistake would still compile.
        const EarningsRun run{source,
                              mappedField(Szv6Lists[0]),
                              mappedField(Szv6Lists[1]),
                              mappedField(Szv6Lists[2]),
                              Combo_ras_per2->currentText().toInt(),
                              Combo_kat_pl2->currentText(),
                              DBDateTimeEditEh3->date(),
                              RzComboBox58->currentIndex() == 1,
                              RzComboBox59->currentText() == u"Да",
                              programContext().databasePath(),
                              Log};
        // The reporting period goes beside the run, as a number made from the item's text, because
        // the SZV-4 loader has no use for it.
        Szv6EarningsLoader(run, Combo_period->currentText().toInt()).run();
        return QStringList{kFinished};
    });
}

void TfImport_Dbf::RzBitBtn2Click()
{
    QWidget* page = RzPageControl1->widget(1);
    // An empty period gives 0 here, which does no harm: the check of the period below fails before
    // the year is compared with the date.
    const int year = Combo_ras_per->currentText().toInt();
    const QDate changed = DBDateTimeEditEh1->date();
    // The date of change may not precede the end of the reported year: for 2009, 31.12.2009 passes
    // and 30.12.2009 is refused. This check comes after the one of the period because it needs a
    // real year.
    if (!check(!RzButtonEdit1->text().isEmpty(), u"Необходимо выбрать\rDBF-файл для загрузки."_s, page, RzButtonEdit1)
        || !check(!Combo_ras_per->currentText().isEmpty(), u"Расчетный период должен быть указан."_s, page,
                  Combo_ras_per)
        || !dateGiven(DBDateTimeEditEh1, u"Дата изменения должна быть указана."_s)
        || !check(changed.isValid() && changed >= QDate(year, 12, 31),
                  u"Дата изменения должна быть\rне меньше 31.12.года отчета."_s, page, DBDateTimeEditEh1)
        || !checkEarnings(page, Combo_kat_pl, RzComboBox3, RzComboBox4, Szv4Lists[0], Szv4Lists[1], nullptr)
        || !check(!mappedField(Szv4Lists[2]).isEmpty(), u"Поле Год должно быть указано."_s, page, Szv4Lists[2])
        || !check(!mappedField(Szv4Lists[3]).isEmpty(), u"Поле Сумма должно быть указано."_s, page, Szv4Lists[3]))
        return;
    runLoad(m_szv4File, [this, year](DbfSource& source) {
        // The sum is list 3 here; list 2, the year field of the file, goes into the columns below,
        // while the year passed in the run is the one chosen on the page.
        const EarningsRun run{source,
                              mappedField(Szv4Lists[0]),
                              mappedField(Szv4Lists[1]),
                              mappedField(Szv4Lists[3]),
                              year,
                              Combo_kat_pl->currentText(),
                              DBDateTimeEditEh1->date(),
                              RzComboBox3->currentIndex() == 1,
                              RzComboBox4->currentText() == u"Да",
                              programContext().databasePath(),
                              Log};
        // Only the first of these is checked before the load. The other five, lists 4 to 8, may be
        // unmapped and then arrive as empty names.
        const Szv4Columns columns{mappedField(Szv4Lists[2]), mappedField(Szv4Lists[4]), mappedField(Szv4Lists[5]),
                                  mappedField(Szv4Lists[6]), mappedField(Szv4Lists[7]), mappedField(Szv4Lists[8])};
        Szv4EarningsLoader(run, columns, programContext().databaseIni()).run();
        return QStringList{kFinished};
    });
}

