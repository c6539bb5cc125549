#include "platform/process/Memory.h"

#include <cstdlib> // says __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace vorn {

namespace {

// Buffers mapped apart from the heap in huge pages, in use until released.
std::atomic<std::int64_t> hugePagesInUse{0};

// The first huge page's start at or past an address; a size in whole huge pages.
constexpr std::uintptr_t upToHugePage(std::uintptr_t at)
{
    return (at + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

std::int64_t residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}

#if defined(__GLIBC__)
namespace {

std::int64_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return std::int64_t(heap.uordblks + heap.hblkhd) + hugePagesInUse;
}

// What the process held besides its heap in use as the heap was last given back: code, stacks,
// and the parts of pages that free blocks share with blocks in use.
std::atomic<std::int64_t> heldBesidesHeap{0};

void noteWhatIsHeld()
{
    heldBesidesHeap = residentBytes() - heapInUse();
}

} // namespace
#endif

void giveFreedMemoryBack(std::size_t kept)
{
#if defined(__GLIBC__)
    // Counted by the resident pages, not by the heap's free blocks: after a large step the
    // heap keeps much free room whose pages are given back already, and giving back at each
    // end would take from every later step the pages it has just been given.
    const std::int64_t freedAndHeld = residentBytes() - heapInUse() - heldBesidesHeap;
    if (freedAndHeld > std::int64_t(kept)) {
        malloc_trim(0);
        noteWhatIsHeld();
    }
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
    noteWhatIsHeld();
#endif
}

void adviseHugePages(void* p, std::size_t bytes)
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = upToHugePage(address);
    const std::uintptr_t end = (address + bytes) / kHugePage * kHugePage;
    if (start < end)
        (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

bool hugePagesGiven()
{
    static const bool given = [] {
        std::FILE* setting = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        if (!setting)
            return false;
        char text[128] = {};
        const bool read = std::fgets(text, sizeof text, setting) != nullptr;
        std::fclose(setting);
        return read && std::strstr(text, "[never]") == nullptr;
    }();
    return given;
}

void* mapHugePages(std::size_t bytes)
{
    const std::size_t size = upToHugePage(bytes);
    // Mapped a page more, then cut to a page's start: the system aligns mappings to 4 KB only.
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = upToHugePage(address);
    if (start > address)
        ::munmap(mapped, start - address);
    if (const std::size_t after = address + kHugePage - start; after > 0)
        ::munmap(reinterpret_cast<void*>(start + size), after);
    void* p = reinterpret_cast<void*>(start);
    (void)::madvise(p, size, MADV_HUGEPAGE);
    hugePagesInUse += std::int64_t(size);
    return p;
}

void releaseHugePages(void* p, std::size_t bytes)
{
    if (!p)
        return;
    const std::size_t size = upToHugePage(bytes);
    ::munmap(p, size);
    hugePagesInUse -= std::int64_t(size);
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
