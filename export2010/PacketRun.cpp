#include "export2010/PacketFile.h"

#include "export2010/PacketBuildsAhead.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The order a run saves its packets in, and the inventories it leaves out: an inventory of
// other packets is saved after every packet that is none, and only when none of those it lists
// went unwritten in the run, so that it never names a file the run failed to write.
class InventoryOrder {
public:
    InventoryOrder(const PacketSource& source, int count)
    {
        for (int index = 0; index < count; ++index)
            m_listed.append(source.listedFiles(index));
        for (const bool inventories : {false, true}) {
            for (int index = 0; index < count; ++index) {
                if (m_listed[index].isEmpty() != inventories)
                    m_order.append(index);
            }
        }
    }

    const QList<int>& savingOrder() const { return m_order; }

    void notWritten(const QString& fileName, qint64 number) { m_unwritten.insert(fileName.toUpper(), number); }

    // Of the packets the one at `index` lists, those the run did not write, in its order.
    QList<qint64> unwrittenListedBy(int index) const
    {
        QList<qint64> numbers;
        for (const QString& fileName : m_listed[index]) {
            const auto unwritten = m_unwritten.constFind(fileName.toUpper());
            if (unwritten != m_unwritten.cend())
                numbers.append(*unwritten);
        }
        return numbers;
    }

private:
    QList<QStringList> m_listed;
    QList<int> m_order;
    QHash<QString, qint64> m_unwritten;
};

QString numbersText(const QList<qint64>& numbers)
{
    QStringList texts;
    for (const qint64 number : numbers)
        texts.append(u"№"_s + QString::number(number));
    return texts.join(u", "_s);
}

} // namespace

QString TPacketFile::startFolder(const PacketRun& run) const
{
    const QString remembered =
        run.rememberFolder ? m_programIni.readString(u"Memory"_s, u"Vygr_Directory"_s, QString()) : QString();
    return remembered.isEmpty() ? pfrFolder() : remembered;
}

PacketRunResult TPacketFile::WritePackets(PacketSource& source, PacketRunView& view, const PacketRun& run)
{
    PacketRunResult result;
    if (!checkFileNameKeys())
        return result;
    const PacketChoice choice =
        run.choosePackets ? m_dialogs.choosePackets(u"Какие пачки записывать?"_s) : PacketChoice::All;
    view.setBusy(true);
    // Whatever ends the run, a failed table read included, the window is given back.
    auto idle = qScopeGuard([&view] { view.setBusy(false); });
    // Sums are always written with ".", whatever the locale, so the run changes no setting.
    result.folder = m_dialogs.chooseFolder(u"Выберите каталог для записи"_s, startFolder(run));
    if (result.folder.isEmpty())
        return result;
    if (!QFileInfo(result.folder).isDir()) {
        m_dialogs.warn(u"Указанный путь не существует либо,\rесли указан дисковод, в нём нет дискеты.\r"
                       u"Выгрузка невозможна!"_s);
        return result;
    }
    // A folder that could not be remembered is offered again next time; no reason to stop.
    if (run.rememberFolder)
        static_cast<void>(m_programIni.writeString(u"Memory"_s, u"Vygr_Directory"_s, result.folder));

    const QList<PacketSource::Packet> packets = source.collect(choice);
    if (packets.isEmpty()) {
        m_dialogs.warn(u"Нет пачек для выгрузки!"_s);
        return result;
    }

    const PacketNames names = namesFor(run.yearText);
    view.beginWriting(u"Запись пачки"_s, static_cast<int>(packets.size()));
    m_runFolder.emplace(QDir::cleanPath(QFileInfo(result.folder).absoluteFilePath()));
    const auto listed = qScopeGuard([this] { m_runFolder.reset(); });
    {
        const int count = static_cast<int>(packets.size());
        InventoryOrder order(source, count);
        std::vector<bool> saved(packets.size());
        const auto written = qScopeGuard([&] {
            view.endWriting();
            for (int i = 0; i < count; ++i) {
                if (saved[i])
                    result.written.append(packets[i].number);
            }
            if (!result.written.isEmpty())
                rememberNumber(run.yearText, QString::number(result.written.constLast()));
        });
        std::optional<PacketBuildsAhead> ahead;
        if (source.buildsConcurrently() && packets.size() > 1) {
            ahead.emplace(source, packets, [&](int index) {
                return CreatePacketDocument(names(result.folder, packets[index].number).fileName, run.environment);
            });
        }
        for (const int i : order.savingOrder()) {
            const PacketSource::Packet& packet = packets[i];
            view.beginPacket(u"Запись пачки №"_s + QString::number(packet.number), packet.documentCount);
            const PacketName name = names(result.folder, packet.number);
            if (const QList<qint64> unwritten = order.unwrittenListedBy(i); !unwritten.isEmpty()) {
                view.packetWritten();
                m_dialogs.warn(notWritten(QString::number(packet.number)) + u"\rВ ней описаны незаписанные пачки: "_s
                               + numbersText(unwritten) + u'.');
                view.processEvents();
                continue;
            }
            PacketDocument document;
            if (ahead) {
                PacketBuildsAhead::Built built = ahead->take(i);
                document = std::move(built.document);
                for (int written = 0; written < built.documentsWritten; ++written)
                    view.documentWritten();
            } else {
                document = CreatePacketDocument(name.fileName, run.environment);
                source.build(i, packet, document, [&view] { view.documentWritten(); });
            }
            view.packetWritten();
            // A packet not written leaves its reason on the screen; the run goes on.
            if (saveFile(document, name, QString::number(packet.number)))
                saved[i] = true;
            else
                order.notWritten(name.fileName, packet.number);
            view.processEvents();
        }
    }
    // The panels go before the end box, so no trace of them is left behind it.
    idle.dismiss();
    view.setBusy(false);
    if (result.written.isEmpty())
        m_dialogs.warn(u"Ни одна пачка не записана!"_s);
    else if (result.written.size() < packets.size())
        m_dialogs.warn(u"Внимание!!!\rЗаписано пачек: %1 из %2.\rНе записано: %3."_s.arg(result.written.size())
                           .arg(packets.size())
                           .arg(packets.size() - result.written.size()));
    else if (run.endMessage == PacketRun::EndMessage::WritingFinished)
        m_dialogs.warn(u"Запись пачек окончена!"_s);
    else
        m_dialogs.warn(u"Пачки записаны!"_s);
    return result;
}

} // namespace vorn
