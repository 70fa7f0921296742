/*
 * Checks the bookkeeping WorkspaceStore does around repositories: the per-repository actors, the
 * active repository with the folder lists, and the busy flag for git operations. The tests build a
 * store on the stack, drive it through its public methods and compare getters, with QSignalSpy
 * counting change signals where a needless or missing signal would matter.
 */
#include "StoreTestSupport.h"

#include <QThread>

namespace {

using StoreRegistry = StoreTest;

TEST_F(StoreRegistry, OneActorPerRepositoryMadeOnFirstUse) {
    WorkspaceStore store;
    const RepositoryItem plain{.name = "plain", .localPath = "/srv/git/plain"};
    const RepositoryItem tilde{.name = "tilde", .localPath = "~/projects/kelvo"};
    QSignalSpy registry(&store, &WorkspaceStore::actorsChanged);

    const auto first = store.actorFor(plain);
    EXPECT_EQ(store.actorFor(plain), first);
    EXPECT_EQ(registry.count(), 1) << "an existing actor is handed out as it is";
    EXPECT_EQ(first->repositoryURL(), "/srv/git/plain");
    // The stored path keeps its "~", so the actor has to expand it: "~/projects/kelvo" becomes
    // "projects/kelvo" under the home folder.
    EXPECT_EQ(store.actorFor(tilde)->repositoryURL(), QDir::home().filePath("projects/kelvo"));

    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.remove(plain.id); });
    EXPECT_NE(store.actorFor(plain), first) << "after removal the next use makes a new one";
}

TEST_F(StoreRegistry, TheActiveRepositoryAndTheFolderLists) {
    WorkspaceStore store;
    const QUuid folder = QUuid::createUuid();
    const RepositoryItem loose1{.name = "loose1"}, filed{.name = "filed", .logicalFolderID = folder},
                         loose2{.name = "loose2"};
    store.setRepositories({loose1, filed, loose2});

    EXPECT_FALSE(store.activeRepositoryIndex());
    store.setActiveRepositoryID(QUuid::createUuid());
    EXPECT_FALSE(store.activeRepository()) << "an id that names nothing";
    store.setActiveRepositoryID(loose2.id);
    // The index counts in the full list {loose1, filed, loose2}, not among the unfiled
    // repositories, where loose2 would be at 1.
    EXPECT_EQ(store.activeRepositoryIndex(), 2);
    EXPECT_EQ(store.activeRepository()->name, "loose2");

    const auto names = [](const QList<RepositoryItem>& items) {
        QStringList result;
        for (const RepositoryItem& item : items) result.append(item.name);
        return result;
    };
    // std::nullopt asks for the repositories in no folder, not for all of them.
    EXPECT_EQ(names(store.repositories(std::nullopt)), (QStringList{"loose1", "loose2"}));
    EXPECT_EQ(names(store.repositories(folder)), QStringList{"filed"});
    EXPECT_TRUE(store.repositories(QUuid::createUuid()).isEmpty());
}

TEST_F(StoreRegistry, TheBusyFlagStaysUpWhileAnyOperationRuns) {
    WorkspaceStore store;
    QSignalSpy busy(&store, &WorkspaceStore::isRunningGitOperationChanged);

    auto first = store.beginGitOperation();
    auto second = store.beginGitOperation();
    EXPECT_TRUE(store.isRunningGitOperation());
    // The flag was already up when the second operation began, so that one sends no signal.
    EXPECT_EQ(busy.count(), 1);

    auto copy = first;
    first.end();
    EXPECT_TRUE(store.isRunningGitOperation()) << "a copy still holds the first operation";
    copy.end();
    EXPECT_TRUE(store.isRunningGitOperation()) << "the second operation still runs";

    // The last copy may go on another thread; the flag follows on the main thread.
    std::thread([token = std::move(second)]() mutable { token.end(); }).join();
    ASSERT_TRUE(waitFor([&] { return !store.isRunningGitOperation(); }));
    // One signal for going up and one for coming down, over both operations.
    EXPECT_EQ(busy.count(), 2);
}

} // namespace
