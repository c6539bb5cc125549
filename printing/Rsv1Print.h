#pragma once

#include "printing/CalculationRecords.h"
#include "printing/PrintTemplates.h"

namespace vorn {

class CalculationReading;
class PacketReader;
class XmlNode;

// The RSV-1 calculation of a file, in either layout, read into the window's lists, and its form printed.
class Rsv1Print {
public:
    explicit Rsv1Print(CalculationLists& lists);
    Rsv1Print(const Rsv1Print&) = delete;
    Rsv1Print& operator=(const Rsv1Print&) = delete;

    // Empties and fills the calculation's lists; a bad value is warned and the reading goes on,
    // a missing calculation element ends it (ReadingStopped).
    void read(const PacketReader& reader, CalculationLayout layout);
    void print(TemplateSequence& templates);

private:
    void readTariffs(const CalculationReading& reading, const XmlNode& calculation);
    void readDisabledWorkers(const CalculationReading& reading, const XmlNode& list);

    CalculationLists& m_lists;
};

} // namespace vorn
