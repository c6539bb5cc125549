#include "platform/xml/XmlNameIndex.h"

#include "platform/xml/TreeText.h"

#include <pugixml.hpp>

#include <QChar>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace vorn::xmldetail {
namespace {

std::atomic<quint64> g_generation{1};

// A hash of a name folded code point by code point, as a comparison without regard to case
// folds it (FNV-1a over the folded code points).
class FoldedHash {
public:
    void add(char32_t c)
    {
        m_value = (m_value ^ QChar::toCaseFolded(c)) * 1099511628211ull;
    }
    quint64 value() const { return m_value; }

private:
    quint64 m_value = 14695981039346656037ull;
};

quint64 foldedHash(QStringView name)
{
    FoldedHash hash;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
        hash.add(c);
    }
    return hash.value();
}

quint64 foldedHash(const char* treeName)
{
    FoldedHash hash;
    for (auto p = reinterpret_cast<const unsigned char*>(treeName); *p != 0;)
        hash.add(nextCharacter(p));
    return hash.value();
}

bool sameName(pugi::xml_node_struct* element, QStringView name)
{
    return treeNameIs(pugi::xml_node(element).name(), name, Qt::CaseInsensitive);
}

// The elements below `start` met so far by a pre-order walk, in document order with the hashes
// of their names; `next` is where the walk goes on.
struct Index {
    pugi::xml_node_struct* start = nullptr;
    quint64 generation = 0;
    bool walking = false; // false: asked about once, not walked yet
    pugi::xml_node next;
    std::vector<std::pair<quint64, pugi::xml_node_struct*>> elements;

    pugi::xml_node_struct* find(QStringView name)
    {
        const quint64 hash = foldedHash(name);
        for (const auto& [h, element] : elements) {
            if (h == hash && sameName(element, name))
                return element;
        }
        return walkTo(hash, name);
    }

    // Walks on until the name is met or the subtree ends.
    pugi::xml_node_struct* walkTo(quint64 hash, QStringView name)
    {
        const pugi::xml_node top(start);
        while (next) {
            const pugi::xml_node n = next;
            // The next node in document order, without recursion.
            if (n.first_child()) {
                next = n.first_child();
            } else {
                pugi::xml_node up = n;
                while (up != top && !up.next_sibling())
                    up = up.parent();
                next = up == top ? pugi::xml_node() : up.next_sibling();
            }
            if (n.type() != pugi::node_element)
                continue;
            elements.emplace_back(foldedHash(n.name()), n.internal_object());
            if (elements.back().first == hash && sameName(n.internal_object(), name))
                return n.internal_object();
        }
        return nullptr;
    }
};

// The nodes asked about last on this thread, the latest first.
constexpr std::size_t kKept = 4;
thread_local std::array<Index, kKept> t_indexes;

} // namespace

bool XmlNameIndex::find(pugi::xml_node_struct* start, QStringView name, pugi::xml_node_struct*& found)
{
    const quint64 generation = g_generation.load(std::memory_order_acquire);
    auto it = std::find_if(t_indexes.begin(), t_indexes.end(),
                           [&](const Index& index) { return index.start == start && index.generation == generation; });
    if (it == t_indexes.end()) {
        it = t_indexes.end() - 1; // the oldest gives way
        *it = Index{start, generation, false, {}, {}};
    }
    std::rotate(t_indexes.begin(), it, it + 1);
    Index& index = t_indexes.front();
    if (!index.walking) {
        // One question is answered faster by a plain walk than by an index.
        index.walking = true;
        index.next = pugi::xml_node(start).first_child();
        return false;
    }
    found = index.find(name);
    return true;
}

void XmlNameIndex::forgetAll()
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace vorn::xmldetail
