#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace xml_node_test {
namespace {

XmlDocument load(const QByteArray& utf8Text)
{
    XmlDocument doc;
    const XmlStatus status = doc.loadBytes(
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + utf8Text, u"test.xml"_s);
    EXPECT_TRUE(status) << status.error.toStdString();
    return doc;
}

QStringList names(const QList<XmlNode>& nodes)
{
    QStringList list;
    for (const XmlNode& n : nodes)
        list.append(n.kind() == XmlNodeKind::Comment ? u"#"_s + n.text() : n.name());
    return list;
}

QStringList attributes(const XmlNode& node)
{
    QStringList list;
    for (int i = 0; i < node.attributeCount(); ++i)
        list.append(node.attributeName(i) + u'=' + node.attributeValue(i));
    return list;
}

const QByteArray kPacket =
    "<ФайлПФР><ПачкаВходящихДокументов>"
    "<ВХОДЯЩАЯ_ОПИСЬ><НаличиеДокументов><ТипДокумента>АНКЕТА_ЗЛ</ТипДокумента>"
    "<Количество>1000000</Количество></НаличиеДокументов></ВХОДЯЩАЯ_ОПИСЬ>"
    "<АНКЕТА_ЗЛ><Прочее><Фамилия>Вложенная</Фамилия></Прочее><ФАМИЛИЯ>Иванов</ФАМИЛИЯ></АНКЕТА_ЗЛ>"
    "<АНКЕТА_ЗЛ><фамилия>Петров</фамилия></АНКЕТА_ЗЛ>"
    "</ПачкаВходящихДокументов></ФайлПФР>";

TEST(XmlLookup, ReadersFindElementsAsTheFundsFilesNeed)
{
    const XmlDocument doc = load(kPacket);
    const XmlNode root = doc.root();
    const XmlNode packet = root.child(u"ПачкаВходящихДокументов");

    EXPECT_EQ(root.element(u"ПачкаВходящихДокументов/ВХОДЯЩАЯ_ОПИСЬ/НаличиеДокументов/Количество").text(),
              u"1000000"_s);
    EXPECT_TRUE(root.element(u"ПачкаВходящихДокументов/НетТакого/Количество").isNull());
    EXPECT_TRUE(root.element(u"пачкавходящихдокументов/вХОДЯЩАЯ_ОПИСЬ").isNull());
    EXPECT_FALSE(root.element(u"пачкавходящихдокументов/вХОДЯЩАЯ_ОПИСЬ", Qt::CaseInsensitive).isNull());

    // The search goes down before it goes on: a nested element of the name comes first.
    const XmlNode first = packet.childAt(1);
    EXPECT_EQ(first.find(u"фамилия", Qt::CaseInsensitive).text(), u"Вложенная"_s);
    EXPECT_EQ(first.child(u"фамилия", Qt::CaseInsensitive).text(), u"Иванов"_s);
    EXPECT_TRUE(first.find(u"фамилия").isNull());
    EXPECT_EQ(packet.childAt(2).find(u"ФАМИЛИЯ", Qt::CaseInsensitive).text(), u"Петров"_s);
    EXPECT_TRUE(packet.childAt(2).find(u"Прочее").isNull());

    EXPECT_EQ(packet.childElements(u"АНКЕТА_ЗЛ").size(), 2);
    // A count from the file leads no further than the documents present.
    EXPECT_EQ(packet.childCount(), 3);
    EXPECT_TRUE(packet.childAt(3).isNull());
    EXPECT_TRUE(packet.childAt(999999).isNull());
    EXPECT_TRUE(packet.childAt(-1).isNull());
}

// A reader asks for many names below the same node: every answer is the first element of the
// name in document order, whether the walk behind it went that far before or not, and after any
// change of the elements or a new document read.
TEST(XmlLookup, RepeatedSearchesBelowOneNodeKeepDocumentOrder)
{
    XmlDocument doc = load(kPacket);
    const XmlNode packet = doc.root().child(u"ПачкаВходящихДокументов");
    struct Asked { QStringView name; QString text; };
    const Asked asked[] = {
        {u"количество", u"1000000"_s}, {u"ФАМИЛИЯ", u"Вложенная"_s}, {u"Нет", QString()},
        {u"типдокумента", u"АНКЕТА_ЗЛ"_s}, {u"фамилия", u"Вложенная"_s}, {u"Количество", u"1000000"_s},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Asked& a : asked) {
            const XmlNode found = packet.find(a.name, Qt::CaseInsensitive);
            EXPECT_EQ(found.isNull(), a.text.isNull()) << a.name.toString().toStdString();
            EXPECT_EQ(found.text(), a.text) << a.name.toString().toStdString();
        }
    }

    XmlNode first = packet.childAt(1);
    first.child(u"Прочее").remove();
    EXPECT_EQ(packet.find(u"фамилия", Qt::CaseInsensitive).text(), u"Иванов"_s);
    packet.childAt(0).insertElement(0, u"Фамилия"_s).setText(u"Первая"_s);
    EXPECT_EQ(packet.find(u"фамилия", Qt::CaseInsensitive).text(), u"Первая"_s);
    packet.childAt(0).childAt(0).setName(u"Имя"_s);
    EXPECT_EQ(packet.find(u"фамилия", Qt::CaseInsensitive).text(), u"Иванов"_s);
    EXPECT_EQ(packet.find(u"ИМЯ", Qt::CaseInsensitive).text(), u"Первая"_s);

    doc = load("<a><b><Нет>другой</Нет></b></a>");
    EXPECT_EQ(doc.root().find(u"нет", Qt::CaseInsensitive).text(), u"другой"_s);
    EXPECT_EQ(doc.root().find(u"НЕТ", Qt::CaseInsensitive).text(), u"другой"_s);
}

// Once a node's elements are indexed, an element among them is asked about through the same
// index: the answer lies in its own elements only, whether the walk has passed their end or not.
TEST(XmlLookup, SearchesBelowAnIndexedElementStayInsideIt)
{
    const XmlDocument doc = load("<Ф><Д><А><И>1</И></А><Б/><В><И>2</И><Г><Ж>3</Ж></Г></В></Д>"
                                 "<Д><Ж>4</Ж><И>5</И></Д><Ж>6</Ж></Ф>");
    const XmlNode root = doc.root();
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(root.find(u"и", Qt::CaseInsensitive).text(), u"1"_s); // walked no further than the first
    const XmlNode first = root.child(u"Д");
    const XmlNode second = first.nextElement();
    struct Asked { XmlNode below; QStringView name; QString text; };
    const Asked asked[] = {
        {first, u"нет", QString()},          {first, u"ж", u"3"_s},
        {first.child(u"В"), u"и", u"2"_s},  {first.child(u"Б"), u"ж", QString()},
        {first.child(u"А"), u"ж", QString()}, {second, u"Ж", u"4"_s},
        {second, u"в", QString()},           {root, u"ж", u"3"_s},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Asked& a : asked) {
            const XmlNode found = a.below.find(a.name, Qt::CaseInsensitive);
            EXPECT_EQ(found.isNull(), a.text.isNull()) << a.below.name().toStdString() << " " << a.name.toString().toStdString();
            EXPECT_EQ(found.text(), a.text) << a.below.name().toStdString() << " " << a.name.toString().toStdString();
        }
    }
}

TEST(XmlLookup, DocumentPositionsCountElementsOnly)
{
    const XmlDocument doc = load("<ФайлПФР><ПачкаВходящихДокументов>"
                                 "<!-- опись --><ВХОДЯЩАЯ_ОПИСЬ/><?pi x?>"
                                 "<АНКЕТА_ЗЛ>1</АНКЕТА_ЗЛ><!-- между --><АНКЕТА_ЗЛ>2</АНКЕТА_ЗЛ>"
                                 "</ПачкаВходящихДокументов></ФайлПФР>");
    const XmlNode packet = doc.root().child(u"ПачкаВходящихДокументов");
    EXPECT_EQ(packet.elementAt(0).name(), u"ВХОДЯЩАЯ_ОПИСЬ"_s);
    EXPECT_EQ(packet.elementAt(1).text(), u"1"_s);
    EXPECT_EQ(packet.elementAt(2).text(), u"2"_s);
    EXPECT_TRUE(packet.elementAt(3).isNull());
    EXPECT_EQ(packet.elementCount(), 3);
    EXPECT_EQ(packet.elementAt(0).nextElement(), packet.elementAt(1));
    EXPECT_EQ(packet.elementAt(1).nextElement(), packet.elementAt(2));
    EXPECT_TRUE(packet.elementAt(2).nextElement().isNull());
    EXPECT_TRUE(packet.elementAt(-1).isNull());
    EXPECT_TRUE(XmlNode().elementAt(0).isNull());
}

TEST(XmlLookup, NodeKindsNamesAndTextsAsTheTreeShowsThem)
{
    const XmlDocument doc = load("<!--верх--><r a=\"1\">текст<?pi данные?><e>x</e><![CDATA[ и ещё]]></r>");
    const XmlNode top = doc.documentNode();
    EXPECT_EQ(top.kind(), XmlNodeKind::Document);
    ASSERT_EQ(top.childCount(), 3);
    EXPECT_EQ(top.childAt(0).kind(), XmlNodeKind::Declaration);
    EXPECT_EQ(top.childAt(0).name(), u"xml"_s);
    EXPECT_EQ(attributes(top.childAt(0)), QStringList({u"version=1.0"_s, u"encoding=UTF-8"_s}));
    EXPECT_EQ(top.childAt(1).kind(), XmlNodeKind::Comment);
    EXPECT_EQ(top.childAt(1).text(), u"верх"_s);
    EXPECT_EQ(top.childAt(2), doc.root());

    const XmlNode r = doc.root();
    EXPECT_EQ(r.text(), u"текст и ещё"_s); // the text pieces are the element's value, not children
    EXPECT_EQ(names(r.children()), QStringList({u"pi"_s, u"e"_s}));
    EXPECT_EQ(r.childAt(0).kind(), XmlNodeKind::Instruction);
    EXPECT_EQ(r.childAt(0).text(), u"данные"_s);
    EXPECT_EQ(r.indexOf(r.child(u"e")), 1);
    EXPECT_EQ(r.child(u"e").parent(), r);
    EXPECT_EQ(r.child(u"e").childCount(), 0);
}

TEST(XmlBuilding, SimpleValuesAreSetOnceContainersAndRepeatsAppended)
{
    XmlDocument doc;
    XmlNode root = doc.create(u"r"_s);
    root.setOrAppend(u"a"_s, u"1"_s);
    root.append(u"p"_s);
    root.append(u"p"_s);
    root.setOrAppend(u"a"_s, u"2"_s);
    root.setOrAppend(u"b"_s, QString());
    root.setOrAppend(u"b"_s, u"3"_s);
    root.setOrAppend(u"a"_s, QString());
    EXPECT_EQ(names(root.children()), QStringList({u"a"_s, u"p"_s, u"p"_s, u"b"_s}));
    EXPECT_EQ(root.child(u"a").text(), QString());
    EXPECT_EQ(root.child(u"b").text(), u"3"_s);
    EXPECT_EQ(doc.toBytes(XmlStyle::Compact),
              "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><r><a/><p/><p/><b>3</b></r>");
}

TEST(XmlEditing, InsertRemoveAndMoveChildren)
{
    XmlDocument doc = load("<r><a/><b/><c/></r>");
    XmlNode r = doc.root();

    EXPECT_EQ(r.insertElement(0, u"element"_s).name(), u"element"_s);
    EXPECT_FALSE(r.insertElement(5, u"x"_s));
    EXPECT_FALSE(r.insertElement(-1, u"x"_s));
    r.insertElement(4, u"last"_s);
    r.insertComment(2, u"заметка"_s);
    EXPECT_EQ(names(r.children()),
              QStringList({u"element"_s, u"a"_s, u"#заметка"_s, u"b"_s, u"c"_s, u"last"_s}));

    struct Swap { int a; int b; bool moved; QStringList after; };
    const Swap swaps[] = {
        {0, 1, true, {u"a"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"c"_s, u"last"_s}},
        {5, 4, true, {u"a"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"last"_s, u"c"_s}},
        {0, 5, true, {u"c"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"last"_s, u"a"_s}},
        {2, 2, false, {u"c"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"last"_s, u"a"_s}},
        {-1, 0, false, {u"c"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"last"_s, u"a"_s}},
        {5, 6, false, {u"c"_s, u"element"_s, u"#заметка"_s, u"b"_s, u"last"_s, u"a"_s}},
    };
    for (const Swap& s : swaps) {
        EXPECT_EQ(r.swapChildren(s.a, s.b), s.moved) << s.a << ',' << s.b;
        EXPECT_EQ(names(r.children()), s.after) << s.a << ',' << s.b;
    }

    XmlNode b = r.child(u"b");
    EXPECT_TRUE(b.remove());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(r.childCount(), 5);

    // A comment holds no children; the document level takes comments before the root.
    EXPECT_FALSE(r.childAt(2).insertElement(0, u"element"_s));
    doc.documentNode().insertComment(1);
    EXPECT_EQ(doc.documentNode().childAt(1).kind(), XmlNodeKind::Comment);
    EXPECT_EQ(doc.root(), r);
}

TEST(XmlEditing, TextAndNamesChangeWithoutDisturbingChildren)
{
    XmlDocument doc = load("<r>старый<a/>хвост</r>");
    XmlNode r = doc.root();
    r.setText(u"новый"_s);
    r.setName(u"Корень"_s);
    EXPECT_EQ(r.text(), u"новый"_s);
    EXPECT_EQ(names(r.children()), QStringList({u"a"_s}));
    r.child(u"a").setText(u"x"_s);
    r.setText(QString());
    EXPECT_EQ(doc.toBytes(XmlStyle::Packet),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<\xD0\x9A\xD0\xBE\xD1\x80\xD0\xB5\xD0\xBD\xD1\x8C>\r\n"
              "  <a>x</a>\r\n"
              "</\xD0\x9A\xD0\xBE\xD1\x80\xD0\xB5\xD0\xBD\xD1\x8C>\r\n");
}

TEST(XmlEditing, AttributesKeepTheirOrderAndMove)
{
    XmlDocument doc = load("<r a=\"1\" b=\"2\"/>");
    XmlNode r = doc.root();
    r.appendAttribute(u"attribute"_s, QString());
    r.appendAttribute(u"attribute"_s, QString());
    r.setAttribute(u"b"_s, u"два"_s);
    EXPECT_EQ(attributes(r), QStringList({u"a=1"_s, u"b=два"_s, u"attribute="_s, u"attribute="_s}));

    EXPECT_TRUE(r.swapAttributes(0, 1));
    EXPECT_FALSE(r.swapAttributes(-1, 0));
    EXPECT_FALSE(r.swapAttributes(3, 4));
    EXPECT_FALSE(r.swapAttributes(2, 2));
    EXPECT_TRUE(r.removeAttribute(3));
    EXPECT_FALSE(r.removeAttribute(3));
    EXPECT_TRUE(r.renameAttribute(2, u"c"_s));
    EXPECT_TRUE(r.setAttributeValue(2, u"3"_s));
    EXPECT_EQ(attributes(r), QStringList({u"b=два"_s, u"a=1"_s, u"c=3"_s}));
    EXPECT_EQ(r.attribute(u"c"), u"3"_s);
    EXPECT_TRUE(r.hasAttribute(u"a"));
    EXPECT_FALSE(r.hasAttribute(u"d"));
    EXPECT_EQ(r.attribute(u"d"), QString());
}

TEST(XmlEditing, NullNodeIsHarmless)
{
    XmlNode none;
    EXPECT_EQ(none.kind(), XmlNodeKind::Null);
    EXPECT_EQ(none.childCount(), 0);
    EXPECT_TRUE(none.find(u"x").isNull());
    EXPECT_TRUE(none.element(u"a/b").isNull());
    EXPECT_TRUE(none.setOrAppend(u"x"_s, u"y"_s).isNull());
    EXPECT_FALSE(none.remove());
    EXPECT_EQ(none.attributeCount(), 0);
}

} // namespace
} // namespace xml_node_test
