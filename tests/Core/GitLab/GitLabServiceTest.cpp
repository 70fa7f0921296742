/*
 * Checks the text handling around GitLab addresses: reading a project from a git remote, encoding
 * its path for the API, and normalising the stored instance address. The first two work on plain
 * strings, while the address tests go through the application's QSettings. Those tests share one
 * key, so they remove it at the end to leave no address behind for later tests.
 */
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
             // Only the configured instance's host counts: a look-alike or the public host is another
             // server, where a same-named project is not this one.
             Case{"git@mygitlabbox:team/app.git", nullptr, nullptr},
             Case{"git@forge:app.git", nullptr, nullptr},
             Case{"git@otherhost:team/app.git", nullptr, nullptr},
             Case{"deploy@forge:team/app.git", nullptr, nullptr},
             Case{"ssh://git@forge:2222/team/app.git", "forge", "team/app"},
             Case{"https://user@FORGE:8443/team/sub/app.git/", "forge", "team/sub/app"},
             Case{"https://forge/team/app", "forge", "team/app"},
             Case{"https://forge/app", nullptr, nullptr},
             Case{"https://forge", nullptr, nullptr},
             Case{"https://gitlab.com/group/app.git", nullptr, nullptr},
             Case{"https://gitlab-mirror/group/app", nullptr, nullptr},
             Case{"https://forge.evil.example/team/app", nullptr, nullptr},
             Case{"https://evil.example/forge/team/app", nullptr, nullptr},
             Case{"git@forge.evil:team/app", nullptr, nullptr},
             Case{"  \n", nullptr, nullptr},
         }) {
        const auto parsed = GitLabService::parseRemoteURL(QString::fromUtf8(c.remote), QStringLiteral("forge"));
        if (!c.host) {
            EXPECT_FALSE(parsed.has_value()) << c.remote;
            continue;
        }
        // Ends the test here on a missing value, because the next lines read through the optional.
        ASSERT_TRUE(parsed.has_value()) << c.remote;
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host)) << c.remote;
        EXPECT_EQ(parsed->pathWithNamespace, QString::fromUtf8(c.path)) << c.remote;
    }
}

TEST(GitLabProjectIdentifier, EncodesEveryCharacterButLettersAndDigits) {
    EXPECT_EQ((GitLabProjectIdentifier{"forge", "team/app"}.encodedPath()), QStringLiteral("team%2Fapp"));
    // Even "-", "_" and "." are encoded here, though a URL may hold them as they are; for example
    // "my_app.ui" becomes "my%5Fapp%2Eui".
    EXPECT_EQ((GitLabProjectIdentifier{"forge", "team/sub-group/my_app.ui"}.encodedPath()),
              QStringLiteral("team%2Fsub%2Dgroup%2Fmy%5Fapp%2Eui"));
    EXPECT_EQ((GitLabProjectIdentifier{"forge", "a&b/c+d=e;f?g"}.encodedPath()),
              QStringLiteral("a%26b%2Fc%2Bd%3De%3Bf%3Fg"));
}

TEST(GitLabKeychainStoreBaseURL, NormalisesTheSettingAndFallsBackToThePublicInstance) {
    struct Case {
        const char* stored;  // nullptr: no setting
        const char* baseURL;
        const char* host;
    };
    // Blanks around the address and a single trailing slash are removed, so "//" leaves one slash.
    // The address keeps its case, but the host is put in lower case so that it can be compared
    // with the host of a remote.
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
            // The case without a setting needs the key removed, since a value stored earlier would
            // be read instead of the default.
            settings.remove(GitLabKeychainStore::baseURLKey);
        }
        EXPECT_EQ(GitLabKeychainStore::baseURLString(), QString::fromUtf8(c.baseURL)) << (c.stored ? c.stored : "-");
        EXPECT_EQ(GitLabKeychainStore::configuredHost(), QString::fromUtf8(c.host)) << (c.stored ? c.stored : "-");
    }
    QSettings().remove(GitLabKeychainStore::baseURLKey);
}

TEST(GitLabKeychainStoreBaseURL, WritesTheAddressNormalised) {
    // The slash is removed before the check for an empty address, so "/" alone also ends up as the
    // public instance.
    for (const auto& [typed, stored] : {std::pair{" https://forge.example/ ", "https://forge.example"},
                                        std::pair{"", "https://gitlab.com"},
                                        std::pair{" \n", "https://gitlab.com"},
                                        std::pair{"/", "https://gitlab.com"},
                                        std::pair{"forge.example", "forge.example"}}) {
        GitLabKeychainStore::setBaseURLString(QString::fromUtf8(typed));
        // Reads the setting directly, because baseURLString() normalises as well and would hide a
        // value that was stored as typed.
        EXPECT_EQ(QSettings().value(GitLabKeychainStore::baseURLKey).toString(), QString::fromUtf8(stored)) << typed;
    }
    QSettings().remove(GitLabKeychainStore::baseURLKey);
}

}  // namespace
