#include "forms2010/ContributionRecount.h"

#include "forms/FormRecount.h"
#include "forms2010/CapOfYear.h"
#include "persons/RunQuestionnaires.h"
#include "platform/data/DbfDataset.h"
#include "refbooks/DbfRateTables.h"
#include "refbooks/RunRateTables.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kIndividual = u"ФЛ"_s;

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

// The tables of one run: the forms on num_period, their main periods, and the rates and
// questionnaires the rules look up. The caller ranges forms() to a person and hands each form
// to take().
class Recount {
public:
    Recount(const QString& folder, const RecountRequest& request)
        : m_request(request), m_tables(folder), m_persons(folder), m_year(request.selection.year.toInt())
    {
        openTable(m_forms, folder, request.selection.table + u".dbf"_s, u"num_period"_s);
        openTable(m_periods, folder, request.selection.table + u"s.dbf"_s, u"num_nzap"_s);
    }

    DbfDataset& forms() { return m_forms; }
    RecountResult result() const { return m_result; }

    // The form under the cursor, when selected.
    void take(qint64 person)
    {
        if (!m_request.selection.matches(m_forms))
            return;
        AccruedContributions accrued{m_forms.asFloat(u"strah"_s), m_forms.asFloat(u"nakop"_s)};
        bool accruedChanged = false;
        if (computesAccruals()) {
            const std::optional<AccruedContributions> computed = compute(person);
            if (!computed) {
                ++m_result.failed;
                return;
            }
            ++m_result.computed;
            accrued = *computed;
            accruedChanged = true;
        }
        const std::optional<PaidContributions> paid = payment(accrued);
        if (!accruedChanged && !paid)
            return;
        m_forms.edit();
        if (accruedChanged) {
            m_forms.setValue(u"strah"_s, accrued.strah);
            m_forms.setValue(u"nakop"_s, accrued.nakop);
        }
        if (paid) {
            m_forms.setValue(u"str_upl"_s, paid->str_upl);
            m_forms.setValue(u"nak_upl"_s, paid->nak_upl);
        }
        m_forms.post();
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

    std::optional<AccruedContributions> compute(qint64 person)
    {
        const FormOfYear form = formOfYear(m_forms);
        if (form.category == kIndividual) {
            const ReportingPeriod described = form.described();
            return Rasch_vznos_2010(m_rates, m_persons, form.category, m_year, {form.income, {}}, person,
                                    {mainPeriodsOf(m_periods, form.num_doc),
                                     reportingDays(described.year, described.code)});
        }
        return Rasch_vznos_2010(m_rates, m_persons, form.category, m_year, {form.income, incomeBefore(form, person)},
                                person, {});
    }

    // What the person's forms of the earlier periods of the year hold, read through the run's own
    // cursor, which comes back to the form; the first period of a year has none to read.
    Decimal incomeBefore(const FormOfYear& form, qint64 person)
    {
        if (form.described().code <= 1)
            return {};
        const Dataset::Bookmark here = m_forms.bookmark();
        const QList<FormOfYear> forms = formsOfPerson(m_forms, person, form.described().year);
        m_forms.gotoBookmark(here);
        return vorn::incomeBefore(form, forms);
    }

    // Only initial forms are paid.
    std::optional<PaidContributions> payment(const AccruedContributions& accrued) const
    {
        if (m_forms.asString(u"tip_sved"_s) != u"ИСХД")
            return std::nullopt;
        switch (m_request.payments) {
        case PaymentAction::Keep: return std::nullopt;
        case PaymentAction::Copy: return PaidContributions{accrued.strah, accrued.nakop};
        case PaymentAction::Percentage: return Koef_uplaty(u"ИСХД"_s, accrued, m_request.percentages);
        }
        return std::nullopt;
    }

    const RecountRequest& m_request;
    DbfRateTables m_tables;
    RunRateTables m_rates{m_tables};
    RunQuestionnaires m_persons;
    int m_year;
    DbfDataset m_forms;
    DbfDataset m_periods;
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

} // namespace vorn
