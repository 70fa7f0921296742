/*
 * Puts a repository into a stopped merge, rebase or mailbox apply through git itself, then checks
 * what the store's resolve, continue and abort actions leave in the work tree, the index and HEAD.
 * A test body calls start() first, since it makes the conflict, records the heads and refreshes
 * the store. resolveWithTheBanner() then settles "shared.txt" from the store's own file list, and
 * the step tests go on to continue or abort. The operation kept by start() decides which text
 * counts as the user's, so the same test body serves several operations.
 */
#include "StoreActionTestSupport.h"
#include "support/ConflictingBranches.h"

#include <QRegularExpression>

namespace {

// How the conflict in "shared.txt" came about. In a merge the user stands on "main" and "other" comes in;
// in a rebase the user's branch "other" is replayed onto "main", so git's "ours" is "main" there. A mailbox
// applied with "git am" stops under the same folder as a rebase, but onto the user's "main", as a merge.
enum class Operation { merge, rebase, rebaseApply, mailbox };

// The result becomes part of a generated test name, and GoogleTest accepts just letters, digits
// and underscores there, with no two names alike in a suite.
std::string operationName(Operation operation) {
    switch (operation) {
    case Operation::merge: return "Merge";
    case Operation::rebase: return "Rebase";
    case Operation::rebaseApply: return "RebaseApply";
    case Operation::mailbox: return "Mailbox";
    }
    return {};
}

// A store on a repository stopped on a conflict in "shared.txt", and what the banner's actions must leave.
class ConflictBannerTest : public StoreActionTest {
protected:
    // The ASSERT macros return from this helper alone, so a failed setup is recorded but the
    // calling test body still runs on.
    void start(Operation operation) {
        m_operation = operation;
        makeConflictingBranches(repo);
        // Read before the checkout below: for a rebase this is the commit the user's branch is to
        // be replayed onto.
        mainHead = repo.head();
        if (isMerge()) {
            ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        } else if (operation == Operation::mailbox) {
            // format-patch prints the path of the file it wrote, which "git am" then takes. The
            // folder lies inside ".git", so the patch does not show up as an untracked file.
            const QString patch = repo.git({"format-patch", "-1", "other", "-o", repo.filePath(".git/mailbox")});
            // With -3, git falls back to a three-way merge and leaves unmerged index entries. A
            // plain "am" would reject the patch and leave no conflict to resolve.
            ASSERT_NE(repo.runGit({"am", "-3", patch}).exitCode, 0);
        } else {
            repo.checkout("other");
            // Set for the two rebase kinds alone. A merge or a mailbox leaves it empty, so an
            // expectation that uses it has to rule those out first.
            userHead = repo.head();
            const QStringList rebase = operation == Operation::rebase ? QStringList{"rebase", "main"}
                                                                      : QStringList{"rebase", "--apply", "main"};
            ASSERT_NE(repo.runGit(rebase).exitCode, 0);
        }
        refreshAndWait(*store);
        // A stopped mailbox is expected to read as rebasing too, although the user stays on
        // "main".
        ASSERT_EQ(store->activeOperationState(),
                  isMerge() ? RepositoryOperationState::merging : RepositoryOperationState::rebasing);
        // An unmerged path has one line for each of its stages: base, ours and theirs. git()
        // returns its output without the final newline, so three lines hold two newlines.
        ASSERT_EQ(repo.git({"ls-files", "--unmerged", "--", "shared.txt"}).count('\n'), 2);
    }

    bool isMerge() const { return m_operation == Operation::merge; }
    QString operationWord() const { return isMerge() ? "merge" : "rebase"; }
    // The user's own text and the one that comes in.
    QByteArray mine() const { return staysOnMain() ? "ours\n" : "theirs\n"; }
    // The mirror of mine(). In a rebase the user's text is "theirs\n", from the branch being
    // replayed, and the incoming one is "ours\n", from "main".
    QByteArray incoming() const { return staysOnMain() ? "theirs\n" : "ours\n"; }
    bool staysOnMain() const { return isMerge() || m_operation == Operation::mailbox; }

    // Resolves with the FileChange the store itself listed, so the store must have been refreshed
    // since the conflict arose. The status is checked first, so a file that isn't seen as
    // conflicted stops the helper before the action.
    void resolveWithTheBanner(ConflictSide side) {
        FileChange conflicted;
        for (const FileChange& file : active().workingCopyFiles)
            if (file.path == "shared.txt") conflicted = file;
        ASSERT_EQ(conflicted.status, FileStatus::conflicted);
        const ToastMessage toast = toastAfter([&] { store->resolveConflict(conflicted, side); });
        expectSuccess(toast, QStringLiteral("Resolved shared.txt using ") + label(side), "checkmark.circle.fill");
    }

    QString mainHead;
    QString userHead;

private:
    Operation m_operation = Operation::merge;
};

struct ResolveCase {
    Operation operation;
    ConflictSide side;
};

class WorkspaceStoreConflictBannerSides : public ConflictBannerTest, public testing::WithParamInterface<ResolveCase> {};

// The side is named from the user's view, not git's. For a rebase with ConflictSide::mine the
// expected text is "theirs\n", which a plain "checkout --ours" would get wrong.
TEST_P(WorkspaceStoreConflictBannerSides, KeepTheSideTheUserChose) {
    start(GetParam().operation);
    resolveWithTheBanner(GetParam().side);
    const QByteArray kept = GetParam().side == ConflictSide::mine ? mine() : incoming();
    EXPECT_EQ(repo.readFile("shared.txt"), kept);
    // The index is checked apart from the work tree, as a resolution that was written but not
    // staged would pass the line above. showIndexFile() drops the final newline, so one is added
    // back.
    EXPECT_EQ(repo.showIndexFile("shared.txt") + "\n", QString::fromUtf8(kept));
    EXPECT_EQ(repo.git({"ls-files", "--unmerged"}), "");
}

INSTANTIATE_TEST_SUITE_P(Banner, WorkspaceStoreConflictBannerSides,
                         testing::Values(ResolveCase{Operation::merge, ConflictSide::mine},
                                         ResolveCase{Operation::merge, ConflictSide::theirs},
                                         ResolveCase{Operation::rebase, ConflictSide::mine},
                                         ResolveCase{Operation::rebase, ConflictSide::theirs},
                                         ResolveCase{Operation::rebaseApply, ConflictSide::mine},
                                         ResolveCase{Operation::rebaseApply, ConflictSide::theirs},
                                         ResolveCase{Operation::mailbox, ConflictSide::mine},
                                         ResolveCase{Operation::mailbox, ConflictSide::theirs}),
                         [](const testing::TestParamInfo<ResolveCase>& info) {
                             // Gives names such as "RebaseApplyUseTheirs".
                             return operationName(info.param.operation) +
                                    (info.param.side == ConflictSide::mine ? "UseMine" : "UseTheirs");
                         });

class WorkspaceStoreConflictBannerSteps : public ConflictBannerTest, public testing::WithParamInterface<Operation> {};

TEST_P(WorkspaceStoreConflictBannerSteps, ContinueCommitsTheResolutionWithoutGitsComments) {
    start(GetParam());
    // The user's side matters for a rebase: with the incoming side "shared.txt" would equal the
    // new base, and the replayed commit would have no change to that file left to record.
    resolveWithTheBanner(ConflictSide::mine);
    const ToastMessage toast = toastAfter([&] { store->continueActiveGitOperation(); });
    expectSuccess(toast, "Continued " + operationWord() + " in progress", "checkmark.circle.fill");
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(repo.git({"show", "HEAD:shared.txt"}) + "\n", QString::fromUtf8(mine()));
    EXPECT_EQ(repo.statusPorcelain(), "");
    EXPECT_EQ(repo.git({"rev-parse", "HEAD^1"}), mainHead);  // the merge's first parent, or the new base
    // HEAD is detached while a rebase is stopped, so being on "other" again shows that the rebase
    // ran to its end.
    EXPECT_EQ(repo.currentBranch(), isMerge() ? "main" : "other");
    // The message git prepares for a merge lists the conflicts as comment lines: none is committed.
    const QString message = repo.git({"log", "-1", "--format=%B"});
    // Without the multiline option "^" matches just the start of the message, so the "\n"
    // alternative is what finds a "#" that opens a later line.
    EXPECT_FALSE(message.contains(QRegularExpression("(^|\n)#"))) << message.toStdString();
    // Guards the other extreme, where removing the comments would take the real message with them.
    EXPECT_FALSE(message.trimmed().isEmpty());
}

TEST_P(WorkspaceStoreConflictBannerSteps, AbortGoesBackToWhereTheUserStood) {
    start(GetParam());
    resolveWithTheBanner(ConflictSide::theirs);  // a resolution the abort throws away
    const ToastMessage toast = toastAfter([&] { store->abortActiveGitOperation(); });
    expectSuccess(toast, "Aborted " + operationWord() + " in progress", "arrow.uturn.backward.circle");
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
    // For a rebase this is the tip of "other" before the replay, not the "main" commit HEAD was
    // moved to.
    EXPECT_EQ(repo.head(), isMerge() ? mainHead : userHead);
    EXPECT_EQ(repo.currentBranch(), isMerge() ? "main" : "other");
    // The resolution above wrote the incoming text, so finding the user's own text here proves
    // that the abort restored the file.
    EXPECT_EQ(repo.readFile("shared.txt"), mine());
    EXPECT_EQ(repo.statusPorcelain(), "");
}

// The mailbox is left out because the step tests expect a non-merge to end on "other" with
// userHead filled in, while a mailbox is applied on "main".
INSTANTIATE_TEST_SUITE_P(Banner, WorkspaceStoreConflictBannerSteps,
                         testing::Values(Operation::merge, Operation::rebase, Operation::rebaseApply),
                         [](const testing::TestParamInfo<Operation>& info) { return operationName(info.param); });

}  // namespace
