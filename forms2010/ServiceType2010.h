#pragma once

#include "forms/ServiceType.h"

namespace vorn {

// The type of service of form `form` over its period tables, both on their num_nzap tags:
// the main periods by record number, the preferential rows of each likewise. An empty code
// or a zero coefficient never clears one met before. The tables are left ranged to the form
// and to its last main period.
ServiceType Opred_tip_stag_2010(qint64 form, Dataset& mainPeriods, Dataset& extraPeriods);

} // namespace vorn
