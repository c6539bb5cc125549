#pragma once

#include "platform/xml/XmlStreamWriter.h"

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

// One packet file while it is built, from CreatePacketDocument until SavePacket, written
// front to back straight into its bytes.
struct PacketDocument {
    XmlStreamWriter xml;
    XmlStreamElement packet; // ПачкаВходящихДокументов: the inventory and the documents go in here
};

} // namespace vorn
