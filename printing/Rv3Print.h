#pragma once

#include "printing/CalculationRecords.h"
#include "printing/PrintTemplates.h"

namespace vorn {

class PacketReader;

// The RV-3 calculation of a file, in either layout, read into the window's lists, and its form printed.
class Rv3Print {
public:
    explicit Rv3Print(CalculationLists& lists);
    Rv3Print(const Rv3Print&) = delete;
    Rv3Print& operator=(const Rv3Print&) = delete;

    // Empties and fills the calculation's lists; a bad value is warned and the reading goes on,
    // a missing calculation element ends it (ReadingStopped).
    void read(const PacketReader& reader, CalculationLayout layout);
    void print(TemplateSequence& templates);

private:
    CalculationLists& m_lists;
};

} // namespace vorn
