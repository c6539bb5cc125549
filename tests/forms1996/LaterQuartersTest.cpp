#include "forms1996/LaterQuarters.h"

#include "platform/data/DbfDataset.h"
#include "refbooks/DbfRateTables.h"
#include "tests/support/tables/TemplateBaseFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::later_quarters_test {
namespace {

// A stored SZV-3 form of person 1 in 2001.
struct Stored {
    qint64 numDoc = 0;
    int quarter = 0;
    QString kind;
    double income = 0;
    double contribution = 0;
    QString category = u"НР"_s;
    QString tariff = QString();
};

QuarterForm formOf(qint64 numDoc, int quarter)
{
    QuarterForm form;
    form.num_doc = numDoc;
    form.num = 1;
    form.category = u"НР"_s;
    form.year = 2001;
    form.quarter = quarter;
    return form;
}

// The shipped rates of 2001 with the scale: 28 % up to 100000.00, then 28000.00 and 15.8 % up to
// 300000.00, then 59600.00 and 7.9 % up to 600000.00. Form 1, the first quarter, was saved with
// 200000.00 (it held 120000.00): the half-year's 320000.00 accrues 59600 + 7.9 % of 20000 =
// 61180.00, so the second quarter's 120000.00 accrues 61180 − (28000 + 15.8 % of 100000 =
// 43800) = 17380.00 where it holds 18960.00; the third quarter's 60000.00 accrues
// 59600 + 7.9 % of 80000 = 65920.00 less 61180.00: 4740.00, where it holds 9480.00.
const QList<Stored> kSavedFirstQuarter = {{1, 1, u"ИСХД"_s, 200000, 43800},
                                          {2, 2, u"ИСХД"_s, 120000, 18960},
                                          {3, 3, u"ИСХД"_s, 60000, 9480}};

class LaterQuartersTest : public TemplateBaseFixture
{
protected:
    void store(const QList<Stored>& stored) const
    {
        QList<Values> rows;
        for (const Stored& s : stored) {
            rows.append({{u"num_doc"_s, s.numDoc}, {u"num"_s, 1}, {u"period"_s, 2001}, {u"kvartal"_s, s.quarter},
                         {u"tip_sved"_s, s.kind}, {u"kateg"_s, s.category}, {u"doptarif"_s, s.tariff},
                         {u"dohod"_s, s.income}, {u"strah"_s, s.contribution}});
        }
        fill(u"szv3.dbf"_s, rows);
    }

    // Each changed form as "number quarter kind held now".
    static QStringList texts(const QList<QuarterAccrual>& changes)
    {
        QStringList lines;
        for (const QuarterAccrual& c : changes) {
            lines << u"%1 %2 %3 %4 %5"_s.arg(c.form.num_doc).arg(c.form.quarter).arg(c.form.kind, c.held.toFixed(2),
                                                                                    c.now.toFixed(2));
        }
        return lines;
    }

    // The rule over the stored forms, from a table opened anew.
    template <typename Use>
    auto withRule(Use use)
    {
        DbfDataset forms;
        forms.open(basePath(), u"szv3.dbf"_s);
        forms.setIndexName(u"num_period"_s);
        const DbfRateTables rates(basePath());
        LaterQuarters later(forms, rates, true);
        return use(later);
    }

    QList<QuarterAccrual> changedAfter(const QuarterForm& saved, const std::optional<QuarterForm>& was)
    {
        return withRule([&](LaterQuarters& later) { return later.changedAfter(saved, was); });
    }
};

TEST_F(LaterQuartersTest, TheLaterQuartersWhoseContributionTheSaveChanged)
{
    struct Case {
        const char* what;
        QList<Stored> stored;
        QuarterForm saved;
        std::optional<QuarterForm> was;
        QStringList changed;
    };
    const QStringList both = {u"2 2 ИСХД 18960.00 17380.00"_s, u"3 3 ИСХД 9480.00 4740.00"_s};
    const Case cases[] = {
        {"the later quarters of the year", kSavedFirstQuarter, formOf(1, 1), formOf(1, 1), both},
        {"a quarter holding the rule's value already is not named",
         {{1, 1, u"ИСХД"_s, 200000, 43800}, {2, 2, u"ИСХД"_s, 120000, 17380}, {3, 3, u"ИСХД"_s, 60000, 9480}},
         formOf(1, 1), std::nullopt, QStringList{u"3 3 ИСХД 9480.00 4740.00"_s}},
        // The fourth quarter's initial form 8 stands again after the cancelling form 7.
        {"another category, a yearly form, a cancelled quarter and a tariff without its rate are not",
         kSavedFirstQuarter + QList<Stored>{{4, 2, u"ИСХД"_s, 1000, 0, u"СХ"_s},
                                            {5, 0, u"ИСХД"_s, 1000, 0},
                                            {6, 4, u"ИСХД"_s, 1000, 0},
                                            {7, 4, u"ОТМН"_s, 0, 0},
                                            {8, 4, u"ИСХД"_s, 1000, 0, u"НР"_s, u"АВИА"_s}},
         formOf(1, 1), std::nullopt, both},
        {"a correction stands for its quarter in place of the initial form",
         kSavedFirstQuarter + QList<Stored>{{4, 3, u"КОРР"_s, 60000, 0}}, formOf(1, 1), std::nullopt,
         QStringList{u"2 2 ИСХД 18960.00 17380.00"_s, u"4 3 КОРР 0.00 4740.00"_s}},
        // Form 1 moved from the first quarter to the third: the second has no earlier quarter and
        // accrues 28000 + 15.8 % of 20000 = 31160.00 on its own; the third's form 3 accrues on
        // 180000.00 what it did on 240000.00 less the first quarter's 120000.00, 9480.00.
        {"the quarters after where the form stood before the save",
         {{1, 3, u"ИСХД"_s, 200000, 0}, {2, 2, u"ИСХД"_s, 120000, 18960}, {3, 3, u"ИСХД"_s, 60000, 9480}},
         formOf(1, 3), formOf(1, 1), QStringList{u"2 2 ИСХД 18960.00 31160.00"_s}},
        {"a yearly form comes before none", kSavedFirstQuarter, formOf(1, 0), std::nullopt, QStringList{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.stored);
        EXPECT_EQ(texts(changedAfter(c.saved, c.was)), c.changed);
    }
}

TEST_F(LaterQuartersTest, TheQuestionNamesEachFormAndTheWriteLeavesNothingChanged)
{
    store(kSavedFirstQuarter);
    const QList<QuarterAccrual> changes = changedAfter(formOf(1, 1), std::nullopt);
    EXPECT_EQ(laterQuartersQuestion(2001, changes),
              u"Сумма дохода с начала года изменилась для более поздних кварталов сотрудника за 2001 год:\r"
              u"2 квартал, ИСХД: 18960.00 → 17380.00\r"
              u"3 квартал, ИСХД: 9480.00 → 4740.00\r"
              u"Пересчитать начисленные взносы этих форм?"_s);
    withRule([&](LaterQuarters& later) { later.write(changes); });
    EXPECT_EQ(texts(changedAfter(formOf(1, 1), std::nullopt)), QStringList());
    DbfDataset forms;
    forms.open(basePath(), u"szv3.dbf"_s);
    QStringList contributions;
    for (; !forms.eof(); forms.next())
        contributions << forms.asString(u"num_doc"_s) + u' ' + Decimal::of(forms.asFloat(u"strah"_s)).toFixed(2);
    EXPECT_EQ(contributions, (QStringList{u"1 43800.00"_s, u"2 17380.00"_s, u"3 4740.00"_s}));
}

} // namespace
} // namespace vorn::test::later_quarters_test
