#include "platform/report/PreparedDocument.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// Tops closer than this (template units, about 1 mm) are one line.
constexpr double kLineTolerance = 4.0;

} // namespace

std::vector<std::vector<const PreparedItem*>> textLines(const PreparedPage& page)
{
    std::vector<const PreparedItem*> items;
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text && !item.text.isEmpty())
            items.push_back(&item);
    }
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PreparedItem*>> lines;
    double lineTop = 0;
    for (const PreparedItem* item : items) {
        if (lines.empty() || std::abs(item->rect.top() - lineTop) > kLineTolerance) {
            lines.emplace_back();
            lineTop = item->rect.top();
        }
        lines.back().push_back(item);
    }
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return a->rect.left() < b->rect.left();
        });
    }
    return lines;
}

QString pageText(const PreparedPage& page)
{
    QStringList lines;
    for (const auto& line : textLines(page)) {
        QStringList texts;
        for (const PreparedItem* item : line)
            texts << item->text;
        lines << texts.join(u' ');
    }
    return lines.join(u'\n');
}

} // namespace vorn
