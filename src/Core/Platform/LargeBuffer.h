#pragma once

#include <cstddef>

// A large buffer filled once from front to back (git's decoded output, the records of a long history) pays
// one page fault per 4 KiB page on its first touch, and on virtual machines each fault is expensive: tens of
// microseconds where the hypervisor sets every page-table entry, so that faulting in the 37 MB of a long
// history's records would cost more than parsing them.
namespace LargeBuffer {

// Prepares [start, start + bytes) for being filled: asks the kernel to back its whole 2 MiB pages with huge
// pages (512 faults become one; kernels that hand out huge pages only on request need the advice), then to
// fault the whole range in with one call rather than one trap per page, which still helps where no huge page
// is to be had. Does nothing where the advice does not exist or the kernel refuses it.
void prepareForFilling(void* start, std::size_t bytes);

}  // namespace LargeBuffer
