/*
 * Builds the three statements for the printed list of forms; only formListQuery applies the
 * selection's condition, the other two use just its table name.
 */
#include "forms2010/SelectedFormQueries.h"

using namespace Qt::StringLiterals;

namespace vorn {

SqlStatement formListQuery(const FormSelection& selection, ListOrder order,
                           const std::optional<QList<qint64>>& departments)
{
    return ListedForms{selection.table, selection.condition(u"szv"_s), departments}.rows(order);
}

SqlStatement mainPeriodsQuery(const FormSelection& selection)
{
    // A table name cannot be an SQL parameter, so it is put into the text: "spv" gives "FROM spvs
    // szvs".
    return {u"SELECT szvs.* FROM %1s szvs ORDER BY num_doc2,n_zap"_s.arg(selection.table), {}};
}

SqlStatement preferentialRowsQuery(const FormSelection& selection)
{
    return {u"SELECT szvl.* FROM %1l szvl ORDER BY num_doc2,n_zap"_s.arg(selection.table), {}};
}

} // namespace vorn
