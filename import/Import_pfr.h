#pragma once

#include "import/EventBreaks.h"
#include "import/ImportLog.h"
#include "import/ImportLogPrint.h"
#include "import/PacketLoader.h"
#include "import/ImportWindow.h"
#include "printing/PacketEnvelope.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace vorn {
class BusyPanel;
class Button;
} // namespace vorn

// "Импорт данных из XML-файлов": one packet file of the fund loaded into the current base. The
// chosen file's envelope is shown; "Загрузить" hands the packet to the loader of its type,
// which adds, replaces or skips documents already in the base by the type's option, kept in
// the program INI, and reports every step in the log, which can be printed.
class TfImport_pfr : public vorn::ImportWindow, private vorn::ImportScreen
{
    Q_OBJECT

public:
    explicit TfImport_pfr(QWidget* parent);
    ~TfImport_pfr() override;

    QLineEdit* RzButtonEdit1 = nullptr; // the chosen file, filled only through its button
    vorn::Button* RzButtonEdit1Button = nullptr;
    QCheckBox* RzCheckBox10 = nullptr; // the employer's details replaced from the packet
    QLabel* RzLabel8 = nullptr;  // document type, the dispatch key
    QLabel* RzLabel13 = nullptr; // documents announced
    QLabel* RzLabel15 = nullptr; // documents loaded
    QLabel* RzLabel10 = nullptr; // format version
    QLabel* RzLabel4 = nullptr;  // file date
    QLabel* RzLabel6 = nullptr;  // file time
    QLabel* RzLabel18 = nullptr; // registration number
    QLabel* RzLabel32 = nullptr; // INN
    QLabel* RzLabel34 = nullptr; // KPP
    QLabel* RzLabel36 = nullptr; // short name
    QLabel* RzLabel20 = nullptr; // organisation name
    vorn::Button* RzBitBtn2 = nullptr; // "Загрузить"
    QTableView* RzStringGrid1 = nullptr;
    vorn::Button* RzBitBtn3 = nullptr; // "Печать результатов"
    QList<QComboBox*> RzComboBoxes;    // RzComboBox1 to RzComboBox14

    // The loaded packet: empty before the first good reading and after a failed one.
    vorn::XmlDocument PacketXml;
    vorn::ImportLog Log;
    vorn::ImportLogPrint LogPrint{Log, QStringLiteral("zagr_pfr.fr3")};

    void RzButtonEdit1ButtonClick();
    void RzBitBtn2Click();

    // The loaders, one per type of the dispatch.
    void ADV1();
    void ADV2();
    void ADV3();
    void ADV8();
    void DSV1();
    void DSV3();
    void SZV1();
    void SZV3();
    // `kind`: 1 for "ИС_СЗВ-4-1", 2 for "ИС_СЗВ-4-2".
    void SZV4(int kind);
    void SZV6();
    void SZVK();
    void RSV1();
    void RSV2();
    void RSV3(); // RV-3

protected:
    void formShow() override;

private:
    void placeFilePage(QWidget* page);
    void placeLogPage(QWidget* page);
    void placeOptionsPage(QWidget* page);
    void clearHeader();
    void showEnvelope(const vorn::PacketEnvelope& envelope);
    // [Rekviz] from the envelope's employer; false, told, when the INI cannot be written.
    bool writeDetails();
    // Whose packet is to be loaded: one of another employer than [Rekviz] only when the user
    // says so, the answer logged; nothing when the user refuses it.
    std::optional<vorn::DetailsOwner> employerAccepted(bool calculation);
    // What a loader takes from the window, with the option of its list (from 1).
    vorn::ImportRun importRun(vorn::ImportOption option);
    vorn::ImportOption documentOptionOf(int list) const;
    // The run of a calculation loader with the option of list `list`, and the database INI when
    // the employer details are to be replaced.
    vorn::ImportRun calculationRun(int list);

    // ImportScreen
    void showLoaded(int count) override;
    vorn::EventBreaks m_events;
    void showLog() override;
    void tell(const QString& text) override;

    // Whose details the packet of the run carries, as the user accepted it.
    vorn::DetailsOwner m_detailsOwner = vorn::DetailsOwner::BaseEmployer;
};
