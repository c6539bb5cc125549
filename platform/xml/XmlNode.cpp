/*
 * Gives each handle its reading and editing methods by wrapping the stored pointer in a pugixml
 * node for the length of a call. Strings cross through fromTree and TreeBytes: parsed text and
 * attribute values as Escaped, names, comments and CDATA as Raw, and both directions must agree.
 * Positions count child nodes without the text pieces, so index methods go through the same few
 * helpers. Edits that can move, rename or free elements first call elementsChanged, because the
 * name index behind find keeps raw node pointers and name hashes.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/TreeText.h"
#include "platform/xml/XmlNameIndex.h"

#include <pugixml.hpp>


#include <algorithm>
#include <string>

namespace vorn {
namespace {

using xmldetail::fromTree;
using xmldetail::TreeBytes;
using xmldetail::TreeValue;

// The nodes or the elements' names change: what was found by name before may be elsewhere now.
void elementsChanged()
{
    // Moves on a counter shared by all threads and documents, which puts every kept index out of
    // date. Several callers do this ahead of their own checks, so a refused edit drops the indexes
    // too; that costs a fresh walk, not a wrong answer.
    xmldetail::XmlNameIndex::forgetAll();
}

pugi::xml_node handle(pugi::xml_node_struct* node)
{
    return pugi::xml_node(node);
}

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool sameName(const pugi::xml_node& node, QStringView name, Qt::CaseSensitivity cs)
{
    // The type is tested first because declarations and processing instructions have names as well
    // and must not match as elements.
    return node.type() == pugi::node_element && xmldetail::treeNameIs(node.name(), name, cs);
}

// Text pieces hold their references; comments, CDATA and instructions hold what they say.
TreeValue valueKind(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata ? TreeValue::Escaped : TreeValue::Raw;
}

// Children in the sense of XmlNode: every child node but the text pieces.
pugi::xml_node firstChild(const pugi::xml_node& parent)
{
    pugi::xml_node n = parent.first_child();
    while (n && isText(n))
        n = n.next_sibling();
    return n;
}

pugi::xml_node nextChild(const pugi::xml_node& node)
{
    pugi::xml_node n = node.next_sibling();
    while (n && isText(n))
        n = n.next_sibling();
    return n;
}

// Walks from the first child, so the cost grows with the index. With an element, a text piece and
// a comment below the parent, index 1 is the comment and index 2 gives the null node.
pugi::xml_node childAtIndex(const pugi::xml_node& parent, int index)
{
    if (index < 0)
        return {};
    pugi::xml_node n = firstChild(parent);
    for (int i = 0; n && i < index; ++i)
        n = nextChild(n);
    return n;
}

// Outside the range this is the null attribute, whose name and value read as empty and whose
// setters return false; the index-based attribute methods lean on that instead of checking for
// themselves.
pugi::xml_attribute attributeAt(const pugi::xml_node& node, int index)
{
    if (index < 0)
        return {};
    pugi::xml_attribute a = node.first_attribute();
    for (int i = 0; a && i < index; ++i)
        a = a.next_attribute();
    return a;
}

// A null node has neither type, so inserting through a null handle is refused here too.
bool canHoldChildren(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element || node.type() == pugi::node_document;
}

} // namespace

XmlNodeKind XmlNode::kind() const
{
    switch (handle(m_node).type()) {
    case pugi::node_document: return XmlNodeKind::Document;
    case pugi::node_element: return XmlNodeKind::Element;
    case pugi::node_pcdata: return XmlNodeKind::Text;
    case pugi::node_cdata: return XmlNodeKind::CData;
    case pugi::node_comment: return XmlNodeKind::Comment;
    case pugi::node_declaration: return XmlNodeKind::Declaration;
    case pugi::node_pi: return XmlNodeKind::Instruction;
    case pugi::node_doctype: return XmlNodeKind::DocType;
    case pugi::node_null: break;
    }
    return XmlNodeKind::Null;
}

QString XmlNode::name() const
{
    return fromTree(handle(m_node).name(), TreeValue::Raw);
}

void XmlNode::setName(const QString& name)
{
    // The index finds elements by a hash of their names, so a new name makes its entries stale.
    elementsChanged();
    handle(m_node).set_name(TreeBytes(name, TreeValue::Raw).data());
}

// Joins the text held in the element itself with its text and CDATA pieces in document order. An
// element with "x", a child element and then "y" gives "xy"; text inside the child element is not
// included.
QString XmlNode::text() const
{
    const pugi::xml_node node = handle(m_node);
    if (node.type() != pugi::node_element)
        return fromTree(node.value(), valueKind(node));
    // The parser puts the text that comes first in the element itself.
    const char* own = node.value();
    pugi::xml_node piece = node.first_child();
    while (piece && !isText(piece))
        piece = piece.next_sibling();
    if (!piece)
        return fromTree(own, TreeValue::Escaped);
    pugi::xml_node other = piece.next_sibling();
    while (other && !isText(other))
        other = other.next_sibling();
    // A single piece is the whole text, so it is converted straight into the result without
    // joining.
    if (*own == '\0' && !other)
        return fromTree(piece.value(), valueKind(piece));
    QString text = fromTree(own, TreeValue::Escaped);
    for (; piece; piece = piece.next_sibling()) {
        if (isText(piece))
            text.append(fromTree(piece.value(), valueKind(piece)));
    }
    return text;
}

// Replaces all text of an element, CDATA pieces included, and leaves its other children in place.
// Other nodes just get a new value, and a null handle changes nothing.
void XmlNode::setText(const QString& text)
{
    pugi::xml_node node = handle(m_node);
    if (node.type() != pugi::node_element) {
        node.set_value(TreeBytes(text, valueKind(node)).data());
        return;
    }
    elementsChanged(); // the text pieces go, and a walk half done may stand on one
    for (pugi::xml_node piece = node.first_child(); piece;) {
        // Taken before the removal, which frees the piece and its sibling link.
        const pugi::xml_node next = piece.next_sibling();
        if (isText(piece))
            node.remove_child(piece);
        piece = next;
    }
    // Going through text() reaches the value stored in the element, which set_value refuses to
    // change for elements. Without the test, an element that has no text would gain an empty
    // piece.
    if (*node.value() != '\0')
        node.text().set(""); // the text the parser put in the element itself
    // The new text goes in front of the remaining children: "x", a child element and "y" set to
    // "z" become "z" and the child element.
    if (!text.isEmpty())
        node.prepend_child(pugi::node_pcdata).set_value(TreeBytes(text, TreeValue::Escaped).data());
}

XmlNode XmlNode::parent() const
{
    return XmlNode(handle(m_node).parent().internal_object());
}

int XmlNode::childCount() const
{
    int count = 0;
    for (pugi::xml_node n = firstChild(handle(m_node)); n; n = nextChild(n))
        ++count;
    return count;
}

XmlNode XmlNode::childAt(int index) const
{
    return XmlNode(childAtIndex(handle(m_node), index).internal_object());
}

XmlNode XmlNode::elementAt(int index) const
{
    if (index < 0)
        return {};
    int seen = 0;
    for (pugi::xml_node n = firstChild(handle(m_node)); n; n = nextChild(n)) {
        // The counter moves only on elements. For element, comment, element and index 1, the first
        // compares 0, the comment is skipped, and the second compares 1 and is returned.
        if (n.type() == pugi::node_element && seen++ == index)
            return XmlNode(n.internal_object());
    }
    return {};
}

int XmlNode::elementCount() const
{
    int count = 0;
    for (pugi::xml_node n = firstChild(handle(m_node)); n; n = nextChild(n)) {
        if (n.type() == pugi::node_element)
            ++count;
    }
    return count;
}

XmlNode XmlNode::nextElement() const
{
    for (pugi::xml_node n = handle(m_node).next_sibling(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            return XmlNode(n.internal_object());
    }
    return {};
}

// The list is complete before the caller sees it, so removing one of its nodes does not disturb a
// loop over the rest.
QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> list;
    for (pugi::xml_node n = firstChild(handle(m_node)); n; n = nextChild(n))
        list.append(XmlNode(n.internal_object()));
    return list;
}

// Compares node identity, not content. A null handle, a text piece or a node deeper down gives -1.
int XmlNode::indexOf(const XmlNode& child) const
{
    int index = 0;
    for (pugi::xml_node n = firstChild(handle(m_node)); n; n = nextChild(n), ++index) {
        if (n.internal_object() == child.m_node)
            return index;
    }
    return -1;
}

XmlNode XmlNode::child(QStringView name, Qt::CaseSensitivity cs) const
{
    for (const pugi::xml_node& n : handle(m_node).children()) {
        if (sameName(n, name, cs))
            return XmlNode(n.internal_object());
    }
    return {};
}

QList<XmlNode> XmlNode::childElements(QStringView name, Qt::CaseSensitivity cs) const
{
    QList<XmlNode> list;
    for (const pugi::xml_node& n : handle(m_node).children()) {
        if (sameName(n, name, cs))
            list.append(XmlNode(n.internal_object()));
    }
    return list;
}

// Follows the first match at each step and does not turn back: for "a/b", a second "a" is not
// tried when the first one has no "b".
XmlNode XmlNode::element(QStringView path, Qt::CaseSensitivity cs) const
{
    XmlNode node = *this;
    for (QStringView step : path.split(u'/')) {
        if (!node)
            break;
        node = node.child(step, cs);
    }
    return node;
}

XmlNode XmlNode::find(QStringView name, Qt::CaseSensitivity cs) const
{
    // A true result is final even when found is null: the name does not occur below this node.
    // False means there is no index for this node yet, so the walk below answers. Case-sensitive
    // searches take the walk directly.
    if (pugi::xml_node_struct* found = nullptr;
        cs == Qt::CaseInsensitive && m_node && xmldetail::XmlNameIndex::find(m_node, name, found))
        return XmlNode(found);
    const pugi::xml_node start = handle(m_node);
    // Pre-order walk without recursion, so that no nesting depth can exhaust the stack.
    pugi::xml_node n = start.first_child();
    while (n) {
        if (sameName(n, name, cs))
            return XmlNode(n.internal_object());
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until a node has a next sibling, but not past the start, whose own siblings lie
        // outside the search. With A holding B, followed by C, the walk leaves B, climbs to A and
        // goes on to C.
        while (n != start && !n.next_sibling())
            n = n.parent();
        n = n == start ? pugi::xml_node() : n.next_sibling();
    }
    return {};
}

// The lookup is case-sensitive, so a name that differs only in case is appended as a new element.
XmlNode XmlNode::setOrAppend(const QString& name, const QString& text)
{
    XmlNode existing = child(name);
    if (!existing)
        return append(name, text);
    existing.setText(text);
    return existing;
}

// The text becomes a child piece, unlike parsed text, which may stand in the element itself;
// text() reads both. When this node cannot take an element, the result is the null node.
XmlNode XmlNode::append(const QString& name, const QString& text)
{
    elementsChanged();
    pugi::xml_node element = handle(m_node).append_child(TreeBytes(name, TreeValue::Raw).data());
    // A new element has no text to replace.
    if (element && !text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(TreeBytes(text, TreeValue::Escaped).data());
    return XmlNode(element.internal_object());
}

XmlNode XmlNode::insertElement(int index, const QString& name)
{
    elementsChanged();
    pugi::xml_node node = handle(m_node);
    if (!canHoldChildren(node) || index < 0 || index > childCount())
        return {};
    // At index equal to the count there is no such child, and the null node selects appending,
    // which also puts the element behind any trailing text.
    const pugi::xml_node before = childAtIndex(node, index);
    pugi::xml_node element = before ? node.insert_child_before(pugi::node_element, before)
                                    : node.append_child(pugi::node_element);
    element.set_name(TreeBytes(name, TreeValue::Raw).data());
    return XmlNode(element.internal_object());
}

XmlNode XmlNode::insertComment(int index, const QString& text)
{
    elementsChanged();
    pugi::xml_node node = handle(m_node);
    if (!canHoldChildren(node) || index < 0 || index > childCount())
        return {};
    const pugi::xml_node before = childAtIndex(node, index);
    pugi::xml_node comment = before ? node.insert_child_before(pugi::node_comment, before)
                                    : node.append_child(pugi::node_comment);
    comment.set_value(TreeBytes(text, TreeValue::Raw).data());
    return XmlNode(comment.internal_object());
}

// Other handles on this node or on anything below it dangle afterwards. The document node and a
// null handle have no parent, so they give false and the handle stays as it was.
bool XmlNode::remove()
{
    elementsChanged();
    const pugi::xml_node node = handle(m_node);
    const bool removed = node.parent().remove_child(node);
    if (removed)
        m_node = nullptr;
    return removed;
}

bool XmlNode::swapChildren(int a, int b)
{
    elementsChanged();
    pugi::xml_node parent = handle(m_node);
    if (a == b)
        return false;
    // Ordering the indexes makes first the earlier node, which the moves below rely on. A negative
    // index ends up here and gives the null node.
    const pugi::xml_node first = childAtIndex(parent, std::min(a, b));
    const pugi::xml_node second = childAtIndex(parent, std::max(a, b));
    if (!first || !second)
        return false;
    // Remembered before the move, since second then loses its place. This is the raw sibling, text
    // pieces included, so first lands exactly where second stood. Swapping 1 and 3 in A B C D
    // gives A D B C, then A D C B.
    const pugi::xml_node afterSecond = second.next_sibling();
    parent.insert_move_before(second, first);
    if (afterSecond == first)
        return true;
    if (afterSecond)
        parent.insert_move_before(first, afterSecond);
    else
        parent.append_move(first);
    return true;
}

int XmlNode::attributeCount() const
{
    int count = 0;
    for (pugi::xml_attribute a = handle(m_node).first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

QString XmlNode::attributeName(int index) const
{
    return fromTree(attributeAt(handle(m_node), index).name(), TreeValue::Raw);
}

QString XmlNode::attributeValue(int index) const
{
    return fromTree(attributeAt(handle(m_node), index).value(), TreeValue::Escaped);
}

// An attribute that is present but empty reads the same as a missing one; hasAttribute tells them
// apart.
QString XmlNode::attribute(QStringView name) const
{
    for (const pugi::xml_attribute& a : handle(m_node).attributes()) {
        if (xmldetail::treeNameIs(a.name(), name, Qt::CaseSensitive))
            return fromTree(a.value(), TreeValue::Escaped);
    }
    return {};
}

bool XmlNode::hasAttribute(QStringView name) const
{
    for (const pugi::xml_attribute& a : handle(m_node).attributes()) {
        if (xmldetail::treeNameIs(a.name(), name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// No attribute method resets the name index, because it records only elements and their names.
void XmlNode::setAttribute(const QString& name, const QString& value)
{
    pugi::xml_node node = handle(m_node);
    const TreeBytes treeName(name, TreeValue::Raw);
    pugi::xml_attribute a = node.attribute(treeName.data());
    if (!a)
        a = node.append_attribute(treeName.data());
    a.set_value(TreeBytes(value, TreeValue::Escaped).data());
}

// Does not look for an attribute of the same name; if there is one, attribute() goes on returning
// the earlier.
void XmlNode::appendAttribute(const QString& name, const QString& value)
{
    handle(m_node)
        .append_attribute(TreeBytes(name, TreeValue::Raw).data())
        .set_value(TreeBytes(value, TreeValue::Escaped).data());
}

bool XmlNode::renameAttribute(int index, const QString& name)
{
    return attributeAt(handle(m_node), index).set_name(TreeBytes(name, TreeValue::Raw).data());
}

bool XmlNode::setAttributeValue(int index, const QString& value)
{
    return attributeAt(handle(m_node), index).set_value(TreeBytes(value, TreeValue::Escaped).data());
}

// Later attributes move down by one, so a loop removing several by index should run from the back.
bool XmlNode::removeAttribute(int index)
{
    const pugi::xml_attribute a = attributeAt(handle(m_node), index);
    return a && handle(m_node).remove_attribute(a);
}

bool XmlNode::swapAttributes(int a, int b)
{
    if (a == b)
        return false;
    pugi::xml_attribute first = attributeAt(handle(m_node), a);
    pugi::xml_attribute second = attributeAt(handle(m_node), b);
    if (!first || !second)
        return false;
    // Attributes carry nothing but name and value, so exchanging those exchanges the places.
    const std::string name = first.name();
    // Copies are needed because the setters below overwrite or free the strings that name() and
    // value() point to. The bytes pass from one attribute to the other as stored, with no escaping
    // or unescaping.
    const std::string value = first.value();
    first.set_name(second.name());
    first.set_value(second.value());
    second.set_name(name.c_str());
    second.set_value(value.c_str());
    return true;
}

} // namespace vorn
