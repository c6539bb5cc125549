#include "forms1996/Szv2002Editor.h"

#include "forms1996/EditorParts.h"
#include "forms1996/PayerCategories.h"
#include "forms1996/ServiceType2002.h"
#include "forms2010/ReportingPeriodList.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/Dolgn.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ras_per.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInitial = u"ИСХД"_s;

} // namespace

Szv2002Editor::Szv2002Editor(QWidget* parent, Szv2002EditorSpec spec)
    : EditorWindow(parent)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.windowName);
    const EditorFrame editorFrame =
        placeEditorFrame(this, m_spec.title, u"Основные данные"_s, u"Основной и дополнительный стаж"_s);
    RzPageControl1 = editorFrame.pages;
    m_firstPage = editorFrame.first;
    buildHeader(editorFrame.first);
    buildPeriodsPage(editorFrame.second);

    auto* saveButton = placeButton(editorFrame.frame, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    auto* leaveButton = placeButton(editorFrame.frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    RzBitBtn2 = saveButton;
    RzBitBtn1 = leaveButton;
    connectHandler(saveButton, &QPushButton::clicked, this, &Szv2002Editor::save);
    connectHandler(leaveButton, &QPushButton::clicked, this, &Szv2002Editor::exit);
    registerHandler(u"Combo_kat_plChange"_s, [this](QObject*) { Combo_kat_plChange(); });
    registerHandler(u"Combo_doptarifChange"_s, [this](QObject*) { Combo_doptarifChange(); });
}

Szv2002Editor::~Szv2002Editor() = default;

void Szv2002Editor::buildHeader(QWidget* page)
{
    Sotr = placeLabel(page, QString(), QRect(10, 6, 770, 20));
    Sotr->setObjectName(u"Sotr"_s);

    // A code list with its pick and clear buttons; the pick opens the book, the clear
    // empties the list.
    const auto codeRow = [this, page](const QString& caption, const QString& name, const QString& buttons, int top,
                                      std::function<void()> pick, std::function<void()> clear) {
        placeLabel(page, caption, QRect(10, top, 150, 22));
        QComboBox* list = placeList(page, name, QRect(160, top, 70, 22));
        auto* pickButton = placeButton(page, u"RzRapidFireButton"_s + buttons.section(u',', 0, 0), u"..."_s,
                                       QRect(232, top, 24, 22));
        auto* clearButton = placeButton(page, u"RzRapidFireButton"_s + buttons.section(u',', 1, 1), u"X"_s,
                                        QRect(258, top, 24, 22));
        connectHandler(pickButton, &QPushButton::clicked, this, std::move(pick));
        connectHandler(clearButton, &QPushButton::clicked, this, std::move(clear));
        return list;
    };
    Combo_ras_per = codeRow(
        u"Расчетный период:"_s, u"Combo_ras_per"_s, u"19,20"_s, 32,
        [this] {
            auto* book = childWindow<TfRas_per>(this);
            book->RzComboBox1->setCurrentIndex(m_spec.yearGroup - 1);
            book->RzComboBox1->setEnabled(false);
            book->show();
        },
        [this] { Combo_ras_per->setCurrentIndex(-1); });
    Combo_kat_pl = codeRow(u"Категория плательщика:"_s, u"Combo_kat_pl"_s, u"15,16"_s, 60, [this] { pickCategory(0); },
                           [this] {
                               Combo_kat_pl->setCurrentIndex(-1);
                               Combo_kat_plChange();
                           });
    connectHandler(Combo_kat_pl, &QComboBox::activated, this, [this] { Combo_kat_plChange(); });
    Combo_doptarif = codeRow(u"Дополнительный тариф:"_s, u"Combo_doptarif"_s, u"17,18"_s, 88,
                             [this] { pickCategory(1); },
                             [this] {
                                 Combo_doptarif->setCurrentIndex(0);
                                 Combo_doptarifChange();
                             });
    connectHandler(Combo_doptarif, &QComboBox::activated, this, [this] { Combo_doptarifChange(); });

    placeLabel(page, u"Тип сведений:"_s, QRect(10, 116, 150, 22));
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, page);
    RzComboBox3->setGeometry(160, 116, 200, 22);

    placeLabel(page, u"Дата заполнения:"_s, QRect(10, 374, 150, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setGeometry(160, 374, 100, 22);
}

void Szv2002Editor::pickCategory(int pickDopTarif)
{
    auto* book = childWindow<TfKat_pl>(this);
    book->PickDopTarif = pickDopTarif;
    book->RzComboBox1->setCurrentIndex(m_spec.yearGroup - 1);
    book->RzComboBox1->setEnabled(false);
    book->show();
}

void Szv2002Editor::buildPeriodsPage(QWidget* page)
{
    periods = new ServicePeriods1996(
        {.window = this,
         .gridHost = page,
         .kind = m_spec.kind,
         .owner = [this] { return DocNumber; },
         .ownerRows = nullptr,
         .stamp = [this](Dataset& row) { row.setValue(u"num_doc"_s, DocNumber); },
         .conditions = {.positionBook = u"dolgn.dbf"_s,
                        .pickPosition = [this] { childWindow<TfDolgn>(this)->show(); },
                        .positionLength = 50,
                        .upperCasePosition = true,
                        .serviceFirstMaximum = 100,
                        .serviceFirstWidth = 60,
                        .coefficientMaximum = 100,
                        .coefficientShown = m_spec.coefficientShown},
         .codes = [this](const QString& book) { return bookCodesValidIn(book, m_spec.firstYear, m_spec.lastYear); },
         .reportingYear = [this] { return Combo_ras_per->currentText().toInt(); },
         .startRule = m_spec.startRule,
         .mayAddMain =
             [this] {
                 return !Combo_ras_per->currentText().isEmpty()
                        || refuse(u"Перед добавлением стажа необходимо\rуказать расчетный период."_s, Combo_ras_per);
             },
         .panelOpen = [this](bool open) { lock(open); }});
}

Dataset& Szv2002Editor::forms() const
{
    return hostDataset(parentWidget(), m_spec.formsDataset);
}

qint64 Szv2002Editor::person() const
{
    return hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s);
}

void Szv2002Editor::confirmCategory()
{
    static const QHash<QString, QString> questions = {
        {u"БЕЗР"_s, u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях и взносах\rбудут удалены.\rВы согласны?"_s},
        {u"ДП"_s, u"При выборе типа сведений \"ДП\"\rзаписи о стаже будут удалены.\rВы согласны?"_s},
        {u"СДП"_s, u"При выборе типа сведений \"СДП\"\rзаписи о начислениях\rбудут удалены.\rВы согласны?"_s}};
    const QString question = questions.value(Combo_kat_pl->currentText());
    if (!question.isEmpty() && !confirm(question))
        Combo_kat_pl->setCurrentIndex(-1);
}

void Szv2002Editor::calculateOnLeaving()
{
    if (!m_opening && programContext().programIni().readBool(u"Memory"_s, u"Rasch_vznos"_s, true))
        Rasch_vznosClick();
}

void Szv2002Editor::fillLists()
{
    const GroupCategories categories =
        categoriesByGroup(programContext().databasePath()).value(m_spec.yearGroup);
    setItems(Combo_kat_pl, categories.ordinary);
    setItems(Combo_doptarif, QStringList{QString()} + categories.additional);
    setItems(Combo_ras_per, reportingYears(programContext().databasePath(), m_spec.yearGroup));
}

void Szv2002Editor::formShow()
{
    m_opening = true;
    Sotr->setText(formEditing::employeeCaption(hostDataset(parentWidget(), u"Dbf_spis"_s)));

    // The fill date is today's also for a stored form, and saving stores it.
    DBDateTimeEditEh1->setDate(today());
    RzPageControl1->setCurrentIndex(0);
    fillLists();
    periods->open();
    if (EditMode == 1) {
        const Dataset& form = forms();
        Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(form.asString(u"period"_s)));
        Combo_kat_pl->setCurrentIndex(Combo_kat_pl->findText(form.asString(u"kateg"_s)));
        Combo_doptarif->setCurrentIndex(std::max(0, Combo_doptarif->findText(form.asString(u"doptarif"_s))));
        RzComboBox3->selectCode(form.asString(u"tip_sved"_s));
        loadFields(form);
    } else {
        presetNewForm();
    }
    applyFieldStates();
    Combo_ras_per->setFocus();
    m_opening = false;
}

void Szv2002Editor::presetNewForm()
{
    Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(QString::number(formEditing::proposedYear())));
    const QString category = programContext().databaseIni().readString(u"Rekviz"_s, u"Osn_kat_pl"_s, QString());
    Combo_kat_pl->setCurrentIndex(Combo_kat_pl->findText(category));
    Combo_doptarif->setCurrentIndex(0);
    RzComboBox3->selectCode(kInitial);
    presetFields();
}

void Szv2002Editor::formClose()
{
    periods->close();
}

void Szv2002Editor::lock(bool panelOpen)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RzPageControl1, RzBitBtn1, RzBitBtn2})
        w->setEnabled(!panelOpen);
}

bool Szv2002Editor::subdivisionPaid(bool) const
{
    return false;
}

// No other form of the person of the same kind in the same place, among all the person's
// forms whatever year the list shows.
bool Szv2002Editor::uniqueInitialForm()
{
    const QString kind = RzComboBox3->code();
    const int year = Combo_ras_per->currentText().toInt();
    return !formEditing::anotherFormLike(m_spec.kind + u".dbf"_s, person(), DocNumber, [&](const Dataset& form) {
        return form.asString(u"tip_sved"_s) == kind && form.asInteger(u"period"_s) == year && samePlace(form);
    });
}

bool Szv2002Editor::check()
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
    const bool hasPeriods = !periodsDropped() && periods->hasMainPeriod();
    if (!hasPeriods && !confirm(u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s)) {
        RzPageControl1->setCurrentIndex(1);
        periods->mainAddButton()->setFocus();
        return false;
    }
    if (RzComboBox3->code() == kInitial && checkedForDuplicates() && !uniqueInitialForm())
        return refuse(formEditing::duplicateFormMessage(RzComboBox3->currentText()), RzComboBox3);
    return true;
}

// On save the periods the form drops count as none; on leaving, the periods as they stand
// with the subdivision sums as stored.
ServiceType Szv2002Editor::serviceType(bool onSave) const
{
    const bool subdivision = subdivisionPaid(onSave);
    if (onSave && periodsDropped()) {
        ServiceType none;
        if (subdivision)
            none.Tip_szv = 1;
        return none;
    }
    return Opred_tip_stag_2002(DocNumber, *periods->Dbf_s, *periods->Dbf_l, {.subdivisionPaid = subdivision});
}

void Szv2002Editor::write(RowWrites& writes)
{
    const ServiceType type = serviceType(true);
    Dataset& form = forms();
    formEditing::beginForm(writes, form, EditMode == 0, DocNumber, person());
    form.setValue(u"period"_s, Combo_ras_per->currentText().toInt());
    form.setValue(u"kateg"_s, Combo_kat_pl->currentText());
    form.setValue(u"doptarif"_s, Combo_doptarif->currentText());
    form.setValue(u"tip_sved"_s, RzComboBox3->code());
    writeFields(form);
    formEditing::finishForm(writes, form, DBDateTimeEditEh1->date(), type, periodsDropped(), *periods, DocNumber);
}

void Szv2002Editor::discard()
{
    formEditing::leaveUnsaved(EditMode == 0, *periods, DocNumber, forms(), [this] { return serviceType(false); });
}

} // namespace vorn
