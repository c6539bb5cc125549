/*
 * Checks the datasets behind one printed form, by rendering small report templates and by stepping
 * through the datasets by hand. SzvKRun fills the lists with fixed rows and binds them to a
 * report; render() builds a template from bands, prepares it and returns the printed lines for
 * comparison with literal text. The datasets depend on each other: the current row of UserData31
 * decides which organisations and totals the others walk, and the current organisation decides the
 * main periods. A test that steps without the report has to place the outer dataset before calling
 * first() on an inner one.
 */
#include "printing/PrintTemplates.h"
#include "printing/SzvKRecords.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "tests/printing/TestTemplates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace szv_k_records_test {
namespace {

// Sets the fields the tests print and leaves the rest of TSzvK at its defaults. npp is the key:
// rows in the other lists belong to the document whose npp they carry.
TSzvK document(int npp, const QString& family, int years, int months, int days)
{
    TSzvK record;
    record.npp = npp;
    record.family = family;
    record.s_y = years;
    record.s_m = months;
    record.s_d = days;
    return record;
}

TPeriodRow mainPeriod(int npp, int org, int id, int line, const QString& terUs)
{
    TPeriodRow row;
    row.npp = npp;
    row.num_org = org;
    row.num_doc2 = id;
    row.n_zap = line;
    row.d_beg = QDate(1990, line, 1);
    row.d_end = QDate(1990, line, 20);
    row.ter_us = terUs;
    return row;
}

// Starts from a copy of the main row, so npp, num_doc2 and both dates stay equal to it, while
// num_org is reset to 0. That leaves npp and num_doc2 as the numbers shared by the two rows; the
// copied dates are why extra lines under the second period print 01.02.1990.
TPeriodRow extraPeriod(const TPeriodRow& main, int line, const QString& usTr)
{
    TPeriodRow row = main;
    row.num_org = 0;
    row.n_zap = line;
    row.ter_us.clear();
    row.us_tr = usTr;
    row.dop_stag = 1;
    return row;
}

// The lists of a run bound to a report: two documents, the first with two organisations of
// periods that follow each other, the second with none but with totals.
struct SzvKRun {
    SzvKRun()
    {
        // Binding comes before the lists are filled: the datasets read the lists when they are
        // walked, so later assignments, also those made inside a test, still show.
        lists.bind(report);
        lists.SzvKRecords = {document(1, u"ИВАНОВ"_s, 0, 1, 5), document(2, u"ПЕТРОВ"_s, 2, 0, 0)};
        lists.SzvKOrgs = {{1, 1, 1, u"ЗАВОД"_s, u"РАБОТА"_s}, {1, 2, 2, u"ШАХТА"_s, u"РАБОТА"_s}};
        const TPeriodRow first = mainPeriod(1, 1, 1, 1, u"РКС"_s);
        const TPeriodRow second = mainPeriod(1, 1, 2, 2, QString());
        const TPeriodRow third = mainPeriod(1, 2, 3, 3, u"МКС"_s);
        periods.MainPeriods = {first, second, third};
        // The first main period gets no extra rows, so a test can see that a main line without
        // them prints nothing beneath it.
        periods.ExtraPeriods = {extraPeriod(second, 1, u"27-1"_s), extraPeriod(second, 2, u"27-2"_s),
                                extraPeriod(third, 1, u"27-3"_s)};
        lists.SzvKTerUsTotals = {{1, u"РКС"_s, 0, 0, 20}, {1, u"МКС"_s, 0, 0, 20}, {2, u"РКС"_s, 2, 0, 0}};
        lists.SzvKUsTrTotals = {{1, u"27-1"_s, 0, 0, 20}, {1, u"27-3"_s, 0, 0, 20}};
        lists.SzvKVLetTotals = {{2, u"28-ПД"_s, 1, 6, 0}};
    }

    // The pages' lines, one a line.
    QString render(const QList<test::TestBand>& bands)
    {
        std::optional<ReportTemplate> form = parseTemplate(test::testTemplate(bands));
        // An ASSERT cannot be used in a function that returns a value, so a failed parse is
        // recorded here and an empty template keeps the run going.
        EXPECT_TRUE(form.has_value());
        report.setTemplate(form.value_or(ReportTemplate{}));
        report.prepare();
        // A name the report could not resolve is listed here, so a misspelt field fails by its
        // name and not just as a gap in the text.
        EXPECT_TRUE(report.unknownNames().isEmpty()) << report.unknownNames().join(u", "_s).toStdString();
        return report.pageTexts().join(u'\n');
    }

    QString kod(UserDataset& totals) const { return totals.lookup(u"kod"_s).value_or(QVariant()).toString(); }

    // The order matters: lists is constructed from periods, so periods has to come first.
    // Destruction runs the other way, report going before the lists bound to it.
    PeriodLists periods;
    SzvKLists lists{periods};
    Report report;
};

test::TestBand totalsBand(const QString& dataset, const QString& label)
{
    // %1 stays open for the field name while the dataset is already in place, so one pattern
    // serves four fields: UserData35 with the label ТУ prints lines like "ТУ РКС 0-0-20".
    const QString field = u"[<"_s + dataset + u".\"%1\">]"_s;
    return {u"TfrxDetailData"_s, dataset,
            label + u' ' + field.arg(u"kod"_s) + u' ' + field.arg(u"s_y"_s) + u'-' + field.arg(u"s_m"_s) + u'-'
                + field.arg(u"s_d"_s)};
}

TEST(SzvKRecords, OrganisationsShowOnlyTheirOwnPeriodsAndTheTotalsFollowThem)
{
    SzvKRun run;
    const QStringList expected{u"ИВАНОВ 0-1-5"_s,
                               u"org 1 ЗАВОД РАБОТА"_s,
                               u"main 1 01.01.1990-20.01.1990 РКС"_s,
                               u"main 2 01.02.1990-20.02.1990 "_s,
                               u"org 2 ШАХТА РАБОТА"_s,
                               u"main 3 01.03.1990-20.03.1990 МКС"_s,
                               u"ТУ РКС 0-0-20"_s,
                               u"ТУ МКС 0-0-20"_s,
                               u"ОУТ 27-1 0-0-20"_s,
                               u"ОУТ 27-3 0-0-20"_s,
                               u"ПЕТРОВ 2-0-0"_s, // no organisations, yet its totals
                               u"ТУ РКС 2-0-0"_s,
                               u"ВЛ 28-ПД 1-6-0"_s};
    EXPECT_EQ(run.render({
                  {u"TfrxMasterData"_s, u"UserData31"_s,
                   u"[<UserData31.\"family\">] [<UserData31.\"s_y\">]-[<UserData31.\"s_m\">]-[<UserData31.\"s_d\">]"_s},
                  {u"TfrxDetailData"_s, u"UserData32"_s,
                   u"org [<UserData32.\"n_zap\">] [<UserData32.\"name\">] [<UserData32.\"vid\">]"_s},
                  {u"TfrxSubdetailData"_s, u"UserData33"_s,
                   u"main [<UserData33.\"n_zap\">] [<UserData33.\"d_beg\">]-[<UserData33.\"d_end\">] "
                   u"[<UserData33.\"ter_us\">]"_s},
                  totalsBand(u"UserData35"_s, u"ТУ"_s),
                  totalsBand(u"UserData36"_s, u"ОУТ"_s),
                  totalsBand(u"UserData37"_s, u"ВЛ"_s),
              }),
              expected.join(u'\n'));
}

TEST(SzvKRecords, ExtraPeriodsFollowTheirMainPeriod)
{
    // The report nests three levels of data bands: the organisations of the first document,
    // set by hand, take the place of the document band.
    SzvKRun run;
    run.lists.UserData31.first();
    EXPECT_EQ(run.render({
                  {u"TfrxMasterData"_s, u"UserData32"_s, u"org [<UserData32.\"name\">]"_s},
                  {u"TfrxDetailData"_s, u"UserData33"_s,
                   u"main [<UserData33.\"n_zap\">] [<UserData33.\"dop_stag\">]"_s},
                  {u"TfrxSubdetailData"_s, u"UserData34"_s,
                   u"extra [<UserData34.\"n_zap\">] [<UserData34.\"us_tr\">] [<UserData34.\"d_beg\">] "
                   u"[<UserData34.\"dop_stag\">]"_s},
              }),
              (QStringList{u"org ЗАВОД"_s, u"main 1 0"_s, u"main 2 0"_s, u"extra 1 27-1 01.02.1990 1"_s,
                           u"extra 2 27-2 01.02.1990 1"_s, u"org ШАХТА"_s, u"main 3 0"_s,
                           u"extra 1 27-3 01.03.1990 1"_s}.join(u'\n')));
}

TEST(SzvKRecords, PriorInTheTotalsOfADocumentStaysInThemAndMovesNoOtherDataset)
{
    SzvKRun run;
    // Totals of the two documents interleaved, so that each step has another document's to skip.
    run.lists.SzvKTerUsTotals = {{2, u"А"_s, 0, 0, 1}, {1, u"Б"_s, 0, 0, 1}, {2, u"В"_s, 0, 0, 1},
                                 {1, u"Г"_s, 0, 0, 1}, {2, u"Д"_s, 0, 0, 1}};
    UserDataset& totals = run.lists.UserData35;
    // The document has to be moved first: the first() calls below settle on rows of document 2,
    // the current one by then.
    run.lists.UserData31.first();
    run.lists.UserData31.next();
    run.lists.UserData32.first();
    run.lists.UserData36.first();
    run.lists.UserData37.first();

    QStringList walked;
    // Document 2 owns positions 0, 2 and 4 of the list, which gives А, В and Д.
    for (totals.first(); !totals.eof(); totals.next())
        walked << run.kod(totals);
    EXPECT_EQ(walked.join(u' '), u"А В Д"_s);

    QStringList back;
    // Four steps back for three totals: the last has no earlier one to reach and stays on А.
    for (int i = 0; i < 4; ++i) {
        totals.prior();
        back << run.kod(totals);
    }
    // From past the end onto the document's last total, then back to position 0.
    EXPECT_EQ(back.join(u' '), u"Д В А А"_s);

    EXPECT_EQ(run.lists.UserData31.lookup(u"family"_s), QVariant(u"ПЕТРОВ"_s));
    EXPECT_FALSE(run.lists.UserData32.lookup(u"name"_s).has_value()); // the second document has none
    // UserData36 was at its end from its first() on, since both of its totals carry npp 1.
    EXPECT_TRUE(run.lists.UserData36.eof());
    EXPECT_EQ(run.kod(run.lists.UserData37), u"28-ПД"_s);
}

TEST(SzvKRecords, DatasetsGiveTheirVariablesAsTyped)
{
    SzvKRun run;
    run.lists.SzvKRecords[0].koef = 1.15;
    run.lists.SzvKRecords[0].d_birth = QDate(1960, 5, 17);
    run.lists.SzvKRecords[0].tip_sved = u"ИСХД"_s;
    run.lists.UserData31.first();
    run.lists.UserData32.first();
    run.lists.UserData33.first();
    run.lists.UserData35.first();

    // Names match without regard to case, as Family and S_M show. An unset date is still answered,
    // as a null QDate, whereas the linking keys npp and num_org are answered with nothing. Types
    // are compared too, so s_m must come back as an int and vpar3 as a double.
    test::expectAnswers({
        {run.lists.UserData31, u"Family"_s, QVariant(u"ИВАНОВ"_s)},
        {run.lists.UserData31, u"d_birth"_s, QVariant(QDate(1960, 5, 17))},
        {run.lists.UserData31, u"d_zapol"_s, QVariant(QDate())},
        {run.lists.UserData31, u"koef"_s, QVariant(1.15)},
        {run.lists.UserData31, u"S_M"_s, QVariant(1)},
        {run.lists.UserData31, u"tip_sved"_s, QVariant(u"ИСХД"_s)},
        {run.lists.UserData31, u"npp"_s, std::nullopt},
        {run.lists.UserData32, u"n_zap"_s, QVariant(1)},
        {run.lists.UserData32, u"vid"_s, QVariant(u"РАБОТА"_s)},
        {run.lists.UserData32, u"num_org"_s, std::nullopt},
        {run.lists.UserData33, u"d_end"_s, QVariant(QDate(1990, 1, 20))},
        {run.lists.UserData33, u"ter_us"_s, QVariant(u"РКС"_s)},
        {run.lists.UserData33, u"vpar3"_s, QVariant(0.0)},
        {run.lists.UserData33, u"num_org"_s, std::nullopt},
        {run.lists.UserData35, u"kod"_s, QVariant(u"РКС"_s)},
        {run.lists.UserData35, u"s_d"_s, QVariant(20)},
        {run.lists.UserData35, u"npp"_s, std::nullopt},
    });
}

TEST(SzvKRecords, ListOfPersonsTakesTheNamesOfTheDocument)
{
    TSzvK record = document(1, u"ИВАНОВ"_s, 0, 0, 0);
    record.name = u"ИВАН"_s;
    record.father = u"ИВАНОВИЧ"_s;
    record.snils = u"112-233-445 95"_s;
    EXPECT_EQ(listedPerson<TSzvK>(record, u"FAMILY"_s), QVariant(u"ИВАНОВ"_s));
    EXPECT_EQ(listedPerson<TSzvK>(record, u"Name"_s), QVariant(u"ИВАН"_s));
    EXPECT_EQ(listedPerson<TSzvK>(record, u"father"_s), QVariant(u"ИВАНОВИЧ"_s));
    EXPECT_EQ(listedPerson<TSzvK>(record, u"snils"_s), QVariant(u"112-233-445 95"_s));
    // d_birth belongs to the record and UserData31 answers for it, but the list of persons gives
    // nothing for it.
    EXPECT_FALSE(listedPerson<TSzvK>(record, u"d_birth"_s).has_value());
}

} // namespace
} // namespace szv_k_records_test
