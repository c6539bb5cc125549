// The SZV-4 export of 2008 over the 10,000 forms of Szv4Fixture.h and the SZV-3 export of the
// first quarter of 2001 over the 10,000 forms of Szv3Fixture.h, as "Выгрузить" and "Запись
// пачек в файлы" run them, each beside its floors in the same run (<E> is Szv4 or Szv3):
//   <E>Forming                   the forms read and grouped into packets in the work tables;
//   <E>Forming_readOnly          the forms, periods and preferential rows read alone;
//   <E>Forming_floor_nativeSql   the same joined rows (the persons, questionnaires and forms of
//                                the selection, then the main periods and preferential rows of
//                                those forms) read once from a native SQLite copy, every column;
//   <E>Writing                   every packet written, with a view that shows nothing;
//   <E>OfstreamSameFiles[Flushed] the same files, byte for byte, with std::ofstream from memory,
//                                [each flushed to the disk as the program flushes its files];
//   Szv4Adv11Composition         the ADV-11 sheet composed from the export's settings, against
//                                Szv4Forming;
//   Szv3Adv10Composition         the ADV-10 sheets of the quarter composed from the export's
//                                settings, against Szv3Forming_floor_nativeSql.
// A summary at the end gives each figure over its floor against the goals.
#include "bench/BenchMain.h"
#include "bench/BenchPackets.h"
#include "bench/NativeBase.h"
#include "bench/Szv3Fixture.h"
#include "bench/Szv4Fixture.h"
#include "export1996/Szv13Forming.h"
#include "export1996/Szv13Packets.h"
#include "export1996/Szv4Forming.h"
#include "export1996/Export1996Settings.h"
#include "export1996/Szv4Packets.h"
#include "summary1996/Adv10Composition.h"
#include "summary1996/Adv11Composition.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

// A packet writer's base holding one export's forms and the lists its window reads when it
// opens, and the native copy of the tables its forming reads.
struct ExportBase : bench::PacketBase {
    Export1996Lists lists;
    QString nativePath = QDir(dir.path()).filePath(u"native.sqlite"_s);

    // `formIndex`: the index of the form table's tag, which a SQLite schema of it has too.
    ExportBase(const std::function<void(const QString&)>& writeBase, Forms1996 forms, const QString& formTable,
               const QString& formIndex)
        : PacketBase({{u"NameK"_s, u"ВОЛГА"_s}})
    {
        writeBase(base);
        TableCatalogue::standard().defineTags(base, base);
        lists = Export1996Lists::read(base, forms);

        const bench::NativeBase native(nativePath, false);
        for (const QString& table : {u"spisok"_s, u"anket"_s, formTable, formTable + u's', formTable + u'l'})
            native.copyTable(base, table + u".dbf"_s);
        // The indexes of the tags and of the keys joined on.
        int number = 0;
        for (const QString& index :
             {u"spisok(num)"_s, u"spisok(family, name, father)"_s, u"anket(num)"_s, formIndex, u"%1(period)"_s,
              u"%1s(num_doc, n_zap)"_s, u"%1s(num_doc2)"_s, u"%1l(num_doc2, n_zap)"_s, u"%1l(num_doc)"_s})
            native.exec(u"CREATE INDEX i%1 ON "_s.arg(++number) + QString(index).replace(u"%1"_s, formTable));
        native.exec(u"ANALYZE"_s);
    }

    // The statements forming reads with, as the native database takes them: the forms of the
    // selection with their persons in name order, then their main periods and preferential rows.
    static QStringList nativeStatements(const QString& formColumns, const QString& formTable, const QString& selected)
    {
        const QString forms = u"SELECT szv.num_doc FROM %1 szv WHERE "_s.arg(formTable) + selected;
        return {u"SELECT "_s + formColumns + u" FROM spisok spis, anket ank, %1 szv WHERE spis.num=ank.num and "_s
                        u"szv.num=spis.num and "_s.arg(formTable)
                    + selected + u" ORDER BY spis.family, spis.name, spis.father, szv.num_doc"_s,
                u"SELECT s.num_doc, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s + conditionColumns(u"s"_s)
                    + u" FROM %1s s WHERE s.num_doc IN ("_s.arg(formTable) + forms + u") ORDER BY s.n_zap"_s,
                u"SELECT l.num_doc2, l.n_zap, "_s + conditionColumns(u"l"_s) + u" FROM %1l l WHERE l.num_doc IN ("_s.arg(formTable)
                    + forms + u") ORDER BY l.n_zap"_s};
    }

    // "Запись пачек в файлы" of every packet of the source into the folder; returns the
    // packets written.
    int writeAll(PacketSource& source, int year)
    {
        SilentPacketRunView view;
        PacketRun run;
        run.yearText = QString::number(year);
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

// Every initial form of 2008 without correction.
struct Szv4Export : ExportBase {
    using FormSet = Szv4FormSet;
    static constexpr int kYear = bench::Szv4Fixture::kYear;
    static constexpr int kForms = bench::Szv4Fixture::kForms;

    Szv4Export()
        : ExportBase(&bench::Szv4Fixture::write, Forms1996::Szv4, u"szv4"_s, u"szv4(num, period, tip_sved)"_s)
    {
    }

    static QStringList nativeStatements()
    {
        return ExportBase::nativeStatements(
            u"szv.num, szv.num_doc, spis.family, spis.name, spis.father, spis.snils, szv.period, szv.kateg, "
            u"szv.doptarif, szv.tip_sved, szv.vid_kor, szv.tip_szv, szv.tip_stag, szv.ter_us, szv.koef, szv.strah, "
            u"szv.nakop, szv.dop, szv.podr_str, szv.podr_nak, szv.netr_mes, szv.netr_day, szv.otp_mes, szv.otp_day, "_s
                + personAddressColumns(),
            u"szv4"_s, u"szv.period=%1 and szv.tip_sved='ИСХД' and szv.vid_kor=''"_s.arg(kYear));
    }

    Szv4FormSet read() const
    {
        Szv4Selection selection;
        selection.year = kYear;
        return Szv4FormSet::read(base, selection);
    }

    // "Выгрузить": the forms read and their packets made; the forms are kept for the write.
    Szv4FormSet form(int* packets)
    {
        Szv4FormSet forms = read();
        WorkTables tables(base);
        *packets = formSzv4Packets(forms, lists, {kYear, 1, 200}, tables);
        return forms;
    }

    // "Сформировать ведомость" of the ADV-11 sheet after an export of the same selection.
    Adv11Composed composeAdv11Sheet()
    {
        static const bool kept = [this] {
            Export1996Settings settings;
            settings.vidVygr = u"ПОЛНЫМ СПИСКОМ"_s;
            settings.nomPach = 1;
            settings.sort = u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s;
            settings.kolVPach = 200;
            settings.dForm = QDate(kYear + 1, 1, 20);
            settings.period = QString::number(kYear);
            settings.kategor = u"ВСЕ"_s;
            settings.dopTarif = u"ВСЕ"_s;
            settings.tipPach = u"ПОЛНЫЕ"_s;
            settings.tipSved = u"ИСХД"_s;
            settings.vidKor = u"НЕТ"_s;
            return settings.write(databaseIni, u"Szv4_vygr"_s);
        }();
        if (!kept)
            qFatal("the export's settings are not written");
        return composeAdv11(base, *LastSzv4Export::read(databaseIni, base));
    }

    int write(const Szv4FormSet& forms, const QString& folder)
    {
        dialogs.folder = folder;
        WorkTables tables(base);
        Szv4PacketSource source(packetFile, tables, forms, readLongServiceUnits(base),
                                readCategoryNames(base, Forms1996::Szv4), QDate(kYear + 1, 1, 20), std::nullopt);
        return writeAll(source, kYear);
    }
};

// Every form of the first quarter of 2001, of every kind, category and additional tariff.
struct Szv3Export : ExportBase {
    using FormSet = Szv13FormSet;
    static constexpr int kYear = bench::Szv3Fixture::kYear;
    static constexpr int kQuarter = bench::Szv3Fixture::kQuarter;
    static constexpr int kForms = bench::Szv3Fixture::kForms;

    Szv3Export()
        : ExportBase(&bench::Szv3Fixture::write, Forms1996::Szv3, u"szv3"_s,
                     u"szv3(num, period, kvartal, tip_sved)"_s)
    {
    }

    static QStringList nativeStatements()
    {
        QString columns = u"szv.num, szv.num_doc, spis.family, spis.name, spis.father, spis.snils, szv.period, "
                          u"szv.kvartal, szv.kateg, szv.doptarif, szv.tip_sved, szv.tip_stag, szv.ter_us, szv.koef, "
                          u"szv.strah, szv.dohod, szv.sum, szv.netr, szv.num_dog, szv.d_dog, szv.vid_vipl, szv.money"_s;
        for (const QString& month : {u"sum"_s, u"netr"_s}) {
            for (int m = 1; m <= 12; ++m)
                columns += u", szv.%1_%2"_s.arg(month).arg(m, 2, 10, QChar(u'0'));
        }
        return ExportBase::nativeStatements(columns, u"szv3"_s,
                                            u"szv.period=%1 and szv.kvartal=%2"_s.arg(kYear).arg(kQuarter));
    }

    Szv13FormSet read() const
    {
        Szv13Selection selection;
        selection.forms = Forms1996::Szv3;
        selection.year = kYear;
        selection.quarter = kQuarter;
        selection.kind = u"ВСЕ"_s;
        return Szv13FormSet::read(base, selection);
    }

    Szv13FormSet form(int* packets)
    {
        Szv13FormSet forms = read();
        WorkTables tables(base);
        *packets = formSzv13Packets(forms, lists, {kYear, kQuarter, 1, 200}, tables);
        return forms;
    }

    // "Сформировать ведомость" of the ADV-10 sheets after an export of the same selection, with
    // rates of 2001 for every category and additional tariff; the sheets it makes.
    int composeAdv10Sheets()
    {
        static const bool kept = [this] {
            for (const QString& table : {u"adv10.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s})
                bench::createTable(base, table);
            QList<QVariantList> rates;
            for (int i = 0; i < bench::Szv3Fixture::kCategories + bench::Szv3Fixture::kExtraTariffs; ++i)
                rates.append({200 + i, kYear, 28.0 - i});
            bench::fill(base, u"maximum.dbf"_s, {u"kod"_s, u"year"_s, u"strah1"_s}, rates);
            Export1996Settings settings;
            settings.vidVygr = u"ПОЛНЫМ СПИСКОМ"_s;
            settings.nomPach = 1;
            settings.sort = u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s;
            settings.kolVPach = 200;
            settings.dForm = QDate(kYear, 4, 20);
            settings.period = QString::number(kYear);
            settings.kvartal = kQuarter;
            settings.kategor = u"ВСЕ"_s;
            settings.dopTarif = u"ВСЕ"_s;
            settings.tipSved = u"ВСЕ"_s;
            return settings.write(databaseIni, u"Szv3_vygr"_s);
        }();
        if (!kept)
            qFatal("the export's settings are not written");
        if (composeAdv10(base, databaseIni, QString::number(kYear), QString::number(kQuarter)))
            qFatal("the ADV-10 composition is refused");
        DbfTable sheets;
        sheets.open(base, u"adv10.dbf"_s);
        return int(sheets.visibleCount());
    }

    int write(const Szv13FormSet& forms, const QString& folder)
    {
        dialogs.folder = folder;
        WorkTables tables(base);
        Szv13PacketSource source(packetFile, tables, forms, readLongServiceUnits(base),
                                 readCategoryNames(base, Forms1996::Szv3), PeriodNames::read(base, Forms1996::Szv3),
                                 QDate(kYear, 4, 20), std::nullopt);
        return writeAll(source, kYear);
    }
};

template <class Export>
Export& fixture()
{
    static Export e;
    return e;
}

template <class Export>
void Forming(benchmark::State& state)
{
    Export& e = fixture<Export>();
    int packets = 0;
    for (auto _ : state) {
        if (e.form(&packets).forms().size() != std::size_t(Export::kForms))
            state.SkipWithError("the selection's forms were not all read");
    }
    state.counters["packets"] = packets;
    state.counters["placed"] = e.formsPlaced();
    state.SetItemsProcessed(state.iterations() * Export::kForms);
}

template <class Export>
void Forming_readOnly(benchmark::State& state)
{
    const Export& e = fixture<Export>();
    for (auto _ : state) {
        if (e.read().forms().size() != std::size_t(Export::kForms))
            state.SkipWithError("the selection's forms were not all read");
    }
    state.SetItemsProcessed(state.iterations() * Export::kForms);
}

template <class Export>
void Forming_floor_nativeSql(benchmark::State& state)
{
    const QStringList statements = Export::nativeStatements();
    const bench::NativeBase native(fixture<Export>().nativePath, true);
    for (const QString& statement : statements) // into SQLite's cache, untimed
        native.readAll(statement);
    qint64 rows = 0;
    for (auto _ : state) {
        if (native.readAll(statements[0]) != Export::kForms)
            state.SkipWithError("the native join missed forms");
        rows = Export::kForms + native.readAll(statements[1]) + native.readAll(statements[2]);
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(state.iterations() * Export::kForms);
}

template <class Export>
void Writing(benchmark::State& state)
{
    Export& e = fixture<Export>();
    int packets = 0;
    const typename Export::FormSet forms = e.form(&packets);
    for (auto _ : state)
        packets = e.write(forms, e.freshFolder(state, u"out"_s));
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * Export::kForms);
}

// The packet files of one forming, as bytes in memory.
template <class Export>
const QList<std::pair<QString, QByteArray>>& packetFiles()
{
    static const QList<std::pair<QString, QByteArray>> files = [] {
        Export& e = fixture<Export>();
        const QString written = e.freshFolder(u"written"_s);
        int packets = 0;
        e.write(e.form(&packets), written);
        return bench::readFiles(written);
    }();
    return files;
}

template <class Export, bool flushed>
void OfstreamSameFiles(benchmark::State& state)
{
    bench::writeFilesFloor(state, fixture<Export>(), packetFiles<Export>(), Export::kForms, flushed);
}

// The ADV-11 composition repeats the SZV-4 forming from the export's settings.
void Szv4Adv11Composition(benchmark::State& state)
{
    Szv4Export& e = fixture<Szv4Export>();
    int packets = 0;
    for (auto _ : state)
        packets = e.composeAdv11Sheet().packets;
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * Szv4Export::kForms);
}

// The ADV-10 composition selects the SZV-3 forms of the export's settings again and adds them up.
void Szv3Adv10Composition(benchmark::State& state)
{
    Szv3Export& e = fixture<Szv3Export>();
    int sheets = 0;
    for (auto _ : state)
        sheets = e.composeAdv10Sheets();
    state.counters["sheets"] = sheets;
    state.SetItemsProcessed(state.iterations() * Szv3Export::kForms);
}

template <class Export>
void registerExport(const std::string& name)
{
    const auto add = [&name](const char* figure, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark((name + figure).c_str(), run)->Unit(benchmark::kMillisecond)->MinTime(3);
    };
    add("Forming", Forming<Export>);
    add("Forming_readOnly", Forming_readOnly<Export>);
    add("Forming_floor_nativeSql", Forming_floor_nativeSql<Export>);
    add("Writing", Writing<Export>);
    add("OfstreamSameFiles", OfstreamSameFiles<Export, false>);
    add("OfstreamSameFilesFlushed", OfstreamSameFiles<Export, true>);
}

const char* const kExports[] = {"Szv4", "Szv3"};

struct Goal {
    const char* figure;
    double mostMs;
    const char* floor;
    double mostRatio;
};

void printSummary(const bench::TimesReporter& report)
{
    const Goal goals[] = {{"Forming", 500, "Forming_floor_nativeSql", 3},
                          {"Adv11Composition", 1000, "Forming", 1.5},
                          {"Adv10Composition", 1000, "Forming_floor_nativeSql", 3},
                          {"Writing", 1500, "OfstreamSameFiles", 5},
                          {"Writing", 1500, "OfstreamSameFilesFlushed", 5}};
    std::printf("\nFigure over floor (real time per run; goals: the most time and the most ratio)\n");
    std::printf("%-20s %9s %8s  %-28s %9s %7s %6s\n", "figure", "ms", "goal", "floor", "ms", "ratio", "goal");
    for (const char* name : kExports) {
        for (const Goal& g : goals) {
            const std::string figureName = name + std::string(g.figure);
            const std::string floorName = name + std::string(g.floor);
            const auto figure = report.ms.find(figureName);
            const auto floor = report.ms.find(floorName);
            if (figure == report.ms.end() || floor == report.ms.end())
                continue;
            const double ratio = figure->second / floor->second;
            std::printf("%-20s %9.1f %8.0f %-3s %-28s %9.1f %7.2f %6.1f %s\n", figureName.c_str(), figure->second,
                        g.mostMs, figure->second <= g.mostMs ? "ok" : "ABOVE", floorName.c_str(), floor->second, ratio,
                        g.mostRatio, ratio <= g.mostRatio ? "ok" : "ABOVE");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerExport<Szv4Export>(kExports[0]);
    benchmark::RegisterBenchmark("Szv4Adv11Composition", Szv4Adv11Composition)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3);
    registerExport<Szv3Export>(kExports[1]);
    benchmark::RegisterBenchmark("Szv3Adv10Composition", Szv3Adv10Composition)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3);
    bench::TimesReporter reporter;
    return bench::runBenchmarks<QCoreApplication>(argc, argv, {}, [&reporter] { printSummary(reporter); }, &reporter);
}
