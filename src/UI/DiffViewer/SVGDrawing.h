#pragma once

#include "UI/DiffViewer/PreviewWork.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <memory>

// One side's SVG document, drawn fitted into whatever area the image comparison gives it, on a transparent
// background so the backdrop shows through. The document is cleaned of external references and measured
// against the preview's budget first (SVGSanitizer); QtSvg runs no scripts. A drawing is a value: made once
// on any thread (parsing decodes the pictures it holds, so the comparison makes it off the main thread) and
// rendered into images on any thread, one at a time, so the main thread only paints images.
class SVGDrawing {
public:
    SVGDrawing() = default;

    // Cleans and parses `markup`: empty markup, markup that does not parse and markup beyond the budget give
    // a drawing that is not valid, the last one also too large. Work stopped once the markup is cleaned is
    // not parsed either, and gives a drawing that is not valid.
    static SVGDrawing fromMarkup(const QByteArray& markup, const PreviewWorkStop& stop = {});

    // A document that parses and has something to draw.
    bool isValid() const { return m_parsed != nullptr; }
    bool isTooLarge() const { return m_isTooLarge; }
    // The size the drawing is shown at in `area`: its own size, made smaller to fit, keeping its proportions.
    QSizeF shownSize(const QSizeF& area) const;
    // The drawing rendered into a transparent image of `pixels`, proportions kept; blocking, on any thread.
    QImage rendered(const QSize& pixels) const;

private:
    struct Parsed;
    std::shared_ptr<Parsed> m_parsed;
    bool m_isTooLarge = false;
};
