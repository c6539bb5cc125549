/*
 * Derives a form's type of service by two nested range scans, over its main periods and over the
 * preferential rows of each.
 */
#include "forms2010/ServiceType2010.h"

#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

ServiceType Opred_tip_stag_2010(qint64 form, Dataset& mainPeriods, Dataset& extraPeriods)
{
    ServiceType type;
    mainPeriods.setRange({form}, {form});
    for (mainPeriods.first(); !mainPeriods.eof(); mainPeriods.next()) {
        const qint64 main = mainPeriods.asInteger(u"num_doc2"_s);
        extraPeriods.setRange({main}, {main});
        for (extraPeriods.first(); !extraPeriods.eof(); extraPeriods.next()) {
            // One preferential row is enough to set this; a form without such rows returns the
            // type as constructed.
            type.Tip_szv = 1;
            takePreferentialRow(extraPeriods, type);
        }
    }
    return type;
}

} // namespace vorn
