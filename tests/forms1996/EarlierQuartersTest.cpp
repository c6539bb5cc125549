#include "forms1996/EarlierQuarters.h"

#include "platform/data/DbfDataset.h"
#include "tests/support/tables/TemplateBaseFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::earlier_quarters_test {
namespace {

// A stored SZV-3 form: of person 1 in category НР of 2001 unless it says otherwise.
struct Stored {
    qint64 numDoc = 0;
    int quarter = 0;
    QString kind;
    double income = 0;
    QString category = u"НР"_s;
    qint64 person = 1;
    int year = 2001;
};

// The form whose earlier quarters are looked up: number 99 of person 1 in category НР of 2001.
QuarterForm formOf(int quarter, qint64 numDoc = 99)
{
    QuarterForm form;
    form.num_doc = numDoc;
    form.num = 1;
    form.category = u"НР"_s;
    form.year = 2001;
    form.quarter = quarter;
    return form;
}

class EarlierQuartersTest : public TemplateBaseFixture
{
protected:
    // The income before `form` with `stored` in the table, the cursor standing on the last row.
    std::optional<Decimal> incomeBefore(const QList<Stored>& stored, const QuarterForm& form)
    {
        std::optional<Decimal> income;
        lookUp(stored, [&](EarlierQuarters& quarters) { income = quarters.incomeBefore(form); });
        return income;
    }

    // The numbers of the stored forms that stand for their quarters.
    QList<qint64> standing(const QList<Stored>& stored)
    {
        QList<qint64> numbers;
        lookUp(stored, [&](EarlierQuarters& quarters) {
            for (const Stored& s : stored) {
                QuarterForm form = formOf(s.quarter, s.numDoc);
                form.num = s.person;
                form.kind = s.kind;
                form.category = s.category;
                form.year = s.year;
                if (quarters.placeOf(form).stands)
                    numbers.append(s.numDoc);
            }
        });
        return numbers;
    }

private:
    // `look` over `stored` in the table, the cursor standing on the last row.
    void lookUp(const QList<Stored>& stored, const std::function<void(EarlierQuarters&)>& look)
    {
        QList<Values> rows;
        for (const Stored& s : stored) {
            rows.append({{u"num_doc"_s, s.numDoc}, {u"num"_s, s.person}, {u"period"_s, s.year},
                         {u"kvartal"_s, s.quarter}, {u"tip_sved"_s, s.kind}, {u"kateg"_s, s.category},
                         {u"dohod"_s, s.income}});
        }
        fill(u"szv3.dbf"_s, rows);
        DbfDataset forms;
        forms.open(basePath(), u"szv3.dbf"_s);
        forms.setIndexName(u"num_period"_s);
        forms.last();
        const qint64 standing = forms.asInteger(u"num_doc"_s);
        EarlierQuarters quarters(forms);
        look(quarters);
        EXPECT_EQ(forms.asInteger(u"num_doc"_s), standing) << "the cursor comes back";
    }
};

TEST_F(EarlierQuartersTest, TheIncomeOfTheQuartersBeforeAsTheirFormsStateIt)
{
    const QString initial = u"ИСХД"_s, pension = u"ПЕНС"_s, corrective = u"КОРР"_s, cancelling = u"ОТМН"_s;
    struct Case {
        const char* what;
        QList<Stored> stored;
        QuarterForm form;
        std::optional<double> income;
    };
    const Case cases[] = {
        {"the first quarter has none", {{1, 1, initial, 100}}, formOf(1), {}},
        {"nor has the whole year", {{1, 1, initial, 100}}, formOf(0), {}},
        {"the earlier quarters add up", {{1, 1, initial, 100}, {2, 2, initial, 200.5}, {3, 3, initial, 7}},
         formOf(3), 300.5},
        {"a missing earlier quarter counts from zero", {{1, 3, initial, 100}, {2, 4, initial, 100}}, formOf(3), {}},
        {"another person, year or category, and a yearly form, count nowhere",
         {{1, 1, initial, 100},
          {2, 1, initial, 1, u"НР"_s, 2},
          {3, 1, initial, 1, u"НР"_s, 1, 2002},
          {4, 1, initial, 1, u"СХ"_s},
          {5, 0, initial, 1}},
         formOf(2), 100},
        {"the form's own stored row does not count", {{99, 1, initial, 100}}, formOf(2), {}},
        {"the initial forms of a quarter add up", {{1, 1, initial, 100}, {2, 1, initial, 20}}, formOf(2), 120},
        {"a pension form counts where no initial one does",
         {{1, 1, initial, 100}, {2, 1, pension, 70}, {3, 2, pension, 50}}, formOf(3), 150},
        {"the last correction by number replaces the quarter",
         {{1, 1, initial, 100}, {3, 1, corrective, 130}, {2, 1, corrective, 120}, {4, 2, initial, 10}}, formOf(3),
         140},
        {"a cancelled quarter counts nothing", {{1, 1, initial, 100}, {2, 1, cancelling, 0}}, formOf(2), {}},
        {"a correction after the cancelling form stands",
         {{1, 1, initial, 100}, {2, 1, cancelling, 0}, {3, 1, corrective, 80}}, formOf(2), 80},
        {"a quarter of no income stands beside a cancelled one",
         {{1, 1, initial, 100}, {2, 1, cancelling, 0}, {3, 2, initial, 0}}, formOf(3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto income = incomeBefore(c.stored, c.form);
        ASSERT_EQ(income.has_value(), c.income.has_value());
        if (income) {
            EXPECT_EQ(income->toFixed(2), Decimal::of(*c.income).toFixed(2));
        }
    }
}

// A form stands for its quarter as the person's forms of the quarter and category leave it: the
// sheet of the quarter counts only those.
TEST_F(EarlierQuartersTest, TheFormsThatStandForTheirQuarter)
{
    const QString initial = u"ИСХД"_s, pension = u"ПЕНС"_s, corrective = u"КОРР"_s, cancelling = u"ОТМН"_s;
    struct Case {
        const char* what;
        QList<Stored> stored;
        QList<qint64> standing;
    };
    const Case cases[] = {
        {"initial forms stand side by side", {{1, 1, initial, 100}, {2, 1, initial, 20}}, {1, 2}},
        {"a correction stands in place of the original", {{1, 1, initial, 100}, {2, 1, corrective, 130}}, {2}},
        {"the last correction by number", {{1, 1, initial, 100}, {3, 1, corrective, 130}, {2, 1, corrective, 120}},
         {3}},
        {"a cancelled quarter has none", {{1, 1, initial, 100}, {2, 1, cancelling, 0}}, {}},
        {"an initial form after the cancellation stands again",
         {{1, 1, initial, 100}, {2, 1, cancelling, 0}, {3, 1, initial, 90}}, {3}},
        {"a pension form beside an initial one does not", {{1, 1, pension, 100}, {2, 1, initial, 100}}, {2}},
        {"a pension form alone does", {{1, 1, pension, 100}}, {1}},
        {"a correction of another quarter, category or person replaces nothing",
         {{1, 1, initial, 100},
          {2, 2, corrective, 10},
          {3, 1, corrective, 10, u"СХ"_s},
          {4, 1, corrective, 10, u"НР"_s, 2}},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(standing(c.stored), c.standing);
    }
}

} // namespace
} // namespace vorn::test::earlier_quarters_test
