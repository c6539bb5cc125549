#pragma once

#include "platform/process/Memory.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace vorn {

// Memory for buffers of megabytes filled at once (the keys of a tag): mapped apart in huge
// pages where the system gives them, so that the first filling takes a few page faults
// instead of one for every 4 KB, whatever pages of the heap other blocks hold. Smaller
// buffers come from the heap as usual.
template <class T>
struct LargeBufferAllocator
{
    // Half a huge page or more: the unused rest of the last one costs less than a fault for
    // every 4 KB would.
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

    // Elements made without a value are left unfilled instead of zeroed first, so that their
    // owner fills them, on as many threads as it likes, and their pages are touched first there.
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

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

} // namespace vorn
