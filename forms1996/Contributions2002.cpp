#include "forms1996/Contributions2002.h"

#include "forms1996/AmountBox.h"
#include "forms1996/EarlierQuarters.h"
#include "platform/ini/IniFile.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

Decimal exact(double x)
{
    return Decimal::of(x);
}

} // namespace

std::optional<QString> missingAdditionalRate(const RateTables& tables, CategoryGroup group, const QString& tariff,
                                             int year)
{
    if (tariff.isEmpty() || tables.additionalRate(group, tariff, year))
        return std::nullopt;
    return u"Не задан тариф %1 за %2 год"_s.arg(tariff).arg(year);
}

bool regressiveScale(const IniFile& databaseIni)
{
    return databaseIni.readString(u"Rekviz"_s, u"Regress"_s, QString()) == u"Р";
}

std::optional<int> Gruppa_vozr(const Questionnaire& person)
{
    const int year = person.birthYear();
    if (year >= 1967)
        return 3;
    if (person.pol == u"МУЖСКОЙ")
        return year <= 1952 ? 1 : 2;
    if (person.pol == u"ЖЕНСКИЙ")
        return year <= 1956 ? 1 : 2;
    return std::nullopt;
}

std::optional<ExactPensionParts> regressiveParts(const QList<ScaleBand>& bands, const Decimal& bracketBase,
                                                 const Decimal& formulaBase, int group)
{
    std::optional<ExactPensionParts> parts;
    for (const ScaleBand& band : bands) {
        // The bounds are decimals of the table: their doubles order as they do.
        if (!band.holds(bracketBase.toDouble()))
            continue;
        const ScaleBand::Group& g = band.group(group);
        const Decimal above = formulaBase - exact(band.n_gr);
        parts = ExactPensionParts{above.percent(exact(g.strah_p)) + exact(g.strah),
                                  above.percent(exact(g.nakop_p)) + exact(g.nakop)};
    }
    return parts;
}

std::optional<PensionParts> Regress_vznos(const QList<ScaleBand>& bands, double bracketBase, double formulaBase,
                                          int group)
{
    const auto parts = regressiveParts(bands, exact(bracketBase), exact(formulaBase), group);
    if (!parts)
        return std::nullopt;
    return PensionParts{parts->strah.toDouble(), parts->nakop.toDouble()};
}

Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown)
{
    return Rasch_vznos_2002(tables, persons, withScale, form, shown, ContributionAmounts::Boxes);
}

Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown, ContributionAmounts amounts)
{
    const auto amountBox = [amounts](const Decimal& value) {
        return amounts == ContributionAmounts::Boxes ? vorn::amountBox(value) : value;
    };
    Decimal strah = exact(shown.strah);
    Decimal nakop = exact(shown.nakop);
    Decimal dop = exact(shown.dop);
    Decimal base;
    const auto rates = tables.ratesOf(CategoryGroup::Years2002To2009, form.kateg, form.year);
    const auto person = rates ? persons.find(form.num) : std::nullopt;
    if (person) {
        base = exact(form.dohod) + exact(form.sum_podr);
        // Without a group the parts shown stay whole: taking the subdivision's parts off them
        // would take them off again at every calculation.
        if (const auto group = Gruppa_vozr(*person)) {
            const CategoryRates::Group& g = rates->group(*group);
            strah = amountBox(base.percent(exact(g.strah)) + exact(g.s_strah));
            nakop = amountBox(base.percent(exact(g.nakop)) + exact(g.s_nakop));
            if (withScale) {
                if (const auto scaled = regressiveParts(tables.scale(rates->kod_regr), base, base, *group)) {
                    strah = amountBox(scaled->strah);
                    nakop = amountBox(scaled->nakop);
                }
            }
            strah = amountBox(strah - exact(form.podr_str));
            nakop = amountBox(nakop - exact(form.podr_nak));
        }
    }
    if (const auto rate = tables.additionalRate(CategoryGroup::Years2002To2009, form.doptarif, form.year))
        dop = amountBox(base.percent(exact(*rate)));
    return {strah.toDouble(), nakop.toDouble(), dop.toDouble()};
}

Contribution2001::Contribution2001(const RateTables& tables, bool withScale, const QString& category,
                                   const QString& dopTarif, int year, Inputs2001 inputs)
{
    if (const auto rates = tables.ratesOf(CategoryGroup::Year2001, category, year)) {
        const CategoryRates::Group& g = rates->group(1);
        MainRates main{exact(g.strah), Decimal(), std::nullopt, {}};
        if (inputs == Inputs2001::Batch) {
            main.fixedAmount = exact(g.s_strah);
        } else if (const auto benefit = tables.benefit(year)) {
            main.benefit = exact(*benefit);
        }
        if (withScale)
            main.scale = tables.scale(rates->kod_regr);
        m_main = std::move(main);
    }
    if (const auto rate = tables.additionalRate(CategoryGroup::Year2001, dopTarif, year))
        m_additionalRate = exact(*rate);
    else
        m_tariffWithoutRate = !dopTarif.isEmpty();
}

Decimal Contribution2001::partOfYear(const Decimal& income) const
{
    const Decimal afterBenefit = m_main->benefit ? std::max(income - *m_main->benefit, Decimal(0)) : income;
    const auto scaled = regressiveParts(m_main->scale, income, afterBenefit, 1);
    // Each value of the year so far is rounded as money before the earlier quarters' is taken
    // off it, so that a person's quarters add up to the year's rounded contribution: 28 % of
    // 1.23 is 0.34, of 2.46 0.69, and the second quarter 0.35, where rounding the quarter's own
    // 0.3444 would leave the year 0.68.
    return amountBox(scaled ? scaled->strah : afterBenefit.percent(m_main->rate) + m_main->fixedAmount);
}

Decimal Contribution2001::inBox(const Decimal& income, const Decimal& shown,
                                const std::optional<Decimal>& earlierIncome) const
{
    if (m_tariffWithoutRate)
        return shown;
    Decimal result = shown;
    if (m_main) {
        const auto ofYear = [this](const Decimal& incomeSoFar) { return partOfYear(incomeSoFar); };
        result = amountBox(accruedAfter(earlierIncome, income, ofYear));
    }
    if (m_additionalRate)
        result = amountBox(result + income.percent(*m_additionalRate));
    return result;
}

double szv3Contribution(const RateTables& tables, bool withScale, const QString& category,
                        const QString& dopTarif, int year, double taxableIncome, double shown,
                        const std::optional<Decimal>& earlierIncome)
{
    return Contribution2001(tables, withScale, category, dopTarif, year)
        .inBox(exact(taxableIncome), exact(shown), earlierIncome)
        .toDouble();
}

} // namespace vorn
