/*
 * Builds the frame shared by the import windows and switches it between idle and busy. A derived
 * window passes its load to whileLoading(), which disables the pages and the exit button until the
 * load returns or throws.
 */
#include "import/ImportWindow.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Placing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"

#include <QFrame>
#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

ImportWindow::ImportWindow(QWidget* parent, const QString& name, const QString& heading, const QString& busyText)
    : WorkingWindow(parent)
{
    setObjectName(name);
    m_panel = placeFrame(this);
    placeHeading(m_panel, heading, {16, 8, 500, 26});

    RzPageControl1 = new QTabWidget(m_panel);
    RzPageControl1->setObjectName(u"RzPageControl1"_s);
    RzPageControl1->setGeometry(8, 38, 784, 420);

    RzBitBtn1 = placeButton(m_panel, u"RzBitBtn1"_s, u"Выход"_s, {664, 466, 120, 30});
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &ImportWindow::RzBitBtn1Click);
    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this, busyText);
}

void ImportWindow::setLoading(bool loading)
{
    if (loading)
        RzPanel2->start();
    else
        RzPanel2->finish();
    RzPageControl1->setEnabled(!loading);
    RzBitBtn1->setEnabled(!loading);
}

void ImportWindow::whileLoading(const std::function<void()>& load)
{
    setLoading(true);
    // Set after the window turns busy and before the load starts, so an exception from load() also
    // gives the pages back.
    const auto idle = qScopeGuard([this] { setLoading(false); });
    load();
}

void ImportWindow::tellLoaded(const QString& text)
{
    // Called from within a load, this comes before the guard of whileLoading(), which then sets
    // the idle state a second time.
    setLoading(false);
    warn(text);
}

void ImportWindow::RzBitBtn1Click()
{
    leave();
}

} // namespace vorn
