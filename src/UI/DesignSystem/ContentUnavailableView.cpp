#include "UI/DesignSystem/ContentUnavailableView.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr qreal symbolPoints = 40;

QLabel* centredLabel(const QString& text, const QFont& font, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, font, objectName, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ContentUnavailableView::ContentUnavailableView(const QString& symbolName, const QString& title,
                                               const QString& description, QWidget* parent)
    : QWidget(parent), m_symbolName(symbolName) {
    setObjectName("contentUnavailable");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);
    layout->addStretch(1);
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_symbol);
    layout->addSpacing(4);
    m_title = centredLabel(title, DesignFonts::system(16, QFont::Bold), "contentUnavailableTitle", this);
    layout->addWidget(m_title);
    m_description = centredLabel(description, DesignFonts::system(12), "contentUnavailableDescription", this);
    layout->addWidget(m_description);
    layout->addStretch(1);
    showSymbol();
}

QString ContentUnavailableView::title() const { return m_title->text(); }

QString ContentUnavailableView::description() const { return m_description->text(); }

void ContentUnavailableView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showSymbol();
}

void ContentUnavailableView::showSymbol() {
    const QColor muted = ForegroundStyle::secondary(palette());
    m_symbol->setPixmap(symbolPixmap(m_symbolName, {symbolPoints, symbolPoints}, muted, devicePixelRatioF()));
    QPalette descriptionPalette = m_description->palette();
    descriptionPalette.setColor(QPalette::WindowText, muted);
    m_description->setPalette(descriptionPalette);
}
