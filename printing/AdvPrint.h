#pragma once

#include "printing/AdvRecords.h"
#include "printing/PrintTemplates.h"

namespace vorn {

class PacketReader;

// The four person documents one reader prints, each with its own field table.
enum class AdvKind { Adv1, Adv2, Adv3, Adv8 };

// The ADV-1 questionnaires, ADV-2 and ADV-3 applications and ADV-8 death records of a packet,
// read into the window's lists, and their print: the form, the list of persons, the inventory
// and the label.
class AdvPrint {
public:
    explicit AdvPrint(AdvLists& lists);
    AdvPrint(const AdvPrint&) = delete;
    AdvPrint& operator=(const AdvPrint&) = delete;

    // Empties and fills the kind's list; the packet number. A missing or misnamed document, or a
    // count or special date part that is no whole number, ends the reading (ReadingStopped).
    int read(const PacketReader& reader, AdvKind kind);
    // The records the last reading of the kind left.
    int documents(AdvKind kind) const;
    // `handler` answers the form and the list from the kind's record at the row of UserData.
    void print(TemplateSequence& templates, const PrintRun& run, AdvKind kind, VariableHandler handler);

private:
    AdvLists& m_lists;
};

} // namespace vorn
