#pragma once

#include "platform/ui/WorkingWindow.h"

#include <functional>

class QFrame;
class QTabWidget;

namespace vorn {

class BusyPanel;
class Button;

// What the import windows share: the heading over the page control `RzPageControl1`, "Выход"
// (`RzBitBtn1`) and the busy panel `RzPanel2`. While a load runs the panel shows, and the
// pages and "Выход" are disabled.
class ImportWindow : public WorkingWindow
{
    Q_OBJECT

public:
    QTabWidget* RzPageControl1 = nullptr;
    Button* RzBitBtn1 = nullptr; // "Выход"
    BusyPanel* RzPanel2 = nullptr;

    void RzBitBtn1Click();

protected:
    ImportWindow(QWidget* parent, const QString& name, const QString& heading,
                 const QString& busyText = QStringLiteral("Идет обработка данных..."));

    QFrame* panel() const { return m_panel; }
    // Runs a load with the window busy, and idle again on every way out, an error included.
    void whileLoading(const std::function<void()>& load);
    // A box told at the end of a load stands over the finished window, not over the busy panel.
    void tellLoaded(const QString& text);

private:
    void setLoading(bool loading);

    QFrame* m_panel = nullptr;
};

} // namespace vorn
