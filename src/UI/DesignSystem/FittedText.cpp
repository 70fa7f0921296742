/*
 * Bounds a text by character count before any measuring, so the cost depends on the row's width
 * and not on the text's length. The helpers return views into the caller's text, and copies are
 * made only of the part kept. elided() picks that part from the end the mode preserves, adds an
 * ellipsis where text was dropped, and leaves the exact fit to QFontMetrics.
 */
#include "UI/DesignSystem/FittedText.h"

#include "Core/GitEngine/TextViewRows.h"

#include <QFontMetrics>

#include <algorithm>

namespace FittedText {

namespace {

constexpr QChar ellipsis(0x2026);

qsizetype characterBound(QStringView text, int width) {
    // One character more than the width in pixels: 50 allows 51, and a negative width counts as 0
    // and allows 1.
    return std::min<qsizetype>(text.size(), qsizetype(std::max(width, 0)) + 1);
}

QStringView trailingPart(QStringView text, int width) {
    qsizetype count = characterBound(text, width);
    // A cut between the two halves of a surrogate pair would leave a broken character at the
    // start, so the stray half is dropped too.
    if (count < text.size() && text[text.size() - count].isLowSurrogate()) --count;
    return text.right(count);
}

}  // namespace

QStringView leadingPart(QStringView text, int width) {
    qsizetype count = characterBound(text, width);
    if (count < text.size() && text[count - 1].isHighSurrogate()) --count;
    return text.left(count);
}

QString cutToRow(QStringView text, int width) {
    const QStringView kept = leadingPart(text, width);
    return TextViewRows::oneRow(kept) + (kept.size() < text.size() ? QString(ellipsis) : QString());
}

QString elided(const QFontMetrics& metrics, QStringView text, Qt::TextElideMode mode, int width) {
    QString measured;
    switch (mode) {
    case Qt::ElideLeft: {
        const QStringView kept = trailingPart(text, width);
        measured = (kept.size() < text.size() ? QString(ellipsis) : QString()) + TextViewRows::oneRow(kept);
        break;
    }
    case Qt::ElideMiddle: {
        // Each half of an elided middle takes at most half the row.
        const QStringView head = leadingPart(text, width / 2);
        // Taken from what follows the head, so the halves cannot overlap. For 10 plain characters,
        // width 8 keeps 5 + 5 and needs no ellipsis, while width 6 keeps 4 + 4 and gets one.
        const QStringView tail = trailingPart(text.mid(head.size()), width / 2);
        measured = TextViewRows::oneRow(head) +
                   (head.size() + tail.size() < text.size() ? QString(ellipsis) : QString()) +
                   TextViewRows::oneRow(tail);
        break;
    }
    case Qt::ElideRight: measured = cutToRow(text, width); break;
    case Qt::ElideNone: measured = TextViewRows::oneRow(leadingPart(text, width)); break;
    }
    // The count was only an upper bound, so the shortened text may still be too wide and is elided
    // again by its real measurements.
    return metrics.elidedText(measured, mode, std::max(width, 0));
}

}  // namespace FittedText
