#pragma once

#include "StoreTestSupport.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <algorithm>

// A store whose active repository is a real temporary repository, for the store's git actions. The store's
// view of the repository is loaded by `reload()`, a refresh the test waits for, so a test decides when the
// state it acts on was read. Every toast shown is kept in `toasts`, in order.
class StoreActionsFixture : public StoreTest {
protected:
    StoreActionsFixture() {
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        const RepositoryItem item = itemFor(repo, QStringLiteral("repo"));
        repositoryID = item.id;
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
    }

    void reload() { refreshAndWait(store); }

    RepositoryItem repository() const { return itemNamed(store, repositoryID); }

    // The working-copy entry of a path on one side, with the diff read of it; fails the test when there is
    // none.
    FileChange entry(const QString& path, bool staged) const {
        const RepositoryItem item = repository();
        for (const FileChange& file : item.workingCopyFiles) {
            if (file.path == path && file.isStaged == staged) return item.withItsDiff(file);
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

    // Declared before the store, so it outlives it: work the store finishes while it goes away (a refresh
    // that fails during teardown) may still show a toast.
    QList<ToastMessage> toasts;
    TempRepo repo;
    WorkspaceStore store;
    QUuid repositoryID;
};
