/*
 * Settles which stored person a document belongs to, and words the log lines for documents that
 * are refused. claimPerson takes the match from PersonRecords::find and then reads the names from
 * the row the list was left on, so nothing may move that cursor in between. namesakesOf collects
 * the people of one name, and namesakesLine tells them apart in the log.
 */
#include "import/PersonClaim.h"

#include "persons/Snils.h"
#include "platform/dbf/DbfTable.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QString fullName(const PersonName& name)
{
    return name.family + u' ' + name.name + u' ' + name.father;
}

// Reads the row the list stands on; the caller has to put it there first.
PersonName storedName(const DbfTable& list)
{
    return {list.value(u"family").toString().trimmed(), list.value(u"name").toString().trimmed(),
            list.value(u"father").toString().trimmed()};
}

// The stored form of a stored number, or empty for none.
QString storedForm(const QString& stored)
{
    const std::optional<QString> digits = snilsDigits(stored);
    return digits ? Format_snils(digits->toLongLong()).value_or(QString()) : QString();
}

} // namespace

bool sameSurnameAndName(const PersonName& a, const PersonName& b)
{
    // Case and outer spaces do not count: "ИВАНОВ " and "Иванов" are equal.
    return a.family.trimmed().compare(b.family.trimmed(), Qt::CaseInsensitive) == 0
           && a.name.trimmed().compare(b.name.trimmed(), Qt::CaseInsensitive) == 0;
}

QString numberOfAnotherLine(const QString& snils, const PersonName& document, const PersonName& stored)
{
    return u"Ошибка. Страховой номер "_s + snils + u" в документе у "_s + fullName(document) + u", в базе у "_s
           + fullName(stored) + u": документ не загружен."_s;
}

QString twiceInPacketLine(const PersonName& name, const QString& snils)
{
    const QString number = snils.isEmpty() ? QString() : u" (страховой номер "_s + snils + u')';
    return u"Ошибка. Документ на "_s + fullName(name) + number
           + u" за этот период уже есть в пачке: второй документ не загружен."_s;
}

PersonClaim claimPerson(PersonRecords& persons, const PersonName& name, const QString& snils)
{
    const PersonFound found = persons.find(name, snils);
    PersonClaim claim{found.num, {}, {}, found.namesakeOfOtherNumber};
    if (found.tookNumber)
        claim.taken = found.line;
    // Only a match by number needs the name check. Without a number, or with one just taken, the
    // person was found by the name itself.
    if (!found.num || snils.isEmpty() || found.tookNumber)
        return claim;
    DbfTable& list = persons.list();
    if (!sameSurnameAndName(storedName(list), name)) {
        claim.refusal = numberOfAnotherLine(snils, name, storedName(list));
        claim.num.reset();
    }
    return claim;
}

QList<Namesake> namesakesOf(PersonRecords& persons, const PersonName& name)
{
    QList<Namesake> namesakes;
    // Besides testing that the name exists, this puts the list on the index `fio`, which the range
    // below runs over.
    if (!persons.findByName(name))
        return namesakes;
    DbfTable& list = persons.list();
    list.setRangeValues({name.family, name.name, name.father}, {name.family, name.name, name.father});
    for (list.first(); !list.eof(); list.next())
        namesakes.append({list.value(u"num").toLongLong(), storedForm(list.value(u"snils").toString())});
    // The list is shared with the caller, who would otherwise go on within this one name.
    list.cancelRange();
    return namesakes;
}

QString namesakesLine(const PersonName& name, const QList<Namesake>& namesakes)
{
    QStringList whom;
    for (const Namesake& namesake : namesakes) {
        // A namesake without an insurance number can only be told by his number in the list.
        whom << (namesake.snils.isEmpty() ? u"номер в списке "_s + QString::number(namesake.num)
                                          : u"страховой номер "_s + namesake.snils);
    }
    return u"Ошибка. В базе несколько сотрудников "_s + fullName(name) + u" ("_s + whom.join(u", "_s)
           + u"): по имени не различить, документ не загружен."_s;
}

} // namespace vorn
