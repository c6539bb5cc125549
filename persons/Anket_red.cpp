/*
 * Edits one person's questionnaire in a four-page window over a list window, whose tables it reads
 * and writes. The constructor builds the pages and binds control names to table fields; formShow
 * empties the controls and, when EditMode is 1, loads the person under the host's cursor. On
 * saving, check() decides whether the entry is acceptable, and write() fills the person row and
 * the questionnaire row, which are tied by num. Simple fields pass through the two bindings, while
 * department, position, identity document and addresses are loaded and stored by separate steps.
 * EditMode has to be set before the window is shown, since loading, the duplicate test and writing
 * all depend on it.
 */
#include "persons/Anket_red.h"

#include "persons/AddressPanel.h"
#include "persons/IdentityDocumentPage.h"
#include "persons/PersonDataEntry.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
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
#include "foundation/boxes/Boxes.h"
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

const QString kDigits = u"0123456789"_s;
const QString kWrongSnils = u"Неправильный страховой номер!"_s;

// An editable QComboBox adds typed text to its items on Enter by default. NoInsert turns that off,
// so a new name enters the list through the Exit handlers, after it has been offered to the book.
QComboBox* list(QWidget* parent, const QString& name, const QRect& rect, bool typed)
{
    QComboBox* c = placeList(parent, name, rect, typed);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

TfAnket_red::TfAnket_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fAnket_red"_s);
    const PersonEditorFrame frame = placePersonEditorFrame(*this, u"Введите анкетные данные"_s, u"RzLabel62"_s);
    RzPageControl1 = frame.pages;
    RzLabel62 = frame.status;
    RzBitBtn2 = frame.save;
    RzBitBtn1 = frame.exit;
    // The order of the pages fixes their indexes: 0 person, 1 documents, 2 registration address, 3
    // actual address. RzPageControl1Change relies on 2 and 3.
    const QList<QWidget*> sheets{addNamedPage(RzPageControl1, u"TS_Anket"_s, u"Анкетные данные"_s),
                                 addNamedPage(RzPageControl1, u"TS_Dokum"_s, u"Документы"_s),
                                 addNamedPage(RzPageControl1, u"TS_Adr_reg"_s, u"Адрес регистрации"_s),
                                 addNamedPage(RzPageControl1, u"TS_Adr_fakt"_s, u"Адрес фактический"_s)};

    // Created before the address pages, because buildAddressPage attaches each block to it.
    // emptyIndexReplaces keeps its default of false, so picking an entry that has no postal index
    // leaves the index already in the block.
    addressPicker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::Stored,
                                             .waitText = BusyPanel::defaultText,
                                             .showCode = false});
    addressPicker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});
    buildPersonPage(sheets[0]);
    buildDocumentPage(sheets[1]);
    // The registration levels take modes 1 to 5 and the actual ones 6 to 10. The ranges must not
    // overlap, as the mode alone tells the picker which block and level it serves: 8 is 6 + 2, the
    // city of the actual address.
    buildAddressPage(sheets[2], registration, u"Reg_"_s, u"Save_abbr1"_s, 1, u"RzRapidFireButton9"_s,
                     u"RzRapidFireButton10"_s);
    buildAddressPage(sheets[3], actual, u"Fakt_"_s, u"Save_abbr2"_s, 6, u"RzRapidFireButton11"_s,
                     u"RzRapidFireButton12"_s);
    // Each block is the other's copy source, so these buttons can be placed only after both blocks
    // have been built.
    registration->placeCopyAndClear(sheets[2], u"RzBitBtn3"_s, u"Копировать из фактического"_s, u"RzBitBtn7"_s, *actual);
    actual->placeCopyAndClear(sheets[3], u"RzBitBtn4"_s, u"Копировать из регистрации"_s, u"RzBitBtn8"_s, *registration);
    // The signal is clicked and not toggled: clicked comes from the user, not from setChecked(),
    // so the code can set both switches without running these handlers again.
    connectHandler(registration->abbreviationSwitch(), &QCheckBox::clicked, this, &TfAnket_red::Save_abbr1Click);
    connectHandler(actual->abbreviationSwitch(), &QCheckBox::clicked, this, &TfAnket_red::Save_abbr2Click);
    // Connected after the pages and blocks exist, because adding the first page already changes
    // the current index and the handler uses both blocks.
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this,
                   [this] { RzPageControl1Change(RzPageControl1->currentIndex()); });

    // The first string of a pair is the object name the control got when its page was built, the
    // second is the field of the person table. Renaming a control means changing it here as well.
    for (const auto& [control, field] : {std::pair{u"MaskEdit1"_s, u"snils"_s}, {u"RzCheckBox2"_s, u"uvol"_s},
                                         {u"RzNumericEdit1"_s, u"tabnum"_s}, {u"Edit_fam"_s, u"family"_s},
                                         {u"Edit_nam"_s, u"name"_s}, {u"Edit_fat"_s, u"father"_s}})
        m_spisok.bind(control, field);
    // These fields belong to the questionnaire table. Department and position are missing from the
    // pairs because the table holds their book keys and not the names shown; loadQuestionnaire and
    // write() convert them.
    for (const auto& [control, field] :
         {std::pair{u"Edit2"_s, u"inn"_s}, {u"RzComboBox1"_s, u"pol"_s}, {u"DBDateTimeEditEh1"_s, u"d_birth"_s},
          {u"RzCheckBox1"_s, u"osob_d_b"_s}, {u"RzSpinEdit1"_s, u"d_b_d"_s}, {u"RzSpinEdit2"_s, u"d_b_m"_s},
          {u"RzSpinEdit3"_s, u"d_b_y"_s}, {u"RzComboBox6"_s, u"tip_rogd"_s}, {u"RzEdit1_m"_s, u"punkt"_s},
          {u"RzEdit2_m"_s, u"rayon"_s}, {u"RzEdit3_m"_s, u"region"_s}, {u"RzEdit4_m"_s, u"country"_s},
          {u"Edit15"_s, u"grajdan"_s}, {u"Edit1"_s, u"telefon"_s}, {u"DBDateTimeEditEh3"_s, u"d_zapol"_s}})
        m_anket.bind(control, field);
}

TfAnket_red::~TfAnket_red() = default;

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
    RzNumericEdit1 = placePersonNumber(page, u"RzNumericEdit1"_s, 999999999, QRect(550, 8, 100, 22));
    RzNumericEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    placeLabel(page, u"ИНН:"_s, QRect(660, 8, 30, 22));
    Edit2 = placeTextEdit(page, u"Edit2"_s, 12, QRect(690, 8, 90, 22));
    Edit2->setAllowedCharacters(kDigits);

    placeLabel(page, u"Фамилия:"_s, QRect(l, 38, 120, 22));
    Edit_fam = placeTextEdit(page, u"Edit_fam"_s, 35, QRect(f, 38, 250, 22));
    placeLabel(page, u"Имя:"_s, QRect(l, 66, 120, 22));
    Edit_nam = placeTextEdit(page, u"Edit_nam"_s, 30, QRect(f, 66, 250, 22));
    // Fields that work with a book passed as the last argument name three buttons; those that pass
    // nullptr name two. Keep the two arguments in step when adding a field.
    placeFieldButtons(this, page, Edit_nam, {u"RzRapidFireButton19"_s, u"RzRapidFireButton20"_s, u"RzRapidFireButton23"_s}, [this] { openPicker<TfS_name>(this); }, &kNames);
    placeLabel(page, u"Отчество:"_s, QRect(l, 94, 120, 22));
    Edit_fat = placeTextEdit(page, u"Edit_fat"_s, 35, QRect(f, 94, 250, 22));
    placeFieldButtons(this, page, Edit_fat, {u"RzRapidFireButton22"_s, u"RzRapidFireButton21"_s, u"RzRapidFireButton24"_s}, [this] { openPicker<TfS_father>(this); }, &kFathers);

    placeLabel(page, u"Пол:"_s, QRect(470, 38, 40, 22));
    RzComboBox1 = list(page, u"RzComboBox1"_s, QRect(510, 38, 120, 22), false);
    RzComboBox1->addItems({u"МУЖСКОЙ"_s, u"ЖЕНСКИЙ"_s});
    // Adding items to an empty combo box selects the first one. Setting -1 undoes that, so check()
    // can tell that no sex has been chosen instead of saving the first item unnoticed.
    RzComboBox1->setCurrentIndex(-1);
    placeLabel(page, u"Дата рождения:"_s, QRect(470, 66, 100, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setFutureRefused(true);
    DBDateTimeEditEh1->setGeometry(570, 66, 90, 22);
    placeLabel(page, u"Особая дата рождения:"_s, QRect(470, 94, 150, 22));
    RzCheckBox1 = new QCheckBox(page);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    RzCheckBox1->setGeometry(620, 94, 22, 22);
    RzSpinEdit1 = placePersonNumber(page, u"RzSpinEdit1"_s, 99, QRect(470, 122, 50, 22));
    RzSpinEdit2 = placePersonNumber(page, u"RzSpinEdit2"_s, 99, QRect(525, 122, 50, 22));
    RzSpinEdit3 = placePersonNumber(page, u"RzSpinEdit3"_s, 9999, QRect(580, 122, 70, 22));
    connectHandler(RzCheckBox1, &QCheckBox::clicked, this, &TfAnket_red::RzCheckBox1Click);

    // A list of a book's names, typed in capitals, with the book's picker and a clearer; a name
    // typed and left goes into the book.
    const auto bookList = [&](const QString& caption, const QString& name, int top, const QString& pickName,
                              const QString& clearName, std::function<void()> open, void (TfAnket_red::*left)()) {
        placeLabel(page, caption, QRect(l, top, 120, 22));
        QComboBox* combo = list(page, name, QRect(f, top, 250, 22), true);
        typeInCapitals(combo);
        placeFieldButtons(this, page, combo, {pickName, clearName}, std::move(open), nullptr);
        // editingFinished comes on Enter as well as when the focus leaves, so the handler can run
        // twice for one name; its findText test keeps the item from being listed twice.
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
    // The field is passed as a reference to the member pointer, so the member is already set when
    // the next statement hands it to placeFieldButtons.
    const auto birthplace = [&](LineEdit*& field, const QString& name, const QString& caption, int top) {
        placeLabel(page, caption, QRect(l, top, 120, 22));
        field = placeTextEdit(page, name, 40, QRect(f, top, 250, 22));
    };
    birthplace(RzEdit1_m, u"RzEdit1_m"_s, u"Нас.пункт:"_s, 222);
    placeFieldButtons(this, page, RzEdit1_m, {u"RzRapidFireButton13"_s, u"RzRapidFireButton14"_s, u"RzRapidFireButton25"_s}, [this] { openPicker<TfM_punkt>(this); }, &kLocalities);
    birthplace(RzEdit2_m, u"RzEdit2_m"_s, u"Район:"_s, 250);
    placeFieldButtons(this, page, RzEdit2_m, {u"RzRapidFireButton15"_s, u"RzRapidFireButton16"_s, u"RzRapidFireButton26"_s}, [this] { openPicker<TfM_rayon>(this); }, &kDistricts);
    birthplace(RzEdit3_m, u"RzEdit3_m"_s, u"Регион:"_s, 278);
    placeFieldButtons(this, page, RzEdit3_m, {u"RzRapidFireButton17"_s, u"RzRapidFireButton18"_s, u"RzRapidFireButton27"_s}, [this] { openPicker<TfM_region>(this); }, &kRegions);
    birthplace(RzEdit4_m, u"RzEdit4_m"_s, u"Страна:"_s, 306);
    placeFieldButtons(this, page, RzEdit4_m, {u"RzRapidFireButton5"_s, u"RzRapidFireButton6"_s}, [this] {
        // The country picker serves three fields of this window, this one and the country of each
        // address. TargetName gives it the object name of the field that asked.
        openPicker<TfCountry>(this, [](TfCountry& countries) { countries.TargetName = u"RzEdit4_m"_s; });
    }, nullptr);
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
    // The birth date is left out of the loop above because Enter leads from it to the special date
    // switch.
    connectHandler(DBDateTimeEditEh1, &QLineEdit::returnPressed, this, [this] { RzCheckBox1->setFocus(); });
    connectHandler(MaskEdit1, &QLineEdit::editingFinished, this, &TfAnket_red::MaskEdit1Exit);
}

void TfAnket_red::buildDocumentPage(QWidget* page)
{
    // The page object creates the document controls. The window's pointers below are further
    // references to the same widgets, so they can be taken only after this line.
    document = new IdentityDocumentPage(*this, page);
    Combo_udl = document->Combo_udl;
    Edit6 = document->Edit6;
    Edit7 = document->Edit7;
    Edit8 = document->Edit8;
    Nomer = document->Nomer;
    DBDateTimeEditEh2 = document->DBDateTimeEditEh2;
    Edit10 = document->Edit10;
    Nomer->setAllowedCharacters(kDigits);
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
    // firstMode also tells the two pages apart: 1 gives the registration block ExactParent for its
    // streets, 6 gives the actual block Prefix. Renumbering the modes would therefore change the
    // street filter and the name of the hidden list too.
    block = new AddressBlock(prefix,
                             {.levelLength = 50, .digitsOnlyIndex = true, .countryList = true,
                              .countryName = u"Country"_s, .abbreviationSwitch = abbreviation,
                              .streets = firstMode == 1 ? kladr::StreetFilter::ExactParent : kladr::StreetFilter::Prefix},
                             page);
    addressPicker->attach(*block, firstMode);
    // For the registration page this is "Reg_" + "Country" = "Reg_Country", matching the prefix
    // and countryName given to the block. The button's handler captures it by value because it
    // runs long after this method has returned.
    const QString target = prefix + u"Country"_s;
    block->placeBesideCountry(placeFieldButtons(this, page, block->countryField(), {pickName, clearName}, [this, target] {
        openPicker<TfCountry>(this, [&target](TfCountry& countries) { countries.TargetName = target; });
    }, nullptr));
}

void TfAnket_red::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    // The books are read at each showing and not in the constructor, so names added to them in the
    // meantime are offered.
    setBookNames(Combo_otdel, u"otdel.dbf"_s);
    setBookNames(Combo_dolgn, u"dolgn.dbf"_s);
    document->loadKinds();
    const QStringList countries = bookNames(u"country.dbf"_s);
    for (AddressBlock* block : {registration, actual}) {
        // The cast gives a combo box because both blocks are built with countryList set; with a
        // plain edit it would give null.
        setItems(qobject_cast<QComboBox*>(block->countryField()), countries);
        block->clear();
    }

    // Fetched for a new person too, because write() adds a row to the host's questionnaire table
    // in that mode.
    DbfDataset& anket = hostQuestionnaires(parentWidget());
    m_spisok.clear();
    m_anket.clear();
    document->clear();
    // These defaults follow the clearing and precede the loading: a new person starts with the
    // first birthplace type and today's date, while a questionnaire that is found replaces both.
    RzComboBox6->setCurrentIndex(0);
    DBDateTimeEditEh3->setDate(today());
    m_num = 0;
    if (EditMode == 1) {
        const Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
        m_spisok.load(spisok);
        m_num = spisok.asInteger(u"num"_s);
        // A successful search also moves the host's questionnaire table to this person's row,
        // which loadQuestionnaire then reads.
        if (anket.findKey({m_num})) {
            RzLabel62->setText(u"."_s);
            loadQuestionnaire(anket);
        } else {
            // Nothing of another person's questionnaire is shown; saving makes the person one.
            RzLabel62->clear();
            warn(kQuestionnaireMissing);
        }
    }
    // Called by hand because loading a value into the box does not emit clicked; the birth date
    // controls have to match the state just loaded or cleared.
    RzCheckBox1Click();
    // The switches follow one common setting and not the person's record, so they are set alike
    // for new and existing persons.
    const bool abbreviation = abbreviationSetting();
    registration->abbreviationSwitch()->setChecked(abbreviation);
    actual->abbreviationSwitch()->setChecked(abbreviation);
    addressPicker->openRegions();
    MaskEdit1->setFocus();
    // At the first digit, so that a number typed straight away fills the mask.
    MaskEdit1->setCursorPosition(0);
}

// Expects the table to stand on the person's row. The keys of department and position are turned
// back into names here, the reverse of what write() does with bookKey.
void TfAnket_red::loadQuestionnaire(const Dataset& anket)
{
    m_anket.load(anket);
    document->load(anket);
    setComponentText(Combo_otdel, bookName(u"otdel.dbf"_s, anket.asInteger(u"otdel"_s)));
    setComponentText(Combo_dolgn, bookName(u"dolgn.dbf"_s, anket.asInteger(u"dolgn"_s)));
    registration->setTexts(addressOf(anket, u"r_"_s));
    actual->setTexts(addressOf(anket, u"f_"_s));
}

// --- handlers ---

void TfAnket_red::MaskEdit1Exit()
{
    if (snilsWrong())
        refuse(kWrongSnils, MaskEdit1);
}

void TfAnket_red::Combo_udlChange()
{
    document->Combo_udlChange();
}

void TfAnket_red::Combo_otdelExit()
{
    const QString name = Combo_otdel->currentText();
    // An item is added only if rememberName returns true and the list lacks the name. findText
    // compares whole texts with regard to case, so "Склад" would not match "СКЛАД"; the field's
    // typing in capitals keeps the two alike.
    if (rememberName(u"otdel.dbf"_s, name) && Combo_otdel->findText(name) < 0) {
        Combo_otdel->addItem(name);
        Combo_otdel->setEditText(name);
    }
}

void TfAnket_red::Combo_dolgnExit()
{
    const QString name = Combo_dolgn->currentText();
    // The same steps as in Combo_otdelExit with the book of positions; a change to one handler
    // normally belongs in the other.
    if (rememberName(u"dolgn.dbf"_s, name) && Combo_dolgn->findText(name) < 0) {
        Combo_dolgn->addItem(name);
        Combo_dolgn->setEditText(name);
    }
}

void TfAnket_red::RzCheckBox1Click()
{
    showSpecialBirthDate(*RzCheckBox1, *DBDateTimeEditEh1, {RzSpinEdit1, RzSpinEdit2, RzSpinEdit3});
}

void TfAnket_red::setAbbreviation(bool on)
{
    // Both boxes show one setting, so a click on either page changes both; the clicked box is
    // merely set to the state it already has.
    registration->abbreviationSwitch()->setChecked(on);
    actual->abbreviationSwitch()->setChecked(on);
    rememberAbbreviation(on);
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
    // On the address pages typing starts at the postal index; for the first two pages the focus is
    // left as it is.
    if (page == 2)
        registration->indexField()->setFocus();
    else if (page == 3)
        actual->indexField()->setFocus();
}

// --- checks and saving ---

bool TfAnket_red::snilsWrong() const
{
    // Only the result Invalid counts as wrong; any other outcome of the test lets the number pass.
    return Proverka_snils(MaskEdit1->maskedText()) == SnilsCheck::Invalid;
}

// Whether another person has the number. Looked up in a cursor of its own, so that the
// host's list keeps its order, filter and position; dismissed persons count too.
bool TfAnket_red::snilsTaken() const
{
    const QString snils = MaskEdit1->maskedText();
    DbfDataset persons;
    openBaseTable(persons, u"spisok.dbf"_s, u"snils"_s);
    // With the table ordered by snils, equal lower and upper bounds leave just the rows that hold
    // this number.
    persons.setRange({snils}, {snils});
    for (persons.first(); !persons.eof(); persons.next()) {
        // For a new person any row found is a duplicate. For an existing one the person's own row
        // is passed over: while num 17 is edited, row 17 does not count, but row 42 with the same
        // number does.
        if (EditMode == 0 || persons.asInteger(u"num"_s) != m_num)
            return true;
    }
    return false;
}

QString TfAnket_red::doubts() const
{
    return doubtfulLines({Edit_nam->text(), Edit_fat->text(), RzEdit1_m->text(), RzEdit2_m->text(), RzEdit3_m->text(),
                          RzEdit4_m->text(), DBDateTimeEditEh1->date()});
}

// The tests follow the order of the pages, and the first refusal ends the check, so the user is
// told of one problem at a time and led to its control. Warnings and doubts do not refuse by
// themselves.
bool TfAnket_red::check()
{
    // A department or position typed and not yet left is taken into its book as leaving does.
    Combo_otdelExit();
    Combo_dolgnExit();

    // The insurance number is optional: an empty mask skips both the validity test here and the
    // search for duplicates below.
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
        // Accepts dates from 1 January 1900 up to and including today; 31 December 1899 is
        // refused, as is text that makes no valid date.
        if (!birth.isValid() || birth.year() < 1900 || birth > today())
            return refuse(u"Неправильная Дата рождения."_s, DBDateTimeEditEh1);
    } else if (RzSpinEdit1->value() == 0 && RzSpinEdit2->value() == 0 && RzSpinEdit3->value() == 0) {
        // A special date may be incomplete, so it is refused only when all three parts are zero:
        // 0, 0 and 1950 pass.
        return refuse(u"Дата рождения должна быть указана."_s, RzSpinEdit1);
    }
    if (RzComboBox6->currentText().isEmpty())
        return refuse(u"Тип места рождения должен быть указан."_s, RzComboBox6);
    if (DBDateTimeEditEh3->isEmpty())
        return refuse(u"Дата заполнения должна быть указана."_s, DBDateTimeEditEh3);
    // Asked only for a number that was given, since several persons may have none. It comes after
    // the tests of the fields because it has to read the person table.
    if (snilsGiven && snilsTaken())
        return refuse(u"Cтраховой номер\r"_s + MaskEdit1->maskedText() + u"\rуже введен другому сотруднику."_s,
                      MaskEdit1);

    // The document may be left out here, but not given in part.
    if (const auto refusal = document->refusal(false))
        return refuse(refusal->message, refusal->control);
    // An empty document type gets past the refusal above, so the user is reminded here and the
    // check goes on.
    if (Combo_udl->currentText().isEmpty())
        warn(u"Предупреждение!\rЕсли Вы будете подавать документы\rАДВ-1, АДВ-2 или АДВ-3, то\r"
             u"Документ удостоверяющий личность\rдолжен быть указан."_s);

    const AddressTexts reg = registration->texts();
    // Equal to a default AddressTexts means that all ten parts are empty; a single filled part is
    // enough to pass.
    if (reg == AddressTexts{})
        return refuse(u"Адрес регистрации должен быть указан."_s, registration->indexField());
    // All ten parts must agree for a refusal, so flat 5 against flat 6 passes. An empty actual
    // address passes too, because reg is known not to be empty here.
    if (actual->texts() == reg)
        return refuse(u"Адрес фактический НЕ должен совпадать\rс адресом регистрации."_s, actual->indexField());

    // Doubtful values come last, when nothing is left to refuse. If willCorrect returns true, the
    // check fails and the user stays in the editor.
    return !willCorrect(doubts());
}

// Rows are opened for appending or editing through writes before a value is set. Nothing is posted
// in this method; that is left to the caller's side.
void TfAnket_red::write(RowWrites& writes)
{
    Dataset& anket = hostDataset(parentWidget(), u"Dbf_anket"_s);
    Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
    if (EditMode == 0) {
        // One number is drawn for both new rows. If it comes out as 58, both get num 58, and that
        // is how the questionnaire is later found and joined for printing.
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
        // This edits the row under the host's cursor, so the cursor must still stand on the person
        // that formShow loaded.
        writes.edit(spisok);
    }

    m_spisok.store(spisok);
    // The binding has just stored the mask's text in this field; the converted form has to be set
    // after it, or store() would overwrite it.
    spisok.setValue(u"snils"_s, snilsToStore(MaskEdit1->maskedText()));

    m_anket.store(anket);
    // The three parts were stored by the binding a moment ago. Without the special date they are
    // reset, so that 0, 0 and 1950 typed before the box was unticked do not stay in the record.
    if (!RzCheckBox1->isChecked()) {
        for (const QString& part : {u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s})
            anket.setValue(part, 0);
    }
    // check() has already offered a typed name to the book through the Exit handlers, so a name
    // entered just before saving can have its key looked up here.
    anket.setValue(u"otdel"_s, bookKey(u"otdel.dbf"_s, Combo_otdel->currentText()));
    anket.setValue(u"dolgn"_s, bookKey(u"dolgn.dbf"_s, Combo_dolgn->currentText()));
    document->store(anket);
    // check() compared the addresses as typed; the abbreviations are added only now, on the way to
    // the table, if the block's switch is ticked.
    storeAddress(anket, u"r_"_s, registration->storedTexts());
    storeAddress(anket, u"f_"_s, actual->storedTexts());
}
