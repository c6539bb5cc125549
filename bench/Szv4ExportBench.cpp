// The SZV-4 export of 2008 over the 10,000 forms of Szv4Fixture.h, as "Выгрузить" and "Запись
// пачек в файлы" run it, each beside its floor in the same run:
//   Szv4Forming                  the forms read and grouped into packets in the work tables;
//   Szv4Forming_readOnly         the forms, periods and preferential rows read alone;
//   Szv4Forming_floor_nativeSql  the same joined rows (the persons, questionnaires and forms of
//                                the year, then the main periods and preferential rows of those
//                                forms) read once from a native SQLite copy, every column;
//   Szv4Writing                  every packet written, with a view that shows nothing;
//   OfstreamSameFiles[Flushed]   the same files, byte for byte, with std::ofstream from memory,
//                                [each flushed to the disk as the program flushes its files].
// A summary at the end gives each figure over its floor against the goals.
#include "bench/BenchMain.h"
#include "bench/BenchPackets.h"
#include "bench/NativeBase.h"
#include "bench/Szv4Fixture.h"
#include "export1996/Szv4Forming.h"
#include "export1996/Szv4Packets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

using bench::Szv4Fixture;

constexpr int kYear = Szv4Fixture::kYear;
constexpr int kForms = Szv4Fixture::kForms;

// The conditions of the export's selection: every initial form of the year without correction.
const QString kSelected = u"szv.period=%1 and szv.tip_sved='ИСХД' and szv.vid_kor=''"_s.arg(kYear);

// The statements the form set reads with, as the native database takes them.
QStringList nativeFormingStatements()
{
    const QString forms = u"SELECT szv.num_doc FROM szv4 szv WHERE "_s + kSelected;
    return {
        u"SELECT szv.num, szv.num_doc, spis.family, spis.name, spis.father, spis.snils, szv.period, szv.kateg, "
        u"szv.doptarif, szv.tip_sved, szv.vid_kor, szv.tip_szv, szv.tip_stag, szv.ter_us, szv.koef, szv.strah, "
        u"szv.nakop, szv.dop, szv.podr_str, szv.podr_nak, szv.netr_mes, szv.netr_day, szv.otp_mes, szv.otp_day, "_s
            + personAddressColumns()
            + u" FROM spisok spis, anket ank, szv4 szv WHERE spis.num=ank.num and szv.num=spis.num and "_s + kSelected
            + u" ORDER BY spis.family, spis.name, spis.father, szv.num_doc"_s,
        u"SELECT s.num_doc, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s + conditionColumns(u"s"_s)
            + u" FROM szv4s s WHERE s.num_doc IN ("_s + forms + u") ORDER BY s.n_zap"_s,
        u"SELECT l.num_doc2, l.n_zap, "_s + conditionColumns(u"l"_s) + u" FROM szv4l l WHERE l.num_doc IN ("_s + forms
            + u") ORDER BY l.n_zap"_s};
}

// The base of Szv4Fixture.h in a packet writer's base, the export's lists read as the window
// reads them when it opens, and the native copy of the tables forming reads.
struct Fixture : bench::PacketBase {
    Export1996Lists lists;
    QString nativePath = QDir(dir.path()).filePath(u"native.sqlite"_s);

    Fixture()
        : PacketBase({{u"NameK"_s, u"ВОЛГА"_s}})
    {
        Szv4Fixture::write(base);
        TableCatalogue::standard().defineTags(base, base);
        lists = Export1996Lists::read(base, Forms1996::Szv4);

        const bench::NativeBase native(nativePath, false);
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"szv4.dbf"_s, u"szv4s.dbf"_s, u"szv4l.dbf"_s})
            native.copyTable(base, table);
        // The indexes a SQLite schema of these tables has: their tags and the keys joined on.
        int number = 0;
        for (const QString& index : {u"spisok(num)"_s, u"spisok(family, name, father)"_s, u"anket(num)"_s,
                                     u"szv4(num, period, tip_sved)"_s, u"szv4(period)"_s, u"szv4s(num_doc, n_zap)"_s,
                                     u"szv4s(num_doc2)"_s, u"szv4l(num_doc2, n_zap)"_s, u"szv4l(num_doc)"_s})
            native.exec(u"CREATE INDEX i%1 ON %2"_s.arg(++number).arg(index));
        native.exec(u"ANALYZE"_s);
    }

    // Every initial form of the year without correction.
    static Szv4Selection selection()
    {
        Szv4Selection selection;
        selection.year = kYear;
        return selection;
    }

    // "Выгрузить": the forms read and their packets made; the forms are kept for the write.
    Szv4FormSet form(int* packets = nullptr)
    {
        Szv4FormSet forms = Szv4FormSet::read(base, selection());
        WorkTables tables(base);
        const int made = formSzv4Packets(forms, lists, {kYear, 1, 200}, tables);
        if (packets != nullptr)
            *packets = made;
        return forms;
    }

    // "Запись пачек в файлы" of every packet into the folder; returns the packets written.
    int write(const Szv4FormSet& forms, const QString& folder)
    {
        dialogs.folder = folder;
        WorkTables tables(base);
        Szv4PacketSource source(packetFile, tables, forms, readLongServiceUnits(base), readCategoryNames(base, Forms1996::Szv4),
                                QDate(kYear + 1, 1, 20), std::nullopt);
        SilentPacketRunView view;
        PacketRun run;
        run.yearText = QString::number(kYear);
        return static_cast<int>(packetFile.WritePackets(source, view, run).written.size());
    }

    // The forms the work tables hold, each counted once per packet it is in.
    int formsPlaced()
    {
        int placed = 0;
        WorkTables(base).forEachContent([&placed](const ContentRow&) { ++placed; });
        return placed;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void Szv4Forming(benchmark::State& state)
{
    Fixture& f = fixture();
    int packets = 0;
    for (auto _ : state) {
        const Szv4FormSet forms = f.form(&packets);
        if (forms.forms().size() != std::size_t(kForms))
            state.SkipWithError("the year's forms were not all read");
    }
    state.counters["packets"] = packets;
    state.counters["placed"] = f.formsPlaced();
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv4Forming)->Unit(benchmark::kMillisecond)->MinTime(3);

void Szv4Forming_readOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (Szv4FormSet::read(f.base, f.selection()).forms().size() != std::size_t(kForms))
            state.SkipWithError("the year's forms were not all read");
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv4Forming_readOnly)->Unit(benchmark::kMillisecond)->MinTime(3);

void Szv4Forming_floor_nativeSql(benchmark::State& state)
{
    const QStringList statements = nativeFormingStatements();
    const bench::NativeBase native(fixture().nativePath, true);
    for (const QString& statement : statements) // into SQLite's cache, untimed
        native.readAll(statement);
    qint64 rows = 0;
    for (auto _ : state) {
        if (native.readAll(statements[0]) != kForms)
            state.SkipWithError("the native join missed forms");
        rows = kForms + native.readAll(statements[1]) + native.readAll(statements[2]);
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv4Forming_floor_nativeSql)->Unit(benchmark::kMillisecond)->MinTime(3);

void Szv4Writing(benchmark::State& state)
{
    Fixture& f = fixture();
    const Szv4FormSet forms = f.form();
    int packets = 0;
    for (auto _ : state)
        packets = f.write(forms, f.freshFolder(state, u"out"_s));
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv4Writing)->Unit(benchmark::kMillisecond)->MinTime(3);

// The packet files of one forming, as bytes in memory.
const QList<std::pair<QString, QByteArray>>& packetFiles()
{
    static const QList<std::pair<QString, QByteArray>> files = [] {
        Fixture& f = fixture();
        const QString written = f.freshFolder(u"written"_s);
        f.write(f.form(), written);
        return bench::readFiles(written);
    }();
    return files;
}

void writeFloor(benchmark::State& state, bool flushed)
{
    bench::writeFilesFloor(state, fixture(), packetFiles(), kForms, flushed);
}

void OfstreamSameFiles(benchmark::State& state)
{
    writeFloor(state, false);
}
BENCHMARK(OfstreamSameFiles)->Unit(benchmark::kMillisecond)->MinTime(3);

void OfstreamSameFilesFlushed(benchmark::State& state)
{
    writeFloor(state, true);
}
BENCHMARK(OfstreamSameFilesFlushed)->Unit(benchmark::kMillisecond)->MinTime(3);

// The console report, keeping each benchmark's real time per iteration by name.
class TimesReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                ms[run.run_name.function_name] = run.real_accumulated_time * 1e3 / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> ms;
};

struct Goal {
    const char* figure;
    double mostMs;
    const char* floor;
    double mostRatio;
};

void printSummary(const TimesReporter& report)
{
    const Goal goals[] = {{"Szv4Forming", 500, "Szv4Forming_floor_nativeSql", 3},
                          {"Szv4Writing", 1500, "OfstreamSameFiles", 5},
                          {"Szv4Writing", 1500, "OfstreamSameFilesFlushed", 5}};
    std::printf("\nFigure over floor (real time per run; goals: the most time and the most ratio)\n");
    std::printf("%-12s %9s %8s  %-28s %9s %7s %6s\n", "figure", "ms", "goal", "floor", "ms", "ratio", "goal");
    for (const Goal& g : goals) {
        const auto figure = report.ms.find(g.figure);
        const auto floor = report.ms.find(g.floor);
        if (figure == report.ms.end() || floor == report.ms.end())
            continue;
        const double ratio = figure->second / floor->second;
        std::printf("%-12s %9.1f %8.0f %-3s %-28s %9.1f %7.2f %6.0f %s\n", g.figure, figure->second, g.mostMs,
                    figure->second <= g.mostMs ? "ok" : "ABOVE", g.floor, floor->second, ratio, g.mostRatio,
                    ratio <= g.mostRatio ? "ok" : "ABOVE");
    }
}

} // namespace

int main(int argc, char** argv)
{
    TimesReporter reporter;
    return bench::runBenchmarks<QCoreApplication>(argc, argv, {}, [&reporter] { printSummary(reporter); }, &reporter);
}
