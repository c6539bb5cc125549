#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace xml_document_test {
namespace {

QByteArray readFixture(const QString& name)
{
    QFile file(test::fixture(u"xml/"_s + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray cp1251(const QString& text)
{
    return encode(text, Codepage::Cp1251);
}

// The header and the start of an inventory as a packet writer builds them.
XmlDocument buildPacket()
{
    XmlDocument doc;
    XmlNode root = doc.create(u"ФайлПФР"_s);
    root.setOrAppend(u"ИмяФайла"_s,
                     u"PFR-700-Y-2010-ORG-087-001-000001-DCK-00007-DPT-000000-DCK-00000.XML"_s);
    XmlNode header = root.append(u"ЗаголовокФайла"_s);
    header.setOrAppend(u"ВерсияФормата"_s, u"07.00"_s);
    header.setOrAppend(u"ТипФайла"_s, u"ВНЕШНИЙ"_s);
    XmlNode program = header.append(u"ПрограммаПодготовкиДанных"_s);
    program.setOrAppend(u"НазваниеПрограммы"_s, u"VORN_GORV"_s);
    program.setOrAppend(u"Версия"_s, u"1.37"_s);
    header.setOrAppend(u"ИсточникДанных"_s, u"СТРАХОВАТЕЛЬ"_s);
    XmlNode packet = root.append(u"ПачкаВходящихДокументов"_s);
    packet.setAttribute(u"Окружение"_s, u"В составе файла"_s);
    packet.setAttribute(u"Стадия"_s, u"До обработки"_s);
    XmlNode inventory = packet.append(u"ВХОДЯЩАЯ_ОПИСЬ"_s);
    inventory.setOrAppend(u"НомерВпачке"_s, u"0"_s);
    XmlNode employer = inventory.append(u"СоставительПачки"_s);
    XmlNode tax = employer.append(u"НалоговыйНомер"_s);
    tax.setOrAppend(u"ИНН"_s, u"7701234567"_s);
    tax.setOrAppend(u"КПП"_s, QString());
    employer.setOrAppend(u"НаименованиеОрганизации"_s, u"ООО \"Ёлка & Сыновья\" <Север> №1"_s);
    // A simple value set again replaces the text in place.
    inventory.setOrAppend(u"НомерВпачке"_s, u"1"_s);
    return doc;
}

TEST(XmlWriting, PacketLayoutIsExact)
{
    const XmlDocument doc = buildPacket();
    EXPECT_EQ(doc.toBytes(XmlStyle::Packet), readFixture(u"packet-golden.xml"_s));
}

TEST(XmlWriting, CompactLayoutHasNoBreaksAndShortEmptyElements)
{
    XmlDocument doc;
    XmlNode root = doc.create(u"Корень"_s);
    root.setAttribute(u"а"_s, u"1"_s);
    root.append(u"Пусто"_s).setAttribute(u"б"_s, u"2"_s);
    root.append(u"Текст"_s, u"x & y"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Compact),
              cp1251(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?><Корень а=\"1\">"
                     u"<Пусто б=\"2\"/><Текст>x &amp; y</Текст></Корень>"_s));
}

TEST(XmlWriting, EscapesWhatTheReaderWouldChange)
{
    struct Case { QString text; QString attribute; QString expected; };
    const Case cases[] = {
        // Quotes stay in text; characters missing from Windows-1251 become references.
        {u"\"a\" 'b'"_s, u"\"a\""_s, u"<r v=\"&quot;a&quot;\">\"a\" 'b'</r>"_s},
        {u"₽ \U0001F600"_s, u"₽"_s, u"<r v=\"&#8381;\">&#8381; &#128512;</r>"_s},
        // The page's unused byte would be refused by a reader.
        {u"\u0098"_s, u"\u0098"_s, u"<r v=\"&#152;\">&#152;</r>"_s},
        // Line ends and tabs in attribute values would come back as blanks.
        {u"a\r\nb\tc"_s, u"a\r\nb\tc"_s, u"<r v=\"a&#13;&#10;b&#9;c\">a\r\nb\tc</r>"_s},
        {u"]]> <"_s, u"<&>"_s, u"<r v=\"&lt;&amp;&gt;\">]]&gt; &lt;</r>"_s},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        XmlNode root = doc.create(u"r"_s);
        root.setAttribute(u"v"_s, c.attribute);
        root.setText(c.text);
        root.parent().childAt(0).remove(); // without the declaration
        const QByteArray bytes = doc.toBytes(XmlStyle::Compact);
        EXPECT_EQ(bytes, cp1251(c.expected)) << c.expected.toStdString();

        XmlDocument back;
        ASSERT_TRUE(back.loadBytes(bytes, u"back"_s)) << c.expected.toStdString();
        EXPECT_EQ(back.root().text(), c.text);
        EXPECT_EQ(back.root().attribute(u"v"), c.attribute);
    }
}

// A Windows-1251 document's bytes are its text encoded, whatever its names and values hold:
// the Russian letters, characters the page has elsewhere or lacks, markup characters.
TEST(XmlWriting, BytesAreTheTextEncoded)
{
    const QString values[] = {
        u"АБВ абв ЁЖ ё Яя"_s, u"№ € ₽ Ґ ґ"_s, u"\U0001F600 x"_s, u"\uFEFFначало"_s,
        u"a&b<c>\"d\" 'e'\t\r\n"_s, QString(), u"plain"_s, QString(QChar(0xD800)) + u"x"_s,
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        XmlDocument doc;
        XmlNode root = doc.create(u"Корень_Ёё"_s);
        root.setAttribute(u"атр"_s, value);
        root.append(u"Текст"_s, value);
        root.append(u"Пусто"_s);
        root.append(u"Ґ_"_s + value.left(1).remove(u' '), value);
        root.insertComment(0, value.toUpper().remove(u'-'));
        for (const XmlStyle style : {XmlStyle::Packet, XmlStyle::Compact})
            EXPECT_EQ(doc.toBytes(style), cp1251(doc.toText(style)));
    }

    XmlDocument loaded;
    ASSERT_TRUE(loaded.loadBytes(cp1251(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"
                                        u"<?обработка данные?><Корень><![CDATA[<Ё & ё>]]>текст</Корень>"_s),
                                 u"loaded"_s));
    for (const XmlStyle style : {XmlStyle::Packet, XmlStyle::Compact})
        EXPECT_EQ(loaded.toBytes(style), cp1251(loaded.toText(style)));
}

TEST(XmlReading, Windows1251FileRoundTripsByteForByte)
{
    const QByteArray original = readFixture(u"roundtrip-1251.xml"_s);
    XmlDocument doc;
    const XmlStatus status = doc.loadBytes(original, u"roundtrip-1251.xml"_s);
    ASSERT_TRUE(status) << status.error.toStdString();

    const XmlNode packet = doc.root().child(u"ПачкаВходящихДокументов");
    EXPECT_EQ(packet.attribute(u"Примечание"), u"\"кавычки\" & <угловые>\tтабуляция"_s);
    EXPECT_EQ(packet.child(u"Пробелы").text(), u"  по краям  "_s);
    EXPECT_EQ(packet.child(u"Бланки").text(), u"   "_s);
    EXPECT_EQ(packet.child(u"Знаки").text(), u"a & b < c > d \"e\" 'f' ёЁ№ ₽ \U0001F600"_s);
    EXPECT_EQ(packet.child(u"Данные").text(), u"<не разбирается> & так"_s);
    EXPECT_EQ(packet.child(u"Строки").text(), u"первая\r\nвторая"_s);
    EXPECT_EQ(packet.child(u"Смешанный").text(), u"текстхвост"_s);

    EXPECT_EQ(doc.toBytes(XmlStyle::Packet), original);
}

TEST(XmlReading, Utf8FileIsReadAndWrittenInUtf8)
{
    const QByteArray original = readFixture(u"utf8.xml"_s);
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(original, u"utf8.xml"_s));
    EXPECT_EQ(doc.root().name(), u"Корень"_s);
    EXPECT_EQ(doc.root().attribute(u"Атрибут"), u"значение €"_s);
    EXPECT_EQ(doc.root().child(u"Текст").text(), u"Привет, € и ₽"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Packet), original);

    // A byte-order mark without a declaration also means UTF-8, and is kept.
    const QByteArray marked = "\xEF\xBB\xBF<r>\xD0\x96</r>\r\n";
    ASSERT_TRUE(doc.loadBytes(marked, u"bom.xml"_s));
    EXPECT_EQ(doc.root().text(), u"Ж"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Packet), marked);

    // Inside the document the same character is text like any other.
    const QByteArray inner = "\xEF\xBB\xBF<r><a>\xEF\xBB\xBF\r\n</a></r>\r\n";
    ASSERT_TRUE(doc.loadBytes(inner, u"inner.xml"_s));
    EXPECT_EQ(doc.root().child(u"a").text(), u"\uFEFF\r\n"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Compact), "\xEF\xBB\xBF<r><a>\xEF\xBB\xBF\r\n</a></r>");
}

TEST(XmlReading, FileWithoutDeclarationIsWindows1251)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(cp1251(u"<Корень>Ёж</Корень>"_s), u"plain.xml"_s));
    EXPECT_EQ(doc.root().text(), u"Ёж"_s);
}

TEST(XmlReading, BadInputGivesAClearErrorWithTheLine)
{
    const QString kUtf16 = u"кодировка «UTF-16» не поддерживается: пачки ПФР записываются в кодировке Windows-1251"_s;
    const QString kCutOff =
        u"Ошибка в XML-файле bad.xml, строка %1: файл кончается раньше, чем закрыт элемент «Файл»: он записан не полностью"_s;
    struct Case { QByteArray bytes; QString expected; };
    const Case cases[] = {
        {cp1251(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<а>\r\n  <б>\r\n</а>\r\n"_s),
         u"Ошибка в XML-файле bad.xml, строка 4: закрывающий тег не соответствует открывающему"_s},
        {"<r>\n<a x=1/>\n</r>", u"Ошибка в XML-файле bad.xml, строка 2: неверный атрибут"_s},
        {"<r>\n\n<!-- open", u"Ошибка в XML-файле bad.xml, строка 3: неверный комментарий"_s},
        {"", u"Ошибка в XML-файле bad.xml, строка 1: нет корневого элемента"_s},
        {"<r/>\n<?xml version=\"1.0\"?>",
         u"Ошибка в XML-файле bad.xml, строка 2: XML-объявление стоит не в начале файла"_s},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>",
         u"Ошибка в XML-файле bad.xml: кодировка «KOI8-R» не поддерживается"_s},
        {QByteArray("\xFF\xFE<\0r\0/\0>\0", 10), u"Ошибка в XML-файле bad.xml: "_s + kUtf16},
        {QByteArray("\0<\0r\0/\0>", 8), u"Ошибка в XML-файле bad.xml: "_s + kUtf16},
        // A file cut off anywhere in its last element.
        {cp1251(u"<Файл>\n<а>текст"_s), kCutOff.arg(2)},
        {cp1251(u"<Файл>\n<а>текст</а>\n<б"_s), kCutOff.arg(3)},
        {cp1251(u"<Файл>\n<а>текст</"_s), kCutOff.arg(2)},
        {cp1251(u"<Файл>\n<а x=\"1"_s), kCutOff.arg(2)},
        {cp1251(u"<Файл>\n<а>текст</а>\r\n"_s), kCutOff.arg(2)},
        {cp1251(u"<Файл>\n<а>текст</б>"_s), u"Ошибка в XML-файле bad.xml, строка 2: закрывающий тег не соответствует открывающему"_s},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><r/>",
         u"Ошибка в XML-файле bad.xml: метка UTF-8 в начале файла противоречит кодировке "
         u"«windows-1251» в объявлении"_s},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        const XmlStatus status = doc.loadBytes(c.bytes, u"bad.xml"_s);
        EXPECT_FALSE(status.ok()) << c.bytes.toStdString();
        EXPECT_EQ(status.error, c.expected) << c.bytes.toStdString();
        EXPECT_TRUE(doc.isEmpty());
    }
}

// A reference the parser would turn into a NUL (cutting the text), into bytes that are no
// text or, past 2^32, into another character, or one that names a character XML does not
// allow, is refused with its line; the rest is read.
TEST(XmlReading, CharacterReferencesThatNameNoCharacterAreRefused)
{
    const char* const refused[] = {"&#0;", "&#x0;", "&#0000;", "&#xD800;", "&#57343;", "&#1114112;",
                                   "&#x110000;", "&#4294967361;", "&#x100000041;", "&#1;", "&#x1F;",
                                   "&#x0B;", "&#xFFFE;", "&#65535;"};
    for (const char* reference : refused) {
        XmlDocument doc;
        const QByteArray text = QByteArray("<r>\r\n<a>abc") + reference + "def</a>\r\n</r>";
        EXPECT_EQ(doc.loadBytes(text, u"ref.xml"_s).error,
                  u"Ошибка в XML-файле ref.xml, строка 2: ссылка «%1» не обозначает допустимого символа"_s.arg(
                      QString::fromLatin1(reference)))
            << reference;
        const QByteArray attribute = QByteArray("<r>\n\n<a v=\"x") + reference + "y\"/></r>";
        EXPECT_TRUE(doc.loadBytes(attribute, u"ref.xml"_s).error.contains(u"строка 3"_s)) << reference;
    }

    struct Read { const char* text; QString value; };
    const Read read[] = {
        {"<a>&#65;&#x42;&#x0043;</a>", u"ABC"_s},
        {"<a>&#9;&#xA;&#13;&#x10FFFF;&#xFFFD;&#x85;</a>", u"\t\n\r\U0010FFFF\uFFFD\u0085"_s},
        {"<a>&lt;&gt;&amp;&apos;&quot;</a>", u"<>&'\""_s},
        {"<a><!-- &#0; &x; --><![CDATA[&#0; & <]]></a>", u"&#0; & <"_s}, // not references there
    };
    for (const Read& r : read) {
        XmlDocument doc;
        ASSERT_TRUE(doc.loadBytes(r.text, u"ref.xml"_s)) << r.text;
        EXPECT_EQ(doc.root().text(), r.value) << r.text;
    }
}

TEST(XmlReading, EntityDeclarationsAreRefusedAndNothingIsFetched)
{
    XmlDocument doc;
    const XmlStatus external = doc.loadBytes(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n<r>&x;</r>",
        u"xxe.xml"_s);
    EXPECT_EQ(external.error,
              u"Ошибка в XML-файле xxe.xml, строка 2: объявления сущностей (DTD) не допускаются"_s);

    const XmlStatus laughs = doc.loadBytes(
        "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", u"l.xml"_s);
    EXPECT_FALSE(laughs.ok());

    // Nor is anything else declared inside the file: the parser would not read it as XML does.
    const XmlStatus subset = doc.loadBytes("<!DOCTYPE r SYSTEM \"r[1].dtd\" [<!ELEMENT r ANY>]><r/>", u"s.xml"_s);
    EXPECT_EQ(subset.error, u"Ошибка в XML-файле s.xml, строка 1: объявления DTD внутри файла не допускаются"_s);

    // A document type that only names an outside DTD is kept as it stands and never read.
    const QByteArray named = "<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\">\r\n<r>&amp;</r>\r\n";
    ASSERT_TRUE(doc.loadBytes(named, u"dtd.xml"_s));
    EXPECT_EQ(doc.root().text(), u"&"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Packet), named);
}

// What the parser would read though XML refuses it is refused with its line, so that a file
// the fund's reader refuses never shows as sound.
TEST(XmlReading, WhatXmlRefusesIsRefused)
{
    struct Case {
        QByteArray bytes;
        QString problem;
    };
    const Case cases[] = {
        {"<r>\n<a>x\x01y</a></r>", u"строка 2: недопустимый символ (код 1)"_s},
        {"<r>\n<a v=\"\x1F\"/></r>", u"строка 2: недопустимый символ (код 31)"_s},
        {"<r><!-- \x02 --></r>", u"строка 1: недопустимый символ (код 2)"_s},
        {"\xEF\xBB\xBF<r>\xEF\xBF\xBF</r>", u"строка 1: недопустимый символ (код 65535)"_s},
        {"<r>a&nbsp;b</r>", u"строка 1: ссылка на неизвестную сущность «&nbsp;»"_s},
        {"<r v=\"&x;\"/>", u"строка 1: ссылка на неизвестную сущность «&x;»"_s},
        {"<r>a & b</r>", u"строка 1: знак «&» не начинает ссылку"_s},
        {"<r>&#;</r>", u"строка 1: знак «&» не начинает ссылку"_s},
        {"<r>&#X43;</r>", u"строка 1: знак «&» не начинает ссылку"_s},
        {"<r>&#65</r>", u"строка 1: знак «&» не начинает ссылку"_s},
        {"<r>\n<a/>\n</r>\n<r/>", u"строка 4: второй корневой элемент"_s},
        {"<r/>\r\nхвост", u"строка 2: текст вне корневого элемента"_s},
        {"<r>\n<a v=\"1\" w=\"2\" v=\"3\"/></r>", u"строка 2: атрибут «v» указан дважды"_s},
        {"<r>\n<a v=\"1<2\"/></r>", u"строка 2: знак «<» в значении атрибута"_s},
        {"<r>a]]>b</r>", u"строка 1: «]]>» в тексте элемента"_s},
        {"<r><!-- a -- b --></r>", u"строка 1: «--» внутри комментария"_s},
        {"<r>\n\x98</r>", u"строка 2: байт 0x98 не обозначает символа в кодировке Windows-1251"_s},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xD0</r>", u"строка 2: неверная последовательность байтов UTF-8"_s},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC0\xAF</r>", u"строка 1: неверная последовательность байтов UTF-8"_s},
        {"\xEF\xBB\xBF<r>\xED\xA0\x80</r>", u"строка 1: неверная последовательность байтов UTF-8"_s},
        {"\xEF\xBB\xBF<r>\xF4\x90\x80\x80</r>", u"строка 1: неверная последовательность байтов UTF-8"_s},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        EXPECT_EQ(doc.loadBytes(c.bytes, u"bad.xml"_s).error, u"Ошибка в XML-файле bad.xml, "_s + c.problem)
            << c.bytes.toStdString();
        EXPECT_TRUE(doc.isEmpty());
    }

    // What XML allows of the same: layout around the root, quotes, the page's 0x98 in a UTF-8
    // file, "<" and "]]>" where they are text.
    const QByteArray allowed[] = {
        "\r\n<!-- c --><r a='\"&gt;' b=\"]]>\"><![CDATA[]]]]><![CDATA[>]]></r>\r\n<?pi x?>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE2\x80\x98\xF0\x9F\x98\x80</r>",
        "<r>\xC0\xFF\x85</r>",
    };
    for (const QByteArray& bytes : allowed) {
        XmlDocument doc;
        const XmlStatus status = doc.loadBytes(bytes, u"good.xml"_s);
        EXPECT_TRUE(status.ok()) << bytes.toStdString() << " " << status.error.toStdString();
    }
}

// The values a reader takes, element by element: a packet's letters (Ё and ё, №), references to
// characters beyond the page, line ends, blanks, empty elements and attributes come out the
// same from a Windows-1251 file, a UTF-8 one and one marked UTF-8 by its byte-order mark.
TEST(XmlReading, ValuesComeOutExactlyInEveryEncoding)
{
    const QString body =
        u"\r\n<Файл Атр=\"Ёё №5 &#8381;\" Таб=\"a\tb&#9;c\">\r\n"
        u"  <Имя>Ёлкин Пётр</Имя>\r\n"
        u"  <Пусто/>\r\n"
        u"  <Пусто2></Пусто2>\r\n"
        u"  <Бланки>   </Бланки>\r\n"
        u"  <Ссылки>&#8381;&#x1F600;&#1025;&amp;&lt;</Ссылки>\r\n"
        u"  <Строки>первая\r\nвторая\nтретья</Строки>\r\n"
        u"  <Смесь>до<!-- к -->после<![CDATA[<ё>]]></Смесь>\r\n"
        u"  <Вложено>\r\n    <Ёж>№ 1</Ёж>\r\n  </Вложено>\r\n"
        u"</Файл>\r\n"_s;
    const QString declared = u"<?xml version=\"1.0\" encoding=\"%1\"?>"_s;
    const QByteArray files[] = {
        cp1251(declared.arg(u"windows-1251"_s) + body),
        cp1251(body),
        declared.arg(u"UTF-8"_s).toUtf8() + body.toUtf8(),
        "\xEF\xBB\xBF" + body.toUtf8(),
    };
    struct Value { QString path; QString text; };
    const Value values[] = {
        {u"Имя"_s, u"Ёлкин Пётр"_s},
        {u"Пусто"_s, u""_s},
        {u"Пусто2"_s, u""_s},
        {u"Бланки"_s, u"   "_s},
        {u"Ссылки"_s, u"₽\U0001F600Ё&<"_s},
        {u"Строки"_s, u"первая\r\nвторая\nтретья"_s},
        {u"Смесь"_s, u"допосле<ё>"_s},
        {u"Вложено/Ёж"_s, u"№ 1"_s},
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.left(48).toStdString());
        XmlDocument doc;
        const XmlStatus status = doc.loadBytes(bytes, u"values.xml"_s);
        ASSERT_TRUE(status) << status.error.toStdString();
        const XmlNode root = doc.root();
        EXPECT_EQ(root.name(), u"Файл"_s);
        EXPECT_EQ(root.text(), QString());
        EXPECT_EQ(root.attribute(u"Атр"), u"Ёё №5 ₽"_s);
        EXPECT_EQ(root.attribute(u"Таб"), u"a b\tc"_s);
        EXPECT_EQ(root.elementCount(), 8);
        for (const Value& v : values) {
            EXPECT_EQ(root.element(v.path).text(), v.text) << v.path.toStdString();
            EXPECT_EQ(root.element(v.path).text().isNull(), v.text.isNull()) << v.path.toStdString();
        }
        EXPECT_EQ(root.find(u"ёж", Qt::CaseInsensitive).text(), u"№ 1"_s);
    }
}

// The line and the words of a fault are those of the file, however many bytes its letters
// take in the text the parser reads.
TEST(XmlReading, FaultsAfterLettersNameTheirLine)
{
    const QString deep = QString(32, u'ж');
    struct Case { QString text; QString problem; };
    const Case cases[] = {
        {u"<Файл>\r\n<Имя>Пётр</Имя>\r\n<Ёж>текст</Ёжик>\r\n</Файл>"_s,
         u"строка 3: закрывающий тег не соответствует открывающему"_s},
        {u"<Файл>\r\n<Имя>Пётр Ёлкин</Имя>\r\n<Ёж а=\"1\" а=\"2\"/>\r\n</Файл>"_s,
         u"строка 3: атрибут «а» указан дважды"_s},
        {u"<Файл>\nЁлки\n&имя;</Файл>"_s, u"строка 3: ссылка на неизвестную сущность «&имя;»"_s},
        // The name is measured as the parser reads it: 32 letters are 64 bytes, one more is
        // past the longest name; the reference is shown by its first 16 bytes.
        {u"<Файл>\n&"_s + deep + u";</Файл>"_s, u"строка 2: ссылка на неизвестную сущность «&жжжжжжж\uFFFD»"_s},
        {u"<Файл>\n&"_s + deep + u"ж;</Файл>"_s, u"строка 2: знак «&» не начинает ссылку"_s},
        {u"<Файл>\nЁЁЁ\n<а>&#0;</а></Файл>"_s, u"строка 3: ссылка «&#0;» не обозначает допустимого символа"_s},
        {u"<Файл>ЁЁЁ\n№№\n<а>\u0001</а></Файл>"_s, u"строка 3: недопустимый символ (код 1)"_s},
        {u"<Файл>\nЁЁЁ</Файл>\nхвост"_s, u"строка 3: текст вне корневого элемента"_s},
        {u"<Файл>\n<а>ёёё"_s,
         u"строка 2: файл кончается раньше, чем закрыт элемент «Файл»: он записан не полностью"_s},
        {u"<Файл>ЁЁЁЁ\n<а>ё</а>\n<б>\u0098</б></Файл>"_s,
         u"строка 3: байт 0x98 не обозначает символа в кодировке Windows-1251"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        XmlDocument doc;
        EXPECT_EQ(doc.loadBytes(cp1251(c.text), u"bad.xml"_s).error, u"Ошибка в XML-файле bad.xml, "_s + c.problem);
        // The same text in UTF-8 fails on the same line, the page's own byte apart. (Its words
        // are those of a first reading in Windows-1251, before the declaration is known.)
        if (!c.text.contains(QChar(0x98))) {
            const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + c.text.toUtf8();
            const QString line = c.problem.left(c.problem.indexOf(u':') + 1);
            EXPECT_TRUE(doc.loadBytes(utf8, u"bad.xml"_s).error.startsWith(u"Ошибка в XML-файле bad.xml, "_s + line));
        }
    }
}

// A file is parsed where its bytes lie: the document holds what it read however the bytes it
// was given change after, and a problem found once the parse has written into the file's bytes
// (an attribute's line break made a blank) is told on the line the file has it.
TEST(XmlReading, TheDocumentHoldsWhatItReadWhereverTheBytesGo)
{
    QByteArray given = cp1251(u"<Файл а=\"1 &amp; 2\"><Ф>Ёж &lt;3&gt; &#8364; &#128512;</Ф></Файл>"_s);
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(given, u"given.xml"_s));
    given.fill('x');
    XmlDocument moved = std::move(doc);
    EXPECT_EQ(moved.root().attribute(u"а"), u"1 & 2"_s);
    EXPECT_EQ(moved.root().child(u"Ф").text(), u"Ёж <3> € \U0001F600"_s);
    EXPECT_EQ(moved.toBytes(XmlStyle::Compact),
              cp1251(u"<Файл а=\"1 &amp; 2\"><Ф>Ёж &lt;3&gt; € &#128512;</Ф></Файл>"_s));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"late.xml"_s);
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    write("<r a=\"x\ny\">\n<b c=\"1\" c=\"2\"/></r>");
    EXPECT_EQ(moved.loadFile(path).error, u"Ошибка в XML-файле late.xml, строка 3: атрибут «c» указан дважды"_s);
    write("<r a=\"x\r\ny\"/>\n<?xml version=\"1.0\"?>");
    EXPECT_EQ(moved.loadFile(path).error,
              u"Ошибка в XML-файле late.xml, строка 3: XML-объявление стоит не в начале файла"_s);
    EXPECT_TRUE(moved.isEmpty());
}

// The charset is looked for in the declaration before the parse; where a first look reads it
// otherwise than the parser does, the parser's reading decides.
TEST(XmlReading, TheParsersReadingOfTheDeclarationDecides)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes("<?xml version = '1.0' encoding = 'utf-8' ?><r>\xD0\x96</r>", u"a.xml"_s));
    EXPECT_EQ(doc.root().text(), u"Ж"_s);
    ASSERT_TRUE(doc.loadBytes("<?xml version=\"encoding='koi8-r'\" encoding=\"UTF-8\"?><r>\xD0\x96</r>", u"b.xml"_s));
    EXPECT_EQ(doc.root().text(), u"Ж"_s);
    ASSERT_TRUE(doc.loadBytes("<?xml version=\"encoding='UTF-8'\"?><r>\xC6</r>", u"c.xml"_s));
    EXPECT_EQ(doc.root().text(), u"Ж"_s);
}

TEST(XmlReading, NestingDeeperThanTheLimitIsRefused)
{
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    XmlDocument doc;
    EXPECT_TRUE(doc.loadBytes(nested(XmlDocument::kMaxDepth), u"deep.xml"_s));
    const XmlStatus status = doc.loadBytes(nested(XmlDocument::kMaxDepth + 1), u"deep.xml"_s);
    EXPECT_EQ(status.error,
              u"Ошибка в XML-файле deep.xml, строка 1: вложенность элементов больше 256 уровней"_s);
}

TEST(XmlReading, OversizedFileIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.xml"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: the size is what counts, nothing is read.
    ASSERT_TRUE(file.resize(XmlDocument::kMaxFileSize + 1));
    file.close();

    XmlDocument doc;
    EXPECT_EQ(doc.loadFile(path).error,
              u"Ошибка в XML-файле big.xml: размер 67108865 байт больше допустимого (67108864 байт)"_s);
}

TEST(XmlReading, MissingFileNamesThePath)
{
    XmlDocument doc;
    const XmlStatus status = doc.loadFile(u"/nonexistent/packet.xml"_s);
    EXPECT_TRUE(status.error.startsWith(u"Не удалось открыть файл /nonexistent/packet.xml: "_s))
        << status.error.toStdString();
}

// A pipe, a device or a folder given as a packet is refused by name before it is opened: a
// pipe's opening waits for a writer, a device's reading never ends.
TEST(XmlReading, AnythingButARegularFileIsRefusedUnopenedByName)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(u"pipe.xml"_s);
    test::makeNamedPipe(pipe);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.xml"_s));
    for (const QString& path : {pipe, dir.filePath(u"folder.xml"_s), u"/dev/zero"_s}) {
        SCOPED_TRACE(path.toStdString());
        XmlDocument doc;
        doc.create(u"r"_s);
        XmlStatus status;
        test::readNotWaitingOn(path, [&] { status = doc.loadFile(path); });
        EXPECT_EQ(status.error, u"Файл "_s + path + u": это не обычный файл (канал, устройство или папка), он не читается"_s);
        EXPECT_TRUE(doc.isEmpty());
    }
}

TEST(XmlReading, FailedLoadEmptiesTheDocument)
{
    XmlDocument doc;
    doc.create(u"r"_s);
    EXPECT_FALSE(doc.loadBytes("<r><", u"x.xml"_s));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_TRUE(doc.root().isNull());
}

TEST(XmlSaving, SavedFileLoadsBackAndAFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"PFR-1.XML"_s);
    const XmlDocument doc = buildPacket();
    ASSERT_TRUE(doc.saveFile(path, XmlStyle::Packet));

    XmlDocument loaded;
    ASSERT_TRUE(loaded.loadFile(path));
    EXPECT_EQ(loaded.toBytes(XmlStyle::Packet), readFixture(u"packet-golden.xml"_s));

    const QString missingFolder = dir.filePath(u"no/such/folder/x.xml"_s);
    const XmlStatus status = doc.saveFile(missingFolder, XmlStyle::Packet);
    EXPECT_TRUE(status.error.startsWith(u"Не удалось записать файл "_s)) << status.error.toStdString();

    // A disk that fills up during the save: the old file stays and the cause is named.
    const QByteArray before = readAll(path);
    XmlDocument big = buildPacket();
    big.root().append(u"Примечание"_s).setText(QString(4000, u'Ж'));
    const QString full = test::withFileSizeLimit(before.size(), [&] { return big.saveFile(path, XmlStyle::Packet).error; });
    EXPECT_EQ(full, u"Не удалось записать файл %1: Недостаточно места на диске"_s.arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"PFR-1.XML"_s});
}

} // namespace
} // namespace xml_document_test
