// The table engine against SQLite on the same data, in one process: 100,000 persons of the
// list's shape with two tags (names and insurance numbers), and 100,000 forms of 10,000
// persons with the forms' compound key.
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPersons = 100'000;
constexpr int kLookups = 10'000;
constexpr int kFormPersons = 10'000;
// 10,000 persons with 10 forms each make the 100,000 forms.
constexpr int kFormsEach = 10;

struct Person
{
    // Counted from 1, so people()[i] has the number i + 1.
    qint64 num;
    QString snils;
    QString family;
    QString name;
    QString father;
};

// Reads `n` as hexadecimal digits, lowest first, and adds one two-letter part for each. With n =
// 18 and count = 2, 18 % 16 = 2 gives ЛЕ, then 18 / 16 = 1 gives ВА: "ЛЕВА". Numbers that agree in
// their lowest `count` digits give the same text.
QString syllables(quint32 n, int count)
{
    static const QString parts[] = {u"КО"_s, u"ВА"_s, u"ЛЕ"_s, u"НИ"_s, u"МА"_s, u"РО"_s, u"ПЕ"_s, u"СУ"_s,
                                    u"ТИ"_s, u"ДА"_s, u"ГО"_s, u"ЗЕ"_s, u"БУ"_s, u"ЧА"_s, u"ШИ"_s, u"ЯН"_s};
    QString s;
    for (int i = 0; i < count; ++i, n /= 16)
        s += parts[n % 16];
    return s;
}

const std::vector<Person>& people()
{
    static const std::vector<Person> all = [] {
        std::vector<Person> v;
        v.reserve(kPersons);
        // The fixed seed gives the same persons in each run, so timings of different runs compare
        // like with like.
        QRandomGenerator random(1996);
        for (int i = 0; i < kPersons; ++i) {
            const quint32 r = random.generate();
            // For i = 12345 the insurance number is "000-012-345 45", 14 characters like its
            // field. The family comes from the low 16 random bits and the name from the next 8, so
            // both repeat among persons. The father's name comes from five hexadecimal digits of
            // `i`, enough for 1,048,576 values, so no two persons share a full name and a lookup
            // by it has one answer.
            v.push_back({i + 1,
                         QStringLiteral("%1-%2-%3 %4").arg(i / 1000000, 3, 10, QChar(u'0')).arg(i / 1000 % 1000, 3, 10, QChar(u'0'))
                             .arg(i % 1000, 3, 10, QChar(u'0')).arg(i % 100, 2, 10, QChar(u'0')),
                         syllables(r, 4) + u"ОВ"_s, syllables(r >> 16, 2), syllables(i, 5) + u"ИЧ"_s});
        }
        return v;
    }();
    return all;
}

// fillPersons and DbfRowByRowWrites set values by position in this list, so a field moved here
// must be moved there too. The widths of family and name also shape the search keys in
// DbfFindKey10000.
QList<DbfField> personFields()
{
    return {{u"num"_s, 'N', 10, 0},   {u"tabnum"_s, 'N', 9, 0},  {u"snils"_s, 'C', 14, 0},
            {u"family"_s, 'C', 35, 0}, {u"name"_s, 'C', 30, 0},   {u"father"_s, 'C', 30, 0},
            {u"check"_s, 'L', 1, 0},   {u"uvol"_s, 'L', 1, 0}};
}

// formsTable fills these by position as well. The largest income, 100,000 * 1.5 = 150000.00, fits
// 12 digits with 2 decimals.
QList<DbfField> formFields()
{
    return {{u"num_doc"_s, 'N', 10, 0}, {u"num"_s, 'N', 10, 0},     {u"period"_s, 'N', 4, 0},
            {u"kvartal"_s, 'N', 2, 0},  {u"tip_sved"_s, 'C', 4, 0}, {u"dohod"_s, 'N', 12, 2}};
}

// The tables live for the whole run in one temporary folder.
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

// A loader's way: one bulk append, both tags kept current through it as SQLite keeps its
// indexes.
void fillPersons(const QString& tableName)
{
    DbfTable::create(folder().path(), tableName, personFields(), 0xC9);
    // The tags must be defined before setIndexName can choose them by name.
    DbfTagCatalog::instance().define(folder().path(), tableName,
                                     {{u"fio"_s, u"family+name+father"_s}, {u"snils"_s, u"snils"_s}});
    DbfTable t;
    t.open(folder().path(), tableName, DbfTable::Access::Exclusive);
    // A tag is built when first chosen. Choosing both while the table is empty leaves the load
    // itself to grow them, which is the work to be measured.
    t.setIndexName(u"snils"_s);
    t.setIndexName(u"fio"_s);
    DbfTable::BulkAppend load(t);
    for (const Person& p : people()) {
        load.newRow();
        load.setValue(0, p.num);
        load.setValue(1, p.num);
        load.setValue(2, p.snils);
        load.setValue(3, p.family);
        load.setValue(4, p.name);
        load.setValue(5, p.father);
        load.setValue(6, false);
        load.setValue(7, false);
    }
    // Ends the bulk append once all the rows are in, while the table is still open.
    load.commit();
}

const QString& personsTable()
{
    // Loaded once and then shared by the opening, scanning and lookup benchmarks, which only read
    // it.
    static const QString name = [] {
        fillPersons(u"spisok.dbf"_s);
        return u"spisok.dbf"_s;
    }();
    return name;
}

const QString& formsTable()
{
    static const QString name = [] {
        const QString table = u"szv6.dbf"_s;
        DbfTable::create(folder().path(), table, formFields(), 0xC9);
        // The key is 9 + 4 + 2 + 4 = 19 characters, numbers padded with spaces on the left. Person
        // 42 in the second quarter of 2012 gets seven spaces, "42", "2012", " 2", "ИСХД".
        // DbfRangeOverOnePersonsForms builds its bounds to this layout.
        DbfTagCatalog::instance().define(folder().path(), table,
                                         {{u"num_period"_s, u"STR(num,9)+STR(period,4)+STR(kvartal,2)+tip_sved"_s}});
        DbfTable t;
        t.open(folder().path(), table, DbfTable::Access::Exclusive);
        int doc = 0;
        // Persons are the inner loop, so one person's ten forms lie 10,000 records apart and only
        // the tag brings them together.
        for (int form = 0; form < kFormsEach; ++form)
            for (int person = 1; person <= kFormPersons; ++person) {
                t.append();
                t.setValue(0, ++doc);
                t.setValue(1, person);
                // Four quarters to a year: form 0 is the first quarter of 2010, form 9 the second
                // quarter of 2012. A person's ten forms thus have ten different periods.
                t.setValue(2, 2010 + form / 4);
                t.setValue(3, form % 4 + 1);
                t.setValue(4, u"ИСХД"_s);
                t.setValue(5, doc * 1.5);
                t.post();
            }
        return table;
    }();
    return name;
}

// ---- SQLite reference ------------------------------------------------------------------

struct Sqlite
{
    sqlite3* db = nullptr;
    // A database in memory belongs to its connection and vanishes with it, so each benchmark loads
    // its own and no disk writes enter its times.
    Sqlite() { sqlite3_open(":memory:", &db); }
    ~Sqlite() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The caller finalizes the statement before the connection is closed.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    }
};

void bindText(sqlite3_stmt* s, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLite must take its own copy, as `utf8` does not outlive the call.
    sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Needs a connection without these tables, since CREATE TABLE fails on an existing name; the
// callers each pass a new one.
void loadPersons(Sqlite& sql)
{
    // The column `check` of the table is `chk` here because CHECK is a keyword in SQL.
    sql.exec("CREATE TABLE spisok(num INTEGER, tabnum INTEGER, snils TEXT, family TEXT, name TEXT, father TEXT,"
             " chk INTEGER, uvol INTEGER)");
    sql.exec("BEGIN");
    sqlite3_stmt* insert = sql.prepare("INSERT INTO spisok VALUES(?,?,?,?,?,?,0,0)");
    for (const Person& p : people()) {
        sqlite3_bind_int64(insert, 1, p.num);
        sqlite3_bind_int64(insert, 2, p.num);
        bindText(insert, 3, p.snils);
        bindText(insert, 4, p.family);
        bindText(insert, 5, p.name);
        bindText(insert, 6, p.father);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Made after the rows, so SQLite sorts the finished table once for each index instead of
    // updating both at each insert.
    sql.exec("CREATE INDEX fio ON spisok(family, name, father)");
    sql.exec("CREATE INDEX snils ON spisok(snils)");
    sql.exec("COMMIT");
}

// Positions in people(), 0 to 99,999, as the upper bound is excluded; some may repeat. The fixed
// seed makes both lookup benchmarks ask for the same persons in the same order.
std::vector<int> lookupOrder()
{
    std::vector<int> order(kLookups);
    QRandomGenerator random(2010);
    for (int& i : order)
        i = int(random.bounded(kPersons));
    return order;
}

// ---- benchmarks ------------------------------------------------------------------------

void DbfBulkLoadWithTags(benchmark::State& state)
{
    // Generates the persons before the clock starts, so only the load is timed.
    people();
    for (auto _ : state)
        fillPersons(u"load.dbf"_s);
}
BENCHMARK(DbfBulkLoadWithTags)->Unit(benchmark::kMillisecond)->Iterations(3);

void SqliteBulkLoadWithIndexes(benchmark::State& state)
{
    people();
    for (auto _ : state) {
        // Opening and closing the database fall inside the timing along with the load.
        Sqlite sql;
        loadPersons(sql);
    }
}
BENCHMARK(SqliteBulkLoadWithIndexes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows appended and edited one by one, as the windows write them, with the table open for
// sharing (each write takes the write lock and looks at the header on disk) and, as the
// floor, held exclusively (no other program can write, so no lock is taken).
void DbfRowByRowWrites(benchmark::State& state)
{
    // Arg(1) runs the shared case and Arg(0) the exclusive one, each on its own table.
    const bool shared = state.range(0) != 0;
    const QString table = shared ? u"shared.dbf"_s : u"exclusive.dbf"_s;
    DbfTable::create(folder().path(), table, personFields(), 0xC9);
    DbfTagCatalog::instance().define(folder().path(), table, {{u"fio"_s, u"family+name+father"_s}});
    DbfTable t;
    t.open(folder().path(), table, shared ? DbfTable::Access::Shared : DbfTable::Access::Exclusive);
    for (auto _ : state) {
        // The table is created outside the loop, so it grows by 1,000 rows with each iteration and
        // later ones write to a longer table and tag.
        for (int i = 0; i < 1000; ++i) {
            const Person& p = people()[i];
            t.append();
            t.setValue(0, p.num);
            t.setValue(3, p.family);
            t.setValue(4, p.name);
            t.setValue(5, p.father);
            t.post();
            // Edits the row just posted, so each person costs two posts.
            t.edit();
            t.setValue(6, true);
            t.post();
        }
    }
    // 1,000 appends and 1,000 edits for each iteration.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(DbfRowByRowWrites)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Tags are built when first chosen: opening and choosing both.
void DbfOpenBuildingTags(benchmark::State& state)
{
    // Loads the table before the clock starts.
    personsTable();
    for (auto _ : state) {
        // A new table object in each iteration, so choosing the tags is timed again and not just
        // the first time.
        DbfTable t;
        t.open(folder().path(), personsTable());
        t.setIndexName(u"snils"_s);
        t.setIndexName(u"fio"_s);
        benchmark::DoNotOptimize(t.recordCount());
    }
}
BENCHMARK(DbfOpenBuildingTags)->Unit(benchmark::kMillisecond)->Iterations(10);

void DbfFullScan(benchmark::State& state)
{
    DbfTable t;
    t.open(folder().path(), personsTable());
    // Field positions are looked up once, so the scan does not pay for a search by name at each
    // row.
    const int num = t.fieldIndex(u"num");
    const int family = t.fieldIndex(u"family");
    for (auto _ : state) {
        qint64 sum = 0;
        for (t.first(); !t.eof(); t.next()) {
            sum += t.value(num).toLongLong();
            benchmark::DoNotOptimize(t.value(family));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(DbfFullScan)->Unit(benchmark::kMillisecond);

void SqliteFullScan(benchmark::State& state)
{
    Sqlite sql;
    loadPersons(sql);
    sqlite3_stmt* scan = sql.prepare("SELECT num, family FROM spisok");
    for (auto _ : state) {
        qint64 sum = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) {
            sum += sqlite3_column_int64(scan, 0);
            // Decoding into a QString charges SQLite for producing Qt text too, not just for
            // pointing at its bytes.
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(scan, 1))));
        }
        // Rewinds the statement so the next iteration scans from the first row.
        sqlite3_reset(scan);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(scan);
}
BENCHMARK(SqliteFullScan)->Unit(benchmark::kMillisecond);

void DbfFindKey10000(benchmark::State& state)
{
    DbfTable t;
    t.open(folder().path(), personsTable());
    t.setIndexName(u"fio"_s);
    std::vector<QString> keys;
    for (const int i : lookupOrder()) {
        const Person& p = people()[i];
        // The tag joins the fields at their full widths, so the family is padded to 35 characters
        // and the name to 30: a family of 10 letters gets 25 spaces, and the name starts at the
        // 36th character. The father's name comes last and needs no padding. The keys are built
        // before the loop and are not timed.
        keys.push_back(p.family.leftJustified(35) + p.name.leftJustified(30) + p.father);
    }
    for (auto _ : state) {
        qint64 found = 0;
        for (const QString& key : keys)
            if (t.findKey(key))
                found += t.value(0).toLongLong();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(DbfFindKey10000)->Unit(benchmark::kMillisecond);

void SqliteIndexedLookup10000(benchmark::State& state)
{
    Sqlite sql;
    loadPersons(sql);
    // The three conditions cover the whole index fio. The number is not in that index, so SQLite
    // has to visit the row too.
    sqlite3_stmt* find = sql.prepare("SELECT num FROM spisok WHERE family=? AND name=? AND father=?");
    const std::vector<int> order = lookupOrder();
    for (auto _ : state) {
        qint64 found = 0;
        for (const int i : order) {
            const Person& p = people()[i];
            bindText(find, 1, p.family);
            bindText(find, 2, p.name);
            bindText(find, 3, p.father);
            // One step is enough, as full names are unique among the persons.
            if (sqlite3_step(find) == SQLITE_ROW)
                found += sqlite3_column_int64(find, 0);
            sqlite3_reset(find);
        }
        benchmark::DoNotOptimize(found);
    }
    sqlite3_finalize(find);
}
BENCHMARK(SqliteIndexedLookup10000)->Unit(benchmark::kMillisecond);

void DbfRangeOverOnePersonsForms(benchmark::State& state)
{
    DbfTable t;
    t.open(folder().path(), formsTable());
    t.setIndexName(u"num_period"_s);
    // The same seed as in the SQLite counterpart, so both ask for the same sequence of persons.
    QRandomGenerator random(2011);
    const QString high = u"9999"_s + QString(6, QChar(0x044F));
    for (auto _ : state) {
        // Nine characters, padded on the left as STR(num,9) pads them. The upper bound of the
        // random number is excluded, hence the + 1.
        const QString p = QString::number(random.bounded(1, kFormPersons + 1)).rightJustified(9);
        // After the number, both bounds hold ten characters, the width of period, quarter and
        // type. The years 2010 to 2012 lie between "0000" and "9999" at the first digit, so the
        // range takes all of this person's forms and nobody else's.
        t.setRange(p + u"0000      "_s, p + high);
        qint64 sum = 0;
        // Reading begins where setRange has left the table and ends at the end of the range, ten
        // forms later.
        for (; !t.eof(); t.next())
            sum += t.value(0).toLongLong();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(DbfRangeOverOnePersonsForms)->Unit(benchmark::kMicrosecond);

void SqliteRangeOverOnePersonsForms(benchmark::State& state)
{
    Sqlite sql;
    sql.exec("CREATE TABLE szv6(num_doc INTEGER, num INTEGER, period INTEGER, kvartal INTEGER, tip_sved TEXT,"
             " dohod REAL)");
    sql.exec("BEGIN");
    sqlite3_stmt* insert = sql.prepare("INSERT INTO szv6 VALUES(?,?,?,?,'ИСХД',?)");
    int doc = 0;
    // The same loops and formulas as in formsTable, so both sides hold equal rows in equal order.
    for (int form = 0; form < kFormsEach; ++form)
        for (int person = 1; person <= kFormPersons; ++person) {
            sqlite3_bind_int64(insert, 1, ++doc);
            sqlite3_bind_int64(insert, 2, person);
            sqlite3_bind_int64(insert, 3, 2010 + form / 4);
            sqlite3_bind_int64(insert, 4, form % 4 + 1);
            sqlite3_bind_double(insert, 5, doc * 1.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    sqlite3_finalize(insert);
    sql.exec("CREATE INDEX num_period ON szv6(num, period, kvartal, tip_sved)");
    sql.exec("COMMIT");
    // With the person fixed, the requested order is that of the remaining index columns, so the
    // rows come from the index already sorted, as they do from the tag.
    sqlite3_stmt* range = sql.prepare("SELECT num_doc FROM szv6 WHERE num=? ORDER BY period, kvartal, tip_sved");
    QRandomGenerator random(2011);
    for (auto _ : state) {
        sqlite3_bind_int64(range, 1, random.bounded(1, kFormPersons + 1));
        qint64 sum = 0;
        while (sqlite3_step(range) == SQLITE_ROW)
            sum += sqlite3_column_int64(range, 0);
        // Needed before the next iteration can bind another person.
        sqlite3_reset(range);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(range);
}
BENCHMARK(SqliteRangeOverOnePersonsForms)->Unit(benchmark::kMicrosecond);

} // namespace

// The library's own main: these benchmarks run without a Qt application object.
BENCHMARK_MAIN();
