#include "import/PersonRecords.h"

#include "platform/dbf/DbfTable.h"
#include "platform/text/Codepage.h"

using namespace Qt::StringLiterals;

namespace vorn {

FieldValues BirthDate::fields() const
{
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
    if (!m_list.isOpen())
        m_list.open(folder, u"spisok.dbf"_s);
    if (!m_questionnaires.isOpen())
        m_questionnaires.open(folder, u"anket.dbf"_s);
    m_questionnaires.setIndexName(u"num"_s);
}

std::optional<qint64> PersonRecords::findByName(const PersonName& name)
{
    // The key would be searched with "?" for each such character, and would find whoever
    // else came in that way, from a source read in another code page than its own.
    const Codepage page = codepageOfDriver(m_list.languageDriver());
    if (!isEncodable(name.family, page) || !isEncodable(name.name, page) || !isEncodable(name.father, page))
        return std::nullopt;
    m_list.setIndexName(u"fio"_s);
    if (!m_list.findValues({name.family, name.name, name.father}))
        return std::nullopt;
    return m_list.value(u"num").toLongLong();
}

std::optional<qint64> PersonRecords::findBySnils(const QString& snils)
{
    m_list.setIndexName(u"snils"_s);
    if (!m_list.findValues({snils}))
        return std::nullopt;
    return m_list.value(u"num").toLongLong();
}

qint64 PersonRecords::append(const PersonRow& person)
{
    const qint64 num = startNew();
    setList(person);
    setQuestionnaire(person);
    finish();
    return num;
}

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
    if (m_questionnaires.value(u"d_birth").toDate().isValid() || m_questionnaires.value(u"osob_d_b").toBool())
        return false;
    m_questionnaires.edit();
    for (const auto& [field, value] : birth.fields())
        m_questionnaires.setValue(field, value);
    m_questionnaires.post();
    return true;
}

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

void PersonRecords::finish()
{
    m_questionnaires.post();
    m_list.post();
}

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
    if (person.snils)
        m_list.setValue(u"snils", *person.snils);
}

void PersonRecords::setQuestionnaire(const PersonRow& person)
{
    for (const auto& [field, value] : person.questionnaire)
        m_questionnaires.setValue(field, value);
}

} // namespace vorn
