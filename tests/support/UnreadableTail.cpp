/*
 * Reserves address space with no access rights, opens just the pages the head needs and pushes the
 * head against their end. With 4096-byte pages, a head of 3 units takes 6 bytes and starts at
 * offset 4090. The view from text() is valid only while the object lives.
 */
#include "support/UnreadableTail.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

UnreadableTail::UnreadableTail(QStringView head, qsizetype length) : m_length(std::max(length, head.size())) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t headBytes = size_t(head.size()) * sizeof(QChar);
    const size_t readableBytes = (headBytes + page - 1) / page * page;
    // The extra page keeps the unit after the head unreadable even when `length` adds no tail.
    m_mappedBytes = readableBytes + size_t(m_length - head.size()) * sizeof(QChar) + page;
    m_mapping = mmap(nullptr, m_mappedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m_mapping == MAP_FAILED) throw std::runtime_error("no address space for a text with an unreadable tail");
    auto* start = static_cast<char*>(m_mapping);
    if (readableBytes > 0 && mprotect(start, readableBytes, PROT_READ | PROT_WRITE) != 0) {
        // A throwing constructor never reaches the destructor, so the mapping is released here.
        munmap(m_mapping, m_mappedBytes);
        throw std::runtime_error("the start of a text with an unreadable tail could not be made readable");
    }
    // The head ends where the readable pages end, so the very next unit is unreadable.
    auto* text = reinterpret_cast<QChar*>(start + readableBytes - headBytes);
    std::copy(head.begin(), head.end(), text);
    m_text = text;
}

UnreadableTail::~UnreadableTail() {
    if (m_mapping) munmap(m_mapping, m_mappedBytes);
}
