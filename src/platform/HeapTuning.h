#pragma once
// Heap settings for short batch runs that build one large catalogue and end.
//
// Such a run touches every page of its heap once. On Linux each first touch of a 4 KiB
// page is a fault, and in a virtual machine the faults of a few megabytes cost more
// than the parsing that fills them. A heap backed by transparent huge pages takes one
// fault per 2 MiB instead. Windows programs do not need this; there both do nothing.

#include <atomic>
#include <cstddef>
#include <thread>

namespace lexmint {

// Reserves `bytes` of heap at once and asks for it to be backed by huge pages where
// the system offers them (only memory that is used is ever backed). Call once, early,
// before any other thread is started.
void PreferLargePageHeap(std::size_t bytes);

// Backs the next `bytes` of the heap reserved by PreferLargePageHeap with memory on a
// second thread while the caller goes on. The system clears every new page before it
// hands it out; for a 2 MiB page that takes a fraction of a millisecond, and many times
// that when a virtual machine's host has to find the memory first, so a run that is
// about to fill its heap is quicker when another processor does the clearing. Ask for
// no more than the run will use: memory backed here counts as used. The end of the
// object stops the thread after its current page and waits for it.
class HeapPrefault
{
public:
    explicit HeapPrefault(std::size_t bytes);
    ~HeapPrefault();
    HeapPrefault(const HeapPrefault &) = delete;
    HeapPrefault &operator=(const HeapPrefault &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace lexmint
