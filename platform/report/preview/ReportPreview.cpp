#include "platform/report/preview/ReportPreview.h"

#include "platform/report/PageRenderer.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalBoxes.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace vorn {

namespace {

PreviewInterceptor& previewInterceptor()
{
    static PreviewInterceptor interceptor;
    return interceptor;
}

constexpr double kUnitsPerInch = 96.0;
constexpr int kThumbnailWidth = 120;
constexpr int kThumbnailMargin = 6;

QPixmap pagePixmap(const PreparedPage& page, double scale)
{
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(page.size.width() * scale)),
                         static_cast<int>(std::ceil(page.size.height() * scale))));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderPage(painter, page, scale);
    return pixmap;
}

} // namespace

// One page on screen at the preview's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    void show(const PreparedPage* page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        setFixedSize(page ? (page->size * scale()).toSize() : QSize(0, 0));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_page)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderPage(painter, *m_page, scale());
    }

private:
    // Screen pixels per template unit: the zoom on a screen of the template's resolution.
    double scale() const { return m_zoom * logicalDpiX() / kUnitsPerInch; }

    const PreparedPage* m_page = nullptr;
    double m_zoom = 1.0;
};

PreviewServices defaultPreviewServices()
{
    PreviewServices services;
    services.chooseExportFile = [](QWidget* parent, const QList<ExportFormatInfo>& formats)
        -> std::optional<PreviewServices::ExportTarget> {
        QStringList filters;
        for (const ExportFormatInfo& info : formats)
            filters << info.filter();
        QFileDialog dialog(parent, QStringLiteral("Экспорт"), QString(), filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QString path = chosenPath(dialog);
        if (path.isEmpty())
            return std::nullopt;
        const qsizetype index = std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0);
        return PreviewServices::ExportTarget{path, formats.at(index).format};
    };
    services.choosePrinter = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    services.reportError = [](QWidget*, const QString& message) { showMessage(message); };
    return services;
}

ReportPreview::ReportPreview(const PreparedDocument& document, PreviewServices services, QWidget* parent)
    : QDialog(parent), m_document(document), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    buildUi();
    fillThumbnails();
    setCurrentPage(pageCount() > 0 ? 1 : 0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildUi()
{
    auto* toolbar = new QToolBar(this);
    QAction* printAction = toolbar->addAction(QStringLiteral("Печать"), this, [this] { print(); });
    printAction->setShortcut(QKeySequence::Print);
    toolbar->addAction(QStringLiteral("Экспорт"), this, [this] { exportDocument(); });
    toolbar->addSeparator();
    m_zoomBox = new QComboBox(toolbar);
    for (const int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoomBox->setCurrentIndex(2);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    toolbar->addWidget(m_zoomBox);
    toolbar->addSeparator();
    const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    m_first = toolbar->addAction(icon(QStyle::SP_MediaSkipBackward), QStringLiteral("Первая страница"), this,
                                 [this] { setCurrentPage(1); });
    m_prior = toolbar->addAction(icon(QStyle::SP_MediaSeekBackward), QStringLiteral("Предыдущая страница"), this,
                                 [this] { setCurrentPage(m_page - 1); });
    m_pageLabel = new QLabel(toolbar);
    toolbar->addWidget(m_pageLabel);
    m_next = toolbar->addAction(icon(QStyle::SP_MediaSeekForward), QStringLiteral("Следующая страница"), this,
                                [this] { setCurrentPage(m_page + 1); });
    m_last = toolbar->addAction(icon(QStyle::SP_MediaSkipForward), QStringLiteral("Последняя страница"), this,
                                [this] { setCurrentPage(pageCount()); });
    m_prior->setShortcut(QKeySequence::MoveToPreviousPage);
    m_next->setShortcut(QKeySequence::MoveToNextPage);
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept);

    m_thumbnails = new QListWidget(this);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 3 / 2));
    // One column scrolled up and down, as wide as a thumbnail's cell with the scroll bar beside it.
    const QSize cell(kThumbnailWidth + 2 * kThumbnailMargin,
                     kThumbnailWidth * 3 / 2 + m_thumbnails->fontMetrics().height() + 2 * kThumbnailMargin);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setGridSize(cell);
    m_thumbnails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_thumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbnails->setFixedWidth(cell.width() + 2 * m_thumbnails->frameWidth()
                                + m_thumbnails->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_thumbnails));
    m_thumbnails->setVisible(false);
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setCurrentPage(row + 1);
    });

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* body = new QHBoxLayout;
    body->addWidget(m_thumbnails);
    body->addWidget(m_scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    resize(900, 700);
}

void ReportPreview::fillThumbnails()
{
    for (std::size_t i = 0; i < m_document.pages.size(); ++i) {
        const PreparedPage& page = m_document.pages[i];
        const double scale = page.size.width() > 0 ? kThumbnailWidth / page.size.width() : 1.0;
        auto* item = new QListWidgetItem(QIcon(pagePixmap(page, scale)), QString::number(i + 1));
        m_thumbnails->addItem(item);
    }
}

void ReportPreview::setThumbnailsVisible(bool visible)
{
    m_thumbnails->setVisible(visible);
}

bool ReportPreview::thumbnailsVisible() const
{
    return !m_thumbnails->isHidden();
}

int ReportPreview::pageCount() const
{
    return static_cast<int>(m_document.pages.size());
}

void ReportPreview::setCurrentPage(int page)
{
    m_page = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    updateState();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateState();
}

void ReportPreview::updateState()
{
    m_view->show(m_page > 0 ? &m_document.pages[m_page - 1] : nullptr, m_zoom);
    m_pageLabel->setText(QStringLiteral(" Страница %1 из %2 ").arg(m_page).arg(pageCount()));
    if (const int zoomIndex = m_zoomBox->findData(m_zoom); zoomIndex >= 0)
        m_zoomBox->setCurrentIndex(zoomIndex);
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    if (m_thumbnails->currentRow() != m_page - 1) {
        const QSignalBlocker blocker(m_thumbnails);
        m_thumbnails->setCurrentRow(m_page - 1);
    }
}

bool ReportPreview::print()
{
    if (pageCount() == 0 || !m_services.choosePrinter)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, pageCount());
    if (!m_services.choosePrinter(this, printer))
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    printer.setFullPage(true); // the pages carry their own margins
    paintDocument(m_document, printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0);
    return true;
}

bool ReportPreview::exportDocument()
{
    if (!m_services.chooseExportFile)
        return false;
    const auto target = m_services.chooseExportFile(this, exportFormats());
    if (!target)
        return false;
    QString error;
    if (vorn::exportDocument(m_document, target->format, target->path, &error))
        return true;
    if (m_services.reportError)
        m_services.reportError(this, QStringLiteral("Не удалось записать файл %1.\r%2").arg(target->path, error));
    return false;
}

void showPreview(const Report& report, QWidget* parent, PreviewServices services)
{
    if (const PreviewInterceptor& interceptor = previewInterceptor()) {
        interceptor(report);
        return;
    }
    ReportPreview preview(report.document(), std::move(services), parent);
    preview.setThumbnailsVisible(report.showThumbnails());
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

void setPreviewInterceptor(PreviewInterceptor interceptor)
{
    previewInterceptor() = std::move(interceptor);
}

} // namespace vorn
