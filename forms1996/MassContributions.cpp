#include "forms1996/MassContributions.h"

#include "forms/FormRecount.h"
#include "forms1996/EarlierQuarters.h"
#include "persons/RunQuestionnaires.h"
#include "platform/data/DbfDataset.h"
#include "refbooks/DbfRateTables.h"
#include "refbooks/RunRateTables.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

Decimal exact(double x)
{
    return Decimal::of(x);
}

// The rates of the form's category and the person's questionnaire, when both are found.
struct Lookup
{
    CategoryRates rates;
    Questionnaire person;
};

std::optional<Lookup> lookUp(const RateTables& tables, const Questionnaires& persons, CategoryGroup group,
                             const QString& category, int year, qint64 num)
{
    const auto rates = tables.ratesOf(group, category, year);
    if (!rates)
        return std::nullopt;
    const auto person = persons.find(num);
    if (!person)
        return std::nullopt;
    return Lookup{*rates, *person};
}

} // namespace

std::optional<Szv4Contributions> massSzv4Contributions(const RateTables& tables, const Questionnaires& persons,
                                                       bool withScale, const Szv4Form& form, double storedDop)
{
    const auto found = lookUp(tables, persons, CategoryGroup::Years2002To2009, form.kateg, form.year, form.num);
    if (!found)
        return std::nullopt;
    const Decimal base = exact(form.dohod) + exact(form.sum_podr);
    Decimal strah;
    Decimal nakop;
    if (const auto group = Gruppa_vozr(found->person)) {
        const CategoryRates::Group& g = found->rates.group(*group);
        strah = base.percent(exact(g.strah)) + exact(g.s_strah);
        nakop = base.percent(exact(g.nakop)) + exact(g.s_nakop);
        if (withScale) {
            if (const auto scaled = regressiveParts(tables.scale(found->rates.kod_regr), base, base, *group)) {
                strah = scaled->strah;
                nakop = scaled->nakop;
            }
        }
    }
    strah -= exact(form.podr_str);
    nakop -= exact(form.podr_nak);
    double dop = 0;
    if (!form.doptarif.isEmpty()) {
        const auto rate = tables.additionalRate(CategoryGroup::Years2002To2009, form.doptarif, form.year);
        dop = rate ? base.percent(exact(*rate)).toDouble() : storedDop;
    }
    return Szv4Contributions{strah.toDouble(), nakop.toDouble(), dop};
}

std::optional<double> massSzv3Contribution(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                           const Szv4Form& form, const std::optional<Decimal>& earlierIncome)
{
    const auto found = lookUp(tables, persons, CategoryGroup::Year2001, form.kateg, form.year, form.num);
    if (!found || missingAdditionalRate(tables, CategoryGroup::Year2001, form.doptarif, form.year))
        return std::nullopt;
    // The rates and the tariff are found, so the box's value shown plays no part.
    return Contribution2001(tables, withScale, form.kateg, form.doptarif, form.year, Inputs2001::Batch)
        .inBox(exact(form.dohod), Decimal(), earlierIncome)
        .toDouble();
}

std::optional<Szv1Contributions> massSzv1Contributions(const RateTables& tables, const Questionnaires& persons,
                                                       const QString& category, int year, double income,
                                                       qint64 person)
{
    const auto found = lookUp(tables, persons, CategoryGroup::Years1996To2000, category, year, person);
    if (!found)
        return std::nullopt;
    const CategoryRates::Group& g = found->rates.group(1);
    const Decimal base = exact(income);
    return Szv1Contributions{(base.percent(exact(g.strah)) + exact(g.s_strah)).toDouble(),
                             (base.percent(exact(g.nakop)) + exact(g.s_nakop)).toDouble()};
}

QString tableStemOf(Forms1996Kind kind)
{
    switch (kind) {
    case Forms1996Kind::Szv4: return u"szv4"_s;
    case Forms1996Kind::Szv3: return u"szv3"_s;
    case Forms1996Kind::Szv1: return u"szv1"_s;
    }
    return {};
}

namespace {

// The tariff tables, the questionnaires and the forms of one run; take() recomputes the form
// under the cursor of forms().
class MassRecount {
public:
    MassRecount(const QString& folder, Forms1996Kind kind, bool withScale)
        : m_kind(kind), m_withScale(withScale), m_tables(folder), m_persons(folder)
    {
        m_forms.open(folder, tableStemOf(kind) + u".dbf"_s);
        m_forms.setIndexName(u"num_period"_s);
    }

    DbfDataset& forms() { return m_forms; }
    MassRecountResult result() const { return m_result; }

    void take()
    {
        Szv4Form form;
        form.num = m_forms.asInteger(u"num"_s);
        form.kateg = m_forms.asString(u"kateg"_s);
        form.year = int(m_forms.asInteger(u"period"_s));
        form.dohod = m_forms.asFloat(u"dohod"_s);
        if (m_kind != Forms1996Kind::Szv1) {
            form.doptarif = m_forms.asString(u"doptarif"_s);
            noteMissingRate(form);
        }
        if (m_kind == Forms1996Kind::Szv4) {
            form.sum_podr = m_forms.asFloat(u"sum_podr"_s);
            form.podr_str = m_forms.asFloat(u"podr_str"_s);
            form.podr_nak = m_forms.asFloat(u"podr_nak"_s);
        }
        if (!write(form)) {
            ++m_result.failed;
            return;
        }
        ++m_result.computed;
    }

private:
    void noteMissingRate(const Szv4Form& form)
    {
        const CategoryGroup group =
            m_kind == Forms1996Kind::Szv4 ? CategoryGroup::Years2002To2009 : CategoryGroup::Year2001;
        const auto missing = missingAdditionalRate(m_rates, group, form.doptarif, form.year);
        if (missing && !m_result.missingRates.contains(*missing))
            m_result.missingRates << *missing;
    }

    // Writes the kind's sums of the form; false, writing nothing, when they cannot be computed.
    bool write(const Szv4Form& form)
    {
        switch (m_kind) {
        case Forms1996Kind::Szv4: {
            const auto sums = massSzv4Contributions(m_rates, m_persons, m_withScale, form, m_forms.asFloat(u"dop"_s));
            if (!sums)
                return false;
            m_forms.edit();
            m_forms.setValue(u"strah"_s, sums->strah);
            m_forms.setValue(u"nakop"_s, sums->nakop);
            m_forms.setValue(u"dop"_s, sums->dop);
            break;
        }
        case Forms1996Kind::Szv3: {
            const auto strah = massSzv3Contribution(m_rates, m_persons, m_withScale, form,
                                                    m_earlierQuarters.incomeBefore(quarterFormOf(m_forms)));
            if (!strah)
                return false;
            m_forms.edit();
            m_forms.setValue(u"strah"_s, *strah);
            break;
        }
        case Forms1996Kind::Szv1: {
            const auto sums = massSzv1Contributions(m_rates, m_persons, form.kateg, form.year, form.dohod, form.num);
            if (!sums)
                return false;
            m_forms.edit();
            m_forms.setValue(u"strah"_s, sums->strah);
            m_forms.setValue(u"strah2"_s, sums->strah2);
            break;
        }
        }
        m_forms.post();
        return true;
    }

    Forms1996Kind m_kind;
    bool m_withScale;
    DbfRateTables m_tables;
    RunRateTables m_rates{m_tables};
    RunQuestionnaires m_persons;
    DbfDataset m_forms;
    EarlierQuarters m_earlierQuarters{m_forms};
    MassRecountResult m_result;
};

} // namespace

MassRecountResult recountForms1996(const QString& baseFolder, Forms1996Kind kind, bool withScale,
                                   const std::function<void(int done, int total)>& progress)
{
    std::optional<MassRecount> recount;
    try {
        recount.emplace(baseFolder, kind, withScale);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
    forEachPersonsForm(baseFolder, recount->forms(), {}, [&](qint64) { recount->take(); }, progress);
    return recount->result();
}

} // namespace vorn
