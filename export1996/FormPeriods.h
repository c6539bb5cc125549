#pragma once

#include "export1996/ServiceTree.h"
#include "export2010/FormRows.h"

#include <QVariantList>

namespace vorn {

class SqlConnection;

// The main periods and preferential rows of the forms of an export, each in row-number order:
// the main periods by form, the preferential rows by main period.
struct FormPeriods {
    GroupedRows<MainPeriodRow> main;
    GroupedRows<PreferentialRow> preferential;

    // The periods of the forms whose numbers `formNumbers` (a statement with `params`)
    // selects, from the period tables `<stem>s` and `<stem>l` (szv4s.dbf, szv4l.dbf, ...).
    // Throws DatasetError.
    static FormPeriods read(SqlConnection& sql, const QString& stem, const QString& formNumbers,
                            const QVariantList& params, TextPool& pool);
};

} // namespace vorn
