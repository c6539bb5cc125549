#include "import/Szv13Loader.h"
#include "import/Szv4Loader.h"
#include "import/SzvKLoader.h"

#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
#include "export1996/V_szv4.h"
#include "foundation/boxes/Boxes.h"
#include "export1996/V_szvk.h"
#include "printing/PacketEnvelope.h"
#include "tests/export1996/ExportWindowFixture.h"
#include "tests/export1996/Szv4Fixture.h"
#include "tests/export1996/SzvKFixture.h"
#include "tests/import/ImportFixture.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::forms1996_round_trip_test {
namespace {

using testing::UiHarness;


// The service-line fields every packet carries, of main and extra lines alike.
const QStringList kLineFields = {u"n_zap"_s, u"ter_us"_s, u"us_tr"_s, u"kps"_s,   u"its_osn"_s, u"par1"_s,
                                 u"par2"_s,  u"its_ds"_s, u"v_let"_s, u"vpar1"_s, u"vpar2"_s,   u"vpar3"_s,
                                 u"dop_stag"_s};

QStringList monthFields(const QString& stem)
{
    QStringList fields;
    for (int month = 1; month <= 12; ++month)
        fields << stem + QString::number(month).rightJustified(2, u'0');
    return fields;
}

// What a kind of form puts into its packets and what its loader gives the rest.
struct FormKind {
    QString stem;           // szv4, szv3, szv1
    QStringList header;     // header fields the packet carries as stored
    bool coefficient;       // whether the lines carry `koef`
    bool earnings;          // monthly earnings with their totals
    bool incomeFromEarnings; // dohod is the earnings less the sick leave
    QString formationDate;  // the fill date every document carries
    Record defaults;        // header fields the packet does not carry, as loaded
};

const FormKind kSzv4{u"szv4"_s,
                     {u"period"_s, u"kateg"_s, u"doptarif"_s, u"tip_sved"_s, u"vid_kor"_s, u"strah"_s, u"nakop"_s,
                      u"dop"_s, u"podr_str"_s, u"podr_nak"_s, u"netr_mes"_s, u"netr_day"_s, u"otp_mes"_s,
                      u"otp_day"_s, u"tip_szv"_s},
                     false,
                     false,
                     false,
                     u"2009-02-10"_s,
                     {{u"dohod"_s, u"0"_s}, {u"sum_podr"_s, u"0"_s}, {u"koef"_s, u"0"_s}, {u"check"_s, u"false"_s}}};
const FormKind kSzv3{u"szv3"_s,
                     {u"period"_s, u"kvartal"_s, u"kateg"_s, u"doptarif"_s, u"tip_sved"_s, u"money"_s, u"num_dog"_s,
                      u"vid_vipl"_s, u"dohod"_s, u"strah"_s},
                     true,
                     true,
                     false,
                     u"2002-01-20"_s,
                     {{u"check"_s, u"false"_s}}};
const FormKind kSzv1{u"szv1"_s,
                     {u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"money"_s, u"num_dog"_s, u"vid_vipl"_s,
                      u"strah"_s, u"strah2"_s},
                     true,
                     true,
                     true,
                     u"2002-01-20"_s,
                     {{u"check"_s, u"false"_s}}};

// A form as its rows hold it, gathered through the numbers that link them: the header's
// person, the main lines under the header's number by n_zap, the extra lines under each main
// line's number by n_zap.
struct StoredForm {
    Record header;
    QMap<int, Record> mains;
    QMap<int, QMap<int, Record>> extras; // by the main line's n_zap
};

int lineNumber(const Record& row)
{
    return row.value(u"n_zap"_s).toInt();
}

// The forms of a kind in the base, keyed by their person's SNILS and surname, year, quarter,
// kind of information and correction. Every line row must belong to a form.
QMap<QString, StoredForm> storedForms(const QString& folder, const QString& stem)
{
    QMap<QString, QString> persons;
    for (const Record& person : records(folder, u"spisok.dbf"_s))
        persons.insert(person.value(u"num"_s), person.value(u"snils"_s) + u' ' + person.value(u"family"_s));

    QMap<QString, QString> formOfNumber; // header num_doc → key
    QMap<QString, StoredForm> forms;
    for (const Record& header : records(folder, stem + u".dbf"_s)) {
        EXPECT_TRUE(persons.contains(header.value(u"num"_s))) << header.value(u"num"_s).toStdString();
        QString key = QStringList{persons.value(header.value(u"num"_s)), header.value(u"period"_s),
                                  header.value(u"kvartal"_s), header.value(u"tip_sved"_s), header.value(u"vid_kor"_s)}
                          .join(u'|');
        // Forms of one key, possible in a base, are told apart by their order.
        while (forms.contains(key))
            key += u'+';
        forms[key].header = header;
        formOfNumber.insert(header.value(u"num_doc"_s), key);
    }
    QMap<QString, std::pair<QString, int>> mainOfNumber; // main num_doc2 → form key, n_zap
    for (const Record& main : records(folder, stem + u"s.dbf"_s)) {
        const QString key = formOfNumber.value(main.value(u"num_doc"_s));
        EXPECT_FALSE(key.isEmpty()) << "a main line of no form: " << main.value(u"num_doc"_s).toStdString();
        EXPECT_FALSE(mainOfNumber.contains(main.value(u"num_doc2"_s))) << main.value(u"num_doc2"_s).toStdString();
        EXPECT_FALSE(forms[key].mains.contains(lineNumber(main))) << key.toStdString();
        forms[key].mains.insert(lineNumber(main), main);
        mainOfNumber.insert(main.value(u"num_doc2"_s), {key, lineNumber(main)});
    }
    for (const Record& extra : records(folder, stem + u"l.dbf"_s)) {
        const auto main = mainOfNumber.constFind(extra.value(u"num_doc2"_s));
        EXPECT_NE(main, mainOfNumber.cend())
            << "an extra line of no main line: " << extra.value(u"num_doc2"_s).toStdString();
        if (main == mainOfNumber.cend())
            continue;
        EXPECT_EQ(extra.value(u"num_doc"_s), forms[main->first].header.value(u"num_doc"_s));
        forms[main->first].extras[main->second].insert(lineNumber(extra), extra);
    }
    forms.removeIf([](const auto& form) { return form.value().header.isEmpty(); });
    return forms;
}

// A line loaded back against the stored one: the `carried` fields as they were, the others
// empty, the coefficient only where the kind carries it, and an extra line with the dates of
// its main line (`main`, null for a main line).
void expectLine(const FormKind& kind, const Record& is, const Record& was, const Record* main,
                const QStringList& carried)
{
    for (const QString& field : kLineFields) {
        if (carried.contains(field)) {
            EXPECT_EQ(is.value(field), was.value(field)) << field.toStdString();
        } else {
            EXPECT_TRUE(is.value(field).isEmpty() || is.value(field) == u"0"_s) << field.toStdString();
        }
    }
    EXPECT_EQ(is.value(u"koef"_s), kind.coefficient ? was.value(u"koef"_s) : u"0"_s);
    EXPECT_EQ(is.value(u"dolgn"_s), QString());
    for (const QString& field : {u"d_beg"_s, u"d_end"_s})
        EXPECT_EQ(is.value(field), main ? main->value(field) : was.value(field)) << field.toStdString();
}

// Every exported form is back with every value its document carries.
void expectLoadedBack(const FormKind& kind, const QMap<QString, StoredForm>& exported,
                      const QMap<QString, StoredForm>& imported,
                      const std::function<QStringList(const Record&)>& mainLineFields)
{
    ASSERT_EQ(imported.keys(), exported.keys());
    for (auto it = exported.cbegin(); it != exported.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const StoredForm& was = it.value();
        const StoredForm& is = imported[it.key()];
        for (const QString& field : kind.header)
            EXPECT_EQ(is.header.value(field), was.header.value(field)) << field.toStdString();
        for (auto d = kind.defaults.cbegin(); d != kind.defaults.cend(); ++d)
            EXPECT_EQ(is.header.value(d.key()), d.value()) << d.key().toStdString();
        EXPECT_EQ(is.header.value(u"d_zapol"_s), kind.formationDate);
        if (kind.earnings) {
            // The months go with their totals; a form without a month carries neither.
            bool anyMonth = false;
            const QStringList months = monthFields(u"sum_"_s) + monthFields(u"netr_"_s);
            for (const QString& field : months) {
                EXPECT_EQ(is.header.value(field), was.header.value(field)) << field.toStdString();
                anyMonth = anyMonth || was.header.value(field).toDouble() != 0;
            }
            for (const QString& field : {u"sum"_s, u"netr"_s})
                EXPECT_EQ(is.header.value(field), anyMonth ? was.header.value(field) : u"0"_s) << field.toStdString();
            if (kind.incomeFromEarnings) {
                EXPECT_DOUBLE_EQ(is.header.value(u"dohod"_s).toDouble(),
                                 is.header.value(u"sum"_s).toDouble() - is.header.value(u"netr"_s).toDouble());
            }
            const QString contractDate = was.header.value(u"d_dog"_s);
            EXPECT_EQ(is.header.value(u"d_dog"_s), contractDate);
        }
        ASSERT_EQ(is.mains.keys(), was.mains.keys());
        for (auto main = was.mains.cbegin(); main != was.mains.cend(); ++main) {
            SCOPED_TRACE(main.key());
            const Record& loadedMain = is.mains[main.key()];
            expectLine(kind, loadedMain, main.value(), nullptr, mainLineFields(was.header));
            const QMap<int, Record> wasExtras = was.extras.value(main.key());
            const QMap<int, Record> isExtras = is.extras.value(main.key());
            ASSERT_EQ(isExtras.keys(), wasExtras.keys());
            for (auto extra = wasExtras.cbegin(); extra != wasExtras.cend(); ++extra) {
                SCOPED_TRACE(extra.key());
                expectLine(kind, isExtras[extra.key()], extra.value(), &loadedMain, kLineFields);
            }
        }
    }
}

// The packets the export windows of the 1996–2009 forms write from the example forms, loaded
// back by the import's loaders into the same base without those forms.
class Forms1996RoundTrip : public ExportWindowFixture {
protected:
    // The packet files a formed window writes, in the order of their names.
    QStringList writePackets(QWidget* window, const QString& name, const QString& end = u"Запись пачек окончена!"_s)
    {
        const QString out = folder(name);
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, end}));
        QStringList paths;
        for (const QString& file : QDir(out).entryList(QDir::Files, QDir::Name))
            paths << QDir(out).filePath(file);
        return paths;
    }

    void removeForms(const QString& stem) const { empty({stem + u".dbf"_s, stem + u"s.dbf"_s, stem + u"l.dbf"_s}); }

    void empty(const QStringList& tables) const
    {
        for (const QString& table : tables) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }

    void removePersons() const
    {
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s}) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }

    // Loads each file as the import window does after reading its envelope; the log lines of
    // all runs, each file's after its type.
    QStringList loadAll(const QStringList& paths, ImportOption option)
    {
        QStringList lines;
        for (const QString& path : paths) {
            PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
            EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
            screen = {};
            log.restart();
            const ImportRun run{envelope.document, envelope.header.DocType, envelope.header.DocCount, option,
                                base.databasePath(), log, screen};
            loaderOf(envelope.header.DocType, run)->run();
            EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
            lines << envelope.header.DocType << log.lines();
        }
        return lines;
    }

    static std::unique_ptr<PacketLoader> loaderOf(const QString& type, const ImportRun& run)
    {
        if (type == u"ИС_СЗВ-4-1"_s)
            return std::make_unique<Szv4Loader>(run, 1);
        if (type == u"ИС_СЗВ-4-2"_s)
            return std::make_unique<Szv4Loader>(run, 2);
        if (type == u"СТАРЫЕ_ИС_СЗВ-3"_s)
            return std::make_unique<Szv13Loader>(run, Szv13Loader::Kind::Szv3);
        if (type == u"КОНВЕРТАЦИЯ"_s)
            return std::make_unique<SzvKLoader>(run);
        EXPECT_EQ(type, u"СТАРЫЕ_ИС_СЗВ-1"_s);
        return std::make_unique<Szv13Loader>(run, Szv13Loader::Kind::Szv1);
    }

    QList<Record> tablesOf(const QString& stem) const
    {
        QList<Record> rows;
        for (const QString& table : {stem + u".dbf"_s, stem + u"s.dbf"_s, stem + u"l.dbf"_s, u"spisok.dbf"_s,
                                     u"anket.dbf"_s, u"num.dbf"_s})
            rows += records(base.databasePath(), table);
        return rows;
    }

    // The forms of the packets, loaded back and compared; then loaded again under replace,
    // which leaves every row as it was and draws no number.
    void roundTrip(const FormKind& kind, const QStringList& packets, qsizetype forms, const QStringList& firstLog,
                   const QStringList& againLog, const std::function<QStringList(const Record&)>& mainLineFields,
                   bool withoutPersons = false)
    {
        QMap<QString, StoredForm> exported = storedForms(base.databasePath(), kind.stem);
        const QList<Record> persons = records(base.databasePath(), u"spisok.dbf"_s);
        removeForms(kind.stem);
        if (withoutPersons)
            removePersons();

        EXPECT_EQ(loadAll(packets, ImportOption::Add), firstLog);
        const QMap<QString, StoredForm> imported = storedForms(base.databasePath(), kind.stem);
        // Only the forms the packets took come back.
        exported.removeIf([&](const auto& form) { return !imported.contains(form.key()); });
        ASSERT_EQ(imported.size(), forms);
        expectLoadedBack(kind, exported, imported, mainLineFields);
        if (withoutPersons) {
            // Each person a document names is created once, with the names and SNILS it carries.
            const auto carried = [](const QList<Record>& rows) {
                QStringList people;
                for (const Record& row : rows)
                    people << QStringList{row.value(u"snils"_s), row.value(u"family"_s), row.value(u"name"_s),
                                          row.value(u"father"_s)}
                                  .join(u'|');
                people.sort();
                return people;
            };
            EXPECT_EQ(carried(records(base.databasePath(), u"spisok.dbf"_s)), carried(persons));
        }

        const QList<Record> loaded = tablesOf(kind.stem);
        EXPECT_EQ(loadAll(packets, ImportOption::Replace), againLog);
        EXPECT_EQ(tablesOf(kind.stem), loaded);
    }

    ImportLog log;
    RecordingScreen screen;
};

// A file's log: its type, then for each document its warnings and its loaded line.
QStringList fileLog(const QString& type, const QString& word, int documents,
                    const QMap<int, QStringList>& warnings = {})
{
    QStringList lines{type};
    for (int position = 1; position <= documents; ++position) {
        for (const QString& warning : warnings.value(position))
            lines << QString::number(position) + u'|' + warning;
        lines << QString::number(position) + u"|Информация. "_s + word + u" загружена."_s;
    }
    return lines;
}

QString missingPerson(const QString& names)
{
    return u"Предупреждение. Дозаполните анкетные данные для "_s + names;
}

const QString kNoContractDate = u"Предупреждение. Пустая или неправильная Дата договора."_s;

// The type and document count of each packet file, in the order of the files.
QStringList packetKinds(const QStringList& paths)
{
    QStringList kinds;
    for (const QString& path : paths) {
        const PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
        kinds << envelope.header.DocType + u' ' + envelope.header.DocCount;
    }
    return kinds;
}

TEST_F(Forms1996RoundTrip, Szv4PacketsLoadBackWithTheirPeriods)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
    writeExampleSzv4Forms(Szv4Rows(base.databasePath()));
    setTodayForTests(QDate(2009, 2, 10));
    const auto formed = [this](const QString& name) {
        auto* window = ui.open<TfV_szv4>();
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        const QStringList paths = writePackets(window, name);
        window->leave();
        return paths;
    };
    ui.boxes().push(box::accept); // the question about the year's corrections, which the packets leave out
    const QStringList packets = formed(u"szv4"_s);
    ASSERT_EQ(packets.size(), 7);

    QStringList expected = fileLog(u"ИС_СЗВ-4-1"_s, u"СЗВ-4"_s, 2);
    for (int file = 0; file < 4; ++file)
        expected += fileLog(u"ИС_СЗВ-4-1"_s, u"СЗВ-4"_s, 1);
    for (int file = 0; file < 2; ++file)
        expected += fileLog(u"ИС_СЗВ-4-2"_s, u"СЗВ-4"_s, 1);
    // The main lines of SZV-4-2 keep only their territorial conditions and child care, as
    // Андреев's РКС and ДЕТИ.
    roundTrip(kSzv4, packets, 8, expected, expected, [](const Record& header) {
        return header.value(u"tip_szv"_s) == u"1"_s
                   ? kLineFields
                   : QStringList{u"n_zap"_s, u"ter_us"_s, u"its_ds"_s, u"dop_stag"_s};
    });
    const QList<Record> mains = records(base.databasePath(), u"szv4s.dbf"_s);
    EXPECT_EQ(std::count_if(mains.cbegin(), mains.cend(),
                            [](const Record& line) {
                                return line.value(u"ter_us"_s) == u"РКС"_s && line.value(u"its_ds"_s) == u"ДЕТИ"_s;
                            }),
              1);

    // The forms loaded are formed into packets of the same types again, SZV-4-2 ones included.
    EXPECT_EQ(packetKinds(formed(u"szv4-again"_s)), packetKinds(packets));
}

TEST_F(Forms1996RoundTrip, Szv3PacketsLoadBackIntoABaseWithoutThePersons)
{
    writeExampleSzv3Forms(Szv4Rows(base.databasePath(), u"szv3"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2001"_s, u"6"_s));
    setTodayForTests(QDate(2002, 1, 20));
    auto* window = ui.open<TfV_szv3>();
    UiHarness::setText(window, u"RzSpinEdit3"_s, u"1"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const QStringList packets = writePackets(window, u"szv3"_s);
    window->leave();
    ASSERT_EQ(packets.size(), 8);

    // Packets 7 to 14 of Андреев; Ёлкина and Иванов; Петрова, whose contract has no date; Кузнецов;
    // Сидоров; Яковлева; Жуков twice. Each person is created once.
    const QString type = u"СТАРЫЕ_ИС_СЗВ-3"_s;
    const QString word = u"СЗВ-3"_s;
    const QStringList firstLog =
        fileLog(type, word, 1, {{1, {missingPerson(u"АНДРЕЕВ ОЛЕГ ПАВЛОВИЧ"_s)}}})
        + fileLog(type, word, 2,
                  {{1, {missingPerson(u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s)}}, {2, {missingPerson(u"ИВАНОВ ИВАН ИВАНОВИЧ"_s)}}})
        + fileLog(type, word, 1, {{1, {kNoContractDate, missingPerson(u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА"_s)}}})
        + fileLog(type, word, 1, {{1, {missingPerson(u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ"_s)}}})
        + fileLog(type, word, 1, {{1, {missingPerson(u"СИДОРОВ ПЁТР "_s)}}})
        + fileLog(type, word, 1, {{1, {missingPerson(u"ЯКОВЛЕВА АННА ИГОРЕВНА"_s)}}})
        + fileLog(type, word, 1, {{1, {missingPerson(u"ЖУКОВ ЮРИЙ ЮРЬЕВИЧ"_s)}}}) + fileLog(type, word, 1);
    const QStringList againLog = fileLog(type, word, 1) + fileLog(type, word, 2)
                                 + fileLog(type, word, 1, {{1, {kNoContractDate}}}) + fileLog(type, word, 1)
                                 + fileLog(type, word, 1) + fileLog(type, word, 1) + fileLog(type, word, 1)
                                 + fileLog(type, word, 1);
    roundTrip(kSzv3, packets, 9, firstLog, againLog, [](const Record&) { return kLineFields; }, true);
}

TEST_F(Forms1996RoundTrip, Szv1PacketsLoadBackWithTheirEarnings)
{
    writeExampleSzv1Forms(Szv4Rows(base.databasePath(), u"szv1"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"6"_s));
    setTodayForTests(QDate(2002, 1, 20));
    auto* window = ui.open<TfV_szv1>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const QStringList packets = writePackets(window, u"szv1"_s);
    window->leave();
    ASSERT_EQ(packets.size(), 2);

    // Петрова's contract has a number and no date.
    const QStringList expected = fileLog(u"СТАРЫЕ_ИС_СЗВ-1"_s, u"СЗВ-1"_s, 1, {{1, {kNoContractDate}}})
                                 + fileLog(u"СТАРЫЕ_ИС_СЗВ-1"_s, u"СЗВ-1"_s, 1);
    roundTrip(kSzv1, packets, 2, expected, expected, [](const Record&) { return kLineFields; });
    // The category goes with the name the book gives it.
    const QMap<QString, QString> names = {{u"НР"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s}, {u"БЕЗР"_s, u"БЕЗРАБОТНЫЕ"_s}};
    for (const Record& form : records(base.databasePath(), u"szv1.dbf"_s))
        EXPECT_EQ(form.value(u"kateg_n"_s), names.value(form.value(u"kateg"_s)))
            << form.value(u"kateg"_s).toStdString();
}

// ---------------------------------------------------------------------------------------------
// SZV-K: documents with their periods of activity.

const QStringList kSzvKTables = {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s};

// The fields a packet carries of every line, main or extra, besides the dates.
const QStringList kSzvKLineFields = {u"n_zap"_s,   u"ter_us"_s, u"koef"_s,  u"us_tr"_s, u"kps"_s,
                                     u"dolgn"_s,   u"its_osn"_s, u"par1"_s, u"par2"_s,  u"its_ds"_s,
                                     u"v_let"_s,   u"vpar1"_s,  u"vpar2"_s, u"vpar3"_s, u"dop_stag"_s};

struct StoredActivity {
    Record row;
    QMap<int, Record> mains;
    QMap<int, QMap<int, Record>> extras; // by the main line's n_zap
};

// An SZV-K document as its rows hold it, gathered through the numbers that link them: the
// header's person, its periods of activity, the main lines of each under the activity's number
// by n_zap, the extra lines under each main line's number by n_zap, its totals as
// "tip kod s_y s_m s_d", sorted.
struct StoredSzvK {
    Record header;
    QList<StoredActivity> activities;
    QStringList totals;
};

// The SZV-K documents of the base keyed by their person's SNILS and surname and their kind of
// information; the periods of activity of each in the order of the field `order` (num_org as
// the writer takes them, n_zap as they are loaded). Every row must belong to a document.
QMap<QString, StoredSzvK> storedSzvK(const QString& folder, const QString& order)
{
    QMap<QString, QString> persons;
    for (const Record& person : records(folder, u"spisok.dbf"_s))
        persons.insert(person.value(u"num"_s), person.value(u"snils"_s) + u' ' + person.value(u"family"_s));

    QMap<QString, QString> documentOfNumber; // num_doc → key
    QMap<QString, StoredSzvK> documents;
    for (const Record& header : records(folder, u"szvk.dbf"_s)) {
        EXPECT_TRUE(persons.contains(header.value(u"num"_s))) << header.value(u"num"_s).toStdString();
        const QString key = persons.value(header.value(u"num"_s)) + u'|' + header.value(u"tip_sved"_s);
        EXPECT_FALSE(documents.contains(key)) << key.toStdString();
        documents[key].header = header;
        documentOfNumber.insert(header.value(u"num_doc"_s), key);
    }
    QList<Record> activities = records(folder, u"szvk_org.dbf"_s);
    std::stable_sort(activities.begin(), activities.end(), [&order](const Record& a, const Record& b) {
        return a.value(order).toLongLong() < b.value(order).toLongLong();
    });
    QMap<QString, std::pair<QString, qsizetype>> activityOfNumber; // num_org → key, position
    for (const Record& activity : activities) {
        const QString key = documentOfNumber.value(activity.value(u"num_doc"_s));
        EXPECT_FALSE(key.isEmpty()) << "an activity of no document: " << activity.value(u"num_doc"_s).toStdString();
        EXPECT_FALSE(activityOfNumber.contains(activity.value(u"num_org"_s)));
        activityOfNumber.insert(activity.value(u"num_org"_s), {key, documents[key].activities.size()});
        documents[key].activities << StoredActivity{activity, {}, {}};
    }
    QMap<QString, std::pair<StoredActivity*, int>> mainOfNumber; // num_doc2 → activity, n_zap
    for (const Record& main : records(folder, u"szvks.dbf"_s)) {
        const auto activity = activityOfNumber.constFind(main.value(u"num_org"_s));
        EXPECT_NE(activity, activityOfNumber.cend()) << "a main line of no activity: "
                                                     << main.value(u"num_org"_s).toStdString();
        if (activity == activityOfNumber.cend())
            continue;
        StoredActivity& owner = documents[activity->first].activities[activity->second];
        EXPECT_FALSE(owner.mains.contains(lineNumber(main))) << activity->first.toStdString();
        EXPECT_FALSE(mainOfNumber.contains(main.value(u"num_doc2"_s))) << main.value(u"num_doc2"_s).toStdString();
        owner.mains.insert(lineNumber(main), main);
        mainOfNumber.insert(main.value(u"num_doc2"_s), {&owner, lineNumber(main)});
    }
    for (const Record& extra : records(folder, u"szvkl.dbf"_s)) {
        const auto main = mainOfNumber.constFind(extra.value(u"num_doc2"_s));
        EXPECT_NE(main, mainOfNumber.cend()) << "an extra line of no main line: "
                                             << extra.value(u"num_doc2"_s).toStdString();
        if (main != mainOfNumber.cend())
            main->first->extras[main->second].insert(lineNumber(extra), extra);
    }
    for (const Record& total : records(folder, u"szvk_st.dbf"_s)) {
        const QString key = documentOfNumber.value(total.value(u"num_doc"_s));
        EXPECT_FALSE(key.isEmpty()) << "a total of no document: " << total.value(u"num_doc"_s).toStdString();
        documents[key].totals << QStringList{total.value(u"tip"_s), total.value(u"kod"_s), total.value(u"s_y"_s),
                                             total.value(u"s_m"_s), total.value(u"s_d"_s)}
                                     .join(u' ');
    }
    for (StoredSzvK& document : documents)
        document.totals.sort();
    return documents;
}

// The lines of a period of activity loaded back: every carried field as it was, the dates of
// an extra line its main line's, and each line of the loaded document's number.
void expectSzvKLines(const StoredActivity& is, const StoredActivity& was, const QString& numDoc)
{
    ASSERT_EQ(is.mains.keys(), was.mains.keys());
    for (auto main = was.mains.cbegin(); main != was.mains.cend(); ++main) {
        SCOPED_TRACE(main.key());
        const Record& loaded = is.mains[main.key()];
        for (const QString& field : kSzvKLineFields + QStringList{u"d_beg"_s, u"d_end"_s})
            EXPECT_EQ(loaded.value(field), main.value().value(field)) << field.toStdString();
        EXPECT_EQ(loaded.value(u"num_doc"_s), numDoc);
        const QMap<int, Record> wasExtras = was.extras.value(main.key());
        const QMap<int, Record> isExtras = is.extras.value(main.key());
        ASSERT_EQ(isExtras.keys(), wasExtras.keys());
        for (auto extra = wasExtras.cbegin(); extra != wasExtras.cend(); ++extra) {
            SCOPED_TRACE(extra.key());
            const Record& loadedExtra = isExtras[extra.key()];
            for (const QString& field : kSzvKLineFields)
                EXPECT_EQ(loadedExtra.value(field), extra.value().value(field)) << field.toStdString();
            for (const QString& field : {u"d_beg"_s, u"d_end"_s})
                EXPECT_EQ(loadedExtra.value(field), loaded.value(field)) << field.toStdString();
            EXPECT_EQ(loadedExtra.value(u"num_doc"_s), numDoc);
        }
    }
}

TEST_F(Forms1996RoundTrip, SzvKPacketsLoadBackWithTheirPeriodsOfActivity)
{
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
    writeExampleSzvKRecords(SzvKRows(base.databasePath()));
    setTodayForTests(QDate(2003, 4, 1));
    auto* window = ui.open<TfV_szvk>();
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    ui.boxes().push(box::accept); // the initial forming warns of Иванов's organisation without periods
    QStringList packets;
    for (const QString& kind : {u"ИСХОДНЫЕ"_s, u"КОРРЕКТИРУЮЩИЕ"_s, u"ОТМЕНЯЮЩИЕ"_s}) {
        SCOPED_TRACE(kind.toStdString());
        UiHarness::setText(window, u"RzComboBox6"_s, kind);
        UiHarness::click(window, u"RzBitBtn2"_s);
        packets += writePackets(window, u"szvk-"_s + kind, u"Пачки записаны!"_s);
    }
    window->leave();
    ASSERT_EQ(packets.size(), 5);

    QMap<QString, StoredSzvK> exported = storedSzvK(base.databasePath(), u"num_org"_s);
    empty(kSzvKTables);

    // Ёлкина and Иванов; Сидоров; Кузнецов; Петрова's corrective document; Яковлева's cancelling
    // one. The writer leaves a birth date it lacks empty, which is no fault.
    const QString type = u"КОНВЕРТАЦИЯ"_s;
    const QString word = u"СЗВ-K"_s;
    const QStringList expectedLog = fileLog(type, word, 2) + fileLog(type, word, 1) + fileLog(type, word, 1)
                                    + fileLog(type, word, 1) + fileLog(type, word, 1);
    // The persons are known: their birth dates, whole or in parts, stay as stored.
    const QList<Record> questionnaires = records(base.databasePath(), u"anket.dbf"_s);
    EXPECT_EQ(loadAll(packets, ImportOption::Add), expectedLog);
    EXPECT_EQ(records(base.databasePath(), u"anket.dbf"_s), questionnaires);
    const QMap<QString, StoredSzvK> imported = storedSzvK(base.databasePath(), u"n_zap"_s);
    const QStringList keys = {u"111-111-111 45 СИДОРОВ|ИСХД"_s,  u"112-233-445 95 ИВАНОВ|ИСХД"_s,
                              u"123-456-789 64 ПЕТРОВА|КОРР"_s,  u"333-444-555 61 ЯКОВЛЕВА|ОТМН"_s,
                              u"444-555-666 05 ЁЛКИНА|ИСХД"_s,   u"555-666-777 50 КУЗНЕЦОВ|ИСХД"_s};
    ASSERT_EQ(imported.keys(), keys);
    // Иванов's two periods of activity, the first with two main lines, two extra lines under its first.
    ASSERT_EQ(exported[keys[1]].activities.size(), 2);
    EXPECT_EQ(exported[keys[1]].activities[0].mains.size(), 2);
    EXPECT_EQ(exported[keys[1]].activities[0].extras.value(1).size(), 2);

    // The totals worked out from the lines: Иванов's 9 years 4 months and 7 years, his extra
    // lines' codes counted once each; Кузнецов's 21 years 6 months in the far north; Петрова's
    // 8 years 10 months.
    const QMap<QString, std::pair<QString, QStringList>> totals = {
        {keys[1], {u"16 4 0"_s, {u"1 МКС 9 4 0"_s, u"1 РКС 9 4 0"_s, u"2 27-1 9 4 0"_s, u"3 28-ПД 9 4 0"_s}}},
        {keys[2], {u"8 10 0"_s, {}}},
        {keys[5], {u"21 6 0"_s, {u"1 РКС 21 6 0"_s}}},
    };
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const StoredSzvK& was = exported[key];
        const StoredSzvK& is = imported[key];
        for (const QString& field : {u"num"_s, u"tip_sved"_s, u"ter_us"_s, u"d_zapol"_s})
            EXPECT_EQ(is.header.value(field), was.header.value(field)) << field.toStdString();
        // The coefficient goes with the territorial conditions.
        EXPECT_EQ(is.header.value(u"koef"_s),
                  was.header.value(u"ter_us"_s).isEmpty() ? u"0"_s : was.header.value(u"koef"_s));
        EXPECT_EQ(is.header.value(u"check"_s), u"false"_s);
        const auto total = totals.value(key, {u"0 0 0"_s, {}});
        EXPECT_EQ(QStringList({is.header.value(u"s_y"_s), is.header.value(u"s_m"_s), is.header.value(u"s_d"_s)})
                      .join(u' '),
                  total.first);
        EXPECT_EQ(is.totals, total.second);
        ASSERT_EQ(is.activities.size(), was.activities.size());
        for (qsizetype i = 0; i < was.activities.size(); ++i) {
            SCOPED_TRACE(i);
            const Record& activity = is.activities[i].row;
            EXPECT_EQ(activity.value(u"n_zap"_s), QString::number(i + 1));
            for (const QString& field : {u"vid"_s, u"name"_s})
                EXPECT_EQ(activity.value(field), was.activities[i].row.value(field)) << field.toStdString();
            expectSzvKLines(is.activities[i], was.activities[i], is.header.value(u"num_doc"_s));
        }
    }

    const auto tables = [this] {
        QList<Record> rows;
        for (const QString& table : kSzvKTables + QStringList{u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s})
            rows += records(base.databasePath(), table);
        return rows;
    };
    const QList<Record> loaded = tables();
    EXPECT_EQ(loadAll(packets, ImportOption::Replace), expectedLog);
    EXPECT_EQ(tables(), loaded);
}

} // namespace
} // namespace vorn::test::forms1996_round_trip_test
