#include <gtest/gtest.h>

#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/MenuChevron.h"

#include <QMenu>

// A button that opens a menu makes room for its chevron after the label, so the two never overlap.
TEST(CompactButton, AButtonWithAMenuMakesRoomForItsChevron) {
    for (const auto size : {CompactButton::Size::mini, CompactButton::Size::small}) {
        CompactButton plain(QStringLiteral("Conventional"), CompactButton::Look::bordered, size);
        CompactButton withMenu(QStringLiteral("Conventional"), CompactButton::Look::bordered, size);
        QMenu menu;
        withMenu.setMenu(&menu);
        EXPECT_GE(withMenu.sizeHint().width(), plain.sizeHint().width() + MenuChevron::width + 4);
        EXPECT_EQ(withMenu.sizeHint().height(), plain.sizeHint().height());
    }
}
