#pragma once

#include "export2010/CalculationPackets.h"
#include "export2010/PacketBoxes.h"
#include "export2010/PacketRun.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/WorkingWindow.h"

#include <memory>

class QComboBox;

namespace vorn {

class BusyPanel;
class Button;
class DataGrid;
class DateEdit;
class NumberEdit;
class Report;
class CalculationPrint;
class TPacketFile;

// The export window of a contribution calculation: the year, correction number and, for RSV-1
// and RV-3, period and tariff choose the calculation; "Выгрузить" lists it as one packet in
// vygr_p.dbf with its persons in vygr_s.dbf; "Запись пачек в файлы" writes it as a
// single-request packet file with the page count of its printed form; "Печать пачек" prints
// that form with the window's formation date; the check and view of the written file.
// The calculation stays as "Выгрузить" selected it until the next "Выгрузить".
class CalculationExportWindow : public WorkingWindow, private PacketRunView {
    Q_OBJECT

public:
    ~CalculationExportWindow() override;

    void RzComboBox1Change(); // the year changed
    void RzBitBtn2Click();    // "Выгрузить"
    void RzBitBtn7Click();    // "Запись пачек в файлы"
    void RzBitBtn8Click();    // "Печать пачек"
    void RzBitBtn10Click();   // "Проверка пачки"
    void RzBitBtn11Click();   // "Просмотр пачки в XML"
    void Dbf_pAfterScroll();  // another packet: its persons

protected:
    CalculationExportWindow(QWidget* parent, const QString& title, CalculationKind kind);

    void formShow() override;
    void formClose() override;

private:
    bool hasPeriodAndTariff() const { return m_kind != CalculationKind::Rsv2; }
    bool refuse(const QString& message, QWidget* control);
    bool checkKeys();
    bool checkDate();
    TPacketFile packetFile();
    void readStartNumber();
    void openWorkTables();
    void closeWorkTables();
    void lock(bool locked);
    void updatePacketButtons();
    // Binds the selected calculation to the form's datasets.
    void bindForm(Report& report);
    QString currentPacketFile();

    // The batch write's view: the busy lock only, as there is one packet.
    void setBusy(bool busy) override;
    void beginWriting(const QString&, int) override {}
    void beginPacket(const QString&, int) override {}
    void documentWritten() override {}
    void packetWritten() override {}
    void endWriting() override;
    void processEvents() override;

    CalculationKind m_kind;
    CalculationSelection m_selection;
    std::unique_ptr<CalculationPrint> m_print; // of the base opened
    PacketBoxes m_dialogs{this};
    QString m_writeFolder; // chosen at the last write
    bool m_workTablesOpen = false;
    qint64 m_currentPachka = 0;
    QList<QWidget*> m_lockable;
    QList<Button*> m_packetButtons;

    // "Календарный год:", "Отчетный период:", "Номер корректировки:", "Код тарифа:",
    // "Начать нумерацию пачек с:", "Дата формирования пачек документов:".
    QComboBox* RzComboBox1;
    QComboBox* RzComboBox2 = nullptr;
    NumberEdit* RzSpinEdit2;
    QComboBox* RzComboBox3 = nullptr;
    NumberEdit* RzSpinEdit1;
    DateEdit* DBDateTimeEditEh1;
    DbfDataset* Dbf_p;
    DbfDataset* Dbf_s;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;
    BusyPanel* RzPanel2;
    Report* frxReport1;
};

// "Выгрузка расчета страховых взносов РСВ-1".
class TfV_rsv1 : public CalculationExportWindow {
    Q_OBJECT

public:
    explicit TfV_rsv1(QWidget* parent);
};

// "Выгрузка расчета страховых взносов РСВ-2".
class TfV_rsv2 : public CalculationExportWindow {
    Q_OBJECT

public:
    explicit TfV_rsv2(QWidget* parent);
};

// "Выгрузка расчета страховых взносов РВ-3".
class TfV_rv3 : public CalculationExportWindow {
    Q_OBJECT

public:
    explicit TfV_rv3(QWidget* parent);
};

} // namespace vorn
