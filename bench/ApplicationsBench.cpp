// The ADV-1 export of 10,000 questionnaires as "Выгрузить" and "Запись пачек в файлы" run them,
// beside the floor of the same bytes in the same run:
//   Adv1Forming                   the selection read and cut into packets of 200 in the work
//                                 tables;
//   Adv1Writing                   every packet written into a fresh folder, with a view that
//                                 shows nothing;
//   Adv1Writing_rowsOnly          the same run with questionnaires that write nothing: the
//                                 packets' rows read by their keys, the inventories written;
//   Adv1OfstreamSameFiles[Flushed] the same files, byte for byte, with std::ofstream from memory,
//                                 [each flushed to the disk as the program flushes its files].
// A summary at the end gives each figure, and forming and writing together, over the floors
// against the goals.
#include "applications/Adv1Document.h"
#include "applications/ApplicationExport.h"
#include "applications/ApplicationForming.h"
#include "applications/ApplicationPackets.h"
#include "bench/BenchMain.h"
#include "bench/BenchPackets.h"
#include "bench/BenchTables.h"
#include "export2010/WorkTables.h"
#include "foundation/tables/TableCatalogue.h"
#include "platform/data/Dataset.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

// Both the data and the checks of the results follow from this number and the packet size, so a
// change here carries through to the expected count of packets.
constexpr int kPersons = 10'000;
constexpr int kPacketSize = 200;
// A fixed date instead of today's, so that the runs do not depend on the day they are made.
const QDate kFormationDate(2010, 3, 15);

// The index wraps round the table, so a seed may be larger than it: with ten names, 23 picks the
// element at 3. Seeds are expected not to be negative.
template <std::size_t N>
QString pick(const std::array<const char*, N>& values, int index)
{
    return QString::fromUtf8(values[static_cast<std::size_t>(index) % N]);
}

// The persons of a large employer as the questionnaire window leaves them: names that repeat,
// so that the sort settles on the number; birth places and addresses with the abbreviations of
// the address classifier, an actual address for every fourth person, a village for every fifth;
// passports, a birth certificate for every twentieth person and another document for every
// hundredth; a special birth date for every fiftieth.
class Adv1Persons {
public:
    // Fills the base in the given folder. A person and the questionnaire carry the same num, i +
    // 1, which is what joins the two tables. In each load the values must come in the order of the
    // listed columns.
    static void write(const QString& folder)
    {
        bench::load(folder, u"spisok.dbf"_s,
                    {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s, u"uvol"_s},
                    kPersons, [](int i) {
                        // One shuffled number feeds the insurance number and, divided differently,
                        // the three names, so that the names do not all change in step.
                        const int order = orderOf(i);
                        // For i = 1 the order is 7919, which gives the insurance number
                        // 100-007-919 19; the last two digits simply repeat the end of the order.
                        // The tabnum column runs the other way, from kPersons down to 1.
                        return QVariantList{i + 1,
                                            kPersons - i,
                                            u"%1-%2-%3 %4"_s.arg(100 + order / 1000000, 3, 10, QChar(u'0'))
                                                .arg(order / 1000 % 1000, 3, 10, QChar(u'0'))
                                                .arg(order % 1000, 3, 10, QChar(u'0'))
                                                .arg(order % 100, 2, 10, QChar(u'0')),
                                            family(order, male(i)),
                                            male(i) ? pick(kMaleNames, order / 7) : pick(kFemaleNames, order / 7),
                                            father(order / 11, male(i)),
                                            false,
                                            false};
                    });
        bench::load(folder, u"anket.dbf"_s, anketFields(), kPersons, &questionnaire);
        // The two work tables are only created, without rows; forming fills them.
        for (const QString& table : {u"vygr_p.dbf"_s, u"vygr_s.dbf"_s})
            bench::createTable(folder, table);
    }

private:
    // Every name here must take a plain А for its feminine form, because family() adds just that
    // letter.
    static constexpr std::array kFamilies = {"ИВАНОВ",   "СМИРНОВ", "КУЗНЕЦОВ", "ПОПОВ",    "ВАСИЛЬЕВ", "ПЕТРОВ",
                                             "СОКОЛОВ",  "МИХАЙЛОВ", "НОВИКОВ", "ФЕДОРОВ",  "МОРОЗОВ",  "ВОЛКОВ",
                                             "АЛЕКСЕЕВ", "ЛЕБЕДЕВ",  "СЕМЕНОВ", "ЕГОРОВ",   "ПАВЛОВ",   "КОЗЛОВ",
                                             "СТЕПАНОВ", "НИКОЛАЕВ", "ОРЛОВ",   "АНДРЕЕВ",  "МАКАРОВ",  "НИКИТИН",
                                             "ЗАХАРОВ",  "ЗАЙЦЕВ",   "СОЛОВЬЕВ", "БОРИСОВ", "ЯКОВЛЕВ",  "ГРИГОРЬЕВ"};
    static constexpr std::array kMaleNames = {"АЛЕКСАНДР", "СЕРГЕЙ", "ВЛАДИМИР", "АНДРЕЙ", "АЛЕКСЕЙ",
                                              "ДМИТРИЙ",   "НИКОЛАЙ", "ЮРИЙ",    "ЕВГЕНИЙ", "МИХАИЛ"};
    static constexpr std::array kFemaleNames = {"ЕЛЕНА", "ОЛЬГА",   "ТАТЬЯНА", "НАТАЛЬЯ", "ИРИНА",
                                                "СВЕТЛАНА", "АННА", "МАРИНА",  "ЛЮДМИЛА", "ГАЛИНА"};
    static constexpr std::array kFathers = {"АЛЕКСАНДРОВИЧ", "СЕРГЕЕВИЧ", "ВЛАДИМИРОВИЧ", "ИВАНОВИЧ",
                                            "НИКОЛАЕВИЧ",    "ПЕТРОВИЧ",  "ВИКТОРОВИЧ",   "ЮРЬЕВИЧ"};
    // Kept parallel to kFathers: the same index gives the same father's name in its feminine form.
    static constexpr std::array kMotherly = {"АЛЕКСАНДРОВНА", "СЕРГЕЕВНА", "ВЛАДИМИРОВНА", "ИВАНОВНА",
                                             "НИКОЛАЕВНА",    "ПЕТРОВНА",  "ВИКТОРОВНА",   "ЮРЬЕВНА"};
    // Every second entry is empty, so that addresses with and without a district both occur.
    static constexpr std::array kDistricts = {"", "КСТОВСКИЙ Р-Н", "", "БОГОРОДСКИЙ Р-Н", "", "ДАЛЬНЕКОНСТАНТИНОВСКИЙ Р-Н"};
    static constexpr std::array kTowns = {"НИЖНИЙ НОВГОРОД Г", "ДЗЕРЖИНСК Г", "КСТОВО Г", "БОР Г", "АРЗАМАС Г"};
    static constexpr std::array kVillages = {"ВЕРХНИЕ ОТАРЫ Д", "БОЛЬШОЕ МОКРОЕ С", "ФЕДЯКОВО Д",
                                             "НОВИНКИ П", "СЕМЕНОВКА Д"};
    static constexpr std::array kStreets = {"МАКСИМА ГОРЬКОГО УЛ", "ЛЕНИНА ПР-КТ",   "ВЕРХНЕ-ВОЛЖСКАЯ НАБ",
                                            "МИНИНА УЛ",           "СЕННАЯ ПЛ",      "ГАГАРИНА ПР-КТ",
                                            "РОЖДЕСТВЕНСКАЯ УЛ",   "ЯСНАЯ ПОЛЯНА ПЕР", "СТРОИТЕЛЕЙ Б-Р"};
    static constexpr std::array kIssuers = {"ОВД КАНАВИНСКОГО Р-НА Г. НИЖНЕГО НОВГОРОДА",
                                            "ОУФМС РОССИИ ПО НИЖЕГОРОДСКОЙ ОБЛ. В СОВЕТСКОМ Р-НЕ",
                                            "УВД Г. ДЗЕРЖИНСКА НИЖЕГОРОДСКОЙ ОБЛ."};

    static bool male(int i) { return i % 2 == 0; }
    // The persons' names and insurance numbers are not in the order of their numbers.
    static int orderOf(int i) { return (i * 7919) % kPersons; }

    static QString family(int order, bool male)
    {
        const QString f = pick(kFamilies, order);
        return male ? f : f + u'А';
    }

    static QString father(int index, bool male) { return male ? pick(kFathers, index) : pick(kMotherly, index); }

    // The order is a contract with questionnaire(): 25 fields of the person, ten of the
    // registration address, ten of the actual one. A column added here needs its value at the same
    // place there.
    static QStringList anketFields()
    {
        return {u"num"_s,      u"inn"_s,       u"pol"_s,       u"d_birth"_s,   u"osob_d_b"_s,  u"d_b_d"_s,
                u"d_b_m"_s,    u"d_b_y"_s,     u"tip_rogd"_s,  u"punkt"_s,     u"rayon"_s,     u"region"_s,
                u"country"_s,  u"grajdan"_s,   u"telefon"_s,   u"otdel"_s,     u"dolgn"_s,     u"d_zapol"_s,
                u"tip_dok"_s,  u"naimen_dok"_s, u"ser1"_s,     u"ser2"_s,      u"nomer"_s,     u"d_vid"_s,
                u"kem_vid"_s,  u"r_index"_s,   u"r_country"_s, u"r_region"_s,  u"r_rayon"_s,   u"r_gorod"_s,
                u"r_punkt"_s,  u"r_street"_s,  u"r_dom"_s,     u"r_korp"_s,    u"r_flat"_s,    u"f_index"_s,
                u"f_country"_s, u"f_region"_s, u"f_rayon"_s,   u"f_gorod"_s,   u"f_punkt"_s,   u"f_street"_s,
                u"f_dom"_s,    u"f_korp"_s,    u"f_flat"_s};
    }

    // An address's fields from r_index to r_flat, `seed` choosing among the values.
    static QVariantList address(int seed)
    {
        // A village has a locality, perhaps a district, and no town or flat; the other addresses
        // have a town and a flat but neither of the former.
        const bool village = seed % 5 == 0;
        // Each part divides the seed by a different number, so the parts do not change together.
        // Seed 10 gives the index 603010, a village address with an empty district, the locality
        // at place 1, the first street, "Д. 11", no building and no flat.
        return {u"60%1"_s.arg(3000 + seed % 1000, 4, 10, QChar(u'0')),
                u"РОССИЯ"_s,
                u"НИЖЕГОРОДСКАЯ ОБЛ"_s,
                village ? pick(kDistricts, seed / 5) : QString(),
                village ? QString() : pick(kTowns, seed / 3),
                village ? pick(kVillages, seed / 7) : QString(),
                pick(kStreets, seed / 11),
                u"Д. %1"_s.arg(seed % 120 + 1),
                seed % 6 == 0 ? u"КОРП. %1"_s.arg(seed % 4 + 1) : QString(),
                village ? QString() : u"КВ. %1"_s.arg(seed % 240 + 1)};
    }

    static QVariantList questionnaire(int i)
    {
        // With 10,000 persons this makes 200 special dates, at i = 7, 57, 107 and so on.
        const bool special = i % 50 == 7;
        // The day stops at 28, so the date is valid in every month.
        const QDate birth(1950 + i % 45, 1 + i % 12, 1 + i % 28);
        // This never meets the other rare kind: i % 100 == 11 leaves 11 when divided by 20, not 3.
        // The order of the tests for the kind therefore does not matter.
        const bool certificate = i % 20 == 3;
        const bool other = i % 100 == 11;
        const QString kind = other ? u"ПРОЧЕЕ"_s : certificate ? u"СВИД О РОЖД"_s : u"ПАСПОРТ РОССИИ"_s;
        // A special date leaves the plain one empty and keeps only month and year: i = 7 gives 0,
        // 8 and 1957. The inn is "52" and ten digits, 526000000037 for i = 1; its base exceeds an
        // int, hence the qint64. The document number stays within six digits, since the remainder
        // added to 100000 is below 900000.
        QVariantList row{i + 1,
                         u"52%1"_s.arg(qint64(6000000000) + i * 37, 10, 10, QChar(u'0')),
                         male(i) ? u"МУЖСКОЙ"_s : u"ЖЕНСКИЙ"_s,
                         special ? QDate() : birth,
                         special,
                         0, // the day unknown
                         special ? birth.month() : 0,
                         special ? birth.year() : 0,
                         u"СТАНДАРТНОЕ"_s,
                         pick(kTowns, i / 13),
                         pick(kDistricts, i / 17),
                         u"НИЖЕГОРОДСКАЯ ОБЛ"_s,
                         u"РОССИЯ"_s,
                         u"РОССИЯ"_s,
                         u"(831) %1-%2-%3"_s.arg(200 + i % 700).arg(10 + i % 90).arg(10 + i / 90 % 90),
                         i % 10 + 1,
                         i % 25 + 1,
                         QDate(2010, 2, 1 + i % 28),
                         kind,
                         other ? u"ВРЕМЕННОЕ УДОСТОВЕРЕНИЕ ЛИЧНОСТИ ГРАЖДАНИНА РФ"_s : QString(),
                         certificate ? u"IV"_s : u"%1"_s.arg(22 + i % 3),
                         certificate ? u"ТН"_s : u"%1"_s.arg(i % 10, 2, 10, QChar(u'0')),
                         u"%1"_s.arg(100000 + i * 53 % 900000, 6, 10, QChar(u'0')),
                         QDate(1995 + i % 15, 1 + i % 12, 1 + i % 28),
                         certificate ? u"ОТДЕЛ ЗАГС КАНАВИНСКОГО Р-НА"_s : pick(kIssuers, i / 3)};
        row += address(i);
        // Persons without an actual address still get ten empty values, so that the row keeps as
        // many values as there are columns. The seed of the actual address differs from that of
        // the registration, so the two are not simply copies.
        row += i % 4 == 0 ? address(i * 31 + 17) : QVariantList(10);
        return row;
    }
};

// The questionnaires' base under a packet writer.
struct Adv1Export : bench::PacketBase {
    const ApplicationExport& kind = applicationExport(ApplicationKind::Adv1);

    Adv1Export()
        : PacketBase({})
    {
        // The tables are written before the tags are defined on them.
        Adv1Persons::write(base);
        TableCatalogue::standard().defineTags(base, base);
    }

    // "Выгрузить" of every questionnaire in name order; returns the packets.
    int form()
    {
        // The work tables are opened anew for each call, within the time measured, as a part of
        // forming.
        WorkTables tables(base);
        return formApplicationPackets(kind, base, ApplicationSelection{}, ApplicationPacking{1, kPacketSize}, tables);
    }

    // "Запись пачек в файлы" of every packet into the folder, each questionnaire written by
    // `writer`; returns the packets written.
    int write(const QString& folder, const DocumentWriter& writer = &appendAdv1Document)
    {
        // The folder travels through the dialogs object and not as an argument of WritePackets, so
        // it has to be set before the run starts.
        dialogs.folder = folder;
        WorkTables tables(base);
        // The source reads the packets that form() left in the work tables, so form() must have
        // run on this base before. Only the writer differs between the full run and the one for
        // rows alone, which makes their difference the cost of building the documents.
        ApplicationPacketSource source(kind, packetFile, tables, base, kFormationDate, std::nullopt,
                                       std::make_unique<KeyedDocuments>(kind, writer));
        SilentPacketRunView view;
        PacketRun run;
        run.yearText = QString::number(kFormationDate.year());
        // Counts the packets reported as written, which the benchmark compares with the expected
        // number.
        return static_cast<int>(packetFile.WritePackets(source, view, run).written.size());
    }
};

// Built at the first call and shared by the benchmarks after it, so the tables are filled once.
// The callers fetch it ahead of their timed loops, which keeps the filling out of the figures.
Adv1Export& fixture()
{
    static Adv1Export e;
    return e;
}

// Rounded up, so that a last packet that is not full counts too: 10,000 persons make 50 packets,
// 10,001 would make 51.
constexpr int kPackets = (kPersons + kPacketSize - 1) / kPacketSize;

void Adv1Forming(benchmark::State& state)
{
    Adv1Export& e = fixture();
    int packets = 0;
    for (auto _ : state)
        packets = e.form();
    // A run that placed fewer persons would look fast, so a wrong count turns the figure into an
    // error. The count is that of the last iteration.
    if (packets != kPackets)
        state.SkipWithError("the questionnaires were not all placed");
    state.counters["packets"] = packets;
    // Counted in persons, so the rate reported is persons per second whatever the number of
    // packets.
    state.SetItemsProcessed(state.iterations() * kPersons);
}

void Adv1Writing(benchmark::State& state, const DocumentWriter& writer)
{
    Adv1Export& e = fixture();
    // Formed once ahead of the loop: the time covers writing alone, and each iteration writes the
    // same packets again. It also lets this benchmark run without Adv1Forming before it.
    e.form();
    int packets = 0;
    // A fresh folder for each iteration, so that none of them writes over the files of the one
    // before.
    for (auto _ : state)
        packets = e.write(e.freshFolder(state, u"out"_s), writer);
    if (packets != kPackets)
        state.SkipWithError("the packets were not all written");
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * kPersons);
}

// The packet files of one forming, as bytes in memory.
const QList<std::pair<QString, QByteArray>>& packetFiles()
{
    // Made at the first call by a real forming and writing, then kept, so that both floors write
    // exactly the bytes the program produces. It does its own forming and does not depend on which
    // benchmarks ran earlier.
    static const QList<std::pair<QString, QByteArray>> files = [] {
        Adv1Export& e = fixture();
        const QString written = e.freshFolder(u"written"_s);
        e.form();
        e.write(written);
        return bench::readFiles(written);
    }();
    return files;
}

template <bool flushed>
void Adv1OfstreamSameFiles(benchmark::State& state)
{
    // The arguments are worked out before the call, so neither the fixture nor the files in memory
    // are prepared inside the timed loop.
    bench::writeFilesFloor(state, fixture(), packetFiles(), kPersons, flushed);
}

// Upper limits for forming and writing together: the time in milliseconds and the multiple of the
// floor. They only choose the words in the summary; passing them does not fail the run.
constexpr double kMostMs = 2000;
constexpr double kMostRatio = 10;

void printSummary(const bench::TimesReporter& report)
{
    // A benchmark that did not run, for instance because a filter left it out, gives -1, which no
    // measured time can be.
    const auto found = [&report](const char* name) {
        const auto it = report.ms.find(name);
        return it == report.ms.end() ? -1.0 : it->second;
    };
    const double forming = found("Adv1Forming");
    const double writing = found("Adv1Writing");
    // The goals apply to the sum of the two, so without both figures no summary is printed.
    if (forming < 0 || writing < 0)
        return;
    struct Figure {
        const char* name;
        double ms;
        bool goal; // the goals are those of forming and writing together
    };
    // The last figure is no benchmark of its own but the sum of the first two, and the only one
    // held against the goals. The figure for rows alone may be -1 here and is passed over below.
    const Figure figures[] = {{"Adv1Forming", forming, false},
                              {"Adv1Writing", writing, false},
                              {"Adv1Writing_rowsOnly", found("Adv1Writing_rowsOnly"), false},
                              {"Adv1FormingAndWriting", forming + writing, true}};
    std::printf("\nFigure over floor (real time per run; goals for forming and writing together: at most "
                "%.0f ms and %.0fx the floor)\n",
                kMostMs, kMostRatio);
    std::printf("%-22s %9s %-5s  %-29s %9s %8s\n", "figure", "ms", "", "floor", "ms", "ratio");
    for (const char* floorName : {"Adv1OfstreamSameFiles", "Adv1OfstreamSameFilesFlushed"}) {
        const double floor = found(floorName);
        // Skips a floor that was not measured and keeps the division below from a zero.
        if (floor <= 0)
            continue;
        for (const Figure& f : figures) {
            if (f.ms < 0)
                continue;
            // Forming in 600 ms and writing in 900 ms make 1500 ms; over a floor of 250 ms that is
            // a ratio of 6.00, and both verdicts read "ok", the limits being 2000 ms and 10.
            const double ratio = f.ms / floor;
            // Two verdicts are given, one after the time and one after the ratio; the figures
            // without a goal leave both blank. The time is judged again under each floor, with the
            // same result.
            std::printf("%-22s %9.1f %-5s  %-29s %9.1f %8.2f %s\n", f.name, f.ms,
                        f.goal ? (f.ms <= kMostMs ? "ok" : "ABOVE") : "", floorName, floor, ratio,
                        f.goal ? (ratio <= kMostRatio ? "ok" : "ABOVE") : "");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Takes the packet and the row and adds nothing, so what remains of the run is reading the
    // rows and writing the inventories.
    const DocumentWriter writeNothing = [](XmlStreamElement, const Dataset&) {};
    // printSummary() finds the times by these names, so a benchmark renamed here must be renamed
    // there as well, or its figure silently drops out of the summary.
    benchmark::internal::Benchmark* const runs[] = {
        benchmark::RegisterBenchmark("Adv1Forming", Adv1Forming),
        benchmark::RegisterBenchmark("Adv1Writing", Adv1Writing, DocumentWriter(&appendAdv1Document)),
        benchmark::RegisterBenchmark("Adv1Writing_rowsOnly", Adv1Writing, writeNothing),
        benchmark::RegisterBenchmark("Adv1OfstreamSameFiles", Adv1OfstreamSameFiles<false>),
        benchmark::RegisterBenchmark("Adv1OfstreamSameFilesFlushed", Adv1OfstreamSameFiles<true>)};
    // The summary prints its numbers as milliseconds, so the unit has to stay the same for every
    // run. Each one repeats for at least three seconds to steady its figure.
    for (benchmark::internal::Benchmark* run : runs)
        run->Unit(benchmark::kMillisecond)->MinTime(3);
    // Used by the summary callback and handed over by address, so it must outlive the call that
    // runs the benchmarks.
    bench::TimesReporter reporter;
    return bench::runBenchmarks<QCoreApplication>(argc, argv, {}, [&reporter] { printSummary(reporter); }, &reporter);
}
