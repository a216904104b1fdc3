#include "platform/base/large_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace nv::platform {

void* MapLargeBlock() {
    // Twice the size, then the ends beyond the aligned block given back: a
    // huge page can only back a range aligned to its size.
    const size_t span = 2 * kLargeBlockSize;
    void* m = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<uintptr_t>(m);
    const uintptr_t start = (base + kLargeBlockSize - 1) & ~(uintptr_t{kLargeBlockSize} - 1);
    const uintptr_t end = start + kLargeBlockSize;
    if (start > base) ::munmap(m, start - base);
    if (end < base + span) ::munmap(reinterpret_cast<void*>(end), base + span - end);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(start), kLargeBlockSize, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

void UnmapLargeBlock(void* block) {
    if (block) ::munmap(block, kLargeBlockSize);
}

void AdviseHugePages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    const auto from = reinterpret_cast<uintptr_t>(p);
    const uintptr_t start = (from + kLargeBlockSize - 1) & ~(uintptr_t{kLargeBlockSize} - 1);
    const uintptr_t end = (from + bytes) & ~(uintptr_t{kLargeBlockSize} - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace nv::platform
