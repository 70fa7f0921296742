#include <gtest/gtest.h>

#include "UI/Sidebar/SidebarRemoteGroups.h"

#include <QStringList>

namespace {

Branch remoteBranch(const QString& name, const std::optional<QString>& remote) {
    return Branch{.name = name, .isRemote = true, .remoteName = remote};
}

TEST(SidebarRemoteGroups, UnitesConfiguredRemotesAndRemotesOfFetchedBranches) {
    const QList<Branch> branches = {
        Branch{.name = "main"},
        remoteBranch("main", "origin"),
        remoteBranch("feature/login", "origin"),
        remoteBranch("stray", std::nullopt),  // no remote name: origin
        remoteBranch("old", "gone"),          // a remote no longer configured
    };
    const QList<GitRemote> remotes = {GitRemote("upstream", "https://u.example/r.git", {}),
                                      GitRemote("Origin", "", {}), GitRemote("origin", "git@h:o/r.git", {})};
    const QList<RemoteGroup> groups = SidebarRemoteGroups::remoteGroups(branches, remotes);

    QStringList names;
    for (const RemoteGroup& group : groups) names.append(group.remoteName);
    EXPECT_EQ(names, QStringList({"Origin", "gone", "origin", "upstream"}));

    EXPECT_EQ(groups[0].url, QString());
    EXPECT_TRUE(groups[0].branches.isEmpty());
    EXPECT_EQ(groups[1].url, std::nullopt);
    ASSERT_EQ(groups[2].branches.size(), 3);
    EXPECT_EQ(groups[2].branches[0].name, "main");
    EXPECT_EQ(groups[2].branches[1].name, "feature/login");
    EXPECT_EQ(groups[2].branches[2].name, "stray");
    EXPECT_EQ(groups[3].url, "https://u.example/r.git");

    EXPECT_TRUE(SidebarRemoteGroups::remoteGroups({Branch{.name = "main"}}, {}).isEmpty());
}

TEST(SidebarRemoteGroups, BrowserURLOpensWebPagesOnlyAndNeverCarriesCredentials) {
    struct Case {
        const char* remote;
        const char* page;  // nullptr: no page
    };
    for (const Case& c : {
             Case{"git@github.com:kelvo/app.git", "https://github.com/kelvo/app"},
             Case{" https://gitlab.example/group/app.git\n", "https://gitlab.example/group/app"},
             Case{"http://forge.example:8080/app", "http://forge.example:8080/app"},
             Case{"https://user:secret@github.com/kelvo/app.git", "https://github.com/kelvo/app"},
             Case{"https://ghp_token@github.com/kelvo/app", "https://github.com/kelvo/app"},
             Case{"ssh://git@github.com/kelvo/app.git", nullptr},
             Case{"/srv/git/app.git", nullptr},
             Case{"git@nohost", nullptr},
             Case{"file:///srv/git/app", nullptr},
             Case{"", nullptr},
         }) {
        const auto page = SidebarRemoteGroups::browserURL(QString::fromUtf8(c.remote));
        if (!c.page) {
            EXPECT_FALSE(page.has_value()) << c.remote;
            continue;
        }
        ASSERT_TRUE(page.has_value()) << c.remote;
        EXPECT_EQ(page->toString(), QString::fromUtf8(c.page)) << c.remote;
    }
}

}  // namespace
