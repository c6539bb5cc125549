#include "foundation/kit/Picking.h"

#include "platform/data/Dataset.h"
#include "platform/ui/Components.h"
#include "platform/ui/WorkingWindow.h"

namespace vorn {

bool pickRow(WorkingWindow& picker, const Dataset& rows, const QList<PickedValue>& values)
{
    const bool onRow = !(rows.eof() && rows.bof());
    bool written = true;
    for (const PickedValue& value : values) {
        const QString text = onRow ? rows.asString(value.field) : QString();
        written = pickInto(picker.parentWidget(), value.target, text, value.handler, &picker) && written;
    }
    picker.leave();
    return written;
}

} // namespace vorn
