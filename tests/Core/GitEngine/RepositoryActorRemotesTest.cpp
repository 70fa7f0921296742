/*
 * Drives RepositoryActor's remote calls against a temporary git repository. The actor makes the
 * changes, and the tests read them back both through loadRemotes and through direct git commands,
 * so a mistake in the actor's own listing cannot hide a wrong write. Calls that git refuses must
 * surface as GitCLIError.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QDir>

namespace {

// GoogleTest builds a new fixture for each test, so no remote carries over from one test to the
// next.
class RepositoryActorRemotesTest : public testing::Test {
protected:
    TempRepo repo;
    // Must stay below repo: members are initialised in declaration order, and this one reads
    // repo.path().
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
    // Folders with blanks in their names, which reach git as one argument each.
    const QString firstURL = QDir::tempPath() + "/kelvo remote one.git";
    const QString secondURL = QDir::tempPath() + "/kelvo remote two.git";
};

TEST_F(RepositoryActorRemotesTest, AddsListsRepointsAndRemovesRemotes) {
    EXPECT_TRUE(actor.loadRemotes().isEmpty());

    actor.addRemote("origin", firstURL);
    actor.addRemote("upstream", "https://example.invalid/team/project.git");
    const QList<GitRemote> remotes = actor.loadRemotes();
    ASSERT_EQ(remotes.size(), 2);
    EXPECT_EQ(remotes[0], GitRemote("origin", firstURL, firstURL));
    EXPECT_EQ(remotes[1].name, "upstream");
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), firstURL);

    actor.setRemoteURL("origin", secondURL);
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), secondURL);
    // With no separate push URL set, git answers with the fetch URL, so pushes follow the
    // repointing too.
    EXPECT_EQ(repo.git({"remote", "get-url", "--push", "origin"}), secondURL);

    actor.removeRemote("upstream");
    ASSERT_EQ(actor.loadRemotes().size(), 1);
    EXPECT_EQ(actor.loadRemotes()[0].name, "origin");
}

TEST_F(RepositoryActorRemotesTest, KeepsASeparatePushURLApart) {
    actor.addRemote("origin", firstURL);
    repo.git({"remote", "set-url", "--push", "origin", secondURL});

    EXPECT_EQ(actor.loadRemotes(), QList<GitRemote>{GitRemote("origin", firstURL, secondURL)});
}

TEST_F(RepositoryActorRemotesTest, FailsWithGitsMessageForNamesThatDoNotFit) {
    actor.addRemote("origin", firstURL);

    try {
        actor.addRemote("origin", secondURL);
        FAIL() << "an existing name must not be added again";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
        EXPECT_TRUE(error.standardError().contains("already exists")) << error.standardError().toStdString();
    }
    // The refused add must leave the first URL in place.
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), firstURL);

    EXPECT_THROW(actor.removeRemote("nowhere"), GitCLIError);
    EXPECT_THROW(actor.setRemoteURL("nowhere", secondURL), GitCLIError);
}

}  // namespace
