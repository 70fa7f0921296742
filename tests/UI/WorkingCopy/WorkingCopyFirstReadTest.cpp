// A repository just opened says it is being read until git has answered: "Working Copy Clean" and an empty
// history are what git says, never what the views assume before it has spoken.

#include "WorkingCopyTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/History/CommitListView.h"
#include "UI/Sidebar/RepoSidebarView.h"
#include "support/PaintedTexts.h"

#include <QAbstractItemView>
#include <QDir>

namespace {

class WorkingCopyFirstRead : public WorkingCopyTest {
protected:
    QString cleanTitle() const { return child<QLabel>("workingCopyCleanTitle")->text(); }
};

const QString readingWorkingCopy = QStringLiteral("Reading Working Copy\u2026");

}  // namespace

TEST_F(WorkingCopyFirstRead, SaysItIsReadingUntilGitHasAnswered) {
    repo.commitFile("a.txt", "a\n", "Start");
    showView();
    // The history and the sidebar share the store with the view and are built before the first
    // read, so all three are seen in the unread state.
    CommitListView history(*store, "All Commits");
    const auto* emptyHistory = history.findChild<ContentUnavailableView*>("noMatchingCommits");
    ASSERT_NE(emptyHistory, nullptr);

    RepoSidebarView sidebar(*store);
    sidebar.resize(260, 400);
    // Shown because its counts are checked by the texts it paints.
    sidebar.show();
    auto* sidebarRows = sidebar.findChild<QAbstractItemView*>();
    ASSERT_NE(sidebarRows, nullptr);
    const auto* historyCount = history.findChild<QWidget*>("historySearchCount");
    ASSERT_NE(historyCount, nullptr);

    // The call returns while the read is still under way. The checks up to waitFor() see the state
    // in between.
    auto loaded = store->refreshActiveRepository(true);

    EXPECT_TRUE(store->isAwaitingActiveRepository());
    // The history view is never shown, so isVisible() would be false in any case. isVisibleTo()
    // asks whether the count would appear if its view did.
    EXPECT_FALSE(historyCount->isVisibleTo(&history)) << "no count before git has given one";
    EXPECT_FALSE(paintedTexts(*sidebarRows->viewport()).contains(QStringLiteral("0"))) << "nor in the sidebar";
    EXPECT_EQ(cleanTitle(), readingWorkingCopy);
    EXPECT_EQ(emptyHistory->title(), QStringLiteral("Reading History\u2026"));
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    EXPECT_FALSE(store->isAwaitingActiveRepository());
    EXPECT_EQ(cleanTitle(), QStringLiteral("Working Copy Clean"));
    EXPECT_EQ(active().commits.size(), 1);
    EXPECT_TRUE(historyCount->isVisibleTo(&history));
    // The one commit made above is now counted.
    EXPECT_TRUE(paintedTexts(*sidebarRows->viewport()).contains(QStringLiteral("1")));

    // A reload of a repository already read shows what it showed until git answers again.
    auto reloaded = store->refreshActiveRepository(true);
    // The second read is in flight too, but there is an earlier answer to show, so the store does
    // not count as waiting.
    EXPECT_FALSE(store->isAwaitingActiveRepository());
    EXPECT_EQ(cleanTitle(), QStringLiteral("Working Copy Clean"));
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
}

TEST_F(WorkingCopyFirstRead, AReadGitCouldNotMakeEndsTheWait) {
    // Without its .git folder the repository cannot be read, yet the future has to finish and the
    // waiting state has to end.
    ASSERT_TRUE(QDir(repo.filePath(".git")).removeRecursively());
    showView();

    auto loaded = store->refreshActiveRepository(true);
    EXPECT_TRUE(store->isAwaitingActiveRepository());
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));

    EXPECT_FALSE(store->isAwaitingActiveRepository());
    // What the title says after a failure is left open; it just must not claim that reading goes
    // on.
    EXPECT_NE(cleanTitle(), readingWorkingCopy);
}
