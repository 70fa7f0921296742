/*
 * Drives a tab strip through its store and checks what the tabs and buttons show and do. Most
 * tests put repositories, open tab ids, an active id or a screen mode into the store and read the
 * strip back; the click tests go the other way, from a button to the store or to a chooser. One
 * visible strip per test is bound to the fixture's store, and tabs are looked up by repository
 * name. A second fixture adds two repositories with real commits, for the tests in which clicking
 * a tab opens it.
 */
#include "UI/ChromeTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/TabStrip/RepositoryTabButton.h"
#include "UI/TabStrip/RepositoryTabStrip.h"
#include "UI/TabStrip/StripButton.h"

#include <QFileDialog>
#include <QScrollArea>
#include <QTextDocument>

class RepositoryTabStripTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        strip = std::make_unique<RepositoryTabStrip>(*store, nullptr);
        // The scrolling test relies on this width: its twelve tabs must not fit in it.
        strip->resize(1000, RepositoryTabStrip::stripHeight);
        strip->show();
    }

    void TearDown() override {
        // The strip was built on a reference to the store, so it goes before the base class takes
        // its own parts down.
        strip.reset();
        ChromeTest::TearDown();
    }

    QStringList tabNames() const {
        QStringList names;
        for (const RepositoryTabButton* tab : strip->tabs()) names << tab->content().name;
        return names;
    }

    // A missing name records a failure and gives null. The tests call this again after each change
    // to the store instead of holding on to an earlier pointer.
    RepositoryTabButton* tab(const QString& name) const {
        for (RepositoryTabButton* tab : strip->tabs())
            if (tab->content().name == name) return tab;
        ADD_FAILURE() << "no tab " << name.toStdString();
        return nullptr;
    }

    StripButton* button(const char* name) const { return child<StripButton>(*strip, QString::fromLatin1(name)); }

    static FileChange change(const QString& path, FileStatus status) {
        return FileChange{.path = path, .status = status};
    }

    std::unique_ptr<RepositoryTabStrip> strip;
};

TEST_F(RepositoryTabStripTest, ShowsOpenTabsInTabOrderAndSkipsRepositoriesNoLongerInTheLibrary) {
    const auto alpha = addRepository({.name = QStringLiteral("alpha"), .currentBranch = QStringLiteral("main")});
    const auto beta = addRepository({.name = QStringLiteral("beta"), .currentBranch = QStringLiteral("dev")});
    const auto gamma = addRepository({.name = QStringLiteral("gamma")});
    // The library holds alpha, beta and gamma in that order. The list of open tabs puts gamma
    // first, leaves beta out and includes an id that belongs to no repository, so two tabs are
    // expected, in the list's order and not the library's.
    store->setOpenTabRepositoryIDs({gamma.id, QUuid::createUuid(), alpha.id});
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("gamma"), QStringLiteral("alpha")}));
    EXPECT_EQ(tab(QStringLiteral("alpha"))->content().branch, QStringLiteral("main"));

    store->setOpenTabRepositoryIDs({alpha.id, beta.id, gamma.id});
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));

    // A branch switch relabels the tab.
    store->mutateRepositories([](QList<RepositoryItem>& items) { items[0].currentBranch = QStringLiteral("topic"); });
    EXPECT_EQ(tab(QStringLiteral("alpha"))->content().branch, QStringLiteral("topic"));
}

TEST_F(RepositoryTabStripTest, OffersCloseButtonsOnlyWhileTwoOrMoreTabsAreOpen) {
    const auto alpha = addRepository({.name = QStringLiteral("alpha")});
    const auto beta = addRepository({.name = QStringLiteral("beta")});
    store->setOpenTabRepositoryIDs({alpha.id});
    ASSERT_EQ(strip->tabs().size(), 1);
    const RepositoryTabButton* only = strip->tabs()[0];
    // isVisibleTo asks whether the button would show if its tab did, so the answer does not depend
    // on the tab itself being on screen.
    EXPECT_FALSE(only->findChild<StripButton*>(QStringLiteral("closeTabButton"))->isVisibleTo(only));

    store->setOpenTabRepositoryIDs({alpha.id, beta.id});
    for (const RepositoryTabButton* tab : strip->tabs()) {
        const auto* close = tab->findChild<StripButton*>(QStringLiteral("closeTabButton"));
        EXPECT_TRUE(close->isVisibleTo(tab)) << tab->content().name.toStdString();
        EXPECT_EQ(close->toolTip(), QStringLiteral("Close Tab"));
    }
}

TEST_F(RepositoryTabStripTest, HighlightsTheLibraryOrTheActiveTabNeverBoth) {
    const auto alpha = addRepository({.name = QStringLiteral("alpha")});
    const auto beta = addRepository({.name = QStringLiteral("beta")});
    store->setOpenTabRepositoryIDs({alpha.id, beta.id});
    store->setActiveRepositoryID(beta.id);

    // The active id stays beta throughout; just the screen mode changes. A tab's highlight
    // therefore depends on both, and going back to the workspace brings beta's highlight back
    // without the id being set again.
    store->setScreenMode(AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(button("libraryButton")->look().background, StripButton::Background::highlighted);
    EXPECT_FALSE(tab(QStringLiteral("alpha"))->content().isActive);
    EXPECT_FALSE(tab(QStringLiteral("beta"))->content().isActive);

    store->setScreenMode(AppScreenMode::repositoryWorkspace);
    EXPECT_EQ(button("libraryButton")->look().background, StripButton::Background::none);
    EXPECT_FALSE(tab(QStringLiteral("alpha"))->content().isActive);
    EXPECT_TRUE(tab(QStringLiteral("beta"))->content().isActive);
}

TEST_F(RepositoryTabStripTest, CountsChangedFilesAndSignalsConflicts) {
    // An empty `count` means that a repository without changes shows no number, not a zero.
    struct Case {
        const char* name;
        QList<FileChange> files;
        QString count;
        bool coral;
    };
    // Paths are counted, not entries. In the partly staged case "a" appears twice, once staged and
    // once not, and "b" once: three entries, but a count of 2. A conflicted file counts like any
    // other and changes the colour as well.
    const QList<Case> cases{
        {"clean", {}, QString(), false},
        {"edited",
         {change(QStringLiteral("a"), FileStatus::modified), change(QStringLiteral("b"), FileStatus::untracked)},
         QStringLiteral("2"),
         false},
        {"conflicted",
         {change(QStringLiteral("a"), FileStatus::modified), change(QStringLiteral("c"), FileStatus::conflicted)},
         QStringLiteral("2"),
         true},
        {"partly staged: one file",
         {FileChange{.path = QStringLiteral("a"), .isStaged = true}, change(QStringLiteral("a"), FileStatus::modified),
          change(QStringLiteral("b"), FileStatus::untracked)},
         QStringLiteral("2"),
         false},
    };
    QList<QUuid> ids;
    for (const Case& c : cases)
        ids << addRepository({.name = QString::fromLatin1(c.name), .workingCopyFiles = c.files}).id;
    store->setOpenTabRepositoryIDs(ids);
    for (const Case& c : cases) {
        const RepositoryTabButton* shown = tab(QString::fromLatin1(c.name));
        EXPECT_EQ(shown->countText(), c.count) << c.name;
        // Coral or secondary, as dark or light as reading it on its capsule takes.
        const QColor designed = c.coral ? KelvoTheme::coralSignal() : ForegroundStyle::secondary(shown->palette());
        // The expected colour comes from the same adjustment, fed with the tab's palette and
        // capsule fill. What is pinned down is which of the two designed colours goes in, not an
        // exact shade.
        EXPECT_EQ(shown->countColor(), ForegroundStyle::signal(designed, shown->palette(), shown->countFill())) << c.name;
    }
}

TEST_F(RepositoryTabStripTest, DotsTakeTheFolderTintOrCobalt) {
    const LogicalFolder folder{.name = QStringLiteral("Work"), .tint = FolderTint::crimson};
    store->setLogicalFolders({folder});
    const auto grouped = addRepository({.name = QStringLiteral("grouped"), .logicalFolderID = folder.id});
    const auto loose = addRepository({.name = QStringLiteral("loose")});
    // This folder id is not in the store, so the tab must fall back to the same colour as one
    // without a folder.
    const auto orphaned = addRepository({.name = QStringLiteral("orphaned"), .logicalFolderID = QUuid::createUuid()});
    store->setOpenTabRepositoryIDs({grouped.id, loose.id, orphaned.id});
    EXPECT_EQ(tab(QStringLiteral("grouped"))->content().tint, color(FolderTint::crimson));
    EXPECT_EQ(tab(QStringLiteral("loose"))->content().tint, KelvoTheme::cobalt());
    EXPECT_EQ(tab(QStringLiteral("orphaned"))->content().tint, KelvoTheme::cobalt());
}

TEST_F(RepositoryTabStripTest, ButtonsSetTheScreenAndThePalette) {
    const auto alpha = addRepository({.name = QStringLiteral("alpha")});
    store->setOpenTabRepositoryIDs({alpha.id});
    // Starts in the workspace, so that the library mode expected below has to come from the click.
    showWorkspace(alpha.id);

    QTest::mouseClick(button("libraryButton"), Qt::LeftButton);
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(button("libraryButton")->toolTip(), QStringLiteral("Repositories & Folders (Ctrl+0)"));

    QTest::mouseClick(button("quickOpenButton"), Qt::LeftButton);
    EXPECT_TRUE(store->isCommandPalettePresented());
    EXPECT_EQ(button("quickOpenButton")->toolTip(), QStringLiteral("Open Command Palette (Ctrl+K)"));

    EXPECT_EQ(button("addRepositoryButton")->toolTip(), QStringLiteral("Open Local Repository… (Ctrl+O)"));
}

TEST_F(RepositoryTabStripTest, ThePlusButtonOpensTheFolderChooserThatAddsARepository) {
    StripButton* add = button("addRepositoryButton");
    ASSERT_TRUE(add->isEnabled());
    // The click returns while the chooser is still open, which the checks below need. A chooser
    // run in an event loop of its own would hold the test here until it was closed.
    QTest::mouseClick(add, Qt::LeftButton);
    auto* panel = strip->findChild<QFileDialog*>(QStringLiteral("openLocalRepositoryPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    // Dismissing the chooser without a choice must leave the library empty.
    panel->reject();
    EXPECT_TRUE(store->repositories().isEmpty());
}

TEST_F(RepositoryTabStripTest, ALongNameIsShortenedInItsTabAndWholeInTheTooltip) {
    // At 96 characters the name is too long for a tab, and the characters near its end mean
    // something in markup. The tab is expected to drop the middle and keep both "feature/" and
    // "-end", while the tooltip must give the whole name with "<&>" intact.
    const QString longBranch = QStringLiteral("feature/") + QString(80, u'x') + QStringLiteral("-<&>-end");
    const auto longOne = addRepository({.name = QStringLiteral("alpha"), .currentBranch = longBranch});
    const auto shortOne = addRepository({.name = QStringLiteral("beta"), .currentBranch = QStringLiteral("main")});
    store->setOpenTabRepositoryIDs({longOne.id, shortOne.id});

    const RepositoryTabButton* shortened = tab(QStringLiteral("alpha"));
    EXPECT_TRUE(shortened->shownBranch().startsWith(QStringLiteral("feature/"))) << shortened->shownBranch().toStdString();
    EXPECT_TRUE(shortened->shownBranch().endsWith(QStringLiteral("-end")));
    EXPECT_TRUE(shortened->shownBranch().contains(QChar(0x2026)));
    EXPECT_LE(shortened->width(), 400) << "a tab keeps a tab's width";
    QTextDocument tooltip;
    // Always read as markup here, where a bare newline would collapse into a space. The line break
    // between name and branch therefore has to be a real one in the markup for the comparison to
    // hold.
    tooltip.setHtml(shortened->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), QStringLiteral("alpha\n") + longBranch);

    EXPECT_EQ(tab(QStringLiteral("beta"))->shownBranch(), QStringLiteral("main"));
    EXPECT_TRUE(tab(QStringLiteral("beta"))->toolTip().isEmpty()) << "nothing hidden, nothing to tell";
}

TEST_F(RepositoryTabStripTest, TheActiveTabIsScrolledIntoView) {
    QList<QUuid> ids;
    for (int index = 0; index < 12; ++index)
        ids << addRepository({.name = QStringLiteral("repository-%1").arg(index), .currentBranch = QStringLiteral("main")}).id;
    store->setOpenTabRepositoryIDs(ids);
    auto* scroll = child<QScrollArea>(*strip, QStringLiteral("repositoryTabScroll"));
    // The tab's rectangle is mapped to the viewport's coordinates and must lie wholly inside it,
    // so a tab cut off at the edge counts as out of view.
    const auto isInView = [&](const QString& name) {
        QCoreApplication::processEvents();  // the layouts settle before anything is painted
        const RepositoryTabButton* shown = tab(name);
        const QRect inViewport(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size());
        return scroll->viewport()->rect().contains(inViewport);
    };
    // Makes sure there is something to scroll: if the last tab were in view from the start, the
    // checks below would pass without any scrolling.
    ASSERT_FALSE(isInView(QStringLiteral("repository-11"))) << "twelve tabs do not fit the strip";

    showWorkspace(ids.last());
    EXPECT_TRUE(isInView(QStringLiteral("repository-11")));
    // Going from the last tab to the first needs a scroll in the opposite direction.
    showWorkspace(ids.first());
    EXPECT_TRUE(isInView(QStringLiteral("repository-0")));

    // Narrowing the window keeps it in view.
    showWorkspace(ids[8]);
    // Nothing in the store changes at this point, so the strip has to respond to the new width
    // alone.
    strip->resize(600, RepositoryTabStrip::stripHeight);
    EXPECT_TRUE(isInView(QStringLiteral("repository-8")));
}

// Tabs of real repositories: opening one loads it.
class RepositoryTabStripOpeningTest : public RepositoryTabStripTest {
protected:
    void SetUp() override {
        RepositoryTabStripTest::SetUp();
        // Each repository gets a commit before it is added and opened, so there is real content to
        // load.
        first.commitFile(QStringLiteral("a.txt"), "a\n", QStringLiteral("first"));
        second.commitFile(QStringLiteral("b.txt"), "b\n", QStringLiteral("second"));
        firstID = addRepository(itemFor(first, QStringLiteral("first"))).id;
        secondID = addRepository(itemFor(second, QStringLiteral("second"))).id;
        store->openRepository(firstID);
        // Opened last, so "second" is the active tab when each test begins; the tests below rely
        // on that.
        store->openRepository(secondID);
        settle(*store);
    }

    TempRepo first;
    TempRepo second;
    QUuid firstID;
    QUuid secondID;
};

TEST_F(RepositoryTabStripOpeningTest, ClickingATabOpensItEvenWhenItIsActive) {
    // This click switches away from "second". The later one lands on a tab that is already active,
    // and the sidebar's return to the working copy shows that it was opened again and not ignored.
    QTest::mouseClick(tab(QStringLiteral("first")), Qt::LeftButton);
    EXPECT_EQ(store->activeRepositoryID(), firstID);
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace);

    // Opening again starts the repository afresh: the sidebar goes back to the working copy.
    store->setSidebarSelection(RepoSidebarDestination::stashes());
    QTest::mouseClick(tab(QStringLiteral("first")), Qt::LeftButton);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy());
    settle(*store);
}

TEST_F(RepositoryTabStripOpeningTest, TheCloseButtonClosesItsTabWithoutOpeningIt) {
    ASSERT_EQ(store->activeRepositoryID(), secondID);
    auto* close = tab(QStringLiteral("first"))->findChild<StripButton*>(QStringLiteral("closeTabButton"));
    // The close button is a child of the tab, so its click must not count as one on the tab as
    // well; that would make "first" active. "second" staying active rules this out.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(store->openTabRepositoryIDs(), QList<QUuid>{secondID});
    EXPECT_EQ(store->activeRepositoryID(), secondID);
    EXPECT_EQ(tabNames(), QStringList{QStringLiteral("second")});
    settle(*store);
}
