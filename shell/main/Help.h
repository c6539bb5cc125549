#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class IniFile;

// The guide's pages, a missing one shown as a page that says so with its path.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;
};

// The page of the guide, relative to its folder, that holds the section with the id (a menu
// command's name), with the section as its anchor; the contents page when none does.
QString guidePageOf(const QString& helpFolder, const QString& section);

} // namespace vorn

// "Руководство пользователя": a window of its own beside the working windows, so that a page
// can be read while the window it tells about is in use. The contents of the guide on the
// left, built from the lists of links of its index page, and the page on the right.
class TfHelp : public QWidget
{
    Q_OBJECT

public:
    // The one guide window, made on the first call, shown at the page (a file name relative
    // to the folder, with an anchor if any) and brought forward. Its size is kept in
    // [Help] of the settings, when given; a new window lies on its screen, no larger than it.
    static TfHelp* showGuide(QWidget* owner, const QString& helpFolder, vorn::IniFile* settings,
                             const QString& page = kIndexPage);
    // The open guide window, or null.
    static TfHelp* openGuide();

    static constexpr QSize defaultSize{1360, 860};

    QString HelpFolder;

    QSplitter* Splitter = nullptr;
    QTreeWidget* TreeContents = nullptr;
    vorn::HelpBrowser* Browser = nullptr;

    // Shows a page of the guide: a file name relative to the folder, with an anchor if any.
    void showPage(const QString& relative);
    void TreeContentsClick(QTreeWidgetItem* item);
    void RzBitBtn1Click(); // "Выход"

    static inline const QString kIndexPage = QStringLiteral("index.html");

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit TfHelp(QWidget* owner);

    void fillContents();
    void fitContentsWidth();
    void restoreSize();
    void placeOnScreen();
    void rememberSize() const;

    vorn::IniFile* m_settings = nullptr;
    static inline QPointer<TfHelp> s_open;
};
