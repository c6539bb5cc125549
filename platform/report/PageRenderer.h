#pragma once

#include "platform/report/PreparedDocument.h"

#include <QFont>
#include <QStringList>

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

// A text item as it is drawn: as its template gives it, or, when its text does not fit its
// rectangle so, in the largest size down to 60% of the template's at which it fits (wrapped
// lines against the height, a single line against the width, or, where a single line does not
// fit, wrapped onto the lines the height holds); at that floor when nothing fits.
PreparedItem printedItem(const PreparedItem& item);
FontDef printedFont(const PreparedItem& item);

// Where the text of a text item lands as the renderer draws it, in its printed font, template
// units; past the item's rectangle the text is clipped away.
QRectF drawnTextRect(const PreparedItem& item);

// The text items of a document whose text does not fit their rectangle as drawn, one line
// each: page, text and the room it needs against the room it has.
QStringList cutTexts(const PreparedDocument& document);

// Paints a page with its top-left corner at the painter's origin; `scale` is device pixels
// per template unit. The caller fills the background.
void renderPage(QPainter& painter, const PreparedPage& page, double scale);

} // namespace vorn
