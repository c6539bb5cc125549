/*
 * Checks that persons exported as a questionnaire packet come back unchanged when the packet is
 * loaded. The test fills three persons, writes the packet, snapshots the tables, empties them,
 * loads the packet and compares field by field. Person numbers are newly drawn on import, so the
 * snapshots are matched by family name instead. A second load of the same packet must then leave
 * both tables and the person counter as they were. The order matters: the snapshot has to precede
 * the emptying, and the counter has to be read before the first load.
 */
#include "import/Adv1Loader.h"

#include "printing/PacketEnvelope.h"
#include "tests/applications/ApplicationFixture.h"
#include "tests/import/ImportFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::adv1_round_trip_test {
namespace {

// The fields an АНКЕТА_ЗЛ carries, of the list and of the questionnaire.
const QStringList kCarriedNames = {u"family"_s, u"name"_s, u"father"_s};
// The country fields r_country and f_country are left out on purpose: the test expects them to be
// empty after import. The linking field num is absent too, because an imported person gets a new
// number.
const QStringList kCarriedQuestionnaire = {
    u"pol"_s,     u"osob_d_b"_s, u"d_b_d"_s,    u"d_b_m"_s,   u"d_b_y"_s,   u"d_birth"_s,  u"tip_rogd"_s,
    u"punkt"_s,   u"rayon"_s,    u"region"_s,   u"country"_s, u"grajdan"_s, u"r_index"_s,  u"r_region"_s,
    u"r_rayon"_s, u"r_gorod"_s,  u"r_punkt"_s,  u"r_street"_s, u"r_dom"_s,  u"r_korp"_s,   u"r_flat"_s,
    u"f_index"_s, u"f_region"_s, u"f_rayon"_s,  u"f_gorod"_s, u"f_punkt"_s, u"f_street"_s, u"f_dom"_s,
    u"f_korp"_s,  u"f_flat"_s,   u"telefon"_s,  u"tip_dok"_s, u"naimen_dok"_s, u"ser1"_s,  u"ser2"_s,
    u"nomer"_s,   u"d_vid"_s,    u"kem_vid"_s,  u"d_zapol"_s};

// A person as its two rows hold it, the questionnaire found through the list row's number.
struct PersonRecord {
    // The spisok.dbf row, with the name fields and num.
    Record list;
    // The anket.dbf row that has the same num.
    Record questionnaire;
};

// Reads the questionnaires first, indexed by num, then joins each list row to its own. Family
// names must be unique in the base: a repeated one would replace the earlier entry, which the
// caller would notice as a smaller map.
QMap<QString, PersonRecord> personsByFamily(const QString& folder)
{
    QMap<QString, Record> questionnaires;
    for (const Record& row : records(folder, u"anket.dbf"_s)) {
        // Two questionnaires under one number would make the link ambiguous. The expectation
        // records the failure but does not stop, and the later row then takes the place of the
        // earlier.
        EXPECT_FALSE(questionnaires.contains(row.value(u"num"_s))) << row.value(u"num"_s).toStdString();
        questionnaires.insert(row.value(u"num"_s), row);
    }
    QMap<QString, PersonRecord> persons;
    for (const Record& row : records(folder, u"spisok.dbf"_s)) {
        EXPECT_TRUE(questionnaires.contains(row.value(u"num"_s))) << row.value(u"family"_s).toStdString();
        // For a number without a questionnaire, value() yields a default Record, so the join still
        // completes after the failure recorded above.
        persons.insert(row.value(u"family"_s), {row, questionnaires.value(row.value(u"num"_s))});
    }
    return persons;
}

class Adv1RoundTrip : public ApplicationWindowFixture {
protected:
    // The persons of the example base: every carried field filled, one with a special birth
    // date, both addresses or the registration one alone, identity documents of a kind and
    // of "ПРОЧЕЕ", and fields the questionnaire does not carry.
    void fillPersons() const
    {
        const Row registration = {{u"r_index"_s, u"603000"_s},      {u"r_country"_s, u"РОССИЯ"_s},
                                  {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s},
                                  {u"r_gorod"_s, u"КСТОВО Г"_s},     {u"r_punkt"_s, u"ЧЕРНЫШИХА Д"_s},
                                  {u"r_street"_s, u"ЛЕНИНА УЛ"_s},   {u"r_dom"_s, u"Д.12"_s},
                                  {u"r_korp"_s, u"КОРП.2"_s},        {u"r_flat"_s, u"КВ.5"_s}};
        // Has no f_punkt or f_korp, so the comparison also covers address parts left blank within
        // a filled address.
        const Row actual = {{u"f_index"_s, u"603001"_s},     {u"f_country"_s, u"РОССИЯ"_s},
                            {u"f_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"f_rayon"_s, u"ПРИОКСКИЙ"_s},
                            {u"f_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s},
                            {u"f_street"_s, u"БОЛЬШАЯ ПОКРОВСКАЯ УЛ"_s}, {u"f_dom"_s, u"Д.7"_s},
                            {u"f_flat"_s, u"КВ.31"_s}};
        const Row born = {{u"tip_rogd"_s, u"ОСОБОЕ"_s},  {u"punkt"_s, u"ГОРЬКИЙ"_s}, {u"rayon"_s, u"СОВЕТСКИЙ"_s},
                          {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}, {u"country"_s, u"СССР"_s}, {u"grajdan"_s, u"РОССИЯ"_s}};
        const Row passport = {{u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"naimen_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                              {u"ser1"_s, u"22"_s},                {u"ser2"_s, u"03"_s},
                              {u"nomer"_s, u"123456"_s},           {u"d_vid"_s, QDate(2003, 7, 15)},
                              {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s}};
        const Row other = {{u"tip_dok"_s, u"ПРОЧЕЕ"_s}, {u"naimen_dok"_s, u"СПРАВКА ОБ ОСВОБОЖДЕНИИ"_s},
                           {u"ser1"_s, u"IV"_s},        {u"ser2"_s, u"ЖА"_s},
                           {u"nomer"_s, u"7788"_s},     {u"d_vid"_s, QDate(2009, 12, 1)},
                           {u"kem_vid"_s, u"ИК-2"_s}};
        // Values outside the carried lists. The inn is later expected to come back empty, which
        // shows that the import does not find it elsewhere.
        const Row uncarried = {{u"inn"_s, u"526000000001"_s}, {u"otdel"_s, 3}, {u"dolgn"_s, 4}};

        // The first Row is named explicitly because a bare braced list cannot be an operand of +.
        // The tabnum of 15 given here must read 0 after the import.
        rows.person(101, u"АНДРЕЕВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-445 95"_s,
                    Row{{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1961, 2, 3)}, {u"telefon"_s, u"22-33-44"_s},
                        {u"d_zapol"_s, QDate(2011, 3, 1)}}
                        + born + registration + actual + passport + uncarried,
                    {{u"tabnum"_s, 15}, {u"uvol"_s, true}});
        // The special birth date is given in parts, day 0, month 4, year 1962, with osob_d_b set
        // and no d_birth. This person has the registration address alone.
        rows.person(102, u"СМИРНОВ"_s, u"ОЛЕГ"_s, u"ИГОРЕВИЧ"_s, u"112-233-446 96"_s,
                    Row{{u"pol"_s, u"МУЖСКОЙ"_s}, {u"osob_d_b"_s, true}, {u"d_b_d"_s, 0}, {u"d_b_m"_s, 4},
                        {u"d_b_y"_s, 1962}, {u"telefon"_s, u"8-831-000-00-00"_s}, {u"d_zapol"_s, QDate(2011, 3, 2)}}
                        + born + registration + other);
        // The sparse case: no patronymic, no insurance number, no telephone, and the actual
        // address without a registration one.
        rows.person(103, u"ЕГОРОВ"_s, u"ИВАН"_s, u""_s, u""_s,
                    Row{{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1990, 12, 31)},
                        {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"punkt"_s, u"МОСКВА"_s}, {u"grajdan"_s, u"РОССИЯ"_s},
                        {u"d_zapol"_s, QDate(2011, 3, 3)}}
                        + actual + passport);
    }

    // Loads the packet file as the import window does after reading its envelope.
    QStringList loadFile(const QString& path, ImportOption option)
    {
        // The loader takes its document, type and count from this envelope, so the envelope has to
        // be read first.
        PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
        EXPECT_TRUE(envelope.loaded()) << envelope.message.toStdString();
        EXPECT_EQ(envelope.header.DocType, u"АНКЕТА_ЗЛ"_s);
        return runLoader<Adv1Loader>(envelope.document, envelope.header.DocType, envelope.header.DocCount, option,
                                     base.databasePath(), log, screen);
    }

    // Empties the list and the questionnaires together, so that no row of one is left without its
    // partner. The person counter is not touched here.
    void removePersons() const
    {
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s}) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }

    ImportLog log;
    RecordingScreen screen;
};

// The questionnaires the ADV-1 export writes load into a base without those persons and give
// back every value they carry, each person's rows linked by a number of the counter; a second
// load under replace changes nothing and draws no number.
TEST_F(Adv1RoundTrip, TheExportedQuestionnairesLoadBackAsTheyWere)
{
    fillPersons();
    const QString packet = writeOnePacket(ApplicationKind::Adv1, folder(u"out"_s));
    ASSERT_FALSE(packet.isEmpty());
    const QMap<QString, PersonRecord> exported = personsByFamily(base.databasePath());
    // Three entries prove that no two persons shared a family name and that the comparison loop
    // below will not run over an empty map.
    ASSERT_EQ(exported.size(), 3);
    removePersons();
    // Read after the emptying and just before the load, so the numbers expected later are counted
    // from here.
    const qint64 before = personCounter(base.databasePath()).toLongLong();

    QStringList loaded;
    // One message per person, prefixed by its position in the packet: "1|...", "2|...", "3|...".
    for (const QString& number : {u"1"_s, u"2"_s, u"3"_s})
        loaded << number + u"|Информация. Анкетные данные загружены."_s;
    EXPECT_EQ(loadFile(packet, ImportOption::Replace), loaded);
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});

    const QMap<QString, PersonRecord> imported = personsByFamily(base.databasePath());
    // Fatal, since the loop looks up every exported family in the imported map. Keys come out
    // sorted, so row order in the tables does not matter.
    ASSERT_EQ(imported.keys(), exported.keys());
    QStringList numbers;
    for (auto it = exported.cbegin(); it != exported.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const PersonRecord& was = it.value();
        // The const map returns this entry by value, and the const reference keeps that temporary
        // alive for the whole iteration.
        const PersonRecord& is = imported[it.key()];
        for (const QString& field : kCarriedNames)
            EXPECT_EQ(is.list.value(field), was.list.value(field)) << field.toStdString();
        for (const QString& field : kCarriedQuestionnaire)
            EXPECT_EQ(is.questionnaire.value(field), was.questionnaire.value(field)) << field.toStdString();
        // What the questionnaire does not carry stays empty in the new person.
        EXPECT_EQ(is.list.value(u"snils"_s), u""_s);
        EXPECT_EQ(is.list.value(u"tabnum"_s), u"0"_s);
        for (const QString& field : {u"r_country"_s, u"f_country"_s, u"inn"_s})
            EXPECT_EQ(is.questionnaire.value(field), u""_s) << field.toStdString();
        numbers << is.list.value(u"num"_s);
    }
    // The numbers are the counter's next ones, one per person.
    numbers.sort();
    // The loop gathers numbers in family order, not in the order they were drawn, hence the sort.
    // With a counter of 200 before the load, the expected numbers are 201, 202 and 203.
    EXPECT_EQ(numbers, QStringList({QString::number(before + 1), QString::number(before + 2),
                                    QString::number(before + 3)}));

    // Taken after the first load, these snapshots hold whole rows in table order, so the second
    // comparison also covers num and the fields outside the carried lists.
    const QList<Record> list = records(base.databasePath(), u"spisok.dbf"_s);
    const QList<Record> questionnaires = records(base.databasePath(), u"anket.dbf"_s);
    EXPECT_EQ(loadFile(packet, ImportOption::Replace), loaded);
    EXPECT_EQ(records(base.databasePath(), u"spisok.dbf"_s), list);
    EXPECT_EQ(records(base.databasePath(), u"anket.dbf"_s), questionnaires);
    // Still three above the starting value: the first load drew three numbers and the second none.
    EXPECT_EQ(personCounter(base.databasePath()).toLongLong(), before + 3);
}

} // namespace
} // namespace vorn::test::adv1_round_trip_test
