/*
 * Edits the employer's details kept in the INI of the base in use. While the pages are built, each
 * key of employerKeys() gets an entry in m_fields: a function that puts the stored text into its
 * control and one that reads the text to store. formShow() runs the loading functions and write()
 * the storing ones, so neither needs to know what kind of control stands behind a key. The kind of
 * employer, organisation or entrepreneur, decides which fields are open, and setKind() empties the
 * closed ones. check() holds the rules the input must meet.
 */
#include "shell/employer/Rekviz.h"

#include "foundation/kit/Placing.h"
#include "persons/AddressPanel.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/Kat_pl.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/context/EmployerDetails.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// Section and key of the abbreviation switch. It lives in the program INI, apart from the details
// themselves, so it is the same for every base; formShow() reads it and Save_abbr1Click() writes
// it.
const QString kMemory = u"Memory"_s;
const QString kAbbreviationKey = u"Rekviz_Abbreviatura"_s;

// Suggestions only, since the combo box is editable and takes other text too. Its line edit holds
// 40 characters, and some entries, such as "ОБЩ-ВО С ДОПОЛНИТЕЛЬНОЙ ОТВЕТСТВЕННОСТЬЮ", use exactly
// 40; a longer entry would be cut when chosen.
const QStringList kLegalForms = {
    u"АВТОНОМНАЯ НЕКОММЕРЧЕСКАЯ ОРГАНИЗАЦИЯ"_s,   u"АССОЦИАЦИЯ КРЕСТЬЯНСКИХ (ФЕРМ.) ХОЗЯЙСТВ"_s,
    u"ДАЧНОЕ НЕКОММЕРЧЕСКОЕ ТОВАРИЩЕСТВО"_s,      u"ДОЧЕРНЕЕ УНИТАРНОЕ ПРЕДПРИЯТИЕ"_s,
    u"ЗАКРЫТОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО"_s,           u"ИНОЕ НЕЮРИДИЧЕСКОЕ ЛИЦО"_s,
    u"КРЕСТЬЯНСКОЕ (ФЕРМЕРСКОЕ) ХОЗЯЙСТВО"_s,     u"НЕКОММЕРЧЕСКОЕ ПАРТНЕРСТВО"_s,
    u"ОБЩ-ВО С ДОПОЛНИТЕЛЬНОЙ ОТВЕТСТВЕННОСТЬЮ"_s, u"ОБЩ-ВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ"_s,
    u"ОБЩЕСТВЕННАЯ ОРГАНИЗАЦИЯ (ОБЪЕДИНЕНИЕ)"_s,  u"ОБЩЕСТВЕННОЕ ДВИЖЕНИЕ"_s,
    u"ОБЪЕДИНЕНИЕ ЮР. ЛИЦ (АССОЦИАЦИЯ, СОЮЗ)"_s,  u"ОГОРОДНИЧЕСКОЕ НЕКОММЕРЧ. ТОВАРИЩЕСТВО"_s,
    u"ОРГАН ОБЩЕСТВЕННОЙ САМОДЕЯТЕЛЬНОСТИ"_s,     u"ОТКРЫТОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО"_s,
    u"ПАЕВОЙ ИНВЕСТИЦИОННЫЙ ФОНД"_s,              u"ПОЛНОЕ ТОВАРИЩЕСТВО"_s,
    u"ПОТРЕБИТЕЛЬСКИЙ КООПЕРАТИВ"_s,              u"ПРЕДСТАВИТЕЛЬСТВО"_s,
    u"ПРОИЗВОДСТВЕННЫЙ КООПЕРАТИВ"_s,             u"ПРОСТОЕ ТОВАРИЩЕСТВО"_s,
    u"РЕЛИГИОЗНАЯ ОРГАНИЗАЦИЯ (ОБЪЕДИНЕНИЕ)"_s,   u"САДОВОДЧЕСКОЕ НЕКОММЕРЧ. ТОВАРИЩЕСТВО"_s,
    u"ТЕРРИТОРИАЛЬНОЕ ОБЩ-НОЕ САМОУПРАВЛЕНИЕ"_s,  u"ТОВАРИЩЕСТВО НА ВЕРЕ"_s,
    u"ТОВАРИЩЕСТВО СОБСТВЕННИКОВ ЖИЛЬЯ"_s,        u"УНИТАРНОЕ ПРЕД-ТИЕ (ПРАВО ОПЕР. УПР-НИЯ)"_s,
    u"УНИТАРНОЕ ПРЕД-ТИЕ (ПРАВО ХОЗ. ВЕДЕНИЯ)"_s, u"УЧРЕЖДЕНИЕ"_s,
    u"ФИЛИАЛ"_s,                                  u"ФИНАНСОВО-ПРОМЫШЛЕННАЯ ГРУППА"_s,
    u"ФОНД"_s,
};

// Lets setKind() empty plain, masked and number fields in one loop, without knowing their types.
void clearControl(QWidget* control)
{
    setComponentText(control, {});
}

} // namespace

TfRekviz::TfRekviz(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fRekviz"_s);
    QFrame* frame = placeFrame(this);
    placeHeading(frame, u"Реквизиты предприятия"_s, QRect(16, 4, 500, 24));

    RzPageControl1 = new QTabWidget(frame);
    RzPageControl1->setObjectName(u"RzPageControl1"_s);
    RzPageControl1->setGeometry(4, 30, 792, 432);
    const QString captions[] = {u"Основные данные"_s, u"Должностные лица"_s, u"Адрес предприятия"_s};
    QWidget* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(u"TabSheet%1"_s.arg(i + 1));
        RzPageControl1->addTab(pages[i], captions[i]);
    }

    // Made before the pages, because buildAddressPage() hands both buttons and the page control to
    // the address picker for locking.
    RzBitBtn2 = new Button(u"RzBitBtn2"_s, u"Сохранить"_s, frame);
    RzBitBtn2->setGeometry(500, 468, 140, 32);
    RzBitBtn1 = new Button(u"RzBitBtn1"_s, u"Выход"_s, frame);
    RzBitBtn1->setGeometry(650, 468, 140, 32);
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfRekviz::RzBitBtn2Click);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfRekviz::RzBitBtn1Click);

    buildMainPage(pages[0]);
    buildSignersPage(pages[1]);
    buildAddressPage(pages[2]);

    // A key added to employerKeys() without a control stops the window here, at once. Otherwise
    // the gap would show only later, when formShow() or write() looks the key up in m_fields.
    for (const QString& key : employerKeys())
        if (!m_fields.contains(key))
            throw std::logic_error("TfRekviz: no control for the key " + key.toStdString());
}

// Makes a captioned field and enters it twice under its key: in m_edits, for edit(), and in
// m_fields, for loading and saving. The key must therefore be the INI key exactly as
// employerKeys() spells it.
LineEdit* TfRekviz::addEdit(QWidget* page, const QString& key, const QString& caption, int maxLength,
                            const QRect& label, const QRect& field, bool upperCase)
{
    placeLabel(page, caption, label);
    auto* control = new LineEdit(u"Edit_"_s + key, page);
    control->setUpperCase(upperCase);
    control->setMaxLength(maxLength);
    control->setGeometry(field);
    moveFocusOnEnter(control);
    m_edits.insert(key, control);
    bindText(key, control);
    return control;
}

// For controls whose text is stored just as it is shown. The functions keep the bare pointer, so
// the control has to live as long as m_fields is used; here the controls are children of the
// window's pages.
void TfRekviz::bindText(const QString& key, QWidget* control)
{
    m_fields.insert(key, {[control](const QString& text) { setComponentText(control, text); },
                          [control] { return componentText(control); }});
}

// For masked fields whose stored form differs from the shown one: loading passes the stored text
// to the mask, saving runs the masked text through toStore. The registration number needs no
// conversion and goes through bindText() instead.
void TfRekviz::bindMasked(const QString& key, MaskEdit* control, QString (*toStore)(const QString&))
{
    m_fields.insert(key, {[control](const QString& text) { control->setMaskedText(text); },
                          [control, toStore] { return toStore(control->maskedText()); }});
}

// Finds only fields made by addEdit(); for other keys, such as SNILS or Year_birth, it gives a
// null pointer. The callers use the result without a test, so they must name a key made that way.
LineEdit* TfRekviz::edit(const QString& key) const
{
    return m_edits.value(key);
}

void TfRekviz::buildMainPage(QWidget* page)
{
    auto* kind = new QGroupBox(u"Тип"_s, page);
    kind->setObjectName(u"RzRadioGroup1"_s);
    kind->setGeometry(8, 2, 420, 42);
    RzRadioGroup1 = new QButtonGroup(this);
    const QString kinds[] = {u"Организация"_s, u"Индивидуальный предприниматель"_s};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(kinds[i], kind);
        radio->setObjectName(u"RzRadioGroup1_%1"_s.arg(i));
        radio->setGeometry(10 + 130 * i, 16, i == 0 ? 120 : 270, 22);
        // The ids carry the meaning: 0 is an organisation, 1 an entrepreneur. isOrganisation(),
        // formShow() and RzRadioGroup1Changing() all rely on them.
        RzRadioGroup1->addButton(radio, i);
    }
    // idClicked comes from a click, not from setChecked(), which is why formShow() has to call
    // setKind() itself after choosing the button.
    connect(RzRadioGroup1, &QButtonGroup::idClicked, this, [this](int id) {
        runGuarded(this, [&] { RzRadioGroup1Changing(id); });
    });
    // Has no loading function: formShow() skips the key in its loop and sets the radio button
    // last, after the other values are in place.
    m_fields.insert(u"Tip"_s, {{}, [this] { return isOrganisation() ? u"1"_s : u"2"_s; }});

    placeLabel(page, u"Регистрационный номер:"_s, QRect(440, 16, 150, 22));
    Edit_Reg_num = new MaskEdit(u"Edit_Reg_num"_s, u"999-999-999999"_s, page);
    Edit_Reg_num->setGeometry(590, 16, 120, 22);
    moveFocusOnEnter(Edit_Reg_num);
    bindText(u"Reg_num"_s, Edit_Reg_num);

    addEdit(page, u"Name"_s, u"Наименование:"_s, 100, QRect(8, 50, 150, 22), QRect(160, 50, 620, 22));
    addEdit(page, u"NameK"_s, u"Наименование краткое:"_s, 50, QRect(8, 77, 150, 22), QRect(160, 77, 620, 22));

    // Three columns of a caption and a field each, made in reading order so that Enter and
    // Tab go along the rows.
    const auto at = [](int column, int row, bool field) {
        // Cell 4, for example, is column 1 of row 1: its caption starts at x = 8 + 260 = 268, its
        // field at 268 + 124 = 392, and both at y = 104 + 27 = 131.
        const int x = 8 + 260 * column + (field ? 124 : 0);
        return QRect(x, 104 + 27 * row, field ? 134 : 122, 22);
    };
    // Shared by the two helpers below, so the order of their calls alone decides the places. The
    // 18 cells fill six rows, the last ending at y = 261; a nineteenth would land at y = 266, on
    // top of the legal form.
    int cell = 0;
    const auto plain = [&](const QString& key, const QString& caption, int maxLength) {
        addEdit(page, key, caption, maxLength, at(cell % 3, cell / 3, false), at(cell % 3, cell / 3, true));
        ++cell;
    };
    // For a control made beforehand: it gets the next cell and a caption, but no entry in
    // m_fields, so each call needs a binding of its own next to it.
    const auto special = [&](QWidget* control, const QString& caption) {
        placeLabel(page, caption, at(cell % 3, cell / 3, false));
        control->setGeometry(at(cell % 3, cell / 3, true));
        moveFocusOnEnter(control);
        ++cell;
    };
    plain(u"Family_pred"_s, u"Фамилия:"_s, 35);
    plain(u"Name_pred"_s, u"Имя:"_s, 30);
    plain(u"Father_pred"_s, u"Отчество:"_s, 35);
    Edit_SNILS = new MaskEdit(u"Edit_SNILS"_s, u"999-999-999 99"_s, page);
    special(Edit_SNILS, u"Страховой номер:"_s);
    bindMasked(u"SNILS"_s, Edit_SNILS, snilsToStore);
    Edit_Year_birth = new NumberEdit(u"Edit_Year_birth"_s, page);
    Edit_Year_birth->setRange(0, 9999);
    Edit_Year_birth->setFilledOnLeaving(false); // an unknown year stays empty
    special(Edit_Year_birth, u"Год рождения:"_s);
    // A year of 0 counts as unknown and is stored as an empty string, while 1960 is stored as
    // "1960". Loading sets the text rather than the value, so an empty stored year leaves the
    // field empty.
    m_fields.insert(u"Year_birth"_s,
                    {[this](const QString& text) { Edit_Year_birth->setText(text); },
                     [this] { return qRound(Edit_Year_birth->value()) != 0 ? Edit_Year_birth->text() : QString(); }});
    plain(u"INN"_s, u"ИНН:"_s, 12);
    plain(u"KPP"_s, u"КПП:"_s, 9);
    plain(u"GNI"_s, u"Код ГНИ:"_s, 4);
    plain(u"TFOMS"_s, u"Рег.номер в ТФОМС:"_s, 15);
    plain(u"EGRYL"_s, u"ЕГРЮЛ:"_s, 15);
    plain(u"EGRIP"_s, u"ЕГРИП:"_s, 15);
    plain(u"OKATO"_s, u"Код по ОКАТО:"_s, 11);
    plain(u"OGRN"_s, u"ОГРН:"_s, 15);
    plain(u"OGRNIP"_s, u"ОГРНИП:"_s, 15);
    Edit_OKVED = new MaskEdit(u"Edit_OKVED"_s, u"99.99.99"_s, page);
    special(Edit_OKVED, u"Код по ОКВЭД:"_s);
    bindMasked(u"OKVED"_s, Edit_OKVED, okvedToStore);
    plain(u"OKPO"_s, u"Код по ОКПО:"_s, 10);
    plain(u"OKOPF"_s, u"Код по ОКОПФ:"_s, 2);
    plain(u"OKFS"_s, u"Код по ОКФС:"_s, 2);

    placeLabel(page, u"Организационно-правовая форма:"_s, QRect(8, 266, 210, 22));
    Combo_Org_pr_f = new QComboBox(page);
    Combo_Org_pr_f->setObjectName(u"Combo_Org_pr_f"_s);
    Combo_Org_pr_f->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list of suggestions.
    Combo_Org_pr_f->setInsertPolicy(QComboBox::NoInsert);
    Combo_Org_pr_f->addItems(kLegalForms);
    Combo_Org_pr_f->lineEdit()->setMaxLength(40);
    Combo_Org_pr_f->setGeometry(220, 266, 400, 22);
    bindText(u"Org_pr_f"_s, Combo_Org_pr_f);

    addEdit(page, u"Tel"_s, u"Контактный телефон:"_s, 50, QRect(8, 293, 210, 22), QRect(220, 293, 400, 22));

    placeLabel(page, u"Признак тарифа ИС:"_s, QRect(8, 320, 130, 22));
    // The user sees the words, the INI holds the codes "М" and "Р". When nothing is chosen,
    // check() refuses to save.
    Combo_Regress = new CodeComboBox(u"Combo_Regress"_s, page);
    Combo_Regress->addCoded(u"МАКСИМУМ"_s, u"М"_s);
    Combo_Regress->addCoded(u"РЕГРЕСС"_s, u"Р"_s);
    Combo_Regress->setGeometry(140, 320, 118, 22);
    // A stored value other than the two codes chooses nothing.
    m_fields.insert(u"Regress"_s, {[this](const QString& code) { Combo_Regress->selectCode(code); },
                                   [this] { return Combo_Regress->code(); }});

    placeLabel(page, u"Основн.категория плательщика ИС:"_s, QRect(270, 320, 220, 22));
    // Not editable, so it can show only a code that is in its list. That is why formShow() fills
    // the list before it loads the stored category.
    Combo_kat_pl = new QComboBox(page);
    Combo_kat_pl->setObjectName(u"Combo_kat_pl"_s);
    Combo_kat_pl->setGeometry(490, 320, 110, 22);
    bindText(u"Osn_kat_pl"_s, Combo_kat_pl);
    Button* pick = placeGlyphButton(page, u"RzRapidFireButton15"_s, u"..."_s, u"Выбор из справочника"_s,
                                    QRect(604, 320, 24, 22));
    Button* clear = placeGlyphButton(page, u"RzRapidFireButton16"_s, u"X"_s, u"Очистить поле"_s, QRect(630, 320, 24, 22));
    connectHandler(pick, &QPushButton::clicked, this, &TfRekviz::RzRapidFireButton15Click);
    connectHandler(clear, &QPushButton::clicked, this, &TfRekviz::RzRapidFireButton16Click);

    auto* subdivision = new QGroupBox(u"Обособленное подразделение"_s, page);
    subdivision->setObjectName(u"RzGroupBox1"_s);
    subdivision->setGeometry(8, 348, 772, 50);
    addEdit(subdivision, u"Podr_nomer"_s, u"Номер:"_s, 6, QRect(8, 20, 50, 22), QRect(60, 20, 70, 22));
    addEdit(subdivision, u"Podr_name"_s, u"Наименование:"_s, 100, QRect(145, 20, 100, 22), QRect(245, 20, 515, 22));

    // Leaving any of these three fields rebuilds the employer's names, see eventFilter().
    for (const QString& key : {u"Family_pred"_s, u"Name_pred"_s, u"Father_pred"_s})
        edit(key)->installEventFilter(this);
    // The fields setKind() closes for the other kind. A field that makes sense for one kind only
    // belongs in one of these lists; otherwise it stays open, and keeps its value, for both.
    m_organisationOnly = {edit(u"KPP"_s), edit(u"EGRYL"_s), edit(u"OGRN"_s)};
    m_entrepreneurOnly = {edit(u"Family_pred"_s), edit(u"Name_pred"_s), edit(u"Father_pred"_s), edit(u"EGRIP"_s),
                          edit(u"OGRNIP"_s), Edit_SNILS, Edit_Year_birth};
}

void TfRekviz::buildSignersPage(QWidget* page)
{
    struct Signer {
        const char16_t* title;
        const char16_t* key; // followed by _dol and _fio
    };
    const Signer signers[] = {{u"Руководитель", u"Ruk1"},
                              {u"Руководитель (второй)", u"Ruk1_2"},
                              {u"Главный бухгалтер", u"Ruk2"},
                              {u"Ответственное лицо", u"Isp"}};
    int top = 8;
    // The key parts join into the INI keys: "Ruk1_2" gives Ruk1_2_dol and Ruk1_2_fio. Each group
    // is 84 high and they stand 94 apart, so the four take the heights from 8 to 374.
    for (const Signer& signer : signers) {
        auto* group = new QGroupBox(QString::fromUtf16(signer.title), page);
        group->setGeometry(8, top, 560, 84);
        const QString key = QString::fromUtf16(signer.key);
        addEdit(group, key + u"_dol"_s, u"Должность:"_s, 50, QRect(10, 22, 140, 22), QRect(150, 22, 400, 22));
        addEdit(group, key + u"_fio"_s, u"Фамилия и инициалы:"_s, 50, QRect(10, 52, 140, 22), QRect(150, 52, 400, 22));
        top += 94;
    }
}

void TfRekviz::buildAddressPage(QWidget* page)
{
    Picker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::ByName,
                                      .waitText = u"Идет выборка данных..."_s,
                                      .showCode = true});
    Picker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});
    Reg = new AddressBlock(u"Reg_"_s, {.levelLength = 0, .digitsOnlyIndex = false, .countryList = false,
                                       .countryName = u"country"_s, .abbreviationSwitch = u"Save_abbr1"_s,
                                       .streets = kladr::StreetFilter::Prefix},
                           page);
    Picker->attach(*Reg, 1);
    Save_abbr1 = Reg->abbreviationSwitch();
    connectHandler(Save_abbr1, &QCheckBox::clicked, this, &TfRekviz::Save_abbr1Click);

    // The address block makes its own fields, so they are found by object name and bound to the
    // keys here instead of being made by addEdit(). They are not in m_edits, and edit() does not
    // find them.
    const std::pair<QString, QString> plain[] = {{u"Index"_s, u"index"_s},   {u"Country"_s, u"country"_s},
                                                 {u"Region"_s, u"region"_s}, {u"Rayon"_s, u"rayon"_s},
                                                 {u"Gorod"_s, u"gorod"_s},   {u"Punkt"_s, u"punkt"_s},
                                                 {u"Street"_s, u"street"_s}};
    for (const auto& [key, name] : plain)
        bindText(key, findComponent<QLineEdit>(Reg, u"Reg_"_s + name));
    using Part = QString AddressTexts::*;
    // House, building and flat are loaded as stored, but what is saved depends on the switch. The
    // member pointer picks the matching part out of the texts, with or without abbreviations, at
    // the moment of saving, so toggling the switch needs no change to the fields.
    const std::tuple<QString, QString, Part> numbered[] = {{u"Dom"_s, u"dom"_s, &AddressTexts::house},
                                                           {u"Korp"_s, u"korp"_s, &AddressTexts::building},
                                                           {u"Flat"_s, u"flat"_s, &AddressTexts::flat}};
    for (const auto& [key, name, part] : numbered) {
        auto* field = findComponent<QLineEdit>(Reg, u"Reg_"_s + name);
        // Captured by a copy of its own: clang 14 cannot capture a structured binding.
        m_fields.insert(key, {[field](const QString& text) { field->setText(text); },
                              [this, part = part] {
                                  const AddressTexts typed = Reg->texts();
                                  return Save_abbr1->isChecked() ? withAbbreviations(typed).*part : typed.*part;
                              }});
    }
    // Enter moves the focus on from every line edit of the block except the flat. The comparison
    // ignores case, so the spelling of the object name does not matter.
    for (QLineEdit* field : Reg->findChildren<QLineEdit*>())
        if (field->objectName().compare(u"Reg_flat"_s, Qt::CaseInsensitive) != 0)
            moveFocusOnEnter(field);
}

// The order matters. The categories are listed before the stored one is chosen from them, and the
// kind is applied after all values are loaded, because setKind() empties the fields of the other
// kind; loading later would fill them again while they are closed.
void TfRekviz::formShow()
{
    Picker->openRegions();
    runGuarded(this, [this] { fillCategories(); });
    const IniFile& ini = programContext().databaseIni();
    for (const QString& key : employerKeys())
        if (const KeyField& field = m_fields[key]; field.load)
            field.load(ini.readString(kRekvizSection, key, employerKeyDefault(key)));
    Save_abbr1->setChecked(programContext().programIni().readBool(kMemory, kAbbreviationKey, false));
    // Only "1" means an organisation; any other stored value opens the window for an entrepreneur.
    const bool organisation = ini.readString(kRekvizSection, u"Tip"_s, employerKeyDefault(u"Tip"_s)) == u"1"_s;
    RzRadioGroup1->button(organisation ? 0 : 1)->setChecked(true);
    setKind(organisation);
    RzPageControl1->setCurrentIndex(0);
}

// Categories of the calculations (group 4) are never offered; a code is offered once.
void TfRekviz::fillCategories()
{
    Combo_kat_pl->clear();
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    for (; !categories.eof(); categories.next()) {
        const QString code = categories.asString(u"kod_kat"_s);
        // The table can hold a code in several rows; the search in the list already built keeps
        // the first one that passes the group test.
        if (categories.asInteger(u"period"_s) != 4 && Combo_kat_pl->findText(code, Qt::MatchExactly) < 0)
            Combo_kat_pl->addItem(code);
    }
    // Qt makes the first item added to an empty list current. The reset leaves the field blank, so
    // a category nobody chose is not shown as the stored one.
    Combo_kat_pl->setCurrentIndex(-1);
}

// With no button checked yet the id is -1, which counts as an organisation.
bool TfRekviz::isOrganisation() const
{
    return RzRadioGroup1->checkedId() != 1;
}

// Closed fields are emptied, not just disabled, so the next save stores them empty. Switching from
// an organisation to an entrepreneur and back therefore loses KPP, EGRYL and OGRN, unless the
// window is left without saving.
void TfRekviz::setKind(bool organisation)
{
    for (QWidget* control : organisation ? m_entrepreneurOnly : m_organisationOnly) {
        clearControl(control);
        control->setEnabled(false);
    }
    for (QWidget* control : organisation ? m_organisationOnly : m_entrepreneurOnly)
        control->setEnabled(true);
    // An entrepreneur's names are made from the name fields; their texts stay until then.
    edit(u"Name"_s)->setEnabled(organisation);
    edit(u"NameK"_s)->setEnabled(organisation);
}

// Runs after the click has already changed the checked button, so isOrganisation() gives the new
// kind while setKind() closes fields; eventFilter() depends on that. A click on the button already
// chosen changes nothing, as the other kind's fields are empty by then.
void TfRekviz::RzRadioGroup1Changing(int newIndex)
{
    setKind(newIndex == 0);
}

// Both names get the same text, each up to the length its field allows. They are closed for an
// entrepreneur, so this is how they change when the person's name does.
void TfRekviz::RzEdit23Exit()
{
    const QString whole = entrepreneurName(edit(u"Family_pred"_s)->text(), edit(u"Name_pred"_s)->text(),
                                           edit(u"Father_pred"_s)->text());
    edit(u"Name"_s)->setText(whole);
    edit(u"NameK"_s)->setText(whole);
}

bool TfRekviz::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the name fields on a switch to an organisation takes their focus too; the
    // names are made for an entrepreneur only.
    if (event->type() == QEvent::FocusOut && !isOrganisation())
        runGuarded(this, [this] { RzEdit23Exit(); });
    // The event is only observed and goes on to the base class, so the field still handles its
    // loss of focus as usual.
    return EditorWindow::eventFilter(watched, event);
}

void TfRekviz::RzRapidFireButton15Click()
{
    openPicker<TfKat_pl>(this, [](TfKat_pl& book) {
        book.PickDopTarif = 0;
        // The group of 2002-2009 comes first; the user may switch to another.
        book.RzComboBox1->setCurrentIndex(2);
        book.RzComboBox1->setEnabled(true);
    });
}

// Leaves the category blank; check() then refuses to save until another one is chosen.
void TfRekviz::RzRapidFireButton16Click()
{
    Combo_kat_pl->setCurrentIndex(-1);
}

// The switch is saved at once, apart from the "Сохранить" button, so leaving the window does not
// undo it. It hangs on clicked, which setChecked() does not send, so restoring the switch in
// formShow() writes nothing. A failed write only warns, and the box keeps its new state for this
// window.
void TfRekviz::Save_abbr1Click()
{
    IniFile& ini = programContext().programIni();
    if (!ini.writeBool(kMemory, kAbbreviationKey, Save_abbr1->isChecked()))
        warn(u"Не удалось сохранить настройку:\r"_s + ini.errorString());
}

void TfRekviz::RzBitBtn1Click()
{
    leave();
}

void TfRekviz::RzBitBtn2Click()
{
    save();
}

// Stops at the first broken rule and passes refuse() the message with the control concerned. Rules
// that depend on the kind ask only for fields open to it: an organisation needs both names, an
// entrepreneur a surname and a first name, but no patronymic.
bool TfRekviz::check()
{
    const QString regNum = Edit_Reg_num->maskedText();
    if (Edit_Reg_num->isEmpty())
        return refuse(u"Регистрационный номер\rдолжен быть заполнен."_s, Edit_Reg_num);
    // The mask has no space of its own, so a space in the text marks a position left unfilled.
    if (regNum.contains(u' '))
        return refuse(u"Регистрационный номер\rзаполнен неверно."_s, Edit_Reg_num);
    const bool organisation = isOrganisation();
    if (organisation && edit(u"Name"_s)->text().isEmpty())
        return refuse(u"Наименование\rдолжно быть заполнено."_s, edit(u"Name"_s));
    if (!organisation && edit(u"Family_pred"_s)->text().isEmpty())
        return refuse(u"Фамилия\rдолжна быть заполнена."_s, edit(u"Family_pred"_s));
    if (organisation && edit(u"NameK"_s)->text().isEmpty())
        return refuse(u"Наименование краткое\rдолжно быть заполнено."_s, edit(u"NameK"_s));
    if (!organisation && edit(u"Name_pred"_s)->text().isEmpty())
        return refuse(u"Имя\rдолжно быть заполнено."_s, edit(u"Name_pred"_s));
    if (edit(u"INN"_s)->text().isEmpty())
        return refuse(u"ИНН\rдолжно быть заполнено."_s, edit(u"INN"_s));
    if (edit(u"OKATO"_s)->text().isEmpty())
        return refuse(u"Код по ОКАТО\rдолжен быть заполнен."_s, edit(u"OKATO"_s));
    if (Edit_OKVED->isEmpty())
        return refuse(u"Код по ОКВЭД\rдолжен быть заполнен."_s, Edit_OKVED);
    // Tested only while the field is open, that is, for an entrepreneur. Only the result Invalid
    // refuses; every other result of the check passes.
    if (Edit_SNILS->isEnabled() && Proverka_snils(Edit_SNILS->maskedText()) == SnilsCheck::Invalid)
        return refuse(u"Неправильный страховой номер!"_s, Edit_SNILS);
    // The number is optional. Since the field takes at most 6 characters, a filled one must have
    // exactly 6: "12345" is refused for its length and "000000" for being zero, while "000001"
    // passes.
    const QString subdivision = edit(u"Podr_nomer"_s)->text();
    if (!subdivision.isEmpty() && subdivision.size() < 6)
        return refuse(u"Номер подразделения\rдолжен содержать 6 знаков."_s, edit(u"Podr_nomer"_s));
    if (subdivision == u"000000"_s)
        return refuse(u"Номер подразделения\rне должен быть равным нулю."_s, edit(u"Podr_nomer"_s));
    // Of the four signers only the first must be filled in; the others may stay empty.
    if (edit(u"Ruk1_dol"_s)->text().isEmpty())
        return refuse(u"Должность руководителя\rдолжна быть заполнена."_s, edit(u"Ruk1_dol"_s));
    if (edit(u"Ruk1_fio"_s)->text().isEmpty())
        return refuse(u"Фамилия и инициалы руководителя\rдолжны быть заполнены."_s, edit(u"Ruk1_fio"_s));
    if (Combo_Regress->currentIndex() < 0)
        return refuse(u"Право на регресс\rдолжно быть заполнено."_s, Combo_Regress);
    if (Combo_kat_pl->currentText().isEmpty())
        return refuse(u"Основная категория плательщика\rдолжна быть заполнена."_s, Combo_kat_pl);
    return true;
}

// The details go to the INI and not to table rows, so the parameter stays unused. All values are
// collected from the controls first and handed over together, closed fields included, which
// replaces their old values with empty ones.
void TfRekviz::write(RowWrites&)
{
    QList<std::pair<QString, QString>> values;
    for (const QString& key : employerKeys())
        values.append({key, m_fields[key].store()});
    IniFile& ini = programContext().databaseIni();
    // A failed write becomes an exception carrying the INI's own error text, so the caller cannot
    // take the details for saved.
    if (!writeEmployerDetails(ini, values))
        throw std::runtime_error((u"Не удалось сохранить реквизиты предприятия:\r"_s + ini.errorString()).toStdString());
}
