#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vorn::test {

// Stands in for the desktop while it lives: whatever the program asks the desktop to open
// under the given schemes is taken here instead.
class DesktopCatcher : public QObject
{
    Q_OBJECT

public:
    explicit DesktopCatcher(QStringList schemes);
    ~DesktopCatcher() override;
    DesktopCatcher(const DesktopCatcher&) = delete;
    DesktopCatcher& operator=(const DesktopCatcher&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList m_schemes;
};

} // namespace vorn::test
