/*
 * Builds the window of persons and their forms and answers its buttons, with the differences
 * between form kinds taken from the description. The constructor creates controls and unopened
 * datasets; formShow opens the tables, fills the year filter and ties the forms to the persons
 * cursor. From then on a move in the persons list or a change of year ends in applyFormsRange,
 * which narrows formsTable to what the lower grid shows. Marking and the deletion of marked forms
 * leave that range through overWholeTable, while editing, single deletion and printing work on the
 * form under the cursor. RzBitBtn1Click takes the whole set down again.
 */
#include "forms/PersonFormsWindow.h"

#include "foundation/kit/Placing.h"
#include "forms/FormDeletion.h"
#include "forms/FormMemos.h"
#include "forms/ReportingPeriodList.h"
#include "persons/DeletePerson.h"
#include "persons/PersonListControls.h"
#include "persons/QuestionnaireEditor.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Counts.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/Printing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInDevelopment = u"Режим в разработке"_s;

// A button stands at y = 44 + row * 35, so row 6 is at 254. Row 5 stays empty and parts the person
// and mark buttons from those of the forms.
constexpr int kButtonTop = 44;
constexpr int kButtonPitch = 35;

} // namespace

PersonFormsWindow::PersonFormsWindow(QWidget* parent, PersonFormsDescription description)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
    , formsTable(new DbfDataset(this))
    , Dbf_s(new DbfDataset(this))
    , Dbf_l(new DbfDataset(this))
    , m_description(std::move(description))
{
    // The editors opened over this window look its datasets up by these object names, so a renamed
    // dataset is one they no longer find.
    setObjectName(m_description.windowName);
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);
    formsTable->setObjectName(m_description.formsDataset);
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);

    m_frame = placeFrame(this);
    placeHeading(m_frame, m_description.title, QRect(16, 8, 500, 26));

    addButton(u"RzBitBtn5"_s, u"Добавить"_s, 0, [this] { RzBitBtn5Click(); });
    addButton(u"RzBitBtn6"_s, u"Изменить"_s, 1, [this] { RzBitBtn6Click(); });
    addButton(u"RzBitBtn8"_s, u"Удалить"_s, 2, [this] { RzBitBtn8Click(); });
    addButton(u"RzBitBtn10"_s, u"Пометить все"_s, 3, [this] { RzBitBtn10Click(); });
    addButton(u"RzBitBtn9"_s, u"Разметить все"_s, 4, [this] { RzBitBtn9Click(); });
    addButton(u"RzBitBtn2"_s, u"Добавить"_s, 6, [this] { RzBitBtn2Click(); });
    addButton(u"RzBitBtn3"_s, u"Изменить"_s, 7, [this] { RzBitBtn3Click(); });
    addButton(u"RzBitBtn4"_s, u"Удалить"_s, 8, [this] { RzBitBtn4Click(); });
    addButton(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 9, [this] { RzBitBtn11Click(); });
    addButton(u"RzBitBtn7"_s, u"Печать"_s, 10, [this] { RzBitBtn7Click(); });
    // Created at row 0 for its x and size, then moved to y 466, off the row grid.
    auto* leaveButton = addButton(u"RzBitBtn1"_s, u"Выход"_s, 0, [this] { RzBitBtn1Click(); });
    leaveButton->move(leaveButton->x(), 466);
    // Starts without a form editor. This has to follow the addButton calls, because setFormEditor
    // finds its two buttons by name and uses them unchecked.
    setFormEditor({});

    m_persons = new PersonListControls(this, m_frame, *Dbf_spis, {.heading = u"Сотрудники"_s},
                                       {.search = {180, 36, 200, 44},
                                        .filter = {388, 36, 170, 44},
                                        .kinds = PersonListControls::Layout::cornerKinds,
                                        .grid = {180, 88, 614, 196}});
    // The controls belong to m_persons; these public pointers are second names for them, and the
    // connections below rely on them being set.
    DBGridEh1 = m_persons->DBGridEh1;
    RzEdit1 = m_persons->RzEdit1;
    RzLabel2 = m_persons->RzLabel2;
    RzComboBox1 = m_persons->RzComboBox1;
    RzRadioGroup1 = m_persons->RzRadioGroup1;
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &PersonFormsWindow::RzBitBtn6Click);

    auto* yearCaption = new QLabel(u"Год:"_s, m_frame);
    yearCaption->setObjectName(u"RzLabel4"_s);
    yearCaption->setGeometry(566, 36, 70, 20);
    RzComboBox2 = new QComboBox(m_frame);
    RzComboBox2->setObjectName(u"RzComboBox2"_s);
    RzComboBox2->setGeometry(566, 56, 70, 24);
    connectHandler(RzComboBox2, &QComboBox::currentIndexChanged, this, &PersonFormsWindow::RzComboBox2Change);

    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, m_frame);
    DBGridEh2->setGeometry(180, 290, 614, 210);
    DBGridEh2->setColumns(m_description.formColumns);
    DBGridEh2->setDataset(formsTable);
    connectHandler(DBGridEh2, &DataGrid::rowActivated, this, &PersonFormsWindow::RzBitBtn3Click);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &PersonFormsWindow::RzBitBtn3Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    m_actions = std::make_unique<ListActions>(*DBGridEh2, *RzPanel2);

    // The report keeps pointers to the query members, so printForm only has to reopen them. Main
    // periods follow their form by num_doc, and preferential rows follow their main period by
    // num_doc2. The dataset behind frxDBDataset4 is chosen at each print.
    m_report.setDataset(u"frxDBDataset1"_s, &AdsQ);
    m_report.setDataset(u"frxDBDataset2"_s, &AdsQ2);
    m_report.setMasterLink(u"frxDBDataset2"_s, {u"num_doc"_s}, {u"num_doc"_s});
    m_report.setMasterLink(u"frxDBDataset4"_s, {u"num_doc2"_s}, {u"num_doc2"_s});
}

// Defined here and not in the header, where ListActions and MasterDetailLink are only declared:
// unique_ptr needs the complete types to delete them.
PersonFormsWindow::~PersonFormsWindow() = default;

// The handler is moved into the connection and runs through runGuarded, with this window as the
// context object, so the connection ends with the window.
Button* PersonFormsWindow::addButton(const QString& name, const QString& caption, int row,
                                     std::function<void()> handler)
{
    auto* button = new Button(name, caption, m_frame);
    button->setGeometry(8, kButtonTop + row * kButtonPitch, 164, 32);
    QObject::connect(button, &QPushButton::clicked, this,
                     [this, handler = std::move(handler)] { runGuarded(this, handler); });
    return button;
}

// Replaces the editor and brings both form buttons in line with it: an empty function disables
// them and explains why in the tooltip.
void PersonFormsWindow::setFormEditor(FormEditor editor)
{
    m_formEditor = std::move(editor);
    for (const QString& name : {u"RzBitBtn2"_s, u"RzBitBtn3"_s}) {
        auto* button = findChild<QPushButton*>(name);
        button->setEnabled(m_formEditor != nullptr);
        button->setToolTip(m_formEditor ? QString() : kInDevelopment);
    }
}

void PersonFormsWindow::formShow()
{
    // Each opening starts over on the base that the program INI names now.
    ProgramContext& context = programContext();
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    openBaseTable(*Dbf_spis, u"spisok.dbf"_s, u"fio"_s);
    // The tag num_period orders the forms by person and then year, the key order that
    // applyFormsRange builds its ranges on.
    openBaseTable(*formsTable, m_description.kind + u".dbf"_s, u"num_period"_s);
    {
        // Clearing and refilling the list would otherwise run RzComboBox2Change for each change of
        // index; the range is set once at the end instead.
        const QSignalBlocker quietYears(RzComboBox2);
        RzComboBox2->clear();
        RzComboBox2->addItem(allYears);
        RzComboBox2->addItems(reportingYears(programContext().databasePath(), m_description.yearGroup));
        RzComboBox2->setCurrentIndex(0);
    }
    // Made after both tables are open, since its callback reads the person from Dbf_spis and
    // ranges formsTable.
    m_formsOfPerson = std::make_unique<MasterDetailLink>(*Dbf_spis, [this](const Dataset&) { applyFormsRange(); });
    m_persons->start();
    applyFormsRange();
}

// Ranges the forms by a key prefix. Person 15 with "Все" gives {15}..{15}, the forms of every
// year; with 2012 it gives {15, 2012}..{15, 2012}. An empty year text counts as "Все".
void PersonFormsWindow::applyFormsRange()
{
    // Both ends at once mean an empty persons list, for instance when the filter lets nobody
    // through; number 0 then stands for no person.
    const bool onPerson = !(Dbf_spis->eof() && Dbf_spis->bof());
    const qint64 person = onPerson ? Dbf_spis->asInteger(u"num"_s) : 0;
    const QString year = RzComboBox2->currentText();
    if (year == allYears || year.isEmpty())
        formsTable->setRange({person}, {person});
    else
        formsTable->setRange({person, year.toLongLong()}, {person, year.toLongLong()});
}

void PersonFormsWindow::overWholeTable(const std::function<void()>& walk)
{
    // The qualifier is needed: inside the class the plain name means this method, which hides the
    // free function.
    vorn::overWholeTable(*DBGridEh2, *m_formsOfPerson, *formsTable, walk);
}

// Posts an unfinished edit before the forms close. The link goes before the tables do, so that
// closing them cannot call applyFormsRange on a closed dataset.
void PersonFormsWindow::RzBitBtn1Click()
{
    Dbf_anket->close();
    if (formsTable->isOpen() && formsTable->state() != Dataset::State::Browse)
        formsTable->post();
    m_formsOfPerson.reset();
    formsTable->close();
    Dbf_spis->close();
    leave();
}

void PersonFormsWindow::RzBitBtn5Click()
{
    openQuestionnaireEditor(this, 0);
}

// Mode 1 edits the person under the cursor, hence the check for an empty list; mode 0 above adds
// one and needs no current person.
void PersonFormsWindow::RzBitBtn6Click()
{
    if (!Dbf_spis->isEmpty())
        openQuestionnaireEditor(this, 1);
}

void PersonFormsWindow::RzBitBtn8Click()
{
    Udalit_anketu(*Dbf_spis, *RzPanel2);
}

// The walk leaves the range of the window, so the year filter has to be applied again here, form
// by form. With 2012 chosen, the 2012 forms of all persons are marked, not just those of the
// current one.
void PersonFormsWindow::RzBitBtn10Click()
{
    const QString year = RzComboBox2->currentText();
    overWholeTable([&] {
        m_actions->markAll([&](const Dataset& form) {
            return year == allYears || form.asString(u"period"_s) == year;
        });
    });
    warn(u"Все документы %1 помечены."_s.arg(m_description.formName));
}

// Unlike the marking, this takes no account of the year filter: marks on forms of other years go
// too.
void PersonFormsWindow::RzBitBtn9Click()
{
    overWholeTable([&] { m_actions->clearMarks(); });
    warn(u"Все документы %1 размечены."_s.arg(m_description.formName));
}

void PersonFormsWindow::RzBitBtn2Click()
{
    if (!m_formEditor) {
        warn(kInDevelopment);
        return;
    }
    if (Dbf_spis->isEmpty())
        return;
    // The number is drawn from the counter last, after both checks, so a refused click does not
    // ask for one.
    m_formEditor(*this, 0, nextNumber(m_description.counter));
}

// The check for an editor matters even with the button disabled, because a double click on a form
// and Enter in the search field come here as well.
void PersonFormsWindow::RzBitBtn3Click()
{
    if (!m_formEditor) {
        warn(kInDevelopment);
        return;
    }
    if (!formsTable->isEmpty())
        m_formEditor(*this, 1, formsTable->asInteger(u"num_doc"_s));
}

void PersonFormsWindow::RzBitBtn4Click()
{
    if (formsTable->isEmpty())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить индивидуальные сведения\rза %1 год?"_s.arg(
            formsTable->asString(u"period"_s))))
        return;
    // Follows the question, so that the busy state covers the deletion and not the wait for an
    // answer.
    const BusyScope busy(*RzPanel2);
    FormPeriodTables periods(*Dbf_s, *Dbf_l, m_description.kind);
    Udalit_formu(*formsTable, periods);
}

void PersonFormsWindow::RzBitBtn11Click()
{
    std::optional<int> deleted;
    overWholeTable([&] {
        // Declared inside the walk, so the period tables are let go before the range of the window
        // is put back and the closing message appears.
        std::optional<FormPeriodTables> periods;
        deleted = m_actions->deleteMarked(
            u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
            u"Вы действительно хотите удалить\rпомеченные индивидуальные сведения?"_s,
            [&](Dataset& form) {
                // Created at the first form to delete and shared by the rest. A declined question
                // or a run without marks does not open the period tables.
                if (!periods)
                    periods.emplace(*Dbf_s, *Dbf_l, m_description.kind);
                Udalit_formu(form, *periods);
            });
    });
    // No value means that deleteMarked did not go through, and then no count is reported.
    if (deleted)
        warn(u"Помеченные %1 удалены\rв количестве: %2."_s.arg(m_description.formName)
                 .arg(counted(*deleted, kFormsNoun)));
}

void PersonFormsWindow::RzBitBtn7Click()
{
    if (formsTable->isEmpty())
        return;
    printCurrentForm();
}

// Loads the current form into the queries by its num_doc, then hands the report to printReport,
// which runs the memo filling. The kind supplies the table names: "szv6" reads szv6, szv6s and,
// for preferential periods, szv6l.
void PersonFormsWindow::printForm(const QString& templateName, bool withPreferential,
                                  const std::function<void(Report&)>& fillMemos)
{
    const QString folder = programContext().databasePath();
    const qint64 form = formsTable->asInteger(u"num_doc"_s);
    AdsQ.setFolder(folder);
    // An inner join: a form whose person has no row in spisok or in anket yields no row at all.
    AdsQ.setSql(u"SELECT szv.*, spis.*, ank.* FROM %1 szv, spisok spis, anket ank "
                u"WHERE szv.num=spis.num and ank.num=spis.num and szv.num_doc=?"_s.arg(m_description.kind),
                {form});
    AdsQ.open();
    AdsQ2.setFolder(folder);
    AdsQ2.setSql(u"SELECT szvs.* FROM %1s szvs WHERE szvs.num_doc=? ORDER BY n_zap"_s.arg(m_description.kind), {form});
    AdsQ2.open();
    if (withPreferential) {
        AdsQ3.setFolder(folder);
        AdsQ3.setSql(u"SELECT szvl.* FROM %1l szvl WHERE szvl.num_doc=? ORDER BY n_zap"_s.arg(m_description.kind), {form});
        AdsQ3.open();
    }
    // m_report outlives a print, so null is set explicitly to drop the binding that an earlier
    // print with preferential periods left.
    m_report.setDataset(u"frxDBDataset4"_s, withPreferential ? &AdsQ3 : nullptr);

    const IniFile& programIni = programContext().programIni();
    const IniFile& databaseIni = programContext().databaseIni();
    printReport(m_report, templateName, this, [&](Report& report) {
        if (fillMemos)
            fillMemos(report);
        else
            addFormMemos(report, programIni, databaseIni);
    });
}

void PersonFormsWindow::RzComboBox2Change()
{
    if (RzComboBox2->currentIndex() < 0 && RzComboBox2->count() > 0) {
        RzComboBox2->setCurrentIndex(0); // "Все"; runs this handler again
        return;
    }
    // The tables are closed before formShow and after RzBitBtn1Click, and a range needs an open
    // one.
    if (formsTable->isOpen())
        applyFormsRange();
}

} // namespace vorn
