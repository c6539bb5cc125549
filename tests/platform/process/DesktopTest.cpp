#include "platform/process/Process.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Stands in for the desktop: takes what would be opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class DesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    void TearDown() override
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    const QStringList schemes = {QStringLiteral("file"), QStringLiteral("mailto"), QStringLiteral("https")};
    UrlCatcher catcher;
};

} // namespace

TEST_F(DesktopTest, OpensFilesAndAddresses)
{
    const QString help = QStringLiteral("/opt/vorn/Help.chm");
    const QString odd = QString::fromUtf8("/tmp/Пачки #1/PFR-700 100%.XML");
    struct Case { QString asked; QUrl opened; };
    const Case cases[] = {
        {help, QUrl::fromLocalFile(help)},
        {odd, QUrl::fromLocalFile(odd)},
        {QStringLiteral("Help.chm"), QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Help.chm")))},
        {QStringLiteral("mailto:buh@example.org"), QUrl(QStringLiteral("mailto:buh@example.org"))},
        {QStringLiteral("https://example.org/vorn"), QUrl(QStringLiteral("https://example.org/vorn"))},
    };
    for (const Case& c : cases) {
        catcher.urls.clear();
        EXPECT_TRUE(openWithDesktop(c.asked)) << c.asked.toStdString();
        EXPECT_EQ(catcher.urls, QList<QUrl>{c.opened}) << c.asked.toStdString();
    }
}

TEST_F(DesktopTest, NothingToOpenFails)
{
    EXPECT_FALSE(openWithDesktop(QString()));
    EXPECT_FALSE(openWithDesktop(QStringLiteral("   ")));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

#include "DesktopTest.moc"
