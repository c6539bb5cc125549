/*
 * Turns one service period row into a branch of packet XML, appending elements in the order the
 * code tests the row's conditions. Codes are copied as text, while work done is written as hours
 * and minutes or as months and days. For long service that choice comes from a table of units,
 * which the caller reads once with readLongServiceUnits and passes in for its rows.
 */
#include "export2010/ServiceFeatures.h"

#include "platform/sql/SqlConnection.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value here goes under an element just made that has none of its name yet.

QString number(qint64 value)
{
    return QString::number(value);
}

// Nothing is carried over into years: 14 months and 3 days are written as 0, 14 and 3.
void writeCalendarWork(XmlStreamElement parent, qint64 months, qint64 days)
{
    XmlStreamElement work = parent.append(u"ВыработкаКалендарная"_s);
    work.append(u"ВсеГоды"_s, u"0"_s);
    work.append(u"ВсеМесяцы"_s, number(months));
    work.append(u"ВсеДни"_s, number(days));
}

void writeHourWork(XmlStreamElement parent, qint64 hours, qint64 minutes)
{
    XmlStreamElement work = parent.append(u"ВыработкаВчасах"_s);
    work.append(u"Часы"_s, number(hours));
    work.append(u"Минуты"_s, number(minutes));
}

// Blanks alone count as not filled, but the trimming serves the test only; callers write the code
// as it was read.
bool filled(const QString& code)
{
    return !code.trimmed().isEmpty();
}

} // namespace

QString packetAmount(double value)
{
    return formatFixed(value, 2);
}

LongServiceUnits readLongServiceUnits(const QString& baseFolder)
{
    SqlConnection sql(baseFolder);
    LongServiceUnits units;
    for (const QVariantList& row : sql.select(u"SELECT kod_pfr, ei FROM v_let"_s).rows) {
        // QHash::insert would replace an earlier value, so the test keeps the first: of the rows
        // (A, x) and (A, y), A stays x.
        if (!units.contains(row.value(0).toString()))
            units.insert(row.value(0).toString(), row.value(1).toString());
    }
    return units;
}

XmlStreamElement appendServiceFeatures(XmlStreamElement parent, const PeriodConditions& row,
                                       const LongServiceUnits& units, FeatureOptions options)
{
    // Made before any condition is tested, so a row with none of them still gets this element,
    // empty.
    XmlStreamElement features = parent.append(u"ОсобенностиУчета"_s);
    if (filled(row.terUs)) {
        XmlStreamElement territorial = features.append(u"ТерриториальныеУсловия"_s);
        territorial.append(u"ОснованиеТУ"_s, row.terUs);
        if (options.coefficient)
            territorial.append(u"Коэффициент"_s, packetAmount(row.koef));
    }
    // Either code is enough to write both elements; the other one then goes out with whatever
    // blank value it has.
    if (filled(row.usTr) || filled(row.kps)) {
        XmlStreamElement special = features.append(u"ОсобыеУсловияТруда"_s);
        special.append(u"ОснованиеОУТ"_s, row.usTr);
        special.append(u"ПозицияСписка"_s, row.kps);
    }
    // One positive part is enough, and the other is then written as it is: 0 and 5 give 0 months
    // and 5 days.
    const bool worked = row.par1 > 0 || row.par2 > 0;
    if (filled(row.itsOsn) || worked) {
        XmlStreamElement counted = features.append(u"ИсчисляемыйСтаж"_s);
        if (filled(row.itsOsn))
            counted.append(u"ОснованиеИС"_s, row.itsOsn);
        if (worked && row.itsOsn.trimmed() == u"ВОДОЛАЗ"_s)
            writeHourWork(counted, row.par1, row.par2);
        else if (worked)
            writeCalendarWork(counted, row.par1, row.par2);
    }
    if (!row.itsDs.isEmpty())
        features.append(u"ДекретДети"_s, row.itsDs);
    if (filled(row.vLet)) {
        XmlStreamElement longService = features.append(u"ВыслугаЛет"_s);
        longService.append(u"ОснованиеВЛ"_s, row.vLet);
        if (row.vpar1 > 0 || row.vpar2 > 0) {
            // Codes counted in hours, jumps and the like; months and days when the book does
            // not say.
            const auto unit = units.constFind(row.vLet);
            // The end test must come first, as a code missing from the table has no unit to read.
            // With 12 and 30, a missing code or the unit "м-д" gives 12 months and 30 days, and
            // another unit gives 12 hours and 30 minutes.
            if (unit != units.cend() && *unit != u"м-д"_s)
                writeHourWork(longService, row.vpar1, row.vpar2);
            else
                writeCalendarWork(longService, row.vpar1, row.vpar2);
        }
        // Independent of the work above: a share of 0.5 is written as 0.50 even when both work
        // parts are zero.
        if (row.vpar3 > 0)
            longService.append(u"ДоляСтавки"_s, packetAmount(row.vpar3));
    }
    if (options.position && !row.dolgn.isEmpty())
        features.append(u"ПрофессияДолжность"_s, row.dolgn);
    return features;
}

} // namespace vorn
