#pragma once

#include "platform/report/PreparedDocument.h"

#include <QString>
#include <optional>
#include <vector>

namespace vorn {

// A number shown in a box, as a spreadsheet keeps it: the value, and how the box showed it.
struct SheetNumber {
    double value = 0;
    int decimals = 0;
    bool grouped = false; // digits in threes, "2 002.00"

    // The number a box's text shows ("2 002.00", "-15", "3,5"), or nothing when the text is
    // not a plain number: codes with leading zeros, dates, insurance numbers and numbers with
    // more digits than a spreadsheet keeps stay text.
    static std::optional<SheetNumber> parse(const QString& text);

    // The spreadsheet's format code for it: "0", "#,##0.00".
    QString formatCode() const;

    bool operator==(const SheetNumber&) const = default;
};

// How a cell looks: the box's font, alignment and frame, and the number's format.
struct SheetStyle {
    FontDef font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;
    int frameSides = 0;
    double frameWidth = 1.0;             // template units
    std::optional<SheetNumber> format;   // decimals and grouping; the value is not part of it

    // Spreadsheets draw borders in three weights: 1 thin, 2 medium, 3 thick.
    int borderWeight() const { return frameWidth <= 1.5 ? 1 : frameWidth <= 2.5 ? 2 : 3; }

    bool operator==(const SheetStyle& other) const;
};

// One box on the grid: it covers `rowSpan` rows from `row` and `columnSpan` columns from `column`.
struct SheetCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QString text;
    std::optional<SheetNumber> number;
    int style = 0; // index into SheetGrid::styles()

    int lastRow() const { return row + rowSpan - 1; }
    int lastColumn() const { return column + columnSpan - 1; }
};

// The pages of a document laid out as one sheet. The left and right edges of the boxes of all
// pages make the columns, the top and bottom edges of each page's boxes make its rows, and the
// pages follow one another down the sheet. A box takes the cells between its edges, so a box
// across several columns or rows becomes one merged cell.
//
// Cells never overlap: a box whose cells are partly taken gets the first free cell among them,
// and when none is free its text joins that of the cell in its way. A box with a frame and no
// text adds its frame to a cell of exactly its place, or is left out when it meets another cell.
// Lines and rectangles have no place on a sheet.
class SheetGrid {
public:
    explicit SheetGrid(const PreparedDocument& document);

    // Sizes in template units.
    const std::vector<double>& columnWidths() const { return m_columnWidths; }
    const std::vector<double>& rowHeights() const { return m_rowHeights; }
    // The first row of every page after the first: where the printed sheet breaks.
    const std::vector<int>& pageBreaks() const { return m_pageBreaks; }
    // By row, then by column.
    const std::vector<SheetCell>& cells() const { return m_cells; }
    // Each distinct look once, in the order of first use.
    const std::vector<SheetStyle>& styles() const { return m_styles; }

private:
    struct Placed {
        SheetCell cell;
        const PreparedItem* item;
        int frameSides;
    };

    void placePage(const PreparedPage& page, const std::vector<double>& rowEdges, int firstRow);
    void place(const PreparedItem& item, SheetCell cell);
    void take(const PreparedItem& item, const SheetCell& cell);
    int& owner(int row, int column) { return m_owners[std::size_t(row) * m_columnWidths.size() + column]; }
    int styleOf(const PreparedItem& item, int frameSides, const SheetCell& cell);

    std::vector<double> m_columnEdges;
    std::vector<double> m_columnWidths;
    std::vector<double> m_rowHeights;
    std::vector<int> m_pageBreaks;
    // Only while the grid is built.
    std::vector<Placed> m_placed;
    std::vector<int> m_owners; // per cell of the grid: the index in m_placed, or -1
    std::vector<SheetCell> m_cells;
    std::vector<SheetStyle> m_styles;
};

} // namespace vorn
