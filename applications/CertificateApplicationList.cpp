/*
 * Builds the list window of persons over one kind of certificate application and hands nearly all
 * its work to PersonApplications. What differs between kinds comes in through m_kind: names,
 * texts, the table, the print and the function that opens the editor. The constructor makes the
 * datasets and controls first, then passes references to them to PersonApplications; formShow
 * opens the tables through it, and the button handlers forward to it. Adding or changing an
 * application is the exception: the handler asks PersonApplications whether there is a row to work
 * on, then calls the kind's own editor.
 */
#include "applications/CertificateApplicationList.h"

#include "applications/PersonApplications.h"
#include "foundation/kit/Placing.h"
#include "persons/PersonListControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Placement.h"
#include "platform/ui/WindowHost.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Row n of the button column starts at 44 + 35 * n, so row 10 is at 394 and its 32 pixels end at
// 426, clear of the exit button at 466.
constexpr int kButtonTop = 44;
constexpr int kButtonPitch = 35;

// The application grid's columns; a title click orders by the tag of its column.
enum Column { MarkColumn = 0, NameColumn = 1, DateColumn = 2 };
// Indexed by Column, so the order here must follow the enum. The first entry only keeps the
// indexes in step: orderBy turns the mark column away before it reads the array.
const QString kTagOf[] = {QString(), u"FIO"_s, u"d_zapol"_s};

} // namespace

// The kind is moved into m_kind, so the body has to read m_kind: the parameter's strings may be
// empty by then. The dataset takes its object name from the kind because the editors look it up by
// that name.
CertificateApplicationList::CertificateApplicationList(QWidget* parent, CertificateApplicationKind kind)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
    , applications(new DbfDataset(this))
    , m_kind(std::move(kind))
{
    setObjectName(m_kind.windowName);
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);
    applications->setObjectName(m_kind.dataset);

    QFrame* frame = placeFrame(this);
    placeHeading(frame, m_kind.title, QRect(16, 8, 620, 26));

    const auto button = [this, frame](const QString& name, const QString& caption, int row, auto handler) {
        Button* b = placeButton(frame, name, caption, QRect(8, kButtonTop + row * kButtonPitch, 164, 32));
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    button(u"RzBitBtn5"_s, u"Добавить"_s, 0, &CertificateApplicationList::RzBitBtn5Click);
    button(u"RzBitBtn6"_s, u"Изменить"_s, 1, &CertificateApplicationList::RzBitBtn6Click);
    button(u"RzBitBtn8"_s, u"Удалить"_s, 2, &CertificateApplicationList::RzBitBtn8Click);
    button(u"RzBitBtn12"_s, u"Количество анкет"_s, 3, &CertificateApplicationList::RzBitBtn12Click);
    button(u"RzBitBtn10"_s, u"Пометить все"_s, 4, &CertificateApplicationList::RzBitBtn10Click);
    button(u"RzBitBtn9"_s, u"Разметить все"_s, 5, &CertificateApplicationList::RzBitBtn9Click);
    button(u"RzBitBtn2"_s, u"Добавить"_s, 6, &CertificateApplicationList::RzBitBtn2Click);
    button(u"RzBitBtn3"_s, u"Изменить"_s, 7, &CertificateApplicationList::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 8, &CertificateApplicationList::RzBitBtn4Click);
    button(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 9, &CertificateApplicationList::RzBitBtn11Click);
    button(u"RzBitBtn7"_s, u"Печать"_s, 10, &CertificateApplicationList::RzBitBtn7Click);
    // The row passed here is only a placeholder: move puts the button at the foot of the column,
    // off the regular pitch.
    button(u"RzBitBtn1"_s, u"Выход"_s, 0, &CertificateApplicationList::RzBitBtn1Click)->move(8, 466);

    m_persons = new PersonListControls(this, frame, *Dbf_spis, {.heading = u"Сотрудники"_s},
                                       {.search = {180, 36, 200, 44},
                                        .filter = {388, 36, 200, 44},
                                        .kinds = PersonListControls::Layout::cornerKinds,
                                        .grid = {180, 88, 614, 196}});
    // The person controls belong to PersonListControls; the window's public members are second
    // pointers to the same objects, not copies.
    DBGridEh1 = m_persons->DBGridEh1;
    RzEdit1 = m_persons->RzEdit1;
    RzLabel2 = m_persons->RzLabel2;
    RzComboBox1 = m_persons->RzComboBox1;
    RzRadioGroup1 = m_persons->RzRadioGroup1;
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &CertificateApplicationList::RzBitBtn6Click);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &CertificateApplicationList::RzBitBtn3Click);

    // The part before the bar is the heading shared by the three columns, the part after it the
    // column's own title.
    const QString top = m_kind.gridHeading + u'|';
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, frame);
    DBGridEh2->setGeometry(180, 290, 614, 210);
    DBGridEh2->setColumns({GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22),
                           GridColumn::computedColumn(u"fio"_s, top + u"Новые Фамилия, Имя, Отчество"_s, 420, personFio),
                           GridColumn(u"d_zapol"_s, top + u"Дата заявления"_s, 110)});
    DBGridEh2->setDataset(applications);
    connectHandler(DBGridEh2, &DataGrid::rowActivated, this, &CertificateApplicationList::RzBitBtn3Click);
    QObject::connect(DBGridEh2, &DataGrid::titleClicked, this,
                     [this](int column) { runGuarded(this, [&] { orderBy(column); }); });

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    // Comes last because it is given references to the controls, datasets, grid and busy panel,
    // which must all exist by now.
    m_applications = std::make_unique<PersonApplications>(
        *this, PersonApplicationsParts{*m_persons, *Dbf_spis, *Dbf_anket, *applications, *DBGridEh2, *RzPanel2},
        PersonApplicationsForm{.table = m_kind.table,
                               .formName = m_kind.formName,
                               .dateField = u"d_zapol"_s,
                               .printStatement = m_kind.printStatement,
                               .printTemplate = m_kind.printTemplate,
                               .rekvizMemos = m_kind.rekvizMemos});
}

// Defined here, where PersonApplications is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
CertificateApplicationList::~CertificateApplicationList() = default;

void CertificateApplicationList::formShow()
{
    // Only the horizontal position changes, and only under the main window when x is above zero; a
    // window already at or past the left edge stays where it is. The block is centred by the
    // kind's centredWidth, not by the real width.
    const WindowHost* host = windowHost();
    if (host != nullptr && parentIsMain() && x() > 0)
        move(centreBlock(host->centringArea(), {m_kind.centredWidth, workingWindowFrame.height()}).x(), y());

    // Each showing starts ordered by the application date, whatever order was chosen before.
    m_applications->open(kTagOf[DateColumn], DateColumn);
}

// A click on the mark column's title changes nothing, since that column has no tag to order by.
void CertificateApplicationList::orderBy(int column)
{
    if (column != NameColumn && column != DateColumn)
        return;
    m_applications->orderBy(kTagOf[column], column);
}

// The data is closed while the window is still there; leave comes last.
void CertificateApplicationList::RzBitBtn1Click()
{
    m_applications->close();
    leave();
}

void CertificateApplicationList::RzBitBtn5Click()
{
    m_applications->addPerson();
}

void CertificateApplicationList::RzBitBtn6Click()
{
    m_applications->editPerson();
}

void CertificateApplicationList::RzBitBtn8Click()
{
    m_applications->deletePerson();
}

void CertificateApplicationList::RzBitBtn12Click()
{
    m_applications->countPersons();
}

void CertificateApplicationList::RzBitBtn10Click()
{
    m_applications->markAll();
}

void CertificateApplicationList::RzBitBtn9Click()
{
    m_applications->clearMarks();
}

// Mode 0 asks the editor for a new application. It needs a person under the cursor, as the
// application will belong to that person.
void CertificateApplicationList::RzBitBtn2Click()
{
    if (m_applications->onPerson())
        m_kind.openEditor(this, 0);
}

// Mode 1 opens the current application. This also runs on Enter in the person search, where the
// person found may have no applications; onApplication stops it then.
void CertificateApplicationList::RzBitBtn3Click()
{
    if (m_applications->onApplication())
        m_kind.openEditor(this, 1);
}

void CertificateApplicationList::RzBitBtn4Click()
{
    m_applications->deleteApplication();
}

void CertificateApplicationList::RzBitBtn11Click()
{
    m_applications->deleteMarked();
}

void CertificateApplicationList::RzBitBtn7Click()
{
    m_applications->print();
}

} // namespace vorn
