// The import of the older program's SZV-4 forms: 10,000 SZW4.DAT forms of 5,000 employees with
// their 20,000 main (SZW1S.DAT) and 5,000 preferential (SZW1L.DAT) periods into a base whose
// list holds the employees, and its floor in the same run:
//   TarbelSzv4_load     the forms loaded by TarbelSzv4Loader: each finds its person by the name
//                       key and gets its header, the main periods of its employee and year with
//                       their preferential periods, and the positions named from DOLGN.DAT;
//   TarbelSzv4_floor    the five files read once through the same readings, the periods joined
//                       to their forms in memory and the same rows appended with no lookup, the
//                       persons known beforehand, each table in one batch, the counter written once;
//   TarbelSzv4_readOnly the reading alone, which the floor and the load share.
// Before the runs the rows of the load and of the floor are compared byte for byte, so that the
// floor writes what the load writes. Each runs five times; the summary takes the fastest of each
// and fails the run when the load takes 3 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "import/ClarionDataSet.h"
#include "import/ImportLog.h"
#include "import/TarbelFiles.h"
#include "import/TarbelFormLoader.h"
#include "import/TarbelForms.h"
#include "import/TarbelPersons.h"
#include "tests/import/TarbelFormFolders.h"

#include <QHash>
#include <QHashFunctions>
#include <optional>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkers = 5'000;
constexpr int kFormsPerWorker = 2;
constexpr int kForms = kWorkers * kFormsPerWorker;
constexpr int kMainsPerWorker = 4;
constexpr int kMains = kWorkers * kMainsPerWorker;
constexpr int kPreferentials = kWorkers; // one a worker, under its first main period
constexpr int kPositions = 30;
constexpr int kPositionCodes = 40; // the codes above kPositions name no position
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{3000, 5, kRepetitions};

const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s,
                             u"szv4.dbf"_s,   u"szv4s.dbf"_s, u"szv4l.dbf"_s};

// The older program's folder. Employee w (from 0) has the personnel number w + 1 and is the
// person numbered w + 1 in the base. Most employees have their two forms in two years; every
// tenth has both in one year, the second a correction, and both forms receive all the main
// periods of that year.
bool oneYear(int w)
{
    return w % 10 == 0;
}

int firstYear(int w)
{
    return 2002 + w % 8;
}

int secondYear(int w)
{
    return oneYear(w) ? firstYear(w) : 2002 + (w + 3) % 8;
}

const QStringList kCategories = {u"НР"_s, u"СХЮЛ"_s, u"АВИА"_s, u"НРИП"_s};

// Form k (0 or 1) of employee w.
test::tarbel::Szv4Form formOf(int w, int k)
{
    test::tarbel::Szv4Form f;
    f.tab = w + 1;
    f.year = k == 0 ? firstYear(w) : secondYear(w);
    f.tpf = k == 1 && !oneYear(w) && w % 7 == 0 ? u"ПЕНС"_s : u"ИСХД"_s;
    f.tpkor = k == 1 && oneYear(w) ? u"КОРР"_s : QString();
    f.tprd = kCategories[(w + k) % kCategories.size()];
    f.kdt = w % 9 == 0 ? u"ЛЭ"_s : QString();
    f.sum = 100'000.25 + w * 10 + k;
    f.sStrx = 14'000.14 + w;
    f.sNakp = 6000.06 + k;
    f.sDop = w % 9 == 0 ? 1500.5 : 0.0;
    f.bolM = w % 3;
    f.bolD = w % 25;
    f.otpD = w % 4;
    f.pSum = w % 6 == 0 ? 5000.0 : 0.0;
    f.pStrx = w % 6 == 0 ? 700.0 : 0.0;
    f.pNakp = w % 6 == 0 ? 300.0 : 0.0;
    f.datered = QDate(int(f.year) + 1, 1 + w % 12, 1 + w % 28);
    return f;
}

// Main period k (0..3) of employee w: two in each year, three and one for every fourth, four
// in the single year; each year's periods share it out by whole months.
test::tarbel::MainPeriod mainPeriodOf(int w, int k)
{
    test::tarbel::MainPeriod p;
    p.tab = w + 1;
    int parts = 4;
    if (oneYear(w)) {
        p.year = firstYear(w);
        p.orderp = k + 1;
    } else {
        const int inFirst = w % 4 == 1 ? 3 : 2;
        const bool first = k < inFirst;
        p.year = first ? firstYear(w) : secondYear(w);
        p.orderp = first ? k + 1 : k - inFirst + 1;
        parts = first ? inFirst : kMainsPerWorker - inFirst;
    }
    const QDate year(int(p.year), 1, 1);
    p.dateFrom = year.addMonths(int(p.orderp - 1) * 12 / parts);
    p.dateTo = year.addMonths(int(p.orderp) * 12 / parts).addDays(-1);
    if (w % 3 == 0 && p.orderp == 1) { // special conditions and years of service
        p.rks = u"РКС"_s;
        p.koef = 1.4;
        p.ut = u"27-1"_s;
        p.vo3 = u"1010100а-1754б"_s;
        p.vo = u"28-ПД"_s;
        p.vo1 = 3;
        p.vo2 = 4;
    } else if (w % 3 == 1 && p.orderp == 2) { // the territory alone
        p.rks = u"МКС"_s;
        p.koef = 1.2;
    }
    if (w % 5 == 0 && p.orderp == 2)
        p.sd3 = u"СЕЗОН"_s;
    p.dolgn = 1 + (w * kMainsPerWorker + k) % kPositionCodes;
    return p;
}

test::tarbel::PreferentialPeriod preferentialOf(int w)
{
    test::tarbel::PreferentialPeriod l;
    l.tab = w + 1;
    l.year = firstYear(w);
    l.orderp = 1;
    l.ordern = 1;
    l.ut = u"27-2"_s;
    l.vo3 = u"2260000а"_s;
    if (w % 2 == 0) {
        l.rks = u"РКС"_s;
        l.vi = u"ЛЕТ"_s;
        l.vi1 = 2;
        l.vi3 = 1.5;
    }
    l.dolgn = 1 + w % kPositionCodes;
    return l;
}

// The older program's folder: the employees and positions, and the form files each in an
// order of its own, a number a record does not give stored as 0. A deleted record renames a
// position, which the load passes over.
void writeSzv4Folder(const QString& folder)
{
    test::tarbel::FormFolder f;
    for (int w = 0; w < kWorkers; ++w) {
        test::tarbel::Worker worker;
        worker.tab = w + 1;
        worker.fio1 = familyOf(w).toLower();
        worker.fio2 = u"Имя"_s;
        worker.fio3 = u"Отчество"_s;
        f.staff.workers << worker;
    }
    for (int p = 1; p <= kPositions; ++p)
        f.staff.positions << test::tarbel::Code{p, u"Должность %1"_s.arg(p)};
    f.staff.positions << test::tarbel::Code{7, u"Прежняя должность"_s, 0x10};
    for (int r = 0; r < kForms; ++r)
        f.szv4 << formOf(int(qint64(r) * 7919 % kWorkers), r / kWorkers);
    for (int r = 0; r < kMains; ++r)
        f.mains << mainPeriodOf(int(qint64(r) * 3571 % kWorkers), r / kWorkers);
    for (int r = 0; r < kPreferentials; ++r)
        f.preferentials << preferentialOf(kWorkers - 1 - r);
    test::tarbel::writeFormFolder(folder, f);
}

// The base with the employees as persons and no forms, kept as made and put back untimed
// before a run, and the older program's folder beside it.
class Szv4Base : public RestorableBase {
public:
    Szv4Base();

    // Loads the folder into the base; the number of forms taken.
    int load()
    {
        log.restart();
        const TarbelRun run{source, true, nullptr, base, log, {}, {}};
        return TarbelSzv4Loader(run).run();
    }

    const QString source = QDir(dir.path()).filePath(u"ZARPLATA"_s);
    ImportLog log;
};

Szv4Base& szv4Base()
{
    static Szv4Base base;
    return base;
}

void TarbelSzv4_load(benchmark::State& state)
{
    Szv4Base& base = szv4Base();
    timeLoads(
        state, base, kForms, [&] { return base.load() == kForms; }, "a form was not loaded",
        [&] { return base.log.lines().isEmpty(); }, "the load logged a line");
}

// What the load reads of each file, in this order.
const QList<TarbelFileNeed> kNeeds = TarbelSzv4Loader::files();
enum File { Forms, Mains, Preferentials, Workers, Positions };

// A period row's conditions, in the order of kConditionFields.
struct Conditions {
    QString terUs;
    double koef = 0;
    QString usTr;
    QString kps;
    QString itsOsn;
    qint64 par1 = 0;
    qint64 par2 = 0;
    QString itsDs;
    QString vLet;
    qint64 vpar1 = 0;
    qint64 vpar2 = 0;
    double vpar3 = 0;
    qint64 position = 0; // its code in DOLGN.DAT

    QVariantList values(const QHash<qint64, QString>& positions) const
    {
        return {terUs, koef, usTr, kps, itsOsn, par1, par2, itsDs, vLet, vpar1, vpar2, vpar3,
                positions.value(position)};
    }
};
const QStringList kConditionFields = {u"ter_us"_s, u"koef"_s, u"us_tr"_s,  u"kps"_s,   u"its_osn"_s,
                                      u"par1"_s,   u"par2"_s, u"its_ds"_s, u"v_let"_s, u"vpar1"_s,
                                      u"vpar2"_s,  u"vpar3"_s, u"dolgn"_s};

// The header's kind of form and conditions as its periods leave them, one period row after
// the other in the load's order.
struct FormConditions {
    qint64 tipSzv = 2;
    qint64 tipStag = 2;
    double koef = 0;
    QString terUs;
    QString itsDs;
    QString vLet;

    void take(const Conditions& p)
    {
        if (!p.usTr.isEmpty() || !p.kps.isEmpty() || !p.itsOsn.isEmpty() || p.par1 != 0 || p.par2 != 0
            || !p.vLet.isEmpty() || p.vpar1 != 0 || p.vpar2 != 0 || p.vpar3 != 0) {
            tipSzv = 1;
            tipStag = 1;
            if (p.koef != 0)
                koef = p.koef;
        }
        if (!p.terUs.isEmpty()) {
            tipSzv = 1;
            terUs = p.terUs;
        }
        if (!p.itsDs.isEmpty()) {
            tipSzv = 1;
            itsDs = p.itsDs;
        }
        if (!p.vLet.isEmpty())
            vLet = p.vLet;
    }
};

struct ReadForm {
    qint64 tab = 0;
    qint64 year = 0;
    QString tpf;
    QString tpkor;
    QString tprd;
    QString kdt;
    QVariantList amounts; // dohod .. podr_nak in the order of kFormFields
    QDate datered;
};

struct ReadMain {
    qint64 orderp = 0;
    QDate from;
    QDate to;
    Conditions conditions;
};

struct ReadPreferential {
    qint64 ordern = 0;
    Conditions conditions; // koef: the main period's
};

// The periods of an employee's year, and with an order number those under one main period.
struct PeriodKey {
    qint64 tab = 0;
    qint64 year = 0;
    qint64 orderp = 0;
    bool operator==(const PeriodKey&) const = default;
};

size_t qHash(const PeriodKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.tab, key.year, key.orderp);
}

// The five files read once.
struct ReadFolder {
    QList<ReadForm> forms;
    QHash<PeriodKey, QList<ReadMain>> mains;
    QHash<PeriodKey, QList<ReadPreferential>> preferentials;
    std::optional<TarbelEmployees> employees;
    QHash<qint64, QString> positions;
};

qint64 whole(const ClarionDataSet& file, const QString& field)
{
    return file.value(field).toLongLong();
}

double real(const ClarionDataSet& file, const QString& field)
{
    return file.value(field).toDouble();
}

ReadForm readForm(const ClarionDataSet& f)
{
    return {whole(f, u"tab_num"_s),
            whole(f, u"year"_s),
            tarbelText(f, u"tpf"_s),
            tarbelText(f, u"tpkor"_s),
            tarbelText(f, u"tprd"_s),
            tarbelText(f, u"kdt"_s),
            {real(f, u"sum"_s), real(f, u"s_strx"_s), real(f, u"s_nakp"_s), real(f, u"s_dop"_s), whole(f, u"bol_m"_s),
             whole(f, u"bol_d"_s), whole(f, u"otp_m"_s), whole(f, u"otp_d"_s), real(f, u"p_sum"_s),
             real(f, u"p_strx"_s), real(f, u"p_nakp"_s)},
            f.value(u"datered"_s).toDate()};
}

ReadMain readMain(const ClarionDataSet& s)
{
    Conditions c;
    c.terUs = tarbelText(s, u"rks"_s);
    c.koef = real(s, u"koef"_s);
    c.usTr = tarbelText(s, u"ut"_s);
    c.kps = tarbelText(s, u"vo3"_s);
    c.itsOsn = tarbelText(s, u"so"_s);
    c.par1 = whole(s, u"sd1"_s);
    c.par2 = whole(s, u"sd2"_s);
    c.itsDs = tarbelText(s, u"sd3"_s);
    c.vLet = tarbelText(s, u"vo"_s);
    c.vpar1 = whole(s, u"vo1"_s);
    c.vpar2 = whole(s, u"vo2"_s);
    c.vpar3 = real(s, u"vo3s"_s);
    c.position = whole(s, u"dolgn"_s);
    return {whole(s, u"orderp"_s), s.value(u"date_from"_s).toDate(), s.value(u"date_to"_s).toDate(), c};
}

ReadPreferential readPreferential(const ClarionDataSet& l)
{
    Conditions c;
    c.terUs = tarbelText(l, u"rks"_s);
    c.usTr = tarbelText(l, u"ut"_s);
    c.kps = tarbelText(l, u"vo3"_s);
    c.itsOsn = tarbelText(l, u"vo"_s);
    c.par1 = whole(l, u"vo1"_s);
    c.par2 = whole(l, u"vo2"_s);
    c.itsDs = tarbelText(l, u"vo3s"_s);
    c.vLet = tarbelText(l, u"vi"_s);
    c.vpar1 = whole(l, u"vi1"_s);
    c.vpar2 = whole(l, u"vi2"_s);
    c.vpar3 = real(l, u"vi3"_s);
    c.position = whole(l, u"dolgn"_s);
    return {whole(l, u"ordern"_s), c};
}

PeriodKey periodKey(const ClarionDataSet& file, bool withOrder)
{
    return {whole(file, u"tab_num"_s), whole(file, u"year"_s), withOrder ? whole(file, u"orderp"_s) : 0};
}

ReadFolder readFolder(const QString& folder)
{
    TarbelFiles files(folder, kNeeds);
    ReadFolder read;
    ClarionDataSet& forms = files.file(Forms);
    read.forms.reserve(forms.recordCount());
    for (forms.first(); !forms.eof(); forms.next()) {
        if (!forms.isDeleted())
            read.forms << readForm(forms);
    }
    ClarionDataSet& mains = files.file(Mains);
    for (mains.first(); !mains.eof(); mains.next()) {
        if (!mains.isDeleted())
            read.mains[periodKey(mains, false)] << readMain(mains);
    }
    ClarionDataSet& preferentials = files.file(Preferentials);
    for (preferentials.first(); !preferentials.eof(); preferentials.next()) {
        if (!preferentials.isDeleted())
            read.preferentials[periodKey(preferentials, true)] << readPreferential(preferentials);
    }
    read.employees.emplace(files.file(Workers));
    read.positions = tarbelCodeNames(files.file(Positions), u"name"_s, false);
    return read;
}

void TarbelSzv4_readOnly(benchmark::State& state)
{
    Szv4Base& base = szv4Base();
    for (auto _ : state) {
        const ReadFolder read = readFolder(base.source);
        if (read.forms.size() != kForms || !read.employees->find(kWorkers))
            state.SkipWithError("the files were not read whole");
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}

const QStringList kFormFields = {
    u"num_doc"_s,  u"num"_s,      u"check"_s,    u"period"_s,   u"kateg"_s,    u"doptarif"_s, u"tip_sved"_s,
    u"vid_kor"_s,  u"dohod"_s,    u"strah"_s,    u"nakop"_s,    u"dop"_s,      u"netr_mes"_s, u"netr_day"_s,
    u"otp_mes"_s,  u"otp_day"_s,  u"sum_podr"_s, u"podr_str"_s, u"podr_nak"_s, u"d_zapol"_s,  u"tip_szv"_s,
    u"tip_stag"_s, u"koef"_s,     u"ter_us"_s,   u"its_ds"_s,   u"v_let"_s};
const QStringList kMainFields =
    QStringList{u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s} + kConditionFields;
const QStringList kPreferentialFields = QStringList{u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s} + kConditionFields;

// The floor's rows: the files read once, each form numbered in turn with its employee's
// periods of the year and their preferential periods, each table appended in one batch; the
// number of forms written.
int writeFloor(const QString& folder, const QString& base)
{
    const ReadFolder read = readFolder(folder);
    DbfTable formTable, mainTable, preferentialTable;
    formTable.open(base, u"szv4.dbf"_s);
    mainTable.open(base, u"szv4s.dbf"_s);
    preferentialTable.open(base, u"szv4l.dbf"_s);
    RowAppender forms(formTable, kFormFields);
    RowAppender mains(mainTable, kMainFields);
    RowAppender preferentials(preferentialTable, kPreferentialFields);
    qint64 numDoc = 0;
    qint64 mainId = 0;
    for (const ReadForm& form : read.forms) {
        ++numDoc;
        FormConditions header;
        const QList<ReadMain> periods = read.mains.value({form.tab, form.year, 0});
        for (const ReadMain& main : periods) {
            ++mainId;
            mains.row(QVariantList{numDoc, mainId, main.orderp, main.from, main.to}
                      + main.conditions.values(read.positions));
            header.take(main.conditions);
            for (const ReadPreferential& preferential :
                 read.preferentials.value({form.tab, form.year, main.orderp})) {
                Conditions conditions = preferential.conditions;
                conditions.koef = main.conditions.koef;
                preferentials.row(QVariantList{numDoc, mainId, preferential.ordern} + conditions.values(read.positions));
                header.tipSzv = 1;
                header.take(conditions);
            }
        }
        if (periods.size() > 1)
            header.tipSzv = 1;
        // The base numbers its persons by the employees' personnel numbers.
        forms.row(QVariantList{numDoc, form.tab, false, form.year, tarbelCategory(form.tprd), form.kdt, form.tpf,
                               form.tpkor}
                  + form.amounts
                  + QVariantList{form.datered, header.tipSzv, header.tipStag, header.koef, header.terUs, header.itsDs,
                                 header.vLet});
    }
    forms.commit();
    mains.commit();
    preferentials.commit();
    setCounter(base, u"num_szv4", numDoc);
    return int(numDoc);
}

void TarbelSzv4_floor(benchmark::State& state)
{
    Szv4Base& base = szv4Base();
    for (auto _ : state) {
        restoreUntimed(state, base);
        if (writeFloor(base.source, base.base) != kForms)
            state.SkipWithError("the files were not read whole");
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}

// The stored bytes of each row of a table, in file order.
QList<QByteArray> storedRows(const QString& base, const QString& table)
{
    DbfTable t;
    t.open(base, table);
    QList<QByteArray> rows;
    for (t.first(); !t.eof(); t.next()) {
        QByteArray row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row += t.rawValue(f) + '|';
        rows << row;
    }
    return rows;
}

using Snapshot = QList<QList<QByteArray>>;

Snapshot snapshot(const QString& base)
{
    Snapshot tables;
    for (const QString& table : kTables)
        tables << storedRows(base, table);
    return tables;
}

// Stops the run at the first row in which the load and the floor differ.
void requireSame(const Snapshot& load, const Snapshot& floor)
{
    for (qsizetype t = 0; t < kTables.size(); ++t) {
        if (load[t].size() != floor[t].size())
            qFatal("%s: the load wrote %lld rows, the floor %lld", qPrintable(kTables[t]), qint64(load[t].size()),
                   qint64(floor[t].size()));
        for (qsizetype r = 0; r < load[t].size(); ++r) {
            if (load[t][r] != floor[t][r])
                qFatal("%s row %lld differs:\n load  %s\n floor %s", qPrintable(kTables[t]), qint64(r + 1),
                       qPrintable(QString::fromLocal8Bit(load[t][r])), qPrintable(QString::fromLocal8Bit(floor[t][r])));
        }
    }
}

Szv4Base::Szv4Base()
    : RestorableBase(kTables)
{
    QDir().mkpath(source);
    bench::load(pristine, u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s}, kWorkers,
                [](int i) { return QVariantList{i + 1, familyOf(i), u"ИМЯ"_s, u"ОТЧЕСТВО"_s}; });
    bench::load(pristine, u"anket.dbf"_s, {u"num"_s}, kWorkers, [](int i) { return QVariantList{i + 1}; });
    bench::fill(pristine, u"num.dbf"_s, {u"num"_s}, {{kWorkers}});
    writeSzv4Folder(source);

    restore();
    if (load() != kForms || !log.lines().isEmpty())
        qFatal("the folder did not load as meant: %d lines, the first %s", int(log.lines().size()),
               qPrintable(log.lines().value(0)));
    const Snapshot loaded = snapshot(base);
    restore();
    writeFloor(source, base);
    requireSame(loaded, snapshot(base));
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("TarbelSzv4_load", TarbelSzv4_load), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("TarbelSzv4_floor", TarbelSzv4_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("TarbelSzv4_readOnly", TarbelSzv4_readOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { szv4Base(); }, kGoals, "TarbelSzv4_floor", "TarbelSzv4_readOnly",
                             {"TarbelSzv4_load"});
}
