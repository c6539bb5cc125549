#pragma once

#include <QApplication>
#include <QPointer>

namespace vorn {

// The one event filter of its kind over the whole application, installed by the first caller
// and owned by the application; null before there is one.
template <class Filter>
Filter* applicationFilter()
{
    static QPointer<Filter> filter;
    if (filter == nullptr && qApp != nullptr) {
        filter = new Filter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

} // namespace vorn
