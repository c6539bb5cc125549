#include "forms2010/ContributionRecount.h"

#include "forms/FormKinds.h"
#include "forms/FormRecount.h"
#include "forms/PersonNames.h"
#include "persons/RunQuestionnaires.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Counts.h"
#include "platform/text/Numbers.h"
#include "refbooks/DbfRateTables.h"
#include "refbooks/RunRateTables.h"

#include <QHash>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The changed forms named one by one in the closing message; the rest are counted.
constexpr int kNamedChanges = 10;

void openTable(DbfDataset& table, const QString& folder, const QString& name, const QString& tag)
{
    table.open(folder, name);
    table.setIndexName(tag);
}

// The main periods of the form in record-number order.
QList<ServicePeriod> mainPeriodsOf(DbfDataset& periods, qint64 form)
{
    QList<ServicePeriod> list;
    periods.setRange({form}, {form});
    for (; !periods.eof(); periods.next())
        list.append({periods.asDate(u"d_beg"_s), periods.asDate(u"d_end"_s)});
    return list;
}

// What follows the person's number in the forms' tag num_period (year, then period), so that
// only the forms of the selection's period are read; nothing when the year is not a number.
QVariantList periodKey(const FormSelection& selection)
{
    bool isNumber = false;
    const int year = selection.year.toInt(&isNumber);
    return isNumber ? QVariantList{year, selection.period} : QVariantList{};
}

// What a recount writes into a form: each sum it sets.
struct SumsWritten {
    std::optional<AccruedContributions> accrued;
    std::optional<AccruedContributions> charged; // of a corrective or cancelling SZV-6 form
    std::optional<PaidContributions> paid;       // of an initial form

    bool any() const { return accrued || charged || paid; }
};

// The tables of one run: the forms on num_period, the other table of forms from 2010 that the
// ledger of a person's year reads too, the main periods, and the rates and questionnaires the
// rules look up. The caller ranges forms() to a person and hands each form to take().
class Recount {
public:
    Recount(const QString& folder, const RecountRequest& request)
        : m_request(request), m_tables(folder), m_persons(folder)
    {
        const QString& table = request.selection.table;
        openTable(m_forms, folder, table + u".dbf"_s, u"num_period"_s);
        openTable(m_periods, folder, table + u"s.dbf"_s, u"num_nzap"_s);
        const FormTable2010 other = table == stemOf(FormTable2010::Spv) ? FormTable2010::Szv6 : FormTable2010::Spv;
        openTable(m_otherForms, folder, stemOf(other) + u".dbf"_s, u"num_period"_s);
        m_charges = m_forms.fieldIndex(u"str_don"_s) >= 0;
    }

    DbfDataset& forms() { return m_forms; }
    const RecountResult& result() const { return m_result; }

    // The form under the cursor, when selected.
    void take(qint64 person)
    {
        if (!m_request.selection.matches(m_forms))
            return;
        const FormOfYear form = formOfYear(m_forms);
        SumsWritten sums;
        if (computesAccruals()) {
            const YearLedger ledger = ledgerFor(form, person);
            const QList<ServicePeriod> main =
                form.category == kIndividualCategory ? mainPeriodsOf(m_periods, form.num_doc) : QList<ServicePeriod>{};
            sums.accrued = accrualOf(m_rates, m_persons, form, person, ledger, main);
            if (!sums.accrued) {
                ++m_result.failed;
                return;
            }
            ++m_result.computed;
            if (m_charges && form.corrects())
                sums.charged = additionalCharges(form, *sums.accrued, ledger);
        }
        sums.paid = payment(sums.accrued.value_or(AccruedContributions{form.strah, form.nakop}));
        if (!sums.any())
            return;
        const ChangedSums change = changeOf(person, form, sums);
        write(sums);
        if (change.changed())
            m_result.changed.append(change);
    }

private:
    bool computesAccruals() const
    {
        switch (m_request.accruals) {
        case AccrualAction::Compute: return true;
        case AccrualAction::ComputeWithIncome: return m_forms.asFloat(u"dohod"_s) != 0;
        case AccrualAction::Keep: return false;
        }
        return false;
    }

    // The person's forms of the year the form describes, read when the rules need them: for the
    // cap (what the earlier periods and the forms filled before it in its own period took), and
    // for what a correction charges in addition. The run's own cursor reads its table and comes
    // back to the form.
    YearLedger ledgerFor(const FormOfYear& form, qint64 person)
    {
        const ReportingPeriod described = form.described();
        const bool capped = form.category != kIndividualCategory;
        if (!capped && !form.corrects())
            return YearLedger({});
        const Dataset::Bookmark here = m_forms.bookmark();
        QList<FormOfYear> forms = formsOfPerson(m_forms, person, described.year);
        m_forms.gotoBookmark(here);
        forms += formsOfPerson(m_otherForms, person, described.year);
        return YearLedger(std::move(forms));
    }

    // What the sums written change of the form under the cursor, as it stands before the write.
    ChangedSums changeOf(qint64 person, const FormOfYear& form, const SumsWritten& sums) const
    {
        ChangedSums change{person, form, std::nullopt, std::nullopt, std::nullopt};
        if (sums.accrued)
            change.accrued = partsChange({form.strah, form.nakop}, *sums.accrued);
        if (sums.charged)
            change.charged = partsChange({m_forms.asFloat(u"str_don"_s), m_forms.asFloat(u"nak_don"_s)}, *sums.charged);
        if (sums.paid)
            change.paid = partsChange({form.str_upl, form.nak_upl}, {sums.paid->str_upl, sums.paid->nak_upl});
        return change;
    }

    // The form under the cursor takes the sums in one post.
    void write(const SumsWritten& sums)
    {
        m_forms.edit();
        if (sums.accrued) {
            m_forms.setValue(u"strah"_s, sums.accrued->strah);
            m_forms.setValue(u"nakop"_s, sums.accrued->nakop);
        }
        if (sums.charged) {
            m_forms.setValue(u"str_don"_s, sums.charged->strah);
            m_forms.setValue(u"nak_don"_s, sums.charged->nakop);
        }
        if (sums.paid) {
            m_forms.setValue(u"str_upl"_s, sums.paid->str_upl);
            m_forms.setValue(u"nak_upl"_s, sums.paid->nak_upl);
        }
        m_forms.post();
    }

    // Only initial forms are paid.
    std::optional<PaidContributions> payment(const AccruedContributions& accrued) const
    {
        if (m_forms.asString(u"tip_sved"_s) != formKind::initial)
            return std::nullopt;
        switch (m_request.payments) {
        case PaymentAction::Keep: return std::nullopt;
        case PaymentAction::Copy: return PaidContributions{accrued.strah, accrued.nakop};
        case PaymentAction::Percentage: return Koef_uplaty(formKind::initial, accrued, m_request.percentages);
        }
        return std::nullopt;
    }

    const RecountRequest& m_request;
    DbfRateTables m_tables;
    RunRateTables m_rates{m_tables};
    RunQuestionnaires m_persons;
    DbfDataset m_forms;
    DbfDataset m_otherForms;
    DbfDataset m_periods;
    bool m_charges = false; // the table keeps additional charges (SZV-6)
    RecountResult m_result;
};

} // namespace

RecountResult recountContributions(const QString& baseFolder, const RecountRequest& request,
                                   const std::function<void(int done, int total)>& progress)
{
    std::optional<Recount> recount;
    try {
        recount.emplace(baseFolder, request);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
    forEachPersonsForm(baseFolder, recount->forms(), periodKey(request.selection),
                       [&](qint64 person) { recount->take(person); }, progress);
    return recount->result();
}

QString recountEndMessage(const QString& baseFolder, const RecountResult& result)
{
    QString message = recountDoneMessage(result.failed);
    if (result.changed.isEmpty())
        return message;
    const qsizetype named = std::min<qsizetype>(result.changed.size(), kNamedChanges);
    QSet<qint64> persons;
    for (qsizetype i = 0; i < named; ++i)
        persons.insert(result.changed.at(i).person);
    const QHash<qint64, QString> names = personNames(baseFolder, persons);
    message += u"\rИзменены суммы взносов форм (%1):"_s.arg(result.changed.size());
    for (qsizetype i = 0; i < named; ++i) {
        const ChangedSums& change = result.changed.at(i);
        message += u'\r' + changedSumsLine(names.value(change.person), change);
    }
    if (result.changed.size() > named)
        message += u"\rи еще %1."_s.arg(counted(result.changed.size() - named, kFormsNoun));
    return message;
}

} // namespace vorn
