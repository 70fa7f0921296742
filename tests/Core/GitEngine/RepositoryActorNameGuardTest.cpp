#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <functional>

namespace {

// Names from people, files or servers that begin with "-" are refused before git starts: the actor's git
// here does not exist, so any run would fail to launch instead.
TEST(RepositoryActorNameGuard, RefusesNamesThatGitWouldReadAsOptions) {
    const TempRepo repo;
    const RepositoryActor actor(repo.path(), GitCLIExecutor(repo.filePath("no-git-here")));
    const QString option = "--upload-pack=touch owned";

    const QList<std::pair<const char*, std::function<void()>>> operations{
        {"cherryPick", [&] { actor.cherryPick(option); }},
        {"revertCommit", [&] { actor.revertCommit(option); }},
        {"deleteBranch", [&] { actor.deleteBranch(option, true); }},
        {"renameBranch old", [&] { actor.renameBranch(option, "new"); }},
        {"renameBranch new", [&] { actor.renameBranch("old", option); }},
        {"deleteRemoteBranch remote", [&] { actor.deleteRemoteBranch(option, "main"); }},
        {"deleteRemoteBranch branch", [&] { actor.deleteRemoteBranch("origin", option); }},
        {"loadCommits", [&] { actor.loadCommits(option, 10); }},
        {"reset", [&] { actor.reset(option, GitResetMode::hard); }},
        {"checkoutCommit", [&] { actor.checkoutCommit(option); }},
        {"createTag name", [&] { actor.createTag(option, QString("message"), "HEAD"); }},
        {"createTag target", [&] { actor.createTag("v1", std::nullopt, option); }},
        {"deleteTag", [&] { actor.deleteTag(option); }},
        {"pushTag name", [&] { actor.pushTag(option, "origin"); }},
        {"pushTag remote", [&] { actor.pushTag("v1", option); }},
        {"exportCommitPatch", [&] { actor.exportCommitPatch(option); }},
        {"addRemote name", [&] { actor.addRemote(option, "https://example.invalid/r.git"); }},
        {"addRemote url", [&] { actor.addRemote("origin", option); }},
        {"removeRemote", [&] { actor.removeRemote(option); }},
        {"setRemoteURL name", [&] { actor.setRemoteURL(option, "https://example.invalid/r.git"); }},
        {"setRemoteURL url", [&] { actor.setRemoteURL("origin", option); }},
        {"loadBlame", [&] { actor.loadBlame("file.txt", option); }},
        {"checkoutBranch", [&] { actor.checkoutBranch(option); }},
        {"createBranch", [&] { actor.createBranch(option, false); }},
        {"createBranch and switch", [&] { actor.createBranch(option, true); }},
        {"restoreBranch name", [&] { actor.restoreBranch(option, "HEAD"); }},
        {"restoreBranch commit", [&] { actor.restoreBranch("main", option); }},
        {"mergeBranch", [&] { actor.mergeBranch(option); }},
        {"rebaseOnto", [&] { actor.rebaseOnto(option); }},
        {"setBranchUpstream branch", [&] { actor.setBranchUpstream(option, std::nullopt); }},
        {"setBranchUpstream upstream", [&] { actor.setBranchUpstream("main", option); }},
        {"checkoutTrackingRemoteBranch remote", [&] { actor.checkoutTrackingRemoteBranch(option, "main"); }},
        {"checkoutTrackingRemoteBranch branch", [&] { actor.checkoutTrackingRemoteBranch("origin", option); }},
        {"pullWithOptions remote", [&] { actor.pullWithOptions(option, std::nullopt, false, false); }},
        {"pullWithOptions branch", [&] { actor.pullWithOptions("origin", option, false, false); }},
        {"pushWithOptions remote", [&] { actor.pushWithOptions(option, "main", false, false, false); }},
        {"pushWithOptions branch", [&] { actor.pushWithOptions("origin", option, false, false, false); }},
        {"pushSpecificBranch remote", [&] { actor.pushSpecificBranch("main", option, false, false); }},
        {"pushSpecificBranch branch", [&] { actor.pushSpecificBranch(option, "origin", false, false); }},
    };
    for (const auto& [name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " accepted the name";
        } catch (const GitCLIError& error) {
            EXPECT_EQ(error.kind(), GitCLIError::Kind::invalidArgument) << name;
            EXPECT_TRUE(error.errorDescription().contains(option)) << name;
        }
    }
}

// The refusal names the value it refused; a URL's credentials never show in it.
TEST(RepositoryActorNameGuard, ARefusedURLIsNamedWithItsCredentialsMasked) {
    const TempRepo repo;
    const RepositoryActor actor(repo.path(), GitCLIExecutor(repo.filePath("no-git-here")));
    try {
        actor.setRemoteURL("origin", "-https://user:s3cret@example.invalid/r.git");
        ADD_FAILURE() << "accepted the URL";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.kind(), GitCLIError::Kind::invalidArgument);
        EXPECT_TRUE(error.errorDescription().contains("-https://***@example.invalid/r.git"))
            << error.errorDescription().toStdString();
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains("s3cret"));
    }
}

}  // namespace
