/*
 * Checks a proxy model that puts the type and date columns of a file listing into Russian, first
 * over a bare QFileSystemModel, then inside Qt's own file dialog. Both tests share a fixture that
 * writes a temporary folder with one file of fixed modification time, so the expected texts are
 * constants. QFileSystemModel gathers entries in a background thread, so each listing is waited
 * for with the event loop running.
 */
#include "platform/ui/RussianFileColumns.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::RussianFileColumns;

namespace russian_file_columns_test {
namespace {

// A folder holding a subfolder and a file changed at a known moment, as the file dialog lists it.
class FileColumns : public ::testing::Test {
protected:
    FileColumns()
    {
        EXPECT_TRUE(QDir(folder.path()).mkdir(u"Архив"_s));
        QFile file(QDir(folder.path()).filePath(u"spisok.dbf"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush(); // or the closing write would stamp the file anew
        // QFile can set a time only while the file is open, so this comes before close().
        EXPECT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
        file.close();
        root = files.setRootPath(folder.path());
        columns.setSourceModel(&files);
        // Two rows are the subfolder and the file; the model leaves out "." and ".." by default.
        EXPECT_TRUE(QTest::qWaitFor([this] { return files.rowCount(root) == 2; }, 5000));
    }

    QString shown(const QString& name, int column) const
    {
        // The index is found by path and then mapped through the proxy, so the order of the rows
        // does not matter.
        const QModelIndex source = files.index(QDir(folder.path()).filePath(name), column);
        return columns.mapFromSource(source).data().toString();
    }

    // Members are destroyed in reverse order: the proxy goes before its source model, and the
    // folder last.
    QTemporaryDir folder;
    const QDateTime changed{QDate(2010, 3, 5), QTime(14, 7)}; // local time, as the dialog shows it
    QFileSystemModel files;
    QModelIndex root;
    RussianFileColumns columns;
};

TEST_F(FileColumns, TypesAndDatesAreShownInRussian)
{
    EXPECT_EQ(shown(u"Архив"_s, RussianFileColumns::typeColumn), u"Папка"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, RussianFileColumns::typeColumn), u"Файл dbf"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, RussianFileColumns::dateColumn), u"05.03.2010 14:07"_s);
    EXPECT_EQ(shown(u"spisok.dbf"_s, 0), u"spisok.dbf"_s) << "the names as they are";
}

// Puts the program's font back as it was.
class FontSize {
public:
    explicit FontSize(qreal points)
    {
        QFont font = m_was;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~FontSize() { QApplication::setFont(m_was); }
    FontSize(const FontSize&) = delete;
    FontSize& operator=(const FontSize&) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the font from before the change.
    const QFont m_was = QApplication::font();
};

// Qt's own dialog, in its list of details, shows the date of change whole, year and time, in
// whatever size the program's font is drawn.
TEST_F(FileColumns, TheDialogShowsTheDateWhole)
{
    for (const qreal points : {7.5, 8.0, 9.0, 10.0, 11.0, 12.0}) {
        SCOPED_TRACE(points);
        // Declared before the dialog, so the dialog is gone when the font is put back at the end
        // of each pass.
        const FontSize size(points);
        QFileDialog dialog(nullptr, u"Выберите файл"_s, folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        RussianFileColumns::setOver(dialog);
        dialog.show();
        const auto* details = dialog.findChild<QTreeView*>(u"treeView"_s);
        ASSERT_NE(details, nullptr);
        const QAbstractItemModel& listed = *details->model();
        QModelIndex date;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The root is asked for anew on each try, as the dialog fills its list while the
                // loop waits.
                const QModelIndex root = details->rootIndex();
                for (int row = 0; row < listed.rowCount(root); ++row)
                    if (listed.index(row, 0, root).data().toString() == u"spisok.dbf"_s)
                        date = listed.index(row, RussianFileColumns::dateColumn, root);
                return date.isValid();
            },
            5000));
        EXPECT_EQ(date.data().toString(), u"05.03.2010 14:07"_s);
        // Qt's item views leave this margin on both sides of a cell's text: with a margin of 3, a
        // text 100 wide needs 106.
        const int margin = details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1;
        const qreal text = QFontMetricsF(details->font()).horizontalAdvance(date.data().toString());
        EXPECT_GE(details->columnWidth(RussianFileColumns::dateColumn), text + 2 * margin);
        EXPECT_FALSE(details->header()->isSectionHidden(RussianFileColumns::dateColumn));
    }
}

} // namespace
} // namespace russian_file_columns_test
