#include <gtest/gtest.h>

#include "Core/GitHub/GitHubService.h"

namespace {

TEST(GitHubServiceParseRemote, ReadsOwnerAndRepositoryOfEveryRemoteForm) {
    struct Case {
        const char* remote;
        const char* owner;
        const char* repo;
    };
    for (const Case& c : {
             Case{"git@github.com:kelvo/App.git", "kelvo", "App"},
             Case{"https://github.com/kelvo/app.git", "kelvo", "app"},
             Case{"https://github.com/kelvo/app", "kelvo", "app"},
             Case{"https://github.com/kelvo/app/", "kelvo", "app"},
             Case{"https://github.com/kelvo/app/tree/main", "kelvo", "app"},
             Case{"https://user:token@github.com/kelvo/app.git", "kelvo", "app"},
             Case{"  ssh://git@GitHub.com/Kelvo/App.git\n", "Kelvo", "App"},
             Case{"git://github.com/kelvo/app", "kelvo", "app"},
             Case{"ssh://git@github.com:22/kelvo/app.git", "kelvo", "app"},
             Case{"https://github.com:443/kelvo/app", "kelvo", "app"},
             // Only a final ".git" goes.
             Case{"https://github.com/kelvo/app.git/", "kelvo", "app.git"},
         }) {
        const auto parsed = GitHubService::parseRemote(QString::fromUtf8(c.remote));
        ASSERT_TRUE(parsed.has_value()) << c.remote;
        EXPECT_EQ(parsed->owner, QString::fromUtf8(c.owner)) << c.remote;
        EXPECT_EQ(parsed->repo, QString::fromUtf8(c.repo)) << c.remote;
    }
}

TEST(GitHubServiceParseRemote, ComparesTheHostNotAPieceOfTheText) {
    for (const char* remote : {
             "", "   ",
             "https://gitlab.com/kelvo/app.git",
             "https://github.com/kelvo",                    // the owner only
             "https://github.com.evil.example/kelvo/app",   // a look-alike host
             "https://evil.example/github.com/kelvo/app",   // the name in the path
             "git@evil.example:github.com/kelvo/app.git",
             "https://notgithub.com/kelvo/app",
             "https://github.com:evil.example/kelvo/app",
             "/srv/git/github.com:kelvo/app",               // a local path
         }) {
        EXPECT_FALSE(GitHubService::parseRemote(QString::fromUtf8(remote)).has_value()) << remote;
    }
}

TEST(GitHubServiceParseRemote, FullNameJoinsOwnerAndRepository) {
    EXPECT_EQ((GitHubRepoIdentifier{.owner = "a b", .repo = "c"}).fullName(), QStringLiteral("a b/c"));
}

}  // namespace
