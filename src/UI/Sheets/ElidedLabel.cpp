#include "UI/Sheets/ElidedLabel.h"

#include "UI/DesignSystem/RowText.h"
#include "UI/Support/PlainToolTip.h"

#include <QPainter>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    setToolTip(plainToolTip(text));
    updateGeometry();
}

void ElidedLabel::setAsksForWholeText(bool asks) {
    m_asksForWholeText = asks;
    setSizePolicy(asks ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Fixed);
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    if (!m_asksForWholeText) return {0, fontMetrics().height()};
    return {fontMetrics().horizontalAdvance(text()) + 1, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    if (!m_asksForWholeText) return sizeHint();
    // A few letters and the ellipsis.
    const QString shortest = RowText::elided(text(), fontMetrics(), m_mode, fontMetrics().horizontalAdvance(QStringLiteral("Wmm\u2026")));
    return {fontMetrics().horizontalAdvance(shortest) + 1, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(text(), fontMetrics(), m_mode,
                                                                             area.width()));
}
