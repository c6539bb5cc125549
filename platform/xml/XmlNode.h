#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace pugi {
struct xml_node_struct;
}

namespace vorn {

enum class XmlNodeKind { Null, Document, Element, Text, CData, Comment, Declaration, Instruction, DocType };

// A light handle on one node of an XmlDocument, valid while the node stays in its document.
//
// The text and CDATA pieces inside an element make up its text(); every other child node
// (elements, comments, processing instructions, at the top also the declaration) is one of
// its children, counted and indexed in document order.
//
// Nothing here allocates by a number read from a file: walking by index stops at the last
// child present, so a count taken from a packet cannot lead past the elements it holds.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node_struct* node) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const XmlNode&) const = default;

    XmlNodeKind kind() const;
    bool isElement() const { return kind() == XmlNodeKind::Element; }

    // Elements and instructions have a name ("xml" for the declaration); other nodes none.
    QString name() const;
    void setName(const QString& name);
    // An element's own text with character references resolved; an element that holds only
    // children has none. For comments, CDATA and instructions: their content.
    QString text() const;
    void setText(const QString& text);

    XmlNode parent() const;
    int childCount() const;
    // Linear in index; the null node when index is outside the children.
    XmlNode childAt(int index) const;
    QList<XmlNode> children() const;
    // The child element at index among the element children only: comments and instructions
    // between them do not shift the positions. The null node when there is none.
    XmlNode elementAt(int index) const;
    int elementCount() const;
    // The next sibling that is an element, or the null node: a walk over element children
    // that does not count from the first each time.
    XmlNode nextElement() const;
    int indexOf(const XmlNode& child) const;

    // The first child element of that name, or the null node.
    XmlNode child(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QList<XmlNode> childElements(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // Child elements step by step along a path such as "ЗаголовокФайла/ВерсияФормата".
    XmlNode element(QStringView path, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The first element of that name anywhere below this node, in document order
    // (each child is tested, then searched below, before its next sibling).
    XmlNode find(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // A simple value: the first child element of that name gets the text, and only when
    // there is none is it appended, so it occurs once under one parent.
    XmlNode setOrAppend(const QString& name, const QString& text);
    // A container or a repeated element: always a new last child.
    XmlNode append(const QString& name, const QString& text = {});

    // Inserted before the child at index (after the last one when index is the count);
    // the null node when this node cannot hold children or index is out of range.
    XmlNode insertElement(int index, const QString& name);
    XmlNode insertComment(int index, const QString& text = {});
    // Takes this node with everything below it out of the document; the handle is dead after.
    bool remove();
    // Exchanges two children; false, and nothing moves, when an index is outside or both equal.
    bool swapChildren(int a, int b);

    // Attributes in the order they were added.
    int attributeCount() const;
    QString attributeName(int index) const;
    QString attributeValue(int index) const;
    // The value of the first attribute of that name, empty when there is none.
    QString attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const;
    // Sets the first attribute of that name, appending it when there is none.
    void setAttribute(const QString& name, const QString& value);
    void appendAttribute(const QString& name, const QString& value);
    bool renameAttribute(int index, const QString& name);
    bool setAttributeValue(int index, const QString& value);
    bool removeAttribute(int index);
    bool swapAttributes(int a, int b);

    pugi::xml_node_struct* internalNode() const { return m_node; }

private:
    pugi::xml_node_struct* m_node = nullptr;
};

} // namespace vorn
