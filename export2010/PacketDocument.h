#pragma once

#include "platform/xml/XmlDocument.h"

#include <QString>

namespace vorn {

// How the packet element is introduced.
enum class PacketEnvironment {
    InFile,       // a packet with an inventory: Окружение "В составе файла", Стадия "До обработки"
    SingleRequest // one calculation as the only child: Окружение "Единичный запрос"
};

// Where a packet file goes: the full path and the bare name, which is also its ИмяФайла.
struct PacketName {
    QString path;
    QString fileName;
};

// One packet file while it is built, from CreatePacketDocument until SavePacket.
struct PacketDocument {
    XmlDocument xml;
    XmlNode packet; // ПачкаВходящихДокументов: the inventory and the documents go in here
};

} // namespace vorn
