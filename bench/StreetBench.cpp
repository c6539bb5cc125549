// The street table of the address classifier (1,000,000 rows, tagged by name and by code, as
// the program defines it) asked for one street by its code, the way the address panel asks:
// through the SQL layer over the dBase file, and, as the floor, native SQLite with an index on
// the code over a file holding the same rows. The process's peak memory is reported with each.
#include "bench/BenchMain.h"
#include "bench/StreetRows.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/sql/AnsiCollation.h"
#include "platform/sql/DbfCatalog.h"
#include "platform/sql/TableModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kStreets = 1'000'000;

// A street code of the classifier: region, district, city, place, street, actuality.
QString codeOf(int i)
{
    return u"%1%2%3000%4%500"_s.arg(10 + i % 80, 2, 10, QChar(u'0'))
        .arg(i / 80 % 1000, 3, 10, QChar(u'0'))
        .arg(i / 80000, 3, 10, QChar(u'0'))
        .arg(qint64(i) * 7919 % 10000, 4, 10, QChar(u'0'))
        .arg(i % 7, 2, 10, QChar(u'0'));
}

struct Fixture {
    QTemporaryDir dir;
    QString kladr = QDir(dir.path()).filePath(u"KLADR"_s);
    QString native = QDir(dir.path()).filePath(u"street.sqlite"_s);

    Fixture()
    {
        QDir().mkpath(kladr);
        DbfTable::create(kladr, u"street.dbf"_s, {{u"name"_s, 'C', 60, 0}, {u"code"_s, 'C', 17, 0}, {u"ind"_s, 'C', 6, 0}}, 0xC9);
        DbfTagCatalog::instance().define(kladr, u"street.dbf"_s, {{u"name"_s, u"name"_s}, {u"code"_s, u"code"_s}});
        {
            DbfTable street;
            street.open(kladr, u"street.dbf"_s, DbfTable::Access::Exclusive);
            DbfTable::BulkAppend load(street);
            for (int i = 0; i < kStreets; ++i) {
                load.newRow();
                load.setValue(0, bench::streetNameOf(i));
                load.setValue(1, codeOf(i));
                load.setValue(2, bench::postalIndexOf(i));
            }
            load.commit();
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(native).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE street(name TEXT, code TEXT, ind TEXT); BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO street VALUES(?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kStreets; ++i) {
            const QByteArray values[] = {bench::streetNameOf(i).toUtf8(), codeOf(i).toUtf8(), bench::postalIndexOf(i).toUtf8()};
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_text(insert, c + 1, values[c].constData(), int(values[c].size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT; CREATE INDEX code ON street(code)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

const char kLookup[] = "SELECT name, code, ind FROM street WHERE code = ?";

// Looks up random codes with a prepared statement; the first lookup is made before timing.
void lookUp(benchmark::State& state, sqlite3* db)
{
    sqlite3_stmt* find = nullptr;
    if (sqlite3_prepare_v2(db, kLookup, -1, &find, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    QRandomGenerator random(1117);
    const auto once = [&] {
        const int i = int(random.bounded(kStreets));
        const QByteArray code = codeOf(i).toUtf8();
        sqlite3_bind_text(find, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        int found = 0;
        while (sqlite3_step(find) == SQLITE_ROW) {
            ++found;
            benchmark::DoNotOptimize(sqlite3_column_text(find, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(find, 2));
        }
        sqlite3_reset(find);
        return found;
    };
    if (once() != 1)
        state.SkipWithError("the street is not found once");
    for (auto _ : state)
        benchmark::DoNotOptimize(once());
    sqlite3_finalize(find);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

void SqlStreetLookup(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    registerAnsiCollation(db);
    {
        DbfCatalog catalog(fixture().kladr);
        SqlTableModule module(db, catalog);
        module.attach(u"street"_s, catalog.open(u"street"_s));
        lookUp(state, db);
        sqlite3_close(db); // the tables go before the module
    }
}
BENCHMARK(SqlStreetLookup)->Unit(benchmark::kMicrosecond);

void SqliteStreetLookup(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(fixture().native).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); // one read lock for the run, not one per lookup
    lookUp(state, db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(SqliteStreetLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(
        argc, argv, [] { fixture(); },
        [] { std::printf("Peak memory of the process: %.1f MB\n", bench::peakMegabytes()); });
}
