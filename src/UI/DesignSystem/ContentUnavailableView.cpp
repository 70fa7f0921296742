#include "UI/DesignSystem/ContentUnavailableView.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int descriptionMaximumWidth = 380;
// Space kept on each side of the description in a pane narrower than its width.
constexpr int descriptionMargin = 16;

} // namespace

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& symbolName,
                                               const QString& description, QWidget* parent)
    : QWidget(parent),
      m_symbol(new SymbolView(symbolName, 34,
                              [](const QPalette& palette) {
                                  return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.35);
                              },
                              this)),
      m_title(new QLabel(title, this)),
      m_description(new QLabel(description, this)) {
    setObjectName("contentUnavailable");
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_title->setObjectName("contentUnavailableTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(DesignFonts::system(15, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    m_description->setObjectName("contentUnavailableDescription");
    m_description->setTextFormat(Qt::PlainText);
    m_description->setFont(DesignFonts::system(12));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    QPalette secondary = m_description->palette();
    secondary.setColor(QPalette::WindowText, ForegroundStyle::secondary(palette()));
    m_description->setPalette(secondary);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_description, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QSize ContentUnavailableView::minimumSizeHint() const { return {0, QWidget::minimumSizeHint().height()}; }

void ContentUnavailableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A wrapped label asks for a narrow width of its own; given the pane's width (up to its limit) it
    // wraps at that width and asks for the height of all its lines.
    const int descriptionWidth = std::clamp(width() - 2 * descriptionMargin, 0, descriptionMaximumWidth);
    m_description->setFixedWidth(descriptionWidth);
    m_description->setMinimumHeight(m_description->heightForWidth(descriptionWidth));
}

QString ContentUnavailableView::title() const { return m_title->text(); }
QString ContentUnavailableView::description() const { return m_description->text(); }

void ContentUnavailableView::setContent(const QString& title, const QString& symbolName, const QString& description) {
    m_symbol->setSymbolName(symbolName);
    m_title->setText(title);
    m_description->setText(description);
}
