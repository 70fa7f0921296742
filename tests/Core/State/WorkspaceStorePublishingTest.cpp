#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"
#include "TransferTestSupport.h"

#include <QSignalSpy>


namespace {

using WorkspaceStorePublishing = StoreTest;

GitRemote remoteNamed(const QString& name) {
    return GitRemote(name, "/nowhere/" + name, "/nowhere/" + name);
}

// A repository with a commit on main and a branch "feature" one commit ahead, and a bare "origin" that
// holds main.
struct PublishingFixture {
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo work;
    WorkspaceStore store;

    PublishingFixture() {
        work.commitFile("a.txt", "one\n", "First");
        work.addRemote("origin", origin.path());
        work.git({"push", "--quiet", "origin", "main"});
        work.createBranch("feature");
        work.checkout("feature");
        work.commitFile("b.txt", "two\n", "Feature work");
        work.checkout("main");
        activate(store, work);
        store.setActiveRemotes({remoteNamed("origin")});
    }

    QString upstreamOf(const QString& branch) const {
        const auto run = work.runGit({"rev-parse", "--abbrev-ref", branch + "@{upstream}"});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }
    bool originHas(const QString& branch) const {
        return origin.runGit({"rev-parse", "--verify", "--quiet", "refs/heads/" + branch}).exitCode == 0;
    }
};

bool toastIs(const WorkspaceStore& store, const QString& symbol) {
    return store.toast() && store.toast()->symbol == symbol;
}

}  // namespace

TEST_F(WorkspaceStorePublishing, ChoosesTheRemoteAndWordsTheTransfer) {
    struct Case {
        const char* name;
        std::optional<QString> upstream;
        std::optional<QString> toRemote;
        QList<GitRemote> remotes;
        bool forceWithLease;
        QString title;
        QString commandSummary;
    };
    const QList<Case> cases{
        {"unpublished: origin before the first remote", std::nullopt, std::nullopt,
         {remoteNamed("upstream"), remoteNamed("origin")}, false, "Publishing feature → origin",
         "git push -u --progress origin feature"},
        {"unpublished without origin: the first remote", std::nullopt, std::nullopt,
         {remoteNamed("upstream"), remoteNamed("fork")}, false, "Publishing feature → upstream",
         "git push -u --progress upstream feature"},
        {"unpublished, no remotes loaded", std::nullopt, std::nullopt, {}, false, "Publishing feature → origin",
         "git push -u --progress origin feature"},
        {"an empty upstream is no upstream", QString(), std::nullopt, {remoteNamed("origin")}, false,
         "Publishing feature → origin", "git push -u --progress origin feature"},
        {"the upstream's remote", "fork/feature", std::nullopt, {remoteNamed("origin")}, false,
         "Pushing feature → fork", "git push --progress fork feature"},
        {"the caller's remote wins", "fork/feature", "origin", {remoteNamed("fork")}, false,
         "Pushing feature → origin", "git push --progress origin feature"},
        {"forced push", "origin/feature", std::nullopt, {}, true, "Pushing feature → origin",
         "git push --force-with-lease --progress origin feature"},
        {"forced publish", std::nullopt, std::nullopt, {}, true, "Publishing feature → origin",
         "git push -u --force-with-lease --progress origin feature"},
    };
    // No remote of these names exists, so each push fails at once; only the words matter here.
    TempRepo work;
    work.commitFile("a.txt", "one\n", "First");
    WorkspaceStore store;
    activate(store, work);
    for (const Case& c : cases) {
        store.setActiveRemotes(c.remotes);
        // As git reads it: the upstream's remote is what precedes the branch in these short names.
        const std::optional<QString> upstreamRemote =
            c.upstream && !c.upstream->isEmpty() ? std::optional(c.upstream->section(u'/', 0, 0)) : std::nullopt;
        store.publishOrPushBranch(Branch{.name = "feature", .upstream = c.upstream, .upstreamRemote = upstreamRemote},
                                  c.toRemote, c.forceWithLease);
        ASSERT_TRUE(store.activeTransferOperation()) << c.name;
        EXPECT_EQ(store.activeTransferOperation()->title, c.title) << c.name;
        EXPECT_EQ(store.activeTransferOperation()->commandSummary, c.commandSummary) << c.name;
        EXPECT_EQ(store.activeTransferOperation()->symbol, "arrow.up.to.line.circle") << c.name;
        ASSERT_TRUE(waitFor([&] { return idle(store); })) << c.name;
        EXPECT_EQ(transferStatus(store), GitTransferOperationState::Status::failed) << c.name;
    }
}

TEST_F(WorkspaceStorePublishing, PublishingABranchSetsItsUpstream) {
    PublishingFixture fixture;
    TempRepo other(TempRepo::Kind::bare);
    fixture.work.addRemote("upstream", other.path());
    fixture.store.setActiveRemotes({remoteNamed("upstream"), remoteNamed("origin")});
    TransferRecording recording(fixture.store);

    fixture.store.publishOrPushBranch(Branch{.name = "feature"}, std::nullopt, false);
    EXPECT_TRUE(fixture.store.isRunningGitOperation());
    ASSERT_TRUE(waitFor([&] { return idle(fixture.store); }));

    EXPECT_EQ(transferStatus(fixture.store), GitTransferOperationState::Status::succeeded);
    EXPECT_EQ(fixture.upstreamOf("feature"), "origin/feature");
    EXPECT_EQ(fixture.origin.git({"rev-parse", "refs/heads/feature"}), fixture.work.git({"rev-parse", "feature"}));
    EXPECT_EQ(recording.toastTitles(), QStringList{"Published “feature” to origin"});
}

TEST_F(WorkspaceStorePublishing, PushingABranchWhoseUpstreamHasAnotherNameUpdatesThatUpstream) {
    PublishingFixture fixture;
    fixture.work.git({"push", "--quiet", "origin", "feature:other"});
    fixture.work.git({"branch", "--set-upstream-to=origin/other", "feature"});
    fixture.work.checkout("feature");
    fixture.work.commitFile("c.txt", "three\n", "More feature work");
    TransferRecording recording(fixture.store);

    fixture.store.publishOrPushBranch(Branch{.name = "feature", .upstream = "origin/other"}, std::nullopt, false);
    ASSERT_TRUE(waitFor([&] { return idle(fixture.store); }));

    EXPECT_EQ(transferStatus(fixture.store), GitTransferOperationState::Status::succeeded);
    EXPECT_EQ(fixture.origin.git({"rev-parse", "refs/heads/other"}), fixture.work.head());
    EXPECT_FALSE(fixture.originHas("feature")) << "no second branch of the local name";
    EXPECT_EQ(fixture.upstreamOf("feature"), "origin/other");
    EXPECT_EQ(recording.toastTitles(), QStringList{"Pushed “feature” to origin"});
}

TEST_F(WorkspaceStorePublishing, ANameReadAsAnOptionIsRefusedWithAToast) {
    PublishingFixture fixture;
    TransferRecording recording(fixture.store);

    fixture.store.publishOrPushBranch(Branch{.name = "--delete"}, std::nullopt, false);
    ASSERT_TRUE(waitFor([&] { return idle(fixture.store); }));

    ASSERT_EQ(transferStatus(fixture.store), GitTransferOperationState::Status::failed);
    const auto message = fixture.store.activeTransferOperation()->errorMessage;
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains("--delete")) << message->toStdString();
    ASSERT_EQ(recording.toasts.size(), 1);
    EXPECT_EQ(recording.toasts[0].title, *message);
    EXPECT_TRUE(recording.toasts[0].isError);
    EXPECT_TRUE(fixture.originHas("main")) << "nothing was deleted";
}

TEST_F(WorkspaceStorePublishing, SettingAndClearingAnUpstream) {
    PublishingFixture fixture;
    fixture.work.git({"push", "--quiet", "origin", "feature"});
    fixture.work.git({"fetch", "--quiet", "origin"});
    QSignalSpy busy(&fixture.store, &WorkspaceStore::isRunningGitOperationChanged);
    const Branch feature{.name = "feature"};

    fixture.store.setBranchUpstream(feature, "origin/feature");
    ASSERT_TRUE(waitFor([&] { return fixture.store.toast().has_value(); }));
    EXPECT_EQ(fixture.store.toast()->title, "“feature” now tracks origin/feature");
    EXPECT_EQ(fixture.store.toast()->symbol, "link");
    EXPECT_FALSE(fixture.store.toast()->isError);
    EXPECT_EQ(fixture.upstreamOf("feature"), "origin/feature");

    fixture.store.setBranchUpstream(feature, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return toastIs(fixture.store, "link.badge.plus"); }));
    EXPECT_EQ(fixture.store.toast()->title, "Cleared upstream tracking for “feature”");
    EXPECT_EQ(fixture.upstreamOf("feature"), "");

    fixture.store.setBranchUpstream(feature, "origin/no-such-branch");
    ASSERT_TRUE(waitFor([&] { return toastIs(fixture.store, "exclamationmark.triangle.fill"); }));
    EXPECT_TRUE(fixture.store.toast()->title.contains("no-such-branch")) << fixture.store.toast()->title.toStdString();
    EXPECT_EQ(fixture.store.toast()->symbol, "exclamationmark.triangle.fill");

    EXPECT_EQ(busy.count(), 0) << "not a long operation";
    EXPECT_FALSE(fixture.store.activeTransferOperation());
}

TEST_F(WorkspaceStorePublishing, CheckingOutARemoteBranchWithTracking) {
    PublishingFixture fixture;
    fixture.work.git({"push", "--quiet", "origin", "feature:topic"});
    fixture.work.git({"fetch", "--quiet", "origin"});

    fixture.store.checkoutTrackingRemoteBranch("origin", "topic");
    ASSERT_TRUE(waitFor([&] { return fixture.store.toast().has_value(); }));
    EXPECT_EQ(fixture.store.toast()->title, "Checked out & tracking origin/topic");
    EXPECT_EQ(fixture.store.toast()->symbol, "arrow.triangle.branch");
    EXPECT_FALSE(fixture.store.toast()->isError);
    EXPECT_EQ(fixture.work.currentBranch(), "topic");
    EXPECT_EQ(fixture.upstreamOf("topic"), "origin/topic");

    // The local namesake exists now, so a second checkout fails with git's message.
    fixture.store.checkoutTrackingRemoteBranch("origin", "topic");
    ASSERT_TRUE(waitFor([&] { return toastIs(fixture.store, "exclamationmark.triangle.fill"); }));
    EXPECT_TRUE(fixture.store.toast()->title.contains("already exists")) << fixture.store.toast()->title.toStdString();
}

TEST_F(WorkspaceStorePublishing, PushesToTheUpstreamsRemoteWhenItsShortNameIsAmbiguous) {
    PublishingFixture fixture;
    fixture.work.git({"branch", "--quiet", "--set-upstream-to=origin/main", "main"});
    // A local branch named like the upstream: git's short name of the upstream turns "remotes/origin/main".
    fixture.work.createBranch("origin/main");
    fixture.work.commitFile("c.txt", "three\n", "Main work");
    refreshAndWait(fixture.store);
    const auto repository = fixture.store.activeRepository();
    ASSERT_TRUE(repository);
    std::optional<Branch> main;
    for (const Branch& branch : repository->branches)
        if (!branch.isRemote && branch.name == "main") main = branch;
    ASSERT_TRUE(main);
    EXPECT_EQ(main->upstream, "remotes/origin/main") << "the short name stays as git shows it";
    EXPECT_EQ(fixture.store.pushRemote(*main), "origin");
    TransferRecording recording(fixture.store);

    fixture.store.publishOrPushBranch(*main, std::nullopt, false);
    ASSERT_TRUE(waitFor([&] { return idle(fixture.store); }));

    EXPECT_EQ(transferStatus(fixture.store), GitTransferOperationState::Status::succeeded);
    EXPECT_EQ(fixture.origin.git({"rev-parse", "refs/heads/main"}), fixture.work.head());
    EXPECT_EQ(recording.toastTitles(), QStringList{"Pushed “main” to origin"});
}

TEST_F(WorkspaceStorePublishing, ABranchTrackingALocalBranchPushesToTheDefaultRemote) {
    TempRepo work;
    work.commitFile("a.txt", "one\n", "First");
    WorkspaceStore store;
    activate(store, work);
    store.setActiveRemotes({remoteNamed("upstream"), remoteNamed("origin")});
    const Branch onLocal{.name = "topic", .upstream = "feature/x", .upstreamRemote = ".",
                         .upstreamRemoteRef = "refs/heads/feature/x"};

    EXPECT_EQ(store.pushRemote(onLocal), "origin") << "never \"feature\", nor the repository itself";
}
