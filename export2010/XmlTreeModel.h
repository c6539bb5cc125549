#pragma once

#include "platform/xml/XmlDocument.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

namespace vorn {

// The pictures beside node and attribute names, one per kind of XML construct.
enum class XmlIcon {
    Attribute,
    Element,
    Comment,
    CData,
    CharacterData,
    Declaration,
    StyleSheet,
    DocumentType,
    ElementDeclaration,
    AttributeListDeclaration,
    EntityDeclaration,
    NotationDeclaration,
    OtherMarkup, // any other construct opening with "<!"
    Other        // other processing instructions, anything unknown
};

QIcon xmlIcon(XmlIcon kind);
XmlIcon xmlIconOf(const XmlNode& node);

// Whether the text may be the name of an element or an attribute of a file in Windows-1251:
// an XML name whose every character the page has.
bool isXmlName(const QString& name);

// The nodes of a document as a tree of two columns: the node's name, and its value (an
// element's own text, a comment's content). The top-level rows are the document's own nodes
// (the declaration, the root element, comments and processing instructions around it); below
// a row are its node's children, text excepted, which is its element's value. Each index
// carries its node, so an index stays with its node while the structure around it changes.
//
// Every change of the document goes through the model, so that the views hear of it; names
// and values typed into the tree are taken only when the document stays well formed, and a
// refusal is told by editRefused.
class XmlTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { TagColumn, ValueColumn, ColumnCount };

    explicit XmlTreeModel(vorn::XmlDocument& document, QObject* parent = nullptr);

    // Changes the document as a whole (loading, starting anew): the views forget every row
    // before, and read the document afresh after.
    void resetWith(const std::function<void()>& change);

    // The node of the index; the document level for the invalid index.
    XmlNode node(const QModelIndex& index) const;
    // The index of the node; the invalid index for the document level.
    QModelIndex indexOf(const XmlNode& node, int column = TagColumn) const;

    // A new element "element" or a new empty comment among the parent's children, at row;
    // the null node when the parent cannot hold one there.
    XmlNode insertElement(const XmlNode& parent, int row);
    XmlNode insertComment(const XmlNode& parent, int row);
    // Removes the node with everything below it.
    bool removeNode(XmlNode node);
    // Exchanges the node with its previous (step -1) or next (step 1) sibling. The
    // declaration stays the first node of the document: it never moves, nor does anything
    // move before it.
    bool moveNode(const XmlNode& node, int step);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void editRefused(const QString& message);

private:
    vorn::XmlDocument& m_document;
};

// The attributes of one node in their order as a list of two columns, name and value. After
// each change of the list (adding, deleting, moving) the views read it anew. Only elements'
// attributes change; those of the declaration are shown as they are.
class XmlAttributeModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, ValueColumn, ColumnCount };

    static inline const QString newName = QStringLiteral("attribute");

    explicit XmlAttributeModel(QObject* parent = nullptr);

    // The node whose attributes are listed; the null node lists none.
    void setNode(const XmlNode& node);
    XmlNode node() const { return m_node; }

    // Appends an attribute with an empty value, named "attribute" or, when the node has one
    // so named, "attribute" with the first free number.
    bool append();
    bool remove(int row);
    bool swap(int a, int b);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void editRefused(const QString& message);

private:
    bool changeable() const { return m_node.isElement(); }
    bool hasName(const QString& name, int except = -1) const;

    XmlNode m_node;
};

} // namespace vorn
