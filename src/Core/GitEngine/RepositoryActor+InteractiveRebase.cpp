#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/InteractiveRebaseFolder.h"
#include "Core/Models/ShortCommitID.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool needsMessage(const InteractiveRebaseEntry& entry) {
    return entry.action == InteractiveRebaseAction::reword || entry.action == InteractiveRebaseAction::squash;
}

}  // namespace

QList<InteractiveRebaseEntry> RepositoryActor::loadInteractiveRebaseCommits(const QString& baseSHA) const {
    requireNotOption(baseSHA, QStringLiteral("commit"));
    const GitCLIResult result = git({"log", "--reverse", "--no-color", "--encoding=UTF-8",
                                     QStringLiteral("--format=%H\u001F%an\u001F%s\u001F%B\u001E"), "--end-of-options",
                                     baseSHA + QStringLiteral("..HEAD")},
                                    {.allowNonZeroExit = true});
    QList<InteractiveRebaseEntry> entries;
    for (const QStringView record : QStringView(result.stdout).split(u'\u001E')) {
        const QStringView trimmed = record.trimmed();
        if (trimmed.isEmpty()) continue;
        const QList<QStringView> fields = trimmed.split(u'\u001F');
        if (fields.size() < 3) continue;
        const QString subject = fields[2].toString();
        // A reword or squash starts from the whole message, so its body is not lost by planning.
        const QString message = fields.size() > 3 ? fields[3].trimmed().toString() : QString();
        entries.append(InteractiveRebaseEntry{.sha = fields[0].toString(),
                                              .originalSubject = subject,
                                              .authorName = fields[1].toString(),
                                              .action = InteractiveRebaseAction::pick,
                                              .customMessage = message.isEmpty() ? subject : message});
    }
    return entries;
}

void RepositoryActor::executeInteractiveRebase(const QString& baseSHA, const QList<InteractiveRebaseEntry>& entries) const {
    if (entries.isEmpty()) return;
    requireNotOption(baseSHA, QStringLiteral("commit"));
    if (std::any_of(entries.begin(), entries.end(),
                    [](const auto& entry) { return needsMessage(entry) && entry.customMessage.trimmed().isEmpty(); }))
        throw GitCLIError::invalidArgument(QStringLiteral("A reworded or squashed commit needs a message."));
    // The todo list replays commits one by one: a merge in the range would come back flattened.
    const GitCLIResult merges =
        git({"rev-list", "--min-parents=2", "--end-of-options", baseSHA + QStringLiteral("..HEAD")});
    if (!merges.stdout.trimmed().isEmpty())
        throw GitCLIError::invalidArgument(
            QStringLiteral("The commits after %1 include a merge commit, which an interactive rebase cannot replay.")
                .arg(shortCommitID(baseSHA)));

    // The todo list replaces git's own: a commit the plan does not name would be dropped without a word, and
    // one it names that left the branch would come back. So the plan must name exactly the branch's commits.
    QStringList onBranch = git({"rev-list", "--end-of-options", baseSHA + QStringLiteral("..HEAD")})
                               .stdout.split(u'\n', Qt::SkipEmptyParts);
    QStringList planned;
    for (const InteractiveRebaseEntry& entry : entries) planned.append(entry.sha);
    onBranch.sort();
    planned.sort();
    if (onBranch != planned)
        throw GitCLIError::invalidArgument(
            QStringLiteral("The branch changed since the rebase was planned. Open the planner again."));

    const QString folder = InteractiveRebaseFolder::create();
    try {
        InteractiveRebaseFolder::write(folder, InteractiveRebaseFolder::todoList(entries),
                                       InteractiveRebaseFolder::plannedMessages(entries));
        GitRunOptions options;
        options.extraEnvironment = InteractiveRebaseFolder::editorEnvironment(folder, resolveGitDirURL(), /*withSequenceEditor*/ true);
        git(InteractiveRebaseFolder::messageCleanupOptions(folder) + QStringList{"rebase", "-i", "--end-of-options", baseSHA},
            options);
    } catch (...) {
        // A rebase that stopped waits for continue, which still needs the messages not yet handed out.
        const QString gitDirectory = resolveGitDirURL();
        if (QFileInfo(QDir(gitDirectory).filePath(QStringLiteral("rebase-merge"))).isDir())
            InteractiveRebaseFolder::rememberForPausedRebase(gitDirectory, folder);
        else
            InteractiveRebaseFolder::remove(folder);
        throw;
    }
    InteractiveRebaseFolder::remove(folder);
}
