#include "platform/report/export/XlsxExport.h"

#include "platform/files/SystemErrors.h"
#include "platform/report/export/Alignment.h"
#include "platform/report/export/SheetGrid.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <xlsxwriter.h>

#include <cmath>
#include <vector>

namespace vorn {
namespace {

constexpr double kPointsPerUnit = 72.0 / 96.0;

lxw_format* formatOf(lxw_workbook* book, const SheetStyle& style)
{
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, style.font.family.toUtf8().constData());
    format_set_font_size(format, style.font.pointSize);
    if (style.font.bold)
        format_set_bold(format);
    if (style.font.italic)
        format_set_italic(format);
    if (style.font.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.font.strikeOut)
        format_set_font_strikeout(format);
    format_set_align(format, alignmentName<uint8_t>(style.hAlign, LXW_ALIGN_LEFT, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER,
                                                    LXW_ALIGN_JUSTIFY));
    format_set_align(format, alignmentName<uint8_t>(style.vAlign, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                                    LXW_ALIGN_VERTICAL_BOTTOM));
    if (style.wrap)
        format_set_text_wrap(format);
    const uint8_t weights[] = {LXW_BORDER_THIN, LXW_BORDER_MEDIUM, LXW_BORDER_THICK};
    const uint8_t weight = weights[style.borderWeight() - 1];
    if (style.frameSides & FrameLeft)
        format_set_left(format, weight);
    if (style.frameSides & FrameRight)
        format_set_right(format, weight);
    if (style.frameSides & FrameTop)
        format_set_top(format, weight);
    if (style.frameSides & FrameBottom)
        format_set_bottom(format, weight);
    if (style.format)
        format_set_num_format(format, style.format->formatCode().toUtf8().constData());
    return format;
}

lxw_error writeCell(lxw_worksheet* sheet, const SheetCell& cell, lxw_format* format)
{
    const auto row = lxw_row_t(cell.row);
    const auto column = lxw_col_t(cell.column);
    const QByteArray text = cell.text.toUtf8();
    if (cell.rowSpan > 1 || cell.columnSpan > 1) {
        // A merged range takes its value in its first cell after the merge.
        const lxw_error merged = worksheet_merge_range(sheet, row, column, lxw_row_t(cell.lastRow()),
                                                       lxw_col_t(cell.lastColumn()), "", format);
        if (merged != LXW_NO_ERROR || (cell.text.isEmpty() && !cell.number))
            return merged;
    }
    if (cell.number)
        return worksheet_write_number(sheet, row, column, cell.number->value, format);
    if (cell.text.isEmpty())
        return worksheet_write_blank(sheet, row, column, format);
    return worksheet_write_string(sheet, row, column, text.constData(), format);
}

bool writeBook(const SheetGrid& grid, const QString& path)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
    bool written = sheet != nullptr;
    for (std::size_t c = 0; written && c < grid.columnWidths().size(); ++c) {
        written = worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c), uint32_t(std::lround(grid.columnWidths()[c])),
                                              nullptr) == LXW_NO_ERROR;
    }
    for (std::size_t r = 0; written && r < grid.rowHeights().size(); ++r)
        written = worksheet_set_row(sheet, lxw_row_t(r), grid.rowHeights()[r] * kPointsPerUnit, nullptr) == LXW_NO_ERROR;

    std::vector<lxw_format*> formats;
    for (const SheetStyle& style : grid.styles())
        formats.push_back(formatOf(book, style));
    for (const SheetCell& cell : grid.cells()) {
        if (!written)
            break;
        written = writeCell(sheet, cell, formats[std::size_t(cell.style)]) == LXW_NO_ERROR;
    }

    std::vector<lxw_row_t> breaks(grid.pageBreaks().begin(), grid.pageBreaks().end());
    if (written && !breaks.empty()) {
        if (breaks.size() > LXW_BREAKS_MAX)
            breaks.resize(LXW_BREAKS_MAX);
        breaks.push_back(0);
        written = worksheet_set_h_pagebreaks(sheet, breaks.data()) == LXW_NO_ERROR;
    }
    // Closing writes the file and frees the book, whatever came before.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    return written && closed;
}

} // namespace

QByteArray xlsxDocument(const PreparedDocument& document, QString* error)
{
    // The library writes only to a named file.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("book.xlsx"));
    errno = 0;
    if (!writeBook(SheetGrid(document), path)) {
        // The library's own file writes leave the system's reason, a full disk among them.
        if (error && errno != 0)
            *error = systemErrorText(errno);
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vorn
