#include "summary1996/Adv10Composition.h"

#include "export1996/Export1996Settings.h"
#include "export1996/Szv13Forming.h"
#include "forms1996/Contributions2002.h"
#include "platform/data/Dataset.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "refbooks/DbfRateTables.h"
#include "tests/export1996/Szv4Fixture.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/shell/TestBase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::adv10_composition_test {
namespace {

const QString kSection = u"Szv3_vygr"_s;
const QString kMissing =
    u"Не все параметры выгрузки СЗВ-3 присутствуют.\rСделайте выгрузку СЗВ-3 перед формированием АДВ-10."_s;

// An SZV-3 form of the first quarter of 2001 of person 1.
struct Form {
    QString kateg;
    int tipStag = 1;
    Row more = {};
    QString tipSved = u"ИСХД"_s;
    int count = 1;
};

// A base with the books of the templates, a test category ТСТ whose rate of 2001 is the whole
// base (so that an accrued amount shows its base), the additional tariff АВИА at 5 % in 2001,
// and the settings of an SZV-3 export of the first quarter of 2001 of everything in packets
// of 200.
class Adv10CompositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2001, 4, 25));
        rows.tables().person(1, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"ОЛЕГОВИЧ"_s, u"100-100-100 00"_s, {{u"otdel"_s, 3}});
        rows.tables().person(2, u"ЛЕБЕДЕВ"_s, u"ПАВЕЛ"_s, u"ПЕТРОВИЧ"_s, u"200-200-200 00"_s, {{u"otdel"_s, 5}});
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s}, {{9002, u"ТСТ"_s, 2, 0}});
        base.fill(u"maximum.dbf"_s, {u"kod"_s, u"year"_s, u"strah1"_s}, {{9002, 2001, 100.0}, {6, 2001, 5.0}});
        base.fill(u"otdel.dbf"_s, {u"kod"_s, u"name"_s, u"check"_s}, {{3, u"ЦЕХ"_s, true}, {5, u"СКЛАД"_s, false}});
        Export1996Settings settings;
        settings.vidVygr = u"ПОЛНЫМ СПИСКОМ"_s;
        settings.nomPach = 1;
        settings.sort = u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s;
        settings.kolVPach = 200;
        settings.dForm = QDate(2001, 4, 20);
        settings.period = u"2001"_s;
        settings.kvartal = 1;
        settings.kategor = u"ВСЕ"_s;
        settings.dopTarif = u"ВСЕ"_s;
        settings.tipSved = u"ВСЕ"_s;
        ASSERT_TRUE(settings.write(base.databaseIni(), kSection));
    }

    void TearDown() override { setTodayForTests({}); }

    void setting(const QString& key, const QString& value)
    {
        ASSERT_TRUE(base.databaseIni().writeString(kSection, key, value));
    }

    // The forms in place of those before, numbered from 1; person 2 takes those of a Row that
    // says so.
    void writeForms(const QList<Form>& forms)
    {
        DbfTable table;
        table.open(base.databasePath(), u"szv3.dbf"_s);
        table.zap();
        table.close();
        qint64 numDoc = 0;
        for (const Form& form : forms) {
            for (int i = 0; i < form.count; ++i)
                rows.earlyForm(++numDoc, 1, 2001, 1, form.kateg, form.tipSved, form.tipStag, form.more);
        }
    }

    std::optional<QString> compose(const QString& year = u"2001"_s, const QString& quarter = u"1"_s,
                                   const std::function<void()>& formTaken = {})
    {
        return composeAdv10(base.databasePath(), base.databaseIni(), year, quarter, formTaken);
    }

    QStringList sheets(const QStringList& fields = {u"period"_s, u"kvartal"_s, u"kateg"_s, u"kol_p"_s,
                                                    u"kol_szv"_s}) const
    {
        return tableRows(base.databasePath(), u"adv10.dbf"_s, fields);
    }

    void writeSheet(int year, int quarter, const QString& kateg)
    {
        base.fill(u"adv10.dbf"_s, {u"period"_s, u"kvartal"_s, u"kateg"_s, u"kol_p"_s, u"kol_szv"_s},
                  {{year, quarter, kateg, 99, 99}});
    }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Szv4Rows rows{base.databasePath(), u"szv3"_s};
};

// Packets are counted per kind, category, tariff, territorial code and pass: forms without an
// its_ds code by their type of service, forms with one in a third pass of their own whatever
// their type; a form that no group takes counts nowhere.
TEST_F(Adv10CompositionTest, CountsPacketsPerGroupAndPass)
{
    const Row aviation = {{u"doptarif"_s, u"АВИА"_s}};
    const Row children = {{u"its_ds"_s, u"ДЕТИ"_s}};
    struct Case {
        QString name;
        QList<Form> forms;
        QStringList sheets;
    };
    const Case cases[] = {
        {u"450 forms of one group"_s, {{u"НР"_s, 1, {}, u"ИСХД"_s, 450}}, {u"2001 1 НР 3 450"_s}},
        {u"one form of each type of service"_s, {{u"НР"_s, 1}, {u"НР"_s, 2}}, {u"2001 1 НР 2 2"_s}},
        {u"one form of each of two territorial codes"_s,
         {{u"НР"_s, 1, {{u"ter_us"_s, u"РКС"_s}}}, {u"НР"_s, 1, {{u"ter_us"_s, u"МКС"_s}}}},
         {u"2001 1 НР 2 2"_s}},
        {u"one form of each of two kinds"_s, {{u"НР"_s, 1}, {u"НР"_s, 1, {}, u"КОРР"_s}}, {u"2001 1 НР 2 2"_s}},
        {u"an its_ds form beside one of the same type of service"_s, {{u"НР"_s, 1}, {u"НР"_s, 1, children}},
         {u"2001 1 НР 2 2"_s}},
        {u"its_ds forms of types 1 and 0 share the third pass"_s, {{u"НР"_s, 1, children}, {u"НР"_s, 0, children}},
         {u"2001 1 НР 1 2"_s}},
        {u"forms no group takes"_s,
         {{u"НР"_s, 1},
          {u"НР"_s, 0},
          {u"ИНВ"_s, 1},
          {u"АВИА"_s, 1},
          {u"НР"_s, 1, {{u"doptarif"_s, u"СХ"_s}}},
          {u"НР"_s, 1, {{u"ter_us"_s, u"ЮГ"_s}}},
          {u"НР"_s, 1, {}, u"ИНОЕ"_s}},
         {u"2001 1 НР 1 1"_s}},
        {u"rows of an additional tariff, one per main category"_s,
         {{u"СХ"_s, 1, aviation}, {u"НР"_s, 1, aviation}, {u"НР"_s, 2}},
         {u"2001 1 НР 1 1"_s, u"2001 1 АВИА 1 1"_s, u"2001 1 АВИА 1 1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        writeForms(c.forms);
        int read = 0;
        EXPECT_EQ(compose(u"2001"_s, u"1"_s, [&read] { ++read; }), std::nullopt);
        EXPECT_EQ(sheets(), c.sheets);
        int written = 0;
        for (const Form& form : c.forms)
            written += form.count;
        EXPECT_EQ(read, written) << "every selected form is reported, taken or not";
    }
}

// Without forms of an its_ds code the sheets hold as many packets as the export makes.
TEST_F(Adv10CompositionTest, CountsThePacketsOfTheExportWithoutItsDsForms)
{
    writeExampleSzv3Forms(rows);
    setting(u"Kol_v_pach"_s, u"2"_s);
    ASSERT_EQ(compose(), std::nullopt);
    int composed = 0;
    for (const QString& packets : sheets({u"kol_p"_s}))
        composed += packets.toInt();

    Szv13Selection selection;
    selection.forms = Forms1996::Szv3;
    selection.year = 2001;
    selection.quarter = 1;
    selection.kind = u"ВСЕ"_s;
    WorkTables tables(base.databasePath());
    const int exported = formSzv13Packets(Szv13FormSet::read(base.databasePath(), selection),
                                          Export1996Lists::read(base.databasePath(), Forms1996::Szv3),
                                          {2001, 1, 7, 2}, tables);
    EXPECT_EQ(exported, 8);
    EXPECT_EQ(composed, exported);
}

// The months: earnings, sick-leave pay, the headcount of forms with either non-zero (negative
// amounts included) and the contributions accrued on the earnings less sick-leave pay from
// January to the month of the list's year, as the forms' editor holds them (a base below 0 accrues
// nothing); the rest of the row as a composed row has it.
TEST_F(Adv10CompositionTest, AddsUpTheMonthsAndAccruesFromJanuary)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"М"_s));
    writeForms({{u"ТСТ"_s, 1, {{u"sum_01"_s, 10000.0}, {u"sum_02"_s, 10000.0}, {u"sum_03"_s, 10000.0},
                               {u"netr_02"_s, 1000.0}}},
                {u"СХ"_s, 2, {{u"sum_03"_s, -100.0}, {u"netr_04"_s, 50.0}}},
                {u"НР"_s, 1, {{u"sum_01"_s, 1000.0}, {u"doptarif"_s, u"АВИА"_s}}}});
    ASSERT_EQ(compose(), std::nullopt);

    QStringList months;
    for (const char* prefix : {"sum", "netr", "chisl", "nach", "regr", "perech"}) {
        for (int m = 1; m <= 12; m += (m < 4 ? 1 : 8))
            months << u"%1_%2"_s.arg(QLatin1StringView(prefix)).arg(m, 2, 10, QChar(u'0'));
    }
    EXPECT_EQ(sheets(QStringList{u"kateg"_s} + months),
              (QStringList{u"АВИА 1000 0 0 0 0 0 0 0 0 0 1 0 0 0 0 330 330 330 330 330 М М М М М 0 0 0 0 0"_s,
                           u"СХ 0 0 -100 0 0 0 0 0 50 0 0 0 1 1 0 0 0 0 0 0 М М М М М 0 0 0 0 0"_s,
                           u"ТСТ 10000 10000 10000 0 0 0 1000 0 0 0 1 1 1 0 0 "
                           u"10000 19000 29000 29000 29000 М М М М М 0 0 0 0 0"_s}));
    EXPECT_EQ(sheets({u"kateg"_s, u"sum"_s, u"netr"_s, u"nach"_s, u"perech"_s, u"zadol_end"_s, u"money"_s,
                      u"d_zapol"_s, u"check"_s, u"period"_s, u"kvartal"_s}),
              (QStringList{u"АВИА 1000 0 330 0 330 РУБ 25.04.2001 false 2001 1"_s,
                           u"СХ -100 50 0 0 0 РУБ 25.04.2001 false 2001 1"_s,
                           u"ТСТ 30000 1000 29000 0 29000 РУБ 25.04.2001 false 2001 1"_s}));
    DbfTable table;
    table.open(base.databasePath(), u"adv10.dbf"_s);
    for (table.first(); !table.eof(); table.next())
        EXPECT_EQ(table.rawValue(table.fieldIndex(u"zadol_beg")).trimmed(), QByteArray()) << "left empty";
}

// The regressive scale of 2001 is a person's: each form accrues on its own earnings less
// sick-leave pay from January, as its editor's "Расчет" computes its contribution, and the
// sheet holds the sum of its forms'. The scale on the employer's pooled 148003.00 would
// give 35584.47 for the quarter, 3660.37 short of the forms.
TEST_F(Adv10CompositionTest, AccruesTheSumOfTheFormsContributionsOnEachPersonsScale)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
    // Person 1 passes the scale's first band (100000.00) in March, person 2 stays in it.
    writeForms({{u"НР"_s, 1, {{u"sum_01"_s, 40000.0}, {u"sum_02"_s, 40000.0}, {u"sum_03"_s, 38500.0},
                              {u"netr_03"_s, 500.0}}},
                {u"НР"_s, 1, {{u"num"_s, 2}, {u"sum_01"_s, 10001.0}, {u"sum_02"_s, 10001.0}, {u"sum_03"_s, 10001.0}}}});
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets({u"kateg"_s, u"sum_03"_s, u"nach_01"_s, u"nach_02"_s, u"nach_03"_s, u"nach_12"_s, u"nach"_s,
                      u"zadol_end"_s}),
              QStringList{u"НР 48501 14000.28 28000.56 39244.84 39244.84 39244.84 39244.84"_s});

    // The two forms' contributions as the SZV-3 editor computes them from their taxable income.
    const DbfRateTables rates(base.databasePath());
    double forms = 0;
    for (const double income : {118000.0, 30003.0})
        forms = addAmounts(forms, szv3Contribution(rates, true, u"НР"_s, {}, 2001, income, 0, std::nullopt));
    EXPECT_EQ(formatFixed(forms, 2), u"39244.84"_s);
}

// A person's quarters accrue on the shipped scale as the year does: 40000.00 a month gives the
// first quarter's sheet 31160.00 (28000.00 and 15.8 % of 20000.00) and the second's what the
// half-year pays beyond that, so that the two sheets hold the half-year's 240000.00 on the scale.
TEST_F(Adv10CompositionTest, AQuartersSheetAccruesBeyondTheEarlierQuartersOfTheYear)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
    const auto quarter = [](int firstMonth) {
        Row months = {{u"dohod"_s, 120000.0}};
        for (int m = firstMonth; m < firstMonth + 3; ++m)
            months += Row{{u"sum_%1"_s.arg(m, 2, 10, QChar(u'0')), 40000.0}};
        return months;
    };
    writeForms({});
    rows.earlyForm(1, 1, 2001, 1, u"НР"_s, u"ИСХД"_s, 1, quarter(1));
    rows.earlyForm(2, 1, 2001, 2, u"НР"_s, u"ИСХД"_s, 1, quarter(4));
    ASSERT_EQ(compose(), std::nullopt);
    setting(u"Kvartal"_s, u"2"_s);
    ASSERT_EQ(compose(u"2001"_s, u"2"_s), std::nullopt);
    // The second quarter's months: 160000.00 pays 37480.00, 200000.00 43800.00, 240000.00
    // 50120.00, each less the first quarter's 31160.00.
    EXPECT_EQ(sheets({u"kvartal"_s, u"nach_01"_s, u"nach_03"_s, u"nach_04"_s, u"nach_05"_s, u"nach_06"_s,
                      u"nach_12"_s, u"nach"_s}),
              (QStringList{u"1 11200 31160 31160 31160 31160 31160 31160"_s,
                           u"2 0 0 6320 12640 18960 18960 18960"_s}));
    const QStringList accrued = sheets({u"nach"_s});
    ASSERT_EQ(accrued.size(), 2);
    EXPECT_EQ(formatFixed(addAmounts(accrued[0].toDouble(), accrued[1].toDouble()), 2), u"50120.00"_s)
        << "28000.00 and 15.8 % of 140000.00";
}

// A person's quarter counts as its forms state it now: a correction in place of the original, a
// cancelled quarter nothing. Of the quarter's forms of category НР (28 %, no scale), ОРЛОВ's
// initial form (30000.00) is replaced by his correction of 12000.50 a month, ЛЕБЕДЕВ's stands
// alone (5000.37 in January and February), СОКОЛОВ's is cancelled. Each form accrues as its
// editor rounds it: 12000.50 gives 3360.14, 24001.00 6720.28, 36001.50 10080.42; 5000.37 gives
// 1400.10 (1400.1036), 10000.74 2800.21 (2800.2072). Every form selected still goes into its
// packet: five forms of three kinds in three packets.
TEST_F(Adv10CompositionTest, CountsTheFormsThatStandForTheQuarter)
{
    rows.tables().person(3, u"СОКОЛОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"300-300-300 00"_s, {{u"otdel"_s, 3}});
    const auto months = [](double january, double february, double march) {
        return Row{{u"sum_01"_s, january}, {u"sum_02"_s, february}, {u"sum_03"_s, march},
                   {u"dohod"_s, january + february + march}};
    };
    writeForms({});
    rows.earlyForm(1, 1, 2001, 1, u"НР"_s, u"ИСХД"_s, 1, months(10000, 10000, 10000));
    rows.earlyForm(2, 2, 2001, 1, u"НР"_s, u"ИСХД"_s, 1, months(5000.37, 5000.37, 0));
    rows.earlyForm(3, 3, 2001, 1, u"НР"_s, u"ИСХД"_s, 1, months(7000, 7000, 7000));
    rows.earlyForm(4, 1, 2001, 1, u"НР"_s, u"КОРР"_s, 1, months(12000.5, 12000.5, 12000.5));
    rows.earlyForm(5, 3, 2001, 1, u"НР"_s, u"ОТМН"_s, 1);
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets({u"kateg"_s, u"kol_p"_s, u"kol_szv"_s, u"sum_01"_s, u"sum_02"_s, u"sum_03"_s, u"sum"_s,
                      u"chisl_01"_s, u"chisl_02"_s, u"chisl_03"_s}),
              QStringList{u"НР 3 5 17000.87 17000.87 12000.5 46002.24 2 2 1"_s});
    EXPECT_EQ(sheets({u"nach_01"_s, u"nach_02"_s, u"nach_03"_s, u"nach_12"_s, u"nach"_s, u"zadol_end"_s}),
              QStringList{u"4760.24 9520.49 12880.63 12880.63 12880.63 12880.63"_s});

    // The export of the initial forms alone: ОРЛОВ's and СОКОЛОВ's state nothing now.
    setting(u"Tip_sved"_s, u"ИСХД"_s);
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets({u"kateg"_s, u"kol_p"_s, u"kol_szv"_s, u"sum"_s, u"chisl_01"_s, u"nach"_s}),
              QStringList{u"НР 1 3 10000.74 1 2800.21"_s});
}

// The rows of the list's year and quarter go, whatever their category, those of other quarters
// and years stay; an export limited to one category gives that category's row alone, one that
// selects nothing leaves the quarter empty.
TEST_F(Adv10CompositionTest, ReplacesTheRowsOfTheQuarter)
{
    writeSheet(2001, 1, u"НР"_s);
    writeSheet(2001, 1, u"ЖЖ"_s);
    writeSheet(2001, 2, u"НР"_s);
    writeSheet(2002, 1, u"НР"_s);
    writeForms({{u"НР"_s, 1}, {u"СХ"_s, 1}, {u"СХ"_s, 2}});
    setting(u"Kategor"_s, u"СХ"_s);
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets(), (QStringList{u"2001 2 НР 99 99"_s, u"2002 1 НР 99 99"_s, u"2001 1 СХ 2 2"_s}));

    setting(u"Kategor"_s, u"БЕЗР"_s);
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets(), (QStringList{u"2001 2 НР 99 99"_s, u"2002 1 НР 99 99"_s}));
}

// The settings select the forms again: marked forms only, the kind, the additional tariff,
// the departments marked (none marked: every department).
TEST_F(Adv10CompositionTest, SelectsTheFormsOfTheLastExport)
{
    writeForms({{u"НР"_s, 1, {{u"check"_s, true}}},
                {u"НР"_s, 1, {{u"num"_s, 2}}},
                {u"НР"_s, 1, {{u"num"_s, 2}, {u"doptarif"_s, u"АВИА"_s}}},
                {u"НР"_s, 1, {}, u"КОРР"_s}});
    struct Case {
        QString name;
        QList<std::pair<QString, QString>> settings;
        QStringList sheets;
    };
    const Case cases[] = {
        {u"everything"_s, {}, {u"НР 3"_s, u"АВИА 1"_s}},
        {u"marked forms only"_s, {{u"Vid_vygr"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s}}, {u"НР 1"_s}},
        {u"one kind"_s, {{u"Tip_sved"_s, u"КОРР"_s}}, {u"НР 1"_s}},
        {u"one additional tariff"_s, {{u"DopTarif"_s, u"АВИА"_s}}, {u"АВИА 1"_s}},
        {u"the departments marked"_s, {{u"Check_otdel"_s, u"1"_s}}, {u"НР 2"_s}},
        {u"by insurance number"_s, {{u"Sort"_s, u"СТРАХОВОЙ НОМЕР"_s}}, {u"НР 3"_s, u"АВИА 1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString kept = base.databaseIni().readString(kSection, u"Vid_vygr"_s, {});
        for (const auto& [key, value] : c.settings)
            setting(key, value);
        ASSERT_EQ(compose(), std::nullopt);
        EXPECT_EQ(sheets({u"kateg"_s, u"kol_szv"_s}), c.sheets);
        setting(u"Vid_vygr"_s, kept);
        setting(u"Tip_sved"_s, u"ВСЕ"_s);
        setting(u"DopTarif"_s, u"ВСЕ"_s);
        setting(u"Check_otdel"_s, u"0"_s);
    }

    // No department marked: every department.
    DbfTable otdel;
    otdel.open(base.databasePath(), u"otdel.dbf"_s);
    for (otdel.first(); !otdel.eof(); otdel.next()) {
        otdel.edit();
        otdel.setValue(u"check", false);
        otdel.post();
    }
    setting(u"Check_otdel"_s, u"1"_s);
    ASSERT_EQ(compose(), std::nullopt);
    EXPECT_EQ(sheets({u"kateg"_s, u"kol_szv"_s}), (QStringList{u"НР 3"_s, u"АВИА 1"_s}));
}

// Settings missing or of another period refuse the composition with the rows left as they were.
TEST_F(Adv10CompositionTest, RefusesWithoutTheSettingsOfThePeriod)
{
    writeSheet(2001, 1, u"ЖЖ"_s);
    writeForms({{u"НР"_s, 1}});
    const QStringList before = sheets();
    for (const QString& key : {u"Vid_vygr"_s, u"Nom_pach"_s, u"Sort"_s, u"Kol_v_pach"_s, u"Period"_s, u"Kategor"_s,
                               u"DopTarif"_s, u"Tip_sved"_s}) {
        SCOPED_TRACE(key.toStdString());
        const QString kept = base.databaseIni().readString(kSection, key, {});
        ASSERT_TRUE(base.databaseIni().deleteKey(kSection, key));
        EXPECT_EQ(compose(), kMissing);
        if (key == u"Nom_pach"_s || key == u"Kol_v_pach"_s) {
            setting(key, u"0"_s);
            EXPECT_EQ(compose(), kMissing);
        }
        setting(key, kept);
    }
    EXPECT_EQ(compose(u"2001"_s, u"2"_s),
              u"Не совпадают отчетные периоды\rиз выгрузки (1 квартал 2001 год)\rи выбранный Вами в списке АДВ-10 "
              u"(2 квартал 2001 год)"_s);
    EXPECT_EQ(compose(u"2002"_s, u"1"_s),
              u"Не совпадают отчетные периоды\rиз выгрузки (1 квартал 2001 год)\rи выбранный Вами в списке АДВ-10 "
              u"(1 квартал 2002 год)"_s);
    EXPECT_EQ(sheets(), before);
}

// A sheet of an additional tariff without its rate of the year would be accrued without the
// tariff's part: the composition is refused with the tariff and the year, the old rows kept.
TEST_F(Adv10CompositionTest, RefusesATariffWithoutItsRateOfTheYear)
{
    base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s}, {{9003, u"ТСБ"_s, 2, 1}});
    writeSheet(2001, 1, u"ЖЖ"_s);
    writeForms({{u"НР"_s, 1}, {u"НР"_s, 1, {{u"sum_01"_s, 1000.0}, {u"doptarif"_s, u"ТСБ"_s}}}});
    const QStringList before = sheets();
    EXPECT_EQ(compose(), u"Не задан тариф ТСБ за 2001 год"_s);
    EXPECT_EQ(sheets(), before);
}

// A failure after the checks (the forms' query, the rates) keeps the quarter's old rows.
TEST_F(Adv10CompositionTest, AFailureKeepsTheOldRows)
{
    writeSheet(2001, 1, u"ЖЖ"_s);
    writeForms({{u"НР"_s, 1}});
    const QStringList before = sheets();
    ASSERT_TRUE(QFile::rename(DbfTable::findFile(base.databasePath(), u"maximum.dbf"_s),
                              base.databasePath() + u"/maximum.old"_s));
    EXPECT_THROW(compose(), DbfError);
    EXPECT_EQ(sheets(), before);
    ASSERT_TRUE(QFile::remove(DbfTable::findFile(base.databasePath(), u"szv3.dbf"_s)));
    EXPECT_THROW(compose(), DatasetError);
    EXPECT_EQ(sheets(), before);
}

} // namespace
} // namespace vorn::test::adv10_composition_test
