#include "forms1996/Contributions2002.h"

#include "forms1996/AmountBox.h"
#include "platform/ini/IniFile.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// strah1 of the additional-tariff category's rates of the year.
std::optional<double> additionalRate(const RateTables& tables, CategoryGroup group, const QString& code, int year)
{
    if (code.isEmpty())
        return std::nullopt;
    const auto rates = tables.ratesOf(group, code, year);
    return rates ? std::optional(rates->group(1).strah) : std::nullopt;
}

// The main category's contribution of 2001 after the benefit and the scale; nothing when
// the category or its rates are missing. `place` takes every value assigned.
template <class Place>
std::optional<double> mainContribution2001(const RateTables& tables, bool withScale, const QString& category, int year,
                                           double base, Place place)
{
    const auto rates = tables.ratesOf(CategoryGroup::Year2001, category, year);
    if (!rates)
        return std::nullopt;
    double afterBenefit = base;
    if (const auto benefit = tables.benefit(year))
        afterBenefit = std::max(base - *benefit, 0.0);
    double result = place(rates->group(1).strah * afterBenefit / 100);
    if (withScale) {
        if (const auto scaled = Regress_vznos(tables.scale(rates->kod_regr), base, afterBenefit, 1))
            result = place(scaled->strah);
    }
    return result;
}

} // namespace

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

std::optional<PensionParts> Regress_vznos(const QList<ScaleBand>& bands, double bracketBase, double formulaBase,
                                          int group)
{
    std::optional<PensionParts> parts;
    for (const ScaleBand& band : bands) {
        if (!band.holds(bracketBase))
            continue;
        const ScaleBand::Group& g = band.group(group);
        const double above = formulaBase - band.n_gr;
        parts = PensionParts{above * g.strah_p / 100 + g.strah, above * g.nakop_p / 100 + g.nakop};
    }
    return parts;
}

Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown)
{
    return Rasch_vznos_2002(tables, persons, withScale, form, shown, ContributionAmounts::Boxes);
}

Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown, ContributionAmounts amounts)
{
    const auto amountBox = [amounts](double value) {
        return amounts == ContributionAmounts::Boxes ? vorn::amountBox(value) : value;
    };
    Szv4Contributions boxes = shown;
    double base = 0;
    const auto rates = tables.ratesOf(CategoryGroup::Years2002To2009, form.kateg, form.year);
    const auto person = rates ? persons.find(form.num) : std::nullopt;
    if (person) {
        base = form.dohod + form.sum_podr;
        // Without a group the parts shown stay whole: taking the subdivision's parts off them
        // would take them off again at every calculation.
        if (const auto group = Gruppa_vozr(*person)) {
            const CategoryRates::Group& g = rates->group(*group);
            boxes.strah = amountBox(base / 100 * g.strah + g.s_strah);
            boxes.nakop = amountBox(base / 100 * g.nakop + g.s_nakop);
            if (withScale) {
                if (const auto scaled = Regress_vznos(tables.scale(rates->kod_regr), base, base, *group)) {
                    boxes.strah = amountBox(scaled->strah);
                    boxes.nakop = amountBox(scaled->nakop);
                }
            }
            boxes.strah = amountBox(boxes.strah - form.podr_str);
            boxes.nakop = amountBox(boxes.nakop - form.podr_nak);
        }
    }
    if (const auto rate = additionalRate(tables, CategoryGroup::Years2002To2009, form.doptarif, form.year))
        boxes.dop = amountBox(*rate * base / 100);
    return boxes;
}

double Vznos(const RateTables& tables, bool withScale, const QString& category, const QString& dopTarif,
             int year, double base)
{
    double result = mainContribution2001(tables, withScale, category, year, base, [](double v) { return v; })
                        .value_or(0.0);
    if (const auto rate = additionalRate(tables, CategoryGroup::Year2001, dopTarif, year))
        result += *rate * base / 100;
    return result;
}

double szv3Contribution(const RateTables& tables, bool withScale, const QString& category,
                        const QString& dopTarif, int year, double taxableIncome, double shown)
{
    double box = mainContribution2001(tables, withScale, category, year, taxableIncome, amountBox).value_or(shown);
    if (const auto rate = additionalRate(tables, CategoryGroup::Year2001, dopTarif, year))
        box = amountBox(box + taxableIncome / 100 * *rate);
    return box;
}

} // namespace vorn
