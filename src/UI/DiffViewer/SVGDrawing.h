#pragma once

#include <QByteArray>
#include <QRectF>

#include <memory>

class QPainter;
class QSvgRenderer;

// One side's SVG document, drawn fitted and centred into whatever area the image comparison gives it, on a
// transparent background so the backdrop shows through. The document is cleaned of external references
// first (SVGSanitizer) and parsed again only when its text changes; QtSvg runs no scripts.
class SVGDrawing {
public:
    SVGDrawing();
    ~SVGDrawing();
    SVGDrawing(const SVGDrawing&) = delete;
    SVGDrawing& operator=(const SVGDrawing&) = delete;

    void setMarkup(const QByteArray& markup);
    // A document that parses and has something to draw.
    bool isValid() const;
    void paint(QPainter& painter, const QRectF& area, qreal opacity = 1) const;

private:
    QByteArray m_lastMarkup;
    std::unique_ptr<QSvgRenderer> m_renderer;
};
