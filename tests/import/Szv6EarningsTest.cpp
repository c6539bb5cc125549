// Earnings of a reporting period loaded from dBase files into the initial SZV-6 forms of a
// fresh base, without the window.

#include "import/DbfEarnings.h"
#include "import/ImportLog.h"

#include "forms2010/YearLedger.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/EditedForm2010.h"
#include "platform/dbf/DbfTable.h"
#include "tests/import/CheckedNumbers.h"
#include "tests/import/DbfSourceFiles.h"
#include "tests/import/ImportFixture.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::szv6_earnings_test {
namespace {

// A category of the forms from 2010 with rates that tell the birth groups apart, one with
// no cap on the base, and the shipped "ФЛ".
const QString kCategory = u"ТСТ"_s;
const QString kNoCap = u"НОЛЬ"_s;
const QString kFL = u"ФЛ"_s;

const QList<DbfField> kSourceFields = {
    {u"SNILS"_s, 'C', 14, 0}, {u"TABNUM"_s, 'N', 9, 0}, {u"SUM"_s, 'N', 15, 2}, {u"SUMTXT"_s, 'C', 15, 0}};

// A row of the source: the sum both as a number and as text.
struct SourceRow {
    QString snils;
    qint64 tabnum = 0;
    double sum = 0;
    QString sumText;
};

// Person n of the base: insurance number, personnel number 10·n, names.
QString snilsOf(qint64 num)
{
    return *Format_snils(checkedSnils(100'200'000 + num));
}

QString namesOf(qint64 num)
{
    return u"ФАМИЛИЯ%1 ИМЯ ОТЧЕСТВО"_s.arg(num);
}

// What a load writes from the previous form into a preferential row, beside its dates.
struct Conditions {
    QString ter_us;
    double koef = 0;
    QString us_tr;
    QString kps;
    QString dolgn;
    QString its_osn;
    int par1 = 0;
    int par2 = 0;
    QString its_ds;
    QString v_let;
    int vpar1 = 0;
    int vpar2 = 0;
    double vpar3 = 0;

    QVariantList values() const
    {
        return {ter_us, koef, us_tr, kps, dolgn, its_osn, par1, par2, its_ds, v_let, vpar1, vpar2, vpar3};
    }
};

const QStringList kConditionFields = {u"ter_us"_s,  u"koef"_s, u"us_tr"_s, u"kps"_s,   u"dolgn"_s,
                                      u"its_osn"_s, u"par1"_s, u"par2"_s,  u"its_ds"_s, u"v_let"_s,
                                      u"vpar1"_s,   u"vpar2"_s, u"vpar3"_s};

Conditions territorial(const QString& code)
{
    Conditions conditions;
    conditions.ter_us = code;
    conditions.koef = 1.4;
    return conditions;
}

Conditions full()
{
    return {u"РКС"_s, 1.7,  u"27-1"_s, u"1010100а-1754б"_s, u"ВОДИТЕЛЬ"_s, u"ЗП80ПД"_s, 10, 5,
            u"ДЕКРЕТ"_s, u"28-ПД"_s, 3, 4, 1.25};
}

class Szv6Earnings : public LoaderFixture {
protected:
    void SetUp() override
    {
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
                  {{901, kCategory, 5, 0}, {902, kNoCap, 5, 0}});
        const QStringList rateFields = {u"kod"_s,     u"year"_s,    u"strah2"_s,   u"nakop2"_s,   u"strah3"_s,
                                        u"nakop3"_s,  u"s_strah2"_s, u"s_nakop2"_s, u"s_strah3"_s, u"s_nakop3"_s,
                                        u"gr_vznos"_s};
        for (int year : {2010, 2011, 2012})
            base.fill(u"maximum.dbf"_s, rateFields,
                      {{901, year, 20, 0, 14, 6, 1.5, 2.5, 3.5, 4.5, 400000}, {902, year, 20, 0, 14, 6, 7, 8, 9, 10, 0}});
    }

    // Person num with a questionnaire giving the birth date (none when null) unless told otherwise.
    void person(qint64 num, const QDate& birth, bool withQuestionnaire = true) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, num * 10, snilsOf(num), u"ФАМИЛИЯ%1"_s.arg(num), u"ИМЯ"_s, u"ОТЧЕСТВО"_s}});
        if (withQuestionnaire)
            base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{num, birth}});
    }

    void form(qint64 numDoc, qint64 num, int year, int period, const QString& kind = u"ИСХД"_s) const
    {
        base.fill(u"szv6.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s,
                   u"str_don"_s, u"d_zapol"_s, u"tip_szv"_s, u"tip_stag"_s},
                  {{numDoc, num, year, period, kind, u"НР"_s, 777.0, 55.0, QDate(2009, 9, 9), 2, 2}});
    }

    void mainPeriod(qint64 numDoc, qint64 id, int nZap, const QDate& begin, const QDate& end) const
    {
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{numDoc, id, nZap, begin, end}});
    }

    void preferential(qint64 numDoc, qint64 id, int nZap, const Conditions& conditions) const
    {
        base.fill(u"szv6l.dbf"_s, QStringList{u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s} + kConditionFields,
                  {QVariantList{numDoc, id, nZap} + conditions.values()});
    }

    // A form with one main period and one preferential row under it.
    void previousForm(qint64 numDoc, qint64 num, int year, int period, const Conditions& conditions,
                      const QString& kind = u"ИСХД"_s) const
    {
        form(numDoc, num, year, period, kind);
        mainPeriod(numDoc, numDoc * 10, 1, QDate(year, 1, 1), QDate(year, 3, 31));
        preferential(numDoc, numDoc * 10, 1, conditions);
    }

    QString source(const QList<SourceRow>& rows)
    {
        QList<QVariantList> values;
        for (const SourceRow& row : rows)
            values << QVariantList{row.snils, row.tabnum, row.sum, row.sumText};
        return writeDbfSource(m_sources.path(), u"earnings.dbf"_s, kSourceFields, values);
    }

    struct Options {
        int year = 2011;
        int period = 2;
        QString category = kCategory;
        bool addService = true;
        bool keepExisting = false;
        QString snilsField = u"SNILS"_s;
        QString tabnumField = u"TABNUM"_s;
        QString sumField = u"SUM"_s;
    };

    QStringList load(const QList<SourceRow>& rows, const Options& o)
    {
        log.restart();
        DbfSource file(source(rows));
        const EarningsRun run{file,        o.snilsField,   o.tabnumField, o.sumField,          o.year, o.category,
                              kChangeDate, o.keepExisting, o.addService,  base.databasePath(), log};
        Szv6EarningsLoader(run, o.period).run();
        return log.lines();
    }

    // The rows of a table whose field holds the value, as text.
    QList<Record> rowsWhere(const QString& table, const QString& field, const QString& value) const
    {
        QList<Record> found;
        for (const Record& row : rowsOf(table))
            if (row.value(field) == value)
                found << row;
        return found;
    }

    // The initial forms of a person for the year and period.
    QList<Record> formsOf(qint64 num, int year, int period) const
    {
        QList<Record> found;
        for (const Record& row : rowsWhere(u"szv6.dbf"_s, u"num"_s, QString::number(num)))
            if (row.value(u"period"_s) == QString::number(year) && row.value(u"kvartal"_s) == QString::number(period)
                && row.value(u"tip_sved"_s) == u"ИСХД")
                found << row;
        return found;
    }

    static QString loaded(int row, qint64 num)
    {
        return u"%1|Информация. Данные загружены для %2"_s.arg(row).arg(namesOf(num));
    }

    const QDate kChangeDate{2011, 7, 20};
    QTemporaryDir m_sources;
};

SourceRow bySnils(qint64 num, double sum)
{
    return {snilsOf(num), 0, sum, {}};
}

TEST(PreviousReportingPeriod, HalfYearsOf2010ThenQuarters)
{
    struct Case { int year, period; std::optional<std::pair<int, int>> previous; };
    const Case cases[] = {
        {2010, 2, std::pair{2010, 1}}, {2011, 1, std::pair{2010, 2}}, {2012, 1, std::pair{2011, 4}},
        {2011, 3, std::pair{2011, 2}}, {2011, 4, std::pair{2011, 3}}, {2010, 1, std::nullopt},
        {2009, 1, std::nullopt},       {2009, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.period));
        EXPECT_EQ(previousReportingPeriod(c.year, c.period), c.previous);
    }
}

// A new form per year and period, its main period over the reporting period and the conditions
// of the form of the period before; forms of every other period, and a corrective one of the
// period before, are decoys.
TEST_F(Szv6Earnings, NewFormWithTheReportingPeriodAndTheConditionsOfThePeriodBefore)
{
    struct Case { int year, period; QDate begin, end; std::optional<std::pair<int, int>> previous; };
    const Case cases[] = {
        {2010, 1, QDate(2010, 1, 1), QDate(2010, 6, 30), std::nullopt},
        {2010, 2, QDate(2010, 7, 1), QDate(2010, 12, 31), std::pair{2010, 1}},
        {2011, 1, QDate(2011, 1, 1), QDate(2011, 3, 31), std::pair{2010, 2}},
        {2011, 2, QDate(2011, 4, 1), QDate(2011, 6, 30), std::pair{2011, 1}},
        {2011, 3, QDate(2011, 7, 1), QDate(2011, 9, 30), std::pair{2011, 2}},
        {2011, 4, QDate(2011, 10, 1), QDate(2011, 12, 31), std::pair{2011, 3}},
        {2012, 1, QDate(2012, 1, 1), QDate(2012, 3, 31), std::pair{2011, 4}},
    };
    const QList<std::pair<int, int>> periods = {{2009, 4}, {2010, 1}, {2010, 2}, {2010, 3}, {2010, 4}, {2011, 1},
                                                {2011, 2}, {2011, 3},  {2011, 4}, {2012, 1}};
    const auto code = [](const std::pair<int, int>& p) { return u"К%1-%2"_s.arg(p.first).arg(p.second); };
    qint64 num = 0;
    qint64 numDoc = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.period));
        person(++num, QDate(1980, 5, 5));
        for (const auto& p : periods) {
            if (p != std::pair{c.year, c.period})
                previousForm(++numDoc, num, p.first, p.second, territorial(code(p)));
        }
        if (c.previous) // a corrective form of the period before carries nothing
            previousForm(++numDoc, num, c.previous->first, c.previous->second, territorial(u"КОРР"_s), u"КОРР"_s);
        const qint64 counter = rowsOf(u"num.dbf"_s).value(0).value(u"num_szv6"_s).toLongLong();
        qint64 highestId = 0;
        for (const Record& row : rowsOf(u"szv6s.dbf"_s))
            highestId = std::max(highestId, row.value(u"num_doc2"_s).toLongLong());

        const QStringList lines = load({bySnils(num, 1000)}, {.year = c.year, .period = c.period});

        const QList<Record> forms = formsOf(num, c.year, c.period);
        ASSERT_EQ(forms.size(), 1);
        const Record& f = forms[0];
        EXPECT_EQ(f.value(u"num_doc"_s).toLongLong(), counter + 1);
        EXPECT_EQ(rowsOf(u"num.dbf"_s).value(0).value(u"num_szv6"_s).toLongLong(), counter + 1);
        EXPECT_EQ(f.value(u"check"_s), u"false"_s);
        EXPECT_EQ(f.value(u"kateg"_s), kCategory);
        EXPECT_EQ(f.value(u"d_zapol"_s), kChangeDate.toString(Qt::ISODate));
        EXPECT_EQ(f.value(u"dohod"_s).toDouble(), 1000);

        const QList<Record> mains = rowsWhere(u"szv6s.dbf"_s, u"num_doc"_s, f.value(u"num_doc"_s));
        ASSERT_EQ(mains.size(), 1);
        EXPECT_EQ(mains[0].value(u"num_doc2"_s).toLongLong(), highestId + 1);
        EXPECT_EQ(mains[0].value(u"n_zap"_s), u"1"_s);
        EXPECT_EQ(mains[0].value(u"d_beg"_s), c.begin.toString(Qt::ISODate));
        EXPECT_EQ(mains[0].value(u"d_end"_s), c.end.toString(Qt::ISODate));

        const QList<Record> extras = rowsWhere(u"szv6l.dbf"_s, u"num_doc"_s, f.value(u"num_doc"_s));
        QStringList expected = {loaded(1, num), u"1|Информация. Стаж добавлен."_s};
        if (c.previous) {
            expected << u"1|Информация. Льготные уловия добавлены."_s;
            ASSERT_EQ(extras.size(), 1);
            EXPECT_EQ(extras[0].value(u"ter_us"_s), code(*c.previous));
            EXPECT_EQ(extras[0].value(u"num_doc2"_s), mains[0].value(u"num_doc2"_s));
            EXPECT_EQ(extras[0].value(u"d_beg"_s), mains[0].value(u"d_beg"_s)) << "the main period's dates";
            EXPECT_EQ(extras[0].value(u"d_end"_s), mains[0].value(u"d_end"_s));
            EXPECT_EQ(f.value(u"tip_szv"_s), u"1"_s);
            EXPECT_EQ(f.value(u"ter_us"_s), code(*c.previous));
            EXPECT_EQ(f.value(u"koef"_s).toDouble(), 1.4);
        } else {
            EXPECT_TRUE(extras.isEmpty());
            EXPECT_EQ(f.value(u"tip_szv"_s), u"2"_s);
            EXPECT_EQ(f.value(u"ter_us"_s), QString());
        }
        EXPECT_EQ(lines, expected);
    }
}

// The previous form's main periods in tag order, each with its preferential rows; what the
// new form's preferential row carries.
TEST_F(Szv6Earnings, CarriesTheFirstPreferentialRowOfTheMainPeriodThatEndsLast)
{
    struct Main { int nZap; QDate end; QStringList codes; };
    struct Case { const char* what; QList<Main> mains; QString carried; };
    const Case cases[] = {
        {"the latest end wins over tag order",
         {{1, QDate(2011, 1, 31), {u"A1"_s}}, {2, QDate(2011, 3, 31), {u"B1"_s, u"B2"_s}},
          {3, QDate(2011, 2, 28), {u"C1"_s}}},
         u"B1"_s},
        {"the first in tag order of those ending together",
         {{2, QDate(2011, 3, 31), {u"D1"_s}}, {1, QDate(2011, 3, 31), {u"B1"_s}}},
         u"B1"_s},
        {"the last-ending period without a preferential row carries nothing",
         {{1, QDate(2011, 3, 31), {}}, {2, QDate(2011, 2, 28), {u"A1"_s}}},
         QString()},
    };
    qint64 num = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        person(++num, QDate(1980, 5, 5));
        form(num * 100, num, 2011, 1);
        qint64 id = num * 1000; // apart from the ids the loads before drew
        for (const Main& m : c.mains) {
            mainPeriod(num * 100, ++id, m.nZap, QDate(2011, 1, 1), m.end);
            int n = 0;
            for (const QString& code : m.codes)
                preferential(num * 100, id, ++n, territorial(code));
        }

        const QStringList lines = load({bySnils(num, 1000)}, {.year = 2011, .period = 2});

        const QString numDoc = formsOf(num, 2011, 2).value(0).value(u"num_doc"_s);
        const QList<Record> extras = rowsWhere(u"szv6l.dbf"_s, u"num_doc"_s, numDoc);
        QStringList expected = {loaded(1, num), u"1|Информация. Стаж добавлен."_s};
        if (c.carried.isEmpty()) {
            EXPECT_TRUE(extras.isEmpty());
        } else {
            expected << u"1|Информация. Льготные уловия добавлены."_s;
            ASSERT_EQ(extras.size(), 1);
            EXPECT_EQ(extras[0].value(u"ter_us"_s), c.carried);
        }
        EXPECT_EQ(lines, expected);
    }
}

// Every code of the row is carried, a position of more than 50 letters cut to 50; the form's
// header takes its type of service from it.
TEST_F(Szv6Earnings, CarriesEveryCodeOfTheRow)
{
    person(1, QDate(1980, 5, 5));
    Conditions conditions = full();
    conditions.dolgn = QString(60, u'Д');
    previousForm(10, 1, 2011, 1, conditions);

    load({bySnils(1, 1000)}, {.year = 2011, .period = 2});

    const Record f = formsOf(1, 2011, 2).value(0);
    const QList<Record> extras = rowsWhere(u"szv6l.dbf"_s, u"num_doc"_s, f.value(u"num_doc"_s));
    ASSERT_EQ(extras.size(), 1);
    conditions.dolgn = QString(50, u'Д');
    const QVariantList values = conditions.values();
    for (qsizetype i = 0; i < kConditionFields.size(); ++i)
        EXPECT_EQ(extras[0].value(kConditionFields[i]), values[i].toString()) << kConditionFields[i].toStdString();
    EXPECT_EQ(extras[0].value(u"n_zap"_s), u"1"_s);
    const QStringList header = {f.value(u"tip_szv"_s), f.value(u"tip_stag"_s), f.value(u"ter_us"_s),
                                f.value(u"koef"_s),    f.value(u"its_ds"_s),   f.value(u"v_let"_s)};
    EXPECT_EQ(header, QStringList({u"1"_s, u"1"_s, u"РКС"_s, u"1.7"_s, u"ДЕКРЕТ"_s, u"28-ПД"_s}));
}

// The contributions of the page's category and year from the imported sum, paid equal to
// accrued; without a questionnaire none.
TEST_F(Szv6Earnings, ContributionsOfTheSumByBirthGroupUpToTheCap)
{
    person(1, QDate(1966, 12, 31));
    person(2, QDate(1967, 1, 1));
    person(3, QDate());
    person(4, QDate(1966, 12, 31), false);
    struct Case { const char* what; QString category; int period; qint64 num; QString sum; double dohod, strah, nakop; };
    const Case cases[] = {
        {"born 1966: the rates ending in 2", kCategory, 1, 1, u"1000"_s, 1000, 201.50, 2.50},
        {"born 1967: the rates ending in 3", kCategory, 1, 2, u"1000"_s, 1000, 143.50, 64.50},
        {"no birth date: born 1966 or earlier", kCategory, 1, 3, u"1000"_s, 1000, 201.50, 2.50},
        {"no questionnaire: nothing", kCategory, 2, 4, u"1000"_s, 1000, 0, 0},
        {"above the cap: what the cap of 400000 leaves after the 1000 of period 1", kCategory, 2, 1,
         u"500000.5"_s, 500000.5, 79801.50, 2.50},
        {"rounded to kopecks", kCategory, 2, 2, u"1234.57"_s, 1234.57, 176.34, 78.57},
        {"a cap of 0: the fixed parts", kNoCap, 3, 1, u"1000"_s, 1000, 7, 8},
        {"a cap of 0, born 1967", kNoCap, 3, 2, u"1000"_s, 1000, 9, 10},
        {"ФЛ: like any other category", kFL, 4, 1, u"10000"_s, 10000, 2600, 0},
        {"ФЛ, born 1967", kFL, 4, 2, u"10000"_s, 10000, 2000, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = load({{snilsOf(c.num), 0, 0, c.sum}},
                                       {.period = c.period, .category = c.category, .addService = false,
                                        .sumField = u"SUMTXT"_s});
        EXPECT_EQ(lines, QStringList{loaded(1, c.num)});
        const Record f = formsOf(c.num, 2011, c.period).value(0);
        EXPECT_EQ(f.value(u"kateg"_s), c.category);
        EXPECT_DOUBLE_EQ(f.value(u"dohod"_s).toDouble(), c.dohod);
        EXPECT_DOUBLE_EQ(f.value(u"strah"_s).toDouble(), c.strah);
        EXPECT_DOUBLE_EQ(f.value(u"nakop"_s).toDouble(), c.nakop);
        EXPECT_EQ(f.value(u"str_upl"_s), f.value(u"strah"_s));
        EXPECT_EQ(f.value(u"nak_upl"_s), f.value(u"nakop"_s));
    }
}

// An unreadable sum is told; the form keeps the income it had, and accrues on it as its editor
// would: a new form of no income the fixed parts, the stored form of НР 777.00 on the shipped
// rates of 2011 for those born from 1967, 20 % and 6 %.
TEST_F(Szv6Earnings, AnUnreadableSumIsToldAndTheFormAccruesOnTheIncomeItKeeps)
{
    person(1, QDate(1966, 12, 31));
    person(2, QDate(1967, 1, 1));
    form(50, 2, 2011, 3); // dohod 777

    const QStringList lines = load({{snilsOf(1), 0, 0, u"сто"_s}, {snilsOf(2), 0, 0, u"1 000 р."_s}},
                                   {.period = 3, .addService = false, .sumField = u"SUMTXT"_s});

    EXPECT_EQ(lines, QStringList({u"1|Ошибка. Сумма не загружена."_s, loaded(1, 1), u"2|Ошибка. Сумма не загружена."_s,
                                  loaded(2, 2)}));
    const Record added = formsOf(1, 2011, 3).value(0);
    const Record kept = formsOf(2, 2011, 3).value(0);
    EXPECT_EQ(added.value(u"dohod"_s).toDouble(), 0);
    EXPECT_EQ(kept.value(u"dohod"_s).toDouble(), 777) << "the stored income stays";
    EXPECT_EQ(std::pair(added.value(u"strah"_s).toDouble(), added.value(u"nakop"_s).toDouble()), std::pair(1.5, 2.5));
    EXPECT_EQ(std::pair(kept.value(u"strah"_s).toDouble(), kept.value(u"nakop"_s).toDouble()),
              std::pair(155.4, 46.62));
    EXPECT_EQ(kept.value(u"str_upl"_s).toDouble(), 155.4);
}

// Persons by insurance number, else by personnel number; a row without either, with a
// personnel number 0, or with an insurance number not in the base, loads nothing.
TEST_F(Szv6Earnings, FindsThePersonByInsuranceNumberElsePersonnelNumber)
{
    for (qint64 num : {1, 2, 3})
        person(num, QDate(1980, 5, 5));

    const QStringList lines =
        load({bySnils(1, 100), {QString(), 20, 200, {}}, {u"999-999-999 01"_s, 30, 300, {}}, {QString(), 0, 400, {}},
              {snilsOf(3).remove(u'-').remove(u' '), 0, 500, {}}},
             {.addService = false});

    const QString missing = u"Предупреждение. Не найдены анкетные данные. Данные не загружены."_s;
    EXPECT_EQ(lines, QStringList({loaded(1, 1), loaded(2, 2), u"3|"_s + missing, u"4|"_s + missing, loaded(5, 3)}));
    EXPECT_EQ(formsOf(1, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 100);
    EXPECT_EQ(formsOf(2, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 200);
    EXPECT_EQ(formsOf(3, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 500);
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).size(), 3);

    // Only the personnel number mapped.
    EXPECT_EQ(load({bySnils(1, 100), {QString(), 10, 600, {}}}, {.period = 3, .addService = false, .snilsField = {}}),
              QStringList({u"1|"_s + missing, loaded(2, 1)}));
}

// A number finds its person however the base spells it; a number that is none loads nothing,
// told, and never falls back on the personnel number beside it.
TEST_F(Szv6Earnings, ANumberFindsItsPersonHoweverTheBaseSpellsItAndANumberThatIsNoneLoadsNothing)
{
    const QString stored[] = {snilsOf(1).remove(u'-').remove(u' '), snilsOf(2).replace(u'-', u' '),
                              snilsOf(3).replace(u' ', u'-')};
    for (qint64 num : {1, 2, 3}) {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, num * 10, stored[num - 1], u"ФАМИЛИЯ%1"_s.arg(num), u"ИМЯ"_s, u"ОТЧЕСТВО"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{num, QDate(1980, 5, 5)}});
    }

    const QStringList lines =
        load({bySnils(1, 100), bySnils(2, 200), bySnils(3, 300), {u"100-200-001"_s, 10, 400, {}}}, {.addService = false});

    EXPECT_EQ(lines, QStringList({loaded(1, 1), loaded(2, 2), loaded(3, 3),
                                  u"4|Ошибка. Страховой номер \"100-200-001\" не из 11 цифр. Документ не загружен."_s}));
    for (qint64 num : {1, 2, 3})
        EXPECT_EQ(formsOf(num, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 100 * num) << num;
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).size(), 3);
}

// Two persons alike but for their numbers, one found by insurance number, the other by
// personnel number, get the same form, period and conditions.
TEST_F(Szv6Earnings, APersonFoundByPersonnelNumberGetsTheSameRows)
{
    person(1, QDate(1970, 1, 1));
    person(2, QDate(1970, 1, 1));
    previousForm(10, 1, 2011, 1, full());
    previousForm(20, 2, 2011, 1, full());

    const QStringList lines = load({bySnils(1, 1234.5), {QString(), 20, 1234.5, {}}}, {});

    EXPECT_EQ(lines.size(), 6);
    const auto without = [](Record row, const QStringList& ids) {
        for (const QString& id : ids)
            row.remove(id);
        return row;
    };
    const Record first = formsOf(1, 2011, 2).value(0);
    const Record second = formsOf(2, 2011, 2).value(0);
    EXPECT_EQ(without(first, {u"num_doc"_s, u"num"_s}), without(second, {u"num_doc"_s, u"num"_s}));
    for (const QString& table : {u"szv6s.dbf"_s, u"szv6l.dbf"_s}) {
        const QList<Record> a = rowsWhere(table, u"num_doc"_s, first.value(u"num_doc"_s));
        const QList<Record> b = rowsWhere(table, u"num_doc"_s, second.value(u"num_doc"_s));
        ASSERT_EQ(a.size(), 1) << table.toStdString();
        ASSERT_EQ(b.size(), 1) << table.toStdString();
        EXPECT_EQ(without(a[0], {u"num_doc"_s, u"num_doc2"_s}), without(b[0], {u"num_doc"_s, u"num_doc2"_s}))
            << table.toStdString();
        EXPECT_EQ(b[0].value(u"num_doc2"_s).toLongLong(), a[0].value(u"num_doc2"_s).toLongLong() + 1)
            << "each new period the next id";
    }
}

// A form that has main periods and preferential rows: the first period and its first row are
// replaced in place, the others kept, and the header's type of service taken over all of them;
// the header keeps what the load does not write. A second run changes only the sums.
TEST_F(Szv6Earnings, ASecondRunUpdatesTheSameFormsAndReplacesOnlyTheFirstPeriod)
{
    person(1, QDate(1980, 5, 5));
    person(2, QDate(1980, 5, 5));
    previousForm(10, 1, 2011, 1, territorial(u"РКС"_s));
    previousForm(20, 2, 2011, 1, territorial(u"РКС"_s));
    form(30, 1, 2011, 2);
    mainPeriod(30, 300, 1, QDate(2011, 4, 5), QDate(2011, 4, 30));
    mainPeriod(30, 301, 2, QDate(2011, 5, 1), QDate(2011, 6, 30));
    preferential(30, 300, 1, territorial(u"X1"_s));
    preferential(30, 300, 2, territorial(u"X2"_s));
    preferential(30, 301, 1, territorial(u"МКС"_s));

    const QStringList first = load({bySnils(1, 1000), bySnils(2, 2000)}, {});

    EXPECT_EQ(first, QStringList({loaded(1, 1), u"1|Информация. Стаж заменен."_s,
                                  u"1|Информация. Льготные условия заменены."_s, loaded(2, 2),
                                  u"2|Информация. Стаж добавлен."_s, u"2|Информация. Льготные уловия добавлены."_s}));
    const Record updated = formsOf(1, 2011, 2).value(0);
    EXPECT_EQ(updated.value(u"num_doc"_s), u"30"_s);
    EXPECT_EQ(updated.value(u"kateg"_s), u"НР"_s) << "an existing form keeps its category";
    EXPECT_EQ(updated.value(u"d_zapol"_s), u"2009-09-09"_s);
    EXPECT_EQ(updated.value(u"str_don"_s).toDouble(), 55);
    EXPECT_EQ(updated.value(u"dohod"_s).toDouble(), 1000);
    EXPECT_EQ(updated.value(u"ter_us"_s), u"МКС"_s) << "the last code met over all periods";
    EXPECT_EQ(updated.value(u"tip_szv"_s), u"1"_s);
    const QList<Record> mains = rowsWhere(u"szv6s.dbf"_s, u"num_doc"_s, u"30"_s);
    ASSERT_EQ(mains.size(), 2);
    EXPECT_EQ(QStringList({mains[0].value(u"num_doc2"_s), mains[0].value(u"d_beg"_s), mains[0].value(u"d_end"_s)}),
              QStringList({u"300"_s, u"2011-04-01"_s, u"2011-06-30"_s}));
    EXPECT_EQ(QStringList({mains[1].value(u"num_doc2"_s), mains[1].value(u"d_beg"_s), mains[1].value(u"d_end"_s)}),
              QStringList({u"301"_s, u"2011-05-01"_s, u"2011-06-30"_s}));
    QStringList codes;
    for (const Record& row : rowsWhere(u"szv6l.dbf"_s, u"num_doc"_s, u"30"_s))
        codes << row.value(u"num_doc2"_s) + u':' + row.value(u"n_zap"_s) + u':' + row.value(u"ter_us"_s) + u':'
                     + row.value(u"d_beg"_s);
    EXPECT_EQ(codes, QStringList({u"300:1:РКС:2011-04-01"_s, u"300:2:X2:"_s, u"301:1:МКС:"_s}));

    const QList<Record> forms = rowsOf(u"szv6.dbf"_s);
    const QList<Record> periods = rowsOf(u"szv6s.dbf"_s);
    const QList<Record> extras = rowsOf(u"szv6l.dbf"_s);
    const QString counter = rowsOf(u"num.dbf"_s).value(0).value(u"num_szv6"_s);

    const QStringList second = load({bySnils(1, 3000), bySnils(2, 4000)}, {});

    EXPECT_EQ(second, QStringList({loaded(1, 1), u"1|Информация. Стаж заменен."_s,
                                   u"1|Информация. Льготные условия заменены."_s, loaded(2, 2),
                                   u"2|Информация. Стаж заменен."_s, u"2|Информация. Льготные условия заменены."_s}));
    EXPECT_EQ(rowsOf(u"num.dbf"_s).value(0).value(u"num_szv6"_s), counter);
    EXPECT_EQ(rowsOf(u"szv6s.dbf"_s), periods);
    EXPECT_EQ(rowsOf(u"szv6l.dbf"_s), extras);
    const QList<Record> after = rowsOf(u"szv6.dbf"_s);
    ASSERT_EQ(after.size(), forms.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        Record now = after[i];
        Record before = forms[i];
        for (const QString& field : {u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s}) {
            now.remove(field);
            before.remove(field);
        }
        EXPECT_EQ(now, before) << "form " << i;
    }
    EXPECT_EQ(formsOf(1, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 3000);
    EXPECT_EQ(formsOf(2, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 4000);
}

// Without conditions from the period before, the first period is still replaced and its
// preferential rows stay as they were.
TEST_F(Szv6Earnings, NothingCarriedLeavesThePreferentialRowsOfAnExistingForm)
{
    person(1, QDate(1980, 5, 5));
    form(30, 1, 2011, 2);
    mainPeriod(30, 300, 1, QDate(2011, 4, 5), QDate(2011, 4, 30));
    preferential(30, 300, 1, territorial(u"Y1"_s));
    const QList<Record> extras = rowsOf(u"szv6l.dbf"_s);

    EXPECT_EQ(load({bySnils(1, 1000)}, {}), QStringList({loaded(1, 1), u"1|Информация. Стаж заменен."_s}));

    EXPECT_EQ(rowsOf(u"szv6l.dbf"_s), extras);
    const QList<Record> mains = rowsOf(u"szv6s.dbf"_s);
    ASSERT_EQ(mains.size(), 1);
    EXPECT_EQ(mains[0].value(u"d_beg"_s), u"2011-04-01"_s);
    const Record f = formsOf(1, 2011, 2).value(0);
    EXPECT_EQ(QStringList({f.value(u"tip_szv"_s), f.value(u"ter_us"_s)}), QStringList({u"1"_s, u"Y1"_s}));
}

// "Нет": the forms get their sums but no period; a new form keeps the type of service 2 and 2,
// an existing one its periods and header.
TEST_F(Szv6Earnings, WithoutServiceNoPeriodIsWritten)
{
    person(1, QDate(1980, 5, 5));
    person(2, QDate(1980, 5, 5));
    previousForm(10, 1, 2011, 1, full());
    previousForm(20, 2, 2011, 1, full());
    previousForm(30, 2, 2011, 2, full());
    const QList<Record> periods = rowsOf(u"szv6s.dbf"_s);
    const QList<Record> extras = rowsOf(u"szv6l.dbf"_s);

    const QStringList lines = load({bySnils(1, 1000), bySnils(2, 2000)}, {.addService = false});

    EXPECT_EQ(lines, QStringList({loaded(1, 1), loaded(2, 2)}));
    EXPECT_EQ(rowsOf(u"szv6s.dbf"_s), periods);
    EXPECT_EQ(rowsOf(u"szv6l.dbf"_s), extras);
    const Record added = formsOf(1, 2011, 2).value(0);
    EXPECT_EQ(QStringList({added.value(u"tip_szv"_s), added.value(u"tip_stag"_s), added.value(u"ter_us"_s)}),
              QStringList({u"2"_s, u"2"_s, QString()}));
    EXPECT_EQ(formsOf(2, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 2000);
}

// "Не загружать данные": an existing form and its periods stay as they were; a person without
// one gets a new form.
TEST_F(Szv6Earnings, KeepingExistingFormsLeavesThemAsTheyWere)
{
    person(1, QDate(1980, 5, 5));
    person(2, QDate(1980, 5, 5));
    previousForm(10, 1, 2011, 1, full());
    previousForm(20, 1, 2011, 2, territorial(u"X1"_s));
    mainPeriod(20, 201, 2, QDate(2011, 5, 1), QDate(2011, 5, 31));
    const QList<Record> forms = rowsOf(u"szv6.dbf"_s);
    const QList<Record> periods = rowsOf(u"szv6s.dbf"_s);
    const QList<Record> extras = rowsOf(u"szv6l.dbf"_s);

    const QStringList lines = load({bySnils(1, 1000), bySnils(2, 2000)}, {.keepExisting = true});

    EXPECT_EQ(lines, QStringList({u"1|Сообщение. Данные не загружены для %1."_s.arg(namesOf(1)), loaded(2, 2),
                                  u"2|Информация. Стаж добавлен."_s}));
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).mid(0, forms.size()), forms);
    EXPECT_EQ(rowsOf(u"szv6s.dbf"_s).mid(0, periods.size()), periods);
    EXPECT_EQ(rowsOf(u"szv6l.dbf"_s), extras);
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).size(), forms.size() + 1);
    EXPECT_EQ(formsOf(2, 2011, 2).value(0).value(u"dohod"_s).toDouble(), 2000);
}

// The stored SZV-6 form of that number as its editor reads it.
FormOfYear storedForm(const QString& folder, qint64 numDoc)
{
    DbfTable forms;
    forms.open(folder, u"szv6.dbf"_s);
    for (forms.first(); !forms.eof(); forms.next()) {
        if (forms.value(u"num_doc").toLongLong() == numDoc)
            return formOfYear(forms);
    }
    ADD_FAILURE() << "no form " << numDoc;
    return {};
}

// An imported form holds what the SZV-6 editor computes for it as it is stored (EditedForm2010,
// beside the person's other forms of both tables), whatever the category other than "ФЛ", the
// cap of the year and what the person's earlier periods, as they stand, took of it. On the
// shipped НР of 2011 (cap 463000.00): after 300000.00 of the first quarter the second's
// 200000.00 is a base of 163000.00 (26 %: 42380.00; born 1985, 20 % and 6 %: 32600.00 and
// 9780.00); a correction of the first quarter to 100000.00, and an SPV-1 form of 50000.00 of
// it, leave 313000.00 of the cap, so that all of 200000.00 is the base of the second quarter. An
// existing form keeps its category НР whatever the page's: 98765.43 at 20 %, 14 % and 6 % of 2010.
TEST_F(Szv6Earnings, ContributionsAreThoseTheEditorComputesForTheStoredForm)
{
    person(1, QDate(1960, 3, 3));
    person(2, QDate(1985, 3, 3));
    base.fill(u"num.dbf"_s, {u"num_szv6"_s}, {{5000}}); // past the earlier forms
    struct Earlier {
        qint64 numDoc;
        QString table;
        int period;
        QString kind;
        double income;
        int periodk = 0;
        QString category = {}; // the case's when empty
    };
    struct Case {
        const char* what;
        int year, period;
        QString category;
        double income;
        QList<Earlier> earlier;
        std::optional<std::pair<double, double>> person1, person2; // hand figures
    };
    const Case cases[] = {
        {"kopecks", 2010, 1, u"НР"_s, 12345.67, {}, {}, {}},
        {"above the cap", 2010, 2, u"НР"_s, 500000, {}, std::pair(83000.0, 0.0), std::pair(58100.0, 24900.0)},
        {"another category", 2010, 2, u"СХ"_s, 98765.43, {}, {}, {}},
        {"an existing form keeps its category", 2010, 2, u"СХ"_s, 98765.43,
         {{600, u"szv6"_s, 2, u"ИСХД"_s, 777, 0, u"НР"_s}}, std::pair(19753.09, 0.0),
         std::pair(13827.16, 5925.93)},
        {"ОЗОИ", 2010, 1, u"ОЗОИ"_s, 7777.77, {}, {}, {}},
        {"the cap carried from the first quarter", 2011, 2, u"НР"_s, 200000,
         {{500, u"szv6"_s, 1, u"ИСХД"_s, 300000}}, std::pair(42380.0, 0.0), std::pair(32600.0, 9780.0)},
        {"the first quarter as corrected, with its SPV-1 form", 2011, 2, u"НР"_s, 200000,
         {{500, u"szv6"_s, 1, u"ИСХД"_s, 300000},
          {501, u"szv6"_s, 2, u"КОРР"_s, 100000, 1},
          {502, u"spv"_s, 1, u"ИСХД"_s, 50000}},
         std::pair(52000.0, 0.0), std::pair(40000.0, 12000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& table : {u"szv6.dbf"_s, u"spv.dbf"_s}) {
            DbfTable forms;
            forms.open(base.databasePath(), table);
            forms.zap();
        }
        for (const qint64 num : {1, 2}) {
            for (const Earlier& e : c.earlier) {
                QStringList fields = {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s,
                                      u"dohod"_s};
                const QString kateg = e.category.isEmpty() ? c.category : e.category;
                QVariantList values = {e.numDoc * num, num, c.year, e.period, e.kind, kateg, e.income};
                if (e.periodk != 0) {
                    fields << u"periodk"_s << u"kvartalk"_s;
                    values << c.year << e.periodk;
                }
                base.fill(e.table + u".dbf"_s, fields, {values});
            }
        }
        load({bySnils(1, c.income), bySnils(2, c.income)},
             {.year = c.year, .period = c.period, .category = c.category, .addService = false});
        for (const qint64 num : {1, 2}) {
            SCOPED_TRACE(num);
            const Record f = formsOf(num, c.year, c.period).value(0);
            const FormOfYear form = storedForm(base.databasePath(), f.value(u"num_doc"_s).toLongLong());
            const auto edited = EditedForm2010(base.databasePath(), form, num).accrual({});
            ASSERT_TRUE(edited.has_value());
            EXPECT_EQ(f.value(u"strah"_s).toDouble(), edited->strah);
            EXPECT_EQ(f.value(u"nakop"_s).toDouble(), edited->nakop);
            EXPECT_GT(edited->strah, 0);
            if (const auto& hand = num == 1 ? c.person1 : c.person2) {
                EXPECT_EQ(std::pair(edited->strah, edited->nakop), *hand);
            }
        }
    }
}

// "ФЛ" is the one category whose import differs from its editor: the editor charges the age
// group's rates of the minimum wage over the form's main periods, the import the rates of the
// imported sum like any other category's. 10000.00 of the second quarter of 2011 with its main
// period from April to June: the import 26 % of it, 2600.00; the editor 26 % of 4330.00 for
// three months, 3377.40.
TEST_F(Szv6Earnings, TheCategoryOfIndividualsIsChargedOnTheImportedSum)
{
    person(1, QDate(1960, 3, 3));
    load({bySnils(1, 10000)}, {.period = 2, .category = kFL});
    const Record f = formsOf(1, 2011, 2).value(0);
    EXPECT_EQ(std::pair(f.value(u"strah"_s).toDouble(), f.value(u"nakop"_s).toDouble()), std::pair(2600.0, 0.0));

    const FormOfYear form = storedForm(base.databasePath(), f.value(u"num_doc"_s).toLongLong());
    const auto edited =
        EditedForm2010(base.databasePath(), form, 1).accrual({{QDate(2011, 4, 1), QDate(2011, 6, 30)}});
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->strah, 3377.4);
}

}  // namespace
} // namespace vorn::test::szv6_earnings_test
