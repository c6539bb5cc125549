// The import of an SZV-4 packet of 10,000 documents (three main lines and one extra line each)
// into a base of 10,000 persons, and its floor in the same run:
//   Szv4Import_add      the packet parsed and loaded into a base without forms;
//   Szv4Import_replace  the same packet loaded again under "replace" over the forms it left;
//   Szv4Import_floor    the packet parsed and the same rows appended to the same tables with
//                       no lookup: each document's values read from its elements, the person
//                       and the numbers known beforehand, each table's rows in one batch;
//   Szv4Import_parseOnly the parse alone, which the floor and the loads share.
// Each runs five times; the summary takes the fastest of each and fails the run when a load
// takes 3 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "import/ImportLog.h"
#include "import/Szv4Loader.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPersons = 10'000;
constexpr int kDocuments = 10'000;
constexpr int kMainLines = 3;
constexpr int kYear = 2008;
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{3000, 5, kRepetitions};

const QString kType = u"ИС_СЗВ-4-1"_s;
const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s,
                             u"szv4.dbf"_s,   u"szv4s.dbf"_s, u"szv4l.dbf"_s};

// The person (from 0) of document d (from 0), in no order of the list.
int personOf(int document)
{
    return int(qint64(document) * 7919 % kPersons);
}

QDate lineStart(int line)
{
    return QDate(kYear, 1 + 4 * line, 1);
}

QDate lineEnd(int line)
{
    return lineStart(line).addMonths(4).addDays(-1);
}

QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

void appendLines(XmlNode document, int d)
{
    XmlNode periods = document.append(u"ВсеПериодыРаботы"_s);
    periods.append(u"Количество"_s, QString::number(kMainLines));
    for (int line = 0; line < kMainLines; ++line) {
        XmlNode period = periods.append(u"ПериодРаботы"_s);
        XmlNode main = period.append(u"ОсновнаяСтрока"_s);
        main.append(u"НомерСтроки"_s, QString::number(line + 1));
        main.append(u"ДатаНачалаПериода"_s, lineStart(line).toString(u"dd.MM.yyyy"_s));
        main.append(u"ДатаКонцаПериода"_s, lineEnd(line).toString(u"dd.MM.yyyy"_s));
        XmlNode features = main.append(u"ОсобенностиУчета"_s);
        if (line == 0)
            features.append(u"ТерриториальныеУсловия"_s).append(u"ОснованиеТУ"_s, u"РКС"_s);
        if (line != 0)
            continue;
        XmlNode extras = period.append(u"ДополнительныеСтроки"_s);
        extras.append(u"Количество"_s, u"1"_s);
        appendSpecialFeatures(extras.append(u"ОсобенностиУчета"_s), d % 4 + 1, d % 28);
    }
}

// The packet as the program's writer lays it out: the inventory, then the documents.
QByteArray makePacket()
{
    XmlDocument packet;
    XmlNode documents = startPacket(packet, u"PFR-700-Y-2008-ORG-087-001-000123-DCK-00001-DPT-000000-DCK-00000.XML"_s,
                                    kType, kDocuments);
    for (int d = 0; d < kDocuments; ++d) {
        XmlNode document = documents.append(kType);
        document.append(u"НомерВпачке"_s, QString::number(d + 2));
        document.append(u"ВидФормы"_s, u"СЗВ-4-1"_s);
        document.append(u"ТипСведений"_s, u"ИСХОДНАЯ"_s);
        document.append(u"ВидКорректировки"_s);
        appendPerson(document, personOf(d));
        document.append(u"РасчетныйПериод"_s, QString::number(kYear));
        document.append(u"ДатаЗаполнения"_s, u"10.02.2009"_s);
        XmlNode tariff = document.append(u"ТарифСтраховыхВзносов"_s);
        tariff.append(u"КодКатегории"_s, u"НР"_s);
        tariff.append(u"КодДополнительногоТарифа"_s);
        const double strah = 1000 + d % 500;
        XmlNode accrued = document.append(u"НачисленоВзносовОсновных"_s);
        accrued.append(u"Страховые"_s, amount(strah));
        accrued.append(u"Накопительные"_s, amount(strah * 0.3));
        accrued.append(u"Дополнительные"_s, amount(0));
        XmlNode earlier = document.append(u"НачисленоВзносовРанее"_s);
        earlier.append(u"Страховые"_s, amount(strah + 100));
        earlier.append(u"Накопительные"_s, amount(strah * 0.3 + 30));
        XmlNode sick = document.append(u"БольничныеЛисты"_s);
        sick.append(u"ВсеГоды"_s, u"0"_s);
        sick.append(u"ВсеМесяцы"_s, u"0"_s);
        sick.append(u"ВсеДни"_s, QString::number(d % 10));
        appendLines(document, d);
    }
    return packet.toBytes(XmlStyle::Packet);
}

// The base: the person tables with 10,000 persons and the SZV-4 tables, kept as made and as
// the first load leaves them, each put back untimed before a run.
class ImportBase {
public:
    ImportBase()
    {
        for (const QString& folder : {m_empty, m_loaded, base})
            QDir().mkpath(folder);
        for (const QString& table : kTables)
            bench::createTable(m_empty, table);
        loadPersons(m_empty, kPersons);
        bench::fill(m_empty, u"num.dbf"_s, {u"num"_s, u"num_szv4"_s}, {{kPersons, 0}});
        TableCatalogue::standard().defineTags(base, base);
        packet = makePacket();

        restore(Stage::Empty);
        if (load(ImportOption::Add) != kDocuments)
            qFatal("the packet did not load whole");
        copyTables(base, m_loaded, kTables);
    }

    enum class Stage { Empty, Loaded };
    void restore(Stage stage) const { copyTables(stage == Stage::Empty ? m_empty : m_loaded, base, kTables); }

    // Parses the packet and loads it; the documents loaded.
    int load(ImportOption option)
    {
        XmlDocument document = parsePacket(packet);
        log.restart();
        const ImportRun run{document, kType, QString::number(kDocuments), option, base, log, screen};
        Szv4Loader(run, 1).run();
        return int(log.lines().size());
    }

    qint64 rows(const QString& table) const { return rowsOf(base, table); }

    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(u"DataBase"_s);
    QByteArray packet;

private:
    const QString m_empty = QDir(dir.path()).filePath(u"Empty"_s);
    const QString m_loaded = QDir(dir.path()).filePath(u"Loaded"_s);
    ImportLog log;
    QuietScreen screen;
};

ImportBase& importBase()
{
    static ImportBase base;
    return base;
}

void checkLoaded(benchmark::State& state, const ImportBase& base)
{
    if (base.rows(u"szv4.dbf"_s) != kDocuments || base.rows(u"szv4s.dbf"_s) != kDocuments * kMainLines
        || base.rows(u"szv4l.dbf"_s) != kDocuments)
        state.SkipWithError("the forms are not all in the base");
}

void Szv4Import(benchmark::State& state, ImportOption option)
{
    ImportBase& base = importBase();
    const auto stage = option == ImportOption::Add ? ImportBase::Stage::Empty : ImportBase::Stage::Loaded;
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(stage);
        state.ResumeTiming();
        if (base.load(option) != kDocuments)
            state.SkipWithError("a document was not loaded");
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

const QStringList kFormFields = {u"num_doc"_s,  u"num"_s,      u"check"_s,    u"period"_s,   u"kateg"_s,
                                 u"doptarif"_s, u"tip_sved"_s, u"vid_kor"_s,  u"dohod"_s,    u"strah"_s,
                                 u"nakop"_s,    u"dop"_s,      u"netr_mes"_s, u"netr_day"_s, u"otp_mes"_s,
                                 u"otp_day"_s,  u"d_zapol"_s,  u"sum_podr"_s, u"podr_str"_s, u"podr_nak"_s,
                                 u"tip_szv"_s,  u"ter_us"_s,   u"koef"_s,     u"tip_stag"_s, u"its_ds"_s,
                                 u"v_let"_s};
// The floor: the same parse and the same rows, each document's values taken from the elements
// where the packet has them, with the person's number and the form and line numbers known, and
// the rows of each table appended in one batch.
void Szv4Import_floor(benchmark::State& state)
{
    ImportBase& base = importBase();
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(ImportBase::Stage::Empty);
        state.ResumeTiming();
        const XmlDocument packet = parsePacket(base.packet);
        DbfTable formTable;
        DbfTable mainTable;
        DbfTable extraTable;
        formTable.open(base.base, u"szv4.dbf"_s);
        mainTable.open(base.base, u"szv4s.dbf"_s);
        extraTable.open(base.base, u"szv4l.dbf"_s);
        RowAppender forms(formTable, kFormFields);
        RowAppender mains(mainTable, kFeatureRowFields);
        RowAppender extras(extraTable, kFeatureRowFields);
        XmlNode document = packet.root().child(u"ПачкаВходящихДокументов").elementAt(0);
        qint64 mainId = 0;
        for (int d = 0; d < kDocuments; ++d) {
            document = document.nextElement();
            const qint64 numDoc = d + 1;
            const double strah = textAt(document, u"НачисленоВзносовОсновных/Страховые").toDouble();
            const double nakop = textAt(document, u"НачисленоВзносовОсновных/Накопительные").toDouble();
            forms.row({numDoc,
                       personOf(d) + 1,
                       false,
                       textAt(document, u"РасчетныйПериод").toInt(),
                       textAt(document, u"ТарифСтраховыхВзносов/КодКатегории"),
                       textAt(document, u"ТарифСтраховыхВзносов/КодДополнительногоТарифа"),
                       u"ИСХД"_s,
                       QString(),
                       0,
                       strah,
                       nakop,
                       textAt(document, u"НачисленоВзносовОсновных/Дополнительные").toDouble(),
                       textAt(document, u"БольничныеЛисты/ВсеМесяцы").toInt(),
                       textAt(document, u"БольничныеЛисты/ВсеДни").toInt(),
                       0,
                       0,
                       dateAt(document, u"ДатаЗаполнения"),
                       0,
                       textAt(document, u"НачисленоВзносовРанее/Страховые").toDouble() - strah,
                       textAt(document, u"НачисленоВзносовРанее/Накопительные").toDouble() - nakop,
                       1,
                       u"РКС"_s,
                       0,
                       1,
                       QString(),
                       u"28-ПД"_s});
            XmlNode period = document.child(u"ВсеПериодыРаботы").elementAt(0);
            for (int line = 0; line < kMainLines; ++line) {
                period = period.nextElement();
                const XmlNode main = period.child(u"ОсновнаяСтрока");
                const QDate from = dateAt(main, u"ДатаНачалаПериода");
                const QDate to = dateAt(main, u"ДатаКонцаПериода");
                mains.row(featureRow(numDoc, ++mainId, textAt(main, u"НомерСтроки").toInt(), from, to,
                                     main.child(u"ОсобенностиУчета"), 0));
                if (const XmlNode extra = period.child(u"ДополнительныеСтроки"))
                    extras.row(featureRow(numDoc, mainId, 1, from, to, extra.elementAt(1), 1));
            }
        }
        forms.commit();
        mains.commit();
        extras.commit();
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// What the floor and the loads spend on the parse alone.
void Szv4Import_parseOnly(benchmark::State& state)
{
    measureParse(state, importBase().packet, kDocuments);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_add", Szv4Import, ImportOption::Add), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_replace", Szv4Import, ImportOption::Replace),
                     kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_floor", Szv4Import_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_parseOnly", Szv4Import_parseOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { importBase(); }, kGoals, "Szv4Import_floor", "Szv4Import_parseOnly",
                             {"Szv4Import_add", "Szv4Import_replace"});
}
