/*
 * Lays out and paints a strip that its users extend. The constructor puts the symbol and title
 * first, so widgets appended through row() follow them. Painting and paintedFill() share one
 * colour computation, so the colour reported for text standing on the bar is the one drawn.
 */
#include "UI/DiffViewer/RichPreviewHeaderBar.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

RichPreviewHeaderBar::RichPreviewHeaderBar(const QString& symbolName, const QString& title, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_title(new ElidedLabel(Qt::ElideRight, this)) {
    setObjectName("richPreviewHeader");
    m_row->setContentsMargins(14, 7, 14, 7);
    m_row->setSpacing(10);
    auto* symbol = new SymbolView(symbolName, 13, [](const QPalette& palette) { return ForegroundStyle::secondary(palette); },
                                  this);
    m_title->setObjectName("richPreviewTitle");
    m_title->setFont(DesignFonts::system(11.5, QFont::DemiBold));
    m_title->setAsksForWholeText(true);
    m_title->setFullText(title);
    keepTextReadable(*m_title, ForegroundStyle::secondary);
    // The nested layout keeps symbol and title 5 pixels apart, while items of the outer row stand
    // 10 apart.
    auto* label = new QHBoxLayout;
    label->setSpacing(5);
    label->addWidget(symbol);
    label->addWidget(m_title);
    m_row->addLayout(label);
}

void RichPreviewHeaderBar::setTitle(const QString& title) { m_title->setFullText(title); }
QString RichPreviewHeaderBar::title() const { return m_title->text(); }

QColor RichPreviewHeaderBar::paintedFill() const {
    return TextContrast::laidOver(KelvoTheme::withOpacity(palette().color(QPalette::Base), 0.55),
                                  palette().color(QPalette::Window));
}

void RichPreviewHeaderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), paintedFill());
    // Drawn after the fill, because the translucent line blends with what is already beneath it.
    // In a bar 40 pixels high it covers row 39, the last one.
    painter.fillRect(QRect(0, height() - 1, width(), 1), KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.12));
}
