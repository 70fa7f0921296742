// The main() of every test executable: an offscreen QApplication, QStandardPaths in test mode and git
// cut off from the user's own configuration, so no test reads or writes anything of the person running it.
// Springs come to rest at once: a test that looks at motion holds the clock and moves it itself.
// The offscreen desktop has screens of the sizes people use (see TestScreens.h), the first a large one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "support/TestEnvironment.h"
#include "support/TestScreens.h"
#include "UI/DesignSystem/MotionClock.h"

int main(int argc, char* argv[]) {
    TestEnvironment::isolate();
    const TestScreens::Desktop desktop;
    qputenv("QT_QPA_PLATFORM", desktop.platform());
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setApplicationName("KelvoGitTests");
    QApplication::setOrganizationName("KelvoGit");
    MotionClock::shared().setMode(MotionClock::Mode::settled);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
