#pragma once

#include "printing/PrintTemplates.h"
#include "printing/SzvKRecords.h"

namespace vorn {

class PacketReader;
class UserDataset;

// The SZV-K documents of a packet ("КОНВЕРТАЦИЯ") with their periods of activity, service lines
// and service totals, and their print: the form, the packet's list of persons, its inventory
// and its label.
class SzvKPrint {
public:
    // `userData` is the window's counted dataset the list walks.
    SzvKPrint(SzvKLists& lists, PeriodLists& periods, const UserDataset& userData);
    SzvKPrint(const SzvKPrint&) = delete;
    SzvKPrint& operator=(const SzvKPrint&) = delete;

    // Empties and fills the documents, their organisations, lines and totals; the packet
    // number. A missing or misnamed document, or a count the reading cannot go on with, ends
    // the reading (ReadingStopped).
    int read(const PacketReader& reader);
    void print(TemplateSequence& templates, const PrintRun& run);

    std::optional<QVariant> frxReport1GetValueSpisSzvK(const QString& VarName) const;

private:
    // The document's total service into its record and its totals by code into the three lists.
    void addTotals(TSzvK& record);

    SzvKLists& m_lists;
    PeriodLists& m_periods;
    const UserDataset& m_userData;
};

} // namespace vorn
