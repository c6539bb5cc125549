/*
 * Checks the tree model and the attribute model directly on XmlDocument objects, without a window.
 * Edits go through a model, and the result is then read both from the model's rows and from the
 * document's text, so the two cannot drift apart unnoticed. QAbstractItemModelTester watches the
 * models in most tests and aborts the run if a change breaks the rules of Qt's item models. Signal
 * spies count refused edits and removed rows, and the last test covers the rule for names by
 * itself.
 */
#include "export2010/XmlTreeModel.h"
#include "platform/text/Codepage.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::xml_tree_model_test {
namespace {

const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"_s;

QStringList tags(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.index(row, XmlTreeModel::TagColumn, parent).data().toString());
    return names;
}

// Gives each row as name=value, so one comparison covers names, values and order.
QStringList attributes(const XmlAttributeModel& model)
{
    QStringList pairs;
    for (int row = 0; row < model.rowCount(); ++row)
        pairs.append(model.index(row, 0).data().toString() + u'=' + model.index(row, 1).data().toString());
    return pairs;
}

// The text is encoded in Windows-1251 because its declaration names that encoding. A parse error
// is recorded as a failure here, so calling this on written text also checks that it can be read
// back.
XmlDocument parsed(const QString& text)
{
    XmlDocument document;
    const XmlStatus status = document.loadBytes(encode(text, Codepage::Cp1251), u"test"_s);
    EXPECT_TRUE(status.ok()) << status.error.toStdString();
    return document;
}

// The document's text without its declaration, compact.
QString body(const XmlDocument& document)
{
    return document.toText(XmlStyle::Compact).remove(kDeclaration);
}

TEST(XmlTreeModel, ShowsAPacketFileAsItsTree)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(test::fixture(u"export2010/packet-golden.xml"_s)).ok());
    XmlTreeModel model(document);
    // The tester listens to the model's signals and rechecks its structure after them, so later
    // calls are tested even where nothing is asserted.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Тэг"_s);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Значение"_s);
    EXPECT_EQ(tags(model, {}), (QStringList{u"xml"_s, u"ФайлПФР"_s}));
    EXPECT_FALSE(model.hasChildren(model.index(0, 0)));

    const QModelIndex file = model.index(1, 0);
    ASSERT_TRUE(model.hasChildren(file));
    EXPECT_EQ(tags(model, file), (QStringList{u"ИмяФайла"_s, u"ЗаголовокФайла"_s, u"ПачкаВходящихДокументов"_s}));
    EXPECT_EQ(model.index(0, XmlTreeModel::ValueColumn, file).data().toString(),
              u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00000-DPT-123456-DCK-00007.XML"_s);
    // An element that holds only children has no value of its own.
    EXPECT_EQ(model.index(1, XmlTreeModel::ValueColumn, file).data().toString(), QString());
    EXPECT_FALSE(model.index(0, 0, file).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Only the tag column has an icon; the value column gives none.
    EXPECT_FALSE(model.index(0, 1, file).data(Qt::DecorationRole).isValid());

    // An index carries its node and finds its way back.
    const QModelIndex packet = model.index(2, 0, file);
    const XmlNode packetNode = model.node(packet);
    EXPECT_EQ(packetNode.name(), u"ПачкаВходящихДокументов"_s);
    // node() and indexOf() have to be inverse to each other, since callers go from a row to its
    // node and back after a change.
    EXPECT_EQ(model.indexOf(packetNode), packet);
    EXPECT_EQ(model.parent(packet), file);

    XmlAttributeModel attributeList;
    QAbstractItemModelTester attributeTester(&attributeList, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(attributeList.rowCount(), 0);
    attributeList.setNode(packetNode);
    EXPECT_EQ(attributes(attributeList), (QStringList{u"Окружение=В составе файла"_s, u"Стадия=До обработки"_s}));
    EXPECT_EQ(attributeList.headerData(0, Qt::Horizontal).toString(), u"Имя"_s);
    EXPECT_EQ(attributeList.headerData(1, Qt::Horizontal).toString(), u"Значение"_s);
    // The declaration's version and encoding are listed like ordinary attributes, though they
    // cannot be edited.
    attributeList.setNode(model.node(model.index(0, 0)));
    EXPECT_EQ(attributes(attributeList), (QStringList{u"version=1.0"_s, u"encoding=Windows-1251"_s}));
}

TEST(XmlTreeModel, StructureChangesReachTheDocumentAndTheViews)
{
    XmlDocument document = parsed(kDeclaration + u"<a><b/><c>text</c></a>"_s);
    XmlTreeModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // These nodes are taken before any change and used throughout, so they must keep meaning the
    // same nodes while rows move around them.
    const XmlNode declaration = model.node(model.index(0, 0));
    const XmlNode a = document.root();
    const XmlNode c = a.childAt(1);

    EXPECT_TRUE(model.insertElement(a, 0));
    EXPECT_EQ(body(document), u"<a><element/><b/><c>text</c></a>"_s);
    // Position 0 at the top belongs to the declaration, so 1 is the first place a comment can
    // take.
    EXPECT_TRUE(model.insertComment(document.documentNode(), 1));
    EXPECT_EQ(body(document), u"<!----><a><element/><b/><c>text</c></a>"_s);
    // Nothing goes before the declaration, and nothing goes into a comment.
    EXPECT_FALSE(model.insertComment(document.documentNode(), 0));
    EXPECT_FALSE(model.insertElement(document.documentNode().childAt(1), 0));
    // The children of a are now element, b and c, so 3 would add at the end and 4 lies past it.
    EXPECT_FALSE(model.insertElement(a, 4));

    // A persistent index follows its row only if the model announces the move properly. Here c
    // goes from row 2 to row 1, and the index has to go with it.
    const QPersistentModelIndex followed(model.indexOf(c));
    EXPECT_TRUE(model.moveNode(c, -1));
    EXPECT_EQ(body(document), u"<!----><a><element/><c>text</c><b/></a>"_s);
    EXPECT_EQ(followed.row(), 1);
    EXPECT_EQ(model.node(followed), c);
    EXPECT_FALSE(model.moveNode(a.childAt(0), -1));
    EXPECT_FALSE(model.moveNode(a.childAt(2), 1));

    // At the top the root element may pass a comment, never the declaration.
    EXPECT_TRUE(model.moveNode(a, -1));
    EXPECT_EQ(body(document), u"<a><element/><c>text</c><b/></a><!---->"_s);
    // The element now stands directly after the declaration, so a further step up would pass it.
    EXPECT_FALSE(model.moveNode(a, -1));
    EXPECT_FALSE(model.moveNode(declaration, 1));
    EXPECT_EQ(tags(model, {}), (QStringList{u"xml"_s, u"a"_s, u"comment"_s}));

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    EXPECT_TRUE(model.removeNode(c));
    // Removing an element takes its content along but is announced as one removal.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(body(document), u"<a><element/><b/></a><!---->"_s);
    EXPECT_TRUE(model.removeNode(declaration));
    EXPECT_EQ(document.toText(XmlStyle::Compact), u"<a><element/><b/></a><!---->"_s);

    // The document is replaced inside the callback so that the model can announce the reset around
    // it; replacing it directly would leave views with indexes to nodes that are gone.
    model.resetWith([&] { document.create(u"root"_s); });
    EXPECT_EQ(tags(model, {}), (QStringList{u"xml"_s, u"root"_s}));
}

TEST(XmlTreeModel, TypedNamesAndValuesKeepTheFileWellFormed)
{
    XmlDocument document = parsed(kDeclaration + u"<!--note--><a x=\"1\"><b>t</b></a>"_s);
    XmlTreeModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy refused(&model, &XmlTreeModel::editRefused);
    const QModelIndex declaration = model.index(0, 0);
    const QModelIndex comment = model.index(1, 0);
    // At the top the declaration is row 0, the comment row 1 and the element a row 2.
    const QModelIndex b = model.index(0, 0, model.index(2, 0));

    EXPECT_FALSE(model.flags(declaration) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(declaration.siblingAtColumn(1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(comment) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(comment.siblingAtColumn(1)) & Qt::ItemIsEditable);

    // One edit in the table: the cell, the text typed, and whether the model is to accept it.
    struct Case {
        QModelIndex cell;
        QString text;
        bool taken;
    };
    // The edits run in order on one document, so accepted ones stay for the final text. They
    // change names and values but no rows, which keeps these indexes usable.
    const Case cases[] = {
        {b, QString(), false},
        {b, u"1b"_s, false},
        {b, u"a b"_s, false},
        {b, u"a<b"_s, false},
        {b, u"名"_s, false}, // no such letter in Windows-1251
        {b, u"Имя_1.x-y"_s, true},
        {b.siblingAtColumn(1), u"x & <y>"_s, true},
        {comment.siblingAtColumn(1), u"a -- b"_s, false},
        {comment.siblingAtColumn(1), u"ends-"_s, false},
        {comment.siblingAtColumn(1), u" fine "_s, true},
        {declaration, u"yml"_s, false},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(model.setData(c.cell, c.text), c.taken) << c.text.toStdString();
        // The declaration's cell is refused without a signal, as it is not editable at all. That
        // leaves seven signalled refusals: five names for b and two comment texts.
        refusals += c.taken || c.cell == declaration ? 0 : 1;
    }
    EXPECT_EQ(refused.size(), refusals);
    // The first case is the empty name, hence the empty quotes in the message.
    EXPECT_EQ(refused.constFirst().constFirst().toString(), u"\"\" не может быть именем в XML-файле!"_s);

    const QString text = document.toText(XmlStyle::Compact);
    // The comment keeps the spaces typed around its text, and the special characters of the value
    // are escaped only in the written file.
    EXPECT_EQ(text.mid(kDeclaration.size()), u"<!-- fine --><a x=\"1\"><Имя_1.x-y>x &amp; &lt;y&gt;</Имя_1.x-y></a>"_s);
    EXPECT_TRUE(parsed(text).root());
}

TEST(XmlAttributeModel, ChangesKeepNamesUniqueAndLeaveTheDeclarationAlone)
{
    XmlDocument document = parsed(kDeclaration + u"<a/>"_s);
    XmlAttributeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy refused(&model, &XmlAttributeModel::editRefused);

    // The first top-level node is the declaration, whose attributes can be neither added, removed
    // nor edited.
    model.setNode(document.documentNode().childAt(0));
    EXPECT_FALSE(model.append());
    EXPECT_FALSE(model.remove(0));
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    model.setNode(document.root());
    EXPECT_TRUE(model.append());
    EXPECT_TRUE(model.append());
    // The second default name gets a number because the first is taken; two equal names in one
    // element would make the file unreadable.
    EXPECT_EQ(attributes(model), (QStringList{u"attribute="_s, u"attribute2="_s}));

    EXPECT_FALSE(model.setData(model.index(1, 0), u"attribute"_s));
    EXPECT_FALSE(model.setData(model.index(1, 0), u"a b"_s));
    EXPECT_EQ(refused.size(), 2);
    EXPECT_EQ(refused.constFirst().constFirst().toString(), u"Атрибут \"attribute\" у этого элемента уже есть!"_s);
    EXPECT_TRUE(model.setData(model.index(1, 0), u"Окружение"_s));
    // Values, unlike names, may hold quotes, ampersands and angle brackets; the re-read at the end
    // shows that they survive writing.
    EXPECT_TRUE(model.setData(model.index(1, 1), u"\"В\" & <составе>"_s));
    EXPECT_EQ(attributes(model), (QStringList{u"attribute="_s, u"Окружение=\"В\" & <составе>"_s}));

    EXPECT_FALSE(model.swap(-1, 0));
    EXPECT_TRUE(model.swap(0, 1));
    EXPECT_EQ(attributes(model), (QStringList{u"Окружение=\"В\" & <составе>"_s, u"attribute="_s}));
    EXPECT_TRUE(model.remove(1));
    // One attribute is left, in row 0, so row 1 no longer exists.
    EXPECT_FALSE(model.remove(1));

    const XmlDocument reread = parsed(document.toText(XmlStyle::Compact));
    EXPECT_EQ(reread.root().attribute(u"Окружение"), u"\"В\" & <составе>"_s);
    EXPECT_EQ(reread.root().attributeCount(), 1);
}

TEST(XmlName, IsAnXmlNameInWindows1251)
{
    // A letter or underscore may come first; digits, dots and hyphens are accepted after it.
    const QString names[] = {u"a"_s, u"_a"_s, u"ФайлПФР"_s, u"ВХОДЯЩАЯ_ОПИСЬ"_s, u"a1.b-c"_s, u"ns:a"_s, u"ёж"_s};
    for (const QString& name : names)
        EXPECT_TRUE(isXmlName(name)) << name.toStdString();
    // № exists in Windows-1251 but is refused in any place tried here, while 名 is a letter that
    // this encoding cannot hold.
    const QString others[] = {QString(), u"1a"_s, u"-a"_s, u".a"_s, u"a b"_s, u"a\"b"_s, u"a&b"_s, u"№1"_s, u"a№"_s, u"名"_s};
    for (const QString& name : others)
        EXPECT_FALSE(isXmlName(name)) << name.toStdString();
}

} // namespace
} // namespace vorn::xml_tree_model_test
