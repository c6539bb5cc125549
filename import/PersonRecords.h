#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace vorn {

class DbfTable;

// Values of a table row by field name, set in their order.
using FieldValues = QList<std::pair<QString, QVariant>>;

struct PersonName {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
};

// A birth date as a source gives it: a whole date, or only the parts of one that are known
// (0 for a part not given). Parts are never made into a date: no day is invented for them.
struct BirthDate {
    QDate whole;
    bool inParts = false;
    int day = 0;
    int month = 0;
    int year = 0;

    bool given() const { return inParts || whole.isValid(); }
    // osob_d_b, d_b_d, d_b_m, d_b_y and d_birth; all empty when no date is given.
    FieldValues fields() const;
};

// An insurance number as a source gives it. A person is his number, compared by its eleven
// digits and stored as "ddd-ddd-ddd dd"; an empty number names nobody, nor do eleven zeros,
// which payroll files write for "no number"; a text that is none of these, or whose check
// digits are wrong, names nobody either and refuses its document.
struct SourceSnils {
    enum class Kind { None, Zeros, Number, Malformed };
    Kind kind = Kind::None;
    QString text; // a number in the stored form, zeros and a malformed text as given

    static SourceSnils of(const QString& given);
    bool isNumber() const { return kind == Kind::Number; }
    // The number to find the person by: the stored form, or empty.
    QString number() const { return isNumber() ? text : QString(); }
};

// What every loader logs of the rule: a document whose number is not one, and a document that
// a namesake with another number does not take.
QString malformedSnilsLine(const QString& text, const PersonName& name);
QString otherNumberNamesakeLine(const PersonName& name, const QString& snils);

// What a loader says of a document's number before it looks for the person: the malformed
// line, and then the document is refused; the line of zeros, and the document loads as one
// without a number; nothing for a number or none.
struct SnilsNote {
    QString line;
    bool refused = false;
};
std::optional<SnilsNote> noteOf(const SourceSnils& snils, const PersonName& name);

// The person a document names, as PersonRecords::find finds him.
struct PersonFound {
    std::optional<qint64> num; // none: the person is new
    // The name belongs to a person, or several, of another number: the document names another.
    bool namesakeOfOtherNumber = false;
    // A person found by name took the document's number. `line` names him and the number.
    bool tookNumber = false;
    QString line = {}; // to log when not empty
};

// A person as an import writes it: the list row's names, its SNILS when the source has one,
// the questionnaire's fields, and the birth date the source gives besides them, which a new
// person takes and a known one whose birth date is empty is given.
struct PersonRow {
    PersonName name;
    std::optional<QString> snils;
    FieldValues questionnaire;
    BirthDate birth;
};

// The insured persons of a base as the imports find, create and rewrite them: the list
// spisok.dbf and the questionnaires anket.dbf, one row each per person number. The person
// number comes from the counter `num`.
class PersonRecords {
public:
    using Numbers = std::function<qint64()>;

    // Opens the two tables in the base folder: the list on the name key, the questionnaires
    // on the number.
    PersonRecords(DbfTable& list, DbfTable& questionnaires, const QString& folder, Numbers numbers);

    // The person whose name key (surname padded to 35, first name to 30, patronymic) is
    // exactly the one given; the list stands on it. None for names with characters that the
    // list has no byte for.
    std::optional<qint64> findByName(const PersonName& name);
    // The person with that SNILS, compared by its eleven digits whatever the spelling stored;
    // the list stands on it. None for a text that is no number.
    std::optional<qint64> findBySnils(const QString& snils);
    // The person a document of the name and number (SourceSnils::number()) names: found by
    // number; by name only where the document or the stored person has no number, the person
    // without one taken first, who takes the document's number. The list stands on the person
    // found.
    PersonFound find(const PersonName& name, const QString& snils);

    // A new person with the next number, not marked and not dismissed; its number.
    qint64 append(const PersonRow& person);
    // Rewrites the person the list stands on, whose number is `num`. A person without a
    // questionnaire gets one with that number, never another person's.
    void rewrite(qint64 num, const PersonRow& person);
    // A person found whose questionnaire is missing (a run stopped between the two rows) gets
    // one with these fields; true when it was missing.
    bool addMissingQuestionnaire(qint64 num, const FieldValues& questionnaire);
    // The birth date given to the person `num` when its questionnaire holds none (no d_birth,
    // osob_d_b false); a stored one is never changed. True when it was written.
    bool fillEmptyBirthDate(qint64 num, const BirthDate& birth);

    // A person whose fields the caller sets one by one on list() and questionnaires(): a new
    // one appended with the next number, not marked and not dismissed, or the one the list
    // stands on put into editing with its questionnaire; finish() posts the questionnaire,
    // then the list row, so that a person is never found without one.
    qint64 startNew();
    enum class Questionnaire { Found, Created };
    // Created: the person had no questionnaire and is given a new one with that number.
    Questionnaire startEdit(qint64 num);
    void finish();
    DbfTable& list() { return m_list; }
    DbfTable& questionnaires() { return m_questionnaires; }

private:
    void storeNumber(const QString& snils);
    Questionnaire editQuestionnaire(qint64 num);
    void setList(const PersonRow& person);
    void setQuestionnaire(const PersonRow& person);

    DbfTable& m_list;
    DbfTable& m_questionnaires;
    Numbers m_numbers;
    // The rows whose stored number is spelled otherwise than "ddd-ddd-ddd dd", by its digits;
    // read once, when the index first misses. Rows written by a loader take the stored form.
    std::optional<QHash<QString, qint64>> m_otherSpellings;
};

} // namespace vorn
