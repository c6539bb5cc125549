#include "platform/xml/XmlNameIndex.h"

#include "platform/xml/TreeText.h"

#include <pugixml.hpp>

#include <QChar>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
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
        m_value = (m_value ^ foldedCase(c)) * 1099511628211ull;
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
    forEachCharacter(treeName, [&hash](char32_t c) { hash.add(c); });
    return hash.value();
}

bool sameName(pugi::xml_node_struct* element, QStringView name)
{
    return treeNameIs(pugi::xml_node(element).name(), name, Qt::CaseInsensitive);
}

// The elements below `start` met so far by a pre-order walk, in document order with the hashes
// of their names and where each one's own elements end; `next` is where the walk goes on. An
// element met is asked about through the same index: its elements are the ones that follow it
// up to its end.
struct Index {
    static constexpr std::uint32_t kOpen = std::numeric_limits<std::uint32_t>::max();

    struct Entry {
        quint64 hash;
        pugi::xml_node_struct* element;
        std::uint32_t end; // one past its last element below, kOpen while the walk is inside it
    };

    pugi::xml_node_struct* start = nullptr;
    quint64 generation = 0;
    bool walking = false; // false: asked about once, not walked yet
    pugi::xml_node next;
    std::vector<Entry> elements;
    std::vector<std::uint32_t> open; // the entries the walk is inside, innermost last

    // The first element of the name from entry `from` on, up to the end of the entry `within`
    // (all of the start's elements when there is none).
    pugi::xml_node_struct* find(QStringView name, std::size_t from, std::optional<std::size_t> within)
    {
        const quint64 hash = foldedHash(name);
        for (std::size_t i = from;; ++i) {
            if (within && i >= elements[*within].end)
                return nullptr;
            if (i == elements.size() && !step())
                return nullptr;
            if (elements[i].hash == hash && sameName(elements[i].element, name))
                return elements[i].element;
        }
    }

    // The entry of the element when the walk has met it; indexes of large subtrees are not searched.
    std::optional<std::size_t> entryOf(pugi::xml_node_struct* element) const
    {
        constexpr std::size_t kSearched = 4096;
        if (elements.size() > kSearched)
            return std::nullopt;
        const auto it = std::find_if(elements.begin(), elements.end(),
                                     [element](const Entry& entry) { return entry.element == element; });
        return it == elements.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(it - elements.begin()));
    }

private:
    // Walks on to the next element; false when the subtree ends.
    bool step()
    {
        const pugi::xml_node top(start);
        while (next) {
            const pugi::xml_node n = next;
            const bool element = n.type() == pugi::node_element;
            if (element) {
                open.push_back(std::uint32_t(elements.size()));
                elements.push_back({foldedHash(n.name()), n.internal_object(), kOpen});
            }
            // The next node in document order, without recursion, closing what the walk leaves.
            if (n.first_child()) {
                next = n.first_child();
            } else {
                close(n);
                pugi::xml_node up = n;
                while (up != top && !up.next_sibling()) {
                    up = up.parent();
                    close(up);
                }
                next = up == top ? pugi::xml_node() : up.next_sibling();
            }
            if (element)
                return true;
        }
        return false;
    }

    void close(const pugi::xml_node& node)
    {
        if (!open.empty() && elements[open.back()].element == node.internal_object()) {
            elements[open.back()].end = std::uint32_t(elements.size());
            open.pop_back();
        }
    }
};

// The nodes asked about last on this thread, the latest first.
constexpr std::size_t kKept = 4;
thread_local std::array<Index, kKept> t_indexes;

} // namespace

bool XmlNameIndex::find(pugi::xml_node_struct* start, QStringView name, pugi::xml_node_struct*& found)
{
    const quint64 generation = g_generation.load(std::memory_order_acquire);
    const auto current = [generation](const Index& index) { return index.generation == generation; };
    auto it = std::find_if(t_indexes.begin(), t_indexes.end(),
                           [&](const Index& index) { return current(index) && index.start == start; });
    if (it != t_indexes.end() && it->walking) {
        std::rotate(t_indexes.begin(), it, it + 1);
        found = t_indexes.front().find(name, 0, std::nullopt);
        return true;
    }
    // An element an index has met already is asked about there.
    for (auto kept = t_indexes.begin(); it == t_indexes.end() && kept != t_indexes.end(); ++kept) {
        if (!current(*kept))
            continue;
        if (const std::optional<std::size_t> entry = kept->entryOf(start)) {
            std::rotate(t_indexes.begin(), kept, kept + 1);
            found = t_indexes.front().find(name, *entry + 1, *entry);
            return true;
        }
    }
    if (it == t_indexes.end()) {
        it = t_indexes.end() - 1; // the oldest gives way
        *it = Index{start, generation, false, {}, {}, {}};
    }
    std::rotate(t_indexes.begin(), it, it + 1);
    Index& index = t_indexes.front();
    // One question is answered faster by a plain walk than by an index.
    index.walking = true;
    index.next = pugi::xml_node(start).first_child();
    return false;
}

void XmlNameIndex::forgetAll()
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace vorn::xmldetail
