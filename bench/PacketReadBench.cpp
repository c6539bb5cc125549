// bench_packet_read: the fund's packets read and loaded at a large employer's size, each beside a
// floor measured in the same run, and the peak memory of the largest packet:
//   PacketRead_loadFile      an SZV-4 packet of 10,000 documents (three main lines and one extra
//                            line each) read from its file, as the import window's "…" button and
//                            the XML view read it;
//   PacketRead_floor_pugixml pugixml's own parse of the same file's bytes, read from the file too;
//   PacketImport_add         the same packet loaded by the loader into a base of 200,000 persons;
//   PacketImport_floor       the same parse and the same rows appended with no lookup;
//   PacketImport_peak        a packet of 25,000 such documents, without line breaks and indent to
//                            keep within the 64 MB a packet may have, read from its file and loaded
//                            into the same base: the peak memory of the process;
//   XmlView_peak             the same file opened in the XML view ("Просмотр пачки в XML").
// The timed ones run five times; the summary takes the fastest of each, in real and processor
// time, and fails the run when one takes more than twice its floor or a peak reaches 400 MB.
// VORN_BENCH_PERSONS gives the persons of the base (200,000 without it).
#include "bench/BenchMain.h"
#include "bench/PeakMemory.h"
#include "bench/Szv4ImportRun.h"
#include "export2010/XML_edit.h"

#include <pugixml.hpp>

#include <QApplication>
#include <QFile>

#include <cstdio>

using namespace vorn;
using namespace vorn::bench;
using namespace vorn::bench::szv4import;
using namespace Qt::StringLiterals;

namespace {

constexpr int kDocuments = 10'000;
constexpr int kLargestDocuments = 25'000;
constexpr int kRepetitions = 5;
constexpr double kMostRatio = 2.0;
constexpr double kMostPeakMB = 400.0;

int personsInBase()
{
    return qEnvironmentVariableIntValue("VORN_BENCH_PERSONS") > 0 ? qEnvironmentVariableIntValue("VORN_BENCH_PERSONS")
                                                                   : 200'000;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The bases and the packet files, made before the first benchmark.
struct Fixture {
    Fixture()
        : base({kDocuments, personsInBase()})
        , largest({kLargestDocuments, std::max(personsInBase(), kLargestDocuments), 3, XmlStyle::Compact})
    {
        writeFile(packetFile, base.packet);
        writeFile(largestFile, largest.packet);
        // Only its file is read: the bytes made would count in its peaks.
        largest.packet = QByteArray();
        std::printf("packet of %d documents: %.1f MB; of %d: %.1f MB; base of %d persons\n", kDocuments,
                    double(QFileInfo(packetFile).size()) / 1e6, kLargestDocuments,
                    double(QFileInfo(largestFile).size()) / 1e6, base.shape.persons);
    }

    ImportBase base;
    ImportBase largest;
    QTemporaryDir files;
    const QString packetFile = files.filePath(u"PFR-10000.XML"_s);
    const QString largestFile = files.filePath(u"PFR-25000.XML"_s);
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

XmlDocument loadPacketFile(const QString& path)
{
    XmlDocument document;
    if (const XmlStatus status = document.loadFile(path); !status)
        qFatal("%s", qPrintable(status.error));
    return document;
}

void PacketRead_loadFile(benchmark::State& state)
{
    const QString& path = fixture().packetFile;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPacketFile(path).root());
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void PacketRead_floor_pugixml(benchmark::State& state)
{
    const QString& path = fixture().packetFile;
    for (auto _ : state) {
        QByteArray bytes = readAll(path);
        pugi::xml_document document;
        if (!document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
            state.SkipWithError("pugixml does not parse the packet");
        benchmark::DoNotOptimize(document.document_element());
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void PacketImport_add(benchmark::State& state)
{
    ImportBase& base = fixture().base;
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(ImportBase::Stage::Empty);
        state.ResumeTiming();
        if (base.load(ImportOption::Add) != kDocuments)
            state.SkipWithError("a document was not loaded");
    }
    if (!base.complete())
        state.SkipWithError("the forms are not all in the base");
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void PacketImport_floor(benchmark::State& state)
{
    ImportBase& base = fixture().base;
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(ImportBase::Stage::Empty);
        state.ResumeTiming();
        loadFloor(base);
    }
    if (!base.complete())
        state.SkipWithError("the forms are not all in the base");
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// Runs the step once with the peak restarted from what the process holds, untrimmed
// steps before it given back.
void measurePeak(benchmark::State& state, const std::function<void()>& step)
{
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        state.counters["startMB"] = residentMegabytes();
        state.ResumeTiming();
        step();
        state.counters["peakMB"] = peakMegabytes();
    }
}

void PacketImport_peak(benchmark::State& state)
{
    ImportBase& base = fixture().largest;
    base.restore(ImportBase::Stage::Empty);
    measurePeak(state, [&] {
        if (base.load(loadPacketFile(fixture().largestFile), ImportOption::Add) != kLargestDocuments)
            state.SkipWithError("a document was not loaded");
    });
    if (!base.complete())
        state.SkipWithError("the forms are not all in the base");
}

void XmlView_peak(benchmark::State& state)
{
    measurePeak(state, [&] {
        TfXML_edit* window = TfXML_edit::openOn(nullptr, fixture().largestFile);
        if (window == nullptr) {
            state.SkipWithError("the view did not open the packet");
            return;
        }
        QApplication::processEvents();
        delete window;
    });
}

// The fastest repetition of each, in real and processor time, and each peak.
class Summary final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && run.iterations > 0) {
                realMs[name] = run.real_accumulated_time * 1e3 / double(run.iterations);
                cpuMs[name] = run.cpu_accumulated_time * 1e3 / double(run.iterations);
            }
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                if (const auto peak = run.counters.find("peakMB"); peak != run.counters.end())
                    peakMB[name] = {run.counters.at("startMB").value, peak->second.value};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // False when a figure misses its goal or was not measured.
    bool print() const
    {
        bool met = true;
        std::printf("\nFigure over floor (fastest of %d runs; goal: at most %.0fx the floor)\n", kRepetitions, kMostRatio);
        std::printf("%-20s %10s %10s  %-26s %10s %10s %7s %7s\n", "figure", "real ms", "cpu ms", "floor", "real ms",
                    "cpu ms", "real", "cpu");
        for (const auto& [figure, floor] : {std::pair{"PacketRead_loadFile", "PacketRead_floor_pugixml"},
                                            std::pair{"PacketImport_add", "PacketImport_floor"}}) {
            const auto f = realMs.find(figure);
            const auto g = realMs.find(floor);
            if (f == realMs.end() || g == realMs.end()) {
                std::printf("%-20s not measured\n", figure);
                met = false;
                continue;
            }
            const double real = f->second / g->second;
            const double cpu = cpuMs.at(figure) / cpuMs.at(floor);
            std::printf("%-20s %10.1f %10.1f  %-26s %10.1f %10.1f %6.2fx %6.2fx %s\n", figure, f->second,
                        cpuMs.at(figure), floor, g->second, cpuMs.at(floor), real, cpu,
                        real <= kMostRatio ? "ok" : "ABOVE");
            met = met && real <= kMostRatio;
        }
        std::printf("\nPeak memory of the process (goal: under %.0f MB)\n", kMostPeakMB);
        for (const char* step : {"PacketImport_peak", "XmlView_peak"}) {
            const auto p = peakMB.find(step);
            if (p == peakMB.end()) {
                std::printf("%-20s not measured\n", step);
                met = false;
                continue;
            }
            std::printf("%-20s from %6.0f MB to %6.0f MB %s\n", step, p->second.first, p->second.second,
                        p->second.second < kMostPeakMB ? "ok" : "ABOVE");
            met = met && p->second.second < kMostPeakMB;
        }
        std::printf(met ? "All goals met.\n" : "FAILED: a figure misses its goal.\n");
        return met;
    }

private:
    std::map<std::string, double> realMs;
    std::map<std::string, double> cpuMs;
    std::map<std::string, std::pair<double, double>> peakMB;
};

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, run] : {std::pair{"PacketRead_loadFile", &PacketRead_loadFile},
                                    std::pair{"PacketRead_floor_pugixml", &PacketRead_floor_pugixml},
                                    std::pair{"PacketImport_add", &PacketImport_add},
                                    std::pair{"PacketImport_floor", &PacketImport_floor}})
        repeatForFastest(benchmark::RegisterBenchmark(name, run), kRepetitions);
    benchmark::RegisterBenchmark("PacketImport_peak", PacketImport_peak)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("XmlView_peak", XmlView_peak)->Iterations(1)->Unit(benchmark::kMillisecond);
    Summary summary;
    bool met = false;
    runBenchmarks<QApplication>(argc, argv, [] { fixture(); }, [&] { met = summary.print(); }, &summary);
    return met ? 0 : 1;
}
