/*
 * Moves values between the controls of a window and the fields of a dataset row, and tells whether
 * the user has changed them since. Controls are bound first; load() or clear() then fills them and
 * remembers what each one holds, changed() compares against that, and store() writes the values to
 * a row. The helpers pick the way to read or fill a control by its class, and fieldValue() fits
 * what was read to the type of the field.
 */
#include "platform/ui/FieldBinding.h"

#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <stdexcept>

namespace vorn {
namespace {

// The value a control holds, of the kind it holds it in.
QVariant valueOf(const QWidget* control)
{
    // A wrong date reads as an invalid one here, without an exception, so changed() can run while
    // the user is still typing.
    if (const auto* date = qobject_cast<const DateEdit*>(control))
        return date->date();
    if (const auto* number = qobject_cast<const NumberEdit*>(control))
        return number->value();
    if (const auto* codes = qobject_cast<const CodeComboBox*>(control))
        return codes->code();
    if (const auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    if (const auto* box = qobject_cast<const QAbstractButton*>(control); box && box->isCheckable())
        return box->isChecked();
    return componentText(control);
}

void setValueOf(QWidget* control, const QVariant& value, FieldBinding::BlankNumber blank)
{
    // Handlers connected to the control's signals stay silent while it is filled; the block ends
    // on return.
    const QSignalBlocker quiet(control);
    if (auto* date = qobject_cast<DateEdit*>(control)) {
        date->setDate(value.toDate());
    } else if (auto* number = qobject_cast<NumberEdit*>(control)) {
        // Without BlankNumber::Empty a null becomes 0, which setValue() then limits to the range
        // of the edit.
        if (value.isNull() && blank == FieldBinding::BlankNumber::Empty)
            number->setText(QString());
        else
            number->setValue(value.toDouble());
    } else if (auto* codes = qobject_cast<CodeComboBox*>(control)) {
        // Must be tried before the plain QComboBox branch, which a CodeComboBox would match too
        // and be searched by shown text instead of by code.
        codes->selectCode(value.toString());
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
    } else if (auto* box = qobject_cast<QAbstractButton*>(control); box && box->isCheckable()) {
        // A flag kept in a number field ticks the box only as 1.
        box->setChecked(value.typeId() == QMetaType::Bool ? value.toBool() : value.toLongLong() == 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->isEditable()) {
        // A text not in the list gives -1, which leaves nothing chosen.
        combo->setCurrentIndex(combo->findText(value.toString()));
    } else {
        setComponentText(control, value.toString());
    }
}

// What a field takes from the value of its control.
QVariant fieldValue(const FieldDef& field, const QVariant& value)
{
    switch (field.type) {
    case FieldType::Integer:
        // A ticked box is stored as 1, the one number that setValueOf() ticks it for again.
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        // Rounded, not cut off: 2.6 is stored as 3.
        return value.typeId() == QMetaType::Double ? QVariant(qint64(qRound64(value.toDouble()))) : value;
    case FieldType::String:
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    default:
        return value;
    }
}

} // namespace

void FieldBinding::bind(const QString& control, const QString& field)
{
    auto* found = findComponent<QWidget>(m_window, control);
    if (found == nullptr)
        throw std::logic_error("no control " + control.toStdString() + " to bind to the field " + field.toStdString());
    bind(found, field);
}

void FieldBinding::bind(QWidget* control, const QString& field)
{
    // The present value counts as loaded, so changed() is false right after binding.
    m_entries.append({control, field, valueOf(control)});
}

void FieldBinding::load(const Dataset& row)
{
    for (Entry& entry : m_entries) {
        if (!entry.control)
            continue;
        setValueOf(entry.control, row.value(entry.field), m_blank);
        // Read back from the control, not taken from the row, since the control may alter it: 12.5
        // in a number edit without decimals becomes 13, and comparing with 12.5 would report a
        // change nobody made.
        entry.loaded = valueOf(entry.control);
    }
}

void FieldBinding::clear()
{
    for (Entry& entry : m_entries) {
        if (!entry.control)
            continue;
        setValueOf(entry.control, QVariant(), m_blank);
        entry.loaded = valueOf(entry.control);
    }
}

// The remembered values stay as they were, so changed() still compares with the last load(),
// clear() or bind() after storing.
void FieldBinding::store(Dataset& row) const
{
    for (const Entry& entry : m_entries) {
        if (!entry.control)
            continue;
        const int field = row.requireField(entry.field);
        // A wrong date throws rather than turn into no date.
        const auto* date = qobject_cast<const DateEdit*>(entry.control);
        const QVariant value = date != nullptr ? QVariant(date->writtenDate()) : valueOf(entry.control);
        row.setValue(field, fieldValue(row.fieldDef(field), value));
    }
}

bool FieldBinding::changed() const
{
    for (const Entry& entry : m_entries) {
        if (entry.control && valueOf(entry.control) != entry.loaded)
            return true;
    }
    return false;
}

} // namespace vorn
