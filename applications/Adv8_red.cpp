/*
 * Edits one death record held in the list window's dataset. The constructor builds three pages;
 * formShow empties them, sets defaults and, in edit mode, loads the host's current row; check
 * decides whether the input may be saved, and write puts it back into the same dataset. Three
 * parts share the row: m_fields covers the main page, document the identity document and
 * registration the address. Each has to be cleared, loaded and stored, so a new part needs its
 * call in all these places.
 */
#include "applications/Adv8_red.h"

#include "persons/IdentityDocumentPage.h"
#include "persons/AddressPanel.h"
#include "persons/PersonDataEntry.h"
#include "persons/Snils.h"
#include "platform/data/Dataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/Country.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
#include "refbooks/S_father.h"
#include "refbooks/S_name.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"
#include "foundation/kit/Placing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Has to match the object name that TfAdv8 gives its dataset, as both loading and saving find the
// host's table by it.
const QString kDataset = u"Dbf_adv8"_s;
const QString kWrongSnils = u"Неправильный страховой номер!"_s;
const QString kDigits = u"0123456789"_s;
const QString kDocumentsNote = u"Заполняется при наличии соответствующих документов"_s;

QLabel* note(QWidget* page, const QString& text, const QRect& rect)
{
    QLabel* label = placeLabel(page, text, rect);
    label->setWordWrap(true);
    return label;
}

// A text field of the main page with its dictionary buttons.
struct PickedField {
    // The address of the class member that receives the created control, so one table row can both
    // describe a field and fill its pointer.
    LineEdit** field;
    QString name;
    QString caption;
    int top;
    int length;
    QStringList buttons;
    std::function<void()> pick;
    // Null for a field that has no dictionary, as with the country.
    const Dictionary* dictionary;
};

} // namespace

TfAdv8_red::TfAdv8_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fAdv8_red"_s);
    RzPageControl1 = placeEditorPages(this, u"Введите сведения о смерти"_s);
    QWidget* main = addNamedPage(RzPageControl1, u"TS_Adv8"_s, u"Основные сведения"_s);
    QWidget* documents = addNamedPage(RzPageControl1, u"TS_Dokum"_s, u"Документы"_s);
    QWidget* address = addNamedPage(RzPageControl1, u"TS_Adr_reg"_s, u"Последнее место жительства"_s);
    RzBitBtn2 = placeButton(this, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 470, 140, 32));
    RzBitBtn1 = placeButton(this, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 470, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfAdv8_red::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfAdv8_red::exit);

    addressPicker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::ByName,
                                             .waitText = BusyPanel::defaultText,
                                             .showCode = false,
                                             .emptyIndexReplaces = true});
    // The pages and both buttons are locked while the picker is open, so the user cannot save or
    // leave in the middle of a choice. They have to be created before this call.
    addressPicker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});

    buildMainPage(main);
    document = new IdentityDocumentPage(*this, documents);
    // Only digits can be typed here, though a number loaded from the table may hold other
    // characters.
    document->Nomer->setAllowedCharacters(kDigits);
    note(documents, kDocumentsNote, QRect(10, 170, 500, 20));
    buildAddressPage(address);
    // Page 2 is the address, counted from 0 in the order the pages were added above; inserting a
    // page before it means changing this number. The connection is made after buildAddressPage
    // because the handler dereferences registration.
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
        if (RzPageControl1->currentIndex() == 2)
            registration->indexField()->setFocus();
    });
}

TfAdv8_red::~TfAdv8_red() = default;

// Creates the controls of the main page at fixed positions and then binds them to columns by
// object name. Document and address fields are not bound here, since they have their own load and
// store.
void TfAdv8_red::buildMainPage(QWidget* page)
{
    const auto caption = [page](const QString& text, int x, int y, int width) {
        placeLabel(page, text, QRect(x, y, width, 22));
    };
    caption(u"Страховой номер:"_s, 10, 8, 120);
    MaskEdit1 = new MaskEdit(u"MaskEdit1"_s, u"999-999-999 99"_s, page);
    MaskEdit1->setGeometry(130, 8, 120, 22);
    note(page, u"Заполняется территориальным органом ПФР"_s, QRect(270, 4, 510, 18));
    note(page,
         u"Рекомендуется заполнение страхового номера, чтобы избежать ошибок при проверке сформированных пачек "
         u"документов программами проверки."_s,
         QRect(270, 22, 510, 34));
    // Checks the number as soon as the user finishes the field, ahead of the full check on saving.
    connectHandler(MaskEdit1, &QLineEdit::editingFinished, this, &TfAdv8_red::MaskEdit1Exit);

    caption(u"Фамилия:"_s, 10, 60, 120);
    Edit_fam = placeTextEdit(page, u"Edit_fam"_s, 35, QRect(130, 60, 250, 22));
    // Each control is stored in its member first, because placeFieldButtons is then given that
    // same pointer.
    const auto placePicked = [&](std::initializer_list<PickedField> fields) {
        for (const PickedField& f : fields) {
            caption(f.caption, 10, f.top, 120);
            *f.field = placeTextEdit(page, f.name, f.length, QRect(130, f.top, 250, 22));
            placeFieldButtons(this, page, *f.field, f.buttons, f.pick, f.dictionary);
        }
    };
    // The two numbers in a row are the top position and the text length: the name sits at 88 and
    // takes 30.
    placePicked({{&Edit_nam, u"Edit_nam"_s, u"Имя:"_s, 88, 30,
                  {u"RzRapidFireButton19"_s, u"RzRapidFireButton20"_s, u"RzRapidFireButton23"_s},
                  [this] { openPicker<TfS_name>(this); }, &kNames},
                 {&Edit_fat, u"Edit_fat"_s, u"Отчество:"_s, 116, 35,
                  {u"RzRapidFireButton22"_s, u"RzRapidFireButton21"_s, u"RzRapidFireButton24"_s},
                  [this] { openPicker<TfS_father>(this); }, &kFathers}});

    caption(u"Тип места рожден:"_s, 10, 148, 120);
    RzComboBox6 = placeList(page, u"RzComboBox6"_s, QRect(130, 148, 150, 22));
    setItems(RzComboBox6, {u"СТАНДАРТНОЕ"_s, u"ОСОБОЕ"_s});
    placePicked({{&RzEdit1_m, u"RzEdit1_m"_s, u"Нас.пункт:"_s, 176, 40,
                  {u"RzRapidFireButton13"_s, u"RzRapidFireButton14"_s, u"RzRapidFireButton25"_s},
                  [this] { openPicker<TfM_punkt>(this); }, &kLocalities},
                 {&RzEdit2_m, u"RzEdit2_m"_s, u"Район:"_s, 204, 40,
                  {u"RzRapidFireButton15"_s, u"RzRapidFireButton16"_s, u"RzRapidFireButton26"_s},
                  [this] { openPicker<TfM_rayon>(this); }, &kDistricts},
                 {&RzEdit3_m, u"RzEdit3_m"_s, u"Регион:"_s, 232, 40,
                  {u"RzRapidFireButton17"_s, u"RzRapidFireButton18"_s, u"RzRapidFireButton27"_s},
                  [this] { openPicker<TfM_region>(this); }, &kRegions},
                 {&RzEdit4_m, u"RzEdit4_m"_s, u"Страна:"_s, 260, 40, {u"RzRapidFireButton5"_s, u"RzRapidFireButton6"_s},
                  [this] {
                      // The country picker is told by name which field to fill, so this string
                      // must stay equal to the object name above.
                      openPicker<TfCountry>(this,
                                            [](TfCountry& countries) { countries.TargetName = u"RzEdit4_m"_s; });
                  },
                  nullptr}});
    note(page, u"(для граждан бывшего СССР - не заполнятеся)"_s, QRect(130, 284, 330, 18));

    caption(u"Пол:"_s, 470, 60, 150);
    RzComboBox1 = placeList(page, u"RzComboBox1"_s, QRect(620, 60, 120, 22));
    setItems(RzComboBox1, {u"МУЖСКОЙ"_s, u"ЖЕНСКИЙ"_s});
    caption(u"Дата рождения:"_s, 470, 88, 150);
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    // Only the birth date refuses future dates; the other date fields on this page do not set
    // this.
    DBDateTimeEditEh1->setFutureRefused(true);
    DBDateTimeEditEh1->setGeometry(620, 88, 90, 22);
    caption(u"Особая дата рождения:"_s, 470, 116, 150);
    RzCheckBox1 = new QCheckBox(page);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    RzCheckBox1->setGeometry(620, 116, 22, 22);
    // Day, month and year of a special birth date, kept as separate numbers so that a part can
    // stay 0 when it is not known.
    RzSpinEdit1 = placePersonNumber(page, u"RzSpinEdit1"_s, 99, QRect(620, 144, 44, 22));
    RzSpinEdit2 = placePersonNumber(page, u"RzSpinEdit2"_s, 99, QRect(668, 144, 44, 22));
    RzSpinEdit3 = placePersonNumber(page, u"RzSpinEdit3"_s, 9999, QRect(716, 144, 60, 22));
    caption(u"Дата заполнения:"_s, 470, 176, 150);
    DBDateTimeEditEh3 = new DateEdit(u"DBDateTimeEditEh3"_s, page);
    DBDateTimeEditEh3->setGeometry(620, 176, 90, 22);

    caption(u"Дата смерти:"_s, 10, 316, 150);
    DBDateTimeEditEh4 = new DateEdit(u"DBDateTimeEditEh4"_s, page);
    DBDateTimeEditEh4->setGeometry(160, 316, 90, 22);
    caption(u"Номер акта о смерти:"_s, 10, 344, 150);
    RzEdit1 = placeTextEdit(page, u"RzEdit1"_s, 40, QRect(160, 344, 320, 22));
    caption(u"Дата акта о смерти:"_s, 10, 372, 150);
    DBDateTimeEditEh5 = new DateEdit(u"DBDateTimeEditEh5"_s, page);
    DBDateTimeEditEh5->setGeometry(160, 372, 90, 22);

    connectHandler(RzCheckBox1, &QCheckBox::clicked, this, &TfAdv8_red::RzCheckBox1Click);
    // Enter in a date moves the focus on: from the death date to the record number, and from the
    // record date to the fill date and then to the kind of birthplace.
    const std::pair<DateEdit*, QWidget*> enterMoves[] = {{DBDateTimeEditEh1, RzCheckBox1},
                                                         {DBDateTimeEditEh3, RzComboBox6},
                                                         {DBDateTimeEditEh4, RzEdit1},
                                                         {DBDateTimeEditEh5, DBDateTimeEditEh3}};
    for (const auto& [from, to] : enterMoves) {
        // Captured by a copy of its own: clang 14 cannot capture a structured binding.
        connectHandler(from, &QLineEdit::returnPressed, this, [to = to] { to->setFocus(); });
    }

    // Each pair joins a control's object name to a column. The names are plain strings, so
    // renaming a control above without changing it here breaks its binding without a compile
    // error.
    for (const auto& [control, field] :
         {std::pair{u"MaskEdit1"_s, u"snils"_s}, {u"Edit_fam"_s, u"family"_s}, {u"Edit_nam"_s, u"name"_s},
          {u"Edit_fat"_s, u"father"_s}, {u"RzComboBox1"_s, u"pol"_s}, {u"DBDateTimeEditEh1"_s, u"d_birth"_s},
          {u"RzCheckBox1"_s, u"osob_d_b"_s}, {u"RzSpinEdit1"_s, u"d_b_d"_s}, {u"RzSpinEdit2"_s, u"d_b_m"_s},
          {u"RzSpinEdit3"_s, u"d_b_y"_s}, {u"RzComboBox6"_s, u"tip_rogd"_s}, {u"RzEdit1_m"_s, u"punkt"_s},
          {u"RzEdit2_m"_s, u"rayon"_s}, {u"RzEdit3_m"_s, u"region"_s}, {u"RzEdit4_m"_s, u"country"_s},
          {u"DBDateTimeEditEh3"_s, u"d_zapol"_s}, {u"DBDateTimeEditEh4"_s, u"d_dead"_s}, {u"RzEdit1"_s, u"n_akt"_s},
          {u"DBDateTimeEditEh5"_s, u"d_akt"_s}})
        m_fields.bind(control, field);
}

void TfAdv8_red::buildAddressPage(QWidget* page)
{
    RzPageControl2 = new QTabWidget(page);
    RzPageControl2->setObjectName(u"RzPageControl2"_s);
    RzPageControl2->setGeometry(2, 2, 782, 340);
    QWidget* russian = addNamedPage(RzPageControl2, u"TS_Reg_ros"_s, u"Российский"_s);
    // The block's controls belong to the inner page, and the picker is attached only once the
    // block exists.
    registration = new AddressBlock(u"Reg_"_s,
                                    {.levelLength = 50, .digitsOnlyIndex = true, .countryList = false,
                                     .countryName = u"country"_s, .abbreviationSwitch = u"Save_abbr1"_s,
                                     .streets = kladr::StreetFilter::Prefix, .rowStep = 26},
                                    russian);
    addressPicker->attach(*registration, 1);
    note(page, kDocumentsNote, QRect(10, 350, 500, 20));
    shareAbbreviationSetting(this, {registration->abbreviationSwitch()});
}

// Prepares the window for each opening, since the same controls may still hold the previous
// record. The defaults, today as the fill date and 0 as the document number, are set before
// loading so that an existing record's values replace them.
void TfAdv8_red::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    RzPageControl2->setCurrentIndex(0);
    document->loadKinds();
    m_fields.clear();
    document->clear();
    registration->clear();
    DBDateTimeEditEh3->setDate(today());
    document->Nomer->setText(u"0"_s);
    // Only mode 1 reads the host's row; in any other mode the cleared fields and defaults remain.
    if (EditMode == 1) {
        const Dataset& record = hostDataset(parentWidget(), kDataset);
        m_fields.load(record);
        document->load(record);
        registration->setTexts(addressOf(record, u"r_"_s));
    }
    // Called directly because setting a check box from code does not emit clicked, so the date
    // controls would not follow the loaded value.
    RzCheckBox1Click();
    registration->abbreviationSwitch()->setChecked(abbreviationSetting());
    addressPicker->openRegions();
    Edit_fam->setFocus();
}

// Only the result Invalid counts as wrong; any other outcome of the check lets the number through.
bool TfAdv8_red::snilsWrong() const
{
    return Proverka_snils(MaskEdit1->maskedText()) == SnilsCheck::Invalid;
}

void TfAdv8_red::MaskEdit1Exit()
{
    if (snilsWrong())
        refuse(kWrongSnils, MaskEdit1);
}

void TfAdv8_red::RzCheckBox1Click()
{
    showSpecialBirthDate(*RzCheckBox1, *DBDateTimeEditEh1, {RzSpinEdit1, RzSpinEdit2, RzSpinEdit3});
}

// Stops at the first failed test and points the user to the control concerned. The patronymic, the
// birthplace texts and the last address are not required here.
bool TfAdv8_red::check()
{
    const bool special = RzCheckBox1->isChecked();
    // Repeated from MaskEdit1Exit because a number loaded from the record and never touched has
    // not passed through that handler.
    if (snilsWrong())
        return refuse(kWrongSnils, MaskEdit1);
    if (Edit_fam->text().isEmpty())
        return refuse(u"Фамилия должна быть указана."_s, Edit_fam);
    if (Edit_nam->text().isEmpty())
        return refuse(u"Имя должно быть указано."_s, Edit_nam);
    if (RzComboBox1->currentText().isEmpty())
        return refuse(u"Пол должен быть указан."_s, RzComboBox1);
    if (!special && DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата рождения должна быть указана."_s, DBDateTimeEditEh1);
    // A special date needs at least one part: 0, 0, 1950 passes, while 0, 0, 0 is refused.
    if (special && RzSpinEdit1->value() == 0 && RzSpinEdit2->value() == 0 && RzSpinEdit3->value() == 0)
        return refuse(u"Дата рождения должна быть указана."_s, RzSpinEdit1);
    if (RzComboBox6->currentText().isEmpty())
        return refuse(u"Тип места рождения должен быть указан."_s, RzComboBox6);
    if (DBDateTimeEditEh3->isEmpty())
        return refuse(u"Дата заполнения должна быть указана."_s, DBDateTimeEditEh3);
    // The document page makes its own checks and hands back the message with the control to return
    // to; no value means no objection.
    if (const auto refusal = document->refusal(false))
        return refuse(refusal->message, refusal->control);
    if (DBDateTimeEditEh4->isEmpty())
        return refuse(u"Дата смерти должна быть указана."_s, DBDateTimeEditEh4);
    if (RzEdit1->text().isEmpty())
        return refuse(u"Номер акта о смерти должен быть указан."_s, RzEdit1);
    if (DBDateTimeEditEh5->isEmpty())
        return refuse(u"Дата акта о смерти должна быть указана."_s, DBDateTimeEditEh5);
    // Doubtful entries do not forbid saving. The user is asked about them, and the save is given
    // up only if he chooses to correct them.
    return !willCorrect(doubtfulLines({Edit_nam->text(), Edit_fat->text(), RzEdit1_m->text(), RzEdit2_m->text(),
                                       RzEdit3_m->text(), RzEdit4_m->text(), DBDateTimeEditEh1->date()}));
}

// Stores the input in the host's dataset, opening the row through writes before any value is set.
void TfAdv8_red::write(RowWrites& writes)
{
    Dataset& record = hostDataset(parentWidget(), kDataset);
    if (EditMode == 1) {
        writes.edit(record);
    } else {
        // The number is taken before the row is appended, so if that throws, no new row has been
        // started.
        const qint64 number = nextNumber(u"num_adv8"_s);
        writes.append(record);
        record.setValue(u"num_doc"_s, number);
        record.setValue(u"check"_s, false);
    }
    m_fields.store(record);
    // Must follow m_fields.store, which also writes the snils column, from the bound mask field;
    // this line replaces that text with the form meant for storage.
    record.setValue(u"snils"_s, snilsToStore(MaskEdit1->maskedText()));
    // Clears parts left over from a special date once the box is unticked: 0, 0, 1950 typed
    // earlier is stored as 0, 0, 0.
    if (!RzCheckBox1->isChecked()) {
        for (const QString& part : {u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s})
            record.setValue(part, 0);
    }
    document->store(record);
    // The r_ prefix has to be the same one formShow loads the address with.
    storeAddress(record, u"r_"_s, registration->storedTexts());
}

} // namespace vorn
