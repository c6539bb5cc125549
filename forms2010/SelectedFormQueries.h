#pragma once

#include "forms/FormListQueries.h"
#include "forms2010/FormSelection.h"

namespace vorn {

// The selected forms, each with every field of the form, of its person (spisok.dbf) and of
// the questionnaire (anket.dbf), in the order chosen; with departments, only the persons of
// those (an empty list is no department condition).
SqlStatement formListQuery(const FormSelection& selection, ListOrder order,
                           const std::optional<QList<qint64>>& departments);
// Every main period, or every preferential row, of the selection's kind, in the order of the
// periods' ids and their record numbers.
SqlStatement mainPeriodsQuery(const FormSelection& selection);
SqlStatement preferentialRowsQuery(const FormSelection& selection);

} // namespace vorn
