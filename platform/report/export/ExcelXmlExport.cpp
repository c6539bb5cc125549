#include "platform/report/export/ExcelXmlExport.h"

#include "platform/report/export/Alignment.h"
#include "platform/report/export/ExportXml.h"
#include "platform/report/export/SheetGrid.h"

#include <pugixml.hpp>

namespace vorn {
namespace {

constexpr double kPointsPerUnit = 72.0 / 96.0;
const QString kOn = QStringLiteral("1");

void appendStyle(XmlNode styles, const SheetStyle& style, int index)
{
    XmlNode element = appendElement(styles, QStringLiteral("Style"), {{QStringLiteral("ss:ID"), QStringLiteral("s%1").arg(index + 1)}});
    XmlNode alignment = appendElement(element, QStringLiteral("Alignment"),
                                      {{QStringLiteral("ss:Horizontal"),
                                        alignmentName<QString>(style.hAlign, QStringLiteral("Left"), QStringLiteral("Right"),
                                                               QStringLiteral("Center"), QStringLiteral("Justify"))},
                                       {QStringLiteral("ss:Vertical"),
                                        alignmentName<QString>(style.vAlign, QStringLiteral("Top"), QStringLiteral("Center"),
                                                               QStringLiteral("Bottom"))}});
    if (style.wrap)
        alignment.appendAttribute(QStringLiteral("ss:WrapText"), kOn);
    XmlNode borders = element.append(QStringLiteral("Borders"));
    const std::pair<int, const char*> sides[] = {{FrameLeft, "Left"}, {FrameRight, "Right"}, {FrameTop, "Top"}, {FrameBottom, "Bottom"}};
    for (const auto& [side, position] : sides) {
        if (style.frameSides & side) {
            appendElement(borders, QStringLiteral("Border"),
                          {{QStringLiteral("ss:Position"), QString::fromLatin1(position)},
                           {QStringLiteral("ss:LineStyle"), QStringLiteral("Continuous")},
                           {QStringLiteral("ss:Weight"), QString::number(style.borderWeight())}});
        }
    }
    XmlNode font = appendElement(element, QStringLiteral("Font"),
                                 {{QStringLiteral("ss:FontName"), style.font.family},
                                  {QStringLiteral("ss:Size"), xmlNumber(style.font.pointSize)}});
    if (style.font.bold)
        font.appendAttribute(QStringLiteral("ss:Bold"), kOn);
    if (style.font.italic)
        font.appendAttribute(QStringLiteral("ss:Italic"), kOn);
    if (style.font.underline)
        font.appendAttribute(QStringLiteral("ss:Underline"), QStringLiteral("Single"));
    if (style.font.strikeOut)
        font.appendAttribute(QStringLiteral("ss:StrikeThrough"), kOn);
    if (style.format)
        appendElement(element, QStringLiteral("NumberFormat"), {{QStringLiteral("ss:Format"), style.format->formatCode()}});
}

void appendCell(XmlNode row, const SheetCell& cell, bool indexed)
{
    XmlNode element = appendElement(row, QStringLiteral("Cell"), {{QStringLiteral("ss:StyleID"), QStringLiteral("s%1").arg(cell.style + 1)}});
    if (indexed)
        element.appendAttribute(QStringLiteral("ss:Index"), QString::number(cell.column + 1));
    if (cell.columnSpan > 1)
        element.appendAttribute(QStringLiteral("ss:MergeAcross"), QString::number(cell.columnSpan - 1));
    if (cell.rowSpan > 1)
        element.appendAttribute(QStringLiteral("ss:MergeDown"), QString::number(cell.rowSpan - 1));
    if (cell.number) {
        appendElement(element, QStringLiteral("Data"), {{QStringLiteral("ss:Type"), QStringLiteral("Number")}})
            .setText(QString::number(cell.number->value, 'g', 17));
    } else if (!cell.text.isEmpty()) {
        appendElement(element, QStringLiteral("Data"), {{QStringLiteral("ss:Type"), QStringLiteral("String")}}).setText(cell.text);
    }
}

void appendPageBreaks(XmlNode worksheet, const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    XmlNode breaks = appendElement(worksheet, QStringLiteral("PageBreaks"),
                                   {{QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:excel")}})
                         .append(QStringLiteral("RowBreaks"));
    // A break goes before the row it names, counted from 0.
    for (const int row : rows)
        breaks.append(QStringLiteral("RowBreak")).append(QStringLiteral("Row"), QString::number(row));
}

} // namespace

QByteArray excelXmlDocument(const PreparedDocument& document)
{
    const SheetGrid grid(document);
    XmlDocument xml;
    XmlNode workbook = startUtf8Document(
        xml, QStringLiteral("Workbook"),
        {{QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet")},
         {QStringLiteral("xmlns:o"), QStringLiteral("urn:schemas-microsoft-com:office:office")},
         {QStringLiteral("xmlns:x"), QStringLiteral("urn:schemas-microsoft-com:office:excel")},
         {QStringLiteral("xmlns:ss"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet")}});
    // Tells the desktop that the file opens in a spreadsheet program.
    const pugi::xml_node root(workbook.internalNode());
    pugi::xml_node instruction = root.parent().insert_child_before(pugi::node_pi, root);
    instruction.set_name("mso-application");
    instruction.set_value("progid=\"Excel.Sheet\"");

    XmlNode styles = workbook.append(QStringLiteral("Styles"));
    for (std::size_t i = 0; i < grid.styles().size(); ++i)
        appendStyle(styles, grid.styles()[i], int(i));

    XmlNode worksheet = appendElement(workbook, QStringLiteral("Worksheet"), {{QStringLiteral("ss:Name"), QStringLiteral("Лист1")}});
    XmlNode table = worksheet.append(QStringLiteral("Table"));
    for (const double width : grid.columnWidths()) {
        appendElement(table, QStringLiteral("Column"),
                      {{QStringLiteral("ss:AutoFitWidth"), QStringLiteral("0")},
                       {QStringLiteral("ss:Width"), xmlNumber(width * kPointsPerUnit)}});
    }
    auto next = grid.cells().begin();
    for (int r = 0; r < int(grid.rowHeights().size()); ++r) {
        XmlNode row = appendElement(table, QStringLiteral("Row"),
                                    {{QStringLiteral("ss:AutoFitHeight"), QStringLiteral("0")},
                                     {QStringLiteral("ss:Height"), xmlNumber(grid.rowHeights()[std::size_t(r)] * kPointsPerUnit)}});
        // A cell names its column when the one before it in the row is not its neighbour.
        int expected = 0;
        for (; next != grid.cells().end() && next->row == r; ++next) {
            appendCell(row, *next, next->column != expected);
            expected = next->lastColumn() + 1;
        }
    }
    appendPageBreaks(worksheet, grid.pageBreaks());
    return xml.toBytes(XmlStyle::Compact);
}

} // namespace vorn
