#pragma once

#include <QStringView>

// A text of which only the start can be read: every UTF-16 unit past `head` lies on memory that may not be
// read, so code that reads one of them stops the test program at that read. A test shows how much of a long
// text code reads, whatever its length, without a clock.
class UnreadableTail {
public:
    // `length` units in all, the first of them `head`.
    UnreadableTail(QStringView head, qsizetype length);
    ~UnreadableTail();
    UnreadableTail(const UnreadableTail&) = delete;
    UnreadableTail& operator=(const UnreadableTail&) = delete;

    QStringView text() const { return {m_text, m_length}; }

private:
    void* m_mapping = nullptr;
    size_t m_mappedBytes = 0;
    const QChar* m_text = nullptr;
    qsizetype m_length = 0;
};
