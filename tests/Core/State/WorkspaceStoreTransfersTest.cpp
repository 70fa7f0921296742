#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/State/WorkspaceStore.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"
#include "TransferTestSupport.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using WorkspaceStoreTransfers = StoreTest;

const QString fetchSummary = QStringLiteral("git fetch --all --prune --progress");

// An operation the test finishes by hand: it blocks on a pool thread until succeed() or fail(), then hands
// over its progress lines and ends as told. Released on destruction, so a failed test never leaves the
// store's pool waiting.
class GatedOperation {
public:
    ~GatedOperation() { open(); }

    WorkspaceStore::TransferOperation operation() const {
        return [state = m_state](const RepositoryActor::ProgressHandler& onProgress) {
            state->ran = true;
            state->gate.acquire();
            for (const QString& line : state->lines) onProgress(line);
            if (state->error) std::rethrow_exception(state->error);
            return std::optional<QString>();
        };
    }
    bool ran() const { return m_state->ran; }

    void succeed(const QStringList& lines = {}) {
        m_state->lines = lines;
        open();
    }
    void fail(std::exception_ptr error, const QStringList& lines = {}) {
        m_state->lines = lines;
        m_state->error = std::move(error);
        open();
    }
    void fail(const std::string& message) { fail(std::make_exception_ptr(std::runtime_error(message))); }

private:
    struct State {
        QSemaphore gate;
        QStringList lines;
        std::exception_ptr error;
        std::atomic<bool> ran = false;
    };
    void open() {
        if (!m_opened) m_state->gate.release();
        m_opened = true;
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
    bool m_opened = false;
};

WorkspaceStore::TransferOperation fetchThrough(const std::shared_ptr<RepositoryActor>& actor) {
    return [actor](const RepositoryActor::ProgressHandler& onProgress) {
        actor->fetchAll(onProgress);
        return std::optional<QString>();
    };
}

}  // namespace

TEST_F(WorkspaceStoreTransfers, WithoutAnActiveRepositoryNothingHappens) {
    WorkspaceStore store;
    GatedOperation gate;
    QSignalSpy busy(&store, &WorkspaceStore::isRunningGitOperationChanged);

    store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched all remotes", gate.operation());
    gate.succeed();
    QCoreApplication::processEvents();

    EXPECT_FALSE(store.activeTransferOperation());
    EXPECT_EQ(busy.count(), 0);
    EXPECT_FALSE(gate.ran());
}

TEST_F(WorkspaceStoreTransfers, AFetchFromARealRemoteShowsProgressSucceedsAndGoesAway) {
    TempRepo remote(TempRepo::Kind::bare);
    TempRepo seed;
    seed.commitFile("a.txt", "one\n", "First");
    seed.addRemote("origin", remote.path());
    seed.git({"push", "origin", "main"});
    TempRepo work;
    work.commitFile("b.txt", "two\n", "Local");
    work.addRemote("origin", remote.path());

    WorkspaceStore store;
    const QUuid repositoryID = activate(store, work);
    TransferRecording recording(store);
    const auto actor = store.actorFor(*store.activeRepository());

    store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched all remotes", fetchThrough(actor));

    ASSERT_TRUE(store.activeTransferOperation());
    const GitTransferOperationState started = *store.activeTransferOperation();
    EXPECT_EQ(started.repositoryID, repositoryID);
    EXPECT_EQ(started.title, "Fetching");
    EXPECT_EQ(started.symbol, "arrow.down.circle");
    EXPECT_EQ(started.status, GitTransferOperationState::Status::running);
    EXPECT_EQ(started.phaseText, QStringLiteral("Connecting to remote…"));
    EXPECT_EQ(started.logLines, QStringList{"$ " + fetchSummary});
    EXPECT_FALSE(started.progressFraction);
    EXPECT_FALSE(started.errorMessage);
    EXPECT_FALSE(started.completedAt);
    EXPECT_TRUE(store.isRunningGitOperation());

    ASSERT_TRUE(waitFor([&] { return transferStatus(store) == GitTransferOperationState::Status::succeeded; }));
    QElapsedTimer sinceSuccess;
    sinceSuccess.start();
    const GitTransferOperationState succeeded = *store.activeTransferOperation();
    EXPECT_EQ(succeeded.id, started.id);
    EXPECT_EQ(succeeded.progressFraction, 1.0);
    EXPECT_EQ(succeeded.phaseText, "Fetched all remotes");
    EXPECT_TRUE(succeeded.completedAt);
    EXPECT_GT(succeeded.logLines.size(), 1) << "git's progress lines reached the record";
    EXPECT_TRUE(std::any_of(recording.transfers.cbegin(), recording.transfers.cend(),
                            [](const auto& transfer) {
                                return transfer && transfer->status == GitTransferOperationState::Status::running && transfer->logLines.size() > 1;
                            }))
        << "progress was visible while the fetch ran";
    EXPECT_FALSE(store.isRunningGitOperation());
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->title, "Fetched all remotes");
    EXPECT_EQ(store.toast()->symbol, "checkmark.circle.fill");
    EXPECT_FALSE(store.toast()->isError);
    EXPECT_FALSE(work.git({"rev-parse", "--verify", "refs/remotes/origin/main"}).isEmpty());

    ASSERT_TRUE(waitFor([&] { return !store.activeTransferOperation(); }));
    EXPECT_GE(sinceSuccess.elapsed(), 1300) << "the succeeded record stays for a moment";
}

TEST_F(WorkspaceStoreTransfers, AFailureKeepsTheRecordWithTheErrorAndShowsNoToast) {
    TempRepo work;
    work.commitFile("a.txt", "one\n", "First");
    TempRepo missing(TempRepo::Kind::empty);
    work.addRemote("origin", missing.filePath("nothing-here"));

    WorkspaceStore store;
    activate(store, work);
    TransferRecording recording(store);
    const auto actor = store.actorFor(*store.activeRepository());

    store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched all remotes", fetchThrough(actor));
    ASSERT_TRUE(waitFor([&] { return idle(store); }));

    ASSERT_TRUE(store.activeTransferOperation());
    const GitTransferOperationState failed = *store.activeTransferOperation();
    EXPECT_EQ(failed.status, GitTransferOperationState::Status::failed);
    ASSERT_TRUE(failed.errorMessage);
    EXPECT_TRUE(failed.errorMessage->contains("does not appear to be a git repository"))
        << failed.errorMessage->toStdString();
    EXPECT_TRUE(failed.errorMessage->startsWith(failed.phaseText));
    EXPECT_TRUE(failed.logLines.contains(failed.phaseText));
    EXPECT_TRUE(failed.completedAt);
    EXPECT_TRUE(recording.toasts.isEmpty());

    QTest::qWait(int(WorkspaceStore::succeededTransferLifetime.count()) + 300);
    EXPECT_EQ(store.activeTransferOperation(), failed) << "a failed record stays until dismissed";
    store.dismissTransferOperation();
    EXPECT_FALSE(store.activeTransferOperation());
}

TEST_F(WorkspaceStoreTransfers, TheErrorTextIsCondensedIntoThePhaseAndMergedIntoTheLog) {
    struct Case {
        const char* name;
        std::string message;
        QString phase;
        QStringList appended;
    };
    const QString firstLogLine = "$ " + fetchSummary;
    const QList<Case> cases{
        {"blank first line, repeated line", "\n  \n  fatal: first\nsecond\n  fatal: first", "  fatal: first",
         {"  fatal: first", "second"}},
        {"a line the log already holds", ("fatal: refused\n" + firstLogLine).toStdString(), "fatal: refused",
         {"fatal: refused"}},
        {"carriage returns", "one\r\ntwo\rthree", "one", {"one", "two", "three"}},
        {"no line with text", " \n\t", " \n\t", {}},
    };
    for (const Case& c : cases) {
        WorkspaceStore store;
        TempRepo work;
        activate(store, work);
        TransferRecording recording(store);
        GatedOperation gate;
        store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched", gate.operation());
        gate.fail(c.message);
        ASSERT_TRUE(waitFor([&] { return idle(store); })) << c.name;

        ASSERT_TRUE(store.activeTransferOperation()) << c.name;
        const GitTransferOperationState& failed = *store.activeTransferOperation();
        EXPECT_EQ(failed.errorMessage, QString::fromStdString(c.message)) << c.name;
        EXPECT_EQ(failed.phaseText, c.phase) << c.name;
        EXPECT_EQ(failed.logLines, QStringList{firstLogLine} + c.appended) << c.name;
        EXPECT_TRUE(recording.toasts.isEmpty()) << c.name;
    }
}

TEST_F(WorkspaceStoreTransfers, ATransferWhoseRecordIsGoneStillReportsHowItEnded) {
    TempRepo work;
    WorkspaceStore store;
    activate(store, work);
    TransferRecording recording(store);

    // Dismissed while running, then failed: the failure has no record left to live in.
    GatedOperation dismissed;
    store.runTrackedTransfer("Pushing", "git push", "arrow.up.circle", "Pushed", dismissed.operation());
    store.dismissTransferOperation();
    EXPECT_FALSE(store.activeTransferOperation());
    dismissed.fail(std::make_exception_ptr(
                       GitCLIError::nonZeroExit("git push", 1, "error: failed to push some refs\n")),
                   {"Writing objects: 50% (1/2)"});
    ASSERT_TRUE(waitFor([&] { return idle(store); }));
    EXPECT_FALSE(store.activeTransferOperation()) << "late progress lines find no record";
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->title, "error: failed to push some refs");
    EXPECT_EQ(store.toast()->symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(store.toast()->isError);

    // Replaced by a newer transfer, then failed: the newer record is left alone.
    GatedOperation replaced;
    GatedOperation newer;
    store.runTrackedTransfer("Pulling", "git pull", "arrow.down.circle", "Pulled", replaced.operation());
    store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched", newer.operation());
    const GitTransferOperationState newerRecord = *store.activeTransferOperation();
    replaced.fail("fatal: the pull failed");
    ASSERT_TRUE(waitFor([&] { return store.toast() && store.toast()->title == "fatal: the pull failed"; }));
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(store.activeTransferOperation(), newerRecord);

    // Dismissed while running, then succeeded: the success toast still comes.
    newer.succeed({"Receiving objects: 100% (3/3)"});
    store.dismissTransferOperation();
    ASSERT_TRUE(waitFor([&] { return idle(store); }));
    EXPECT_FALSE(store.activeTransferOperation());
    EXPECT_EQ(store.toast()->title, "Fetched");
    EXPECT_FALSE(store.toast()->isError);
}

TEST_F(WorkspaceStoreTransfers, TheBusyFlagStaysUpWhileAnyTransferRuns) {
    TempRepo work;
    WorkspaceStore store;
    activate(store, work);
    TransferRecording recording(store);
    QSignalSpy busy(&store, &WorkspaceStore::isRunningGitOperationChanged);

    GatedOperation first;
    GatedOperation second;
    store.runTrackedTransfer("Fetching", fetchSummary, "arrow.down.circle", "Fetched", first.operation());
    store.runTrackedTransfer("Pushing", "git push", "arrow.up.circle", "Pushed", second.operation());
    const GitTransferOperationState secondRecord = *store.activeTransferOperation();
    EXPECT_TRUE(store.isRunningGitOperation());

    first.succeed({"Receiving objects: 40% (2/5)"});
    ASSERT_TRUE(waitFor([&] { return recording.toastTitles().contains("Fetched"); }));
    EXPECT_TRUE(store.isRunningGitOperation()) << "the second transfer still runs";
    EXPECT_EQ(store.activeTransferOperation(), secondRecord) << "the first one's progress and success leave it alone";

    second.fail("fatal: rejected");
    ASSERT_TRUE(waitFor([&] { return idle(store); }));
    EXPECT_EQ(transferStatus(store), GitTransferOperationState::Status::failed);
    EXPECT_EQ(busy.count(), 2) << "raised once, lowered once";
}

TEST_F(WorkspaceStoreTransfers, RemoteCredentialsNeverShow) {
    TempRepo work;
    WorkspaceStore store;
    activate(store, work);
    TransferRecording recording(store);
    const QString url = "https://alice:s3cret-token@example.test/team/app.git";

    GatedOperation succeeding;
    store.runTrackedTransfer("Pushing main → " + url, "git push --progress " + url + " main", "arrow.up.circle",
                             "Pushed “main” to " + url, succeeding.operation());
    succeeding.succeed({"To " + url, "Writing objects: 100% (3/3)"});
    ASSERT_TRUE(waitFor([&] { return idle(store); }));

    GatedOperation dismissed;
    store.runTrackedTransfer("Pushing", "git push", "arrow.up.circle", "Pushed", dismissed.operation());
    store.dismissTransferOperation();
    dismissed.fail("fatal: unable to access '" + url.toStdString() + "': refused");
    ASSERT_TRUE(waitFor([&] { return idle(store); }));

    GatedOperation recorded;
    store.runTrackedTransfer("Pushing", "git push", "arrow.up.circle", "Pushed", recorded.operation());
    recorded.fail(
        std::make_exception_ptr(GitCLIError::nonZeroExit("git push", 128, "fatal: unable to access '" + url + "'")));
    ASSERT_TRUE(waitFor([&] { return idle(store); }));

    QStringList shown = recording.toastTitles();
    for (const auto& transfer : recording.transfers) {
        if (!transfer) continue;
        shown << transfer->title << transfer->commandSummary << transfer->phaseText << transfer->logLines;
        if (transfer->errorMessage) shown << *transfer->errorMessage;
    }
    ASSERT_EQ(recording.toasts.size(), 2);
    EXPECT_TRUE(shown.join('\n').contains("example.test/team/app.git"));
    EXPECT_FALSE(shown.join('\n').contains("s3cret")) << shown.join('\n').toStdString();
}
