/*
 * Edits one register together with its persons, holding the persons as text in RzStringGrid1 until
 * the register is saved. formShow resets the window and, when EditMode is 1, fills it from the
 * parent window's two datasets, which are found by object name. The person panel adds or changes
 * one grid row at a time, and RowEditMode tells RzBitBtn6Click which. On saving, check demands at
 * least one person and complete details, and write replaces the stored person rows with the
 * grid's. PersonCount, not the grid's row count, says how many persons there are, because an empty
 * list still shows one blank row.
 */
#include "applications/Dsv3zl.h"

#include "applications/Dsv3Register.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"
#include "persons/PersonChooser.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Filled in, yet treated by RzBitBtn6Click as no number at all.
const QString kNoSnils = u"000-000-000 00"_s;
constexpr double kMostContribution = 99999999999.0;

} // namespace

TfDsv3zl::TfDsv3zl(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fDsv3zl"_s);
    QFrame* frame = placeFrame(this);
    placeHeading(frame, u"Введите данные реестра"_s, QRect(16, 8, 600, 26));

    const auto button = [this, frame](const QString& name, const QString& caption, int top, auto handler) {
        Button* b = placeButton(frame, name, caption, QRect(8, top, 164, 32));
        connectHandler(b, &QPushButton::clicked, this, handler);
        // Whatever joins m_editorControls is disabled while the person panel is open, which keeps
        // the register from being saved or left in the middle of a person.
        m_editorControls << b;
    };
    button(u"RzBitBtn2"_s, u"Добавить"_s, 44, &TfDsv3zl::RzBitBtn2Click);
    button(u"RzBitBtn3"_s, u"Изменить"_s, 80, &TfDsv3zl::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 116, &TfDsv3zl::RzBitBtn4Click);
    button(u"RzBitBtn5"_s, u"Сохранить"_s, 430, &TfDsv3zl::save);
    // "Отмена" drops what was entered without a question.
    button(u"RzBitBtn1"_s, u"Отмена"_s, 466, &TfDsv3zl::leave);

    m_details = std::make_unique<RegisterDetails>(frame);
    // The four fields step down by 28 from 44, giving tops of 44, 72, 100 and 128; the last ends
    // at 150, just above the list title at 160. A fifth field would overlap it.
    int top = 44;
    for (const auto& [caption, field] : m_details->fields()) {
        placeLabel(frame, caption, QRect(184, top, 220, 22));
        field->setGeometry(410, top, field == m_details->RzEdit1 ? 200 : 100, 22);
        moveFocusOnEnter(field);
        m_editorControls << field;
        top += 28;
    }

    placeLabel(frame, u"Список сотрудников реестра"_s, QRect(184, 160, 400, 20))->setStyleSheet(u"font-weight: bold;"_s);
    RzStringGrid1 = new QTableWidget(1, ColumnCount, frame);
    RzStringGrid1->setObjectName(u"RzStringGrid1"_s);
    RzStringGrid1->setGeometry(180, 182, 612, 318);
    RzStringGrid1->verticalHeader()->hide();
    RzStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RzStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int column = 0;
    // One width for each of the six columns of the Column enumeration, in its order.
    for (const int width : {100, 80, 100, 96, 96, 130})
        RzStringGrid1->setColumnWidth(column++, width);
    RzStringGrid1->horizontalHeader()->setStretchLastSection(true);
    m_editorControls << RzStringGrid1;
    connectHandler(RzStringGrid1, &QTableWidget::cellDoubleClicked, this, &TfDsv3zl::RzBitBtn3Click);

    RzPanel2 = placePanel(frame, u"RzPanel2"_s, u"Введите данные на сотрудника"_s, QRect(200, 70, 560, 300));
    int row = 36;
    // Each call places a caption, returns the space beside it and moves row on by 30, so the order
    // of the calls is the order on the panel. Six calls give tops from 36 to 186, and the last
    // field ends at 208, above the buttons at 252.
    const auto panelRow = [&](const QString& caption) {
        placeLabel(RzPanel2, caption, QRect(12, row, 226, 22));
        const QRect field(244, row, 300, 22);
        row += 30;
        return field;
    };
    RzEdit2 = placeTextEdit(RzPanel2, u"RzEdit2"_s, 35, panelRow(u"Фамилия:"_s));
    RzEdit3 = placeTextEdit(RzPanel2, u"RzEdit3"_s, 30, panelRow(u"Имя:"_s));
    RzEdit4 = placeTextEdit(RzPanel2, u"RzEdit4"_s, 35, panelRow(u"Отчество:"_s));
    RzMaskEdit1 = new MaskEdit(u"RzMaskEdit1"_s, u"999-999-999 99"_s, RzPanel2);
    // Narrows the 300 wide field to 120; the two sums below are narrowed to 160 in the same way.
    RzMaskEdit1->setGeometry(panelRow(u"Страховой номер:"_s).adjusted(0, 0, -180, 0));
    connectHandler(RzMaskEdit1, &QLineEdit::editingFinished, this, &TfDsv3zl::snilsLeft);
    RzSpinEdit1 = placeNumber(RzPanel2, u"RzSpinEdit1"_s, panelRow(u"Сумма взносов:"_s).adjusted(0, 0, -140, 0),
                              kMostContribution, 2);
    RzSpinEdit2 = placeNumber(RzPanel2, u"RzSpinEdit2"_s,
                              panelRow(u"Сумма взносов работодателя:"_s).adjusted(0, 0, -140, 0), kMostContribution, 2);
    auto* pick = placeButton(RzPanel2, u"RzBitBtn8"_s, u"Выбрать"_s, QRect(12, 252, 130, 32));
    auto* store = placeButton(RzPanel2, u"RzBitBtn6"_s, u"Сохранить"_s, QRect(272, 252, 130, 32));
    auto* back = placeButton(RzPanel2, u"RzBitBtn7"_s, u"Отмена"_s, QRect(414, 252, 130, 32));
    connectHandler(pick, &QPushButton::clicked, this, &TfDsv3zl::RzBitBtn8Click);
    connectHandler(store, &QPushButton::clicked, this, &TfDsv3zl::RzBitBtn6Click);
    connectHandler(back, &QPushButton::clicked, this, &TfDsv3zl::RzBitBtn7Click);

    // Choosing a person overwrites the names and the insurance number in the panel but leaves both
    // sums as entered. Nothing reaches the grid until the panel is saved.
    chooser = new PersonChooser(*this, QRect(180, 40, 612, 460), {pick, store, back}, [this](const Dataset& person) {
        RzEdit2->setText(person.asString(u"family"_s));
        RzEdit3->setText(person.asString(u"name"_s));
        RzEdit4->setText(person.asString(u"father"_s));
        RzMaskEdit1->setMaskedText(person.asString(u"snils"_s));
    });
}

// Needs RegisterDetails complete for its unique_ptr, so it cannot be defaulted in the header.
TfDsv3zl::~TfDsv3zl() = default;

// Clears what an earlier showing left behind before anything is loaded. Today's date is the
// starting value for a new register; in edit mode load replaces it with the stored one.
void TfDsv3zl::formShow()
{
    RzStringGrid1->setHorizontalHeaderLabels(
        {u"Фамилия"_s, u"Имя"_s, u"Отчество"_s, u"Страховой"_s, u"Сумма взносов"_s, u"Сумма работодателя"_s});
    PersonCount = 0;
    RzStringGrid1->setRowCount(1);
    setRow(0, {});
    m_details->clear();
    m_details->DBDateTimeEditEh2->setDate(today());
    // The lookup goes by the object name that the list window gives its dataset, so the two
    // strings must stay equal.
    auto& persons = hostDataset<DbfDataset>(parentWidget(), u"Dbf_dsv3zl"_s);
    openBaseTable(persons, u"dsv3zl.dbf"_s, u"fio"_s);
    if (EditMode == 1) {
        loadPersons(persons);
        m_details->load(hostDataset(parentWidget(), u"Dbf_dsv3"_s));
    }
    RzStringGrid1->selectRow(0);
    chooser->start();
    m_details->DBDateTimeEditEh2->setFocus();
}

void TfDsv3zl::loadPersons(DbfDataset& persons)
{
    persons.setFiltered(true);
    for (persons.first(); !persons.eof(); persons.next()) {
        RzStringGrid1->setRowCount(++PersonCount);
        setRow(PersonCount - 1, {persons.asString(u"family"_s), persons.asString(u"name"_s),
                                 persons.asString(u"father"_s), persons.asString(u"snils"_s),
                                 QString::number(persons.asFloat(u"sum1"_s), 'f', 2),
                                 QString::number(persons.asFloat(u"sum2"_s), 'f', 2)});
    }
    // Without persons the count would be 0; the grid still keeps its one blank row.
    RzStringGrid1->setRowCount(std::max(PersonCount, 1));
}

void TfDsv3zl::formClose()
{
    chooser->stop();
    // A missing dataset is tolerated here, so closing does not fail when the parent no longer has
    // it. The filter that loadPersons or write may have left on is switched off before the table
    // closes.
    if (auto* persons = findComponent<DbfDataset>(parentWidget(), u"Dbf_dsv3zl"_s)) {
        persons->setFiltered(false);
        persons->close();
    }
}

// Cells beyond the end of the list become empty text, so an empty list blanks the row. The table
// owns its items and deletes the one being replaced.
void TfDsv3zl::setRow(int row, const QStringList& cells)
{
    for (int column = 0; column < ColumnCount; ++column)
        RzStringGrid1->setItem(row, column, new QTableWidgetItem(cells.value(column)));
}

QString TfDsv3zl::cell(int row, int column) const
{
    // A cell that was never given an item yields a null pointer and reads as empty text.
    const QTableWidgetItem* item = RzStringGrid1->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Forces the current row into the range of real persons: with 3 persons, -1 for no selection
// becomes 0 and 7 would become 2. With no persons it gives 0, the blank row, so callers that need
// a person test PersonCount first.
int TfDsv3zl::selectedRow() const
{
    return std::clamp(RzStringGrid1->currentRow(), 0, std::max(PersonCount - 1, 0));
}

// Callers fill the fields beforehand. With the grid disabled the user cannot move the selection,
// so selectedRow still names the row being changed when the panel is saved.
void TfDsv3zl::openPersonPanel(int rowEditMode)
{
    RowEditMode = rowEditMode;
    for (QWidget* control : std::as_const(m_editorControls))
        control->setEnabled(false);
    RzPanel2->show();
    RzPanel2->raise();
    RzEdit2->setFocus();
}

void TfDsv3zl::closePersonPanel()
{
    for (QWidget* control : std::as_const(m_editorControls))
        control->setEnabled(true);
    RzPanel2->hide();
}

void TfDsv3zl::RzBitBtn2Click()
{
    RzEdit2->clear();
    RzEdit3->clear();
    RzEdit4->clear();
    RzMaskEdit1->setMaskedText(QString());
    RzSpinEdit1->setValue(0);
    RzSpinEdit2->setValue(0);
    openPersonPanel(0);
}

void TfDsv3zl::RzBitBtn3Click()
{
    // The blank row of an empty list can be double-clicked too and must not open as a person.
    if (PersonCount == 0)
        return;
    const int row = selectedRow();
    RzEdit2->setText(cell(row, Family));
    RzEdit3->setText(cell(row, Name));
    RzEdit4->setText(cell(row, Father));
    RzMaskEdit1->setMaskedText(cell(row, Snils));
    RzSpinEdit1->setText(cell(row, Sum1));
    RzSpinEdit2->setText(cell(row, Sum2));
    openPersonPanel(1);
}

void TfDsv3zl::RzBitBtn4Click()
{
    if (PersonCount == 0 || !confirm(u"Вы действительно хотите удалить сотрудника?"_s))
        return;
    const int row = selectedRow();
    // The last person's row is blanked, not removed, to keep one row in the grid.
    if (PersonCount > 1)
        RzStringGrid1->removeRow(row);
    else
        setRow(row, {});
    --PersonCount;
    // Selects the row that moved up into the gap or, after deleting the last one, the row before
    // it: removing row 2 of 3 leaves 2 persons, and min(2, 1) selects row 1.
    RzStringGrid1->selectRow(std::min(row, std::max(PersonCount - 1, 0)));
}

// Moves the panel's entries into the grid, stopping at the first refusal with the panel still
// open. Surname, first name and insurance number are required; the patronymic may stay empty.
void TfDsv3zl::RzBitBtn6Click()
{
    const QString snils = RzMaskEdit1->maskedText();
    if (RzEdit2->text().isEmpty())
        return void(refuse(u"Фамилия сотрудника\rдолжна быть заполнена!"_s, RzEdit2));
    if (RzEdit3->text().isEmpty())
        return void(refuse(u"Имя сотрудника\rдолжно быть заполнено!"_s, RzEdit3));
    if (snils == RzMaskEdit1->emptyText() || snils == kNoSnils)
        return void(refuse(u"Страховой номер сотрудника\rдолжен быть заполнен!"_s, RzMaskEdit1));
    // One of the two sums is enough: 0 and 500 pass, 0 and 0 do not.
    if (RzSpinEdit1->value() == 0 && RzSpinEdit2->value() == 0) {
        return void(refuse(u"Сумма взносов сотрудника либо\rСумма взносов работодателя\rдолжна быть заполнена!"_s,
                           RzSpinEdit1));
    }
    const QStringList cells{RzEdit2->text(), RzEdit3->text(),     RzEdit4->text(),
                            snils,           RzSpinEdit1->text(), RzSpinEdit2->text()};
    int row = selectedRow();
    // A new person goes to the row numbered by the old count. The first gets row 0, taking over
    // the blank row, and the second gets row 1 after the grid grows to 2.
    if (RowEditMode == 0) {
        row = PersonCount++;
        RzStringGrid1->setRowCount(std::max(PersonCount, 1));
    }
    setRow(row, cells);
    RzStringGrid1->selectRow(row);
    closePersonPanel();
}

void TfDsv3zl::RzBitBtn7Click()
{
    closePersonPanel();
}

void TfDsv3zl::RzBitBtn8Click()
{
    chooser->open();
}

// Runs when editing of the field finishes, by Enter or loss of focus. Results of Proverka_snils
// other than Invalid pass without a message.
void TfDsv3zl::snilsLeft()
{
    if (Proverka_snils(RzMaskEdit1->maskedText()) == SnilsCheck::Invalid)
        refuse(u"Неправильный страховой номер!"_s, RzMaskEdit1);
}

bool TfDsv3zl::check()
{
    // The message concerns the whole list, so there is no field to pass along.
    if (PersonCount == 0)
        return refuse(u"В реестре должен присутствовать\rхотя бы один сотрудник!"_s, nullptr);
    if (const auto refusal = m_details->missing())
        return refuse(refusal->message, refusal->control);
    return true;
}

// Replaces the persons first and fills the register's row last, because its totals come from the
// loop over the grid. The row changes go through writes, which is what lets the save succeed or
// fail as a whole; a direct post or delete on a dataset would bypass it.
void TfDsv3zl::write(RowWrites& writes)
{
    auto& registers = hostDataset<DbfDataset>(parentWidget(), u"Dbf_dsv3"_s);
    auto& persons = hostDataset<DbfDataset>(parentWidget(), u"Dbf_dsv3zl"_s);
    // The filter keeps the rows of the register under the cursor: the edited one's.
    persons.setFiltered(EditMode == 1);
    // An edited register keeps its number while its old person rows are all removed, so persons
    // deleted from the grid vanish from the table as well. The register cursor must not move
    // during this walk.
    if (EditMode == 1) {
        DocNumber = registers.asInteger(u"num_doc"_s);
        for (persons.first(); !persons.eof(); persons.next())
            writes.remove(persons);
    } else {
        DocNumber = nextNumber(u"num_dsv3"_s);
    }
    double sum1 = 0;
    double sum2 = 0;
    // Bounded by PersonCount so that the blank row of an empty grid could not be stored as a
    // person.
    for (int row = 0; row < PersonCount; ++row) {
        writes.append(persons);
        persons.setValue(u"num_doc"_s, DocNumber);
        persons.setValue(u"family"_s, cell(row, Family));
        persons.setValue(u"name"_s, cell(row, Name));
        persons.setValue(u"father"_s, cell(row, Father));
        persons.setValue(u"snils"_s, cell(row, Snils));
        const double employee = cell(row, Sum1).toDouble();
        const double employer = cell(row, Sum2).toDouble();
        persons.setValue(u"sum1"_s, employee);
        persons.setValue(u"sum2"_s, employer);
        writes.postBegun();
        // The totals add up the same values that were just stored, so 100.50 and 200.25 give the
        // register 300.75.
        sum1 += employee;
        sum2 += employer;
    }
    // In edit mode num_doc and the mark keep their stored values; a new row has neither and gets
    // both here. The row is begun and filled but not posted in this method.
    if (EditMode == 1) {
        writes.edit(registers);
    } else {
        writes.append(registers);
        registers.setValue(u"num_doc"_s, DocNumber);
        registers.setValue(u"check"_s, false);
    }
    m_details->store(registers);
    registers.setValue(u"sum1"_s, sum1);
    registers.setValue(u"sum2"_s, sum2);
}

} // namespace vorn
