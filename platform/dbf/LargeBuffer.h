#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace vorn {

// Memory for buffers of megabytes filled at once (the keys of a tag): asked for in huge
// pages where the system gives them, so that the first filling takes a few page faults
// instead of one for every 4 KB. Smaller buffers come from the heap as usual.
template <class T>
struct LargeBufferAllocator
{
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        void* p = nullptr;
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            p = std::aligned_alloc(kHugePage, rounded);
            if (p)
                (void)::madvise(p, rounded, MADV_HUGEPAGE); // a hint: refused, the pages stay small
        } else {
            p = std::malloc(bytes);
        }
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

} // namespace vorn
