#include "UI/Sheets/ElidedLabel.h"

#include "UI/Support/PlainToolTip.h"
#include "UI/DesignSystem/RowText.h"

#include <QPainter>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    setToolTip(plainToolTip(text));
}

QSize ElidedLabel::sizeHint() const { return {0, fontMetrics().height()}; }

QSize ElidedLabel::minimumSizeHint() const { return sizeHint(); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(text(), fontMetrics(), m_mode,
                                                                             area.width()));
}
