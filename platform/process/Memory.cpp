#include "platform/process/Memory.h"

#include <cstdlib> // says __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

} // namespace vorn
