#pragma once

#include "platform/xml/XmlDocument.h"

#include <QList>
#include <QString>

namespace vorn {

// The envelope of a packet file as the print window shows it: every field text, empty when
// not read.
struct TPacketHeader {
    QString DocType;  // upper case
    QString DocCount; // as written in the file
    QString FormatVersion;
    QString RegNumber;
    QString OrgName;
    QString Inn;
    QString Kpp;
    QString OrgShortName;
    QString FileDate;
    QString FileTime;
};

// What reading a packet file gave: the document when its envelope was read without a
// message, the header to show, and the message that ended the reading.
struct PacketEnvelope {
    XmlDocument document; // empty unless loaded
    TPacketHeader header;
    QString message;
    bool keepFileName = true; // false when the file is no packet of the fund at all
    bool inventory = false;   // the type and count came from an inventory, not a calculation

    bool loaded() const { return !document.isEmpty(); }
};

// Who reads the envelope. The import takes only the calculations of the long layout, and
// keeps the type it read when the count is missing; its messages differ in one word.
enum class EnvelopeReading { Print, Import };

// Reads a packet file of the fund's format: its root, format version, document type and
// count from the inventory (or the calculation it holds) and the employer. Elements are found
// by name without regard to case anywhere below the root, the first in document order.
PacketEnvelope readPacketEnvelope(const QString& path, EnvelopeReading reading = EnvelopeReading::Print);

// The element below `from` whose name equals `name` without regard to case, the first in
// document order (each child before its own subtree); never `from` itself.
XmlNode lookup(const XmlNode& from, QStringView name);
// The element the lookup finds and the sibling elements right after it whose name is exactly
// the same: a run of repeated elements, ended by any other element.
QList<XmlNode> lookupRun(const XmlNode& from, QStringView name);

} // namespace vorn
