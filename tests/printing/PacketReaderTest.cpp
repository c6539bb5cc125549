/*
 * Covers the reading of a parsed packet: its number, the documents by position, the fields inside
 * a document, the conversion of values and the parts of an address. Reading owns the document and
 * the header and collects the messages shown by the PacketReader it hands out. The messages are
 * compared as strings, and stopText turns a thrown ReadingStopped into its text, so warnings and
 * stops are both checked by plain comparison.
 */
#include "printing/PacketReader.h"
#include "printing/PrintAddress.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace packet_reader_test {
namespace {

// The declaration is added here, so the tests write just the root element. A parse error fails the
// test but does not leave it, as the function has to return a document.
XmlDocument parse(const QByteArray& text)
{
    XmlDocument doc;
    const XmlStatus status = doc.loadBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text, u"test.xml"_s);
    EXPECT_TRUE(status) << status.error.toStdString();
    return doc;
}

// The first argument goes inside the inventory and the second after it, so the documents start at
// the second child of the packet element.
QByteArray packet(const QByteArray& number, const QByteArray& documents = {})
{
    return "<ФайлПФР><ПачкаВходящихДокументов><ВХОДЯЩАЯ_ОПИСЬ>" + number + "</ВХОДЯЩАЯ_ОПИСЬ>" + documents
           + "</ПачкаВходящихДокументов></ФайлПФР>";
}

// A reader over the packet that keeps the messages it shows.
struct Reading {
    // The count is text, as in the header, so that a test can give one that is not a number.
    Reading(const QByteArray& text, const QString& docType = u"ДОК"_s, const QString& count = u"2"_s)
        : doc(parse(text))
    {
        header.DocType = docType;
        header.DocCount = count;
    }

    PacketReader reader()
    {
        return PacketReader(doc, header, [this](const QString& text, PrintBox box) {
            // The prefix carries the kind of box into the compared text, so a message shown in the
            // wrong box fails the comparison.
            shown << (box == PrintBox::Plain ? u"plain: "_s : u"warning: "_s) + text;
        });
    }

    XmlDocument doc;
    TPacketHeader header;
    QStringList shown;
};

// The caller supplies the stop to be thrown; finding this text again shows that the reader threw
// the one it was given.
const ReadingStopped kStop{u"стоп"_s};

// An empty result means that nothing was stopped. Exceptions of other types pass through and fail
// the test.
QString stopText(const std::function<void()>& read)
{
    try {
        read();
    } catch (const ReadingStopped& stop) {
        return stop.text;
    }
    return {};
}

TEST(PacketReader, PacketNumberTakesTheSubdivisionsOverTheMainOne)
{
    const QString mainWarning = u"plain: Предупреждение. Пустой или неправильный номер пачки основной."_s;
    const QString subWarning = u"plain: Предупреждение. Пустой или неправильный номер пачки по подразделению."_s;
    // The subdivision's number wins when it converts. When its element is present but empty, the
    // reader warns and falls back to the main number, 3. In "3а" the letter spoils the whole
    // value, which gives 0 and a warning, while a packet without numbers gives 0 silently. Leading
    // zeros do not matter: 00012 is 12.
    const struct {
        const char* what;
        QByteArray number;
        int expected;
        QStringList shown;
    } cases[] = {
        {"both", "<НомерПачки><Основной>3</Основной><ПоПодразделению>7</ПоПодразделению></НомерПачки>", 7, {}},
        {"main only", "<номерпачки><основной>00012</основной></номерпачки>", 12, {}},
        {"empty subdivision's", "<НомерПачки><Основной>3</Основной><ПоПодразделению/></НомерПачки>", 3, {subWarning}},
        {"bad main", "<НомерПачки><Основной>3а</Основной></НомерПачки>", 0, {mainWarning}},
        {"none", "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading reading(packet(c.number));
        EXPECT_EQ(reading.reader().packetNumber(), c.expected);
        EXPECT_EQ(reading.shown, c.shown);
    }
}

TEST(PacketReader, DocumentsAreTakenByPositionWithTheirNameChecked)
{
    // A comment between the documents does not shift them.
    Reading two(packet({}, "<ДОК>1</ДОК><!-- второй --><ДОК>2</ДОК>"), u"ДОК"_s, u"3"_s);
    const PacketReader reader = two.reader();
    // The count is the one the header announces, not the two documents present; the difference
    // comes out when document 3 is asked for.
    EXPECT_EQ(reader.documentCount(), 3);
    EXPECT_EQ(reader.document(1, kStop).text(), u"1"_s);
    EXPECT_EQ(reader.document(2, kStop).text(), u"2"_s);
    EXPECT_EQ(stopText([&] { reader.document(3, kStop); }), u"стоп"_s); // 3 announced, 2 present

    // A document of another type is not skipped: ИНОЙ holds position 2 and stops the reading
    // there, although a ДОК follows.
    const struct {
        const char* what;
        QByteArray documents;
        int stopsAt;
    } wrong[] = {
        {"lower-case names", "<док>1</док><док>2</док>", 1},
        {"another type between", "<ДОК>1</ДОК><ИНОЙ>2</ИНОЙ><ДОК>3</ДОК>", 2},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.what);
        Reading reading(packet({}, c.documents));
        const PacketReader r = reading.reader();
        // The positions before the expected stop have to be readable; with stopsAt of 1 there are
        // none and the loop does not run.
        for (int q = 1; q < c.stopsAt; ++q)
            EXPECT_EQ(stopText([&] { r.document(q, kStop); }), QString());
        EXPECT_EQ(stopText([&] { r.document(c.stopsAt, kStop); }), u"стоп"_s);
    }

    // The document stands directly under the root, so there is no packet element to find.
    Reading noPacket("<ФайлПФР><ДОК/></ФайлПФР>");
    EXPECT_EQ(stopText([&] { noPacket.reader().packetNode(kStop); }), u"стоп"_s);
}

TEST(PacketReader, CountThatIsNoWholeNumberEndsTheReading)
{
    // Text, an empty value and a decimal are refused alike; "2.0" is not taken as 2.
    for (const QString& count : {u"abc"_s, QString(), u"2.0"_s}) {
        Reading reading(packet({}), u"ДОК"_s, count);
        EXPECT_EQ(stopText([&] { reading.reader().documentCount(); }),
                  u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s);
    }
    // Zero is a valid count and does not end the reading.
    Reading none(packet({}), u"ДОК"_s, u"0"_s);
    EXPECT_EQ(none.reader().documentCount(), 0);
}

TEST(PacketReader, FieldsAreFoundAtAnyDepthInAnyCaseAndCutToTheirWidth)
{
    // The nested lower-case фамилия comes first in the file and wins over the direct child with
    // the exact name. The width counts characters and not bytes: the 40 letters take 80 bytes in
    // UTF-8 and are cut to 30 letters.
    const XmlDocument doc = parse("<ДОК><Прочее><фамилия>ВЛОЖЕННАЯ</фамилия></Прочее><Фамилия>ИВАНОВ</Фамилия>"
                                  "<Имя>" + QByteArray("А").repeated(40) + "</Имя></ДОК>");
    const XmlNode document = doc.root();
    EXPECT_EQ(textOf(document, u"ФАМИЛИЯ", 35), u"ВЛОЖЕННАЯ"_s);
    EXPECT_EQ(textOf(document, u"Имя", 30), u"А"_s.repeated(30));
    // valueOf tells an absent element from an empty one; textOf gives an empty string for the
    // absent one.
    EXPECT_EQ(valueOf(document, u"Отчество"), std::nullopt);
    EXPECT_EQ(textOf(document, u"Отчество", 35), QString());
}

TEST(PacketReader, ValuesConvertWithoutTheSystemLocale)
{
    EXPECT_EQ(realNumber(u"1250.50"_s), 1250.5);
    EXPECT_EQ(realNumber(u"-3"_s), -3.0);
    // The comma is refused whatever the system locale. So are "inf" and "nan", which C's strtod
    // would accept as numbers.
    for (const QString& bad : {u"12,5"_s, u"abc"_s, QString(), u"inf"_s, u"nan"_s})
        EXPECT_EQ(realNumber(bad), std::nullopt) << bad.toStdString();

    EXPECT_EQ(packetDate(u"05.03.2026"_s), QDate(2026, 3, 5));
    // The order has to be day, month, year with dots, and the day has to exist, so 31.02.2026 is
    // refused.
    for (const QString& bad : {u"2026-03-05"_s, u"31.02.2026"_s, QString(), u"  .  .    "_s})
        EXPECT_EQ(packetDate(bad), std::nullopt) << bad.toStdString();

    // The time may be left out, may lack seconds and may have a one-digit hour. Anything else
    // after the date makes the whole value invalid, even when the date itself is good.
    EXPECT_EQ(packetDateTime(u"05.03.2026"_s)->date(), QDate(2026, 3, 5));
    EXPECT_EQ(packetDateTime(u"05.03.2026 10:15:30"_s)->time(), QTime(10, 15, 30));
    EXPECT_EQ(packetDateTime(u"05.03.2026 9:05"_s)->time(), QTime(9, 5));
    EXPECT_EQ(packetDateTime(u"05.03.2026 утро"_s), std::nullopt);

    EXPECT_EQ(wholeNumber(u"00012"_s), 12);
    EXPECT_EQ(wholeNumber(u"12a"_s), std::nullopt);
}

TEST(PrintAddress, PartsJoinTheirNamesAbbreviationsAndNumbers)
{
    // The index is cut from seven digits to six and the town from 60 letters to 50. A dot follows
    // the abbreviation of a house or flat even without a number, giving "кв.", while a building
    // without an abbreviation is just its trimmed number. Parts absent from the address, such as
    // the street, come out empty.
    const XmlDocument doc = parse(
        "<Адрес><Индекс>6030001</Индекс>"
        "<Регион><ГеографическоеНазвание>Московская</ГеографическоеНазвание><Сокращение>обл</Сокращение></Регион>"
        "<Район><Сокращение> р-н </Сокращение></Район>"
        "<Город><ГеографическоеНазвание>" + QByteArray("Г").repeated(60) + "</ГеографическоеНазвание></Город>"
        "<Дом><Сокращение>д</Сокращение><Номер>12а</Номер></Дом>"
        "<Корпус><Номер> 12а </Номер></Корпус>"
        "<Квартира><Сокращение>кв</Сокращение></Квартира></Адрес>");
    const PrintAddress a = readPrintAddress(doc.root());
    EXPECT_EQ(a.index, u"603000"_s);
    EXPECT_EQ(a.region, u"Московская обл"_s);
    EXPECT_EQ(a.rayon, u"р-н"_s);
    EXPECT_EQ(a.gorod, u"Г"_s.repeated(50));
    EXPECT_EQ(a.punkt, QString());
    EXPECT_EQ(a.street, QString());
    EXPECT_EQ(a.dom, u"д.12а"_s);
    EXPECT_EQ(a.korp, u"12а"_s);
    EXPECT_EQ(a.flat, u"кв."_s);
}

} // namespace
} // namespace packet_reader_test
