#pragma once

#include "applications/ApplicationExport.h"
#include "export2010/PacketWindow.h"

#include <memory>

namespace vorn {

class ApplicationDocuments;
struct ApplicationPrintSettings;
class Button;
class DataGrid;
class PacketFields;
class Report;

// The frame of the six application export windows: "Выгрузить" selects the kind's documents
// and forms them into numbered packets in vygr_p.dbf and vygr_s.dbf; "Запись пачек в файлы"
// writes the packets the user chooses, one file each; "Печать пачек" previews each packet's
// documents on their paper form (DSV-3: all in one preview); "Этикетка Опись Список" previews
// each chosen packet's label, inventory and list together; the check and view of the current
// packet's written file. The packets stay as the last "Выгрузить" left them.
//
// A window gives its kind and the documents its packets are written with.
class ApplicationExportWindow : public PacketWindow {
    Q_OBJECT

public:
    ~ApplicationExportWindow() override;

    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек"
    void RzBitBtn9Click() override; // "Этикетка Опись Список"; "Этикетка Список" of DSV-3 (RzBitBtn12)

protected:
    ApplicationExportWindow(QWidget* parent, ApplicationKind kind);

    // The documents of the window's packets, made for each writing run.
    virtual std::unique_ptr<ApplicationDocuments> documents() const = 0;

    void formShow() override;
    void formClose() override;
    QString yearText() const override;

    // The batch write's view: the busy lock only.
    void beginWriting(const QString&, int) override {}
    void beginPacket(const QString&, int) override {}
    void documentWritten() override {}
    void packetWritten() override {}
    void endWriting() override;

    const ApplicationExport& m_kind;
    PacketFields* m_fields;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;

private:
    bool checkDate();
    // What the prints take from the window now: the sort choice and date as they stand.
    ApplicationPrintSettings printSettings() const;
};

} // namespace vorn
