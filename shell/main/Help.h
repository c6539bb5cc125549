#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QTextBrowser>
#include <QUrl>

class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

// The guide's pages, a missing one shown as a page that says so with its path.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace vorn

// "Руководство пользователя": the contents of the guide on the left, built from the lists
// of links of its index page, and the page on the right.
class TfHelp : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfHelp(QWidget* parent);

    // The folder of the guide's pages; set by the caller before showing.
    QString HelpFolder;

    QTreeWidget* TreeContents = nullptr;
    vorn::HelpBrowser* Browser = nullptr;

    // Shows a page of the guide: a file name relative to the folder, with an anchor if any.
    void showPage(const QString& relative);
    void TreeContentsClick(QTreeWidgetItem* item);
    void RzBitBtn1Click(); // "Выход"

    static inline const QString kIndexPage = QStringLiteral("index.html");

protected:
    void formShow() override;

private:
    void fillContents();
};
