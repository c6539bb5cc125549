/*
 * Keeps a list window over the register table Dbf_dsv3 and its person table Dbf_dsv3zl, where
 * num_doc ties a register to its persons. formShow opens the registers; the person table is opened
 * for one deletion or copy at a time, and its filter follows the register under the cursor. Adding
 * and changing go to a separate editor window, told by EditMode which of the two is wanted.
 * Copying starts in RzBitBtn8Click, which locks the list and shows RzPanel3, and ends in
 * RzBitBtn9Click, which checks the details and calls copyRegister, or in RzBitBtn10Click, which
 * drops it.
 */
#include "applications/Dsv3.h"

#include "applications/Dsv3Register.h"
#include "applications/Dsv3zl.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/EditorWindow.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"
#include "foundation/tables/ChildRows.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Counts.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kPersonsFile = u"dsv3zl.dbf"_s;
// The grid's columns after the mark, each ordering the registers by the tag of its field.
const QString kTagOf[] = {QString(), u"d_reestr"_s, u"sum1"_s, u"sum2"_s, u"nom_pl"_s, u"d_pl"_s};
// Column 0 is the mark and has no tag, so the sortable columns start here; it is also the order
// the list opens in.
constexpr int kDateColumn = 1;

// One result row per person, with the register's own fields repeated on each. dsv.* already brings
// in sum1 and sum2, so the person's sums need the names sum1zl and sum2zl to stay apart from the
// totals. A register without persons yields no rows.
const QString kPrintStatement =
    u"SELECT dsv.*, zl.family, zl.name, zl.father, zl.snils, zl.sum1 as sum1zl, zl.sum2 as sum2zl "
    u"FROM dsv3 dsv, dsv3zl zl WHERE dsv.num_doc=zl.num_doc and dsv.num_doc=? "
    u"ORDER BY zl.family, zl.name, zl.father"_s;

// Writes out an edit or insert still under way, so that closing or deleting does not meet a
// half-entered row. A closed dataset is left alone.
void postPending(Dataset& rows)
{
    if (rows.isOpen() && rows.state() != Dataset::State::Browse)
        rows.post();
}

// A person row held in memory between the reading and the writing half of copyRegister. num_doc is
// left out because the copy gets a new one; the sums are doubles because they are also added up.
struct CopiedPerson {
    QVariant family, name, father, snils;
    double sum1 = 0;
    double sum2 = 0;
};

} // namespace

TfDsv3::TfDsv3(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_dsv3(new DbfDataset(this))
    , Dbf_dsv3zl(new DbfDataset(this))
{
    setObjectName(u"fDsv3"_s);
    Dbf_dsv3->setObjectName(u"Dbf_dsv3"_s);
    Dbf_dsv3zl->setObjectName(u"Dbf_dsv3zl"_s);
    // The number is read from Dbf_dsv3 at each call, not captured here, so the rows that pass
    // change as soon as the register cursor moves. Whoever walks the filtered rows must keep that
    // cursor still.
    Dbf_dsv3zl->setFilter(
        [this](const Dataset& row) { return row.asInteger(u"num_doc"_s) == Dbf_dsv3->asInteger(u"num_doc"_s); });

    QFrame* frame = placeFrame(this);
    placeHeading(frame, u"Реестр застрахованных лиц"_s, QRect(16, 8, 600, 26));
    // Buttons made here also join m_listControls and are therefore disabled while the copy panel
    // is open. The panel's own two buttons are made separately and stay usable.
    const auto button = [this, frame](const QString& name, const QString& caption, int top, auto handler) {
        Button* b = placeButton(frame, name, caption, QRect(8, top, 164, 32));
        connectHandler(b, &QPushButton::clicked, this, handler);
        m_listControls << b;
    };
    button(u"RzBitBtn2"_s, u"Добавить"_s, 44, &TfDsv3::RzBitBtn2Click);
    button(u"RzBitBtn3"_s, u"Изменить"_s, 80, &TfDsv3::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 116, &TfDsv3::RzBitBtn4Click);
    button(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 152, &TfDsv3::RzBitBtn11Click);
    button(u"RzBitBtn7"_s, u"Печать"_s, 188, &TfDsv3::RzBitBtn7Click);
    button(u"RzBitBtn5"_s, u"Пометить все"_s, 224, &TfDsv3::RzBitBtn5Click);
    button(u"RzBitBtn6"_s, u"Разметить все"_s, 260, &TfDsv3::RzBitBtn6Click);
    button(u"RzBitBtn8"_s, u"Копирование реестра"_s, 296, &TfDsv3::RzBitBtn8Click);
    button(u"RzBitBtn1"_s, u"Выход"_s, 466, &TfDsv3::RzBitBtn1Click);

    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, frame);
    DBGridEh1->setGeometry(180, 44, 612, 456);
    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           {u"d_reestr"_s, u"Дата реестра"_s, 110},
                           GridColumn::numberColumn(u"sum1"_s, u"Сумма взносов"_s, 110, 2),
                           GridColumn::numberColumn(u"sum2"_s, u"Сумма взносов работодателя"_s, 130, 2),
                           {u"nom_pl"_s, u"Платежное поручение|Номер"_s, 120},
                           {u"d_pl"_s, u"Платежное поручение|Дата"_s, 90}});
    DBGridEh1->setDataset(Dbf_dsv3);
    m_listControls << DBGridEh1;
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfDsv3::RzBitBtn3Click);
    QObject::connect(DBGridEh1, &DataGrid::titleClicked, this,
                     [this](int column) { runGuarded(this, [&] { orderBy(column); }); });

    RzPanel3 = new QFrame(frame);
    RzPanel3->setObjectName(u"RzPanel3"_s);
    RzPanel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    RzPanel3->setAutoFillBackground(true);
    RzPanel3->hide();
    auto* panelLayout = new QVBoxLayout(RzPanel3);
    panelLayout->addWidget(layoutTitle(RzPanel3, u"Введите реквизиты для копии реестра"_s));
    auto* copyForm = new QFormLayout;
    panelLayout->addLayout(copyForm);
    m_copy = std::make_unique<RegisterDetails>(RzPanel3);
    for (const auto& [caption, field] : m_copy->fields())
        copyForm->addRow(caption, field);
    auto* save = new Button(u"RzBitBtn9"_s, u"Сохранить"_s, RzPanel3);
    auto* cancel = new Button(u"RzBitBtn10"_s, u"Отменить"_s, RzPanel3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    panelLayout->addLayout(buttons);
    // The height comes from the layout's size hint, so this has to follow the adding of the fields
    // and buttons.
    RzPanel3->setGeometry(QRect(QPoint(270, 150), QSize(440, RzPanel3->sizeHint().height())));
    connectHandler(save, &QPushButton::clicked, this, &TfDsv3::RzBitBtn9Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfDsv3::RzBitBtn10Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    m_actions = std::make_unique<ListActions>(*DBGridEh1, *RzPanel2);
    frxReport1.setDataset(u"frxDBDataset1"_s, &AdsQ);
}

// Defined here, where RegisterDetails and ListActions are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
TfDsv3::~TfDsv3() = default;

void TfDsv3::formShow()
{
    // Each opening starts over on the base that the program INI names now.
    ProgramContext& context = programContext();
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    // The index and the title marker below take the same constant, which keeps the shown sort sign
    // true to the real order.
    openBaseTable(*Dbf_dsv3, u"dsv3.dbf"_s, kTagOf[kDateColumn]);
    DBGridEh1->setSortMarker(kDateColumn);
}

void TfDsv3::orderBy(int column)
{
    // Titles without a tag are ignored: kTagOf has 6 entries, so columns 1 to 5 pass, while 0, the
    // mark, and anything from 6 up return before the array is read.
    if (column < kDateColumn || column >= int(std::size(kTagOf)))
        return;
    Dbf_dsv3->setIndexName(kTagOf[column]);
    DBGridEh1->setSortMarker(column);
}

void TfDsv3::setBrowsing(bool on)
{
    for (QWidget* control : std::as_const(m_listControls))
        control->setEnabled(on);
}

void TfDsv3::openEditor(int editMode)
{
    EditMode = editMode;
    // The qualifier is needed: inside the class the plain name openEditor means this method, which
    // hides the free function template.
    vorn::openEditor<TfDsv3zl>(this, editMode);
}

void TfDsv3::RzBitBtn1Click()
{
    postPending(*Dbf_dsv3);
    Dbf_dsv3->close();
    Dbf_dsv3zl->close();
    leave();
}

void TfDsv3::RzBitBtn2Click()
{
    openEditor(0);
}

void TfDsv3::RzBitBtn3Click()
{
    // A row activation on the grid arrives here as well as the button, and there must be a current
    // register for the editor to load.
    if (!Dbf_dsv3->isEmpty())
        openEditor(1);
}

// Works on the register under the cursor and expects Dbf_dsv3zl to be open already; both callers
// hold an OpenChildTables around it.
void TfDsv3::deleteRegister()
{
    postPending(*Dbf_dsv3);
    deleteWithChildRows(*Dbf_dsv3, {Dbf_dsv3zl});
}

void TfDsv3::RzBitBtn4Click()
{
    if (Dbf_dsv3->isEmpty() || !confirm(u"Вы действительно хотите\rудалить данный реестр?"_s))
        return;
    const BusyScope busy(*RzPanel2);
    const OpenChildTables persons(programContext().databasePath(), {{Dbf_dsv3zl, kPersonsFile}});
    deleteRegister();
}

void TfDsv3::RzBitBtn11Click()
{
    // Declared outside the block so that the count outlives the child tables' scope, which ends
    // before the message is shown. With no value nothing is reported, whereas a count of 0 still
    // is.
    std::optional<int> deleted;
    {
        const OpenChildTables persons(programContext().databasePath(), {{Dbf_dsv3zl, kPersonsFile}});
        deleted = m_actions->deleteMarked(u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                                          u"Вы действительно хотите удалить\rпомеченные реестры ДСВ-3?"_s,
                                          [this](Dataset&) { deleteRegister(); });
    }
    if (deleted)
        warn(u"Помеченные ДСВ-3 удалены\rв количестве: %1."_s.arg(counted(*deleted, kFormsNoun)));
}

void TfDsv3::RzBitBtn7Click()
{
    if (Dbf_dsv3->isEmpty())
        return;
    AdsQ.setFolder(programContext().databasePath());
    // The current register's num_doc fills the single placeholder. frxReport1 was bound to AdsQ in
    // the constructor, so refilling the query before printReport is enough to change what is
    // printed.
    AdsQ.setSql(kPrintStatement, {Dbf_dsv3->asInteger(u"num_doc"_s)});
    AdsQ.open();
    printReport(frxReport1, u"dsv-3.fr3"_s, this, [](Report& report) {
        addRekvizMemos(report, programContext().databaseIni(),
                       {{u"memo5"_s, u"Reg_num"_s, u"000-000-000000"_s},
                        {u"memo7"_s, u"INN"_s},
                        {u"memo9"_s, u"KPP"_s},
                        {u"memo11"_s, u"NameK"_s},
                        {u"memo36"_s, u"Ruk2_dol"_s},
                        {u"memo37"_s, u"Ruk2_fio"_s},
                        {u"memo40"_s, u"Ruk1_dol"_s},
                        {u"memo43"_s, u"Ruk1_fio"_s},
                        {u"memo45"_s, u"Ruk1_2_dol"_s},
                        {u"memo46"_s, u"Ruk1_2_fio"_s}});
    });
}

void TfDsv3::RzBitBtn5Click()
{
    m_actions->markAll();
}

void TfDsv3::RzBitBtn6Click()
{
    m_actions->clearMarks();
}

void TfDsv3::RzBitBtn8Click()
{
    // Tested before the list is locked, so an empty list gives its message and leaves the window
    // as it was.
    if (!hasRegisterToCopy())
        return;
    setBrowsing(false);
    m_copy->clear();
    RzPanel3->show();
    RzPanel3->raise();
}

void TfDsv3::RzBitBtn10Click()
{
    RzPanel3->hide();
    setBrowsing(true);
}

void TfDsv3::RzBitBtn9Click()
{
    // A refusal returns before anything is written: the panel stays open with its entries, the
    // list stays locked, and the focus goes to the field to correct.
    if (const auto refusal = m_copy->missing()) {
        warn(refusal->message);
        refusal->control->setFocus();
        return;
    }
    bool copied = false;
    {
        // A copy that fails leaves the panel open to be tried again or cancelled.
        RzPanel3->setEnabled(false);
        // The guard re-enables the panel even when copyRegister throws; the hiding and unlocking
        // further down are skipped in that case. Being declared before busy, it runs after busy
        // has ended.
        const auto enable = qScopeGuard([this] { RzPanel3->setEnabled(true); });
        const BusyScope busy(*RzPanel2);
        copied = copyRegister();
    }
    RzPanel3->hide();
    // When copied is false, hasRegisterToCopy has already told the user why, so no second message
    // follows.
    if (copied)
        warn(u"Копия реестра сохранена."_s);
    setBrowsing(true);
}

bool TfDsv3::hasRegisterToCopy() const
{
    if (!Dbf_dsv3->isEmpty())
        return true;
    warn(u"Нет реестра для копирования."_s);
    return false;
}

// Copies in two passes, first reading the source persons into memory, then appending them under
// the new number, and adds the register row last. The totals are summed from the persons instead
// of being taken from the source register: persons with sum1 of 100 and 50 give the copy a sum1 of
// 150.
bool TfDsv3::copyRegister()
{
    if (!hasRegisterToCopy())
        return false;
    const qint64 number = nextNumber(u"num_dsv3"_s);
    QList<CopiedPerson> persons;
    double sum1 = 0;
    double sum2 = 0;
    openBaseTable(*Dbf_dsv3zl, kPersonsFile, u"fio"_s);
    // Runs on each way out from here, exceptions included, so the person table is left unfiltered
    // and closed for its next user.
    const auto close = qScopeGuard([this] {
        Dbf_dsv3zl->setFiltered(false);
        Dbf_dsv3zl->close();
    });
    Dbf_dsv3zl->setFiltered(true);
    // Gathers everything before the first append, since an append moves the cursor this walk
    // depends on.
    for (Dbf_dsv3zl->first(); !Dbf_dsv3zl->eof(); Dbf_dsv3zl->next()) {
        const Dataset& row = *Dbf_dsv3zl;
        persons << CopiedPerson{row.value(u"family"_s), row.value(u"name"_s), row.value(u"father"_s),
                                row.value(u"snils"_s), row.asFloat(u"sum1"_s), row.asFloat(u"sum2"_s)};
        sum1 += persons.constLast().sum1;
        sum2 += persons.constLast().sum2;
    }
    // The new rows carry another num_doc than the register still under the cursor, so the filter
    // would reject them.
    Dbf_dsv3zl->setFiltered(false);
    PaintThrottle painting;
    for (const CopiedPerson& person : std::as_const(persons)) {
        Dbf_dsv3zl->append();
        Dbf_dsv3zl->setValue(u"num_doc"_s, number);
        Dbf_dsv3zl->setValue(u"family"_s, person.family);
        Dbf_dsv3zl->setValue(u"name"_s, person.name);
        Dbf_dsv3zl->setValue(u"father"_s, person.father);
        Dbf_dsv3zl->setValue(u"snils"_s, person.snils);
        Dbf_dsv3zl->setValue(u"sum1"_s, person.sum1);
        Dbf_dsv3zl->setValue(u"sum2"_s, person.sum2);
        Dbf_dsv3zl->post();
        painting.paintIfDue();
    }
    // Has to come after the walk over the persons: appending moves the register cursor, and the
    // filter compares with the num_doc found there.
    Dbf_dsv3->append();
    m_copy->store(*Dbf_dsv3);
    Dbf_dsv3->setValue(u"num_doc"_s, number);
    Dbf_dsv3->setValue(u"sum1"_s, sum1);
    Dbf_dsv3->setValue(u"sum2"_s, sum2);
    // The copy starts unmarked whatever the source's mark was, so it does not slip into an action
    // on marked registers.
    Dbf_dsv3->setValue(u"check"_s, false);
    Dbf_dsv3->post();
    return true;
}

} // namespace vorn
