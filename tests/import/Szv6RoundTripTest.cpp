#include "import/Szv6Loader.h"

#include "export2010/V_spv.h"
#include "export2010/V_szv6.h"
#include "foundation/boxes/Boxes.h"
#include "platform/text/Dates.h"
#include "printing/PacketEnvelope.h"
#include "tests/export2010/Szv6Fixture.h"
#include "tests/import/ImportFixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::szv6_round_trip_test {
namespace {

using testing::UiHarness;

using Expected = QList<std::pair<QString, QString>>;

const QString kType = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;
const QString kFillDate = u"2011-04-15"_s; // the day the packets are written

// The fields of a preferential row every packet carries.
const QStringList kRowFields = {u"n_zap"_s, u"ter_us"_s, u"koef"_s,  u"us_tr"_s, u"kps"_s,   u"its_osn"_s, u"par1"_s,
                                u"par2"_s,  u"its_ds"_s, u"v_let"_s, u"vpar1"_s, u"vpar2"_s, u"vpar3"_s};
// The header fields the form's own preferential rows give on loading.
const QStringList kDerived = {u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"koef"_s, u"its_ds"_s, u"v_let"_s};

// A form as its rows hold it, gathered through the numbers that link them: the header's person,
// the periods under the header's number by n_zap, the preferential rows under each period's
// number by n_zap.
struct StoredForm {
    Record header;
    QMap<int, Record> periods;
    QMap<int, QMap<int, Record>> rows; // by the period's n_zap
};

int lineNumber(const Record& row)
{
    return row.value(u"n_zap"_s).toInt();
}

// The forms of a kind in the base by their person's SNILS, year, quarter and kind of
// information. Every row must belong to a form.
QMap<QString, StoredForm> storedForms(const QString& folder, const QString& stem)
{
    QMap<QString, QString> persons;
    for (const Record& person : records(folder, u"spisok.dbf"_s))
        persons.insert(person.value(u"num"_s), person.value(u"snils"_s));

    QMap<QString, QString> formOfNumber;
    QMap<QString, StoredForm> forms;
    for (const Record& header : records(folder, stem + u".dbf"_s)) {
        EXPECT_TRUE(persons.contains(header.value(u"num"_s))) << header.value(u"num"_s).toStdString();
        QString key = QStringList{persons.value(header.value(u"num"_s)), header.value(u"period"_s),
                                  header.value(u"kvartal"_s), header.value(u"tip_sved"_s)}
                          .join(u'|');
        // Forms of one key, possible in a base, are told apart by their order.
        while (forms.contains(key))
            key += u'+';
        forms[key].header = header;
        formOfNumber.insert(header.value(u"num_doc"_s), key);
    }
    QMap<QString, std::pair<QString, int>> periodOfNumber;
    for (const Record& period : records(folder, stem + u"s.dbf"_s)) {
        const QString key = formOfNumber.value(period.value(u"num_doc"_s));
        EXPECT_FALSE(key.isEmpty()) << "a period of no form: " << period.value(u"num_doc"_s).toStdString();
        EXPECT_FALSE(periodOfNumber.contains(period.value(u"num_doc2"_s))) << period.value(u"num_doc2"_s).toStdString();
        EXPECT_FALSE(forms[key].periods.contains(lineNumber(period))) << key.toStdString();
        forms[key].periods.insert(lineNumber(period), period);
        periodOfNumber.insert(period.value(u"num_doc2"_s), {key, lineNumber(period)});
    }
    for (const Record& row : records(folder, stem + u"l.dbf"_s)) {
        const auto period = periodOfNumber.constFind(row.value(u"num_doc2"_s));
        EXPECT_NE(period, periodOfNumber.cend()) << "a row of no period: " << row.value(u"num_doc2"_s).toStdString();
        if (period == periodOfNumber.cend())
            continue;
        EXPECT_EQ(row.value(u"num_doc"_s), forms[period->first].header.value(u"num_doc"_s));
        forms[period->first].rows[period->second].insert(lineNumber(row), row);
    }
    forms.removeIf([](const auto& form) { return form.value().header.isEmpty(); });
    return forms;
}

// What a kind of form writes into its packets and what the loader gives the rest.
struct FormKind {
    QString stem;
    QStringList header; // header fields the packet carries as stored
    bool composedOn;    // the form carries its compiled-on date
};

const FormKind kSzv6{u"szv6"_s,
                     {u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s, u"tip_sved"_s, u"strah"_s,
                      u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                     false};
const FormKind kSpv{u"spv"_s,
                    {u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s,
                     u"nak_upl"_s},
                    true};

// Every exported form is back with every value its document carries; the header fields the
// rows give are those of `derived`, by form key, as kDerived joined with '/'.
void expectLoadedBack(const FormKind& kind, const QMap<QString, StoredForm>& exported,
                      const QMap<QString, StoredForm>& imported, const QMap<QString, QString>& derived)
{
    ASSERT_EQ(imported.keys(), exported.keys());
    for (auto it = exported.cbegin(); it != exported.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const StoredForm& was = it.value();
        const StoredForm& is = imported[it.key()];
        // A cancelling form carries no sums.
        const bool cancelling = was.header.value(u"tip_sved"_s) == u"ОТМН"_s;
        for (const QString& field : kind.header) {
            const bool sum = QStringList{u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s}.contains(field);
            EXPECT_EQ(is.header.value(field), cancelling && sum ? u"0"_s : was.header.value(field)) << field.toStdString();
        }
        EXPECT_EQ(is.header.value(u"d_zapol"_s), kFillDate);
        EXPECT_EQ(is.header.value(u"check"_s), u"false"_s);
        if (kind.composedOn) {
            const QString date = was.header.value(u"d_sostav"_s);
            EXPECT_EQ(is.header.value(u"d_sostav"_s), date);
        }
        QStringList header;
        for (const QString& field : kDerived)
            header << is.header.value(field);
        EXPECT_EQ(header.join(u'/'), derived.value(it.key()));

        ASSERT_EQ(is.periods.keys(), was.periods.keys());
        for (auto period = was.periods.cbegin(); period != was.periods.cend(); ++period) {
            SCOPED_TRACE(period.key());
            const Record& loaded = is.periods[period.key()];
            for (const QString& field : {u"d_beg"_s, u"d_end"_s})
                EXPECT_EQ(loaded.value(field), period.value().value(field)) << field.toStdString();
            const QMap<int, Record> wasRows = was.rows.value(period.key());
            const QMap<int, Record> isRows = is.rows.value(period.key());
            ASSERT_EQ(isRows.keys(), wasRows.keys());
            for (auto row = wasRows.cbegin(); row != wasRows.cend(); ++row) {
                SCOPED_TRACE(row.key());
                const Record& loadedRow = isRows[row.key()];
                for (const QString& field : kRowFields)
                    EXPECT_EQ(loadedRow.value(field), row.value().value(field)) << field.toStdString();
                EXPECT_EQ(loadedRow.value(u"dop_stag"_s), u"1"_s);
                EXPECT_EQ(loadedRow.value(u"dolgn"_s), QString());
                for (const QString& field : {u"d_beg"_s, u"d_end"_s})
                    EXPECT_EQ(loadedRow.value(field), loaded.value(field)) << field.toStdString();
            }
        }
    }
}

// A person as a packet carries it: SNILS and names.
QStringList carriedPersons(const QList<Record>& rows)
{
    QStringList people;
    for (const Record& row : rows)
        people << QStringList{row.value(u"snils"_s), row.value(u"family"_s), row.value(u"name"_s), row.value(u"father"_s)}
                      .join(u'|');
    people.sort();
    return people;
}

// The packets the program's SZV-6 and SPV-1 exports write from the example forms, loaded back by
// the import's loader into the same base without those forms.
class Szv6RoundTrip : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        writeEmployer(base.databaseIni());
        setTodayForTests(QDate(2011, 4, 15));
    }
    void TearDown() override { setTodayForTests({}); }

    // Writes every formed packet of the window into `out`; the files of the type, by name.
    QStringList writePackets(const QWidget* window, const QString& out)
    {
        QDir().mkpath(out);
        ui.boxes().forgetShown();
        ui.boxes().push(box::all);
        ui.dialogs().push(out);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn7"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Запись пачек окончена!"_s}));
        QStringList paths;
        for (const QString& file : QDir(out).entryList(QDir::Files, QDir::Name))
            paths << QDir(out).filePath(file);
        return paths;
    }

    void zap(const QStringList& tables) const
    {
        for (const QString& table : tables) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }

    // Loads each packet of the type as the import window does after reading its envelope; the
    // log lines of all runs, each file's after its name.
    QStringList loadAll(const QStringList& paths, ImportOption option)
    {
        QStringList lines;
        for (const QString& path : paths) {
            PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
            EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
            if (envelope.header.DocType != kType)
                continue;
            screen = {};
            log.restart();
            const ImportRun run{envelope.document, envelope.header.DocType, envelope.header.DocCount, option,
                                base.databasePath(), log, screen};
            Szv6Loader(run).run();
            EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
            lines << QFileInfo(path).fileName().mid(34, 9) << log.lines();
        }
        return lines;
    }

    QList<Record> tablesOf(const QString& stem) const
    {
        QList<Record> rows;
        for (const QString& table : {stem + u".dbf"_s, stem + u"s.dbf"_s, stem + u"l.dbf"_s, u"spisok.dbf"_s,
                                     u"anket.dbf"_s, u"num.dbf"_s})
            rows += records(base.databasePath(), table);
        return rows;
    }

    // The forms of the packets, loaded back and compared; then loaded again under replace, which
    // leaves every row as it was and draws no number.
    void roundTrip(const FormKind& kind, const QStringList& packets, const QStringList& firstLog,
                   const QStringList& againLog, const QMap<QString, QString>& derived, bool withoutPersons)
    {
        QMap<QString, StoredForm> exported = storedForms(base.databasePath(), kind.stem);
        const QList<Record> persons = records(base.databasePath(), u"spisok.dbf"_s);
        const QList<Record> questionnaires = records(base.databasePath(), u"anket.dbf"_s);
        zap({kind.stem + u".dbf"_s, kind.stem + u"s.dbf"_s, kind.stem + u"l.dbf"_s});
        if (withoutPersons)
            zap({u"spisok.dbf"_s, u"anket.dbf"_s});

        EXPECT_EQ(loadAll(packets, ImportOption::Add), firstLog);
        const QMap<QString, StoredForm> imported = storedForms(base.databasePath(), kind.stem);
        exported.removeIf([&](const auto& form) { return !derived.contains(form.key()); });
        ASSERT_EQ(imported.size(), derived.size());
        expectLoadedBack(kind, exported, imported, derived);
        if (withoutPersons) {
            // Each person a document names is created once, with the names and SNILS it carries.
            QList<Record> named;
            for (const Record& person : persons) {
                if (std::any_of(derived.keyBegin(), derived.keyEnd(),
                                [&](const QString& key) { return key.startsWith(person.value(u"snils"_s) + u'|'); }))
                    named << person;
            }
            EXPECT_EQ(carriedPersons(records(base.databasePath(), u"spisok.dbf"_s)), carriedPersons(named));
        } else {
            EXPECT_EQ(records(base.databasePath(), u"spisok.dbf"_s), persons);
            EXPECT_EQ(records(base.databasePath(), u"anket.dbf"_s), questionnaires);
        }

        const QList<Record> loaded = tablesOf(kind.stem);
        EXPECT_EQ(loadAll(packets, ImportOption::Replace), againLog);
        EXPECT_EQ(tablesOf(kind.stem), loaded);
    }

    // The questionnaire of the person with that SNILS, as created by a load.
    Record questionnaireOf(const QString& snils) const
    {
        QString num;
        for (const Record& person : records(base.databasePath(), u"spisok.dbf"_s)) {
            if (person.value(u"snils"_s) == snils)
                num = person.value(u"num"_s);
        }
        for (const Record& questionnaire : records(base.databasePath(), u"anket.dbf"_s)) {
            if (questionnaire.value(u"num"_s) == num)
                return questionnaire;
        }
        return {};
    }

    ImportLog log;
    RecordingScreen screen;
};

// A file's log: its number, then for each document its warnings and its loaded line.
QStringList fileLog(const QString& packet, const QString& kind, int documents,
                    const QMap<int, QStringList>& warnings = {})
{
    QStringList lines{u"DCK-"_s + packet};
    for (int position = 1; position <= documents; ++position) {
        for (const QString& warning : warnings.value(position))
            lines << QString::number(position) + u'|' + warning;
        lines << QString::number(position) + u"|Информация. "_s + kind + u" загружена."_s;
    }
    return lines;
}

// A cancelling SZV-6 carries no address, which its loader warns of.
const QString kNoAddress = u"Предупреждение. Не найден Адрес."_s;

QString missingPerson(const QString& names)
{
    return u"Предупреждение. Дозаполните анкетные данные для "_s + names;
}

class Szv6PacketsRoundTrip : public Szv6RoundTrip, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Szv6RoundTrip::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
        writeExampleForms(Szv6Rows(base.databasePath()));
    }
};

// The first quarter of 2011, every kind: packets 5 to 11 of SZV-6 forms (12 is the ADV-6-2
// inventory). The header fields the rows give are the packet's, not those stored: a form without
// preferential rows loads as of kind 2, one with them as of kind 1.
TEST_P(Szv6PacketsRoundTrip, FormsLoadBackWithTheirPeriodsAndRows)
{
    const bool withoutPersons = GetParam();
    auto* window = ui.open<TfV_szv6>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2011"_s);
    UiHarness::setText(window, u"Period"_s, u"1"_s);
    UiHarness::setText(window, u"RzComboBox6"_s, u"ВСЕ"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    const QStringList packets = writePackets(window, QDir(ui.programDir()).filePath(u"szv6"_s));
    window->leave();
    ASSERT_EQ(packets.size(), 8);

    const QString word = u"СЗВ-6-1"_s;
    const QMap<QString, QString> derived = {
        {u"444-555-666 05|2011|1|ИСХД"_s, u"2/2//0//"_s},                    // Ёлкина
        {u"112-233-445 95|2011|1|ИСХД"_s, u"1/1/РКС/1.5/ДЕТИ/НЕТВКНИГЕ"_s},  // Иванов
        {u"123-456-789 64|2011|1|ИСХД"_s, u"2/2//0//"_s},                    // Петрова
        {u"111-111-111 45|2011|1|ИСХД"_s, u"2/2//0//"_s},                    // Сидоров
        {u"555-666-777 50|2011|1|ИСХД"_s, u"2/2//0//"_s},                    // Кузнецов
        {u"112-233-445 95|2011|1|КОРР"_s, u"2/2//0//"_s},                    // Иванов, corrective
        {u"333-444-555 61|2011|1|ОТМН"_s, u"2/2//0//"_s},                    // Яковлева, cancelling
        {u"222-333-444 16|2011|1|ИСХД"_s, u"1/1//0//"_s},                    // Андреев, SZV-6-2
    };
    const auto created = [&](const QString& names) {
        return withoutPersons ? QStringList{missingPerson(names)} : QStringList();
    };
    const QStringList firstLog =
        fileLog(u"00005"_s, word, 2,
                {{1, created(u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s)}, {2, created(u"ИВАНОВ ИВАН ИВАНОВИЧ"_s)}})
        + fileLog(u"00006"_s, word, 1, {{1, created(u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА"_s)}})
        + fileLog(u"00007"_s, word, 1, {{1, created(u"СИДОРОВ ПЁТР "_s)}})
        + fileLog(u"00008"_s, word, 1, {{1, created(u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ"_s)}})
        + fileLog(u"00009"_s, word, 1)
        + fileLog(u"00010"_s, word, 1, {{1, QStringList{kNoAddress} + created(u"ЯКОВЛЕВА АННА ИГОРЕВНА"_s)}})
        + fileLog(u"00011"_s, u"СЗВ-6-2"_s, 1, {{1, created(u"АНДРЕЕВ ОЛЕГ ПАВЛОВИЧ"_s)}});
    const QStringList againLog = fileLog(u"00005"_s, word, 2) + fileLog(u"00006"_s, word, 1)
                                 + fileLog(u"00007"_s, word, 1) + fileLog(u"00008"_s, word, 1)
                                 + fileLog(u"00009"_s, word, 1) + fileLog(u"00010"_s, word, 1, {{1, {kNoAddress}}})
                                 + fileLog(u"00011"_s, u"СЗВ-6-2"_s, 1);
    roundTrip(kSzv6, packets, firstLog, againLog, derived, withoutPersons);

    if (withoutPersons) {
        // The address of a created person is the packet's, as its registration address.
        const Record ivanov = questionnaireOf(u"112-233-445 95"_s);
        const Expected expected = {{u"r_index"_s, u"603000"_s},
                                   {u"r_region"_s, u"НИЖЕГОРОДСКАЯ обл"_s},
                                   {u"r_rayon"_s, u""_s},
                                   {u"r_gorod"_s, u"НИЖНИЙ НОВГОРОД г"_s},
                                   {u"r_street"_s, u"МАКСИМА ГОРЬКОГО ул"_s},
                                   {u"r_dom"_s, u"Д.12"_s},
                                   {u"r_korp"_s, u"КОРП.2"_s},
                                   {u"r_flat"_s, u"КВ.5"_s},
                                   {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                   {u"d_zapol"_s, kFillDate}};
        for (const auto& [field, value] : expected)
            EXPECT_EQ(ivanov.value(field), value) << field.toStdString();
        EXPECT_EQ(questionnaireOf(u"444-555-666 05"_s).value(u"r_gorod"_s), u"Москва"_s);
        EXPECT_EQ(questionnaireOf(u"444-555-666 05"_s).value(u"r_dom"_s), u"Д.12а"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Persons, Szv6PacketsRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Created" : "Kept"; });

class SpvPacketsRoundTrip : public Szv6RoundTrip, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Szv6RoundTrip::SetUp();
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2010"_s, u"4"_s));
        writeExamplePersons(Szv6Rows(base.databasePath()));
        writeExampleSpvForms(Szv6Rows(base.databasePath(), u"spv"_s));
    }
};

// The second half-year of 2010, each kind of information formed and written in turn.
TEST_P(SpvPacketsRoundTrip, FormsLoadBackWithTheirCompiledOnDate)
{
    const bool withoutPersons = GetParam();
    auto* window = ui.open<TfV_spv>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2010"_s);
    UiHarness::setText(window, u"Period"_s, u"2"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    QStringList packets;
    const QString out = QDir(ui.programDir()).filePath(u"spv"_s);
    for (const QString& information : {u"ИСХОДНЫЕ"_s, u"ОТМЕНЯЮЩИЕ"_s, u"КОРРЕКТИРУЮЩИЕ"_s}) {
        UiHarness::setText(window, u"RzComboBox6"_s, information);
        // Each kind's packets are numbered on from the last written.
        UiHarness::setText(window, u"RzSpinEdit1"_s, QString::number(5 + packets.size()));
        UiHarness::click(window, u"RzBitBtn2"_s);
        packets = writePackets(window, out);
    }
    window->leave();
    ASSERT_EQ(packets.size(), 7);

    const QString word = u"СПВ-1"_s;
    const QMap<QString, QString> derived = {
        {u"444-555-666 05|2010|2|ИСХД"_s, u"2/2//0//"_s},                 // Ёлкина
        {u"112-233-445 95|2010|2|ИСХД"_s, u"1/1/РКС/1.5//28-ПД"_s},       // Иванов
        {u"123-456-789 64|2010|2|ИСХД"_s, u"2/2//0//"_s},                 // Петрова
        {u"111-111-111 45|2010|2|ИСХД"_s, u"2/2//0//"_s},                 // Сидоров
        {u"555-666-777 50|2010|2|ИСХД"_s, u"2/2//0//"_s},                 // Кузнецов
        {u"222-333-444 16|2010|2|ИСХД"_s, u"2/2//0//"_s},                 // Андреев
        {u"333-444-555 61|2010|2|ОТМН"_s, u"2/2//0//"_s},                 // Яковлева, cancelling
        {u"112-233-445 95|2010|2|КОРР"_s, u"2/2//0//"_s},                 // Иванов, corrective
    };
    const auto created = [&](const QString& names) {
        return withoutPersons ? QStringList{missingPerson(names)} : QStringList();
    };
    const QStringList firstLog =
        fileLog(u"00005"_s, word, 2,
                {{1, created(u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s)}, {2, created(u"ИВАНОВ ИВАН ИВАНОВИЧ"_s)}})
        + fileLog(u"00006"_s, word, 1, {{1, created(u"ПЕТРОВА МАРИЯ СЕРГЕЕВНА"_s)}})
        + fileLog(u"00007"_s, word, 1, {{1, created(u"СИДОРОВ ПЁТР "_s)}})
        + fileLog(u"00008"_s, word, 1, {{1, created(u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ"_s)}})
        + fileLog(u"00009"_s, word, 1, {{1, created(u"АНДРЕЕВ ОЛЕГ ПАВЛОВИЧ"_s)}})
        + fileLog(u"00010"_s, word, 1, {{1, created(u"ЯКОВЛЕВА АННА ИГОРЕВНА"_s)}})
        + fileLog(u"00011"_s, word, 1);
    QStringList againLog;
    for (const QString& packet : {u"00006"_s, u"00007"_s, u"00008"_s, u"00009"_s, u"00010"_s, u"00011"_s})
        againLog += fileLog(packet, word, 1);
    againLog = fileLog(u"00005"_s, word, 2) + againLog;
    roundTrip(kSpv, packets, firstLog, againLog, derived, withoutPersons);
}

INSTANTIATE_TEST_SUITE_P(Persons, SpvPacketsRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Created" : "Kept"; });

} // namespace
} // namespace vorn::test::szv6_round_trip_test
