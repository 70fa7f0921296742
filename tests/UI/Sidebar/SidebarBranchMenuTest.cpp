#include "SidebarTestSupport.h"

#include "UI/Sidebar/SidebarMenuEntry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {


Branch local(const QString& name, std::optional<QString> upstream = std::nullopt, bool isCurrent = false) {
    return Branch{.name = name, .isCurrent = isCurrent, .upstream = std::move(upstream)};
}

Branch remote(const QString& name, std::optional<QString> remoteName = QStringLiteral("origin")) {
    return Branch{.name = name, .isRemote = true, .remoteName = std::move(remoteName),
                  .followedRemoteRef = QStringLiteral("refs/heads/") + name};
}

class SidebarBranchMenu : public SidebarTest {
protected:
    QStringList menuOf(const QString& branchName) {
        const int row = rowOf(SidebarRow::Kind::branch, branchName);
        EXPECT_GE(row, 0) << branchName.toStdString();
        return describe(list().menuEntries(row));
    }
    QList<SidebarMenuEntry> entriesOf(const QString& branchName) {
        return list().menuEntries(rowOf(SidebarRow::Kind::branch, branchName));
    }
};

TEST_F(SidebarBranchMenu, TheCheckedOutBranchWithAnUpstreamOffersRemoteItemsAndNothingThatNeedsAnotherBranch) {
    show(repositoryNamed("kelvo", {local("main", "origin/main", true), remote("main")}),
         {GitRemote("origin", "git@github.com:k/k.git", {})});

    EXPECT_EQ(menuOf("main"), QStringList({
                                  "Push “main”",
                                  "Pull “main”",
                                  "Pull “main” with Rebase",
                                  "Push “main” with Options…",
                                  "Tracking Branch >",
                                  "  =Currently tracks origin/main",
                                  "  -",
                                  "  Unset Tracking Branch",
                                  "  -",
                                  "  Track origin/main",
                                  "-",
                                  "New Branch from “main”…",
                                  "Rename “main”…",
                                  "Copy Branch Name",
                                  "-",
                                  "Export Archive (.zip)…",
                              }));
}

TEST_F(SidebarBranchMenu, AnotherBranchWithAnUpstreamCanBePushedButNotPulledAndActsAgainstTheCheckedOutOne) {
    show(repositoryNamed("kelvo", {local("main", std::nullopt, true), local("feature/ui/login", "origin/login")}),
         {GitRemote("origin", "", {})});

    EXPECT_EQ(menuOf("feature/ui/login"), QStringList({
                                              "Checkout “feature/ui/login”",
                                              "-",
                                              "Push “feature/ui/login”",
                                              "Push “feature/ui/login” with Options…",
                                              "Tracking Branch >",
                                              "  =Currently tracks origin/login",
                                              "  -",
                                              "  Unset Tracking Branch",
                                              "  -",
                                              "-",
                                              "New Branch from “feature/ui/login”…",
                                              "Rename “feature/ui/login”…",
                                              "Copy Branch Name",
                                              "-",
                                              "Merge “feature/ui/login” into “main”",
                                              "Rebase “main” onto “feature/ui/login”",
                                              "Compare with “main”…",
                                              "-",
                                              "Export Archive (.zip)…",
                                              "-",
                                              "!Delete Branch “feature/ui/login”",
                                              "!Force Delete Branch “feature/ui/login” (-D)",
                                          }));
}

TEST_F(SidebarBranchMenu, WithoutAnUpstreamTheBranchIsPublishedToItsRemoteOrOneOfThem) {
    // An upstream that is present but empty counts as none.
    const RepositoryItem repository = repositoryNamed("kelvo", {local("main", "", true), local("x")});
    show(repository, {GitRemote("upstream", "", {})});
    QStringList oneRemote = menuOf("x");
    EXPECT_EQ(oneRemote.mid(2, 3), QStringList({"Publish “x” to “upstream”", "Push “x” with Options…", "-"}));
    EXPECT_FALSE(menuOf("main").join('\n').contains("Currently tracks"));

    store->setActiveRemotes({GitRemote("origin", "", {}), GitRemote("backup", "", {})});
    EXPECT_EQ(menuOf("x").mid(2, 4), QStringList({"Publish “x” to… >", "  Publish to “origin” (-u)",
                                                  "  Publish to “backup” (-u)", "Push “x” with Options…"}));

    // Without remotes nothing is pushed, pulled or tracked, even with an upstream.
    store->setActiveRemotes({});
    show(repositoryNamed("kelvo", {local("main", "origin/main", true)}));
    EXPECT_EQ(menuOf("main").mid(0, 3),
              QStringList({"Add Remote to Publish “main”…", "-", "New Branch from “main”…"}));
}

TEST_F(SidebarBranchMenu, TheTrackingSubmenuListsTheFirst25RemoteTrackingBranches) {
    QList<Branch> branches = {local("main", std::nullopt, true)};
    branches.append(remote("stray", std::nullopt));  // no remote name: offered on origin
    for (int i = 1; i < 30; ++i) branches.append(remote(QStringLiteral("b%1").arg(i), "backup"));
    show(repositoryNamed("kelvo", branches), {GitRemote("origin", "", {})});

    const QStringList lines = menuOf("main");
    const qsizetype start = lines.indexOf("Tracking Branch >");
    ASSERT_GE(start, 0);
    QStringList tracked;
    for (qsizetype i = start + 1; i < lines.size() && lines[i].startsWith("  "); ++i) tracked.append(lines[i].trimmed());
    ASSERT_EQ(tracked.size(), 25);
    EXPECT_EQ(tracked.first(), "Track origin/stray");
    EXPECT_EQ(tracked.last(), "Track backup/b24");
}

TEST_F(SidebarBranchMenu, SheetItemsHandTheChosenBranchToTheirSheet) {
    const Branch feature = local("feature/a", "origin/feature/a");
    show(repositoryNamed("kelvo", {local("main", std::nullopt, true), feature}), {GitRemote("origin", "", {})});

    choose(entriesOf("feature/a"), "Push “feature/a” with Options…");
    EXPECT_TRUE(store->isPushSheetPresented());
    EXPECT_EQ(store->pushSheetBranchName(), "feature/a") << "the sheet pushes this branch, not main";

    choose(entriesOf("feature/a"), "New Branch from “feature/a”…");
    EXPECT_TRUE(store->isNewBranchSheetPresented());
    EXPECT_EQ(store->newBranchStartPoint(), "refs/heads/feature/a") << "in full: a branch may be named like a hash";

    choose(entriesOf("feature/a"), "Rename “feature/a”…");
    ASSERT_TRUE(store->renameTargetBranch().has_value());
    EXPECT_EQ(store->renameTargetBranch()->name, "feature/a");

    QGuiApplication::clipboard()->setText("something else");
    choose(entriesOf("feature/a"), "Copy Branch Name");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "feature/a");
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Copied branch name “feature/a”");
    EXPECT_EQ(toasts.last().symbol, "doc.on.clipboard");
}

TEST_F(SidebarBranchMenu, MenuTextsShowAnAmpersandInANameAsItself) {
    show(repositoryNamed("kelvo", {local("main", std::nullopt, true), local("fix&test")}));
    std::unique_ptr<QMenu> menu(SidebarMenuEntries::toMenu(entriesOf("fix&test"), nullptr));
    EXPECT_EQ(menu->actions().first()->text(), "Checkout “fix&&test”");
}

TEST_F(SidebarBranchMenu, ChoosingAnItemRunsItsGitOperation) {
    TempRepo work;
    work.commitFile("a.txt", "a\n", "First");
    work.createBranch("topic");
    const RepositoryItem repository{.name = "work", .localPath = work.path(), .currentBranch = "main"};
    store->setRepositories({repository});
    store->openRepository(repository.id);
    ASSERT_TRUE(waitFor([&] { return store->activeRepository() && store->activeRepository()->branches.size() == 2; }));
    sidebar = std::make_unique<RepoSidebarView>(*store);

    choose(entriesOf("topic"), "Checkout “topic”");
    EXPECT_TRUE(waitFor([&] { return work.currentBranch() == "topic"; }));
}

}  // namespace
