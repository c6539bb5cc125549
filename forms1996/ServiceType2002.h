#pragma once

#include "forms/ServiceType.h"

namespace vorn {

class Dataset;

// How the forms of one kind vary the type of service of the 1996–2009 forms.
struct ServiceTypeVariant
{
    // SZV-4: the employer's subdivision paid contributions, which alone makes the form of
    // the first layout. The caller tells from the sums it trusts (stored or as the boxes
    // round them).
    bool subdivisionPaid = false;
    // The SZV-1 save: the territorial code of a main period is a special condition of its
    // own, and one of a preferential row grants preferential service.
    bool territorialIsSpecial = false;
};

// The type of service of form `form` of SZV-4, SZV-3 or SZV-1 over its period tables, both
// on their num_nzap tags: the main periods by record number, the preferential rows of each
// likewise. Tip_szv is 1 as soon as anything beyond one plain main period is present;
// Tip_stag 1 when a main period has special conditions or a preferential row grants them;
// the codes are the last non-empty ones met in scan order and the coefficient the last
// non-zero one of a main period with special conditions or of a preferential row. The
// tables are left ranged to the form and to its last main period.
ServiceType Opred_tip_stag_2002(qint64 form, Dataset& mainPeriods, Dataset& extraPeriods,
                                const ServiceTypeVariant& variant = {});

} // namespace vorn
