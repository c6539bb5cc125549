#include "persons/Anket_red.h"

#include "persons/AddressPanel.h"
#include "persons/QuestionnaireRules.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/BookNames.h"
#include "refbooks/Country.h"
#include "refbooks/Dolgn.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
#include "refbooks/Otdel.h"
#include "refbooks/S_father.h"
#include "refbooks/S_name.h"
#include "refbooks/Udl.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"
#include "foundation/kit/Placing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kMemory = u"Memory"_s;
const QString kAbbreviation = u"Abbreviatura"_s;
const QString kDigits = u"0123456789"_s;
const QString kWrongSnils = u"Неправильный страховой номер!"_s;

NumberEdit* number(QWidget* parent, const QString& name, double maximum, const QRect& rect)
{
    auto* n = new NumberEdit(name, parent);
    n->setRange(0, maximum);
    n->setGeometry(rect);
    return n;
}

QComboBox* list(QWidget* parent, const QString& name, const QRect& rect, bool typed)
{
    QComboBox* c = placeList(parent, name, rect, typed);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Whether a dictionary (or a name book) of the current base holds the name, searched
// exactly on its name tag.
bool inBook(const QString& table, const QString& name)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    return book.findKey({name});
}

// The key of the name in a name book, 0 when it has none.
qint64 keyOf(const QString& table, const QString& name)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    return book.findKey({name}) ? book.asInteger(u"kod"_s) : 0;
}

// The name of the key in a name book, empty when no row has it.
QString nameOf(const QString& table, qint64 key)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod"_s);
    return book.findKey({key}) ? book.asString(u"name"_s) : QString();
}

QStringList column(const QString& table, const QString& tag, const QString& field)
{
    DbfDataset book;
    openBaseTable(book, table, tag);
    QStringList values;
    for (; !book.eof(); book.next())
        values << book.asString(field);
    return values;
}

// The department and position boxes type in capitals as the text boxes do, so that a name
// typed there reaches its book as the book's other names are.
void typeInCapitals(QComboBox* box)
{
    auto* edit = new LineEdit(box->objectName() + u"Edit"_s, box);
    edit->setUpperCase(true);
    box->setLineEdit(edit);
}

// "Копировать из ..." and "Очистить адрес" under the address block of a page.
void placeAddressButtons(QWidget* page, const QString& copyName, const QString& copyCaption,
                         const QString& clearName, AddressBlock& block, const AddressBlock& source)
{
    const int top = block.geometry().bottom() + 8;
    connectHandler(placeButton(page, copyName, copyCaption, QRect(10, top, 220, 28)), &QPushButton::clicked, &block,
                   [&block, &source] { block.copyFrom(source); });
    connectHandler(placeButton(page, clearName, u"Очистить адрес"_s, QRect(240, top, 160, 28)), &QPushButton::clicked,
                   &block, &AddressBlock::clear);
}

AddressTexts abbreviated(AddressTexts texts, bool on)
{
    texts.house = withAbbreviation(texts.house, u"Д."_s, on);
    texts.building = withAbbreviation(texts.building, u"КОРП."_s, on);
    texts.flat = withAbbreviation(texts.flat, u"КВ."_s, on);
    return texts;
}

void storeAddress(Dataset& anket, const QString& prefix, const AddressTexts& t)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"index", &t.index}, {"country", &t.country}, {"region", &t.region}, {"rayon", &t.district},
        {"gorod", &t.city},  {"punkt", &t.locality},  {"street", &t.street}, {"dom", &t.house},
        {"korp", &t.building}, {"flat", &t.flat}};
    for (const auto& [field, value] : fields)
        anket.setValue(prefix + QLatin1StringView(field), *value);
}

AddressTexts loadAddress(const Dataset& anket, const QString& prefix)
{
    const auto v = [&](const char* field) { return anket.asString(prefix + QLatin1StringView(field)); };
    return {v("index"), v("country"), v("region"), v("rayon"), v("gorod"),
            v("punkt"), v("street"),  v("dom"),    v("korp"),  v("flat")};
}

} // namespace

TfAnket_red::TfAnket_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fAnket_red"_s);
    auto* title = placeLabel(this, u"Введите анкетные данные"_s, QRect(16, 4, 500, 24));
    title->setStyleSheet(u"color: navy; font-weight: bold; font-size: 12pt;"_s);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(u"RzPageControl1"_s);
    RzPageControl1->setGeometry(4, 30, 792, 432);
    const std::pair<const char*, const char*> pages[] = {{"TS_Anket", "Анкетные данные"},
                                                        {"TS_Dokum", "Документы"},
                                                        {"TS_Adr_reg", "Адрес регистрации"},
                                                        {"TS_Adr_fakt", "Адрес фактический"}};
    QList<QWidget*> sheets;
    for (const auto& [name, caption] : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        RzPageControl1->addTab(sheet, QString::fromUtf8(caption));
        sheets << sheet;
    }
    RzLabel62 = placeLabel(this, QString(), QRect(8, 476, 40, 20));
    RzLabel62->setObjectName(u"RzLabel62"_s);
    RzBitBtn2 = placeButton(this, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    RzBitBtn1 = placeButton(this, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfAnket_red::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfAnket_red::exit);

    addressPicker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::Stored,
                                             .waitText = BusyPanel::defaultText,
                                             .showCode = false});
    addressPicker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});
    buildPersonPage(sheets[0]);
    buildDocumentPage(sheets[1]);
    buildAddressPage(sheets[2], registration, u"Reg_"_s, u"Save_abbr1"_s, 1, u"RzRapidFireButton9"_s,
                     u"RzRapidFireButton10"_s);
    buildAddressPage(sheets[3], actual, u"Fakt_"_s, u"Save_abbr2"_s, 6, u"RzRapidFireButton11"_s,
                     u"RzRapidFireButton12"_s);
    placeAddressButtons(sheets[2], u"RzBitBtn3"_s, u"Копировать из фактического"_s, u"RzBitBtn7"_s, *registration,
                        *actual);
    placeAddressButtons(sheets[3], u"RzBitBtn4"_s, u"Копировать из регистрации"_s, u"RzBitBtn8"_s, *actual,
                        *registration);
    connectHandler(registration->abbreviationSwitch(), &QCheckBox::clicked, this, &TfAnket_red::Save_abbr1Click);
    connectHandler(actual->abbreviationSwitch(), &QCheckBox::clicked, this, &TfAnket_red::Save_abbr2Click);
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this,
                   [this] { RzPageControl1Change(RzPageControl1->currentIndex()); });
    registerHandler(u"Combo_udlChange"_s, [this](QObject*) { Combo_udlChange(); });

    for (const auto& [control, field] : {std::pair{u"MaskEdit1"_s, u"snils"_s}, {u"RzCheckBox2"_s, u"uvol"_s},
                                         {u"RzNumericEdit1"_s, u"tabnum"_s}, {u"Edit_fam"_s, u"family"_s},
                                         {u"Edit_nam"_s, u"name"_s}, {u"Edit_fat"_s, u"father"_s}})
        m_spisok.bind(control, field);
    for (const auto& [control, field] :
         {std::pair{u"Edit2"_s, u"inn"_s}, {u"RzComboBox1"_s, u"pol"_s}, {u"DBDateTimeEditEh1"_s, u"d_birth"_s},
          {u"RzCheckBox1"_s, u"osob_d_b"_s}, {u"RzSpinEdit1"_s, u"d_b_d"_s}, {u"RzSpinEdit2"_s, u"d_b_m"_s},
          {u"RzSpinEdit3"_s, u"d_b_y"_s}, {u"RzComboBox6"_s, u"tip_rogd"_s}, {u"RzEdit1_m"_s, u"punkt"_s},
          {u"RzEdit2_m"_s, u"rayon"_s}, {u"RzEdit3_m"_s, u"region"_s}, {u"RzEdit4_m"_s, u"country"_s},
          {u"Edit15"_s, u"grajdan"_s}, {u"Edit1"_s, u"telefon"_s}, {u"DBDateTimeEditEh3"_s, u"d_zapol"_s},
          {u"Combo_udl"_s, u"tip_dok"_s}, {u"Edit6"_s, u"naimen_dok"_s}, {u"Edit7"_s, u"ser1"_s},
          {u"Edit8"_s, u"ser2"_s}, {u"Nomer"_s, u"nomer"_s}, {u"DBDateTimeEditEh2"_s, u"d_vid"_s},
          {u"Edit10"_s, u"kem_vid"_s}})
        m_anket.bind(control, field);
}

TfAnket_red::~TfAnket_red() = default;

void TfAnket_red::picker(QWidget* page, const QString& name, const QRect& rect, std::function<void()> open)
{
    connectHandler(placeGlyphButton(page, name, u"..."_s, u"Выбор из справочника"_s, rect), &QPushButton::clicked, this,
                   std::move(open));
}

void TfAnket_red::clearer(QWidget* page, const QString& name, const QRect& rect, QWidget* field)
{
    connectHandler(placeGlyphButton(page, name, u"X"_s, u"Очистить поле"_s, rect), &QPushButton::clicked, this,
                   [field] { setComponentText(field, QString()); });
}

void TfAnket_red::dictionaryAdder(QWidget* page, const QString& name, const QRect& rect, QLineEdit* field,
                                  const QString& table, const QString& emptyMessage, const QString& caption,
                                  const QString& added)
{
    const auto add = [=] {
        const QString text = field->text();
        if (text.isEmpty()) {
            warn(emptyMessage);
            return;
        }
        DbfDataset book;
        openBaseTable(book, table, u"name"_s);
        if (book.findKey({text})) {
            warn(caption + text + u"\rУЖЕ ЕСТЬ в справочнике."_s);
            return;
        }
        book.append();
        book.setValue(u"name"_s, text);
        book.post();
        warn(caption + text + u'\r' + added);
    };
    connectHandler(placeGlyphButton(page, name, u"+"_s, u"Добавить в справочник"_s, rect), &QPushButton::clicked, this,
                   add);
}

void TfAnket_red::buildPersonPage(QWidget* page)
{
    const int l = 10, f = 130; // label and field columns
    placeLabel(page, u"Страховой номер:"_s, QRect(l, 8, 120, 22));
    MaskEdit1 = new MaskEdit(u"MaskEdit1"_s, u"999-999-999 99"_s, page);
    MaskEdit1->setGeometry(f, 8, 120, 22);
    placeLabel(page, u"Сотрудник уволен:"_s, QRect(270, 8, 120, 22));
    RzCheckBox2 = new QCheckBox(page);
    RzCheckBox2->setObjectName(u"RzCheckBox2"_s);
    RzCheckBox2->setGeometry(390, 8, 22, 22);
    placeLabel(page, u"Табельный номер:"_s, QRect(430, 8, 120, 22));
    RzNumericEdit1 = number(page, u"RzNumericEdit1"_s, 999999999, QRect(550, 8, 100, 22));
    RzNumericEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    placeLabel(page, u"ИНН:"_s, QRect(660, 8, 30, 22));
    Edit2 = placeTextEdit(page, u"Edit2"_s, 12, QRect(690, 8, 90, 22));
    Edit2->setAllowedCharacters(kDigits);

    placeLabel(page, u"Фамилия:"_s, QRect(l, 38, 120, 22));
    Edit_fam = placeTextEdit(page, u"Edit_fam"_s, 35, QRect(f, 38, 250, 22));
    placeLabel(page, u"Имя:"_s, QRect(l, 66, 120, 22));
    Edit_nam = placeTextEdit(page, u"Edit_nam"_s, 30, QRect(f, 66, 250, 22));
    picker(page, u"RzRapidFireButton19"_s, QRect(382, 66, 22, 22), [this] { openPicker<TfS_name>(this); });
    clearer(page, u"RzRapidFireButton20"_s, QRect(406, 66, 22, 22), Edit_nam);
    dictionaryAdder(page, u"RzRapidFireButton23"_s, QRect(430, 66, 22, 22), Edit_nam, u"s_name.dbf"_s,
                    u"Имя не указано,\rдобавление невозможно."_s, u"Имя: "_s, u"добавлено в справочник."_s);
    placeLabel(page, u"Отчество:"_s, QRect(l, 94, 120, 22));
    Edit_fat = placeTextEdit(page, u"Edit_fat"_s, 35, QRect(f, 94, 250, 22));
    picker(page, u"RzRapidFireButton22"_s, QRect(382, 94, 22, 22), [this] { openPicker<TfS_father>(this); });
    clearer(page, u"RzRapidFireButton21"_s, QRect(406, 94, 22, 22), Edit_fat);
    dictionaryAdder(page, u"RzRapidFireButton24"_s, QRect(430, 94, 22, 22), Edit_fat, u"s_father.dbf"_s,
                    u"Отчество не указано,\rдобавление невозможно."_s, u"Отчество: "_s,
                    u"добавлено в справочник."_s);

    placeLabel(page, u"Пол:"_s, QRect(470, 38, 40, 22));
    RzComboBox1 = list(page, u"RzComboBox1"_s, QRect(510, 38, 120, 22), false);
    RzComboBox1->addItems({u"МУЖСКОЙ"_s, u"ЖЕНСКИЙ"_s});
    RzComboBox1->setCurrentIndex(-1);
    placeLabel(page, u"Дата рождения:"_s, QRect(470, 66, 100, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setGeometry(570, 66, 90, 22);
    placeLabel(page, u"Особая дата рождения:"_s, QRect(470, 94, 150, 22));
    RzCheckBox1 = new QCheckBox(page);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    RzCheckBox1->setGeometry(620, 94, 22, 22);
    RzSpinEdit1 = number(page, u"RzSpinEdit1"_s, 99, QRect(470, 122, 50, 22));
    RzSpinEdit2 = number(page, u"RzSpinEdit2"_s, 99, QRect(525, 122, 50, 22));
    RzSpinEdit3 = number(page, u"RzSpinEdit3"_s, 9999, QRect(580, 122, 70, 22));
    connectHandler(RzCheckBox1, &QCheckBox::clicked, this, &TfAnket_red::RzCheckBox1Click);

    // A list of a book's names, typed in capitals, with the book's picker and a clearer; a name
    // typed and left goes into the book.
    const auto bookList = [&](const QString& caption, const QString& name, int top, const QString& pickName,
                              const QString& clearName, std::function<void()> open, void (TfAnket_red::*left)()) {
        placeLabel(page, caption, QRect(l, top, 120, 22));
        QComboBox* combo = list(page, name, QRect(f, top, 250, 22), true);
        typeInCapitals(combo);
        picker(page, pickName, QRect(382, top, 22, 22), std::move(open));
        clearer(page, clearName, QRect(406, top, 22, 22), combo);
        connectHandler(combo->lineEdit(), &QLineEdit::editingFinished, this, left);
        return combo;
    };
    Combo_otdel = bookList(u"Отдел:"_s, u"Combo_otdel"_s, 130, u"RzRapidFireButton1"_s, u"RzRapidFireButton2"_s,
                           [this] { openPicker<TfOtdel>(this); }, &TfAnket_red::Combo_otdelExit);
    Combo_dolgn = bookList(u"Должность:"_s, u"Combo_dolgn"_s, 158, u"RzRapidFireButton7"_s, u"RzRapidFireButton8"_s,
                           [this] { openPicker<TfDolgn>(this); }, &TfAnket_red::Combo_dolgnExit);

    placeLabel(page, u"Тип места рожден:"_s, QRect(l, 194, 120, 22));
    RzComboBox6 = list(page, u"RzComboBox6"_s, QRect(f, 194, 150, 22), false);
    RzComboBox6->addItems({u"СТАНДАРТНОЕ"_s, u"ОСОБОЕ"_s});
    const auto birthplace = [&](LineEdit*& field, const QString& name, const QString& caption, int top) {
        placeLabel(page, caption, QRect(l, top, 120, 22));
        field = placeTextEdit(page, name, 40, QRect(f, top, 250, 22));
    };
    birthplace(RzEdit1_m, u"RzEdit1_m"_s, u"Нас.пункт:"_s, 222);
    picker(page, u"RzRapidFireButton13"_s, QRect(382, 222, 22, 22), [this] { openPicker<TfM_punkt>(this); });
    clearer(page, u"RzRapidFireButton14"_s, QRect(406, 222, 22, 22), RzEdit1_m);
    dictionaryAdder(page, u"RzRapidFireButton25"_s, QRect(430, 222, 22, 22), RzEdit1_m, u"m_punkt.dbf"_s,
                    u"Населенный пункт не указан,\rдобавление невозможно."_s, u"Населенный пункт: "_s,
                    u"добавлен в справочник."_s);
    birthplace(RzEdit2_m, u"RzEdit2_m"_s, u"Район:"_s, 250);
    picker(page, u"RzRapidFireButton15"_s, QRect(382, 250, 22, 22), [this] { openPicker<TfM_rayon>(this); });
    clearer(page, u"RzRapidFireButton16"_s, QRect(406, 250, 22, 22), RzEdit2_m);
    dictionaryAdder(page, u"RzRapidFireButton26"_s, QRect(430, 250, 22, 22), RzEdit2_m, u"m_rayon.dbf"_s,
                    u"Район не указан,\rдобавление невозможно."_s, u"Район: "_s, u"добавлен в справочник."_s);
    birthplace(RzEdit3_m, u"RzEdit3_m"_s, u"Регион:"_s, 278);
    picker(page, u"RzRapidFireButton17"_s, QRect(382, 278, 22, 22), [this] { openPicker<TfM_region>(this); });
    clearer(page, u"RzRapidFireButton18"_s, QRect(406, 278, 22, 22), RzEdit3_m);
    dictionaryAdder(page, u"RzRapidFireButton27"_s, QRect(430, 278, 22, 22), RzEdit3_m, u"m_region.dbf"_s,
                    u"Регион не указан,\rдобавление невозможно."_s, u"Регион: "_s, u"добавлен в справочник."_s);
    birthplace(RzEdit4_m, u"RzEdit4_m"_s, u"Страна:"_s, 306);
    picker(page, u"RzRapidFireButton5"_s, QRect(382, 306, 22, 22), [this] {
        openPicker<TfCountry>(this, [](TfCountry& countries) { countries.TargetName = u"RzEdit4_m"_s; });
    });
    clearer(page, u"RzRapidFireButton6"_s, QRect(406, 306, 22, 22), RzEdit4_m);
    placeLabel(page, u"(Страна для граждан бывшего СССР - не заполнятеся)"_s, QRect(460, 306, 320, 22));
    placeLabel(page, u"Гражданство:"_s, QRect(l, 334, 120, 22));
    Edit15 = placeTextEdit(page, u"Edit15"_s, 40, QRect(f, 334, 250, 22));
    placeLabel(page, u"(для граждан РФ - не заполняется)"_s, QRect(460, 334, 320, 22));
    placeLabel(page, u"Телефон:"_s, QRect(l, 362, 120, 22));
    Edit1 = placeTextEdit(page, u"Edit1"_s, 20, QRect(f, 362, 150, 22));
    placeLabel(page, u"Дата заполнения:"_s, QRect(470, 362, 120, 22));
    DBDateTimeEditEh3 = new DateEdit(u"DBDateTimeEditEh3"_s, page);
    DBDateTimeEditEh3->setGeometry(590, 362, 90, 22);

    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit1, RzNumericEdit1, Edit2, Edit_fam, Edit_nam, Edit_fat,
                                                      RzComboBox1, RzSpinEdit1, RzSpinEdit2, RzSpinEdit3, Combo_otdel,
                                                      Combo_dolgn, RzComboBox6, RzEdit1_m, RzEdit2_m, RzEdit3_m,
                                                      RzEdit4_m, Edit15, Edit1})
        moveFocusOnEnter(w);
    connectHandler(DBDateTimeEditEh1, &QLineEdit::returnPressed, this, [this] { RzCheckBox1->setFocus(); });
    connectHandler(MaskEdit1, &QLineEdit::editingFinished, this, &TfAnket_red::MaskEdit1Exit);
}

void TfAnket_red::buildDocumentPage(QWidget* page)
{
    placeLabel(page, u"Тип документа:"_s, QRect(10, 10, 120, 22));
    Combo_udl = list(page, u"Combo_udl"_s, QRect(130, 10, 160, 22), false);
    picker(page, u"RzRapidFireButton3"_s, QRect(292, 10, 22, 22), [this] { openPicker<TfUdl>(this); });
    connectHandler(placeGlyphButton(page, u"RzRapidFireButton4"_s, u"X"_s, u"Очистить поле"_s, QRect(316, 10, 22, 22)),
                   &QPushButton::clicked, this, [this] {
                       Combo_udl->setCurrentIndex(-1);
                       Combo_udlChange();
                   });
    connectHandler(Combo_udl, &QComboBox::activated, this, &TfAnket_red::Combo_udlChange);
    placeLabel(page, u"Наименование:"_s, QRect(10, 40, 120, 22));
    Edit6 = placeTextEdit(page, u"Edit6"_s, 80, QRect(130, 40, 640, 22));
    placeLabel(page, u"Серия:"_s, QRect(10, 70, 120, 22));
    Edit7 = placeTextEdit(page, u"Edit7"_s, 8, QRect(130, 70, 80, 22));
    placeLabel(page, u"--"_s, QRect(214, 70, 16, 22));
    Edit8 = placeTextEdit(page, u"Edit8"_s, 8, QRect(230, 70, 80, 22));
    placeLabel(page, u"Номер:"_s, QRect(330, 70, 60, 22));
    Nomer = placeTextEdit(page, u"Nomer"_s, 8, QRect(390, 70, 100, 22));
    Nomer->setAllowedCharacters(kDigits);
    placeLabel(page, u"Дата выдачи:"_s, QRect(10, 100, 120, 22));
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, page);
    DBDateTimeEditEh2->setGeometry(130, 100, 90, 22);
    placeLabel(page, u"Кем выдан:"_s, QRect(10, 130, 120, 22));
    Edit10 = placeTextEdit(page, u"Edit10"_s, 80, QRect(130, 130, 640, 22));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo_udl, Edit6, Edit7, Edit8, Nomer})
        moveFocusOnEnter(w);
    connectHandler(DBDateTimeEditEh2, &QLineEdit::returnPressed, this, [this] { Edit10->setFocus(); });
}

void TfAnket_red::buildAddressPage(QWidget* page, AddressBlock*& block, const QString& prefix,
                                   const QString& abbreviation, int firstMode, const QString& pickName,
                                   const QString& clearName)
{
    // Only the structured Russian address is kept; the switch of the address kind stays at it.
    auto* kind = list(page, firstMode == 1 ? u"RzComboBox5"_s : u"RzComboBox12"_s, QRect(10, 4, 200, 22), false);
    kind->addItems({u"РОССИЙСКИЙ"_s, u"НЕСТРУКТУРИРОВАННЫЙ"_s, u"ИНОСТРАННЫЙ"_s});
    kind->setCurrentIndex(0);
    kind->hide();
    block = new AddressBlock(prefix,
                             {.levelLength = 50, .digitsOnlyIndex = true, .countryList = true,
                              .countryName = u"Country"_s, .abbreviationSwitch = abbreviation,
                              .streets = firstMode == 1 ? kladr::StreetFilter::ExactParent : kladr::StreetFilter::Prefix},
                             page);
    addressPicker->attach(*block, firstMode);
    const QString target = prefix + u"Country"_s;
    const QRect button(0, 0, 22, 22);
    picker(page, pickName, button, [this, target] {
        openPicker<TfCountry>(this, [&target](TfCountry& countries) { countries.TargetName = target; });
    });
    clearer(page, clearName, button, block->countryField());
    block->placeBesideCountry({page->findChild<QWidget*>(pickName, Qt::FindDirectChildrenOnly),
                               page->findChild<QWidget*>(clearName, Qt::FindDirectChildrenOnly)});
}

void TfAnket_red::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    setItems(Combo_otdel, bookNames(u"otdel.dbf"_s));
    setItems(Combo_dolgn, bookNames(u"dolgn.dbf"_s));
    setItems(Combo_udl, column(u"udl.dbf"_s, u"kod_pfr"_s, u"kod_pfr"_s));
    m_documentNames = column(u"udl.dbf"_s, u"kod_pfr"_s, u"name"_s);
    const QStringList countries = bookNames(u"country.dbf"_s);
    for (AddressBlock* block : {registration, actual}) {
        setItems(qobject_cast<QComboBox*>(block->countryField()), countries);
        block->clear();
    }

    auto& anket = hostDataset<DbfDataset>(parentWidget(), u"Dbf_anket"_s);
    if (!anket.isOpen())
        openBaseTable(anket, u"anket.dbf"_s);
    anket.setIndexName(u"num"_s);
    m_spisok.clear();
    m_anket.clear();
    RzComboBox6->setCurrentIndex(0);
    DBDateTimeEditEh3->setDate(today());
    m_num = 0;
    if (EditMode == 1) {
        const Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
        m_spisok.load(spisok);
        m_num = spisok.asInteger(u"num"_s);
        if (anket.findKey({m_num})) {
            RzLabel62->setText(u"."_s);
            loadQuestionnaire(anket);
        } else {
            // Nothing of another person's questionnaire is shown; saving makes the person one.
            RzLabel62->clear();
            warn(u"Не обнаружены анкетные данные сотрудника.\rВозможно повреждены индексы баз данных.\r"
                 u"Запустите индексацию баз данных (Сервис-Реорганизация базы)."_s);
        }
    }
    applyDocumentLocks();
    RzCheckBox1Click();
    const bool abbreviation = programContext().programIni().readBool(kMemory, kAbbreviation, true);
    registration->abbreviationSwitch()->setChecked(abbreviation);
    actual->abbreviationSwitch()->setChecked(abbreviation);
    addressPicker->openRegions();
    MaskEdit1->setFocus();
    // At the first digit, so that a number typed straight away fills the mask.
    MaskEdit1->setCursorPosition(0);
}

void TfAnket_red::loadQuestionnaire(const Dataset& anket)
{
    m_anket.load(anket);
    if (anket.asString(u"nomer"_s).isEmpty())
        Nomer->setText(u"0"_s);
    setComponentText(Combo_otdel, nameOf(u"otdel.dbf"_s, anket.asInteger(u"otdel"_s)));
    setComponentText(Combo_dolgn, nameOf(u"dolgn.dbf"_s, anket.asInteger(u"dolgn"_s)));
    registration->setTexts(loadAddress(anket, u"r_"_s));
    actual->setTexts(loadAddress(anket, u"f_"_s));
}

// --- handlers ---

void TfAnket_red::MaskEdit1Exit()
{
    if (snilsWrong())
        refuse(kWrongSnils, MaskEdit1);
}

void TfAnket_red::Combo_udlChange()
{
    const int chosen = Combo_udl->currentIndex();
    Edit6->setText(chosen >= 0 ? m_documentNames.value(chosen) : QString());
    applyDocumentLocks();
}

void TfAnket_red::applyDocumentLocks()
{
    const DocumentType type = documentType(Combo_udl->currentText());
    if (type.firstSeriesLocked)
        Edit7->clear();
    Edit7->setEnabled(!type.firstSeriesLocked);
    Edit6->setEnabled(!type.known);
}

void TfAnket_red::Combo_otdelExit()
{
    const QString name = Combo_otdel->currentText();
    if (rememberName(u"otdel.dbf"_s, name) && Combo_otdel->findText(name) < 0) {
        Combo_otdel->addItem(name);
        Combo_otdel->setEditText(name);
    }
}

void TfAnket_red::Combo_dolgnExit()
{
    const QString name = Combo_dolgn->currentText();
    if (rememberName(u"dolgn.dbf"_s, name) && Combo_dolgn->findText(name) < 0) {
        Combo_dolgn->addItem(name);
        Combo_dolgn->setEditText(name);
    }
}

void TfAnket_red::RzCheckBox1Click()
{
    const bool special = RzCheckBox1->isChecked();
    DBDateTimeEditEh1->setEnabled(!special);
    DBDateTimeEditEh1->setBackgroundRole(special ? QPalette::Button : QPalette::Base);
    for (NumberEdit* part : {RzSpinEdit1, RzSpinEdit2, RzSpinEdit3})
        part->setEnabled(special);
}

void TfAnket_red::setAbbreviation(bool on)
{
    registration->abbreviationSwitch()->setChecked(on);
    actual->abbreviationSwitch()->setChecked(on);
    IniFile& ini = programContext().programIni();
    if (!ini.writeBool(kMemory, kAbbreviation, on))
        warn(u"Не удалось сохранить настройки:\r"_s + ini.errorString());
}

void TfAnket_red::Save_abbr1Click()
{
    setAbbreviation(registration->abbreviationSwitch()->isChecked());
}

void TfAnket_red::Save_abbr2Click()
{
    setAbbreviation(actual->abbreviationSwitch()->isChecked());
}

void TfAnket_red::RzPageControl1Change(int page)
{
    if (page == 2)
        registration->indexField()->setFocus();
    else if (page == 3)
        actual->indexField()->setFocus();
}

// --- checks and saving ---

bool TfAnket_red::snilsWrong() const
{
    return Proverka_snils(MaskEdit1->maskedText()) == SnilsCheck::Invalid;
}

// Whether another person has the number. Looked up in a cursor of its own, so that the
// host's list keeps its order, filter and position; dismissed persons count too.
bool TfAnket_red::snilsTaken() const
{
    const QString snils = MaskEdit1->maskedText();
    DbfDataset persons;
    openBaseTable(persons, u"spisok.dbf"_s, u"snils"_s);
    persons.setRange({snils}, {snils});
    for (persons.first(); !persons.eof(); persons.next()) {
        if (EditMode == 0 || persons.asInteger(u"num"_s) != m_num)
            return true;
    }
    return false;
}

QString TfAnket_red::doubts() const
{
    QString list;
    const std::tuple<QLineEdit*, QString, QString> dictionaries[] = {
        {Edit_nam, u"s_name.dbf"_s, u"- Имя"_s},
        {Edit_fat, u"s_father.dbf"_s, u"- Отчество"_s},
        {RzEdit1_m, u"m_punkt.dbf"_s, u"- Населенный пункт места рождения"_s},
        {RzEdit2_m, u"m_rayon.dbf"_s, u"- Район места рождения"_s},
        {RzEdit3_m, u"m_region.dbf"_s, u"- Регион места рождения"_s},
        {RzEdit4_m, u"country.dbf"_s, u"- Страна места рождения"_s}};
    for (const auto& [field, table, line] : dictionaries) {
        if (!field->text().isEmpty() && !inBook(table, field->text()))
            list += line + u'\r';
    }
    // A special birth date may leave the date empty: then there is no year to doubt.
    const QDate birth = DBDateTimeEditEh1->date();
    if (birth.isValid() && birth.year() < 1930)
        list += u"- Дата рождения\r"_s;
    return list;
}

bool TfAnket_red::check()
{
    // A department or position typed and not yet left is taken into its book as leaving does.
    Combo_otdelExit();
    Combo_dolgnExit();

    const bool snilsGiven = !MaskEdit1->isEmpty();
    if (snilsGiven && snilsWrong())
        return refuse(kWrongSnils, MaskEdit1);
    if (Edit_fam->text().isEmpty())
        return refuse(u"Фамилия должна быть указана."_s, Edit_fam);
    if (Edit_nam->text().isEmpty())
        return refuse(u"Имя должно быть указано."_s, Edit_nam);
    if (RzComboBox1->currentIndex() < 0)
        return refuse(u"Пол должен быть указан."_s, RzComboBox1);
    const bool special = RzCheckBox1->isChecked();
    if (!special) {
        if (DBDateTimeEditEh1->isEmpty())
            return refuse(u"Дата рождения должна быть указана."_s, DBDateTimeEditEh1);
        const QDate birth = DBDateTimeEditEh1->date();
        if (!birth.isValid() || birth.year() < 1900 || birth.year() > today().year())
            return refuse(u"Неправильная Дата рождения."_s, DBDateTimeEditEh1);
    } else if (RzSpinEdit1->value() == 0 && RzSpinEdit2->value() == 0 && RzSpinEdit3->value() == 0) {
        return refuse(u"Дата рождения должна быть указана."_s, RzSpinEdit1);
    }
    if (RzComboBox6->currentText().isEmpty())
        return refuse(u"Тип места рождения должен быть указан."_s, RzComboBox6);
    if (DBDateTimeEditEh3->isEmpty())
        return refuse(u"Дата заполнения должна быть указана."_s, DBDateTimeEditEh3);
    if (snilsGiven && snilsTaken())
        return refuse(u"Cтраховой номер\r"_s + MaskEdit1->maskedText() + u"\rуже введен другому сотруднику."_s,
                      MaskEdit1);

    const QString type = Combo_udl->currentText();
    if (type.isEmpty()) {
        warn(u"Предупреждение!\rЕсли Вы будете подавать документы\rАДВ-1, АДВ-2 или АДВ-3, то\r"
             u"Документ удостоверяющий личность\rдолжен быть указан."_s);
    } else {
        if (DBDateTimeEditEh2->isEmpty())
            return refuse(u"Дата документа должна быть указана."_s, DBDateTimeEditEh2);
        const DocumentType rules = documentType(type);
        const bool noNumber = Nomer->text().isEmpty() || Nomer->text() == u"0";
        if (rules.firstSeriesRequired && Edit7->text().isEmpty())
            return refuse(u"Первая часть серии должна быть указана."_s, Edit7);
        if (rules.secondSeriesAndNumberRequired && Edit8->text().isEmpty())
            return refuse(u"Вторая часть серии должна быть указана."_s, Edit8);
        if (rules.secondSeriesAndNumberRequired && noNumber)
            return refuse(u"Номер должен быть указан."_s, Nomer);
    }

    const AddressTexts reg = registration->texts();
    if (reg == AddressTexts{})
        return refuse(u"Адрес регистрации должен быть указан."_s, registration->indexField());
    if (actual->texts() == reg)
        return refuse(u"Адрес фактический НЕ должен совпадать\rс адресом регистрации."_s, actual->indexField());

    const QString doubtful = doubts();
    if (!doubtful.isEmpty()
        && confirm(u"Внимание!\rУказанные данные по полям:\r"_s + doubtful
                   + u"не содержатся в справочниках,\rлибо не похожи на корректные значения.\r"
                     u"Возможно в этих полях содержатся\rошибочные данные.\rБудете исправлять?"_s))
        return false;
    return true;
}

void TfAnket_red::write(RowWrites& writes)
{
    Dataset& anket = hostDataset(parentWidget(), u"Dbf_anket"_s);
    Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
    if (EditMode == 0) {
        const qint64 num = nextNumber(u"num"_s);
        writes.append(anket);
        anket.setValue(u"num"_s, num);
        writes.append(spisok);
        spisok.setValue(u"num"_s, num);
        spisok.setValue(u"check"_s, false);
    } else {
        // A person whose questionnaire is missing gets one; another person's is never taken.
        if (anket.findKey({m_num})) {
            writes.edit(anket);
        } else {
            writes.append(anket);
            anket.setValue(u"num"_s, m_num);
        }
        writes.edit(spisok);
    }

    m_spisok.store(spisok);
    spisok.setValue(u"snils"_s, snilsToStore(MaskEdit1->maskedText()));

    m_anket.store(anket);
    if (!RzCheckBox1->isChecked()) {
        for (const QString& part : {u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s})
            anket.setValue(part, 0);
    }
    anket.setValue(u"otdel"_s, keyOf(u"otdel.dbf"_s, Combo_otdel->currentText()));
    anket.setValue(u"dolgn"_s, keyOf(u"dolgn.dbf"_s, Combo_dolgn->currentText()));
    if (Nomer->text().isEmpty())
        anket.setValue(u"nomer"_s, u"0"_s);
    storeAddress(anket, u"r_"_s, abbreviated(registration->texts(), registration->abbreviationSwitch()->isChecked()));
    storeAddress(anket, u"f_"_s, abbreviated(actual->texts(), actual->abbreviationSwitch()->isChecked()));
}
