/*
 * Loads a questionnaire into the person record. read() gathers the name and the field list in
 * m_person, admits() refuses a name that several persons share, and findExisting() keeps the
 * number of the person found in m_found. writeNew() and writeOver() then hand the same m_person to
 * m_persons, so both need read() to have run, and openTables() before any search.
 */
#include "import/Adv1Loader.h"

#include "import/PersonClaim.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {

Adv1Loader::Adv1Loader(const ImportRun& run)
    : DocumentLoader(run, kPersonDocuments.toString())
{
}

void Adv1Loader::openTables()
{
    m_persons.emplace(personRecords());
}

void Adv1Loader::read(const XmlNode& document)
{
    // Emptied first because the fields below are appended: without this a second document would
    // carry the questionnaire of the one before it.
    m_person = {};
    PersonName& name = m_person.name;
    readText(document, u"Фамилия", name.family, 35);
    if (!lookup(document, u"Фамилия"))
        warn(u"Предупреждение. Не найдена Фамилия."_s);
    readText(document, u"Имя", name.name, 30);
    if (!lookup(document, u"Имя"))
        warn(u"Предупреждение. Не найдено Имя."_s);
    readText(document, u"Отчество", name.father, 35);

    QString sex;
    readText(document, u"Пол", sex, 10);
    m_person.questionnaire.append({u"pol"_s, sex});
    m_person.questionnaire += readBirthDate(document, u"Предупреждение. Не найдена Дата рождения."_s).fields();
    m_person.questionnaire += readTexts(document, kBirthplace) + readTexts(document, {kCitizenship});
    readAddresses(document);
    m_person.questionnaire +=
        readIdentityDocument(document, u"Предупреждение. Не найден Тип удостоверения."_s);

    QString telephone;
    readText(document, u"Телефон", telephone, 20);
    m_person.questionnaire.append({u"telefon"_s, telephone});
    QDate filled;
    readDate(document, u"ДатаЗаполнения", filled, DateText::WithTime,
             u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    m_person.questionnaire.append({u"d_zapol"_s, withoutZeroDate(filled)});
}

void Adv1Loader::readAddresses(const XmlNode& document)
{
    const XmlNode registered = lookup(document, u"АдресРегистрации");
    if (!registered)
        warn(u"Предупреждение. Не найден Адрес регистрации."_s);
    // A missing address only warns: the empty node is still passed on.
    m_person.questionnaire += addressFields(registered, u"r_"_s);
    m_person.questionnaire += addressFields(lookup(document, u"АдресФактический"), u"f_"_s);
}

bool Adv1Loader::admits()
{
    const QList<Namesake> namesakes = namesakesOf(*m_persons, m_person.name);
    // No namesake means a new person and one means the person himself; from two on, the name
    // cannot tell which record to rewrite, so the document is refused with a warning.
    if (namesakes.size() < 2)
        return true;
    warn(namesakesLine(m_person.name, namesakes));
    return false;
}

bool Adv1Loader::findExisting()
{
    // The questionnaire gives no insurance number: the person is known by the name alone.
    m_found = m_persons->find(m_person.name, QString()).num;
    return m_found.has_value();
}

void Adv1Loader::writeNew()
{
    m_persons->append(m_person);
}

void Adv1Loader::writeOver()
{
    // m_found holds a number only after findExisting() has returned true, so this must not be
    // reached any other way.
    m_persons->rewrite(*m_found, m_person);
}

QString Adv1Loader::loadedLine() const
{
    return u"Информация. Анкетные данные загружены."_s;
}

QString Adv1Loader::skippedLine() const
{
    return u"Информация. Анкетные данные пропущены."_s;
}

} // namespace vorn
