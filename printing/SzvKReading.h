#pragma once

#include "printing/ServiceTree.h"
#include "printing/SzvKRecords.h"

#include <QList>

namespace vorn {

class XmlNode;

// The reading of SZV-K documents ("КОНВЕРТАЦИЯ"), one at a time, shared by the print and the
// import: the document's fields into its record, its periods of activity and its service lines
// appended to the lists. Periods of activity and main lines are numbered from 1 across every
// document read, so that the lists tie together whether they hold one document or the packet.
// Counts are taken as the imports take them (ServiceTree::Counts::Exact): the print shows what
// the import would store.
class SzvKReading {
public:
    // What an empty `ДатаРождения` is: a date that does not convert, warned (the print, which
    // shows the packet as it is), or a date not given (the import).
    enum class EmptyBirthDate { Warned, NotGiven };

    // Empties the three lists.
    SzvKReading(PeriodReport report, QList<TSzvKOrg>& organisations, PeriodLists& lines,
                EmptyBirthDate emptyBirthDate = EmptyBirthDate::Warned);

    // The document into `record`, whose npp is already set.
    void read(const XmlNode& document, TSzvK& record);

private:
    void readBirthDate(const XmlNode& document, TSzvK& record);
    void readSpecialBirthDate(const XmlNode& special, TSzvK& record);
    void readActivities(const XmlNode& service, int npp);

    PeriodReport m_report;
    QList<TSzvKOrg>& m_organisations;
    PeriodLists& m_lines;
    ServiceTree m_tree;
    int m_lastOrganisationId = 0;
    EmptyBirthDate m_emptyBirthDate;
};

} // namespace vorn
