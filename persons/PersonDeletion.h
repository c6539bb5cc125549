#pragma once

#include <QString>

namespace vorn {

class Dataset;

// Deletes the insured person under the cursor of `persons` (a list on spisok.dbf, in whatever
// order and filter its window keeps) with every document entered for the person in the base
// folder: the list row first, which leaves the cursor on the row that followed it (or on the
// new last row), then the questionnaire row in anket.dbf, the DSV-1, ADV-2 and ADV-3
// applications, the SZV-4, SZV-3, SZV-1, SZV-K, SZV-6 and SPV-1 forms with their periods,
// preferential periods, organisations and service totals. A change pending in the list row (a
// clicked mark) is posted first. Documents of other persons are never touched, nor are the
// tables that name a person only by name or insurance number.
//
// Every table is opened before anything is deleted, so that one that cannot be opened leaves
// the person listed with every document. Then each row goes before the rows it leads to
// (foundation/tables/WriteOrder.h): a deletion stopped midway leaves rows that no window
// reaches, never a listed person or a form missing part of itself. A failure goes out as a
// DatasetError that names the table and says whether the person is still listed.
void deletePersonWithDocuments(Dataset& persons, const QString& databasePath);

// Deletes the SZV-K record under the cursor of `records`, which leaves the cursor on the next
// row, then its rows as deleteServiceRecordRows does; its tables are opened first. Throws
// DatasetError.
void deleteServiceRecord(Dataset& records, const QString& databasePath);

// Deletes what hangs on the SZV-K record numbered `record`: its organisations, their main
// periods with the preferential periods of each, and its service totals, each row before the
// rows it leads to; rows of other records are left. The record's own row is the caller's.
// Throws DatasetError.
void deleteServiceRecordRows(const QString& databasePath, qint64 record);

} // namespace vorn
