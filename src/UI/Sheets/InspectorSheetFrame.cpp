#include "UI/Sheets/InspectorSheetFrame.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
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

InspectorSheetFrame installInspectorSheetFrame(QDialog& sheet, const QString& symbol, const QString& subtitle, int headerInset) {
    sheet.setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* band = new TintedPanel(0, [](const QPalette& palette) {
        return KelvoTheme::withOpacity(palette.color(QPalette::Base), 0.6);
    }, &sheet);
    band->setObjectName("sheetHeader");
    auto* header = new QHBoxLayout(band);
    header->setContentsMargins(headerInset, headerInset, headerInset, headerInset);
    header->setSpacing(10);
    header->addWidget(new SymbolView(symbol, 16, [](const QPalette& palette) { return StandardColors::accent(palette); },
                                     band));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    InspectorSheetFrame frame;
    frame.title = plainTextLabel({}, DesignFonts::system(14.5, QFont::DemiBold), "sheetTitle", band);
    titles->addWidget(frame.title);
    titles->addWidget(SheetStyle::secondaryLabel(subtitle, 11, band));
    header->addLayout(titles);
    header->addStretch(1);
    frame.headerControls = new QHBoxLayout;
    frame.headerControls->setSpacing(8);
    header->addLayout(frame.headerControls);
    column->addWidget(band);
    column->addWidget(horizontalDivider(&sheet));

    frame.content = new QVBoxLayout;
    frame.content->setContentsMargins(0, 0, 0, 0);
    frame.content->setSpacing(0);
    column->addLayout(frame.content, 1);

    column->addWidget(horizontalDivider(&sheet));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 10);
    footer->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"), &sheet);
    done->setObjectName("doneButton");
    done->setAutoDefault(false);
    // QDialog closes on Escape by rejecting, exactly as "Done" does.
    QObject::connect(done, &QPushButton::clicked, &sheet, &QDialog::reject);
    footer->addWidget(done);
    column->addLayout(footer);
    return frame;
}
