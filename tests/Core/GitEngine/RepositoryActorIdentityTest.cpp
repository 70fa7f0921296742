#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"

#include <gtest/gtest.h>

TEST(RepositoryActorIdentity, ReadsTheEffectiveValuesTrimmedAndEmptyWhereUnset) {
    TempRepo repo;
    repo.git({"config", "--unset", "user.name"});
    repo.git({"config", "--local", "user.email", "dev@example.com"});
    repo.git({"config", "--local", "gpg.format", "ssh"});
    const RepoGitIdentity identity = actorFor(repo).readRepoIdentity();
    // The name falls back to the test configuration's global value; the signing key is set nowhere.
    EXPECT_EQ(identity.userName, "Kelvo Tester");
    EXPECT_EQ(identity.userEmail, "dev@example.com");
    EXPECT_EQ(identity.signingKey, "");
    EXPECT_EQ(identity.gpgFormat, "ssh");
    EXPECT_EQ(actorWithoutGit(repo).readRepoIdentity(), RepoGitIdentity::empty());
}

TEST(RepositoryActorIdentity, WritesTheProfileAndSigningOnlyWithAKey) {
    TempRepo repo;
    repo.git({"config", "--local", "user.signingkey", "OLDKEY"});
    const RepositoryActor actor = actorFor(repo);

    actor.applyRepoIdentity({.label = "Work", .userName = "-Ada", .userEmail = "ada@work.example", .signingKey = "  "});
    EXPECT_EQ(repo.git({"config", "--local", "user.name"}), "-Ada");
    EXPECT_EQ(repo.git({"config", "--local", "user.email"}), "ada@work.example");
    EXPECT_EQ(repo.git({"config", "--local", "user.signingkey"}), "OLDKEY") << "a blank key leaves signing alone";
    EXPECT_NE(repo.runGit({"config", "--local", "commit.gpgsign"}).exitCode, 0);

    actor.applyRepoIdentity({.label = "Work", .userName = "Ada", .userEmail = "ada@work.example",
                             .signingKey = "~/.ssh/id_ed25519.pub", .gpgFormat = "ssh"});
    EXPECT_EQ(repo.git({"config", "--local", "user.signingkey"}), "~/.ssh/id_ed25519.pub");
    EXPECT_EQ(repo.git({"config", "--local", "gpg.format"}), "ssh");
    EXPECT_EQ(repo.git({"config", "--local", "commit.gpgsign"}), "true");

    EXPECT_THROW(actorWithoutGit(repo).applyRepoIdentity({.userName = "x"}), GitCLIError);
}
