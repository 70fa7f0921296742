#pragma once

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/State/WorkspaceStore.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QObject>
#include <QString>

#include <algorithm>

// A store whose active repository is a real temporary repository, for the store's git actions. The store's
// view of the repository is loaded by `reload()`, the way a full refresh loads it, so a test decides when
// the state it acts on was read. Every toast shown is kept in `toasts`, in order.
class StoreActionsFixture : public ::testing::Test {
protected:
    StoreActionsFixture() {
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        const RepositoryItem item{.name = QStringLiteral("repo"), .localPath = repo.path()};
        repositoryID = item.id;
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
    }

    // Loads the repository's snapshot into the store's item, as a refresh writes it.
    void reload() {
        const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
        const RepositorySnapshot snapshot = actor.loadFullSnapshot(store.historyCommitLimit());
        store.mutateRepositories([&](QList<RepositoryItem>& repositories) {
            for (RepositoryItem& item : repositories) {
                if (item.id != repositoryID) continue;
                item.currentBranch = snapshot.currentBranch;
                item.workingCopyFiles = snapshot.workingCopyFiles;
                item.branches = snapshot.branches;
                item.tags = snapshot.tags;
                item.commits = snapshot.commits;
                item.stashes = snapshot.stashes;
            }
        });
    }

    RepositoryItem repository() const {
        const auto found = std::find_if(store.repositories().cbegin(), store.repositories().cend(),
                                        [&](const RepositoryItem& item) { return item.id == repositoryID; });
        return *found;
    }

    // The working-copy entry of a path on one side; fails the test when there is none.
    FileChange entry(const QString& path, bool staged) const {
        const RepositoryItem item = repository();
        for (const FileChange& file : item.workingCopyFiles) {
            if (file.path == path && file.isStaged == staged) return file;
        }
        ADD_FAILURE() << "no " << (staged ? "staged" : "unstaged") << " entry for " << path.toStdString();
        return {};
    }

    // Loads the entry's diff through the store and returns the entry with its hunks.
    FileChange entryWithHunks(const QString& path, bool staged) {
        const QUuid id = entry(path, staged).id;
        store.setSelectedFileID(id);
        EXPECT_TRUE(finishes(store.loadDiffForSelectedWorkingCopyFile()));
        return entry(path, staged);
    }

    static bool finishes(QFuture<void> future) {
        return waitFor([&] { return future.isFinished(); });
    }

    bool waitForToasts(qsizetype count) {
        return waitFor([&] { return toasts.size() >= count; });
    }

    TempRepo repo;
    WorkspaceStore store;
    QUuid repositoryID;
    QList<ToastMessage> toasts;
};
