#include "UI/DiffViewer/SVGDrawing.h"

#include "UI/DiffViewer/SVGSanitizer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

SVGDrawing SVGDrawing::fromMarkup(const QByteArray& markup) {
    SVGDrawing drawing;
    if (markup.isEmpty()) return drawing;
    const SVGSanitizer::CleanedDrawing cleaned = SVGSanitizer::withoutExternalReferences(markup);
    drawing.m_isTooLarge = cleaned.isTooLarge;
    if (cleaned.svg.isEmpty()) return drawing;
    auto renderer = std::make_unique<QSvgRenderer>(cleaned.svg);
    if (!renderer->isValid()) return drawing;
    renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    // Painted on the main thread, so it lives there; the last copy may be dropped on any thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        renderer->moveToThread(application->thread());
    drawing.m_renderer = std::shared_ptr<QSvgRenderer>(renderer.release(), [](QSvgRenderer* made) { made->deleteLater(); });
    return drawing;
}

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
