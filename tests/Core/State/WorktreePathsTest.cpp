/*
 * Pins how worktree folders and base refs are derived from plain strings and a branch list. A
 * suggested sibling replaces the repository's last path component with its name and the branch,
 * while a chosen parent folder gains the branch as one component.
 */
#include "Core/State/WorktreePaths.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(WorktreePaths, SuggestsAFolderBesideTheRepositoryNamedAfterItAndTheBranch) {
    const QString home = QDir::homePath();
    struct Case { QString localPath; QString name; QString branch; std::optional<QString> path; };
    // Slashes and inner spaces in the branch become dashes, outer whitespace is trimmed, and a
    // blank branch gives no suggestion.
    const QList<Case> cases{
        {"/work/app", "app", "feature/payments", "/work/app-feature-payments"},
        {"/work/app", "app", "  feature/payments \n", "/work/app-feature-payments"},
        {"~/src/app", "app", "feature/login page", home + "/src/app-feature-login-page"},
        // The library's name, not the folder's.
        {"/work/app-folder/", "Shop", "fix", "/work/Shop-fix"},
        {"/work/app", "app", "   ", std::nullopt},
        {"/work/app", "app", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorktreePaths::suggestedSiblingPath(c.localPath, c.name, c.branch), c.path)
            << c.localPath.toStdString() << " " << c.branch.toStdString();
}

TEST(WorktreePaths, AChosenFolderTakesTheBranchAsOneMoreComponent) {
    struct Case { QString branch; QString path; };
    // Unlike the sibling suggestion, a space stays as it is here, and an empty branch yields the
    // chosen folder itself.
    for (const Case& c : {Case{"feature/payments", "/tmp/trees/feature-payments"}, Case{"", "/tmp/trees"},
                          Case{"my branch", "/tmp/trees/my branch"}})
        EXPECT_EQ(WorktreePaths::pathInChosenFolder("/tmp/trees", c.branch), c.path) << c.branch.toStdString();
}

TEST(WorktreePaths, ANewBranchStartsAtTheCurrentBranchOrAtHeadWhenDetached) {
    EXPECT_EQ(WorktreePaths::newBranchBaseRef("main", {Branch{.name = "main", .gitShortName = "main"}}), "main");
    EXPECT_EQ(WorktreePaths::newBranchBaseRef("main", {}), "refs/heads/main") << "not listed: named in full";
    EXPECT_EQ(WorktreePaths::newBranchBaseRef("Detached HEAD", {}), "HEAD");
    // With no current branch name there is no base ref, not even HEAD.
    EXPECT_EQ(WorktreePaths::newBranchBaseRef("", {}), std::nullopt);
}
