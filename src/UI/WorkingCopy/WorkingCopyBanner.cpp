/*
 * Gives the banners a tinted strip with a row for their content, and keeps its colors in step with
 * the palette. Subclasses add a symbol and labels; labels registered as secondary are remembered,
 * and a palette change recolors them and redraws the symbol. The background needs no such step, as
 * its tint is worked out at each paint.
 */
#include "UI/WorkingCopy/WorkingCopyBanner.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

WorkingCopyBanner::WorkingCopyBanner(std::function<QColor(const QPalette&)> tint, qreal opacity, QMargins padding,
                                     QWidget* parent)
    : QWidget(parent), m_tint(std::move(tint)), m_opacity(opacity), m_row(new QHBoxLayout(this)) {
    m_row->setContentsMargins(padding);
    m_row->setSpacing(8);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QColor WorkingCopyBanner::orangeTint(const QPalette& palette) {
    return StandardColors::color(StandardColors::Name::orange, palette);
}

// Meant for one symbol per banner: a second call would replace the remembered label, and the first
// would no longer follow the palette.
QLabel* WorkingCopyBanner::addSymbol(const QString& symbol, int side) {
    m_symbol = new QLabel(this);
    m_symbolName = symbol;
    m_symbolSide = side;
    m_symbol->setFixedSize(side, side);
    m_row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    refreshColors();
    return m_symbol;
}

QLabel* WorkingCopyBanner::plainLabel(const QFont& font) {
    auto* label = new QLabel(this);
    // Plain text keeps a name that contains markup, such as "<b>", from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QLabel* WorkingCopyBanner::secondaryLabel(const QFont& font) {
    QLabel* label = plainLabel(font);
    useSecondaryColor(label);
    return label;
}

// The pointer is kept and used at each recoloring, so the label must live as long as the banner.
void WorkingCopyBanner::useSecondaryColor(QLabel* label) {
    m_secondaryLabels.append(label);
    refreshColors();
}

void WorkingCopyBanner::refreshColors() {
    for (QLabel* label : std::as_const(m_secondaryLabels)) {
        QPalette labelPalette = palette();
        labelPalette.setColor(QPalette::WindowText, ForegroundStyle::secondary(palette()));
        label->setPalette(labelPalette);
    }
    // Labels may be registered before the symbol is added, so there may be nothing to redraw yet.
    if (!m_symbol) return;
    m_symbol->setPixmap(symbolPixmap(m_symbolName, QSizeF(m_symbolSide, m_symbolSide), m_tint(palette()),
                                     devicePixelRatioF()));
}

void WorkingCopyBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), KelvoTheme::withOpacity(m_tint(palette()), m_opacity));
}

void WorkingCopyBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshColors();
    QWidget::changeEvent(event);
}
