#include "import/Import_pfr.h"

#include "tests/import/CheckedNumbers.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/ImportWindowFixture.h"
#include "tests/import/SzvKPackets.h"

using namespace Qt::StringLiterals;

// Whom the packet loaders of the import window file a document under: the person of its
// insurance number, whatever the spelling stored; a namesake of another number is another
// person; a document whose number is no number is refused.
namespace vorn::test::import_pfr_persons_test {
namespace {

using testing::UiHarness;

const QString kDone = u"Загрузка завершена!"_s;
const QString kReplace = u"Заменять существующую форму"_s;
const QString kSzv6 = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;
const QString kDsv1 = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
const QString kIvanov = u"ИВАНОВ ИВАН ИВАНОВИЧ"_s;
const QString kOtherNumber = u"777-888-999 39"_s;

QString fullName()
{
    return el(u"ФИО"_s, el(u"Фамилия"_s, u"ИВАНОВ"_s) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s));
}

// ИВАНОВ's SZV-6-1 of the sixth month of 2010 with that number, accruing `accrued`.
QString szv6(const QString& snils, const QString& accrued)
{
    return el(u"ВидФормы"_s, u"СЗВ-6-1"_s) + el(u"ТипСведений"_s, u"ИСХОДНАЯ"_s)
           + el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, u"6"_s) + el(u"Год"_s, u"2010"_s))
           + el(u"СтраховойНомер"_s, snils) + fullName() + el(u"АдресЗЛ"_s, el(u"Индекс"_s, u"603000"_s))
           + el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, accrued)) + el(u"ДатаЗаполнения"_s, u"15.07.2010"_s)
           + el(u"СтажевыйПериод"_s, el(u"НомерСтроки"_s, u"1"_s) + el(u"ДатаНачалаПериода"_s, u"01.01.2010"_s)
                                         + el(u"ДатаКонцаПериода"_s, u"30.06.2010"_s));
}

QString voluntary(const QString& snils)
{
    return el(u"НаименованиеТерриториальногоОрганаПФР"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s) + fullName()
           + el(u"СтраховойНомер"_s, snils) + el(u"ДатаЗаполнения"_s, u"04.03.2011"_s);
}

// A loader through its packet of one document of ИВАНОВ with the number given, and the table
// of the form it writes.
struct Loader {
    const char* what;
    std::function<QByteArray(const QString& snils)> packet;
    QString table;
    QString loaded;
};

const Loader kLoaders[] = {
    {"szv42",
     [](const QString& snils) {
         forms1996::Szv4Document document;
         document.snils = snils;
         return forms1996::FormPacket{forms1996::kSzv42, {document}, {}, {}}.bytes();
     },
     u"szv4.dbf"_s, u"Информация. СЗВ-4 загружена."_s},
    {"szvk",
     [](const QString& snils) {
         szvk::SzvKDocument document;
         document.snils = snils;
         return InventoryPacket(szvk::kType, {document}).bytes();
     },
     u"szvk.dbf"_s, u"Информация. СЗВ-K загружена."_s},
    {"szv1",
     [](const QString& snils) {
         forms1996::OldDocument document;
         document.snils = snils;
         return forms1996::FormPacket{forms1996::kSzv1, {document}, {}, {}}.bytes();
     },
     u"szv1.dbf"_s, u"Информация. СЗВ-1 загружена."_s},
    {"szv3",
     [](const QString& snils) {
         forms1996::OldDocument document;
         document.snils = snils;
         return forms1996::FormPacket{forms1996::kSzv3, {document}, {}, {}}.bytes();
     },
     u"szv3.dbf"_s, u"Информация. СЗВ-3 загружена."_s},
    {"szv6", [](const QString& snils) { return InventoryPacket(kSzv6, {szv6(snils, u"100.00"_s)}).bytes(); },
     u"szv6.dbf"_s, u"Информация. СЗВ-6-1 загружена."_s},
    {"dsv1", [](const QString& snils) { return InventoryPacket(kDsv1, {voluntary(snils)}).bytes(); }, u"dsv1.dbf"_s,
     u"Информация. Заявление ДСВ-1 загружено."_s},
};

// ИВАНОВ ИВАН ИВАНОВИЧ, person 7, his number stored as `storedSnils`; the counters of persons
// at 7 and of SZV-6 forms at 1.
class PersonsFixture : public ImportWindowFixture {
protected:
    void seed(const QString& storedSnils)
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{7, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, storedSnils}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s}, {{7, u"МУЖСКОЙ"_s}});
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{7, 1}});
    }

    // The list's persons in physical order, each "num snils".
    QStringList persons() const { return base.rows(u"spisok.dbf"_s, {u"num"_s, u"snils"_s}); }
};

class SpellingsOfOneNumber : public PersonsFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        seed(GetParam());
        ImportWindowFixture::SetUp();
    }
};

// However the base spells his number, every loader files ИВАНОВ's document under him.
TEST_P(SpellingsOfOneNumber, EveryLoaderFindsThePersonStored)
{
    const QStringList stored = persons();
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        const QStringList lines = loadPacket(QString::fromLatin1(loader.what) + u".xml"_s,
                                             loader.packet(u"112-233-445 95"_s));
        EXPECT_EQ(lines.filter(u"|Предупреждение. Дозаполните"_s), QStringList()) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.last(), u"1|"_s + loader.loaded);
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList{u"7"_s});
    }
    EXPECT_EQ(persons(), stored);
}

INSTANTIATE_TEST_SUITE_P(Spellings, SpellingsOfOneNumber,
                         ::testing::Values(u"11223344595"_s, u"112 233 445 95"_s, u"112-233-445-95"_s));

// A number of zeros is how payroll files write "no number": every loader files the document under
// ИВАНОВ found by his name, as for a document without a number, and his row stays as it was.
class ZerosForANumber : public PersonsFixture {
protected:
    void SetUp() override
    {
        seed(QString());
        ImportWindowFixture::SetUp();
    }
};

TEST_F(ZerosForANumber, EveryLoaderFindsThePersonByName)
{
    const QStringList stored = persons();
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        const QStringList lines = loadPacket(QString::fromLatin1(loader.what) + u".xml"_s,
                                             loader.packet(u"000-000-000 00"_s));
        EXPECT_EQ(lines.last(), u"1|"_s + loader.loaded) << lines.join(u'\n').toStdString();
        // The zeros are named with the person, so the log says why the document has no number.
        EXPECT_TRUE(lines.contains(u"1|Предупреждение. Страховой номер 000-000-000 00 у "_s + kIvanov
                                   + u": номера нет, документ загружен без номера."_s))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList{u"7"_s});
    }
    EXPECT_EQ(persons(), stored);
}

class IdentityTest : public PersonsFixture {
protected:
    void SetUp() override
    {
        seed(u"112-233-445 95"_s);
        ImportWindowFixture::SetUp();
    }
};

// A document of ИВАНОВ with another number is another ИВАНОВ: each loader creates him with his
// own number, stored in its form whatever the packet's spelling, and says why.
TEST_F(IdentityTest, ANamesakeOfAnotherNumberIsAnotherPerson)
{
    QStringList expected = persons();
    int num = 7;
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        ++num;
        // 777-888-1nn for person nn, spelled in turn as digits, in groups, and hyphenated.
        const QString digits = QString::number(checkedSnils(777'888'100 + num));
        const QString stored = digits.mid(0, 3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6, 3) + u' ' + digits.mid(9);
        const QString spelled[] = {digits, QString(stored).replace(u'-', u' '), QString(stored).replace(u' ', u'-')};
        const QStringList lines =
            loadPacket(QString::fromLatin1(loader.what) + u".xml"_s, loader.packet(spelled[num % 3]));
        const QStringList told = {
            u"1|Однофамилец с другим страховым номером: "_s + kIvanov + u' ' + stored + u". Добавлен новый сотрудник."_s,
            u"1|Предупреждение. Дозаполните анкетные данные для "_s + kIvanov, u"1|"_s + loader.loaded};
        EXPECT_EQ(lines.mid(lines.size() - 3), told) << lines.join(u'\n').toStdString();
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList{QString::number(num)});
        expected << QString::number(num) + u' ' + stored;
        EXPECT_EQ(persons(), expected);
    }
}

// Under "replace" the SZV-6 form of a namesake of another number is never the one replaced:
// ИВАНОВ of 112-233-445 95 keeps his 2000.25, the other ИВАНОВ gets his own form of 9999.99.
TEST_F(IdentityTest, AnSzv6OfAnotherNumberReplacesNoForm)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"strah"_s},
              {{1, 7, 2010, 6, u"ИСХД"_s, 2000.25}});
    showPage(2);
    UiHarness::setText(window, u"RzComboBox14"_s, kReplace);

    const QStringList lines = loadPacket(u"szv6.xml"_s, InventoryPacket(kSzv6, {szv6(kOtherNumber, u"9999.99"_s)}).bytes());
    EXPECT_EQ(lines.first(), u"1|Однофамилец с другим страховым номером: "_s + kIvanov + u' ' + kOtherNumber
                                 + u". Добавлен новый сотрудник."_s);
    EXPECT_EQ(lines.last(), u"1|Информация. СЗВ-6-1 загружена."_s);
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, {u"num"_s, u"period"_s, u"kvartal"_s, u"strah"_s}),
              QStringList({u"7 2010 6 2000.25"_s, u"8 2010 6 9999.99"_s}));
    EXPECT_EQ(persons(), QStringList({u"7 112-233-445 95"_s, u"8 "_s + kOtherNumber}));

    // The same packet again replaces the form of its own person.
    loadPacket(u"szv6.xml"_s, InventoryPacket(kSzv6, {szv6(kOtherNumber, u"1.01"_s)}).bytes());
    EXPECT_EQ(base.rows(u"szv6.dbf"_s, {u"num"_s, u"strah"_s}), QStringList({u"7 2000.25"_s, u"8 1.01"_s}));
    EXPECT_EQ(persons().size(), 2);
}

// A number that is not eleven digits, or whose check digits are wrong (one digit off ИВАНОВ's
// stored number), refuses its document: the line names it, nothing of the document is written,
// no person is made, it is not counted, and the next document loads.
TEST_F(IdentityTest, AMalformedNumberRefusesItsDocumentOnly)
{
    const QStringList stored = persons();
    const std::pair<QString, QString> malformedNumbers[] = {{u"112-233-445"_s, u"не из 11 цифр"_s},
                                                            {u"112-233-445 96"_s, u"с неверным контрольным числом"_s}};
    for (const auto& [malformed, fault] : malformedNumbers) {
        for (const Loader& loader : kLoaders) {
            SCOPED_TRACE(loader.what + (u' ' + malformed).toStdString());
            const QByteArray refused = loader.packet(malformed);
            const QStringList lines = loadPacket(QString::fromLatin1(loader.what) + u".xml"_s, refused);
            EXPECT_EQ(lines.filter(u"Страховой номер"_s),
                      QStringList{u"1|Ошибка. Страховой номер \""_s + malformed + u"\" "_s + fault + u": "_s + kIvanov
                                  + u". Документ не загружен."_s});
            EXPECT_FALSE(lines.last().endsWith(u"загружена."_s) || lines.last().endsWith(u"загружено."_s))
                << lines.last().toStdString();
            EXPECT_EQ(boxesShown(), QStringList{kDone});
            EXPECT_EQ(window->RzLabel15->text(), u"0"_s);
            EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList());
            EXPECT_EQ(persons(), stored);
        }
    }
}

} // namespace
} // namespace vorn::test::import_pfr_persons_test
