#include <gtest/gtest.h>

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabService.h"

#include <QSettings>

namespace {

TEST(GitLabServiceParseRemoteURL, FollowsEachRemoteForm) {
    struct Case {
        const char* remote;
        const char* host;  // nullptr: no project
        const char* path;
    };
    for (const Case& c : {
             Case{"git@forge:team/app.git", "forge", "team/app"},
             Case{"git@forge:/team/sub/app", "forge", "team/sub/app"},
             Case{"git@forge:team/app.git/", "forge", "team/app.git"},
             Case{"git@forge:2222/team/app.git", "forge", "2222/team/app"},
             Case{"git@Forge:team/app.git", "forge", "team/app"},
             Case{"git@mygitlabbox:team/app.git", "mygitlabbox", "team/app"},
             Case{"git@forge:app.git", nullptr, nullptr},
             Case{"git@otherhost:team/app.git", nullptr, nullptr},
             Case{"deploy@forge:team/app.git", nullptr, nullptr},
             Case{"ssh://git@forge:2222/team/app.git", "forge", "team/app"},
             Case{"https://user@FORGE:8443/team/sub/app.git/", "forge", "team/sub/app"},
             Case{"https://forge/team/app", "forge", "team/app"},
             Case{"https://forge/app", nullptr, nullptr},
             Case{"https://forge", nullptr, nullptr},
             Case{"https://gitlab.com/group/app.git", "gitlab.com", "group/app"},
             Case{"https://gitlab-mirror/group/app", "gitlab-mirror", "group/app"},
             Case{"  \n", nullptr, nullptr},
         }) {
        const auto parsed = GitLabService::parseRemoteURL(QString::fromUtf8(c.remote), QStringLiteral("forge"));
        if (!c.host) {
            EXPECT_FALSE(parsed.has_value()) << c.remote;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.remote;
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host)) << c.remote;
        EXPECT_EQ(parsed->pathWithNamespace, QString::fromUtf8(c.path)) << c.remote;
    }
}

TEST(GitLabKeychainStoreBaseURL, NormalisesTheSettingAndFallsBackToThePublicInstance) {
    struct Case {
        const char* stored;  // nullptr: no setting
        const char* baseURL;
        const char* host;
    };
    for (const Case& c : {
             Case{nullptr, "https://gitlab.com", "gitlab.com"},
             Case{"   ", "https://gitlab.com", "gitlab.com"},
             Case{"  https://Forge.Example/ ", "https://Forge.Example", "forge.example"},
             Case{"https://forge.example//", "https://forge.example/", "forge.example"},
             Case{"forge.example", "forge.example", "gitlab.com"},  // no scheme: no host to read
         }) {
        QSettings settings;
        if (c.stored) {
            settings.setValue(GitLabKeychainStore::baseURLKey, QString::fromUtf8(c.stored));
        } else {
            settings.remove(GitLabKeychainStore::baseURLKey);
        }
        EXPECT_EQ(GitLabKeychainStore::baseURLString(), QString::fromUtf8(c.baseURL)) << (c.stored ? c.stored : "-");
        EXPECT_EQ(GitLabKeychainStore::configuredHost(), QString::fromUtf8(c.host)) << (c.stored ? c.stored : "-");
    }
    QSettings().remove(GitLabKeychainStore::baseURLKey);
}

}  // namespace
