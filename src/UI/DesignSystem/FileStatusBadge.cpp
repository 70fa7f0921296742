/*
 * Draws a status letter on a small rounded square, for the widget itself and for callers that
 * paint it with their own painter. The static functions form a chain: colors() derives three
 * shades from one base, paintedColors() adjusts them to the ground beneath, and paint() draws the
 * result. The widget holds only the status and the accent flag and works the colours out on each
 * paint.
 */
#include "UI/DesignSystem/FileStatusBadge.h"

#include <QEvent>
#include <QPainter>

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"

FileStatusBadge::FileStatusBadge(FileStatus status, bool onAccent, QWidget* parent)
    : QWidget(parent), m_status(status), m_onAccent(onAccent) {
    setObjectName("fileStatusBadge");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needed here because setStatus returns early for the status the badge already has.
    updateAccessibleName();
}

void FileStatusBadge::setStatus(FileStatus status) {
    if (status == m_status) return;
    m_status = status;
    updateAccessibleName();
    update();
}

void FileStatusBadge::setOnAccent(bool onAccent) {
    if (onAccent == m_onAccent) return;
    m_onAccent = onAccent;
    update();
}

FileStatusBadge::Colors FileStatusBadge::colors(FileStatus status, bool onAccent, const QPalette& palette) {
    // One base colour gives all three shades; on the accent the translucent ones are stronger,
    // 0.22 against 0.14 for the fill and 0.45 against 0.32 for the border.
    const QColor base = onAccent ? QColor(Qt::white) : KelvoTheme::statusColor(status, palette);
    return {base, KelvoTheme::withOpacity(base, onAccent ? 0.22 : 0.14),
            KelvoTheme::withOpacity(base, onAccent ? 0.45 : 0.32)};
}

FileStatusBadge::Colors FileStatusBadge::paintedColors(FileStatus status, bool onAccent, const QPalette& palette,
                                                       const QColor& ground) {
    Colors c = colors(status, onAccent, palette);
    // Only one side gives way in each case. The fill is laid over the ground first, so the white
    // letter is judged against the colour that will be seen.
    if (onAccent)
        c.fill = TextContrast::readable(TextContrast::laidOver(c.fill, ground), c.letter);
    else
        c.letter = TextContrast::onFill(c.letter, c.fill, ground);
    return c;
}

void FileStatusBadge::paint(QPainter& painter, const QRectF& rect, FileStatus status, bool onAccent,
                            const QPalette& palette, const QColor& ground) {
    const Colors c = paintedColors(status, onAccent, palette, ground);
    QRectF badge(QPointF(0, 0), QSizeF(badgeSize));
    // The badge keeps its size whatever the rectangle: in one 40 by 25 at the origin, its corner
    // lands at (11.5, 4).
    badge.moveCenter(rect.center());

    // The painter may belong to a list delegate, so the hint, pen and font set below must not leak
    // into what it draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(painter, badge, 4, c.fill, c.border);
    painter.setPen(c.letter);
    painter.setFont(DesignFonts::monospaced(10, QFont::Bold));
    painter.drawText(badge, Qt::AlignCenter, badgeLetter(status));
    painter.restore();
}

void FileStatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_status, m_onAccent, palette(), paintedGround(*this));
}

void FileStatusBadge::changeEvent(QEvent* event) {
    // No colours are stored, so a repaint is enough to pick up the new palette.
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void FileStatusBadge::updateAccessibleName() {
    setAccessibleName(displayName(m_status));
}
