#pragma once

#include "platform/process/Memory.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace vorn {

// What an allocator of buffers that are written whole before they are read shares: elements
// made without a value are left unfilled instead of zeroed first, so that their owner fills
// them, on as many threads as it likes, and their pages are touched first there.
struct LeavesElementsUnfilled
{
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Memory for buffers of megabytes filled at once (the keys of a tag): mapped apart in huge
// pages where the system gives them, so that the first filling takes a few page faults
// instead of one for every 4 KB, whatever pages of the heap other blocks hold. Smaller
// buffers come from the heap as usual.
template <class T>
struct LargeBufferAllocator : LeavesElementsUnfilled
{
    // Half a huge page or more: the rest of the last page costs less than a fault each 4 KB.
    static bool inHugePages(std::size_t bytes) { return bytes >= kHugePage / 2 && hugePagesGiven(); }

    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        void* p = inHugePages(bytes) ? mapHugePages(bytes) : std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (inHugePages(n * sizeof(T)))
            releaseHugePages(p, n * sizeof(T));
        else
            std::free(p);
    }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

// Memory that is written whole before it is read (a block of rows read from the disk): its
// elements are left unfilled instead of zeroed first.
template <class T>
struct UninitialisedAllocator : std::allocator<T>, LeavesElementsUnfilled
{
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
};

} // namespace vorn
