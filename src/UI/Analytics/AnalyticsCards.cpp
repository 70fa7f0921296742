/*
 * Builds the rounded panels the analytics sheet puts its figures in. Both kinds of card start from
 * the same panel helper and own everything placed in them through Qt parenting. The general card
 * hands its layout back through an out parameter so the caller can append content below the
 * heading, while the headline card is complete when it returns.
 */
#include "UI/Analytics/AnalyticsCards.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace AnalyticsCards {

namespace {

TintedPanel* panel(qreal opacity, QWidget* parent) {
    // The lambda picks the fill from the palette it is handed, so no colour is fixed here, only
    // the opacity.
    return new TintedPanel(10, [opacity](const QPalette& palette) {
        return KelvoTheme::withOpacity(palette.color(QPalette::Base), opacity);
    }, parent);
}

}  // namespace

QWidget* card(const QString& heading, qreal headingPoints, int spacing, qreal opacity, QVBoxLayout** column,
              QWidget* parent) {
    TintedPanel* background = panel(opacity, parent);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(spacing);
    // The heading is already the first item when the caller receives the column, so whatever is
    // added later lands below it.
    layout->addWidget(plainTextLabel(heading, DesignFonts::system(headingPoints, QFont::DemiBold), "cardHeading", background));
    *column = layout;
    return background;
}

QWidget* kpiCard(const QString& title, const QString& value, const std::optional<QString>& subtitle,
                 const QString& symbol, const QColor& tint, QWidget* parent) {
    TintedPanel* background = panel(0.6, parent);
    background->setObjectName("kpiCard");
    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(5);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(new SymbolView(symbol, 12, [tint](const QPalette&) { return tint; }, background));
    titleRow->addWidget(SheetStyle::secondaryLabel(title, 11, background, QFont::Medium));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    QFont valueFont = DesignFonts::monospaced(20, QFont::Bold);
    column->addWidget(plainTextLabel(value, valueFont, "kpiValue", background));
    // Only a missing subtitle drops the line; an empty string still adds an empty label.
    if (subtitle) {
        auto* line = new ElidedLabel(Qt::ElideRight, background);
        line->setFullText(*subtitle);
        line->setObjectName("kpiSubtitle");
        line->setFont(DesignFonts::system(10));
        SheetStyle::showAsSecondaryText(*line);
        column->addWidget(line);
    }
    // Keeps the content at the top when a taller neighbour in the same row stretches this card.
    column->addStretch(1);
    return background;
}

}  // namespace AnalyticsCards
