// Yearly earnings for SZV-4 forms loaded from dBase files an outside program wrote, over a
// fresh base with rates of 2008.

#include "import/DbfEarnings.h"
#include "import/ImportLog.h"

#include "forms1996/Contributions2002.h"
#include "persons/DbfQuestionnaires.h"
#include "refbooks/DbfRateTables.h"
#include "tests/import/BaseRows.h"
#include "tests/import/DbfSourceFiles.h"
#include "tests/import/ImportFixture.h"

#include <QTemporaryDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_earnings_test {
namespace {

using Values = QList<std::pair<QString, QVariant>>;

const QDate kChangeDate(2009, 1, 15);

// Every column as text, so that any value can be given, a bad one too.
const QList<DbfField> kFields = {{u"TABNUM"_s, 'C', 10, 0}, {u"SNILS"_s, 'C', 14, 0}, {u"GOD"_s, 'C', 8, 0},
                                 {u"SUMMA"_s, 'C', 16, 0},  {u"BM"_s, 'C', 6, 0},     {u"BD"_s, 'C', 6, 0},
                                 {u"OM"_s, 'C', 6, 0},      {u"OD"_s, 'C', 6, 0},     {u"DOP"_s, 'C', 8, 0}};

struct SourceRow {
    QString tabnum = {};
    QString sum = u"10000"_s;
    QString year = u"2008"_s;
    QString sickMonths = {};
    QString sickDays = {};
    QString leaveMonths = {};
    QString leaveDays = {};
    QString dop = {};
    QString snils = {};
};

const Szv4Columns kAllColumns{u"GOD"_s, u"BM"_s, u"BD"_s, u"OM"_s, u"OD"_s, u"DOP"_s};

// What the page says; of the optional columns only the additional tariff is mapped, as an
// empty number does not read.
struct Settings {
    int year = 2008;
    QString category = u"НР"_s;
    bool keepExisting = false;
    bool addService = true;
    QString snilsField = u"SNILS"_s;
    Szv4Columns columns{u"GOD"_s, {}, {}, {}, {}, u"DOP"_s};
};

const QString kLoaded = u"Информация. Данные загружены для "_s;
const QString kAdded = u"Информация. Стаж добавлен."_s;
const QString kReplaced = u"Информация. Стаж заменен."_s;

// The categories of group 3 with rates of 2008 whose groups differ in every rate and fixed
// amount (НР, with the scale 7), additional tariffs with and without their mark, a group-5
// code, a category without rates of 2008; the persons of the birth groups; the counter of
// SZV-4 forms at 20.
class Szv4Earnings : public LoaderFixture {
protected:
    static constexpr qint64 kMan1952 = 1, kMan1953 = 2, kWoman1956 = 3, kWoman1957 = 4, kBorn1967 = 5,
                            kBorn1966NoSex = 6, kNoBirthDate = 7, kNoQuestionnaire = 8;

    void SetUp() override
    {
        refill(base, u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
               {{1, u"НР"_s, 3, 0},
                {2, u"СХ"_s, 3, 0},
                {3, u"ДП"_s, 3, 1},
                {4, u"ОЗОР"_s, 5, 0},
                {6, u"ЛП"_s, 3, 0},
                {8, u"ТП"_s, 3, 1}});
        const QStringList rateFields = {u"kod"_s,      u"kod_regr"_s, u"year"_s,     u"strah1"_s,   u"nakop1"_s,
                                        u"strah2"_s,   u"nakop2"_s,   u"strah3"_s,   u"nakop3"_s,   u"s_strah1"_s,
                                        u"s_nakop1"_s, u"s_strah2"_s, u"s_nakop2"_s, u"s_strah3"_s, u"s_nakop3"_s};
        refill(base, u"maximum.dbf"_s, rateFields,
               {{1, 7, 2008, 14, 0, 10, 4, 8, 6, 1, 2, 3, 4, 5, 6},
                {1, 7, 2007, 20, 20, 20, 20, 20, 20, 0, 0, 0, 0, 0, 0},
                {3, 0, 2008, 6},
                {6, 0, 2008, 2},
                {4, 0, 2008, 3},
                {8, 0, 2007, 9}});
        refill(base, u"regres.dbf"_s, {}, {});
        refill(base, u"num.dbf"_s, {u"num"_s, u"num_szv4"_s}, {{20, 20}});
        person(kMan1952, u"МУЖСКОЙ"_s, QDate(1952, 12, 31));
        person(kMan1953, u"МУЖСКОЙ"_s, QDate(1953, 1, 1));
        person(kWoman1956, u"ЖЕНСКИЙ"_s, QDate(1956, 12, 31));
        person(kWoman1957, u"ЖЕНСКИЙ"_s, QDate(1957, 1, 1));
        person(kBorn1967, QString(), QDate(1967, 1, 1));
        person(kBorn1966NoSex, QString(), QDate(1966, 12, 31));
        person(kNoBirthDate, u"ЖЕНСКИЙ"_s, QDate());
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{kNoQuestionnaire, kNoQuestionnaire, u"БЕЗАНКЕТНЫЙ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
    }

    // Person n has the personnel number n and the surname ЛИЦО<n>.
    void person(qint64 num, const QString& pol, const QDate& birth) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, num, num == kMan1952 ? u"112-233-445 95"_s : QString(), names(num).value(0), u"ИВАН"_s,
                    u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{num, pol, birth}});
    }
    static QStringList names(qint64 num) { return {u"ЛИЦО"_s + QString::number(num), u"ИВАН"_s, u"ИВАНОВИЧ"_s}; }
    static QString loadedFor(qint64 num) { return kLoaded + names(num).join(u' '); }

    void addRow(const QString& table, const Values& values) const
    {
        QStringList fields;
        QVariantList row;
        for (const auto& [field, value] : values) {
            fields << field;
            row << value;
        }
        base.fill(table, fields, {row});
    }

    // An SZV-4 form of the person and year, of the kind, with more fields.
    void form(qint64 numDoc, qint64 num, int year, const Values& more = {}, const QString& kind = u"ИСХД"_s) const
    {
        addRow(u"szv4.dbf"_s, Values{{u"num_doc"_s, numDoc},
                                     {u"num"_s, num},
                                     {u"period"_s, year},
                                     {u"tip_sved"_s, kind},
                                     {u"kateg"_s, u"СХ"_s},
                                     {u"d_zapol"_s, QDate(2008, 6, 1)},
                                     {u"tip_szv"_s, 2},
                                     {u"tip_stag"_s, 2}}
                                  + more);
    }

    void period(const QString& table, qint64 numDoc, qint64 numDoc2, int nZap, const QDate& begin, const QDate& end,
                const Values& more = {}) const
    {
        addRow(table, Values{{u"num_doc"_s, numDoc},
                             {u"num_doc2"_s, numDoc2},
                             {u"n_zap"_s, nZap},
                             {u"d_beg"_s, begin},
                             {u"d_end"_s, end}}
                          + more);
    }

    QStringList load(const QList<SourceRow>& rows, const Settings& settings = {})
    {
        QList<QVariantList> values;
        for (const SourceRow& r : rows)
            values << QVariantList{r.tabnum,     r.snils,       r.year,      r.sum, r.sickMonths,
                                   r.sickDays,   r.leaveMonths, r.leaveDays, r.dop};
        const QString path = writeDbfSource(m_sources.path(), u"zarp%1.dbf"_s.arg(++m_files), kFields, values);
        log.restart();
        DbfSource source(path);
        const EarningsRun run{source,          settings.snilsField,   u"TABNUM"_s,
                              u"SUMMA"_s,      settings.year,         settings.category,
                              kChangeDate,     settings.keepExisting, settings.addService,
                              base.databasePath(), log};
        Szv4EarningsLoader(run, settings.columns, base.databaseIni()).run();
        return log.lines();
    }

    void setScale(const QString& regress)
    {
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, regress));
    }

    QList<Record> forms() const { return rowsOf(u"szv4.dbf"_s); }
    // The only initial form of the person and year.
    Record formOf(qint64 num, int year = 2008) const
    {
        QList<Record> found;
        for (const Record& r : forms()) {
            if (r.value(u"num"_s) == QString::number(num) && r.value(u"period"_s) == QString::number(year)
                && r.value(u"tip_sved"_s) == u"ИСХД")
                found << r;
        }
        EXPECT_EQ(found.size(), 1) << num;
        return found.value(0);
    }
    // The main periods of the form in n_zap order.
    QList<Record> mainsOf(const Record& form) const
    {
        QList<Record> found;
        for (const Record& r : rowsOf(u"szv4s.dbf"_s)) {
            if (r.value(u"num_doc"_s) == form.value(u"num_doc"_s))
                found << r;
        }
        std::stable_sort(found.begin(), found.end(), [](const Record& a, const Record& b) {
            return a.value(u"n_zap"_s).toInt() < b.value(u"n_zap"_s).toInt();
        });
        return found;
    }
    QString formCounter() const { return base.column(u"num.dbf"_s, u"num_szv4"_s).value(0); }

    static double amount(const Record& form, const QString& field) { return form.value(field).toDouble(); }

    QTemporaryDir m_sources;
    int m_files = 0;
};

// ---------------------------------------------------------------------------------------------
// Rows that write nothing, and the columns.

// The year is compared as the text the column reads: leading blanks, a fraction or another
// year refuse the row; a person not found is told before the year is looked at.
TEST_F(Szv4Earnings, OnlyARowWhoseYearReadsAsTheChosenYearIsLoaded)
{
    const QString mismatch =
        u"Предупреждение. Не совпадает год в базе данных с выбранным периодом. Данные не загружены."_s;
    const QStringList lines = load({{.tabnum = u"2"_s, .year = u"2007"_s},
                                    {.tabnum = u"2"_s, .year = u" 2008"_s},
                                    {.tabnum = u"2"_s, .year = u"2008.0"_s},
                                    {.tabnum = u"2"_s, .year = QString()},
                                    {.tabnum = u"99"_s, .year = u"2007"_s},
                                    {.tabnum = u"2"_s, .year = u"2008"_s}},
                                   {.addService = false});
    EXPECT_EQ(lines, QStringList({u"1|"_s + mismatch, u"2|"_s + mismatch, u"3|"_s + mismatch, u"4|"_s + mismatch,
                                  u"5|Предупреждение. Не найдены анкетные данные. Данные не загружены."_s,
                                  u"6|"_s + loadedFor(kMan1953)}));
    ASSERT_EQ(forms().size(), 1);
    EXPECT_EQ(formCounter(), u"21"_s) << "a number drawn only for the loaded row";
}

// A new form gets its fixed fields; each column goes into its field. Loaded again with values
// that do not read or do not fit, each column tells its own line and keeps the field; the
// unreadable sum gives a base of 0, so the fixed amounts alone. Unmapped columns are not read.
TEST_F(Szv4Earnings, EachColumnIsWrittenOnItsOwnWithItsErrorLine)
{
    EXPECT_EQ(load({{.tabnum = u"2"_s,
                     .sum = u"10000,5"_s,
                     .sickMonths = u"1"_s,
                     .sickDays = u"2"_s,
                     .leaveMonths = u"3"_s,
                     .leaveDays = u"4"_s,
                     .dop = u"ДП"_s}},
                   {.columns = kAllColumns}),
              QStringList({u"1|"_s + loadedFor(kMan1953), u"1|"_s + kAdded}));
    const Record first = formOf(kMan1953);
    const std::pair<const char16_t*, QString> written[] = {
        {u"num_doc", u"21"_s},   {u"check", u"false"_s},        {u"kateg", u"НР"_s},
        {u"tip_sved", u"ИСХД"_s}, {u"d_zapol", u"2009-01-15"_s}, {u"dohod", u"10000.5"_s},
        {u"netr_mes", u"1"_s},   {u"netr_day", u"2"_s},         {u"otp_mes", u"3"_s},
        {u"otp_day", u"4"_s},    {u"doptarif", u"ДП"_s},        {u"vid_kor", QString()},
    };
    for (const auto& [field, value] : written)
        EXPECT_EQ(first.value(QString::fromUtf16(field)), value) << QString::fromUtf16(field).toStdString();
    EXPECT_DOUBLE_EQ(amount(first, u"strah"_s), 10000.5 * 10 / 100 + 3);
    EXPECT_DOUBLE_EQ(amount(first, u"dop"_s), 600.03); // 6 % of 10000.5, kept to kopecks by the field

    Settings missingTariff{.columns = kAllColumns};
    missingTariff.columns.additionalTariffField = u"NET"_s; // a field the file does not have
    EXPECT_EQ(load({{.tabnum = u"2"_s,
                     .sum = u"много"_s,
                     .sickMonths = u"1.5"_s,
                     .sickDays = u"1000"_s, // wider than the field
                     .leaveMonths = QString(),
                     .leaveDays = u"x"_s}},
                   missingTariff),
              QStringList({u"1|Ошибка. Сумма не загружена."_s, u"1|Ошибка. Месяцы больничных не загружены."_s,
                           u"1|Ошибка. Дни больничных не загружены."_s, u"1|Ошибка. Месяцы отпуска не загружены."_s,
                           u"1|Ошибка. Дни отпуска не загружены."_s,
                           u"1|Ошибка. Доп.тариф не загружен не загружены."_s, u"1|"_s + loadedFor(kMan1953),
                           u"1|"_s + kReplaced}));
    Record second = formOf(kMan1953);
    for (const char16_t* field : {u"dohod", u"netr_mes", u"netr_day", u"otp_mes", u"otp_day", u"doptarif"})
        EXPECT_EQ(second.value(QString::fromUtf16(field)), first.value(QString::fromUtf16(field)))
            << QString::fromUtf16(field).toStdString();
    EXPECT_DOUBLE_EQ(amount(second, u"strah"_s), 3);
    EXPECT_DOUBLE_EQ(amount(second, u"nakop"_s), 4);
    EXPECT_DOUBLE_EQ(amount(second, u"dop"_s), 0) << "no tariff read, none taken";

    const Settings yearOnly{.columns = {u"GOD"_s, {}, {}, {}, {}, {}}};
    EXPECT_EQ(load({{.tabnum = u"2"_s, .sum = u"5000"_s, .sickMonths = u"x"_s, .dop = u"ДП"_s}}, yearOnly),
              QStringList({u"1|"_s + loadedFor(kMan1953), u"1|"_s + kReplaced}));
    second = formOf(kMan1953);
    EXPECT_EQ(second.value(u"netr_mes"_s), u"1"_s);
    EXPECT_DOUBLE_EQ(amount(second, u"strah"_s), 503);
    EXPECT_DOUBLE_EQ(amount(second, u"dop"_s), 0) << "an unmapped tariff column is not read";
    EXPECT_EQ(formCounter(), u"21"_s);
}

// A year that reads 0 leaves the form unstored with its line, whatever else the row holds;
// its number stays drawn.
TEST_F(Szv4Earnings, AFormWithoutItsYearIsDiscardedAndItsNumberStaysDrawn)
{
    EXPECT_EQ(load({{.tabnum = u"2"_s, .year = u"0"_s}}, {.year = 0}),
              QStringList({u"1|Информация. Данные не загружены из-за ошибки в расчетном периоде."_s}));
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_TRUE(rowsOf(u"szv4s.dbf"_s).isEmpty()) << "no service period for a discarded form";
    EXPECT_EQ(formCounter(), u"21"_s);
}

// ---------------------------------------------------------------------------------------------
// The contributions.

// The birth groups of 2002–2009 with a sum of 10 000: each group's rates and fixed amounts;
// nobody born up to 1966 without a sex gets the two parts, an empty birth date is born 1899.
// The additional tariff of the same row is taken whatever the group.
TEST_F(Szv4Earnings, TheBirthGroupChoosesTheRates)
{
    struct Case {
        qint64 person;
        double strah;
        double nakop;
    };
    const Case cases[] = {
        {kMan1952, 1401, 2},  {kMan1953, 1003, 404},  {kWoman1956, 1401, 2},   {kWoman1957, 1003, 404},
        {kBorn1967, 805, 606}, {kBorn1966NoSex, 0, 0}, {kNoBirthDate, 1401, 2},
    };
    QList<SourceRow> rows;
    for (const Case& c : cases) {
        // The first found by the insurance number in its stored form.
        rows << (c.person == kMan1952 ? SourceRow{.dop = u"ДП"_s, .snils = u"112-233-445 95"_s}
                                      : SourceRow{.tabnum = QString::number(c.person), .dop = u"ДП"_s});
    }
    load(rows, {.addService = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        const Record f = formOf(c.person);
        EXPECT_DOUBLE_EQ(amount(f, u"strah"_s), c.strah);
        EXPECT_DOUBLE_EQ(amount(f, u"nakop"_s), c.nakop);
        EXPECT_DOUBLE_EQ(amount(f, u"dop"_s), 600);
    }
}

// The scale of the main category with Regress "Р", read anew for every load: a base at a
// band's lower bound is not in it, one at its upper bound is, a band without an upper bound
// holds any base above its lower one, and of two bands that hold a base the later decides.
TEST_F(Szv4Earnings, TheRegressiveScaleAppliesOnlyWhenTheBaseHasIt)
{
    const QStringList bandFields = {u"kod_regr"_s, u"n_gr"_s, u"v_gr"_s, u"strah2"_s, u"strah2_p"_s, u"nakop2"_s,
                                    u"nakop2_p"_s};
    refill(base, u"regres.dbf"_s, bandFields,
           {{7, 0, 100000, 0, 10, 0, 2},
            {7, 100000, 300000, 11000, 5, 2100, 1},
            {7, 300000, 0, 22000, 2, 4200, 0.5},
            {7, 400000, 500000, 33000, 1, 5300, 0},
            {9, 0, 0, 99999, 0, 99999, 0}});
    struct Case {
        const char* what;
        QString regress;
        QString sum;
        double strah;
        double nakop;
    };
    const Case cases[] = {
        {"the first band's upper bound, not the next band's lower", u"Р"_s, u"100000"_s, 10000, 2000},
        {"without the scale, the rates", QString(), u"100000"_s, 10003, 4004},
        {"another letter is no scale", u"P"_s, u"100000"_s, 10003, 4004},
        {"an upper bound again", u"Р"_s, u"300000"_s, 21000, 4100},
        {"no upper bound", u"Р"_s, u"1000000"_s, 36000, 7700},
        {"two bands, the later decides", u"Р"_s, u"450000"_s, 33500, 5300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setScale(c.regress);
        load({{.tabnum = u"2"_s, .sum = c.sum}}, {.addService = false});
        const Record f = formOf(kMan1953);
        EXPECT_DOUBLE_EQ(amount(f, u"strah"_s), c.strah);
        EXPECT_DOUBLE_EQ(amount(f, u"nakop"_s), c.nakop);
    }
}

// The additional tariff is the strah1 of a group-3 category's rates of the year, mark or no
// mark, of the same base; nothing for another group's code, an unknown or empty code, a
// code without rates of the year, or when the main category, its rates or the questionnaire
// are missing.
TEST_F(Szv4Earnings, TheAdditionalTariffIsTakenOnlyForAGroup3CategoryWithRates)
{
    struct Case {
        const char* what;
        QString category;
        qint64 person;
        QString dop;
        double expected;
        double strah;
    };
    const Case cases[] = {
        {"a tariff category", u"НР"_s, kMan1953, u"ДП"_s, 600, 1003},
        {"a category without the mark", u"НР"_s, kMan1953, u"ЛП"_s, 200, 1003},
        {"a code of group 5", u"НР"_s, kMan1953, u"ОЗОР"_s, 0, 1003},
        {"an unknown code", u"НР"_s, kMan1953, u"ЯЯ"_s, 0, 1003},
        {"no code", u"НР"_s, kMan1953, QString(), 0, 1003},
        {"no rates of the year", u"НР"_s, kMan1953, u"ТП"_s, 0, 1003},
        {"a main category without rates of the year", u"СХ"_s, kMan1953, u"ДП"_s, 0, 0},
        {"a main category of group 5", u"ОЗОР"_s, kMan1953, u"ДП"_s, 0, 0},
        {"no questionnaire", u"НР"_s, kNoQuestionnaire, u"ДП"_s, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({{.tabnum = QString::number(c.person), .dop = c.dop}}, {.category = c.category, .addService = false});
        const Record f = formOf(c.person);
        EXPECT_EQ(f.value(u"doptarif"_s), c.dop);
        EXPECT_DOUBLE_EQ(amount(f, u"dop"_s), c.expected);
        EXPECT_DOUBLE_EQ(amount(f, u"strah"_s), c.strah);
    }
}

// A new form of a category other than "ФЛ" holds what "Расчет" of the SZV-4 editor gives for
// the same form. The sums are whole kopecks: the import stores its amounts unrounded and the
// field keeps them to kopecks, while the editor rounds each value it places into a box, so
// the two may differ in the last digit for other sums.
TEST_F(Szv4Earnings, NewFormsHoldTheEditorsContributions)
{
    base.fill(u"regres.dbf"_s, {u"kod_regr"_s, u"n_gr"_s, u"v_gr"_s, u"strah1"_s, u"strah1_p"_s, u"strah2_p"_s,
                                u"strah3_p"_s, u"nakop2_p"_s, u"nakop3_p"_s},
              {{7, 50000, 0, 7000, 3.3, 2.7, 1.9, 0.7, 1.3}});
    const qint64 persons[] = {kMan1952, kWoman1957, kBorn1967};
    const QString sums[] = {u"123456.78"_s, u"1234.56"_s, u"987654.32"_s};
    for (const bool scale : {false, true}) {
        SCOPED_TRACE(scale);
        setScale(scale ? u"Р"_s : QString());
        QList<SourceRow> rows;
        for (int i = 0; i < 3; ++i)
            rows << SourceRow{.tabnum = QString::number(persons[i]), .sum = sums[i], .dop = u"ДП"_s};
        load(rows, {.addService = false});
        const DbfRateTables tables(base.databasePath());
        const DbfQuestionnaires questionnaires(base.databasePath());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(persons[i]);
            const Record f = formOf(persons[i]);
            const Szv4Form edited{u"НР"_s, u"ДП"_s, 2008, sums[i].toDouble(), 0, 0, 0, persons[i]};
            const Szv4Contributions boxes = Rasch_vznos_2002(tables, questionnaires, scale, edited, {},
                                                             ContributionAmounts::Boxes);
            EXPECT_DOUBLE_EQ(amount(f, u"strah"_s), boxes.strah);
            EXPECT_DOUBLE_EQ(amount(f, u"nakop"_s), boxes.nakop);
            EXPECT_DOUBLE_EQ(amount(f, u"dop"_s), boxes.dop);
        }
        refill(base, u"szv4.dbf"_s, {}, {});
    }
}

// The amounts go into the form as computed, not as an editor's box would hold them: a negative
// sum (a correction) gives negative contributions.
TEST_F(Szv4Earnings, TheAmountsAreStoredAsComputed)
{
    load({{.tabnum = u"2"_s, .sum = u"-1000"_s, .dop = u"ДП"_s}}, {.addService = false});
    const Record f = formOf(kMan1953);
    EXPECT_DOUBLE_EQ(amount(f, u"strah"_s), -97);
    EXPECT_DOUBLE_EQ(amount(f, u"nakop"_s), -36);
    EXPECT_DOUBLE_EQ(amount(f, u"dop"_s), -60);
}

// ---------------------------------------------------------------------------------------------
// Existing forms.

// Of two initial forms of the person and year the later in the tag's order is updated; its
// category and date of change stay, the contributions are of the page's category; a
// correcting form and the other initial form are left alone and no number is drawn.
TEST_F(Szv4Earnings, TheLaterInitialFormOfTheYearIsUpdated)
{
    form(12, kMan1953, 2008, {{u"dohod"_s, 1.0}});
    form(11, kMan1953, 2008, {{u"dohod"_s, 2.0}, {u"doptarif"_s, u"ЛП"_s}, {u"netr_mes"_s, 9}});
    form(13, kMan1953, 2008, {{u"dohod"_s, 3.0}}, u"КОРР"_s);
    const QList<Record> before = forms();
    load({{.tabnum = u"2"_s, .sickDays = u"5"_s, .dop = u"ДП"_s}},
         {.addService = false, .columns = {u"GOD"_s, {}, u"BD"_s, {}, {}, u"DOP"_s}});

    const QList<Record> after = forms();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    Record expected = before[1];
    expected[u"dohod"_s] = u"10000"_s;
    expected[u"netr_day"_s] = u"5"_s;
    expected[u"doptarif"_s] = u"ДП"_s;
    expected[u"strah"_s] = u"1003"_s;
    expected[u"nakop"_s] = u"404"_s;
    expected[u"dop"_s] = u"600"_s;
    EXPECT_EQ(after[1], expected) << "kateg СХ and d_zapol 01.06.2008 kept, netr_mes 9 kept";
    EXPECT_EQ(formCounter(), u"20"_s);
}

// "Не загружать данные": an existing initial form, its periods and their preferential rows stay
// exactly as they were, told with its line; a person without a form still gets one.
TEST_F(Szv4Earnings, KeepingExistingFormsLeavesThemAsTheyWere)
{
    form(30, kMan1953, 2008, {{u"dohod"_s, 1.0}, {u"tip_szv"_s, 1}});
    period(u"szv4s.dbf"_s, 30, 3, 1, QDate(2008, 3, 1), QDate(2008, 6, 30), {{u"ter_us"_s, u"РКС"_s}});
    period(u"szv4s.dbf"_s, 30, 4, 2, QDate(2008, 7, 1), QDate(2008, 12, 31));
    period(u"szv4l.dbf"_s, 30, 3, 1, QDate(2008, 3, 1), QDate(2008, 6, 30), {{u"its_ds"_s, u"ДЕКРЕТ"_s}});
    const QStringList tables = {u"szv4.dbf"_s, u"szv4s.dbf"_s, u"szv4l.dbf"_s};
    QList<QList<Record>> before;
    for (const QString& table : tables)
        before << rowsOf(table);

    EXPECT_EQ(load({{.tabnum = u"2"_s, .sum = u"777"_s}, {.tabnum = u"4"_s}}, {.keepExisting = true}),
              QStringList({u"1|Сообщение. Данные не загружены для ЛИЦО2 ИВАН ИВАНОВИЧ."_s,
                           u"2|"_s + loadedFor(kWoman1957), u"2|"_s + kAdded}));
    for (int i = 0; i < 3; ++i) {
        QList<Record> rows = rowsOf(tables[i]);
        if (i < 2)
            rows.removeLast(); // the new person's form and period
        EXPECT_EQ(rows, before[i]) << tables[i].toStdString();
    }
    EXPECT_EQ(formCounter(), u"21"_s);
}

// ---------------------------------------------------------------------------------------------
// The main service period and the form's derived fields.

// With "Да", a form without periods gets one over the year with the next id of the table; a
// form with periods has its first overwritten in place (own id, dates, n_zap 1, the carried
// conditions, its other fields kept) and the others left. With "Нет" nothing is written and
// the new form keeps its kind and mark.
TEST_F(Szv4Earnings, TheMainPeriodIsAddedOrItsFirstReplaced)
{
    period(u"szv4s.dbf"_s, 900, 9, 1, QDate(2005, 1, 1), QDate(2005, 12, 31));
    period(u"szv4s.dbf"_s, 900, 5, 2, QDate(2005, 1, 1), QDate(2005, 12, 31));
    form(30, kWoman1957, 2008, {{u"tip_szv"_s, 1}});
    period(u"szv4s.dbf"_s, 30, 4, 2, QDate(2008, 7, 1), QDate(2008, 12, 31), {{u"us_tr"_s, u"ПДРЕ"_s}});
    period(u"szv4s.dbf"_s, 30, 3, 1, QDate(2008, 3, 1), QDate(2008, 6, 30),
           {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.4}, {u"dop_stag"_s, 1}});
    const Record second = rowsOf(u"szv4s.dbf"_s)[2];

    EXPECT_EQ(load({{.tabnum = u"2"_s}, {.tabnum = u"4"_s}, {.tabnum = u"1"_s}}),
              QStringList({u"1|"_s + loadedFor(kMan1953), u"1|"_s + kAdded, u"2|"_s + loadedFor(kWoman1957),
                           u"2|"_s + kReplaced, u"3|"_s + loadedFor(kMan1952), u"3|"_s + kAdded}));
    const QList<Record> added = mainsOf(formOf(kMan1953));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].value(u"num_doc2"_s), u"10"_s);
    EXPECT_EQ(mainsOf(formOf(kMan1952)).value(0).value(u"num_doc2"_s), u"11"_s);
    EXPECT_EQ(added[0].value(u"n_zap"_s), u"1"_s);
    EXPECT_EQ(added[0].value(u"d_beg"_s), u"2008-01-01"_s);
    EXPECT_EQ(added[0].value(u"d_end"_s), u"2008-12-31"_s);

    const QList<Record> replaced = mainsOf(formOf(kWoman1957));
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[0].value(u"num_doc2"_s), u"3"_s);
    EXPECT_EQ(replaced[0].value(u"d_beg"_s), u"2008-01-01"_s);
    EXPECT_EQ(replaced[0].value(u"d_end"_s), u"2008-12-31"_s);
    EXPECT_EQ(replaced[0].value(u"ter_us"_s), QString()) << "no previous form, no conditions";
    EXPECT_EQ(replaced[0].value(u"koef"_s), u"1.4"_s) << "a field the load does not set";
    EXPECT_EQ(replaced[0].value(u"dop_stag"_s), u"1"_s);
    EXPECT_EQ(replaced[1], second);
    EXPECT_EQ(rowsOf(u"szv4s.dbf"_s).size(), 6);

    EXPECT_EQ(load({{.tabnum = u"3"_s}}, {.addService = false}), QStringList({u"1|"_s + loadedFor(kWoman1956)}));
    const Record plain = formOf(kWoman1956);
    EXPECT_TRUE(mainsOf(plain).isEmpty());
    EXPECT_EQ(plain.value(u"tip_szv"_s), u"2"_s);
    EXPECT_EQ(plain.value(u"tip_stag"_s), u"2"_s);
}

// The conditions come from the first initial form of the year before, of its main period with
// the latest end, the first in n_zap order of those ending together; its koef stays behind. A
// period without an end is never later than the earliest date.
TEST_F(Szv4Earnings, TheConditionsOfThePreviousYearsLastPeriodAreCarried)
{
    const Values conditions = {{u"ter_us"_s, u"РКС"_s}, {u"us_tr"_s, u"ПДРЕ"_s},   {u"kps"_s, u"23200000-1754б"_s},
                               {u"dolgn"_s, u"ИНЖЕНЕР"_s}, {u"its_osn"_s, u"ДЛДЕТИ"_s}, {u"par1"_s, 12},
                               {u"par2"_s, 3},            {u"its_ds"_s, u"ДЕКРЕТ"_s}, {u"v_let"_s, u"ВОДОЛАЗ"_s},
                               {u"vpar1"_s, 7},           {u"vpar2"_s, 8},           {u"vpar3"_s, 0.25},
                               {u"koef"_s, 1.7}};
    form(50, kMan1953, 2007);
    form(52, kMan1953, 2007); // a second initial form of the year is not read
    form(51, kMan1953, 2007, {}, u"КОРР"_s);
    period(u"szv4s.dbf"_s, 50, 13, 3, QDate(2007, 7, 1), QDate(2007, 12, 31), {{u"ter_us"_s, u"ТРЕТИЙ"_s}});
    period(u"szv4s.dbf"_s, 50, 11, 1, QDate(2007, 1, 1), QDate(2007, 6, 30), {{u"us_tr"_s, u"ПЕРВЫЙ"_s}});
    period(u"szv4s.dbf"_s, 50, 12, 2, QDate(2007, 7, 1), QDate(2007, 12, 31), conditions);
    period(u"szv4s.dbf"_s, 52, 14, 1, QDate(2007, 1, 1), QDate(2008, 1, 1), {{u"ter_us"_s, u"ВТОРАЯ"_s}});
    period(u"szv4s.dbf"_s, 51, 15, 1, QDate(2007, 1, 1), QDate(2008, 1, 1), {{u"ter_us"_s, u"КОРР"_s}});
    form(53, kWoman1957, 2007);
    period(u"szv4s.dbf"_s, 53, 16, 1, QDate(2007, 1, 1), QDate(), {{u"ter_us"_s, u"БЕЗКОНЦА"_s}});

    load({{.tabnum = u"2"_s}, {.tabnum = u"4"_s}});
    const QList<Record> mains = mainsOf(formOf(kMan1953));
    ASSERT_EQ(mains.size(), 1);
    for (const auto& [field, value] : conditions) {
        if (field != u"koef") {
            EXPECT_EQ(mains[0].value(field), value.toString()) << field.toStdString();
        }
    }
    EXPECT_DOUBLE_EQ(mains[0].value(u"koef"_s).toDouble(), 0);
    const Record carried = formOf(kMan1953);
    EXPECT_EQ(carried.value(u"tip_szv"_s), u"1"_s);
    EXPECT_EQ(carried.value(u"tip_stag"_s), u"1"_s);

    const QList<Record> empty = mainsOf(formOf(kWoman1957));
    ASSERT_EQ(empty.size(), 1);
    for (const char16_t* field : {u"ter_us", u"us_tr", u"kps", u"dolgn", u"its_osn", u"its_ds", u"v_let"})
        EXPECT_EQ(empty[0].value(QString::fromUtf16(field)), QString()) << QString::fromUtf16(field).toStdString();
    for (const char16_t* field : {u"par1", u"par2", u"vpar1", u"vpar2", u"vpar3"})
        EXPECT_DOUBLE_EQ(empty[0].value(QString::fromUtf16(field)).toDouble(), 0);
}

// The form's kind (tip_szv), preferential mark (tip_stag) and codes from all its main periods
// and their preferential rows, after the first period is written with the carried conditions;
// the form's koef is not touched.
TEST_F(Szv4Earnings, TheDerivedFieldsComeFromAllPeriodsOfTheForm)
{
    struct Case {
        const char* what;
        Values carried;             // the conditions of the period of the year before
        QList<Values> otherPeriods; // main periods after the first
        QList<Values> extras;       // preferential rows of the first period
        QStringList expected;       // tip_szv, tip_stag, ter_us, its_ds, v_let
    };
    const Case cases[] = {
        {"one plain period", {}, {}, {}, {u"2"_s, u"2"_s, {}, {}, {}}},
        {"two periods", {}, {Values{}}, {}, {u"1"_s, u"2"_s, {}, {}, {}}},
        {"a territorial code", {{u"ter_us"_s, u"РКС"_s}}, {}, {}, {u"1"_s, u"2"_s, u"РКС"_s, {}, {}}},
        {"a decree code of the period", {{u"its_ds"_s, u"ДЕКРЕТ"_s}}, {}, {}, {u"1"_s, u"2"_s, {}, u"ДЕКРЕТ"_s, {}}},
        {"a long-service code", {{u"v_let"_s, u"ВОДОЛАЗ"_s}}, {}, {}, {u"1"_s, u"1"_s, {}, {}, u"ВОДОЛАЗ"_s}},
        {"a working condition", {{u"us_tr"_s, u"ПДРЕ"_s}}, {}, {}, {u"1"_s, u"1"_s, {}, {}, {}}},
        {"a number", {{u"vpar2"_s, 4}}, {}, {}, {u"1"_s, u"1"_s, {}, {}, {}}},
        {"a preferential row without codes", {}, {}, {Values{}}, {u"1"_s, u"2"_s, {}, {}, {}}},
        {"its territorial code", {}, {}, {{{u"ter_us"_s, u"МКС"_s}}}, {u"1"_s, u"2"_s, u"МКС"_s, {}, {}}},
        {"its decree code", {}, {}, {{{u"its_ds"_s, u"ДЕКРЕТ"_s}}}, {u"1"_s, u"1"_s, {}, u"ДЕКРЕТ"_s, {}}},
        {"its long-service code", {}, {}, {{{u"v_let"_s, u"ВОДОЛАЗ"_s}}}, {u"1"_s, u"1"_s, {}, {}, u"ВОДОЛАЗ"_s}},
        {"the last code read wins",
         {{u"ter_us"_s, u"РКС"_s}},
         {{{u"ter_us"_s, u"ЗАТО"_s}}},
         {{{u"ter_us"_s, u"МКС"_s}}},
         {u"1"_s, u"2"_s, u"ЗАТО"_s, {}, {}}},
    };
    const QStringList derived = {u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"its_ds"_s, u"v_let"_s};
    qint64 num = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++num;
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s}, {{num, num}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{num, u"МУЖСКОЙ"_s, QDate(1960, 1, 1)}});
        form(num * 10, num, 2007);
        period(u"szv4s.dbf"_s, num * 10, num * 10, 1, QDate(2007, 1, 1), QDate(2007, 12, 31), c.carried);
        form(num * 10 + 1, num, 2008,
             {{u"koef"_s, 1.25}, {u"tip_szv"_s, 1}, {u"tip_stag"_s, 1}, {u"ter_us"_s, u"СТАРЫЙ"_s}});
        period(u"szv4s.dbf"_s, num * 10 + 1, num * 10 + 1, 1, QDate(2008, 1, 1), QDate(2008, 3, 31),
               {{u"its_ds"_s, u"СТАРЫЙ"_s}});
        int nZap = 1;
        for (const Values& other : c.otherPeriods) {
            ++nZap;
            period(u"szv4s.dbf"_s, num * 10 + 1, num * 10 + nZap, nZap, QDate(2008, 4, 1), QDate(2008, 12, 31), other);
        }
        int extra = 0;
        for (const Values& more : c.extras)
            period(u"szv4l.dbf"_s, num * 10 + 1, num * 10 + 1, ++extra, QDate(2008, 1, 1), QDate(2008, 12, 31), more);

        load({{.tabnum = QString::number(num)}});
        const Record f = formOf(num);
        QStringList got;
        for (const QString& field : derived)
            got << f.value(field);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(f.value(u"koef"_s), u"1.25"_s);
    }
}

} // namespace
} // namespace vorn::test::szv4_earnings_test
