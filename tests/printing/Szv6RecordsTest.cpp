/*
 * Checks how linked report datasets walk lists of documents, their main periods and those periods'
 * extras, both through a rendered form and through direct cursor calls. Tests fill the lists of a
 * Szv6Run, then either render bands and compare page lines, or move the datasets by hand and look
 * up variables. Each inner dataset depends on where its outer one stands, so the outer must be
 * positioned first. The remaining tests cover a fresh period row, an inventory printed from three
 * independent datasets, and the name lookup for a list of persons.
 */
#include "printing/PrintTemplates.h"
#include "printing/Szv6Records.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "tests/printing/TestTemplates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace szv6_records_test {
namespace {

// The npp given here is the key that main periods carry to belong to this document; fields not set
// here keep their defaults.
TSpv document(int npp, const QString& family)
{
    TSpv record;
    record.npp = npp;
    record.family = family;
    return record;
}

// Two keys matter: npp ties the period to its document, and num_doc2 is what its extra periods
// must repeat. The line number n_zap is only printed or looked up, so it may restart at 1 in
// another document.
TPeriodRow mainPeriod(int npp, int id, int line, QDate begin, QDate end)
{
    TPeriodRow row;
    row.npp = npp;
    row.num_doc2 = id;
    row.n_zap = line;
    row.d_beg = begin;
    row.d_end = end;
    return row;
}

TPeriodRow extraPeriod(const TPeriodRow& main, int line, const QString& terUs, double koef)
{
    // Copying the main row carries over npp, num_doc2 and both dates, so the extra is linked to
    // its main period and prints the same start date. Only the line number, ter_us, koef and
    // dop_stag then differ.
    TPeriodRow row = main;
    row.n_zap = line;
    row.ter_us = terUs;
    row.koef = koef;
    row.dop_stag = 1;
    return row;
}

// The lists of a run bound to a report.
struct Szv6Run {
    // The body runs after all members are built, so the report exists by the time the lists are
    // bound to it, although it is declared last.
    Szv6Run() { lists.bind(report); }

    // The pages' lines, one a line.
    QString render(const QList<test::TestBand>& bands)
    {
        // A form that fails to parse is reported as a test failure, and the empty template below
        // then stands in, so the optional is never read without a value.
        std::optional<ReportTemplate> form = parseTemplate(test::testTemplate(bands));
        EXPECT_TRUE(form.has_value());
        report.setTemplate(form.value_or(ReportTemplate{}));
        report.prepare();
        // Checked after prepare, so a band that names a variable its dataset doesn't answer fails
        // the test and the message lists the names.
        EXPECT_TRUE(report.unknownNames().isEmpty()) << report.unknownNames().join(u", "_s).toStdString();
        return report.pageTexts().join(u'\n');
    }

    // Must stay declared before lists, which is constructed from it. Tests fill the periods after
    // construction and the datasets see them, so lists works on this object and not on a snapshot.
    PeriodLists periods;
    Szv6Lists lists{periods};
    Report report;
};

// Three nested levels: for each document its main periods are printed, and under each main period
// its extras. The words main and extra in the texts show which band produced a line.
const QList<test::TestBand> kNestedBands{
    {u"TfrxMasterData"_s, u"UD_Spv1"_s, u"[<UD_Spv1.\"family\">]"_s},
    {u"TfrxDetailData"_s, u"UD_Spv1s"_s,
     u"main [<UD_Spv1s.\"n_zap\">] [<UD_Spv1s.\"d_beg\">]-[<UD_Spv1s.\"d_end\">]"_s},
    {u"TfrxSubdetailData"_s, u"UD_Spv1l"_s,
     u"extra [<UD_Spv1l.\"n_zap\">] [<UD_Spv1l.\"ter_us\">] [<UD_Spv1l.\"koef\">] [<UD_Spv1l.\"dop_stag\">] "
     u"[<UD_Spv1l.\"d_beg\">]"_s},
};

TEST(Szv6Records, NewPeriodHasZeroNumbersBlankDatesAndEmptyTexts)
{
    // Declared without braces, so the zeros and blanks have to come from the type's own defaults.
    const TPeriodRow row;
    EXPECT_EQ(row.d_beg, QDate());
    EXPECT_EQ(row.d_end, QDate());
    EXPECT_EQ(row.npp + row.num_org + row.num_doc2 + row.n_zap + row.par1 + row.par2 + row.vpar1 + row.vpar2
                  + row.dop_stag,
              0);
    EXPECT_EQ(row.koef + row.vpar3, 0.0);
    EXPECT_TRUE((row.dolgn + row.ter_us + row.us_tr + row.kps + row.its_osn + row.its_ds + row.v_let).isEmpty());
}

TEST(Szv6Records, EachDocumentPrintsOnlyItsOwnPeriodsAndEachPeriodItsOwnExtras)
{
    Szv6Run run;
    // The first and third documents' periods follow each other in the list; the second has none.
    run.lists.SpvRecords = {document(1, u"ИВАНОВ"_s), document(2, u"ПЕТРОВ"_s), document(3, u"СИДОРОВ"_s)};
    const TPeriodRow first = mainPeriod(1, 1, 1, QDate(2010, 1, 1), QDate(2010, 3, 31));
    const TPeriodRow second = mainPeriod(1, 2, 2, QDate(2010, 4, 1), QDate(2010, 6, 30));
    const TPeriodRow third = mainPeriod(3, 3, 1, QDate(2010, 2, 1), QDate(2010, 5, 31));
    run.periods.MainPeriods = {first, second, third};
    // The orphan keeps the third document's npp but has a num_doc2 that no main period carries. It
    // lies before that document's genuine extra, so the walk has to step over it without printing
    // it and without stopping there.
    TPeriodRow orphan = extraPeriod(third, 9, u"ПОТЕРЯН"_s, 9);
    orphan.num_doc2 = 99;
    run.periods.ExtraPeriods = {extraPeriod(first, 1, u"РКС"_s, 1.7), extraPeriod(first, 2, u"МКС"_s, 1.5),
                                orphan, extraPeriod(third, 1, u"РКС"_s, 1.4)};

    const QStringList expected{u"ИВАНОВ"_s,
                               u"main 1 01.01.2010-31.03.2010"_s,
                               u"extra 1 РКС 1.7 1 01.01.2010"_s,
                               u"extra 2 МКС 1.5 1 01.01.2010"_s,
                               u"main 2 01.04.2010-30.06.2010"_s,
                               u"ПЕТРОВ"_s,
                               u"СИДОРОВ"_s,
                               u"main 1 01.02.2010-31.05.2010"_s,
                               u"extra 1 РКС 1.4 1 01.02.2010"_s};
    EXPECT_EQ(run.render(kNestedBands), expected.join(u'\n'));
}

TEST(Szv6Records, PeriodsEndAtOnceWithoutDocuments)
{
    // No documents are set, so the one main period has no master to belong to: nothing is printed,
    // and first lands directly at the end.
    Szv6Run run;
    run.periods.MainPeriods = {mainPeriod(1, 1, 1, QDate(2010, 1, 1), QDate(2010, 3, 31))};
    EXPECT_EQ(run.render(kNestedBands), QString());
    run.lists.UD_Spv1s.first();
    EXPECT_TRUE(run.lists.UD_Spv1s.eof());
}

TEST(Szv6Records, PriorStepsBackOverOtherDocumentsPeriodsAndStopsAtTheFirst)
{
    Szv6Run run;
    run.lists.SpvRecords = {document(1, u"ИВАНОВ"_s), document(2, u"ПЕТРОВ"_s), document(3, u"СИДОРОВ"_s)};
    const QDate day(2010, 1, 1);
    run.periods.MainPeriods = {mainPeriod(1, 1, 11, day, day), mainPeriod(2, 2, 21, day, day),
                               mainPeriod(1, 3, 12, day, day), mainPeriod(2, 4, 22, day, day),
                               mainPeriod(1, 5, 13, day, day), mainPeriod(2, 6, 23, day, day)};
    UserDataset& periods = run.lists.UD_Spv1s;
    // Past the end the lookup has no value and this gives 0, a line number that no row in the list
    // uses.
    const auto line = [&periods] { return periods.lookup(u"n_zap"_s).value_or(QVariant()).toInt(); };
    run.lists.UD_Spv1.first();
    // Puts the master on the second document before the periods are walked, since its npp decides
    // which rows count.
    run.lists.UD_Spv1.next();

    QList<int> walked;
    for (periods.first(); !periods.eof(); periods.next())
        walked << line();
    EXPECT_EQ(walked, (QList<int>{21, 22, 23}));
    EXPECT_FALSE(periods.lookup(u"n_zap"_s).has_value()); // past the end: untouched

    QList<int> back;
    // Starting past the end, three steps back reach 23, 22 and 21. The fourth finds only the first
    // document's row at position 0 and stays on 21.
    for (int i = 0; i < 4; ++i) {
        periods.prior();
        back << line();
    }
    EXPECT_EQ(back, (QList<int>{23, 22, 21, 21}));
    EXPECT_EQ(run.lists.UD_Spv1.lookup(u"family"_s), QVariant(u"ПЕТРОВ"_s)); // the master stays

    // With its master moved to a document without periods, Prior finds none behind and stops
    // at position 0 whatever record lies there.
    periods.next();
    periods.next();
    run.lists.UD_Spv1.next();
    periods.prior();
    EXPECT_EQ(line(), 11);
    periods.prior();
    EXPECT_EQ(line(), 11);
}

TEST(Szv6Records, DatasetsGiveTheirVariablesAsTyped)
{
    Szv6Run run;
    TSpv spv = document(1, u"ИВАНОВ"_s);
    spv.vid_form = u"СЗВ-6-1"_s;
    spv.period = 2010;
    spv.strah = 1234.5;
    spv.d_zapol = QDate(2010, 7, 15);
    spv.kateg = u"НР"_s;
    run.lists.SpvRecords = {spv};
    TPeriodRow main = mainPeriod(1, 1, 3, QDate(2010, 1, 1), QDate(2010, 3, 31));
    // The main period and its extra get different dolgn texts, so the answers below show that the
    // extra dataset reads its own row.
    main.dolgn = u"ИНЖЕНЕР"_s;
    run.periods.MainPeriods = {main};
    TPeriodRow extra = extraPeriod(main, 1, u"РКС"_s, 1.7);
    extra.dolgn = u"МАСТЕР"_s;
    extra.vpar3 = 0.5;
    extra.par1 = 4;
    run.periods.ExtraPeriods = {extra};
    // Outer to inner: each first looks for rows matching the current row of the dataset above it.
    run.lists.UD_Spv1.first();
    run.lists.UD_Spv1s.first();
    run.lists.UD_Spv1l.first();

    // Names match in any letter case. An unset date such as d_sostav is still answered, with a
    // null date, while nullopt means the dataset doesn't offer the name at all: vid_form holds a
    // text here and is still not answered, and neither are the linking keys npp and num_doc2.
    test::expectAnswers({
        {run.lists.UD_Spv1, u"FAMILY"_s, QVariant(u"ИВАНОВ"_s)},
        {run.lists.UD_Spv1, u"period"_s, QVariant(2010)},
        {run.lists.UD_Spv1, u"strah"_s, QVariant(1234.5)},
        {run.lists.UD_Spv1, u"d_zapol"_s, QVariant(QDate(2010, 7, 15))},
        {run.lists.UD_Spv1, u"d_sostav"_s, QVariant(QDate())},
        {run.lists.UD_Spv1, u"kateg"_s, QVariant(u"НР"_s)},
        {run.lists.UD_Spv1, u"vid_form"_s, std::nullopt},
        {run.lists.UD_Spv1, u"npp"_s, std::nullopt},
        {run.lists.UD_Spv1s, u"n_zap"_s, QVariant(3)},
        {run.lists.UD_Spv1s, u"D_END"_s, QVariant(QDate(2010, 3, 31))},
        {run.lists.UD_Spv1s, u"dolgn"_s, std::nullopt},
        {run.lists.UD_Spv1s, u"dop_stag"_s, std::nullopt},
        {run.lists.UD_Spv1l, u"dolgn"_s, QVariant(u"МАСТЕР"_s)},
        {run.lists.UD_Spv1l, u"koef"_s, QVariant(1.7)},
        {run.lists.UD_Spv1l, u"vpar3"_s, QVariant(0.5)},
        {run.lists.UD_Spv1l, u"par1"_s, QVariant(4)},
        {run.lists.UD_Spv1l, u"dop_stag"_s, QVariant(1)},
        {run.lists.UD_Spv1l, u"num_doc2"_s, std::nullopt},
    });
}

TEST(Szv6Records, InventoryWithoutCorrectivePacketsPrintsAnEmptyCorrectivePart)
{
    Szv6Run run;
    // Values follow the order of the struct's fields: period 2010, kvartal 1, kol_ish 2, kol_kor 0
    // and the date, printed as 2010/1 2+0 15.07.2010.
    run.lists.Adv62Header = {{2010, 1, 2, 0, QDate(2010, 7, 15)}};
    run.lists.Adv62Initial = {{1, u"НР"_s, 100.5, 20, 100, 20, 3, u"PFR-700-Y-2010-ORG-1.XML"_s},
                              {2, u"ХЗ"_s, 50, 10, 50, 10, 1, u"PFR-700-Y-2010-ORG-2.XML"_s}};
    // All three bands are master bands, so they print one after another without linking. The
    // corrective list is left empty and its band adds no line, not even a blank one.
    const QString lines = run.render({
        {u"TfrxMasterData"_s, u"UD_Adv62"_s,
         u"[<UD_Adv62.\"period\">]/[<UD_Adv62.\"kvartal\">] [<UD_Adv62.\"kol_ish\">]+[<UD_Adv62.\"kol_kor\">] "
         u"[<UD_Adv62.\"d_zapol\">]"_s},
        {u"TfrxMasterData"_s, u"UD_Adv62i"_s,
         u"i[<UD_Adv62i.\"n_zap\">] [<UD_Adv62i.\"kateg\">] [<UD_Adv62i.\"strah\">] [<UD_Adv62i.\"nakop\">] "
         u"[<UD_Adv62i.\"str_upl\">] [<UD_Adv62i.\"nak_upl\">] [<UD_Adv62i.\"kol_zl\">] [<UD_Adv62i.\"name\">]"_s},
        {u"TfrxMasterData"_s, u"UD_Adv62k"_s,
         u"k[<UD_Adv62k.\"n_zap\">] [<UD_Adv62k.\"kateg\">] [<UD_Adv62k.\"strah\">] [<UD_Adv62k.\"nakop\">] "
         u"[<UD_Adv62k.\"kol_zl\">] [<UD_Adv62k.\"name\">]"_s},
    });
    EXPECT_EQ(lines, (QStringList{u"2010/1 2+0 15.07.2010"_s, u"i1 НР 100.5 20 100 20 3 PFR-700-Y-2010-ORG-1.XML"_s,
                                  u"i2 ХЗ 50 10 50 10 1 PFR-700-Y-2010-ORG-2.XML"_s}.join(u'\n')));
    run.lists.UD_Adv62k.first();
    EXPECT_TRUE(run.lists.UD_Adv62k.eof());
}

TEST(Szv6Records, ListOfPersonsTakesTheNamesOfTheDocument)
{
    TSpv spv = document(1, u"ИВАНОВ"_s);
    spv.name = u"ИВАН"_s;
    spv.father = u"ИВАНОВИЧ"_s;
    spv.snils = u"112-233-445 95"_s;
    // Filled on purpose: the lookup below must give no value because the name isn't among those
    // answered, not because the field is empty.
    spv.index = u"101000"_s;
    EXPECT_EQ(listedPerson<TSpv>(spv, u"Family"_s), QVariant(u"ИВАНОВ"_s));
    EXPECT_EQ(listedPerson<TSpv>(spv, u"name"_s), QVariant(u"ИВАН"_s));
    EXPECT_EQ(listedPerson<TSpv>(spv, u"FATHER"_s), QVariant(u"ИВАНОВИЧ"_s));
    EXPECT_EQ(listedPerson<TSpv>(spv, u"snils"_s), QVariant(u"112-233-445 95"_s));
    EXPECT_FALSE(listedPerson<TSpv>(spv, u"index"_s).has_value());
}

} // namespace
} // namespace szv6_records_test
