#pragma once

#include <QByteArray>
#include <QRectF>

#include <memory>

class QPainter;
class QSvgRenderer;

// One side's SVG document, drawn fitted and centred into whatever area the image comparison gives it, on a
// transparent background so the backdrop shows through. The document is cleaned of external references and
// measured against the preview's budget first (SVGSanitizer); QtSvg runs no scripts. A drawing is a value:
// made once on any thread (parsing decodes the pictures it holds, so the comparison makes it off the main
// thread) and painted on the main thread.
class SVGDrawing {
public:
    SVGDrawing() = default;

    // Cleans and parses `markup`: empty markup, markup that does not parse and markup beyond the budget give
    // a drawing that is not valid, the last one also too large.
    static SVGDrawing fromMarkup(const QByteArray& markup);

    // A document that parses and has something to draw.
    bool isValid() const { return m_renderer != nullptr; }
    bool isTooLarge() const { return m_isTooLarge; }
    void paint(QPainter& painter, const QRectF& area, qreal opacity = 1) const;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    bool m_isTooLarge = false;
};
