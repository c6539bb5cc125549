#pragma once

#include "platform/report/PreparedDocument.h"

#include <QFont>

class QPainter;
class QPaintDevice;

namespace vorn {

// Space between a memo's frame and its text, template units.
constexpr double kMemoGapX = 2.0;
constexpr double kMemoGapY = 1.0;

// The font of a template for a device: sized so that, drawn through a painter that maps
// template units onto the device, it keeps its point size on paper.
QFont deviceFont(const FontDef& font, const QPaintDevice* device);

// The height a memo needs for its text at the given width, template units.
double memoTextHeight(const FontDef& font, double width, bool wordWrap, const QString& text);

// Paints a page with its top-left corner at the painter's origin; `scale` is device pixels
// per template unit. The caller fills the background.
void renderPage(QPainter& painter, const PreparedPage& page, double scale);

} // namespace vorn
