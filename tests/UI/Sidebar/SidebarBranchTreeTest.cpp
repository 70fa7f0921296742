#include <gtest/gtest.h>

#include "UI/Sidebar/SidebarBranchTree.h"

#include <QStringList>

namespace {

QList<Branch> branchesNamed(const QStringList& names) {
    QList<Branch> branches;
    for (const QString& name : names) branches.append(Branch{.name = name});
    return branches;
}

QStringList namesOf(const QList<Branch>& branches) {
    QStringList names;
    for (const Branch& branch : branches) names.append(branch.name);
    return names;
}

TEST(SidebarBranchTree, PutsPlainNamesAtTheTopAndTheRestInOneLevelOfFolders) {
    QList<Branch> branches = branchesNamed({"main", "feature/b", "feature/a", "fix/c", "hotfix/d", "feature/ui/login"});
    branches.append(Branch{.name = "feature/remote", .isRemote = true, .remoteName = "origin"});
    branches.append(Branch{.name = "develop", .isRemote = true, .remoteName = "origin"});

    EXPECT_EQ(namesOf(SidebarBranchTree::localBranches(branches)).size(), 6);
    EXPECT_EQ(namesOf(SidebarBranchTree::rootLocalBranches(branches)), QStringList({"main"}));

    const QList<BranchFolderGroup> groups = SidebarBranchTree::groupedLocalBranches(branches);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].prefix, "feature");
    // The repository's order is kept inside a folder.
    EXPECT_EQ(namesOf(groups[0].branches), QStringList({"feature/b", "feature/a", "feature/ui/login"}));
    EXPECT_EQ(groups[1].prefix, "fix");
    EXPECT_EQ(groups[2].prefix, "hotfix");
    EXPECT_EQ(SidebarBranchTree::displayName(groups[0].branches[2], groups[0].prefix), "ui/login");
}

TEST(SidebarBranchTree, OrdersFoldersByCodePointsCaseSensitively) {
    const auto prefixes = [](const QStringList& names) {
        QStringList result;
        for (const BranchFolderGroup& group : SidebarBranchTree::groupedLocalBranches(branchesNamed(names))) {
            result.append(group.prefix);
        }
        return result;
    };
    EXPECT_EQ(prefixes({"hotfix/x", "feature/y", "Release/z"}), QStringList({"Release", "feature", "hotfix"}));
    EXPECT_EQ(prefixes({"feature/y", "Feature/x"}), QStringList({"Feature", "feature"}));
    // A character beyond U+FFFF sorts after U+E000…U+FFFF, as code points do (UTF-16 order would not).
    EXPECT_EQ(prefixes({QString::fromUcs4(U"\U0001F600/a"), QString::fromUcs4(U"\uFF21/b")}),
              QStringList({QString::fromUcs4(U"\uFF21"), QString::fromUcs4(U"\U0001F600")}));
    // Composed and decomposed spellings of one name share a place in the order.
    EXPECT_EQ(prefixes({QString::fromUtf8("e\u0301x/1"), "f/2", QString::fromUtf8("\u00e9/3")}).first(), "f");
}

TEST(SidebarBranchTree, EmptyPiecesDoNotNameAFolder) {
    const QList<BranchFolderGroup> groups = SidebarBranchTree::groupedLocalBranches(branchesNamed({"/x/y", "x/z"}));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].prefix, "x");
    EXPECT_EQ(groups[0].branches.size(), 2);
    EXPECT_TRUE(SidebarBranchTree::groupedLocalBranches({}).isEmpty());
}

}  // namespace
