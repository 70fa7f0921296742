#pragma once

#include <QByteArray>

// An SVG document from a repository, rewritten so that drawing it reads no file and no network:
// - a link ("href") stays only where it cannot leave the drawing: a fragment ("#id") on an element that
//   refers to another element of the drawing (use, gradients, patterns, clip paths, masks, markers,
//   filters), and on an image only inline data that is a raster picture, or a drawing cleaned the same way;
//   both are written again as base64 data of the type their bytes are;
// - every url(...) other than a fragment or inline data goes, in an attribute or a style sheet, and with it
//   any @import;
// - the document type declaration (with its entities) and processing instructions go too.
// A document that does not parse gives nothing. Nor does one beyond the preview's budget (PreviewBudget):
// elements nested deeper than `drawingNesting`, pictures that would decode to more than `drawingBytes`
// together (each raster picture at the size and depth its header gives, each nested drawing at the size
// QtSvg itself gives it, a nested drawing whose size QtSvg cannot tell counting as too large), or drawing
// that costs more than `drawingUnits`, the drawing and every drawing nested in it together
// (SVGDrawingCost); that one is too large.
namespace SVGSanitizer {

struct CleanedDrawing {
    QByteArray svg;            // empty when the document does not parse or is too large
    bool isTooLarge = false;
};

CleanedDrawing withoutExternalReferences(const QByteArray& svg);

}
