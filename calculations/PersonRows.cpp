/*
 * Runs the add, change and delete cycle of a child table through a grid and one input panel used
 * for both new and existing persons. Opening the panel fills its controls and sets `m_mode`;
 * saving checks them, then passes the mode on to start the row and posts it, so cancelling leaves
 * the table as it was. The panel has to be placed before rows, sums and buttons are added, as they
 * become its children. The handlers that read or write persons also need `rows` to be set.
 */
#include "calculations/PersonRows.h"

#include "calculations/CalculationEditor.h"
#include "calculations/CalculationPages.h"
#include "persons/PersonChooser.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Placing.h"

#include <QFrame>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The step exceeds the 22 pixel height of the controls, which leaves a gap of 6 between rows.
constexpr int kRowStep = 28;

} // namespace

PersonRows::PersonRows(CalculationEditor& editor, QWidget* page, const QRect& grid, const GridColumn& lastColumn)
    : QObject(&editor), DBGridEh2(new DataGrid(u"DBGridEh2"_s, page)), m_editor(editor), m_fields(&editor, FieldBinding::BlankNumber::Zero)
{
    DBGridEh2->setGeometry(grid);
    DBGridEh2->setColumns({{u"family"_s, u"Фамилия"_s, 150},
                           {u"name"_s, u"Имя"_s, 120},
                           {u"father"_s, u"Отчество"_s, 150},
                           lastColumn});
    RzBitBtn3 = placeRowButtons(&editor, DBGridEh2, {u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn5"_s},
                                [this] { RzBitBtn3Click(); }, [this] { RzBitBtn4Click(); },
                                [this] { RzBitBtn5Click(); });
}

void PersonRows::placePanel(const QRect& rect)
{
    RzPanel2 = vorn::placePanel(&m_editor, u"RzPanel2"_s, u"Введите данные на сотрудника"_s, rect);
    // Calling addRow inside the rectangle places the label and claims the row in one go. With the
    // start at 32 and a step of 28 the three names stand at 32, 60 and 88, and the editor's first
    // own row at 116.
    const auto name = [this](const QString& label, const QString& control, int length, int width) {
        LineEdit* edit = placeTextEdit(RzPanel2, control, length, QRect(250, addRow(label), width, 22));
        moveFocusOnEnter(edit);
        return edit;
    };
    RzEdit2 = name(u"Фамилия:"_s, u"RzEdit2"_s, 30, 220);
    RzEdit3 = name(u"Имя:"_s, u"RzEdit3"_s, 20, 160);
    RzEdit4 = name(u"Отчество:"_s, u"RzEdit4"_s, 30, 220);
    bind(RzEdit2, u"family"_s);
    bind(RzEdit3, u"name"_s);
    bind(RzEdit4, u"father"_s);
}

int PersonRows::addRow(const QString& label)
{
    const int top = m_nextRow;
    placeLabel(RzPanel2, label, QRect(8, top, 240, 22));
    m_nextRow += kRowStep;
    return top;
}

void PersonRows::bind(QWidget* control, const QString& field)
{
    m_fields.bind(control, field);
}

// The two lists are parallel: label, counter and field are matched by position. This is meant for
// a single call, because the field names are replaced while the counters are appended, and a
// second call would break the pairing.
void PersonRows::addSums(const QStringList& labels, const QStringList& fields)
{
    m_sumFields = fields;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const int top = addRow(labels.at(i));
        sums << placeCounter(RzPanel2, u"RzSpinEdit%1"_s.arg(i + 1), QRect(250, top, 140, 22), 99999999999.0);
    }
}

QList<QPushButton*> PersonRows::placeButtons(const QList<Button>& buttons)
{
    QList<QPushButton*> placed;
    // Three names get their handlers here; a button with another name is only placed, and the
    // caller connects it from the returned list, which keeps the order of `buttons`.
    for (const Button& b : buttons) {
        QPushButton* button = placeButton(RzPanel2, b.name, b.caption, b.rect);
        if (b.name == u"RzBitBtn6")
            connectHandler(button, &QPushButton::clicked, &m_editor, [this] { RzBitBtn6Click(); });
        else if (b.name == u"RzBitBtn7")
            connectHandler(button, &QPushButton::clicked, &m_editor, [this] { RzBitBtn7Click(); });
        else if (b.name == u"RzBitBtn8")
            connectHandler(button, &QPushButton::clicked, &m_editor, [this] { chooser->open(); });
        placed << button;
    }
    // The chooser is created after the loop because it takes the complete list of placed buttons.
    // The handler of `RzBitBtn8` reads the pointer at the click, so connecting it earlier does no
    // harm.
    chooser = new PersonChooser(m_editor, QRect(100, 36, 600, 420), placed, [this](const Dataset& person) {
        RzEdit2->setText(person.asString(u"family"_s));
        RzEdit3->setText(person.asString(u"name"_s));
        RzEdit4->setText(person.asString(u"father"_s));
        if (rules.chosen)
            rules.chosen(person);
    });
    return placed;
}

void PersonRows::start()
{
    chooser->start();
}

void PersonRows::stop()
{
    chooser->stop();
}

void PersonRows::openPanel()
{
    openRowPanel(RzPanel2, RzEdit2, m_editor.lockedByPanels());
}

void PersonRows::RzBitBtn3Click()
{
    // Asked before anything changes, so a refusal leaves the mode and the controls untouched.
    if (rules.mayOpen && !rules.mayOpen())
        return;
    m_mode = 0;
    m_fields.clear();
    for (NumberEdit* sum : std::as_const(sums))
        sum->setValue(0);
    // The editor's defaults come after the clearing, which would otherwise wipe them.
    if (rules.cleared)
        rules.cleared();
    openPanel();
}

void PersonRows::RzBitBtn4Click()
{
    if ((rules.mayOpen && !rules.mayOpen()) || rows->isEmpty())
        return;
    m_mode = 1;
    m_fields.load(*rows);
    // The sums are not among the bound controls, so they are carried separately, by index into
    // `m_sumFields`.
    for (qsizetype i = 0; i < sums.size(); ++i)
        sums.at(i)->setValue(double(wholeUnitsOf(rows->asFloat(m_sumFields.at(i)))));
    if (rules.loaded)
        rules.loaded(*rows);
    openPanel();
}

void PersonRows::RzBitBtn5Click()
{
    if (rows->isEmpty())
        return;
    if (confirm(u"Вы действительно хотите\rудалить выбранного сотрудника?"_s))
        rows->remove();
}

void PersonRows::RzBitBtn6Click()
{
    const auto given = [](QLineEdit* edit, const QString& missing) {
        return !edit->text().isEmpty() || refuse(missing, edit);
    };
    // The checks stop at the first failure, with the panel still open and no row begun. The
    // patronymic may stay empty.
    if (!datesAccepted(RzPanel2) || !given(RzEdit2, u"Фамилия сотрудника\rдолжна быть заполнена!"_s)
        || !given(RzEdit3, u"Имя сотрудника\rдолжно быть заполнено!"_s) || (rules.accepted && !rules.accepted()))
        return;
    // The row must be in edit before the bound fields, the editor's own and the sums are set, and
    // posting comes last to write them together.
    m_editor.beginChildRow(*rows, m_mode);
    m_fields.store(*rows);
    if (rules.stored)
        rules.stored(*rows);
    // Set after the editor's rule, so the counters win if that rule touches the same fields.
    for (qsizetype i = 0; i < sums.size(); ++i)
        rows->setValue(m_sumFields.at(i), wholeUnitsOf(sums.at(i)->value()));
    rows->post();
    closeRowPanel(RzPanel2, m_editor.lockedByPanels());
}

void PersonRows::RzBitBtn7Click()
{
    closeRowPanel(RzPanel2, m_editor.lockedByPanels());
}

} // namespace vorn
