#pragma once
// Heap settings for short batch runs that build one large catalogue and end.
//
// Such a run touches every page of its heap once. On Linux each first touch of a 4 KiB
// page is a fault, and in a virtual machine the faults of a few megabytes cost more
// than the parsing that fills them. A heap backed by transparent huge pages takes one
// fault per 2 MiB instead. Windows programs do not need this; there it does nothing.

#include <cstddef>

namespace lexmint {

// Reserves `bytes` of heap at once and asks for it to be backed by huge pages where
// the system offers them (only memory that is used is ever backed). Call once, early.
void PreferLargePageHeap(std::size_t bytes);

} // namespace lexmint
