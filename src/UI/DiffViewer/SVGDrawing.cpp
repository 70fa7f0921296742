#include "UI/DiffViewer/SVGDrawing.h"

#include "UI/DiffViewer/SVGSanitizer.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

// The parsed document and its own size. The renderer is never used on two threads at once: a render that
// was overtaken may still run while the next one starts. It lives on the main thread (an animated drawing
// runs a timer there) and is deleted there, whichever thread drops the last copy.
struct SVGDrawing::Parsed {
    explicit Parsed(const QByteArray& svg) : renderer(new QSvgRenderer(svg)) {
        if (QCoreApplication* application = QCoreApplication::instance())
            renderer->moveToThread(application->thread());
    }
    ~Parsed() { renderer->deleteLater(); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    QSvgRenderer* renderer;
    QSizeF size;
    QMutex rendering;
};

SVGDrawing SVGDrawing::fromMarkup(const QByteArray& markup, const PreviewWorkStop& stop) {
    SVGDrawing drawing;
    if (markup.isEmpty()) return drawing;
    const SVGSanitizer::CleanedDrawing cleaned = SVGSanitizer::withoutExternalReferences(markup);
    drawing.m_isTooLarge = cleaned.isTooLarge;
    if (cleaned.svg.isEmpty() || stop.isRequested()) return drawing;
    auto parsed = std::make_shared<Parsed>(cleaned.svg);
    if (!parsed->renderer->isValid()) return drawing;
    parsed->renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    parsed->size = parsed->renderer->defaultSize();
    if (parsed->size.isEmpty()) parsed->size = parsed->renderer->viewBoxF().size();
    drawing.m_parsed = std::move(parsed);
    return drawing;
}

QSizeF SVGDrawing::shownSize(const QSizeF& area) const {
    if (!m_parsed || area.isEmpty()) return {};
    QSizeF size = m_parsed->size.isEmpty() ? area : m_parsed->size;
    // Never larger than the area; a small drawing keeps its own size.
    if (size.width() > area.width() || size.height() > area.height()) size.scale(area, Qt::KeepAspectRatio);
    return size;
}

QImage SVGDrawing::rendered(const QSize& pixels) const {
    if (!m_parsed || pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QMutexLocker locked(&m_parsed->rendering);
    m_parsed->renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}
