// The list of harmful professions (kps.dbf, 4,742 rows as the templates ship it) as its book
// uses it: opening the table with its tag, the search that runs on every key typed into the
// book's search field, and its classifier synchronisation. The floor of each is SQLite doing
// the same on a file holding the same rows with an index on the code.
#include "bench/BenchMain.h"
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "refbooks/ClassifierSync.h"
#include "foundation/tables/TableCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

// Compared as it stands with the classifier's file name in KpsSynchronisation, and QString
// equality minds the case, so the spelling here must match that one.
const QString kTable = u"kps.dbf"_s;

// Members are initialised in the order of declaration and three paths are derived from `dir`, so
// `dir` must stay first. It is then also destroyed last, removing the folder with the copies in
// it.
struct Fixture
{
    QTemporaryDir dir;
    QString etalon;
    QString base;
    QString sqlitePath;
    // The first column of `rows` in the same order; typedPrefixes cuts its search texts from it.
    QStringList codes;
    QList<QStringList> rows; // cod, name

    Fixture()
        : etalon(QDir(dir.path()).filePath(u"ETALON"_s)), base(QDir(dir.path()).filePath(u"base"_s)),
          sqlitePath(QDir(dir.path()).filePath(u"kps.sqlite"_s))
    {
        const QString built = findExisting(QDir(QStringLiteral(VORN_PROGRAM_DIR)).filePath(u"ETALON"_s), kTable);
        // QFile::copy does not create folders, so both must exist before the copies.
        QDir().mkpath(etalon);
        QDir().mkpath(base);
        QFile::copy(built, QDir(etalon).filePath(u"KPS.DBF"_s));
        QFile::copy(built, QDir(base).filePath(kTable));
        // The tags are defined for the base folder before a benchmark opens its copy and chooses
        // KOD by name.
        TableCatalogue::standard().defineTags(base, base);
        DbfTable kps;
        kps.open(base, kTable);
        // The rows are kept in memory so that the SQLite file is filled from the very table the
        // other side opens.
        for (kps.first(); !kps.eof(); kps.next())
            rows.append({kps.value(u"cod").toString(), kps.value(u"name").toString()});
        for (const QStringList& r : rows)
            codes.append(r[0]);
    }
};

Fixture& fixture()
{
    // Built at the first call, which comes from a running benchmark and so after main has made the
    // application object.
    static Fixture f;
    return f;
}

// ---- SQLite floor ------------------------------------------------------------------------

class Sqlite
{
public:
    explicit Sqlite(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &m_db); }
    ~Sqlite() { sqlite3_close(m_db); }
    // The destructor closes the handle, so a copied object would close it a second time.
    Q_DISABLE_COPY_MOVE(Sqlite)
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // The caller owns the statement and must finalize it before the Sqlite object goes:
    // sqlite3_close refuses to close a connection that still has statements.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
        return s;
    }

private:
    sqlite3* m_db = nullptr;
};

void bindText(sqlite3_stmt* s, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; `utf8` is gone when the
    // function returns. The length is in bytes, so a Cyrillic letter counts as two. Parameter
    // indexes start at 1.
    sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void fillSqlite(Sqlite& sql)
{
    // One transaction spares a commit for each row. Deleting first keeps a repeated fill at the
    // same row count instead of doubling it.
    sql.exec("BEGIN");
    sql.exec("DELETE FROM kps");
    sqlite3_stmt* insert = sql.prepare("INSERT INTO kps(cod, name) VALUES(?, ?)");
    for (const QStringList& r : fixture().rows) {
        bindText(insert, 1, r[0]);
        bindText(insert, 2, r[1]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sql.exec("COMMIT");
}

const QString& sqliteTable()
{
    // The connection closes when the lambda returns, leaving a filled file for the callers to open
    // on their own.
    static const QString path = [] {
        Sqlite sql(fixture().sqlitePath);
        sql.exec("CREATE TABLE kps(cod TEXT, name TEXT)");
        // Created before the fill, so the inserts maintain the index here just as they do in
        // SqliteKpsRefill.
        sql.exec("CREATE INDEX kod ON kps(cod)");
        fillSqlite(sql);
        return fixture().sqlitePath;
    }();
    return path;
}

// What the search field holds as each code is typed into it, key by key.
const QStringList& typedPrefixes()
{
    static const QStringList prefixes = [] {
        QStringList out;
        // A code "123" gives "1", "12" and "123", so the list is as long as all the codes
        // together; an empty code adds nothing.
        for (const QString& code : fixture().codes)
            for (qsizetype n = 1; n <= code.size(); ++n)
                out.append(code.left(n));
        return out;
    }();
    return prefixes;
}

// ---- benchmarks --------------------------------------------------------------------------

void KpsOpenWithItsTag(benchmark::State& state)
{
    for (auto _ : state) {
        DbfTable kps;
        kps.open(fixture().base, kTable);
        kps.setIndexName(u"KOD"_s);
        benchmark::DoNotOptimize(kps.value(u"cod"));
    }
}
BENCHMARK(KpsOpenWithItsTag)->Unit(benchmark::kMillisecond);

void SqliteKpsOpen(benchmark::State& state)
{
    // Builds the file before the clock starts; the call inside the loop then only returns the
    // path.
    sqliteTable();
    for (auto _ : state) {
        Sqlite sql(sqliteTable());
        // The order matches the index on cod, so the first step can deliver the first row without
        // sorting the table.
        sqlite3_stmt* first = sql.prepare("SELECT cod, name FROM kps ORDER BY cod");
        sqlite3_step(first);
        benchmark::DoNotOptimize(sqlite3_column_text(first, 0));
        sqlite3_finalize(first);
    }
}
BENCHMARK(SqliteKpsOpen)->Unit(benchmark::kMillisecond);

void KpsSearchAsTyped(benchmark::State& state)
{
    DbfTable kps;
    kps.open(fixture().base, kTable);
    kps.setIndexName(u"KOD"_s);
    for (auto _ : state) {
        for (const QString& prefix : typedPrefixes())
            benchmark::DoNotOptimize(kps.findNearest(prefix));
    }
    // Counts one item for each key typed, so the reported rate is searches, not passes over the
    // list.
    state.SetItemsProcessed(state.iterations() * typedPrefixes().size());
}
BENCHMARK(KpsSearchAsTyped)->Unit(benchmark::kMillisecond);

void SqliteSearchAsTyped(benchmark::State& state)
{
    Sqlite sql(sqliteTable());
    // The nearest match is the first code not less than the text: with codes "12" and "15", "13"
    // finds "15". A prefix sorts no later than the code it was cut from, so a row is found.
    sqlite3_stmt* search = sql.prepare("SELECT rowid FROM kps WHERE cod >= ? ORDER BY cod LIMIT 1");
    sql.exec("BEGIN"); // one read lock for the run, not one per search
    for (auto _ : state) {
        for (const QString& prefix : typedPrefixes()) {
            bindText(search, 1, prefix);
            benchmark::DoNotOptimize(sqlite3_step(search));
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(search);
        }
    }
    sqlite3_finalize(search);
    sql.exec("COMMIT");
    state.SetItemsProcessed(state.iterations() * typedPrefixes().size());
}
BENCHMARK(SqliteSearchAsTyped)->Unit(benchmark::kMillisecond);

void KpsSynchronisation(benchmark::State& state)
{
    const ClassifierSync sync(fixture().base, fixture().etalon);
    // The classifier is recognised by the first of its tables.
    const auto professions = std::find_if(classifiers().begin(), classifiers().end(), [](const Classifier& c) {
        return c.tables.front().fileName == kTable;
    });
    for (auto _ : state)
        sync.run(*professions, {});
}
// The iteration count is fixed at five, the same as for the SQLite refill it is compared with.
BENCHMARK(KpsSynchronisation)->Unit(benchmark::kMillisecond)->Iterations(5);

void SqliteKpsRefill(benchmark::State& state)
{
    Sqlite sql(sqliteTable());
    // Each pass empties and refills the table in its own transaction, so the next one starts from
    // the same rows.
    for (auto _ : state)
        fillSqlite(sql);
}
BENCHMARK(SqliteKpsRefill)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
