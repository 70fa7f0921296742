#pragma once

#include <QByteArray>

// An SVG document from a repository, rewritten so that drawing it reads no file and no network: every
// reference other than a fragment ("#id") or inline data ("data:") is removed, whether an href attribute,
// a url(...) in an attribute or a style sheet, or an @import; the document type declaration (with its
// entities) and processing instructions go too. A document that does not parse gives nothing.
namespace SVGSanitizer {

QByteArray withoutExternalReferences(const QByteArray& svg);

}
