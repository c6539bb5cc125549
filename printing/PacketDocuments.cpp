/*
 * Finds a packet's documents by position, remembering the last one given so that the next position
 * is one sibling step instead of a search from the packet.
 */
#include "printing/PacketDocuments.h"

#include "printing/PacketEnvelope.h"

namespace vorn {

PacketDocuments::PacketDocuments(const XmlNode& root, QString type)
    : m_root(root)
    , m_type(std::move(type))
{
}

XmlNode PacketDocuments::packetNode() const
{
    return m_root ? lookup(m_root, u"ПачкаВходящихДокументов") : XmlNode();
}

XmlNode PacketDocuments::document(int q) const
{
    XmlNode node;
    if (m_last && q == m_lastPosition + 1) {
        node = m_last.nextElement();
    } else if (const XmlNode packet = packetNode(); packet && q >= 0) {
        node = packet.elementAt(q);
    }
    if (!node || node.name() != m_type)
        return {};
    // Reached only on success; a failed call leaves the remembered pair unchanged.
    m_last = node;
    m_lastPosition = q;
    return node;
}

} // namespace vorn
