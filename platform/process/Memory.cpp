#include "platform/process/Memory.h"

#include <cstdlib> // says __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>

namespace vorn {

void giveFreedMemoryBack(std::size_t kept)
{
#if defined(__GLIBC__)
    if (mallinfo2().fordblks > kept)
        malloc_trim(0);
#else
    (void)kept;
#endif
}

void keepFreedMemoryWithinSteps()
{
#if defined(__GLIBC__)
    constexpr int kBlocksFromTheHeapUpTo = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBlocksFromTheHeapUpTo);
    mallopt(M_TRIM_THRESHOLD, int(kFreedMemoryKept));
#endif
}

void adviseHugePages(void* p, std::size_t bytes)
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = (address + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (address + bytes) / kHugePage * kHugePage;
    if (start < end)
        (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void readyFirstStepMemory(std::size_t bytes)
{
#if defined(__GLIBC__)
    // Blocks under the size the heap maps apart, so that freed they stay in the heap.
    constexpr std::size_t kBlock = 16 * 1024 * 1024;
    constexpr std::size_t kPage = 4096;
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
        const std::size_t size = std::min(kBlock, bytes - taken);
        auto* block = static_cast<char*>(std::malloc(size));
        if (!block)
            break;
        blocks.push_back(block);
        adviseHugePages(block, size);
        // Written through volatile: stores to memory about to be freed may otherwise be left out.
        for (std::size_t at = 0; at < size; at += kPage)
            static_cast<volatile char*>(block)[at] = 0;
    }
    for (void* block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace vorn
