#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "Core/Models/FolderCatalog.h"

// The small images of the library's folder menus: a folder icon, optionally in its tint, and a swatch of a
// tint. Sizes are logical pixels; the images carry `devicePixelRatio` and are that much larger in pixels.
namespace FolderMenuImageRenderer {

// Folder symbols in menus are drawn at this size, whatever the size of the image around them.
inline constexpr qreal symbolPointSize = 12.5;

// Without a tint: the symbol alone at its own size (symbolPointSize), drawn in black as a mask for the
// menu to recolour. With a tint: a `size` × `size` image with the symbol in the tint's colour, centred and
// never larger than its own size. A symbol the icon set lacks gives a transparent `size` × `size` image.
QImage symbolImage(QStringView symbolName, std::optional<FolderTint> tint, qreal size, qreal devicePixelRatio = 1.0);

// A `size` × `size` image holding a rounded square of the tint's colour, inset by 1 with corner radius 3.5
// and a faint white outline.
QImage colorSwatch(FolderTint tint, qreal size, qreal devicePixelRatio = 1.0);

}
