#pragma once

#include "export2010/PacketWindow.h"

#include <QDate>
#include <QStringList>
#include <memory>

class QComboBox;

namespace vorn {

class DataGrid;
class DateEdit;
class NumberEdit;
class Report;
struct PacketPrintKind;

// The export window of a summary sheet (ADV-10, ADV-11): "Выгрузить" reads the sheet of the
// chosen year (and quarter) and lists it as one packet; "Запись пачек в файлы" writes the
// packet under the cursor as the sheet was formed, under the year of that forming, with no
// question which packets; the check and view of the written file; the prints of the formed
// sheet and of the current packet's label (and inventory), each into one preview.
class SheetExportWindow : public PacketWindow {
    Q_OBJECT

public:
    ~SheetExportWindow() override;

    void RzComboBox1Change(); // the year changed
    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек": the formed sheet
    void RzBitBtn9Click() override; // the current packet's label (and inventory)

protected:
    struct Frame {
        QString title;
        QString labelCaption;    // the label button, "Этикетка Опись" or "Этикетка"
        QString contentsColumn;  // the title of the contents grid's second column
        bool hasQuarter = false;
        QString sheetTemplate;
        const PacketPrintKind* labelKind = nullptr; // over the packet row alone
    };
    // The year list and the year shown in it, none when `shown` is empty.
    struct Years {
        QStringList years;
        QString shown;
    };

    SheetExportWindow(QWidget* parent, const Frame& frame);

    void formShow() override;
    void formClose() override;
    // The year of the last forming, which the written packet is filed under.
    QString yearText() const override;

    // The year list from the settlement periods of the base.
    virtual Years readYears(const QString& baseFolder) = 0;
    // Reads the sheet of the year and quarter and lists it in the work tables as packet
    // `pachka`; the sheet is kept for the writer.
    virtual void formSheet(const QString& baseFolder, int year, int quarter, qint64 pachka) = 0;
    // The formed sheet's packet as the writer builds it.
    virtual std::unique_ptr<PacketSource> packetSource(const QString& baseFolder, const EmployerDetails& employer,
                                                       qint64 pachka, const QDate& formationDate) = 0;
    // Binds the rows the forming left for the sheet template, of the packet `pachka`, and fills
    // its memos.
    virtual void fillSheet(Report& report, const QString& packetDate, qint64 pachka) = 0;

private:
    bool checkDate();
    bool checkYear();

    void beginWriting(const QString&, int) override {}
    void beginPacket(const QString&, int) override {}
    void documentWritten() override {}
    void packetWritten() override {}
    void endWriting() override;

    QString m_formedYear;
    QString m_formedQuarter;
    QString m_sheetTemplate;
    const PacketPrintKind* m_labelKind;

    // "Расчетный период:", "Квартал:", "Начать нумерацию пачек с:",
    // "Дата формирования пачек документов:".
    QComboBox* RzComboBox1;
    NumberEdit* RzSpinEdit2 = nullptr;
    NumberEdit* RzSpinEdit1;
    DateEdit* DBDateTimeEditEh1;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;
};

} // namespace vorn
