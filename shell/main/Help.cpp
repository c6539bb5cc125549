#include "shell/main/Help.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Placement.h"

#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A link of the contents: the text of a list item and the page it leads to.
struct ContentsEntry {
    int level = 0;
    QString text;
    QString href;
};

QString firstLink(const QTextBlock& block)
{
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (format.isAnchor() && !format.anchorHref().isEmpty())
            return format.anchorHref();
    }
    return {};
}

// The items of the index page's lists in order, each with the depth of its list; read by
// the same HTML reader that shows the page, so the contents match what the page shows.
QList<ContentsEntry> contentsOf(const QString& indexHtml)
{
    QTextDocument document;
    document.setHtml(indexHtml);
    QList<ContentsEntry> entries;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        const QString text = block.text().simplified();
        if (list == nullptr || text.isEmpty())
            continue;
        entries.append({list->format().indent(), text, firstLink(block)});
    }
    return entries;
}

QString notFoundPage(const QString& path)
{
    return u"<h2>Страница руководства не найдена</h2><p>Нет файла %1</p>"_s.arg(path.toHtmlEscaped());
}

QString readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const QString kSizeSection = u"Help"_s;

} // namespace

QString guidePageOf(const QString& helpFolder, const QString& section)
{
    const QString marker = u"id=\""_s + section + u'"';
    QStringList pages;
    for (QDirIterator it(helpFolder, {u"*.html"_s, u"*.HTML"_s}, QDir::Files); it.hasNext();)
        pages << it.next();
    pages.sort();
    for (const QString& page : pages) {
        if (readUtf8(page).contains(marker))
            return QFileInfo(page).fileName() + u'#' + section;
    }
    return TfHelp::kIndexPage;
}

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(u"Browser"_s);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource && name.isLocalFile() && !QFile::exists(name.toLocalFile()))
        return notFoundPage(name.toLocalFile());
    return QTextBrowser::loadResource(type, name);
}

} // namespace vorn

TfHelp* TfHelp::showGuide(QWidget* owner, const QString& helpFolder, vorn::IniFile* settings, const QString& page)
{
    if (s_open == nullptr) {
        s_open = new TfHelp(owner);
        s_open->m_settings = settings;
        s_open->HelpFolder = helpFolder;
        s_open->fillContents();
        s_open->restoreSize();
        s_open->placeOnScreen();
    }
    s_open->showPage(page);
    s_open->show();
    s_open->raise();
    s_open->activateWindow();
    return s_open;
}

TfHelp* TfHelp::openGuide()
{
    return s_open;
}

TfHelp::TfHelp(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(u"fHelp"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Руководство пользователя"_s);

    TreeContents = new QTreeWidget(this);
    TreeContents->setObjectName(u"TreeContents"_s);
    TreeContents->setHeaderHidden(true);
    connect(TreeContents, &QTreeWidget::itemClicked, this, &TfHelp::TreeContentsClick);
    connect(TreeContents, &QTreeWidget::itemActivated, this, &TfHelp::TreeContentsClick);

    Browser = new vorn::HelpBrowser(this);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(u"Splitter"_s);
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(TreeContents);
    Splitter->addWidget(Browser);
    Splitter->setStretchFactor(1, 1);

    auto* exit = new vorn::Button(u"RzBitBtn1"_s, u"Выход"_s, this);
    exit->setMinimumWidth(110);
    vorn::connectHandler(exit, &QPushButton::clicked, this, &TfHelp::RzBitBtn1Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter, 1);
    layout->addLayout(buttons);
    resize(defaultSize);
}

void TfHelp::fillContents()
{
    TreeContents->clear();
    // The last item of each depth, to hang deeper items on.
    QList<QPair<int, QTreeWidgetItem*>> parents;
    for (const auto& entry : vorn::contentsOf(vorn::readUtf8(vorn::findExisting(HelpFolder, kIndexPage)))) {
        while (!parents.isEmpty() && parents.constLast().first >= entry.level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(TreeContents)
                                       : new QTreeWidgetItem(parents.constLast().second);
        item->setText(0, entry.text);
        item->setToolTip(0, entry.text);
        item->setData(0, Qt::UserRole, entry.href);
        parents.append({entry.level, item});
    }
    fitContentsWidth();
}

// The contents as wide as their longest chapter title, so no title is cut; the user may
// move the splitter from there.
void TfHelp::fitContentsWidth()
{
    QHeaderView& header = *TreeContents->header();
    header.setStretchLastSection(false);
    TreeContents->resizeColumnToContents(0);
    const int titles = TreeContents->columnWidth(0);
    header.setStretchLastSection(true);
    const int frame = 2 * TreeContents->frameWidth();
    const int needed = titles + frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Splitter->setSizes({needed, std::max(width() - needed, 1)});
}

void TfHelp::restoreSize()
{
    if (m_settings == nullptr)
        return;
    const int width = m_settings->readInteger(vorn::kSizeSection, u"Width"_s, defaultSize.width());
    const int height = m_settings->readInteger(vorn::kSizeSection, u"Height"_s, defaultSize.height());
    resize(std::max(width, minimumSizeHint().width()), std::max(height, minimumSizeHint().height()));
    fitContentsWidth();
}

// The frame a window of its own gets is the one the owner's window has; the guide and its
// frame stay on the screen it opens on, however large a size it was given.
void TfHelp::placeOnScreen()
{
    const QScreen* shownOn = screen();
    if (shownOn == nullptr)
        return;
    QMargins frame;
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect inner = owner->geometry();
        const QRect outer = owner->frameGeometry();
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    }
    setGeometry(vorn::fitOnScreen(size(), frame, shownOn->availableGeometry()));
    fitContentsWidth();
}

void TfHelp::rememberSize() const
{
    if (m_settings == nullptr)
        return;
    // A size not kept is no reason to trouble the user: the next guide opens at its default.
    [[maybe_unused]] const bool kept = m_settings->writeInteger(vorn::kSizeSection, u"Width"_s, width())
                                       && m_settings->writeInteger(vorn::kSizeSection, u"Height"_s, height());
}

void TfHelp::closeEvent(QCloseEvent* event)
{
    rememberSize();
    QWidget::closeEvent(event);
}

void TfHelp::showPage(const QString& relative)
{
    Browser->setSource(QUrl::fromLocalFile(vorn::pathForNew(HelpFolder, kIndexPage)).resolved(QUrl(relative)));
}

void TfHelp::TreeContentsClick(QTreeWidgetItem* item)
{
    const QString href = item->data(0, Qt::UserRole).toString();
    if (!href.isEmpty())
        showPage(href);
}

void TfHelp::RzBitBtn1Click()
{
    close();
}
