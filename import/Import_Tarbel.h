#pragma once

#include "import/ImportLog.h"
#include "import/ImportLogPrint.h"
#include "import/ImportWindow.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;

namespace vorn {
class Button;
struct TarbelRun;
} // namespace vorn

// "Импорт сведений из "Tarbel"": the older program's employees and forms taken over from its
// folder, one tab a kind, each with its options, its load, and its log of the problems met,
// which can be printed.
class TfImport_Tarbel : public vorn::ImportWindow
{
    Q_OBJECT

public:
    explicit TfImport_Tarbel(QWidget* parent);
    ~TfImport_Tarbel() override;

    // One tab: ADV-1, SZV-1, SZV-3, SZV-4, SZV-K in page order.
    struct Tab {
        QLineEdit* folder = nullptr;        // RzButtonEdit…
        vorn::Button* folderButton = nullptr;
        QCheckBox* dismissed = nullptr;     // load the dismissed employees too
        QCheckBox* details = nullptr;       // the employer's details from TARBEL.INI
        vorn::Button* load = nullptr;
        std::unique_ptr<vorn::ImportLog> log;
        std::unique_ptr<vorn::ImportLogPrint> print;
        QString counted; // "Загружено анкет: " or "Загружено форм: "
    };
    QList<Tab*> Tabs;
    QProgressBar* RzProgressBar1 = nullptr;

    void chooseFolder();
    void RzBitBtn2Click();  // ADV-1
    void RzBitBtn4Click();  // SZV-4
    void RzBitBtn6Click();  // SZV-3
    void RzBitBtn8Click();  // SZV-1
    void RzBitBtn10Click(); // SZV-K

protected:
    void formShow() override;

private:
    void placeTab(QWidget* page, int index);
    // A tab's load with its options, its progress shown; then its end or its stop in a box.
    void runLoad(Tab& tab, const std::function<int(const vorn::TarbelRun&)>& load);

    std::vector<std::unique_ptr<Tab>> m_tabs;
};
