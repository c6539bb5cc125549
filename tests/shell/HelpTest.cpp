#include "shell/main/Help.h"
#include "shell/main/Vorn_main.h"
#include "tests/shell/bases/ProgramFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/UiHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace {

QString readUtf8(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool oneColour(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        if (std::any_of(line, line + rgb.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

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

const QString kStart = uR"(<html><head><meta charset="utf-8"></head><body>
<h1>Начало работы</h1>
<p>См. <a href="index.html">содержание</a>.</p>
<h2 id="ActRekviz">Реквизиты предприятия</h2>
<p>Регистрационный номер в ПФР.</p>
<h2 id="Act_nastr">Настройки программы</h2>
</body></html>)"_s;

// The help window opened from the menu of a program whose folder holds the guide above.
class HelpWindow : public vorn::test::ProgramFixture {
protected:
    HelpWindow()
    {
        QDir(folder.path()).mkpath(u"help"_s);
        write(path(u"help/index.html"_s), kIndex);
        write(path(u"help/01-start.html"_s), kStart);
        choose(u"Act_Help"_s);
        help = vorn::openWindow<TfHelp>();
    }

    QString shownFile() const { return help->Browser->source().toLocalFile(); }
    QString shownText() const { return help->Browser->toPlainText(); }

    // Clicks the entry as the user does, its parent unfolded first.
    void clickEntry(QTreeWidgetItem* item) const
    {
        if (item->parent() != nullptr)
            help->TreeContents->expandItem(item->parent());
        const QRect place = help->TreeContents->visualItemRect(item);
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(help->TreeContents->viewport(), Qt::LeftButton, {}, place.center());
        UiHarness::settle();
    }

    // Clicks the link with the text in the page shown.
    void clickLink(const QString& text) const
    {
        QTextCursor cursor = help->Browser->document()->find(text);
        ASSERT_FALSE(cursor.isNull()) << text.toStdString();
        cursor.setPosition(cursor.selectionStart() + 1);
        const QPoint at = help->Browser->cursorRect(cursor).center();
        QTest::mouseClick(help->Browser->viewport(), Qt::LeftButton, {}, at);
        UiHarness::settle();
    }

    TfHelp* help = nullptr;
};

} // namespace

TEST_F(HelpWindow, OpensFromTheMenuAtTheContents)
{
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), main->clientArea());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shownFile(), path(u"help/index.html"_s));
    EXPECT_TRUE(shownText().startsWith(u"Руководство пользователя"_s)) << shownText().toStdString();

    // The nested lists of the index page, as they are nested.
    QTreeWidget& tree = *help->TreeContents;
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), u"Начало работы"_s);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), u"Справочники"_s);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), u"Реквизиты предприятия"_s);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0), u"Настройки программы"_s);
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);

    UiHarness::click(help, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(vorn::openWindow<TfHelp>(), nullptr);
    EXPECT_TRUE(main->menuEnabled());
}

TEST_F(HelpWindow, ContentsEntriesAndLinksLeadToTheirPages)
{
    ASSERT_NE(help, nullptr);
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
    EXPECT_EQ(shownText(), u"Страница руководства не найдена\nНет файла "_s + path(u"help/02-refbooks.html"_s));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The window goes on: back to a page that is there.
    clickEntry(help->TreeContents->topLevelItem(0));
    EXPECT_EQ(shownFile(), path(u"help/01-start.html"_s));
}

namespace {

// The guide as shipped: its pages in the source tree.
class ShippedGuide : public vorn::test::ProgramFixture {
protected:
    static QString helpFolder() { return QDir(vorn::test::sourceDir()).filePath(u"help"_s); }

    // Every page by its file name.
    static QMap<QString, QString> pages()
    {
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

    static QStringList matches(const QString& text, const QRegularExpression& pattern)
    {
        QStringList found;
        for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
            found << match.captured(1);
        return found;
    }
};

} // namespace

TEST_F(ShippedGuide, EveryWorkingCommandHasItsSectionOnOnePage)
{
    static const QRegularExpression sectionIds(uR"re(<h2[^>]*\sid="([^"]+)")re"_s);
    QMap<QString, QStringList> pagesOf;
    for (const auto& [name, text] : pages().asKeyValueRange()) {
        for (const QString& id : matches(text, sectionIds))
            pagesOf[id] << name;
    }
    for (const QString& command : workingCommands())
        EXPECT_EQ(pagesOf.value(command).size(), 1) << command.toStdString() << " in " << pagesOf.value(command).join(u", "_s).toStdString();
}

TEST_F(ShippedGuide, EveryContentsEntryLeadsToAPlaceThatIsThere)
{
    const QMap<QString, QString> guide = pages();
    ASSERT_TRUE(guide.contains(u"index.html"_s));
    TfHelp* help = vorn::childWindow<TfHelp>(main.get());
    help->HelpFolder = helpFolder();
    help->show();
    UiHarness::settle();
    QSet<QString> reached{u"index.html"_s};
    for (QTreeWidgetItemIterator it(help->TreeContents); *it; ++it) {
        const QUrl target = QUrl(u"index.html"_s).resolved(QUrl((*it)->data(0, Qt::UserRole).toString()));
        SCOPED_TRACE((*it)->text(0).toStdString());
        ASSERT_TRUE(guide.contains(target.path())) << target.toString().toStdString();
        reached << target.path();
        if (target.hasFragment()) {
            EXPECT_TRUE(guide.value(target.path()).contains(u"id=\""_s + target.fragment() + u'"'))
                << target.toString().toStdString();
        }
    }
    const QStringList names = guide.keys();
    EXPECT_EQ(reached, QSet<QString>(names.begin(), names.end())) << "each page is in the contents";
}

TEST_F(ShippedGuide, EveryPictureOfThePagesIsMadeByThePictureProgramAndIsNotBlank)
{
    QTemporaryDir pictures;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORN_GUIDE_PICTURES), {vorn::test::programDir(), pictures.path()});
    ASSERT_TRUE(program.waitForFinished(120000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const QDir made(pictures.path());
    EXPECT_TRUE(made.exists(u"main.png"_s));
    for (const QString& name : made.entryList({u"*.png"_s}, QDir::Files)) {
        const QImage picture(made.filePath(name));
        EXPECT_FALSE(picture.isNull() || oneColour(picture)) << name.toStdString() << " is blank";
    }

    static const QRegularExpression images(uR"re(<img[^>]*\ssrc="([^"]+)")re"_s);
    for (const auto& [page, text] : pages().asKeyValueRange()) {
        for (const QString& source : matches(text, images)) {
            EXPECT_TRUE(source.startsWith(u"img/"_s) && made.exists(source.mid(4)))
                << source.toStdString() << " of " << page.toStdString() << " is not made";
        }
    }
}
