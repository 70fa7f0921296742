/*
 * Advises the kernel on only the whole 2 MiB pages inside a buffer, leaving neighbouring memory
 * alone.
 */
#include "Core/Platform/HugePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace HugePages {

void advise([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePageSize = std::uintptr_t(2) << 20;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // A 4 MiB buffer starting at 3 MiB gives first = 4 MiB and end = 6 MiB: one huge page.
    const std::uintptr_t first = (address + hugePageSize - 1) & ~(hugePageSize - 1);
    const std::uintptr_t end = (address + bytes) & ~(hugePageSize - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace HugePages
