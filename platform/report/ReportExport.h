#pragma once

#include "platform/report/PreparedDocument.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace vorn {

enum class ExportFormat { Pdf, Html, Csv, Text, Jpeg, Bmp, Tiff, Png, Odt, Rtf, Xlsx, Ods, ExcelXml, Gif };

struct ExportFormatInfo {
    ExportFormat format;
    QString title;  // as the save dialog lists it
    QString suffix; // without the dot
    QString filter() const { return QStringLiteral("%1 (*.%2)").arg(title, suffix); }
};

// The formats this build writes, in the order the preview offers them. JPEG and TIFF are there
// only when Qt has their image plugins.
QList<ExportFormatInfo> exportFormats();
const ExportFormatInfo* exportFormatInfo(ExportFormat format);

// Writes the document. Image formats write one file per page: the given name for a single
// page, otherwise the name with "_1", "_2", … before the suffix. CSV (";") and plain text are
// written in Windows-1251, HTML in UTF-8; Excel workbooks as .xlsx, which every current
// spreadsheet program opens.
// False with *error set when the file cannot be written.
[[nodiscard]] bool exportDocument(const PreparedDocument& document, ExportFormat format, const QString& path,
                    QString* error = nullptr);

// Paints pages onto a paged device (a PDF writer, or a printer set to full-page use), each
// page on paper of its own size with no margins; pages are numbered from 1, and `to` 0
// means the last.
void paintDocument(const PreparedDocument& document, QPagedPaintDevice& device, int from = 1, int to = 0);

} // namespace vorn
