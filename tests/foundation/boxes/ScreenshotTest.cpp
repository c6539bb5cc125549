/*
 * Draws a question box and a data grid into images and tests the pictures themselves. Each widget
 * goes through rendered(), which checks the image's size and that it holds more than a couple of
 * colours, then saves it as a PNG. The returned image is searched by holdsColour() for a colour
 * that proves a certain part was painted.
 */
#include "platform/data/MemDataset.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/ui/UiHarness.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/boxes/Warning2.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace vorn::screenshot_test {
namespace {

using testing::UiHarness;

// Renders what the user would see; the picture is kept beside the test program for a look by
// eye, and the test is about the picture, not the file.
QImage rendered(QWidget& widget, const QString& name)
{
    // grab() paints the widget and its children into a pixmap, so the widget need not be visible
    // on a screen.
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    // The widget's size is in logical pixels, the image's in device pixels: at a ratio of 2 a 560
    // by 160 grid gives 1120 by 320.
    EXPECT_EQ(image.size(), widget.size() * widget.devicePixelRatio());
    // A true-colour image reports 0 colours, so it is first converted to an indexed one, whose
    // colour table can be counted.
    EXPECT_GT(image.convertToFormat(QImage::Format_Indexed8).colorCount(), 2) << "more than a blank area";
    QDir folder(QCoreApplication::applicationDirPath());
    // save() does not create missing folders.
    folder.mkpath(QStringLiteral("screenshots"));
    image.save(folder.filePath(QStringLiteral("screenshots/") + name), "PNG");
    return image;
}

// The match is exact, so pixels blended by antialiasing do not count; one plain pixel is enough.
bool holdsColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(Screenshot, QuestionBoxAndGridRenderToPng)
{
    UiHarness ui;
    // The answer is queued before the question, because confirm() returns only when the box has
    // been answered.
    ui.boxes().push(box::cancel);
    EXPECT_FALSE(confirm(QStringLiteral("Вы действительно хотите\rудалить индивидуальные сведения\rза 2010 год?")));
    const QImage box = rendered(*fWarning2(), QStringLiteral("warning2.png"));
    EXPECT_TRUE(holdsColour(box, QColor(0, 0, 128))) << "the navy frame and text";

    MemDataset persons({FieldDef{QStringLiteral("snils"), FieldType::String, 14, 0, QString()},
                        FieldDef{QStringLiteral("family"), FieldType::String, 40, 0, QString()},
                        FieldDef{QStringLiteral("dohod"), FieldType::Float, 15, 2, QString()},
                        FieldDef{QStringLiteral("check"), FieldType::Logical, 1, 0, QString()}});
    persons.setRows({{QStringLiteral("112-233-445 95"), QStringLiteral("ИВАНОВ ИВАН ИВАНОВИЧ"), 15000.0, true},
                     {QStringLiteral("123-456-789 64"), QStringLiteral("ПЕТРОВА МАРИЯ"), 23500.5, false}});
    DataGrid grid(QStringLiteral("DBGridEh1"));
    grid.resize(560, 160);
    grid.setDataset(&persons);
    grid.setColumns({GridColumn::checkBoxColumn(QStringLiteral("check"), QStringLiteral("Сотрудники| "), 30),
                     {QStringLiteral("snils"), QStringLiteral("Сотрудники|Страховой номер"), 120},
                     {QStringLiteral("family"), QStringLiteral("Сотрудники|Фамилия, Имя, Отчество"), 220},
                     GridColumn::numberColumn(QStringLiteral("dohod"), QStringLiteral("Доход"), 100, 2)});
    grid.setSortMarker(2);
    // An unmarked row gets a default QColor, which is invalid; with this data the light blue is
    // returned for ИВАНОВ's row alone.
    grid.setRowColour([](const Dataset& ds) {
        return ds.asBool(QStringLiteral("check")) ? QColor(166, 202, 240) : QColor();
    });
    persons.last(); // the marked row is not the selected one
    const QImage picture = rendered(grid, QStringLiteral("grid.png"));
    EXPECT_TRUE(holdsColour(picture, QColor(166, 202, 240))) << "the marked row's colour";
}

} // namespace
} // namespace vorn::screenshot_test
