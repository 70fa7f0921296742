/*
 * Turns the session's conflict blocks into small marks on a vertical strip and sends a click on a
 * mark back to the session as a focus request. Painting, clicking and tooltips each rebuild the
 * marks from the session's segments and the widget's present size, so no geometry is stored and
 * all three agree on where a mark stands. The session is held by reference and must outlive the
 * widget; its changed signal schedules the repaint.
 */
#include "UI/ConflictResolution/ConflictMinimapRail.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/Support/PlainToolTip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolTip>

ConflictMinimapRail::ConflictMinimapRail(ConflictResolverSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("conflictMinimapRail"));
    setFixedWidth(railWidth);
    connect(&m_session, &ConflictResolverSession::changed, this, qOverload<>(&QWidget::update));
}

// Of 4 segments in a rail 224 tall, position 2 stands at 2 / 4 * 200 + 12 = 112. A count of zero
// is taken as 1, which avoids a division by zero. The floor of 40 keeps marks spread in a rail
// shorter than 64.
qreal ConflictMinimapRail::markTop(int position, int count, qreal height) {
    const int segments = count > 0 ? count : 1;
    return qreal(position) / segments * std::max(height - 24, 40.0) + 12;
}

QList<ConflictMinimapRail::Mark> ConflictMinimapRail::marks() const {
    QList<Mark> result;
    const auto& segments = m_session.segments();
    for (int position = 0; position < segments.size(); ++position) {
        const auto* block = std::get_if<ConflictBlock>(&segments[position].content);
        // Segments without a conflict get no mark but still count in the position, so the gaps
        // between marks reflect them.
        if (!block) continue;
        const qreal top = markTop(position, int(segments.size()), height());
        result.append({QRectF((width() - 10) / 2.0, top, 10, 8), block->id, block->index, block->choice});
    }
    return result;
}

QString ConflictMinimapRail::Mark::toolTip() const {
    return QStringLiteral("Jump to Conflict #%1 (%2)").arg(blockNumber).arg(rawValue(choice));
}

namespace {

// One mark, rounded and smoothed once per paint: a file can have a thousand marks.
QPixmap markImage(QSizeF size, const QColor& color, qreal pixelRatio) {
    // The pixmap is sized in device pixels (10 by 8 at ratio 2 is 20 by 16); with the ratio set,
    // the drawing below stays in points.
    QPixmap image((size * pixelRatio).toSize());
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), 2, 2);
    painter.fillPath(shape, color);
    return image;
}

}  // namespace

void ConflictMinimapRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Window), 0.8));
    painter.fillRect(QRectF(0, 0, 1, height()), KelvoTheme::withOpacity(palette().color(QPalette::WindowText), 0.12));
    const QList<Mark> all = marks();
    if (all.isEmpty()) return;
    // marks() gives every mark the same size, so one image per state serves the whole rail.
    const QSizeF size = all.first().rect.size();
    const QPixmap resolved = markImage(size, KelvoTheme::aquamarine(), devicePixelRatioF());
    const QPixmap unresolved = markImage(size, KelvoTheme::coralSignal(), devicePixelRatioF());
    for (const Mark& mark : all) painter.drawPixmap(mark.rect.topLeft(), mark.isResolved() ? resolved : unresolved);
}

void ConflictMinimapRail::mousePressEvent(QMouseEvent* event) {
    // Where marks overlap, the earliest in segment order takes the click.
    for (const Mark& mark : marks()) {
        if (mark.rect.contains(event->position())) {
            m_session.focusBlock(mark.id);
            return;
        }
    }
}

bool ConflictMinimapRail::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Mark& mark : marks()) {
            if (mark.rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), plainToolTip(mark.toolTip()), this);
                return true;
            }
        }
        // Off the marks, a tooltip left from an earlier mark is taken down.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
