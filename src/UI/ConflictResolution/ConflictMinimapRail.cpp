#include "UI/ConflictResolution/ConflictMinimapRail.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/Support/PlainToolTip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

ConflictMinimapRail::ConflictMinimapRail(ConflictResolverSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("conflictMinimapRail"));
    setFixedWidth(railWidth);
    connect(&m_session, &ConflictResolverSession::changed, this, qOverload<>(&QWidget::update));
}

qreal ConflictMinimapRail::markTop(int position, int count, qreal height) {
    const int segments = count > 0 ? count : 1;
    return qreal(position) / segments * std::max(height - 24, 40.0) + 12;
}

QList<ConflictMinimapRail::Mark> ConflictMinimapRail::marks() const {
    QList<Mark> result;
    const auto& segments = m_session.segments();
    for (int position = 0; position < segments.size(); ++position) {
        const auto* block = std::get_if<ConflictBlock>(&segments[position].content);
        if (!block) continue;
        const qreal top = markTop(position, int(segments.size()), height());
        result.append({QRectF((width() - 10) / 2.0, top, 10, 8), block->id,
                       QStringLiteral("Jump to Conflict #%1 (%2)").arg(block->index).arg(rawValue(block->choice)),
                       block->choice != ConflictResolutionChoice::unresolved});
    }
    return result;
}

void ConflictMinimapRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Window), 0.8));
    painter.fillRect(QRectF(0, 0, 1, height()), KelvoTheme::withOpacity(palette().color(QPalette::WindowText), 0.12));
    for (const Mark& mark : marks()) {
        QPainterPath shape;
        shape.addRoundedRect(mark.rect, 2, 2);
        painter.fillPath(shape, mark.isResolved ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal());
    }
}

void ConflictMinimapRail::mousePressEvent(QMouseEvent* event) {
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
                QToolTip::showText(help->globalPos(), plainToolTip(mark.toolTip), this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
