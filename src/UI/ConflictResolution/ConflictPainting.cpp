/*
 * Measures and paints the pieces of a conflict row with the caller's painter, keeping no state
 * between calls. Each size function uses the font and padding its paint function expects, so a
 * caller measures first, builds the rectangle from the size and hands it back for painting; the
 * choice row and the block title do this themselves. Where a ground colour is asked for, text
 * contrast is worked out against it, so it has to be the colour really lying underneath. The
 * toggle, badge and bordered button restore the painter afterwards, while the block title leaves
 * its own font and pen set.
 */
#include "UI/ConflictResolution/ConflictPainting.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/HighlightedTextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ConflictPainting {

namespace {

QFont choiceFont(bool active) { return DesignFonts::system(10.5, active ? QFont::DemiBold : QFont::Medium); }

}  // namespace

// Measured in the heavier active font whatever the state, so a toggle keeps its width when it is
// chosen and its neighbours do not shift. The padding is 8 points at each side: a title 60 wide
// gives a toggle 76 wide.
QSizeF choiceButtonSize(const QString& title) {
    const QFontMetricsF metrics(choiceFont(true));
    return {metrics.horizontalAdvance(title) + 16, metrics.height() + 7};
}

void paintChoiceButton(QPainter& painter, const QRectF& rect, const QString& title, bool active, const QColor& tint,
                       const QColor& ground, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled) painter.setOpacity(0.45);
    QPainterPath shape;
    shape.addRoundedRect(rect, 5, 5);
    const QColor white(Qt::white);
    // The 12 % tint is laid over the ground first, because the title's contrast has to be judged
    // against the colour that is seen, not against a translucent one.
    const QColor faintFill = TextContrast::laidOver(KelvoTheme::withOpacity(tint, 0.12), ground);
    painter.fillPath(shape, active ? TextContrast::readable(tint, white) : faintFill);
    painter.setFont(choiceFont(active));
    painter.setPen(active ? white : TextContrast::readable(tint, faintFill));
    painter.drawText(rect, Qt::AlignCenter, title);
    painter.restore();
}

// Only the right edge is known, so the row is laid out from the last button to the first. With
// `right` 300, spacing 6 and widths 50 and 70, the second button spans 230 to 300, `right` becomes
// 224 and the first spans 174 to 224. Writing by index keeps the returned rectangles in the
// caller's order, which hit testing can match to the buttons.
QList<QRectF> paintChoiceRow(QPainter& painter, const QList<ChoiceButton>& buttons, qreal right, qreal centreY,
                             qreal spacing, ConflictResolutionChoice current, const QColor& ground) {
    QList<QRectF> rects(buttons.size());
    // The index is signed so that the loop can end at -1; an empty list skips it and returns an
    // empty list.
    for (qsizetype index = buttons.size() - 1; index >= 0; --index) {
        const QSizeF size = choiceButtonSize(buttons[index].title);
        rects[index] = QRectF(right - size.width(), centreY - size.height() / 2, size.width(), size.height());
        const ChoiceButton& button = buttons[index];
        paintChoiceButton(painter, rects[index], button.title, current == button.choice, button.tint, ground);
        right = rects[index].left() - spacing;
    }
    return rects;
}

QPixmap dotPixmap(const QColor& color, qreal diameter, qreal devicePixelRatio) {
    // Rounded up so that a fractional size does not cut the circle's edge: 6 points at ratio 1.25
    // is 7.5 pixels and gets 8.
    QPixmap dot(QSize(int(std::ceil(diameter * devicePixelRatio)), int(std::ceil(diameter * devicePixelRatio))));
    dot.setDevicePixelRatio(devicePixelRatio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return dot;
}

// The font must be the one later given to paintBadge, or the text will not fit the capsule. The
// width leaves 7 points at each side.
QSizeF badgeSize(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text) + 14, metrics.height() + 3};
}

void paintBadge(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = KelvoTheme::withOpacity(color, 0.14);
    ShapePainting::fillCapsule(painter, rect, fill);
    painter.setFont(font);
    // The text colour is chosen with the capsule's fill in hand, since the text stands on that
    // tint and not directly on the window.
    painter.setPen(ForegroundStyle::signal(color, palette, fill));
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QSizeF borderedButtonSize(const QString& title) {
    const QFontMetricsF metrics(DesignFonts::system(12));
    return {metrics.horizontalAdvance(title) + 20, metrics.height() + 8};
}

void paintBorderedButton(QPainter& painter, const QRectF& rect, const QString& title, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = ForegroundStyle::primary(palette);
    // The border is the text colour at 20 %, so it follows the palette between light and dark.
    ShapePainting::fillAndStrokeInside(painter, rect, 5, palette.color(QPalette::Button),
                                       KelvoTheme::withOpacity(text, 0.2));
    painter.setFont(DesignFonts::system(12));
    painter.setPen(text);
    painter.drawText(rect, Qt::AlignCenter, title);
    painter.restore();
}

void paintSymbol(QPainter& painter, const QRectF& rect, QStringView symbol, const QColor& tint) {
    // Asking for the pixmap at the device's own ratio keeps the symbol sharp. The source rectangle
    // below is in the pixmap's pixels while the target is in points, so the whole image lands in
    // `rect` at any ratio. A null pixmap draws nothing.
    const QPixmap pixmap = symbolPixmap(symbol, rect.size(), tint, painter.device()->devicePixelRatioF());
    if (!pixmap.isNull()) painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

void paintBlockTitle(QPainter& painter, const QRectF& strip, const ConflictBlock& block, const QColor& status,
                     const QPalette& palette, const BlockTitleStyle& style) {
    const bool resolved = block.choice != ConflictResolutionChoice::unresolved;
    paintSymbol(painter, QRectF(strip.left() + 12, strip.center().y() - style.symbolSide / 2, style.symbolSide, style.symbolSide),
                resolved ? u"checkmark.circle.fill" : u"exclamationmark.triangle.fill", status);
    // The running left edge, moved on by each text's width and a gap of 8. With textLeft 34 and a
    // title 90 wide, the line range starts at 34 + 90 + 8 = 132, and a badge follows the line
    // range in the same way.
    qreal x = strip.left() + style.textLeft;
    const auto paintText = [&](const QString& text, const QFont& font, const QColor& color) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, strip.top(), 200, strip.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += QFontMetricsF(font).horizontalAdvance(text) + 8;
    };
    paintText(QStringLiteral("Conflict #%1").arg(block.index), DesignFonts::system(style.titleSize, QFont::DemiBold),
              ForegroundStyle::primary(palette));
    // QString::arg fills the lowest-numbered marker first, so %1 takes the first line and %2 the
    // last.
    paintText(style.linesFormat.arg(block.startLine).arg(block.endLine), DesignFonts::monospaced(style.linesSize),
              ForegroundStyle::tertiary(palette));
    if (!resolved) return;
    const QFont badgeFont = DesignFonts::system(style.badgeSize, QFont::DemiBold);
    const QSizeF size = badgeSize(rawValue(block.choice), badgeFont);
    paintBadge(painter, QRectF(QPointF(x, strip.center().y() - size.height() / 2), size), rawValue(block.choice),
               badgeFont, KelvoTheme::aquamarine(), palette);
}

void paintCodeLine(QPainter& painter, const QFont& font, QPointF topLeft, qreal rowHeight, QStringView text,
                   SyntaxLanguage language, const QPalette& palette, const QColor& ground, qreal clipRight,
                   std::optional<QStringView> paired,
                   const std::optional<QColor>& markTint) {
    // The lines come from texts cut at line feeds: a carriage return left at the end is part of a CR LF line
    // end, not of the line.
    const QStringView line = GitOutputText::withoutTrailingCarriageReturn(text);
    // Stripped like the line itself, so that a CR LF line paired with an LF line does not show its
    // line end as a change.
    if (paired) paired = GitOutputText::withoutTrailingCarriageReturn(*paired);
    // Without a paired line there is nothing to compare, so the text gets syntax colours alone,
    // and the mark tint is dropped below even if the caller gave one.
    const HighlightedLine highlighted =
        paired ? DiffSyntaxHighlighter::highlightWithInlineDiff(line, paired, DiffLine::Kind::addition, language, true)
               : DiffSyntaxHighlighter::highlight(line, language);
    HighlightedTextPainter::paint(painter, font, topLeft, rowHeight, line, highlighted, palette,
                                  TextContrast::readable(ForegroundStyle::primary(palette), ground), ground,
                                  paired ? markTint : std::nullopt, clipRight);
}

}  // namespace ConflictPainting
