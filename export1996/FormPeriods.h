#pragma once

#include "export1996/ServiceTree.h"
#include "export2010/FormRows.h"

#include <QVariantList>

namespace vorn {

class SqlConnection;

// Where the periods of an export's forms are: the main-period table with the column that
// names their owner (a form, or an SZV-K organisation row), a statement that selects the
// owners' keys, and the table of the preferential rows of the main periods.
struct PeriodTables {
    QString mainTable;         // szv4s, szvks, ...
    QString ownerColumn;       // num_doc, num_org
    QString owners;            // a statement selecting the owners' keys
    QString preferentialTable; // szv4l, szvkl, ...
    bool position = false;     // the rows' positions are read too
};

// The main periods and preferential rows of the forms of an export, each in row-number order:
// the main periods by owner, the preferential rows by main period.
struct FormPeriods {
    GroupedRows<MainPeriodRow> main;
    GroupedRows<PreferentialRow> preferential;

    // `params` are the values of the owners statement. Throws DatasetError.
    static FormPeriods read(SqlConnection& sql, const PeriodTables& tables, const QVariantList& params,
                            TextPool& pool);
};

} // namespace vorn
