#pragma once

#include "export2010/CalculationPackets.h"
#include "export2010/PacketWindow.h"

#include <memory>

class QComboBox;

namespace vorn {

class CalculationPrint;
class DataGrid;
class DateEdit;
class NumberEdit;
class Report;

// The export window of a contribution calculation: the year, correction number and, for RSV-1
// and RV-3, period and tariff choose the calculation; "Выгрузить" lists it as one packet in
// vygr_p.dbf with its persons in vygr_s.dbf; "Запись пачек в файлы" writes it as a
// single-request packet file with the page count of its printed form; "Печать пачек" prints
// that form with the window's formation date; the check and view of the written file.
// The calculation stays as "Выгрузить" selected it until the next "Выгрузить".
class CalculationExportWindow : public PacketWindow {
    Q_OBJECT

public:
    ~CalculationExportWindow() override;

    void RzComboBox1Change(); // the year changed
    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек"

protected:
    CalculationExportWindow(QWidget* parent, const QString& title, CalculationKind kind);

    void formShow() override;
    void formClose() override;
    QString yearText() const override;

private:
    bool hasPeriodAndTariff() const { return m_kind != CalculationKind::Rsv2; }
    bool checkKeys();
    bool checkDate();
    // Binds the selected calculation to the form's datasets.
    void bindForm(Report& report);

    // The batch write's view: the busy lock only, as there is one packet.
    void beginWriting(const QString&, int) override {}
    void beginPacket(const QString&, int) override {}
    void documentWritten() override {}
    void packetWritten() override {}
    void endWriting() override;

    CalculationKind m_kind;
    CalculationSelection m_selection;
    std::unique_ptr<CalculationPrint> m_print; // of the base opened

    // "Календарный год:", "Отчетный период:", "Номер корректировки:", "Код тарифа:",
    // "Начать нумерацию пачек с:", "Дата формирования пачек документов:".
    QComboBox* RzComboBox1;
    QComboBox* RzComboBox2 = nullptr;
    NumberEdit* RzSpinEdit2;
    QComboBox* RzComboBox3 = nullptr;
    NumberEdit* RzSpinEdit1;
    DateEdit* DBDateTimeEditEh1;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;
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
