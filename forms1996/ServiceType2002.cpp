/*
 * Derives the type of service of a form by scanning its main periods and, within each, its
 * preferential rows. One ServiceType is passed through the whole scan: flags are only ever raised
 * here and codes overwritten by later non-empty ones, so the order of the rows decides which code
 * remains.
 */
#include "forms1996/ServiceType2002.h"

#include "platform/data/Dataset.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A share of the rate below a half rounds to nothing and does not count.
bool hasSpecialConditions(const Dataset& period, bool territorialIsSpecial)
{
    if (territorialIsSpecial && !period.asString(u"ter_us"_s).isEmpty())
        return true;
    for (const QString& code : {u"us_tr"_s, u"kps"_s, u"its_osn"_s, u"v_let"_s})
        if (!period.asString(code).isEmpty())
            return true;
    for (const QString& number : {u"par1"_s, u"par2"_s, u"vpar1"_s, u"vpar2"_s})
        if (period.asFloat(number) != 0)
            return true;
    // Rounding half to even also turns exactly 0.5 into 0, while 0.6 becomes 1 and counts.
    return roundHalfEven(period.asFloat(u"vpar3"_s)) != 0;
}

void takeMain(const Dataset& period, bool territorialIsSpecial, ServiceType& type)
{
    if (hasSpecialConditions(period, territorialIsSpecial)) {
        type.Tip_szv = 1;
        type.Tip_stag = 1;
        // A zero coefficient leaves the one taken from an earlier period in place.
        if (const double koef = period.asFloat(u"koef"_s); koef != 0)
            type.Koef = koef;
    }
    if (const QString code = period.asString(u"its_ds"_s); !code.isEmpty()) {
        type.Tip_szv = 1;
        type.Its_ds = code;
    }
    // The territorial code raises Tip_szv in either variant, but Tip_stag only through
    // hasSpecialConditions, when the variant treats it as special.
    if (const QString code = period.asString(u"ter_us"_s); !code.isEmpty()) {
        type.Tip_szv = 1;
        type.Ter_us = code;
    }
    // Tip_szv needs no setting here: a non-empty v_let has already raised it as a special
    // condition.
    if (const QString code = period.asString(u"v_let"_s); !code.isEmpty())
        type.V_let = code;
}

} // namespace

ServiceType Opred_tip_stag_2002(qint64 form, Dataset& mainPeriods, Dataset& extraPeriods,
                                const ServiceTypeVariant& variant)
{
    ServiceType type;
    if (variant.subdivisionPaid)
        type.Tip_szv = 1;
    int count = 0;
    mainPeriods.setRange({form}, {form});
    for (mainPeriods.first(); !mainPeriods.eof(); mainPeriods.next()) {
        ++count;
        takeMain(mainPeriods, variant.territorialIsSpecial, type);
        const qint64 main = mainPeriods.asInteger(u"num_doc2"_s);
        extraPeriods.setRange({main}, {main});
        for (extraPeriods.first(); !extraPeriods.eof(); extraPeriods.next()) {
            type.Tip_szv = 1;
            // Here a calculated-service code of a preferential row grants preferential service too.
            takePreferentialRow(extraPeriods, type,
                                {.calculatedService = true, .territorial = variant.territorialIsSpecial});
        }
    }
    // Two plain main periods, with no codes and no extra rows, are enough for Tip_szv 1; a single
    // one leaves it as the scan set it.
    if (count > 1)
        type.Tip_szv = 1;
    return type;
}

} // namespace vorn
