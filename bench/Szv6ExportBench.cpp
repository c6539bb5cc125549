// The SZV-6 export of one quarter with 10,000 forms, as "Сформировать пачки" and "Запись пачек
// в файлы" run it: the forms read from the base, grouped into numbered packets in the work
// tables, and every packet with the ADV-6-2 inventory written as packet files. The floor is
// writing the same files, byte for byte, with a plain std::ofstream.
#include "bench/BenchMain.h"
#include "bench/BenchPackets.h"
#include "bench/BenchTables.h"
#include "bench/Szv6Steps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kForms = 10000;

using bench::createTable;
using bench::fill;

// A base of 10,000 persons, each with one form of the first quarter of 2011: mostly initial
// forms of category НР with the type of service 1, some of type 2, some "СЗВ-6-2" of category
// СХ, some corrective; each with a main period, every third with a preferential row.
struct Fixture : bench::PacketBase {
    Fixture()
        : PacketBase({{u"NameK"_s, u"ВОЛГА"_s}})
    {
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"szv6.dbf"_s, u"szv6s.dbf"_s, u"szv6l.dbf"_s,
                                     u"kat_pl.dbf"_s, u"ter_us.dbf"_s, u"ras_per.dbf"_s, u"v_let.dbf"_s,
                                     u"vygr_p.dbf"_s, u"vygr_s.dbf"_s})
            createTable(base, table);

        fill(base, u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
             {{1, u"НР"_s, 5, 0}, {2, u"СХ"_s, 5, 0}, {3, u"ФЛ"_s, 5, 0}});
        fill(base, u"ter_us.dbf"_s, {u"kod"_s, u"kod_pfr"_s}, {{1, u"РКС"_s}, {2, u"МКС"_s}});
        fill(base, u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s},
             {{2010, 1, 4}, {2010, 2, 4}, {2011, 1, 4}, {2011, 2, 4}, {2011, 3, 4}, {2011, 4, 4}});
        fill(base, u"v_let.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"ei"_s}, {{1, u"28-ПД"_s, u"ч-с"_s}, {2, u"ИТС"_s, u"м-д"_s}});

        static const QStringList surnames = {u"ИВАНОВ"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s, u"ЁЛКИН"_s, u"АНДРЕЕВ"_s,
                                             u"ЯКОВЛЕВ"_s, u"КУЗНЕЦОВ"_s, u"СМИРНОВ"_s, u"ПОПОВ"_s, u"ВОЛКОВ"_s};
        QList<QVariantList> persons, questionnaires, forms, periods, preferential;
        for (int i = 1; i <= kForms; ++i) {
            const int num = (i * 7919) % kForms + 1; // persons not in file order
            persons.append({num, i, u"%1-%2-%3 %4"_s.arg(i / 1000000, 3, 10, QChar(u'0'))
                                         .arg(i / 1000 % 1000, 3, 10, QChar(u'0'))
                                         .arg(i % 1000, 3, 10, QChar(u'0'))
                                         .arg(i % 100, 2, 10, QChar(u'0')),
                            surnames[num % surnames.size()] + QString::number(num % 97), u"ИМЯ%1"_s.arg(num % 31),
                            u"ОТЧЕСТВО%1"_s.arg(num % 17)});
            questionnaires.append({num, u"603000"_s, u"НИЖЕГОРОДСКАЯ обл"_s, u"НИЖНИЙ НОВГОРОД г"_s,
                                   u"МАКСИМА ГОРЬКОГО ул"_s, u"Д. %1"_s.arg(i % 200), u"КВ. %1"_s.arg(i % 90)});
            const bool corrective = i % 25 == 0;
            const bool secondForm = i % 10 == 0;
            forms.append({i, num, 2011, 1, secondForm ? u"СХ"_s : u"НР"_s, corrective ? u"КОРР"_s : u"ИСХД"_s,
                          secondForm ? 2 : 1, i % 7 == 0 ? 2 : 1, corrective ? 2010 : 0, corrective ? 2 : 0,
                          1000.0 + i % 1000 / 100.0, 300.25, corrective ? 50.5 : 0.0, 1000.0 + i % 1000 / 100.0,
                          300.25, false});
            periods.append({i, 100000 + i, 1, QDate(2011, 1, 1), QDate(2011, 3, 31)});
            if (i % 3 == 0)
                preferential.append({i, 100000 + i, 1, 1, u"РКС"_s, 1.5, u"27-1"_s, u"1010100а-1754б"_s,
                                     u"28-ПД"_s, 10, 5});
        }
        fill(base, u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s}, persons);
        fill(base, u"anket.dbf"_s,
             {u"num"_s, u"f_index"_s, u"f_region"_s, u"f_gorod"_s, u"f_street"_s, u"f_dom"_s, u"f_flat"_s},
             questionnaires);
        fill(base, u"szv6.dbf"_s,
             {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"tip_szv"_s,
              u"tip_stag"_s, u"periodk"_s, u"kvartalk"_s, u"strah"_s, u"nakop"_s, u"str_don"_s, u"str_upl"_s,
              u"nak_upl"_s, u"check"_s},
             forms);
        fill(base, u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}, periods);
        fill(base, u"szv6l.dbf"_s,
             {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"dop_stag"_s, u"ter_us"_s, u"koef"_s, u"us_tr"_s, u"kps"_s,
              u"v_let"_s, u"vpar1"_s, u"vpar2"_s},
             preferential);
    }

    Szv6FormSet form() { return bench::formSzv6Quarter(*this, 2011, 1); }

    int write(const Szv6FormSet& forms, const QString& folder)
    {
        SilentPacketRunView view;
        return bench::writeSzv6Packets(*this, forms, 2011, folder, view);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Forming and writing, as the user's two clicks run them.
void Szv6FormAndWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    int packets = 0;
    for (auto _ : state) {
        const QString folder = f.freshFolder(state, u"out"_s);
        const Szv6FormSet forms = f.form();
        packets = f.write(forms, folder);
    }
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv6FormAndWrite)->Unit(benchmark::kMillisecond)->MinTime(3);

void Szv6Forming(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.form());
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv6Forming)->Unit(benchmark::kMillisecond)->MinTime(3);

void Szv6Writing(benchmark::State& state)
{
    Fixture& f = fixture();
    const Szv6FormSet forms = f.form();
    for (auto _ : state) {
        const QString folder = f.freshFolder(state, u"out"_s);
        f.write(forms, folder);
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Szv6Writing)->Unit(benchmark::kMillisecond)->MinTime(3);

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

// The same, each file flushed to the disk as the program flushes every packet file.
void OfstreamSameFilesFlushed(benchmark::State& state)
{
    writeFloor(state, true);
}
BENCHMARK(OfstreamSameFilesFlushed)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
