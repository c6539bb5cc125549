#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// What stands at the fund for one person's period: the one rule every reader of the forms of
// both generations follows (the cap and the corrections of a year from 2010, the calculations,
// the 1996–2009 exports and summary sheets, the quarters of 2001). The caller gives the forms
// that state one period of one person (and category, and table, as its forms are kept).
//
// The forms are taken in the order they were made: by the document number a base gives its
// forms one after another, except that a correction made in a later reporting period comes
// after one made in an earlier (corrections come in by packets, and a later one may be loaded
// first); an initial form keeps its place after the corrections numbered before it.
//   - An initial form states the period beside the initial forms before it; after a
//     cancellation it stands again, alone. Once a correction stands, an initial form made
//     after it states nothing: the correction states the period whole.
//   - A corrective form replaces whatever stood: it alone stands.
//   - A cancelling form removes whatever stood: nothing stands.
//   - Payments are what was paid: those of every initial form, whatever follows it. A
//     correction or cancellation changes what was accrued, never what was paid.

// What a form does to its period.
enum class FormAct { Initial, Correction, Cancellation };

// ИСХД and ПЕНС state, КОРР corrects, ОТМН cancels.
FormAct formActOf(const QString& kind);

// A form as the rule sees it.
struct PeriodForm
{
    FormAct act = FormAct::Initial;
    qint64 number = 0; // num_doc
    // The reporting period a correction was made in, as year * 10 + period code; 0 where the
    // table does not keep it (1996–2009) or for an initial form.
    int madeIn = 0;
};

struct PeriodStanding
{
    // The places of all the forms, in the order they were made.
    QList<qsizetype> order;
    // The places (in the list given) of the forms whose sums stand, in the order made.
    QList<qsizetype> stated;
    // The places of the forms whose payments stand: every initial form.
    QList<qsizetype> paid;
    // The correction or cancellation the period rests on now: none while initial forms stand
    // without one.
    std::optional<qsizetype> deciding;

    bool cancelled() const { return stated.isEmpty() && deciding.has_value(); }
};

// What stands of the forms. With `before`, the place of one of them, what stood just before it
// was made: it and the forms made after it left out.
PeriodStanding standingOf(const QList<PeriodForm>& forms, std::optional<qsizetype> before = std::nullopt);

} // namespace vorn
