#pragma once

#include "platform/xml/XmlNode.h"

#include <QString>

namespace vorn {

// The documents of a packet by their position, as the print readers and the loaders take
// them: document q (from 1) is the element at position q of `ПачкаВходящихДокументов`, the
// inventory being at 0, and must be named exactly as the packet's type. Taken in order, each
// document is the next sibling of the one before, so a packet is walked once.
class PacketDocuments {
public:
    PacketDocuments(const XmlNode& root, QString type);

    // `ПачкаВходящихДокументов` below the root; null when there is none.
    XmlNode packetNode() const;
    // Null when the packet has no document q or it is named otherwise.
    XmlNode document(int q) const;

private:
    XmlNode m_root;
    QString m_type;
    mutable XmlNode m_last;
    mutable int m_lastPosition = -1;
};

} // namespace vorn
