#include "platform/HeapTuning.h"

#include <algorithm>
#include <system_error>

#if defined(__linux__) && defined(__GLIBC__)
#include <features.h>
// Nested: off glibc the macro does not exist, and a call of it is an error even behind &&.
#if __GLIBC_PREREQ(2, 33)
#define LEXMINT_TUNE_HEAP 1
#endif
#endif
#ifdef LEXMINT_TUNE_HEAP
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#endif

namespace lexmint {

#ifdef LEXMINT_TUNE_HEAP
namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;

// The part of the heap that PreferLargePageHeap added: set once at start-up, before any
// thread that reads it exists.
struct ReservedHeap
{
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    void *keptBelow = nullptr;   // the block that holds the space below `begin`, never freed
};
ReservedHeap reserved;

} // namespace
#endif

void PreferLargePageHeap(std::size_t bytes)
{
#ifdef LEXMINT_TUNE_HEAP
    const int size = static_cast<int>(bytes);
    // Grow the heap in one step, keep it when blocks are freed, and take large blocks
    // from it too instead of mapping each on its own.
    mallopt(M_TOP_PAD, size);
    mallopt(M_TRIM_THRESHOLD, 2 * size);
    mallopt(M_MMAP_THRESHOLD, size / 2);
    // One block reaching from the free end of the heap to just below the next 2 MiB
    // boundary makes the heap grow, and stays: every later block comes from above the
    // boundary. Only the block's first bytes and the bookkeeping of the new free end
    // (just below the boundary) are touched, so the advice comes before any page above
    // the boundary is; a 2 MiB range that already holds a small page keeps small pages,
    // and the blocks of the run would fill the space below the boundary with small pages.
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (heapEnd == std::uintptr_t(-1))
        return;
    constexpr std::uintptr_t Header = 2 * sizeof(std::size_t);   // the allocator's own
    const std::uintptr_t freeEnd = heapEnd - mallinfo2().keepcost;   // a large block's header goes here
    const std::uintptr_t boundary = (heapEnd + 4 * Header + HugePage - 1) & ~(HugePage - 1);
    // A block takes its size plus one size field, rounded up to the header's size; this
    // one ends where the new free end's header goes, one header below the boundary.
    const std::size_t request = boundary - Header - freeEnd - sizeof(std::size_t);
    auto *block = static_cast<char *>(std::malloc(request));
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (!block || after < boundary + bytes / 2) {
        std::free(block);
        return;   // the heap did not grow as asked; it stays as the allocator has it
    }
    std::uintptr_t begin = boundary;
    if (reinterpret_cast<std::uintptr_t>(block) == freeEnd + Header) {
        reserved.keptBelow = block;
    } else {
        // The block came from elsewhere: the heap grew at its end, as before.
        begin = (reinterpret_cast<std::uintptr_t>(block) + request + 4 * Header + HugePage - 1) & ~(HugePage - 1);
        std::free(block);
    }
    const std::uintptr_t end = after & ~(HugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    reserved.begin = begin - Header;
    reserved.end = after;
#else
    (void)bytes;
#endif
}

HeapPrefault::HeapPrefault(std::size_t bytes)
{
#if defined(LEXMINT_TUNE_HEAP) && defined(MADV_POPULATE_WRITE)
    if (reserved.end <= reserved.begin || bytes < HugePage)
        return;
    // The next blocks come from the free end of the heap (it runs to the heap's end).
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::size_t freeSize = mallinfo2().keepcost;
    if (heapEnd != reserved.end || freeSize > heapEnd - reserved.begin)
        return;   // the heap has moved on since it was reserved
    // The page the next blocks go to is the caller's own: it touches that page at once,
    // and the thread goes on to the pages after it meanwhile.
    const std::uintptr_t freeStart = heapEnd - freeSize;
    const std::uintptr_t from = (freeStart + HugePage) & ~(HugePage - 1);
    const std::uintptr_t end = freeStart + std::min<std::uintptr_t>(bytes, freeSize);
    if (end <= from)
        return;
    try {
        m_thread = std::thread([this, from, end] {
            // Huge-page steps, so that a stop request is seen after each page.
            for (std::uintptr_t at = from; at < end && !m_stop.load(std::memory_order_relaxed);) {
                const std::uintptr_t next = std::min((at & ~(HugePage - 1)) + HugePage, end);
                // Filling pages in never changes what they hold; a system without the
                // request (before Linux 5.14) simply leaves the work to the first touch.
                if (madvise(reinterpret_cast<void *>(at), next - at, MADV_POPULATE_WRITE) != 0)
                    break;
                at = next;
            }
        });
    } catch (const std::system_error &) {
        // Without a thread the pages are filled where they are first used.
    }
#else
    (void)bytes;
#endif
}

HeapPrefault::~HeapPrefault()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lexmint
