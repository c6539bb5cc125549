#pragma once

#include "platform/ui/WorkingWindow.h"

class QLabel;
class QTextBrowser;

namespace vorn {
class Button;
}

// "Журнал проверки пачки документов": the HTML log that the fund's checker left, shown over
// the window that ran the check, with its print.
class TfView_html : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfView_html(QWidget* parent);

    // A new viewer over the window on the log; an earlier viewer stays beneath it.
    static TfView_html* open(QWidget* window, const QString& logFileName);

    // The full name of the log; set before the window is shown.
    QString LogFileName;

    QTextBrowser* WebBrowser1 = nullptr;
    QLabel* RzLabel2 = nullptr;

    void RzBitBtn2Click(); // "Печать"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;
};
