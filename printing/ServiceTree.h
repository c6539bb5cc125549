#pragma once

#include "printing/Szv6Records.h"

namespace vorn {

class PacketReader;
class XmlNode;

// The service periods of the documents of SZV-4, SZV-3 and SZV-1 packets (`ВсеПериодыРаботы`),
// read into the print window's two period lists. Main periods are numbered across the whole
// packet; an extra period belongs to the main period read last, whatever document or period
// element that was in. A value that does not convert is warned and left 0; a count that is
// no whole number ends the reading.
class ServiceTree {
public:
    enum class Coefficient { Skipped, Read }; // `Коэффициент` of the territorial conditions

    // Empties both lists.
    ServiceTree(const PacketReader& reader, PeriodLists& lists, Coefficient coefficient);

    void read(const XmlNode& document, int npp);

private:
    enum class Line { Main, Extra };

    void readMain(const XmlNode& line, int npp);
    void readExtras(const XmlNode& period, const XmlNode& extras, int npp);
    void readFeatures(const XmlNode& features, TPeriodRow& row, Line line);

    const PacketReader& m_reader;
    PeriodLists& m_lists;
    Coefficient m_coefficient;
    int m_lastPeriodId = 0;
};

// Computed service or long service: its ground, then months and days, replaced by hours and
// minutes when both are given. The warnings name the parameters by `what` ("Основания ИС ",
// "выслуги лет ") and the line by `line` ("основного стажа.", "дополнительного стажа.").
void readWorkedTime(const PacketReader& reader, const XmlNode& from, QStringView groundName, QString& ground,
                    int& first, int& second, const QString& what, const QString& line);

} // namespace vorn
