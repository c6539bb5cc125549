/*
 * Runs one form's editor from opening to saving or leaving. The constructor makes the empty frame,
 * and the place… methods add the controls and bind them to header fields as they go. formShow
 * fills the lists, then loads a stored form or presets a new one; check decides whether a save may
 * go ahead, write stores the header row and discard undoes the periods. Derived editors join in
 * through virtual methods called at fixed points of that sequence, and EditMode and DocNumber must
 * be set before the window is shown.
 */
#include "forms1996/FormEditor1996.h"

#include "forms/FormEditorHelpers.h"
#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "forms1996/FormEditing1996.h"
#include "forms1996/ServiceType2002.h"
#include "foundation/kit/Picking.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/Dolgn.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ras_per.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

FormEditor1996::FormEditor1996(QWidget* parent, FormEditor1996Setup setup)
    : EditorWindow(parent)
    , m_setup(std::move(setup))
{
    // `setup` has been moved into m_setup by now, so the body must read only m_setup.
    setObjectName(m_setup.windowName);
    const EditorFrame editorFrame =
        placeEditorFrame(this, m_setup.title, u"Основные данные"_s, u"Основной и дополнительный стаж"_s);
    m_frame = editorFrame.frame;
    RzPageControl1 = editorFrame.pages;
    m_firstPage = editorFrame.first;
    m_secondPage = editorFrame.second;
    Sotr = placeLabel(m_firstPage, QString(), QRect(10, 6, 770, 20));
    Sotr->setObjectName(u"Sotr"_s);
    // The lambda calls the virtual method when the handler fires, which reaches the derived
    // editor's version; a direct call from this constructor would not.
    registerHandler(u"Combo_kat_plChange"_s, [this](QObject*) { Combo_kat_plChange(); });
}

FormEditor1996::~FormEditor1996() = default;

// `buttons` is split at its comma: "19,20" names the pick button RzRapidFireButton19 and the clear
// button RzRapidFireButton20. The caller gets the list back to keep and bind.
QComboBox* FormEditor1996::placeCodeRow(const QString& caption, const QString& name, const QString& buttons, int top,
                                        std::function<void()> pick, std::function<void()> clear)
{
    placeLabel(m_firstPage, caption, QRect(10, top, 150, 22));
    QComboBox* list = placeList(m_firstPage, name, QRect(160, top, 70, 22));
    const PickButtons pickAndClear =
        placePickButtons(m_firstPage, list->geometry(), u"RzRapidFireButton"_s + buttons.section(u',', 0, 0),
                         u"RzRapidFireButton"_s + buttons.section(u',', 1, 1));
    connectHandler(pickAndClear.pick, &QPushButton::clicked, this, std::move(pick));
    connectHandler(pickAndClear.clear, &QPushButton::clicked, this, std::move(clear));
    return list;
}

// The lambdas read Combo_ras_per only when a button is clicked, by which time the assignment has
// been made.
void FormEditor1996::placeYearRow()
{
    Combo_ras_per = placeCodeRow(
        u"Расчетный период:"_s, u"Combo_ras_per"_s, u"19,20"_s, 32,
        [this] { openPicker<TfRas_per>(this, [this](TfRas_per& book) { book.lockGroup(m_setup.yearGroup - 1); }); },
        [this] { Combo_ras_per->setCurrentIndex(-1); });
    fields.bind(Combo_ras_per, u"period"_s);
}

// Each way the user changes the category has to end in Combo_kat_plChange, because the derived
// editor's fields follow from it.
void FormEditor1996::placeCategoryRow()
{
    Combo_kat_pl = placeCodeRow(u"Категория плательщика:"_s, u"Combo_kat_pl"_s, u"15,16"_s, 60,
                                [this] { pickCategory(0); },
                                [this] {
                                    // Setting the index from code does not emit activated, so the
                                    // handler is called by hand after clearing.
                                    Combo_kat_pl->setCurrentIndex(-1);
                                    Combo_kat_plChange();
                                });
    // activated comes only from the user's own choice, so filling the list or loading a form does
    // not run the handler; formShow calls applyFieldStates for that case.
    connectHandler(Combo_kat_pl, &QComboBox::activated, this, [this] { Combo_kat_plChange(); });
    fields.bind(Combo_kat_pl, u"kateg"_s);
}

// The derived editor has to add the items before the form is shown, since a new form selects the
// initial kind by its code.
void FormEditor1996::placeKindRow(int top)
{
    placeLabel(m_firstPage, u"Тип сведений:"_s, QRect(10, top, 150, 22));
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, m_firstPage);
    RzComboBox3->setGeometry(160, top, 200, 22);
    fields.bind(RzComboBox3, u"tip_sved"_s);
}

// The date is deliberately not bound here: formShow sets it and write passes it to finishForm.
void FormEditor1996::placeFillDate(int top, int labelWidth, int left)
{
    placeLabel(m_firstPage, u"Дата заполнения:"_s, QRect(left, top, labelWidth, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, m_firstPage);
    DBDateTimeEditEh1->setGeometry(left + labelWidth, top, 100, 22);
}

// The callbacks read DocNumber and the year at the moment they are called, so the same periods
// object serves whichever form the window is opened for.
void FormEditor1996::placePeriodsAndButtons()
{
    periods = new ServicePeriods1996(
        {.window = this,
         .gridHost = m_secondPage,
         .kind = m_setup.kind,
         .owner = [this] { return DocNumber; },
         .ownerRows = nullptr,
         .stamp = [this](Dataset& row) { row.setValue(u"num_doc"_s, DocNumber); },
         .conditions = {.positionBook = u"dolgn.dbf"_s,
                        .pickPosition = [this] { openPicker<TfDolgn>(this); },
                        .positionLength = 50,
                        .upperCasePosition = true,
                        .serviceFirstMaximum = 100,
                        .serviceFirstWidth = 60,
                        .coefficientMaximum = 100,
                        .coefficientShown = m_setup.coefficientShown},
         .codes = [this](const QString& book) { return bookCodesValidIn(book, m_setup.firstYear, m_setup.lastYear); },
         .reportingYear = [this] { return Combo_ras_per->currentText().toInt(); },
         .startRule = m_setup.startRule,
         .reversedRefused = true,
         .mayAddMain =
             [this] {
                 return !Combo_ras_per->currentText().isEmpty()
                        || refuse(u"Перед добавлением стажа необходимо\rуказать расчетный период."_s, Combo_ras_per);
             },
         .panelOpen = [this](bool open) { lock(open); }});

    RzBitBtn2 = placeButton(m_frame, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    RzBitBtn1 = placeButton(m_frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &FormEditor1996::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &FormEditor1996::exit);
}

// The lambda captures the argument by reference, so it has to run before this method returns; it
// must not be kept for later.
void FormEditor1996::pickCategory(int pickDopTarif)
{
    openPicker<TfKat_pl>(this, [&](TfKat_pl& book) {
        book.PickDopTarif = pickDopTarif;
        book.lockGroup(m_setup.yearGroup - 1);
    });
}

// The dataset belongs to the host list and is shared with it, so its current row is the form that
// gets loaded and edited.
Dataset& FormEditor1996::forms() const
{
    return hostDataset(parentWidget(), m_setup.formsDataset);
}

qint64 FormEditor1996::person() const
{
    return hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s);
}

QList<qint64> FormEditor1996::personRows() const
{
    return listRowsOfPerson(hostDataset(parentWidget(), u"Dbf_spis"_s));
}

// m_opening holds the calculation back while formShow is filling the boxes, so opening a stored
// form does not recalculate its amounts. Without the INI entry the calculation is on.
void FormEditor1996::calculateOnLeaving()
{
    if (!m_opening && programContext().programIni().readBool(u"Memory"_s, u"Rasch_vznos"_s, true))
        Rasch_vznosClick();
}

// The order matters: lists are filled before values are chosen in them, and field states are
// applied last because they depend on the loaded or preset choices.
void FormEditor1996::formShow()
{
    m_opening = true;
    Sotr->setText(formEditing::employeeCaption(hostDataset(parentWidget(), u"Dbf_spis"_s)));

    // The fill date is today's also for a stored form, and saving stores it.
    DBDateTimeEditEh1->setDate(today());
    RzPageControl1->setCurrentIndex(0);
    fillCategories();
    setItems(Combo_ras_per, reportingYears(programContext().databasePath(), m_setup.yearGroup));
    periods->open();
    // Drops the copy left from an earlier showing; with it still there, discard would take a new
    // form for a stored one.
    m_storedPeriods.reset();
    if (EditMode == 1) {
        // The copy is taken before the user can accept any change to the periods, since accepted
        // periods are written at once.
        m_storedPeriods.emplace(m_setup.kind, DocNumber);
        const Dataset& form = forms();
        fields.load(form);
        loadFields(form);
    } else {
        presetNewForm();
    }
    applyFieldStates();
    Combo_ras_per->setFocus();
    m_opening = false;
}

void FormEditor1996::presetNewForm()
{
    // A year missing from the list gives index -1, so nothing is chosen and check later asks for
    // it. The category below works the same way.
    Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(QString::number(formEditing::proposedYear())));
    const QString category = programContext().databaseIni().readString(u"Rekviz"_s, u"Osn_kat_pl"_s, QString());
    Combo_kat_pl->setCurrentIndex(Combo_kat_pl->findText(category));
    RzComboBox3->selectCode(formKind::initial);
    presetFields();
}

void FormEditor1996::formClose()
{
    periods->close();
}

// While the period panel is open, the pages and both buttons are disabled, so the form cannot be
// saved or left by them with a period half entered.
void FormEditor1996::lock(bool panelOpen)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RzPageControl1, RzBitBtn1, RzBitBtn2})
        w->setEnabled(!panelOpen);
}

// No other form of the person of the same kind in the same place, among all the person's
// forms whatever year the list shows.
bool FormEditor1996::uniqueInitialForm()
{
    const QString kind = RzComboBox3->code();
    const int year = Combo_ras_per->currentText().toInt();
    // The table name is the form's kind with its extension: "szv4" gives "szv4.dbf". The current
    // form is left out by its number, so saving it again does not clash with itself.
    return !formEditing::anotherFormLike(m_setup.kind + u".dbf"_s, personRows(), DocNumber, [&](const Dataset& form) {
        return form.asString(u"tip_sved"_s) == kind && form.asInteger(u"period"_s) == year && samePlace(form);
    });
}

// One correction stands for a person's quarter at the fund: a second one, of either kind, would
// leave the fund two answers. The one there is can be changed instead.
std::optional<QString> FormEditor1996::otherCorrection()
{
    // Other kinds need no search, as only a correction can clash with a correction.
    if (!formKind::corrects(RzComboBox3->code()))
        return std::nullopt;
    const int year = Combo_ras_per->currentText().toInt();
    QString existing;
    const bool found = formEditing::anotherFormLike(m_setup.kind + u".dbf"_s, personRows(), DocNumber, [&](const Dataset& form) {
        // Overwritten for each row looked at; since the search stops at the first match, it ends
        // up holding the kind of the form found.
        existing = form.asString(u"tip_sved"_s);
        return formKind::corrects(existing) && form.asInteger(u"period"_s) == year && samePlace(form);
    });
    if (!found)
        return std::nullopt;
    // The message needs the caption the user knows. A stored code that is not among the items is
    // shown as it is.
    const int item = RzComboBox3->findData(existing);
    return item >= 0 ? RzComboBox3->itemText(item) : existing;
}

// Runs from the plain field checks to the searches through the person's other forms, and stops at
// the first refusal. The year and kind must be known to be filled before the searches, which
// compare by them.
bool FormEditor1996::check()
{
    if (Combo_ras_per->currentText().isEmpty())
        return refuse(u"Расчетный период\rдолжен быть указан."_s, Combo_ras_per);
    if (Combo_kat_pl->currentText().isEmpty())
        return refuse(u"Категория плательщика\rдолжна быть указана."_s, Combo_kat_pl);
    if (RzComboBox3->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox3);
    if (!checkFields())
        return false;
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения\rдолжна быть указана."_s, DBDateTimeEditEh1);
    if (!checkFieldsAfterDate())
        return false;
    // Periods about to be dropped count as missing here, so the user is asked to confirm the empty
    // service in that case too.
    const bool hasPeriods = !periodsDropped() && periods->hasMainPeriod();
    if (!hasPeriods && !confirm(u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s)) {
        // Answering no leads straight to the button that adds a main period on the second page;
        // answering yes lets the remaining checks run.
        RzPageControl1->setCurrentIndex(1);
        periods->mainAddButton()->setFocus();
        return false;
    }
    if (RzComboBox3->code() == formKind::initial && checkedForDuplicates() && !uniqueInitialForm())
        return refuse(formEditing::duplicateFormMessage(RzComboBox3->currentText()), RzComboBox3);
    if (const std::optional<QString> shownKind = otherCorrection())
        return refuse(formEditing::duplicateFormMessage(*shownKind), RzComboBox3);
    return checkUniqueness();
}

// The periods the form drops count as none.
ServiceType FormEditor1996::savedServiceType() const
{
    const ServiceTypeVariant variant = serviceVariant();
    // With nothing to derive from, the type stays at its defaults, except that Tip_szv becomes 1
    // for a variant with subdivisionPaid set.
    if (periodsDropped()) {
        ServiceType none;
        if (variant.subdivisionPaid)
            none.Tip_szv = 1;
        return none;
    }
    // Reads the period datasets, which already hold the accepted periods, so no separate save of
    // them is needed first.
    return Opred_tip_stag_2002(DocNumber, *periods->Dbf_s, *periods->Dbf_l, variant);
}

// The header row has to be opened before the bound fields are stored and completed after them. All
// changes go through `writes`, so the header and any deletion of periods succeed or fail together.
void FormEditor1996::write(RowWrites& writes)
{
    const ServiceType type = savedServiceType();
    Dataset& form = forms();
    formEditing::beginForm(writes, form, EditMode == 0, DocNumber, person());
    fields.store(form);
    formEditing::finishForm(writes, form, DBDateTimeEditEh1->writtenDate(), type, periodsDropped(), *periods, DocNumber);
}

void FormEditor1996::discard()
{
    // An empty m_storedPeriods is what marks a new form: it becomes a null pointer, and
    // leaveUnsaved then deletes the periods instead of restoring them.
    formEditing::leaveUnsaved(m_storedPeriods ? &*m_storedPeriods : nullptr, *periods, DocNumber, forms());
}

} // namespace vorn
