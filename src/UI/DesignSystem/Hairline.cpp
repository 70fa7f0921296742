/*
 * Fills a fixed one-pixel height with whatever colour the stored function returns for the current
 * palette.
 */
#include "UI/DesignSystem/Hairline.h"

#include <QPainter>

#include <utility>

Hairline::Hairline(ColorRole color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) { setFixedHeight(1); }

void Hairline::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), m_color(palette())); }
