/*
 * Finds the forms of later periods whose accrued parts stop matching the rules once a form is
 * saved, words them for the user and stores the new values. followingChanges recomputes each later
 * form against one ledger of the year and keeps those that differ by kopecks. laterFormsOffer
 * splits that list into forms already sent, which are only reported, and the rest, collected in a
 * list that writeChanges can take. The text helpers give each message line the same shape: person,
 * form, then the parts before and after.
 */
#include "forms2010/ChangedAccruals.h"

#include "persons/DbfQuestionnaires.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Numbers.h"
#include "refbooks/DbfRateTables.h"

#include <map>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QString partsText(double strah, double nakop)
{
    return formatFixed(strah, 2) + u" / "_s + formatFixed(nakop, 2);
}

QString changeText(const PartsChange& change)
{
    return partsText(change.before.strah, change.before.nakop) + u" -> "_s
        + partsText(change.after.strah, change.after.nakop);
}

// Amounts are compared as whole units at two decimals, so noise in a double below a kopeck does
// not make a form look changed.
bool sameKopecks(double a, double b)
{
    return Decimal::of(a).units(2) == Decimal::of(b).units(2);
}

// "СЗВ-6 КОРР за 2 полугодие 2010"
QString formText(const FormOfYear& form)
{
    const QString table = form.table == FormTable2010::Spv ? u"СПВ-1"_s : u"СЗВ-6"_s;
    return u"%1 %2 за %3"_s.arg(table, form.kind, reportingPeriodText(form.described()));
}

// The person (left out when empty), the form, then what changed of it.
QString formLine(const QString& person, const FormOfYear& form, const QString& changes)
{
    const QString line = formText(form) + u": "_s + changes;
    return person.isEmpty() ? line : person + u": "_s + line;
}

} // namespace

bool accrualDiffers(const FormOfYear& form, const AccruedContributions& now)
{
    return partsChange({form.strah, form.nakop}, now).has_value();
}

// One changed part is enough to return both, so a message shows the pair even when only strah
// moved.
std::optional<PartsChange> partsChange(const AccruedContributions& before, const AccruedContributions& after)
{
    if (sameKopecks(before.strah, after.strah) && sameKopecks(before.nakop, after.nakop))
        return std::nullopt;
    return PartsChange{before, after};
}

QString changedAccrualLine(const QString& person, const ChangedAccrual& change)
{
    return formLine(person, change.form, changeText({{change.form.strah, change.form.nakop}, change.now}));
}

// The accrued parts carry no label, the other two sums do. With no sum changed the line ends after
// the colon, so callers check changed() first.
QString changedSumsLine(const QString& person, const ChangedSums& change)
{
    QStringList parts;
    if (change.accrued)
        parts << changeText(*change.accrued);
    if (change.paid)
        parts << u"уплачено "_s + changeText(*change.paid);
    if (change.charged)
        parts << u"доначислено "_s + changeText(*change.charged);
    return formLine(person, change.form, parts.join(u"; "_s));
}

// An initial form never counts as sent here, however early it was made. The comparison is strict:
// with saved made in period 2 of 2011, a correction made in period 1 is sent, one made in period 2
// is not.
bool sentBefore(const FormOfYear& form, const FormOfYear& saved)
{
    return form.corrects() && form.made < saved.made;
}

QString newCorrectionLine(const ChangedAccrual& change)
{
    return formText(change.form) + u": нужна новая корректирующая форма"_s;
}

// The heading is written before the list is looked at, so empty changes still give a message, with
// asks false. The closing question speaks of the remaining forms only when sent ones were listed
// above it.
LaterFormsOffer laterFormsOffer(const FormOfYear& saved, const QList<ChangedAccrual>& changes)
{
    LaterFormsOffer offer;
    offer.message = u"Остаток предела базы для начисления взносов\rизменился для более поздних форм "
                    u"сотрудника\rза %1 год:"_s.arg(saved.described().year);
    bool anySent = false;
    for (const ChangedAccrual& change : changes) {
        if (sentBefore(change.form, saved)) {
            anySent = true;
            offer.message += u'\r' + newCorrectionLine(change);
        } else {
            offer.recomputed.append(change);
            offer.message += u'\r' + changedAccrualLine(QString(), change);
        }
    }
    offer.asks = !offer.recomputed.isEmpty();
    if (offer.asks)
        offer.message += anySent ? u"\rПересчитать начисленные взносы остальных форм?"_s
                                 : u"\rПересчитать начисленные взносы этих форм?"_s;
    return offer;
}

QList<ChangedAccrual> followingChanges(const QString& folder, const FormOfYear& saved, qint64 person)
{
    // This category accrues from the minimum wage and its main periods, not from income under the
    // cap, so a save cannot shift its later forms.
    if (saved.category == kIndividualCategory)
        return {};
    const YearLedger ledger = ledgerOfPerson(folder, person, saved.described().year);
    const DbfRateTables rates(folder);
    const DbfQuestionnaires persons(folder);
    QList<ChangedAccrual> changes;
    for (const FormOfYear& later : ledger.standingAfter(saved)) {
        // The main periods can stay empty because accrualOf reads them for the individual category
        // alone, which has returned above. A form whose rates or questionnaire are missing gives
        // no accrual and is passed over without a message.
        const std::optional<AccruedContributions> now = accrualOf(rates, persons, later, person, ledger, {});
        if (!now || !accrualDiffers(later, *now))
            continue;
        // What the period accrued before the form: forms these changes never touch.
        ChangedAccrual change{person, later, *now, std::nullopt};
        if (later.table == FormTable2010::Szv6 && later.corrects())
            change.charges = additionalCharges(later, *now, ledger);
        changes.append(change);
    }
    return changes;
}

void writeChanges(const QString& folder, const QList<ChangedAccrual>& changes)
{
    // Each table is opened once, on its first change. std::map does not move its elements, so a
    // dataset handed to writes keeps its address when the second table is added, and writes,
    // declared later, is destroyed before the datasets.
    std::map<FormTable2010, DbfDataset> tables;
    RowWrites writes;
    for (const ChangedAccrual& change : changes) {
        const FormOfYear& form = change.form;
        DbfDataset& table = tables[form.table];
        if (!table.isOpen()) {
            table.open(folder, stemOf(form.table) + u".dbf"_s);
            table.setIndexName(u"num_period"_s);
        }
        // The tag is keyed by the period the form was made in, not the one it describes, and
        // several forms can share that key, hence the search by num_doc. A form no longer found is
        // skipped and the others are still written.
        table.setRange({change.person, form.made.year, form.made.code}, {change.person, form.made.year, form.made.code});
        while (!table.eof() && table.asInteger(u"num_doc"_s) != form.num_doc)
            table.next();
        if (table.eof())
            continue;
        writes.edit(table);
        table.setValue(u"strah"_s, change.now.strah);
        table.setValue(u"nakop"_s, change.now.nakop);
        if (change.charges) {
            table.setValue(u"str_don"_s, change.charges->strah);
            table.setValue(u"nak_don"_s, change.charges->nakop);
        }
        writes.postBegun();
    }
    writes.commit();
}

} // namespace vorn
