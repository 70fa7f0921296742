#include "UI/DesignSystem/WholeTailText.h"

QString wholeTailText(const QFontMetricsF& metrics, const QString& head, const QString& tail, qreal width) {
    const qreal tailWidth = metrics.horizontalAdvance(tail);
    if (metrics.horizontalAdvance(head) + tailWidth <= width) return head + tail;
    if (tailWidth > width) return {};
    const QString shortened = metrics.elidedText(head, Qt::ElideRight, width - tailWidth);
    return shortened.isEmpty() ? tail.trimmed() : shortened + tail;
}
