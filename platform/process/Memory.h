#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

// The resident memory of the process, in bytes; 0 where the system does not say.
std::int64_t residentBytes();

// Gives the heap the program has freed back to the system, as a long step (a batch over the
// base, a forming, a writing) ends: the C library keeps freed memory for the next allocation,
// so without it the program holds a large step's peak for the rest of its run. Up to `kept`
// bytes freed and still resident, beyond what the last giving back left, stay for the next
// step, which would otherwise have their pages given to it again one by one.
inline constexpr std::size_t kFreedMemoryKept = 64 * 1024 * 1024;
void giveFreedMemoryBack(std::size_t kept = kFreedMemoryKept);

// Called once as the program starts: memory a step frees stays with the program until the
// step ends and gives it back. Without it the C library gives a freed block of more than
// 128 KB back to the system at once, and the heap's free top past 128 KB, until freed blocks
// have moved those limits up, and a step that frees such blocks and takes them again pays a
// page fault for each of their pages each time. The limits start where they would end
// (32 MB, and the memory a step keeps for the next).
void keepFreedMemoryWithinSteps();

// Asks for the whole pages of 2 MB within `bytes` from `p` as such where the system gives them
// (a hint: refused, the pages stay small), so that filling memory of megabytes takes a few
// page faults instead of one for every 4 KB.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
void adviseHugePages(void* p, std::size_t bytes);

// Whether the system gives huge pages to memory that asks for them. Where it never does, a
// buffer mapped apart takes a fault for each 4 KB at each taking, where the heap would have
// given it pages it already holds.
bool hugePagesGiven();
// Memory of `bytes` mapped apart from the heap, in whole pages of 2 MB from a page's start and
// asked for as such: its first filling takes a fault for each 2 MB, whatever the heap holds.
// Null when refused; given back by releaseHugePages(p, bytes).
void* mapHugePages(std::size_t bytes);
void releaseHugePages(void* p, std::size_t bytes);

// Called as the program starts, after keepFreedMemoryWithinSteps(): takes `bytes` of heap, has
// the system give it its pages, and frees it, kept. The first step then finds its memory as a
// second one does; otherwise each of its new pages costs a fault, which some virtual machines
// make as dear as 10 µs (a first forming of 10,000 forms 40 ms slower than the second).
inline constexpr std::size_t kFirstStepMemory = 32 * 1024 * 1024;
void readyFirstStepMemory(std::size_t bytes = kFirstStepMemory);

} // namespace vorn
