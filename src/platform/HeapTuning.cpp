#include "platform/HeapTuning.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <features.h>
#endif
#if defined(__linux__) && defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
#define LEXMINT_TUNE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#endif

namespace lexmint {

void PreferLargePageHeap(std::size_t bytes)
{
#ifdef LEXMINT_TUNE_HEAP
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    const int size = static_cast<int>(bytes);
    // Grow the heap in one step, keep it when blocks are freed, and take large blocks
    // from it too instead of mapping each on its own.
    mallopt(M_TOP_PAD, size);
    mallopt(M_TRIM_THRESHOLD, 2 * size);
    mallopt(M_MMAP_THRESHOLD, size / 2);
    // A block just larger than the free end of the heap makes it grow. Only the pages
    // around that block's ends are touched; the advice must come before any other page
    // of the new part is, because a 2 MiB range that already holds a small page keeps
    // small pages.
    auto *before = static_cast<char *>(sbrk(0));
    const std::size_t trigger = mallinfo2().keepcost + 4096;
    auto *block = static_cast<char *>(std::malloc(trigger));
    auto *after = static_cast<char *>(sbrk(0));
    if (block && before != reinterpret_cast<char *>(-1) && after - before >= static_cast<std::ptrdiff_t>(bytes)) {
        const std::uintptr_t begin =
            (reinterpret_cast<std::uintptr_t>(block + trigger) + 64 + HugePage - 1) & ~(HugePage - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) & ~(HugePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    }
    std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace lexmint
