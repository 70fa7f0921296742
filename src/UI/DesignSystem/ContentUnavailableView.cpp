#include "UI/DesignSystem/ContentUnavailableView.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A description can quote a path or git's output: past a few lines it ends in "…".
constexpr int descriptionLineLimit = 6;

}  // namespace

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& symbolName,
                                               const QString& description, QWidget* parent)
    : QWidget(parent),
      m_symbol(new SymbolView(symbolName, 34,
                              [](const QPalette& palette) {
                                  return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.35);
                              },
                              this)),
      m_title(new ElidedLabel(Qt::ElideRight, this)),
      m_description(new LineLimitedLabel(descriptionLineLimit, DesignFonts::system(12), "contentUnavailableDescription",
                                         this)) {
    setObjectName("contentUnavailable");
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_title->setObjectName("contentUnavailableTitle");
    m_title->setFont(DesignFonts::system(15, QFont::DemiBold));
    m_title->setAsksForWholeText(true);
    m_title->setFullText(title);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setFullText(description);
    keepTextReadable(*m_description, ForegroundStyle::secondary);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    // Centred: resizeEvent gives the wrapped label its width and the height its lines need, so the
    // layout never squeezes it to one line.
    layout->addWidget(m_description, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void ContentUnavailableView::resizeEvent(QResizeEvent* event) {
    fitDescription();
    QWidget::resizeEvent(event);
}

void ContentUnavailableView::fitDescription() {
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(0, std::min(380, this->width() - margins.left() - margins.right()));
    // A label never answers a height below its minimum size, which the last fit fixed: a fit at a narrow
    // width (a page shown before its stack gives it its width) would otherwise keep its many lines' height.
    m_description->setMinimumSize(0, 0);
    m_description->setFixedSize(width, std::max(0, m_description->heightForWidth(width)));
}

void ContentUnavailableView::addAction(QWidget* action) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    action->setParent(this);
    layout->insertSpacing(layout->count() - 1, 6);
    layout->insertWidget(layout->count() - 1, action, 0, Qt::AlignHCenter);
}

QSize ContentUnavailableView::minimumSizeHint() const { return {0, QWidget::minimumSizeHint().height()}; }

QString ContentUnavailableView::title() const { return m_title->text(); }
QString ContentUnavailableView::description() const { return m_description->fullText(); }

void ContentUnavailableView::setContent(const QString& title, const QString& symbolName, const QString& description) {
    m_symbol->setSymbolName(symbolName);
    m_title->setFullText(title);
    m_description->setFullText(description);
    // A view of fixed size gets no further resize: the new text needs its lines now.
    fitDescription();
}
