#pragma once

namespace vorn {

// Gives the heap the program has freed back to the system, as a long step (a batch over the
// base, a forming, a writing) ends: the C library keeps freed memory for the next allocation,
// so without it the program holds a large step's peak for the rest of its run.
void giveFreedMemoryBack();

} // namespace vorn
