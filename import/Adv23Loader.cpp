/*
 * Loads applications about the insurance certificate, one class serving both kinds through the
 * table, counter and messages that rulesOf() gives. read() takes two names from the document: the
 * one in the certificate, by which admits() finds the person, and the changed one, by which
 * findExisting() tells one application of that person from another. admits() leaves the person's
 * number in m_num, which both the search and a new row need, so it has to run between read() and
 * them. writeNew() and writeOver() differ in how the row is opened and share write() for the rest.
 */
#include "import/Adv23Loader.h"

#include "import/PersonClaim.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// What differs between the two kinds outside read(): a new kind needs its own set here and a
// branch in rulesOf().
struct KindRules {
    QString table;
    QString counter;
    QString missingPerson;
    QString loaded;
    QString skipped;
};

const KindRules& rulesOf(Adv23Loader::Kind kind)
{
    static const KindRules adv2{u"adv2.dbf"_s, u"num_adv2"_s, u"Ошибка. Нет анкетных данных для загружаемой АДВ-2."_s,
                                u"Информация. Заявление об обмене страхового свидетельства загружено."_s,
                                u"Информация. Заявление об обмене страхового свидетельства пропущено."_s};
    static const KindRules adv3{
        u"adv3.dbf"_s, u"num_Adv3"_s, u"Ошибка. Нет анкетных данных для загружаемой АДВ-3."_s,
        u"Информация. Заявление о выдаче дубликата страхового свидетельства загружено."_s,
        u"Информация. Заявление о выдаче дубликата страхового свидетельства пропущено."_s};
    return kind == Adv23Loader::Kind::Adv2 ? adv2 : adv3;
}

} // namespace

Adv23Loader::Adv23Loader(const ImportRun& run, Kind kind)
    : DocumentLoader(run, kPersonDocuments.toString())
    , m_kind(kind)
{
}

void Adv23Loader::openTables()
{
    m_persons.emplace(personRecords());
    openTable(tables().Dbf, rulesOf(m_kind).table, u"fio"_s);
}

void Adv23Loader::read(const XmlNode& document)
{
    const XmlNode certificate = lookup(document, u"ФИОизСТрахового");
    const XmlNode changed = lookup(document, u"ИзменившиесяДанные");
    // The fund's own duplicate application names the person as he is and changes nothing: in
    // the certificate's elements of the document, or in an older layout in plain ones.
    const bool ownPerson = m_kind == Kind::Adv3 && !changed;
    const XmlNode person = ownPerson ? document : changed;
    const XmlNode plainName = lookup(document, u"ФИО");
    // The certificate's own element comes first. Without it, a duplicate application with no
    // changed data falls back to the plain name, while any other document is left with an empty
    // name, which admits() refuses.
    m_certificateName = certificate ? readName(certificate) : ownPerson ? readName(plainName) : PersonName();
    // With no changed data the person keeps his name, so a duplicate application holding only the
    // certificate's name gets that name in both members, and one holding only the plain name gets
    // the plain one in both.
    m_changedName = ownPerson ? (plainName ? readName(plainName) : m_certificateName) : readName(changed);
    // A patronymic alone does not count as a name.
    m_unnamed = m_certificateName.family.isEmpty() && m_certificateName.name.isEmpty();
    m_snils = readSnils(document, m_certificateName);
    // A document without its changed data is still written, with that data empty: every
    // search below a missing element finds nothing.
    if (!person)
        warn(u"Ошибка. Не найден тэг <ИзменившиесяДанные>."_s);
    // True only for a duplicate application without changed data and without the plain name
    // element; sex and birth date are then read from the elements named after the certificate. If
    // the plain name is there, the plain elements are read, even when the certificate's name
    // stands beside it.
    const bool certificateElements = ownPerson && !plainName;
    QString sex;
    readText(person, certificateElements ? u"ПолИзСтрахового" : u"Пол", sex, 10);
    const BirthElements birth = certificateElements
                                    ? BirthElements{u"ДатаРожденияИзСтрахового", u"ДатаРожденияИзСтраховогоОсобая"}
                                    : BirthElements{};
    m_fields = FieldValues{{u"pol"_s, sex}} + readBirthDate(person, {}, birth).fields() + readTexts(person, kBirthplace)
               + readTexts(person, {kCitizenship});
    const XmlNode registered = lookup(person, u"АдресРегистрации");
    const XmlNode actual = lookup(person, u"АдресФактический");
    QString telephone;
    readText(person, u"Телефон", telephone, 20);
    QDate filled;
    // The date is looked up in the whole document, but only when the person's data were found:
    // otherwise the error above is enough, and the field is written from an empty date.
    if (person) {
        readDate(document, u"ДатаЗаполнения", filled, DateText::WithTime,
                 u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    }
    QString withoutPatronymic;
    QString withoutBirthplace;
    readText(document, u"ПризнакОтменыОтчества", withoutPatronymic, 20);
    readText(document, u"ПризнакОтменыМестаРождения", withoutBirthplace, 20);
    m_fields += FieldValues{{u"telefon"_s, telephone}, {u"d_zapol"_s, withoutZeroDate(filled)}}
                + addressFields(registered, u"r_"_s) + addressFields(actual, u"f_"_s)
                + FieldValues{{u"otm_otch"_s, withoutPatronymic}, {u"otm_mest"_s, withoutBirthplace}};
}

bool Adv23Loader::admits()
{
    if (m_unnamed) {
        warn(u"Ошибка. Не найдены Фамилия и Имя застрахованного лица (тэг <ФИОизСтрахового>)."_s);
        return false;
    }
    // A person is never created for an application: one of another number is missing too.
    const PersonClaim claim = claimPerson(*m_persons, m_certificateName, m_snils);
    // A refusal is checked before a missing person, so that its own reason is logged and not the
    // general message.
    if (claim.refusal) {
        warn(*claim.refusal);
        return false;
    }
    if (!claim.num) {
        warn(rulesOf(m_kind).missingPerson);
        return false;
    }
    // This is only told: the application is still loaded for the person found.
    if (claim.taken)
        warn(*claim.taken);
    m_num = *claim.num;
    return true;
}

bool Adv23Loader::findExisting()
{
    // The key is the person's number and the whole changed name. Two applications of one person to
    // different surnames are therefore two rows, and the same one loaded again finds its first
    // row.
    return standOnKey(tables().Dbf, {m_num, m_changedName.family, m_changedName.name, m_changedName.father});
}

void Adv23Loader::writeNew()
{
    // The number is taken before the row is opened, so a failure after this point wastes a number
    // and leaves no row without one.
    const qint64 numDoc = nextNumber(rulesOf(m_kind).counter);
    DbfTable& applications = tables().Dbf;
    applications.append();
    applications.setValue(u"num", m_num);
    applications.setValue(u"check", false);
    applications.setValue(u"num_doc", numDoc);
    write();
}

void Adv23Loader::writeOver()
{
    // The row keeps its num, num_doc and check, since write() sets none of them.
    tables().Dbf.edit();
    write();
}

// Fills and posts the row that is already open: append() or edit() must come first.
void Adv23Loader::write()
{
    DbfTable& applications = tables().Dbf;
    applications.setValue(u"family", m_changedName.family);
    applications.setValue(u"name", m_changedName.name);
    applications.setValue(u"father", m_changedName.father);
    for (const auto& [field, value] : m_fields)
        applications.setValue(field, value);
    applications.post();
}

QString Adv23Loader::loadedLine() const
{
    return rulesOf(m_kind).loaded;
}

QString Adv23Loader::skippedLine() const
{
    return rulesOf(m_kind).skipped;
}

} // namespace vorn
