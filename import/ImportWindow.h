#pragma once

#include "platform/ui/WorkingWindow.h"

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
    void setLoading(bool loading);

private:
    QFrame* m_panel = nullptr;
};

} // namespace vorn
