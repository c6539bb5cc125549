/*
 * Turns the employee records of the older program into rows of the person list and the
 * questionnaire table. The source files are opened and the employer is accepted first; then
 * lookups are built from the questionnaires, departments and positions, and each employee goes
 * through the number check, the claim of a person and the field by field writing. One cursor walks
 * the employees while another jumps to the matching questionnaire by bookmark. Messages go to the
 * run's log under the employee's names, and a refused employee changes no person row.
 */
#include "import/TarbelPersons.h"

#include "foundation/tables/Counter.h"
#include "import/ImportLog.h"
#include "import/LoggedSpells.h"
#include "import/PersonClaim.h"
#include "import/ReferenceBook.h"
#include "import/TarbelEmployer.h"
#include "import/TarbelFiles.h"
#include "import/TarbelFormLoader.h"
#include "platform/dbf/DbfTable.h"

#include <QHash>
#include <QSet>
#include <QScopeGuard>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Indexes into the list of personFiles(), so both must keep one order.
enum File { Workers, Questionnaires, Departments, Positions };

const QList<TarbelFileNeed>& personFiles()
{
    static const QList<TarbelFileNeed> needs = {
        {u"\\DB_VORN\\WORKER.DAT"_s,
         {u"regnomer"_s, u"tab_numb"_s, u"fio1"_s, u"fio2"_s, u"fio3"_s, u"pol"_s, u"bday"_s, u"otdel"_s, u"post"_s,
          u"date_off"_s, u"tbday"_s, u"saydoc"_s}},
        {u"\\DB_VORN\\ANKET.DAT"_s,
         {u"tab_numb"_s, u"tmbday"_s, u"city"_s, u"depart"_s, u"region"_s, u"country"_s, u"gragd"_s, u"doc_kod"_s,
          u"docum"_s, u"seria"_s, u"seria2"_s, u"docnomer"_s, u"docday"_s, u"putdoc"_s, u"adres"_s, u"adr_f"_s,
          u"telephon"_s}},
        {u"\\DB_VORN\\OTDEL.DAT"_s, {u"KOD"_s, u"otdel"_s}},
        {u"\\DB_VORN\\DOLGN.DAT"_s, {u"KOD"_s, u"name"_s}},
    };
    return needs;
}

// A stored day count as a date; 0 is no date, stored empty. None when the value is no count of
// days at all.
std::optional<QDate> dayCount(const ClarionDataSet& file, const QString& field)
{
    bool ok = false;
    const double count = file.value(field).toDouble(&ok);
    // The comparison is negated so that NaN fails it as well as infinity and huge numbers; what
    // passes is small enough for qRound64.
    if (!ok || !(std::abs(count) < 1e9))
        return std::nullopt;
    return count == 0 ? QDate() : ClaDate(qRound64(count));
}

// The date of a day count into a date field, or the line when there is none the field holds.
void storeDayCount(const TarbelFieldWriter& fields, DbfTable& table, QStringView target, const ClarionDataSet& file,
                   const QString& source, const QString& failure)
{
    // An unreadable count and a date the field refuses end in the same line; a count of 0 is no
    // failure and hands on a null date.
    const std::optional<QDate> date = dayCount(file, source);
    if (!date || !TarbelFieldWriter::store(table, target, *date))
        fields.log(failure);
}

// The address fields of a text split by its commas: nine parts in order, the tenth the rest.
FieldValues addressParts(const QString& address, const QString& prefix)
{
    static const char16_t* const fields[] = {u"country", u"index", u"region", u"rayon", u"gorod",
                                             u"punkt",   u"street", u"dom",    u"korp",  u"flat"};
    QString rest = address.trimmed().toUpper();
    FieldValues values;
    // A part is taken only when a comma closes it, and the text is cut only then. "A,B" gives
    // country A, empty strings for the eight fields from index to korp, and B for flat. With more
    // than nine commas the surplus ones stay inside flat.
    for (int i = 0; i < 9; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        values.append({prefix + QString::fromUtf16(fields[i]), comma < 0 ? QString() : rest.left(comma)});
        if (comma >= 0)
            rest = rest.mid(comma + 1);
    }
    values.append({prefix + QString::fromUtf16(fields[9]), rest});
    return values;
}

// Tries the form with slashes, then the one with dots; each needs two digits for day and month and
// four for the year. None when neither gives a real calendar date, so 31/02/1980 is not taken.
std::optional<QDate> birthDate(const QString& text)
{
    for (const QString& format : {u"dd/MM/yyyy"_s, u"dd.MM.yyyy"_s}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace

TarbelPersonLoader::TarbelPersonLoader(const TarbelRun& run)
    : m_run(run)
{
}

int TarbelPersonLoader::run()
{
    TarbelFiles files(m_run.folder, personFiles());
    TarbelEmployerDetails employer(m_run);
    // Leaving here returns 0 before any table of the base is opened by this method.
    if (!employer.accepted())
        return 0;

    ClarionDataSet& workers = files.file(Workers);
    ClarionDataSet& questionnaires = files.file(Questionnaires);
    // The map holds bookmarks rather than values, so the questionnaire is read again when its
    // employee comes up; a later insert replaces an earlier one of the same number.
    QHash<qint64, qint64> questionnaireOf; // by personnel number: the last live record
    for (questionnaires.first(); !questionnaires.eof(); questionnaires.next()) {
        if (!questionnaires.isDeleted())
            questionnaireOf.insert(questionnaires.value(u"tab_numb"_s).toLongLong(), questionnaires.bookmark());
    }
    const QHash<qint64, QString> departmentNames = tarbelCodeNames(files.file(Departments), u"otdel"_s, true);
    const QHash<qint64, QString> positionNames = tarbelCodeNames(files.file(Positions), u"name"_s, true);

    const QString& folder = m_run.databasePath;
    DbfTable list;
    DbfTable anket;
    DbfTable numbers;
    numbers.open(folder, u"num.dbf"_s);
    PersonNumbers personNumbers(folder);
    // The lambda holds references to numbers and personNumbers, so both are declared before
    // persons and outlive it.
    PersonRecords persons(list, anket, folder, [&] { return personNumbers.next(numbers); });
    ReferenceBook departments(folder, u"otdel.dbf"_s);
    ReferenceBook positions(folder, u"dolgn.dbf"_s);
    // The list covers each table the employee loop changes, the tables of the two books included,
    // since codeOf may add to them.
    LoggedSpells spells(m_run.log, [&] {
        return QList<DbfTable*>{&list, &anket, &numbers} + departments.tables() + positions.tables();
    });
    // The employer's details once every file and table of the load is open.
    employer.write();

    // Texts read from the code books before any employee.
    for (const QString& line : files.takeTextRemarks())
        m_run.log.append(line, {});

    const int total = workers.recordCount();
    int done = 0;
    QSet<qint64> written; // an employee met twice is one person
    for (workers.first(); !workers.eof(); workers.next()) {
        // Runs on every way out of the pass, continue included, so skipped and refused records
        // also move the progress on towards total.
        const auto advance = qScopeGuard([&] {
            if (m_run.progress)
                m_run.progress(++done, total);
        });
        if (workers.isDeleted())
            continue;
        const bool isDismissed = tarbelDismissed(workers);
        if (isDismissed && !m_run.loadDismissed)
            continue;
        // Untrimmed names in the order fio1, fio2, fio3, used only to label log lines; the names
        // stored are the trimmed upper case ones below.
        const QString names =
            tarbelText(workers, u"fio1"_s) + u' ' + tarbelText(workers, u"fio2"_s) + u' ' + tarbelText(workers, u"fio3"_s);
        const auto log = [&](const QString& message) { m_run.log.append(message, names); };
        TarbelFieldWriter fields(log);
        // Logs what reading this record's texts left behind under its own names, even when the
        // record is refused; otherwise the remarks would turn up under a later employee. It is
        // declared after log, which it calls, and so runs before log is destroyed.
        const auto remarks = qScopeGuard([&] {
            for (const QString& line : files.takeTextRemarks())
                log(line);
        });

        const SourceSnils snils = tarbelSnils(workers);
        const PersonName name{tarbelText(workers, u"fio1"_s).trimmed().toUpper(), tarbelText(workers, u"fio2"_s).trimmed().toUpper(),
                              tarbelText(workers, u"fio3"_s).trimmed().toUpper()};
        // A note gives a line in either case, but only a refused one ends the work on this
        // employee.
        if (const std::optional<SnilsNote> note = noteOf(snils, name)) {
            log(note->line);
            if (note->refused)
                continue;
        }
        // A refusal ends the record with its line, whereas a taken line is only a message and the
        // load goes on. Without a num in the result a new person is started below.
        const PersonClaim found = claimPerson(persons, name, snils.number());
        if (found.refusal) {
            log(*found.refusal);
            continue;
        }
        if (found.taken)
            log(*found.taken);
        // Comes before startEdit and startNew, so that the rows are first touched inside a write
        // spell.
        spells.hold();
        if (found.num && persons.startEdit(*found.num) == PersonRecords::Questionnaire::Created)
            log(u"Не найдена анкета сотрудника в базе, создана новая"_s);
        if (found.namesakeOfOtherNumber)
            log(otherNumberNamesakeLine(name, snils.text));
        const qint64 num = found.num ? *found.num : persons.startNew();

        // Without a proper number the field is not touched, so a person already in the base keeps
        // the one he has.
        if (snils.isNumber())
            list.setValue(u"snils", snils.text);
        fields.store(list, u"tabnum", workers.value(u"tab_numb"_s).toLongLong(), u"Табельный номер не загружен"_s);
        list.setValue(u"family", name.family);
        list.setValue(u"name", name.name);
        list.setValue(u"father", name.father);
        list.setValue(u"uvol", isDismissed);
        // The comparison ignores case and padding; whatever is not М takes the second value.
        const bool man = tarbelText(workers, u"pol"_s).trimmed().compare(u"М", Qt::CaseInsensitive) == 0;
        anket.setValue(u"pol", man ? u"МУЖСКОЙ"_s : u"ЖЕНСКИЙ"_s);
        const QString birth = tarbelText(workers, u"bday"_s).trimmed();
        // An empty or zero date counts as not given: no line is written and the stored date stays.
        if (!birth.isEmpty() && birth != u"00/00/0000") {
            if (const std::optional<QDate> date = birthDate(birth))
                anket.setValue(u"d_birth", *date);
            else
                log(u"Дата рождения не загружена"_s);
        }
        const struct {
            const char16_t* source;
            const QHash<qint64, QString>& names;
            ReferenceBook& book;
            const char16_t* target;
        } books[] = {{u"otdel", departmentNames, departments, u"otdel"}, {u"post", positionNames, positions, u"dolgn"}};
        // Codes of the two programs need not agree, so the old code is turned into its name and
        // the name into the code of the base's own book. Code 0 stores 0; a code without a name
        // leaves the field as it was, with no line.
        for (const auto& b : books) {
            const qint64 code = workers.value(QString::fromUtf16(b.source)).toLongLong();
            if (code == 0)
                anket.setValue(QString::fromUtf16(b.target), 0);
            else if (const auto named = b.names.constFind(code); named != b.names.constEnd())
                anket.setValue(QString::fromUtf16(b.target), b.book.codeOf(named->toUpper()));
        }
        anket.setValue(u"osob_d_b", tarbelText(workers, u"tbday"_s) == u"ОСОБАЯ");

        // With no questionnaire for the number, the fields filled in this block keep what they
        // had.
        if (const auto record = questionnaireOf.constFind(workers.value(u"tab_numb"_s).toLongLong());
            record != questionnaireOf.constEnd()) {
            questionnaires.gotoBookmark(*record);
            const auto upper = [&](const QString& field) { return tarbelText(questionnaires, field).toUpper(); };
            const QString place = upper(u"tmbday"_s);
            anket.setValue(u"tip_rogd", place == u"СТАНДАРТ" ? u"СТАНДАРТНОЕ"_s : place);
            // Pairs of the source field and the field it fills; the values are stored in upper
            // case.
            const std::pair<const char16_t*, const char16_t*> texts[] = {
                {u"city", u"punkt"},     {u"depart", u"rayon"},  {u"region", u"region"}, {u"country", u"country"},
                {u"gragd", u"grajdan"},  {u"doc_kod", u"tip_dok"}, {u"docum", u"naimen_dok"}, {u"seria", u"ser1"},
                {u"seria2", u"ser2"},    {u"putdoc", u"kem_vid"}, {u"telephon", u"telefon"}};
            for (const auto& [source, target] : texts)
                anket.setValue(QString::fromUtf16(target), upper(QString::fromUtf16(source)));
            // An empty document number is stored as the text 0, and any other as read, without the
            // upper case of its neighbours.
            const QString number = tarbelText(questionnaires, u"docnomer"_s);
            anket.setValue(u"nomer", number.isEmpty() ? u"0"_s : number);
            storeDayCount(fields, anket, u"d_vid", questionnaires, u"docday"_s,
                          u"Дата удостоверения личности не загружена"_s);
            // The first name of the binding holds the target field, such as r_country, and the
            // second its text; the home of the prefix is addressParts.
            for (const auto& [value, field] : addressParts(tarbelText(questionnaires, u"adres"_s), u"r_"_s))
                anket.setValue(value, field);
            for (const auto& [value, field] : addressParts(tarbelText(questionnaires, u"adr_f"_s), u"f_"_s))
                anket.setValue(value, field);
        }
        // Read from the employee's record, not the questionnaire, so it is stored even when no
        // questionnaire was found.
        storeDayCount(fields, anket, u"d_zapol", workers, u"saydoc"_s, u"Дата заполнения не загружена"_s);
        // Closes the editing begun by startEdit or startNew, so every list and anket value has to
        // be set before it.
        persons.finish();
        written.insert(num);
    }
    spells.release();
    // Counts persons, not records: two employee records that led to the same person number give 1.
    return int(written.size());
}

} // namespace vorn
