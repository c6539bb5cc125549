// The address classifier's import of 1,000,000 published street rows (DOS text, the regions'
// current streets, so every row is taken): read from the published file, converted, looked
// up by code and appended to the street table with its tags on name and code. The floor is
// SQLite loading the same rows, already converted, into a file in its fastest way: no journal,
// no syncing, a cache that holds the table, sorting in memory, the indexes on name and code
// built after the rows.
// The process's peak memory is reported after the import, before the floor holds its rows.
#include "bench/BenchMain.h"
#include "bench/StreetRows.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "refbooks/KladrImport.h"
#include "tests/support/refbooks/KladrSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <vector>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kStreets = 1'000'000;
constexpr int kRegions = 80;

QString regionOf(int i)
{
    return u"%1"_s.arg(10 + i % kRegions, 2, 10, QChar(u'0'));
}

// Unique current street codes: region, district 000, city, locality 000, street, "00".
QString codeOf(int i)
{
    const int n = i / kRegions;
    return regionOf(i) + u"000"_s + u"%1"_s.arg(n / 10000, 3, 10, QChar(u'0')) + u"000"_s +
           u"%1"_s.arg(n % 10000, 4, 10, QChar(u'0')) + u"00"_s;
}

struct Fixture {
    QTemporaryDir dir;
    QString source = QDir(dir.path()).filePath(u"source"_s);
    QString kladr = QDir(dir.path()).filePath(u"KLADR"_s);
    QString native = QDir(dir.path()).filePath(u"street.sqlite"_s);
    KladrRegions regions;

    Fixture()
    {
        QDir().mkpath(source);
        QDir().mkpath(kladr);
        {
            testing::KladrSourceWriter places(source, testing::KladrSourceWriter::File::Places);
            for (int r = 0; r < kRegions; ++r) {
                places.add({u"Регион"_s, u"обл"_s, regionOf(r) + u"00000000000"_s, {}});
                regions.insert(regionOf(r).toLatin1());
            }
            places.commit();
        }
        testing::KladrSourceWriter streets(source, testing::KladrSourceWriter::File::Streets);
        for (int i = 0; i < kStreets; ++i)
            streets.add({bench::streetNameOf(i), u"ул"_s, codeOf(i), bench::postalIndexOf(i)});
        streets.commit();
    }

    // An empty street table of the program's layout, tagged as the program tags it.
    void emptyTarget() const
    {
        DbfTable::create(kladr, u"street.dbf"_s, {{u"name"_s, 'C', 60, 0}, {u"code"_s, 'C', 17, 0}, {u"ind"_s, 'C', 6, 0}},
                         0xC9);
        DbfTagCatalog::instance().define(kladr, u"street.dbf"_s, {{u"name"_s, u"name"_s}, {u"code"_s, u"code"_s}});
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void KladrStreetImport(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyTarget();
        state.ResumeTiming();
        KladrImport import(f.source, KladrCodepage::Ascii);
        DbfTable street;
        street.open(f.kladr, u"street.dbf"_s, DbfTable::Access::Exclusive);
        street.setIndexName(u"code"_s);
        import.loadStreets(f.regions, street);
        if (street.recordCount() != kStreets)
            state.SkipWithError("not every street was imported");
    }
    state.SetItemsProcessed(state.iterations() * kStreets);
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(KladrStreetImport)->Unit(benchmark::kMillisecond)->Iterations(2);

void SqliteStreetLoad(benchmark::State& state)
{
    const Fixture& f = fixture();
    std::vector<std::array<QByteArray, 3>> rows;
    rows.reserve(kStreets);
    for (int i = 0; i < kStreets; ++i)
        rows.push_back({(bench::streetNameOf(i) + u" ул"_s).toUpper().toUtf8(), codeOf(i).toUtf8(), bench::postalIndexOf(i).toUtf8()});
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.native);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(f.native).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; PRAGMA temp_store=MEMORY;"
                         "CREATE TABLE street(name TEXT, code TEXT, ind TEXT); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO street VALUES(?, ?, ?)", -1, &insert, nullptr);
        for (const auto& row : rows) {
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_text(insert, c + 1, row[c].constData(), int(row[c].size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "CREATE INDEX name ON street(name); CREATE INDEX code ON street(code); COMMIT", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kStreets);
}
BENCHMARK(SqliteStreetLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(
        argc, argv,
        [] {
            fixture();
            std::printf("Peak memory with the published files written: %.1f MB\n", bench::peakMegabytes());
        },
        [] { std::printf("Peak memory of the process: %.1f MB\n", bench::peakMegabytes()); });
}
