#include "export2010/PacketBoxes.h"

#include "platform/ui/FileDialogs.h"
#include "foundation/boxes/Boxes.h"

namespace vorn {

void PacketBoxes::warn(const QString& message)
{
    vorn::warn(message);
}

bool PacketBoxes::confirm(const QString& message)
{
    return vorn::confirm(message);
}

PacketChoice PacketBoxes::choosePackets(const QString& message)
{
    switch (askPackets(message)) {
    case box::all: return PacketChoice::All;
    case box::marked: return PacketChoice::Marked;
    case box::current: return PacketChoice::Current;
    default: return PacketChoice::None;
    }
}

QString PacketBoxes::chooseFolder(const QString& title, const QString& start)
{
    return fileDialogs().chooseFolder(m_window, title, start);
}

} // namespace vorn
