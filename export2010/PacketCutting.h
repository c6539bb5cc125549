#pragma once

#include "export2010/WorkTables.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

// How the packets of a forming are numbered and cut.
struct PacketCutting {
    qint64 firstNumber = 1;
    int packetSize = 200;
};

// Cuts documents into the numbered packets of a forming, as every export of forms does: the
// documents are ordered by their group (a key compared level by level, outermost first), each
// group keeping the order the documents came in, and cut into packets of at most packetSize
// documents, a new packet at every change of group. The packets are numbered from firstNumber
// without gaps; `packetRow(key, documents)` makes each packet's vygr_p.dbf row, and
// `contentRow(key, document)` each document's vygr_s.dbf row, the cutter filling in the
// numbers (pachka, kol, npp). Packet rows go to the table as the packets close, the documents
// in one write at the end. `documentTaken` is called after each document placed. Returns the
// number after the last packet.
template <class Key, class Document>
class PacketCutter {
public:
    using PacketRowOf = std::function<PacketRow(const Key&, std::span<const Document* const>)>;
    using ContentRowOf = std::function<ContentRow(const Key&, const Document&)>;

    // Documents without a group go into no packet.
    void add(const std::optional<Key>& key, const Document& document)
    {
        if (key) {
            m_placed.push_back({*key, &document});
            m_sorted = false;
        }
    }
    void reserve(std::size_t documents) { m_placed.reserve(documents); }

    // The packets cut() makes, in number order, each as its group and documents, for what must
    // be seen of them before anything is written: `visit(key, documents)` for each.
    template <class Visit>
    void eachPacket(int packetSize, Visit&& visit)
    {
        if (!m_sorted) {
            std::stable_sort(m_placed.begin(), m_placed.end(),
                             [](const Placed& a, const Placed& b) { return a.key < b.key; });
            m_sorted = true;
        }
        std::vector<const Document*> packet;
        const Key* group = nullptr;
        const auto close = [&] {
            if (packet.empty())
                return;
            visit(*group, std::span<const Document* const>(packet));
            packet.clear();
        };
        for (const Placed& placed : m_placed) {
            if (group != nullptr && *group != placed.key)
                close();
            group = &placed.key;
            packet.push_back(placed.document);
            if (static_cast<int>(packet.size()) >= packetSize)
                close();
        }
        close();
    }

    // The fund takes one document of a person in a packet: `twice(key, documents, document)` for
    // each person two or more documents of one packet would name, at his first document there,
    // packet by packet in number order. `personOf(document)` tells who a document names.
    template <class PersonOf, class Twice>
    void eachPersonTwice(int packetSize, PersonOf&& personOf, Twice&& twice)
    {
        using Person = std::decay_t<std::invoke_result_t<PersonOf&, const Document&>>;
        std::vector<Person> persons; // of the packet's documents
        QHash<Person, int> documents; // of each person in the packet
        eachPacket(packetSize, [&](const Key& key, std::span<const Document* const> packet) {
            persons.clear();
            documents.clear();
            for (const Document* document : packet)
                ++documents[persons.emplace_back(personOf(*document))];
            for (std::size_t i = 0; i < packet.size(); ++i) {
                if (int& count = documents[persons[i]]; count > 1) {
                    twice(key, packet, *packet[i]);
                    count = 0; // named once
                }
            }
        });
    }

    qint64 cut(const PacketCutting& cutting, WorkTables& tables, const PacketRowOf& packetRow,
               const ContentRowOf& contentRow, const std::function<void()>& documentTaken = {})
    {
        std::vector<ContentRow> contents;
        contents.reserve(m_placed.size());
        qint64 number = cutting.firstNumber;
        eachPacket(cutting.packetSize, [&](const Key& key, std::span<const Document* const> packet) {
            for (std::size_t i = 0; i < packet.size(); ++i) {
                ContentRow content = contentRow(key, *packet[i]);
                content.pachka = number;
                content.npp = static_cast<int>(i) + 1;
                contents.push_back(std::move(content));
                if (documentTaken)
                    documentTaken();
            }
            PacketRow row = packetRow(key, packet);
            row.pachka = number++;
            row.kol = static_cast<int>(packet.size());
            tables.appendPacket(row);
        });
        tables.appendContents(contents);
        return number;
    }

private:
    struct Placed {
        Key key;
        const Document* document;
    };
    std::vector<Placed> m_placed;
    bool m_sorted = true;
};

} // namespace vorn
