#include "SidebarTestSupport.h"

#include "UI/Sidebar/RemoteBranchDeletionDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <functional>

namespace {


class SidebarRemoteMenus : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        RepositoryItem repository = repositoryNamed("kelvo", {Branch{.name = "main", .isCurrent = true}});
        repository.branches.append(Branch{.name = "feature/login", .isRemote = true, .remoteName = "origin",
                                          .followedRemoteRef = "refs/heads/feature/login"});
        repository.tags = {TagItem{.name = "v1.0", .commitSHA = "abc1234"}};
        repository.submodules = {SubmoduleItem{.name = "vendor", .state = SubmoduleItem::SyncState::detached}};
        show(repository, {GitRemote("origin", "https://user:secret@github.com/kelvo/app.git", {}),
                          GitRemote("mirror", "ssh://git@mirror.example/app.git", {})});
        services = SidebarMenuServices{
            .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
            .openURL = [this](const QUrl& page) { opened.append(page); },
            .confirmDeleteRemoteBranch = [this](const Branch& branch) { confirmations.append(branch); },
        };
    }

    QList<RemoteGroup> groups() const { return model().content().remoteGroups; }

    SidebarMenuServices services;
    QList<QUrl> opened;
    QList<Branch> confirmations;
};

TEST_F(SidebarRemoteMenus, ARemoteBranchActsOnTheRemoteRefAgainstTheCheckedOutBranch) {
    const RemoteGroup origin = groups()[1];
    const Branch login = origin.branches[0];
    const auto entries = SidebarMenus::remoteBranchMenu(*store, services, "origin", login, "main");
    EXPECT_EQ(describe(entries), QStringList({
                                     "Track & Checkout “feature/login”",
                                     "Pull “origin/feature/login” into “main”",
                                     "Pull with Rebase onto “origin/feature/login”",
                                     "-",
                                     "Merge “origin/feature/login” into “main”",
                                     "Compare with “main”…",
                                     "Copy Remote Branch Name",
                                     "-",
                                     "!Delete Remote Branch “origin/feature/login”",
                                 }));
    EXPECT_EQ(describe(list().menuEntries(rowOf(SidebarRow::Kind::remoteBranch, "feature/login"))), describe(entries));

    choose(entries, "Copy Remote Branch Name");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "origin/feature/login");
    EXPECT_EQ(toasts.last().title, "Copied origin/feature/login");

    // Deleting on a shared server asks first.
    choose(entries, "Delete Remote Branch “origin/feature/login”");
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_EQ(confirmations[0].id, login.id);
}

TEST_F(SidebarRemoteMenus, OnADetachedHeadComparingComparesWithHead) {
    const Branch login = groups()[1].branches[0];
    choose(SidebarMenus::remoteBranchMenu(*store, services, "origin", login, "Detached HEAD"),
           "Compare with “Detached HEAD”…");
    EXPECT_EQ(store->compareBaseRef(), "refs/remotes/origin/feature/login");
    EXPECT_EQ(store->compareTargetRef(), "HEAD");

    choose(SidebarMenus::tagMenu(*store, TagItem{.name = "v1.0"}, "Detached HEAD"), "Compare with Detached HEAD…");
    EXPECT_EQ(store->compareBaseRef(), "refs/tags/v1.0");
    EXPECT_EQ(store->compareTargetRef(), "HEAD");
}

// The remote branch origin/x beside a local branch and a tag both named "origin/x", on the commit main is
// at: git reads the bare "origin/x" as the tag, so an entry that hands it over bare acts on the tag.
TEST_F(SidebarRemoteMenus, EntriesForARemoteBranchActOnItBesideALocalBranchAndATagOfItsName) {
    struct Case {
        const char* entry;
        std::function<void(const TempRepo& work, const QString& remoteWork)> check;
    };
    const QList<Case> cases{
        {"Merge “origin/x” into “main”",
         [](const TempRepo& work, const QString& remoteWork) {
             EXPECT_TRUE(waitFor([&] { return work.head() == remoteWork; })) << "main fast-forwarded onto origin/x";
         }},
        {"Compare with “main”…",
         [this](const TempRepo&, const QString& remoteWork) {
             ASSERT_TRUE(waitFor([&] { return store->compareResult() && !store->isLoadingComparison(); }));
             EXPECT_EQ(store->compareResult()->baseCommitSHA, remoteWork);
         }},
        {"Track origin/x",
         [](const TempRepo& work, const QString&) {
             EXPECT_TRUE(waitFor([&] { return work.runGit({"config", "branch.main.merge"}).exitCode == 0; }));
             EXPECT_EQ(work.git({"config", "branch.main.remote"}), "origin");
             EXPECT_EQ(work.git({"config", "branch.main.merge"}), "refs/heads/x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TempRepo server(TempRepo::Kind::bare), work;
        work.commitFile("a.txt", "a\n", "First");
        work.addRemote("origin", server.path());
        work.createBranch("x");
        work.checkout("x");
        const QString remoteWork = work.commitFile("x.txt", "x\n", "remote x work");
        work.git({"push", "--quiet", "origin", "main", "x"});
        work.checkout("main");
        work.git({"branch", "--quiet", "-D", "x"});
        work.git({"fetch", "--quiet", "origin"});
        work.git({"branch", "origin/x"});
        work.git({"tag", "origin/x"});
        const RepositoryItem repository{.name = "work", .localPath = work.path(), .currentBranch = "main"};
        store->setRepositories({repository});
        store->openRepository(repository.id);
        ASSERT_TRUE(waitFor([&] {
            return store->activeRepository() && store->activeRepository()->branches.size() == 4 &&
                   !store->activeRemotes().isEmpty();
        }));
        const QList<Branch> branches = store->activeRepository()->branches;
        const auto listed = [&](const QString& name, bool isRemote) {
            return *std::find_if(branches.cbegin(), branches.cend(), [&](const Branch& branch) {
                return branch.name == name && branch.isRemote == isRemote;
            });
        };
        choose(SidebarMenus::remoteBranchMenu(*store, services, "origin", listed("x", true), "main") +
                   SidebarMenus::branchMenu(*store, services, listed("main", false), "main", branches),
               c.entry);
        c.check(work, remoteWork);
    }
}

// The remote "up" fetches "+refs/heads/*:refs/remotes/up/team/*" from a server holding both "x" and
// "team/x": the row up/team/x stands for the server's x, and up/team/team/x for its team/x. A ref under
// refs/remotes/up that no fetch refspec maps stands for no branch there.
TEST_F(SidebarRemoteMenus, ARemoteBranchIsActedOnByTheNameItsRemoteGivesIt) {
    TempRepo server(TempRepo::Kind::bare), work;
    work.commitFile("a.txt", "a\n", "First");
    work.addRemote("origin", server.path());
    for (const QString branch : {"x", "team/x"}) {
        work.createBranch(branch);
        work.checkout(branch);
        work.commitFile(QString(branch).replace('/', '-') + ".txt", "\n", branch + " work");
        work.checkout("main");
    }
    work.git({"push", "--quiet", "origin", "main", "x", "team/x"});
    work.git({"remote", "remove", "origin"});
    work.git({"config", "remote.up.url", server.path()});
    work.git({"config", "remote.up.fetch", "+refs/heads/*:refs/remotes/up/team/*"});
    work.git({"fetch", "--quiet", "up"});
    work.git({"update-ref", "refs/remotes/up/stray", "HEAD"});
    const RepositoryItem repository{.name = "work", .localPath = work.path(), .currentBranch = "main"};
    store->setRepositories({repository});
    store->openRepository(repository.id);
    ASSERT_TRUE(waitFor([&] { return store->activeRepository() && store->activeRepository()->branches.size() == 7; }));
    const auto row = [&](const QString& name) {
        const QList<Branch> branches = store->activeRepository()->branches;
        return *std::find_if(branches.cbegin(), branches.cend(),
                             [&](const Branch& branch) { return branch.isRemote && branch.name == name; });
    };
    const auto menu = [&](const QString& name) {
        return SidebarMenus::remoteBranchMenu(*store, services, "up", row(name), "main");
    };

    EXPECT_EQ(describe(menu("stray")), QStringList({"Merge “up/stray” into “main”", "Compare with “main”…",
                                                    "Copy Remote Branch Name"}))
        << "nothing names a remote branch for a ref that follows none";

    // Pulling up/team/team/x brings the server's team/x, as "git pull up team/x" does.
    choose(menu("team/team/x"), "Pull “up/team/team/x” into “main”");
    EXPECT_TRUE(waitFor([&] { return work.fileExists("team-x.txt"); }));
    EXPECT_FALSE(work.fileExists("x.txt"));

    // Deleting up/team/x deletes the server's x, as "git push up --delete x" does, and keeps its team/x.
    choose(menu("team/x"), "Delete Remote Branch “up/team/x”");
    ASSERT_EQ(confirmations.size(), 1);
    store->deleteRemoteBranch(confirmations[0]);
    EXPECT_TRUE(waitFor([&] { return !server.branches().contains("x"); }));
    EXPECT_TRUE(server.branches().contains("team/x"));
}

TEST_F(SidebarRemoteMenus, ARemoteOffersItsWebPageWithoutCredentialsOnlyWhenItHasOne) {
    EXPECT_EQ(describe(SidebarMenus::remoteGroupMenu(*store, services, groups()[1])),
              QStringList({"Fetch “origin”", "Edit Remote “origin”…", "Copy Remote URL", "Open on Web", "-",
                           "!Remove Remote “origin”"}));
    EXPECT_EQ(describe(SidebarMenus::remoteGroupMenu(*store, services, groups()[0])),
              QStringList({"Fetch “mirror”", "Edit Remote “mirror”…", "Copy Remote URL", "-", "!Remove Remote “mirror”"}))
        << "an ssh URL has no web page";
    EXPECT_EQ(describe(SidebarMenus::remoteGroupMenu(*store, services, RemoteGroup{.remoteName = "gone"})),
              QStringList({"Fetch “gone”", "Edit Remote “gone”…", "-", "!Remove Remote “gone”"}));

    const auto origin = SidebarMenus::remoteGroupMenu(*store, services, groups()[1]);
    choose(origin, "Open on Web");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://github.com/kelvo/app"));
    choose(origin, "Copy Remote URL");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://user:secret@github.com/kelvo/app.git") << "as stored";
    EXPECT_EQ(toasts.last().title, "Copied URL for origin");
    choose(origin, "Edit Remote “origin”…");
    EXPECT_TRUE(store->isRemotesSheetPresented());
}

TEST_F(SidebarRemoteMenus, TagSubmoduleAndCIRunMenus) {
    EXPECT_EQ(describe(list().menuEntries(rowOf(SidebarRow::Kind::tag, "v1.0"))),
              QStringList({"Push Tag “v1.0” to Origin", "Compare with main…", "Export Archive (.zip)…", "-",
                           "!Delete Tag “v1.0”"}));

    const auto submodule = list().menuEntries(rowOf(SidebarRow::Kind::submodule, "vendor"));
    EXPECT_EQ(describe(submodule), QStringList({"Manage Submodules…", "Init & Update All (--recursive)"}));
    choose(submodule, "Manage Submodules…");
    EXPECT_TRUE(store->isSubmodulesSheetPresented());

    const CIPipelineRunInfo run{.name = "build", .status = "completed", .htmlURL = "https://github.com/k/k/actions/runs/1"};
    const auto runMenu = SidebarMenus::ciRunMenu(*store, services, run);
    EXPECT_EQ(describe(runMenu), QStringList({"Inspect Jobs & Live Logs…", "-", "Re-run Failed Jobs", "Re-run All Jobs",
                                              "-", "Open in Browser"}));
    choose(runMenu, "Open in Browser");
    EXPECT_EQ(opened.last(), QUrl(*run.htmlURL));
    // Only web pages are opened from what a server sent.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "not a url", ""}) {
        CIPipelineRunInfo other = run;
        other.htmlURL = QString::fromUtf8(address);
        EXPECT_EQ(describe(SidebarMenus::ciRunMenu(*store, services, other)).size(), 4) << address;
    }
    choose(runMenu, "Inspect Jobs & Live Logs…");
    EXPECT_TRUE(store->isCIInspectorSheetPresented());
    EXPECT_EQ(store->ciInspectorTitle(), "GitHub Actions — build");
}

TEST_F(SidebarRemoteMenus, DeletingARemoteBranchHappensOnlyWhenConfirmed) {
    TempRepo server(TempRepo::Kind::bare), work;
    work.commitFile("a.txt", "a\n", "First");
    work.addRemote("origin", server.path());
    work.createBranch("topic");
    work.git({"push", "origin", "main", "topic"});
    work.git({"fetch", "origin"});
    const RepositoryItem repository{.name = "work", .localPath = work.path(), .currentBranch = "main"};
    store->setRepositories({repository});
    store->openRepository(repository.id);
    ASSERT_TRUE(waitFor([&] { return store->activeRepository() && store->activeRepository()->branches.size() == 4; }));
    sidebar = std::make_unique<RepoSidebarView>(*store);
    sidebar->show();
    const auto deleteItem = [&] {
        choose(list().menuEntries(rowOf(SidebarRow::Kind::remoteBranch, "topic")), "Delete Remote Branch “origin/topic”");
        RemoteBranchDeletionDialog* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<RemoteBranchDeletionDialog*>(widget); found && found->isVisible()) dialog = found;
            }
            return dialog != nullptr;
        }));
        return dialog;
    };

    RemoteBranchDeletionDialog* dialog = deleteItem();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QAbstractButton*>("cancelButton")->click();
    QTest::qWait(300);
    EXPECT_TRUE(server.branches().contains("topic")) << "cancelled: nothing deleted";

    dialog = deleteItem();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QAbstractButton*>("deleteRemoteBranchButton")->click();
    EXPECT_TRUE(waitFor([&] { return !server.branches().contains("topic"); }));
}

}  // namespace
