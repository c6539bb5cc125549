#pragma once

#include "platform/ui/WorkingWindow.h"

class QLineEdit;

namespace vorn {
class BusyPanel;
class Button;
} // namespace vorn

// "Проверка пачек XML": any packet file checked by the fund's checker or shown as an XML tree.
// While the checker runs the window is locked, so that no second check starts, the file does
// not change and the window is not left.
class TfVerify_XML : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfVerify_XML(QWidget* parent);

    QLineEdit* RzButtonEdit1 = nullptr; // the chosen file, filled only through its button
    vorn::Button* RzButtonEdit1Button = nullptr;
    vorn::Button* RzBitBtn3 = nullptr;  // "Проверить"
    vorn::Button* RzBitBtn11 = nullptr; // "Просмотр пачки в XML"
    vorn::Button* RzBitBtn1 = nullptr;  // "Выход"
    vorn::BusyPanel* RzPanel2 = nullptr;

    void RzButtonEdit1ButtonClick();
    void RzBitBtn3Click();
    void RzBitBtn11Click();
    void RzBitBtn1Click();

private:
    void setChecking(bool checking);
};
