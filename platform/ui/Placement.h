#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vorn {

// The size every working window is centred as, whatever its real size.
inline constexpr QSize workingWindowFrame{808, 545};
// The band at the top of the host that a centred block never enters.
inline constexpr int topBand = 24;

// A block of the given size centred in an area: halves round to even; a block wider than
// the area sits at the left edge, one that would reach into the top band sits just below it.
QPoint centreBlock(QSize area, QSize block);

// Where a working window whose parent is the main window goes in the main window's area.
inline QPoint centreWorkingWindow(QSize area)
{
    return centreBlock(area, workingWindowFrame);
}

// Where a window of its own (the guide) of the wanted size goes on a screen's available area,
// its frame around it: no larger than the area and centred on it, so that the frame and its
// buttons lie on the screen.
QRect fitOnScreen(QSize wanted, QMargins frame, QRect available);

} // namespace vorn
