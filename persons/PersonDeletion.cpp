#include "persons/PersonDeletion.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QSet>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using RowTest = std::function<bool(const DbfTable&)>;
using RowAction = std::function<void(const DbfTable&)>;

qint64 integer(const DbfTable& table, QStringView field)
{
    return table.value(field).toLongLong();
}

RowTest linkedBy(QStringView field, qint64 value)
{
    return [field = field.toString(), value](const DbfTable& row) { return integer(row, field) == value; };
}

void openOn(DbfTable& table, const QString& folder, const QString& name, const QString& tag = {})
{
    table.open(folder, name);
    if (!tag.isEmpty())
        table.setIndexName(tag);
}

// Deletes the rows of the range of `key` on the table's tag that `owned` accepts, running
// `first` on each before it goes; the other rows of the range are passed over.
void deleteInRange(DbfTable& table, qint64 key, const RowTest& owned, const RowAction& first = {})
{
    table.setRangeValues({key}, {key});
    while (!table.eof()) {
        if (!owned(table)) {
            table.next();
            continue;
        }
        if (first)
            first(table);
        table.remove();
    }
    table.cancelRange();
}

void deleteApplications(const QString& folder, const QString& name, qint64 person)
{
    DbfTable applications;
    openOn(applications, folder, name, u"num"_s);
    deleteInRange(applications, person, linkedBy(u"num", person));
}

// A form kind with main periods (suffix s) and preferential periods (suffix l).
void deleteForms(const QString& folder, const QString& kind, qint64 person)
{
    DbfTable forms;
    openOn(forms, folder, kind + u".dbf"_s, u"num_period"_s);
    QSet<qint64> numbers;
    forms.setRangeValues({person}, {person});
    for (; !forms.eof(); forms.next()) {
        if (integer(forms, u"num") == person)
            numbers.insert(integer(forms, u"num_doc"));
    }
    forms.cancelRange();
    if (numbers.isEmpty())
        return;

    DbfTable periods;
    openOn(periods, folder, kind + u"s.dbf"_s, u"num_nzap"_s);
    for (const qint64 form : std::as_const(numbers))
        deleteInRange(periods, form, linkedBy(u"num_doc", form));

    // Preferential periods are keyed by their main period, not by the form: one walk of the
    // whole table finds those of every form, also those whose main period is gone.
    DbfTable extra;
    openOn(extra, folder, kind + u"l.dbf"_s);
    while (!extra.eof()) {
        if (numbers.contains(integer(extra, u"num_doc")))
            extra.remove();
        else
            extra.next();
    }

    deleteInRange(forms, person, linkedBy(u"num", person));
}

// SZV-K: records, their organisations, the organisations' periods with their preferential
// periods, and the service totals of the records.
class ServiceRecordTables {
public:
    explicit ServiceRecordTables(const QString& folder)
    {
        openOn(organisations, folder, u"szvk_org.dbf"_s, u"num_nzap"_s);
        openOn(periods, folder, u"szvks.dbf"_s, u"num_nzap"_s);
        openOn(extra, folder, u"szvkl.dbf"_s, u"num_nzap"_s);
        openOn(totals, folder, u"szvk_st.dbf"_s, u"num_tip"_s);
    }

    void deleteRowsOf(qint64 doc)
    {
        const auto deletePeriod = [&](const DbfTable& period) {
            const qint64 id = integer(period, u"num_doc2");
            deleteInRange(extra, id, linkedBy(u"num_doc2", id));
        };
        // Periods are ranged by their organisation and belong to the record by num_doc; those
        // of another record under the same organisation number stay with their own rows.
        deleteInRange(organisations, doc, linkedBy(u"num_doc", doc), [&](const DbfTable& organisation) {
            deleteInRange(periods, integer(organisation, u"num_org"), linkedBy(u"num_doc", doc), deletePeriod);
        });
        deleteInRange(totals, doc, linkedBy(u"num_doc", doc));
    }

private:
    DbfTable organisations, periods, extra, totals;
};

void deleteServiceRecords(const QString& folder, qint64 person)
{
    DbfTable records;
    openOn(records, folder, u"szvk.dbf"_s, u"num"_s);
    ServiceRecordTables rows(folder);
    deleteInRange(records, person, linkedBy(u"num", person),
                  [&](const DbfTable& record) { rows.deleteRowsOf(integer(record, u"num_doc")); });
}

void deleteDocuments(const QString& folder, qint64 person)
{
    for (const QString& applications : {u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s})
        deleteApplications(folder, applications, person);
    for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s})
        deleteForms(folder, kind, person);
    deleteServiceRecords(folder, person);
    for (const QString& kind : {u"szv6"_s, u"spv"_s})
        deleteForms(folder, kind, person);
}

DatasetError stopped(const DatasetError& error)
{
    return DatasetError(u"Удаление анкетных данных сотрудника прервано:\r"_s + error.message()
                            + u"\rСотрудник остается в списке с неудаленными документами."_s,
                        error.kind());
}

} // namespace

void deleteServiceRecordRows(const QString& databasePath, qint64 record)
{
    try {
        ServiceRecordTables(databasePath).deleteRowsOf(record);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
}

void deletePersonWithDocuments(Dataset& persons, const QString& databasePath)
{
    if (persons.eof() && persons.bof())
        return;
    if (persons.state() != Dataset::State::Browse)
        persons.post();
    const qint64 person = persons.asInteger(u"num"_s);
    try {
        deleteDocuments(databasePath, person);
        DbfTable questionnaires;
        openOn(questionnaires, databasePath, u"anket.dbf"_s, u"num"_s);
        deleteInRange(questionnaires, person, linkedBy(u"num", person));
        persons.remove();
    } catch (const DbfError& error) {
        throw stopped(datasetErrorOf(error));
    } catch (const DatasetError& error) {
        throw stopped(error);
    }
}

} // namespace vorn
