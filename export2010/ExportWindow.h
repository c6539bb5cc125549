#pragma once

#include "export2010/PacketWindow.h"

#include <QList>
#include <functional>
#include <optional>

class QComboBox;

namespace vorn {

class DataGrid;
class Report;
struct PacketRow;
class DateEdit;
class PacketFields;
class MasterDetailLink;
class NumberEdit;
class WritingPanel;

// The frame of the packet export windows of the individual forms: the fields that choose the
// forms and number the packets, the packet grid over vygr_p.dbf with the contents grid over
// the current packet's rows of vygr_s.dbf, the department panel, the busy lock and the
// writing panel that the batch write shows its progress in, the check and view of the current
// packet's written file, and leaving.
//
// A window derives from it, adds the fields of its own forms under the year, reads its lists
// when it is shown (showLists), forms its packets on the forming button (RzBitBtn2Click),
// writes them on "Запись пачек в файлы" (RzBitBtn7Click) through writePackets and prints them
// on "Печать пачек всех документов" (RzBitBtn8Click). The packet buttons are enabled while the
// packet table has rows.
class ExportWindow : public PacketWindow {
    Q_OBJECT

public:
    ~ExportWindow() override;

    // Handlers of the frame.
    virtual void RzComboBox3Change(); // the year changed

    // What a window's frame has beyond the common part.
    struct Frame {
        QString formingCaption;           // of RzBitBtn2
        QString yearCaption;              // of the year list RzComboBox3; empty: the window has none
        // Of the packet grid after those every export shows: the mark, the packet, its count,
        // form and kind of information.
        QList<GridColumn> packetColumns;
        QString printCaption = QStringLiteral("Печать пачек всех документов"); // of RzBitBtn8
        QString extraButtonCaption;       // of RzBitBtn9 (RzBitBtn9Click) when the window has it
    };

protected:
    ExportWindow(QWidget* parent, const QString& title, const Frame& frame);

    void formShow() override;
    void formClose() override;

    // The years of the year list and the one chosen at first, none when empty.
    struct Years {
        QStringList years;
        QString chosen;
    };
    // Reads the window's lists from the base when it is shown, fills its own fields with them
    // and returns the years of the year list.
    virtual Years showLists() = 0;
    // A field of the window's own under the frame's fields, locked with them.
    void addField(const QString& label, QWidget* field);
    // "Вид выгрузки", "Сортировка по" and the formation date, which every forming needs: false
    // after telling the user which is missing.
    bool checkFrameFields();

    QString yearText() const override;

    // The batch write's view of the window.
    void beginWriting(const QString& label, int packetCount) override;
    void beginPacket(const QString& label, int documentCount) override;
    void documentWritten() override;
    void packetWritten() override;
    void endWriting() override;

    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> chosenDepartments() const;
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

    // "Вид выгрузки:", "Начать нумерацию пачек с:", "Сортировка по:", "Количество в пачке:",
    // "Выгружать только отделы:", "Дата формирования пачек документов:", the year.
    QComboBox* RzComboBox1;
    NumberEdit* RzSpinEdit1;
    QComboBox* RzComboBox2;
    NumberEdit* RzSpinEdit2;
    DateEdit* DBDateTimeEditEh1;
    QComboBox* RzComboBox3 = nullptr;
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;

private:
    QWidget* buildFields(const QString& yearCaption);
    QWidget* buildGrids(QList<GridColumn> packetColumns);
    QWidget* buildButtons(const Frame& frame);

    PacketFields* m_fields;
    WritingPanel* RzPanel4;
    std::optional<DbfDataset::Bookmark> m_writingFrom;
};

} // namespace vorn
