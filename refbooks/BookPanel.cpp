/*
 * Builds a book's edit panel from a list of input descriptions and moves values between its
 * controls and a row. The constructor creates the controls in the order of the descriptions, so
 * m_inputs and m_described share an index, on which emptying, limiting and checking rely. A
 * FieldBinding filled in the same loop ties each control to its field and does the loading and
 * storing. The owner empties or loads the panel, asks refusal() and stores only when nothing is
 * refused.
 */
#include "refbooks/BookPanel.h"

#include "platform/data/Dataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A number edit that only its arrows change: its text is never typed, also after the edit
// as a whole was made read-only and editable again.
class SteppedEdit final : public NumberEdit {
public:
    explicit SteppedEdit(const QString& objectName) : NumberEdit(objectName) { lineEdit()->setReadOnly(true); }

protected:
    void changeEvent(QEvent* event) override
    {
        NumberEdit::changeEvent(event);
        // Changing the read-only state of the whole edit passes it on to the inner line edit, so
        // making it editable would allow typing again; this takes that back and leaves the arrows
        // working.
        if (event->type() == QEvent::ReadOnlyChange)
            lineEdit()->setReadOnly(true);
    }
};

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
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
    // Numbers and check boxes end here and count as filled, so an emptyMessage given to one of
    // them refuses nothing.
    return false;
}

} // namespace

BookPanel::BookPanel(const Names& names, const QString& heading, const QList<BookInput>& inputs, QWidget* parent)
    : QFrame(parent), m_described(inputs)
{
    setObjectName(names.panel);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    auto* title = boldLabel(heading, this);
    title->setObjectName(names.heading);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Column 0 holds the captions of single inputs and the labels of lines; a line puts each
    // input after its own caption in the columns that follow, and so do the inputs that join
    // a single input's line.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Each new line raises row before using it, so the first lands in row 0. An input that joins a
    // line uses row as it stands, so the first input of a panel must not be a joining one.
    int row = -1;
    int column = 0;
    for (qsizetype i = 0; i < m_described.size(); ++i) {
        const BookInput& input = m_described.at(i);
        // The control comes without a parent; adding it to the grid, which already sits in the
        // panel's layout, makes the panel its parent and owner.
        QWidget* control = build(input);
        m_fields.bind(control, input.field);
        m_inputs.append(control);
        if (!input.section.isEmpty())
            grid->addWidget(boldLabel(input.section, this), ++row, 0, 1, -1);
        auto* caption = new QLabel(input.caption, this);
        caption->setBuddy(control);
        // An input with a line label followed by two joining ones fills one row: the label in
        // column 0, then caption and control in columns 1 and 2, 3 and 4, 5 and 6.
        if (input.joinsLine) {
            grid->addWidget(caption, row, column++);
        } else if (!input.line.isEmpty()) {
            grid->addWidget(new QLabel(input.line, this), ++row, 0);
            grid->addWidget(caption, row, 1);
            column = 2;
        } else {
            grid->addWidget(caption, ++row, 0);
            column = 1;
            if (input.kind == BookInput::Kind::Check)
                caption->hide(); // the box shows its caption itself
            // A single input that nothing joins stretches over all remaining columns. One that is
            // joined takes column 1 alone, and the next caption goes into column 2.
            const bool joined = i + 1 < m_described.size() && m_described.at(i + 1).joinsLine;
            if (!joined) {
                grid->addWidget(control, row, column, 1, -1);
                continue;
            }
        }
        grid->addWidget(control, row, column++);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new Button(names.save, u"Сохранить"_s, this);
    m_cancel = new Button(names.cancel, u"Отмена"_s, this);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

QWidget* BookPanel::build(const BookInput& input)
{
    switch (input.kind) {
    case BookInput::Kind::Date:
        return new DateEdit(input.control);
    case BookInput::Kind::Choice: {
        auto* list = new CodeComboBox(input.control);
        for (const auto& [text, value] : input.choices)
            list->addCoded(text, value);
        // A combo box chooses its first item by itself when items are added to an empty list; -1
        // restores "nothing chosen", which isEmptyInput() looks for.
        list->setCurrentIndex(-1);
        moveFocusOnEnter(list);
        return list;
    }
    case BookInput::Kind::Number: {
        NumberEdit* number = input.stepOnly ? new SteppedEdit(input.control) : new NumberEdit(input.control);
        number->setDecimals(input.decimals);
        number->setRange(input.minimum, input.maximum);
        number->setReadOnly(input.readOnly);
        moveFocusOnEnter(number);
        return number;
    }
    case BookInput::Kind::Check: {
        auto* box = new QCheckBox(input.caption);
        box->setObjectName(input.control);
        return box;
    }
    // Leaves the switch for the text edit below, so every path of the function returns a control.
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

// Field names are compared without regard to case, and the first match wins.
QWidget* BookPanel::input(const QString& field) const
{
    for (qsizetype i = 0; i < m_described.size(); ++i)
        if (m_described.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return m_inputs.at(i);
    return nullptr;
}

void BookPanel::empty()
{
    // Clearing the binding empties the kept inputs too, so their texts are read before it and put
    // back after it.
    QStringList kept;
    for (qsizetype i = 0; i < m_inputs.size(); ++i)
        kept.append(m_described.at(i).keptOnAdding ? componentText(m_inputs.at(i)) : QString());
    m_fields.clear();
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        // Handlers connected to the input do not run for the value set here; the clear() above is
        // not covered by this.
        const QSignalBlocker quiet(m_inputs.at(i));
        if (m_described.at(i).keptOnAdding)
            setComponentText(m_inputs.at(i), kept.at(i));
        else if (auto* number = qobject_cast<NumberEdit*>(m_inputs.at(i)))
            number->setValue(0);
    }
}

void BookPanel::load(const Dataset& row)
{
    m_fields.load(row);
}

void BookPanel::store(Dataset& row)
{
    // Writes each number's value back into its edit before the binding reads the controls. With a
    // maximum of 100, a typed 150 is thus stored as 100; after the store it would come too late.
    for (QWidget* input : std::as_const(m_inputs))
        if (auto* number = qobject_cast<NumberEdit*>(input))
            number->setValue(number->value());
    m_fields.store(row);
}

void BookPanel::limitTo(const Dataset& table)
{
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(m_inputs.at(i));
        const FieldDef field = table.fieldDef(table.requireField(m_described.at(i).field));
        // Only ever narrows a limit: for a field 30 wide, an edit limited to 40 drops to 30 and
        // one limited to 20 keeps its 20. Fields of other types are left alone.
        if (edit != nullptr && field.type == FieldType::String && edit->maxLength() > field.width)
            edit->setMaxLength(field.width);
    }
}

std::optional<BookPanel::Refusal> BookPanel::refusal() const
{
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        QWidget* input = m_inputs.at(i);
        const QString& emptyMessage = m_described.at(i).emptyMessage;
        // Tested before emptiness and whether or not the input is required, so a wrong date is
        // refused in an optional field too, with the date's own message.
        if (const auto* date = qobject_cast<const DateEdit*>(input); date != nullptr && date->holdsWrongDate())
            return Refusal{input, date->wrongDateMessage()};
        if (!emptyMessage.isEmpty() && isEmptyInput(input))
            return Refusal{input, emptyMessage};
    }
    return std::nullopt;
}

} // namespace vorn
