#pragma once

#include "export2010/PacketBoxes.h"
#include "export2010/PacketFile.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panels.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QLayout;

namespace vorn {

class Button;
class NumberEdit;
class Report;
struct PacketRow;

// What every packet export window of the 2010 forms has: the work tables vygr_p.dbf and
// vygr_s.dbf with the contents following the current packet, the busy lock over the window's
// controls with the panel "Идет обработка данных...", the packet buttons enabled only while
// there are packets, the packet file over the program's base answering through the window's
// boxes, and the check and view of the current packet's written file.
class PacketWindow : public WorkingWindow, protected PacketRunView {
    Q_OBJECT

public:
    ~PacketWindow() override;

    virtual void RzBitBtn2Click() = 0; // the forming
    virtual void RzBitBtn7Click() = 0; // "Запись пачек в файлы"
    virtual void RzBitBtn8Click() = 0; // the print
    void Dbf_pAfterScroll(); // another packet: its contents
    void RzBitBtn10Click();  // "Проверка пачки": the current packet's written file checked
    void RzBitBtn11Click();  // "Просмотр пачки в XML": the current packet's written file shown

protected:
    PacketWindow(QWidget* parent, const QString& title);

    // The year that names the packet files the check and view look for.
    virtual QString yearText() const = 0;

    // The packet file over the program's current base, answering through the window's boxes.
    TPacketFile packetFile();
    PacketDialogs& dialogs() { return m_dialogs; }
    // Writes the packets as the batch run does, and keeps the folder chosen for the check and
    // view buttons.
    void writePackets(TPacketFile& writer, PacketSource& source, const PacketRun& run);
    // The folder the check and view look in until the window's first write (the desktop
    // unless the window sets another); an empty one holds no file.
    void setFirstWriteFolder(const QString& folder) { m_writeFolder = folder; }
    // "Начать нумерацию пачек с:" and the year whose counter it follows, as the window shows it.
    void bindStartNumber(NumberEdit& startNumber, std::function<QString()> shownYear);
    // The start number from the shown year's counter, unless the counter is off: when the window
    // opens, when its year changes, and after packets were written, so that the next forming
    // follows them instead of offering to overwrite them.
    void readStartNumber();

    // The contents follow the packet only while both tables are open: a table being opened
    // moves its cursor before its fields are known.
    void openWorkTables();
    // Stores a pending mark and closes both tables.
    void closeWorkTables();
    // Stores a mark just ticked in the grids.
    void postWorkTables();
    // The packet row under the grid's cursor; nothing when there is none.
    std::optional<DbfDataset::Bookmark> currentPacket() const;

    // A button of the window, under the busy lock; a packet button is enabled only while there
    // are packets.
    Button* addButton(QLayout* layout, const QString& name, const QString& caption, bool packetButton = false);
    // The window's extra packet button (RzBitBtn9, or the name its captions give).
    virtual void RzBitBtn9Click() {}
    struct ButtonCaptions {
        QString forming = QStringLiteral("Выгрузить");
        QString print = QStringLiteral("Печать пачек");
        QString extra = {}; // none when empty
        QString extraName = QStringLiteral("RzBitBtn9");
    };
    // The column of buttons every packet export window has, in its order: the forming, "Запись
    // пачек в файлы", the print, the extra button, "Проверка пачки", "Просмотр пачки в XML",
    // "Выход"; each calls its handler through the handlers' safety net.
    QLayout* addPacketButtons(const ButtonCaptions& captions);
    // The columns every packet grid starts with: the mark, the packet, its count and its form.
    static QList<GridColumn> packetColumns();
    // The grid DBGridEh1 of the packets with `packetColumns` under "Список пачек:" above the
    // grid DBGridEh2 of the current packet's persons under `contentsCaption`, laid into
    // `layout` under the busy lock.
    struct PacketGrids {
        DataGrid* packets;
        DataGrid* contents;
    };
    PacketGrids addPacketGrids(QBoxLayout* layout, QList<GridColumn> packetColumns, const QString& contentsCaption,
                               int packetStretch);
    // Lays the window out as the export windows of few packets are: the caption on top, the
    // fields with the buttons under them on the left, the packet grid with packetColumns() over
    // the contents grid on the right.
    PacketGrids layOutColumns(QWidget* caption, QWidget* fields, QLayout* buttons, const QString& contentsCaption);
    // Controls the busy lock disables.
    void addLockable(std::initializer_list<QWidget*> controls);
    void lock(bool locked);
    // After the lock has enabled the controls again: a window disables those that stay off.
    virtual void controlsReleased() {}
    // Enables the packet buttons when the packet table has rows, else disables them.
    void updatePacketButtons();
    // The print's choice, "Какие пачки распечатывать?": the packets in table order, or none
    // after telling the user "Нет пачек для выгрузки!".
    QList<PacketRow> choosePrintedPackets();
    // One preview after another, each of a packet that `prepare` puts into the report, under the
    // busy lock: user input waits for them.
    void previewEach(const QList<PacketRow>& packets, const std::function<void(const PacketRow&, Report&)>& prepare);
    // One preview of every packet, each added to the report by `prepare` (told whether it is
    // the first), under the busy lock.
    void previewTogether(const QList<PacketRow>& packets,
                         const std::function<void(const PacketRow&, Report&, bool first)>& prepare);


    void setBusy(bool busy) override;
    void processEvents() override;

    DbfDataset* Dbf_p;
    DbfDataset* Dbf_s;
    BusyPanel* RzPanel2;
    QList<Button*> m_packetButtons;

private:
    QString currentPacketFile();

    PacketBoxes m_dialogs{this};
    QList<QWidget*> m_lockable;
    PaintThrottle m_painting;
    QString m_writeFolder; // chosen at the last write; the desktop before any
    NumberEdit* m_startNumber = nullptr;
    std::function<QString()> m_shownYear;
    bool m_workTablesOpen = false;
    qint64 m_currentPachka = 0;
};

} // namespace vorn
