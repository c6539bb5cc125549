/*
 * Writes the service periods of one form as an XML tree. Main periods go out in the order given,
 * and the preferential rows of each are looked up by its `numDoc2`. The options decide how much a
 * main row may tell, while preferential rows are passed on whole.
 */
#include "export1996/ServiceTree.h"

#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

void appendMainFeatures(XmlStreamElement main, const PeriodConditions& period, const LongServiceUnits& units,
                        const ServiceTreeOptions& options)
{
    // With All the row's conditions pass through whole. Otherwise only three fields are copied
    // into a blank PeriodConditions, so the rest keep their defaults.
    if (options.mainFeatures == MainRowFeatures::All) {
        appendServiceFeatures(main, period, units, options.features);
        return;
    }
    PeriodConditions told;
    told.terUs = period.terUs;
    told.koef = period.koef;
    told.itsDs = period.itsDs;
    // `koef` alone is not enough: a coefficient of 1.5 with blank `terUs` and empty `itsDs` writes
    // nothing.
    if (!told.terUs.trimmed().isEmpty() || !told.itsDs.isEmpty())
        appendServiceFeatures(main, told, units, options.features);
}

} // namespace

void writeServiceTree(XmlStreamElement document, std::span<const MainPeriodRow> periods,
                      const GroupedRows<PreferentialRow>& preferentialRows, const LongServiceUnits& units,
                      const ServiceTreeOptions& options)
{
    if (periods.empty())
        return;
    XmlStreamElement tree = document.append(u"ВсеПериодыРаботы"_s);
    tree.append(u"Количество"_s, QString::number(periods.size()));
    for (const MainPeriodRow& period : periods) {
        XmlStreamElement work = tree.append(u"ПериодРаботы"_s);
        XmlStreamElement main = work.append(u"ОсновнаяСтрока"_s);
        // The number is the stored `nZap`, not the position in the loop.
        main.append(u"НомерСтроки"_s, QString::number(period.nZap));
        main.append(u"ДатаНачалаПериода"_s, dateToStr(period.dBeg));
        main.append(u"ДатаКонцаПериода"_s, dateToStr(period.dEnd));
        appendMainFeatures(main, period, units, options);
        const std::span<const PreferentialRow> rows = preferentialRows.of(period.numDoc2);
        if (rows.empty())
            continue;
        XmlStreamElement extra = work.append(u"ДополнительныеСтроки"_s);
        extra.append(u"Количество"_s, QString::number(rows.size()));
        for (const PreferentialRow& row : rows)
            appendServiceFeatures(extra, row, units, options.features);
    }
}

} // namespace vorn
