#include "UI/DesignSystem/ProminentButton.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QStyleOptionButton>

ProminentButton::ProminentButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {}

QColor ProminentButton::titleColor() const { return palette().color(QPalette::Active, QPalette::HighlightedText); }

QColor ProminentButton::fillColor() const {
    // Contrast is symmetric: moving the fill away from the title reads as well as moving the title.
    return TextContrast::readable(StandardColors::accent(palette()), titleColor());
}

void ProminentButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    if (!isEnabled()) return;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        option->palette.setColor(group, QPalette::Button, fillColor());
        option->palette.setColor(group, QPalette::ButtonText, titleColor());
    }
}
