#include "UI/DiffViewer/SVGDrawing.h"

#include "UI/DiffViewer/SVGSanitizer.h"

#include <QPainter>
#include <QSvgRenderer>

SVGDrawing::SVGDrawing() = default;
SVGDrawing::~SVGDrawing() = default;

void SVGDrawing::setMarkup(const QByteArray& markup) {
    if (m_renderer && markup == m_lastMarkup) return;
    m_lastMarkup = markup;
    m_renderer.reset();
    if (markup.isEmpty()) return;
    const QByteArray cleaned = SVGSanitizer::withoutExternalReferences(markup);
    if (cleaned.isEmpty()) return;
    m_renderer = std::make_unique<QSvgRenderer>(cleaned);
    m_renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    if (!m_renderer->isValid()) m_renderer.reset();
}

bool SVGDrawing::isValid() const { return m_renderer != nullptr; }

void SVGDrawing::paint(QPainter& painter, const QRectF& area, qreal opacity) const {
    if (!m_renderer || area.isEmpty()) return;
    QSizeF size = m_renderer->defaultSize();
    if (size.isEmpty()) size = m_renderer->viewBoxF().size();
    if (size.isEmpty()) size = area.size();
    // Never larger than the area; a small drawing keeps its own size.
    if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    m_renderer->render(&painter, target);
    painter.restore();
}
