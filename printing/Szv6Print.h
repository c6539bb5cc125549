#pragma once

#include "printing/PrintTemplates.h"
#include "printing/Szv6Records.h"

#include <QString>

namespace vorn {

class PacketReader;
class XmlNode;

// The contributions of the whole packet as its inventory states them.
struct Szv6Totals {
    double strah = 0;   // accrued, insurance part
    double str_upl = 0; // paid, insurance part
    double nakop = 0;   // accrued, accumulative part
    double nak_upl = 0; // paid, accumulative part
};

// The SZV-6-1, SZV-6-2 and SPV-1 documents of a packet with their service periods, read into
// the window's lists, and their print: the form of the packet's kind, the list of persons, the
// ADV-6-3 inventory (SZV-6-1 and SPV-1) and the label.
class Szv6Print {
public:
    Szv6Print(Szv6Lists& lists, PeriodLists& periods);
    Szv6Print(const Szv6Print&) = delete;
    Szv6Print& operator=(const Szv6Print&) = delete;

    // Empties and fills the documents and the period lists; the packet number. A missing or
    // misnamed document, or a preferential count that cannot be followed, ends the reading
    // (ReadingStopped).
    int read(const PacketReader& reader);
    // `szv62p`: [Memory] Szv62p of the program INI, the SZV-6-2 form signed on every page.
    // `listHandler` answers the list of persons.
    void print(TemplateSequence& templates, const PrintRun& run, bool szv62p, VariableHandler listHandler);

    // The `ВидФормы` of the last document that has one: it chooses the templates.
    const QString& formKind() const { return m_formKind; }
    const Szv6Totals& totals() const { return m_totals; }

private:
    void readTotals(const PacketReader& reader, const XmlNode& packet);
    void readDocument(const PacketReader& reader, const XmlNode& document, TSpv& record);
    void readPeriods(const PacketReader& reader, const XmlNode& document, int npp);
    void readExtras(const PacketReader& reader, const XmlNode& period, const TPeriodRow& main);
    static void readExtra(const PacketReader& reader, const XmlNode& from, TPeriodRow& row);

    TemplateStep inventoryStep(const PrintRun& run, const TSpv& first) const;
    TemplateStep labelStep(const PrintRun& run, const TSpv& first, int formPages) const;

    Szv6Lists& m_lists;
    PeriodLists& m_periods;
    QString m_formKind;
    Szv6Totals m_totals;
    int m_lastPeriodId = 0;
};

} // namespace vorn
