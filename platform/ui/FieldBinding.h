#pragma once

#include "platform/data/Dataset.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vorn {

// The controls of an editor bound to the fields of a row: load() fills each control from its
// field, store() writes each field from its control, changed() says whether the user changed
// anything since. A control takes the field's value by its kind: a date edit a date, a
// number edit a number, a code list the code, a check box a logical (in a number field 1 or
// 0), a masked edit or text edit or combo box the text. Loading runs no change handler of
// the controls.
//
//   FieldBinding fields(this);
//   fields.bind(u"Edit_fam"_s, u"family"_s);
//   fields.bind(u"DBDateTimeEditEh1"_s, u"d_birth"_s);
//   fields.load(spisok);                  // EditMode 1
//   ...
//   writes.edit(spisok);
//   fields.store(spisok);
class FieldBinding {
public:
    // What a number edit shows for a blank number field: nothing, or 0 where the edit always
    // holds a number (as the form editors read every number field).
    enum class BlankNumber { Empty, Zero };

    // Controls bound by name are found on the window without regard to case.
    explicit FieldBinding(QWidget* window, BlankNumber blank = BlankNumber::Empty) : m_window(window), m_blank(blank) {}

    // A missing control is a fault of the window: std::logic_error naming it.
    void bind(const QString& control, const QString& field);
    void bind(QWidget* control, const QString& field);

    void load(const Dataset& row);
    // Empties every control (a new row), then takes that as the loaded state.
    void clear();
    // Writes every field of the row, which the caller has put into editing. A date edit
    // holding a wrong date throws (DateEdit::writtenDate): the caller refuses it first.
    void store(Dataset& row) const;
    bool changed() const;

private:
    struct Entry {
        QPointer<QWidget> control;
        QString field;
        QVariant loaded;
    };

    QPointer<QWidget> m_window;
    BlankNumber m_blank;
    QList<Entry> m_entries;
};

} // namespace vorn
