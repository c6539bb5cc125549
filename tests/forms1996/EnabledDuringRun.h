#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vorn::test {

// The buttons of a window found enabled the first time a run started after this lets events
// through (its progress), as a user could click them then.
class EnabledDuringRun {
public:
    explicit EnabledDuringRun(QWidget* window)
    {
        QTimer::singleShot(0, window, [this, window] {
            m_taken = true;
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->isEnabled())
                    m_enabled << button->objectName();
            }
        });
    }

    bool taken() const { return m_taken; }
    QStringList enabled() const { return m_enabled; }

private:
    bool m_taken = false;
    QStringList m_enabled;
};

} // namespace vorn::test
