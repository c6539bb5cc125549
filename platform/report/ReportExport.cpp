#include "platform/report/ReportExport.h"

#include "platform/files/AtomicFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/export/ExcelXmlExport.h"
#include "platform/report/export/GifImage.h"
#include "platform/report/export/OdsExport.h"
#include "platform/report/export/OdtExport.h"
#include "platform/report/export/RtfExport.h"
#include "platform/report/export/XlsxExport.h"
#include "platform/text/Codepage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace vorn {
namespace {

constexpr int kPdfResolution = 600;
constexpr int kImageResolution = 150;
constexpr double kUnitsPerInch = 96.0;
// Template units per character column of the plain-text export.
constexpr double kUnitsPerColumn = 7.0;

QPageLayout pageLayout(const PreparedPage& page)
{
    const QSizeF mm(page.size.width() / kUnitsPerMm, page.size.height() / kUnitsPerMm);
    // The page size is given as it lies; the layout keeps it that way.
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Every format is built in memory and written here, whole or not at all.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeFileAtomically(path, bytes, error);
}

// Bytes that a format's writer made, or failed to make when there are none (for the reason
// the writer gave, if any).
bool writeMade(const QString& path, const QByteArray& bytes, QString* error, const QString& madeError = {})
{
    if (bytes.isEmpty()) {
        if (error)
            *error = madeError.isEmpty() ? QStringLiteral("Не удалось сформировать файл.") : madeError;
        return false;
    }
    return writeBytes(path, bytes, error);
}

QString csvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvText(const PreparedDocument& document)
{
    QString out;
    for (const PreparedPage& page : document.pages) {
        for (const auto& line : textLines(page)) {
            QStringList fields;
            for (const PreparedItem* item : line)
                fields << csvField(item->text);
            out += fields.join(u';') + QStringLiteral("\r\n");
        }
    }
    return out;
}

// Lines of each page with the texts set at character columns after their positions; pages
// end with a form feed.
QString plainText(const PreparedDocument& document)
{
    QStringList pages;
    for (const PreparedPage& page : document.pages) {
        QString out;
        for (const auto& line : textLines(page)) {
            QString row;
            for (const PreparedItem* item : line) {
                const int column = static_cast<int>(std::lround(item->rect.left() / kUnitsPerColumn));
                if (!row.isEmpty() || column > 0)
                    row = row.leftJustified(std::max<qsizetype>(column, row.size() + (row.isEmpty() ? 0 : 1)), u' ');
                row += QString(item->text).replace(u'\n', u' ');
            }
            out += row + QStringLiteral("\r\n");
        }
        pages << out;
    }
    return pages.join(u'\f');
}

QString cssAlign(HAlign align)
{
    switch (align) {
    case HAlign::Right:
        return QStringLiteral("right");
    case HAlign::Center:
        return QStringLiteral("center");
    case HAlign::Block:
        return QStringLiteral("justify");
    case HAlign::Left:
        break;
    }
    return QStringLiteral("left");
}

QString cssBorders(const PreparedItem& item)
{
    const QString pen = QStringLiteral("%1px solid #000;").arg(item.frameWidth);
    QString css;
    if (item.frameSides & FrameLeft)
        css += QStringLiteral("border-left:") + pen;
    if (item.frameSides & FrameRight)
        css += QStringLiteral("border-right:") + pen;
    if (item.frameSides & FrameTop)
        css += QStringLiteral("border-top:") + pen;
    if (item.frameSides & FrameBottom)
        css += QStringLiteral("border-bottom:") + pen;
    return css;
}

QString box(const QRectF& r)
{
    return QStringLiteral("position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

QString htmlText(const PreparedDocument& document)
{
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>"
        ".page{position:relative;background:#fff;margin:8px auto;border:1px solid #999;"
        "overflow:hidden;page-break-after:always}"
        ".text{box-sizing:border-box;padding:1px 2px;overflow:hidden;white-space:pre-wrap}"
        "</style></head><body style=\"background:#ddd\">\n");
    for (const PreparedPage& page : document.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px\">\n")
                   .arg(page.size.width(), 0, 'f', 1)
                   .arg(page.size.height(), 0, 'f', 1);
        for (const PreparedItem& item : page.items) {
            switch (item.kind) {
            case PreparedItem::Kind::Text:
                out += QStringLiteral("<div class=\"text\" style=\"%1font-family:'%2';font-size:%3pt;%4%5%6text-align:%7;%8\">%9</div>\n")
                           .arg(box(item.rect), item.font.family)
                           .arg(item.font.pointSize)
                           .arg(item.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
                                item.font.italic ? QStringLiteral("font-style:italic;") : QString(),
                                item.font.underline ? QStringLiteral("text-decoration:underline;") : QString(),
                                cssAlign(item.hAlign), cssBorders(item), item.text.toHtmlEscaped());
                break;
            case PreparedItem::Kind::Line: {
                const QRectF r = item.rect.normalized();
                out += QStringLiteral("<div style=\"%1%2\"></div>\n")
                           .arg(box(QRectF(r.topLeft(), QSizeF(std::max(r.width(), 0.0), std::max(r.height(), 0.0)))),
                                r.width() >= r.height() ? QStringLiteral("border-top:%1px solid #000").arg(item.frameWidth)
                                                        : QStringLiteral("border-left:%1px solid #000").arg(item.frameWidth));
                break;
            }
            case PreparedItem::Kind::Rectangle:
                out += QStringLiteral("<div style=\"%1box-sizing:border-box;border:%2px solid #000\"></div>\n")
                           .arg(box(item.rect))
                           .arg(item.frameWidth);
                break;
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

QImage pageImage(const PreparedPage& page)
{
    const double scale = kImageResolution / kUnitsPerInch;
    QImage image(QSize(static_cast<int>(std::lround(page.size.width() * scale)),
                       static_cast<int>(std::lround(page.size.height() * scale))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(kImageResolution / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderPage(painter, page, scale);
    return image;
}

bool writeImages(const PreparedDocument& document, const ExportFormatInfo& info, const QString& path,
                 QString* error)
{
    const QFileInfo target(path);
    const std::size_t count = document.pages.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QString file = count == 1
            ? path
            : target.dir().filePath(QStringLiteral("%1_%2.%3").arg(target.completeBaseName()).arg(i + 1).arg(info.suffix));
        const QImage image = pageImage(document.pages[i]);
        if (info.format == ExportFormat::Gif) {
            if (!writeMade(file, gifImage(image), error))
                return false;
            continue;
        }
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QImageWriter writer(&bytes, info.suffix.toLatin1());
        if (!writer.write(image)) {
            if (error)
                *error = QStringLiteral("Рисунок страницы %1 не построен").arg(i + 1);
            return false;
        }
        if (!writeBytes(file, bytes.data(), error))
            return false;
    }
    return true;
}

bool writePdf(const PreparedDocument& document, const QString& path, QString* error)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Vorn"));
        paintDocument(document, writer);
    }
    return writeBytes(path, pdf.data(), error);
}

bool canWriteImage(const char* format)
{
    return QImageWriter::supportedImageFormats().contains(QByteArray(format));
}

} // namespace

QList<ExportFormatInfo> exportFormats()
{
    QList<ExportFormatInfo> formats = {
        {ExportFormat::Pdf, QStringLiteral("Файл PDF"), QStringLiteral("pdf")},
        {ExportFormat::Html, QStringLiteral("Документ HTML"), QStringLiteral("html")},
        {ExportFormat::Rtf, QStringLiteral("Документ RTF"), QStringLiteral("rtf")},
        {ExportFormat::Odt, QStringLiteral("Документ OpenDocument"), QStringLiteral("odt")},
        {ExportFormat::Xlsx, QStringLiteral("Книга Excel"), QStringLiteral("xlsx")},
        {ExportFormat::Ods, QStringLiteral("Таблица OpenDocument"), QStringLiteral("ods")},
        {ExportFormat::ExcelXml, QStringLiteral("Таблица Excel 2003 XML"), QStringLiteral("xml")},
        {ExportFormat::Csv, QStringLiteral("Файл CSV"), QStringLiteral("csv")},
        {ExportFormat::Text, QStringLiteral("Текстовый файл"), QStringLiteral("txt")},
        {ExportFormat::Jpeg, QStringLiteral("Рисунок JPEG"), QStringLiteral("jpg")},
        {ExportFormat::Bmp, QStringLiteral("Рисунок BMP"), QStringLiteral("bmp")},
        {ExportFormat::Tiff, QStringLiteral("Рисунок TIFF"), QStringLiteral("tif")},
        {ExportFormat::Png, QStringLiteral("Рисунок PNG"), QStringLiteral("png")},
        {ExportFormat::Gif, QStringLiteral("Рисунок GIF"), QStringLiteral("gif")},
    };
    formats.removeIf([](const ExportFormatInfo& info) {
        return (info.format == ExportFormat::Jpeg && !canWriteImage("jpeg"))
            || (info.format == ExportFormat::Tiff && !canWriteImage("tiff"));
    });
    return formats;
}

const ExportFormatInfo* exportFormatInfo(ExportFormat format)
{
    static const QList<ExportFormatInfo> formats = exportFormats();
    for (const ExportFormatInfo& info : formats) {
        if (info.format == format)
            return &info;
    }
    return nullptr;
}

bool exportDocument(const PreparedDocument& document, ExportFormat format, const QString& path, QString* error)
{
    const ExportFormatInfo* info = exportFormatInfo(format);
    if (!info) {
        if (error)
            *error = QStringLiteral("Формат не поддерживается.");
        return false;
    }
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(document, path, error);
    case ExportFormat::Html:
        return writeBytes(path, htmlText(document).toUtf8(), error);
    case ExportFormat::Csv:
        return writeBytes(path, encode(csvText(document), Codepage::Cp1251), error);
    case ExportFormat::Text:
        return writeBytes(path, encode(plainText(document), Codepage::Cp1251), error);
    case ExportFormat::Rtf:
        return writeMade(path, rtfDocument(document), error);
    case ExportFormat::Odt:
        return writeMade(path, odtDocument(document), error);
    case ExportFormat::Xlsx: {
        QString madeError;
        const QByteArray book = xlsxDocument(document, &madeError);
        return writeMade(path, book, error, madeError);
    }
    case ExportFormat::Ods:
        return writeMade(path, odsDocument(document), error);
    case ExportFormat::ExcelXml:
        return writeMade(path, excelXmlDocument(document), error);
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff:
    case ExportFormat::Png:
    case ExportFormat::Gif:
        return writeImages(document, *info, path, error);
    }
    return false;
}

void paintDocument(const PreparedDocument& document, QPagedPaintDevice& device, int from, int to)
{
    const int last = to <= 0 ? static_cast<int>(document.pages.size()) : std::min<int>(to, static_cast<int>(document.pages.size()));
    const int first = std::max(from, 1);
    if (first > last)
        return;
    device.setPageLayout(pageLayout(document.pages[first - 1]));
    QPainter painter(&device);
    for (int number = first; number <= last; ++number) {
        const PreparedPage& page = document.pages[number - 1];
        if (number > first) {
            device.setPageLayout(pageLayout(page));
            device.newPage();
        }
        renderPage(painter, page, device.logicalDpiX() / kUnitsPerInch);
    }
}

} // namespace vorn
