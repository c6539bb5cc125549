#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vorn {

// Lets the window repaint now and then during a load: events taken after every row would
// cost more than the row. The first take lets them through at once, so that the load's first
// state is shown.
class EventBreaks {
public:
    void take()
    {
        if (m_since.isValid() && m_since.elapsed() < kEveryMs)
            return;
        QCoreApplication::processEvents();
        m_since.start();
    }

private:
    static constexpr qint64 kEveryMs = 50;
    QElapsedTimer m_since;
};

} // namespace vorn
