/*
 * Looks a tinted symbol up in the pixmap cache and renders it through the icon provider only on a
 * miss.
 */
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QPixmapCache>

#include "Core/Platform/SymbolIconProvider.h"

QPixmap symbolPixmap(QStringView symbolName, QSizeF logicalSize, const QColor& tint, qreal devicePixelRatio) {
    // Everything that changes the pixels is in the key, including the tint's alpha and the pixel
    // ratio, so screens of different density get separate entries.
    const QString key = QStringLiteral("kelvo-symbol/%1/%2x%3/%4/%5")
                            .arg(symbolName)
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(tint.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = QPixmap::fromImage(SymbolIconProvider::image(symbolName, logicalSize, tint, devicePixelRatio));
    if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
    return pixmap;
}
