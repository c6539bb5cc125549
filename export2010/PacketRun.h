#pragma once

#include "export2010/PacketDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

// The answer to "Какие пачки записывать?"; None when the box was closed otherwise.
enum class PacketChoice { None, All, Marked, Current };

// How the packet writer speaks with the user: the program's message boxes and its folder
// dialog. The export windows answer through PacketBoxes.
class PacketDialogs {
public:
    virtual ~PacketDialogs() = default;

    // A message with "Принять".
    virtual void warn(const QString& message) = 0;
    // A question with "Принять" and "Отменить"; true on "Принять".
    virtual bool confirm(const QString& message) = 0;
    // The question with "Все", "Отмеченные" and "Текущая".
    virtual PacketChoice choosePackets(const QString& message) = 0;
    // The folder chosen, or the empty text when the dialog was cancelled.
    virtual QString chooseFolder(const QString& title, const QString& start) = 0;

protected:
    PacketDialogs() = default;
    PacketDialogs(const PacketDialogs&) = default;
    PacketDialogs& operator=(const PacketDialogs&) = default;
};

// The settings of one batch run of "Запись пачек в файлы".
struct PacketRun {
    enum class EndMessage {
        WritingFinished, // "Запись пачек окончена!" (SZV-6, SPV-1, SZV-1, SZV-3, SZV-4)
        PacketsWritten   // "Пачки записаны!" (all others)
    };

    QString yearText; // names the files and the counter key
    PacketEnvironment environment = PacketEnvironment::InFile;
    EndMessage endMessage = EndMessage::PacketsWritten;
    // False for the writers of one packet (the calculations, ADV-10, ADV-11): nothing is
    // asked and the source is asked for PacketChoice::All.
    bool choosePackets = true;
    // False for DSV-1: the dialog always opens at the program's PFR folder and the choice is
    // not remembered in [Memory] Vygr_Directory.
    bool rememberFolder = true;
};

// The export window's packets as a batch run walks them.
class PacketSource {
public:
    struct Packet {
        qint64 number = 0;     // vygr_p.pachka
        int documentCount = 0; // the total of the document bar
    };

    virtual ~PacketSource() = default;

    // The packets of the choice in table order: every row, the marked rows, the current row
    // marked or not, or none. The source keeps what it needs of each for build() and leaves
    // its table on the row that was current.
    virtual QList<Packet> collect(PacketChoice choice) = 0;
    // Appends the inventory and the documents of the packet at `index` of the collected list
    // to the document, calling documentWritten after each document.
    virtual void build(int index, const Packet& packet, PacketDocument& document,
                       const std::function<void()>& documentWritten) = 0;
    // Whether build() reads nothing but what collect() gathered and writes nothing but its
    // document, so that packets may be built at once on worker threads.
    virtual bool buildsConcurrently() const { return false; }
    // The bare file names of the packets that the packet at `index` of the collected list lists,
    // when it is an inventory of others; none for any other packet.
    virtual QStringList listedFiles(int index) const
    {
        Q_UNUSED(index);
        return {};
    }

protected:
    PacketSource() = default;
    PacketSource(const PacketSource&) = default;
    PacketSource& operator=(const PacketSource&) = default;
};

// The export window as a batch run shows itself in it.
class PacketRunView {
public:
    virtual ~PacketRunView() = default;

    // The busy lock: controls disabled and the panel "Идет обработка данных..." shown with
    // pending window messages processed; or controls enabled and the panel hidden.
    virtual void setBusy(bool busy) = 0;
    // The writing panel "Запись пачек" with its label and the packet bar's total; grid
    // updates are suspended until endWriting.
    virtual void beginWriting(const QString& label, int packetCount) = 0;
    // The label of the packet now built and the total of the document bar, which restarts at 0.
    virtual void beginPacket(const QString& label, int documentCount) = 0;
    virtual void documentWritten() = 0;
    virtual void packetWritten() = 0;
    // Grid updates resume, the packet table returns to the remembered row and the contents
    // table to its first row; the writing panel is hidden.
    virtual void endWriting() = 0;
    virtual void processEvents() = 0;

protected:
    PacketRunView() = default;
    PacketRunView(const PacketRunView&) = default;
    PacketRunView& operator=(const PacketRunView&) = default;
};

// A run with nothing to show: batch and measured runs.
class SilentPacketRunView final : public PacketRunView {
public:
    void setBusy(bool) override {}
    void beginWriting(const QString&, int) override {}
    void beginPacket(const QString&, int) override {}
    void documentWritten() override {}
    void packetWritten() override {}
    void endWriting() override {}
    void processEvents() override {}
};

// What a batch run did: the folder chosen in its dialog (empty when none was), in which the
// check and view buttons look for the packet files, and the numbers of the packets written.
struct PacketRunResult {
    QString folder;
    QList<qint64> written;
};

} // namespace vorn
