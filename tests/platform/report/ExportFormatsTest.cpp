// Every export format written from one prepared two-page document, then read back by a reader
// that does not share the writer's code: unzip and an XML parser for the zip containers, Qt's
// image readers for pictures, a small tokenizer for RTF's control words.

#include "platform/report/ReportExport.h"
#include "platform/report/export/SheetGrid.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

using namespace vorn;

namespace export_formats_test {
namespace {

constexpr double kA4Width = 210 * kUnitsPerMm;
constexpr double kA4Height = 297 * kUnitsPerMm;
constexpr double kA6Width = 148 * kUnitsPerMm;
constexpr double kA6Height = 105 * kUnitsPerMm;
constexpr int kAllSides = FrameLeft | FrameRight | FrameTop | FrameBottom;

PreparedItem textBox(QRectF rect, const QString& text, int frameSides = kAllSides, HAlign hAlign = HAlign::Left)
{
    PreparedItem item;
    item.rect = rect;
    item.text = text;
    item.frameSides = frameSides;
    item.hAlign = hAlign;
    return item;
}

PreparedItem shape(PreparedItem::Kind kind, QRectF rect)
{
    PreparedItem item;
    item.kind = kind;
    item.rect = rect;
    return item;
}

// A list on A4 (a title, a framed table with sums, a two-line total across both columns, codes
// that only look like numbers, a line, a rectangle, an empty framed box) and a label on
// landscape A6.
PreparedDocument twoPageDocument()
{
    PreparedPage list;
    list.size = {kA4Width, kA4Height};
    PreparedItem title = textBox({38, 38, 320, 30}, QStringLiteral("Список застрахованных лиц"), 0, HAlign::Center);
    title.font.bold = true;
    title.font.pointSize = 12;
    PreparedItem total = textBox({38, 144, 320, 40}, QStringLiteral("Итого:\nдва человека"));
    total.vAlign = VAlign::Center;
    list.items = {
        title,
        textBox({38, 80, 200, 24}, QStringLiteral("Фамилия, имя")),
        textBox({238, 80, 120, 24}, QStringLiteral("Сумма"), kAllSides, HAlign::Center),
        textBox({38, 104, 200, 20}, QStringLiteral("Иванов Иван")),
        textBox({238, 104, 120, 20}, QStringLiteral("2 002.00"), kAllSides, HAlign::Right),
        textBox({38, 124, 200, 20}, QStringLiteral("Петров Пётр")),
        textBox({238, 124, 120, 20}, QStringLiteral("-15"), kAllSides, HAlign::Right),
        total,
        textBox({38, 190, 200, 20}, QStringLiteral("087-001-000001"), 0),
        textBox({238, 190, 120, 20}, QStringLiteral("007"), 0),
        shape(PreparedItem::Kind::Line, {38, 220, 320, 0}),
        shape(PreparedItem::Kind::Rectangle, {30, 30, 336, 190}),
        textBox({238, 230, 120, 20}, QString()),
    };

    PreparedPage label;
    label.size = {kA6Width, kA6Height};
    label.orientation = ReportPage::Orientation::Landscape;
    PreparedItem heading = textBox({20, 20, 300, 40}, QStringLiteral("Этикетка пачки № 7"), kAllSides, HAlign::Center);
    heading.font.bold = true;
    heading.font.pointSize = 14;
    label.items = {
        heading,
        textBox({20, 60, 300, 20}, QStringLiteral("1/3"), FrameBottom, HAlign::Center),
        textBox({20, 80, 300, 20}, QStringLiteral("3,5"), 0),
    };
    return {{list, label}};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray unzipEntry(const QString& archive, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStandardPaths::findExecutable(QStringLiteral("unzip")), {QStringLiteral("-p"), archive, entry});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

pugi::xml_document parseXml(const QByteArray& bytes)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.constData(), std::size_t(bytes.size()));
    EXPECT_TRUE(parsed) << parsed.description();
    return xml;
}

QString textOf(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get());
}

QString attributeOf(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

double millimetresToUnits(const QString& length)
{
    EXPECT_TRUE(length.endsWith(QStringLiteral("mm"))) << length.toStdString();
    return QStringView(length).chopped(2).toDouble() * kUnitsPerMm;
}

// A spreadsheet as the readers below find it, sizes in template units.
struct ReadCell {
    QString text;
    std::optional<double> number;
    int rowSpan = 1;
    int columnSpan = 1;
    bool framed = false;
};

struct ReadSheet {
    std::map<std::pair<int, int>, ReadCell> cells;
    std::vector<double> columnWidths;
    std::vector<double> rowHeights;
    std::vector<int> pageBreaks; // first rows of the pages after the first
};

// The file keeps a column's width in digits of the default font, 7 pixels each.
double xlsxColumnPixels(double digits)
{
    return digits * 7;
}

std::pair<int, int> cellReference(const QString& reference)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^([A-Z]+)(\\d+)$")).match(reference);
    EXPECT_TRUE(m.hasMatch()) << reference.toStdString();
    int column = 0;
    for (const QChar letter : m.captured(1))
        column = column * 26 + (letter.unicode() - u'A' + 1);
    return {m.captured(2).toInt() - 1, column - 1};
}

ReadSheet readXlsx(const QString& path)
{
    const pugi::xml_document sheet = parseXml(unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    const pugi::xml_document strings = parseXml(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    const pugi::xml_document styles = parseXml(unzipEntry(path, QStringLiteral("xl/styles.xml")));
    QStringList shared;
    for (const pugi::xml_node si : strings.child("sst").children("si"))
        shared << textOf(si.child("t"));
    std::vector<bool> framedBorders;
    for (const pugi::xml_node border : styles.child("styleSheet").child("borders").children("border"))
        framedBorders.push_back(border.child("left").attribute("style") || border.child("right").attribute("style")
                                || border.child("top").attribute("style") || border.child("bottom").attribute("style"));
    std::vector<bool> framedStyles;
    for (const pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf"))
        framedStyles.push_back(framedBorders.at(xf.attribute("borderId").as_uint()));

    ReadSheet read;
    const pugi::xml_node worksheet = sheet.child("worksheet");
    for (const pugi::xml_node column : worksheet.child("cols").children("col")) {
        for (unsigned i = column.attribute("min").as_uint(); i <= column.attribute("max").as_uint(); ++i) {
            read.columnWidths.resize(i);
            read.columnWidths[i - 1] = xlsxColumnPixels(column.attribute("width").as_double());
        }
    }
    const double defaultHeight = worksheet.child("sheetFormatPr").attribute("defaultRowHeight").as_double();
    for (const pugi::xml_node row : worksheet.child("sheetData").children("row")) {
        read.rowHeights.resize(row.attribute("r").as_uint());
        read.rowHeights.back() = row.attribute("ht").as_double(defaultHeight) / 0.75;
        for (const pugi::xml_node c : row.children("c")) {
            const QString type = attributeOf(c, "t");
            ReadCell cell;
            if (type == u"s")
                cell.text = shared.value(c.child("v").text().as_int());
            else if (c.child("v"))
                cell.number = c.child("v").text().as_double();
            cell.framed = framedStyles.at(c.attribute("s").as_uint());
            const auto [r, col] = cellReference(attributeOf(c, "r"));
            // Merged ranges repeat their format in every cell; only the first one holds the value.
            const bool covered = read.cells.contains({r, col});
            if (!covered)
                read.cells[{r, col}] = cell;
        }
    }
    for (const pugi::xml_node merge : worksheet.child("mergeCells").children("mergeCell")) {
        const QStringList range = attributeOf(merge, "ref").split(u':');
        const auto first = cellReference(range.value(0));
        const auto last = cellReference(range.value(1));
        ReadCell& cell = read.cells[first];
        cell.rowSpan = last.first - first.first + 1;
        cell.columnSpan = last.second - first.second + 1;
        for (int r = first.first; r <= last.first; ++r) {
            for (int c = first.second; c <= last.second; ++c) {
                if (std::pair(r, c) != first)
                    read.cells.erase({r, c});
            }
        }
    }
    for (const pugi::xml_node brk : worksheet.child("rowBreaks").children("brk"))
        read.pageBreaks.push_back(brk.attribute("id").as_int());
    return read;
}

ReadSheet readOds(const QString& path)
{
    const pugi::xml_document content = parseXml(unzipEntry(path, QStringLiteral("content.xml")));
    const pugi::xml_node root = content.child("office:document-content");
    std::map<QString, pugi::xml_node> styles;
    for (const pugi::xml_node style : root.child("office:automatic-styles").children("style:style"))
        styles[attributeOf(style, "style:name")] = style;
    const auto styleOf = [&](const pugi::xml_node& node) { return styles[attributeOf(node, "table:style-name")]; };

    ReadSheet read;
    const pugi::xml_node table = root.child("office:body").child("office:spreadsheet").child("table:table");
    for (const pugi::xml_node column : table.children("table:table-column")) {
        read.columnWidths.push_back(
            millimetresToUnits(attributeOf(styleOf(column).child("style:table-column-properties"), "style:column-width")));
    }
    int r = 0;
    for (const pugi::xml_node row : table.children("table:table-row")) {
        const pugi::xml_node properties = styleOf(row).child("style:table-row-properties");
        read.rowHeights.push_back(millimetresToUnits(attributeOf(properties, "style:row-height")));
        if (attributeOf(properties, "fo:break-before") == u"page")
            read.pageBreaks.push_back(r);
        int c = 0;
        for (const pugi::xml_node cell : row.children()) {
            const int repeated = std::max(cell.attribute("table:number-columns-repeated").as_int(), 1);
            const pugi::xml_node style = styleOf(cell);
            if (std::string_view(cell.name()) == "table:table-cell" && (cell.first_child() || style)) {
                ReadCell found;
                QStringList lines;
                for (const pugi::xml_node p : cell.children("text:p"))
                    lines << textOf(p);
                found.text = lines.join(u'\n');
                if (attributeOf(cell, "office:value-type") == u"float") {
                    found.number = cell.attribute("office:value").as_double();
                    found.text.clear();
                }
                found.rowSpan = std::max(cell.attribute("table:number-rows-spanned").as_int(), 1);
                found.columnSpan = std::max(cell.attribute("table:number-columns-spanned").as_int(), 1);
                const pugi::xml_node properties = style.child("style:table-cell-properties");
                found.framed = properties.attribute("fo:border-left") || properties.attribute("fo:border-right")
                            || properties.attribute("fo:border-top") || properties.attribute("fo:border-bottom");
                read.cells[{r, c}] = found;
            }
            c += repeated;
        }
        ++r;
    }
    return read;
}

ReadSheet readExcelXml(const QString& path)
{
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.contains("<?mso-application progid=\"Excel.Sheet\"?>"));
    const pugi::xml_document xml = parseXml(bytes);
    const pugi::xml_node workbook = xml.child("Workbook");
    std::map<QString, bool> framedStyles;
    for (const pugi::xml_node style : workbook.child("Styles").children("Style"))
        framedStyles[attributeOf(style, "ss:ID")] = bool(style.child("Borders").child("Border"));

    ReadSheet read;
    const pugi::xml_node worksheet = workbook.child("Worksheet");
    for (const pugi::xml_node column : worksheet.child("Table").children("Column"))
        read.columnWidths.push_back(column.attribute("ss:Width").as_double() / 0.75);
    int r = 0;
    for (const pugi::xml_node row : worksheet.child("Table").children("Row")) {
        read.rowHeights.push_back(row.attribute("ss:Height").as_double() / 0.75);
        int c = 0;
        for (const pugi::xml_node cell : row.children("Cell")) {
            if (cell.attribute("ss:Index"))
                c = cell.attribute("ss:Index").as_int() - 1;
            ReadCell found;
            const pugi::xml_node data = cell.child("Data");
            if (attributeOf(data, "ss:Type") == u"Number")
                found.number = data.text().as_double();
            else
                found.text = textOf(data);
            found.columnSpan = cell.attribute("ss:MergeAcross").as_int() + 1;
            found.rowSpan = cell.attribute("ss:MergeDown").as_int() + 1;
            found.framed = framedStyles[attributeOf(cell, "ss:StyleID")];
            read.cells[{r, c}] = found;
            c += found.columnSpan;
        }
        ++r;
    }
    for (const pugi::xml_node rowBreak : worksheet.child("PageBreaks").child("RowBreaks").children("RowBreak"))
        read.pageBreaks.push_back(rowBreak.child("Row").text().as_int());
    return read;
}

class ExportFormatsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(ExportFormat format, const QString& name)
    {
        const QString file = m_dir.filePath(name);
        QString error;
        EXPECT_TRUE(exportDocument(m_document, format, file, &error)) << name.toStdString() << ": " << error.toStdString();
        return file;
    }

    static bool haveUnzip() { return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(); }

    PreparedDocument m_document = twoPageDocument();
    QTemporaryDir m_dir;
};

TEST(SheetNumber, ReadsNumbersAsShownAndLeavesCodesAsText)
{
    struct Case {
        QString text;
        std::optional<double> value;
        int decimals = 0;
        bool grouped = false;
        QString formatCode = {};
    };
    const Case cases[] = {
        {QStringLiteral("2 002.00"), 2002.0, 2, true, QStringLiteral("#,##0.00")},
        {QStringLiteral("1\u00A0234\u00A0567"), 1234567.0, 0, true, QStringLiteral("#,##0")},
        {QStringLiteral("-15"), -15.0, 0, false, QStringLiteral("0")},
        {QStringLiteral("3,5"), 3.5, 1, false, QStringLiteral("0.0")},
        {QStringLiteral(" 0.25 "), 0.25, 2, false, QStringLiteral("0.00")},
        {QStringLiteral("2010"), 2010.0, 0, false, QStringLiteral("0")},
        {QStringLiteral("007"), std::nullopt},
        {QStringLiteral("087-001-000001"), std::nullopt},
        {QStringLiteral("000-000-002 00"), std::nullopt},
        {QStringLiteral("01.02.2010"), std::nullopt},
        {QStringLiteral("1/3"), std::nullopt},
        {QStringLiteral("12 34"), std::nullopt},
        {QStringLiteral("1234567890123456"), std::nullopt}, // more digits than a spreadsheet keeps
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SheetNumber> number = SheetNumber::parse(c.text);
        ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text.toStdString();
        if (!number)
            continue;
        EXPECT_DOUBLE_EQ(number->value, *c.value) << c.text.toStdString();
        EXPECT_EQ(number->decimals, c.decimals) << c.text.toStdString();
        EXPECT_EQ(number->grouped, c.grouped) << c.text.toStdString();
        EXPECT_EQ(number->formatCode(), c.formatCode) << c.text.toStdString();
    }
}

TEST(SheetGrid, OverlappingBoxesKeepEveryTextAndTallGapsSplit)
{
    PreparedPage page;
    page.size = {kA4Width, kA4Height};
    page.items = {
        textBox({0, 0, 100, 20}, QStringLiteral("A")),
        textBox({50, 0, 100, 20}, QStringLiteral("B")),      // half over A: the free half
        textBox({0, 0, 100, 20}, QStringLiteral("C")),       // exactly over A: joins it
        textBox({0, 0, 100, 20}, QString(), FrameBottom),    // a frame over A adds to it
        textBox({50, 10, 50, 10}, QString(), FrameLeft),     // a frame partly over A is left out
        textBox({0, 900, 100, 20}, QStringLiteral("D")),
    };
    page.items[0].frameSides = FrameTop;
    const SheetGrid grid(PreparedDocument{{page}});

    ASSERT_EQ(grid.columnWidths(), (std::vector<double>{50, 50, 50}));
    ASSERT_EQ(grid.cells().size(), 3u);
    const SheetCell& a = grid.cells()[0];
    EXPECT_EQ(a.text, QStringLiteral("A\nC"));
    EXPECT_EQ(std::tuple(a.row, a.column, a.rowSpan, a.columnSpan), std::tuple(0, 0, 2, 2));
    EXPECT_EQ(grid.styles()[std::size_t(a.style)].frameSides, FrameTop | FrameBottom);
    EXPECT_TRUE(grid.styles()[std::size_t(a.style)].wrap);
    const SheetCell& b = grid.cells()[1];
    EXPECT_EQ(b.text, QStringLiteral("B"));
    EXPECT_EQ(std::tuple(b.row, b.column, b.rowSpan, b.columnSpan), std::tuple(0, 2, 1, 1));
    // No row is taller than a spreadsheet keeps: the gap above D is cut in two.
    for (const double height : grid.rowHeights())
        EXPECT_LE(height * 0.75, 409.0);
    EXPECT_EQ(grid.cells()[2].text, QStringLiteral("D"));
    EXPECT_EQ(grid.cells()[2].row, int(grid.rowHeights().size()) - 1);
    EXPECT_EQ(grid.rowHeights().size(), 5u); // 0–10, 10–20, two halves of 20–900, 900–920
}

TEST(SheetGrid, BoxesThinnerThanTheToleranceStayInsideTheGrid)
{
    PreparedPage page;
    page.size = {kA4Width, kA4Height};
    page.items = {
        textBox({0, 0, 100, 20}, QStringLiteral("A")),
        textBox({99, 19, 2, 2}, QStringLiteral("B")), // its edges join the grid's last ones
    };
    const SheetGrid grid(PreparedDocument{{page}});
    ASSERT_EQ(grid.columnWidths().size(), 1u);
    ASSERT_EQ(grid.rowHeights().size(), 1u);
    ASSERT_EQ(grid.cells().size(), 1u);
    EXPECT_EQ(grid.cells()[0].text, QStringLiteral("A\nB"));
}

TEST_F(ExportFormatsTest, SpreadsheetsLayBoxesOnAGridOfTheirPositions)
{
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    struct Expected {
        int row, column, rowSpan, columnSpan;
        QString text;
        std::optional<double> number;
        bool framed;
    };
    // Columns from the left and right edges of all boxes: 0, 20, 38, 238, 320, 358. Rows from
    // the page's top and the boxes' tops and bottoms; the label begins at row 11.
    const Expected expected[] = {
        {1, 2, 1, 3, QStringLiteral("Список застрахованных лиц"), std::nullopt, false},
        {3, 2, 1, 1, QStringLiteral("Фамилия, имя"), std::nullopt, true},
        {3, 3, 1, 2, QStringLiteral("Сумма"), std::nullopt, true},
        {4, 2, 1, 1, QStringLiteral("Иванов Иван"), std::nullopt, true},
        {4, 3, 1, 2, QString(), 2002.0, true},
        {5, 2, 1, 1, QStringLiteral("Петров Пётр"), std::nullopt, true},
        {5, 3, 1, 2, QString(), -15.0, true},
        {6, 2, 1, 3, QStringLiteral("Итого:\nдва человека"), std::nullopt, true},
        {8, 2, 1, 1, QStringLiteral("087-001-000001"), std::nullopt, false},
        {8, 3, 1, 2, QStringLiteral("007"), std::nullopt, false},
        {10, 3, 1, 2, QString(), std::nullopt, true},
        {12, 1, 1, 3, QStringLiteral("Этикетка пачки № 7"), std::nullopt, true},
        {13, 1, 1, 3, QStringLiteral("1/3"), std::nullopt, true},
        {14, 1, 1, 3, QString(), 3.5, false},
    };
    const std::vector<double> columnWidths{20, 18, 200, 82, 38};
    const std::vector<double> rowHeights{38, 30, 12, 24, 20, 20, 40, 6, 20, 20, 20, 20, 40, 20, 20};

    struct Format {
        ExportFormat format;
        const char* file;
        ReadSheet (*read)(const QString&);
    };
    const Format formats[] = {
        {ExportFormat::Xlsx, "list.xlsx", readXlsx},
        {ExportFormat::Ods, "list.ods", readOds},
        {ExportFormat::ExcelXml, "list.xml", readExcelXml},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        const ReadSheet sheet = f.read(write(f.format, QString::fromLatin1(f.file)));
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.text.toStdString() + " at " + std::to_string(e.row) + "," + std::to_string(e.column));
            const auto found = sheet.cells.find({e.row, e.column});
            ASSERT_NE(found, sheet.cells.end());
            const ReadCell& cell = found->second;
            EXPECT_EQ(cell.text, e.text);
            EXPECT_EQ(cell.number, e.number);
            EXPECT_EQ(cell.rowSpan, e.rowSpan);
            EXPECT_EQ(cell.columnSpan, e.columnSpan);
            EXPECT_EQ(cell.framed, e.framed);
        }
        EXPECT_EQ(sheet.cells.size(), std::size(expected));
        EXPECT_EQ(sheet.pageBreaks, std::vector<int>{11});
        ASSERT_EQ(sheet.columnWidths.size(), columnWidths.size());
        for (std::size_t i = 0; i < columnWidths.size(); ++i)
            EXPECT_NEAR(sheet.columnWidths[i], columnWidths[i], 1.0) << "column " << i;
        ASSERT_EQ(sheet.rowHeights.size(), rowHeights.size());
        for (std::size_t i = 0; i < rowHeights.size(); ++i)
            EXPECT_NEAR(sheet.rowHeights[i], rowHeights[i], 0.1) << "row " << i;
    }
}

TEST_F(ExportFormatsTest, OdtKeepsEveryPageLayout)
{
    if (!haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    const QString file = write(ExportFormat::Odt, QStringLiteral("list.odt"));
    EXPECT_EQ(unzipEntry(file, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    EXPECT_EQ(readFile(file).mid(30, 8), QByteArray("mimetype")) << "the first entry, as OpenDocument wants it";
    const pugi::xml_document content = parseXml(unzipEntry(file, QStringLiteral("content.xml")));
    const pugi::xml_document styles = parseXml(unzipEntry(file, QStringLiteral("styles.xml")));
    const pugi::xml_node root = content.child("office:document-content");
    std::map<QString, pugi::xml_node> automatic;
    for (const pugi::xml_node style : root.child("office:automatic-styles").children("style:style"))
        automatic[attributeOf(style, "style:name")] = style;
    std::map<QString, pugi::xml_node> layouts;
    for (const pugi::xml_node layout : styles.child("office:document-styles").child("office:automatic-styles").children("style:page-layout"))
        layouts[attributeOf(layout, "style:name")] = layout.child("style:page-layout-properties");
    std::map<QString, pugi::xml_node> masters;
    for (const pugi::xml_node master : styles.child("office:document-styles").child("office:master-styles").children("style:master-page"))
        masters[attributeOf(master, "style:name")] = layouts[attributeOf(master, "style:page-layout-name")];

    // One paragraph per page, each starting a page on paper of its own.
    const pugi::xml_node text = root.child("office:body").child("office:text");
    QStringList papers;
    for (const pugi::xml_node p : text.children("text:p")) {
        const pugi::xml_node paper = masters[attributeOf(automatic[attributeOf(p, "text:style-name")], "style:master-page-name")];
        papers << QStringLiteral("%1x%2 %3")
                      .arg(std::lround(millimetresToUnits(attributeOf(paper, "fo:page-width")) / kUnitsPerMm))
                      .arg(std::lround(millimetresToUnits(attributeOf(paper, "fo:page-height")) / kUnitsPerMm))
                      .arg(attributeOf(paper, "style:print-orientation"));
        EXPECT_EQ(attributeOf(paper, "fo:margin-left"), QStringLiteral("0mm"));
    }
    EXPECT_EQ(papers, (QStringList{QStringLiteral("210x297 portrait"), QStringLiteral("148x105 landscape")}));

    // Every box a frame on its page at its place, with its frame, font and alignment.
    struct Frame {
        int page;
        QRectF rect;
        QString text;
        pugi::xml_node graphic;
        pugi::xml_node paragraph;
    };
    std::vector<Frame> frames;
    for (const pugi::xml_node frame : text.children("draw:frame")) {
        EXPECT_EQ(attributeOf(frame, "text:anchor-type"), QStringLiteral("page"));
        QStringList lines;
        pugi::xml_node paragraph;
        for (const pugi::xml_node p : frame.child("draw:text-box").children("text:p")) {
            lines << textOf(p);
            paragraph = automatic[attributeOf(p, "text:style-name")];
        }
        frames.push_back({frame.attribute("text:anchor-page-number").as_int(),
                          QRectF(millimetresToUnits(attributeOf(frame, "svg:x")), millimetresToUnits(attributeOf(frame, "svg:y")),
                                 millimetresToUnits(attributeOf(frame, "svg:width")), millimetresToUnits(attributeOf(frame, "svg:height"))),
                          lines.join(u'\n'), automatic[attributeOf(frame, "draw:style-name")].child("style:graphic-properties"),
                          paragraph});
    }
    ASSERT_EQ(frames.size(), 14u); // the boxes of both pages, the empty framed one included
    const auto find = [&](const QString& wanted) {
        const auto found = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.text == wanted; });
        EXPECT_NE(found, frames.end()) << wanted.toStdString();
        return found == frames.end() ? Frame{} : *found;
    };
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01
            && std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
    };

    const Frame title = find(QStringLiteral("Список застрахованных лиц"));
    EXPECT_EQ(title.page, 1);
    EXPECT_TRUE(near(title.rect, QRectF(38, 38, 320, 30)));
    EXPECT_EQ(attributeOf(title.graphic, "fo:border-left"), QStringLiteral("none"));
    EXPECT_EQ(attributeOf(title.paragraph.child("style:paragraph-properties"), "fo:text-align"), QStringLiteral("center"));
    EXPECT_EQ(attributeOf(title.paragraph.child("style:text-properties"), "fo:font-weight"), QStringLiteral("bold"));
    EXPECT_EQ(attributeOf(title.paragraph.child("style:text-properties"), "fo:font-size"), QStringLiteral("12pt"));

    const Frame sum = find(QStringLiteral("2 002.00"));
    EXPECT_TRUE(near(sum.rect, QRectF(238, 104, 120, 20)));
    EXPECT_EQ(attributeOf(sum.paragraph.child("style:paragraph-properties"), "fo:text-align"), QStringLiteral("end"));
    for (const char* side : {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"})
        EXPECT_EQ(attributeOf(sum.graphic, side), QStringLiteral("0.265mm solid #000000")) << side;

    const Frame total = find(QStringLiteral("Итого:\nдва человека"));
    EXPECT_EQ(attributeOf(total.graphic, "draw:textarea-vertical-align"), QStringLiteral("middle"));

    const Frame label = find(QStringLiteral("Этикетка пачки № 7"));
    EXPECT_EQ(label.page, 2);
    EXPECT_TRUE(near(label.rect, QRectF(20, 20, 300, 40)));
    const Frame rule = find(QStringLiteral("1/3"));
    EXPECT_EQ(attributeOf(rule.graphic, "fo:border-bottom"), QStringLiteral("0.265mm solid #000000"));
    EXPECT_EQ(attributeOf(rule.graphic, "fo:border-top"), QStringLiteral("none"));

    EXPECT_EQ(std::distance(text.children("draw:line").begin(), text.children("draw:line").end()), 1);
    EXPECT_EQ(std::distance(text.children("draw:rect").begin(), text.children("draw:rect").end()), 1);
}

// RTF read as a stream of control words (with their parameters) and text, groups flattened:
// enough to follow the frames and sections of the export.
struct RtfToken {
    QString word; // empty for text
    std::optional<int> parameter;
    QString text;
};

std::vector<RtfToken> rtfTokens(const QByteArray& rtf)
{
    std::vector<RtfToken> tokens;
    int skipFallback = 0;
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            const QChar ch = QChar::fromLatin1(c);
            if (skipFallback > 0)
                --skipFallback;
            else if (!tokens.empty() && tokens.back().word.isEmpty())
                tokens.back().text += ch;
            else
                tokens.push_back({{}, {}, QString(ch)});
            ++i;
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (next == '\'' ) {
            const QString decoded = QString::fromLatin1(rtf.mid(i + 2, 2));
            i += 4;
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            tokens.push_back({{}, {}, QString(QChar(decoded.toUShort(nullptr, 16)))}); // not used for Cyrillic here
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            // An escaped character is text; "\\*" and the other symbols are words.
            const bool escaped = next == '\\' || next == '{' || next == '}';
            tokens.push_back(escaped ? RtfToken{{}, {}, QString(QChar::fromLatin1(next))}
                                     : RtfToken{QString(QChar::fromLatin1(next)), {}, {}});
            i += 2;
            continue;
        }
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        RtfToken token{QString::fromLatin1(rtf.mid(i + 1, end - i - 1)), {}, {}};
        qsizetype number = end;
        if (number < rtf.size() && (rtf[number] == '-' || std::isdigit(static_cast<unsigned char>(rtf[number])))) {
            ++number;
            while (number < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[number])))
                ++number;
            token.parameter = rtf.mid(end, number - end).toInt();
        }
        i = number < rtf.size() && rtf[number] == ' ' ? number + 1 : number;
        if (token.word == u"u") {
            const QChar ch(char16_t(quint16(qint16(*token.parameter))));
            if (!tokens.empty() && tokens.back().word.isEmpty())
                tokens.back().text += ch;
            else
                tokens.push_back({{}, {}, QString(ch)});
            skipFallback = 1;
            continue;
        }
        if (token.word == u"line") {
            tokens.push_back({{}, {}, QStringLiteral("\n")});
            continue;
        }
        tokens.push_back(token);
    }
    // Join neighbouring texts.
    std::vector<RtfToken> joined;
    for (const RtfToken& token : tokens) {
        if (token.word.isEmpty() && !joined.empty() && joined.back().word.isEmpty())
            joined.back().text += token.text;
        else
            joined.push_back(token);
    }
    return joined;
}

TEST_F(ExportFormatsTest, RtfKeepsEveryPageLayout)
{
    const QByteArray rtf = readFile(write(ExportFormat::Rtf, QStringLiteral("list.rtf")));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));

    // The shapes of each section: their control words, their properties and the text inside.
    struct Shape {
        int section = 0;
        std::map<QString, int> words;
        std::map<QString, QString> properties;
        QString text;
    };
    std::vector<Shape> shapes;
    std::vector<std::map<QString, int>> sections(1);
    QString expecting; // "name" after \sn, "value" after \sv
    QString propertyName;
    for (const RtfToken& token : rtfTokens(rtf)) {
        if (token.word == u"sect") {
            sections.emplace_back();
        } else if (token.word.endsWith(QStringLiteral("sxn"))) {
            sections.back()[token.word] = token.parameter.value_or(1);
        } else if (token.word == u"shp") {
            shapes.push_back({int(sections.size()), {}, {}, {}});
        } else if (token.word == u"sn" || token.word == u"sv") {
            expecting = token.word == u"sn" ? QStringLiteral("name") : QStringLiteral("value");
        } else if (!token.word.isEmpty()) {
            if (!shapes.empty())
                shapes.back().words[token.word] = token.parameter.value_or(1);
        } else if (expecting == u"name") {
            propertyName = token.text.trimmed();
            expecting.clear();
        } else if (expecting == u"value") {
            shapes.back().properties[propertyName] = token.text.trimmed();
            expecting.clear();
        } else if (!shapes.empty()) {
            shapes.back().text += token.text;
        }
    }
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0][QStringLiteral("pgwsxn")], 11906); // A4 in twips
    EXPECT_EQ(sections[0][QStringLiteral("pghsxn")], 16838);
    EXPECT_FALSE(sections[0].contains(QStringLiteral("lndscpsxn")));
    EXPECT_EQ(sections[1][QStringLiteral("pgwsxn")], 8391);
    EXPECT_EQ(sections[1][QStringLiteral("pghsxn")], 5953);
    EXPECT_TRUE(sections[1].contains(QStringLiteral("lndscpsxn")));
    EXPECT_EQ(sections[1][QStringLiteral("margtsxn")], 0);

    const auto find = [&](const QString& wanted) {
        const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.text.trimmed() == wanted; });
        EXPECT_NE(found, shapes.end()) << wanted.toStdString();
        return found == shapes.end() ? Shape{} : *found;
    };
    const auto place = [](Shape& shape) {
        return std::tuple(shape.words[QStringLiteral("shpleft")], shape.words[QStringLiteral("shptop")],
                          shape.words[QStringLiteral("shpright")], shape.words[QStringLiteral("shpbottom")]);
    };
    Shape title = find(QStringLiteral("Список застрахованных лиц"));
    EXPECT_EQ(title.section, 1);
    EXPECT_EQ(title.properties[QStringLiteral("shapeType")], QStringLiteral("202")); // a text box
    EXPECT_EQ(place(title), std::tuple(38 * 15, 38 * 15, 358 * 15, 68 * 15));
    EXPECT_TRUE(title.words.contains(QStringLiteral("shpbxpage")) && title.words.contains(QStringLiteral("shpbypage")));
    EXPECT_EQ(title.properties[QStringLiteral("fLine")], QStringLiteral("0"));
    EXPECT_TRUE(title.words.contains(QStringLiteral("qc")));
    EXPECT_TRUE(title.words.contains(QStringLiteral("b")));
    EXPECT_EQ(title.words[QStringLiteral("fs")], 24);

    Shape sum = find(QStringLiteral("2 002.00"));
    EXPECT_TRUE(sum.words.contains(QStringLiteral("qr")));
    EXPECT_EQ(place(sum), std::tuple(238 * 15, 104 * 15, 358 * 15, 124 * 15));
    EXPECT_EQ(sum.properties[QStringLiteral("anchorText")], QStringLiteral("0"));

    Shape total = find(QStringLiteral("Итого:\nдва человека"));
    EXPECT_EQ(total.properties[QStringLiteral("anchorText")], QStringLiteral("1")); // centred

    Shape label = find(QStringLiteral("Этикетка пачки № 7"));
    EXPECT_EQ(label.section, 2);
    EXPECT_EQ(place(label), std::tuple(20 * 15, 20 * 15, 320 * 15, 60 * 15));

    // A box framed all round is a text box with its outline (or, empty, a rectangle); a frame of
    // some sides is lines: the line of the list and the rule under "1/3".
    EXPECT_FALSE(sum.properties.contains(QStringLiteral("fLine")));
    EXPECT_EQ(sum.properties[QStringLiteral("lineWidth")], QStringLiteral("9525"));
    const auto count = [&](const char* type) {
        return std::count_if(shapes.begin(), shapes.end(),
                             [&](Shape& s) { return s.properties[QStringLiteral("shapeType")] == QLatin1String(type); });
    };
    EXPECT_EQ(count("202"), 13);
    EXPECT_EQ(count("1"), 2);
    EXPECT_EQ(count("20"), 2);
    const bool rule = std::any_of(shapes.begin(), shapes.end(), [&](Shape& s) {
        return s.properties[QStringLiteral("shapeType")] == u"20" && place(s) == std::tuple(20 * 15, 80 * 15, 320 * 15, 80 * 15);
    });
    EXPECT_TRUE(rule) << "the bottom side of \"1/3\"";
}

TEST_F(ExportFormatsTest, ImagesReadBackAsThePagesDrawn)
{
    // PNG is the reference; the lossless formats must hold the very same pixels.
    write(ExportFormat::Png, QStringLiteral("page.png"));
    const QImage png(m_dir.filePath(QStringLiteral("page_1.png")));
    ASSERT_EQ(png.size(), QSize(1240, 1754)); // A4 at 150 dpi
    const QImage pngLabel(m_dir.filePath(QStringLiteral("page_2.png")));
    ASSERT_EQ(pngLabel.size(), QSize(874, 620));

    for (const ExportFormat format : {ExportFormat::Gif, ExportFormat::Tiff, ExportFormat::Bmp}) {
        const ExportFormatInfo* info = exportFormatInfo(format);
        ASSERT_NE(info, nullptr) << int(format) << " is not offered";
        SCOPED_TRACE(info->suffix.toStdString());
        write(format, QStringLiteral("page.") + info->suffix);
        const QImage first(m_dir.filePath(QStringLiteral("page_1.") + info->suffix));
        const QImage second(m_dir.filePath(QStringLiteral("page_2.") + info->suffix));
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(second.convertToFormat(QImage::Format_RGB32), pngLabel.convertToFormat(QImage::Format_RGB32));
    }
    // JPEG loses detail, not the page.
    write(ExportFormat::Jpeg, QStringLiteral("page.jpg"));
    EXPECT_EQ(QImage(m_dir.filePath(QStringLiteral("page_1.jpg"))).size(), png.size());
}

TEST_F(ExportFormatsTest, PdfReadsBackPageByPage)
{
    if (!test::havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString file = write(ExportFormat::Pdf, QStringLiteral("list.pdf"));
    const QStringList pages = test::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (const char* expected : {"Список застрахованных лиц", "Иванов Иван", "2 002.00", "087-001-000001", "два человека"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Этикетка пачки № 7")));
}

TEST_F(ExportFormatsTest, EveryOfferedFormatWritesItsFile)
{
    const QList<ExportFormatInfo> formats = exportFormats();
    EXPECT_EQ(formats.size(), 14) << "a format without its writer or plugin";
    for (const ExportFormatInfo& info : formats) {
        const QString file = write(info.format, QStringLiteral("all.") + info.suffix);
        const bool onePerPage = QFile::exists(m_dir.filePath(QStringLiteral("all_2.") + info.suffix));
        EXPECT_TRUE(onePerPage || QFileInfo(file).size() > 0) << info.suffix.toStdString();
    }
}

} // namespace
} // namespace export_formats_test
