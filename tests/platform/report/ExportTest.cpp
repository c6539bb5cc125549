/*
 * Builds a small report from fixture datasets and templates, exports it in the supported formats,
 * and reads the files back to check text, page count, page size and error handling. The fixture
 * prepares a one-page list before each test; tests that need a second page of another paper size
 * append a label to the same document. The exports then write what was last prepared, so data and
 * memo changes must come before the prepare call they are meant for. Output goes to a temporary
 * directory owned by the fixture.
 */
#include "platform/report/ReportExport.h"
#include "platform/text/Codepage.h"
#include "tests/platform/report/ReportFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace export_test {
namespace {

// The sample list for a few persons followed by the label: a document of several templates.
class ExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_report.setDataset(QStringLiteral("frxDBDataset1"), m_persons.get());
        m_report.setDataset(QStringLiteral("frxDBDataset2"), m_periods.get());
        m_report.setMasterLink(QStringLiteral("frxDBDataset2"), {QStringLiteral("num")}, {QStringLiteral("num")});
        ASSERT_TRUE(m_report.loadFromFile(test::sampleTemplate()));
        // Memos are addressed by name, so these edits follow the load, and they precede prepare()
        // so that the prepared page carries them. The PDF test looks for both the number and the
        // company name on page one.
        m_report.addMemoLine(QStringLiteral("memo2"), QStringLiteral("087-001-000001"));
        m_report.setMemoText(QStringLiteral("memo4"), QStringLiteral("ООО Ромашка"));
        m_report.clearMemo(QStringLiteral("memo5"));
        m_report.prepare();
    }

    // Rebinds the dataset name used by the label's expression, loads the second template into the
    // same report and prepares it with Append, which keeps the list page already made. That page
    // still shows the persons afterwards, although their dataset is no longer bound under this
    // name.
    void appendLabel()
    {
        // Values follow the field order of m_packet: pachka is 7 and kol is 3. The memo line
        // "1/[frxDBDataset1."kol"]" therefore comes out as "1/3", and the label's title carries
        // number 7.
        m_packet.setRows({{7, 3}});
        m_report.setDataset(QStringLiteral("frxDBDataset1"), &m_packet);
        ASSERT_TRUE(m_report.loadFromFile(test::labelTemplate()));
        m_report.addMemoLine(QStringLiteral("memo66"), QStringLiteral("1/[frxDBDataset1.\"kol\"]"));
        m_report.prepare(Report::Append);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A file that can't be opened reads as empty bytes, so a missing export fails the caller's
    // content check rather than needing a check of its own.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Waits at most 30 seconds and returns standard output only. A program that fails to start
    // gives an empty string.
    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MemDataset> m_persons = test::persons(3);
    std::unique_ptr<MemDataset> m_periods = test::periods(3);
    MemDataset m_packet{{{QStringLiteral("pachka"), FieldType::Integer, 9, 0, {}},
                         {QStringLiteral("kol"), FieldType::Integer, 9, 0, {}}}};
    // Declared last and so destroyed first: the report is given raw pointers to the datasets
    // above, which must outlive it.
    Report m_report;
};

TEST_F(ExportTest, PdfReadsBackWithTheExpectedTexts)
{
    if (!test::havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    appendLabel();
    QString error;
    ASSERT_TRUE(m_report.renderToPdf(path(QStringLiteral("list.pdf")), &error)) << error.toStdString();

    const QString text = test::pdfText(path(QStringLiteral("list.pdf")));
    // pdftotext ends each page with a form feed, which would leave an empty piece after the last
    // page; skipping empty parts makes the count equal the pages.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    for (const char* expected : {"Список застрахованных лиц", "087-001-000001", "ООО Ромашка", "Фамилия2 Имя2",
                                 "000-000-002 00", "01.02.2010 - 28.02.2010", "2 002.00", "Лист 1 из 1"}) {
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n" << pages[0].toStdString();
    }
    for (const char* gone : {"ОБРАЗЕЦ", "СТРАХОВАТЕЛЬ НЕ УКАЗАН"})
        EXPECT_FALSE(pages[0].contains(QString::fromUtf8(gone))) << gone;
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Этикетка пачки № 7")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1/3")));

    // Each page keeps its own paper: the list on A4, the label on landscape A6.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        // Without a page range pdfinfo gives the size of the first page only. Sizes are in points
        // of 1/72 inch: 210 mm / 25.4 * 72 is about 595.
        const QString info = run(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("2"), path(QStringLiteral("list.pdf"))});
        EXPECT_TRUE(info.contains(QStringLiteral("595 x 842"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("420 x 297"))) << info.toStdString();
    }
}

TEST_F(ExportTest, WritesTheTextFormats)
{
    appendLabel();
    ASSERT_TRUE(exportDocument(m_report.document(), ExportFormat::Csv, path(QStringLiteral("a.csv"))));
    const QString csv = decode(read(path(QStringLiteral("a.csv"))), Codepage::Cp1251);
    // The line breaks on both sides pin the whole row: exactly these two fields, with no empty
    // columns around them.
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\nФамилия1 Имя1;000-000-001 00\r\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\nФамилия, имя, отчество;СНИЛС\r\n")));
    // A text with the separator or a line break is quoted.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Регистрационный номер:\n087-001-000001\";ООО Ромашка")));

    ASSERT_TRUE(exportDocument(m_report.document(), ExportFormat::Text, path(QStringLiteral("a.txt"))));
    const QString text = decode(read(path(QStringLiteral("a.txt"))), Codepage::Cp1251);
    // Empty parts are kept here, so a count of two also proves that the form feed stands between
    // the pages and does not follow the last one.
    const QStringList pages = text.split(u'\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Список застрахованных лиц")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Этикетка пачки № 7")));
    // Texts stand in columns after their places on the page (7 units a column, margin included).
    const QStringList lines = pages[0].split(QStringLiteral("\r\n"));
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [](const QString& line) { return line.contains(QStringLiteral("Фамилия1")); });
    // Must stop the test when no line matches, since the checks below dereference the iterator.
    ASSERT_NE(row, lines.end());
    // At 7 units a column, column 5 lies about 35 units from the left edge and column 63 about
    // 441.
    EXPECT_EQ(row->indexOf(QStringLiteral("Фамилия1 Имя1")), 5);
    EXPECT_EQ(row->indexOf(QStringLiteral("000-000-001 00")), 63);

    ASSERT_TRUE(exportDocument(m_report.document(), ExportFormat::Html, path(QStringLiteral("a.html"))));
    const QString html = QString::fromUtf8(read(path(QStringLiteral("a.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral(">Фамилия2 Имя2</div>")));

    ASSERT_TRUE(exportDocument(m_report.document(), ExportFormat::Odt, path(QStringLiteral("a.odt"))));
    // An ODT file is a ZIP archive, which begins with the letters PK; the content is not examined.
    EXPECT_TRUE(read(path(QStringLiteral("a.odt"))).startsWith("PK"));
}

TEST_F(ExportTest, WritesOneImagePerPage)
{
    const ExportFormat imageFormats[] = {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Bmp, ExportFormat::Tiff};
    // Runs while the document still has a single page, because only then is the image written
    // under the exact name given.
    for (const ExportFormat format : imageFormats) {
        const ExportFormatInfo* info = exportFormatInfo(format);
        if (!info)
            continue; // no image plugin for it in this Qt
        const QString file = path(QStringLiteral("one.") + info->suffix);
        ASSERT_TRUE(exportDocument(m_report.document(), format, file)) << info->suffix.toStdString();
        const QImage image(file);
        // 210 mm / 25.4 * 150 gives 1240 pixels and 297 mm gives 1754. An image that fails to load
        // has size 0 x 0, so this also catches a missing or broken file.
        EXPECT_EQ(image.size(), QSize(1240, 1754)) << info->suffix.toStdString(); // A4 at 150 dpi
    }
    appendLabel();
    ASSERT_TRUE(exportDocument(m_report.document(), ExportFormat::Png, path(QStringLiteral("two.png"))));
    // With two pages, the number goes before the suffix, counting from 1, and nothing is written
    // under the plain name.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("two.png"))));
    EXPECT_EQ(QImage(path(QStringLiteral("two_1.png"))).size(), QSize(1240, 1754));
    EXPECT_EQ(QImage(path(QStringLiteral("two_2.png"))).size(), QSize(874, 620)); // 148 x 105 mm
}

// Whatever the format, a disk that fills up while the file is written fails the export with
// the cause, and a file of that name from before stays as it was.
TEST_F(ExportTest, AFullDiskFailsEveryFormatAndKeepsTheOldFile)
{
    for (const ExportFormatInfo& info : exportFormats()) {
        const QString file = path(QStringLiteral("full.") + info.suffix);
        {
            // The inner block closes the file, which flushes "old" to disk before the size limit
            // begins.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QString error;
        bool exported = false;
        {
            // In this process: painting runs on threads of Qt's pool, which a fork would not have.
            const test::FileSizeLimit limit(64);
            exported = exportDocument(m_report.document(), info.format, file, &error);
        }
        EXPECT_FALSE(exported) << info.suffix.toStdString();
        EXPECT_EQ(error, QStringLiteral("Недостаточно места на диске")) << info.suffix.toStdString();
        EXPECT_EQ(read(file), "old") << info.suffix.toStdString();
    }
    // Each format left one file named "full", so any extra name means a leftover partial file.
    // Hidden entries are included because a temporary file may have a dot name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("full")).size(),
              exportFormats().size())
        << "no cut file is left beside";
}

TEST_F(ExportTest, OffersPdfFirstAndReportsUnwritableFiles)
{
    const QList<ExportFormatInfo> formats = exportFormats();
    // A lower bound, as image formats depend on the installed Qt plugins; it also guards the
    // indexing below.
    ASSERT_GE(formats.size(), 6);
    EXPECT_EQ(formats[0].format, ExportFormat::Pdf);
    EXPECT_EQ(formats[1].format, ExportFormat::Html);
    EXPECT_EQ(formats[2].format, ExportFormat::Rtf);
    EXPECT_EQ(formats[3].format, ExportFormat::Odt);
    EXPECT_EQ(formats.last().format, ExportFormat::Gif);
    EXPECT_EQ(formats[0].filter(), QStringLiteral("Файл PDF (*.pdf)"));

    QString error;
    // The parent folders do not exist, so the file cannot be created.
    const QString blocked = path(QStringLiteral("no/such/folder/a.csv"));
    EXPECT_FALSE(exportDocument(m_report.document(), ExportFormat::Csv, blocked, &error));
    EXPECT_FALSE(error.isEmpty());
    // Called without an error string, which is optional: the failure must still show in the
    // result.
    EXPECT_FALSE(m_report.renderToPdf(path(QStringLiteral("no/such/folder/a.pdf"))));
}

} // namespace
} // namespace export_test
