/*
 * Paints one symbol, fetching its image on each paint for the widget's current size, palette
 * colour and screen pixel ratio.
 */
#include "UI/Sheets/SymbolView.h"

#include "Core/Platform/SymbolIconProvider.h"

#include <QPainter>

SymbolView::SymbolView(QString symbolName, int pointSize, ColorRole color, QWidget* parent)
    : QWidget(parent), m_symbolName(std::move(symbolName)), m_pointSize(pointSize), m_color(std::move(color)) {
    // The size depends on the point size alone, so a new symbol or colour later needs just a
    // repaint and no new layout.
    setFixedSize(sizeHint());
}

void SymbolView::setSymbolName(const QString& symbolName) {
    if (m_symbolName == symbolName) return;
    m_symbolName = symbolName;
    update();
}

void SymbolView::setColorRole(ColorRole color) {
    m_color = std::move(color);
    update();
}

QSize SymbolView::sizeHint() const { return {m_pointSize, m_pointSize}; }

void SymbolView::paintEvent(QPaintEvent*) {
    const QImage image = SymbolIconProvider::image(m_symbolName, QSizeF(size()), m_color(palette()), devicePixelRatioF());
    // Without an image the widget stays blank but keeps its space.
    if (image.isNull()) return;
    QPainter(this).drawImage(QPointF(0, 0), image);
}
