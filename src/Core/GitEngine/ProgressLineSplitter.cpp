/*
 * Scans each chunk for line ends and passes finished lines to the handler, holding the tail in
 * m_unfinishedLine until a later feed or finish.
 */
#include "Core/GitEngine/ProgressLineSplitter.h"

namespace {

void deliver(QByteArrayView line, const ProgressLineSplitter::LineHandler& onLine) {
    const QString text = QString::fromUtf8(line).trimmed();
    // A carriage return followed by a line feed leaves an empty piece between them, dropped here.
    if (!text.isEmpty()) onLine(text);
}

bool isLineEnd(char byte) { return byte == '\n' || byte == '\r'; }

} // namespace

void ProgressLineSplitter::feed(QByteArrayView chunk, const LineHandler& onLine) {
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < chunk.size(); ++index) {
        if (!isLineEnd(chunk[index])) continue;
        const QByteArrayView rest = chunk.sliced(lineStart, index - lineStart);
        if (m_unfinishedLine.isEmpty()) {
            deliver(rest, onLine);
        } else {
            m_unfinishedLine.append(rest);
            deliver(m_unfinishedLine, onLine);
            m_unfinishedLine.clear();
        }
        lineStart = index + 1;
    }
    // Feeding "ab\rcd" delivers "ab" and keeps "cd"; a following "ef\n" delivers "cdef".
    m_unfinishedLine.append(chunk.sliced(lineStart));
}

void ProgressLineSplitter::finish(const LineHandler& onLine) {
    deliver(m_unfinishedLine, onLine);
    m_unfinishedLine.clear();
}
