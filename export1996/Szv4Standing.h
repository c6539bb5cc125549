#pragma once

#include "export2010/FormRows.h"
#include "platform/text/Decimal.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <vector>

namespace vorn {

// An SZV-4 form of a year as the year's standing reads it.
struct Szv4YearForm : FormPerson {
    QString personKey; // the eleven digits of the insurance number, or the person's row
    QString tipSved;
    QString vidKor; // empty for an initial form, else "КОРР" or "ОТМН"
    QString kateg;
    QString doptarif;
    bool marked = false;
    qint64 otdel = 0;
    Decimal strah;
    Decimal nakop;
    Decimal dop;

    bool isCorrection() const { return !vidKor.isEmpty(); }
};

// What the fund holds of each person's year, form by form. A person is the insurance number;
// a person without one is his row. Of one person, year and kind of information, what stands is
// what the rule of forms/FormStanding.h leaves of the forms taken by number: a corrective form
// stands in place of what stood, a cancelling one leaves nothing, an initial form made after a
// cancellation stands again.
class Szv4Standing {
public:
    // The SZV-4 forms of the year with their persons. Throws DatasetError.
    static Szv4Standing read(const QString& baseFolder, int year);

    // The forms of the kind of information that stand now, in the order of the persons' names;
    // with `leftOut` (form numbers), what would stand had those forms never been made.
    std::vector<const Szv4YearForm*> standing(const QString& tipSved, const QSet<qint64>& leftOut = {}) const;
    // What stood before the correction and is replaced by it: the last correction made before
    // it, or the initial forms when there is none.
    std::vector<const Szv4YearForm*> replacedBy(const Szv4YearForm& correction) const;
    // Whether the person's year rests on this correction now: made last, and no initial form
    // made after it stands again.
    bool decides(const Szv4YearForm& correction) const;
    // The corrective and cancelling forms of the year, in the order of the persons' names.
    std::vector<const Szv4YearForm*> corrections() const;
    // The other forms of the same person, year and kind of information.
    std::vector<const Szv4YearForm*> sameYearForms(const Szv4YearForm& form) const;
    // Null when the form is not of the year.
    const Szv4YearForm* form(qint64 numDoc) const;

private:
    using Forms = std::vector<const Szv4YearForm*>;
    // The person's forms of a kind of information, by form number.
    const Forms& personForms(const Szv4YearForm& form) const;

    std::deque<Szv4YearForm> m_forms;
    QHash<QString, Forms> m_byPerson; // person key + kind of information
    QHash<qint64, const Szv4YearForm*> m_byNumber;
};

// Names forms for a message: "СИДОРОВ СИДОР СИДОРОВИЧ, КОРР", one a line, the first `shown`
// and the rest counted, as a message box does not scroll.
QString formList(const std::vector<const Szv4YearForm*>& forms, int shown = 10);

} // namespace vorn
