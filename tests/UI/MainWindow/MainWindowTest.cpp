#include <gtest/gtest.h>

#include "UI/MainWindow/MainWindow.h"

TEST(MainWindow, OpensTitledAtDefaultSize) {
    MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Repositories");
    EXPECT_EQ(window.size(), QSize(1440, 900));
    EXPECT_EQ(window.minimumSize(), QSize(1040, 650));
}
