/*
 * Paints the folder editor's small controls by hand, plus a row that the mouse wheel scrolls
 * sideways. The setters store a value and ask for a repaint; the paint handlers then build the
 * picture from the stored values, the button state, the current palette and the screen's pixel
 * ratio. The symbols on the tile, the checked swatch and the symbol button go through one shared
 * helper that centres them. None of these controls decides what is chosen in the editor: the sheet
 * sets the symbol, the tint and the checked state.
 */
#include "UI/Sheets/FolderEditorControls.h"

#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SheetStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Centres the symbol by its logical size, since the image is measured in device pixels. A 36 × 36
// image with ratio 2 counts as 18 × 18, so in the 42-point tile it starts at 12, 12.
void drawSymbol(QPainter& painter, const QString& symbolName, const QRectF& area, qreal size, const QColor& color,
                qreal devicePixelRatio) {
    const QImage image = SymbolIconProvider::image(symbolName, QSizeF(size, size), color, devicePixelRatio);
    // Without an image the control keeps its background and simply shows no symbol.
    if (image.isNull()) return;
    const QSizeF logical = QSizeF(image.size()) / image.devicePixelRatio();
    painter.drawImage(QPointF(area.center().x() - logical.width() / 2, area.center().y() - logical.height() / 2), image);
}

}

FolderPreviewTile::FolderPreviewTile(QWidget* parent) : QWidget(parent) {
    setObjectName("iconPreview");
    setFixedSize(42, 42);
}

void FolderPreviewTile::setSymbol(const QString& symbolName, FolderTint tint) {
    m_symbolName = symbolName;
    m_tint = tint;
    update();
}

void FolderPreviewTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = color(m_tint);
    // A stroke is centred on its path, so insetting by half of the 0.75 pen keeps the whole border
    // inside the widget instead of clipping its outer half.
    const QRectF tile = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    painter.setPen(QPen(SheetStyle::withOpacity(tint, 0.32), 0.75));
    painter.setBrush(SheetStyle::withOpacity(tint, 0.16));
    painter.drawRoundedRect(tile, 11, 11);
    drawSymbol(painter, m_symbolName, rect(), 18, tint, devicePixelRatioF());
}

TintSwatchButton::TintSwatchButton(FolderTint tint, QWidget* parent) : QAbstractButton(parent), m_tint(tint) {
    setObjectName("tintSwatch_" + rawValue(tint));
    setCheckable(true);
    setToolTip(label(tint));
    setAccessibleName(label(tint));
    setCursor(Qt::PointingHandCursor);
    // Needs no layout to size it: 30 is the 24-point swatch plus 3 points on each side for the
    // ring.
    setFixedSize(sizeHint());
}

QSize TintSwatchButton::sizeHint() const { return {30, 30}; }

void TintSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch(3, 3, 24, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(m_tint));
    painter.drawRoundedRect(swatch, 6, 6);
    // The outlines below must not be filled: with the tint still as brush, the ring would paint
    // over the gap between itself and the swatch.
    painter.setBrush(Qt::NoBrush);
    if (isChecked()) {
        // The ring lies 3 points outside the swatch, its stroke inside that outline.
        painter.setPen(QPen(SheetStyle::primary(palette(), 0.85), 2));
        // The swatch spans 3 to 27, so this path runs from 1 to 29 and the 2-point pen covers 0 to
        // 2 and 28 to 30. That leaves a gap of 1 point around the swatch.
        painter.drawRoundedRect(swatch.adjusted(-3, -3, 3, 3).adjusted(1, 1, -1, -1), 7, 7);
        drawSymbol(painter, QStringLiteral("checkmark"), swatch, 10, Qt::white, devicePixelRatioF());
    } else {
        painter.setPen(QPen(SheetStyle::primary(palette(), 0.14), 0.75));
        painter.drawRoundedRect(swatch.adjusted(0.375, 0.375, -0.375, -0.375), 6, 6);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

CategoryChipButton::CategoryChipButton(FolderIconCategory category, QWidget* parent)
    : QAbstractButton(parent), m_category(category) {
    setObjectName("categoryChip_" + rawValue(category));
    setText(rawValue(category));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // its whole name, never cut
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void CategoryChipButton::setTint(FolderTint tint) {
    m_tint = tint;
    update();
}

// The weight follows the checked state, so painting must ask for the font each time; `sizeHint()`
// deliberately does not use it.
QFont CategoryChipButton::chipFont() const {
    return SheetStyle::font(font(), 11, isChecked() ? QFont::DemiBold : QFont::Medium);
}

QSize CategoryChipButton::sizeHint() const {
    // Measured semibold, so choosing a chip never changes its width.
    const QFontMetrics metrics(SheetStyle::font(font(), 11, QFont::DemiBold));
    // The extra 18 and 7 are shared by both sides: a text 40 wide and 14 high gives a chip of 58 ×
    // 21.
    return {metrics.horizontalAdvance(text()) + 18, metrics.height() + 7};
}

void CategoryChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = color(m_tint);
    const QRectF capsule = rect();
    painter.setPen(Qt::NoPen);
    const QColor fill = isChecked() ? SheetStyle::withOpacity(tint, 0.16) : SheetStyle::primary(palette(), 0.05);
    painter.setBrush(fill);
    // A radius of half the height turns the ends into half circles, for example 10.5 on a chip 21
    // high.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(chipFont());
    // The fill is largely see-through, so the text colour is worked out from both the fill and the
    // ground painted behind the chip.
    painter.setPen(TextContrast::onFill(isChecked() ? tint : palette().color(QPalette::PlaceholderText), fill,
                                        paintedGround(*this)));
    painter.drawText(capsule, Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), capsule.height() / 2, capsule.height() / 2);
    }
}

SymbolButton::SymbolButton(QString symbolName, int pointSize, QWidget* parent)
    : QAbstractButton(parent), m_symbolName(std::move(symbolName)), m_pointSize(pointSize) {
    setCursor(Qt::ArrowCursor);
    // Relies on `m_pointSize` being set by the initialiser list already; a point size of 11 gives
    // a 13 × 13 button.
    setFixedSize(sizeHint());
}

QSize SymbolButton::sizeHint() const { return {m_pointSize + 2, m_pointSize + 2}; }

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tone = palette().color(QPalette::PlaceholderText);
    // Pressing shows the tone at full strength; at rest it is drawn at 0.7.
    drawSymbol(painter, m_symbolName, rect(), m_pointSize, isDown() ? tone : SheetStyle::withOpacity(tone, 0.7),
               devicePixelRatioF());
}

// The hidden scroll bars still keep their range and value, which is what `wheelEvent()` moves. The
// content keeps its own size rather than being fitted to the viewport, and the ignored horizontal
// policy lets a layout make the area narrower than that content.
SidewaysScrollArea::SidewaysScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// A sideways delta wins over a vertical one, so an ordinary wheel works as well. One usual notch
// of 120 moves the row by 30, and a positive delta goes back towards the start. The scroll bar
// clamps the value at both ends, and accepting the event keeps it from also scrolling a parent.
void SidewaysScrollArea::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 4);
    event->accept();
}
