#pragma once

#include "printing/PrintTemplates.h"
#include "printing/SheetRecords.h"
#include "printing/Szv6Records.h"

namespace vorn {

class PacketReader;

// The single sheets of a packet: the ADV-6-2 inventory of the SZV-6 packets and the 1996–2009
// summary sheets ADV-10 and ADV-11, read into the window's lists, and their print with the label.
class SheetPrint {
public:
    SheetPrint(Szv6Lists& szv6, SheetLists& sheets);
    SheetPrint(const SheetPrint&) = delete;
    SheetPrint& operator=(const SheetPrint&) = delete;

    // Each empties and fills its lists and gives the packet number; a structure fault ends the
    // reading (ReadingStopped), and so does a count that is no whole number or counts more rows
    // than there are (badValue).
    int readAdv62(const PacketReader& reader);
    int readAdv10(const PacketReader& reader);
    int readAdv11(const PacketReader& reader);

    void printAdv62(TemplateSequence& templates, const PrintRun& run);
    void printAdv10(TemplateSequence& templates, const PrintRun& run);
    void printAdv11(TemplateSequence& templates, const PrintRun& run);

private:
    Szv6Lists& m_szv6;
    SheetLists& m_sheets;
};

} // namespace vorn
