#pragma once

#include <QString>

namespace vorn {

class Dataset;
class WorkingWindow;

// "Выбрать" of a list opened as a picker by an editor (the pick contract): the field of the
// current row (the empty text when there is none) is written into the editor's component of
// the target name, the editor's change handler runs once when one is named, and the picker
// closes. False, with nothing written, when the editor has no such component.
bool pickRow(WorkingWindow& picker, const Dataset& rows, const QString& field, const QString& target,
             const QString& handler = {});

} // namespace vorn
