/*
 * Runs the window of DSV-1 applications: persons above, the current person's applications below,
 * and a panel laid over both to add or change one. PersonApplications does the listing, marking,
 * deleting and printing, while the panel is handled here. openPanel fills the panel from the
 * current rows and disables the controls beneath it; check and write then save the application
 * together with the person's insurance number, and closePanel enables the controls again. The lock
 * matters because write relies on both cursors still standing on the rows the panel was opened
 * for.
 */
#include "applications/Dsv1.h"

#include "applications/PersonApplications.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"
#include "foundation/kit/Placing.h"
#include "persons/AddressPanel.h"
#include "persons/PersonListControls.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/BookNames.h"
#include "refbooks/Pfr.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Row n starts at 44 + 35 * n: the eleventh button, row 10, is at 394 and ends at 426, above the
// exit button at 466.
constexpr int kButtonTop = 44;
constexpr int kButtonPitch = 35;

// The application grid's columns; a title click orders by the tag of its column.
enum Column { MarkColumn = 0, OfficeColumn = 1, DateColumn = 2 };
// Indexed by Column, so its order must follow the enum; orderBy never reads the first entry, which
// only holds the place of the mark column.
const QString kTagOf[] = {QString(), u"pfr"_s, u"d_zay"_s};

const QString kWrongSnils = u"Неправильный страховой номер!"_s;

// Empty parts keep their separators, so the line has nine of them however little is filled in.
// With only an index and a city, four separators stand between the two and five follow the city.
QString addressLine(const AddressTexts& a, const QString& separator)
{
    return QStringList{a.index,    a.country, a.region, a.district, a.city,
                       a.locality, a.street,  a.house,  a.building, a.flat}
        .join(separator);
}

} // namespace

TfDsv1::TfDsv1(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
    , Dbf_dsv1(new DbfDataset(this))
{
    setObjectName(u"fDsv1"_s);
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);
    Dbf_dsv1->setObjectName(u"Dbf_dsv1"_s);

    QFrame* frame = placeFrame(this);
    placeHeading(frame, u"Заявления на дополнительные страховые взносы"_s, QRect(16, 8, 620, 26));

    // Screen order is array order, as the loop below counts the rows. Each button also joins
    // m_lockedByPanel, so one added here is locked with the rest while the panel is open.
    const struct {
        QString name;
        QString caption;
        void (TfDsv1::*handler)();
    } buttons[] = {
        {u"RzBitBtn8"_s, u"Добавить"_s, &TfDsv1::RzBitBtn8Click},
        {u"RzBitBtn9"_s, u"Изменить"_s, &TfDsv1::RzBitBtn9Click},
        {u"RzBitBtn10"_s, u"Удалить"_s, &TfDsv1::RzBitBtn10Click},
        {u"RzBitBtn14"_s, u"Количество анкет"_s, &TfDsv1::RzBitBtn14Click},
        {u"RzBitBtn11"_s, u"Пометить все"_s, &TfDsv1::RzBitBtn11Click},
        {u"RzBitBtn12"_s, u"Разметить все"_s, &TfDsv1::RzBitBtn12Click},
        {u"RzBitBtn2"_s, u"Добавить"_s, &TfDsv1::RzBitBtn2Click},
        {u"RzBitBtn3"_s, u"Изменить"_s, &TfDsv1::RzBitBtn3Click},
        {u"RzBitBtn4"_s, u"Удалить"_s, &TfDsv1::RzBitBtn4Click},
        {u"RzBitBtn13"_s, u"Удалить помеченных"_s, &TfDsv1::RzBitBtn13Click},
        {u"RzBitBtn7"_s, u"Печать"_s, &TfDsv1::RzBitBtn7Click},
    };
    int row = 0;
    for (const auto& b : buttons) {
        Button* button = placeButton(frame, b.name, b.caption, QRect(8, kButtonTop + row++ * kButtonPitch, 164, 32));
        connectHandler(button, &QPushButton::clicked, this, b.handler);
        m_lockedByPanel << button;
    }
    Button* exit = placeButton(frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(8, 466, 164, 32));
    connectHandler(exit, &QPushButton::clicked, this, &TfDsv1::RzBitBtn1Click);
    m_lockedByPanel << exit;

    m_persons = new PersonListControls(this, frame, *Dbf_spis, {.heading = u"Сотрудники"_s},
                                       {.search = {180, 36, 200, 44},
                                        .filter = {388, 36, 200, 44},
                                        .kinds = PersonListControls::Layout::cornerKinds,
                                        .grid = {180, 88, 614, 196}});
    DBGridEh1 = m_persons->DBGridEh1;
    RzEdit1 = m_persons->RzEdit1;
    RzLabel2 = m_persons->RzLabel2;
    RzRadioGroup1 = m_persons->RzRadioGroup1;
    // RzComboBox1 of this window is the certifier of the panel.
    RzComboBox2 = m_persons->RzComboBox1;
    // The object name is changed along with the member, so that a search by name can tell this
    // filter from the panel's RzComboBox1.
    RzComboBox2->setObjectName(u"RzComboBox2"_s);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfDsv1::RzBitBtn9Click);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &TfDsv1::RzBitBtn3Click);

    const QString top = u"Заявления на дополнительные страховые взносы|"_s;
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, frame);
    DBGridEh2->setGeometry(180, 290, 614, 210);
    DBGridEh2->setColumns({GridColumn::shownCheckBoxColumn(u"check"_s, top + u' ', 22),
                           GridColumn(u"pfr"_s, top + u"Наименование территориального органа ПФР"_s, 440),
                           GridColumn(u"d_zay"_s, top + u"Дата заявления"_s, 110)});
    DBGridEh2->setDataset(Dbf_dsv1);
    connectHandler(DBGridEh2, &DataGrid::rowActivated, this, &TfDsv1::RzBitBtn3Click);
    QObject::connect(DBGridEh2, &DataGrid::titleClicked, this,
                     [this](int column) { runGuarded(this, [&] { orderBy(column); }); });
    // The filter too, or the person could change under the panel.
    m_lockedByPanel << DBGridEh1 << DBGridEh2 << RzEdit1 << frame->findChild<QGroupBox*>(u"RzRadioGroup1"_s)
                    << RzComboBox2;

    RzPanel3 = new BusyPanel(u"RzPanel3"_s, this);
    // Built once the controls and datasets it refers to exist. The print statement joins the
    // application, the person and the questionnaire on num, so an application whose person has no
    // questionnaire row yields no row to print. Its single "?" stands for num_doc. The busy panel
    // is RzPanel3 here because RzPanel2 is the application panel.
    m_applications = std::make_unique<PersonApplications>(
        *this, PersonApplicationsParts{*m_persons, *Dbf_spis, *Dbf_anket, *Dbf_dsv1, *DBGridEh2, *RzPanel3},
        PersonApplicationsForm{
            .table = u"dsv1.dbf"_s,
            .formName = u"ДСВ-1"_s,
            .dateField = u"d_zay"_s,
            .printStatement =
                u"SELECT dsv.num, dsv.num_doc, dsv.d_zay, dsv.pfr, spis.family, spis.name, spis.father, spis.snils, "
                u"ank.r_index, ank.r_country, ank.r_region, ank.r_rayon, ank.r_gorod, ank.r_punkt, ank.r_street, "
                u"ank.r_dom, ank.r_korp, ank.r_flat, ank.f_index, ank.f_country, ank.f_region, ank.f_rayon, "
                u"ank.f_gorod, ank.f_punkt, ank.f_street, ank.f_dom, ank.f_korp, ank.f_flat "
                u"FROM dsv1 dsv, spisok spis, anket ank WHERE dsv.num=spis.num and dsv.num=ank.num and "
                u"dsv.num_doc=?"_s,
            .printTemplate = u"dsv-1.fr3"_s,
        });

    buildPanel();
}

// Defined where PersonApplications is a complete type, which unique_ptr needs in order to delete
// it; the header only declares the class.
TfDsv1::~TfDsv1() = default;

// Creates the panel's controls once; openPanel and the two handlers that call it refill them each
// time, so a field added here must be set there too or it will show the previous application's
// value.
void TfDsv1::buildPanel()
{
    RzPanel2 = placePanel(this, u"RzPanel2"_s, u"Введите данные заявления"_s, QRect(130, 70, 540, 330));
    constexpr int captionLeft = 16;
    constexpr int fieldLeft = 160;
    const auto caption = [this](const QString& text, int top) {
        placeLabel(RzPanel2, text, QRect(captionLeft, top, 140, 22));
    };
    const auto value = [this](const QString& name, int top, int height = 22) {
        QLabel* label = placeLabel(RzPanel2, QString(), QRect(fieldLeft, top, 364, height));
        label->setObjectName(name);
        return label;
    };

    caption(u"Фамилия:"_s, 36);
    RzLabel4 = value(u"RzLabel4"_s, 36);
    caption(u"Имя:"_s, 60);
    RzLabel6 = value(u"RzLabel6"_s, 60);
    caption(u"Отчество:"_s, 84);
    RzLabel8 = value(u"RzLabel8"_s, 84);

    caption(u"Страховой номер:"_s, 112);
    RzMaskEdit1 = new MaskEdit(u"RzMaskEdit1"_s, u"999-999-999 99"_s, RzPanel2);
    RzMaskEdit1->setGeometry(fieldLeft, 112, 120, 22);
    // editingFinished comes on Enter as well as on loss of focus, so the number is checked in both
    // cases.
    connectHandler(RzMaskEdit1, &QLineEdit::editingFinished, this, &TfDsv1::RzMaskEdit1Exit);

    caption(u"Адрес:"_s, 140);
    RzLabel12 = value(u"RzLabel12"_s, 140, 48);
    RzLabel12->setWordWrap(true);
    RzLabel12->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    caption(u"Наименование ПФР:"_s, 194);
    const QRect office(fieldLeft, 194, 310, 22);
    Combo_pfr = placeList(RzPanel2, u"Combo_pfr"_s, office, true);
    typeInCapitals(Combo_pfr);
    Combo_pfr->lineEdit()->setMaxLength(50);
    connectHandler(Combo_pfr->lineEdit(), &QLineEdit::editingFinished, this, &TfDsv1::Combo_pfrExit);
    const PickButtons pick = placePickButtons(RzPanel2, office, u"RzRapidFireButton2"_s, u"RzRapidFireButton1"_s);
    connectHandler(pick.pick, &QPushButton::clicked, this, [this] { openPicker<TfPfr>(this); });
    // Clears only the text; the names in the drop-down list stay.
    connectHandler(pick.clear, &QPushButton::clicked, this, [this] { Combo_pfr->setEditText(QString()); });

    caption(u"Дата заполнения:"_s, 222);
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, RzPanel2);
    DBDateTimeEditEh1->setGeometry(fieldLeft, 222, 90, 22);

    caption(u"Удостовер.подписи:"_s, 250);
    RzComboBox1 = placeList(RzPanel2, u"RzComboBox1"_s, QRect(fieldLeft, 250, 160, 22));
    // The text is stored, not the index, so the order may change freely, but a reworded item will
    // no longer be found for applications saved with the old wording. The blank item lets the user
    // take a choice back.
    RzComboBox1->addItems({QString(), u"НОТАРИУС"_s, u"КОНСУЛ"_s, u"ГОСПИТАЛЬ"_s, u"ВОЕННАЯ ЧАСТЬ"_s, u"УИН"_s,
                           u"УСЗН"_s});
    QWidget::setTabOrder(DBDateTimeEditEh1, RzComboBox1);
    moveFocusOnEnter(DBDateTimeEditEh1);

    Button* save = placeButton(RzPanel2, u"RzBitBtn5"_s, u"Сохранить"_s, QRect(110, 286, 140, 32));
    connectHandler(save, &QPushButton::clicked, this, &TfDsv1::RzBitBtn5Click);
    Button* cancel = placeButton(RzPanel2, u"RzBitBtn6"_s, u"Отмена"_s, QRect(290, 286, 140, 32));
    connectHandler(cancel, &QPushButton::clicked, this, &TfDsv1::RzBitBtn6Click);
}

// The names of the offices are loaded at each showing, so changes made to the book in the meantime
// appear in the list.
void TfDsv1::formShow()
{
    m_applications->open(kTagOf[DateColumn], DateColumn);
    setBookNames(Combo_pfr, u"pfr.dbf"_s);
}

void TfDsv1::orderBy(int column)
{
    if (column == OfficeColumn || column == DateColumn)
        m_applications->orderBy(kTagOf[column], column);
}

// The data is closed before the window leaves.
void TfDsv1::RzBitBtn1Click()
{
    m_applications->close();
    leave();
}

void TfDsv1::RzBitBtn8Click()
{
    m_applications->addPerson();
}

void TfDsv1::RzBitBtn9Click()
{
    m_applications->editPerson();
}

void TfDsv1::RzBitBtn10Click()
{
    m_applications->deletePerson();
}

void TfDsv1::RzBitBtn14Click()
{
    m_applications->countPersons();
}

void TfDsv1::RzBitBtn11Click()
{
    m_applications->markAll();
}

void TfDsv1::RzBitBtn12Click()
{
    m_applications->clearMarks();
}

void TfDsv1::RzBitBtn13Click()
{
    m_applications->deleteMarked();
}

void TfDsv1::RzBitBtn4Click()
{
    m_applications->deleteApplication();
}

void TfDsv1::RzBitBtn7Click()
{
    m_applications->print();
}

// A new application starts with no office, today's date and no certifier. The fields are reset
// here because the panel is reused and would still hold the last values.
void TfDsv1::RzBitBtn2Click()
{
    if (!m_applications->onPerson())
        return;
    Combo_pfr->setEditText(QString());
    DBDateTimeEditEh1->setDate(today());
    RzComboBox1->setCurrentIndex(-1);
    openPanel(Adding);
}

void TfDsv1::RzBitBtn3Click()
{
    if (!m_applications->onApplication())
        return;
    Combo_pfr->setEditText(Dbf_dsv1->asString(u"pfr"_s));
    DBDateTimeEditEh1->setDate(Dbf_dsv1->asDate(u"d_zay"_s));
    // findText gives -1 for a text that is not in the list, which leaves the box with nothing
    // selected.
    RzComboBox1->setCurrentIndex(RzComboBox1->findText(Dbf_dsv1->asString(u"udost"_s)));
    openPanel(Changing);
}

// Both modes share this: the caller has already set the office, date and certifier, and the
// person's data is filled in here from the row under the cursor of Dbf_spis. The mode is kept for
// write, which uses it to choose between a new row and the current one.
void TfDsv1::openPanel(PanelMode mode)
{
    RzLabel4->setText(Dbf_spis->asString(u"family"_s));
    RzLabel6->setText(Dbf_spis->asString(u"name"_s));
    RzLabel8->setText(Dbf_spis->asString(u"father"_s));
    RzMaskEdit1->setMaskedText(Dbf_spis->asString(u"snils"_s));

    // A dataset of its own, so the search moves no cursor that the window or the questionnaire
    // editor uses through Dbf_anket.
    DbfDataset questionnaire;
    openBaseTable(questionnaire, u"anket.dbf"_s, u"num"_s);
    const bool found = questionnaire.findKey({Dbf_spis->asInteger(u"num"_s)});
    // The address in the "f_" columns is preferred. If every part of it is empty, the one in the
    // "r_" columns is shown instead; a person without a questionnaire gets an empty address.
    const AddressTexts actual = found ? addressOf(questionnaire, u"f_"_s) : AddressTexts{};
    const AddressTexts shown = actual == AddressTexts{} && found ? addressOf(questionnaire, u"r_"_s) : actual;
    // The panel opened to change has always joined the parts without a blank.
    RzLabel12->setText(addressLine(shown, mode == Adding ? u", "_s : u","_s));

    panelMode = mode;
    // Until the panel closes, nothing beneath it may move to another person or application, or
    // write would save to the wrong row.
    for (QWidget* control : std::as_const(m_lockedByPanel))
        control->setEnabled(false);
    RzPanel2->show();
    RzPanel2->raise();
    Combo_pfr->setFocus();
}

void TfDsv1::closePanel()
{
    // The number is checked when the user leaves it, not when the panel goes.
    const QSignalBlocker quiet(RzMaskEdit1);
    // Hiding the panel takes the focus from its field, and the editingFinished this can cause
    // would run RzMaskEdit1Exit and warn about a number the user is abandoning. The blocker lasts
    // to the end of the method.
    RzPanel2->hide();
    for (QWidget* control : std::as_const(m_lockedByPanel))
        control->setEnabled(true);
}

// Only the Invalid result counts as wrong. Any other result passes, so check tests separately
// whether the number is filled in at all.
bool TfDsv1::snilsWrong() const
{
    return Proverka_snils(RzMaskEdit1->maskedText()) == SnilsCheck::Invalid;
}

// The result is false in every case, so that check can warn, move the focus and fail in one return
// statement.
bool TfDsv1::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control->isEnabled() && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

// Only warns and brings the focus back; it does not stop a save, which is why check repeats the
// test. The timer is tied to the field, so it does not fire if the field is destroyed first, and
// visibility is tested when it fires because the panel may have closed by then.
void TfDsv1::RzMaskEdit1Exit()
{
    if (!snilsWrong())
        return;
    warn(kWrongSnils);
    // The focus is on its way to another control: it comes back once it has got there.
    QTimer::singleShot(0, RzMaskEdit1, [this] {
        if (RzMaskEdit1->isVisible() && RzMaskEdit1->isEnabled())
            RzMaskEdit1->setFocus(Qt::OtherFocusReason);
    });
}

// Runs when the office field is left, before any save. The name joins the drop-down list only if
// findText does not find it there, so leaving the field twice with the same text adds one item.
void TfDsv1::Combo_pfrExit()
{
    const QString name = Combo_pfr->currentText();
    if (rememberName(u"pfr.dbf"_s, name) && Combo_pfr->findText(name) < 0) {
        Combo_pfr->addItem(name);
        Combo_pfr->setEditText(name);
    }
}

// Stops at the first failure, so the user sees one message at a time with the focus on the field
// concerned. It changes no data, and write must run only after it returns true.
bool TfDsv1::check()
{
    if (!datesAccepted(RzPanel2))
        return false;
    const QString snils = RzMaskEdit1->maskedText();
    if (snilsWrong())
        return refuse(kWrongSnils, RzMaskEdit1);
    if (Combo_pfr->currentText().isEmpty())
        return refuse(u"Наименование ПФР\rдолжно быть заполнено."_s, Combo_pfr);
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения заявления\rдолжна быть заполнена."_s, DBDateTimeEditEh1);
    // The mask's all-zero number and a number that snilsToStore reduces to nothing both count as
    // not filled in. Neither is caught above unless Proverka_snils calls it Invalid.
    if (snils == u"000-000-000 00"_s || snilsToStore(snils).isEmpty())
        return refuse(u"Страховой номер\rдолжен быть заполнен."_s, RzMaskEdit1);
    return true;
}

// Saves the application and the person's insurance number through one RowWrites, whose commit
// comes after all the fields of both rows are set. A return or a new step placed before the commit
// would leave the two rows unfinished.
void TfDsv1::write()
{
    RowWrites writes;
    qint64 numDoc = 0;
    if (panelMode == Changing) {
        writes.edit(*Dbf_dsv1);
        // Kept in a local variable because the cursor may stand on another row after the commit;
        // the loop at the end looks for this number.
        numDoc = Dbf_dsv1->asInteger(u"num_doc"_s);
    } else {
        numDoc = nextNumber(u"num_dsv1"_s);
        writes.append(*Dbf_dsv1);
        // Set for a new row only: changing an application leaves its mark as it was.
        Dbf_dsv1->setValue(u"check"_s, false);
        Dbf_dsv1->setValue(u"num_doc"_s, numDoc);
    }
    // Ties the application to the person under the cursor; the list and the print both find it
    // through num.
    Dbf_dsv1->setValue(u"num"_s, Dbf_spis->asInteger(u"num"_s));
    Dbf_dsv1->setValue(u"pfr"_s, Combo_pfr->currentText());
    Dbf_dsv1->setValue(u"d_zay"_s, DBDateTimeEditEh1->writtenDate());
    Dbf_dsv1->setValue(u"udost"_s, RzComboBox1->currentText());
    writes.edit(*Dbf_spis);
    // The person's row is written on every save, even if the number was not touched, and it takes
    // the text in its masked form.
    Dbf_spis->setValue(u"snils"_s, RzMaskEdit1->maskedText());
    writes.commit();

    // The person's post ranged the applications again: stand on the one saved.
    for (Dbf_dsv1->first(); !Dbf_dsv1->eof(); Dbf_dsv1->next()) {
        if (Dbf_dsv1->asInteger(u"num_doc"_s) == numDoc)
            return;
    }
    // Reached only when the saved number is not among the rows now in range; the cursor then goes
    // to the first of them instead of staying at the end.
    Dbf_dsv1->first();
}

// A failed check leaves the panel open with everything typed still in it. The panel closes after
// the write, because write reads its fields and needs the lists locked until the rows are saved.
void TfDsv1::RzBitBtn5Click()
{
    if (!check())
        return;
    write();
    closePanel();
}

// Nothing from the panel is written to the application or the person. An office name that
// Combo_pfrExit has already passed to rememberName is not taken back.
void TfDsv1::RzBitBtn6Click()
{
    closePanel();
}

} // namespace vorn
