/*
 * Fills the start of a caller's row with a symbol tile and a column holding title and subtitle.
 * The widgets are created under `parent`, while the layouts go into `row`, so a sheet adds its own
 * buttons after this call.
 */
#include "UI/Worktrees/ToolSheetTitle.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QHBoxLayout* addToolSheetTitle(QHBoxLayout& row, const QString& symbolName, std::function<QColor(const QPalette&)> tint,
                               qreal tileOpacity, const QString& title, const QString& subtitle, QWidget* parent) {
    // `tint` is captured by value, so the panel can ask for the colour again after this function
    // has returned.
    auto* tile = new RoundedPanel(
        10, [tint, tileOpacity](const QPalette& palette) { return KelvoTheme::withOpacity(tint(palette), tileOpacity); },
        [](const QPalette&) { return QColor(Qt::transparent); }, parent);
    tile->setFixedSize(36, 36);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new SymbolView(symbolName, 15, tint, tile), 0, Qt::AlignCenter);
    row.addWidget(tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(plainTextLabel(title, DesignFonts::system(15, QFont::DemiBold), "sheetTitle", parent));
    // The stretch sits at index 1. A badge inserted there stands beside the title, while one
    // appended lands at the far right.
    titleLine->addStretch();
    texts->addLayout(titleLine);
    QLabel* subtitleLabel = plainTextLabel(subtitle, DesignFonts::system(12), "sheetSubtitle", parent);
    SheetStyle::showAsSecondaryText(*subtitleLabel);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    row.addLayout(texts, 1);
    return titleLine;
}
