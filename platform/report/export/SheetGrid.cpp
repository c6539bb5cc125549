#include "platform/report/export/SheetGrid.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace vorn {
namespace {

// Edges closer than this (template units, about half a millimetre) are one edge.
constexpr double kEdgeTolerance = 2.0;
// Spreadsheets keep rows of up to 409 points; taller gaps become several rows.
constexpr double kMaxRowHeight = 540.0;
// Digits a spreadsheet's number keeps exactly.
constexpr int kMaxDigits = 15;

bool onSheet(const PreparedItem& item)
{
    return item.kind == PreparedItem::Kind::Text && (!item.text.isEmpty() || item.frameSides != 0)
        && item.rect.width() > 0 && item.rect.height() > 0;
}

// Sorted, with every edge within the tolerance of the one before it joined to it.
std::vector<double> joinedEdges(std::vector<double> edges)
{
    std::sort(edges.begin(), edges.end());
    std::vector<double> joined;
    for (const double edge : edges) {
        if (joined.empty() || edge - joined.back() > kEdgeTolerance)
            joined.push_back(edge);
    }
    return joined;
}

// The joined edge that an edge of a box went into.
int edgeIndex(const std::vector<double>& joined, double edge)
{
    const auto after = std::upper_bound(joined.begin(), joined.end(), edge);
    return std::max(int(after - joined.begin()) - 1, 0);
}

// The cells a box takes between two of its edges: the first one and how many. A box thinner
// than the tolerance still takes one cell, the last one when its edges joined the grid's end.
std::pair<int, int> cellsBetween(const std::vector<double>& joined, double from, double to)
{
    const int cells = int(joined.size()) - 1;
    const int first = std::min(edgeIndex(joined, from), cells - 1);
    const int end = std::min(edgeIndex(joined, to), cells);
    return {first, std::max(end - first, 1)};
}

std::vector<double> withTallGapsSplit(const std::vector<double>& edges)
{
    std::vector<double> split;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        split.push_back(edges[i]);
        if (i + 1 == edges.size())
            break;
        const double gap = edges[i + 1] - edges[i];
        const int parts = int(std::ceil(gap / kMaxRowHeight));
        for (int part = 1; part < parts; ++part)
            split.push_back(edges[i] + gap * part / parts);
    }
    return split;
}

std::vector<double> sizesBetween(const std::vector<double>& edges)
{
    std::vector<double> sizes;
    for (std::size_t i = 1; i < edges.size(); ++i)
        sizes.push_back(edges[i] - edges[i - 1]);
    return sizes;
}

// The boxes of a page as the sheet takes them: boxes with text in reading order, then the
// boxes that only draw a frame, so that a frame never pushes a text out of its place.
std::vector<const PreparedItem*> sheetOrder(const PreparedPage& page)
{
    std::vector<const PreparedItem*> items;
    for (const PreparedItem& item : page.items) {
        if (onSheet(item))
            items.push_back(&item);
    }
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
        if (a->text.isEmpty() != b->text.isEmpty())
            return !a->text.isEmpty();
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return items;
}

bool sameFont(const FontDef& a, const FontDef& b)
{
    return a.family == b.family && a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

} // namespace

std::optional<SheetNumber> SheetNumber::parse(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-?)(\\d{1,3}(?:[ \\x{00A0}]\\d{3})+|\\d+)(?:[.,](\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    QString digits = whole;
    digits.remove(u' ').remove(QChar(0x00A0));
    const QString fraction = match.captured(3);
    if ((digits.size() > 1 && digits.startsWith(u'0')) || digits.size() + fraction.size() > kMaxDigits)
        return std::nullopt;
    SheetNumber number;
    number.grouped = digits.size() != whole.size();
    number.decimals = int(fraction.size());
    number.value = (match.captured(1) + digits + u'.' + (fraction.isEmpty() ? QStringLiteral("0") : fraction)).toDouble();
    return number;
}

QString SheetNumber::formatCode() const
{
    QString code = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        code += u'.' + QString(decimals, u'0');
    return code;
}

bool SheetStyle::operator==(const SheetStyle& other) const
{
    const auto sameFormat = [](const std::optional<SheetNumber>& a, const std::optional<SheetNumber>& b) {
        return a.has_value() == b.has_value() && (!a || (a->decimals == b->decimals && a->grouped == b->grouped));
    };
    return sameFont(font, other.font) && hAlign == other.hAlign && vAlign == other.vAlign && wrap == other.wrap
        && frameSides == other.frameSides && frameWidth == other.frameWidth && sameFormat(format, other.format);
}

SheetGrid::SheetGrid(const PreparedDocument& document)
{
    std::vector<double> columnEdges{0.0};
    std::vector<std::vector<double>> pageRowEdges;
    for (const PreparedPage& page : document.pages) {
        std::vector<double> rowEdges{0.0};
        for (const PreparedItem& item : page.items) {
            if (!onSheet(item))
                continue;
            columnEdges.insert(columnEdges.end(), {item.rect.left(), item.rect.right()});
            rowEdges.insert(rowEdges.end(), {item.rect.top(), item.rect.bottom()});
        }
        pageRowEdges.push_back(rowEdges.size() > 1 ? withTallGapsSplit(joinedEdges(rowEdges)) : std::vector<double>());
    }
    m_columnEdges = joinedEdges(columnEdges);
    m_columnWidths = sizesBetween(m_columnEdges);

    std::vector<int> firstRows;
    for (const std::vector<double>& edges : pageRowEdges) {
        firstRows.push_back(int(m_rowHeights.size()));
        const std::vector<double> heights = sizesBetween(edges);
        m_rowHeights.insert(m_rowHeights.end(), heights.begin(), heights.end());
    }
    for (std::size_t p = 1; p < firstRows.size(); ++p) {
        if (firstRows[p] > firstRows[p - 1] && firstRows[p] < int(m_rowHeights.size()))
            m_pageBreaks.push_back(firstRows[p]);
    }

    m_owners.assign(m_rowHeights.size() * m_columnWidths.size(), -1);
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        placePage(document.pages[p], pageRowEdges[p], firstRows[p]);

    for (const Placed& placed : m_placed) {
        SheetCell cell = placed.cell;
        cell.number = SheetNumber::parse(cell.text);
        cell.style = styleOf(*placed.item, placed.frameSides, cell);
        m_cells.push_back(cell);
    }
    std::sort(m_cells.begin(), m_cells.end(), [](const SheetCell& a, const SheetCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    m_placed = {};
    m_owners = {};
}

void SheetGrid::placePage(const PreparedPage& page, const std::vector<double>& rowEdges, int firstRow)
{
    if (rowEdges.size() < 2 || m_columnEdges.size() < 2)
        return;
    for (const PreparedItem* item : sheetOrder(page)) {
        SheetCell cell;
        std::tie(cell.row, cell.rowSpan) = cellsBetween(rowEdges, item->rect.top(), item->rect.bottom());
        cell.row += firstRow;
        std::tie(cell.column, cell.columnSpan) = cellsBetween(m_columnEdges, item->rect.left(), item->rect.right());
        cell.text = item->text;
        place(*item, cell);
    }
}

void SheetGrid::place(const PreparedItem& item, SheetCell cell)
{
    std::optional<std::pair<int, int>> firstFree;
    bool allFree = true;
    for (int row = cell.row; row <= cell.lastRow(); ++row) {
        for (int column = cell.column; column <= cell.lastColumn(); ++column) {
            if (owner(row, column) >= 0)
                allFree = false;
            else if (!firstFree)
                firstFree = {row, column};
        }
    }
    if (allFree) {
        take(item, cell);
        return;
    }
    if (item.text.isEmpty()) {
        const int other = owner(cell.row, cell.column);
        if (other >= 0) {
            Placed& same = m_placed[std::size_t(other)];
            if (same.cell.row == cell.row && same.cell.column == cell.column && same.cell.rowSpan == cell.rowSpan
                && same.cell.columnSpan == cell.columnSpan)
                same.frameSides |= item.frameSides;
        }
        return;
    }
    if (firstFree) {
        cell.row = firstFree->first;
        cell.column = firstFree->second;
        cell.rowSpan = cell.columnSpan = 1;
        take(item, cell);
        return;
    }
    m_placed[std::size_t(owner(cell.row, cell.column))].cell.text += u'\n' + item.text;
}

void SheetGrid::take(const PreparedItem& item, const SheetCell& cell)
{
    const int index = int(m_placed.size());
    m_placed.push_back({cell, &item, item.frameSides});
    for (int row = cell.row; row <= cell.lastRow(); ++row) {
        for (int column = cell.column; column <= cell.lastColumn(); ++column)
            owner(row, column) = index;
    }
}

int SheetGrid::styleOf(const PreparedItem& item, int frameSides, const SheetCell& cell)
{
    SheetStyle style;
    style.font = item.font;
    style.hAlign = item.hAlign;
    style.vAlign = item.vAlign;
    style.wrap = item.wordWrap || cell.text.contains(u'\n');
    style.frameSides = frameSides;
    style.frameWidth = frameSides != 0 ? item.frameWidth : 1.0;
    style.format = cell.number;
    const auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found != m_styles.end())
        return int(found - m_styles.begin());
    m_styles.push_back(style);
    return int(m_styles.size() - 1);
}

} // namespace vorn
