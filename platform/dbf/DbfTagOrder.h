#pragma once

#include "platform/dbf/LargeBuffer.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

namespace vorn {

// Record numbers kept sorted by a comparator, in blocks of a few hundred: a search is two
// binary searches, a write moves at most one block, a record costs four bytes and some room,
// and the counts of the blocks give the position of a record in the order and the record at
// a position in logarithmic time. Blocks are never empty. Any write invalidates iterators.
// The blocks lie in slots of one buffer, asked for in huge pages: an order of a million
// records is laid out with a few allocations and page faults, not one for every block.
// Less compares two record numbers and, transparently, a record number with a search key.
template <class Less>
class DbfTagOrder
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = quint32;
        using difference_type = std::ptrdiff_t;
        using pointer = const quint32*;
        using reference = const quint32&;

        Iterator() = default;
        reference operator*() const { return m_order->entries(m_order->m_blocks[m_block])[m_at]; }
        Iterator& operator++()
        {
            if (++m_at == m_order->m_blocks[m_block].size) {
                ++m_block;
                m_at = 0;
            }
            return *this;
        }
        Iterator& operator--()
        {
            if (m_at == 0)
                m_at = m_order->m_blocks[--m_block].size;
            --m_at;
            return *this;
        }
        Iterator operator++(int) { Iterator was = *this; ++*this; return was; }
        Iterator operator--(int) { Iterator was = *this; --*this; return was; }
        bool operator==(const Iterator& other) const { return m_block == other.m_block && m_at == other.m_at; }

    private:
        friend class DbfTagOrder;
        Iterator(const DbfTagOrder* order, std::size_t block, std::size_t at) : m_order(order), m_block(block), m_at(at) {}

        const DbfTagOrder* m_order = nullptr;
        std::size_t m_block = 0;
        std::size_t m_at = 0;
    };
    using const_iterator = Iterator;

    explicit DbfTagOrder(Less less) : m_less(less) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Iterator begin() const { return {this, 0, 0}; }
    Iterator end() const { return {this, m_blocks.size(), 0}; }

    // The entries in order, a block at a time: visit(const quint32* entries, std::size_t count).
    template <class Visit>
    void forEachRun(Visit&& visit) const
    {
        for (const Block& block : m_blocks)
            visit(entries(block), std::size_t(block.size));
    }

    // The first entry not less than the key, and the first greater than it.
    template <class Key>
    Iterator lower_bound(const Key& key) const
    {
        const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                                [&](const Block& b) { return m_less(last(b), key); });
        if (block == m_blocks.end())
            return end();
        const quint32* first = entries(*block);
        const quint32* at = std::lower_bound(first, first + block->size, key, m_less);
        return {this, std::size_t(block - m_blocks.begin()), std::size_t(at - first)};
    }
    template <class Key>
    Iterator upper_bound(const Key& key) const
    {
        const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                                [&](const Block& b) { return !m_less(key, last(b)); });
        if (block == m_blocks.end())
            return end();
        const quint32* first = entries(*block);
        const quint32* at = std::upper_bound(first, first + block->size, key, m_less);
        return {this, std::size_t(block - m_blocks.begin()), std::size_t(at - first)};
    }
    Iterator find(quint32 recno) const
    {
        const Iterator it = lower_bound(recno);
        return it != end() && *it == recno ? it : end();
    }

    // Entries before the iterator; the entry at a position (end() past the last).
    std::size_t rank(const Iterator& it) const { return it.m_block == m_blocks.size() ? m_size : before(it.m_block) + it.m_at; }
    Iterator at(std::size_t position) const
    {
        if (position >= m_size)
            return end();
        before(m_blocks.size() - 1);
        const auto next = std::upper_bound(m_before.begin(), m_before.begin() + m_blocks.size(), position);
        const std::size_t block = std::size_t(next - m_before.begin()) - 1;
        return {this, block, position - m_before[block]};
    }

    void insert(quint32 recno)
    {
        Iterator it;
        if (m_blocks.empty()) {
            m_blocks.push_back({takeSlot(), 0});
            it = {this, 0, 0};
        } else {
            it = lower_bound(recno);
            if (it == end())
                it = {this, m_blocks.size() - 1, m_blocks.back().size};
        }
        Block& block = m_blocks[it.m_block];
        quint32* first = entries(block);
        std::memmove(first + it.m_at + 1, first + it.m_at, (block.size - it.m_at) * sizeof(quint32));
        first[it.m_at] = recno;
        if (++block.size > kMaxBlock)
            split(it.m_block);
        changedAfter(it.m_block);
        ++m_size;
    }

    // The entry must compare as it did when it was inserted.
    bool erase(quint32 recno)
    {
        const Iterator it = find(recno);
        if (it == end())
            return false;
        Block& block = m_blocks[it.m_block];
        quint32* first = entries(block);
        std::memmove(first + it.m_at, first + it.m_at + 1, (block.size - it.m_at - 1) * sizeof(quint32));
        if (--block.size == 0) {
            m_freeSlots.push_back(block.slot);
            m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(it.m_block));
        }
        changedAfter(it.m_block);
        --m_size;
        return true;
    }

    void clear()
    {
        m_blocks.clear();
        Slots().swap(m_slots);
        m_freeSlots.clear();
        m_size = 0;
        m_beforeValid = 0;
    }

    // Replaces the entries with these, which are sorted.
    void assign(std::span<const quint32> sorted)
    {
        assignRead(sorted.size(), [&](quint32* out) {
            std::copy(sorted.begin(), sorted.end(), out);
            return true;
        });
    }

    // Replaces the entries with `count` sorted ones that read(out) puts in a row at out; false,
    // the order left empty, when it fails. They are read into the tail of the slots and spread
    // from there, so that a kept order needs no buffer of its own: a block's place never
    // reaches past the start of the next block's entries, since a slot is longer than a full
    // block.
    template <class Read>
    bool assignRead(std::size_t count, Read&& read)
    {
        clear();
        const std::size_t blocks = (count + kFullBlock - 1) / kFullBlock;
        // Room for a sixteenth more blocks, so that the first splits do not move every slot.
        m_slots.reserve((blocks + blocks / 16) * kSlot);
        m_slots.resize(blocks * kSlot); // unfilled: read below
        quint32* const tail = m_slots.data() + m_slots.size() - count;
        if (!read(tail)) {
            clear();
            return false;
        }
        m_blocks.reserve(blocks);
        for (std::size_t from = 0; from < count; from += kFullBlock) {
            const Block block{quint32(m_blocks.size()), quint32(std::min(count - from, kFullBlock))};
            std::memmove(entries(block), tail + from, block.size * sizeof(quint32));
            m_blocks.push_back(block);
        }
        m_size = count;
        return true;
    }

    // Adds many entries, sorted, in one pass over the order.
    void insertSorted(const std::vector<quint32>& sorted)
    {
        if (sorted.size() < m_size / 8) {
            for (const quint32 recno : sorted)
                insert(recno);
            return;
        }
        std::vector<quint32, LargeBufferAllocator<quint32>> all;
        all.reserve(m_size + sorted.size());
        std::merge(begin(), end(), sorted.begin(), sorted.end(), std::back_inserter(all), m_less);
        assign(all);
    }

private:
    struct Block
    {
        quint32 slot;
        quint32 size;
    };
    using Slots = std::vector<quint32, LargeBufferAllocator<quint32>>;
    static constexpr std::size_t kMaxBlock = 512;
    static constexpr std::size_t kFullBlock = kMaxBlock * 3 / 4; // room to grow before a split
    static constexpr std::size_t kSlot = kMaxBlock + 1;          // a block splits once it passes kMaxBlock

    quint32* entries(const Block& block) { return m_slots.data() + std::size_t(block.slot) * kSlot; }
    const quint32* entries(const Block& block) const { return m_slots.data() + std::size_t(block.slot) * kSlot; }
    quint32 last(const Block& block) const { return entries(block)[block.size - 1]; }

    // A slot no block holds: one an emptied block left, or a new one at the end.
    quint32 takeSlot()
    {
        if (!m_freeSlots.empty()) {
            const quint32 slot = m_freeSlots.back();
            m_freeSlots.pop_back();
            return slot;
        }
        const std::size_t slot = m_slots.size() / kSlot;
        m_slots.resize(m_slots.size() + kSlot);
        return quint32(slot);
    }

    void split(std::size_t index)
    {
        const quint32 slot = takeSlot(); // before the entries are taken: the buffer may move
        Block& full = m_blocks[index];
        const Block upper{slot, full.size - full.size / 2};
        full.size /= 2;
        std::memcpy(entries(upper), entries(full) + full.size, upper.size * sizeof(quint32));
        m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(index) + 1, upper);
    }

    void changedAfter(std::size_t block) { m_beforeValid = std::min(m_beforeValid, block + 1); }

    // The entries in the blocks before this one; the counts are summed again from the
    // first block a write changed.
    std::size_t before(std::size_t block) const
    {
        if (m_beforeValid <= block) {
            m_before.resize(std::max(m_before.size(), m_blocks.size()));
            if (m_beforeValid == 0) {
                m_before[0] = 0;
                m_beforeValid = 1;
            }
            for (std::size_t b = m_beforeValid; b <= block; ++b)
                m_before[b] = m_before[b - 1] + m_blocks[b - 1].size;
            m_beforeValid = block + 1;
        }
        return m_before[block];
    }

    Less m_less;
    Slots m_slots;                    // kSlot entries for each slot, the first size of them a block's
    std::vector<Block> m_blocks;      // in order
    std::vector<quint32> m_freeSlots; // slots of emptied blocks
    std::size_t m_size = 0;
    mutable std::vector<std::size_t> m_before;
    mutable std::size_t m_beforeValid = 0; // m_before holds the counts of the blocks below this
};

} // namespace vorn
