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
    // The employer the base's [Rekviz] names.
    static PacketEmployer ofBase(const IniFile& databaseIni);

    // Whether the base's [Rekviz] names an employer that this is not. A value either side
    // leaves blank is not compared, so a fresh base takes any packet.
    bool differsFrom(const IniFile& databaseIni) const;
    // "(рег. номер …, ИНН …)", with the values the packet gives.
    QString described() const;
    // The base's numbers over the packet's, one line each, so that the user sees what differs;
    // "не заданы" for a side without either. `source` names the packet's side.
    QString comparedWith(const IniFile& databaseIni, const QString& source = QStringLiteral("В пачке")) const;

private:
    // "рег. номер …, ИНН …", the numbers given.
    QString numbers() const;
};

// An INN as the base keeps it: a packet pads an organisation's 10 digits with two zeros in
// front, which no person's INN starts with (there is no region 00). All zeros, as an export
// writes for an entrepreneur without an INN, is none.
QString storedInn(const QString& packetInn);
// A registration number as the base keeps it: none when it is blank or all zeros, the mask's
// default.
QString storedRegNumber(const QString& packetRegNumber);

} // namespace vorn
