/*
 * Keeps the person list and the questionnaires in step, two tables joined by `num`, and sorts the
 * insurance numbers of a source into those that name a person and those that do not. The searches
 * leave the list on the row found, and the editing methods act on that row, so the cursor is state
 * they share. Each search puts the list on the index it needs; the questionnaires are put on `num`
 * once, in the constructor. Edits begun by startNew() or startEdit() are stored by finish().
 */
#include "import/PersonRecords.h"

#include "persons/Snils.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Codepage.h"

using namespace Qt::StringLiterals;

namespace vorn {

FieldValues BirthDate::fields() const
{
    // The two forms exclude each other, and all five fields are set each time so that nothing of
    // the other form stays in the row. A date of which only the year 1950 is known gives osob_d_b
    // true, day 0, month 0, year 1950 and an empty d_birth.
    return {{u"osob_d_b"_s, inParts},
            {u"d_b_d"_s, inParts ? day : 0},
            {u"d_b_m"_s, inParts ? month : 0},
            {u"d_b_y"_s, inParts ? year : 0},
            {u"d_birth"_s, inParts ? QDate() : whole}};
}

PersonRecords::PersonRecords(DbfTable& list, DbfTable& questionnaires, const QString& folder, Numbers numbers)
    : m_list(list)
    , m_questionnaires(questionnaires)
    , m_numbers(std::move(numbers))
{
    // A table the caller has already opened is used as it is.
    if (!m_list.isOpen())
        m_list.open(folder, u"spisok.dbf"_s);
    if (!m_questionnaires.isOpen())
        m_questionnaires.open(folder, u"anket.dbf"_s);
    // The searches by `num` below set no index themselves and depend on this one. Code that
    // changes it through questionnaires() has to put it back.
    m_questionnaires.setIndexName(u"num"_s);
}

// The order of the tests matters: an empty text and the zeros are sorted out before the check
// digits are looked at, so neither refuses a document. The check runs on the stored form, whatever
// the spelling given: "11223344595" becomes "112-233-445 95", whose check digits 95 are right, and
// is a Number.
SourceSnils SourceSnils::of(const QString& given)
{
    if (given.trimmed().isEmpty() || Proverka_snils(given) == SnilsCheck::NoNumber)
        return {};
    if (namesNoPerson(given))
        return {Kind::Zeros, given.trimmed()};
    const std::optional<QString> digits = snilsDigits(given);
    const std::optional<QString> stored = digits ? Format_snils(digits->toLongLong()) : std::nullopt;
    if (!stored || Proverka_snils(*stored) != SnilsCheck::Valid)
        return {Kind::Malformed, given};
    return {Kind::Number, *stored};
}

namespace {

QString fullName(const PersonName& name)
{
    return name.family + u' ' + name.name + u' ' + name.father;
}

} // namespace

QString malformedSnilsLine(const QString& text, const PersonName& name)
{
    // A source without names (earnings by number) names the number alone.
    const bool named = !(name.family.isEmpty() && name.name.isEmpty() && name.father.isEmpty());
    // Eleven digits that fail the check are a mistyped number, not a short one.
    const QString fault = snilsDigits(text) ? u"\" с неверным контрольным числом"_s : u"\" не из 11 цифр"_s;
    // Each text in `fault` begins with the quote that closes the one opened here.
    return u"Ошибка. Страховой номер \""_s + text + fault + (named ? u": "_s + fullName(name) : QString())
           + u". Документ не загружен."_s;
}

std::optional<SnilsNote> noteOf(const SourceSnils& snils, const PersonName& name)
{
    switch (snils.kind) {
    case SourceSnils::Kind::Malformed:
        return SnilsNote{malformedSnilsLine(snils.text, name), true};
    case SourceSnils::Kind::Zeros: {
        const bool named = !(name.family.isEmpty() && name.name.isEmpty() && name.father.isEmpty());
        return SnilsNote{u"Предупреждение. Страховой номер "_s + snils.text
                             + (named ? u" у "_s + fullName(name) : QString()) + u": номера нет, документ загружен без номера."_s,
                         false};
    }
    case SourceSnils::Kind::None:
    case SourceSnils::Kind::Number:
        break;
    }
    return std::nullopt;
}

QString otherNumberNamesakeLine(const PersonName& name, const QString& snils)
{
    return u"Однофамилец с другим страховым номером: "_s + name.family + u' ' + name.name + u' ' + name.father
           + u' ' + snils + u". Добавлен новый сотрудник."_s;
}

namespace {

// The key would be searched with "?" for each such character, and would find whoever else
// came in that way, from a source read in another code page than its own.
bool nameFits(const DbfTable& list, const PersonName& name)
{
    const Codepage page = codepageOfDriver(list.languageDriver());
    return isEncodable(name.family, page) && isEncodable(name.name, page) && isEncodable(name.father, page);
}

} // namespace

std::optional<qint64> PersonRecords::findByName(const PersonName& name)
{
    if (!nameFits(m_list, name))
        return std::nullopt;
    // findBySnils() leaves the list on another index, so the index is chosen anew for each search.
    m_list.setIndexName(u"fio"_s);
    if (!m_list.findValues({name.family, name.name, name.father}))
        return std::nullopt;
    return m_list.value(u"num").toLongLong();
}

// Looks twice: first through the index for the stored form, then among the rows that spell the
// number otherwise. The list may be moved even when nobody is found.
std::optional<qint64> PersonRecords::findBySnils(const QString& snils)
{
    const std::optional<QString> digits = snilsDigits(snils);
    if (!digits)
        return std::nullopt;
    m_list.setIndexName(u"snils"_s);
    if (m_list.findValues({*Format_snils(digits->toLongLong())}))
        return m_list.value(u"num").toLongLong();
    // The first miss costs one pass over the whole list; later misses only look into the hash.
    if (!m_otherSpellings) {
        m_otherSpellings.emplace();
        for (m_list.first(); !m_list.eof(); m_list.next()) {
            const QString stored = m_list.value(u"snils").toString();
            const std::optional<QString> storedDigits = snilsDigits(stored);
            // A row storing "11223344595" is kept under these digits; one storing "112-233-445 95"
            // is not, as the index finds it. Of two such rows with the same digits, the hash keeps
            // the one read later.
            if (storedDigits && stored != *Format_snils(storedDigits->toLongLong()))
                m_otherSpellings->insert(*storedDigits, m_list.bookmark());
        }
    }
    const auto found = m_otherSpellings->constFind(*digits);
    if (found == m_otherSpellings->cend() || !m_list.gotoBookmark(*found))
        return std::nullopt;
    // The row may have been given the stored form, or another number, since.
    if (snilsDigits(m_list.value(u"snils").toString()) != digits)
        return std::nullopt;
    return m_list.value(u"num").toLongLong();
}

PersonFound PersonRecords::find(const PersonName& name, const QString& snils)
{
    if (snils.isEmpty())
        return {findByName(name)};
    if (const std::optional<qint64> num = findBySnils(snils))
        return {num};
    if (!nameFits(m_list, name))
        return {};
    // Of the namesakes, one without a number may be the person; one with a number is not.
    m_list.setIndexName(u"fio"_s);
    // Equal bounds leave only the rows of exactly this name.
    m_list.setRangeValues({name.family, name.name, name.father}, {name.family, name.name, name.father});
    std::optional<DbfTable::Bookmark> withoutNumber;
    bool numbered = false;
    // A stored text without eleven digits counts as no number. The loop still calls next() after
    // the row it wanted, so the bookmark is needed to get back to it.
    for (; !m_list.eof() && !withoutNumber; m_list.next()) {
        if (snilsDigits(m_list.value(u"snils").toString()))
            numbered = true;
        else
            withoutNumber = m_list.bookmark();
    }
    m_list.cancelRange();
    if (withoutNumber && m_list.gotoBookmark(*withoutNumber)) {
        PersonFound found{m_list.value(u"num").toLongLong()};
        storeNumber(snils);
        found.tookNumber = true;
        found.line = u"Предупреждение. "_s + fullName(name) + u" найден по фамилии, имени и отчеству и получил страховой номер "_s
                     + snils + u'.';
        return found;
    }
    // Here all namesakes, if there are any, have other numbers. The flag lets the caller log that
    // before adding a new person.
    return {std::nullopt, numbered};
}

// Writes to the row the list stands on and returns to it after posting, since find() promises to
// leave the list on the person found.
void PersonRecords::storeNumber(const QString& snils)
{
    const DbfTable::Bookmark row = m_list.bookmark();
    m_list.edit();
    m_list.setValue(u"snils", snils);
    m_list.post();
    m_list.gotoBookmark(row);
}

qint64 PersonRecords::append(const PersonRow& person)
{
    const qint64 num = startNew();
    setList(person);
    setQuestionnaire(person);
    finish();
    return num;
}

// Both rows stay open with the same number until finish() posts them; the caller fills in the
// other fields in between.
qint64 PersonRecords::startNew()
{
    const qint64 num = m_numbers();
    m_list.append();
    m_list.setValue(u"num", num);
    m_list.setValue(u"check", false);
    m_list.setValue(u"uvol", false);
    m_questionnaires.append();
    m_questionnaires.setValue(u"num", num);
    return num;
}

PersonRecords::Questionnaire PersonRecords::startEdit(qint64 num)
{
    m_list.edit();
    return editQuestionnaire(num);
}

// Unlike editQuestionnaire(), this posts the new row itself and leaves an existing one alone, so
// no finish() belongs after it.
bool PersonRecords::addMissingQuestionnaire(qint64 num, const FieldValues& questionnaire)
{
    if (m_questionnaires.findValues({num}))
        return false;
    m_questionnaires.append();
    m_questionnaires.setValue(u"num", num);
    for (const auto& [field, value] : questionnaire)
        m_questionnaires.setValue(field, value);
    m_questionnaires.post();
    return true;
}

bool PersonRecords::fillEmptyBirthDate(qint64 num, const BirthDate& birth)
{
    if (!birth.given() || !m_questionnaires.findValues({num}))
        return false;
    // A date known in parts has an empty d_birth, so the flag has to be looked at too, or such a
    // date would be overwritten.
    if (m_questionnaires.value(u"d_birth").toDate().isValid() || m_questionnaires.value(u"osob_d_b").toBool())
        return false;
    m_questionnaires.edit();
    for (const auto& [field, value] : birth.fields())
        m_questionnaires.setValue(field, value);
    m_questionnaires.post();
    return true;
}

// The row is left open in both cases, for finish() to post. A new one holds nothing but the number
// so far.
PersonRecords::Questionnaire PersonRecords::editQuestionnaire(qint64 num)
{
    if (m_questionnaires.findValues({num})) {
        m_questionnaires.edit();
        return Questionnaire::Found;
    }
    m_questionnaires.append();
    m_questionnaires.setValue(u"num", num);
    return Questionnaire::Created;
}

// Expects both tables to be in the middle of an append or an edit.
void PersonRecords::finish()
{
    m_questionnaires.post();
    m_list.post();
}

// `num` serves only to find the questionnaire. The list row changed is the one the list stands on,
// so the two have to agree.
void PersonRecords::rewrite(qint64 num, const PersonRow& person)
{
    m_list.edit();
    setList(person);
    editQuestionnaire(num);
    setQuestionnaire(person);
    finish();
}

void PersonRecords::setList(const PersonRow& person)
{
    m_list.setValue(u"family", person.name.family);
    m_list.setValue(u"name", person.name.name);
    m_list.setValue(u"father", person.name.father);
    // A source without a number leaves the stored one as it is.
    if (person.snils)
        m_list.setValue(u"snils", *person.snils);
}

void PersonRecords::setQuestionnaire(const PersonRow& person)
{
    // Fields the row does not name keep their values in a questionnaire that already exists.
    for (const auto& [field, value] : person.questionnaire)
        m_questionnaires.setValue(field, value);
}

} // namespace vorn
