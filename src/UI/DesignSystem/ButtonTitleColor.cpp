#include "UI/DesignSystem/ButtonTitleColor.h"

#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractButton>

void setButtonTitleColor(QAbstractButton& button, const QColor& color, const QPalette& palette) {
    QPalette own = button.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        own.setColor(group, QPalette::ButtonText,
                     TextContrast::readableOnEach(color, {palette.color(group, QPalette::Window),
                                                          palette.color(group, QPalette::Button)}));
    }
    button.setPalette(own);
}
