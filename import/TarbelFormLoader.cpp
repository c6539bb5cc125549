/*
 * Drives a load of forms from the older program: run() opens the sources, settles the employer,
 * indexes the employees, opens the base's tables and then walks the records of source 0. Each
 * record is joined to an employee by number, then to a person of the base, and goes to take() of
 * the concrete loader when all checks pass. The other classes serve that step: TarbelFieldWriter
 * converts and stores values, and TarbelLineNumbers gives lines usable numbers. Log lines carry
 * the names in m_names, so these must be set before anything about a record is logged.
 */
#include "import/TarbelFormLoader.h"

#include "foundation/tables/Counter.h"
#include "import/ImportLog.h"
#include "import/LoggedSpells.h"
#include "import/PersonClaim.h"
#include "import/TarbelEmployer.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"

#include <QScopeGuard>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {

TarbelEmployees::TarbelEmployees(ClarionDataSet& workers)
{
    // Copies what the load needs, so the workers file need not be positioned again for each form.
    // Deleted records are not filtered out, and of several with one tab_numb the last wins.
    for (workers.first(); !workers.eof(); workers.next()) {
        m_employees.insert(workers.value(u"tab_numb"_s).toLongLong(),
                           {tarbelText(workers, u"fio1"_s).trimmed(), tarbelText(workers, u"fio2"_s).trimmed(),
                            tarbelText(workers, u"fio3"_s).trimmed(), tarbelSnils(workers), tarbelDismissed(workers)});
    }
}

std::optional<TarbelEmployees::Employee> TarbelEmployees::find(qint64 number) const
{
    const auto found = m_employees.constFind(number);
    if (found == m_employees.constEnd())
        return std::nullopt;
    return *found;
}

TarbelFieldWriter::TarbelFieldWriter(std::function<void(const QString&)> log)
    : m_log(std::move(log))
{
}

namespace {

// The value as the field's kind takes it: a number from a number or a text that reads as one,
// a date from a date or a text dd.MM.yyyy; null when it cannot be.
QVariant asFieldKind(const DbfField& field, const QVariant& value)
{
    const bool isText = value.typeId() == QMetaType::QString;
    if (field.isNumeric()) {
        if (!isText)
            return value.typeId() == QMetaType::QDate ? QVariant() : value;
        bool ok = false;
        // Reads with a decimal point whatever the system's locale: "12.5" is a number, "12,5" is
        // not and gives null.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (field.type == 'D') {
        // An absent date is returned as an empty QDate and an unreadable one as a QVariant without
        // a type; store() tells the two apart by that type.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant(QDate());
        const QDate date = isText ? QDate::fromString(value.toString().trimmed(), u"dd.MM.yyyy"_s) : QDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    return value.toString();
}

} // namespace

bool TarbelFieldWriter::store(DbfTable& table, QStringView field, const QVariant& value)
{
    const int index = table.fieldIndex(field);
    if (index < 0) {
        table.setValue(field, value); // a field the table lacks: the table's own error
        return false;
    }
    const DbfField& target = table.field(index);
    const QVariant converted = asFieldKind(target, value);
    // A missing date stays missing; any other null is a value that does not read.
    if (converted.isNull() && !(target.type == 'D' && converted.typeId() == QMetaType::QDate))
        return false;
    try {
        table.setValue(index, converted);
    } catch (const DbfError& error) {
        // Just a value the field refuses becomes false; any other table error goes on to the
        // caller, since it does not concern this one value.
        if (error.kind() != DbfError::Kind::BadValue)
            throw;
        return false;
    }
    return true;
}

bool TarbelFieldWriter::store(DbfTable& table, QStringView field, const QVariant& value, const QString& failureLine)
{
    if (store(table, field, value))
        return true;
    log(failureLine);
    return false;
}

void TarbelFieldWriter::store(DbfTable& table, const ClarionDataSet& record, std::span<const TarbelField> fields)
{
    for (const TarbelField& field : fields) {
        const QString target = QString::fromUtf16(field.target);
        const QVariant value = record.value(QString::fromUtf16(field.source));
        // A field without a failure text is stored quietly: when its value does not fit, the load
        // goes on with no line in the log.
        if (field.failure == nullptr) {
            store(table, target, value);
            continue;
        }
        if (store(table, target, value))
            continue;
        for (int i = 0; i < field.failureTimes; ++i)
            log(QString::fromUtf16(field.failure));
    }
}

TarbelFileNeed tarbelWorkersFile()
{
    // Covers what TarbelEmployees reads, directly and through tarbelSnils() and tarbelDismissed().
    // A field newly read there belongs here too, so that its absence is found at opening.
    return {u"\\DB_VORN\\WORKER.DAT"_s, {u"regnomer"_s, u"tab_numb"_s, u"fio1"_s, u"fio2"_s, u"fio3"_s, u"date_off"_s}};
}

QString tarbelCategory(const QString& category)
{
    for (const QString& prefix : {u"НР"_s, u"СХ"_s}) {
        if (category.startsWith(prefix))
            return prefix;
    }
    return category;
}

void storeTarbelFillDate(DbfTable& form, const ClarionDataSet& record, const QDate& fallback)
{
    const QVariant filled = record.value(u"datered"_s);
    // Tested apart because store() counts an absent date as stored, which would leave d_zapol
    // empty instead of giving it the fallback.
    const bool none = filled.typeId() == QMetaType::QDate && !filled.toDate().isValid();
    if (none || !TarbelFieldWriter::store(form, u"d_zapol", filled))
        form.setValue(u"d_zapol", fallback);
}

qint64 tarbelWholeNumber(const QVariant& value)
{
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // Rounds to the nearest whole number, so 2.5 gives 3. What does not read gives 0, which
    // tarbelCodeName() then looks up like any other code.
    return ok ? qRound64(number) : 0;
}

std::optional<QString> tarbelCodeName(const QHash<qint64, QString>& names, const QVariant& code)
{
    const auto found = names.constFind(tarbelWholeNumber(code));
    return found == names.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

namespace {

// The message in take() spells this limit out as text, so the two have to change together.
constexpr int kMaxLineNumber = 30;

bool isLineNumber(qint64 number)
{
    return number > 0 && number <= kMaxLineNumber;
}

} // namespace

TarbelLineNumbers::TarbelLineNumbers(ClarionDataSet& file, const QList<qint64>& records, const QString& field)
{
    addOwner(file, records, field);
}

void TarbelLineNumbers::addOwner(ClarionDataSet& file, const QList<qint64>& records, const QString& field)
{
    QList<qint64> read;
    QSet<qint64> held;
    // All numbers are gathered before any is given out, so that a free one cannot collide with a
    // later record's own. Records reading 0, 1 and 45 are stored as 2, 1 and 3. Valid duplicates
    // are both kept as read.
    for (const qint64 record : records) {
        file.gotoBookmark(record);
        read << tarbelWholeNumber(file.value(field));
        held << read.last();
    }
    int next = 1;
    for (qsizetype i = 0; i < records.size(); ++i) {
        Number& number = m_numbers[records[i]];
        number.read = read[i];
        if (isLineNumber(read[i])) {
            number.stored = int(read[i]);
            continue;
        }
        while (next <= kMaxLineNumber && held.contains(next))
            ++next;
        // The record stays without a number, but the loop goes on, since later records may hold
        // valid numbers of their own.
        if (next > kMaxLineNumber)
            continue;
        number.stored = next;
        held << next;
    }
}

std::optional<int> TarbelLineNumbers::take(qint64 record, const QString& failure,
                                           const TarbelFieldWriter& writer) const
{
    // A number valid as read passes without a line in the log. An empty result means that 1 to 30
    // are all held, and the caller must leave that line out, as the message says.
    const Number number = m_numbers.value(record);
    if (isLineNumber(number.read))
        return number.stored;
    const QString read = failure + u' ' + QString::number(number.read);
    writer.log(number.stored ? read + u", взят свободный номер "_s + QString::number(*number.stored)
                             : read + u", свободных номеров с 1 по 30 нет, данные не загружены"_s);
    return number.stored;
}

TarbelFormLoader::TarbelFormLoader(const TarbelRun& run, QList<TarbelFileNeed> needs, int workers,
                                   QString personMissing)
    : m_run(run)
    , m_needs(std::move(needs))
    , m_workers(workers)
    , m_personMissing(std::move(personMissing))
    , m_writer([this](const QString& line) { m_run.log.append(line, m_names); })
{
}

TarbelFormLoader::~TarbelFormLoader() = default;

bool TarbelFormLoader::considers(const ClarionDataSet&) const
{
    // A loader overrides this to pass over records silently: it is asked before the employee is
    // looked up and before anything is logged.
    return true;
}

void TarbelFormLoader::openForm(DbfTable& forms, bool found, const QString& counter, qint64 person)
{
    // An existing form keeps its num and num_doc; the table must already stand on its row. A
    // number is drawn from the counter for a new form alone.
    if (found) {
        forms.edit();
    } else {
        const qint64 numDoc = Counter::next(*m_numbers, counter);
        forms.append();
        forms.setValue(u"num", person);
        forms.setValue(u"num_doc", numDoc);
    }
    forms.setValue(u"check", false);
}

void TarbelFormLoader::logTextRemarks()
{
    for (const QString& line : m_files->takeTextRemarks())
        m_writer.log(line);
}

int TarbelFormLoader::run()
{
    m_files = std::make_unique<TarbelFiles>(m_run.folder, m_needs, u"Загрузка невозможна!"_s);
    TarbelEmployerDetails employer(m_run);
    // A refusal ends the load before any table of the base is opened.
    if (!employer.accepted())
        return 0;
    const TarbelEmployees employees(source(m_workers));

    const QString& folder = m_run.databasePath;
    m_numbers = std::make_unique<DbfTable>();
    m_numbers->open(folder, u"num.dbf"_s);
    DbfTable list;
    DbfTable questionnaires;
    PersonRecords persons(list, questionnaires, folder, [] { return qint64(0); }); // never adds
    open(folder);
    // The counter table is added to the loader's own because openForm() changes it as well.
    LoggedSpells spells(m_run.log, [this] { return writtenTables() << m_numbers.get(); });
    // Comes after the tables are opened, so that a failure there leaves the employer details in
    // the INI as they were.
    employer.write();

    logTextRemarks(); // of the employees and the books, before any record
    ClarionDataSet& records = source(0);
    const int total = records.recordCount();
    int done = 0;
    int taken = 0;
    for (records.first(); !records.eof(); records.next()) {
        m_names.clear();
        // Runs however the iteration ends, a continue included, so skipped records count towards
        // progress and text remarks are logged while m_names still holds this record's person.
        const auto advance = qScopeGuard([&] {
            logTextRemarks();
            if (m_run.progress)
                m_run.progress(++done, total);
        });
        if (records.isDeleted() || !considers(records))
            continue;
        const std::optional<TarbelEmployees::Employee> employee =
            employees.find(records.value(u"tab_num"_s).toLongLong());
        // An unknown number gives an employee with empty fields, who goes through the same checks
        // as a known one.
        const TarbelEmployees::Employee named = employee.value_or(TarbelEmployees::Employee{});
        m_names = named.family + u' ' + named.name + u' ' + named.father;
        bool load = !(named.dismissed && !m_run.loadDismissed);
        // accepts() stands first so that it is called even when the employee's dismissal has
        // already ruled the record out; the search for the person below likewise still runs and
        // logs.
        load = accepts(records) && load;
        const PersonName name{named.family.toUpper(), named.name.toUpper(), named.father.toUpper()};
        std::optional<qint64> person;
        const std::optional<SnilsNote> note = noteOf(named.snils, name);
        if (note)
            m_writer.log(note->line);
        // A refused insurance number skips the search, which leaves person empty and so keeps the
        // record from loading.
        if (!note || !note->refused) {
            const PersonClaim found = claimPerson(persons, name, named.snils.number());
            if (found.taken)
                m_writer.log(*found.taken);
            person = found.num;
            if (found.refusal)
                m_writer.log(*found.refusal);
            else if (!person)
                m_writer.log(m_personMissing);
        }
        load = load && person;
        if (!load)
            continue;
        // Reached just by records that passed the checks; the matching release() follows the loop.
        spells.hold();
        if (take(records, *person))
            ++taken;
    }
    spells.release();
    return taken;
}

} // namespace vorn
