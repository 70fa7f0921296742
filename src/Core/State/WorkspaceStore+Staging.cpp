#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"
#include "Core/State/OutcomeTexts.h"

#include <QFileInfo>

namespace {

using LineKeys = QList<RepositoryActor::LineSelectionKey>;

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

bool isChangedLine(const DiffLine& line) { return line.kind != DiffLine::Kind::context; }

// "1 line", "3 lines": the count of lines an operation sent to git.
QString lineCountPhrase(qsizetype count) {
    return count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count);
}

// The picked changed lines on one side (staged or not), in file order whatever the order of the picks.
LineKeys pickedLineKeys(const FileChange& file, const QSet<QUuid>& lineIDs, bool staged) {
    LineKeys keys;
    for (const DiffHunk& hunk : file.hunks) {
        for (const DiffLine& line : hunk.lines) {
            if (lineIDs.contains(line.id) && isChangedLine(line) && line.isStaged == staged)
                keys.append(RepositoryActor::LineSelectionKey(line));
        }
    }
    return keys;
}

// The ids of a hunk's changed lines, all of them or only those not staged yet.
QSet<QUuid> changedLineIDs(const DiffHunk& hunk, bool onlyPending) {
    QSet<QUuid> ids;
    for (const DiffLine& line : hunk.lines) {
        if (isChangedLine(line) && !(onlyPending && line.isStaged)) ids.insert(line.id);
    }
    return ids;
}

} // namespace

std::optional<FileChange> WorkspaceStore::activeWorkingCopyFile(const QUuid& fileID) const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    const auto file = elementWithID(repository->workingCopyFiles, fileID);
    if (!file) return std::nullopt;
    return repository->withItsDiff(*file);
}

void WorkspaceStore::runIndexOperation(const RepositoryItem& repository,
                                       std::function<void(const RepositoryActor&)> work,
                                       std::optional<IndexOperationToast> success) {
    runCheckoutIndexOperation(
        repository,
        [work = std::move(work)](const RepositoryActor& actor) {
            work(actor);
            return std::optional<QString>();
        },
        std::move(success));
}

void WorkspaceStore::runCheckoutIndexOperation(const RepositoryItem& repository,
                                               std::function<std::optional<QString>(const RepositoryActor&)> work,
                                               std::optional<IndexOperationToast> success) {
    const auto actor = actorFor(repository);
    runInBackground(m_gitPool, [actor, work = std::move(work)] { return work(*actor); })
        .then(this,
              [this, repositoryID = repository.id, success = std::move(success)](const std::optional<QString>& hookWarning) {
                  refreshChangedRepository(repositoryID).then(this, [this, success, hookWarning] {
                      if (!success && !hookWarning) return;
                      const ToastMessage shown = OutcomeTexts::withHookWarning(
                          ToastMessage{.title = success ? success->title : QStringLiteral("Done"),
                                       .symbol = success ? success->symbol : QString()},
                          hookWarning);
                      showToast(shown.title, shown.symbol);
                  });
              })
        .onFailed(this, [this](const GitCLIError& error) { showToast(error.errorDescription(), failureSymbol, true); })
        // The actor removes an untracked file itself; a file error reads the same in a toast.
        .onFailed(this,
                  [this](const FileSystemError& error) { showToast(error.errorDescription(), failureSymbol, true); });
}

void WorkspaceStore::toggleStageFile(const QUuid& fileID) {
    const auto repository = activeRepository();
    const auto file = activeWorkingCopyFile(fileID);
    if (!repository || !file) return;
    if (file->isStaged) {
        runIndexOperation(*repository, [path = file->path](const RepositoryActor& actor) { actor.unstageFile(path); },
                          std::nullopt);
    } else {
        runIndexOperation(*repository, [path = file->path](const RepositoryActor& actor) { actor.stageFile(path); },
                          std::nullopt);
    }
}

void WorkspaceStore::stageAllFiles() {
    const auto repository = activeRepository();
    if (!repository) return;
    runIndexOperation(*repository, [](const RepositoryActor& actor) { actor.stageAll(); },
                      IndexOperationToast{QStringLiteral("Staged all working copy changes"),
                                          QStringLiteral("checkmark.circle.fill")});
}

void WorkspaceStore::unstageAllFiles() {
    const auto repository = activeRepository();
    if (!repository) return;
    runIndexOperation(*repository, [](const RepositoryActor& actor) { actor.unstageAll(); },
                      IndexOperationToast{QStringLiteral("Unstaged all changes"), QStringLiteral("minus.circle")});
}

void WorkspaceStore::discardFile(const FileChange& file) {
    const auto repository = activeRepository();
    if (!repository) return;
    const IndexOperationToast discarded{QStringLiteral("Discarded changes in ") + file.fileName(),
                                        QStringLiteral("arrow.uturn.backward")};
    // A staged entry shows the change between HEAD and the index. Restoring the working tree from the
    // index would keep exactly that change and throw away the edits the entry does not show; so the staged
    // change itself goes, from the index and the working tree.
    if (file.isStaged) {
        runIndexOperation(
            *repository,
            [path = file.path, oldPath = file.oldPath](const RepositoryActor& actor) {
                actor.discardStagedChanges(path, oldPath);
            },
            discarded);
        return;
    }
    // An unstaged new file is one marked to be added ("git add -N"): the index holds an empty placeholder for
    // it, so restoring from the index would empty the file. It goes as an untracked file goes, placeholder
    // first.
    runCheckoutIndexOperation(
        *repository,
        [path = file.path, status = file.status](const RepositoryActor& actor) {
            if (status == FileStatus::added) actor.unstageFile(path);
            return actor.discardFile(path, status == FileStatus::untracked || status == FileStatus::added);
        },
        discarded);
}

void WorkspaceStore::stageSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs) {
    const auto repository = activeRepository();
    const auto file = activeWorkingCopyFile(fileID);
    if (!repository || !file) return;
    const LineKeys keys = pickedLineKeys(*file, lineIDs, false);
    if (keys.isEmpty()) return;
    runIndexOperation(
        *repository,
        [path = file->path, isUntracked = file->status == FileStatus::untracked, keys,
         contextLines = m_diffContextLines](const RepositoryActor& actor) {
            actor.stageSpecificLines(path, isUntracked, keys, contextLines);
        },
        IndexOperationToast{QStringLiteral("Staged ") + lineCountPhrase(keys.size()),
                            QStringLiteral("checkmark.circle.fill")});
}

void WorkspaceStore::unstageSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs) {
    const auto repository = activeRepository();
    const auto file = activeWorkingCopyFile(fileID);
    if (!repository || !file) return;
    const LineKeys keys = pickedLineKeys(*file, lineIDs, true);
    if (keys.isEmpty()) return;
    runIndexOperation(
        *repository,
        [path = file->path, keys, contextLines = m_diffContextLines](const RepositoryActor& actor) {
            actor.unstageSpecificLines(path, keys, contextLines);
        },
        IndexOperationToast{QStringLiteral("Unstaged ") + lineCountPhrase(keys.size()),
                            QStringLiteral("minus.circle")});
}

void WorkspaceStore::discardSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs) {
    const auto repository = activeRepository();
    const auto file = activeWorkingCopyFile(fileID);
    if (!repository || !file) return;
    const LineKeys keys = pickedLineKeys(*file, lineIDs, false);
    if (keys.isEmpty()) return;
    // Git has no diff of a file it does not track, so its lines cannot be reversed out of it: say so rather
    // than report lines discarded that are still there.
    if (file->status == FileStatus::untracked) {
        showToast(QStringLiteral("Nothing discarded \u2014 discard an untracked file as a whole"),
                  QStringLiteral("info.circle"));
        return;
    }
    runIndexOperation(
        *repository,
        [path = file->path, keys, contextLines = m_diffContextLines](const RepositoryActor& actor) {
            actor.discardSpecificLines(path, keys, contextLines);
        },
        IndexOperationToast{QStringLiteral("Discarded ") + lineCountPhrase(keys.size()),
                            QStringLiteral("arrow.uturn.backward.circle")});
}

void WorkspaceStore::toggleStageHunk(const QUuid& fileID, const QUuid& hunkID) {
    if (!activeRepositoryIndex()) return;
    const auto file = activeWorkingCopyFile(fileID);
    if (!file) return;
    const auto hunk = elementWithID(file->hunks, hunkID);
    if (!hunk) return;
    // A hunk with anything left to stage is staged further; only a fully staged one is unstaged.
    const QSet<QUuid> pending = changedLineIDs(*hunk, true);
    if (!pending.isEmpty()) {
        stageSelectedLines(fileID, pending);
    } else {
        unstageSelectedLines(fileID, changedLineIDs(*hunk, false));
    }
}

void WorkspaceStore::discardHunk(const QUuid& fileID, const QUuid& hunkID) {
    if (!activeRepositoryIndex()) return;
    const auto file = activeWorkingCopyFile(fileID);
    if (!file) return;
    const auto hunk = elementWithID(file->hunks, hunkID);
    if (!hunk) return;
    const QSet<QUuid> pending = changedLineIDs(*hunk, true);
    if (pending.isEmpty()) {
        showToast(QStringLiteral("Unstage lines before discarding"), QStringLiteral("info.circle"));
        return;
    }
    discardSelectedLines(fileID, pending);
}

void WorkspaceStore::toggleSingleLine(const QUuid& fileID, const DiffLine& line) {
    if (!isChangedLine(line)) return;
    if (line.isStaged) {
        unstageSelectedLines(fileID, {line.id});
    } else {
        stageSelectedLines(fileID, {line.id});
    }
}

void WorkspaceStore::resolveConflict(const FileChange& file, ConflictSide side) {
    const auto repository = activeRepository();
    if (!repository) return;
    runCheckoutIndexOperation(
        *repository,
        [path = file.path, side](const RepositoryActor& actor) {
            // Read when git runs: the snapshot's state may be older than the operation on disk. A mailbox
            // being applied stops as a rebase does, but onto the user's branch: its sides are a merge's.
            const RepositoryOperationState state =
                actor.isApplyingMailbox() ? RepositoryOperationState::merging : actor.detectOperationState();
            return actor.resolveConflict(path, isGitsOurs(side, state));
        },
        IndexOperationToast{QStringLiteral("Resolved %1 using %2").arg(file.fileName(), label(side)),
                            QStringLiteral("checkmark.circle.fill")});
}

void WorkspaceStore::resolveConflictWithStage(const QString& path, bool oursStage) {
    const auto repository = activeRepository();
    if (!repository) return;
    runCheckoutIndexOperation(
        *repository, [path, oursStage](const RepositoryActor& actor) { return actor.resolveConflict(path, oursStage); },
        IndexOperationToast{QStringLiteral("Resolved %1 using %2")
                                .arg(QFileInfo(path).fileName(),
                                     oursStage ? QStringLiteral("Ours (:2)") : QStringLiteral("Theirs (:3)")),
                            QStringLiteral("checkmark.circle.fill")});
}
