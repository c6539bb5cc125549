#pragma once

#include "printing/CalculationRecords.h"
#include "printing/PrintTemplates.h"

namespace vorn {

class PacketReader;

// The RSV-2 calculation of a file, in either layout, read into the window's lists, and its form printed.
class Rsv2Print {
public:
    explicit Rsv2Print(CalculationLists& lists);
    Rsv2Print(const Rsv2Print&) = delete;
    Rsv2Print& operator=(const Rsv2Print&) = delete;

    // Empties and fills the calculation's lists; a bad value is warned and the reading goes on,
    // a missing calculation element ends it (ReadingStopped).
    void read(const PacketReader& reader, CalculationLayout layout);
    void print(TemplateSequence& templates);

private:
    CalculationLists& m_lists;
};

} // namespace vorn
