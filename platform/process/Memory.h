#pragma once

#include <cstddef>

namespace vorn {

// Gives the heap the program has freed back to the system, as a long step (a batch over the
// base, a forming, a writing) ends: the C library keeps freed memory for the next allocation,
// so without it the program holds a large step's peak for the rest of its run. Up to `kept`
// bytes freed stay for the next step, which would otherwise have their pages given to it
// again one by one.
inline constexpr std::size_t kFreedMemoryKept = 64 * 1024 * 1024;
void giveFreedMemoryBack(std::size_t kept = kFreedMemoryKept);

} // namespace vorn
