/*
 * Keeps the whole text in the label and shortens it only while painting, so each resize elides
 * afresh from the full string. setFullText also puts the text in the tooltip, where it stays
 * readable. By default the label asks for no width; setAsksForWholeText makes its size hints
 * follow the text.
 */
#include "UI/Sheets/ElidedLabel.h"

#include "UI/DesignSystem/RowText.h"
#include "UI/Support/PlainToolTip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    // Together with the hint's width of 0, this keeps a long path from widening the dialog.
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
    const QMargins margins = contentsMargins();
    const int height = fontMetrics().height() + margins.top() + margins.bottom();
    if (!m_asksForWholeText) return {0, height};
    // A text longer than the widest line can hold is as wide as it, unmeasured.
    const QFontMetricsF metrics(font());
    // Capping the width by character count avoids measuring very long strings; shorter ones get
    // one spare pixel for rounding.
    const int width = text().size() > RowText::capacity(metrics, RowText::widestLine)
                          ? int(RowText::widestLine)
                          : std::min(fontMetrics().horizontalAdvance(text()) + 1, int(RowText::widestLine));
    return {width + margins.left() + margins.right(), height};
}

QSize ElidedLabel::minimumSizeHint() const {
    if (!m_asksForWholeText) return sizeHint();
    // A few letters and the ellipsis.
    const QString shortest = RowText::elided(text(), fontMetrics(), m_mode, fontMetrics().horizontalAdvance(QStringLiteral("Wmm\u2026")));
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(shortest) + 1 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

// Replaces QLabel's own text drawing, which would clip instead of adding an ellipsis.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A style sheet's background and border, as a chip or pill has.
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(text(), fontMetrics(), m_mode,
                                                                             area.width()));
}
