#pragma once

#include <QString>

namespace vorn {

class Dataset;

// Deletes the insured person under the cursor of `persons` (a list on spisok.dbf, in whatever
// order and filter its window keeps) with every document entered for the person in the base
// folder: the DSV-1, ADV-2 and ADV-3 applications, the SZV-4, SZV-3, SZV-1, SZV-K, SZV-6 and
// SPV-1 forms with their periods, preferential periods, organisations and service totals,
// then the questionnaire row in anket.dbf and, last, the list row, which leaves the cursor on
// the row that followed it (or on the new last row). A change pending in the list row (a
// clicked mark) is posted first. Documents of other persons are never touched, nor are the
// tables that name a person only by name or insurance number.
//
// Children go before their parents and the person's own rows go last, so that a table that
// cannot be opened or a row that cannot be deleted stops the deletion with nothing orphaned:
// the person stays listed with whatever was not yet deleted, and a DatasetError saying so
// (and naming the table) goes out.
void deletePersonWithDocuments(Dataset& persons, const QString& databasePath);

// Deletes what hangs on the SZV-K record numbered `record`: its organisations, their main
// periods with the preferential periods of each, and its service totals; rows of other
// records are left. The record's own row is the caller's. Throws DatasetError.
void deleteServiceRecordRows(const QString& databasePath, qint64 record);

} // namespace vorn
