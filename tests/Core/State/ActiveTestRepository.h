#pragma once

#include "StoreTestSupport.h"

#include <functional>

// A real repository open and active in a store, for tables of operations judged by what git left: the toasts
// as they come, the branches as the store lists them, and the refs as git holds them.
struct ActiveTestRepository {
    TempRepo repo;
    WorkspaceStore store;
    QUuid repositoryID;
    QList<ToastMessage> toasts;

    // Opens the repository under `name` and loads it; called once it holds what the table needs.
    void open(const QString& name) {
        const RepositoryItem item{.name = name, .localPath = repo.path()};
        repositoryID = item.id;
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        reload();
    }

    void reload() { awaitFuture(store.refreshActiveRepository(true)); }

    RepositoryItem active() const { return *store.activeRepository(); }

    Branch listed(const QString& name) const {
        for (const Branch& branch : active().branches)
            if (!branch.isRemote && branch.name == name) return branch;
        ADD_FAILURE() << "no branch " << name.toStdString();
        return {};
    }

    // Waits for the next toast after `action` and answers it.
    ToastMessage toastAfter(const std::function<void()>& action) {
        const qsizetype before = toasts.size();
        action();
        EXPECT_TRUE(waitFor([&] { return toasts.size() > before; })) << "no toast";
        return toasts.size() > before ? toasts.last() : ToastMessage{};
    }

    // Runs `action` and waits until its toast is shown and no git operation runs.
    ToastMessage settled(const std::function<void()>& action) {
        const ToastMessage toast = toastAfter(action);
        EXPECT_TRUE(waitFor([&] { return !store.isRunningGitOperation(); }));
        return toast;
    }

    // The branch's commit; empty when there is no such branch.
    QString tip(const QString& branch) const {
        const auto run = repo.runGit({"rev-parse", "--verify", "--quiet", "refs/heads/" + branch});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }

    // What HEAD points at in full ("refs/heads/main"), empty while detached.
    QString headRef() const {
        return QString::fromUtf8(repo.runGit({"symbolic-ref", "--quiet", "HEAD"}).standardOutput).trimmed();
    }
};
