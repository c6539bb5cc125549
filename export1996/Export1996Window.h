#pragma once

#include "export1996/Export1996Settings.h"
#include "export2010/ExportWindow.h"
#include "export2010/FormRows.h"

#include <functional>
#include <memory>

namespace vorn {

class WorkTables;
class PrintSource;
struct PacketPrintKind;

// The frame of the export windows of the 1996-2009 forms that choose a year: the checks every
// forming starts with, the settings it keeps, the forming under the busy lock, and the write
// of the formed packets. The files and their counter keep the year the packets were formed
// for, whatever the year list shows since.
class Export1996Window : public ExportWindow {
    Q_OBJECT

protected:
    Export1996Window(QWidget* parent, const QString& title, const Frame& frame);

    // "Вид выгрузки", "Сортировка по", the date and the year: false after telling the user.
    bool checkCommonFields();
    // The common fields as the settings keep them.
    Export1996Settings commonSettings() const;
    // Keeps the settings of a forming; tells the user when the INI could not be written.
    void keepSettings(const Export1996Settings& settings, const QString& section);
    bool onlyMarked() const;
    FormOrder order() const;

    // How a forming goes on once its forms are read.
    enum class Selected {
        Forms,    // they are formed
        Refused,  // they cannot go: the work tables are emptied
        Withdrawn // the user stopped: the window stays as it was
    };
    // A forming under the busy lock: `select` reads the forms; when it takes them, `fill`
    // writes the work tables, calling the given function after each form placed, and the year
    // is kept.
    void runForming(const std::function<Selected()>& select,
                    const std::function<void(WorkTables&, const std::function<void()>&)>& fill);
    // The year of the last forming, none before one.
    bool formed() const { return !m_formedYear.isEmpty(); }
    QString yearText() const override;

    // "Запись пачек в файлы": refused without a year or a formation date, then the packets of
    // the last forming written by the source the function makes.
    using SourceMaker = std::function<std::unique_ptr<PacketSource>(const TPacketFile& writer, WorkTables& tables,
                                                                    const QDate& formationDate,
                                                                    std::optional<DbfDataset::Bookmark> current)>;
    void writeFormedPackets(const SourceMaker& makeSource);
    // The print button: the packets the user chooses, one preview each, under the busy lock.
    // `quarterText` is the quarter that the labels of quarterly packets show.
    void printFormedPackets(const PacketPrintKind& kind, PrintSource& source, const QString& quarterText = {});

    Years showLists() override;
    // The window's own lists, filled when it is shown; returns the years of the year list.
    virtual Years readLists() = 0;

private:
    QString m_formedYear;
};

} // namespace vorn
