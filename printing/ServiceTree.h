#pragma once

#include "printing/Szv6Records.h"

#include <functional>

namespace vorn {

class PacketReader;
class XmlNode;

// Where a reading of service periods reports: a value that does not convert is warned and the
// reading goes on; the text that ends it at a count it cannot go on with is handed to `stop`,
// which throws.
struct PeriodReport {
    std::function<void(const QString& text)> warn;
    std::function<void(const QString& text)> stop;
};
// The print readers' report: warnings in the plain box, a stop ending the reading.
PeriodReport printPeriodReport(const PacketReader& reader);

// The service periods of the documents of SZV-4, SZV-3, SZV-1 and SZV-K packets
// (`ВсеПериодыРаботы`), read into two period lists. Main periods are numbered from 1 on across
// every document read; an extra period belongs to the main period read last.
class ServiceTree {
public:
    enum class Coefficient { Skipped, Read }; // `Коэффициент` of the territorial conditions
    // The prints read what a packet holds. The imports write what they read, so a count that
    // promises more than is there, one missing where extra lines follow, and extra lines with
    // no main line of their document before them stop the reading.
    enum class Counts { AsPresent, Exact };
    enum class Occupation { Skipped, Read }; // `ПрофессияДолжность` of a line's conditions

    // Empties both lists.
    ServiceTree(PeriodReport report, PeriodLists& lists, Coefficient coefficient, Counts counts = Counts::AsPresent,
                Occupation occupation = Occupation::Skipped);

    // The tree below `from` (a document, or an SZV-K period of activity) of document `npp`.
    void read(const XmlNode& from, int npp);

    // Of the document read last: the text of its last `ОснованиеТУ` and the value of its last
    // `Коэффициент`, when it has any.
    const std::optional<QString>& lastTerritory() const { return m_lastTerritory; }
    const std::optional<double>& lastCoefficient() const { return m_lastCoefficient; }

private:
    enum class Line { Main, Extra };

    // The first `Количество` below the node; nothing when there is none.
    std::optional<int> countBelow(const XmlNode& node) const;
    void readMain(const XmlNode& line, int npp);
    void readExtras(const XmlNode& period, const XmlNode& extras, int npp);
    void readFeatures(const XmlNode& features, TPeriodRow& row, Line line);

    PeriodReport m_report;
    PeriodLists& m_lists;
    Coefficient m_coefficient;
    Counts m_counts;
    Occupation m_occupation;
    int m_lastPeriodId = 0;
    std::optional<QString> m_lastTerritory;
    std::optional<double> m_lastCoefficient;
};

// Computed service or long service: its ground, then months and days, replaced by hours and
// minutes when both are given. The warnings name the parameters by `what` ("Основания ИС ",
// "выслуги лет ") and the line by `line` ("основного стажа.", "дополнительного стажа.").
void readWorkedTime(const std::function<void(const QString&)>& warn, const XmlNode& from, QStringView groundName,
                    QString& ground, int& first, int& second, const QString& what, const QString& line);

} // namespace vorn
