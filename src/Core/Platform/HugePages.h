#pragma once

#include <cstddef>

// A large buffer filled once from front to back (git's decoded output, the records of a long history) pays
// one page fault per 4 KiB page on its first touch, and on virtual machines each fault is expensive. Backing
// it with transparent huge pages turns 512 of those faults into one. Kernels that hand out huge pages only on
// request (the "madvise" setting) need the advice; with "always" it changes nothing.
namespace HugePages {

// Asks the kernel to back the whole 2 MiB pages inside [start, start + bytes) with huge pages. Does nothing for
// a range holding no whole huge page, where the advice does not exist, or when the kernel refuses.
void advise(void* start, std::size_t bytes);

}  // namespace HugePages
