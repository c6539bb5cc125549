// One RSV-1 calculation with 3 tariff rows and 500 disabled workers written as its packet
// file, as "Запись пачек в файлы" of its export window writes it after "Выгрузить": the
// calculation selected with its rows, the page count of its form prepared from the program's
// template, the document built and saved. The floor is writing the same file, byte for byte,
// with a plain std::ofstream flushed to the disk as the program flushes every packet file.
#include "bench/BenchMain.h"
#include "bench/BenchPackets.h"
#include "bench/BenchTables.h"
#include "calculations/Rsv1Print.h"
#include "export2010/CalculationPackets.h"
#include "export2010/PacketFile.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkers = 500;
constexpr qint64 kPacket = 7;
const QString kYear = u"2011"_s;
const CalculationKeys kKeys{2011, 6, 0, u"01"_s};

using bench::createTable;
using bench::fill;

// A base with the calculation: every cell of the calculation and of its 3 tariff rows filled
// with fractions, and 500 workers.
struct Fixture : bench::PacketBase {
    Fixture()
        : PacketBase({{u"Region"_s, u"НИЖЕГОРОДСКАЯ обл"_s}, {u"Flat"_s, u"КВ. 7"_s}})
    {
        for (const QString& table : {u"rsv1.dbf"_s, u"rsv1zl.dbf"_s, u"rsv1ras.dbf"_s, u"empty.dbf"_s,
                                     u"vygr_p.dbf"_s, u"vygr_s.dbf"_s})
            createTable(base, table);
        fill(base, u"empty.dbf"_s, {u"num_doc"_s}, {{0}});

        const TableLayout* calculation = TableCatalogue::standard().find(u"rsv1.dbf"_s);
        QStringList fields = {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s};
        QVariantList row = {1, 2011, 6, 0, u"01"_s, kWorkers};
        for (const auto& field : calculation->fields) {
            if (field.name.startsWith(u"s_"_s, Qt::CaseInsensitive)) {
                fields << field.name;
                row << 1000.25 + fields.size();
            }
        }
        fill(base, u"rsv1.dbf"_s, fields, {row});

        const TableLayout* tariff = TableCatalogue::standard().find(u"rsv1ras.dbf"_s);
        QList<QVariantList> tariffRows;
        QStringList tariffFields = {u"num_doc"_s, u"tarif2"_s};
        for (const auto& field : tariff->fields) {
            if (field.name.startsWith(u"s_"_s, Qt::CaseInsensitive))
                tariffFields << field.name;
        }
        for (const QString& code : {u"01"_s, u"03"_s, u"05"_s}) {
            QVariantList values = {1, code};
            for (qsizetype i = 2; i < tariffFields.size(); ++i)
                values << 30000.5 + i;
            tariffRows << values;
        }
        fill(base, u"rsv1ras.dbf"_s, tariffFields, tariffRows);

        QList<QVariantList> workers;
        for (int i = 0; i < kWorkers; ++i)
            workers.append({1, u"РАБОТНИК%1"_s.arg(i, 3, 10, QChar(u'0')), u"ИМЯ%1"_s.arg(i % 31),
                            u"ОТЧЕСТВО%1"_s.arg(i % 17), QDate(2010, 1, 1).addDays(i), QDate(2012, 1, 1).addDays(i),
                            1000.5 + i, 300.25, 300.25, 400.5});
        fill(base, u"rsv1zl.dbf"_s,
             {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"d_vid"_s, u"d_deyst"_s, u"sum0"_s, u"sum1"_s,
              u"sum2"_s, u"sum3"_s},
             workers);
    }

    // The page count of the form over the selected rows.
    int pageCount(CalculationSelection& selection) const
    {
        Rsv1Print print(base);
        Report report;
        print.bind(report, {&selection.calculation(), &selection.persons(), &selection.details()});
        return print.preparePages(report, QStringLiteral(VORN_REPORT_DIR));
    }

    // "Запись пачек в файлы" after "Выгрузить"; returns the pages written.
    int write(const QString& folder)
    {
        CalculationSelection selection(CalculationKind::Rsv1);
        selection.select(base, kKeys);
        WorkTables tables(base);
        selection.fillWorkTables(tables, kPacket);
        const int pages = pageCount(selection);
        if (pages <= 0)
            qFatal("the RSV-1 template gives no pages");
        dialogs.folder = folder;
        CalculationPacketSource source(selection, databaseIni, kPacket, {pages, u"15.07.2011"_s});
        PacketRun run;
        run.yearText = kYear;
        run.environment = PacketEnvironment::SingleRequest;
        run.choosePackets = false;
        SilentPacketRunView view;
        if (packetFile.WritePackets(source, view, run).written.size() != 1)
            qFatal("the packet is not written");
        return pages;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void Rsv1SelectCountAndWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        const QString folder = f.freshFolder(state, u"out"_s);
        pages = f.write(folder);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(Rsv1SelectCountAndWrite)->Unit(benchmark::kMillisecond)->MinTime(3);

// The part of it that the page count takes.
void Rsv1PageCount(benchmark::State& state)
{
    Fixture& f = fixture();
    CalculationSelection selection(CalculationKind::Rsv1);
    selection.select(f.base, kKeys);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pageCount(selection));
}
BENCHMARK(Rsv1PageCount)->Unit(benchmark::kMillisecond)->MinTime(3);

// The floor: the same file written with std::ofstream from its bytes in memory and flushed.
void OfstreamSameFileFlushed(benchmark::State& state)
{
    Fixture& f = fixture();
    static const QByteArray content = [&f] {
        const QString written = f.freshFolder(u"written"_s);
        f.write(written);
        QFile file(QDir(written).filePath(QDir(written).entryList(QDir::Files).value(0)));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the packet file is not read");
        return file.readAll();
    }();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = QFile::encodeName(QDir(f.freshFolder(u"floor"_s)).filePath(u"packet.xml"_s)).toStdString();
        state.ResumeTiming();
        bench::writeWithOfstream(path, content, true);
    }
    state.counters["bytes"] = static_cast<double>(content.size());
}
BENCHMARK(OfstreamSameFileFlushed)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
