/*
 * Builds and runs a window with three pages: a person's current data, locked against editing, the
 * identity document, and the changed data with two addresses. The constructor places the controls
 * and binds them by object name to table fields; formShow then clears everything, loads the person
 * and, in edit mode, the stored application. On saving, check finds the person's questionnaire row
 * again and write fills both the application row and the document fields of that questionnaire.
 * The person's number, m_num, is set by loadCurrent and used by check and write, so loading has to
 * come before either.
 */
#include "applications/CertificateApplicationEditor.h"

#include "persons/IdentityDocumentPage.h"
#include "persons/AddressPanel.h"
#include "persons/PersonDataEntry.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/BookNames.h"
#include "refbooks/Country.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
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

namespace vorn {

// The names of an address page's parts and the picker's first mode for its block.
struct AddressPageNames {
    QString pages;   // the inner page control
    QString russian; // its one page
    QString prefix;  // of the block's components
    QString abbreviation;
    int firstMode;
};

namespace {

// Serves both as an item of the two cancel lists and as the text their handlers compare with, so
// the item and the comparison cannot drift apart.
const QString kCancelled = u"ОТМЕНЕНО"_s;

QComboBox* choice(QWidget* page, const QString& name, const QRect& rect, const QStringList& items)
{
    QComboBox* list = placeList(page, name, rect);
    list->addItems(items);
    // Qt selects the first item when an empty list is filled, so the selection is taken away
    // again: an untouched list then shows no choice.
    list->setCurrentIndex(-1);
    return list;
}

// Rows of a caption and its field on a page.
struct Column {
    QWidget* page;
    int left;
    int captionWidth;
    int top;
    int step = 26;

    // Places the caption, returns the rectangle for the field beside it and moves down one row, so
    // it is to be called once per row. With left 8, captionWidth 120 and top 8, a field 200 wide
    // gets x 128, y 8, and top becomes 34.
    QRect field(const QString& caption, int width)
    {
        placeLabel(page, caption, QRect(left, top, captionWidth, 22));
        const QRect rect(left + captionWidth, top, width, 22);
        top += step;
        return rect;
    }
};

// Room an inner page control takes around an address block for its tab bar and frame.
constexpr int kTabChrome = 30;
// Rows close enough that the copy and clear buttons fit below the inner page.
constexpr int kAddressRowStep = 24;

// The buttons placed under an address block go below the inner page control holding it: the
// block's own place on the page is known only once that control is first laid out.
void placeBelow(const QTabWidget& pages, const QStringList& buttons)
{
    for (const QString& name : buttons) {
        // The buttons are siblings of the inner page control, so they are looked up among the
        // direct children of its parent. Each name must exist there, because the result is used
        // without a test.
        auto* button = pages.parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        // QRect::bottom() is top + height - 1. A block 300 high gives a control 330 high at y 2,
        // whose bottom is 331, so the buttons move to y 336. Their x stays as placed.
        button->move(button->x(), pages.geometry().bottom() + 5);
    }
}

const AddressPageNames kRegistrationPage{u"RzPageControl3"_s, u"TS_Reg_ros"_s, u"Reg_"_s, u"Save_abbr1"_s, 1};
const AddressPageNames kActualPage{u"RzPageControl4"_s, u"TS_Fakt_ros"_s, u"Fakt_"_s, u"Save_abbr2"_s, 6};

} // namespace

// The kind is kept by reference and read again on showing and saving, so it must outlive the
// window; kAdv2Editor and kAdv3Editor are namespace constants and do.
CertificateApplicationEditor::CertificateApplicationEditor(QWidget* parent, const CertificateEditorKind& kind)
    : EditorWindow(parent)
    , m_kind(kind)
{
    const PersonEditorFrame frame =
        placePersonEditorFrame(*this, u"Введите изменившиеся анкетные данные"_s, u"RzLabel30"_s);
    RzPageControl1 = frame.pages;
    RzLabel30 = frame.status;
    RzBitBtn2 = frame.save;
    RzBitBtn1 = frame.exit;
    QWidget* current = addNamedPage(RzPageControl1, u"TS_Anket"_s, u"Анкетные данные"_s);
    QWidget* documents = addNamedPage(RzPageControl1, u"TS_Dokum"_s, u"Документы"_s);
    QWidget* changed = addNamedPage(RzPageControl1, u"TabSheet1"_s, u"Изменившиеся данные"_s);

    // Created before the address pages, because buildAddressPage attaches each new block to it.
    addressPicker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::ByName,
                                             .waitText = BusyPanel::defaultText,
                                             .showCode = false,
                                             .emptyIndexReplaces = true});
    addressPicker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});

    buildCurrentPage(current);
    document = new IdentityDocumentPage(*this, documents);

    auto* heading = placeLabel(changed, m_kind.changedHeading, QRect(6, 2, 776, 20));
    heading->setObjectName(u"RzLabel36"_s);
    heading->setStyleSheet(u"font-weight: bold;"_s);
    RzPageControl2 = new QTabWidget(changed);
    RzPageControl2->setObjectName(u"RzPageControl2"_s);
    RzPageControl2->setGeometry(2, 24, 782, 378);
    buildChangedPage(addNamedPage(RzPageControl2, u"RzTabSheet1"_s, u"Анкетные данные"_s));
    QWidget* registrationPage = addNamedPage(RzPageControl2, u"TS_Adr_reg"_s, u"Адрес регистрации"_s);
    QWidget* actualPage = addNamedPage(RzPageControl2, u"TS_Adr_fakt"_s, u"Адрес фактический"_s);
    RzPageControl3 = buildAddressPage(registrationPage, registration, kRegistrationPage);
    RzPageControl4 = buildAddressPage(actualPage, actual, kActualPage);
    // Each block's copy button takes the other block as its source, so both blocks have to exist
    // before either pair of buttons is placed.
    registration->placeCopyAndClear(registrationPage, u"RzBitBtn3"_s, u"Копировать из фактического"_s,
                                    u"RzBitBtn7"_s, *actual);
    actual->placeCopyAndClear(actualPage, u"RzBitBtn4"_s, u"Копировать из регистрации"_s, u"RzBitBtn8"_s,
                              *registration);
    // Runs after placeCopyAndClear, which creates the buttons that are looked up here by name.
    placeBelow(*RzPageControl3, {u"RzBitBtn3"_s, u"RzBitBtn7"_s});
    placeBelow(*RzPageControl4, {u"RzBitBtn4"_s, u"RzBitBtn8"_s});
    shareAbbreviationSetting(this, {registration->abbreviationSwitch(), actual->abbreviationSwitch()});
}

CertificateApplicationEditor::~CertificateApplicationEditor() = default;

void CertificateApplicationEditor::buildCurrentPage(QWidget* page)
{
    int top = 8;
    // A heading pushes both columns down by 28: they start at y 8 for ADV-2, which has none, and
    // at y 36 for ADV-3.
    if (!m_kind.currentHeading.isEmpty()) {
        auto* heading = placeLabel(page, m_kind.currentHeading, QRect(10, top, 760, 20));
        heading->setObjectName(u"RzLabel37"_s);
        heading->setStyleSheet(u"font-weight: bold;"_s);
        top += 28;
    }
    const auto text = [page](const QString& name, int length, const QRect& rect) {
        return placeTextEdit(page, name, length, rect);
    };
    const auto typed = [page](const QString& name, const QRect& rect) { return placeList(page, name, rect, true); };
    Column left{page, 10, 130, top, 28};
    text(u"MaskEdit1"_s, 14, left.field(u"Страховой номер:"_s, 120));
    placePersonNumber(page, u"RzNumericEdit1"_s, 999999999, left.field(u"Табельный номер:"_s, 120));
    text(u"Edit2"_s, 12, left.field(u"ИНН:"_s, 120));
    text(u"Edit3"_s, 35, left.field(u"Фамилия:"_s, 240));
    text(u"Edit4"_s, 30, left.field(u"Имя:"_s, 240));
    text(u"Edit5"_s, 35, left.field(u"Отчество:"_s, 240));
    typed(u"RzComboBox2"_s, left.field(u"Отдел:"_s, 240));
    typed(u"RzComboBox3"_s, left.field(u"Должность:"_s, 240));
    typed(u"RzComboBox6"_s, left.field(u"Тип места рожден:"_s, 150));
    text(u"Edit15"_s, 40, left.field(u"Гражданство:"_s, 240));
    text(u"Edit1"_s, 20, left.field(u"Телефон:"_s, 150));

    Column right{page, 410, 150, top, 28};
    auto* dismissed = new QCheckBox(page);
    dismissed->setObjectName(u"RzCheckBox2"_s);
    dismissed->setGeometry(right.field(u"Сотрудник уволен:"_s, 22));
    typed(u"RzComboBox1"_s, right.field(u"Пол:"_s, 120));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setFutureRefused(true);
    DBDateTimeEditEh1->setGeometry(right.field(u"Дата рождения:"_s, 90));
    RzCheckBox1 = new QCheckBox(page);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    // One row holds the check box and the three number fields, so field() is called once and its
    // rectangle is kept. It spans x 560 to 581, which puts the numbers at 589, 637 and 685, with
    // gaps of 4 between them.
    const QRect special = right.field(u"Особая дата рождения:"_s, 22);
    RzCheckBox1->setGeometry(special);
    const auto part = [&](const QString& name, int maximum, int offset, int width) {
        return placePersonNumber(page, name, maximum, QRect(special.right() + offset, special.y(), width, 22));
    };
    // The limits for day and month come from the kind: 99 and 99 for ADV-2, 31 and 12 for ADV-3.
    RzSpinEdit1 = part(u"RzSpinEdit1"_s, m_kind.currentDayMaximum, 8, 44);
    RzSpinEdit2 = part(u"RzSpinEdit2"_s, m_kind.currentMonthMaximum, 56, 44);
    RzSpinEdit3 = part(u"RzSpinEdit3"_s, 9999, 104, 60);
    text(u"Edit11"_s, 40, right.field(u"Населенный пункт:"_s, 220));
    text(u"Edit12"_s, 40, right.field(u"Район:"_s, 220));
    text(u"Edit13"_s, 40, right.field(u"Регион:"_s, 220));
    text(u"Edit14"_s, 40, right.field(u"Страна:"_s, 220));
    auto* filled = new DateEdit(u"DBDateTimeEditEh3"_s, page);
    filled->setGeometry(right.field(u"Дата заполнения:"_s, 90));

    // Locks the page by disabling its direct children other than the captions. It has to follow
    // the placing of the controls: one added below this loop would stay open to editing.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(control))
            control->setEnabled(false);
    // The page draws on two tables, so it has two bindings: these fields come from the person
    // list, the next group from the questionnaire. The first entry spells out std::pair to give
    // the list its type; the rest convert to it.
    for (const auto& [control, field] :
         {std::pair{u"MaskEdit1"_s, u"snils"_s}, {u"RzNumericEdit1"_s, u"tabnum"_s}, {u"Edit3"_s, u"family"_s},
          {u"Edit4"_s, u"name"_s}, {u"Edit5"_s, u"father"_s}, {u"RzCheckBox2"_s, u"uvol"_s}})
        m_person.bind(control, field);
    // RzComboBox2 and RzComboBox3 are left out on purpose of the binding: the questionnaire holds
    // numbers for them, and loadCurrent turns these into names.
    for (const auto& [control, field] :
         {std::pair{u"Edit2"_s, u"inn"_s}, {u"RzComboBox1"_s, u"pol"_s}, {u"DBDateTimeEditEh1"_s, u"d_birth"_s},
          {u"RzCheckBox1"_s, u"osob_d_b"_s}, {u"RzSpinEdit1"_s, u"d_b_d"_s}, {u"RzSpinEdit2"_s, u"d_b_m"_s},
          {u"RzSpinEdit3"_s, u"d_b_y"_s}, {u"RzComboBox6"_s, u"tip_rogd"_s}, {u"Edit11"_s, u"punkt"_s},
          {u"Edit12"_s, u"rayon"_s}, {u"Edit13"_s, u"region"_s}, {u"Edit14"_s, u"country"_s},
          {u"Edit15"_s, u"grajdan"_s}, {u"Edit1"_s, u"telefon"_s}, {u"DBDateTimeEditEh3"_s, u"d_zapol"_s}})
        m_questionnaire.bind(control, field);
}

// Places the editable fields, connects their handlers and binds them to the application's fields.
// Unlike the bindings of the current data, this one is used in both directions: formShow loads
// through it and write stores through it.
void CertificateApplicationEditor::buildChangedPage(QWidget* page)
{
    Column left{page, 8, 120, 8};
    Edit_fam = placeTextEdit(page, u"Edit_fam"_s, 35, left.field(u"Фамилия:"_s, 200));
    Edit_nam = placeTextEdit(page, u"Edit_nam"_s, 30, left.field(u"Имя:"_s, 200));
    placeFieldButtons(this, page, Edit_nam,
                      {u"RzRapidFireButton19"_s, u"RzRapidFireButton20"_s, u"RzRapidFireButton7"_s},
                      [this] { openPicker<TfS_name>(this); }, &kNames);
    Edit_fat = placeTextEdit(page, u"Edit_fat"_s, 35, left.field(u"Отчество:"_s, 200));
    // The buttons are kept so that RzComboBox10Change can lock them together with the field.
    m_fatherButtons = placeFieldButtons(this, page, Edit_fat,
                                        {u"RzRapidFireButton22"_s, u"RzRapidFireButton21"_s, u"RzRapidFireButton8"_s},
                                        [this] { openPicker<TfS_father>(this); }, &kFathers);
    // The cancel marks have longer captions and need their own column, 200 wide instead of 120,
    // within the same run of rows. The two columns therefore hand the row position over: left has
    // reached 86, marks uses that row and moves to 112, and left goes on from there. The second
    // mark below does the same.
    Column marks{page, 8, 200, left.top};
    RzComboBox10 = choice(page, u"RzComboBox10"_s, marks.field(u"Признак отмены Отчества:"_s, 120), {QString(), kCancelled});
    left.top = marks.top;
    RzComboBox9 = choice(page, u"RzComboBox9"_s, left.field(u"Тип места рожден:"_s, 150),
                         {u"СТАНДАРТНОЕ"_s, u"ОСОБОЕ"_s});
    RzEdit1_m = placeTextEdit(page, u"RzEdit1_m"_s, 40, left.field(u"Нас.пункт:"_s, 200));
    placeFieldButtons(this, page, RzEdit1_m,
                      {u"RzRapidFireButton13"_s, u"RzRapidFireButton14"_s, u"RzRapidFireButton25"_s},
                      [this] { openPicker<TfM_punkt>(this); }, &kLocalities);
    RzEdit2_m = placeTextEdit(page, u"RzEdit2_m"_s, 40, left.field(u"Район:"_s, 200));
    placeFieldButtons(this, page, RzEdit2_m,
                      {u"RzRapidFireButton15"_s, u"RzRapidFireButton16"_s, u"RzRapidFireButton1"_s},
                      [this] { openPicker<TfM_rayon>(this); }, &kDistricts);
    RzEdit3_m = placeTextEdit(page, u"RzEdit3_m"_s, 40, left.field(u"Регион:"_s, 200));
    placeFieldButtons(this, page, RzEdit3_m,
                      {u"RzRapidFireButton17"_s, u"RzRapidFireButton18"_s, u"RzRapidFireButton2"_s},
                      [this] { openPicker<TfM_region>(this); }, &kRegions);
    RzEdit4_m = placeTextEdit(page, u"RzEdit4_m"_s, 40, left.field(u"Страна:"_s, 200));
    placeFieldButtons(this, page, RzEdit4_m, {u"RzRapidFireButton5"_s, u"RzRapidFireButton6"_s}, [this] {
        // The country window is told its target by object name, so renaming the field means
        // changing this text too.
        openPicker<TfCountry>(this, [](TfCountry& countries) { countries.TargetName = u"RzEdit4_m"_s; });
    }, nullptr);
    marks.top = left.top;
    RzComboBox7 = choice(page, u"RzComboBox7"_s, marks.field(u"Признак отмены Места рожд.:"_s, 120), {QString(), kCancelled});
    left.top = marks.top;
    // No member points to this field or the next; they are reached through the binding by object
    // name, which must match the names listed there.
    placeTextEdit(page, u"RzEdit9"_s, 40, left.field(u"Гражданство:"_s, 200));
    placeTextEdit(page, u"RzEdit10"_s, 20, left.field(u"Телефон:"_s, 150));

    Column right{page, 430, 150, 8};
    RzComboBox5 = choice(page, u"RzComboBox5"_s, right.field(u"Пол:"_s, 120), {u"МУЖСКОЙ"_s, u"ЖЕНСКИЙ"_s});
    DBDateTimeEditEh4 = new DateEdit(u"DBDateTimeEditEh4"_s, page);
    DBDateTimeEditEh4->setFutureRefused(true);
    DBDateTimeEditEh4->setGeometry(right.field(u"Дата рождения:"_s, 90));
    RzCheckBox3 = new QCheckBox(page);
    RzCheckBox3->setObjectName(u"RzCheckBox3"_s);
    RzCheckBox3->setGeometry(right.field(u"Особая дата рождения:"_s, 22));
    // The number fields take a row of their own without a caption, so the row is remembered and
    // skipped by hand. It lies at y 86, and the fill date follows at 112. Their first x, 580, is
    // the column's left 430 plus the caption's 150.
    const int spins = right.top;
    right.top += 26;
    RzSpinEdit4 = placePersonNumber(page, u"RzSpinEdit4"_s, 99, QRect(580, spins, 44, 22));
    RzSpinEdit5 = placePersonNumber(page, u"RzSpinEdit5"_s, 99, QRect(628, spins, 44, 22));
    RzSpinEdit6 = placePersonNumber(page, u"RzSpinEdit6"_s, 9999, QRect(676, spins, 60, 22));
    DBDateTimeEditEh5 = new DateEdit(u"DBDateTimeEditEh5"_s, page);
    DBDateTimeEditEh5->setGeometry(right.field(u"Дата заполнения:"_s, 90));

    // clicked and activated report the user's actions, not values set from code, which is why
    // formShow calls these three handlers itself after loading.
    connectHandler(RzCheckBox3, &QCheckBox::clicked, this, &CertificateApplicationEditor::RzCheckBox3Click);
    connectHandler(RzComboBox10, &QComboBox::activated, this, &CertificateApplicationEditor::RzComboBox10Change);
    connectHandler(RzComboBox7, &QComboBox::activated, this, &CertificateApplicationEditor::RzComboBox7Change);
    // Enter in a date field moves the focus on: from the birth date to the special date mark, from
    // the fill date to the kind of birthplace.
    connectHandler(DBDateTimeEditEh4, &QLineEdit::returnPressed, this, [this] { RzCheckBox3->setFocus(); });
    connectHandler(DBDateTimeEditEh5, &QLineEdit::returnPressed, this, [this] { RzComboBox9->setFocus(); });

    // Every changed field apart from the addresses is listed here. A field missing from this list
    // would be neither loaded nor stored, and a control's name must match its object name.
    for (const auto& [control, field] :
         {std::pair{u"Edit_fam"_s, u"family"_s}, {u"Edit_nam"_s, u"name"_s}, {u"Edit_fat"_s, u"father"_s},
          {u"RzComboBox10"_s, u"otm_otch"_s}, {u"RzComboBox5"_s, u"pol"_s}, {u"RzCheckBox3"_s, u"osob_d_b"_s},
          {u"RzSpinEdit4"_s, u"d_b_d"_s}, {u"RzSpinEdit5"_s, u"d_b_m"_s}, {u"RzSpinEdit6"_s, u"d_b_y"_s},
          {u"DBDateTimeEditEh4"_s, u"d_birth"_s}, {u"RzComboBox9"_s, u"tip_rogd"_s}, {u"RzEdit1_m"_s, u"punkt"_s},
          {u"RzEdit2_m"_s, u"rayon"_s}, {u"RzEdit3_m"_s, u"region"_s}, {u"RzEdit4_m"_s, u"country"_s},
          {u"RzEdit9"_s, u"grajdan"_s}, {u"RzComboBox7"_s, u"otm_mest"_s}, {u"RzEdit10"_s, u"telefon"_s},
          {u"DBDateTimeEditEh5"_s, u"d_zapol"_s}})
        m_application.bind(control, field);
}

// Fills one address page and returns its inner page control. The block comes back through the
// reference to the member pointer, so registration or actual is set by this call and is null
// before it.
QTabWidget* CertificateApplicationEditor::buildAddressPage(QWidget* page, AddressBlock*& block,
                                                           const AddressPageNames& names)
{
    auto* pages = new QTabWidget(page);
    pages->setObjectName(names.pages);
    // The one inner page: only the structured Russian address is entered.
    QWidget* russian = addNamedPage(pages, names.russian, u"Российский"_s);
    block = new AddressBlock(names.prefix,
                             {.levelLength = 50, .digitsOnlyIndex = false, .countryList = false,
                              .countryName = u"country"_s, .abbreviationSwitch = names.abbreviation,
                              .streets = kladr::StreetFilter::Prefix, .rowStep = kAddressRowStep},
                             russian);
    // The height is taken from the finished block, so the control can be sized only after the
    // block is built.
    pages->setGeometry(2, 2, 774, block->height() + kTabChrome);
    addressPicker->attach(*block, names.firstMode);
    return pages;
}

// Resets the window for each showing, then fills it. Everything is cleared first, so nothing of an
// earlier person or application stays behind when the new one has no value to load.
void CertificateApplicationEditor::formShow()
{
    RzPageControl1->setCurrentWidget(findChild<QWidget*>(u"TabSheet1"_s));
    RzPageControl2->setCurrentIndex(0);
    document->loadKinds();
    m_person.clear();
    m_questionnaire.clear();
    m_application.clear();
    document->clear();
    registration->clear();
    actual->clear();
    // A default for a new application. It is set before the load below, so in edit mode the stored
    // fill date replaces it.
    DBDateTimeEditEh5->setDate(today());
    loadCurrent();
    // Mode 1 opens the application under the list's cursor; in other modes the changed data stay
    // empty apart from the fill date.
    if (EditMode == 1) {
        const Dataset& application = hostDataset(parentWidget(), m_kind.dataset);
        m_application.load(application);
        // The addresses are not part of the binding. Both lie in the same row, told apart by the
        // field prefixes r_ and f_, which write uses again.
        registration->setTexts(addressOf(application, u"r_"_s));
        actual->setTexts(addressOf(application, u"f_"_s));
    }
    // Has to follow the loading, since it works from the mark's current state, loaded or cleared.
    RzCheckBox3Click();
    // A mark loaded locks what choosing it locks.
    RzComboBox10Change();
    RzComboBox7Change();
    const bool abbreviation = abbreviationSetting();
    // Both switches start from the one stored setting, so the two pages agree on opening.
    registration->abbreviationSwitch()->setChecked(abbreviation);
    actual->abbreviationSwitch()->setChecked(abbreviation);
    addressPicker->openRegions();
}

// Looks up m_num and also leaves the questionnaire table on the person's row when it is found.
// loadCurrent reads from that row and write changes it, so a true result here is their
// precondition.
bool CertificateApplicationEditor::questionnaireFound()
{
    return hostQuestionnaires(parentWidget()).findKey({m_num});
}

void CertificateApplicationEditor::loadCurrent()
{
    const Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
    m_person.load(spisok);
    // Set before the search below, which uses it as its key, and kept for saving.
    m_num = spisok.asInteger(u"num"_s);
    // The window still opens without a questionnaire, showing just what the person list holds;
    // check then refuses to save.
    if (!questionnaireFound()) {
        RzLabel30->clear();
        warn(kQuestionnaireMissing);
        return;
    }
    RzLabel30->setText(u"."_s);
    const Dataset& anket = hostDataset(parentWidget(), u"Dbf_anket"_s);
    m_questionnaire.load(anket);
    // The questionnaire stores the department and the position as numbers, so their names are
    // looked up in the reference tables and put in as text.
    setComponentText(findChild<QWidget*>(u"RzComboBox2"_s), bookName(u"otdel.dbf"_s, anket.asInteger(u"otdel"_s)));
    setComponentText(findChild<QWidget*>(u"RzComboBox3"_s), bookName(u"dolgn.dbf"_s, anket.asInteger(u"dolgn"_s)));
    document->load(anket);
}

// Brings the ordinary date field and the three number fields into line with the mark. The mark
// matters on saving too: write sets the three stored parts to zero when it is off.
void CertificateApplicationEditor::RzCheckBox3Click()
{
    showSpecialBirthDate(*RzCheckBox3, *DBDateTimeEditEh4, {RzSpinEdit4, RzSpinEdit5, RzSpinEdit6});
}

// With the cancel mark chosen, the patronymic is emptied and locked along with its buttons, so no
// name is stored beside the mark. Choosing the empty item unlocks them, but the erased text does
// not come back.
void CertificateApplicationEditor::RzComboBox10Change()
{
    const bool cancelled = RzComboBox10->currentText() == kCancelled;
    if (cancelled)
        Edit_fat->clear();
    Edit_fat->setEnabled(!cancelled);
    for (QWidget* button : std::as_const(m_fatherButtons))
        button->setEnabled(!cancelled);
}

// Does for the birthplace what RzComboBox10Change does for the patronymic: the kind goes back to
// no choice, and the four place fields are emptied and locked. Removing the mark unlocks them,
// still empty.
void CertificateApplicationEditor::RzComboBox7Change()
{
    const bool cancelled = RzComboBox7->currentText() == kCancelled;
    if (cancelled)
        RzComboBox9->setCurrentIndex(-1);
    RzComboBox9->setEnabled(!cancelled);
    for (LineEdit* field : {RzEdit1_m, RzEdit2_m, RzEdit3_m, RzEdit4_m}) {
        if (cancelled)
            field->clear();
        field->setEnabled(!cancelled);
    }
}

bool CertificateApplicationEditor::check()
{
    // Without the person's questionnaire the document would land in another person's row.
    if (!questionnaireFound())
        return refuse(kQuestionnaireMissing, nullptr);
    // The one changed field refused for being empty; the others are to be filled only where the
    // data changed.
    if (DBDateTimeEditEh5->isEmpty())
        return refuse(u"Дата заполнения должна быть указана."_s, DBDateTimeEditEh5);
    // The document page judges its own fields and returns a message with the control it concerns,
    // or nothing when there is no objection.
    if (const auto refusal = document->refusal(true))
        return refuse(refusal->message, refusal->control);
    // Doubtful values do not forbid saving: the user is asked, and saving goes on unless they
    // choose to correct them.
    return !willCorrect(doubtfulLines({Edit_nam->text(), Edit_fat->text(), RzEdit1_m->text(), RzEdit2_m->text(),
                                       RzEdit3_m->text(), RzEdit4_m->text(), DBDateTimeEditEh1->date()}));
}

// Writes two rows: the application, edited or appended, and the person's questionnaire, where just
// the identity document is stored. It relies on check having put the questionnaire table on the
// right row.
void CertificateApplicationEditor::write(RowWrites& writes)
{
    Dataset& application = hostDataset(parentWidget(), m_kind.dataset);
    Dataset& anket = hostDataset(parentWidget(), u"Dbf_anket"_s);
    if (EditMode == 1) {
        writes.edit(application);
    } else {
        // Taken before the append, so an exception here leaves no new row. An edited application
        // keeps the number it has.
        const qint64 number = nextNumber(m_kind.counter);
        writes.append(application);
        application.setValue(u"check"_s, false);
        application.setValue(u"num_doc"_s, number);
        // Ties the new application to the person loaded by loadCurrent.
        application.setValue(u"num"_s, m_num);
    }
    m_application.store(application);
    // Must follow store, which writes the number fields as they stand. With 0, 5 and 1960 left in
    // them and the mark off, the row ends up with 0, 0 and 0.
    if (!RzCheckBox3->isChecked()) {
        for (const QString& part : {u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s})
            application.setValue(part, 0);
    }
    storeAddress(application, u"r_"_s, registration->storedTexts());
    storeAddress(application, u"f_"_s, actual->storedTexts());
    // The questionnaire is put into editing before the document page sets its fields, just as the
    // application was above.
    writes.edit(anket);
    document->store(anket);
}

} // namespace vorn
