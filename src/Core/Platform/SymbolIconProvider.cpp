/*
 * Turns a symbol name into a tinted image in two steps: a table read from the application's
 * resources gives the path of an SVG, which is then rendered at device resolution and recoloured.
 * The table is a function-local static, filled by the first lookup and constant afterwards, so
 * both public functions share it without a lock. No image is kept, so each successful call parses
 * and paints the SVG again.
 */
#include "Core/Platform/SymbolIconProvider.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace {

constexpr QLatin1StringView resourceFolder(":/symbol-icons/");

// Symbol name -> resource path of its SVG, read once from the table the build bundled with the icons.
const QHash<QString, QString>& iconPaths() {
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> table;
        QFile file(resourceFolder + QStringLiteral("symbols.txt"));
        // A table that cannot be opened leaves the map empty for the rest of the run, so every
        // name then counts as unknown.
        if (!file.open(QIODevice::ReadOnly)) return table;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString simplified = line.simplified();
            if (simplified.isEmpty() || simplified.startsWith(u'#')) continue;
            const QStringList fields = simplified.split(u' ');
            if (fields.size() != 2) continue;
            table.insert(fields[0], resourceFolder + fields[1] + QStringLiteral(".svg"));
        }
        return table;
    }();
    return paths;
}

QSize devicePixels(QSizeF logicalSize, qreal devicePixelRatio) {
    // Rounding up leaves room for a partly covered last pixel: 15 wide at a ratio of 1.5 is 22.5
    // and gives 23.
    return {qCeil(logicalSize.width() * devicePixelRatio), qCeil(logicalSize.height() * devicePixelRatio)};
}

} // namespace

namespace SymbolIconProvider {

bool contains(QStringView symbolName) {
    return iconPaths().contains(symbolName.toString());
}

QImage image(QStringView symbolName, QSizeF logicalSize, const QColor& tint, qreal devicePixelRatio) {
    const auto path = iconPaths().constFind(symbolName.toString());
    // Written as a negated comparison so that a NaN ratio is turned away along with zero and
    // negative ones.
    if (path == iconPaths().constEnd() || !(devicePixelRatio > 0)) return {};
    const QSize pixels = devicePixels(logicalSize, devicePixelRatio);
    if (pixels.isEmpty()) return {};

    QSvgRenderer renderer(*path);
    if (!renderer.isValid()) return {};

    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icons are drawn in one colour (currentColor), so their coverage becomes the alpha of the tint.
    QSizeF drawn = renderer.viewBoxF().size();
    if (drawn.isEmpty()) drawn = QSizeF(renderer.defaultSize());
    drawn.scale(logicalSize * devicePixelRatio, Qt::KeepAspectRatio);
    const QPointF origin((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2);
    renderer.render(&painter, QRectF(origin, drawn));
    // SourceIn keeps the alpha already painted and replaces only the colour, so a half-covered
    // edge pixel stays half transparent under an opaque tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    painter.end();

    // Set only after painting, because the painter would otherwise scale coordinates that are
    // already in device pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace SymbolIconProvider
