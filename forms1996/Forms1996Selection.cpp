#include "forms1996/Forms1996Selection.h"

#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

bool Forms1996Selection::matches(const Dataset& form) const
{
    if (form.asString(u"period"_s) != year)
        return false;
    if (kind != Forms1996Kind::Szv4 && form.asInteger(u"kvartal"_s) != quarter)
        return false;
    if (category != all && form.asString(u"kateg"_s) != category)
        return false;
    if (infoKind != all && form.asString(u"tip_sved"_s) != infoKind)
        return false;
    if (kind != Forms1996Kind::Szv4 || correction == all)
        return true;
    const QString corrected = form.asString(u"vid_kor"_s);
    return correction == uncorrected ? corrected.isEmpty() : corrected == correction;
}

} // namespace vorn
