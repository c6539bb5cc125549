#include "shell/kit/Picking.h"

#include "platform/data/Dataset.h"
#include "platform/ui/Components.h"
#include "platform/ui/WorkingWindow.h"

namespace vorn {

bool pickRow(WorkingWindow& picker, const Dataset& rows, const QString& field, const QString& target,
             const QString& handler)
{
    const QString value = rows.eof() && rows.bof() ? QString() : rows.asString(field);
    const bool written = pickInto(picker.parentWidget(), target, value, handler, &picker);
    picker.leave();
    return written;
}

} // namespace vorn
