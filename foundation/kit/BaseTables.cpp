/*
 * Opens tables and issues numbers in the current base, whose folder is read from the program
 * context at each call, so a change of base takes effect at the next one.
 */
#include "foundation/kit/BaseTables.h"

#include "foundation/context/ProgramContext.h"
#include "foundation/tables/Counter.h"

namespace vorn {

void openBaseTable(DbfDataset& dataset, const QString& table, const QString& tag)
{
    dataset.open(programContext().databasePath(), table);
    if (!tag.isEmpty()) {
        dataset.setIndexName(tag);
        // Setting the tag changes the row order, so the first row has to be sought again.
        dataset.first();
    }
}

qint64 nextNumber(const QString& kind)
{
    return Counter(programContext().databasePath()).next(kind);
}

} // namespace vorn
