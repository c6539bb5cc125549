#include "refbooks/BookWindow.h"

#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/BookKeys.h"
#include "shell/boxes/Boxes.h"
#include "shell/context/ProgramContext.h"
#include "shell/kit/BaseTables.h"

#include <QFormLayout>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kBadDate = u"Дата указана неверно."_s;

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// Left empty: blanks only, a date edit showing its blank mask, a list with nothing chosen.
bool isEmptyInput(const QWidget* input)
{
    if (const auto* date = qobject_cast<const DateEdit*>(input))
        return date->isEmpty();
    if (const auto* list = qobject_cast<const CodeComboBox*>(input))
        return list->currentIndex() < 0;
    if (const auto* text = qobject_cast<const QLineEdit*>(input))
        return text->text().trimmed().isEmpty();
    return false;
}

// A date edit typed into but not holding a real date, which would be stored empty.
bool isBadDate(const QWidget* input)
{
    const auto* date = qobject_cast<const DateEdit*>(input);
    return date != nullptr && !date->isEmpty() && !date->date().isValid();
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
    auto* buttons = new QVBoxLayout;
    auto* list = new QVBoxLayout;
    columns->addLayout(buttons);
    columns->addLayout(list, 1);

    auto* title = new QLabel(m_book.title, frame);
    title->setObjectName(u"RzLabel1"_s);
    title->setFont(bold(font()));
    title->setAlignment(Qt::AlignCenter);
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::gray);
    title->setGraphicsEffect(shadow);
    list->addWidget(title);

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
        list->addLayout(row);
        m_search = edit;
        connectHandler(edit, &QLineEdit::textChanged, this, [this] { search(m_search->text()); });
        connectHandler(edit, &QLineEdit::returnPressed, this, &BookWindow::DBGridEh1DblClick);
    }

    // The edit panel lies over the grid.
    auto* listArea = new QGridLayout;
    listArea->addWidget(DBGridEh1, 0, 0);
    list->addLayout(listArea, 1);
    DBGridEh1->setColumns(m_book.columns);
    if (m_book.rowColour)
        DBGridEh1->setRowColour(m_book.rowColour);
    DBGridEh1->setDataset(Dbf);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &BookWindow::DBGridEh1DblClick);

    m_pick = button(frame, u"RzBitBtn7"_s, u"Выбрать"_s, &BookWindow::RzBitBtn7Click);
    Button* exit = button(frame, u"RzBitBtn1"_s, u"Выход"_s, &BookWindow::RzBitBtn1Click);
    if (readOnly()) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_pick);
        row->addWidget(exit);
        list->addLayout(row);
        return;
    }
    buttons->addWidget(m_pick);
    m_browseButtons = {exit, button(frame, u"RzBitBtn2"_s, u"Добавить"_s, &BookWindow::RzBitBtn2Click),
                       button(frame, u"RzBitBtn3"_s, u"Изменить"_s, &BookWindow::RzBitBtn3Click),
                       button(frame, u"RzBitBtn4"_s, u"Удалить"_s, &BookWindow::RzBitBtn4Click)};
    for (Button* b : m_browseButtons.mid(1))
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);

    m_panel = buildPanel();
    listArea->addWidget(m_panel, 0, 0, Qt::AlignCenter);
    m_panel->hide();
}

QWidget* BookWindow::buildPanel()
{
    auto* panel = new QFrame(DBGridEh1->parentWidget());
    panel->setObjectName(u"RzPanel2"_s);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setMinimumWidth(520);
    auto* layout = new QVBoxLayout(panel);
    auto* heading = new QLabel(m_book.heading, panel);
    heading->setObjectName(u"RzLabel2"_s);
    heading->setFont(bold(font()));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const BookInput& input : m_book.inputs) {
        QWidget* control = buildInput(input);
        form->addRow(input.caption, control);
        m_fields.bind(control, input.field);
        m_inputs.append(control);
        if (!m_book.unique.field.isEmpty() && input.field == m_book.unique.field)
            m_uniqueInput = control;
    }
    if (!m_book.unique.field.isEmpty() && m_uniqueInput == nullptr)
        throw std::logic_error("no input of the unique field " + m_book.unique.field.toStdString());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(panel, u"RzBitBtn5"_s, u"Сохранить"_s, &BookWindow::RzBitBtn5Click));
    buttons->addWidget(button(panel, u"RzBitBtn6"_s, u"Отмена"_s, &BookWindow::RzBitBtn6Click));
    layout->addLayout(buttons);
    return panel;
}

Button* BookWindow::button(QWidget* parent, const QString& name, const QString& caption, void (BookWindow::*handler)())
{
    auto* b = new Button(name, caption, parent);
    connectHandler(b, &QPushButton::clicked, this, handler);
    return b;
}

QWidget* BookWindow::buildInput(const BookInput& input)
{
    switch (input.kind) {
    case BookInput::Kind::Date:
        return new DateEdit(input.control);
    case BookInput::Kind::Choice: {
        auto* list = new CodeComboBox(input.control);
        for (const auto& [text, value] : input.choices)
            list->addCoded(text, value);
        list->setCurrentIndex(-1);
        moveFocusOnEnter(list);
        return list;
    }
    case BookInput::Kind::Text:
        break;
    }
    auto* edit = new LineEdit(input.control);
    if (input.maxLength > 0)
        edit->setMaxLength(input.maxLength);
    edit->setUpperCase(input.upperCase);
    edit->setAllowedCharacters(input.allowed);
    moveFocusOnEnter(edit);
    return edit;
}

void BookWindow::formShow()
{
    m_pick->setEnabled(!parentIsMain());
    openBaseTable(*Dbf, m_book.table, m_book.orderTag);
    limitToFields();
    focusList();
}

// An edit never takes more than its field holds, so that nothing typed is cut off unseen.
void BookWindow::limitToFields()
{
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(m_inputs.at(i));
        const FieldDef field = Dbf->fieldDef(Dbf->requireField(m_book.inputs.at(i).field));
        if (edit != nullptr && field.type == FieldType::String && edit->maxLength() > field.width)
            edit->setMaxLength(field.width);
    }
}

bool BookWindow::hasRow() const
{
    return Dbf->isOpen() && !(Dbf->eof() && Dbf->bof());
}

void BookWindow::focusList()
{
    if (m_search != nullptr && m_book.search.takesFocus)
        m_search->setFocus();
    else
        DBGridEh1->setFocus();
}

void BookWindow::RzBitBtn1Click()
{
    leave();
}

void BookWindow::RzBitBtn2Click()
{
    if (readOnly())
        return;
    m_fields.clear();
    openPanel(true);
}

void BookWindow::RzBitBtn3Click()
{
    if (readOnly() || !hasRow())
        return;
    m_fields.load(*Dbf);
    openPanel(false);
}

void BookWindow::openPanel(bool adding)
{
    m_adding = adding;
    m_panelOpen = true;
    for (Button* b : std::as_const(m_browseButtons))
        b->setEnabled(false);
    DBGridEh1->setEnabled(false);
    if (m_search != nullptr)
        m_search->setEnabled(false);
    m_panel->show();
    m_panel->raise();
    m_inputs.constFirst()->setFocus();
}

void BookWindow::browse()
{
    m_panelOpen = false;
    m_panel->hide();
    for (Button* b : std::as_const(m_browseButtons))
        b->setEnabled(true);
    DBGridEh1->setEnabled(true);
    if (m_search != nullptr)
        m_search->setEnabled(true);
}

void BookWindow::RzBitBtn4Click()
{
    if (!readOnly() && hasRow() && confirm(m_book.deleteQuestion))
        Dbf->remove();
}

void BookWindow::RzBitBtn5Click()
{
    if (!m_panelOpen || !check())
        return;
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
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        QWidget* input = m_inputs.at(i);
        const QString& emptyMessage = m_book.inputs.at(i).emptyMessage;
        if (!emptyMessage.isEmpty() && isEmptyInput(input))
            return refuse(emptyMessage, input);
        if (isBadDate(input))
            return refuse(kBadDate, input);
    }
    if (m_uniqueInput == nullptr)
        return true;
    const Dataset::Bookmark here = Dbf->bookmark();
    const bool onRow = hasRow();
    const bool present = Dbf->findKey({componentText(m_uniqueInput)});
    if (onRow)
        Dbf->gotoBookmark(here);
    return present ? refuse(m_book.unique.message, m_uniqueInput) : true;
}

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
        const qint64 key = m_book.rowKey.isEmpty() ? 0
                                                   : newBookKey(programContext().databasePath(), m_book.table, m_book.rowKey);
        writes.append(*Dbf);
        if (!m_book.rowKey.isEmpty())
            Dbf->setValue(m_book.rowKey, key);
        for (const auto& [field, value] : m_book.newRowValues)
            Dbf->setValue(field, value);
    } else {
        writes.edit(*Dbf);
    }
    m_fields.store(*Dbf);
    writes.commit();
}

void BookWindow::RzBitBtn7Click()
{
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
    if (m_pick->isEnabled())
        RzBitBtn7Click();
    else
        RzBitBtn3Click();
}

void BookWindow::search(const QString& text)
{
    if (text.isEmpty())
        Dbf->first();
    else
        Dbf->findNearest({text});
}

} // namespace vorn
