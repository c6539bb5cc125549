#include "forms/FormRecount.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Counts.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A form found through its person's range, taken later with the others of its batch.
struct FormOfPerson {
    Dataset::Bookmark form;
    qint64 person;
};

// Gathers into `batch` the forms of the persons from the cursor on, until it holds
// `formsInBatch` forms or the persons end, in record order; gives the persons gathered.
// `key` is the forms' range: the person's number, then what narrows it. The persons are looked
// up a sixteenth of a batch at a time in number order, the order of the forms' tag: each search
// then goes through what the one before it read, and a large table's tag is searched in the
// caches instead of all over memory.
int gatherBatch(DbfDataset& persons, DbfDataset& forms, QVariantList& key, std::size_t formsInBatch,
                std::vector<FormOfPerson>& batch)
{
    batch.clear();
    int gathered = 0;
    const std::size_t personsSorted = std::max<std::size_t>(1, formsInBatch / 16);
    std::vector<qint64> numbers;
    while (!persons.eof() && batch.size() < formsInBatch) {
        numbers.clear();
        for (; !persons.eof() && numbers.size() < personsSorted; persons.next())
            numbers.push_back(persons.asInteger(u"num"_s));
        gathered += int(numbers.size());
        std::sort(numbers.begin(), numbers.end());
        for (const qint64 person : numbers) {
            key[0] = person;
            forms.setRange(key, key);
            for (; !forms.eof(); forms.next())
                batch.push_back({forms.bookmark(), person});
        }
    }
    forms.cancelRange();
    std::sort(batch.begin(), batch.end(), [](const FormOfPerson& a, const FormOfPerson& b) { return a.form < b.form; });
    return gathered;
}

} // namespace

QString recountDoneMessage(int failed)
{
    QString message = u"Перерасчет страховых взносов завершен."_s;
    if (failed > 0)
        message += u"\rНе пересчитаны, так как не найдены категория,\rставки года или анкета застрахованного лица:\r%1."_s
                       .arg(counted(failed, kFormsNoun));
    return message;
}

void forEachPersonsForm(const QString& baseFolder, DbfDataset& forms, const QVariantList& within,
                        const std::function<void(qint64 person)>& take,
                        const std::function<void(int done, int total)>& progress, std::size_t formsInBatch)
{
    DbfDataset persons;
    persons.open(baseFolder, u"spisok.dbf"_s);
    persons.setIndexName(u"snils"_s);
    // The forms are written one after another: the header once, at the end.
    std::optional<DbfTable::WriteHold> writing;
    try {
        writing.emplace(forms.table());
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
    const int total = persons.recordCount();
    int done = 0;
    int told = 0;
    // Persons done as the forms of a batch are taken: in proportion, each count told once.
    const auto tell = [&](int upTo) {
        while (progress && told < upTo)
            progress(++told, total);
    };
    QVariantList key{0};
    key.append(within);
    std::vector<FormOfPerson> batch;
    for (persons.first(); !persons.eof();) {
        try {
            const int batchPersons = gatherBatch(persons, forms, key, formsInBatch, batch);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (forms.gotoBookmark(batch[i].form))
                    take(batch[i].person);
                tell(done + int(qint64(batchPersons) * qint64(i + 1) / qint64(batch.size())));
            }
            done += batchPersons;
        } catch (const DbfError& error) {
            throw datasetErrorOf(error);
        }
        tell(done);
    }
    try {
        writing->flush();
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
}

} // namespace vorn
