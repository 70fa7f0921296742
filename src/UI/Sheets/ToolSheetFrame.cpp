/*
 * Makes the parts of a tool sheet and stacks them into one column with dividers between. A caller
 * creates the header and footer first, keeps what it wants to change later from the returned
 * Header, and passes both to assemble together with its content. Until assemble runs, the parts
 * are children of their parent widget but in no layout of the sheet.
 */
#include "UI/Sheets/ToolSheetFrame.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ToolSheetFrame {

Header header(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent,
              const std::function<QColor(const QPalette&)>& symbolColor) {
    // Radius 0 and a transparent border reduce the panel to a plain translucent fill.
    auto* strip = new RoundedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(palette.color(QPalette::Base), 0.6); },
        [](const QPalette&) { return QColor(Qt::transparent); }, parent);
    strip->setObjectName(QStringLiteral("sheetHeader"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    const auto accent = [](const QPalette& palette) { return StandardColors::accent(palette); };
    // Without a `symbolColor` the accent colour stands in; an empty std::function would throw when
    // called to paint.
    row->addWidget(new SymbolView(symbol, 16, symbolColor ? SymbolView::ColorRole(symbolColor) : accent, strip));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto* titleLabel = new ElidedLabel(Qt::ElideRight, strip);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    titleLabel->setFont(DesignFonts::system(14.5, QFont::DemiBold));
    titleLabel->setAsksForWholeText(true);
    titleLabel->setText(title);
    titles->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        QLabel* line = secondaryText(subtitle, 11.5, "sheetSubtitle", strip);
        line->setWordWrap(true);
        titles->addWidget(line);
    }
    // The stretch gives the titles the spare width, so whatever a caller adds to the row
    // afterwards ends up at the trailing end.
    row->addLayout(titles, 1);
    return {strip, titleLabel, row, titles};
}

QLabel* secondaryText(const QString& text, double points, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(points), objectName, parent);
    SheetStyle::showAsSecondaryText(*label);
    return label;
}

QWidget* footer(QDialog& sheet, const QString& closeTitle) {
    auto* bar = new QWidget(&sheet);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch(1);
    auto* close = new QPushButton(closeTitle, bar);
    close->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return pressed in a
    // field could then close the sheet.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::reject);  // as Escape does
    row->addWidget(close);
    return bar;
}

void assemble(QDialog& sheet, QWidget* header, QWidget* content, QWidget* footer) {
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(horizontalDivider(&sheet));
    // Only the content stretches, so extra height goes to it while the header and footer keep
    // theirs.
    column->addWidget(content, 1);
    column->addWidget(horizontalDivider(&sheet));
    column->addWidget(footer);
}

}  // namespace ToolSheetFrame
