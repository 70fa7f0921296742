/*
 * Reserves the tail's width and elides the head into whatever remains.
 */
#include "UI/DesignSystem/WholeTailText.h"

#include "UI/DesignSystem/RowText.h"

QString wholeTailText(const QFontMetricsF& metrics, const QString& head, const QString& tail, qreal width) {
    const QString shownHead = RowText::window(head, metrics, width);
    const qreal tailWidth = metrics.horizontalAdvance(tail);
    if (metrics.horizontalAdvance(shownHead) + tailWidth <= width) return shownHead + tail;
    if (tailWidth > width) return {};
    const QString shortened = metrics.elidedText(shownHead, Qt::ElideRight, width - tailWidth);
    // With no room for any head, the tail stands alone, without the space that set it apart.
    return shortened.isEmpty() ? tail.trimmed() : shortened + tail;
}
