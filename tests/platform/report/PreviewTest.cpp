/*
 * Drives the preview window over a prepared report the way a user does, by clicking toolbar
 * buttons, choosing thumbnails and picking a zoom. The fixture prepares the report first, and the
 * tests then open previews on its document. File and printer choices and error messages go through
 * replaceable callbacks, so no dialog waits for an answer. The message presenter and the preview
 * interceptor are set outside any window, so the tests that set them also clear them.
 */
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/ModalBoxes.h"
#include "tests/platform/report/ReportFixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;

namespace preview_test {
namespace {

// A prepared list of several pages.
class PreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The report gets a plain pointer, and the fixture goes on owning the rows.
        m_report.setDataset(QStringLiteral("frxDBDataset1"), m_persons.get());
        ASSERT_TRUE(m_report.loadFromFile(test::sampleTemplate()));
        m_report.prepare();
        // The navigation test opens page 3 and steps between the first and last pages, so a
        // shorter list would prove little.
        ASSERT_GE(m_report.pageCount(), 3);
    }

    // Clicks the toolbar's button for the action instead of triggering the action, so the button
    // itself is tested too. A missing button fails the test, but FAIL returns from this helper
    // alone and the caller runs on.
    static void click(ReportPreview& preview, const QString& text)
    {
        for (QAction* action : preview.findChildren<QAction*>()) {
            if (action->text() == text) {
                auto* toolbar = preview.findChild<QToolBar*>();
                QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    }

    // Finds the page label by its word, since labels are not told apart by name here. The result
    // is empty when there is no such label.
    static QString pageLabel(const ReportPreview& preview)
    {
        for (const QLabel* label : preview.findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("Страница")))
                return label->text().trimmed();
        }
        return {};
    }

    // Declared before the report, so it is destroyed after the report that points to it.
    std::unique_ptr<MemDataset> m_persons = test::persons(90);
    Report m_report;
    QTemporaryDir m_dir;
};

TEST_F(PreviewTest, NavigatesPagesAndZooms)
{
    ReportPreview preview(m_report.document(), {});
    preview.setThumbnailsVisible(true);
    preview.resize(900, 400);
    preview.show();
    // Item rectangles and visibility are read below, so the window has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const int pages = m_report.pageCount();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Страница 1 из %1").arg(pages));

    click(preview, QStringLiteral("Следующая страница"));
    EXPECT_EQ(preview.currentPage(), 2);
    click(preview, QStringLiteral("Последняя страница"));
    EXPECT_EQ(preview.currentPage(), pages);
    // On the last page the button must leave the page number as it is, not run past the end.
    click(preview, QStringLiteral("Следующая страница"));
    EXPECT_EQ(preview.currentPage(), pages);
    click(preview, QStringLiteral("Предыдущая страница"));
    EXPECT_EQ(preview.currentPage(), pages - 1);
    click(preview, QStringLiteral("Первая страница"));
    EXPECT_EQ(preview.currentPage(), 1);

    // Thumbnails: one per page; choosing one shows its page.
    auto* thumbnails = preview.findChild<QListWidget*>();
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_TRUE(thumbnails->isVisible());
    EXPECT_EQ(thumbnails->count(), pages);
    // They stand in one column, each whole within the strip's width, though fewer fit its height.
    ASSERT_GE(pages, 3);
    const int column = thumbnails->visualItemRect(thumbnails->item(0)).left();
    for (int row = 0; row < pages; ++row) {
        const QRect rect = thumbnails->visualItemRect(thumbnails->item(row));
        EXPECT_EQ(rect.left(), column) << "page " << row + 1;
        EXPECT_GE(rect.left(), 0) << "page " << row + 1;
        // QRect::right() is left + width - 1, so the last column inside the viewport is its width
        // less one.
        EXPECT_LE(rect.right(), thumbnails->viewport()->width() - 1) << "page " << row + 1;
    }
    // Rows count from 0 and pages from 1, so row 2 is page 3.
    thumbnails->setCurrentRow(2);
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Страница 3 из %1").arg(pages));

    auto* scroll = preview.findChild<QScrollArea*>();
    const QSize atFull = scroll->widget()->size();
    auto* zoom = preview.findChild<QComboBox*>();
    zoom->setCurrentIndex(0);
    // Setting the index in code does not send activated, which Qt keeps for a user's choice, so
    // the test sends it.
    emit zoom->activated(0);
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.5);
    // One pixel of tolerance covers the halving of an odd width.
    EXPECT_NEAR(scroll->widget()->width(), atFull.width() / 2, 1);
    preview.close();
}

TEST_F(PreviewTest, ExportsAndPrintsThroughTheServices)
{
    PreviewServices services;
    QList<ExportFormat> offered;
    services.chooseExportFile = [&](QWidget*, const QList<ExportFormatInfo>& formats) {
        for (const ExportFormatInfo& info : formats)
            offered << info.format;
        return std::optional(PreviewServices::ExportTarget{m_dir.filePath(QStringLiteral("out.csv")), ExportFormat::Csv});
    };
    // Turns the print job into a PDF file, so the test needs no printer and can read back what was
    // printed.
    services.choosePrinter = [&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("printed.pdf")));
        return true;
    };
    QStringList errors;
    // The callbacks hold references to locals declared before the previews, which therefore
    // outlive them.
    services.reportError = [&](QWidget*, const QString& message) { errors << message; };
    ReportPreview preview(m_report.document(), services);
    preview.show();

    click(preview, QStringLiteral("Экспорт"));
    EXPECT_EQ(offered.value(0), ExportFormat::Pdf);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("out.csv"))));

    click(preview, QStringLiteral("Печать"));
    QFile printed(m_dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

    // A failed export is told to the user; a cancelled one does nothing.
    services.chooseExportFile = [&](QWidget*, const QList<ExportFormatInfo>&) {
        return std::optional(PreviewServices::ExportTarget{m_dir.filePath(QStringLiteral("none/out.csv")), ExportFormat::Csv});
    };
    // A new preview is built after the callbacks change, so that it is given the changed set.
    ReportPreview failing(m_report.document(), services);
    EXPECT_FALSE(failing.exportDocument());
    EXPECT_EQ(errors.size(), 1);
    // An empty choice stands for a cancelled dialog, so the error count below stays at the 1 left
    // by the failed export.
    services.chooseExportFile = [](QWidget*, const QList<ExportFormatInfo>&) { return std::optional<PreviewServices::ExportTarget>(); };
    services.choosePrinter = [](QWidget*, QPrinter&) { return false; };
    ReportPreview cancelled(m_report.document(), services);
    EXPECT_FALSE(cancelled.exportDocument());
    EXPECT_FALSE(cancelled.print());
    EXPECT_EQ(errors.size(), 1);
}

// The user chose a file in a folder that is not there: the program's box says why in Russian,
// whatever the format.
TEST_F(PreviewTest, AnExportIntoAMissingFolderSaysWhyInRussian)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const ExportFormatInfo& info : exportFormats()) {
        SCOPED_TRACE(info.title.toStdString());
        const QString target = m_dir.filePath(QStringLiteral("нет/va8.") + info.suffix);
        // The default services are kept except for the file choice, so the message takes the
        // program's own way to the presenter.
        PreviewServices services = defaultPreviewServices();
        services.chooseExportFile = [&](QWidget*, const QList<ExportFormatInfo>&) {
            return std::optional(PreviewServices::ExportTarget{target, info.format});
        };
        QStringList shown;
        setMessagePresenter([&shown](const QString& text) { shown << text; });
        ReportPreview preview(m_report.document(), services);
        preview.show();
        click(preview, QStringLiteral("Экспорт"));
        // Cleared before the checks: a failed ASSERT leaves the test at once, and the presenter
        // would go on holding a reference to the dead list.
        setMessagePresenter({});

        ASSERT_EQ(shown.size(), 1);
        const QString text = shown.constFirst();
        EXPECT_EQ(text, QStringLiteral("Не удалось записать файл %1.\rНет такого файла или каталога").arg(target));
        // The path has Latin letters of its own, so it is cut out of a copy before the search for
        // untranslated words.
        EXPECT_FALSE(QString(text).remove(target).contains(latin)) << text.toStdString();
    }
}

TEST_F(PreviewTest, ShowPreviewIsModalAndMaximised)
{
    m_report.setShowThumbnails(true);
    bool seen = false;
    // Queued before showPreview, which does not return until its window closes, so this runs
    // inside the modal loop. The click on the closing button is what lets showPreview return.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        seen = true;
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(preview->thumbnailsVisible());
        EXPECT_EQ(preview->pageCount(), m_report.pageCount());
        click(*preview, QStringLiteral("Закрыть"));
    });
    showPreview(m_report);
    EXPECT_TRUE(seen);
}

TEST_F(PreviewTest, InterceptorSeesThePreviewInsteadOfTheWindow)
{
    int pages = 0;
    setPreviewInterceptor([&](const Report& report) { pages = report.pageCount(); });
    showPreview(m_report);
    // The interceptor refers to a local, so it must not outlive this test.
    setPreviewInterceptor({});
    EXPECT_EQ(pages, m_report.pageCount());
}

TEST_F(PreviewTest, EmptyDocumentOpens)
{
    const PreparedDocument empty;
    ReportPreview preview(empty, {});
    preview.show();
    // With no pages the current page is 0, not 1, and the label agrees with it.
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_FALSE(preview.print());
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Страница 0 из 0"));
}

} // namespace
} // namespace preview_test
