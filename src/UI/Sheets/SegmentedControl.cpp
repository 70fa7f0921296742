/*
 * Draws a row of segments of near equal width and turns clicks and arrow keys into a chosen index.
 * Mouse and keyboard both go through setCurrentIndex, which drops indexes out of range and emits
 * the signal only on a real change. Painting and hit testing share segmentRect, so a click lands
 * on the segment that is drawn there. showsSymbols decides both the size hint and what is painted,
 * which is why switching the symbols updates the geometry as well as the picture.
 */
#include "UI/Sheets/SegmentedControl.h"

#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SheetStyle.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

SegmentedControl::SegmentedControl(QStringList titles, QWidget* parent) : QWidget(parent), m_titles(std::move(titles)) {
    // Taking focus by Tab and by click is what lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setCurrentIndex(int index) {
    // The arrow keys rely on this check: a step left from 0 asks for -1 and is ignored, so the
    // choice stops at either end instead of wrapping round.
    if (index < 0 || index >= m_titles.size() || index == m_currentIndex) return;
    m_currentIndex = index;
    update();
    emit currentIndexChanged(index);
}

void SegmentedControl::setTitles(QStringList titles) {
    m_titles = std::move(titles);
    // With index 2 of three titles, a change to two titles gives index 1. An empty list has no
    // last index, so the upper bound is held at 0. This path does not emit currentIndexChanged.
    m_currentIndex = std::clamp(m_currentIndex, 0, int(std::max<qsizetype>(m_titles.size() - 1, 0)));
    updateGeometry();
    update();
}

void SegmentedControl::setSymbols(QStringList symbolNames, bool shown) {
    m_symbols = std::move(symbolNames);
    m_symbolsShown = shown;
    updateGeometry();
    update();
}

void SegmentedControl::setSymbolsShown(bool shown) {
    if (shown == m_symbolsShown) return;
    m_symbolsShown = shown;
    updateGeometry();
    update();
}

void SegmentedControl::setTitledWidth(int width) {
    m_titledWidth = width;
    updateGeometry();
}

QRect SegmentedControl::segmentRect(int index) const {
    const int count = int(m_titles.size());
    if (count == 0) return {};
    // Both edges are worked out from the whole width, so rounding leaves no gap between
    // neighbours: at width 100, three segments have edges at 0, 33, 66 and 100 and are 33, 33 and
    // 34 wide.
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return {left, 0, right - left, height()};
}

QSize SegmentedControl::sizeHint() const {
    const int height = fontMetrics().height() + 8;
    // Each segment takes 13 for the symbol and 20 of padding, so three ask for 99. The titled
    // width plays no part in this form.
    if (showsSymbols()) return {int(m_titles.size()) * (13 + 20), height};
    int widest = 0;
    for (const QString& title : m_titles) {
        QFont chosen = font();
        chosen.setWeight(QFont::DemiBold);  // the chosen segment's weight, the wider one
        widest = qMax(widest, QFontMetrics(chosen).horizontalAdvance(title));
    }
    // Segments share the width equally, so each must fit the widest title. With a widest title of
    // 50, three segments need 3 * 70 = 210: a titled width of 180 is overruled, one of 240 is
    // used.
    return {std::max(m_titledWidth, int(m_titles.size()) * (widest + 20)), height};
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 wide outline inside the widget, where it is not
    // clipped.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor track = SheetStyle::primary(palette(), 0.06);
    painter.setPen(QPen(SheetStyle::separator(palette()), 1));
    painter.setBrush(track);
    painter.drawRoundedRect(whole, 6, 6);

    const QRectF chosen = QRectF(segmentRect(m_currentIndex)).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(SheetStyle::separator(palette()), 0.75));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(chosen, 4.5, 4.5);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(chosen, 4.5, 4.5);
    }

    // The chosen segment's title is on the Base-coloured tab, the others on the track over what is under
    // the control; each is made readable there.
    const QColor ground = paintedGround(*this);
    const QColor chosenForeground = TextContrast::readable(palette().color(QPalette::WindowText), palette().color(QPalette::Base));
    const QColor otherForeground = TextContrast::onFill(palette().color(QPalette::PlaceholderText), track, ground);
    for (int index = 0; index < m_titles.size(); ++index) {
        const bool isCurrent = index == m_currentIndex;
        const QColor foreground = isCurrent ? chosenForeground : otherForeground;
        // When there are fewer symbols than titles, the segments left over fall back to their
        // text.
        if (showsSymbols() && index < m_symbols.size()) {
            const QPixmap symbol = symbolPixmap(m_symbols[index], QSizeF(13, 13), foreground, devicePixelRatioF());
            const QSizeF size = symbol.deviceIndependentSize();
            const QPointF center = QRectF(segmentRect(index)).center();
            painter.drawPixmap(QPointF(center.x() - size.width() / 2, center.y() - size.height() / 2), symbol);
            continue;
        }
        QFont segmentFont = font();
        segmentFont.setWeight(isCurrent ? QFont::DemiBold : QFont::Normal);
        painter.setFont(segmentFont);
        painter.setPen(foreground);
        // Given less than its titles need, a segment shortens its title with "…" rather than cutting it.
        const QRect segment = segmentRect(index).adjusted(4, 0, -4, 0);
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetrics(segmentFont).elidedText(m_titles[index], Qt::ElideRight, segment.width()));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    for (int index = 0; index < m_titles.size(); ++index) {
        if (segmentRect(index).contains(event->position().toPoint())) {
            setCurrentIndex(index);
            return;
        }
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: setCurrentIndex(m_currentIndex - 1); break;
    case Qt::Key_Right: setCurrentIndex(m_currentIndex + 1); break;
    // The base class ignores the key, which lets it travel on to the parent, so Return and Escape
    // still reach the dialog around the control.
    default: QWidget::keyPressEvent(event);
    }
}
