/*
 * Supplies the pieces that sheets are put together from: colours derived from a palette, label
 * factories, two ways to install a top-level column, and the rows that go into one. A sheet
 * installs its column first, since that becomes its layout, then adds the header, its own rows and
 * the button row in the order they should appear. Text and symbol colours are handed on as
 * functions of the palette rather than as fixed colours, so they can be worked out again when the
 * palette changes.
 */
#include "UI/Sheets/SheetStyle.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SymbolView.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace SheetStyle {

void showAsSecondaryText(QWidget& label) {
    // Naming the Active group asks for the same colour when the window is inactive or the label
    // disabled.
    keepTextReadable(label, [](const QPalette& palette) { return palette.color(QPalette::Active, QPalette::PlaceholderText); });
}

QFont font(const QFont& base, int pixelSize, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QColor withOpacity(QColor color, qreal opacity) {
    // The opacity multiplies the alpha instead of replacing it, so a colour that is already
    // translucent gets fainter still: alpha 0.5 at opacity 0.5 becomes 0.25.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor primary(const QPalette& palette, qreal opacity) { return withOpacity(palette.color(QPalette::WindowText), opacity); }

// The two factors multiply: a separator at opacity 0.5 is the text colour at 0.08.
QColor separator(const QPalette& palette, qreal opacity) { return primary(palette, 0.16 * opacity); }

QVBoxLayout* installColumn(QDialog& sheet, int width) {
    sheet.setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    // The width is fixed; the height is the content's, and follows it when rows appear or go.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Across a vertical column a strut acts as a minimum width, and the margins come on top of it:
    // a `width` of 380 makes the sheet 380 + 2 * 20 = 420 wide, unless a row needs more.
    column->addStrut(width);
    return column;
}

QVBoxLayout* installEdgeToEdgeColumn(QDialog& sheet, QSize size) {
    sheet.setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(sheet, size);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout* headerRow(const QString& symbol, const QString& title, QWidget* parent) {
    // The row has no parent yet; it gets its owner when the caller adds it to a layout. The
    // widgets in it belong to `parent` from the start.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new SymbolView(symbol, 16, [](const QPalette& palette) { return StandardColors::accent(palette); },
                                  parent));
    auto* titleLabel = new QLabel(title, parent);
    titleLabel->setObjectName("sheetTitle");
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(font(parent->font(), 15, QFont::DemiBold));
    row->addWidget(titleLabel);
    row->addStretch();
    return row;
}

QLabel* secondaryLabel(const QString& text, int pixelSize, QWidget* parent, QFont::Weight weight) {
    auto* label = new QLabel(text, parent);
    // QLabel otherwise guesses the format, and a text that contains something like "<b>" would be
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(parent->font(), pixelSize, weight));
    showAsSecondaryText(*label);
    return label;
}

LineLimitedLabel* problemLabel(const char* objectName, QWidget* parent) {
    // A refusal can quote the name or git's message whole, of any length: it wraps at the column's width,
    // asking for none of its own, and shows a few lines of it.
    auto* label = new LineLimitedLabel(problemLineLimit, font(parent->font(), 11), objectName, parent);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->hide();
    keepTextReadable(*label, [](const QPalette& palette) { return StandardColors::color(StandardColors::Name::red, palette); });
    return label;
}

void setProblem(LineLimitedLabel& label, const QString& problem) {
    label.setFullText(problem);
    // A hidden label gives up its place in the layout, so in a column from installColumn the sheet
    // grows when a problem appears and shrinks when it goes.
    label.setVisible(!problem.isEmpty());
}


Buttons addButtonRow(QBoxLayout& column, QDialog& sheet, const QString& confirmTitle, QWidget* leading) {
    auto* row = new QHBoxLayout;
    if (leading) row->addWidget(leading);
    row->addStretch();

    Buttons buttons;
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), &sheet);
    buttons.cancel->setObjectName("cancelButton");
    // Return stays with the confirming button even while Cancel has the focus.
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    row->addWidget(buttons.cancel);

    buttons.confirm = new ProminentButton(confirmTitle, &sheet);
    buttons.confirm->setObjectName("confirmButton");
    buttons.confirm->setDefault(true);
    row->addWidget(buttons.confirm);

    column.addLayout(row);
    return buttons;
}

}
