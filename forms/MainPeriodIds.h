#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QString>

namespace vorn {

// The ids (num_doc2) that new main service periods of a form kind ("szv4": szv4s.dbf, with its
// preferential rows in szv4l.dbf) take, through cursors of its own on the base folder.
class MainPeriodIds {
public:
    MainPeriodIds(const QString& folder, const QString& kind);

    // One past every id in use and every id issued here before. The ids that preferential rows
    // carry count too: rows written ahead of their main period, which a stop kept from being
    // written, never pass to a new one. Throws DatasetError.
    qint64 next();

private:
    DbfDataset m_mains;  // on num_doc2
    DbfDataset m_extras; // on num_nzap, which begins with num_doc2
    qint64 m_last = 0;
};

// The same rule on table cursors that a writer keeps over its own run (the imports, whose
// tables are held under their write locks): one past the highest id of `mainIds` (the main
// table on num_doc2) and of `extraIds` (the preferential rows on num_nzap, which begins with
// num_doc2). Both cursors move. Throws DbfError.
qint64 nextMainPeriodId(DbfTable& mainIds, DbfTable& extraIds);

} // namespace vorn
