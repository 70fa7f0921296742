/*
 * Drives git bisect through the store: start, mark, skip and reset, checked against the toasts,
 * the store's bisect state and git's own files. The fixture builds a straight history in which the
 * content of bug.txt tells good commits from bad ones, so a test can answer for whichever commit
 * git checks out. Each action runs in the background, and its toast or its running flag tells when
 * the next may follow. A session stays active after the culprit is found and ends only with the
 * reset.
 */
#include "StoreActionTestSupport.h"

namespace {

// Eight commits on main; "c5" brings the bug (bug.txt says "broken" from there on).
class WorkspaceStoreBisect : public StoreActionTest {
protected:
    void SetUp() override {
        for (int number = 1; number <= 8; ++number) {
            const QByteArray state = number >= 5 ? "broken\n" : "fine\n";
            // The number makes the content differ in each commit; with the state alone, c2 would
            // have nothing to commit after c1.
            shas.append(repo.commitFile("bug.txt", state + QByteArray::number(number), QStringLiteral("c%1").arg(number)));
        }
        StoreActionTest::SetUp();
        refreshAndWait(*store);
    }

    // Judges the commit checked out at the moment, so it has to be asked again after each step.
    bool workingTreeIsGood() const { return repo.readFile("bug.txt").startsWith("fine"); }

    QStringList shas;  // c1 first
};

}  // namespace

TEST_F(WorkspaceStoreBisect, WalksALinearHistoryDownToTheCulpritThenRestoresHead) {
    const QString tip = repo.head();
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    // The first argument is the bad end and the second the good one: HEAD is c8, the first hash
    // c1.
    const ToastMessage started = toastAfter([&] { store->startBisect("HEAD", shas.first()); });
    EXPECT_FALSE(started.isError) << started.title.toStdString();
    EXPECT_EQ(started.symbol, "scope");
    EXPECT_TRUE(started.title.startsWith("Bisecting:")) << started.title.toStdString();
    // One change raises the flag and one drops it, so at least two signals show that it was held.
    EXPECT_GE(busy.count(), 2) << "the start holds the busy flag";
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_TRUE(store->bisectState().isActive);
    EXPECT_EQ(store->bisectState().currentSHA, repo.head());
    EXPECT_FALSE(store->isRunningBisectStep());

    ToastMessage step = started;
    // Seven commits, c2 to c8, can be the culprit, and halving them takes about three marks. The
    // limit of six only keeps a bisect that makes no headway from looping forever.
    for (int guard = 0; guard < 6 && step.symbol != "target"; ++guard) {
        // Read before the mark, because marking makes git check out the next commit to test.
        const bool good = workingTreeIsGood();
        step = toastAfter([&] { store->markBisect(good); });
        ASSERT_FALSE(step.isError) << step.title.toStdString();
    }
    EXPECT_EQ(step.symbol, "target");
    // The list starts with c1 at index 0, so index 4 is c5, the first commit that says "broken".
    EXPECT_EQ(step.title, shas[4] + " is the first bad commit");
    EXPECT_TRUE(store->bisectState().isActive) << "the session lasts until it is reset";
    // The answer stays after the refresh that read the state again from git's files.
    ASSERT_TRUE(store->bisectState().culprit().has_value());
    EXPECT_EQ(store->bisectState().culprit()->sha, shas[4]);
    EXPECT_EQ(store->bisectState().culprit()->subject, "c5");

    const ToastMessage reset = toastAfter([&] { store->resetBisect(); });
    EXPECT_EQ(reset.title, "Exited git bisect and restored original HEAD");
    EXPECT_EQ(reset.symbol, "checkmark.circle.fill");
    EXPECT_EQ(store->bisectState(), BisectState::inactive());
    EXPECT_EQ(repo.head(), tip);
    EXPECT_EQ(repo.currentBranch(), "main");
}

TEST_F(WorkspaceStoreBisect, ASecondMarkWhileAStepRunsIsIgnored) {
    toastAfter([&] { store->startBisect("HEAD", shas.first()); });
    const QString tested = store->bisectState().currentSHA;
    // The start writes its own good and bad marks to the log; its length now separates them from
    // the marks made below.
    const qsizetype startLogSize = QString::fromUtf8(repo.readFile(".git/BISECT_LOG")).size();

    store->markBisect(true);
    EXPECT_TRUE(store->isRunningBisectStep());
    // Both calls come while the first step is still running and must be dropped, not queued.
    // Otherwise they would judge a commit that nobody has tested yet.
    store->markBisect(false);  // a double click
    store->skipBisectCommit();
    ASSERT_TRUE(waitFor([&] { return !store->isRunningBisectStep(); }));
    settle(*store);

    // The marks made after the start, whose own marks begin the log.
    const QString log = QString::fromUtf8(repo.readFile(".git/BISECT_LOG")).mid(startLogSize - 1);
    EXPECT_EQ(log.count(QStringLiteral("\ngit bisect good ")) + log.count(QStringLiteral("\ngit bisect bad ")) +
                  log.count(QStringLiteral("\ngit bisect skip ")),
              1)
        << log.toStdString();
    EXPECT_TRUE(log.contains("git bisect good " + tested)) << "only the commit that was tested is marked";
}

TEST_F(WorkspaceStoreBisect, AStartGitRefusesIsAnErrorThatChangesNothing) {
    const ToastMessage failed = toastAfter([&] { store->startBisect("HEAD", "no-such-ref"); });
    EXPECT_TRUE(failed.isError);
    EXPECT_EQ(failed.symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(failed.title.contains("no-such-ref")) << failed.title.toStdString();
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_FALSE(store->isRunningBisectStep());
    EXPECT_EQ(store->bisectState(), BisectState::inactive());

    for (const char* optionLike : {"--first-parent", "--term-new=x", "-q"}) {
        const ToastMessage refused = toastAfter([&] { store->startBisect("HEAD", optionLike); });
        EXPECT_TRUE(refused.isError) << optionLike << ": a ref that git would read as an option is refused";
        // Git creates this file when a bisect starts, so its absence shows that no session was
        // begun.
        EXPECT_FALSE(repo.fileExists(".git/BISECT_START")) << optionLike;
    }
}
