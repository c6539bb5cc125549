#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace vorn {

class DbfDataset;

// What the contribution recounts of the forms of every year share.

// The closing message of a recount that left `failed` forms as they were.
QString recountDoneMessage(int failed);

// Walks the persons of the base folder's spisok.dbf in insurance-number order and, for each,
// the forms of that person in `forms` (whose tag begins with the person's number, then the
// values of `within`), handing each form under the cursor to `take`; `progress` is told the
// persons done after each one. Other programs' writes to the forms wait until the run ends.
// Throws DatasetError.
void forEachPersonsForm(const QString& baseFolder, DbfDataset& forms, const QVariantList& within,
                        const std::function<void(qint64 person)>& take,
                        const std::function<void(int done, int total)>& progress);

} // namespace vorn
