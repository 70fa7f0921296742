#include "UI/Terminal/OscTailHoldback.h"

#include <utility>

namespace {

constexpr char escape = '\x1b';
constexpr char bell = '\x07';

// Where the unfinished command at the end of `bytes` begins, or -1: the last ESC ] with no terminator
// after it, or a lone ESC as the very last byte (it may be the start of one).
qsizetype unfinishedCommandStart(QByteArrayView bytes) {
    if (bytes.isEmpty()) return -1;
    const qsizetype start = bytes.lastIndexOf(QByteArrayView("\x1b]"));
    if (start >= 0) {
        const QByteArrayView command = bytes.sliced(start + 2);
        if (!command.contains(bell) && !command.contains(QByteArrayView("\x1b\\"))) return start;
    }
    return bytes.back() == escape ? bytes.size() - 1 : -1;
}

}  // namespace

QByteArray OscTailHoldback::pass(QByteArrayView incoming) {
    QByteArray bytes = std::exchange(m_held, {});
    bytes.append(incoming);
    const qsizetype start = unfinishedCommandStart(bytes);
    if (start < 0 || bytes.size() - start > maxHeldBytes) return bytes;
    m_held = bytes.sliced(start);
    bytes.truncate(start);
    return bytes;
}
