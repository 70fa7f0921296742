#include "StoreTestSupport.h"

#include "Core/Models/CheckedOutBranch.h"

#include <QTemporaryDir>

#include <functional>

namespace {

const QString hookText = QStringLiteral("git-lfs was not found on your path");

// A post-checkout hook that fails as git-lfs's does where git-lfs is missing: git has checked out by then,
// and passes the hook's exit code through as its own.
void installFailingPostCheckoutHook(const TempRepo& repository) {
    repository.writeFile(".git/hooks/post-checkout", ("#!/bin/sh\necho '" + hookText + "' >&2\nexit 2\n").toUtf8());
    QFile::setPermissions(repository.filePath(".git/hooks/post-checkout"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList worktreeFolders(const TempRepo& repository) {
    QStringList folders;
    for (const QString& line : repository.git({"worktree", "list", "--porcelain"}).split(u'\n'))
        if (line.startsWith(QStringLiteral("worktree "))) folders << QFileInfo(line.sliced(9)).canonicalFilePath();
    return folders;
}

using StoreFailingCheckoutHook = StoreWithToastsTest;

TEST_F(StoreFailingCheckoutHook, ReportsACheckoutThatHappenedAsDoneWithTheHooksFailureAsAWarning) {
    QTemporaryDir worktreeParent;
    const QString worktreeFolder = worktreeParent.filePath("tree");

    struct Case {
        const char* label;
        std::function<void(WorkspaceStore&, const QString& firstCommit)> act;
        QString doneTitle;
        QString branchAfter;  // where HEAD is afterwards; empty when detached
        bool recordsUndo;
    };
    const Case cases[] = {
        {"checking out a branch", [](WorkspaceStore& store, const QString&) { store.checkoutBranch(Branch{.name = "other"}); },
         "Checked out other", "other", true},
        {"creating a branch with checkout", [](WorkspaceStore& store, const QString&) { store.createBranch("made", true); },
         "Created branch made", "made", false},
        {"checking out a commit",
         [](WorkspaceStore& store, const QString& firstCommit) {
             Commit commit;
             commit.sha = firstCommit;
             store.checkoutCommit(commit);
         },
         "", "", false},
        {"adding a worktree",
         [&worktreeFolder](WorkspaceStore& store, const QString&) {
             store.addWorktree(worktreeFolder, "tree", /*createNewBranch*/ true, std::nullopt, /*openInKelvoGit*/ false);
         },
         "Created worktree for tree", "main", false},
    };
    for (const Case& c : cases) {
        TempRepo repository;
        const QString first = repository.commitFile("a.txt", "a\n", "First");
        repository.createBranch("other");
        const QString second = repository.commitFile("b.txt", "b\n", "Second");
        installFailingPostCheckoutHook(repository);
        const RepositoryItem item = itemFor(repository, "repo");
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        refreshAndWait(*store);
        const qsizetype undoPoints = store->undoStack().size();
        toasts.clear();

        c.act(*store, first);
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty() && !store->isRunningGitOperation(); })) << c.label;

        // What git left: the checkout happened.
        EXPECT_EQ(repository.currentBranch(), c.branchAfter) << c.label;
        if (c.branchAfter.isEmpty()) {
            EXPECT_EQ(repository.head(), first) << c.label;
        }
        if (c.doneTitle.startsWith("Created worktree")) {
            EXPECT_TRUE(worktreeFolders(repository).contains(QFileInfo(worktreeFolder).canonicalFilePath())) << c.label;
            EXPECT_EQ(repository.head(), second) << c.label;
        }
        // Reported as done, with the hook's words as a warning rather than a failure.
        const QString doneTitle =
            c.doneTitle.isEmpty() ? QStringLiteral("Checked out detached HEAD at ") + first.left(7) : c.doneTitle;
        ASSERT_EQ(toasts.size(), 1) << c.label;
        EXPECT_EQ(toasts.first().title, doneTitle + QStringLiteral(", but the post-checkout hook failed: ") + hookText)
            << c.label;
        EXPECT_EQ(toasts.first().symbol, QStringLiteral("exclamationmark.triangle.fill")) << c.label;
        EXPECT_FALSE(toasts.first().isError) << c.label;
        // As after any checkout: the repository is reloaded, and a switch of branch can be undone.
        EXPECT_EQ(store->activeRepository()->currentBranch, c.branchAfter.isEmpty() ? detachedHeadText : c.branchAfter)
            << c.label;
        EXPECT_EQ(store->undoStack().size(), undoPoints + (c.recordsUndo ? 1 : 0)) << c.label;
    }
}

TEST_F(StoreFailingCheckoutHook, StillReportsACheckoutThatDidNotHappenAsFailed) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    installFailingPostCheckoutHook(repository);
    const RepositoryItem item = itemFor(repository, "repo");
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    refreshAndWait(*store);

    store->checkoutBranch(Branch{.name = "missing"});
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_EQ(repository.currentBranch(), QStringLiteral("main"));
}

}  // namespace
