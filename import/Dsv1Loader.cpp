/*
 * Loads DSV-1 applications into dsv1.dbf, one packet document at a time. The overridden steps hand
 * data on through the members: read() fills the person, office, certifier and date, admits() turns
 * the person into m_num, and the key search and the writing use the results. So read() has to come
 * first, and admits() before findExisting() or writeNew().
 */
#include "import/Dsv1Loader.h"

#include "import/PersonClaim.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {

Dsv1Loader::Dsv1Loader(const ImportRun& run)
    : DocumentLoader(run, kPersonDocuments.toString())
{
}

void Dsv1Loader::openTables()
{
    m_persons.emplace(personRecords());
    openTable(tables().Dbf, u"dsv1.dbf"_s, u"pf_dzay"_s);
}

void Dsv1Loader::read(const XmlNode& document)
{
    // The members outlive one document, so they are emptied before reading and nothing of the
    // former application can reach this one.
    m_office.clear();
    m_certifier.clear();
    readText(document, u"НаименованиеТерриториальногоОрганаПФР", m_office, 50);
    m_person = {};
    m_person.name = readName(lookup(document, u"ФИО"));
    m_person.snils = readSnils(document, m_person.name);
    const XmlNode block = lookup(document, u"АдресМестаЖительства");
    // A missing address is only warned of: the empty node still goes to addressFields() and the
    // document stays in the load.
    if (!block)
        warn(u"Предупреждение. Не найден Адрес."_s);
    m_person.questionnaire = addressFields(block, u"r_"_s);
    readText(document, u"Удостоверитель", m_certifier, 15);
    // The date keys the application; a missing one stays blank.
    m_date = QDate();
    readDate(document, u"ДатаЗаполнения", m_date, DateText::WithTime,
             u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
}

bool Dsv1Loader::admits()
{
    const PersonClaim claim = claimPerson(*m_persons, m_person.name, m_person.snils.value_or(QString()));
    if (claim.refusal) {
        warn(*claim.refusal);
        return false;
    }
    if (claim.taken)
        warn(*claim.taken);
    // Dereferencing the number relies on the claim reporting such a namesake only for a document
    // that has one.
    if (claim.namesakeOfOtherNumber)
        warn(otherNumberNamesakeLine(m_person.name, *m_person.snils));
    // Comes after the refusal check, so a refused document never gets as far as a person's number.
    m_num = personOrNew(*m_persons, claim.num, m_person);
    return true;
}

bool Dsv1Loader::findExisting()
{
    // All three values must agree: the same person's application to another office, or of another
    // date, counts as a new one.
    return standOnKey(tables().Dbf, {m_num, m_office, m_date});
}

void Dsv1Loader::writeNew()
{
    const qint64 numDoc = nextNumber(u"num_dsv1"_s);
    DbfTable& applications = tables().Dbf;
    applications.append();
    applications.setValue(u"num_doc", numDoc);
    applications.setValue(u"num", m_num);
    applications.setValue(u"check", false);
    write();
}

void Dsv1Loader::writeOver()
{
    // Only the fields set in write() change; num_doc, num and check keep their stored values.
    tables().Dbf.edit();
    write();
}

void Dsv1Loader::write()
{
    DbfTable& applications = tables().Dbf;
    applications.setValue(u"pfr", m_office);
    applications.setValue(u"d_zay", m_date);
    applications.setValue(u"udost", m_certifier);
    applications.post();
}

QString Dsv1Loader::loadedLine() const
{
    return u"Информация. Заявление ДСВ-1 загружено."_s;
}

QString Dsv1Loader::skippedLine() const
{
    return u"Информация. Заявление ДСВ-1 пропущено."_s;
}

} // namespace vorn
