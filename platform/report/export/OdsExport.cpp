#include "platform/report/export/OdsExport.h"

#include "platform/report/export/OdfPackage.h"
#include "platform/report/export/SheetGrid.h"

#include <algorithm>

namespace vorn {
namespace {

const QString kTableStyleName = QStringLiteral("table:style-name");

void appendCellStyle(XmlNode styles, const SheetStyle& style, int index)
{
    const QString name = QStringLiteral("ce%1").arg(index + 1);
    if (style.format) {
        XmlNode number = appendElement(styles, QStringLiteral("number:number-style"),
                                       {{kStyleName, QStringLiteral("N%1").arg(index + 1)}});
        appendElement(number, QStringLiteral("number:number"),
                      {{QStringLiteral("number:decimal-places"), QString::number(style.format->decimals)},
                       {QStringLiteral("number:min-decimal-places"), QString::number(style.format->decimals)},
                       {QStringLiteral("number:min-integer-digits"), QStringLiteral("1")},
                       {QStringLiteral("number:grouping"), style.format->grouped ? QStringLiteral("true") : QStringLiteral("false")}});
    }
    XmlNode cell = appendElement(styles, QStringLiteral("style:style"),
                                 {{kStyleName, name}, {kStyleFamily, QStringLiteral("table-cell")}});
    if (style.format)
        cell.appendAttribute(QStringLiteral("style:data-style-name"), QStringLiteral("N%1").arg(index + 1));
    XmlNode properties = appendElement(cell, QStringLiteral("style:table-cell-properties"),
                                       {{QStringLiteral("style:vertical-align"), odfVerticalAlign(style.vAlign)}});
    if (style.wrap)
        properties.appendAttribute(QStringLiteral("fo:wrap-option"), QStringLiteral("wrap"));
    const std::pair<int, const char*> sides[] = {
        {FrameLeft, "fo:border-left"}, {FrameRight, "fo:border-right"}, {FrameTop, "fo:border-top"}, {FrameBottom, "fo:border-bottom"}};
    for (const auto& [side, attribute] : sides) {
        if (style.frameSides & side)
            properties.appendAttribute(QString::fromLatin1(attribute), odfBorder(style.frameWidth));
    }
    appendElement(cell, QStringLiteral("style:paragraph-properties"),
                  {{QStringLiteral("fo:text-align"), odfTextAlign(style.hAlign)}});
    appendOdfTextProperties(cell, style.font);
}

QString columnStyle(StyleNames& names, XmlNode styles, double width)
{
    return names.nameOf(odfLength(width), [&](const QString& name) {
        XmlNode style = appendElement(styles, QStringLiteral("style:style"),
                                      {{kStyleName, name}, {kStyleFamily, QStringLiteral("table-column")}});
        appendElement(style, QStringLiteral("style:table-column-properties"), {{QStringLiteral("style:column-width"), odfLength(width)}});
    });
}

// `pageBreak` marks the first row of a page.
QString rowStyle(StyleNames& names, XmlNode styles, double height, bool pageBreak)
{
    return names.nameOf(odfLength(height) + (pageBreak ? QStringLiteral("|break") : QString()), [&](const QString& name) {
        XmlNode style = appendElement(styles, QStringLiteral("style:style"),
                                      {{kStyleName, name}, {kStyleFamily, QStringLiteral("table-row")}});
        XmlNode properties = appendElement(style, QStringLiteral("style:table-row-properties"),
                                           {{QStringLiteral("style:row-height"), odfLength(height)},
                                            {QStringLiteral("style:use-optimal-row-height"), QStringLiteral("false")}});
        if (pageBreak)
            properties.appendAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
    });
}

void appendEmptyCells(XmlNode row, int count, const QString& element = QStringLiteral("table:table-cell"))
{
    if (count <= 0)
        return;
    XmlNode cells = row.append(element);
    if (count > 1)
        cells.appendAttribute(QStringLiteral("table:number-columns-repeated"), QString::number(count));
}

void appendCell(XmlNode row, const SheetCell& cell)
{
    XmlNode element = appendElement(row, QStringLiteral("table:table-cell"),
                                    {{kTableStyleName, QStringLiteral("ce%1").arg(cell.style + 1)}});
    if (cell.columnSpan > 1 || cell.rowSpan > 1) {
        element.appendAttribute(QStringLiteral("table:number-columns-spanned"), QString::number(cell.columnSpan));
        element.appendAttribute(QStringLiteral("table:number-rows-spanned"), QString::number(cell.rowSpan));
    }
    if (cell.number) {
        element.appendAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
        element.appendAttribute(QStringLiteral("office:value"), QString::number(cell.number->value, 'g', 17));
    } else if (!cell.text.isEmpty()) {
        element.appendAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
    }
    if (!cell.text.isEmpty()) {
        for (const QString& line : cell.text.split(u'\n'))
            element.append(QStringLiteral("text:p"), line);
    }
}

} // namespace

QByteArray odsDocument(const PreparedDocument& document)
{
    const SheetGrid grid(document);
    XmlDocument content;
    XmlNode root = startOdfPart(content, QStringLiteral("office:document-content"));
    XmlNode styles = root.append(QStringLiteral("office:automatic-styles"));
    for (std::size_t i = 0; i < grid.styles().size(); ++i)
        appendCellStyle(styles, grid.styles()[i], int(i));
    StyleNames columnStyles(QStringLiteral("co"));
    StyleNames rowStyles(QStringLiteral("ro"));

    XmlNode table = appendElement(root.append(QStringLiteral("office:body")).append(QStringLiteral("office:spreadsheet")),
                                  QStringLiteral("table:table"), {{QStringLiteral("table:name"), QStringLiteral("Лист1")}});
    for (const double width : grid.columnWidths())
        appendElement(table, QStringLiteral("table:table-column"), {{kTableStyleName, columnStyle(columnStyles, styles, width)}});

    const int columns = int(grid.columnWidths().size());
    // Cells covered by a merged cell of an earlier row, per column: the last row they cover.
    std::vector<int> coveredUntil(std::size_t(columns), -1);
    auto next = grid.cells().begin();
    for (int r = 0; r < int(grid.rowHeights().size()); ++r) {
        const bool pageBreak = std::binary_search(grid.pageBreaks().begin(), grid.pageBreaks().end(), r);
        XmlNode row = appendElement(table, QStringLiteral("table:table-row"),
                                    {{kTableStyleName, rowStyle(rowStyles, styles, grid.rowHeights()[std::size_t(r)], pageBreak)}});
        int column = 0;
        int emptyRun = 0;
        while (column < columns) {
            if (next != grid.cells().end() && next->row == r && next->column == column) {
                appendEmptyCells(row, emptyRun);
                emptyRun = 0;
                appendCell(row, *next);
                for (int c = column; c <= next->lastColumn(); ++c)
                    coveredUntil[std::size_t(c)] = next->lastRow();
                appendEmptyCells(row, next->columnSpan - 1, QStringLiteral("table:covered-table-cell"));
                column = next->lastColumn() + 1;
                ++next;
            } else if (coveredUntil[std::size_t(column)] >= r) {
                appendEmptyCells(row, emptyRun);
                emptyRun = 0;
                row.append(QStringLiteral("table:covered-table-cell"));
                ++column;
            } else {
                ++emptyRun;
                ++column;
            }
        }
        appendEmptyCells(row, emptyRun);
    }
    return odfPackage(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                      {{QStringLiteral("content.xml"), content.toBytes(XmlStyle::Compact)}});
}

} // namespace vorn
