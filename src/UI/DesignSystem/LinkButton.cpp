/*
 * Paints a button as bare centred text and sizes it from the same font, while clicks and keys stay
 * with QAbstractButton.
 */
#include "UI/DesignSystem/LinkButton.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QPainter>

LinkButton::LinkButton(const QString& title, qreal points, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFont(DesignFonts::system(points));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The two extra pixels leave one on each side of the centred text.
    return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor accent = StandardColors::accent(palette());
    painter.setPen(isEnabled() ? ForegroundStyle::signal(accent, palette()) : KelvoTheme::withOpacity(accent, 0.4));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
