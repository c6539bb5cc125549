#pragma once

#include "platform/report/PreparedDocument.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QScrollArea;

namespace vorn {

// The choices the preview asks of the user; tests answer them without dialogs.
struct PreviewServices {
    struct ExportTarget {
        QString path;
        ExportFormat format;
    };
    // Where and in which format to export; nothing when the user cancels.
    std::function<std::optional<ExportTarget>(QWidget* parent, const QList<ExportFormatInfo>& formats)> chooseExportFile;
    // Sets the printer up (printer, copies, page range); false when the user cancels.
    std::function<bool(QWidget* parent, QPrinter& printer)> choosePrinter;
    // Tells the user that an export failed.
    std::function<void(QWidget* parent, const QString& message)> reportError;
};

// The standard dialogs: a save dialog with the export filters and the printer dialog; a
// failed export is told in the program's message box.
PreviewServices defaultPreviewServices();

class PageView;

// The report preview: one page at a time with zoom, page navigation and page thumbnails;
// prints through a printer and exports in the formats of exportFormats().
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreview(const PreparedDocument& document, PreviewServices services = defaultPreviewServices(),
                           QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setThumbnailsVisible(bool visible);
    bool thumbnailsVisible() const;

    int pageCount() const;
    int currentPage() const { return m_page; } // from 1; 0 when there are no pages
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    bool print();          // false when cancelled or there is nothing to print
    bool exportDocument(); // false when cancelled or failed

private:
    void buildUi();
    void fillThumbnails();
    void updateState();

    const PreparedDocument& m_document;
    PreviewServices m_services;
    int m_page = 0;
    double m_zoom = 1.0;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QListWidget* m_thumbnails = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

// Shows the prepared pages of a report in the preview: modal and maximised, with thumbnails
// when the report asks for them; returns when the user closes it.
void showPreview(const Report& report, QWidget* parent = nullptr,
                 PreviewServices services = defaultPreviewServices());

// Tests of print code see every preview here instead of a modal window; empty restores it.
using PreviewInterceptor = std::function<void(const Report& report)>;
void setPreviewInterceptor(PreviewInterceptor interceptor);

} // namespace vorn
