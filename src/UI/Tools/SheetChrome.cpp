/*
 * Builds the top and bottom strips of a tool sheet out of plain widgets. Both functions return a
 * widget that already has a parent but sits in no layout yet, so the caller has to place it. The
 * header also hands out its row, and the footer is wired to the dialog it is given.
 */
#include "UI/Tools/SheetChrome.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace SheetChrome {

QWidget* header(QWidget* parent, const QString& symbol, const std::function<QColor(const QPalette&)>& symbolColor,
                const QString& title, const QString& subtitle, QHBoxLayout** controls) {
    auto* panel = new TintedPanel(
        0, [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Button), 0.6); },
        parent);
    panel->setObjectName("sheetHeader");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    row->addWidget(new SymbolView(symbol, 16, symbolColor, panel));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(plainTextLabel(title, DesignFonts::system(14.5, QFont::DemiBold), "sheetTitle", panel));
    // An empty subtitle gets no label at all, so no blank line or spacing pushes the title off
    // centre.
    if (!subtitle.isEmpty()) {
        QLabel* line = plainTextLabel(subtitle, DesignFonts::system(11.5), "sheetSubtitle", panel);
        SheetStyle::showAsSecondaryText(*line);
        texts->addWidget(line);
    }
    // The texts take all the spare width, so whatever the caller later adds to the row ends up at
    // the right edge.
    row->addLayout(texts, 1);
    *controls = row;
    return panel;
}

QWidget* footer(QDialog& sheet, const QString& caption) {
    auto* bar = new QWidget(&sheet);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch();
    auto* close = new QPushButton(caption, bar);
    close->setObjectName("closeButton");
    close->setAutoDefault(false);
    // Closing counts as rejecting, the same result that Escape gives in a QDialog.
    QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::reject);
    row->addWidget(close);
    return bar;
}

}  // namespace SheetChrome
