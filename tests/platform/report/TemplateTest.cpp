/*
 * Checks how FastReport-style XML templates become a ReportTemplate of pages, bands and objects.
 * Two tests load a shared fixture through sample() and compare band order, dataset names and memo
 * attributes with the values expected from it. The others pass small inline documents to
 * parseTemplate, so that layout rules, text encoding and failures can be tested without a fixture.
 * Fatal assertions come before most dereferences, so a failed load ends the test instead of
 * reading an empty optional or a null pointer.
 */
#include "platform/report/TemplateReader.h"
#include "platform/text/Codepage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace template_test {
namespace {

// A failed load is recorded with the reader's message, yet the function still returns an empty
// template. ASSERT_TRUE can't be used here because it needs a void function, so callers must check
// for pages or memos before using them.
ReportTemplate sample()
{
    QString error;
    auto report = readTemplateFile(test::fixture(QStringLiteral("report/sample.fr3")), &error);
    EXPECT_TRUE(report.has_value()) << error.toStdString();
    return report.value_or(ReportTemplate{});
}

// Keeps the order of page.bands, so one list comparison checks the number of bands, their kinds
// and their order.
QList<Band::Kind> kinds(const ReportPage& page)
{
    QList<Band::Kind> result;
    for (const Band& band : page.bands)
        result << band.kind;
    return result;
}

TEST(TemplateReader, ReadsPagesBandsInDesignOrderAndSkipsUnknownElements)
{
    const ReportTemplate report = sample();
    ASSERT_EQ(report.pages.size(), 1u);
    const ReportPage& page = report.pages.front();
    EXPECT_DOUBLE_EQ(page.paperWidthMm, 210);
    EXPECT_DOUBLE_EQ(page.paperHeightMm, 297);
    EXPECT_DOUBLE_EQ(page.leftMarginMm, 10);
    // The page footer is written first in the file but lies lowest; the group header and the
    // picture are not known and are left out.
    EXPECT_EQ(kinds(page), (QList<Band::Kind>{Band::Kind::ReportTitle, Band::Kind::PageHeader,
                                              Band::Kind::MasterData, Band::Kind::DetailData,
                                              Band::Kind::Footer, Band::Kind::Footer, Band::Kind::ReportSummary,
                                              Band::Kind::PageFooter}));
    // The indexes follow the sorted order checked above: 0 is the report title, 2 the master data
    // and 3 the detail data. A new band in the fixture that lies higher up would shift them.
    EXPECT_EQ(page.bands[0].objects.size(), 5); // four memos and the rectangle
    EXPECT_EQ(page.bands[2].datasetName, QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(page.bands[3].datasetName, QStringLiteral("frxDBDataset2"));
    ASSERT_TRUE(report.datasetNames.has_value());
    EXPECT_EQ(*report.datasetNames, (QStringList{QStringLiteral("frxDBDataset1"), QStringLiteral("frxDBDataset2")}));
}

TEST(TemplateReader, ReadsMemoAttributes)
{
    const ReportTemplate report = sample();
    const ReportObject* title = report.findMemo(QStringLiteral("MEMO1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, QStringLiteral("Список застрахованных лиц"));
    EXPECT_EQ(title->rect, QRectF(0, 0, 718, 24));
    EXPECT_EQ(title->font.family, QStringLiteral("Arial"));
    // 16 pixels * 72 / 96 = 12 points; the negative sign does not carry over into the size.
    EXPECT_DOUBLE_EQ(title->font.pointSize, 12.0); // Font.Height -16 at 96 dpi
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->hAlign, HAlign::Center);
    EXPECT_EQ(title->vAlign, VAlign::Center);
    EXPECT_TRUE(title->wordWrap);

    // Lookup ignores letter case, so the spellings of memo names vary on purpose among these
    // calls.
    const ReportObject* header = report.findMemo(QStringLiteral("memo10"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frameSides, FrameLeft | FrameRight | FrameTop | FrameBottom);

    // A memo bound to a field shows that field.
    const ReportObject* snils = report.findMemo(QStringLiteral("Memo21"));
    ASSERT_NE(snils, nullptr);
    EXPECT_EQ(snils->text, QStringLiteral("[frxDBDataset1.\"snils\"]"));

    const ReportObject* sum = report.findMemo(QStringLiteral("memo23"));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->displayFormat.kind, DisplayFormat::Kind::Numeric);
    EXPECT_EQ(sum->displayFormat.format, QStringLiteral("%2.2n"));

    // An unknown name gives a null pointer, which is why each lookup above is checked before use.
    EXPECT_EQ(report.findMemo(QStringLiteral("memo999")), nullptr);
}

TEST(TemplateReader, ReadsLinesRectanglesNewlinesAndLandscape)
{
    // The line break is written as character references because an XML parser turns a literal
    // newline inside an attribute into a space. The declaration must be the very first characters,
    // so the raw string opens directly with it.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" Orientation="poLandscape">
    <TfrxReportTitle Name="T" Top="10" Height="50" WordWrap="False">
      <TfrxMemoView Name="M" Left="1.5" Top="2" Width="100" Height="40" WordWrap="False" StretchMode="smActualHeight" Text="one&#13;&#10;two"/>
      <TfrxLineView Name="L" Left="0" Top="45" Width="300" Height="0" Frame.Width="2"/>
      <TfrxShapeView Name="E" Shape="skEllipse" Left="0" Top="0" Width="10" Height="10"/>
    </TfrxReportTitle>
    <TfrxChild Name="C" Top="70" Height="10"/>
  </TfrxReportPage>
</TfrxReport>)";
    const auto report = parseTemplate(xml);
    ASSERT_TRUE(report.has_value());
    const ReportPage& page = report->pages.front();
    // The file gives 210 x 297 with landscape orientation, and the reader swaps the two to 297 x
    // 210.
    EXPECT_DOUBLE_EQ(page.paperWidthMm, 297);
    EXPECT_DOUBLE_EQ(page.paperHeightMm, 210);
    // Only the title remains, as the TfrxChild band is left out.
    ASSERT_EQ(page.bands.size(), 1u);
    const QList<ReportObject>& objects = page.bands.front().objects;
    ASSERT_EQ(objects.size(), 2); // the ellipse is not drawn
    // The CR LF pair arrives as a single \n.
    EXPECT_EQ(objects[0].text, QStringLiteral("one\ntwo"));
    EXPECT_FALSE(objects[0].wordWrap);
    EXPECT_TRUE(objects[0].stretch);
    EXPECT_DOUBLE_EQ(objects[0].rect.left(), 1.5);
    EXPECT_EQ(objects[1].kind, ReportObject::Kind::Line);
    EXPECT_DOUBLE_EQ(objects[1].frameWidth, 2.0);
    // With no dataset list in the XML the optional stays unset, which differs from holding an
    // empty list.
    EXPECT_FALSE(report->datasetNames.has_value());
}

TEST(TemplateReader, ReadsTemplatesSavedInWindows1251)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        "<TfrxReport><TfrxReportPage><TfrxReportTitle Height=\"20\">"
        "<TfrxMemoView Name=\"Memo1\" Text=\"Опись документов\"/>"
        "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    // The bytes must match the encoding named in the declaration. Read as UTF-8, the Cyrillic
    // letters would not come back intact, so the text comparison shows that the declaration is
    // honoured.
    const auto report = parseTemplate(encode(xml, Codepage::Cp1251));
    ASSERT_TRUE(report.has_value());
    ASSERT_NE(report->findMemo(QStringLiteral("memo1")), nullptr);
    EXPECT_EQ(report->findMemo(QStringLiteral("memo1"))->text, QStringLiteral("Опись документов"));
}

TEST(TemplateReader, MissingOrBrokenFilesGiveNothing)
{
    QString error;
    EXPECT_FALSE(readTemplateFile(test::fixture(QStringLiteral("report/none.fr3")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // The elements are never closed, so the whole document is rejected rather than returned in
    // part. The message is not checked here, since error still holds text from the missing file.
    EXPECT_FALSE(parseTemplate("<TfrxReport><TfrxReportPage>", &error).has_value());
}

} // namespace
} // namespace template_test
