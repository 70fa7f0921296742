#include "UI/DesignSystem/FieldSymbols.h"

#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/KeptApplied.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace FieldSymbols {

namespace {

// The name Qt gives the action behind a line edit's clear button.
constexpr auto clearActionName = "_q_qlineeditclearaction";

// The tint of a symbol in `field`: the toned-down text colour, readable as a control on the field's text
// background and on what is painted under a frameless field.
QColor tint(const QLineEdit& field) {
    const QPalette& palette = field.palette();
    return TextContrast::readableOnEach(ForegroundStyle::secondary(palette),
                                        {palette.color(QPalette::Active, QPalette::Base), paintedGround(field)},
                                        TextContrast::targetForControls);
}

// `symbolName` at `size`, centred on a square as large as the field draws its side icons (it scales what
// it is given to that square).
QIcon icon(const QLineEdit& field, const QString& symbolName, QSizeF size) {
    const int side = field.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &field);
    const qreal ratio = field.devicePixelRatioF();
    QPixmap square(QSize(side, side) * ratio);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    const QPixmap symbol = symbolPixmap(symbolName, size, tint(field), ratio);
    QPainter painter(&square);
    const QSizeF shown = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF((side - shown.width()) / 2, (side - shown.height()) / 2), symbol);
    return QIcon(square);
}

// Draws the action's symbol again whenever the field's palette or style changes, for as long as the action
// lives.
void keepSymbol(QLineEdit& field, QAction& action, const QString& symbolName, QSizeF size) {
    keepApplied(field, {QEvent::PaletteChange, QEvent::StyleChange},
                [&field, &action, symbolName, size] { action.setIcon(icon(field, symbolName, size)); }, &action);
}

}  // namespace

void addLeading(QLineEdit& field, const QString& symbolName, QSizeF size) {
    keepSymbol(field, *field.addAction(QIcon(), QLineEdit::LeadingPosition), symbolName, size);
}

void showClearButton(QLineEdit& field) {
    field.setClearButtonEnabled(true);
    if (auto* clear = field.findChild<QAction*>(QLatin1String(clearActionName)))
        keepSymbol(field, *clear, QStringLiteral("xmark.circle.fill"), QSizeF(12, 12));
}

}  // namespace FieldSymbols
