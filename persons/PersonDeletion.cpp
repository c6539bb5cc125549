#include "persons/PersonDeletion.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QSet>
#include <functional>
#include <list>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using RowTest = std::function<bool(const DbfTable&)>;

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

// Deletes the rows of the range of `key` on the table's tag that `owned` accepts, each before
// what hangs on it: `then` gets the row's `link` once the row is gone. The other rows of the
// range are passed over.
void deleteInRange(DbfTable& table, qint64 key, const RowTest& owned, QStringView link = {},
                   const std::function<void(qint64 linked)>& then = {})
{
    table.setRangeValues({key}, {key});
    while (!table.eof()) {
        if (!owned(table)) {
            table.next();
            continue;
        }
        const qint64 linked = then ? integer(table, link) : 0;
        table.remove();
        if (then)
            then(linked);
    }
    table.cancelRange();
}

// A form kind with main periods (suffix s) and preferential periods (suffix l).
class FormTables {
public:
    FormTables(const QString& folder, const QString& kind)
    {
        openOn(m_forms, folder, kind + u".dbf"_s, u"num_period"_s);
        openOn(m_periods, folder, kind + u"s.dbf"_s, u"num_nzap"_s);
        openOn(m_extra, folder, kind + u"l.dbf"_s);
    }

    void deleteFormsOf(qint64 person)
    {
        QSet<qint64> numbers;
        deleteInRange(m_forms, person, linkedBy(u"num", person), u"num_doc", [&](qint64 form) { numbers.insert(form); });
        if (numbers.isEmpty())
            return;
        for (const qint64 form : std::as_const(numbers))
            deleteInRange(m_periods, form, linkedBy(u"num_doc", form));
        // Preferential periods are keyed by their main period, not by the form: one walk of the
        // whole table finds those of every form, also those whose main period is gone.
        while (!m_extra.eof()) {
            if (numbers.contains(integer(m_extra, u"num_doc")))
                m_extra.remove();
            else
                m_extra.next();
        }
    }

private:
    DbfTable m_forms, m_periods, m_extra;
};

// What hangs on SZV-K records: their organisations, the organisations' periods with their
// preferential periods, and the service totals of the records.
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
        // Periods are ranged by their organisation and belong to the record by num_doc; those
        // of another record under the same organisation number stay with their own rows.
        deleteInRange(organisations, doc, linkedBy(u"num_doc", doc), u"num_org", [&](qint64 organisation) {
            deleteInRange(periods, organisation, linkedBy(u"num_doc", doc), u"num_doc2", [&](qint64 period) {
                deleteInRange(extra, period, linkedBy(u"num_doc2", period));
            });
        });
        deleteInRange(totals, doc, linkedBy(u"num_doc", doc));
    }

private:
    DbfTable organisations, periods, extra, totals;
};

// Every table that holds a person's rows, opened before anything is deleted: a table that
// cannot be opened stops the deletion with the person untouched.
class PersonTables {
public:
    explicit PersonTables(const QString& folder) : m_serviceRecordRows(folder)
    {
        openOn(m_questionnaires, folder, u"anket.dbf"_s, u"num"_s);
        for (const QString& name : {u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s})
            openOn(m_applications.emplace_back(), folder, name, u"num"_s);
        for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s, u"szv6"_s, u"spv"_s})
            m_forms.emplace_back(folder, kind);
        openOn(m_serviceRecords, folder, u"szvk.dbf"_s, u"num"_s);
    }

    // The rows of the person whose list row is gone.
    void deleteRowsOf(qint64 person)
    {
        deleteInRange(m_questionnaires, person, linkedBy(u"num", person));
        for (DbfTable& applications : m_applications)
            deleteInRange(applications, person, linkedBy(u"num", person));
        for (FormTables& forms : m_forms)
            forms.deleteFormsOf(person);
        deleteInRange(m_serviceRecords, person, linkedBy(u"num", person), u"num_doc",
                      [&](qint64 record) { m_serviceRecordRows.deleteRowsOf(record); });
    }

private:
    DbfTable m_questionnaires;
    std::list<DbfTable> m_applications;
    std::list<FormTables> m_forms;
    DbfTable m_serviceRecords;
    ServiceRecordTables m_serviceRecordRows;
};

DatasetError stopped(const DatasetError& error, bool listed)
{
    return DatasetError(u"Удаление анкетных данных сотрудника прервано:\r"_s + error.message()
                            + (listed ? u"\rСотрудник остается в списке с неудаленными документами."_s
                                      : u"\rСотрудник удален из списка, но не все его документы удалены."_s),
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

void deleteServiceRecord(Dataset& records, const QString& databasePath)
{
    try {
        ServiceRecordTables rows(databasePath);
        const qint64 record = records.asInteger(u"num_doc"_s);
        records.remove();
        rows.deleteRowsOf(record);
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
    bool listed = true;
    try {
        PersonTables tables(databasePath);
        persons.remove();
        listed = false;
        tables.deleteRowsOf(person);
    } catch (const DbfError& error) {
        throw stopped(datasetErrorOf(error), listed);
    } catch (const DatasetError& error) {
        throw stopped(error, listed);
    }
}

} // namespace vorn
