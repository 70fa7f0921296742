#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/ToolModels.h"

TEST(ExternalDevApp, InstalledExactlyWhenALocationWasFound) {
    const ExternalDevApp found{.name = "Editor", .bundleID = "org.example.editor",
                               .appURL = QUrl::fromLocalFile("/opt/editor")};
    const ExternalDevApp launcherOnly{.name = "Editor", .bundleID = "org.example.editor",
                                      .cliExecutable = "/usr/bin/editor"};
    EXPECT_TRUE(found.isInstalled());
    EXPECT_FALSE(launcherOnly.isInstalled());
    EXPECT_EQ(found.id(), launcherOnly.id());
    EXPECT_NE(found, launcherOnly);
    EXPECT_EQ((QSet<ExternalDevApp>{found, launcherOnly, ExternalDevApp(found)}.size()), 2);
}

TEST(ExternalDevAppCategory, RawValueRoundTrip) {
    using Category = ExternalDevApp::Category;
    for (const auto& [category, raw] : {std::pair{Category::editor, "editor"}, std::pair{Category::diffTool, "diffTool"},
                                        std::pair{Category::mergeTool, "mergeTool"}}) {
        EXPECT_EQ(rawValue(category), raw);
        EXPECT_EQ(externalDevAppCategoryFromRawValue(QString(raw)), category);
    }
    for (const char* rejected : {"Editor", "difftool", "merge", ""})
        EXPECT_FALSE(externalDevAppCategoryFromRawValue(QString(rejected)).has_value()) << rejected;
}

TEST(SubmoduleDetail, ShortSHAAndIdentity) {
    struct Case {
        QString sha;
        QString expected;
    };
    for (const Case& c : {Case{"4b825dc642cb6eb9a060e54bf8d69288fbee4904", "4b825dc"}, Case{"", ""},
                          Case{"4b825", "4b825"}}) {
        EXPECT_EQ(SubmoduleDetail{.commitSHA = c.sha}.shortSHA(), c.expected) << c.sha.toStdString();
    }
    const SubmoduleDetail clean{.name = "lib", .path = "vendor/lib", .state = SubmoduleDetail::State::clean};
    SubmoduleDetail modified = clean;
    modified.state = SubmoduleDetail::State::modified;
    EXPECT_EQ(clean.id(), modified.id());
    EXPECT_NE(clean, modified);
}

TEST(SubmoduleDetailState, RawValuesAreTheLabels) {
    using State = SubmoduleDetail::State;
    for (const auto& [state, raw] : {std::pair{State::clean, "Clean"}, std::pair{State::modified, "Modified"},
                                     std::pair{State::uninitialized, "Uninitialized"},
                                     std::pair{State::conflict, "Conflict"}}) {
        EXPECT_EQ(rawValue(state), raw);
        EXPECT_EQ(submoduleDetailStateFromRawValue(QString(raw)), state);
    }
    for (const char* rejected : {"uninitialized", "clean", "CONFLICT", ""})
        EXPECT_FALSE(submoduleDetailStateFromRawValue(QString(rejected)).has_value()) << rejected;
}

TEST(SSHKeyInfoAndGitHookItem, IdentityIsThePathAndEqualityCoversEveryField) {
    const SSHKeyInfo key{.name = "id_ed25519", .keyType = "ssh-ed25519", .comment = "me@host",
                         .publicKeyPath = "/h/.ssh/id_ed25519.pub", .privateKeyPath = "/h/.ssh/id_ed25519"};
    SSHKeyInfo renamed = key;
    renamed.comment = "other";
    EXPECT_EQ(key.id(), renamed.id());
    EXPECT_NE(key, renamed);
    EXPECT_EQ(key, SSHKeyInfo(key));

    const GitHookItem hook{.name = "pre-commit", .path = "/r/.git/hooks/pre-commit", .isEnabled = true};
    GitHookItem disabled = hook;
    disabled.isEnabled = false;
    EXPECT_EQ(hook.id(), disabled.id());
    EXPECT_NE(hook, disabled);
    EXPECT_EQ((QSet<GitHookItem>{hook, disabled, GitHookItem(hook)}.size()), 2);
}
