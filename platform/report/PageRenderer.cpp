#include "platform/report/PageRenderer.h"

#include "platform/fonts/ShippedFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kUnitsPerInch = 96.0;

int textFlags(const PreparedItem& item)
{
    int flags = 0;
    switch (item.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Block:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (item.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    }
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// A device of the template's own resolution, for measuring text.
const QImage& unitDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kUnitsPerInch / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image;
}

// Where a text item's text is laid out: its rectangle less the memo's gaps.
QRectF textRoom(const PreparedItem& item)
{
    return item.rect.adjusted(kMemoGapX, kMemoGapY, -kMemoGapX, -kMemoGapY);
}

// Below a hundredth of a unit the difference is rounding, not a cut.
constexpr double kSlack = 0.01;

// A text too long for its box is drawn smaller rather than cut, in steps of half a point, but
// never below this share of its template's size: smaller than that, a form is no longer legible.
constexpr double kShrinkStep = 0.5;
constexpr double kShrinkFloor = 0.6;

QFontMetricsF unitMetrics(const FontDef& font)
{
    const QImage& device = unitDevice();
    return QFontMetricsF(deviceFont(font, &device), &device);
}

QRectF laidOutRect(const PreparedItem& item, const QFontMetricsF& metrics)
{
    return metrics.boundingRect(textRoom(item), textFlags(item), item.text);
}

bool holds(const PreparedItem& item, const QRectF& drawn)
{
    return item.rect.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(drawn);
}

// Whether the text fits its item in these metrics. One line not wrapped, the common case, is
// settled by its advance alone; only what fails that is laid out.
bool fits(const PreparedItem& item, const QFontMetricsF& metrics)
{
    if (!item.wordWrap && !item.text.contains(u'\n')) {
        const QRectF room = textRoom(item);
        if (metrics.horizontalAdvance(item.text) <= room.width() && metrics.height() <= room.height())
            return true;
    }
    return holds(item, laidOutRect(item, metrics));
}

void drawFrame(QPainter& painter, const PreparedItem& item)
{
    if (item.frameSides == 0)
        return;
    painter.setPen(QPen(Qt::black, item.frameWidth));
    const QRectF& r = item.rect;
    if (item.frameSides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frameSides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frameSides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frameSides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

QFont deviceFont(const FontDef& def, const QPaintDevice* device)
{
    QFont font(shippedFamily(def.family));
    const int dpi = device ? device->logicalDpiY() : static_cast<int>(kUnitsPerInch);
    font.setPointSizeF(def.pointSize * kUnitsPerInch / (dpi > 0 ? dpi : kUnitsPerInch));
    font.setBold(def.bold);
    font.setItalic(def.italic);
    font.setUnderline(def.underline);
    font.setStrikeOut(def.strikeOut);
    return font;
}

double memoTextHeight(const FontDef& font, double width, bool wordWrap, const QString& text)
{
    const QFontMetricsF metrics = unitMetrics(font);
    const double inner = std::max(width - 2 * kMemoGapX, 1.0);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, inner, 1e6),
                                               wordWrap ? Qt::TextWordWrap : 0, text);
    return bounds.height() + 2 * kMemoGapY;
}

PreparedItem printedItem(const PreparedItem& item)
{
    if (item.text.isEmpty() || fits(item, unitMetrics(item.font)))
        return item;
    const double floor = item.font.pointSize * kShrinkFloor;
    PreparedItem printed = item;
    // A single line that its box cannot hold may take the lines the box's height has room for.
    PreparedItem wrapped = item;
    wrapped.wordWrap = true;
    const bool mayWrap = !item.wordWrap;
    do {
        printed.font.pointSize = std::max(printed.font.pointSize - kShrinkStep, floor);
        const QFontMetricsF metrics = unitMetrics(printed.font);
        if (fits(printed, metrics))
            return printed;
        wrapped.font = printed.font;
        if (mayWrap && fits(wrapped, metrics))
            return wrapped;
    } while (printed.font.pointSize > floor);
    return printed;
}

FontDef printedFont(const PreparedItem& item)
{
    return printedItem(item).font;
}

QRectF drawnTextRect(const PreparedItem& item)
{
    const PreparedItem printed = printedItem(item);
    return laidOutRect(printed, unitMetrics(printed.font));
}

QStringList cutTexts(const PreparedDocument& document)
{
    QStringList cut;
    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        for (const PreparedItem& item : document.pages[page].items) {
            if (item.kind != PreparedItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            const QRectF drawn = drawnTextRect(item);
            if (holds(item, drawn))
                continue;
            const auto units = [](double value) { return QString::number(value, 'f', 1); };
            cut << QStringLiteral("page %1: \"%2\" at (%3, %4) needs %5 x %6, has %7 x %8")
                       .arg(QString::number(page + 1), item.text, units(item.rect.left()), units(item.rect.top()),
                            units(drawn.width() + 2 * kMemoGapX), units(drawn.height() + 2 * kMemoGapY),
                            units(item.rect.width()), units(item.rect.height()));
        }
    }
    return cut;
}

void renderPage(QPainter& painter, const PreparedPage& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPaintDevice* device = painter.device();
    for (const PreparedItem& item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text: {
            if (!item.text.isEmpty()) {
                painter.setPen(Qt::black);
                const PreparedItem printed = printedItem(item);
                painter.setFont(deviceFont(printed.font, device));
                painter.save();
                painter.setClipRect(item.rect);
                painter.drawText(textRoom(item), textFlags(printed), item.text);
                painter.restore();
            }
            drawFrame(painter, item);
            break;
        }
        case PreparedItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.frameWidth));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PreparedItem::Kind::Rectangle:
            painter.setPen(QPen(Qt::black, item.frameWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        }
    }
    painter.restore();
}

} // namespace vorn
