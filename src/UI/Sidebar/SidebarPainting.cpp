#include "UI/Sidebar/SidebarPainting.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QPaintDevice>

namespace SidebarPainting {

void symbol(QPainter& painter, const QString& name, const QRectF& frame, qreal points, const QColor& color) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = symbolPixmap(name, QSizeF(points, points), color, ratio);
    if (pixmap.isNull()) return;
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2), pixmap);
}

namespace {

// A text as one width shows it: what is left after eliding, and how wide that is.
struct Shown {
    QString text;
    qreal width = 0;
};

struct ShownKey {
    QString text;
    QFont font;
    qreal width;  // negative: not elided, measured whole
    Qt::TextElideMode elide;
    bool operator==(const ShownKey&) const = default;
};

size_t qHash(const ShownKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.width, int(key.elide));
}

// Texts up to this long are kept measured; a longer one (a generated subject) is measured through its
// window each time, so that hashing and keeping it never costs more than measuring it.
constexpr qsizetype longestKept = 512;

Shown measure(const QString& text, const QFont& font, qreal width, Qt::TextElideMode elide) {
    const QFontMetricsF metrics(font);
    Shown result;
    result.text = width < 0 ? text : RowText::elided(text, metrics, elide, width);
    result.width = metrics.horizontalAdvance(result.text);
    return result;
}

// Lists paint the same names, paths and counts on every paint, and measuring and eliding a text lays it
// out again each time: each is measured once for its font and width.
Shown shown(const QString& text, const QFont& font, qreal width, Qt::TextElideMode elide) {
    if (text.size() > longestKept) return measure(text, font, width, elide);
    thread_local QCache<ShownKey, Shown> measured(8192);
    ShownKey key{text, font, width, elide};
    if (const Shown* found = measured.object(key)) return *found;
    auto* result = new Shown(measure(text, font, width, elide));
    const Shown copy = *result;
    measured.insert(std::move(key), result);
    return copy;
}

}  // namespace

qreal textWidth(const QString& text, const QFont& font) { return shown(text, font, -1, Qt::ElideNone).width; }

qreal text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
           Qt::TextElideMode elide) {
    if (rect.width() <= 0) return 0;
    const Shown fitted = shown(text, font, rect.width(), elide);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fitted.text);
    painter.restore();
    return fitted.width;
}

QRectF capsuleBadge(QPainter& painter, const QRectF& rect, const QString& label, const QFont& font,
                    const QColor& textColor, const QColor& fill, const QPalette& palette, qreal padding,
                    qreal verticalPadding) {
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(label) + 2 * padding, metrics.height() + 2 * verticalPadding);
    const QRectF badge(rect.right() - size.width(), rect.center().y() - size.height() / 2, size.width(), size.height());
    ShapePainting::fillCapsule(painter, badge, fill);
    painter.save();
    painter.setFont(font);
    painter.setPen(ForegroundStyle::signal(textColor, palette, fill));
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter.restore();
    return badge;
}

void rowHighlight(QPainter& painter, const QRectF& rect, bool selected, bool dropTarget, const QColor& accent) {
    const QColor fill = rowHighlightFill(selected, dropTarget, accent);
    if (dropTarget) {
        ShapePainting::fillAndStrokeInside(painter, rect, 7, fill, KelvoTheme::withOpacity(accent, 0.55), 1.0);
    } else if (selected) {
        ShapePainting::fillAndStrokeInside(painter, rect, 7, fill, KelvoTheme::withOpacity(accent, 0.32), 0.75);
    }
}

QColor rowHighlightFill(bool selected, bool dropTarget, const QColor& accent) {
    if (dropTarget) return KelvoTheme::withOpacity(accent, 0.24);
    if (selected) return KelvoTheme::withOpacity(accent, 0.18);
    return Qt::transparent;
}

}  // namespace SidebarPainting
