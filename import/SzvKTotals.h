#pragma once

#include "forms1996/ServiceTotals.h"

#include <QString>

namespace vorn {

class DbfTable;

// Why the service totals of an SZV-K document cannot be stored whole: the total service in
// s_y, s_m, s_d of its header (`header`, szvk.dbf) or a total by code in those of szvk_st.dbf
// (`byCode`); empty when every value fits its field. A load asks before it writes the totals,
// so that a document is stored with them or not at all.
QString szvKTotalsMisfit(const ServiceTotals& totals, const DbfTable& header, const DbfTable& byCode);

} // namespace vorn
