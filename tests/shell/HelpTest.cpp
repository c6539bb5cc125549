/*
 * Tests the guide window TfHelp, driven through the program's menu and by simulated clicks and
 * keys. GuideFolder writes a small guide into the fixture's program folder before anything is
 * opened, HelpWindow then opens it by the menu command, and the tests read the result back from
 * the window's Browser and TreeContents. ShippedGuide works on the real pages instead: it reads
 * their source as text, shows them through TfHelp::showGuide and holds menu commands, contents
 * entries and pictures against them. PictureRun starts the picture program as a separate process,
 * so that the output of two runs can be compared.
 */
#include "forms2010/Szv6.h"
#include "shell/main/Help.h"
#include "shell/main/Vorn_main.h"
#include "tests/shell/bases/ProgramFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/UiHarness.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace help_test {
namespace {

// A file that cannot be opened gives an empty string and no error, so callers see it as a page
// without ids or pictures.
QString readUtf8(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Needs an image of at least one pixel, as the others are compared with the one at 0, 0; the
// caller tests isNull first.
bool oneColour(const QImage& image)
{
    // At 32 bits a pixel a scan line can be read as an array of QRgb whatever format the file had,
    // and alpha comes out the same throughout, so colour alone decides.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        if (std::any_of(line, line + rgb.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

// A function of its own because ASSERT_TRUE returns from the function it stands in, which a
// constructor does not allow. A failure here during the fixture's constructor keeps GoogleTest
// from running the test body.
void write(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// A guide of two pages; the second page's contents entry leads to a page that is missing.
const QString kIndex = uR"(<html><head><meta charset="utf-8"></head><body>
<h1>Руководство пользователя</h1>
<ol>
<li><a href="01-start.html">Начало работы</a>
  <ul>
  <li><a href="01-start.html#ActRekviz">Реквизиты предприятия</a></li>
  <li><a href="01-start.html#Act_nastr">Настройки программы</a></li>
  </ul></li>
<li><a href="02-refbooks.html">Справочники</a></li>
</ol>
</body></html>)"_s;

// The ids are the fragments that the nested entries of kIndex point to, and the link back to the
// contents is the one clickLink follows.
const QString kStart = uR"(<html><head><meta charset="utf-8"></head><body>
<h1>Начало работы</h1>
<p>См. <a href="index.html">содержание</a>.</p>
<h2 id="ActRekviz">Реквизиты предприятия</h2>
<p>Регистрационный номер в ПФР.</p>
<h2 id="Act_nastr">Настройки программы</h2>
</body></html>)"_s;

// No entry of kIndex leads here. The id is the name of the command that opens the list, and the F1
// test expects the guide to arrive at just that fragment.
const QString kSzv6 = uR"(<html><head><meta charset="utf-8"></head><body>
<h1>Формы СЗВ-6</h1>
<h2 id="Act_szv6">Список форм СЗВ-6</h2>
</body></html>)"_s;

// A program whose folder holds the guide above.
class GuideFolder : public vorn::test::ProgramFixture {
protected:
    GuideFolder()
    {
        // QFile creates no folders, so this one must exist before the writes. No 02-refbooks.html
        // is written, which the test of the missing page relies on.
        QDir(folder.path()).mkpath(u"help"_s);
        write(path(u"help/index.html"_s), kIndex);
        write(path(u"help/01-start.html"_s), kStart);
        write(path(u"help/04-szv6.html"_s), kSzv6);
    }

    // Whether the user can choose the command: it and every menu above it are enabled.
    bool choosable(const QString& name) const
    {
        // A name that no action bears counts as not choosable, the same as a disabled one.
        const QAction* action = main->findChild<QAction*>(name);
        if (action == nullptr || !action->isEnabled())
            return false;
        // Climbs from the menu that owns the action through the menus that own that one, testing
        // the entry by which each is opened. It ends at the first parent that is no QMenu, such as
        // the menu bar; an action not parented by a menu is judged by its own flag alone.
        for (auto* menu = qobject_cast<const QMenu*>(action->parent()); menu != nullptr;
             menu = qobject_cast<const QMenu*>(menu->parentWidget())) {
            if (!menu->menuAction()->isEnabled())
                return false;
        }
        return true;
    }

    // Counts visible windows only, so one that is closed but not yet deleted does not pass for a
    // second guide.
    static int guideWindows()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return static_cast<int>(std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
            return qobject_cast<const TfHelp*>(window) != nullptr && window->isVisible();
        }));
    }
};

// The help window opened from the menu.
class HelpWindow : public GuideFolder {
protected:
    HelpWindow()
    {
        choose(u"Act_Help"_s);
        // Null when the command opened nothing. A constructor cannot assert, so the tests that use
        // the pointer check it first.
        help = TfHelp::openGuide();
    }

    // toLocalFile drops the fragment, so a test that cares about the section reads
    // source().fragment() as well.
    QString shownFile() const { return help->Browser->source().toLocalFile(); }
    QString shownText() const { return help->Browser->toPlainText(); }

    // Clicks the entry as the user does, its parent unfolded first.
    void clickEntry(QTreeWidgetItem* item) const
    {
        // An item under a folded parent has an empty rectangle and could not be clicked. Only the
        // direct parent is unfolded, which is enough for contents two levels deep.
        if (item->parent() != nullptr)
            help->TreeContents->expandItem(item->parent());
        // The rectangle is in viewport coordinates, hence the click on the viewport and not on the
        // tree.
        const QRect place = help->TreeContents->visualItemRect(item);
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(help->TreeContents->viewport(), Qt::LeftButton, {}, place.center());
        UiHarness::settle();
    }

    // Clicks the link with the text in the page shown.
    void clickLink(const QString& text) const
    {
        // Takes the first occurrence from the top of the page. The page is not scrolled to it, so
        // the link has to be in view already.
        QTextCursor cursor = help->Browser->document()->find(text);
        ASSERT_FALSE(cursor.isNull()) << text.toStdString();
        // One character into the text, so that the point lies within the link and not on its left
        // edge, where the click could miss it. Setting the position also drops the selection made
        // by find.
        cursor.setPosition(cursor.selectionStart() + 1);
        const QPoint at = help->Browser->cursorRect(cursor).center();
        QTest::mouseClick(help->Browser->viewport(), Qt::LeftButton, {}, at);
        UiHarness::settle();
    }

    // Not owned here and not to be used once the window has been left; tests that close the guide
    // ask openGuide() for the current one.
    TfHelp* help = nullptr;
};

// Opening starts at the index page, and leaving by the button has to make openGuide() null again.
TEST_F(HelpWindow, OpensFromTheMenuAtTheContents)
{
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shownFile(), path(u"help/index.html"_s));
    EXPECT_TRUE(shownText().startsWith(u"Руководство пользователя"_s)) << shownText().toStdString();

    // The nested lists of the index page, as they are nested.
    QTreeWidget& tree = *help->TreeContents;
    // Asserted before the entries are read, since topLevelItem gives null for an index beyond the
    // count.
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), u"Начало работы"_s);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), u"Справочники"_s);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), u"Реквизиты предприятия"_s);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0), u"Настройки программы"_s);
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);

    UiHarness::click(help, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(TfHelp::openGuide(), nullptr);
    EXPECT_TRUE(main->menuEnabled());
}

TEST_F(HelpWindow, IsAWindowOfItsOwnThatLeavesTheMenuUsable)
{
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(main->menuEnabled());
    EXPECT_TRUE(choosable(u"Act_Anket"_s));

    // A second call brings the one window forward at the asked section.
    help->showPage(u"01-start.html"_s);
    // The guide was moved to another page first, so finding the index page below shows that the
    // command turned the page and did not merely raise the window.
    choose(u"Act_Help"_s);
    EXPECT_EQ(TfHelp::openGuide(), help);
    // openGuide() can name only one window; the count would show a second one opened beside it.
    EXPECT_EQ(guideWindows(), 1);
    EXPECT_EQ(shownFile(), path(u"help/index.html"_s));
}

TEST_F(HelpWindow, KeepsItsSizeInTheProgramSettingsForTheNextOpening)
{
    ASSERT_NE(help, nullptr);
    // 700 by 500 has to fit the test screen, because a kept size larger than the screen is reduced
    // on opening.
    help->resize(700, 500);
    UiHarness::click(help, u"RzBitBtn1"_s);
    UiHarness::settle();
    // The size is read after the window is left, and the default 0 makes a key that was not
    // written fail the comparison.
    EXPECT_EQ(programIni().readInteger(u"Help"_s, u"Width"_s, 0), 700);
    EXPECT_EQ(programIni().readInteger(u"Help"_s, u"Height"_s, 0), 500);

    choose(u"Act_Help"_s);
    ASSERT_NE(TfHelp::openGuide(), nullptr);
    EXPECT_EQ(TfHelp::openGuide()->size(), QSize(700, 500));
}

// The test screen is smaller than the default size and than a size kept on a larger screen:
// the guide opens no larger than the screen and lies on it, its "Выход" within reach.
TEST_F(HelpWindow, OpensOnItsScreenNoLargerThanIt)
{
    for (const QSize kept : {TfHelp::defaultSize, QSize(1900, 1000)}) {
        SCOPED_TRACE(kept.width());
        // The guide is left before the keys are written because leaving stores the window's own
        // size in the same two keys. In the other order the kept size would be overwritten and the
        // second round would open at the size of the first.
        UiHarness::click(TfHelp::openGuide(), u"RzBitBtn1"_s);
        UiHarness::settle();
        ASSERT_TRUE(programIni().writeInteger(u"Help"_s, u"Width"_s, kept.width()));
        ASSERT_TRUE(programIni().writeInteger(u"Help"_s, u"Height"_s, kept.height()));
        choose(u"Act_Help"_s);
        const TfHelp* guide = TfHelp::openGuide();
        ASSERT_NE(guide, nullptr);
        const QRect screen = guide->screen()->availableGeometry();
        // Guards the premise: on a screen at least as wide as the kept size, such as 1900 pixels
        // in the second round, nothing would have to shrink and the checks below would prove
        // nothing.
        ASSERT_LT(screen.width(), kept.width()) << "a screen too small for the guide";
        EXPECT_TRUE(screen.contains(guide->frameGeometry()));
        const QWidget* exit = UiHarness::control(guide, u"RzBitBtn1"_s);
        // The button's corner is mapped to screen coordinates, the system in which
        // availableGeometry and frameGeometry are already given.
        EXPECT_TRUE(screen.contains(QRect(exit->mapToGlobal(QPoint()), exit->size())));
        EXPECT_EQ(vorn::testing::cutTexts(guide), QStringList());
    }
}

TEST_F(GuideFolder, OpensBesideTheSzv6ListAndF1ThereShowsTheListsSection)
{
    choose(u"Act_szv6"_s);
    TfSzv6* list = vorn::openWindow<TfSzv6>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(choosable(u"Act_Anket"_s)) << "the list locks the menu";
    EXPECT_FALSE(choosable(u"ActAbout"_s));
    // The exception to the lock: the list disables the other commands tested, while this one and
    // the menus above it stay enabled.
    ASSERT_TRUE(choosable(u"Act_Help"_s));

    choose(u"Act_Help"_s);
    TfHelp* help = TfHelp::openGuide();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible() && help->isEnabled());
    EXPECT_TRUE(list->isVisible() && list->isEnabled());
    EXPECT_EQ(vorn::openWindow<TfSzv6>(), list);
    // Neither window may be modal, otherwise one would block input to the other although both
    // report being enabled.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(choosable(u"Act_Help"_s));

    // Back in the list, F1 turns the guide to the list's section.
    main->activateWindow();
    // A widget receives the focus only while its window is active, and the guide opened last, so
    // the main window is made active before the grid asks for the focus.
    QApplication::setActiveWindow(main.get());
    QWidget* grid = UiHarness::control(list, u"DBGridEh1"_s);
    grid->setFocus();
    UiHarness::settle();
    // The key goes to the grid, not to the list window, as it does for a user working in the
    // table.
    QTest::keyClick(grid, Qt::Key_F1);
    UiHarness::settle();
    EXPECT_EQ(TfHelp::openGuide(), help);
    EXPECT_EQ(guideWindows(), 1);
    EXPECT_EQ(help->Browser->source().toLocalFile(), path(u"help/04-szv6.html"_s));
    EXPECT_EQ(help->Browser->source().fragment(), u"Act_szv6"_s);

    // The list goes on and, left, gives the menu back; the guide stays.
    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_TRUE(main->menuEnabled());
    EXPECT_TRUE(choosable(u"Act_Anket"_s));
    EXPECT_EQ(TfHelp::openGuide(), help);
}

TEST_F(HelpWindow, ContentsEntriesAndLinksLeadToTheirPages)
{
    ASSERT_NE(help, nullptr);
    // The second nested entry, with the link 01-start.html#Act_nastr: the file and the fragment
    // are checked apart, because shownFile() leaves out the fragment.
    clickEntry(help->TreeContents->topLevelItem(0)->child(1));
    EXPECT_EQ(shownFile(), path(u"help/01-start.html"_s));
    EXPECT_EQ(help->Browser->source().fragment(), u"Act_nastr"_s);
    EXPECT_TRUE(shownText().contains(u"Регистрационный номер в ПФР."_s));

    clickLink(u"содержание"_s);
    EXPECT_EQ(shownFile(), path(u"help/index.html"_s));
}

TEST_F(HelpWindow, AMissingPageSaysSoWithItsPath)
{
    ASSERT_NE(help, nullptr);
    clickEntry(help->TreeContents->topLevelItem(1));
    EXPECT_EQ(shownFile(), path(u"help/02-refbooks.html"_s));
    // The Browser keeps the address of the absent file as its source and shows the notice as page
    // text. toPlainText puts a line break between blocks, so heading and path are two paragraphs.
    EXPECT_EQ(shownText(), u"Страница руководства не найдена\nНет файла "_s + path(u"help/02-refbooks.html"_s));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The window goes on: back to a page that is there.
    clickEntry(help->TreeContents->topLevelItem(0));
    EXPECT_EQ(shownFile(), path(u"help/01-start.html"_s));
}

// The guide as shipped: its pages in the source tree.
class ShippedGuide : public vorn::test::ProgramFixture {
protected:
    // The source pages, not the copies in the program folder; the picture sizes are tested on the
    // copies, as the pictures lie there.
    static QString helpFolder() { return QDir(vorn::test::sourceDir()).filePath(u"help"_s); }

    // Every page by its file name.
    static QMap<QString, QString> pages()
    {
        // Keyed by bare file name and without subfolders, so the names can be compared with link
        // paths. An absent folder gives an empty map, which is why tests looping over the pages
        // also assert that something was found.
        QMap<QString, QString> found;
        for (QDirIterator it(helpFolder(), {u"*.html"_s}, QDir::Files); it.hasNext();) {
            it.next();
            found.insert(it.fileName(), readUtf8(it.filePath()));
        }
        return found;
    }

    // Every command of the menu that works.
    QStringList workingCommands() const
    {
        QStringList names;
        // Works through a queue: an action with a submenu is replaced by the submenu's actions,
        // the others are kept if enabled and named, which leaves out separators. A submenu is
        // entered even when it is disabled itself, unlike in choosable().
        QList<QAction*> pending = main->ActionMainMenuBar1->actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            if (const QMenu* menu = action->menu())
                pending << menu->actions();
            else if (action->isEnabled() && !action->objectName().isEmpty())
                names << action->objectName();
        }
        return names;
    }

    // The pattern needs a capture group, as the first one is what gets collected. Repeated finds
    // are kept in text order.
    static QStringList matches(const QString& text, const QRegularExpression& pattern)
    {
        QStringList found;
        for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
            found << match.captured(1);
        return found;
    }
};

TEST_F(ShippedGuide, EveryWorkingCommandHasItsSectionOnOnePage)
{
    // The space required before id keeps out attributes that merely end in those letters. A tag
    // <h2 id="ActRekviz"> gives ActRekviz; headings of other levels do not count.
    static const QRegularExpression sectionIds(uR"re(<h2[^>]*\sid="([^"]+)")re"_s);
    QMap<QString, QStringList> pagesOf;
    // The range takes over the temporary map, so names and texts stay valid for the whole loop.
    for (const auto& [name, text] : pages().asKeyValueRange()) {
        for (const QString& id : matches(text, sectionIds))
            pagesOf[id] << name;
    }
    // 0 means the command has no section, 2 that two headings bear its id, even on one page, since
    // the page name is then added twice. Sections that belong to no command are not reported.
    for (const QString& command : workingCommands())
        EXPECT_EQ(pagesOf.value(command).size(), 1) << command.toStdString() << " in " << pagesOf.value(command).join(u", "_s).toStdString();
}

TEST_F(ShippedGuide, EveryContentsEntryLeadsToAPlaceThatIsThere)
{
    const QMap<QString, QString> guide = pages();
    ASSERT_TRUE(guide.contains(u"index.html"_s));
    TfHelp* help = TfHelp::showGuide(main.get(), helpFolder(), nullptr);
    UiHarness::settle();
    // The index page is the starting point, so it counts as reached without an entry of its own.
    QSet<QString> reached{u"index.html"_s};
    for (QTreeWidgetItemIterator it(help->TreeContents); *it; ++it) {
        // The entry keeps its link as written in the index page, so it is resolved against that
        // page: 01-start.html#ActRekviz gives the path 01-start.html and the fragment ActRekviz.
        const QUrl target = QUrl(u"index.html"_s).resolved(QUrl((*it)->data(0, Qt::UserRole).toString()));
        SCOPED_TRACE((*it)->text(0).toStdString());
        ASSERT_TRUE(guide.contains(target.path())) << target.toString().toStdString();
        reached << target.path();
        if (target.hasFragment()) {
            // A plain text search, so the id may stand on any tag but has to be in double quotes.
            EXPECT_TRUE(guide.value(target.path()).contains(u"id=\""_s + target.fragment() + u'"'))
                << target.toString().toStdString();
        }
    }
    const QStringList names = guide.keys();
    // The loop has shown that each entry has its page; this is the reverse, that no page is left
    // without an entry.
    EXPECT_EQ(reached, QSet<QString>(names.begin(), names.end())) << "each page is in the contents";
}

// The guide as the build lays it out in the program folder, with the pictures it made.
TEST_F(ShippedGuide, ShowsEveryPictureWholeAndEveryChapterTitleWholeAtItsDefaultSize)
{
    const QString laidOut = QDir(vorn::test::programDir()).filePath(u"help"_s);
    TfHelp* help = TfHelp::showGuide(main.get(), laidOut, nullptr);
    // Undoes the reduction to the screen made on opening. The widths measured below hold only for
    // this size, so it is asserted after the window has settled.
    help->resize(TfHelp::defaultSize); // as on a screen that holds it
    UiHarness::settle();
    ASSERT_EQ(help->size(), TfHelp::defaultSize);

    QTreeWidget& tree = *help->TreeContents;
    ASSERT_GT(tree.topLevelItemCount(), 0);
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* chapter = tree.topLevelItem(i);
        // The style keeps a margin on both sides of an item's text. With an item 200 wide and a
        // margin of 3, a title may take up to 194 pixels.
        const int textWidth = tree.fontMetrics().horizontalAdvance(chapter->text(0));
        EXPECT_LE(textWidth, tree.visualItemRect(chapter).width() - 2 * tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin))
            << chapter->text(0).toStdString() << " is cut";
    }

    int pictures = 0;
    for (const QString& page : pages().keys()) {
        help->showPage(page);
        UiHarness::settle();
        // In a text document a picture is a character with an image format, so the pictures are
        // found by walking the fragments of each block.
        for (QTextBlock block = help->Browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                ++pictures;
                const QTextImageFormat image = format.toImageFormat();
                SCOPED_TRACE(page.toStdString() + " " + image.name().toStdString());
                // Without a width attribute the picture is shown at its own width, which is what
                // makes the comparison with the file below meaningful.
                EXPECT_FALSE(image.hasProperty(QTextFormat::ImageWidth)) << "shown at a width not its own";
                const QImage picture(QDir(laidOut).filePath(image.name()));
                // Ends the test, because a null image has width 0 and would pass the width check.
                ASSERT_FALSE(picture.isNull());
                const auto margin = static_cast<int>(help->Browser->document()->documentMargin());
                // The document keeps its margin on both sides: with a margin of 4, a picture 700
                // wide needs a viewport of 708.
                EXPECT_LE(picture.width() + 2 * margin, help->Browser->viewport()->width()) << "wider than the page";
            }
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(ShippedGuide, EveryPictureHasItsText)
{
    static const QRegularExpression imageTags(u"<img[^>]*>"_s);
    // At least one character is required between the quotes, so alt="" fails as well as a tag with
    // no alt.
    static const QRegularExpression altText(uR"re(\salt="[^"]+")re"_s);
    int pictures = 0;
    for (const auto& [page, text] : pages().asKeyValueRange()) {
        for (const QRegularExpressionMatch& tag : imageTags.globalMatch(text)) {
            ++pictures;
            EXPECT_TRUE(altText.match(tag.captured()).hasMatch()) << tag.captured().toStdString() << " of " << page.toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
}

// A run of the picture program into a folder of its own, with the system's temporary folder
// of its own, as on a machine of its own.
class PictureRun {
public:
    PictureRun()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // On Unix Qt takes its temporary folder from TMPDIR, so runs going on at once share no
        // temporary files.
        environment.insert(u"TMPDIR"_s, m_temp.path());
        m_program.setProcessEnvironment(environment);
        // start() does not wait for the program to end, so two objects made one after the other
        // run side by side.
        m_program.start(QStringLiteral(VORN_GUIDE_PICTURES), {vorn::test::programDir(), m_pictures.path()});
    }

    // The pictures made; empty when the run failed.
    QStringList pictures()
    {
        // Longer than the program's own limit, so that a run too slow says so itself.
        const bool made = m_program.waitForFinished(270'000) && m_program.exitCode() == 0;
        // To be called once for a run, since waitForFinished returns false for a process that has
        // already finished. The names come sorted, which lets two runs be compared as lists.
        EXPECT_TRUE(made) << m_program.readAllStandardError().toStdString();
        return made ? QDir(m_pictures.path()).entryList({u"*.png"_s}, QDir::Files) : QStringList();
    }
    QString path(const QString& picture) const { return QDir(m_pictures.path()).filePath(picture); }

private:
    // Members are destroyed in reverse order: the process goes first, and is killed if still
    // running, before the folders it writes to are removed.
    QTemporaryDir m_pictures;
    QTemporaryDir m_temp;
    QProcess m_program;
};

// Empty for a file that cannot be opened. Two such files would compare equal, so the caller also
// decodes the picture.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each picture shown by a page, and made alike by every run: a run's folder, temporary folder
// or moment shown in a picture would tell two runs apart. The two run side by side, as builds
// and tests do.
TEST_F(ShippedGuide, ThePictureProgramMakesThePicturesOfThePagesAloneAndAlikeOnEveryRun)
{
    // Both are constructed before either is waited for; otherwise the runs would follow one
    // another.
    PictureRun first;
    PictureRun second;
    const QStringList made = first.pictures();
    ASSERT_FALSE(made.isEmpty());
    ASSERT_EQ(second.pictures(), made);

    for (const QString& name : made) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture(first.path(name));
        EXPECT_FALSE(picture.isNull() || oneColour(picture)) << "blank";
        // Compares whole files, so a difference in the PNG's metadata counts as much as one in its
        // pixels.
        EXPECT_EQ(bytesOf(first.path(name)), bytesOf(second.path(name))) << "differs between runs";
    }

    static const QRegularExpression images(uR"re(<img[^>]*\ssrc="([^"]+)")re"_s);
    QSet<QString> shown;
    for (const auto& [page, text] : pages().asKeyValueRange()) {
        for (const QString& source : matches(text, images)) {
            // mid(4) cuts off "img/", so img/main.png is looked up as main.png among the names
            // made.
            EXPECT_TRUE(source.startsWith(u"img/"_s) && made.contains(source.mid(4)))
                << source.toStdString() << " of " << page.toStdString() << " is not made";
            shown << source.mid(4);
        }
    }
    EXPECT_TRUE(shown.contains(u"main.png"_s));
    // The check in the loop finds pictures that are shown but not made; this one finds the
    // reverse. Sets are used because several pages may show the same picture.
    EXPECT_EQ(QSet<QString>(made.begin(), made.end()), shown) << "a picture no page shows is made";
}

} // namespace
} // namespace help_test
