#include "forms2010/FormDerivation.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn::test::form_derivation_test {
namespace {

using Moment = FormDerivation::Moment;

// Round rules: 10 % of the income to the insurance part and 1 % to the accumulative one, or
// 100.00 and 10.00 a main period for "ФЛ"; a cancelling form accrues nothing; the period a
// correction describes accrued 50.00 / 5.00 before it; the category "НЕТ" has no rates.
class RoundRules : public FormRules
{
public:
    std::optional<AccruedContributions> accrual(const FormFields& fields) const override
    {
        const FormOfYear& form = fields.form;
        if (form.category == u"НЕТ"_s)
            return std::nullopt;
        if (form.cancels())
            return AccruedContributions{};
        if (form.category == u"ФЛ"_s)
            return AccruedContributions{100.0 * fields.mainPeriods.size(), 10.0 * fields.mainPeriods.size()};
        return AccruedContributions{form.income / 10, form.income / 100};
    }
    AccruedContributions charges(const FormOfYear& form) const override
    {
        return {form.strah - 50, form.nakop - 5};
    }
};

// An initial НР form of the second quarter of 2011 with the income 1000.00, as opened.
FormFields openedForm()
{
    FormFields fields;
    fields.form.kind = u"ИСХД"_s;
    fields.form.category = u"НР"_s;
    fields.form.made = {2011, 2};
    fields.form.income = 1000;
    fields.form.strah = 100;
    fields.form.nakop = 10;
    return fields;
}

const ServicePeriod kApril{QDate(2011, 4, 1), QDate(2011, 4, 30)};

// The editor's side: the fields, the sums shown, what the derivation gives shown.
class Editor
{
public:
    explicit Editor(FormFields opened, bool automatic = true, AccruedContributions loadedCharges = {})
        : fields(std::move(opened))
        , charges(loadedCharges)
        , m_derivation(true, automatic)
    {
        label = m_derivation.start(fields, charges, m_rules).label;
    }

    void change(const std::function<void(FormFields&)>& edit, Moment moment = Moment::Change)
    {
        edit(fields);
        follow(moment);
    }
    void typeAccrued(double strah, double nakop)
    {
        fields.form.strah = strah;
        fields.form.nakop = nakop;
        m_derivation.accruedTyped(fields);
        follow(Moment::Change);
    }
    void typeCharges(double strah, double nakop)
    {
        charges = {strah, nakop};
        m_derivation.chargesTyped(fields, charges);
    }
    void follow(Moment moment)
    {
        const FormDerivation::Outcome outcome = m_derivation.follow(fields, m_rules, moment);
        label = outcome.label;
        if (outcome.accrued) {
            fields.form.strah = outcome.accrued->strah;
            fields.form.nakop = outcome.accrued->nakop;
        }
        if (outcome.charges)
            charges = *outcome.charges;
    }

    FormFields fields;
    AccruedContributions charges;
    QString label;

private:
    RoundRules m_rules;
    FormDerivation m_derivation;
};

// A sum typed by hand (7.00 / 0.70) is derived anew when, and only when, a field it follows
// changes: the income or, for "ФЛ", the main periods, and the kind, periods and category.
TEST(FormDerivationTest, ATypedSumIsDerivedAnewOnlyWhenAFieldItFollowsChanges)
{
    struct Case
    {
        const char* change;
        QString category; // as opened
        std::function<void(FormFields&)> edit;
        double strah; // after the change
    };
    const Case cases[] = {
        {"income", u"НР"_s, [](FormFields& f) { f.form.income = 2000; }, 200},
        {"the same income", u"НР"_s, [](FormFields& f) { f.form.income = 1000.001; }, 7},
        {"category", u"НР"_s, [](FormFields& f) { f.form.category = u"СХ"_s; }, 100},
        {"made period", u"НР"_s, [](FormFields& f) { f.form.made = {2011, 3}; }, 100},
        {"kind", u"НР"_s, [](FormFields& f) { f.form.kind = u"КОРР"_s; f.form.corrected = {2011, 1}; }, 100},
        {"a main period of НР", u"НР"_s, [](FormFields& f) { f.mainPeriods = {kApril}; }, 7},
        {"a corrected period of an initial form", u"НР"_s, [](FormFields& f) { f.form.corrected = {2011, 1}; }, 7},
        {"income of ФЛ", u"ФЛ"_s, [](FormFields& f) { f.form.income = 2000; }, 7},
        {"a main period of ФЛ", u"ФЛ"_s, [](FormFields& f) { f.mainPeriods = {kApril}; }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        FormFields opened = openedForm();
        opened.form.category = c.category;
        Editor editor(opened);
        editor.typeAccrued(7, 0.7);
        editor.follow(Moment::Save);
        EXPECT_DOUBLE_EQ(editor.fields.form.strah, 7) << "typed and kept";
        editor.change(c.edit);
        EXPECT_DOUBLE_EQ(editor.fields.form.strah, c.strah);
        editor.follow(Moment::Save);
        EXPECT_DOUBLE_EQ(editor.fields.form.strah, c.strah) << "saved as shown";
    }
}

// A correction whose corrected period is not chosen whole derives nothing and names no year;
// chosen, it takes the corrected year's rates, and says when there are none.
TEST(FormDerivationTest, NothingFollowsUntilThePeriodTheFormDescribesIsChosen)
{
    Editor editor(openedForm());
    EXPECT_EQ(editor.label, u"Расчет по тарифам 2011 года"_s);
    editor.change([](FormFields& f) {
        f.form.kind = u"КОРР"_s;
        f.form.income = 3000;
        f.form.corrected = {2010, 0};
    });
    EXPECT_EQ(editor.label, QString());
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 100) << "as it was";
    editor.change([](FormFields& f) { f.form.corrected = {2010, 2}; });
    EXPECT_EQ(editor.label, u"Расчет по тарифам 2010 года"_s);
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 300);
    EXPECT_DOUBLE_EQ(editor.charges.strah, 250);

    editor.change([](FormFields& f) { f.form.category = u"НЕТ"_s; });
    EXPECT_EQ(editor.label, u"Нет тарифов 2010 года или анкеты сотрудника"_s);
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 300) << "kept without rates";
    editor.change([](FormFields& f) { f.form.category.clear(); });
    EXPECT_EQ(editor.label, QString());
}

// With the automatic calculation off the accrued parts wait for "Расчет"; those it gave are
// derived again by a save when the form changed since, those typed by hand are kept. The
// charges follow whatever the option.
TEST(FormDerivationTest, WithoutTheAutomaticCalculationASaveStillStoresNoSumsOfAnotherState)
{
    FormFields opened = openedForm();
    opened.form.kind = u"КОРР"_s;
    opened.form.corrected = {2011, 1};
    Editor editor(opened, false, {50, 5});
    editor.change([](FormFields& f) { f.form.income = 2000; });
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 100) << "no calculation by itself";
    EXPECT_DOUBLE_EQ(editor.charges.strah, 50) << "the charges follow the accrued parts, unchanged";
    editor.follow(Moment::Calculation);
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 200);
    EXPECT_DOUBLE_EQ(editor.charges.strah, 150);

    editor.change([](FormFields& f) { f.form.income = 3000; });
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 200);
    editor.follow(Moment::Save);
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 300) << "derived for 2000.00, stored for 3000.00";
    EXPECT_DOUBLE_EQ(editor.charges.strah, 250);

    editor.typeAccrued(12, 1.2);
    editor.change([](FormFields& f) { f.form.income = 4000; });
    editor.follow(Moment::Save);
    EXPECT_DOUBLE_EQ(editor.fields.form.strah, 12) << "typed by hand";
    EXPECT_DOUBLE_EQ(editor.charges.strah, -38);
}

// Charges typed by hand stand until the accrued parts, kind, periods or category change; a
// form that corrects nothing has none; a cancelling form takes back what its period accrued
// whichever field came last.
TEST(FormDerivationTest, ChargesFollowTheAccruedPartsAndTheCorrectedPeriod)
{
    FormFields opened = openedForm();
    opened.form.kind = u"КОРР"_s;
    opened.form.corrected = {2011, 1};
    Editor editor(opened, true, {50, 5});
    editor.typeCharges(-1, -0.1);
    editor.follow(Moment::Save);
    EXPECT_DOUBLE_EQ(editor.charges.strah, -1) << "typed and kept";
    editor.typeAccrued(120, 12);
    EXPECT_DOUBLE_EQ(editor.charges.strah, 70);
    EXPECT_DOUBLE_EQ(editor.charges.nakop, 7);

    editor.change([](FormFields& f) {
        f.form.kind = u"ОТМН"_s;
        f.form.strah = 0;
        f.form.nakop = 0;
    });
    EXPECT_DOUBLE_EQ(editor.charges.strah, -50);
    EXPECT_DOUBLE_EQ(editor.charges.nakop, -5);
    editor.typeCharges(0, 0);
    editor.change([](FormFields& f) { f.form.category = u"ФЛ"_s; });
    EXPECT_DOUBLE_EQ(editor.charges.strah, -50) << "taken back again for the category chosen last";

    editor.change([](FormFields& f) { f.form.kind = u"ИСХД"_s; });
    EXPECT_DOUBLE_EQ(editor.charges.strah, 0);
    EXPECT_DOUBLE_EQ(editor.charges.nakop, 0);
}

} // namespace
} // namespace vorn::test::form_derivation_test
