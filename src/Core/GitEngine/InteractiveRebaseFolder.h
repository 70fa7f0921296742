#pragma once

#include "Core/Models/OperationStateModels.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The private folder through which an interactive rebase runs without anyone at the keyboard: the todo
// list git is handed, the planned messages in the order git will ask for them, and two small scripts git
// starts as its sequence editor and message editor. The scripts read the folder's path from the
// environment, and git receives their paths single-quoted, so no path can run a command.
namespace InteractiveRebaseFolder {

// One line per row, "<verb> <sha> <subject>", the subject on one line; ends with a line feed.
QString todoList(const QList<InteractiveRebaseEntry>& entries);

// The messages in the order git asks for them: one per reword, and one per run of squash and fixup rows
// that holds a squash, asked once at the run's end. A squash row's message is the combined message of the
// commit it folds into, so the run's message is the one its last squash row holds, exactly as typed.
QStringList plannedMessages(const QList<InteractiveRebaseEntry>& entries);

// Creates a new folder "kelvogit-rebase-<UUID>", owner-only, in $XDG_RUNTIME_DIR or else the temporary
// folder; it never reuses an existing one. Throws FileSystemError.
QString create();

// Writes the todo list, the sequence-editor script and, when there are messages, the message files, their
// counter and the message-editor script. Throws FileSystemError at the first failed write.
void write(const QString& folder, const QString& todo, const QStringList& messages);

// The variables git runs with in the repository whose git directory is `gitDirectory`: the sequence
// editor only when `withSequenceEditor`, the message editor when messages were written, else an editor
// that keeps git's prepared message.
QHash<QString, QString> editorEnvironment(const QString& folder, const QString& gitDirectory, bool withSequenceEditor);

// The options the run of git takes before its command while the folder hands out planned messages: git
// keeps each message the editor leaves as it is, so a line the user began with "#" is not taken for a
// comment; the message editor strips git's own prepared messages itself. None without planned messages.
QStringList messageCleanupOptions(const QString& folder);

// A rebase that stopped keeps its folder until it ends; the folder is noted in git's own rebase state,
// which git removes when the rebase completes or is aborted.
void rememberForPausedRebase(const QString& gitDirectory, const QString& folder);
// The noted folder of a paused rebase, when it is one this application made for the current user.
std::optional<QString> pausedRebaseFolder(const QString& gitDirectory);

void remove(const QString& folder);

}  // namespace InteractiveRebaseFolder
