/*
 * Turns one review finding into a card widget, built entirely in the constructor and not updated
 * afterwards. The severity drives the look: three static functions map it to a text, a symbol and
 * a colour, and the symbol, the badge and the panel share one colour function. The finding's texts
 * are handed to the labels, and the row keeps no reference to the finding itself.
 */
#include "UI/AI/ReviewFindingRow.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AI/AISheetParts.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int fileColumnMaxWidth = 220;

} // namespace

// The badge shows the enumeration's raw value unchanged, so altering that value alters the text on
// the card.
QString ReviewFindingRow::label(AICodeReviewFinding::Severity severity) { return rawValue(severity); }

// Suggestion leaves the switch and shares the final return, which also gives a value outside the
// three cases a symbol. With no default label, compilers can warn when a new severity is not
// handled; color() is built the same way.
QString ReviewFindingRow::symbolName(AICodeReviewFinding::Severity severity) {
    switch (severity) {
    case AICodeReviewFinding::Severity::critical: return QStringLiteral("exclamationmark.octagon.fill");
    case AICodeReviewFinding::Severity::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case AICodeReviewFinding::Severity::suggestion: break;
    }
    return QStringLiteral("lightbulb.fill");
}

QColor ReviewFindingRow::color(AICodeReviewFinding::Severity severity, const QPalette& palette) {
    switch (severity) {
    case AICodeReviewFinding::Severity::critical: return KelvoTheme::coralSignal();
    case AICodeReviewFinding::Severity::warning: return StandardColors::color(StandardColors::Name::orange, palette);
    case AICodeReviewFinding::Severity::suggestion: break;
    }
    return StandardColors::accent(palette);
}

ReviewFindingRow::ReviewFindingRow(const AICodeReviewFinding& finding, QWidget* parent) : QWidget(parent) {
    setObjectName("reviewFindingRow");
    const auto severity = finding.severity;
    // Captures the severity by value: the widgets keep this function and call it with their
    // current palette, after the constructor's reference to the finding may be gone.
    const auto tint = [severity](const QPalette& palette) { return color(severity, palette); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RoundedPanel(
        8, [](const QPalette& palette) { return AISheetParts::controlBackground(palette); },
        [tint](const QPalette& palette) { return KelvoTheme::withOpacity(tint(palette), 0.32); }, this);
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(10);
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 2, 0, 0);
    symbolColumn->addWidget(new SymbolView(symbolName(severity), 13, tint, card));
    // Keeps the symbol level with the heading when a long detail makes the card taller.
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(7);
    auto* badge = new CapsuleBadge(DesignFonts::system(10, QFont::Bold), QMarginsF(6, 1.5, 6, 1.5), card);
    badge->setObjectName("severityBadge");
    badge->setBadge(label(severity), tint);
    heading->addWidget(badge, 0, Qt::AlignTop);
    QLabel* title = AISheetParts::label(finding.title, 12.5, QFont::DemiBold, false, card);
    title->setObjectName("findingTitle");
    title->setWordWrap(true);
    // The title takes the width that the badge and the file leave, and wraps within it.
    heading->addWidget(title, 1);
    auto* file = new ElidedLabel(Qt::ElideMiddle, card);
    file->setObjectName("findingFile");
    file->setFont(DesignFonts::monospaced(10.5));
    file->setForegroundRole(QPalette::PlaceholderText);
    file->setFullText(finding.file);
    // As wide as the path up to the column's limit; a longer path is shortened in its middle.
    file->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Measured after setFont(), since the metrics must be those of the monospaced font. A path 150
    // pixels wide gets 151, one pixel beyond the rounded measure; a path of 300 is held to 220 and
    // elided.
    file->setFixedWidth(std::min(file->fontMetrics().horizontalAdvance(finding.file) + 1, fileColumnMaxWidth));
    heading->addWidget(file, 0, Qt::AlignTop);
    text->addLayout(heading);
    QLabel* detail = AISheetParts::selectableText(finding.detail, 11.5, QFont::Normal, true, card);
    detail->setObjectName("findingDetail");
    text->addWidget(detail);
    row->addLayout(text, 1);
}
