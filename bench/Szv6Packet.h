/*
 * Builds one packet in memory and returns its bytes; the same arguments give the same data as long
 * as the person callback does. makePacket starts the packet, then fills one document at a time,
 * handing its node to the helpers for sums and periods. The helpers return nothing: they append to
 * the tree through the node they receive, so the order of the calls is the order of the elements.
 * Figures are derived from the document index d, so documents vary without random input.
 */
#pragma once

// The SZV-6 packets the import benchmarks load: SZV-6-1 documents of the first quarter of a
// year, each with two work periods, one preferential row under the first.
#include "bench/ImportBenchSupport.h"

#include <functional>

namespace vorn::bench::szv6packet {

inline constexpr int kPeriods = 2;
inline const QString kType = QStringLiteral("СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ");
inline const QString kKind = QStringLiteral("СЗВ-6-1");

// The quarter split in two periods.
inline QDate periodStart(int year, int period)
{
    // Any period other than 0 counts as the second. Splitting in mid-February keeps the two ranges
    // adjoining and clear of the leap day.
    return period == 0 ? QDate(year, 1, 1) : QDate(year, 2, 16);
}

inline QDate periodEnd(int year, int period)
{
    return period == 0 ? QDate(year, 2, 15) : QDate(year, 3, 31);
}

inline QString amount(double value)
{
    // QString::number ignores the user's locale, so the separator is a point: 302.1 gives
    // "302.10".
    return QString::number(value, 'f', 2);
}

inline void appendSums(XmlNode document, const QString& part, double accrued)
{
    XmlNode sums = document.append(part);
    sums.append(QStringLiteral("Начислено"), amount(accrued));
    // Paid is 10 below accrued, so accrued must be at least 10 to avoid a negative sum; the
    // smallest passed here is 300.
    sums.append(QStringLiteral("Уплачено"), amount(accrued - 10));
}

inline void appendPeriods(XmlNode document, int year, int d)
{
    for (int period = 0; period < kPeriods; ++period) {
        XmlNode node = document.append(QStringLiteral("СтажевыйПериод"));
        node.append(QStringLiteral("НомерСтроки"), QString::number(period + 1));
        node.append(QStringLiteral("ДатаНачалаПериода"), periodStart(year, period).toString(QStringLiteral("dd.MM.yyyy")));
        node.append(QStringLiteral("ДатаКонцаПериода"), periodEnd(year, period).toString(QStringLiteral("dd.MM.yyyy")));
        if (period != 0)
            continue;
        // This count must match the number of preferential rows appended below it, here one.
        node.append(QStringLiteral("КоличествоЛьготныхСоставляющих"), QStringLiteral("1"));
        XmlNode row = node.append(QStringLiteral("ЛьготныйСтаж"));
        row.append(QStringLiteral("НомерСтроки"), QStringLiteral("1"));
        XmlNode features = row.append(QStringLiteral("ОсобенностиУчета"));
        XmlNode territory = features.append(QStringLiteral("ТерриториальныеУсловия"));
        territory.append(QStringLiteral("ОснованиеТУ"), QStringLiteral("РКС"));
        territory.append(QStringLiteral("Коэффициент"), QStringLiteral("1.5"));
        // The pair repeats every 28 documents: d = 29 gives 2 and 1, as d = 1 does.
        appendSpecialFeatures(features, d % 2 + 1, d % 28);
    }
}

// The packet of `documents` documents as the program's writer lays it out: the inventory, then
// the documents, document d (from 0) of personOf(d).
inline QByteArray makePacket(int year, int documents, const std::function<DocumentPerson(int)>& personOf)
{
    XmlDocument packet;
    XmlNode all = startPacket(
        packet, QStringLiteral("PFR-700-Y-%1-ORG-087-001-000123-DCK-00001-DPT-000000-DCK-00000.XML").arg(year), kType,
        documents);
    for (int d = 0; d < documents; ++d) {
        XmlNode document = all.append(kType);
        // Numbering starts at 2, as the inventory comes before the documents.
        document.append(QStringLiteral("НомерВпачке"), QString::number(d + 2));
        document.append(QStringLiteral("ВидФормы"), kKind);
        document.append(QStringLiteral("ТипСведений"), QStringLiteral("ИСХОДНАЯ"));
        document.append(QStringLiteral("КодКатегории"), QStringLiteral("НР"));
        XmlNode reported = document.append(QStringLiteral("ОтчетныйПериод"));
        reported.append(QStringLiteral("Квартал"), QStringLiteral("1"));
        reported.append(QStringLiteral("Год"), QString::number(year));
        appendPerson(document, personOf(d));
        // The base runs from 1000 to 1499 and then repeats. For d = 7 it is 1007, so the second
        // sum is 302.10 accrued and 292.10 paid.
        const double strah = 1000 + d % 500;
        appendSums(document, QStringLiteral("СуммаВзносовНаСтраховую"), strah);
        appendSums(document, QStringLiteral("СуммаВзносовНаНакопительную"), strah * 0.3);
        document.append(QStringLiteral("ДатаЗаполнения"), QStringLiteral("15.04.%1").arg(year));
        appendPeriods(document, year, d);
    }
    return packet.toBytes(XmlStyle::Packet);
}

} // namespace vorn::bench::szv6packet
