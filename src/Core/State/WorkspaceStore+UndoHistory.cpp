#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/OutcomeTexts.h"

#include <memory>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

QString fileCountPhrase(const QStringList& paths) {
    return QString::number(paths.size()) + QStringLiteral(" file(s)");
}

// Why the repository is no longer where the action left it, or none when it still is. A commit, merge or
// checkout is reversed only from there: from anywhere else the reversal would throw away later work or
// move another branch.
std::optional<QString> movedSince(const RepositoryActor& actor, const GitUndoAction& record) {
    if (record.leftHeadSHA.isEmpty()) return QStringLiteral("Undo skipped: where that action left the repository is not known");
    const HeadPosition now = actor.readHeadPosition();
    if (now.branchName == record.leftBranchName && now.sha == record.leftHeadSHA) return std::nullopt;
    const QString there = record.leftBranchName.isEmpty()
                              ? QStringLiteral("a detached HEAD at ") + shortCommitID(record.leftHeadSHA)
                              : record.leftBranchName + QStringLiteral(" at ") + shortCommitID(record.leftHeadSHA);
    return QStringLiteral("Undo skipped: the repository is no longer on ") + there;
}

// What a reversal said: the toast, whether it refused to run rather than succeeded, and the text of a
// post-checkout hook that failed after a switch back.
struct UndoOutcome {
    QString message;
    bool refused = false;
    std::optional<QString> hookWarning{};
};

// Runs the git that takes the repository back to before the recorded action and returns the toast that
// says so; none, with no git run, when the record lacks what its reversal needs. Throws git's failure.
std::optional<UndoOutcome> reverse(const RepositoryActor& actor, const GitUndoAction& record) {
    const QString& sha = record.previousHeadSHA;
    const auto refusal = [&]() -> std::optional<UndoOutcome> {
        if (const auto moved = movedSince(actor, record)) return UndoOutcome{*moved, true};
        return std::nullopt;
    };
    switch (record.kind) {
    case GitUndoAction::Kind::commit:
        // Back to the commit recorded before, never "HEAD~1": after a merge that is another parent.
        if (sha.isEmpty())
            return UndoOutcome{QStringLiteral("Undo skipped: the first commit has no earlier commit to return to"), true};
        if (auto refused = refusal()) return refused;
        actor.reset(sha, GitResetMode::soft);
        return UndoOutcome{QStringLiteral("Undid commit (changes restored to staged)")};
    case GitUndoAction::Kind::checkout: {
        if (record.previousBranchName && !record.previousBranchName->isEmpty()) {
            if (auto refused = refusal()) return refused;
            const auto hookWarning = actor.checkoutBranch(*record.previousBranchName);
            return UndoOutcome{QStringLiteral("Switched back to ") + *record.previousBranchName, false, hookWarning};
        }
        if (sha.isEmpty()) return std::nullopt;
        if (auto refused = refusal()) return refused;
        const auto hookWarning = actor.checkoutCommit(sha);
        return UndoOutcome{QStringLiteral("Returned to ") + shortCommitID(sha), false, hookWarning};
    }
    case GitUndoAction::Kind::deleteBranch:
        if (!record.affectedBranchName || sha.isEmpty()) return std::nullopt;
        actor.restoreBranch(*record.affectedBranchName, sha);
        return UndoOutcome{QStringLiteral("Restored deleted branch \u201C%1\u201D").arg(*record.affectedBranchName)};
    case GitUndoAction::Kind::stage:
        actor.unstagePaths(record.affectedPaths);
        return UndoOutcome{QStringLiteral("Unstaged ") + fileCountPhrase(record.affectedPaths)};
    case GitUndoAction::Kind::unstage:
        actor.stagePaths(record.affectedPaths);
        return UndoOutcome{QStringLiteral("Re-staged ") + fileCountPhrase(record.affectedPaths)};
    case GitUndoAction::Kind::stashSave:
        actor.stashApply(0, /*pop*/ true);
        return UndoOutcome{QStringLiteral("Popped last saved stash")};
    case GitUndoAction::Kind::merge:
        // "--keep" rather than "--hard": uncommitted work survives, and git refuses when it would not.
        if (sha.isEmpty()) return std::nullopt;
        if (auto refused = refusal()) return refused;
        actor.resetKeepingChanges(sha);
        return UndoOutcome{QStringLiteral("Restored HEAD to ") + shortCommitID(sha)};
    case GitUndoAction::Kind::reset:
    case GitUndoAction::Kind::reflogFallback:
        if (sha.isEmpty()) return std::nullopt;
        actor.reset(sha, GitResetMode::hard);
        return UndoOutcome{QStringLiteral("Restored HEAD to ") + shortCommitID(sha)};
    }
    return std::nullopt;
}

} // namespace

void WorkspaceStore::recordUndoAction(const GitUndoAction& action) {
    GitUndoAction recorded = action;
    if (!recorded.repositoryID) {
        if (const auto repository = activeRepository()) recorded.repositoryID = repository->id;
    }
    mutateUndoStack([&](QList<GitUndoAction>& stack) {
        stack.prepend(std::move(recorded));
        if (stack.size() > undoHistoryLimit) stack.resize(undoHistoryLimit);
    });
}

void WorkspaceStore::performSmartUndo() {
    const auto repository = activeRepository();
    if (!repository || m_isReversingUndo) return;
    if (m_undoStack.isEmpty()) {
        undoLastGitAction();
        return;
    }
    // Taken off before any git runs and never put back, so the next undo takes the next older record
    // instead of reversing this one twice.
    const GitUndoAction record = m_undoStack.first();
    mutateUndoStack([](QList<GitUndoAction>& stack) { stack.removeFirst(); });
    if (record.repositoryID != repository->id) {
        showToast(QStringLiteral("Undo skipped: that action was made in another repository"), failureSymbol, true);
        return;
    }

    m_isReversingUndo = true;
    // Ended explicitly on every path: the flag drops when this undo ends, not when its continuations die.
    const auto busy = std::make_shared<GitOperationToken>(beginGitOperation());
    const auto finish = [this, busy] {
        m_isReversingUndo = false;
        busy->end();
    };
    runInBackground(m_gitPool, [actor = actorFor(*repository), record] { return reverse(*actor, record); })
        .then(this,
              [this, repositoryID = repository->id, finish](const std::optional<UndoOutcome>& outcome) {
                  if (outcome && outcome->refused) {
                      showToast(outcome->message, failureSymbol, true);
                      return finish();
                  }
                  if (outcome) {
                      const ToastMessage shown = OutcomeTexts::withHookWarning(
                          {.title = outcome->message, .symbol = QStringLiteral("arrow.uturn.backward.circle.fill")},
                          outcome->hookWarning);
                      showToast(shown.title, shown.symbol);
                  }
                  refreshChangedRepository(repositoryID).then(this, finish);
              })
        .onFailed(this,
                  [this, finish](const GitCLIError& error) {
                      showToast(QStringLiteral("Undo failed: ") + error.errorDescription(), failureSymbol, true);
                      finish();
                  })
        .onFailed(this, finish);
}
