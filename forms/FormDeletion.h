#pragma once

#include "platform/data/DbfDataset.h"

#include <QString>
#include <functional>

namespace vorn {

// The period tables of a form kind ("szv6": szv6s.dbf and szv6l.dbf), each opened in the
// current base, or in the base folder given, on its tag num_nzap for the scope of a deletion.
class FormPeriodTables {
public:
    FormPeriodTables(DbfDataset& mainPeriods, DbfDataset& extraPeriods, const QString& kind);
    FormPeriodTables(DbfDataset& mainPeriods, DbfDataset& extraPeriods, const QString& folder, const QString& kind);
    ~FormPeriodTables();
    FormPeriodTables(const FormPeriodTables&) = delete;
    FormPeriodTables& operator=(const FormPeriodTables&) = delete;

    DbfDataset& mainPeriods() { return m_main; }
    DbfDataset& extraPeriods() { return m_extra; }

private:
    DbfDataset& m_main;
    DbfDataset& m_extra;
};

// Deletes the form under the cursor of `forms`, which leaves the cursor on the next row, then
// its main periods, each before its preferential periods: the rows leading to others go first
// (foundation/tables/WriteOrder.h). The period tables are those of the same kind, ranged here
// on their num_nzap tags; rows of other forms inside a range are passed over. A change pending
// in the form row is posted first. The counter of numbers is left alone: a number is never
// issued again.
void Udalit_formu(Dataset& forms, FormPeriodTables& periods);

// Deletes every form of the kind ("szv6") in the base folder that `selected` accepts as
// Udalit_formu does, walking the header table in record order, and returns how many.
// `progress` is told the rows examined of the rows there were. Throws DatasetError; the forms
// deleted before stay deleted.
int deleteForms(const QString& folder, const QString& kind, const Dataset::RowFilter& selected,
                const std::function<void(int done, int total)>& progress = {});

} // namespace vorn
