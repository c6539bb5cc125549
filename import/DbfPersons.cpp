/*
 * Loads people from a source table into the person list and their questionnaires, row by row. Each
 * row is read for its insurance number and names and matched to a stored person or taken as a new
 * one; both records are then put into editing and the mapped columns set by a fixed column table.
 * The two records are finished together, or cancelled when nothing changed or something fails. The
 * steps share the current rows of the open tables, so their order matters: match, lock, start
 * editing, snapshot, set, compare, finish. A column that cannot be read costs only itself, not the
 * row.
 */
#include "import/DbfPersons.h"

#include "import/ImportLog.h"
#include "import/LoggedSpells.h"
#include "import/PersonClaim.h"
#include "foundation/tables/Counter.h"
#include "import/ReferenceBook.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Dates.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using T = PersonColumn::Table;
using R = PersonColumn::Reading;

// The first value is the key a column is looked up by in the run's mapping, and the loader also
// asks for the number and name lists by these keys, so a changed key silently unmaps its column.
// Columns are set in the order of this table. The last value is the log line written when the
// column's value is refused.
constexpr PersonColumn kColumns[] = {
    {u"RzComboBox14", 0, u"Табельный номер:", T::List, u"tabnum", R::Integer, u"Ошибка. Табельный номер не загружен."},
    {u"RzComboBox2", 0, u"Страховой номер:", T::List, u"snils", R::Upper, u"Ошибка. Страховой номер не загружен."},
    {u"RzComboBox16", 0, u"Фамилия:", T::List, u"family", R::Upper, u"Ошибка. Фамилия не загружена."},
    {u"RzComboBox15", 0, u"Имя:", T::List, u"name", R::Upper, u"Ошибка. Имя не загружено."},
    {u"RzComboBox17", 0, u"Отчество:", T::List, u"father", R::Upper, u"Ошибка. Отчество не загружено."},
    {u"RzComboBox55", 0, u"ИНН:", T::Questionnaire, u"inn", R::Upper, u"Ошибка. ИНН не загружен."},
    {u"RzComboBox18", 0, u"Пол:", T::Questionnaire, u"pol", R::Sex, u"Ошибка. Пол не загружен."},
    {u"RzComboBox20", 0, u"Дата рождения:", T::Questionnaire, u"d_birth", R::OwnValue,
     u"Ошибка. Дата рождения не загружена."},
    {u"RzComboBox21", 0, u"Отдел:", T::Questionnaire, u"otdel", R::Department, u"Ошибка. Отдел не загружен."},
    {u"RzComboBox22", 0, u"Должность:", T::Questionnaire, u"dolgn", R::Position, u"Ошибка. Должность не загружена."},
    {u"RzComboBox23", 0, u"Населенный пункт:", T::Questionnaire, u"punkt", R::Upper,
     u"Ошибка. Населенный пункт не загружен."},
    {u"RzComboBox24", 0, u"Район:", T::Questionnaire, u"rayon", R::Upper, u"Ошибка. Район не загружен."},
    {u"RzComboBox25", 0, u"Регион:", T::Questionnaire, u"region", R::Upper, u"Ошибка. Регион не загружен."},
    {u"RzComboBox26", 0, u"Страна:", T::Questionnaire, u"country", R::Upper, u"Ошибка. Страна не загружен."},
    {u"RzComboBox27", 0, u"Гражданство:", T::Questionnaire, u"grajdan", R::Upper, u"Ошибка. Гражданство не загружено."},
    {u"RzComboBox28", 0, u"Телефон:", T::Questionnaire, u"telefon", R::Upper, u"Ошибка. Телефон не загружен."},
    {u"RzComboBox19", 1, u"Тип документа:", T::Questionnaire, u"tip_dok", R::Upper, u"Ошибка. Тип документа не загружен."},
    {u"RzComboBox29", 1, u"Наименование документа:", T::Questionnaire, u"naimen_dok", R::Upper,
     u"Ошибка. Наименование документа не загружено."},
    {u"RzComboBox30", 1, u"Первая часть серии", T::Questionnaire, u"ser1", R::Upper,
     u"Ошибка. Первая часть серии не загружена."},
    {u"RzComboBox31", 1, u"Вторая часть серии:", T::Questionnaire, u"ser2", R::Upper,
     u"Ошибка. Вторая часть серии не загружена."},
    {u"RzComboBox32", 1, u"Номер:", T::Questionnaire, u"nomer", R::DocumentNumber, u"Ошибка. Номер документа не загружен."},
    {u"RzComboBox33", 1, u"Дата выдачи:", T::Questionnaire, u"d_vid", R::OwnValue,
     u"Ошибка. Дата выдачи документа не загружена."},
    {u"RzComboBox34", 1, u"Кем выдан:", T::Questionnaire, u"kem_vid", R::Upper, u"Ошибка. Кем выдан документ не загружено."},
    {u"RzComboBox35", 2, u"Индекс:", T::Questionnaire, u"r_index", R::Upper, u"Ошибка. Индекс регистрации не загружен."},
    {u"RzComboBox36", 2, u"Страна:", T::Questionnaire, u"r_country", R::Upper, u"Ошибка. Страна регистрации не загружена."},
    {u"RzComboBox37", 2, u"Регион:", T::Questionnaire, u"r_region", R::Upper, u"Ошибка. Регион регистрации не загружен."},
    {u"RzComboBox38", 2, u"Район:", T::Questionnaire, u"r_rayon", R::Upper, u"Ошибка. Район регистрации не загружен."},
    {u"RzComboBox39", 2, u"Город:", T::Questionnaire, u"r_gorod", R::Upper, u"Ошибка. Город регистрации не загружен."},
    {u"RzComboBox40", 2, u"Населенный пункт:", T::Questionnaire, u"r_punkt", R::Upper,
     u"Ошибка. Населенный пункт регистрации не загружен."},
    {u"RzComboBox41", 2, u"Улица:", T::Questionnaire, u"r_street", R::Upper, u"Ошибка. Улица регистрации не загружена."},
    {u"RzComboBox42", 2, u"Дом:", T::Questionnaire, u"r_dom", R::Upper, u"Ошибка. Дом регистрации не загружен."},
    {u"RzComboBox43", 2, u"Корпус:", T::Questionnaire, u"r_korp", R::Upper, u"Ошибка. Корпус регистрации не загружен."},
    {u"RzComboBox44", 2, u"Квартира:", T::Questionnaire, u"r_flat", R::Upper, u"Ошибка. Квартира регистрации не загружена."},
    {u"RzComboBox45", 3, u"Индекс:", T::Questionnaire, u"f_index", R::Upper, u"Ошибка. Индекс фактический не загружен."},
    {u"RzComboBox46", 3, u"Страна:", T::Questionnaire, u"f_country", R::Upper, u"Ошибка. Страна фактическая не загружена."},
    {u"RzComboBox47", 3, u"Регион:", T::Questionnaire, u"f_region", R::Upper, u"Ошибка. Регион фактический не загружен."},
    {u"RzComboBox48", 3, u"Район:", T::Questionnaire, u"f_rayon", R::Upper, u"Ошибка. Район фактический не загружен."},
    {u"RzComboBox49", 3, u"Город:", T::Questionnaire, u"f_gorod", R::Upper, u"Ошибка. Город фактический не загружен."},
    {u"RzComboBox50", 3, u"Населенный пункт:", T::Questionnaire, u"f_punkt", R::Upper,
     u"Ошибка. Населенный пункт фактический не загружен."},
    {u"RzComboBox51", 3, u"Улица:", T::Questionnaire, u"f_street", R::Upper, u"Ошибка. Улица фактическая не загружена."},
    {u"RzComboBox52", 3, u"Дом:", T::Questionnaire, u"f_dom", R::Upper, u"Ошибка. Дом фактический не загружен."},
    {u"RzComboBox53", 3, u"Корпус:", T::Questionnaire, u"f_korp", R::Upper, u"Ошибка. Корпус фактический не загружен."},
    {u"RzComboBox54", 3, u"Квартира:", T::Questionnaire, u"f_flat", R::Upper, u"Ошибка. Квартира фактическая не загружена."},
};

// A date target takes a date, a blank (which clears it) or a text dd.MM.yyyy.
QVariant dateValue(const QVariant& value, const QString& field)
{
    // Null is tested before the type so that it becomes an empty QDate, which clears the target.
    if (value.isNull() || value.typeId() == QMetaType::QDate)
        return value.isNull() ? QVariant(QDate()) : value;
    if (const std::optional<QDate> date = strToDate(value.toString()))
        return *date;
    // The column loop of the loader catches this, logs the column's own line and goes on with the
    // next column.
    throw SourceValueError(field);
}

// What a row holds, but the fill-in date every load sets: a row that changes none of it has
// nothing to replace.
QVariantList contentOf(const DbfTable& table)
{
    QVariantList values;
    // Values are compared by position, so two snapshots only match when they were taken from the
    // same tables in the same order.
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.field(i).name.compare(u"d_zapol", Qt::CaseInsensitive) != 0)
            values << table.value(i);
    }
    return values;
}

} // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const PersonColumn> personColumns()
{
    return kColumns;
}

// A text that is no insurance number comes back unchanged rather than emptied.
QString storedSnils(const QString& text)
{
    const SourceSnils snils = SourceSnils::of(text);
    return snils.isNumber() ? snils.text : text;
}

// The order of the members matters: persons is built from list and questionnaires, and its
// callback draws from personNumbers and numbers, so it is declared after all four. The callback
// captures this, so the struct must stay where it was built.
struct DbfPersonLoader::Tables {
    DbfTable list;
    DbfTable questionnaires;
    DbfTable numbers;
    PersonNumbers personNumbers;
    PersonRecords persons;
    ReferenceBook departments;
    ReferenceBook positions;

    explicit Tables(const QString& folder)
        : personNumbers(folder)
        , persons(list, questionnaires, folder, [this] { return personNumbers.next(numbers); })
        , departments(folder, u"otdel.dbf"_s)
        , positions(folder, u"dolgn.dbf"_s)
    {
        // The callback above reads this table, so it must be open before the first new person is
        // started.
        numbers.open(folder, u"num.dbf"_s);
    }
};

DbfPersonLoader::DbfPersonLoader(const DbfPersonRun& run)
    : m_run(run)
{
}

void DbfPersonLoader::run()
{
    DbfSource& source = m_run.source;
    Tables tables(m_run.databasePath);
    // A list without a mapping gives an empty field name.
    const auto mapped = [this](QStringView list) { return m_run.mapping.value(list.toString()); };
    const auto upper = [&](const QString& field) { return source.text(field).toUpper(); };
    // The mapping is looked up once, not for every row.
    const QString snilsField = mapped(u"RzComboBox2");
    // Surname, first name and patronymic, which is why the list numbers run 16, 15, 17: PersonName
    // below is filled by position.
    const QString nameFields[] = {mapped(u"RzComboBox16"), mapped(u"RzComboBox15"), mapped(u"RzComboBox17")};
    // The pointers lead into the static column table and stay valid for the whole run.
    QList<std::pair<const PersonColumn*, QString>> mappedColumns;
    for (const PersonColumn& column : kColumns) {
        if (const QString field = mapped(column.list); !field.isEmpty())
            mappedColumns.append({&column, field});
    }
    // The number table is listed because a new person draws from it, and the tables of both
    // reference books because codes are asked of them while a row is in editing.
    LoggedSpells spells(m_run.log, [&tables] {
        return QList<DbfTable*>{&tables.list, &tables.questionnaires, &tables.numbers} + tables.departments.tables()
               + tables.positions.tables();
    });

    // The step is in the loop header, so a row left early by continue still moves on to the next
    // one.
    for (source.first(); !source.atEnd(); source.next()) {
        const QString number = QString::number(source.recordNumber());
        const auto log = [&](const QString& text) { m_run.log.append(number, text); };
        // Runs however the row is left, after its own log lines and before the source moves on, so
        // the remarks belong to this row.
        const auto remarks = qScopeGuard([&] { logTextRemarks(source, m_run.log); });

        const SourceSnils snils = snilsField.isEmpty() ? SourceSnils() : SourceSnils::of(source.text(snilsField));
        // The names are matched in upper case, the same form in which the name columns are stored
        // below.
        const PersonName name{upper(nameFields[0]), upper(nameFields[1]), upper(nameFields[2])};
        if (const std::optional<SnilsNote> note = noteOf(snils, name)) {
            log(note->line);
            // A note that does not refuse the row is only logged, and the row is loaded.
            if (note->refused)
                continue;
        }
        // Both ways out of a refused row come before any lock or edit, so there is nothing to
        // undo. A claim without a num means that a new person is added.
        const PersonClaim person = claimPerson(tables.persons, name, snils.number());
        if (person.refusal) {
            log(*person.refusal);
            continue;
        }
        if (person.taken)
            log(*person.taken);
        const std::optional<qint64> found = person.num;
        DbfTable& list = tables.list;
        // Reads the list's current row at the moment of the call: the stored names before the
        // columns are set, the loaded ones after.
        const auto storedNames = [&] {
            return list.value(u"family").toString() + u' ' + list.value(u"name").toString() + u' '
                   + list.value(u"father").toString();
        };
        // Tested before the lock is taken, so a kept person costs none. New people are still added
        // in this mode.
        if (found && m_run.keepExisting) {
            log(u"Сообщение. Данные не загружены для "_s + storedNames() + u'.');
            continue;
        }
        spells.hold();
        const bool questionnaireFound =
            found && tables.persons.startEdit(*found) == PersonRecords::Questionnaire::Found;
        if (found && !questionnaireFound)
            log(u"Предупреждение. Не найдена анкета, создана новая для "_s + storedNames() + u'.');
        // Taken after editing starts and before the first value is set. Without a questionnaire
        // there is nothing to compare with, and the row is always written.
        const QVariantList stored = questionnaireFound ? contentOf(list) + contentOf(tables.questionnaires)
                                                       : QVariantList();
        if (person.namesakeOfOtherNumber)
            log(otherNumberNamesakeLine(name, snils.text));
        // A found person is already in editing through startEdit; from here on both cases are
        // handled alike.
        if (!found)
            tables.persons.startNew();
        // A row that fails to post leaves nothing pending behind it.
        auto pending = qScopeGuard([&] {
            // Also reached by the continue for an unchanged row, which drops its edit.
            tables.list.cancel();
            tables.questionnaires.cancel();
        });

        DbfTable& questionnaire = tables.questionnaires;
        // Set for found people too, so a stored person with uvol true counts as changed even when
        // every mapped column is equal.
        list.setValue(u"uvol", false);
        questionnaire.setValue(u"tip_rogd", u"СТАНДАРТНОЕ"_s);
        questionnaire.setValue(u"d_zapol", m_run.changeDate);
        for (const auto& [mappedColumn, field] : mappedColumns) {
            const PersonColumn& column = *mappedColumn;
            // A row without a number keeps the one stored.
            if (column.field == u"snils" && !snils.isNumber())
                continue;
            DbfTable& target = column.table == PersonColumn::Table::List ? list : questionnaire;
            // The try is inside the loop, so a refused column leaves its field as it was and the
            // others still load.
            try {
                switch (column.reading) {
                case PersonColumn::Reading::Integer:
                    target.setValue(column.field, source.integer(field));
                    break;
                case PersonColumn::Reading::Upper:
                    // The number is stored in the text form SourceSnils gives it, not as the
                    // source spells it.
                    target.setValue(column.field, column.field == u"snils" ? snils.text : upper(field));
                    break;
                case PersonColumn::Reading::DocumentNumber: {
                    const QString text = upper(field);
                    // An empty document number is stored as "0".
                    target.setValue(column.field, text.isEmpty() ? u"0"_s : text);
                    break;
                }
                case PersonColumn::Reading::Sex: {
                    // Only the first letter counts: "муж." gives "М" and is stored as "МУЖСКОЙ".
                    // Any other start, or a blank, leaves the field untouched and logs nothing.
                    const QString first = upper(field).left(1);
                    if (first == u"М")
                        target.setValue(column.field, u"МУЖСКОЙ"_s);
                    else if (first == u"Ж")
                        target.setValue(column.field, u"ЖЕНСКИЙ"_s);
                    break;
                }
                case PersonColumn::Reading::OwnValue:
                    target.setValue(column.field, dateValue(source.value(field), field));
                    break;
                case PersonColumn::Reading::Department:
                case PersonColumn::Reading::Position: {
                    const QString text = source.text(field);
                    // A blank keeps the code already stored and asks the book for nothing.
                    if (text.isEmpty())
                        break;
                    ReferenceBook& book = column.reading == PersonColumn::Reading::Department ? tables.departments
                                                                                               : tables.positions;
                    target.setValue(column.field, book.codeOf(text));
                    break;
                }
                }
            } catch (const SourceValueError&) {
                log(column.message.toString());
            } catch (const DbfError& error) {
                // Only a value the table does not accept is a matter of one column. Any other
                // table error ends the load, and the guard cancels the pending row on the way out.
                if (error.kind() != DbfError::Kind::BadValue)
                    throw;
                log(column.message.toString());
            }
        }
        // An unchanged person is neither written nor reported as replaced, and its d_zapol stays
        // as it was.
        if (questionnaireFound && contentOf(list) + contentOf(tables.questionnaires) == stored)
            continue;
        // The guard is dismissed only after finish returns, so a failure inside it still cancels
        // both records.
        tables.persons.finish();
        pending.dismiss();
        log((found ? u"Сообщение. Данные заменены для "_s : u"Сообщение. Данные добавлены для "_s) + storedNames()
            + u'.');
    }
    // The rows only call hold; the last spell is let go here, once the source is at its end.
    spells.release();
}

} // namespace vorn
