/*
 * Each test gets its own WorkspaceStore, made in SetUp and given up in TearDown. The data folder
 * is cleared and the instance address saved before the store is constructed, and the toast
 * recorder is connected before the repository is added, so a toast raised by that step is kept
 * too. Tests then change `store` through its setters and look widgets up by object name with
 * child().
 */
#pragma once

// A store for the GitLab views: the instance is https://forge.example, the active repository's "origin"
// is a project there, and the account, its projects and the merge requests are set directly, so the views
// are driven without a server. Every toast shown is kept in `toasts`.

#include <gtest/gtest.h>

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/Platform/DataFolder.h"
#include "Core/State/StoreTestSupport.h"
#include "Core/State/WorkspaceStore.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

#include <memory>

class GitLabViewTest : public testing::Test {
protected:
    void SetUp() override {
        clearDataFolder();
        GitLabKeychainStore::setBaseURLString("https://forge.example");
        store = std::make_unique<WorkspaceStore>();
        // The signal brings no toast with it, and the store's toast is optional, so it is copied
        // only when there is one.
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(*store->toast());
        });
        const RepositoryItem item{.name = "kelvo",
                                  .localPath = "/nonexistent/kelvo",
                                  .remoteURL = "git@forge.example:team/kelvo.git",
                                  .currentBranch = "feature/sidebar"};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }
    void TearDown() override {
        // The store goes first, while the address and the folder it worked with are still there;
        // the clean-up after it keeps them from reaching the next test.
        destroyRecordedStore(store);
        QSettings().remove(GitLabKeychainStore::baseURLKey);
        clearDataFolder();
    }

    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
    }

    void signIn() { store->setGitlabUser(GitLabUser{.id = 1, .username = "ann", .name = "Ann Example"}); }

    // The iid is the id less 100, so id 101 gives iid 1 and an address ending in /1. Use ids above
    // 100 to keep the iid positive.
    static GitLabMergeRequest mergeRequest(qint64 id, const QString& title, const QString& state = "opened") {
        return GitLabMergeRequest{.id = id,
                                  .iid = id - 100,
                                  .title = title,
                                  .description = "Moves the lanes.\n\nKeeps merges left.",
                                  .state = state,
                                  .webURL = QStringLiteral("https://forge.example/team/kelvo/-/merge_requests/%1").arg(id - 100),
                                  .author = {.username = "ann"},
                                  .sourceBranch = "feature/sidebar",
                                  .targetBranch = "main",
                                  .sha = "abc123"};
    }

    // EXPECT_NE is used because ASSERT_NE cannot stand in a function that returns a value. A
    // missing widget is therefore reported and null still comes back to the caller.
    template <typename Widget>
    static Widget* child(const QWidget& parent, const char* objectName) {
        auto* found = parent.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << "no widget " << objectName;
        return found;
    }

    std::unique_ptr<WorkspaceStore> store;
    QList<ToastMessage> toasts;
};
