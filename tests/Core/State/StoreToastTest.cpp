/*
 * Checks in real time how long a toast lives and what happens when another replaces it, counting
 * one toastChanged signal for each showing and each expiry.
 */
#include "StoreTestSupport.h"

#include <QElapsedTimer>

namespace {

using namespace std::chrono_literals;

using StoreToasts = StoreTest;

TEST_F(StoreToasts, AToastShowsItsTextAndGoesAwayByItself) {
    WorkspaceStore store;
    QSignalSpy changes(&store, &WorkspaceStore::toastChanged);
    const QString multiLine = "error: pathspec 'x' did not match\nhint: try again";

    store.showToast(multiLine, "exclamationmark.triangle.fill", /*isError*/ true);
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->title, multiLine) << "shown unchanged; shortening is up to the view";
    EXPECT_EQ(store.toast()->symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(changes.count(), 1);

    ASSERT_TRUE(waitFor([&] { return !store.toast(); }, 6s));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(StoreToasts, ANewerToastReplacesTheOldOneAndKeepsItsFullLifetime) {
    WorkspaceStore store;
    QSignalSpy changes(&store, &WorkspaceStore::toastChanged);

    store.showToast("Fetched all remotes", "checkmark.circle.fill");
    // This second plus the 2.5 s below puts the check 3.5 s after the first toast but 2.5 s after
    // the second, which is less than the 3 s the second must last.
    QTest::qWait(1000);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    store.showToast("Fetched all remotes", "checkmark.circle.fill");
    EXPECT_EQ(changes.count(), 2) << "the same text again is a new toast";
    const QUuid secondID = store.toast()->id;

    // The first toast's timer finds another toast and leaves it alone.
    QTest::qWait(2500);
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->id, secondID);

    ASSERT_TRUE(waitFor([&] { return !store.toast(); }, 6s));
    EXPECT_GE(sinceSecond.elapsed(), 3000);
    // Two showings and one expiry; the replaced toast's timer adds no signal.
    EXPECT_EQ(changes.count(), 3);
}

} // namespace
