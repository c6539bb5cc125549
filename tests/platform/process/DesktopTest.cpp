#include "platform/process/Process.h"

#include <QDir>
#include <QObject>
#include <QUrl>
#include "tests/support/DesktopCatcher.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace desktop_test {
namespace {

class DesktopTest : public testing::Test
{
protected:
    vorn::test::DesktopCatcher catcher{{QStringLiteral("file"), QStringLiteral("mailto"), QStringLiteral("https")}};
};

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

} // namespace
} // namespace desktop_test
