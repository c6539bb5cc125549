#include "forms/FormRecount.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {

QString recountDoneMessage(int failed)
{
    QString message = u"Перерасчет страховых взносов завершен."_s;
    if (failed > 0)
        message += u"\rНе пересчитаны, так как не найдены категория,\rставки года или анкета застрахованного лица:\r%1 форм."_s
                       .arg(failed);
    return message;
}

void forEachPersonsForm(const QString& baseFolder, DbfDataset& forms, const QVariantList& within,
                        const std::function<void(qint64 person)>& take,
                        const std::function<void(int done, int total)>& progress)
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
    QVariantList key{0};
    key.append(within);
    for (persons.first(); !persons.eof(); persons.next()) {
        const qint64 person = persons.asInteger(u"num"_s);
        key[0] = person;
        try {
            forms.setRange(key, key);
            for (; !forms.eof(); forms.next())
                take(person);
        } catch (const DbfError& error) {
            throw datasetErrorOf(error);
        }
        if (progress)
            progress(++done, total);
    }
    try {
        writing->flush();
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
}

} // namespace vorn
