/*
 * Guards the viewer against log pages that would hang it or make it read foreign files. The first
 * tests feed strings to CheckerLogPage: nesting depth, the limits on bytes, depth and tags, and
 * the cut of long text. The LogFolder tests then set up a folder with pictures, links, a device
 * and a named pipe, check which of them may be loaded, and open whole pages in the viewer with a
 * bound on time or memory.
 */
#include "export2010/CheckerLogPage.h"
#include "export2010/View_html.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/shell/TestBase.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace vorn::checker_log_page_test {
namespace {

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The side tells the files apart later: 4 pixels for pictures of the log folder, 8 for the one
// outside it.
QByteArray pngBytes(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    {
        // The inner block closes the buffer before the bytes are returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

// The second field of statm is the resident memory in pages, counted here as 4096 bytes each: 1000
// pages give 4096000. Without that file the result is 0.
qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

TEST(CheckerLogPage, CountsNestingAsABrowserClosesTags)
{
    // Depth is the largest number of tags open at once. In the third page each p closes the one
    // before, leaving html, body, p: 3. The list reaches ul, li, ul, li: 4. Void tags such as br
    // count while they stand, so p and br make 2. Closing tags that match nothing are passed over,
    // and a div leaves the p around it open, which gives 6 in the last but one.
    const struct {
        const char* page;
        int depth;
    } cases[] = {
        {"", 0},
        {"a < b, c<5 and d <= 7", 0},
        {"<html><body><p>a<p>b<P>c</body></html>", 3},
        {"<table><tr><td>1<td>2<tr><th>3</table><table><tbody><tr><td>4</table>", 4},
        {"<ul><li>a<ul><li>b</ul><li>c</ul>", 4},
        {"<dl><dt>a<dd>b<dt>c</dl>", 2},
        {"<p><br><img src=x.png><hr/><span/><font color=red>x</font></p>", 2},
        {"<!DOCTYPE html><?xml version='1.0'?><!-- <b><b><b> --><b>x</b>", 1},
        {"<a title='<b><b>' href=\"x>y\">t</a>", 1},
        {"</div></b><i>x", 1},
        {"<B><b>x</B></b><b>", 2},
        {"<div><p>a<div><p>b<div><p>c", 6},
        {"<!-- never closed <b><b>", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckerLogPage::nestingDepth(QString::fromUtf8(c.page)), c.depth) << c.page;

    // The count stops past the limit, whatever the page holds after.
    const QString deep = u"<div>"_s.repeated(200000);
    // One above the limit stands for "too deep" and is not the true depth, which would be 200000.
    EXPECT_EQ(CheckerLogPage::nestingDepth(deep), CheckerLogPage::kMaxDepth + 1);
    // A hundred pairs open 200 tags; the 300 closing tags after them, more than were opened,
    // neither lower the maximum nor upset the count.
    EXPECT_EQ(CheckerLogPage::nestingDepth(u"<b><i>"_s.repeated(100) + u"</b>"_s.repeated(300)), 200);
}

TEST(CheckerLogPage, RefusesAPageTooBigOrTooDeep)
{
    // Exactly at the limit and still accepted; one div more, below, is refused.
    const QString page = u"<div>"_s.repeated(CheckerLogPage::kMaxDepth) + u"x"_s;
    EXPECT_EQ(CheckerLogPage::refusal(page.size(), page), QString());
    // The size in bytes is passed apart from the text, so a tiny page is enough to try the size
    // limit.
    EXPECT_EQ(CheckerLogPage::refusal(CheckerLogPage::kMaxPageBytes + 1, u"<p>x"_s),
              u"Журнал проверки не показан: файл больше 20 МБ."_s);
    EXPECT_EQ(CheckerLogPage::refusal(page.size(), u"<div>"_s + page),
              u"Журнал проверки не показан: вложенность тегов страницы больше 500."_s);
    // Each piece opens two tags, td and br, so half the limit in pieces gives exactly the limit of
    // 20000. Closing tags are not counted, and as each td is closed the depth stays small.
    const QString cells = u"<td>x</td><br>"_s.repeated(CheckerLogPage::kMaxElements / 2);
    EXPECT_EQ(CheckerLogPage::refusal(cells.size(), cells), QString());
    EXPECT_EQ(CheckerLogPage::refusal(cells.size(), cells + u"<td>"_s),
              u"Журнал проверки не показан: на странице больше 20000 тегов, их показ занял бы минуты; "
              u"откройте файл в браузере."_s);
}

TEST(CheckerLogPage, CountsTheTextOutsideTagsAndCutsNoCharacter)
{
    // The end is a position in the HTML, while the limit counts characters outside tags. With
    // limit 3 in ab<br>cd, two letters, the four characters of the tag and one more letter give 7.
    // When the text fits, the end is the page's whole length, closing tags included: 10 in the
    // first row. U+1F600 takes two QChars; limit 2 would split it, so the cut falls back to 1.
    const struct {
        QString html;
        qint64 limit;
        qsizetype end;
    } cases[] = {
        {u"<p>abc</p>"_s, 3, 10},
        {u"<p>abc</p>"_s, 2, 5},
        {u"<a href=\"xxxxxxxx\">ab</a>"_s, 2, 25},
        {u"ab<br>cd"_s, 3, 7},
        {u"a\U0001F600b"_s, 1, 1},
        {u"a\U0001F600b"_s, 2, 1},
        {u"a\U0001F600b"_s, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckerLogPage::textEnd(c.html, c.limit), c.end) << c.html.toStdString() << ' ' << c.limit;

    // The p tag is not counted, so this text is exactly as long as allowed and comes back
    // unchanged. Two letters more are cut off and the note goes in front.
    const QString within = u"<p>"_s + QString(CheckerLogPage::kMaxTextChars, u'x');
    EXPECT_EQ(CheckerLogPage::bounded(within), within);
    EXPECT_EQ(CheckerLogPage::bounded(within + u"yz"_s),
              u"<p><b>Журнал показан не полностью: текст страницы длиннее 200000 знаков, показано его начало. "
              u"Весь журнал откройте в браузере.</b></p>"_s + within);
}

class LogFolder : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // Making the subfolder makes the log folder above it as well, which the files below need.
        ASSERT_TRUE(QDir().mkpath(folder + u"/sub"_s));
        ASSERT_TRUE(writeAll(folder + u"/pic.png"_s, png));
        ASSERT_TRUE(writeAll(folder + u"/sub/pic 2.png"_s, png));
        ASSERT_TRUE(writeAll(outside, pngBytes(8)));
        // A valid picture with zeros after it: its size alone is the reason to refuse it.
        ASSERT_TRUE(writeAll(folder + u"/big.png"_s, png + QByteArray(CheckerLogPage::kMaxImageBytes, '\0')));
        ASSERT_TRUE(QFile::link(outside, folder + u"/outside-link.png"_s));
        ASSERT_TRUE(QFile::link(u"/dev/zero"_s, folder + u"/zero.png"_s));
        ASSERT_TRUE(QFile::link(folder + u"/pic.png"_s, folder + u"/inside-link.png"_s));
        // Nobody writes to this pipe, so opening it for reading in the ordinary way would wait
        // without end.
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/pipe.png"_s).constData(), 0600), 0);
    }

    const QString folder = QDir(ui.programDir()).filePath(u"Программа ПФР/LOG"_s);
    const QString outside = QDir(ui.programDir()).filePath(u"Программа ПФР/outside.png"_s);
    const QByteArray png = pngBytes(4);
};

TEST_F(LogFolder, OnlySmallRegularFilesInsideTheFolderAreLoaded)
{
    // The links are judged by where they lead: the one to a picture in the folder is loaded, those
    // to the outside picture and the device are not. The http address ends in the name of an
    // existing picture, yet its scheme rules it out.
    const struct {
        QUrl url;
        bool loaded;
    } cases[] = {
        {QUrl(u"pic.png"_s), true},
        {QUrl(u"sub/pic%202.png"_s), true},
        {QUrl::fromLocalFile(folder + u"/pic.png"_s), true},
        {QUrl(u"inside-link.png"_s), true},
        {QUrl(u"../outside.png"_s), false},
        {QUrl::fromLocalFile(outside), false},
        {QUrl(u"outside-link.png"_s), false},
        {QUrl(u"zero.png"_s), false},
        {QUrl(u"/dev/zero"_s), false},
        {QUrl(u"pipe.png"_s), false},
        {QUrl(u"sub"_s), false},
        {QUrl(u"big.png"_s), false},
        {QUrl(u"missing.png"_s), false},
        {QUrl(u"http://localhost/pic.png"_s), false},
    };
    // A refusal is an empty array; a loaded picture comes back byte for byte.
    for (const auto& c : cases)
        EXPECT_EQ(CheckerLogPage::image(folder, c.url), c.loaded ? png : QByteArray()) << c.url.toString().toStdString();
}

TEST_F(LogFolder, TheViewerShowsOnlyThePicturesOfTheLogsFolder)
{
    const QString log = folder + u"/page.html"_s;
    ASSERT_TRUE(writeAll(log, "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\"></head><body>"
                              "<p>Ошибок нет</p><img src=\"../outside.png\"><img src=\"/dev/zero\">"
                              "<img src=\"pipe.png\"><img src=\"pic.png\"><img src=\"" + QUrl::fromLocalFile(outside).toEncoded()
                              + "\"></body></html>"));
    QWidget window(ui.host().centralWidget());
    window.setGeometry(0, 0, 800, 508);
    window.show();
    // Taken before the page opens, so the difference at the end covers loading, layout and
    // drawing.
    const qint64 before = residentBytes();
    TfView_html* viewer = TfView_html::open(&window, log);
    QTextDocument* page = viewer->WebBrowser1->document();
    const auto picture = [page](const QUrl& name) {
        return qvariant_cast<QImage>(page->resource(QTextDocument::ImageResource, name)).size();
    };
    // What is refused must still be answered: left unanswered, the engine reads the file itself.
    ASSERT_NE(picture(QUrl::fromLocalFile(outside)), QSize(8, 8));
    // The allowed picture has its own size, so the refusals around it are not due to pictures
    // failing altogether.
    EXPECT_EQ(picture(QUrl(u"pic.png"_s)), QSize(4, 4));
    // Laid out and drawn, as the user sees it.
    (void)viewer->grab();
    EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"Ошибок нет"_s));
    EXPECT_NE(picture(QUrl(u"../outside.png"_s)), QSize(8, 8));
    // The refused name is answered with a picture that has a size, not with nothing.
    EXPECT_FALSE(picture(QUrl(u"/dev/zero"_s)).isEmpty());
    // The device never ends: a reader that followed it would soon pass these 200 MB.
    EXPECT_LT(residentBytes() - before, 200 * 1024 * 1024);
}

TEST_F(LogFolder, TheViewerRefusesAPageTooBigOrTooDeepAtOnce)
{
    // Each page breaks one limit: 200000 fonts nested in one another; a text of the full size
    // allowed plus the tags before it; and 100000 rows of four opening tags each, 400000 in all,
    // closed in turn so that the depth stays small.
    const struct {
        QByteArray page;
        QString message;
    } cases[] = {
        {"<html><body>" + QByteArray("<font>").repeated(200000) + "x", u"вложенность тегов страницы больше 500"_s},
        {"<html><body><p>" + QByteArray(CheckerLogPage::kMaxPageBytes, 'x'), u"файл больше 20 МБ"_s},
        {"<html><body><table>"
             + QByteArray("<tr><td>1</td><td>Ошибка</td><td>ФИО</td></tr>").repeated(100000) + "</table>",
         u"на странице больше 20000 тегов"_s},
    };
    QWidget window(ui.host().centralWidget());
    window.setGeometry(0, 0, 800, 508);
    window.show();
    for (const auto& c : cases) {
        const QString log = folder + u"/page.html"_s;
        ASSERT_TRUE(writeAll(log, c.page));
        // Started after the page is written, so the five seconds cover only opening and drawing.
        QElapsedTimer timer;
        timer.start();
        TfView_html* viewer = TfView_html::open(&window, log);
        (void)viewer->grab();
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(c.message)) << viewer->WebBrowser1->toPlainText().toStdString();
        EXPECT_EQ(viewer->RzLabel2->text(), u"Файл журнала проверки:  "_s + log);
        viewer->RzBitBtn1Click();
    }
}

// One paragraph of 10 MB (1.7 million words) is shown from its start, with a note of the cut,
// instead of holding the window while the engine breaks it all into lines.
TEST_F(LogFolder, TheViewerShowsTheStartOfAnOutsizedParagraphAndSaysSo)
{
    const QString log = folder + u"/page.html"_s;
    const QByteArray words = QByteArray("\xF1\xEB\xEE\xE2\xEE ").repeated(1700000); // "слово " in Windows-1251
    // About 10.2 MB with a handful of tags: under the limits for bytes, depth and tags, so the
    // length of the text is what takes effect. The page names no charset.
    ASSERT_TRUE(writeAll(log, "<html><body><p>" + words + "</p><p>Конец журнала</p></body></html>"));
    QWidget window(ui.host().centralWidget());
    window.setGeometry(0, 0, 800, 508);
    window.show();
    TfView_html* viewer = TfView_html::open(&window, log);
    (void)viewer->grab();
    const QString shown = viewer->WebBrowser1->toPlainText();
    const QString note = u"Журнал показан не полностью: текст страницы длиннее 200000 знаков, показано его начало. "
                         u"Весь журнал откройте в браузере."_s;
    EXPECT_TRUE(shown.startsWith(note)) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains(u"слово слово"_s));
    EXPECT_FALSE(shown.contains(u"Конец журнала"_s));
    // The extra 1 is the line break between the note's paragraph and the text.
    EXPECT_LE(shown.size(), note.size() + 1 + CheckerLogPage::kMaxTextChars);
}

// A log page that is a named pipe or a folder is refused at once by its name, never opened.
TEST_F(LogFolder, TheViewerRefusesAnythingButARegularFileByName)
{
    QWidget window(ui.host().centralWidget());
    window.setGeometry(0, 0, 800, 508);
    window.show();
    // The names do not matter, the kind of file does: the pipe ends in .png, the other is a
    // folder.
    for (const QString& log : {folder + u"/pipe.png"_s, folder + u"/sub"_s}) {
        SCOPED_TRACE(log.toStdString());
        TfView_html* viewer = nullptr;
        {
            const test::PipeGuard guard(log);
            viewer = TfView_html::open(&window, log);
        }
        EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(
            u"Файл "_s + log + u": это не обычный файл (канал, устройство или папка), он не читается"_s))
            << viewer->WebBrowser1->toPlainText().toStdString();
        // Closed by the button's handler, so the next round opens its own viewer.
        viewer->RzBitBtn1Click();
    }
}

} // namespace
} // namespace vorn::checker_log_page_test
