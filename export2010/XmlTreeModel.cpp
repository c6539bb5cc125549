/*
 * Presents an XML document to Qt's views as an editable tree of nodes and a flat list of one
 * node's attributes, with small painted icons for both. A tree index carries the node's pugixml
 * pointer, so node() and indexOf() translate between view positions and nodes, and the other tree
 * methods build on that pair. Structural changes in the tree run between the begin and end calls
 * of QAbstractItemModel, with rows worked out before the document is touched; the attribute list
 * resets itself instead. Typed text goes through setData(), where flags() decides whether the cell
 * may change and an unfit name or comment is turned down through editRefused.
 */
#include "export2010/XmlTreeModel.h"

#include "platform/text/Codepage.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Relies on Other staying the last enumerator: its value 13 gives 14 icons. A kind added after it
// would fall outside both icon arrays.
constexpr int kIconCount = static_cast<int>(XmlIcon::Other) + 1;

// The table below is matched to XmlIcon by position alone. A row too many does not compile, but a
// missing one does, and leaves the last entry with null letters.
struct IconLook {
    const char* letters;
    QRgb colour;
};

// In the order of XmlIcon.
constexpr std::array<IconLook, kIconCount> kIconLooks{{
    {"a", 0xc06000},
    {"E", 0x1f4e9c},
    {"!", 0x5f7f5f},
    {"CD", 0x7f3f9f},
    {"T", 0x404040},
    {"?", 0x9f1f1f},
    {"S", 0x1f7f7f},
    {"D", 0x7f5f1f},
    {"E", 0x7f5f1f},
    {"A", 0x7f5f1f},
    {"&", 0x7f5f1f},
    {"N", 0x7f5f1f},
    {"!", 0x7f5f1f},
    {"?", 0x606060},
}};

QIcon paintIcon(const IconLook& look)
{
    QPixmap picture(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the rounded badge leaves its
    // corners uncovered.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colours are written without an alpha byte; fromRgb() ignores alpha and gives an opaque
    // colour.
    painter.setBrush(QColor::fromRgb(look.colour));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    // Two letters such as "CD" need the smaller size to fit the 16-pixel badge.
    font.setPixelSize(qstrlen(look.letters) > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(look.letters));
    return QIcon(picture);
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    // Digits, the hyphen, the full stop, the middle dot and combining marks may continue a name
    // but not begin it: "a-1" passes, "1a" does not.
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.' || c == QChar(0xB7)
        || c.category() == QChar::Mark_NonSpacing;
}

// What a comment may say and stay a comment.
bool isCommentText(const QString& text)
{
    // XML forbids "--" inside a comment, and a final "-" would run into the closing mark as
    // "--->". Empty text passes.
    return !text.contains(u"--"_s) && !text.endsWith(u'-');
}

// The horizontal header of a list of two columns.
QVariant columnTitle(int section, Qt::Orientation orientation, int role, const QString& first, const QString& second)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? first : second;
}

QString nameRefusal(const QString& name)
{
    return u"\"%1\" не может быть именем в XML-файле!"_s.arg(name);
}

} // namespace

QIcon xmlIcon(XmlIcon kind)
{
    // Painted once, at the first call and not at program start, because a QPixmap needs the GUI
    // application to exist. Later calls hand out copies of the same icons.
    static const std::array<QIcon, kIconCount> icons = [] {
        std::array<QIcon, kIconCount> painted;
        for (int i = 0; i < kIconCount; ++i)
            painted[i] = paintIcon(kIconLooks[i]);
        return painted;
    }();
    return icons[static_cast<int>(kind)];
}

XmlIcon xmlIconOf(const XmlNode& node)
{
    switch (node.kind()) {
    case XmlNodeKind::Element: return XmlIcon::Element;
    case XmlNodeKind::Comment: return XmlIcon::Comment;
    case XmlNodeKind::CData: return XmlIcon::CData;
    case XmlNodeKind::Text: return XmlIcon::CharacterData;
    case XmlNodeKind::Declaration: return XmlIcon::Declaration;
    case XmlNodeKind::DocType: return XmlIcon::DocumentType;
    case XmlNodeKind::Instruction:
        return node.name() == u"xml-stylesheet"_s ? XmlIcon::StyleSheet : XmlIcon::Other;
    case XmlNodeKind::Document:
    case XmlNodeKind::Null: break;
    }
    return XmlIcon::Other;
}

bool isXmlName(const QString& name)
{
    // The empty test comes first because front() may not be called on an empty string.
    if (name.isEmpty() || !isNameStart(name.front()) || !isEncodable(name, Codepage::Cp1251))
        return false;
    return std::all_of(name.cbegin(), name.cend(), isNameChar);
}

// --- XmlTreeModel ---

XmlTreeModel::XmlTreeModel(vorn::XmlDocument& document, QObject* parent)
    : QAbstractItemModel(parent), m_document(document)
{
}

void XmlTreeModel::resetWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
}

XmlNode XmlTreeModel::node(const QModelIndex& index) const
{
    // The invalid index stands for the document node, which lets the top-level rows be handled
    // like the children of any other node.
    if (!index.isValid())
        return m_document.documentNode();
    // The pointer is the one createIndex() stored, so the index must come from this model and its
    // node must still be in the document.
    return XmlNode(static_cast<pugi::xml_node_struct*>(index.internalPointer()));
}

QModelIndex XmlTreeModel::indexOf(const XmlNode& node, int column) const
{
    const XmlNode parent = node.parent();
    // The document node has no parent and so gets the invalid index, the exact reverse of node().
    if (node.isNull() || parent.isNull())
        return {};
    const int row = parent.indexOf(node);
    return row < 0 ? QModelIndex() : createIndex(row, column, node.internalNode());
}

XmlNode XmlTreeModel::insertElement(const XmlNode& parent, int row)
{
    // A row equal to the child count is allowed and appends after the last child.
    if (!(parent.isElement() || parent.kind() == XmlNodeKind::Document) || row < 0 || row > parent.childCount())
        return {};
    beginInsertRows(indexOf(parent), row, row);
    // The parent is const here, so the insertion is called on a copy, which is a handle to the
    // same node.
    XmlNode inserted = XmlNode(parent).insertElement(row, u"element"_s);
    endInsertRows();
    return inserted;
}

XmlNode XmlTreeModel::insertComment(const XmlNode& parent, int row)
{
    if (!(parent.isElement() || parent.kind() == XmlNodeKind::Document) || row < 0 || row > parent.childCount())
        return {};
    // Nothing may stand before the declaration.
    if (parent.childAt(row).kind() == XmlNodeKind::Declaration)
        return {};
    beginInsertRows(indexOf(parent), row, row);
    XmlNode inserted = XmlNode(parent).insertComment(row);
    endInsertRows();
    return inserted;
}

bool XmlTreeModel::removeNode(XmlNode node)
{
    const XmlNode parent = node.parent();
    if (node.isNull() || parent.isNull())
        return false;
    // Row and parent are taken while the node is still linked in; after remove() neither could be
    // found from it.
    const int row = parent.indexOf(node);
    beginRemoveRows(indexOf(parent), row, row);
    const bool removed = node.remove();
    endRemoveRows();
    return removed;
}

bool XmlTreeModel::moveNode(const XmlNode& node, int step)
{
    XmlNode parent = node.parent();
    if (node.isNull() || parent.isNull() || (step != -1 && step != 1))
        return false;
    const int row = parent.indexOf(node);
    const XmlNode other = parent.childAt(row + step);
    if (other.isNull() || node.kind() == XmlNodeKind::Declaration || other.kind() == XmlNodeKind::Declaration)
        return false;
    // An exchange of neighbours moves the lower of the two above the upper.
    const int upper = std::min(row, row + step);
    // Qt refuses a move of a row to the place directly after itself, so either direction is
    // announced as the lower row going up. For row 3, step 1 announces row 4 moving before 3, and
    // step -1 announces row 3 moving before 2.
    const QModelIndex parentIndex = indexOf(parent);
    beginMoveRows(parentIndex, upper + 1, upper + 1, parentIndex, upper);
    const bool swapped = parent.swapChildren(row, row + step);
    endMoveRows();
    return swapped;
}

QModelIndex XmlTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only indexes of the first column have children, as Qt's tree views expect; rowCount() and
    // hasChildren() keep the same rule.
    if (column < 0 || column >= ColumnCount || (parent.isValid() && parent.column() != TagColumn))
        return {};
    const XmlNode child = node(parent).childAt(row);
    return child.isNull() ? QModelIndex() : createIndex(row, column, child.internalNode());
}

QModelIndex XmlTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // For a top-level row the parent is the document node, which indexOf() turns into the invalid
    // index Qt expects there.
    return indexOf(node(child).parent());
}

int XmlTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != TagColumn)
        return 0;
    return node(parent).childCount();
}

int XmlTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool XmlTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != TagColumn)
        return false;
    // Asking for the first child answers the question without counting them all.
    return !node(parent).childAt(0).isNull();
}

QVariant XmlTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const XmlNode n = node(index);
    if (role == Qt::DecorationRole && index.column() == TagColumn)
        return xmlIcon(xmlIconOf(n));
    // Display and edit share one value, so an editor opens with the text shown in the cell.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == ValueColumn)
        return n.text();
    switch (n.kind()) {
    case XmlNodeKind::Comment: return u"comment"_s;
    case XmlNodeKind::DocType: return u"DOCTYPE"_s;
    default: return n.name();
    }
}

QVariant XmlTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnTitle(section, orientation, role, u"Тэг"_s, u"Значение"_s);
}

Qt::ItemFlags XmlTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    const XmlNode n = node(index);
    // An element can be edited in both columns, a comment only in its value, since its "comment"
    // label is not a real name. Other kinds are read-only.
    const bool editable = index.isValid()
        && (n.isElement() || (index.column() == ValueColumn && n.kind() == XmlNodeKind::Comment));
    if (editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool XmlTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checks flags() again, so a call from code meets the same limits as typing in a view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    XmlNode n = node(index);
    const QString text = value.toString();
    if (index.column() == TagColumn) {
        // The check precedes setName(), so a refused name leaves the node as it was.
        if (!isXmlName(text)) {
            emit editRefused(nameRefusal(text));
            return false;
        }
        n.setName(text);
    } else {
        if (n.kind() == XmlNodeKind::Comment && !isCommentText(text)) {
            emit editRefused(u"Комментарий не может содержать \"--\" и кончаться на \"-\"!"_s);
            return false;
        }
        n.setText(text);
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// --- XmlAttributeModel ---

XmlAttributeModel::XmlAttributeModel(QObject* parent) : QAbstractTableModel(parent) {}

void XmlAttributeModel::setNode(const XmlNode& node)
{
    // The model keeps a handle into the document, so it must be given another node, or the null
    // one, before this node is deleted.
    beginResetModel();
    m_node = node;
    endResetModel();
}

bool XmlAttributeModel::hasName(const QString& name, int except) const
{
    for (int i = 0; i < m_node.attributeCount(); ++i) {
        // The comparison is case-sensitive, as XML names are: "Id" and "id" can stand side by
        // side.
        if (i != except && m_node.attributeName(i) == name)
            return true;
    }
    return false;
}

bool XmlAttributeModel::append()
{
    if (!changeable())
        return false;
    QString name = newName;
    // Numbering starts at 2: with "attribute" and "attribute2" present, the new one becomes
    // "attribute3".
    for (int number = 2; hasName(name); ++number)
        name = newName + QString::number(number);
    beginResetModel();
    m_node.appendAttribute(name, QString());
    endResetModel();
    return true;
}

bool XmlAttributeModel::remove(int row)
{
    if (!changeable())
        return false;
    // A reset makes the views drop their current row and selection, so a caller that wants a row
    // selected afterwards has to choose it again. The same holds for append() and swap().
    beginResetModel();
    const bool removed = m_node.removeAttribute(row);
    endResetModel();
    return removed;
}

bool XmlAttributeModel::swap(int a, int b)
{
    if (!changeable())
        return false;
    beginResetModel();
    const bool swapped = m_node.swapAttributes(a, b);
    endResetModel();
    return swapped;
}

int XmlAttributeModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat list have no rows below them.
    return parent.isValid() || m_node.isNull() ? 0 : m_node.attributeCount();
}

int XmlAttributeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant XmlAttributeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return xmlIcon(XmlIcon::Attribute);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return index.column() == NameColumn ? m_node.attributeName(index.row()) : m_node.attributeValue(index.row());
}

QVariant XmlAttributeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnTitle(section, orientation, role, u"Имя"_s, u"Значение"_s);
}

Qt::ItemFlags XmlAttributeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && changeable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool XmlAttributeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= rowCount())
        return false;
    const QString text = value.toString();
    if (index.column() == NameColumn) {
        if (!isXmlName(text)) {
            emit editRefused(nameRefusal(text));
            return false;
        }
        // The edited row is left out of the search, so confirming a name unchanged is not taken
        // for a duplicate.
        if (hasName(text, index.row())) {
            emit editRefused(u"Атрибут \"%1\" у этого элемента уже есть!"_s.arg(text));
            return false;
        }
        m_node.renameAttribute(index.row(), text);
    } else {
        m_node.setAttributeValue(index.row(), text);
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace vorn
