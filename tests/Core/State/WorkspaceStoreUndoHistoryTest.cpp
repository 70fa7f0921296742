/*
 * Checks that the undo stack is capped at 25 records: after 26 recordings, action 1 is gone, 26
 * stands first, and the evicting call still emits just one signal like the others.
 */
#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"

#include <QSignalSpy>

TEST(StoreUndoHistory, KeepsTheNewestTwentyFiveRecordsNewestFirst) {
    WorkspaceStore store;
    QSignalSpy changes(&store, &WorkspaceStore::undoStackChanged);
    for (int number = 1; number <= 26; ++number)
        store.recordUndoAction(GitUndoAction{.title = QString::number(number)});

    EXPECT_EQ(changes.count(), 26);
    ASSERT_EQ(store.undoStack().size(), 25);
    EXPECT_EQ(store.undoStack().first().title, QStringLiteral("26"));
    EXPECT_EQ(store.undoStack().last().title, QStringLiteral("2")) << "the oldest fell off";
}
