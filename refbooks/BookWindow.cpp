/*
 * Runs the window of one reference book from its description: the constructor builds the list, the
 * buttons and the hidden edit panel, and formShow() opens the table. Adding or changing a row
 * fills the panel and locks the list; saving goes through check(), write() and browse() in that
 * order, so a refused save leaves the row as it was. m_adding, set when the panel opens, decides
 * whether write() appends or edits, and an edit relies on the cursor still being on the row that
 * filled the panel. The conditions in m_rowTests decide which rows are shown.
 */
#include "refbooks/BookWindow.h"

#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/BookKeys.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

BookWindow::BookWindow(QWidget* parent, const BookDescription& book)
    : WorkingWindow(parent)
    , Dbf(new DbfDataset(this))
    , DBGridEh1(new DataGrid(u"DBGridEh1"_s, this))
    , m_book(book)
{
    setObjectName(m_book.objectName);
    setWindowTitle(m_book.title);
    Dbf->setObjectName(u"Dbf"_s);

    auto* frame = new QFrame(this);
    frame->setObjectName(u"RzPanel1"_s);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(0, 0, clientSize.width(), clientSize.height());
    auto* columns = new QHBoxLayout(frame);
    m_buttonColumn = new QVBoxLayout;
    m_listColumn = new QVBoxLayout;
    columns->addLayout(m_buttonColumn);
    columns->addLayout(m_listColumn, 1);

    m_title = new QLabel(m_book.title, frame);
    m_title->setObjectName(u"RzLabel1"_s);
    m_title->setFont(bold(font()));
    m_title->setAlignment(Qt::AlignCenter);
    auto* shadow = new QGraphicsDropShadowEffect(m_title);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::gray);
    m_title->setGraphicsEffect(shadow);
    m_listColumn->addWidget(m_title);

    if (!m_book.groups.field.isEmpty()) {
        m_groups = new QComboBox(frame);
        m_groups->setObjectName(u"RzComboBox1"_s);
        m_groups->addItems(m_book.groups.items);
        m_groups->setCurrentIndex(m_book.groups.initial);
        m_listColumn->addWidget(m_groups);
        const QString field = m_book.groups.field;
        // Items count from 0 and stored groups from 1, so the second item shows the rows holding
        // 2. The list is read at each test, so another choice needs only refilter(), not a new
        // test.
        m_rowTests.append([this, field](const Dataset& row) { return row.asInteger(field) == groupIndex() + 1; });
        // Connected after the initial item is set, so that setting it does not run the handler.
        connectHandler(m_groups, &QComboBox::currentIndexChanged, this, &BookWindow::RzComboBox1Change);
    }

    if (!m_book.search.caption.isEmpty()) {
        auto* row = new QHBoxLayout;
        auto* edit = new LineEdit(u"RzEdit1"_s, frame);
        if (m_book.search.maxLength > 0)
            edit->setMaxLength(m_book.search.maxLength);
        edit->setUpperCase(m_book.search.upperCase);
        auto* caption = new QLabel(m_book.search.caption, frame);
        caption->setBuddy(edit);
        row->addWidget(caption);
        row->addWidget(edit, 1);
        m_listColumn->addLayout(row);
        m_search = edit;
        connectHandler(edit, &QLineEdit::textChanged, this, [this] { search(m_search->text()); });
        connectHandler(edit, &QLineEdit::returnPressed, this, &BookWindow::DBGridEh1DblClick);
    }

    // The edit panel lies over the grid.
    auto* listArea = new QGridLayout;
    listArea->addWidget(DBGridEh1, 0, 0);
    m_listColumn->addLayout(listArea, 1);
    DBGridEh1->setColumns(m_book.columns);
    if (m_book.rowColour)
        DBGridEh1->setRowColour(m_book.rowColour);
    DBGridEh1->setDataset(Dbf);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &BookWindow::DBGridEh1DblClick);

    if (!m_book.pickButton.isEmpty())
        m_pick = button(frame, m_book.pickButton, u"Выбрать"_s, &BookWindow::RzBitBtn7Click);
    Button* exit = button(frame, u"RzBitBtn1"_s, u"Выход"_s, &BookWindow::RzBitBtn1Click);
    // A book without inputs is complete here, and m_panel stays null. The handlers that reach the
    // panel therefore test readOnly() or m_panelOpen first.
    if (readOnly()) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        if (m_pick != nullptr)
            row->addWidget(m_pick);
        row->addWidget(exit);
        m_listColumn->addLayout(row);
        return;
    }
    if (m_pick != nullptr)
        m_buttonColumn->addWidget(m_pick);
    // "Выход" comes first so that mid(1) below yields just the three editing buttons, which go
    // above the stretch while "Выход" goes under it. "Выбрать" is left out and stays as it is
    // while the panel is open.
    m_locked = {exit, button(frame, u"RzBitBtn2"_s, u"Добавить"_s, &BookWindow::RzBitBtn2Click),
                button(frame, u"RzBitBtn3"_s, u"Изменить"_s, &BookWindow::RzBitBtn3Click),
                button(frame, u"RzBitBtn4"_s, u"Удалить"_s, &BookWindow::RzBitBtn4Click)};
    for (QWidget* b : m_locked.mid(1))
        m_buttonColumn->addWidget(b);
    m_buttonColumn->addStretch();
    m_buttonColumn->addWidget(exit);
    m_locked.append(DBGridEh1);
    if (m_search != nullptr)
        m_locked.append(m_search);

    m_panel = new BookPanel({u"RzPanel2"_s, u"RzLabel2"_s, u"RzBitBtn5"_s, u"RzBitBtn6"_s}, m_book.heading,
                            m_book.inputs, frame);
    connectHandler(m_panel->saveButton(), &QPushButton::clicked, this, &BookWindow::RzBitBtn5Click);
    connectHandler(m_panel->cancelButton(), &QPushButton::clicked, this, &BookWindow::RzBitBtn6Click);
    if (!m_book.unique.field.isEmpty()) {
        // The unique test reads its value from the panel, so the field must be among the inputs; a
        // description that breaks this fails here, when the window is made, and not at the first
        // save.
        m_uniqueInput = m_panel->input(m_book.unique.field);
        if (m_uniqueInput == nullptr)
            throw std::logic_error("no input of the unique field " + m_book.unique.field.toStdString());
    }
    // Shares the grid's cell; centred, it keeps its own size instead of filling the cell.
    listArea->addWidget(m_panel, 0, 0, Qt::AlignCenter);
    m_panel->hide();
}

Button* BookWindow::button(QWidget* parent, const QString& name, const QString& caption, void (BookWindow::*handler)())
{
    auto* b = new Button(name, caption, parent);
    connectHandler(b, &QPushButton::clicked, this, handler);
    return b;
}

// Needs a book with inputs, whose button column ends in the stretch and "Выход". With "Выбрать"
// and the three editing buttons the column has 6 items, so the new button goes in at index 4,
// right after "Удалить".
Button* BookWindow::addButton(const QString& name, const QString& caption, std::function<void()> handler)
{
    auto* b = new Button(name, caption, m_title->parentWidget());
    connectHandler(b, &QPushButton::clicked, this, std::move(handler));
    // Below the buttons before it, above the stretch and "Выход".
    m_buttonColumn->insertWidget(m_buttonColumn->count() - 2, b);
    m_locked.append(b);
    return b;
}

// Only records the test; it takes effect at the next refilter(), which formShow() runs, so a
// constructor may call this before the table is open.
void BookWindow::keepRowsWhere(Dataset::RowFilter test)
{
    m_rowTests.append(std::move(test));
}

bool BookWindow::passes(const Dataset& row) const
{
    return std::all_of(m_rowTests.begin(), m_rowTests.end(), [&row](const Dataset::RowFilter& test) { return test(row); });
}

void BookWindow::refilter()
{
    // The filter asks passes() for each row it tests, so it sees the tests and the group as they
    // are then. Setting it again is how the list learns that something they depend on has changed.
    Dbf->setFilter([this](const Dataset& row) { return passes(row); });
    Dbf->setFiltered(!m_rowTests.isEmpty());
}

int BookWindow::groupIndex() const
{
    return m_groups != nullptr ? m_groups->currentIndex() : -1;
}

QWidget* BookWindow::input(const QString& field) const
{
    return m_panel != nullptr ? m_panel->input(field) : nullptr;
}

void BookWindow::formShow()
{
    if (m_pick != nullptr)
        m_pick->setEnabled(!parentIsMain());
    // Set before the table opens, so that the list comes up already filtered.
    refilter();
    openBaseTable(*Dbf, m_book.table, m_book.orderTag);
    // The limits come from the table's field widths, so the table has to be open.
    if (m_panel != nullptr)
        m_panel->limitTo(*Dbf);
    focusList();
}

bool BookWindow::hasRow() const
{
    // Only eof and bof together mean that there is no row; either one alone does not.
    return Dbf->isOpen() && !(Dbf->eof() && Dbf->bof());
}

void BookWindow::focusList()
{
    if (m_search != nullptr && m_book.search.takesFocus)
        m_search->setFocus();
    else
        DBGridEh1->setFocus();
}

void BookWindow::lockGroup(int index)
{
    // Needs a book with groups. With the table open, a changed index runs RzComboBox1Change();
    // before that it only sets the choice that formShow() will filter by.
    m_groups->setCurrentIndex(index);
    m_groups->setEnabled(false);
}

void BookWindow::RzComboBox1Change()
{
    // Until the table is open there is nothing to show again, and formShow() applies the filter
    // itself.
    if (!Dbf->isOpen())
        return;
    refilter();
    groupChanged();
}

void BookWindow::RzBitBtn1Click()
{
    leave();
}

void BookWindow::RzBitBtn2Click()
{
    if (readOnly())
        return;
    // The order matters: preparePanel() settles what the inputs may take before they are emptied,
    // and presetNew() comes after empty(), which would wipe its values. m_adding is set only in
    // openPanel(), so until then adding() still tells of the previous panel; preparePanel() gets
    // the mode as an argument.
    preparePanel(true);
    m_panel->empty();
    presetNew();
    openPanel(true);
}

void BookWindow::RzBitBtn3Click()
{
    if (readOnly() || !hasRow())
        return;
    preparePanel(false);
    // Copies the row without putting it into editing; that happens in write(), so "Отмена" has
    // nothing to undo in the table.
    m_panel->load(*Dbf);
    openPanel(false);
}

QWidget* BookWindow::focusedInput(bool) const
{
    return m_panel->firstInput();
}

void BookWindow::openPanel(bool adding)
{
    m_adding = adding;
    m_panelOpen = true;
    setLocked(true);
    m_panel->show();
    m_panel->raise();
    focusedInput(adding)->setFocus();
}

void BookWindow::setLocked(bool locked)
{
    for (QWidget* control : std::as_const(m_locked))
        control->setEnabled(!locked);
    // Another group chosen while a row is being changed would put the cursor on another row,
    // which the save would then overwrite. A picking window may have locked the list itself.
    if (m_groups == nullptr)
        return;
    if (locked) {
        // Remembers whether the list was free, so that unlocking does not release one that
        // lockGroup() holds. Calls must alternate: a second lock in a row would record the list as
        // not free, and it would stay disabled.
        m_groupsFree = m_groups->isEnabled();
        m_groups->setEnabled(false);
    } else {
        m_groups->setEnabled(m_groupsFree);
    }
}

void BookWindow::lockWithPanel(QWidget* control)
{
    m_locked.append(control);
}

void BookWindow::browse()
{
    m_panelOpen = false;
    m_panel->hide();
    setLocked(false);
    browsing();
}

void BookWindow::RzBitBtn4Click()
{
    // The question comes last in the condition, so it is asked only when there is a row to delete.
    if (!readOnly() && hasRow() && confirm(m_book.deleteQuestion))
        removeRow();
}

void BookWindow::removeRow()
{
    Dbf->remove();
}

void BookWindow::RzBitBtn5Click()
{
    if (!m_panelOpen || !check())
        return;
    // If writing throws, browse() is not reached and the panel stays open with what was typed.
    write();
    browse();
    focusList();
}

void BookWindow::RzBitBtn6Click()
{
    if (!m_panelOpen)
        return;
    browse();
    DBGridEh1->setFocus();
}

bool BookWindow::check()
{
    if (const auto refusal = m_panel->refusal())
        return refuse(refusal->message, refusal->input);
    if (m_uniqueInput != nullptr) {
        // findKey() moves the cursor, and write() edits the row under it, so the place is restored
        // before anything else happens, refusal included. In an empty list there is no row to
        // return to.
        const Dataset::Bookmark here = Dbf->bookmark();
        const bool onRow = hasRow();
        const bool present = Dbf->findKey({componentText(m_uniqueInput)});
        if (onRow)
            Dbf->gotoBookmark(here);
        if (present)
            return refuse(m_book.unique.message, m_uniqueInput);
    }
    return checkRow();
}

// Returns false in every case, so that a check can warn, set the focus and fail in one return
// statement.
bool BookWindow::refuse(const QString& message, QWidget* input)
{
    warn(message);
    input->setFocus();
    return false;
}

void BookWindow::write()
{
    RowWrites writes;
    if (m_adding) {
        // Without a row key the 0 is a mere filler: the same condition below keeps it from being
        // stored.
        const qint64 key = m_book.rowKey.isEmpty() ? 0
                                                   : newBookKey(programContext().databasePath(), m_book.table, m_book.rowKey);
        writes.append(*Dbf);
        if (!m_book.rowKey.isEmpty())
            Dbf->setValue(m_book.rowKey, key);
        // Later steps overwrite earlier ones: an input bound to one of these fields replaces the
        // value set here, the group follows the inputs, and completeRow() has the last word before
        // the commit.
        for (const auto& [field, value] : m_book.newRowValues)
            Dbf->setValue(field, value);
    } else {
        writes.edit(*Dbf);
    }
    m_panel->store(*Dbf);
    // Applies to changed rows as well as new ones. The group list is locked while the panel is
    // open, so the group is still the one chosen when it opened; the third item is stored as 3.
    if (m_groups != nullptr)
        Dbf->setValue(m_book.groups.field, groupIndex() + 1);
    completeRow(*Dbf, m_adding);
    writes.commit();
}

void BookWindow::RzBitBtn7Click()
{
    if (m_pick != nullptr)
        pick();
}

void BookWindow::pick()
{
    pickRow(*this, *Dbf, m_book.picks);
}

void BookWindow::DBGridEh1DblClick()
{
    if (readOnly())
        return;
    // Enter in the search field arrives here too, and acts on the row that search() last moved to.
    if (m_pick != nullptr && m_pick->isEnabled())
        RzBitBtn7Click();
    else
        RzBitBtn3Click();
}

void BookWindow::search(const QString& text)
{
    // With names beginning with Б, Г and Д, a typed "В" puts the list on the first Г.
    if (text.isEmpty())
        Dbf->first();
    else
        Dbf->findNearest({text});
}

} // namespace vorn
