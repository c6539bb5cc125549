#pragma once

#include <QString>
#include <QVariantList>
#include <cstddef>
#include <functional>

namespace vorn {

class DbfDataset;

// What the contribution recounts of the forms of every year share.

// The closing message of a recount that left `failed` forms as they were.
QString recountDoneMessage(int failed);

// The forms of a batch are taken in record order: in a base of many years a person's forms lie
// wherever they were entered, and a table larger than the caches is read and written far faster
// forward than all over. A batch this large holds a large employer's quarter (4 MB of
// references), so that the forms of a period, entered together, are read and written in runs.
inline constexpr std::size_t kFormsInBatch = 1 << 18;

// Walks the persons of the base folder's spisok.dbf in insurance-number order and, for each,
// the forms of that person in `forms` (whose tag begins with the person's number, then the
// values of `within`), handing each form under the cursor to `take`. The persons go in batches
// of about `formsInBatch` forms, the forms of a batch in record order; `progress` is told each
// count of persons done, in proportion to the forms of the batch taken. Other programs' writes
// to the forms wait until the run ends. Throws DatasetError.
void forEachPersonsForm(const QString& baseFolder, DbfDataset& forms, const QVariantList& within,
                        const std::function<void(qint64 person)>& take,
                        const std::function<void(int done, int total)>& progress,
                        std::size_t formsInBatch = kFormsInBatch);

} // namespace vorn
