#include "platform/ui/Placement.h"

#include "platform/text/Numbers.h"

namespace vorn {

QPoint centreBlock(QSize area, QSize block)
{
    const qint64 left = roundHalfEven((area.width() - block.width()) / 2.0);
    const qint64 top = roundHalfEven((area.height() - block.height()) / 2.0);
    const bool clearOfBand = roundHalfEven((area.height() - block.height()) / 2.0 - topBand) > 0;
    return {left > 0 ? static_cast<int>(left) : 0, clearOfBand ? static_cast<int>(top) : topBand};
}

QRect fitOnScreen(QSize wanted, QMargins frame, QRect available)
{
    const QSize size = wanted.boundedTo(available.size().shrunkBy(frame));
    QRect framed(QPoint(), size.grownBy(frame));
    framed.moveCenter(available.center());
    return framed.marginsRemoved(frame);
}

} // namespace vorn
