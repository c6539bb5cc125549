#include "export2010/PacketFile.h"

#include "export2010/PacketBuildsAhead.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {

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
        const auto written = qScopeGuard([&] {
            view.endWriting();
            if (!result.written.isEmpty())
                rememberNumber(run.yearText, QString::number(result.written.constLast()));
        });
        std::optional<PacketBuildsAhead> ahead;
        if (source.buildsConcurrently() && packets.size() > 1) {
            ahead.emplace(source, packets, [&](int index) {
                return CreatePacketDocument(names(result.folder, packets[index].number).fileName, run.environment);
            });
        }
        for (int i = 0; i < packets.size(); ++i) {
            const PacketSource::Packet& packet = packets[i];
            view.beginPacket(u"Запись пачки №"_s + QString::number(packet.number), packet.documentCount);
            const PacketName name = names(result.folder, packet.number);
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
                result.written.append(packet.number);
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
