#pragma once

// What the import benchmarks share: a screen that shows nothing, the base's tables put
// back untimed before a run, the floor's rows appended in one batch a table, and the summary
// that holds each load to its goals against the floor measured in the same run.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "import/PacketLoader.h"
#include "platform/dbf/DbfTable.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorn::bench {

class QuietScreen final : public ImportScreen {
public:
    void showLoaded(int) override {}
    void showLog() override {}
    void tell(const QString&) override {}
};

// A SNILS of its own for each person number from 0, with no regard to the check sum.
inline QString snilsOf(int person)
{
    return QStringLiteral("%1-%2-%3 %4")
        .arg(person / 1'000'000 + 100, 3, 10, QChar(u'0'))
        .arg(person / 1000 % 1000, 3, 10, QChar(u'0'))
        .arg(person % 1000, 3, 10, QChar(u'0'))
        .arg(person % 97, 2, 10, QChar(u'0'));
}

inline QString familyOf(int person)
{
    return QStringLiteral("ФАМИЛИЯ%1").arg(person);
}

// Persons 0..count-1 in the base's list and questionnaires as numbers 1..count, living where
// the packets' addresses say.
inline void loadPersons(const QString& folder, int count)
{
    load(folder, QStringLiteral("spisok.dbf"),
         {QStringLiteral("num"), QStringLiteral("snils"), QStringLiteral("family"), QStringLiteral("name"),
          QStringLiteral("father")},
         count, [](int i) {
             return QVariantList{i + 1, snilsOf(i), familyOf(i), QStringLiteral("ИМЯ"), QStringLiteral("ОТЧЕСТВО")};
         });
    load(folder, QStringLiteral("anket.dbf"), {QStringLiteral("num"), QStringLiteral("r_index"), QStringLiteral("r_gorod")},
         count, [](int i) { return QVariantList{i + 1, QStringLiteral("603000"), QStringLiteral("НИЖНИЙ НОВГОРОД г")}; });
}

// A new packet as the program's writer lays it out: the file name, then the inventory of
// `count` documents of the type; the node the documents go into.
inline XmlNode startPacket(XmlDocument& packet, const QString& fileName, const QString& type, int count)
{
    XmlNode root = packet.create(QStringLiteral("ФайлПФР"));
    root.append(QStringLiteral("ИмяФайла"), fileName);
    XmlNode documents = root.append(QStringLiteral("ПачкаВходящихДокументов"));
    XmlNode inventory = documents.append(QStringLiteral("ВХОДЯЩАЯ_ОПИСЬ"));
    inventory.append(QStringLiteral("НомерВпачке"), QStringLiteral("1"));
    XmlNode kinds = inventory.append(QStringLiteral("СоставДокументов"));
    kinds.append(QStringLiteral("Количество"), QStringLiteral("1"));
    XmlNode kind = kinds.append(QStringLiteral("НаличиеДокументов"));
    kind.append(QStringLiteral("ТипДокумента"), type);
    kind.append(QStringLiteral("Количество"), QString::number(count));
    return documents;
}

// A person's address in Нижний Новгород as the documents give it (`АдресЗЛ`).
inline void appendAddress(XmlNode document)
{
    XmlNode address = document.append(QStringLiteral("АдресЗЛ"));
    address.append(QStringLiteral("ТипАдреса"), QStringLiteral("РОССИЙСКИЙ"));
    address.append(QStringLiteral("Индекс"), QStringLiteral("603000"));
    XmlNode russian = address.append(QStringLiteral("РоссийскийАдрес"));
    const std::pair<QString, QString> places[] = {
        {QStringLiteral("Регион"), QStringLiteral("НИЖЕГОРОДСКАЯ")}, {QStringLiteral("Район"), QString()},
        {QStringLiteral("Город"), QStringLiteral("НИЖНИЙ НОВГОРОД")}, {QStringLiteral("НаселенныйПункт"), QString()},
        {QStringLiteral("Улица"), QStringLiteral("МАКСИМА ГОРЬКОГО")}};
    for (const auto& [place, name] : places) {
        XmlNode node = russian.append(place);
        node.append(QStringLiteral("ГеографическоеНазвание"), name);
        node.append(QStringLiteral("Сокращение"), name.isEmpty() ? QString() : QStringLiteral("г"));
    }
    XmlNode house = russian.append(QStringLiteral("Дом"));
    house.append(QStringLiteral("Сокращение"), QStringLiteral("Д"));
    house.append(QStringLiteral("Номер"), QStringLiteral("12"));
    russian.append(QStringLiteral("Корпус")).append(QStringLiteral("Номер"));
    russian.append(QStringLiteral("Квартира")).append(QStringLiteral("Номер"), QStringLiteral("5"));
}

// A person as a document names them.
struct DocumentPerson {
    QString snils;
    QString family;
    QString name;
    QString father;
};

// The person's SNILS, name and address as a document gives them.
inline void appendPerson(XmlNode document, const DocumentPerson& person)
{
    document.append(QStringLiteral("СтраховойНомер"), person.snils);
    XmlNode name = document.append(QStringLiteral("ФИО"));
    name.append(QStringLiteral("Фамилия"), person.family);
    name.append(QStringLiteral("Имя"), person.name);
    name.append(QStringLiteral("Отчество"), person.father);
    appendAddress(document);
}

inline void appendPerson(XmlNode document, int person)
{
    appendPerson(document, {snilsOf(person), familyOf(person), QStringLiteral("ИМЯ"), QStringLiteral("ОТЧЕСТВО")});
}

// The special working conditions and the years of service among a line's features, `months`
// and `days` of them counted by the calendar.
inline void appendSpecialFeatures(XmlNode features, int months, int days)
{
    XmlNode special = features.append(QStringLiteral("ОсобыеУсловияТруда"));
    special.append(QStringLiteral("ОснованиеОУТ"), QStringLiteral("27-1"));
    special.append(QStringLiteral("ПозицияСписка"), QStringLiteral("1010100а-1754б"));
    XmlNode service = features.append(QStringLiteral("ВыслугаЛет"));
    service.append(QStringLiteral("ОснованиеВЛ"), QStringLiteral("28-ПД"));
    XmlNode calendar = service.append(QStringLiteral("ВыработкаКалендарная"));
    calendar.append(QStringLiteral("ВсеГоды"), QStringLiteral("0"));
    calendar.append(QStringLiteral("ВсеМесяцы"), QString::number(months));
    calendar.append(QStringLiteral("ВсеДни"), QString::number(days));
}

// The packet parsed; it must parse.
inline XmlDocument parsePacket(const QByteArray& packet)
{
    XmlDocument document;
    if (const XmlStatus status = document.loadBytes(packet, QStringLiteral("packet.xml")); !status)
        qFatal("the packet does not parse: %s", qPrintable(status.error));
    return document;
}

// What a floor and its loads spend on the parse alone.
inline void measureParse(benchmark::State& state, const QByteArray& packet, int documents)
{
    for (auto _ : state)
        parsePacket(packet);
    state.counters["MB"] = double(packet.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * documents);
}

// The rows of a table of the base.
inline qint64 rowsOf(const QString& base, const QString& table)
{
    DbfTable t;
    t.open(base, table);
    return t.visibleCount();
}

// Replaces the tables of `to` by those of `from`.
inline void copyTables(const QString& from, const QString& to, const QStringList& tables)
{
    for (const QString& table : tables) {
        const QString target = QDir(to).filePath(table);
        QFile::remove(target);
        if (!QFile::copy(QDir(from).filePath(table), target))
            qFatal("cannot copy %s", qPrintable(target));
    }
}

// The text of the element at the path below the node, and the date it holds.
inline QString textAt(const XmlNode& from, QStringView path)
{
    return from.element(path).text();
}

inline QDate dateAt(const XmlNode& from, QStringView path)
{
    return QDate::fromString(textAt(from, path), QStringLiteral("dd.MM.yyyy"));
}

// A table's rows appended in one batch, the fields found by name once.
class RowAppender {
public:
    RowAppender(DbfTable& table, const QStringList& fields)
        : m_append(table)
    {
        for (const QString& field : fields)
            m_fields << table.fieldIndex(field);
    }

    void row(const QVariantList& values)
    {
        m_append.newRow();
        for (qsizetype i = 0; i < values.size(); ++i)
            m_append.setValue(m_fields[i], values[i]);
    }

    void commit() { m_append.commit(); }

private:
    DbfTable::BulkAppend m_append;
    QList<int> m_fields;
};

// A base in a temporary folder whose tables are made once in a pristine folder beside it and
// copied back before each run, so that every run starts from the same rows.
class RestorableBase {
public:
    explicit RestorableBase(QStringList tables)
        : m_tables(std::move(tables))
    {
        for (const QString& folder : {pristine, base})
            QDir().mkpath(folder);
        for (const QString& table : m_tables)
            createTable(pristine, table);
        TableCatalogue::standard().defineTags(base, base);
    }

    void restore() const { copyTables(pristine, base, m_tables); }

    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("DataBase"));
    const QString pristine = QDir(dir.path()).filePath(QStringLiteral("Pristine"));

private:
    QStringList m_tables;
};

// The base put back with the clock stopped, so that an iteration times only what follows.
inline void restoreUntimed(benchmark::State& state, const RestorableBase& base)
{
    state.PauseTiming();
    base.restore();
    state.ResumeTiming();
}

// A load timed over and over from the same base: `ran` tells whether a run did all of its
// items, `complete` whether the base then holds all it should; either failing marks the
// benchmark with its text.
inline void timeLoads(benchmark::State& state, const RestorableBase& base, qint64 items,
                      const std::function<bool()>& ran, const char* notRan, const std::function<bool()>& complete,
                      const char* incomplete)
{
    for (auto _ : state) {
        restoreUntimed(state, base);
        if (!ran())
            state.SkipWithError(notRan);
    }
    if (!complete())
        state.SkipWithError(incomplete);
    state.SetItemsProcessed(state.iterations() * items);
}

// A source file of dBase rows as a user's program writes it, row(i) giving the values of the
// fields in order.
inline void writeSourceFile(const QString& folder, const QString& file, const QList<DbfField>& fields, int count,
                            const std::function<QVariantList(int)>& row)
{
    DbfTable::create(folder, file, fields, 0x26);
    DbfTable table;
    table.open(folder, file);
    DbfTable::BulkAppend append(table);
    for (int i = 0; i < count; ++i) {
        append.newRow();
        const QVariantList values = row(i);
        for (qsizetype f = 0; f < values.size(); ++f)
            append.setValue(int(f), values[f]);
    }
    append.commit();
}

// The counter of num.dbf set once, as a load leaves it after its last row.
inline void setCounter(const QString& base, QStringView field, qint64 value)
{
    DbfTable counter;
    counter.open(base, QStringLiteral("num.dbf"));
    counter.edit();
    counter.setValue(field, value);
    counter.post();
}

// The codes a floor gives names of a book (departments, positions) in memory, from 1 in the
// order first met; the book's table written once at the end.
class NameCodeBook {
public:
    qint64 codeOf(const QString& name)
    {
        auto it = m_codes.find(name);
        if (it == m_codes.end()) {
            it = m_codes.insert(name, m_codes.size() + 1);
            m_order << name;
        }
        return it.value();
    }

    void write(const QString& folder, const QString& table) const
    {
        DbfTable book;
        book.open(folder, table);
        RowAppender rows(book, {QStringLiteral("kod"), QStringLiteral("name")});
        for (const QString& name : m_order)
            rows.row({m_codes.value(name), name});
        rows.commit();
    }

private:
    QHash<QString, qint64> m_codes;
    QStringList m_order;
};

// What a persons floor writes with no lookup: the list and questionnaire rows each in one batch
// under numbers after `lastNum`, the departments and positions coded in memory, and at finish()
// the books and the counter.
class PersonsFloorWriter {
public:
    PersonsFloorWriter(const QString& base, const QStringList& listFields, const QStringList& questionnaireFields,
                       qint64 lastNum)
        : m_base(base)
        , m_list(openIn(m_listTable, base, QStringLiteral("spisok.dbf")), listFields)
        , m_questionnaires(openIn(m_questionnaireTable, base, QStringLiteral("anket.dbf")), questionnaireFields)
        , m_num(lastNum)
    {
    }

    // The number of the next person.
    qint64 nextNum() { return ++m_num; }
    qint64 lastNum() const { return m_num; }

    void addListRow(const QVariantList& values) { m_list.row(values); }
    void addQuestionnaireRow(const QVariantList& values) { m_questionnaires.row(values); }
    qint64 departmentCode(const QString& name) { return m_departments.codeOf(name); }
    qint64 positionCode(const QString& name) { return m_positions.codeOf(name); }

    void finish()
    {
        m_list.commit();
        m_questionnaires.commit();
        m_departments.write(m_base, QStringLiteral("otdel.dbf"));
        m_positions.write(m_base, QStringLiteral("dolgn.dbf"));
        setCounter(m_base, u"num", m_num);
    }

private:
    static DbfTable& openIn(DbfTable& table, const QString& base, const QString& name)
    {
        table.open(base, name);
        return table;
    }

    QString m_base;
    DbfTable m_listTable;
    DbfTable m_questionnaireTable;
    RowAppender m_list;
    RowAppender m_questionnaires;
    NameCodeBook m_departments;
    NameCodeBook m_positions;
    qint64 m_num;
};

// The fields of a work line's row with its features, as the forms' line tables hold them.
inline const QStringList kFeatureRowFields = {
    QStringLiteral("num_doc"), QStringLiteral("num_doc2"), QStringLiteral("n_zap"),   QStringLiteral("d_beg"),
    QStringLiteral("d_end"),   QStringLiteral("ter_us"),   QStringLiteral("koef"),    QStringLiteral("us_tr"),
    QStringLiteral("kps"),     QStringLiteral("dolgn"),    QStringLiteral("its_osn"), QStringLiteral("par1"),
    QStringLiteral("par2"),    QStringLiteral("its_ds"),   QStringLiteral("v_let"),   QStringLiteral("vpar1"),
    QStringLiteral("vpar2"),   QStringLiteral("vpar3"),    QStringLiteral("dop_stag")};

// A work line's row in the order of kFeatureRowFields, its values read from the features.
inline QVariantList featureRow(qint64 numDoc, qint64 mainId, int nZap, const QDate& from, const QDate& to,
                               const XmlNode& features, int dopStag)
{
    return {numDoc,
            mainId,
            nZap,
            from,
            to,
            textAt(features, u"ТерриториальныеУсловия/ОснованиеТУ"),
            textAt(features, u"ТерриториальныеУсловия/Коэффициент").toDouble(),
            textAt(features, u"ОсобыеУсловияТруда/ОснованиеОУТ"),
            textAt(features, u"ОсобыеУсловияТруда/ПозицияСписка"),
            QString(),
            QString(),
            0,
            0,
            QString(),
            textAt(features, u"ВыслугаЛет/ОснованиеВЛ"),
            textAt(features, u"ВыслугаЛет/ВыработкаКалендарная/ВсеМесяцы").toInt(),
            textAt(features, u"ВыслугаЛет/ВыработкаКалендарная/ВсеДни").toInt(),
            0.0,
            dopStag};
}

// One iteration a repetition, reported as the fastest repetition ("min").
inline void repeatForFastest(benchmark::internal::Benchmark* run, int repetitions)
{
    run->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitions)->DisplayAggregatesOnly();
    run->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// The console report, keeping each benchmark's fastest repetition by name: the figure least
// disturbed by whatever else the machine runs, taken alike for the loads and the floor.
class FastestReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && run.iterations > 0)
                ms[run.run_name.function_name] = run.real_accumulated_time * 1e3 / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the benchmark, -1 when it did not run.
    double of(const std::string& name) const
    {
        const auto it = ms.find(name);
        return it == ms.end() ? -1.0 : it->second;
    }

    std::map<std::string, double> ms;
};

struct LoadGoals {
    double mostMs = 0;    // a load takes less
    double mostRatio = 0; // a load takes at most this many times the floor
    int repetitions = 0;
};

// Each load against the goals and the floor (with the parse that both include); false when
// one misses a goal or was not measured.
inline bool printLoadSummary(const FastestReporter& report, const LoadGoals& goals, const std::string& floorName,
                             const std::string& parseName, const std::vector<std::string>& loads)
{
    const double floor = report.of(floorName);
    if (floor <= 0) {
        std::printf("\nFAILED: the floor was not measured\n");
        return false;
    }
    std::printf("\nLoad over floor (real time of the fastest of %d runs; goals: under %.0f ms and at most %.0fx the floor "
                "of %.1f ms, of which the parse %.1f ms)\n",
                goals.repetitions, goals.mostMs, goals.mostRatio, floor, report.of(parseName));
    bool met = true;
    for (const std::string& name : loads) {
        const double ms = report.of(name);
        const bool fast = ms >= 0 && ms < goals.mostMs;
        const bool near = ms >= 0 && ms / floor <= goals.mostRatio;
        std::printf("%-20s %9.1f ms %-5s %6.2fx %s\n", name.c_str(), ms, fast ? "ok" : "ABOVE", ms / floor,
                    near ? "ok" : "ABOVE");
        met = met && fast && near;
    }
    std::printf(met ? "All goals met.\n" : "FAILED: a load misses its goal.\n");
    return met;
}

// Runs the benchmarks registered, `prepare` first, and then the summary; the exit code, 1 when
// a load misses a goal.
inline int runLoadBenchmarks(int argc, char** argv, const std::function<void()>& prepare, const LoadGoals& goals,
                             const std::string& floorName, const std::string& parseName,
                             const std::vector<std::string>& loads)
{
    FastestReporter reporter;
    bool met = false;
    runBenchmarks<QCoreApplication>(
        argc, argv, prepare, [&] { met = printLoadSummary(reporter, goals, floorName, parseName, loads); }, &reporter);
    return met ? 0 : 1;
}

} // namespace vorn::bench
