#pragma once

#include "persons/Questionnaires.h"
#include "platform/text/Decimal.h"
#include "refbooks/RateTables.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class IniFile;

// The contributions of the individual information 2001–2009 (SZV-3, SZV-4) and of the
// summary sheet ADV-10, from the rates of the tariff tables, computed exactly from the
// decimals of the tables and rounded as money where a box holds them.

// The insurance and accumulative parts of a contribution.
struct PensionParts
{
    double strah = 0;
    double nakop = 0;
};

// Whether the employer has the right to the regressive scale (the rules' withScale):
// database INI [Rekviz] Regress is exactly "Р"; any other value, and none, means the
// maximum rates.
bool regressiveScale(const IniFile& databaseIni);

// An additional tariff chosen for a year that has no rate of it: "Не задан тариф АВИА за 2001
// год". Nothing when no tariff is chosen or it has its rate. The contribution of such a tariff
// is left as it was: none of the rules takes it as 0.
std::optional<QString> missingAdditionalRate(const RateTables& tables, CategoryGroup group, const QString& tariff,
                                             int year);

// The birth group of 2002–2009: 1 for men born up to 1952 and women up to 1956, 2 for men
// born 1953–1966 and women 1957–1966, 3 for anybody born from 1967. Nobody born up to 1966
// whose sex text is neither "МУЖСКОЙ" nor "ЖЕНСКИЙ" has a group.
std::optional<int> Gruppa_vozr(const Questionnaire& person);

// The parts that the scale gives: every band that holds the bracket base gives the band's
// amounts of the group plus its percentages of the formula base above the band's lower
// bound; the last such band in order counts. Nothing when no band holds the base.
std::optional<PensionParts> Regress_vznos(const QList<ScaleBand>& bands, double bracketBase, double formulaBase,
                                          int group);
// The same parts exactly, for a rule that rounds them as money.
struct ExactPensionParts
{
    Decimal strah;
    Decimal nakop;
};
std::optional<ExactPensionParts> regressiveParts(const QList<ScaleBand>& bands, const Decimal& bracketBase,
                                                 const Decimal& formulaBase, int group);

// The contribution boxes of the SZV-4 editor.
struct Szv4Contributions
{
    double strah = 0;
    double nakop = 0;
    double dop = 0; // at the additional tariff
};

// What "Расчет" of the SZV-4 editor reads.
struct Szv4Form
{
    QString kateg;    // payer category
    QString doptarif; // additional-tariff category; empty when none
    int year = 0;     // an empty year counts as 0
    double dohod = 0;
    double sum_podr = 0; // income, insurance and accumulative parts paid by the subdivision
    double podr_str = 0;
    double podr_nak = 0;
    qint64 num = 0; // the person
};

// The SZV-4 contributions as the editor's boxes come to hold them (see amountBox) when
// "Расчет" runs over the boxes that show `shown`. Without the category (group 3), its
// rates of the year or the questionnaire, the insurance and accumulative parts stay and
// the additional tariff is taken of a base 0; a person without a birth group keeps the
// two parts shown, so that calculating again changes nothing; a missing additional-tariff
// category or rates leave `dop` as shown.
Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown);
// How the amounts are kept: in the editor's boxes (rounded to kopecks), or as computed, as the
// import of earnings stores them.
enum class ContributionAmounts { Boxes, Unrounded };
Szv4Contributions Rasch_vznos_2002(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                   const Szv4Form& form, const Szv4Contributions& shown, ContributionAmounts amounts);

// Whose inputs the contribution rule of 2001 takes. The SZV-3 editor's "Расчет" and the ADV-10
// sheet take the base less the year's benefit of lgot.dbf and add no fixed amount; the batch
// recount deducts no benefit and adds the rate's fixed amount s_strah1. The shipped tables have
// neither, so that both give the same.
enum class Inputs2001 { Editor, Batch };

// The contribution rule of 2001 for one category and additional tariff of a year, the rates
// looked up once: the single rate of the category (group 2) applied to the base less the
// year's benefit, or with the scale the band that holds the whole base; then the additional
// tariff of the whole base. A form of a quarter accrues on the person's income of the year so
// far: given the income of its earlier quarters (EarlierQuarters.h), the rule takes what it
// accrues beyond them. The editor, the batch recount and the ADV-10 sheet all take a form's
// contribution from inBox, so that they agree to the kopeck.
class Contribution2001
{
public:
    Contribution2001(const RateTables& tables, bool withScale, const QString& category, const QString& dopTarif,
                     int year, Inputs2001 inputs = Inputs2001::Editor);

    // What a form accrues on its income, as the contribution box of the SZV-3 editor showing
    // `shown` comes to hold it: the category's part of the year so far less that of the earlier
    // quarters, then the additional tariff of the income added to the box's value, each value
    // rounded to kopecks there. A category without rates of the year leaves its part as shown;
    // a tariff that has no rate of the year leaves the whole box as shown, as it holds the
    // tariff's part too.
    Decimal inBox(const Decimal& income, const Decimal& shown, const std::optional<Decimal>& earlierIncome) const;

private:
    struct MainRates
    {
        Decimal rate;
        Decimal fixedAmount;
        std::optional<Decimal> benefit;
        QList<ScaleBand> scale; // empty without the scale
    };
    // The main category's part of the person's income of the year so far, as money; needs m_main.
    Decimal partOfYear(const Decimal& income) const;

    std::optional<MainRates> m_main;
    std::optional<Decimal> m_additionalRate;
    bool m_tariffWithoutRate = false; // a tariff named that has no rate of the year
};

// Contribution2001::inBox of the editor's inputs for one form, as a double.
double szv3Contribution(const RateTables& tables, bool withScale, const QString& category,
                        const QString& dopTarif, int year, double taxableIncome, double shown,
                        const std::optional<Decimal>& earlierIncome);

} // namespace vorn
