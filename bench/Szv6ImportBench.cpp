// The import of an SZV-6 packet of 10,000 documents (two work periods each, one preferential row
// under the first) into a base of 5,000 persons, the other 5,000 persons of the packet new, and
// its floor in the same run:
//   Szv6Import_add       the packet parsed and loaded by the loader into a base without forms;
//   Szv6Import_floor     the packet parsed and the same rows appended to the same tables with no
//                        lookup: each document's values read from its elements, the persons and
//                        the numbers known beforehand, each table's rows in one batch;
//   Szv6Import_parseOnly the parse alone, which the floor and the load share.
// Each runs five times; the summary takes the fastest of each and fails the run when the load
// takes 2 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "bench/Szv6Packet.h"
#include "import/ImportLog.h"
#include "import/Szv6Loader.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kDocuments = 10'000; // one person each
constexpr int kInBase = 5'000;     // persons 0..4999 are in the base as numbers 1..5000
constexpr int kYear = 2011;
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{2000, 5, kRepetitions};

using szv6packet::kKind;
using szv6packet::kPeriods;
using szv6packet::kType;
const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s,
                             u"szv6.dbf"_s,   u"szv6s.dbf"_s, u"szv6l.dbf"_s};

// The person (from 0) of document d (from 0): every person once, in no order of the list, the
// new ones among those of the base.
int personOf(int document)
{
    return int(qint64(document) * 7919 % kDocuments);
}

bool inBase(int person)
{
    return person < kInBase;
}

// The packet as the program's writer lays it out: the inventory, then the documents.
QByteArray makePacket()
{
    return szv6packet::makePacket(kYear, kDocuments, [](int d) {
        const int person = personOf(d);
        return DocumentPerson{snilsOf(person), familyOf(person), u"ИМЯ"_s, u"ОТЧЕСТВО"_s};
    });
}

// The base: the person tables with the 5,000 persons and the SZV-6 tables, kept as made and
// put back untimed before a run.
class ImportBase {
public:
    ImportBase()
    {
        for (const QString& folder : {m_empty, base})
            QDir().mkpath(folder);
        for (const QString& table : kTables)
            bench::createTable(m_empty, table);
        loadPersons(m_empty, kInBase);
        bench::fill(m_empty, u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{kInBase, 0}});
        TableCatalogue::standard().defineTags(base, base);
        packet = makePacket();

        restore();
        checkLog(load());
    }

    void restore() const { copyTables(m_empty, base, kTables); }

    // Parses the packet and loads it; the log.
    QStringList load()
    {
        XmlDocument document = parsePacket(packet);
        log.restart();
        const ImportRun run{document, kType, QString::number(kDocuments), ImportOption::Add, base, log, screen};
        Szv6Loader(run).run();
        return log.lines();
    }

    qint64 rows(const QString& table) const { return rowsOf(base, table); }

    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(u"DataBase"_s);
    QByteArray packet;

private:
    // Every document loaded, each new person asked to be completed, and nothing else said:
    // the packet is read as meant.
    static void checkLog(const QStringList& lines)
    {
        const qsizetype loaded = lines.filter(u"Информация. "_s + kKind + u" загружена."_s).size();
        const qsizetype completed = lines.filter(u"Дозаполните анкетные данные"_s).size();
        if (loaded != kDocuments || completed != kDocuments - kInBase || lines.size() != loaded + completed)
            qFatal("the packet did not load as meant: %lld loaded, %lld persons new, %lld lines", qint64(loaded),
                   qint64(completed), qint64(lines.size()));
    }

    const QString m_empty = QDir(dir.path()).filePath(u"Empty"_s);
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
    if (base.rows(u"spisok.dbf"_s) != kDocuments || base.rows(u"anket.dbf"_s) != kDocuments
        || base.rows(u"szv6.dbf"_s) != kDocuments || base.rows(u"szv6s.dbf"_s) != kDocuments * kPeriods
        || base.rows(u"szv6l.dbf"_s) != kDocuments)
        state.SkipWithError("the persons and forms are not all in the base");
}

void Szv6Import_add(benchmark::State& state)
{
    ImportBase& base = importBase();
    for (auto _ : state) {
        state.PauseTiming();
        base.restore();
        state.ResumeTiming();
        if (base.load().size() != kDocuments + (kDocuments - kInBase))
            state.SkipWithError("a document was not loaded");
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

const QStringList kListFields = {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s, u"uvol"_s};
const QStringList kQuestionnaireFields = {u"num"_s,     u"tip_rogd"_s, u"r_index"_s, u"r_country"_s, u"r_region"_s,
                                          u"r_rayon"_s, u"r_gorod"_s,  u"r_punkt"_s, u"r_street"_s,  u"r_dom"_s,
                                          u"r_korp"_s,  u"r_flat"_s,   u"d_zapol"_s};
const QStringList kFormFields = {u"num_doc"_s,  u"num"_s,      u"check"_s,   u"period"_s,  u"kvartal"_s,
                                 u"periodk"_s,  u"kvartalk"_s, u"kateg"_s,   u"tip_sved"_s, u"strah"_s,
                                 u"nakop"_s,    u"str_upl"_s,  u"nak_upl"_s, u"d_zapol"_s, u"tip_szv"_s,
                                 u"ter_us"_s,   u"koef"_s,     u"tip_stag"_s, u"its_ds"_s, u"v_let"_s};
const QStringList kMainFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s};
// A place of the address as the questionnaire holds it: the name and its abbreviation.
QString placeAt(const XmlNode& address, QStringView place)
{
    const XmlNode node = address.child(place);
    const QString name = textAt(node, u"ГеографическоеНазвание");
    return name.isEmpty() ? name : name + u' ' + textAt(node, u"Сокращение");
}

QVariantList questionnaireRow(qint64 num, const XmlNode& document, const QDate& today)
{
    const XmlNode block = document.child(u"АдресЗЛ");
    const XmlNode address = block.child(u"РоссийскийАдрес");
    const QString flat = textAt(address, u"Квартира/Номер");
    return {num,
            u"СТАНДАРТНОЕ"_s,
            textAt(block, u"Индекс"),
            QString(),
            placeAt(address, u"Регион"),
            placeAt(address, u"Район"),
            placeAt(address, u"Город"),
            placeAt(address, u"НаселенныйПункт"),
            placeAt(address, u"Улица"),
            textAt(address, u"Дом/Сокращение") + u'.' + textAt(address, u"Дом/Номер"),
            textAt(address, u"Корпус/Номер"),
            flat,
            today};
}

// The floor: the same parse and the same rows, each document's values taken from the elements
// where the packet has them, with the persons' numbers and the form and line numbers known,
// the rows of each table appended in one batch and the counters written once.
void Szv6Import_floor(benchmark::State& state)
{
    ImportBase& base = importBase();
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        base.restore();
        state.ResumeTiming();
        const XmlDocument packet = parsePacket(base.packet);
        DbfTable listTable, questionnaireTable, formTable, mainTable, rowTable;
        listTable.open(base.base, u"spisok.dbf"_s);
        questionnaireTable.open(base.base, u"anket.dbf"_s);
        formTable.open(base.base, u"szv6.dbf"_s);
        mainTable.open(base.base, u"szv6s.dbf"_s);
        rowTable.open(base.base, u"szv6l.dbf"_s);
        RowAppender list(listTable, kListFields);
        RowAppender questionnaires(questionnaireTable, kQuestionnaireFields);
        RowAppender forms(formTable, kFormFields);
        RowAppender mains(mainTable, kMainFields);
        RowAppender rows(rowTable, kFeatureRowFields);
        XmlNode document = packet.root().child(u"ПачкаВходящихДокументов").elementAt(0);
        qint64 lastPerson = kInBase;
        qint64 mainId = 0;
        for (int d = 0; d < kDocuments; ++d) {
            document = document.nextElement();
            const qint64 numDoc = d + 1;
            const int person = personOf(d);
            qint64 num = person + 1;
            if (!inBase(person)) {
                num = ++lastPerson;
                const XmlNode name = document.child(u"ФИО");
                list.row({num, textAt(document, u"СтраховойНомер"), textAt(name, u"Фамилия"), textAt(name, u"Имя"),
                          textAt(name, u"Отчество"), false, false});
                questionnaires.row(questionnaireRow(num, document, today));
            }
            const XmlNode period = document.child(u"ОтчетныйПериод");
            forms.row({numDoc,
                       num,
                       false,
                       textAt(period, u"Год").toInt(),
                       textAt(period, u"Квартал").toInt(),
                       0,
                       0,
                       textAt(document, u"КодКатегории"),
                       u"ИСХД"_s,
                       textAt(document, u"СуммаВзносовНаСтраховую/Начислено").toDouble(),
                       textAt(document, u"СуммаВзносовНаНакопительную/Начислено").toDouble(),
                       textAt(document, u"СуммаВзносовНаСтраховую/Уплачено").toDouble(),
                       textAt(document, u"СуммаВзносовНаНакопительную/Уплачено").toDouble(),
                       dateAt(document, u"ДатаЗаполнения"),
                       1,
                       u"РКС"_s,
                       1.5,
                       1,
                       QString(),
                       u"28-ПД"_s});
            XmlNode work = document.child(u"СтажевыйПериод");
            for (int p = 0; p < kPeriods; ++p, work = work.nextElement()) {
                const QDate from = dateAt(work, u"ДатаНачалаПериода");
                const QDate to = dateAt(work, u"ДатаКонцаПериода");
                mains.row({numDoc, ++mainId, textAt(work, u"НомерСтроки").toInt(), from, to});
                if (const XmlNode row = work.child(u"ЛьготныйСтаж"))
                    rows.row(featureRow(numDoc, mainId, textAt(row, u"НомерСтроки").toInt(), from, to,
                                        row.child(u"ОсобенностиУчета"), 1));
            }
        }
        list.commit();
        questionnaires.commit();
        forms.commit();
        mains.commit();
        rows.commit();
        DbfTable counters;
        counters.open(base.base, u"num.dbf"_s);
        counters.edit();
        counters.setValue(u"num", lastPerson);
        counters.setValue(u"num_szv6", kDocuments);
        counters.post();
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// What the floor and the load spend on the parse alone.
void Szv6Import_parseOnly(benchmark::State& state)
{
    measureParse(state, importBase().packet, kDocuments);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Import_add", Szv6Import_add), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Import_floor", Szv6Import_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv6Import_parseOnly", Szv6Import_parseOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { importBase(); }, kGoals, "Szv6Import_floor", "Szv6Import_parseOnly",
                             {"Szv6Import_add"});
}
