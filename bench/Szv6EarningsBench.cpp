// The SZV-6 earnings of a reporting period from a dBase file of 10,000 rows, with the service
// period asked for, into a base of 10,000 persons that each have an initial form of the
// period before (one main period, one preferential row), and its floor in the same run:
//   Szv6Earnings_load     the rows loaded by Szv6EarningsLoader: each finds its person by the
//                         insurance number, carries the conditions of the form before, and
//                         gets a new form, its main period and its preferential row;
//   Szv6Earnings_floor    the same file read through the same readings and the same forms,
//                         periods and preferential rows appended with no lookup, the persons,
//                         numbers, rates and conditions known beforehand, each table in one batch;
//   Szv6Earnings_readOnly the reading alone, which the floor and the load share.
// Each runs five times; the summary takes the fastest of each and fails the run when the load
// takes 3 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "forms2010/Contributions2010.h"
#include "import/DbfEarnings.h"
#include "import/DbfPersons.h"
#include "import/DbfSource.h"
#include "import/ImportLog.h"

#include <QCoreApplication>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 10'000;
constexpr int kPersons = 10'000; // persons 0..9999 are in the base as numbers 1..10000
constexpr int kYear = 2011;
constexpr int kPeriod = 2;       // its forms carry the conditions of period 1
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{3000, 5, kRepetitions};

const QString kCategory = u"НР"_s;
const QDate kChangeDate(2011, 7, 20);
const QDate kBegin(kYear, 4, 1);
const QDate kEnd(kYear, 6, 30);
const QString kSource = u"earnings.dbf"_s;
const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s,  u"num.dbf"_s,    u"szv6.dbf"_s,
                             u"szv6s.dbf"_s,  u"szv6l.dbf"_s, u"spv.dbf"_s,    u"kat_pl.dbf"_s,
                             u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s};

// The rates of the category in 2011: 26 % up to 1966, 20 % + 6 % from 1967, of at most 463 000.
CategoryRates rates2011()
{
    CategoryRates rates;
    rates.groups = {CategoryRates::Group{}, CategoryRates::Group{26, 0, 0, 0}, CategoryRates::Group{20, 6, 0, 0}};
    rates.gr_vznos = 463000;
    return rates;
}

// The person (from 0) of source row r (from 0): every person once, in no order of the list.
int personOf(int row)
{
    return int(qint64(row) * 7919 % kPersons);
}

QDate birthOf(int person)
{
    return QDate(1950 + person % 40, 1 + person % 12, 1 + person % 28);
}

double sumOf(int row)
{
    return 15000 + row % 500000;
}

// The conditions of the forms before, which every new form carries.
const QStringList kConditionFields = {u"ter_us"_s, u"koef"_s,  u"us_tr"_s, u"kps"_s,    u"dolgn"_s,
                                      u"its_osn"_s, u"par1"_s, u"par2"_s,  u"its_ds"_s, u"v_let"_s,
                                      u"vpar1"_s,  u"vpar2"_s, u"vpar3"_s};
const QVariantList kConditions = {u"РКС"_s, 1.7, u"27-1"_s, u"1010100а-1754б"_s, u"ВОДИТЕЛЬ"_s, QString(), 0, 0,
                                  QString(), u"28-ПД"_s, 3, 4, 0.0};

const QStringList kFormFields = {u"num_doc"_s, u"num"_s,     u"check"_s,   u"kateg"_s,   u"tip_sved"_s,
                                 u"d_zapol"_s, u"period"_s,  u"kvartal"_s, u"dohod"_s,   u"strah"_s,
                                 u"nakop"_s,   u"str_upl"_s, u"nak_upl"_s, u"tip_szv"_s, u"ter_us"_s,
                                 u"tip_stag"_s, u"its_ds"_s, u"v_let"_s,   u"koef"_s};
const QStringList kMainFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s};
const QStringList kExtraFields = QStringList{u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}
                                 + kConditionFields;

// The base with its persons and their forms of the period before, kept as made and put back
// untimed before a run, and the source file beside it.
class EarningsBase : public RestorableBase {
public:
    EarningsBase()
        : RestorableBase(kTables)
    {
        QDir().mkpath(sources);
        bench::load(pristine, u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s}, kPersons,
                    [](int i) { return QVariantList{i + 1, snilsOf(i), familyOf(i), u"ИМЯ"_s, u"ОТЧЕСТВО"_s}; });
        bench::load(pristine, u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, kPersons,
                    [](int i) { return QVariantList{i + 1, birthOf(i)}; });
        bench::fill(pristine, u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{kPersons, kPersons}});
        bench::fill(pristine, u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
                    {{18, kCategory, 5, 0}, {7, kCategory, 3, 0}});
        const CategoryRates r = rates2011();
        bench::fill(pristine, u"maximum.dbf"_s,
                    {u"kod"_s, u"year"_s, u"strah2"_s, u"nakop2"_s, u"strah3"_s, u"nakop3"_s, u"gr_vznos"_s},
                    {{18, kYear - 1, 20, 0, 14, 6, 415000},
                     {18, kYear, r.group(2).strah, r.group(2).nakop, r.group(3).strah, r.group(3).nakop, r.gr_vznos}});
        bench::load(pristine, u"szv6.dbf"_s,
                    {u"num_doc"_s, u"num"_s, u"kateg"_s, u"tip_sved"_s, u"period"_s, u"kvartal"_s, u"tip_szv"_s,
                     u"tip_stag"_s},
                    kPersons, [](int i) { return QVariantList{i + 1, i + 1, kCategory, u"ИСХД"_s, kYear, 1, 1, 1}; });
        bench::load(pristine, u"szv6s.dbf"_s, kMainFields, kPersons,
                    [](int i) { return QVariantList{i + 1, i + 1, 1, QDate(kYear, 1, 1), QDate(kYear, 3, 31)}; });
        bench::load(pristine, u"szv6l.dbf"_s, kExtraFields, kPersons, [](int i) {
            return QVariantList{i + 1, i + 1, 1, QDate(kYear, 1, 1), QDate(kYear, 3, 31)} + kConditions;
        });
        writeSourceFile(sources, kSource,
                        {{u"SNILS"_s, 'C', 14, 0, 0}, {u"TABNUM"_s, 'N', 9, 0, 0}, {u"SUM"_s, 'N', 15, 2, 0}}, kRows,
                        [](int r) { return QVariantList{snilsOf(personOf(r)), 0, sumOf(r)}; });

        restore();
        checkLog(load());
        if (!loaded())
            qFatal("the forms are not all in the base");
    }

    QString sourcePath() const { return QDir(sources).filePath(kSource); }

    // Loads the file into the base; the log.
    QStringList load()
    {
        DbfSource source(sourcePath());
        log.restart();
        const EarningsRun run{source, u"SNILS"_s, u"TABNUM"_s, u"SUM"_s, kYear, kCategory, kChangeDate,
                              false,  true,       base,        log};
        Szv6EarningsLoader(run, kPeriod).run();
        return log.lines();
    }

    // The new forms, periods and preferential rows beside those of the period before.
    bool loaded() const
    {
        return rowsOf(base, u"szv6.dbf"_s) == kPersons + kRows && rowsOf(base, u"szv6s.dbf"_s) == kPersons + kRows
               && rowsOf(base, u"szv6l.dbf"_s) == kPersons + kRows;
    }

    const QString sources = QDir(dir.path()).filePath(u"Sources"_s);

private:
    // Every row got its form, its main period and its preferential row, and nothing else was said.
    static void checkLog(const QStringList& lines)
    {
        const qsizetype forms = lines.filter(u"Информация. Данные загружены для "_s).size();
        const qsizetype periods = lines.filter(u"Информация. Стаж добавлен."_s).size();
        const qsizetype extras = lines.filter(u"Информация. Льготные уловия добавлены."_s).size();
        if (forms != kRows || periods != kRows || extras != kRows || lines.size() != 3 * kRows)
            qFatal("the file did not load as meant: %lld forms, %lld periods, %lld preferential rows, %lld lines",
                   qint64(forms), qint64(periods), qint64(extras), qint64(lines.size()));
    }

    ImportLog log;
};

EarningsBase& earningsBase()
{
    static EarningsBase base;
    return base;
}

void Szv6Earnings_load(benchmark::State& state)
{
    EarningsBase& base = earningsBase();
    timeLoads(
        state, base, kRows, [&] { return base.load().size() == 3 * kRows; }, "a row was not loaded",
        [&] { return base.loaded(); }, "the forms are not all in the base");
}

// One row of the source as the load reads it.
struct ReadRow {
    QString snils;
    QString tabnum;
    double sum = 0;
};

ReadRow readRow(const DbfSource& source)
{
    return {storedSnils(source.text(u"SNILS"_s)), source.text(u"TABNUM"_s), source.number(u"SUM"_s)};
}

// What the floor and the load spend on reading the file alone.
void Szv6Earnings_readOnly(benchmark::State& state)
{
    EarningsBase& base = earningsBase();
    qint64 read = 0;
    for (auto _ : state) {
        DbfSource source(base.sourcePath());
        for (source.first(); !source.atEnd(); source.next()) {
            benchmark::DoNotOptimize(readRow(source));
            ++read;
        }
    }
    if (read != state.iterations() * kRows)
        state.SkipWithError("the file was not read whole");
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The floor: the same file read through the same readings, each row's form, main period and
// preferential row appended with no lookup, the person, numbers, rates and conditions known,
// each table's rows in one batch and the counter written once.
void Szv6Earnings_floor(benchmark::State& state)
{
    EarningsBase& base = earningsBase();
    const CategoryRates rates = rates2011();
    for (auto _ : state) {
        restoreUntimed(state, base);
        DbfSource source(base.sourcePath());
        DbfTable formTable, mainTable, extraTable;
        formTable.open(base.base, u"szv6.dbf"_s);
        mainTable.open(base.base, u"szv6s.dbf"_s);
        extraTable.open(base.base, u"szv6l.dbf"_s);
        RowAppender forms(formTable, kFormFields);
        RowAppender mains(mainTable, kMainFields);
        RowAppender extras(extraTable, kExtraFields);
        qint64 numDoc = kPersons;
        int row = 0;
        for (source.first(); !source.atEnd(); source.next(), ++row) {
            const ReadRow read = readRow(source);
            const int person = personOf(row);
            const AccruedContributions accrued =
                incomeContributions(rates, birthOf(person).year() <= 1966 ? 2 : 3, {read.sum, {}});
            ++numDoc;
            forms.row({numDoc, person + 1, false, kCategory, u"ИСХД"_s, kChangeDate, kYear, kPeriod, read.sum,
                       accrued.strah, accrued.nakop, accrued.strah, accrued.nakop, 1, kConditions[0], 1,
                       kConditions[8], kConditions[9], kConditions[1]});
            mains.row({numDoc, numDoc, 1, kBegin, kEnd});
            extras.row(QVariantList{numDoc, numDoc, 1, kBegin, kEnd} + kConditions);
        }
        forms.commit();
        mains.commit();
        extras.commit();
        setCounter(base.base, u"num_szv6", numDoc);
        if (row != kRows)
            state.SkipWithError("the file was not read whole");
    }
    if (!base.loaded())
        state.SkipWithError("the forms are not all in the base");
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Earnings_load", Szv6Earnings_load), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Earnings_floor", Szv6Earnings_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Earnings_readOnly", Szv6Earnings_readOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { earningsBase(); }, kGoals, "Szv6Earnings_floor",
                             "Szv6Earnings_readOnly", {"Szv6Earnings_load"});
}
