#include "UI/ChromeTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Toolbar/MainToolbar.h"
#include "support/FakeDesktopPrograms.h"

#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QToolButton>

class MainToolbarTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        toolbar = std::make_unique<MainToolbar>(*store, nullptr);
        toolbar->resize(1200, 44);
        toolbar->show();
    }

    void TearDown() override {
        toolbar.reset();
        ChromeTest::TearDown();
    }

    QToolButton* button(const char* name) const { return child<QToolButton>(*toolbar, QString::fromLatin1(name)); }

    // The buttons, in toolbar order, that can be used now.
    QStringList enabledButtons() const {
        QStringList names;
        for (const char* name : allButtons)
            if (button(name)->isEnabled()) names << QString::fromLatin1(name);
        return names;
    }

    // A tooltip as the user reads it, markup or not.
    static QString shownText(const QString& toolTip) {
        QTextDocument document;
        document.setHtml(toolTip);
        return document.toPlainText().trimmed();
    }

    QImage forcePushIcon() const {
        QToolButton* forcePush = button("forcePushButton");
        return forcePush->icon()
            .pixmap(forcePush->iconSize(), forcePush->isEnabled() ? QIcon::Normal : QIcon::Disabled)
            .toImage();
    }

    // A repository as last loaded, with two changed files and one stash, shown in the workspace.
    RepositoryItem showRepository(int ahead = 0, int behind = 0) {
        const auto item = addRepository({.name = QStringLiteral("repo"),
                                         .currentBranch = QStringLiteral("main"),
                                         .aheadCount = ahead,
                                         .behindCount = behind,
                                         .workingCopyFiles = {FileChange{.path = QStringLiteral("a")}},
                                         .stashes = {StashEntry{}}});
        showWorkspace(item.id);
        return item;
    }

    static constexpr std::array allButtons{"fetchButton",    "pullButton",   "pullRebaseButton", "pushButton",
                                           "forcePushButton", "saveStashButton", "popStashButton", "reflogButton",
                                           "activityConsoleButton", "terminalButton"};

    std::unique_ptr<MainToolbar> toolbar;
};

TEST_F(MainToolbarTest, LibraryScreenLeavesOnlyTheConsoleToggle) {
    showRepository();
    store->setScreenMode(AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("activityConsoleButton")});
    EXPECT_FALSE(showsColor(forcePushIcon(), ForegroundStyle::signal(KelvoTheme::coralSignal(), toolbar->palette())));

    // No active repository in the workspace mode is as unavailable.
    store->setScreenMode(AppScreenMode::repositoryWorkspace);
    store->setActiveRepositoryID(std::nullopt);
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("activityConsoleButton")});
}

TEST_F(MainToolbarTest, TitlesCountCommitsBehindAndAhead) {
    struct Case {
        int ahead;
        int behind;
        QString pull;
        QString push;
    };
    for (const Case& c : {Case{2, 3, QStringLiteral("Pull (3)"), QStringLiteral("Push (2)")},
                          Case{0, 0, QStringLiteral("Pull"), QStringLiteral("Push")},
                          Case{12, 0, QStringLiteral("Pull"), QStringLiteral("Push (12)")}}) {
        store->setRepositories({});
        showRepository(c.ahead, c.behind);
        EXPECT_EQ(button("pullButton")->text(), c.pull);
        EXPECT_EQ(button("pushButton")->text(), c.push);
    }
    store->setActiveRepositoryID(std::nullopt);
    EXPECT_EQ(button("pullButton")->text(), QStringLiteral("Pull"));
    EXPECT_EQ(button("pushButton")->text(), QStringLiteral("Push"));
}

TEST_F(MainToolbarTest, ARunningGitOperationHoldsBackTheTransfersOnly) {
    showRepository();
    // The signal colour as readable on the toolbar.
    const QColor coral = ForegroundStyle::signal(KelvoTheme::coralSignal(), toolbar->palette());
    EXPECT_EQ(enabledButtons().size(), qsizetype(allButtons.size()));
    {
        const auto busy = store->beginGitOperation();
        EXPECT_EQ(enabledButtons(),
                  (QStringList{QStringLiteral("saveStashButton"), QStringLiteral("popStashButton"),
                               QStringLiteral("reflogButton"), QStringLiteral("activityConsoleButton"),
                               QStringLiteral("terminalButton")}));
        // Held back, yet still in its signal colour.
        EXPECT_TRUE(showsColor(forcePushIcon(), coral));
    }
    EXPECT_EQ(enabledButtons().size(), qsizetype(allButtons.size()));
    EXPECT_TRUE(showsColor(forcePushIcon(), coral));
}

TEST_F(MainToolbarTest, StashButtonsNeedChangesOrStashes) {
    showRepository();
    store->mutateRepositories([](QList<RepositoryItem>& items) {
        items[0].workingCopyFiles.clear();
        items[0].stashes.clear();
    });
    EXPECT_FALSE(button("saveStashButton")->isEnabled());
    EXPECT_FALSE(button("popStashButton")->isEnabled());
    EXPECT_TRUE(button("reflogButton")->isEnabled());
}

TEST_F(MainToolbarTest, HelpTextsNameTheMenusShortcuts) {
    struct Case {
        const char* button;
        QString help;
    };
    for (const Case& c :
         {Case{"pullButton", QStringLiteral("Pull from upstream (Ctrl+Shift+L)")},
          Case{"pushButton", QStringLiteral("Push to upstream (Ctrl+Shift+P)")},
          Case{"saveStashButton", QStringLiteral("Save Stash (Ctrl+Alt+S)")},
          Case{"activityConsoleButton", QStringLiteral("Toggle Bottom Dock — Git Console / Terminal (Ctrl+Shift+Y)")},
          Case{"terminalButton",
               QStringLiteral("Click to toggle Built-in Terminal (Ctrl+`), or open menu for Terminal / Editor / File Manager")},
          Case{"forcePushButton",
               QStringLiteral("Force Push (asks for confirmation — --force-with-lease or --force)")}})
        EXPECT_EQ(shownText(button(c.button)->toolTip()), c.help) << c.button;
}

TEST_F(MainToolbarTest, ButtonsSetFlagsWithoutStartingGit) {
    showRepository();
    button("forcePushButton")->click();
    EXPECT_TRUE(store->isForcePushConfirmationPresented());
    EXPECT_FALSE(store->activeTransferOperation().has_value());
    EXPECT_FALSE(store->isRunningGitOperation());

    button("saveStashButton")->click();
    EXPECT_TRUE(store->isNewStashSheetPresented());
}

TEST_F(MainToolbarTest, ConsoleAndTerminalToggleTheBottomDock) {
    showRepository();
    button("activityConsoleButton")->click();
    EXPECT_TRUE(store->isBottomDockPresented());
    EXPECT_EQ(store->activeBottomDockTab(), BottomDockTab::console);
    EXPECT_TRUE(store->isActivityConsolePresented());

    button("terminalButton")->click();
    EXPECT_TRUE(store->isBottomDockPresented());
    EXPECT_EQ(store->activeBottomDockTab(), BottomDockTab::terminal);
    EXPECT_FALSE(store->isActivityConsolePresented());

    toolbar->findChild<QAction*>(QStringLiteral("toggleTerminalAction"))->trigger();
    EXPECT_FALSE(store->isBottomDockPresented());

    // The console toggle works on the library screen too.
    store->setScreenMode(AppScreenMode::repositoriesLibrary);
    button("activityConsoleButton")->click();
    EXPECT_TRUE(store->isActivityConsolePresented());
}

// The desktop's own programs by their names here: its terminal and its file manager, and the terminals
// known by name only where they are installed, as found when the menu opens.
TEST_F(MainToolbarTest, TerminalMenuListsTheOutsideApplicationsThisMachineRuns) {
    QMenu* menu = toolbar->findChild<QMenu*>(QStringLiteral("terminalMenu"));
    ASSERT_NE(menu, nullptr);
    struct Case {
        QStringList programs;
        QStringList terminals;
    };
    for (const Case& c : {Case{{}, {"Open in Terminal"}},
                          Case{{"ghostty"}, {"Open in Terminal", "Open in Ghostty"}},
                          Case{{"warp-terminal", "xterm"}, {"Open in Terminal", "Open in Warp"}}}) {
        const FakeDesktopPrograms programs;
        for (const QString& program : c.programs) programs.addProgram(program);
        const FakeDesktopPrograms::SessionScope session(programs);
        emit menu->aboutToShow();
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (action->isVisible()) entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
        const QStringList expected = QStringList{"Toggle Built-in Terminal (Ctrl+`)", "—"} + c.terminals +
                                     QStringList{"—", "Open in Preferred Code Editor", "Show in File Manager"};
        EXPECT_EQ(entries, expected) << c.programs.join(u' ').toStdString();
    }
}

TEST_F(MainToolbarTest, FetchTooltipNamesTheRemotesReallyFetched) {
    struct Case {
        const char* name;
        std::optional<QString> upstream;
        QStringList remotes;
        QString remote;
    };
    const QString origin = QStringLiteral("origin");
    const QString fork = QStringLiteral("fork");
    const QString upstream = QStringLiteral("upstream");
    // The store fetches every remote.
    for (const Case& c : {Case{"tracking the only remote", QStringLiteral("upstream/main"), {upstream}, upstream},
                          Case{"one remote, not tracked", std::nullopt, {fork}, fork},
                          Case{"several remotes", QStringLiteral("upstream/main"), {fork, upstream},
                               QStringLiteral("all remotes")},
                          Case{"remotes not loaded, tracking", QStringLiteral("upstream/main"), {}, upstream},
                          Case{"no remotes", std::nullopt, {}, origin}}) {
        store->setRepositories({});
        showRepository();
        store->mutateRepositories([&c](QList<RepositoryItem>& items) {
            // git names the upstream's remote beside its short name; here every upstream is on "upstream".
            Branch branch{.name = QStringLiteral("main"), .isCurrent = true, .upstream = c.upstream};
            if (c.upstream) branch.upstreamRemote = QStringLiteral("upstream");
            items[0].branches = {branch};
        });
        QList<GitRemote> remotes;
        for (const QString& name : c.remotes) remotes << GitRemote(name, {}, {});
        store->setActiveRemotes(remotes);
        EXPECT_EQ(shownText(button("fetchButton")->toolTip()),
                  QStringLiteral("Fetch from ") + c.remote + QStringLiteral(" (Ctrl+Shift+F)"))
            << c.name;
    }
}

TEST_F(MainToolbarTest, ShowsTheSubtitleItIsGiven) {
    toolbar->setSubtitle(QStringLiteral("Ungrouped — main"));
    EXPECT_EQ(child<QLabel>(*toolbar, QStringLiteral("windowSubtitle"))->text(), QStringLiteral("Ungrouped — main"));
}

TEST_F(MainToolbarTest, TheSubtitleAsksForRoomForItsWholeTextAsFarAsAScreenGoes) {
    auto* subtitle = child<QLabel>(*toolbar, QStringLiteral("windowSubtitle"));
    toolbar->setSubtitle(QStringLiteral("Ungrouped — main"));
    const QMargins margins = subtitle->contentsMargins();
    EXPECT_GT(subtitle->sizeHint().width(),
              subtitle->fontMetrics().horizontalAdvance(subtitle->text()) + margins.left() + margins.right())
        << "a short subtitle is shown whole, beside its margins";

    // The current branch's name can be of any length.
    toolbar->setSubtitle("Ungrouped — " + QStringLiteral("feature/").repeated(50'000));
    EXPECT_LE(subtitle->sizeHint().width(), 2 * int(RowText::widestLine));
    EXPECT_LE(toolbar->sizeHint().width(), 4 * int(RowText::widestLine));
}
