/*
 * Edits one SZV-K record on two pages, with entry panels for an organisation and for a
 * preferential total laid over them. Accepted rows go straight to their tables under DocNumber,
 * while the header stays in the controls until write() puts it into the list's Dbf_SzvK. formShow
 * needs DocNumber and EditMode set beforehand, because it ranges the tables by the one and loads
 * the header by the other. computeTotals reads the stored rows back, fills the total service in
 * the header and stores the preferential totals. For a new record, discard() removes the rows
 * already written.
 */
#include "forms1996/SzvK_red.h"

#include "forms/FormEditorHelpers.h"
#include "forms/FormKinds.h"
#include "forms1996/ServiceTotals.h"
#include "forms1996/SzvKPeriods.h"
#include "foundation/kit/Picking.h"
#include "persons/PersonDeletion.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/BookNames.h"
#include "refbooks/Organiz.h"
#include "refbooks/Vid_deyat.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The three kinds stand in one order here, in kTotalColours, in kCodeLists and in the legend. The
// index in RzComboBox2 plus 1 is the stored `tip`, so "ВЫСЛУГА ЛЕТ" at index 2 is tip 3. Changing
// the order in one place only would show stored totals under the wrong kind.
const QString kTerritorial = u"ТЕРРИТОРИАЛЬНЫЕ УСЛОВИЯ"_s;
const QString kSpecial = u"ОСОБЫЕ УСЛОВИЯ ТРУДА"_s;
const QString kLongService = u"ВЫСЛУГА ЛЕТ"_s;

// The row colours of the preferential totals by kind, and the lists their codes come from.
const QColor kTotalColours[] = {QColor(192, 220, 192), QColor(0, 128, 128), QColor(0, 128, 0)};
// Object names of the code lists, looked up under this window with findComponent. RzComboBox4
// copies its items from them, so they have to be filled before a kind is chosen.
const QString kCodeLists[] = {u"Combo_Ter_us"_s, u"Combo_Us_tr"_s, u"Combo_v_let"_s};

// Copies the texts in list order, so that the code list of a kind can be shown in RzComboBox4
// while the source list stays untouched.
QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

TfSzvK_red::TfSzvK_red(QWidget* parent)
    : EditorWindow(parent)
    , Dbf_org(new DbfDataset(this))
    , Dbf_st(new DbfDataset(this))
{
    setObjectName(u"fSzvK_red"_s);
    Dbf_org->setObjectName(u"Dbf_org"_s);
    Dbf_st->setObjectName(u"Dbf_st"_s);

    const EditorFrame editorFrame = placeEditorFrame(this, u"Введите сведения формы СЗВ-K"_s, u"Основные данные"_s,
                                                     u"Общий льготный стаж"_s);
    QFrame* frame = editorFrame.frame;
    RzPageControl1 = editorFrame.pages;
    QWidget* mainPage = editorFrame.first;
    QWidget* totalsPage = editorFrame.second;
    buildMainPage(mainPage);
    buildTotalsPage(totalsPage);

    RzBitBtn2 = placeButton(frame, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    RzBitBtn1 = placeButton(frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfSzvK_red::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfSzvK_red::exit);

    buildOrganisationPanel();
    buildTotalsPanel();
    // DocNumber is passed as a function because the constructor runs before the caller can set it;
    // a value copied here would be stale. The periods get lock() rather than setPanelOpen(), since
    // they show their row panels themselves and only need the window blocked meanwhile.
    m_periods = new SzvKPeriods({this, mainPage, Dbf_org, [this] { return DocNumber; },
                                 [this](bool open) { lock(open); }, [this] { computeTotals(); }});
}

TfSzvK_red::~TfSzvK_red() = default;

bool TfSzvK_red::kol_stag(const QDate& begin, const QDate& end, int& years, int& months, int& days)
{
    // The qualification is needed: inside the class the plain name finds this five-parameter
    // member, which hides the free function. An empty result leaves the outputs untouched and
    // becomes false.
    const std::optional<ServiceLength> length = vorn::kol_stag(begin, end);
    if (!length)
        return false;
    years = length->years;
    months = length->months;
    days = length->days;
    return true;
}

void TfSzvK_red::buildMainPage(QWidget* page)
{
    placeLabel(page, u"Тип сведений:"_s, QRect(10, 10, 130, 22));
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, page);
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    RzComboBox3->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    RzComboBox3->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
    // No kind is preselected, so a new record cannot be saved until the user picks one: check()
    // refuses an empty code.
    RzComboBox3->setCurrentIndex(-1);
    RzComboBox3->setGeometry(140, 10, 180, 22);
    placeLabel(page, u"Дата заполнения:"_s, QRect(340, 10, 120, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setGeometry(460, 10, 100, 22);

    placeLabel(page, u"Общий трудовой стаж:"_s, QRect(10, 42, 150, 22));
    placeLabel(page, u"Лет:"_s, QRect(160, 42, 30, 22));
    RzSpinEdit8 = placeNumber(page, u"RzSpinEdit8"_s, QRect(190, 42, 50, 22), 99);
    placeLabel(page, u"Месяцев:"_s, QRect(250, 42, 60, 22));
    RzSpinEdit6 = placeNumber(page, u"RzSpinEdit6"_s, QRect(310, 42, 50, 22), 12);
    placeLabel(page, u"Дней:"_s, QRect(370, 42, 40, 22));
    RzSpinEdit7 = placeNumber(page, u"RzSpinEdit7"_s, QRect(410, 42, 50, 22), 29);

    placeLabel(page, u"Территориальные условия:"_s, QRect(10, 74, 170, 22));
    RzComboBox1 = placeList(page, u"RzComboBox1"_s, QRect(180, 74, 120, 22));
    placeLabel(page, u"Коэффициент:"_s, QRect(320, 74, 90, 22));
    RzSpinEdit2 = placeNumber(page, u"RzSpinEdit2"_s, QRect(410, 74, 70, 22), 9.99, 2, 0.1);
    // The header fields that m_fields moves between the controls and Dbf_SzvK. The fill date is
    // deliberately absent, because write() stores it separately.
    const std::pair<QWidget*, const char16_t*> bound[] = {{RzComboBox3, u"tip_sved"}, {RzComboBox1, u"ter_us"},
                                                          {RzSpinEdit2, u"koef"},      {RzSpinEdit8, u"s_y"},
                                                          {RzSpinEdit6, u"s_m"},       {RzSpinEdit7, u"s_d"}};
    for (const auto& [control, field] : bound)
        m_fields.bind(control, QString::fromUtf16(field));

    DBGridEh3 = new DataGrid(u"DBGridEh3"_s, page);
    DBGridEh3->setGeometry(10, 110, 620, 280);
    const QString band = u"Периоды трудовой или иной общественно-полезной деятельности|"_s;
    DBGridEh3->setColumns({{u"n_zap"_s, band + u"№"_s, 30},
                           {u"name"_s, band + u"Наименование организаций"_s, 420},
                           {u"vid"_s, band + u"Вид деятельности"_s, 120}});
    DBGridEh3->setDataset(Dbf_org);
    // Activating a row does the same as "Изменить", and with no current row the handler does
    // nothing.
    connectHandler(DBGridEh3, &DataGrid::rowActivated, this, &TfSzvK_red::RzBitBtn13Click);

    // Kept in a member, unlike the three buttons below it, because Enter in the fill date moves
    // the focus here.
    RzBitBtn11 = placeButton(page, u"RzBitBtn11"_s, u"Добавить"_s, QRect(640, 110, 136, 30));
    connectHandler(RzBitBtn11, &QPushButton::clicked, this, &TfSzvK_red::RzBitBtn11Click);
    const std::pair<QString, void (TfSzvK_red::*)()> more[] = {
        {u"Изменить"_s, &TfSzvK_red::RzBitBtn13Click},
        {u"Удалить"_s, &TfSzvK_red::RzBitBtn14Click},
        {u"Стаж в организации"_s, &TfSzvK_red::RzBitBtn15Click}};
    const QString names[] = {u"RzBitBtn13"_s, u"RzBitBtn14"_s, u"RzBitBtn15"_s};
    // The remaining buttons continue the column in steps of 36: their tops are 146, 182 and 218,
    // below the first one at 110.
    for (int i = 0; i < 3; ++i) {
        Button* b = placeButton(page, names[i], more[i].first, QRect(640, 146 + 36 * i, 136, 30));
        connectHandler(b, &QPushButton::clicked, this, more[i].second);
    }
    connectHandler(DBDateTimeEditEh1, &QLineEdit::returnPressed, this, [this] { RzBitBtn11->setFocus(); });
}

void TfSzvK_red::buildTotalsPage(QWidget* page)
{
    DBGridEh4 = new DataGrid(u"DBGridEh4"_s, page);
    DBGridEh4->setGeometry(10, 10, 480, 330);
    DBGridEh4->setColumns({{u"kod"_s, u"Льготный стаж|Код"_s, 120},
                           {u"s_y"_s, u"Льготный стаж| Лет"_s, 70},
                           {u"s_m"_s, u"Льготный стаж|Месяцев"_s, 70},
                           {u"s_d"_s, u"Льготный стаж|Дней"_s, 70}});
    // Kinds 1 to 3 take colours 0 to 2, so tip 2 gets kTotalColours[1]. The bounds check keeps
    // another value from indexing outside the array; such a row gets an invalid QColor, that is,
    // no colour of its own.
    DBGridEh4->setRowColour([](const Dataset& row) {
        const qint64 kind = row.asInteger(u"tip"_s);
        return kind >= 1 && kind <= 3 ? kTotalColours[kind - 1] : QColor();
    });
    DBGridEh4->setDataset(Dbf_st);
    connectHandler(DBGridEh4, &DataGrid::rowActivated, this, &TfSzvK_red::RzBitBtn19Click);

    placeLabel(page, u"Обозначения:"_s, QRect(10, 346, 100, 20));
    const QString legend[] = {u"Территориальные условия"_s, u"Особые условия труда"_s, u"Выслуга лет"_s};
    for (int i = 0; i < 3; ++i) {
        auto* swatch = new QFrame(page);
        swatch->setGeometry(110 + 160 * i, 348, 16, 16);
        swatch->setStyleSheet(u"background: %1;"_s.arg(kTotalColours[i].name()));
        placeLabel(page, legend[i], QRect(130 + 160 * i, 346, 140, 20));
    }

    // The order of this table is the order on the page, with tops at 10, 46, 82 and 118.
    const std::tuple<QString, QString, void (TfSzvK_red::*)()> buttons[] = {
        {u"RzBitBtn18"_s, u"Добавить"_s, &TfSzvK_red::RzBitBtn18Click},
        {u"RzBitBtn19"_s, u"Изменить"_s, &TfSzvK_red::RzBitBtn19Click},
        {u"RzBitBtn20"_s, u"Удалить"_s, &TfSzvK_red::RzBitBtn20Click},
        {u"RzBitBtn21"_s, u"Расчет"_s, &TfSzvK_red::RzBitBtn21Click}};
    int top = 10;
    for (const auto& [name, caption, handler] : buttons) {
        Button* b = placeButton(page, name, caption, QRect(500, top, 136, 30));
        connectHandler(b, &QPushButton::clicked, this, handler);
        top += 36;
    }
}

void TfSzvK_red::buildOrganisationPanel()
{
    // The panel is a child of the window and not of a page, so it stays usable while lock()
    // disables the pages under it.
    RzPanel4 = placePanel(this, u"RzPanel4"_s, u"Введите организацию и вид деятельности"_s, QRect(90, 130, 620, 170));
    placeLabel(RzPanel4, u"Номер по порядку:"_s, QRect(16, 36, 170, 22));
    RzSpinEdit3 = placeNumber(RzPanel4, u"RzSpinEdit3"_s, QRect(190, 36, 60, 22), 99);
    // Raises the lower bound to 1, so that row number 0 cannot be entered.
    RzSpinEdit3->setRange(1, 99);
    placeLabel(RzPanel4, u"Наименование организации:"_s, QRect(16, 68, 170, 22));
    Combo_organiz = placeList(RzPanel4, u"Combo_organiz"_s, QRect(190, 68, 360, 22), true);
    Combo_organiz->lineEdit()->setMaxLength(50);
    // Qt would otherwise add the typed text to the list on Enter. Combo_organizExit adds it
    // instead, and only when rememberName agrees.
    Combo_organiz->setInsertPolicy(QComboBox::NoInsert);
    connectHandler(Combo_organiz->lineEdit(), &QLineEdit::editingFinished, this, &TfSzvK_red::Combo_organizExit);
    placeLabel(RzPanel4, u"Вид деятельности:"_s, QRect(16, 100, 170, 22));
    Combo_vid_deyat = placeList(RzPanel4, u"Combo_vid_deyat"_s, QRect(190, 100, 200, 22));

    const PickButtons organisation = placePickButtons(RzPanel4, Combo_organiz->geometry(), u"RzRapidFireButton15"_s,
                                                      u"RzRapidFireButton16"_s);
    connectHandler(organisation.pick, &QPushButton::clicked, this, [this] { openPicker<TfOrganiz>(this); });
    connectHandler(organisation.clear, &QPushButton::clicked, this, [this] { setComponentText(Combo_organiz, {}); });
    const PickButtons activity = placePickButtons(RzPanel4, Combo_vid_deyat->geometry(), u"RzRapidFireButton17"_s,
                                                  u"RzRapidFireButton18"_s);
    connectHandler(activity.pick, &QPushButton::clicked, this, [this] { openPicker<TfVid_deyat>(this); });
    connectHandler(activity.clear, &QPushButton::clicked, this, [this] { setComponentText(Combo_vid_deyat, {}); });

    connectHandler(placeButton(RzPanel4, u"RzBitBtn16"_s, u"Принять"_s, QRect(330, 132, 136, 30)),
                   &QPushButton::clicked, this, &TfSzvK_red::RzBitBtn16Click);
    connectHandler(placeButton(RzPanel4, u"RzBitBtn17"_s, u"Отменить"_s, QRect(474, 132, 136, 30)),
                   &QPushButton::clicked, this, &TfSzvK_red::RzBitBtn17Click);
}

void TfSzvK_red::buildTotalsPanel()
{
    RzPanel5 = placePanel(this, u"RzPanel5"_s, u"Введите стаж"_s, QRect(140, 120, 520, 200));
    placeLabel(RzPanel5, u"Тип льготного стажа:"_s, QRect(16, 36, 150, 22));
    RzComboBox2 = placeList(RzPanel5, u"RzComboBox2"_s, QRect(170, 36, 250, 22));
    RzComboBox2->addItems({kTerritorial, kSpecial, kLongService});
    RzComboBox2->setCurrentIndex(-1);
    // Connected only after the list is filled. addItems on an empty box selects index 0 and emits
    // the change, which would run RzComboBox2Change while RzComboBox4 is still null.
    connectHandler(RzComboBox2, &QComboBox::currentIndexChanged, this, &TfSzvK_red::RzComboBox2Change);
    placeLabel(RzPanel5, u"Код стажа:"_s, QRect(16, 68, 150, 22));
    RzComboBox4 = placeList(RzPanel5, u"RzComboBox4"_s, QRect(170, 68, 150, 22));
    placeLabel(RzPanel5, u"Лет:"_s, QRect(16, 100, 40, 22));
    RzSpinEdit4 = placeNumber(RzPanel5, u"RzSpinEdit4"_s, QRect(60, 100, 60, 22), 99);
    placeLabel(RzPanel5, u"Месяцев:"_s, QRect(140, 100, 60, 22));
    RzSpinEdit5 = placeNumber(RzPanel5, u"RzSpinEdit5"_s, QRect(200, 100, 60, 22), 11);
    placeLabel(RzPanel5, u"Дней:"_s, QRect(280, 100, 40, 22));
    RzSpinEdit9 = placeNumber(RzPanel5, u"RzSpinEdit9"_s, QRect(320, 100, 60, 22), 29);
    connectHandler(placeButton(RzPanel5, u"RzBitBtn22"_s, u"Принять"_s, QRect(230, 160, 136, 30)),
                   &QPushButton::clicked, this, &TfSzvK_red::RzBitBtn22Click);
    connectHandler(placeButton(RzPanel5, u"RzBitBtn23"_s, u"Отменить"_s, QRect(374, 160, 136, 30)),
                   &QPushButton::clicked, this, &TfSzvK_red::RzBitBtn23Click);
}

void TfSzvK_red::formShow()
{
    // The index starts with the record number, so a range on DocNumber alone keeps the other
    // records' rows out. Its second part, the row number, is what duplicateKey searches by in
    // RzBitBtn16Click.
    openBaseTable(*Dbf_org, u"szvk_org.dbf"_s, u"num_nzap"_s);
    Dbf_org->setRange({DocNumber}, {DocNumber});
    // Here the index is record, kind and code, the key that RzBitBtn22Click checks for duplicates.
    openBaseTable(*Dbf_st, u"szvk_st.dbf"_s, u"num_tip"_s);
    Dbf_st->setRange({DocNumber}, {DocNumber});

    DBDateTimeEditEh1->setDate(today());
    RzPageControl1->setCurrentIndex(0);
    setItems(RzComboBox1, bookCodes(u"ter_us.dbf"_s));
    setBookNames(Combo_organiz, u"organiz.dbf"_s);
    setItems(Combo_vid_deyat, bookCodes(u"vid_deyat.dbf"_s));
    // Comes after Dbf_org is open and ranged, because the periods are ranged to its current
    // organisation.
    m_periods->open();

    // The header is loaded after the lists are filled, so that a stored territorial code has an
    // item to match. A new record keeps the blank controls.
    if (EditMode == 1)
        m_fields.load(hostDataset(parentWidget(), u"Dbf_SzvK"_s));
    RzComboBox3->setFocus();
}

// Disabling the page control disables everything on its pages too, so the cursor of either grid
// cannot be moved by the user while a row is being entered. The save and exit buttons go with it,
// so the window's own buttons cannot finish the record over a half-entered row.
void TfSzvK_red::lock(bool panelOpen)
{
    for (QWidget* w : {static_cast<QWidget*>(RzPageControl1), static_cast<QWidget*>(RzBitBtn1),
                       static_cast<QWidget*>(RzBitBtn2)})
        w->setEnabled(!panelOpen);
}

void TfSzvK_red::setPanelOpen(QFrame* panel, bool open)
{
    panel->setVisible(open);
    if (open)
        panel->raise();
    lock(open);
}

// Refuses the entries of a panel: the panel stays open with what was typed and the cursor goes to
// the control at fault. The callers have to return right after it, before anything is written.
bool TfSzvK_red::refusePanel(const QString& message, QWidget* control)
{
    warn(message);
    control->setFocus();
    return false;
}

// Whether another row of the dataset than the one being changed has the key; the cursor
// stays on its row.
bool TfSzvK_red::duplicateKey(Dataset& rows, const QVariantList& key, bool adding) const
{
    const bool hasRow = hasCurrentRow(rows);
    const Dataset::Bookmark here = hasRow ? rows.bookmark() : 0;
    // A hit on the row being changed is not a duplicate. Changing organisation 3 and leaving its
    // number finds the row itself at `here` and passes, while giving it the number 4 of another
    // row is refused. When adding, any hit counts.
    const bool found = rows.findKey(key) && (adding || rows.bookmark() != here);
    // findKey moves the cursor, and the callers then edit the current row, so without this step a
    // change could land in another one. An empty dataset has no position to return to.
    if (hasRow)
        rows.gotoBookmark(here);
    return found;
}

// --- organisations ---

void TfSzvK_red::Combo_organizExit()
{
    // Runs whenever editing of the name finishes, on Enter or on loss of focus, and once more from
    // "Принять". The findText test therefore keeps the same name from entering the list twice.
    const QString name = Combo_organiz->currentText();
    if (rememberName(u"organiz.dbf"_s, name) && Combo_organiz->findText(name) < 0) {
        Combo_organiz->addItem(name);
        Combo_organiz->setEditText(name);
    }
}

void TfSzvK_red::RzBitBtn11Click()
{
    m_addingOrganisation = true;
    // Only a suggestion: the user may change the number, and "Принять" checks it against the rows
    // of this record.
    RzSpinEdit3->setValue(double(nextRowNumber(*Dbf_org)));
    setComponentText(Combo_organiz, QString());
    setComponentText(Combo_vid_deyat, u"РАБОТА"_s);
    setPanelOpen(RzPanel4, true);
    Combo_organiz->setFocus();
}

void TfSzvK_red::RzBitBtn13Click()
{
    if (!hasCurrentRow(*Dbf_org))
        return;
    // No key is remembered for the change. The row under the cursor is the one to be edited, and
    // it stays current because the open panel locks the grid.
    m_addingOrganisation = false;
    RzSpinEdit3->setValue(double(Dbf_org->asInteger(u"n_zap"_s)));
    setComponentText(Combo_organiz, Dbf_org->asString(u"name"_s));
    setComponentText(Combo_vid_deyat, Dbf_org->asString(u"vid"_s));
    setPanelOpen(RzPanel4, true);
    Combo_organiz->setFocus();
}

void TfSzvK_red::RzBitBtn16Click()
{
    Combo_organizExit();
    if (Combo_organiz->currentText().trimmed().isEmpty()) {
        refusePanel(u"Наименование организации\rдолжно быть указано."_s, Combo_organiz);
        return;
    }
    if (Combo_vid_deyat->currentText().isEmpty()) {
        refusePanel(u"Вид деятельности\rдолжен быть указан."_s, Combo_vid_deyat);
        return;
    }
    // From here to the writing nothing is changed yet, so a refused number leaves the table as it
    // was.
    const int number = int(RzSpinEdit3->value());
    if (duplicateKey(*Dbf_org, {DocNumber, number}, m_addingOrganisation)) {
        refusePanel(u"Номер записи организации\rуже существует."_s, RzSpinEdit3);
        return;
    }
    if (m_addingOrganisation) {
        // A separate, unranged dataset is needed because num_org is numbered across all records,
        // while Dbf_org shows only this one. Ordered by num_org, the last row holds the largest
        // number: if this record has 4 and 5 but the table ends with 9, the new organisation gets
        // 10. An empty table starts at 1.
        DbfDataset ids;
        openBaseTable(ids, u"szvk_org.dbf"_s, u"num_org"_s);
        ids.last();
        const qint64 id = ids.isEmpty() ? 1 : ids.asInteger(u"num_org"_s) + 1;
        Dbf_org->append();
        Dbf_org->setValue(u"num_doc"_s, DocNumber);
        Dbf_org->setValue(u"num_org"_s, id);
    } else {
        Dbf_org->edit();
    }
    // These three fields are written in both cases. A changed organisation keeps its num_doc and
    // num_org, so its periods, which refer to num_org, stay attached even when n_zap changes.
    Dbf_org->setValue(u"n_zap"_s, number);
    Dbf_org->setValue(u"name"_s, Combo_organiz->currentText());
    Dbf_org->setValue(u"vid"_s, Combo_vid_deyat->currentText());
    Dbf_org->post();
    setPanelOpen(RzPanel4, false);
    // Follows the closing of the panel, since a grid on a locked page could not take the focus.
    DBGridEh3->setFocus();
}

void TfSzvK_red::RzBitBtn17Click()
{
    setPanelOpen(RzPanel4, false);
}

void TfSzvK_red::RzBitBtn14Click()
{
    if (!hasCurrentRow(*Dbf_org))
        return;
    if (!confirm(u"Вы действительно хотите\rудалить сведения по организации\r"_s + Dbf_org->asString(u"name"_s) + u'?'))
        return;
    // Deletion goes through the periods object and not through Dbf_org itself, because the periods
    // of the organisation have to go with it.
    m_periods->deleteOrganisation(DocNumber);
}

void TfSzvK_red::RzBitBtn15Click()
{
    // Periods need an owner, so without an organisation row the panel is not shown.
    if (hasCurrentRow(*Dbf_org))
        m_periods->showPanel();
}

// --- preferential totals ---

void TfSzvK_red::RzComboBox2Change()
{
    // Refills the code list for the chosen kind: index 1 copies Combo_Us_tr, for example. With no
    // kind the list is emptied, so no code of an earlier kind can be left selected.
    const int kind = RzComboBox2->currentIndex();
    if (kind < 0) {
        setItems(RzComboBox4, {});
        return;
    }
    setItems(RzComboBox4, itemsOf(findComponent<QComboBox>(this, kCodeLists[kind])));
}

void TfSzvK_red::RzBitBtn18Click()
{
    m_addingTotal = true;
    // The change to -1 also empties RzComboBox4 through RzComboBox2Change. If the index is -1
    // already, no signal comes, but the code list is empty by then anyway.
    RzComboBox2->setCurrentIndex(-1);
    for (NumberEdit* number : {RzSpinEdit4, RzSpinEdit5, RzSpinEdit9})
        number->setValue(0);
    setPanelOpen(RzPanel5, true);
    RzComboBox2->setFocus();
}

void TfSzvK_red::RzBitBtn19Click()
{
    if (!hasCurrentRow(*Dbf_st))
        return;
    m_addingTotal = false;
    const QString code = Dbf_st->asString(u"kod"_s);
    int kind = RzComboBox2->currentIndex();
    // The kind shown is found through the code: of the lists that hold it the last one wins, and a
    // code in none of them leaves the earlier selection.
    for (int i = 0; i < 3; ++i) {
        if (findComponent<QComboBox>(this, kCodeLists[i])->findText(code) >= 0)
            kind = i;
    }
    RzComboBox2->setCurrentIndex(kind);
    // Called directly because setCurrentIndex emits nothing when the index stays the same. The
    // list has to be filled before the next line selects the code in it; a code it lacks gives -1,
    // and "Принять" then refuses the empty text.
    RzComboBox2Change();
    RzComboBox4->setCurrentIndex(RzComboBox4->findText(code));
    RzSpinEdit4->setValue(double(Dbf_st->asInteger(u"s_y"_s)));
    RzSpinEdit5->setValue(double(Dbf_st->asInteger(u"s_m"_s)));
    RzSpinEdit9->setValue(double(Dbf_st->asInteger(u"s_d"_s)));
    setPanelOpen(RzPanel5, true);
    RzComboBox2->setFocus();
}

void TfSzvK_red::RzBitBtn22Click()
{
    if (RzComboBox2->currentIndex() < 0) {
        refusePanel(u"Тип льготного стажа\rдолжен быть указан."_s, RzComboBox2);
        return;
    }
    const QString code = RzComboBox4->currentText();
    if (code.isEmpty()) {
        refusePanel(u"Код стажа\rдолжен быть указан."_s, RzComboBox4);
        return;
    }
    // A changed total keeps its kind; its code may not be that of another total of the kind.
    const qint64 kind = m_addingTotal ? RzComboBox2->currentIndex() + 1 : Dbf_st->asInteger(u"tip"_s);
    // The kind is part of the key, so one code may stand under two kinds, but only once within a
    // kind. A new total of the first kind in the list is checked as DocNumber, 1 and its code.
    if (duplicateKey(*Dbf_st, {DocNumber, kind, code}, m_addingTotal)) {
        refusePanel(u"Запись с таким кодом стажа\rуже существует."_s, RzComboBox4);
        return;
    }
    if (m_addingTotal) {
        Dbf_st->append();
        Dbf_st->setValue(u"num_doc"_s, DocNumber);
        Dbf_st->setValue(u"tip"_s, kind);
    } else {
        // Edits the row the panel was opened on: the lock kept the cursor there and duplicateKey
        // has put it back.
        Dbf_st->edit();
    }
    Dbf_st->setValue(u"kod"_s, code);
    Dbf_st->setValue(u"s_y"_s, qint64(RzSpinEdit4->value()));
    Dbf_st->setValue(u"s_m"_s, qint64(RzSpinEdit5->value()));
    Dbf_st->setValue(u"s_d"_s, qint64(RzSpinEdit9->value()));
    Dbf_st->post();
    setPanelOpen(RzPanel5, false);
}

void TfSzvK_red::RzBitBtn23Click()
{
    setPanelOpen(RzPanel5, false);
}

void TfSzvK_red::RzBitBtn20Click()
{
    // The total leaves its table at once, without waiting for "Сохранить".
    if (hasCurrentRow(*Dbf_st) && confirm(u"Вы действительно хотите удалить\rсведения о льготном стаже?"_s))
        Dbf_st->remove();
}

void TfSzvK_red::computeTotals()
{
    // With no organisations there is nothing to compute from, so total service typed by hand and
    // the stored preferential totals are left alone.
    if (Dbf_org->isEmpty())
        return;
    // The record is read through the database path and not from this window's controls, so only
    // rows already written to the tables count. Periods have to be accepted in their panels first.
    const std::optional<ServiceTotals> totals =
        computeServiceTotals(readServiceRecord(programContext().databasePath(), DocNumber));
    if (!totals)
        return;
    // The two results part here: total service only fills the header controls and reaches Dbf_SzvK
    // on saving, while the preferential totals are stored in Dbf_st immediately.
    RzSpinEdit8->setValue(totals->total.years);
    RzSpinEdit6->setValue(totals->total.months);
    RzSpinEdit7->setValue(totals->total.days);
    storePreferenceTotals(*Dbf_st, DocNumber, totals->preferences);
}

void TfSzvK_red::RzBitBtn21Click()
{
    computeTotals();
    warn(u"Расчет общего и льготного\rстажа произведен."_s);
}

// --- the header ---

bool TfSzvK_red::check()
{
    if (RzComboBox3->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox3);
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения\rдолжна быть указана."_s, DBDateTimeEditEh1);
    // One non-zero part is enough: 0 years, 0 months and 5 days passes.
    if (RzSpinEdit8->value() == 0 && RzSpinEdit6->value() == 0 && RzSpinEdit7->value() == 0)
        return refuse(u"Общий трудовой стаж\rдолжен быть указан."_s, RzSpinEdit8);
    // Only the initial kind is limited to one record; corrective and cancelling ones may repeat,
    // so the search below is skipped for them.
    if (RzComboBox3->code() != formKind::initial)
        return true;
    Dataset& records = hostDataset(parentWidget(), u"Dbf_SzvK"_s);
    const bool onRecord = hasCurrentRow(records);
    const Dataset::Bookmark here = onRecord ? records.bookmark() : 0;
    bool another = false;
    // Walks the list's own dataset and stops once a match is found. When a stored record is
    // edited, its own row is passed over by DocNumber; a new record has no row there yet, so any
    // initial one counts.
    for (records.first(); !records.eof() && !another; records.next())
        another = records.asString(u"tip_sved"_s) == formKind::initial
                  && (EditMode == 0 || records.asInteger(u"num_doc"_s) != DocNumber);
    // The walk has moved the list's cursor. It must return before write(), which edits the current
    // row of this same dataset.
    if (onRecord)
        records.gotoBookmark(here);
    if (another)
        return refuse(u"Форма с типом сведений: \r"_s + RzComboBox3->currentText() + u" уже существует."_s + u'\r'
                          + u"Форма с данным типом сведений"_s + u'\r' + u"может быть только одна."_s,
                      RzComboBox3);
    return true;
}

void TfSzvK_red::write(RowWrites& writes)
{
    Dataset& records = hostDataset(parentWidget(), u"Dbf_SzvK"_s);
    if (EditMode == 1) {
        writes.edit(records);
    } else {
        // The owner of a new record is the person at the cursor of the list window.
        const qint64 person = hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s);
        writes.append(records);
        // The same number that the organisation and total rows already carry, which joins them to
        // their header.
        records.setValue(u"num_doc"_s, DocNumber);
        records.setValue(u"num"_s, person);
        records.setValue(u"check"_s, false);
    }
    m_fields.store(records);
    // The fill date is today's also for a stored record, so it is stored but never loaded.
    records.setValue(u"d_zapol"_s, DBDateTimeEditEh1->writtenDate());
}

// Rows accepted in the panels are already in the tables, and for a new record no header would ever
// refer to them, so they are deleted by DocNumber. For a stored record nothing is undone: changes
// accepted in the panels remain, and only the unsaved header entries are lost.
void TfSzvK_red::discard()
{
    if (EditMode == 0)
        deleteServiceRecordRows(programContext().databasePath(), DocNumber);
}
