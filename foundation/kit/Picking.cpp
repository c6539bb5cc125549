#include "foundation/kit/Picking.h"

#include "foundation/boxes/Boxes.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Components.h"
#include "platform/ui/WorkingWindow.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QString tooLongMessage(int room, qsizetype length)
{
    return u"Выбранное значение не помещается в поле.\rДлина поля: %1, длина значения: %2."_s.arg(room).arg(length);
}

} // namespace

bool pickRow(WorkingWindow& picker, const Dataset& rows, const QList<PickedValue>& values)
{
    const bool onRow = !(rows.eof() && rows.bof());
    QStringList texts;
    for (const PickedValue& value : values)
        texts << (onRow ? rows.asString(value.field) : QString());
    // A box would cut a longer value without a sign: the row is refused before anything is
    // written, so that its values are never written in part.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto room = componentRoom(findComponent(picker.parentWidget(), values[i].target));
        if (room && texts[i].size() > *room) {
            warn(tooLongMessage(*room, texts[i].size()));
            return false;
        }
    }
    bool written = true;
    for (qsizetype i = 0; i < values.size(); ++i)
        written = pickInto(picker.parentWidget(), values[i].target, texts[i], values[i].handler, &picker) && written;
    picker.leave();
    return written;
}

} // namespace vorn
