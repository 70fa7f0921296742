#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"

#include <QSignalSpy>

namespace {

Commit commitWithSubject(const QString& subject) {
    Commit commit;
    commit.sha = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    commit.subject = subject;
    return commit;
}

} // namespace

TEST(StoreNotifyRule, AssignmentsNotifyOnlyOnARealChange) {
    WorkspaceStore store;

    QSignalSpy busy(&store, &WorkspaceStore::isRunningGitOperationChanged);
    store.setIsRunningGitOperation(false);
    EXPECT_EQ(busy.count(), 0);
    store.setIsRunningGitOperation(true);
    EXPECT_EQ(busy.count(), 1);

    QSignalSpy commitSelection(&store, &WorkspaceStore::selectedCommitIDChanged);
    store.setSelectedCommitID(std::nullopt);
    EXPECT_EQ(commitSelection.count(), 0) << "absent to absent";
    const QUuid id = QUuid::createUuid();
    store.setSelectedCommitID(id);
    store.setSelectedCommitID(id);
    EXPECT_EQ(commitSelection.count(), 1);

    QSignalSpy filter(&store, &WorkspaceStore::libraryFilterChanged);
    const QUuid folderA = QUuid::createUuid();
    store.setLibraryFilter(LibraryFilter::folder(folderA));
    store.setLibraryFilter(LibraryFilter::folder(QUuid::createUuid()));
    EXPECT_EQ(filter.count(), 2) << "another folder is another filter";
    const LibraryFilter current = store.libraryFilter();
    store.setLibraryFilter(current);
    EXPECT_EQ(filter.count(), 2);

    QSignalSpy scoped(&store, &WorkspaceStore::scopedCommitsChanged);
    store.setScopedCommits(QList<Commit>{});
    EXPECT_EQ(scoped.count(), 1) << "absent and empty differ";
    store.setScopedCommits(QList<Commit>{});
    EXPECT_EQ(scoped.count(), 1);

    QSignalSpy resetTarget(&store, &WorkspaceStore::resetTargetCommitChanged);
    const Commit target = commitWithSubject(QStringLiteral("Fix the parser"));
    store.setResetTargetCommit(target);
    store.setResetTargetCommit(Commit(target));
    EXPECT_EQ(resetTarget.count(), 1) << "an identical copy is no change";
    store.setResetTargetCommit(commitWithSubject(QStringLiteral("Fix the parsers")));
    EXPECT_EQ(resetTarget.count(), 2);
}

TEST(StoreNotifyRule, InPlaceChangesAndUncomparedPropertiesAlwaysNotify) {
    WorkspaceStore store;
    store.setRepositories({RepositoryItem{.name = QStringLiteral("one")}});

    QSignalSpy repositories(&store, &WorkspaceStore::repositoriesChanged);
    store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].name = items[0].name; });
    EXPECT_EQ(repositories.count(), 1) << "writing back the same values still notifies";

    QSignalSpy actors(&store, &WorkspaceStore::actorsChanged);
    store.setActors({});
    store.setActors({});
    EXPECT_EQ(actors.count(), 2);

    QSignalSpy limit(&store, &WorkspaceStore::historyCommitLimitChanged);
    store.mutateHistoryCommitLimit([](int& value) { value += 250; });
    store.mutateHistoryCommitLimit([](int& value) { value += 250; });
    EXPECT_EQ(limit.count(), 2);
    EXPECT_EQ(store.historyCommitLimit(), 750);
}
