/*
 * Rounds a buffer inward to whole pages and gives the kernel two hints about them, huge pages
 * first and population second. The order matters: pages already faulted in as small ones would
 * gain little from the later huge page advice.
 */
#include "Core/Platform/LargeBuffer.h"

#include <cstdint>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace LargeBuffer {

namespace {

#ifdef __linux__
// The whole pages of `alignment` bytes inside [address, address + bytes), as a start and a length (0 when none).
std::pair<void*, std::size_t> wholePages(std::uintptr_t address, std::size_t bytes, std::uintptr_t alignment) {
    // Works only for a power-of-two alignment. With 4096, address 5000 and 10000 bytes, the start
    // rounds up to 8192 and the end down from 15000 to 12288, leaving one page.
    const std::uintptr_t first = (address + alignment - 1) & ~(alignment - 1);
    const std::uintptr_t end = (address + bytes) & ~(alignment - 1);
    // Without this, a range holding no whole page would wrap to a huge unsigned length.
    if (end <= first) return {nullptr, 0};
    return {reinterpret_cast<void*>(first), end - first};
}
#endif

}  // namespace

void prepareForFilling([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    const auto address = reinterpret_cast<std::uintptr_t>(start);
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePageSize = std::uintptr_t(2) << 20;
    if (const auto [huge, length] = wholePages(address, bytes, hugePageSize); length > 0)
        madvise(huge, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (const auto [pages, length] = wholePages(address, bytes, pageSize); length > 0)
        madvise(pages, length, MADV_POPULATE_WRITE);
#endif
#endif
}

}  // namespace LargeBuffer
