/*
 * Compares the tables of a base folder with one another, collects the rows and counters that
 * disagree, and repairs them. The person list yields the listed numbers, these decide which forms
 * are stray, and the stray forms in turn help decide which periods are. mend() passes the findings
 * of check() to the writing helpers, and mendedReport() turns the same findings into text for the
 * user. Stray rows travel between these steps as physical record numbers, so a table must keep its
 * record numbering from the check to the deletion.
 */
#include "foundation/tables/BaseConsistency.h"

#include "platform/dbf/DbfTable.h"

#include <QHash>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using RowVisit = std::function<void(const DbfTable& row)>;

// The rows of a table in physical order, those marked deleted left out.
void forEachRow(const QString& folder, const QString& table, const RowVisit& visit)
{
    DbfTable rows;
    rows.open(folder, table);
    for (rows.first(); !rows.eof(); rows.next())
        visit(rows);
}

// Deletes in one pass the rows that `stray` accepts. The cursor is stepped by hand only past a
// kept row; stepping after a removal as well would leave the row behind the deleted one
// unexamined.
void removeRows(const QString& folder, const QString& table, const std::function<bool(const DbfTable& row)>& stray)
{
    DbfTable rows;
    rows.open(folder, table);
    rows.first();
    while (!rows.eof()) {
        if (stray(rows))
            rows.remove(); // moves on to the next row
        else
            rows.next();
    }
}

// A value that does not convert to a number comes back as 0, so a blank key is compared like the
// number 0.
qint64 integer(const DbfTable& row, const QString& field)
{
    return row.value(field).toLongLong();
}

// --- persons ---

struct PersonsFound
{
    QList<ListedPerson> withoutQuestionnaire;
    QList<qint64> questionnairesAlone;
    // Distinct numbers of the list; findFormsWithoutPerson() judges the forms by them too.
    QSet<qint64> listed;
    QList<SharedNumber> shared;
};

ListedPerson listedPerson(const DbfTable& row)
{
    return {integer(row, u"num"_s), row.value(u"family").toString(), row.value(u"name").toString(),
            row.value(u"father").toString()};
}

// Reads the questionnaires first, then the list, and compares the two sets of numbers. With list
// rows 5, 7, 5 and questionnaires 7 and 9, person 5 lacks a questionnaire, questionnaire 9 stands
// alone, and 5 is shared by two rows.
PersonsFound findPersons(const QString& folder)
{
    QSet<qint64> questionnaires;
    forEachRow(folder, u"anket.dbf"_s, [&](const DbfTable& row) { questionnaires.insert(integer(row, u"num"_s)); });
    PersonsFound found;
    QHash<qint64, QList<ListedPerson>> byNumber;
    QList<qint64> order;
    forEachRow(folder, u"spisok.dbf"_s, [&](const DbfTable& row) {
        const ListedPerson person = listedPerson(row);
        // Reported at the first row of a number only; a second entry would make
        // addQuestionnaires() append two questionnaires with one number.
        if (!questionnaires.contains(person.num) && !found.listed.contains(person.num))
            found.withoutQuestionnaire.append(person);
        // Must run before the insert below, which makes the number count as seen.
        if (!found.listed.contains(person.num))
            order.append(person.num);
        found.listed.insert(person.num);
        byNumber[person.num].append(person);
    });
    for (const qint64 num : std::as_const(questionnaires))
        if (!found.listed.contains(num))
            found.questionnairesAlone.append(num);
    // A QSet has no defined order, so sorting is what makes the result ascending.
    std::sort(found.questionnairesAlone.begin(), found.questionnairesAlone.end());
    // Goes through `order` rather than the hash, whose order is arbitrary, to report shared
    // numbers as the list first shows them.
    for (const qint64 num : std::as_const(order))
        if (const QList<ListedPerson>& persons = byNumber[num]; persons.size() > 1)
            found.shared.append({num, persons});
    return found;
}

// Appends one row per person with just the number and the place-of-birth kind set; the rest is
// left for the user to fill in. The caller must pass distinct numbers, as findPersons() does.
void addQuestionnaires(const QString& folder, const QList<ListedPerson>& persons)
{
    if (persons.isEmpty())
        return;
    DbfTable questionnaires;
    questionnaires.open(folder, u"anket.dbf"_s);
    for (const ListedPerson& person : persons) {
        questionnaires.append();
        questionnaires.setValue(u"num", person.num);
        questionnaires.setValue(u"tip_rogd", u"СТАНДАРТНОЕ"_s);
        questionnaires.post();
    }
}

void removeQuestionnaires(const QString& folder, const QList<qint64>& numbers)
{
    if (numbers.isEmpty())
        return;
    // A set, since the lookup is made for each row of the table.
    const QSet<qint64> alone(numbers.begin(), numbers.end());
    removeRows(folder, u"anket.dbf"_s, [&](const DbfTable& row) { return alone.contains(integer(row, u"num"_s)); });
}

// --- counters ---

// The tables whose key a counter of num.dbf numbers, as the editors and loaders draw them.
struct Numbered
{
    // The field of num.dbf that holds the last number counted.
    QString counter;
    // More than one table may share a counter; the highest key among them all is what counts.
    QStringList tables;
    QString key;
};

// The counter `num` covers both the list and the questionnaires. The others follow a pattern: the
// kind "szv1" gives the counter "num_szv1", the table "szv1.dbf" and the key "num_doc". A kind
// that breaks this pattern needs an entry of its own.
const QList<Numbered>& numberedTables()
{
    static const QList<Numbered> tables = [] {
        QList<Numbered> list{{u"num"_s, {u"spisok.dbf"_s, u"anket.dbf"_s}, u"num"_s}};
        for (const QString& kind : {u"szv1"_s, u"szv3"_s, u"szv4"_s, u"szvk"_s, u"szv6"_s, u"spv"_s, u"rsv1"_s,
                                    u"rsv2"_s, u"rv3"_s, u"adv2"_s, u"adv3"_s, u"adv8"_s, u"dsv1"_s, u"dsv3"_s})
            list.append({u"num_"_s + kind, {kind + u".dbf"_s}, u"num_doc"_s});
        return list;
    }();
    return tables;
}

// Compares each counter with the highest key in its tables. A counter at 12 with keys up to 15 is
// reported as 12 and 15; one at 15 or above is in order, since a counter may run ahead of its
// table. Empty tables leave the highest at 0.
QList<CounterBehind> findCountersBehind(const QString& folder)
{
    DbfTable counters;
    counters.open(folder, u"num.dbf"_s);
    QList<CounterBehind> behind;
    for (const Numbered& numbered : numberedTables()) {
        // No row yet: every counter stands at 0.
        const qint64 stored = counters.isEmpty() ? 0 : integer(counters, numbered.counter);
        qint64 highest = 0;
        for (const QString& table : numbered.tables)
            forEachRow(folder, table,
                       [&](const DbfTable& row) { highest = std::max(highest, integer(row, numbered.key)); });
        if (stored < highest)
            behind.append({numbered.counter, stored, highest});
    }
    return behind;
}

void raiseCounters(const QString& folder, const QList<CounterBehind>& behind)
{
    if (behind.isEmpty())
        return;
    DbfTable counters;
    counters.open(folder, u"num.dbf"_s);
    // Reading the current value, comparing and writing all happen inside the one locked update. If
    // the check found 15 as the highest but the counter has since reached 17, it stays at 17.
    counters.lockedUpdate([&] {
        // An empty num.dbf gets its first row here; otherwise the row under the cursor is edited.
        if (counters.isEmpty())
            counters.append();
        else
            counters.edit();
        // A number drawn since the check is kept.
        for (const CounterBehind& counter : behind)
            counters.setValue(counter.counter, std::max(integer(counters, counter.counter), counter.highest));
        counters.post();
    });
}

// --- forms, periods, calculation rows ---

// The forms and applications of a person, each kept by the list row its `num` names.
const QStringList& personForms()
{
    static const QStringList tables{u"szv1.dbf"_s, u"szv3.dbf"_s, u"szv4.dbf"_s, u"szv6.dbf"_s, u"spv.dbf"_s,
                                    u"szvk.dbf"_s, u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s};
    return tables;
}

// Collects record numbers rather than document numbers, so that exactly the rows seen here are
// deleted later. `listed` must come from a complete reading of the list: with an empty set all
// rows of these tables count as stray.
QList<StrayRows> findFormsWithoutPerson(const QString& folder, const QSet<qint64>& listed)
{
    QList<StrayRows> found;
    for (const QString& table : personForms()) {
        QSet<qint64> stray;
        forEachRow(folder, table, [&](const DbfTable& row) {
            if (!listed.contains(integer(row, u"num"_s)))
                stray.insert(row.recNo());
        });
        if (!stray.isEmpty())
            found.append({table, stray});
    }
    return found;
}

// A table's rows are kept by the rows of their owner whose `ownerKey` their `key` names.
struct PartLink
{
    // In the link {szv4s.dbf, num_doc, szv4.dbf, num_doc}, a row of szv4s.dbf stays while some row
    // of szv4.dbf has the same num_doc.
    QString rows;
    QString key;
    QString owners;
    QString ownerKey;
};

// Owners before the rows they keep, so that rows losing their owner are found in one pass.
const QList<PartLink>& periodLinks()
{
    static const QList<PartLink> links = [] {
        QList<PartLink> list;
        // Two levels for each kind: "szv4s.dbf" hangs on "szv4.dbf" by num_doc, and "szv4l.dbf"
        // hangs on "szv4s.dbf" by num_doc2. The second link must follow the first.
        for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s, u"szv6"_s, u"spv"_s}) {
            list.append({kind + u"s.dbf"_s, u"num_doc"_s, kind + u".dbf"_s, u"num_doc"_s});
            list.append({kind + u"l.dbf"_s, u"num_doc2"_s, kind + u"s.dbf"_s, u"num_doc2"_s});
        }
        list.append({u"szvk_org.dbf"_s, u"num_doc"_s, u"szvk.dbf"_s, u"num_doc"_s});
        list.append({u"szvk_st.dbf"_s, u"num_doc"_s, u"szvk.dbf"_s, u"num_doc"_s});
        // Here the chain is one level longer: szvk, szvk_org, szvks, szvkl, with the key changing
        // from num_doc to num_org to num_doc2.
        list.append({u"szvks.dbf"_s, u"num_org"_s, u"szvk_org.dbf"_s, u"num_org"_s});
        list.append({u"szvkl.dbf"_s, u"num_doc2"_s, u"szvks.dbf"_s, u"num_doc2"_s});
        return list;
    }();
    return links;
}

const QList<PartLink>& calculationLinks()
{
    static const QList<PartLink> links = [] {
        QList<PartLink> list;
        // The first pair spells out its type so that the braced ones after it can take the same
        // type.
        for (const auto& [rows, calculation] : {std::pair{u"rsv1ras.dbf"_s, u"rsv1.dbf"_s}, {u"rsv1zl.dbf"_s, u"rsv1.dbf"_s},
                                                {u"rsv2p.dbf"_s, u"rsv2.dbf"_s}, {u"rsv2zl.dbf"_s, u"rsv2.dbf"_s},
                                                {u"dsv3zl.dbf"_s, u"dsv3.dbf"_s}})
            list.append({rows, u"num_doc"_s, calculation, u"num_doc"_s});
        return list;
    }();
    return links;
}

// `strayOwners` holds the rows found stray so far, table by table: an owner that is stray
// itself keeps nothing.
QList<StrayRows> findStrayRows(const QString& folder, const QList<PartLink>& links,
                               const QList<StrayRows>& strayOwners = {})
{
    // Record numbers of stray rows by table, growing as the links are followed. If the form with
    // num_doc 8 is stray, its szv4s rows become stray, and then the szv4l rows that hang on those.
    QHash<QString, QSet<qint64>> strayByTable;
    for (const StrayRows& rows : strayOwners)
        strayByTable.insert(rows.table, rows.records);
    QList<StrayRows> found;
    for (const PartLink& link : links) {
        // Empty for a table without stray rows, so all its rows then keep their parts.
        const QSet<qint64> stray = strayByTable.value(link.owners);
        // Keys are gathered from the owners that stay, so a key held by both a stray and a
        // remaining owner still keeps its parts.
        QSet<qint64> kept;
        forEachRow(folder, link.owners, [&](const DbfTable& row) {
            if (!stray.contains(row.recNo()))
                kept.insert(integer(row, link.ownerKey));
        });
        QSet<qint64> rows;
        forEachRow(folder, link.rows, [&](const DbfTable& row) {
            if (!kept.contains(integer(row, link.key)))
                rows.insert(row.recNo());
        });
        if (rows.isEmpty())
            continue;
        // Lets later links treat these rows as gone. The insert replaces any set already stored
        // for the table, so a table may stand as `rows` in one link only.
        strayByTable.insert(link.rows, rows);
        found.append({link.rows, rows});
    }
    return found;
}

// Matches by record number, which is why these findings must be used on the same tables before
// their records are renumbered.
void removeStrayRows(const QString& folder, const QList<StrayRows>& found)
{
    for (const StrayRows& rows : found)
        removeRows(folder, rows.table, [&](const DbfTable& row) { return rows.records.contains(row.recNo()); });
}

// --- report ---

// Items joined with commas, `perLine` to a line, the first `shown` of them only.
QString listed(const QStringList& items, qsizetype perLine, qsizetype shown)
{
    // With 23 items, 10 to a line and 20 shown, the text has two full lines and a closing line
    // that counts the other 3.
    const qsizetype count = std::min(shown, items.size());
    QStringList lines;
    // The last line takes what is left of `count`, so a limit that is no multiple of `perLine`
    // still holds.
    for (qsizetype i = 0; i < count; i += perLine)
        lines.append(items.mid(i, std::min(perLine, count - i)).join(u", "_s));
    QString text = u"   "_s + lines.join(u"\r   "_s);
    if (items.size() > count)
        text += u"\r   и еще %1"_s.arg(items.size() - count);
    return text;
}

// Empty name parts are skipped to avoid double spaces; the number always follows, so a row without
// any name can still be found.
QString fullName(const ListedPerson& person)
{
    QStringList parts;
    for (const QString& part : {person.family, person.name, person.father})
        if (!part.isEmpty())
            parts.append(part);
    parts.append(u"(№ %1)"_s.arg(person.num));
    return parts.join(u' ');
}

} // namespace

// Shared numbers count as findings too, so this can be false although mend() has nothing to
// change.
bool BaseFindings::isEmpty() const
{
    return personsWithoutQuestionnaire.isEmpty() && questionnairesWithoutPerson.isEmpty() && countersBehind.isEmpty()
           && formsWithoutPerson.isEmpty() && periodsWithoutForm.isEmpty() && rowsWithoutCalculation.isEmpty()
           && sharedNumbers.isEmpty();
}

BaseConsistency::BaseConsistency(QString basePath) : m_basePath(std::move(basePath))
{
}

// The order matters: the person list comes first because its numbers judge the forms, and the
// stray forms are handed on so that their periods are found in the same check. Calculation rows
// depend on neither and start with no stray owners.
BaseFindings BaseConsistency::check() const
{
    PersonsFound persons = findPersons(m_basePath);
    BaseFindings found;
    found.personsWithoutQuestionnaire = std::move(persons.withoutQuestionnaire);
    found.questionnairesWithoutPerson = std::move(persons.questionnairesAlone);
    found.countersBehind = findCountersBehind(m_basePath);
    found.formsWithoutPerson = findFormsWithoutPerson(m_basePath, persons.listed);
    found.periodsWithoutForm = findStrayRows(m_basePath, periodLinks(), found.formsWithoutPerson);
    found.rowsWithoutCalculation = findStrayRows(m_basePath, calculationLinks());
    found.sharedNumbers = std::move(persons.shared);
    return found;
}

// Returns the findings from before the repair, which is what the report needs; it does not check
// again. An exception part way leaves the earlier steps written, and a later call starts from a
// new check.
BaseFindings BaseConsistency::mend() const
{
    const BaseFindings found = check();
    // Numbers first: a stop further on must not leave a number to be issued again.
    raiseCounters(m_basePath, found.countersBehind);
    addQuestionnaires(m_basePath, found.personsWithoutQuestionnaire);
    removeQuestionnaires(m_basePath, found.questionnairesWithoutPerson);
    // Parts before their owners: a stop between leaves owners that a next check still finds.
    removeStrayRows(m_basePath, found.periodsWithoutForm);
    removeStrayRows(m_basePath, found.formsWithoutPerson);
    removeStrayRows(m_basePath, found.rowsWithoutCalculation);
    return found;
}

namespace {

// Gives entries such as "szv4.dbf - 3", four to a line, with no table left out.
QString tableCounts(const QString& heading, const QList<StrayRows>& found)
{
    QStringList tables;
    for (const StrayRows& rows : found)
        tables.append(u"%1 - %2"_s.arg(rows.table).arg(rows.records.size()));
    return heading + u'\r' + listed(tables, 4, tables.size());
}

} // namespace

QString mendedReport(const BaseFindings& findings)
{
    constexpr int kShown = 10;
    QStringList parts;
    if (!findings.personsWithoutQuestionnaire.isEmpty()) {
        QStringList names;
        for (const ListedPerson& person : findings.personsWithoutQuestionnaire)
            names.append(fullName(person));
        parts.append(u"Созданы анкеты сотрудников, у которых их не было (дозаполните их):\r"_s
                     + listed(names, 1, kShown));
    }
    if (!findings.questionnairesWithoutPerson.isEmpty()) {
        QStringList numbers;
        for (const qint64 num : findings.questionnairesWithoutPerson)
            numbers.append(u"№ %1"_s.arg(num));
        // Numbers are short, so ten go on a line and up to twenty are shown, against ten lines for
        // names.
        parts.append(u"Удалены анкеты без сотрудника в списке:\r"_s + listed(numbers, kShown, 2 * kShown));
    }
    for (const CounterBehind& counter : findings.countersBehind)
        parts.append(u"Счетчик %1 в num.dbf поднят с %2 до %3"_s.arg(counter.counter).arg(counter.stored).arg(counter.highest));
    if (!findings.formsWithoutPerson.isEmpty())
        parts.append(tableCounts(u"Удалены сведения без сотрудника в списке:"_s, findings.formsWithoutPerson));
    if (!findings.periodsWithoutForm.isEmpty())
        parts.append(tableCounts(u"Удалены периоды стажа без своих сведений:"_s, findings.periodsWithoutForm));
    if (!findings.rowsWithoutCalculation.isEmpty())
        parts.append(tableCounts(u"Удалены строки расчетов без своего расчета:"_s, findings.rowsWithoutCalculation));
    // Added before the shared numbers are handled, so the heading covers real changes only. When
    // shared numbers are the sole finding, the text is still not empty but has no heading.
    if (!parts.isEmpty())
        parts.prepend(u"Исправлено в базе:"_s);
    if (!findings.sharedNumbers.isEmpty()) {
        QStringList shared;
        for (const SharedNumber& number : findings.sharedNumbers) {
            QStringList names;
            for (const ListedPerson& person : number.persons)
                names.append(fullName(person));
            shared.append(names.join(u", "_s));
        }
        parts.append(u"Один номер у нескольких сотрудников (не изменено, исправьте в списке):\r"_s
                     + listed(shared, 1, kShown));
    }
    return parts.join(u'\r');
}

} // namespace vorn
