#pragma once

// The elements below a node by name, for XmlNode::find; not used outside the module.

#include <QStringView>

namespace pugi {
struct xml_node_struct;
}

namespace vorn::xmldetail {

// The first element of each name, without regard to case, below a node in document order. A
// reader asks for name after name below the same document: the second time a node is asked
// about, its subtree is walked once into an index, and the next names are found there, also
// those asked below an element the walk has met. The last few indexes are kept on each thread
// until any document changes its elements.
class XmlNameIndex {
public:
    // The element, or nullptr when there is none. False when the node has no index (yet): the
    // caller walks the subtree itself.
    static bool find(pugi::xml_node_struct* start, QStringView name, pugi::xml_node_struct*& found);
    // Every index is forgotten: a document was read, freed, or its elements changed.
    static void forgetAll();
};

} // namespace vorn::xmldetail
