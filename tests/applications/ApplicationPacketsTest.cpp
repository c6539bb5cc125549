#include "ApplicationFixture.h"

#include "platform/data/Dataset.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Codepage.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::application_packets_test {
namespace {

using Kind = ApplicationKind;

ApplicationSelection selection(bool onlyMarked, int order = 0,
                               std::optional<QList<qint64>> departments = std::nullopt)
{
    return {onlyMarked, order, std::move(departments)};
}

// The packets formed as "pachka kol" and the keys of all their documents in table order.
struct Formed {
    QStringList packets;
    QStringList keys;
};

class ApplicationPacketsTest : public ApplicationFixture {
protected:
    Formed formedSummary() const
    {
        WorkTables tables(base.databasePath());
        Formed formed;
        for (const PacketRow& packet : tables.packets())
            formed.packets << QString::number(packet.pachka) + u' ' + QString::number(packet.kol);
        for (const ContentRow& content : tables.contents())
            formed.keys << QString::number(content.num);
        return formed;
    }

    // Three persons whose names, SNILS and personnel numbers sort them three ways, in the
    // departments 3, 5 and 7; a listed person without a questionnaire; the applications ADV-2,
    // ADV-3 and DSV-1 10, 11, 12 and 13 of the three (11 and 13 both of АНИСИМОВ), 14 of the
    // person without a questionnaire and 15 of a person not listed; the death records 21, 22
    // and 23 named and numbered as the persons.
    void writeThreePersons() const
    {
        const auto birth = [](int year, bool special) {
            return Row{{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(year, 2, 3)}, {u"osob_d_b"_s, special},
                       {u"d_b_d"_s, 0}, {u"d_b_m"_s, 4}, {u"d_b_y"_s, year}, {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                       {u"nomer"_s, u"100%1"_s.arg(year)}, {u"r_region"_s, u"МОСКВА Г"_s}};
        };
        Row voronin = birth(1961, false);
        voronin << Value{u"otdel"_s, 3};
        Row anisimov = birth(1962, true);
        anisimov << Value{u"otdel"_s, 5};
        Row belov = birth(1963, false);
        belov << Value{u"otdel"_s, 7};
        rows.person(1, u"ВОРОНИН"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"300-000-000 00"_s, voronin, {{u"tabnum"_s, 2}});
        rows.person(2, u"АНИСИМОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"200-000-000 00"_s, anisimov, {{u"tabnum"_s, 3}});
        rows.person(3, u"БЕЛОВ"_s, u"ОЛЕГ"_s, QString(), u"100-000-000 00"_s, belov, {{u"tabnum"_s, 1}});
        rows.personWithoutQuestionnaire(4, u"ГРИГОРЬЕВ"_s, u"050-000-000 00"_s);
        for (const QString& table : {u"adv2.dbf"_s, u"adv3.dbf"_s, u"dsv1.dbf"_s}) {
            rows.application(table, 10, 1);
            rows.application(table, 11, 2);
            rows.application(table, 12, 3);
            rows.application(table, 13, 2);
            rows.application(table, 14, 4);
            rows.application(table, 15, 99);
        }
        rows.death(21, u"ВОРОНИН"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"300-000-000 00"_s);
        rows.death(22, u"АНИСИМОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"200-000-000 00"_s);
        rows.death(23, u"БЕЛОВ"_s, u"ОЛЕГ"_s, QString(), u"100-000-000 00"_s);
    }
};

// Every packet but the last holds the limit, numbers run on from the start number without
// gaps, and the documents keep the order of the selection.
TEST_F(ApplicationPacketsTest, PacketsHoldTheLimitAndAreNumberedFromTheStart)
{
    const struct {
        int persons;
        int limit;
        qint64 start;
        QStringList packets;
    } cases[] = {
        {0, 200, 1, {}},
        {3, 1, 5, {u"5 1"_s, u"6 1"_s, u"7 1"_s}},
        {3, 2, 99999, {u"99999 2"_s, u"100000 1"_s}},
        {400, 200, 1, {u"1 200"_s, u"2 200"_s}},
        {401, 200, 1, {u"1 200"_s, u"2 200"_s, u"3 1"_s}},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(u"%1 persons, limit %2"_s.arg(c.persons).arg(c.limit).toStdString());
        // The base grows to the case's persons; they are numbered in their names' order.
        rows.manyPersons(c.persons - written, written + 1);
        written = c.persons;
        EXPECT_EQ(form(Kind::Adv1, {}, ApplicationPacking{c.start, c.limit}), c.packets.size());
        const Formed formed = formedSummary();
        EXPECT_EQ(formed.packets, c.packets);
        QStringList numbers;
        for (int num = 1; num <= c.persons; ++num)
            numbers << QString::number(num);
        EXPECT_EQ(formed.keys, numbers);
    }
    // An empty selection leaves empty tables, whatever was formed before.
    form(Kind::Adv3, selection(true));
    EXPECT_EQ(formedSummary().packets, QStringList());
    EXPECT_EQ(formedSummary().keys, QStringList());
}

// Each kind orders by each of its sort choices, and selects only documents whose person is
// listed and has a questionnaire; equal persons keep their documents in number order.
TEST_F(ApplicationPacketsTest, SortChoicesOrderTheDocumentsOfListedPersons)
{
    writeThreePersons();
    const struct {
        Kind kind;
        int order;
        QString packet;
    } cases[] = {
        {Kind::Adv1, 0, u"1 3 АДВ-1: 2,3,1"_s},
        {Kind::Adv1, 1, u"1 3 АДВ-1: 3,2,1"_s},
        {Kind::Adv1, 2, u"1 3 АДВ-1: 3,1,2"_s},
        {Kind::Adv2, 0, u"1 4 АДВ-2: 11,13,12,10"_s},
        {Kind::Adv2, 1, u"1 4 АДВ-2: 12,11,13,10"_s},
        {Kind::Adv2, 2, u"1 4 АДВ-2: 12,10,11,13"_s},
        {Kind::Adv3, 0, u"1 4 АДВ-3: 11,13,12,10"_s},
        {Kind::Adv3, 2, u"1 4 АДВ-3: 12,10,11,13"_s},
        {Kind::Dsv1, 0, u"1 4 ДСВ-1: 11,13,12,10"_s},
        {Kind::Dsv1, 1, u"1 4 ДСВ-1: 12,11,13,10"_s},
        {Kind::Adv8, 0, u"1 3 АДВ-8: 22,23,21"_s},
        {Kind::Adv8, 1, u"1 3 АДВ-8: 23,22,21"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.toStdString());
        EXPECT_EQ(form(c.kind, selection(false, c.order)), 1);
        EXPECT_EQ(formed(c.kind), QStringList{c.packet});
        const QList<ContentRow> contents = WorkTables(base.databasePath()).contents();
        ASSERT_FALSE(contents.isEmpty());
        // The names joined by single blanks.
        const QString first = c.packet.section(u':', 1).section(u',', 0, 0).trimmed();
        const QString fio = first == u"2"_s || first == u"11"_s || first == u"22"_s ? u"АНИСИМОВ ПЁТР ПЕТРОВИЧ"_s
                                                                                    : u"БЕЛОВ ОЛЕГ"_s;
        EXPECT_EQ(contents.constFirst().fio, fio);
        // The person's number is kept beside the document's, but not for the death records.
        if (c.kind == Kind::Adv2) {
            EXPECT_EQ(contents.constFirst().num, first == u"11"_s ? 2 : 3);
        }
        if (c.kind == Kind::Adv8) {
            EXPECT_EQ(contents.constFirst().num, 0);
        }
    }
}

// "ТОЛЬКО ОТМЕЧЕННЫХ" takes the marked documents, the department filter the persons of the
// departments accepted, both together what both take; the death records have no departments.
TEST_F(ApplicationPacketsTest, MarksAndDepartmentsNarrowTheSelection)
{
    writeThreePersons();
    rows.mark(u"spisok.dbf"_s, u"num"_s, {1, 2});
    rows.mark(u"adv2.dbf"_s, u"num_doc"_s, {10, 13});
    rows.mark(u"adv8.dbf"_s, u"num_doc"_s, {21});
    const QList<qint64> threeAndSeven = {3, 7};
    const struct {
        Kind kind;
        ApplicationSelection selection;
        QStringList packets;
    } cases[] = {
        {Kind::Adv1, selection(true), {u"1 2 АДВ-1: 2,1"_s}},
        {Kind::Adv1, selection(false, 0, threeAndSeven), {u"1 2 АДВ-1: 3,1"_s}},
        {Kind::Adv1, selection(true, 0, threeAndSeven), {u"1 1 АДВ-1: 1"_s}},
        {Kind::Adv2, selection(true), {u"1 2 АДВ-2: 13,10"_s}},
        {Kind::Adv2, selection(false, 0, QList<qint64>{5}), {u"1 2 АДВ-2: 11,13"_s}},
        {Kind::Adv2, selection(true, 0, threeAndSeven), {u"1 1 АДВ-2: 10"_s}},
        {Kind::Dsv1, selection(false, 0, QList<qint64>{7}), {u"1 1 ДСВ-1: 12"_s}},
        {Kind::Adv3, selection(true), {}},
        {Kind::Adv8, selection(true), {u"1 1 АДВ-8: 21"_s}},
        {Kind::Adv8, selection(false, 0, QList<qint64>{3}), {u"1 3 АДВ-8: 22,23,21"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packets.join(u'|').toStdString());
        EXPECT_EQ(form(c.kind, c.selection), c.packets.size());
        EXPECT_EQ(formed(c.kind), c.packets);
    }
}

// The statements the documents are read with hold every column their documents need, under
// the names the documents take them by, for each kind.
TEST_F(ApplicationPacketsTest, TheDocumentsColumnsAreSelected)
{
    writeThreePersons();
    rows.register_(31, 2);
    const struct {
        Kind kind;
        int documents;
        QStringList columns;
    } cases[] = {
        {Kind::Adv1, 3, {u"family"_s, u"osob_d_b"_s, u"d_b_y"_s, u"r_region"_s, u"f_flat"_s, u"tip_dok"_s,
                         u"naimen_dok"_s, u"d_zapol"_s, u"telefon"_s, u"grajdan"_s}},
        {Kind::Adv2, 4, {u"num_doc"_s, u"s_family"_s, u"s_name"_s, u"s_father"_s, u"snils"_s, u"tip_dok"_s,
                         u"naimen_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s, u"d_vid"_s, u"kem_vid"_s, u"r_region"_s}},
        {Kind::Adv3, 4, {u"num_doc"_s, u"s_family"_s, u"osob_d_b"_s, u"s_osob_d_b"_s, u"s_d_b_d"_s, u"s_d_b_m"_s,
                         u"s_d_b_y"_s, u"s_d_birth"_s, u"s_tip_rogd"_s, u"s_punkt"_s, u"s_rayon"_s, u"s_region"_s,
                         u"s_country"_s, u"s_pol"_s, u"nomer"_s}},
        {Kind::Adv8, 3, {u"num_doc"_s, u"family"_s, u"snils"_s, u"d_dead"_s, u"n_akt"_s, u"tip_dok"_s}},
        {Kind::Dsv1, 4, {u"num_doc"_s, u"family"_s, u"snils"_s, u"pfr"_s, u"d_zay"_s, u"r_index"_s, u"r_flat"_s,
                         u"f_index"_s, u"f_flat"_s}},
        {Kind::Dsv3, 2, {u"num_doc"_s, u"d_reestr"_s, u"family"_s, u"snils"_s, u"sum1"_s}},
    };
    SqlConnection connection(base.databasePath());
    for (const auto& c : cases) {
        const ApplicationExport& kind = applicationExport(c.kind);
        SCOPED_TRACE(kind.doc.toStdString());
        const SelectionStatement statement = selectionStatement(kind, kind.columns, {});
        const std::unique_ptr<MemDataset> selected = connection.query(statement.text, statement.params);
        EXPECT_EQ(selected->recordCount(), c.documents);
        for (const QString& column : c.columns)
            EXPECT_GE(selected->fieldIndex(column), 0) << column.toStdString();
    }
    // ADV-3 reads the person's special birth date beside the application's own.
    const ApplicationExport& adv3 = applicationExport(Kind::Adv3);
    const SelectionStatement statement = selectionStatement(adv3, adv3.columns, {});
    const std::unique_ptr<MemDataset> selected = connection.query(statement.text, statement.params);
    selected->first();
    EXPECT_EQ(selected->asInteger(u"num_doc"_s), 11);
    EXPECT_TRUE(selected->asBool(u"s_osob_d_b"_s));
    EXPECT_FALSE(selected->asBool(u"osob_d_b"_s));
    EXPECT_EQ(selected->asInteger(u"s_d_b_y"_s), 1962);
    EXPECT_EQ(selected->asString(u"s_family"_s), u"АНИСИМОВ"_s);
}

// The questionnaires of the golden packets, one edge case after another:
// - АНДРЕЕВ: a special birth date beside a stored ordinary one; no actual address; a
//   registration address of two-word names, a city of three words, "Д.", "КОРП." and "КВ. "
//   with a blank, a blank around a name; a passport;
// - БОРИСОВА: only the actual index; a region of three words; lower-case "д." and "корп.";
//   an identity document "ПРОЧЕЕ" named by naimen_dok;
// - ВАСИЛЬЕВ: nothing but his names: empty dates, an empty registration address;
// - ГЕРАСИМОВ, alone in the second packet: an actual address of a foreign country alone, a
//   house of the prefix "Д." alone and a flat "КВ.10".
void writeGoldenPersons(const ApplicationRows& rows)
{
    rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s,
                {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1960, 5, 1)}, {u"osob_d_b"_s, true},
                 {u"d_b_d"_s, 0}, {u"d_b_m"_s, 5}, {u"d_b_y"_s, 1960}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                 {u"punkt"_s, u"ГОРЬКИЙ"_s}, {u"rayon"_s, QString()}, {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
                 {u"country"_s, u"СССР"_s}, {u"grajdan"_s, u"РОССИЯ"_s}, {u"telefon"_s, u"(831) 000-00-01"_s},
                 {u"otdel"_s, 3}, {u"inn"_s, u"526000000001"_s}, {u"d_zapol"_s, QDate(2011, 3, 1)},
                 {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"naimen_dok"_s, u"НЕ ПИШЕТСЯ"_s}, {u"ser1"_s, u"22"_s},
                 {u"ser2"_s, u"03"_s}, {u"nomer"_s, u"123456"_s}, {u"d_vid"_s, QDate(2003, 7, 15)},
                 {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s}, {u"r_index"_s, u"603000"_s},
                 {u"r_country"_s, u"РОССИЯ"_s}, {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                 {u"r_rayon"_s, u"  КСТОВСКИЙ  Р-Н"_s}, {u"r_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s},
                 {u"r_punkt"_s, u"ВЕРХНИЕ ПЕЧЕРЫ"_s}, {u"r_street"_s, u"ЛЕНИНА УЛ"_s}, {u"r_dom"_s, u"Д.12"_s},
                 {u"r_korp"_s, u"КОРП. 2А"_s}, {u"r_flat"_s, u"КВ. 5"_s}},
                {{u"tabnum"_s, 17}});
    rows.person(2, u"БОРИСОВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-446 96"_s,
                {{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1975, 12, 31)}, {u"tip_rogd"_s, u"ОСОБОЕ"_s},
                 {u"punkt"_s, u"АЛМА-АТА"_s}, {u"country"_s, u"КАЗАХСТАН"_s}, {u"grajdan"_s, u"РОССИЯ"_s},
                 {u"d_zapol"_s, QDate(2011, 3, 2)}, {u"tip_dok"_s, u"ПРОЧЕЕ"_s},
                 {u"naimen_dok"_s, u"ВИД НА ЖИТЕЛЬСТВО"_s}, {u"ser2"_s, u"АБ"_s}, {u"nomer"_s, u"7"_s},
                 {u"r_region"_s, u"ЕВРЕЙСКАЯ АВТОНОМНАЯ ОБЛ"_s}, {u"r_gorod"_s, u"БИРОБИДЖАН"_s},
                 {u"r_dom"_s, u"д.7"_s}, {u"r_korp"_s, u"корп.1"_s}, {u"r_flat"_s, u"15"_s},
                 {u"f_index"_s, u"679000"_s}});
    rows.person(3, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s, QString(), u"112-233-447 97"_s);
    rows.person(4, u"ГЕРАСИМОВ"_s, u"ГЕННАДИЙ"_s, u"ГЕННАДЬЕВИЧ"_s, u"112-233-448 98"_s,
                {{u"d_birth"_s, QDate(1980, 1, 9)}, {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                 {u"f_country"_s, u"ГЕРМАНИЯ"_s}, {u"r_region"_s, u"МОСКВА Г"_s}, {u"r_dom"_s, u"Д."_s},
                 {u"r_flat"_s, u"КВ.10"_s}});
}

// The ADV-1 packets byte for byte, three questionnaires a packet, in a plain packet file and
// in one of a department, whatever the locale; the counter keeps the last packet of the year.
TEST_F(ApplicationPacketsTest, GoldenAdv1Packets)
{
    writeGoldenPersons(rows);
    const struct {
        QString podrNomer;
        QString podrName;
        QString golden;
    } cases[] = {
        {QString(), QString(), u"applications/adv1"_s},
        {u"000045"_s, u"ЦЕХ № 1"_s, u"applications/adv1-department"_s},
    };
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE((locale.name() + u' ' + c.golden).toStdString());
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Podr_nomer"_s, c.podrNomer));
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Podr_name"_s, c.podrName));
            EXPECT_EQ(form(Kind::Adv1, {}, {.startNumber = 7, .packetSize = 3}), 2);
            dialogs.shown.clear();
            const QString folder = out(locale.name() + u'-' + c.golden.section(u'/', 1));
            EXPECT_EQ(writeAdv1(folder).written, QList<qint64>({7, 8}));
            EXPECT_EQ(dialogs.shown, QStringList({u"Какие пачки записывать?"_s, u"Выберите каталог для записи"_s,
                                                  u"Пачки записаны!"_s}));
            EXPECT_EQ(base.databaseIni().readString(u"Nom_pach"_s, u"Year_2011"_s, {}), u"8"_s);
            expectGoldenFiles(folder, c.golden, 2);
        }
    }
}

// Notes the keys each packet hands its documents, and writes none.
class NotedDocuments final : public ApplicationDocuments {
public:
    explicit NotedDocuments(QStringList& noted)
        : m_noted(noted)
    {
    }

    void append(SqlConnection&, const PacketRow& packet, const std::vector<qint64>& keys, XmlStreamElement,
                const std::function<void()>&) override
    {
        QStringList texts;
        for (const qint64 key : keys)
            texts << QString::number(key);
        m_noted << QString::number(packet.pachka) + u": "_s + texts.join(u',');
    }

private:
    QStringList& m_noted;
};

// The packets of the kinds whose documents come later already carry their envelope: the
// inventory of the form's document type and count, ДобровольныеПравоотношения on the DSV
// packets, the register inventory of DSV-3; their documents are handed over by their keys in
// packet order.
TEST_F(ApplicationPacketsTest, EachKindsPacketsAwaitItsDocuments)
{
    writeThreePersons();
    rows.register_(31, 2);
    const struct {
        Kind kind;
        QString inventory;
        bool voluntary;
        QString keys;
    } cases[] = {
        {Kind::Adv1, u"ВХОДЯЩАЯ_ОПИСЬ"_s, false, u"1: 2,3,1"_s},
        {Kind::Adv2, u"ВХОДЯЩАЯ_ОПИСЬ"_s, false, u"1: 11,13,12,10"_s},
        {Kind::Adv3, u"ВХОДЯЩАЯ_ОПИСЬ"_s, false, u"1: 11,13,12,10"_s},
        {Kind::Adv8, u"ВХОДЯЩАЯ_ОПИСЬ"_s, false, u"1: 22,23,21"_s},
        {Kind::Dsv1, u"ВХОДЯЩАЯ_ОПИСЬ"_s, true, u"1: 11,13,12,10"_s},
        {Kind::Dsv3, u"ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА"_s, true, u"1: 31,31"_s},
    };
    for (const auto& c : cases) {
        const ApplicationExport& kind = applicationExport(c.kind);
        SCOPED_TRACE(kind.doc.toStdString());
        ASSERT_EQ(form(c.kind), 1);
        QStringList noted;
        WorkTables tables(base.databasePath());
        ApplicationPacketSource source(kind, packetFile, tables, base.databasePath(), kApplicationDate, std::nullopt,
                                       std::make_unique<NotedDocuments>(noted));
        const QString folder = out(kind.documentType);
        EXPECT_EQ(writeInto(source, folder, u"2011"_s, PacketRun::EndMessage::PacketsWritten).written,
                  QList<qint64>{1});
        EXPECT_EQ(noted, QStringList{c.keys});
        const QStringList files = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QString text = decode(fileBytes(QDir(folder).filePath(files[0])), Codepage::Cp1251);
        const QString packet = u"<ПачкаВходящихДокументов Окружение=\"В составе файла\" Стадия=\"До обработки\""_s;
        EXPECT_TRUE(text.contains(packet + (c.voluntary ? u" ДобровольныеПравоотношения=\"ДСВ\">"_s : u">"_s)));
        EXPECT_TRUE(text.contains(u"<"_s + c.inventory + u">"_s));
        const QString count = QString::number(c.keys.count(u',') + 1);
        EXPECT_TRUE(text.contains(u"<ТипДокумента>"_s + kind.documentType + u"</ТипДокумента>\r\n"_s
                                  + u"          <Количество>"_s + count + u"</Количество>"_s))
            << text.toStdString();
    }
}

// One packet per register, registers in number order with each whole, either sort; a
// register without persons makes none, and a marked register goes whole.
TEST_F(ApplicationPacketsTest, EachRegisterIsOnePacket)
{
    rows.register_(11, 250);
    rows.register_(5, 0);
    rows.register_(2, 1, true);
    rows.register_(1, 3);
    for (const int order : {0, 1}) {
        SCOPED_TRACE(order);
        EXPECT_EQ(form(Kind::Dsv3, selection(false, order), {.startNumber = 7, .packetSize = 2}), 3);
        const QStringList packets = formed(Kind::Dsv3);
        ASSERT_EQ(packets.size(), 3);
        EXPECT_EQ(packets[0], u"7 3 ДСВ-3 1: 1,1,1"_s);
        EXPECT_EQ(packets[1], u"8 1 ДСВ-3 2: 2"_s);
        EXPECT_TRUE(packets[2].startsWith(u"9 250 ДСВ-3 11: 11,11,"_s));
        QStringList firstRegister;
        for (const ContentRow& content : WorkTables(base.databasePath()).contents()) {
            if (content.pachka == 7)
                firstRegister << content.fio;
        }
        EXPECT_EQ(firstRegister, order == 0 ? QStringList({u"Р1-001 ИМЯ ОТЧЕСТВО"_s, u"Р1-002 ИМЯ ОТЧЕСТВО"_s,
                                                           u"Р1-003 ИМЯ ОТЧЕСТВО"_s})
                                            : QStringList({u"Р1-003 ИМЯ ОТЧЕСТВО"_s, u"Р1-002 ИМЯ ОТЧЕСТВО"_s,
                                                           u"Р1-001 ИМЯ ОТЧЕСТВО"_s}));
    }
    EXPECT_EQ(form(Kind::Dsv3, selection(true)), 1);
    EXPECT_EQ(formed(Kind::Dsv3), QStringList{u"1 1 ДСВ-3 2: 2"_s});
}

} // namespace
} // namespace vorn::test::application_packets_test
