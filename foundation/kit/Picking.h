#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <QString>

namespace vorn {

class Dataset;

// One value a pick gives its caller: the field of the current row, the caller's component it
// goes into, and the caller's change handler to run after writing it (none when empty).
struct PickedValue {
    QString field;
    QString target;
    QString handler = {};
};

// "Выбрать" of a list opened as a picker by an editor (the pick contract): each value of the
// current row (the empty text when there is none) is written, in order, into the editor's
// component of its target name, the editor's change handler runs once after its value when
// one is named, and the picker closes. False when the editor lacks a target component; the
// values it has are written all the same. A value longer than its component holds is refused
// with a warning before anything is written, and the picker stays open for another row; false.
bool pickRow(WorkingWindow& picker, const Dataset& rows, const QList<PickedValue>& values);

inline bool pickRow(WorkingWindow& picker, const Dataset& rows, const QString& field, const QString& target,
                    const QString& handler = {})
{
    return pickRow(picker, rows, {{field, target, handler}});
}

// Opens the list W as a picker over caller, whose components its "Выбрать" fills: the open
// instance or a new one, its public fields set by prepare before it shows.
template <class W, class Prepare>
W* openPicker(QWidget* caller, Prepare&& prepare)
{
    W* picker = childWindow<W>(caller);
    prepare(*picker);
    picker->show();
    return picker;
}

template <class W>
W* openPicker(QWidget* caller)
{
    return openPicker<W>(caller, [](W&) {});
}

} // namespace vorn
