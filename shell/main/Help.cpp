#include "shell/main/Help.h"

#include "foundation/kit/Placing.h"
#include "platform/files/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"

#include <QFile>
#include <QFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTreeWidget>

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

} // namespace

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

TfHelp::TfHelp(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(u"fHelp"_s);
    QFrame* panel = vorn::placeFrame(this);
    vorn::placeHeading(panel, u"Руководство пользователя"_s, {16, 8, 500, 28});

    TreeContents = new QTreeWidget(panel);
    TreeContents->setObjectName(u"TreeContents"_s);
    TreeContents->setHeaderHidden(true);
    TreeContents->setGeometry(8, 40, 250, 412);
    connect(TreeContents, &QTreeWidget::itemClicked, this, &TfHelp::TreeContentsClick);
    connect(TreeContents, &QTreeWidget::itemActivated, this, &TfHelp::TreeContentsClick);

    Browser = new vorn::HelpBrowser(panel);
    Browser->setGeometry(264, 40, 528, 412);

    vorn::Button* exit = vorn::placeButton(panel, u"RzBitBtn1"_s, u"Выход"_s, {680, 464, 110, 32});
    vorn::connectHandler(exit, &QPushButton::clicked, this, &TfHelp::RzBitBtn1Click);
}

void TfHelp::formShow()
{
    fillContents();
    showPage(kIndexPage);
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
    leave();
}
