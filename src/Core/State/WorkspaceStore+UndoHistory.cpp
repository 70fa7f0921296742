#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/State/BackgroundWork.h"

#include <memory>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

QString fileCountPhrase(const QStringList& paths) {
    return QString::number(paths.size()) + QStringLiteral(" file(s)");
}

// Runs the git that takes the repository back to before the recorded action and returns the toast that
// says so; none, with no git run, when the record lacks what its reversal needs. Throws git's failure.
std::optional<QString> reverse(const RepositoryActor& actor, const GitUndoAction& record) {
    const QString& sha = record.previousHeadSHA;
    switch (record.kind) {
    case GitUndoAction::Kind::commit:
        actor.reset(QStringLiteral("HEAD~1"), GitResetMode::soft);
        return QStringLiteral("Undid commit (changes restored to staged)");
    case GitUndoAction::Kind::checkout:
        if (record.previousBranchName && !record.previousBranchName->isEmpty()) {
            actor.checkoutBranch(*record.previousBranchName);
            return QStringLiteral("Switched back to ") + *record.previousBranchName;
        }
        if (sha.isEmpty()) return std::nullopt;
        actor.checkoutCommit(sha);
        return QStringLiteral("Returned to ") + shortCommitID(sha);
    case GitUndoAction::Kind::deleteBranch:
        if (!record.affectedBranchName || sha.isEmpty()) return std::nullopt;
        actor.restoreBranch(*record.affectedBranchName, sha);
        return QStringLiteral("Restored deleted branch \u201C%1\u201D").arg(*record.affectedBranchName);
    case GitUndoAction::Kind::stage:
        actor.unstagePaths(record.affectedPaths);
        return QStringLiteral("Unstaged ") + fileCountPhrase(record.affectedPaths);
    case GitUndoAction::Kind::unstage:
        actor.stagePaths(record.affectedPaths);
        return QStringLiteral("Re-staged ") + fileCountPhrase(record.affectedPaths);
    case GitUndoAction::Kind::stashSave:
        actor.stashApply(0, /*pop*/ true);
        return QStringLiteral("Popped last saved stash");
    case GitUndoAction::Kind::reset:
    case GitUndoAction::Kind::merge:
    case GitUndoAction::Kind::reflogFallback:
        if (sha.isEmpty()) return std::nullopt;
        actor.reset(sha, GitResetMode::hard);
        return QStringLiteral("Restored HEAD to ") + shortCommitID(sha);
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
    if (!repository) return;
    if (m_undoStack.isEmpty()) {
        undoLastGitAction();
        return;
    }
    // Taken off before any git runs and never put back, so a second undo right after this one takes the
    // next older record instead of reversing this one twice.
    const GitUndoAction record = m_undoStack.first();
    mutateUndoStack([](QList<GitUndoAction>& stack) { stack.removeFirst(); });
    if (record.repositoryID != repository->id) {
        showToast(QStringLiteral("Undo skipped: that action was made in another repository"), failureSymbol, true);
        return;
    }

    // Ended explicitly on both paths: the flag drops when this undo ends, not when its continuations die.
    const auto busy = std::make_shared<GitOperationToken>(beginGitOperation());
    runInBackground(m_gitPool, [actor = actorFor(*repository), record] { return reverse(*actor, record); })
        .then(this,
              [this, busy](const std::optional<QString>& reversed) {
                  if (reversed) showToast(*reversed, QStringLiteral("arrow.uturn.backward.circle.fill"));
                  refreshActiveRepository(true).then(this, [busy] { busy->end(); });
              })
        .onFailed(this, [this, busy](const GitCLIError& error) {
            showToast(QStringLiteral("Undo failed: ") + error.errorDescription(), failureSymbol, true);
            busy->end();
        });
}
