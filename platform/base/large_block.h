#pragma once
// Large blocks of memory straight from the system, for allocators that carve
// many small pieces out of them.
#include <cstddef>

namespace nv::platform {

// A zeroed block of 2 MB aligned to 2 MB, which the system is asked to back
// with one huge page (one page fault and one TLB entry instead of 512);
// nullptr when no such block can be mapped. The request may be ignored: the
// block then works as ordinary pages.
constexpr size_t kLargeBlockSize = 2 * 1024 * 1024;
void* MapLargeBlock();
void UnmapLargeBlock(void* block);

// Asks the system to back the whole 2 MB ranges within [p, p + bytes) of a
// large array with huge pages as they are first touched; nothing for less.
void AdviseHugePages(void* p, size_t bytes);

}  // namespace nv::platform
