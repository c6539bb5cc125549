#include "import/Adv23Loader.h"
#include "import/Adv8Loader.h"
#include "import/Dsv1Loader.h"

#include "printing/PacketEnvelope.h"
#include "tests/applications/ApplicationFixture.h"
#include "tests/import/ImportFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::application_round_trip_test {
namespace {

template <Adv23Loader::Kind kind>
class Adv23As {
public:
    explicit Adv23As(const ImportRun& run)
        : m_loader(run, kind)
    {
    }
    void run() { m_loader.run(); }

private:
    Adv23Loader m_loader;
};

const QStringList kAddressParts = {u"index"_s, u"region"_s, u"rayon"_s, u"gorod"_s, u"punkt"_s,
                                   u"street"_s, u"dom"_s,   u"korp"_s,  u"flat"_s};

QStringList prefixed(const QString& prefix, const QStringList& parts)
{
    QStringList fields;
    for (const QString& part : parts)
        fields << prefix + part;
    return fields;
}

// What an ADV-2 or ADV-3 document carries of its application.
const QStringList kCarriedApplication = QStringList{u"family"_s,   u"name"_s,     u"father"_s,  u"pol"_s,
                                                    u"osob_d_b"_s, u"d_b_d"_s,    u"d_b_m"_s,   u"d_b_y"_s,
                                                    u"d_birth"_s,  u"tip_rogd"_s, u"punkt"_s,   u"rayon"_s,
                                                    u"region"_s,   u"country"_s,  u"grajdan"_s, u"telefon"_s,
                                                    u"otm_otch"_s, u"otm_mest"_s, u"d_zapol"_s}
                                        + prefixed(u"r_"_s, kAddressParts) + prefixed(u"f_"_s, kAddressParts);
// What an ADV-8 document carries of its record.
const QStringList kCarriedDeath = QStringList{u"snils"_s,   u"family"_s,  u"name"_s,       u"father"_s,  u"pol"_s,
                                              u"osob_d_b"_s, u"d_b_d"_s,  u"d_b_m"_s,      u"d_b_y"_s,   u"d_birth"_s,
                                              u"d_dead"_s,  u"n_akt"_s,   u"d_akt"_s,      u"tip_rogd"_s, u"punkt"_s,
                                              u"rayon"_s,   u"region"_s,  u"country"_s,    u"d_zapol"_s, u"tip_dok"_s,
                                              u"naimen_dok"_s, u"ser1"_s, u"ser2"_s,       u"nomer"_s,   u"d_vid"_s,
                                              u"kem_vid"_s}
                                  + prefixed(u"r_"_s, kAddressParts);
const QStringList kCarriedVoluntary = {u"pfr"_s, u"d_zay"_s, u"udost"_s};

using KeyOf = std::function<QString(const Record&)>;

// The rows of a table by a key that names each one, unique.
QMap<QString, Record> keyed(const QList<Record>& rows, const KeyOf& key)
{
    QMap<QString, Record> byKey;
    for (const Record& row : rows) {
        EXPECT_FALSE(byKey.contains(key(row))) << key(row).toStdString();
        byKey.insert(key(row), row);
    }
    return byKey;
}

void expectCarried(const QMap<QString, Record>& was, const QMap<QString, Record>& is, const QStringList& fields)
{
    ASSERT_EQ(is.keys(), was.keys());
    for (auto it = was.cbegin(); it != was.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        for (const QString& field : fields)
            EXPECT_EQ(is[it.key()].value(field), it.value().value(field)) << field.toStdString();
    }
}

// The numbers a loaded table's rows took, sorted: the counter's next ones.
void expectNextNumbers(const QList<Record>& rows, qint64 before)
{
    QList<qint64> numbers;
    QList<qint64> expected;
    for (const Record& row : rows) {
        numbers << row.value(u"num_doc"_s).toLongLong();
        expected << before + expected.size() + 1;
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, expected);
}

class ApplicationRoundTrip : public ApplicationWindowFixture {
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_adv2"_s, u"num_adv3"_s, u"num_adv8"_s, u"num_dsv1"_s},
                  {{500, 40, 50, 60, 70}});
    }

    // Two persons: АНДРЕЕВА (101) with both addresses and СМИРНОВ (102) with the registration
    // address alone, fields the documents do not carry filled in.
    void fillPersons() const
    {
        rows.person(101, u"АНДРЕЕВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-445 95"_s,
                    Row{{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1961, 2, 3)}, {u"otdel"_s, 3},
                        {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"nomer"_s, u"123456"_s}}
                        + registration() + actual());
        rows.person(102, u"СМИРНОВ"_s, u"ОЛЕГ"_s, u"ИГОРЕВИЧ"_s, u"112-233-446 96"_s,
                    Row{{u"pol"_s, u"МУЖСКОЙ"_s}, {u"tip_rogd"_s, u"ОСОБОЕ"_s}, {u"r_index"_s, u"607650"_s},
                        {u"r_gorod"_s, u"КСТОВО Г"_s}, {u"r_street"_s, u"ЛЕНИНА УЛ"_s}, {u"r_dom"_s, u"Д.5"_s}});
    }

    static Row registration()
    {
        return {{u"r_index"_s, u"603000"_s},          {u"r_country"_s, u"РОССИЯ"_s},
                {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s},
                {u"r_gorod"_s, u"КСТОВО Г"_s},         {u"r_punkt"_s, u"ЧЕРНЫШИХА Д"_s},
                {u"r_street"_s, u"ЛЕНИНА УЛ"_s},       {u"r_dom"_s, u"Д.12"_s},
                {u"r_korp"_s, u"КОРП.2"_s},            {u"r_flat"_s, u"КВ.5"_s}};
    }
    static Row actual()
    {
        return {{u"f_index"_s, u"603001"_s},          {u"f_country"_s, u"РОССИЯ"_s},
                {u"f_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"f_rayon"_s, u"ПРИОКСКИЙ"_s},
                {u"f_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s}, {u"f_street"_s, u"БОЛЬШАЯ ПОКРОВСКАЯ УЛ"_s},
                {u"f_dom"_s, u"Д.7"_s},                {u"f_flat"_s, u"КВ.31"_s}};
    }

    // Applications of the table: one that changes every datum, one with a special birth
    // date and both cancel marks, one that changes only the surname, and one of the other
    // person that changes nothing but the fill date.
    void fillApplications(const QString& table) const
    {
        const Row born = {{u"tip_rogd"_s, u"ОСОБОЕ"_s}, {u"punkt"_s, u"ГОРЬКИЙ"_s}, {u"rayon"_s, u"СОВЕТСКИЙ"_s},
                          {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}, {u"country"_s, u"СССР"_s}};
        rows.application(table, 10, 101,
                         Row{{u"family"_s, u"СМИРНОВА"_s}, {u"name"_s, u"АННА"_s}, {u"father"_s, u"ПАВЛОВНА"_s},
                             {u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1961, 2, 4)}, {u"grajdan"_s, u"РОССИЯ"_s},
                             {u"telefon"_s, u"22-33-44"_s}, {u"d_zapol"_s, QDate(2011, 3, 1)}}
                             + born + registration() + actual());
        rows.application(table, 11, 101,
                         {{u"family"_s, u"ВОСКРЕСЕНСКАЯ-ПРЕОБРАЖЕНСКАЯ"_s}, {u"osob_d_b"_s, true}, {u"d_b_m"_s, 4},
                          {u"d_b_y"_s, 1962}, {u"otm_otch"_s, u"ОТМЕНЕНО"_s}, {u"otm_mest"_s, u"ОТМЕНЕНО"_s},
                          {u"f_gorod"_s, u"КСТОВО Г"_s}, {u"d_zapol"_s, QDate(2011, 3, 2)}});
        rows.application(table, 12, 101, {{u"family"_s, u"ЕГОРОВА"_s}, {u"d_zapol"_s, QDate(2011, 3, 3)}});
        rows.application(table, 13, 102, {{u"d_zapol"_s, QDate(2011, 3, 4)}});
    }

    // Death records: one with every field, one with a special birth date, another identity
    // document and no number, two namesakes of different SNILS, and one without any date.
    void fillDeaths() const
    {
        const Row full = Row{{u"pol"_s, u"МУЖСКОЙ"_s},      {u"d_birth"_s, QDate(1940, 2, 3)},
                             {u"d_dead"_s, QDate(2011, 1, 20)}, {u"n_akt"_s, u"1234"_s},
                             {u"d_akt"_s, QDate(2011, 1, 22)},  {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                             {u"punkt"_s, u"АРЗАМАС"_s},        {u"rayon"_s, u"АРЗАМАССКИЙ"_s},
                             {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}, {u"country"_s, u"СССР"_s},
                             {u"d_zapol"_s, QDate(2011, 3, 3)}, {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                             {u"naimen_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"ser1"_s, u"22"_s},
                             {u"ser2"_s, u"04"_s},              {u"nomer"_s, u"654321"_s},
                             {u"d_vid"_s, QDate(2002, 10, 10)}, {u"kem_vid"_s, u"ОВД АРЗАМАСА"_s}}
                         + registration();
        rows.death(20, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s, full);
        rows.death(21, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-447 97"_s,
                   {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1950, 5, 6)}, {u"d_dead"_s, QDate(2011, 2, 1)},
                    {u"n_akt"_s, u"99"_s}, {u"d_akt"_s, QDate(2011, 2, 2)}, {u"d_zapol"_s, QDate(2011, 3, 4)},
                    {u"nomer"_s, u"0"_s}});
        rows.death(23, u"ЯКОВЛЕВ"_s, u"ЯКОВ"_s, u""_s, u""_s, {{u"n_akt"_s, u"5"_s}, {u"nomer"_s, u"0"_s}});
        rows.death(22, u"КУЗНЕЦОВА"_s, u"МАРИЯ"_s, u""_s, u"112-233-448 98"_s,
                   {{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"osob_d_b"_s, true}, {u"d_b_m"_s, 5}, {u"d_b_y"_s, 1930},
                    {u"d_dead"_s, QDate(2010, 12, 31)}, {u"n_akt"_s, u"7"_s}, {u"d_akt"_s, QDate(2011, 1, 10)},
                    {u"d_zapol"_s, QDate(2011, 3, 5)}, {u"tip_dok"_s, u"ПРОЧЕЕ"_s},
                    {u"naimen_dok"_s, u"СПРАВКА ОБ ОСВОБОЖДЕНИИ"_s}, {u"ser1"_s, u"IV"_s}, {u"ser2"_s, u"ЖА"_s},
                    {u"nomer"_s, u"0"_s}, {u"d_vid"_s, QDate(2009, 12, 1)}, {u"kem_vid"_s, u"ИК-2"_s},
                    {u"r_street"_s, u"ЛЕСНАЯ УЛ"_s}, {u"r_dom"_s, u"Д.1"_s}});
    }

    // DSV-1 applications: two offices of one person, and two of the other, one of them of the
    // zero date an earlier import stored for a missing date.
    void fillVoluntary() const
    {
        rows.application(u"dsv1.dbf"_s, 33, 102,
                         {{u"pfr"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s}, {u"d_zay"_s, QDate(1899, 12, 30)},
                          {u"udost"_s, u"ПЕТРОВА П.П."_s}});
        rows.application(u"dsv1.dbf"_s, 30, 101,
                         {{u"pfr"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s}, {u"d_zay"_s, QDate(2011, 3, 1)},
                          {u"udost"_s, u"ИВАНОВА И.И."_s}});
        rows.application(u"dsv1.dbf"_s, 31, 101,
                         {{u"pfr"_s, u"УПФР В ПРИОКСКОМ Р-НЕ"_s}, {u"d_zay"_s, QDate(2011, 3, 1)},
                          {u"udost"_s, u""_s}});
        rows.application(u"dsv1.dbf"_s, 32, 102,
                         {{u"pfr"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s}, {u"d_zay"_s, QDate(2011, 3, 9)},
                          {u"udost"_s, u"ПЕТРОВА П.П."_s}});
    }

    // The family of the person a number names in the list.
    QString personOf(const QString& num) const
    {
        for (const Record& person : records(base.databasePath(), u"spisok.dbf"_s)) {
            if (person.value(u"num"_s) == num)
                return person.value(u"family"_s);
        }
        return u"?"_s + num;
    }

    QList<Record> rowsOf(const QString& table) const { return records(base.databasePath(), table); }
    Record counters() const { return rowsOf(u"num.dbf"_s).value(0); }

    void empty(const QString& table) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }

    // Loads the packet file as the import window does after reading its envelope.
    template <class Loader>
    QStringList loadFile(const QString& path, const QString& type, ImportOption option)
    {
        PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
        EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
        EXPECT_EQ(envelope.header.DocType, type);
        return runLoader<Loader>(envelope.document, envelope.header.DocType, envelope.header.DocCount, option,
                                 base.databasePath(), log, screen);
    }

    static QStringList loadedLines(int count, const QString& text)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString::number(i) + u'|' + text;
        return lines;
    }

    ImportLog log;
    RecordingScreen screen;
};

// The exchange and duplicate applications the export writes load back, for the persons of
// the base, into a table without them: every value the documents carry, each application
// linked to the person of its certificate's name, new numbers of the kind's counter, and the
// countries, which no document carries, empty. A second load under replace leaves the same
// rows and draws no number.
TEST_F(ApplicationRoundTrip, CertificateApplicationsLoadBackAsTheyWere)
{
    struct Case {
        ApplicationKind kind;
        QString table;
        QString type;
        QString counter;
        QString loaded;
        std::function<QStringList(const QString&, ImportOption)> load;
    };
    const Case cases[] = {
        {ApplicationKind::Adv2, u"adv2.dbf"_s, u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s, u"num_adv2"_s,
         u"Информация. Заявление об обмене страхового свидетельства загружено."_s,
         [this](const QString& path, ImportOption option) {
             return loadFile<Adv23As<Adv23Loader::Kind::Adv2>>(path, u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s, option);
         }},
        {ApplicationKind::Adv3, u"adv3.dbf"_s, u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s, u"num_adv3"_s,
         u"Информация. Заявление о выдаче дубликата страхового свидетельства загружено."_s,
         [this](const QString& path, ImportOption option) {
             return loadFile<Adv23As<Adv23Loader::Kind::Adv3>>(path, u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s, option);
         }},
    };
    fillPersons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        fillApplications(c.table);
        const QString packet = writeOnePacket(c.kind, folder(u"out-"_s + c.table));
        ASSERT_FALSE(packet.isEmpty());
        const KeyOf key = [this](const Record& row) {
            return personOf(row.value(u"num"_s)) + u'/' + row.value(u"family"_s) + u' ' + row.value(u"name"_s) + u' '
                   + row.value(u"father"_s);
        };
        const QMap<QString, Record> exported = keyed(rowsOf(c.table), key);
        ASSERT_EQ(exported.size(), 4);
        empty(c.table);
        const QList<Record> persons = rowsOf(u"spisok.dbf"_s);
        const Record before = counters();

        const QStringList loaded = loadedLines(4, c.loaded);
        EXPECT_EQ(c.load(packet, ImportOption::Replace), loaded);
        EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
        const QList<Record> imported = rowsOf(c.table);
        expectCarried(exported, keyed(imported, key), kCarriedApplication);
        for (const Record& row : imported) {
            EXPECT_EQ(row.value(u"r_country"_s), u""_s);
            EXPECT_EQ(row.value(u"f_country"_s), u""_s);
            EXPECT_EQ(row.value(u"check"_s), u"false"_s);
        }
        expectNextNumbers(imported, before.value(c.counter).toLongLong());
        Record after = before;
        after[c.counter] = QString::number(before.value(c.counter).toLongLong() + 4);
        EXPECT_EQ(counters(), after);
        EXPECT_EQ(rowsOf(u"spisok.dbf"_s), persons);

        EXPECT_EQ(c.load(packet, ImportOption::Replace), loaded);
        EXPECT_EQ(rowsOf(c.table), imported);
        EXPECT_EQ(counters(), after);
    }
}

// The death records the export writes load back into a table without them, namesakes of
// different SNILS each into a record of its own, and again under replace each onto its own.
TEST_F(ApplicationRoundTrip, DeathRecordsLoadBackAsTheyWere)
{
    fillDeaths();
    const QString packet = writeOnePacket(ApplicationKind::Adv8, folder(u"out"_s));
    ASSERT_FALSE(packet.isEmpty());
    const KeyOf key = [](const Record& row) {
        return row.value(u"family"_s) + u' ' + row.value(u"name"_s) + u' ' + row.value(u"father"_s) + u'/'
               + row.value(u"snils"_s);
    };
    const QMap<QString, Record> exported = keyed(rowsOf(u"adv8.dbf"_s), key);
    ASSERT_EQ(exported.size(), 4);
    empty(u"adv8.dbf"_s);
    const Record before = counters();

    // The dates a record lacks are written as empty elements, which the loader takes for dates
    // not given, without a warning, and writes empty again.
    const QString loadedText = u"Информация. Сведения о смерти загружены."_s;
    const QStringList loaded = loadedLines(4, loadedText);
    EXPECT_EQ(loadFile<Adv8Loader>(packet, u"СВЕДЕНИЯ_О_СМЕРТИ"_s, ImportOption::Replace), loaded);
    const QList<Record> imported = rowsOf(u"adv8.dbf"_s);
    expectCarried(exported, keyed(imported, key), kCarriedDeath);
    for (const Record& row : imported) {
        EXPECT_EQ(row.value(u"r_country"_s), u""_s);
        EXPECT_EQ(row.value(u"check"_s), u"false"_s);
    }
    expectNextNumbers(imported, before.value(u"num_adv8"_s).toLongLong());
    const Record after = counters();
    EXPECT_EQ(after.value(u"num_adv8"_s).toLongLong(), before.value(u"num_adv8"_s).toLongLong() + 4);

    EXPECT_EQ(loadFile<Adv8Loader>(packet, u"СВЕДЕНИЯ_О_СМЕРТИ"_s, ImportOption::Replace), loaded);
    EXPECT_EQ(rowsOf(u"adv8.dbf"_s), imported);
    EXPECT_EQ(counters(), after);
}

// The DSV-1 applications the export writes load back for the persons of the base, each
// linked to its person, the list untouched; into a base without the persons they create each
// person once, with the name, SNILS and the address the document carries (the actual one
// when the person has it), and link the applications to them. A second load under replace
// leaves the same rows and draws no number.
TEST_F(ApplicationRoundTrip, VoluntaryApplicationsLoadBackAsTheyWere)
{
    fillPersons();
    fillVoluntary();
    const QString packet = writeOnePacket(ApplicationKind::Dsv1, folder(u"out"_s));
    ASSERT_FALSE(packet.isEmpty());
    const KeyOf key = [this](const Record& row) {
        return personOf(row.value(u"num"_s)) + u'/' + row.value(u"pfr"_s) + u'/' + row.value(u"d_zay"_s);
    };
    const QMap<QString, Record> exported = keyed(rowsOf(u"dsv1.dbf"_s), key);
    ASSERT_EQ(exported.size(), 4);
    const QList<Record> persons = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    const QMap<QString, Record> wasQuestioned =
        keyed(questionnaires, [this](const Record& row) { return personOf(row.value(u"num"_s)); });
    const QString type = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
    const QStringList loaded = loadedLines(4, u"Информация. Заявление ДСВ-1 загружено."_s);

    {
        SCOPED_TRACE("persons in the base");
        empty(u"dsv1.dbf"_s);
        const Record before = counters();
        EXPECT_EQ(loadFile<Dsv1Loader>(packet, type, ImportOption::Replace), loaded);
        const QList<Record> imported = rowsOf(u"dsv1.dbf"_s);
        expectCarried(exported, keyed(imported, key), kCarriedVoluntary);
        expectNextNumbers(imported, before.value(u"num_dsv1"_s).toLongLong());
        EXPECT_EQ(rowsOf(u"spisok.dbf"_s), persons);
        EXPECT_EQ(rowsOf(u"anket.dbf"_s), questionnaires);
        const Record after = counters();
        EXPECT_EQ(after.value(u"num"_s), before.value(u"num"_s));

        EXPECT_EQ(loadFile<Dsv1Loader>(packet, type, ImportOption::Replace), loaded);
        EXPECT_EQ(rowsOf(u"dsv1.dbf"_s), imported);
        EXPECT_EQ(counters(), after);
    }
    {
        SCOPED_TRACE("persons created");
        for (const QString& table : {u"dsv1.dbf"_s, u"spisok.dbf"_s, u"anket.dbf"_s})
            empty(table);
        const Record before = counters();
        const QString created = u"Предупреждение. Дозаполните анкетные данные для "_s;
        EXPECT_EQ(loadFile<Dsv1Loader>(packet, type, ImportOption::Replace),
                  QStringList({u"1|"_s + created + u"АНДРЕЕВА АННА ПАВЛОВНА"_s, loaded[0], loaded[1],
                               u"3|"_s + created + u"СМИРНОВ ОЛЕГ ИГОРЕВИЧ"_s, loaded[2], loaded[3]}));
        const QList<Record> imported = rowsOf(u"dsv1.dbf"_s);
        expectCarried(exported, keyed(imported, key), kCarriedVoluntary);
        expectNextNumbers(imported, before.value(u"num_dsv1"_s).toLongLong());

        const QMap<QString, Record> wasListed =
            keyed(persons, [](const Record& row) { return row.value(u"family"_s); });
        const QMap<QString, Record> listed =
            keyed(rowsOf(u"spisok.dbf"_s), [](const Record& row) { return row.value(u"family"_s); });
        expectCarried(wasListed, listed, {u"family"_s, u"name"_s, u"father"_s, u"snils"_s});
        // A questionnaire is keyed by its person through the new list's numbers.
        QMap<QString, Record> questioned;
        for (const Record& row : rowsOf(u"anket.dbf"_s)) {
            const auto person = std::find_if(listed.cbegin(), listed.cend(), [&](const Record& p) {
                return p.value(u"num"_s) == row.value(u"num"_s);
            });
            ASSERT_NE(person, listed.cend()) << row.value(u"num"_s).toStdString();
            questioned.insert(person.key(), row);
        }
        ASSERT_EQ(questioned.keys(), wasQuestioned.keys());
        // АНДРЕЕВА lives at her actual address, СМИРНОВ at his registration one: either comes
        // back as the registration address, without its country.
        const QStringList registration = prefixed(u"r_"_s, kAddressParts);
        const QStringList actual = prefixed(u"f_"_s, kAddressParts);
        for (int i = 0; i < registration.size(); ++i) {
            EXPECT_EQ(questioned[u"АНДРЕЕВА"_s].value(registration[i]), wasQuestioned[u"АНДРЕЕВА"_s].value(actual[i]))
                << registration[i].toStdString();
            EXPECT_EQ(
                questioned[u"СМИРНОВ"_s].value(registration[i]), wasQuestioned[u"СМИРНОВ"_s].value(registration[i]))
                << registration[i].toStdString();
        }
        for (const Record& row : questioned) {
            EXPECT_EQ(row.value(u"r_country"_s), u""_s);
            EXPECT_EQ(row.value(u"f_index"_s), u""_s);
            EXPECT_EQ(row.value(u"tip_rogd"_s), u"СТАНДАРТНОЕ"_s);
            EXPECT_EQ(row.value(u"d_zapol"_s), u"2011-03-15"_s);
        }
        const Record after = counters();
        EXPECT_EQ(after.value(u"num"_s).toLongLong(), before.value(u"num"_s).toLongLong() + 2);

        const QList<Record> list = rowsOf(u"spisok.dbf"_s);
        const QList<Record> anket = rowsOf(u"anket.dbf"_s);
        EXPECT_EQ(loadFile<Dsv1Loader>(packet, type, ImportOption::Replace), loaded);
        EXPECT_EQ(rowsOf(u"dsv1.dbf"_s), imported);
        EXPECT_EQ(rowsOf(u"spisok.dbf"_s), list);
        EXPECT_EQ(rowsOf(u"anket.dbf"_s), anket);
        EXPECT_EQ(counters(), after);
    }
}

} // namespace
} // namespace vorn::test::application_round_trip_test
