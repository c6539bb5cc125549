#pragma once

#include "platform/report/ReportTemplate.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace vorn {

// A printed object on a prepared page; coordinates in template units from the page's corner.
struct PreparedItem {
    enum class Kind { Text, Line, Rectangle };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    FontDef font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    int frameSides = 0;
    double frameWidth = 1.0;
};

struct PreparedPage {
    QSizeF size; // template units
    ReportPage::Orientation orientation = ReportPage::Orientation::Portrait;
    std::vector<PreparedItem> items;
};

// The pages of one or several prepared templates, in order.
struct PreparedDocument {
    std::vector<PreparedPage> pages;
};

// The text items of a page in reading order, grouped into lines: items whose tops lie close
// together make one line, ordered left to right. Exports and tests read pages this way.
std::vector<std::vector<const PreparedItem*>> textLines(const PreparedPage& page);

// A page as plain text: the texts of each line joined by a blank, the lines by "\n".
QString pageText(const PreparedPage& page);

} // namespace vorn
