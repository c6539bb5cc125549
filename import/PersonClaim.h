#pragma once

#include "import/PersonRecords.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// Whether the names are of one person: the surname and the first name decide; a patronymic
// alone differing is a spelling of the same person.
bool sameSurnameAndName(const PersonName& a, const PersonName& b);

// The person a document of that name and number (the stored form, or empty) is for, as the base
// holds him: found by number the stored name must be his; found by name, a person without a
// number takes the document's.
struct PersonClaim {
    std::optional<qint64> num;      // none: nobody in the base, or refused
    std::optional<QString> refusal; // the line of a document refused, nothing written for it
    std::optional<QString> taken;   // the line of the number given to a person found by name
    bool namesakeOfOtherNumber = false;
};
PersonClaim claimPerson(PersonRecords& persons, const PersonName& name, const QString& snils);

// The line of a document whose number the base holds under another surname or first name.
QString numberOfAnotherLine(const QString& snils, const PersonName& document, const PersonName& stored);

// The line of the second document of one person that one packet gives for the same period.
QString twiceInPacketLine(const PersonName& name, const QString& snils);

// Every person of exactly that name, in the list's order; the list stands on none in particular.
struct Namesake {
    qint64 num = 0;
    QString snils; // the stored form, or empty
};
QList<Namesake> namesakesOf(PersonRecords& persons, const PersonName& name);
// The line of a document refused because its name alone cannot tell the namesakes apart.
QString namesakesLine(const PersonName& name, const QList<Namesake>& namesakes);

} // namespace vorn
