#include "ApplicationFixture.h"

#include "platform/xml/XmlDocument.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::adv8_document_test {
namespace {

using testing::UiHarness;

// The death records of the golden packets, in the order the name sort writes them:
// - 21 everything, the address with the prefixes "Д.", "КОРП. " and "КВ. ";
// - 22 a kind of birthplace without any of its parts (one of them blank), a special birth date
//   0/0/1950 beside a stored ordinary one, a document of the number only, no address;
// - 23 a document "ПРОЧЕЕ" named by naimen_dok without a number, only the country of the
//   address, only the country of birth;
// - 24 nothing but the names and the number "0": no document, no address, empty elements;
// - 25 the number "12А" of a record brought in from elsewhere, alone;
// - 26 a one-word region, a three-word city and a house, building and flat without prefixes,
//   the house's prefix in lower case.
void writeGoldenRecords(const ApplicationRows& rows)
{
    rows.death(21, u"АЛЕКСЕЕВ"_s, u"АЛЕКСЕЙ"_s, u"АЛЕКСЕЕВИЧ"_s, u"112-233-445 95"_s,
               {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"punkt"_s, u"ГОРЬКИЙ"_s},
                {u"rayon"_s, u"КСТОВСКИЙ"_s}, {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}, {u"country"_s, u"СССР"_s},
                {u"d_birth"_s, QDate(1940, 2, 3)}, {u"d_dead"_s, QDate(2011, 1, 20)}, {u"n_akt"_s, u"1234"_s},
                {u"d_akt"_s, QDate(2011, 1, 22)}, {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                {u"naimen_dok"_s, u"НЕ ПИШЕТСЯ"_s}, {u"ser1"_s, u"22"_s}, {u"ser2"_s, u"03"_s},
                {u"nomer"_s, u"123456"_s}, {u"d_vid"_s, QDate(2003, 7, 15)}, {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s},
                {u"r_index"_s, u"603000"_s}, {u"r_country"_s, u"РОССИЯ"_s}, {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s}, {u"r_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s},
                {u"r_punkt"_s, u"ВЕРХНИЕ ПЕЧЕРЫ"_s}, {u"r_street"_s, u"ЛЕНИНА УЛ"_s}, {u"r_dom"_s, u"Д.12"_s},
                {u"r_korp"_s, u"КОРП. 2А"_s}, {u"r_flat"_s, u"КВ. 5"_s}, {u"d_zapol"_s, QDate(2011, 3, 1)}});
    rows.death(22, u"БОРИСОВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-446 96"_s,
               {{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"tip_rogd"_s, u"ОСОБОЕ"_s}, {u"punkt"_s, u"   "_s},
                {u"osob_d_b"_s, true}, {u"d_b_d"_s, 0}, {u"d_b_m"_s, 0}, {u"d_b_y"_s, 1950},
                {u"d_birth"_s, QDate(1950, 6, 1)}, {u"d_dead"_s, QDate(2011, 2, 1)}, {u"n_akt"_s, u"77"_s},
                {u"d_akt"_s, QDate(2011, 2, 3)}, {u"nomer"_s, u"654321"_s}, {u"d_zapol"_s, QDate(2011, 3, 2)}});
    rows.death(23, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s, QString(), u"112-233-447 97"_s,
               {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"country"_s, u"ГЕРМАНИЯ"_s}, {u"d_birth"_s, QDate(1930, 12, 31)},
                {u"tip_dok"_s, u"ПРОЧЕЕ"_s}, {u"naimen_dok"_s, u"СВИДЕТЕЛЬСТВО О РОЖДЕНИИ"_s}, {u"nomer"_s, u"0"_s},
                {u"r_country"_s, u"ГЕРМАНИЯ"_s}});
    rows.death(24, u"ГРИГОРЬЕВ"_s, u"ГРИГОРИЙ"_s, u"ГРИГОРЬЕВИЧ"_s, QString(), {{u"nomer"_s, u"0"_s}});
    rows.death(25, u"ДМИТРИЕВ"_s, u"ДМИТРИЙ"_s, u"ДМИТРИЕВИЧ"_s, u"112-233-448 98"_s, {{u"nomer"_s, u"12А"_s}});
    rows.death(26, u"ЕГОРОВ"_s, u"ЕГОР"_s, u"ЕГОРОВИЧ"_s, u"112-233-449 99"_s,
               {{u"r_region"_s, u"МОСКВА"_s}, {u"r_gorod"_s, u"СТАРЫЙ ОСКОЛ Г"_s}, {u"r_dom"_s, u"д.7"_s},
                {u"r_korp"_s, u"3"_s}, {u"r_flat"_s, u"15"_s}, {u"nomer"_s, u"0"_s}});
}

// The documents of the packet files of a folder, in file and packet order.
QList<XmlNode> writtenDocuments(const QString& folder, std::vector<XmlDocument>& files)
{
    QList<XmlNode> documents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        XmlDocument& file = files.emplace_back();
        EXPECT_TRUE(file.loadFile(dir.filePath(name)).ok()) << name.toStdString();
        documents += file.root().child(u"ПачкаВходящихДокументов").childElements(u"СВЕДЕНИЯ_О_СМЕРТИ");
    }
    return documents;
}

class Adv8DocumentTest : public ApplicationWindowFixture {
protected:
    // The export window formed by name, `perPacket` records a packet numbered from 5.
    ApplicationExportWindow* openFormed(int perPacket)
    {
        ApplicationExportWindow* window = open(ApplicationKind::Adv8);
        UiHarness::setText(window, u"RzSpinEdit1"_s, u"5"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, QString::number(perPacket));
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // "Запись пачек в файлы" of every packet into a new folder of that name.
    QString writeInto(const QWidget* window, const QString& name)
    {
        const QString out = folder(name);
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
        return out;
    }
};

// Six records in a packet of four and one of two, byte for byte, each packet numbering its
// documents from 2, the registry office being the employer, whatever the locale.
TEST_F(Adv8DocumentTest, GoldenPackets)
{
    writeGoldenRecords(rows);
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ApplicationExportWindow* window = openFormed(4);
    expectGoldenFiles(writeInto(window, u"adv8"_s), u"applications/adv8"_s, 2);
}

// The birthplace, the identity document and the last place of residence stand when any one of
// the fields they are tested on holds a value: the kind of birthplace, the document's name and
// blanks do not count, and the number counts unless it is empty or zeros.
TEST_F(Adv8DocumentTest, WritesTheOptionalGroupsWhenAnyOfTheirFieldsIsFilled)
{
    const QString place = u"МестоРождения"_s;
    const QString document = u"УдостоверяющийДокумент"_s;
    const QString address = u"ПоследнееМестоЖительства"_s;
    const struct {
        Row record;
        QStringList groups;
    } cases[] = {
        {{}, {}},
        {{{u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"punkt"_s, u" "_s}, {u"country"_s, u"  "_s}}, {}},
        {{{u"punkt"_s, u"ГОРЬКИЙ"_s}}, {place}},
        {{{u"rayon"_s, u"КСТОВСКИЙ"_s}}, {place}},
        {{{u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}}, {place}},
        {{{u"country"_s, u"СССР"_s}}, {place}},
        {{{u"naimen_dok"_s, u"СПРАВКА"_s}, {u"nomer"_s, u"000"_s}}, {}},
        {{{u"nomer"_s, QString()}}, {}},
        {{{u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}}, {document}},
        {{{u"ser1"_s, u"IV"_s}}, {document}},
        {{{u"ser2"_s, u"АБ"_s}}, {document}},
        {{{u"nomer"_s, u"007"_s}}, {document}},
        {{{u"nomer"_s, u"12А"_s}}, {document}},
        {{{u"d_vid"_s, QDate(2003, 7, 15)}}, {document}},
        {{{u"kem_vid"_s, u"ОВД"_s}}, {document}},
        {{{u"r_index"_s, u"603000"_s}}, {address}},
        {{{u"r_country"_s, u"РОССИЯ"_s}}, {address}},
        {{{u"r_region"_s, u"МОСКВА"_s}}, {address}},
        {{{u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s}}, {address}},
        {{{u"r_gorod"_s, u"КСТОВО Г"_s}}, {address}},
        {{{u"r_punkt"_s, u"ПЕЧЕРЫ"_s}}, {address}},
        {{{u"r_street"_s, u"ЛЕНИНА УЛ"_s}}, {address}},
        {{{u"r_dom"_s, u"1"_s}}, {address}},
        {{{u"r_korp"_s, u"2"_s}}, {address}},
        {{{u"r_flat"_s, u"3"_s}}, {address}},
        {{{u"country"_s, u"СССР"_s}, {u"ser1"_s, u"I"_s}, {u"r_flat"_s, u"3"_s}}, {place, document, address}},
    };
    // Named so that the name sort keeps the order of the cases.
    int i = 0;
    for (const auto& c : cases) {
        Row record = c.record;
        if (std::none_of(record.cbegin(), record.cend(), [](const Value& v) { return v.field == u"nomer"_s; }))
            record += Value{u"nomer"_s, u"0"_s};
        rows.death(100 + i, u"Ф%1"_s.arg(i, 2, 10, QChar(u'0')), u"ИМЯ"_s, u"ОТЧЕСТВО"_s, QString(), record);
        ++i;
    }
    ApplicationExportWindow* window = openFormed(100);
    std::vector<XmlDocument> files;
    const QList<XmlNode> documents = writtenDocuments(writeInto(window, u"groups"_s), files);
    ASSERT_EQ(documents.size(), std::size(cases));
    for (qsizetype d = 0; d < documents.size(); ++d) {
        QStringList groups;
        for (const QString& group : {place, document, address}) {
            if (!documents[d].child(group).isNull())
                groups << group;
        }
        EXPECT_EQ(groups, cases[d].groups) << "case " << d;
    }
}

// The registry office is the employer's full name as the details stand when the writing
// starts, the same in every document; without it, an empty name.
TEST_F(Adv8DocumentTest, NamesTheRegistryOfficeByTheEmployerDetailsOfEachRun)
{
    for (int i = 0; i < 3; ++i)
        rows.death(30 + i, u"Ф%1"_s.arg(i), u"ИМЯ"_s, u"ОТЧЕСТВО"_s, QString());
    ApplicationExportWindow* window = openFormed(2);
    const auto offices = [this, window](const QString& name) {
        std::vector<XmlDocument> files;
        QStringList names;
        for (const XmlNode& document : writtenDocuments(writeInto(window, name), files))
            names << document.element(u"ОрганЗАГС/НаименованиеОрганизации").text();
        return names;
    };
    EXPECT_EQ(offices(u"first"_s), QStringList(3, u"ООО \"ВОЛГА & К\""_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Name"_s, u"ОТДЕЛ ЗАГС Г. КСТОВО"_s));
    EXPECT_EQ(offices(u"renamed"_s), QStringList(3, u"ОТДЕЛ ЗАГС Г. КСТОВО"_s));
    ASSERT_TRUE(base.databaseIni().deleteKey(u"Rekviz"_s, u"Name"_s));
    EXPECT_EQ(offices(u"unnamed"_s), QStringList(3, QString()));
}

} // namespace
} // namespace vorn::test::adv8_document_test
