#include "Core/State/StoreTestSupport.h"

#include "Core/Platform/SingleInstanceChannel.h"
#include "UI/App/InitialVisibleFrameConfigurator.h"
#include "UI/App/KelvoGitApp.h"
#include "UI/App/SettingsWindow.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/MainWindow/MainWindow.h"
#include "support/TestScreens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QSettings>
#include <QtConcurrent>

namespace {

using Application = StoreTest;

// What the application does at quit, without quitting the test process.
void announceQuit() {
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
}

TEST_F(Application, MakesOneStoreOnFirstUseForEveryWindow) {
    KelvoGitApp app;
    EXPECT_FALSE(app.hasStore());

    SettingsWindow& settings = app.settingsWindow();
    ASSERT_TRUE(app.hasStore()) << "the Settings window may be the first to need it";
    WorkspaceStore* store = &app.store();
    EXPECT_EQ(settings.windowTitle(), "Settings");
    EXPECT_NE(settings.findChild<QWidget*>("SettingsView"), nullptr);

    app.mainWindow();
    EXPECT_EQ(&app.store(), store);
    store->setRepositories({RepositoryItem{.name = "kelvo", .localPath = "/nonexistent/kelvo"}});
    EXPECT_EQ(app.mainWindow().splitView().windowSubtitleText(), "1 repository \u00b7 0 folders")
        << "the main window sees what the Settings window's store holds";
}

TEST_F(Application, SettingsOpenOverTheMainWindow) {
    KelvoGitApp app;
    MainWindow& main = app.mainWindow();
    main.setGeometry(300, 200, 1200, 800);
    main.show();
    app.showSettingsWindow();
    SettingsWindow& settings = app.settingsWindow();
    ASSERT_TRUE(settings.isVisible());
    // Within a few pixels: the window settles its exact size as it is shown.
    const QPoint offset = settings.frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
    settings.close();
}

TEST_F(Application, SavesTheWorkspaceAtQuitOnceTheStoreExists) {
    {
        KelvoGitApp app;
        announceQuit();
        EXPECT_FALSE(app.hasStore()) << "quitting makes no store";
        EXPECT_FALSE(QFileInfo::exists(workspaceFilePath()));
    }
    KelvoGitApp app;
    const LogicalFolder folder{.name = "Work"};
    app.store().setLogicalFolders({folder});
    announceQuit();
    ASSERT_TRUE(QFileInfo::exists(workspaceFilePath()));
    ASSERT_EQ(savedWorkspace().logicalFolders.size(), 1);
    EXPECT_EQ(savedWorkspace().logicalFolders[0].id, folder.id);
}

TEST_F(Application, LaunchArgumentsRaiseTheWindowAndTheirURLsReachTheStore) {
    struct Case {
        QStringList arguments;
        QStringList urls;
    };
    const QList<Case> cases{
        {{}, {}},
        {{"kelvogit://open?path=/home/me/repo"}, {"kelvogit://open?path=/home/me/repo"}},
        {{"/home/me/repo", "--verbose", "KELVOGIT://open", "https://example.com/x"},
         // The store decides which schemes it follows; a scheme is compared without regard to case.
         {"kelvogit://open", "https://example.com/x"}},
    };
    for (const Case& c : cases) {
        QStringList urls;
        for (const QUrl& url : KelvoGitApp::urlsInArguments(c.arguments)) urls.append(url.toString());
        EXPECT_EQ(urls, c.urls) << c.arguments.join(' ').toStdString();
    }

    QTemporaryDir folder;
    SingleInstanceChannel channel(QDir(folder.path()).filePath("instance"));
    ASSERT_TRUE(channel.listen());
    KelvoGitApp app;
    QObject::connect(&channel, &SingleInstanceChannel::argumentsReceived, &app, &KelvoGitApp::openLaunchArguments);
    EXPECT_FALSE(app.hasStore());

    auto launch = QtConcurrent::run([name = QDir(folder.path()).filePath("instance")] {
        // A relative path, which the store refuses without asking: a new absolute folder would open the
        // confirmation dialog, and this test is about the hand-over.
        return SingleInstanceChannel(name).handOver({"kelvogit://open?path=repo"});
    });
    ASSERT_TRUE(waitFor([&] { return launch.isFinished(); }));
    EXPECT_TRUE(launch.result());
    ASSERT_TRUE(app.hasStore());
    EXPECT_TRUE(app.mainWindow().isVisible());

    app.mainWindow().showMinimized();
    app.openLaunchArguments({});
    EXPECT_FALSE(app.mainWindow().isMinimized()) << "a minimised window comes back";
    EXPECT_TRUE(app.mainWindow().isVisible());
}

TEST_F(Application, TheMenusReachTheSettingsWindowAndTheSidebar) {
    KelvoGitApp app;
    MainWindow& window = app.mainWindow();
    const auto action = [&](const QString& text) -> QAction* {
        for (QAction* candidate : window.menuBar()->findChildren<QAction*>()) {
            if (candidate->text() == text) return candidate;
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    };

    QAction* settings = action("Settings\u2026");
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    EXPECT_TRUE(app.settingsWindow().isVisible());
    // It closes with the window-closing keys, as any window does.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        settings->trigger();
        app.settingsWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.settingsWindow()));
        QTest::keySequence(&app.settingsWindow(), keys);
        EXPECT_FALSE(app.settingsWindow().isVisible()) << keys.toString().toStdString();
    }

    // Escape in an open drop-down closes the drop-down only. The key comes, as from the desktop, to the
    // window that has the focus, and is meant for the drop-down it opened.
    settings->trigger();
    app.settingsWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.settingsWindow()));
    auto* picker = app.settingsWindow().findChild<QComboBox*>("autoFetchPicker");
    ASSERT_NE(picker, nullptr);
    picker->showPopup();
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(app.settingsWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; })) << "the drop-down closes";
    EXPECT_TRUE(app.settingsWindow().isVisible());
    QTest::keyClick(app.settingsWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(app.settingsWindow().isVisible()) << "a second Escape closes the window";

    QAction* sidebar = action("Show Sidebar");
    ASSERT_NE(sidebar, nullptr);
    sidebar->trigger();
    EXPECT_EQ(window.splitView().columnVisibility(), MainSplitView::ColumnVisibility::doubleColumn);
    sidebar->trigger();
    EXPECT_EQ(window.splitView().columnVisibility(), MainSplitView::ColumnVisibility::all);
}

class InitialFrame : public testing::Test {
protected:
    void SetUp() override {
        QSettings().remove(InitialVisibleFrameConfigurator::appliedKey);
        QSettings().remove(InitialVisibleFrameConfigurator::frameKey);
        QSettings().remove(InitialVisibleFrameConfigurator::normalFrameKey);
    }
    void TearDown() override { SetUp(); }

    static bool applied() { return QSettings().value(InitialVisibleFrameConfigurator::appliedKey, false).toBool(); }

    // A window watched from its creation, shown, and given the turn in which the frame is applied.
    static void showWatched(QWidget& window) {
        new InitialVisibleFrameConfigurator(window);
        window.resize(300, 200);
        window.show();
        waitFor([] { return false; }, std::chrono::milliseconds(50));
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(InitialFrame, TheFirstWindowEverFillsTheScreenOnce) {
    QWidget first;
    showWatched(first);
    EXPECT_EQ(first.frameGeometry(), available());
    EXPECT_TRUE(applied());

    QWidget second;
    showWatched(second);
    EXPECT_EQ(second.size(), QSize(300, 200)) << "the key is set: a later window keeps its size";

    first.hide();
    first.resize(300, 200);
    QSettings().remove(InitialVisibleFrameConfigurator::appliedKey);
    first.show();
    waitFor([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(first.size(), QSize(300, 200)) << "a window reports its first showing only";

    QWidget third;
    showWatched(third);
    EXPECT_EQ(third.frameGeometry(), available()) << "without the key, the next window fills the screen again";
}

} // namespace

namespace {

// A workspace of its own for each launch's store, and no frame from an earlier test.
class KeptFrame : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        clearFrameKeys();
    }
    void TearDown() override {
        clearFrameKeys();
        StoreTest::TearDown();
    }
    static void clearFrameKeys() {
        QSettings().remove(InitialVisibleFrameConfigurator::appliedKey);
        QSettings().remove(InitialVisibleFrameConfigurator::frameKey);
        QSettings().remove(InitialVisibleFrameConfigurator::normalFrameKey);
    }
    static void settle() { waitFor([] { return false; }, std::chrono::milliseconds(50)); }
};

}  // namespace

// The very first launch fills the screen; the window is then moved and sized, and every later launch,
// after a close or a quit, opens it where and as large as it was left.
TEST_F(KeptFrame, LaterLaunchesOpenTheWindowWhereItWasLeft) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect left;
    {
        KelvoGitApp first;
        MainWindow& window = first.mainWindow();
        window.show();
        settle();
        EXPECT_EQ(window.frameGeometry(), available) << "the first launch fills the screen";
        window.setGeometry(QRect(available.topLeft() + QPoint(130, 90), QSize(1200, 760)));
        left = window.geometry();
        window.close();
    }
    {
        KelvoGitApp second;
        second.mainWindow().show();
        settle();
        EXPECT_EQ(second.mainWindow().geometry(), left) << "after a close";
        second.mainWindow().setGeometry(QRect(available.topLeft() + QPoint(60, 50), QSize(1300, 820)));
        left = second.mainWindow().geometry();
        announceQuit();
    }
    KelvoGitApp third;
    third.mainWindow().show();
    settle();
    EXPECT_EQ(third.mainWindow().geometry(), left) << "after a quit";
}

namespace {

// The screen whose available area holds all of `frame`; none when no screen does.
const QScreen* screenHolding(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame)) return screen;
    return nullptr;
}

std::string describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

}  // namespace

// A frame left where no screen reaches any more, or larger than the screen it was on (a monitor since
// unplugged or replaced by a smaller one), opens again with all of its frame within a screen there is now.
TEST_F(KeptFrame, AFrameOutOfReachComesBackWithinAScreen) {
    const QRect laptop = TestScreens::laptopGeometry;
    struct Case {
        const char* what;
        QRect left;
    };
    for (const Case& c : {Case{"larger than the laptop's screen", QRect(laptop.topLeft() + QPoint(30, 20), QSize(1700, 1000))},
                          Case{"reaching past the laptop's right edge", QRect(laptop.topRight() - QPoint(400, -40), QSize(1100, 700))},
                          Case{"off every screen", QRect(QPoint(20000, 9000), QSize(1200, 760))}}) {
        SCOPED_TRACE(c.what);
        clearFrameKeys();
        QSettings().setValue(InitialVisibleFrameConfigurator::appliedKey, true);
        {
            KelvoGitApp first;
            first.mainWindow().show();
            settle();
            first.mainWindow().setGeometry(c.left);
            first.mainWindow().close();
        }
        KelvoGitApp second;
        MainWindow& window = second.mainWindow();
        window.show();
        settle();
        EXPECT_NE(screenHolding(window.frameGeometry()), nullptr) << describe(window.frameGeometry());
    }
}

// A window left maximised opens maximised, and brought back to its normal frame that frame lies within
// the screen. A window manager maximises a window asked to be as large as the screen's area before it has
// framed it, and later brings it back at that size, its title bar past the area: it is fitted then.
TEST_F(KeptFrame, AMaximisedWindowOpensMaximisedAndComesBackWithinTheScreen) {
    QScreen* laptop = TestScreens::smallScreens().value(0);
    ASSERT_NE(laptop, nullptr);
    const QRect available = laptop->availableGeometry();
    const auto comesBackWithin = [&](const QWidget& window) {
        EXPECT_TRUE(waitFor([&] { return available.contains(window.frameGeometry()); }, std::chrono::seconds(3)))
            << describe(window.frameGeometry());
    };
    QSettings().setValue(InitialVisibleFrameConfigurator::appliedKey, true);
    {
        KelvoGitApp first;
        MainWindow& window = first.mainWindow();
        window.setScreen(laptop);
        window.show();
        window.showMaximized();
        settle();
        window.showNormal();
        window.setGeometry(available);  // as the window manager brings it back
        comesBackWithin(window);
        window.showMaximized();
        settle();
        announceQuit();
    }
    KelvoGitApp second;
    MainWindow& window = second.mainWindow();
    window.show();
    settle();
    EXPECT_TRUE(window.isMaximized()) << "on the next launch";
    window.showNormal();
    comesBackWithin(window);
}

// A window manager that maximises a window gives it the whole area before it says the window is
// maximised, so the window's own record of its normal frame is the maximised one by then. The frame the
// user gave the window is what it comes back to from maximised or full screen after a restart, even when
// a launch in between never brought it back.
TEST_F(KeptFrame, AWindowLeftEnlargedComesBackToTheFrameTheUserGaveIt) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect own(available.topLeft() + QPoint(120, 80), QSize(1100, 680));
    for (const Qt::WindowState enlarged : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(enlarged == Qt::WindowMaximized ? "maximised" : "full screen");
        clearFrameKeys();
        QSettings().setValue(InitialVisibleFrameConfigurator::appliedKey, true);
        {
            KelvoGitApp first;
            MainWindow& window = first.mainWindow();
            window.show();
            settle();
            window.setGeometry(own);
            waitFor([] { return false; }, std::chrono::milliseconds(600));  // the user leaves it there a while
            window.setGeometry(available);  // as the window manager does, in the same turn
            window.setWindowState(enlarged);
            settle();
            announceQuit();
        }
        {
            KelvoGitApp second;
            second.mainWindow().show();
            settle();
            EXPECT_EQ(second.mainWindow().windowState(), enlarged) << "on the next launch";
            announceQuit();
        }
        KelvoGitApp third;
        MainWindow& window = third.mainWindow();
        window.show();
        settle();
        ASSERT_EQ(window.windowState(), enlarged) << "on the launch after";
        EXPECT_EQ(window.normalGeometry(), own) << "the frame it is given to come back to";
        if (enlarged == Qt::WindowFullScreen) continue;  // the test platform brings that back to a frame of its own
        window.showNormal();
        EXPECT_TRUE(waitFor([&] { return window.geometry() == own; }, std::chrono::seconds(2))) << describe(window.geometry());
    }
}

