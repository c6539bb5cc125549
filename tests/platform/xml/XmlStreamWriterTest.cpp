#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStreamWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace xml_stream_writer_test {
namespace {

// Texts that take every way through the encoding: markup characters, layout characters,
// letters of the page outside the alphabet, characters the page lacks, a pair and lone
// halves of a surrogate, a U+0000 inside, the page's unused byte.
const QStringList kTexts = {
    QString(),
    u"ИВАНОВ Пётр Ёлкин 12"_s,
    u"ООО \"ЁЛКА & СЫНОВЬЯ\" <СЕВЕР> 'к'"_s,
    u"строка\tс\nпереводом\r\nи табом"_s,
    u"№ € ‰ « » ‘ ’ – — ™ Ђ ђ ґ Ґ ў"_s,
    u"ŁUKASZ ₽ ☺ ä"_s,
    u"смайл 😀 в тексте"_s,
    QString(QChar(0xD83D)) + u"одинокая"_s + QChar(0xDE00),
    u"до нуля"_s + QChar(0) + u"после"_s,
    QString(QChar(0x0098)) + QChar(0x00A0),
    u"   "_s,
};

// The same calls on a tree and on the stream: containers in containers, an empty element,
// an element closed by a sibling of its parent, attributes, values of every text.
template <class Element>
void build(Element root)
{
    root.appendAttribute(u"Окружение"_s, u"В составе файла"_s);
    Element header = root.append(u"ЗаголовокФайла"_s);
    header.setOrAppend(u"ВерсияФормата"_s, u"07.00"_s);
    Element program = header.append(u"ПрограммаПодготовкиДанных"_s);
    program.append(u"Версия"_s, u"1.37"_s);
    root.append(u"Пустой"_s);
    Element packet = root.append(u"ПачкаВходящихДокументов"_s);
    for (const QString& text : kTexts) {
        Element document = packet.append(u"Документ"_s);
        document.appendAttribute(u"Текст"_s, text);
        document.append(u"НомерВпачке"_s, QString::number(packet.childCount()));
        document.append(u"Значение"_s, text);
        Element group = document.append(u"Группа"_s);
        group.append(u"Пустое"_s, text.left(0));
        group.append(u"Внутри"_s).append(u"Глубже"_s, text);
    }
    packet.append(u"Имя с ☺ и 😀"_s);
}

QByteArray fromTree()
{
    XmlDocument doc;
    build(doc.create(u"ФайлПФР"_s));
    return doc.toBytes(XmlStyle::Packet);
}

TEST(XmlStreamWriterTest, WritesTheBytesOfATreeWithThePacketLayout)
{
    XmlStreamWriter stream;
    build(stream.create(u"ФайлПФР"_s));
    const QByteArray expected = fromTree();
    const QByteArray written = stream.toBytes();
    EXPECT_EQ(written, expected);
    // The first difference, to find it in a long document.
    qsizetype at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at])
        ++at;
    EXPECT_EQ(at, expected.size()) << expected.mid(std::max<qsizetype>(0, at - 60), 120).toStdString();
}

TEST(XmlStreamWriterTest, ARootWithoutChildrenAndElementsStillOpen)
{
    XmlStreamWriter empty;
    empty.create(u"x"_s).appendAttribute(u"a"_s, u"1"_s);
    EXPECT_EQ(empty.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<x a=\"1\"></x>\r\n"));

    // The bytes so far, with what is open closed; the writer goes on after.
    XmlStreamWriter open;
    const XmlStreamElement root = open.create(u"x"_s);
    const XmlStreamElement inner = root.append(u"y"_s);
    inner.append(u"z"_s, u"1"_s);
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<x>\r\n  <y>\r\n    <z>1</z>\r\n";
    EXPECT_EQ(open.toBytes(), head + "  </y>\r\n</x>\r\n");
    inner.append(u"z"_s, u"2"_s);
    EXPECT_EQ(open.toBytes(), head + "    <z>2</z>\r\n  </y>\r\n</x>\r\n");
}

TEST(XmlStreamWriterTest, AClosedElementCannotBeUsed)
{
    XmlStreamWriter stream;
    const XmlStreamElement root = stream.create(u"x"_s);
    const XmlStreamElement first = root.append(u"a"_s);
    first.append(u"b"_s);
    const XmlStreamElement value = root.append(u"c"_s, u"1"_s); // closes a
    EXPECT_THROW(first.append(u"d"_s), std::logic_error);
    EXPECT_THROW(first.childCount(), std::logic_error);
    EXPECT_THROW(value.append(u"d"_s), std::logic_error) << "a value takes no children";
    EXPECT_THROW(root.appendAttribute(u"n"_s, u"v"_s), std::logic_error) << "after the children";
    EXPECT_THROW(XmlStreamElement().append(u"d"_s), std::logic_error);
    EXPECT_EQ(root.childCount(), 2);
}

// The first value holding a control (a line break too) or a character XML 1.0 does not allow
// is noted with its place and the subject of the element around it, described before or after.
TEST(XmlStreamWriterTest, NotesTheFirstValueAPacketMayNotHold)
{
    struct Case {
        QString value;
        std::optional<char32_t> forbidden;
    };
    const Case cases[] = {
        {u"а б в ₽ 😀 "_s + QChar(0x0098) + QChar(0x0085), std::nullopt},
        {u"ИВА\u0001НОВ"_s, 0x01},
        {u"ИВА\nНОВ"_s, 0x0A},
        {u"ИВАНОВ\r\n"_s, 0x0D},
        {u"\tИВАНОВ"_s, 0x09},
        {u"ИВАНОВ\u007F"_s, 0x7F},
        {u"\u001Fx"_s, 0x1F},
        {u"x"_s + QChar(0x001B) + QChar(0x0001), 0x1B},
        {u"до"_s + QChar(0) + u"после"_s, 0},
        {u"x"_s + QChar(0xFFFE), 0xFFFE},
        {u"x"_s + QChar(0xFFFF), 0xFFFF},
        {QString(QChar(0xDC00)) + u"x"_s, 0xDC00},
        {u"x"_s + QChar(0xD83D), 0xD83D},
    };
    for (const bool inAttribute : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value.toStdString() + (inAttribute ? " in an attribute" : ""));
            XmlStreamWriter stream;
            const XmlStreamElement root = stream.create(u"Файл"_s);
            const XmlStreamElement document = root.append(u"Документ"_s);
            const XmlStreamElement name = document.append(u"ФИО"_s);
            if (inAttribute)
                name.appendAttribute(u"Вид"_s, c.value);
            else
                name.append(u"Фамилия"_s, c.value);
            name.append(u"Имя"_s, u"\u0002"_s); // noted only when first
            document.describe(u"Иванов"_s);

            const std::optional<XmlValueFault>& fault = stream.fault();
            ASSERT_TRUE(fault.has_value());
            QStringList path = {u"Файл"_s, u"Документ"_s, u"ФИО"_s};
            if (!c.forbidden)
                path.append(u"Имя"_s);
            else if (!inAttribute)
                path.append(u"Фамилия"_s);
            EXPECT_EQ(fault->character, c.forbidden.value_or(0x02));
            EXPECT_EQ(fault->path, path);
            EXPECT_EQ(fault->attribute, inAttribute && c.forbidden ? u"Вид"_s : QString());
            EXPECT_EQ(fault->subject, u"Иванов"_s);
            EXPECT_EQ(fault->subjectDepth, 1);
        }
    }

    // Described before the fault, the innermost subject counts; none described, none named.
    XmlStreamWriter stream;
    const XmlStreamElement root = stream.create(u"r"_s);
    root.describe(u"файл"_s);
    const XmlStreamElement list = root.append(u"Список"_s);
    const XmlStreamElement person = list.append(u"Лицо"_s);
    person.describe(u"Петров"_s);
    list.describe(u"список"_s);
    person.append(u"Имя"_s, u"\u0003"_s);
    ASSERT_TRUE(stream.fault().has_value());
    EXPECT_EQ(stream.fault()->subject, u"Петров"_s);
    EXPECT_EQ(stream.fault()->subjectDepth, 2);

    XmlStreamWriter plain;
    plain.create(u"r"_s).append(u"a"_s, u"\u0004"_s);
    ASSERT_TRUE(plain.fault().has_value());
    EXPECT_EQ(plain.fault()->subjectDepth, -1);
    EXPECT_TRUE(plain.fault()->subject.isEmpty());
    plain.create(u"r"_s).append(u"a"_s, u"чисто"_s);
    EXPECT_FALSE(plain.fault().has_value()) << "a new document starts clean";
}

} // namespace
} // namespace xml_stream_writer_test
