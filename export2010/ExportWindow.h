#pragma once

#include "export2010/ExportLists.h"
#include "export2010/PacketBoxes.h"
#include "export2010/PacketFile.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;

namespace vorn {

class BusyPanel;
class Button;
class CodeComboBox;
class DataGrid;
class DateEdit;
class DepartmentPanel;
class MasterDetailLink;
class NumberEdit;
class WritingPanel;

// The frame of the packet export windows of the forms from 2010: the fields that choose the
// forms and number the packets, the packet grid over vygr_p.dbf with the contents grid over
// the current packet's rows of vygr_s.dbf, the department panel, the busy lock and the
// writing panel that the batch write shows its progress in, the check and view of the current
// packet's written file, and leaving.
//
// A window derives from it, forms its packets on "Сформировать пачки" (RzBitBtn2Click) and
// writes them on "Запись пачек в файлы" (RzBitBtn7Click) through writePackets and prints them
// on "Печать пачек всех документов" (RzBitBtn8Click). The packet buttons are enabled while the
// packet table has rows.
class ExportWindow : public WorkingWindow, protected PacketRunView {
    Q_OBJECT

public:
    ~ExportWindow() override;

    // Handlers of the frame.
    void RzComboBox3Change(); // the year changed
    void RzBitBtn3Click();    // "Выбрать": the department panel
    void RzBitBtn4Click();    // "Принять" of the department panel
    void RzCheckBox1Click();  // "Выгружать только отделы:"
    void Dbf_pAfterScroll();  // another packet: its contents
    void RzBitBtn10Click();   // "Проверка пачки": the current packet's written file checked
    void RzBitBtn11Click();   // "Просмотр пачки в XML": the current packet's written file shown

    // The window's own jobs.
    virtual void RzBitBtn2Click() = 0; // "Сформировать пачки"
    virtual void RzBitBtn7Click() = 0; // "Запись пачек в файлы"
    virtual void RzBitBtn8Click() = 0; // "Печать пачек всех документов"

    // What a window's frame has beyond the common part.
    struct Frame {
        bool rebuildButton = false; // "Переформировать АДВ-6-2" (RzBitBtn9Click)
        bool everyKindItem = false; // "ВСЕ" in the kind-of-information list
    };

protected:
    ExportWindow(QWidget* parent, const QString& title, const Frame& frame);

    virtual void RzBitBtn9Click() {}

    void formShow() override;
    void formClose() override;

    // The busy lock, and the batch write's view of the window.
    void setBusy(bool busy) override;
    void beginWriting(const QString& label, int packetCount) override;
    void beginPacket(const QString& label, int documentCount) override;
    void documentWritten() override;
    void packetWritten() override;
    void endWriting() override;
    void processEvents() override;

    // The packet file over the program's current base, answering through the window's boxes.
    TPacketFile packetFile();
    PacketDialogs& dialogs() { return m_dialogs; }
    const ExportLists& lists() const { return m_lists; }

    // Writes the packets as the batch run does, and keeps the folder chosen for the check and
    // view buttons.
    void writePackets(TPacketFile& writer, PacketSource& source, const PacketRun& run);

    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> chosenDepartments() const;
    // The packet row under the grid's cursor; nothing when there is none.
    std::optional<DbfDataset::Bookmark> currentPacket() const;
    // Stores a mark just ticked in the grids.
    void postWorkTables();
    // Keeps the work tables closed while a job writes them through cursors of its own; they
    // open again on their first packet when it goes, however the job ends.
    class ClosedWorkTables {
    public:
        explicit ClosedWorkTables(ExportWindow& window);
        ~ClosedWorkTables();
        ClosedWorkTables(const ClosedWorkTables&) = delete;
        ClosedWorkTables& operator=(const ClosedWorkTables&) = delete;

    private:
        ExportWindow& m_window;
    };
    // Enables the packet buttons when the packet table has rows, else disables them.
    void updatePacketButtons();
    // Shows the message, then puts the focus on the control; returns false for the caller.
    static bool refuse(const QString& message, QWidget* control);

    // "Вид выгрузки:", "Начать нумерацию пачек с:", "Сортировка по:", "Количество в пачке:",
    // "Выгружать только отделы:", "Дата формирования пачек документов:", "Календарный год:",
    // "Отчетный период:", "Категория:", "Тип сведений:".
    QComboBox* RzComboBox1;
    NumberEdit* RzSpinEdit1;
    QComboBox* RzComboBox2;
    NumberEdit* RzSpinEdit2;
    QCheckBox* RzCheckBox1;
    DateEdit* DBDateTimeEditEh1;
    QComboBox* RzComboBox3;
    QComboBox* Period;
    QComboBox* RzComboBox4;
    CodeComboBox* RzComboBox6;
    DbfDataset* Dbf_p;
    DbfDataset* Dbf_s;
    DbfDataset* Dbf_otdel;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;
    DataGrid* DBGridEh3;

private:
    QWidget* buildFields(bool everyKindItem);
    QWidget* buildGrids();
    QWidget* buildButtons(bool rebuildButton);
    void buildDepartmentPanel();
    Button* addButton(QLayout* layout, const QString& name, const QString& caption);
    void lock(bool locked);
    void readStartNumber();
    void openWorkTables();
    void closeWorkTables();
    QString currentPacketFile();

    PacketBoxes m_dialogs{this};
    ExportLists m_lists;
    QList<QWidget*> m_lockable;      // the buttons and fields the busy lock disables
    QList<Button*> m_packetButtons;  // enabled only while there are packets
    QList<qint64> m_departments;     // accepted in the department panel
    QString m_writeFolder;           // chosen at the last write; the desktop before any
    bool m_workTablesOpen = false;
    qint64 m_currentPachka = 0;
    BusyPanel* RzPanel2;
    DepartmentPanel* RzPanel3;
    WritingPanel* RzPanel4;
    std::optional<DbfDataset::Bookmark> m_writingFrom;
};

} // namespace vorn
