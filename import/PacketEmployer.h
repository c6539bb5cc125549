#pragma once

#include <QString>

namespace vorn {

class IniFile;
class XmlNode;

// The employer a packet names, as its registration number in the fund and its INN.
struct PacketEmployer {
    QString regNumber;
    QString inn;

    // The employer of a calculation packet, read below its calculation element; none without it.
    static PacketEmployer ofCalculation(const XmlNode& root, QStringView element);

    // Whether the base's [Rekviz] names an employer that this is not. A value either side
    // leaves blank is not compared, so a fresh base takes any packet.
    bool differsFrom(const IniFile& databaseIni) const;
    // "(рег. номер …, ИНН …)", with the values the packet gives.
    QString described() const;
};

// An INN as the base keeps it: a packet pads an organisation's 10 digits with two zeros in
// front, which no person's INN starts with (there is no region 00).
QString storedInn(const QString& packetInn);

} // namespace vorn
