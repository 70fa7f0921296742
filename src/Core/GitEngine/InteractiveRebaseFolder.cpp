#include "Core/GitEngine/InteractiveRebaseFolder.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitDirectoryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace InteractiveRebaseFolder {

namespace {

const QString folderPrefix = QStringLiteral("kelvogit-rebase-");
const QString folderVariable = QStringLiteral("KELVOGIT_REBASE_DIR");
const QString sequenceEditorName = QStringLiteral("sequence-editor.sh");
const QString messageEditorName = QStringLiteral("msg-editor.sh");
const QString counterName = QStringLiteral("msg-idx.txt");
// The note a paused rebase keeps in git's "rebase-merge" folder.
const QString pausedNoteName = QStringLiteral("kelvogit-messages");

// The scripts name their files through the folder variable, never through a path written into them.
const QString sequenceEditorScript = QStringLiteral("#!/bin/sh\ncp \"$KELVOGIT_REBASE_DIR/todo.txt\" \"$1\"");
// Git also opens the editor when a conflicted pick is continued: only a step that asks for a planned
// message (the rebase's current step a reword, or the end of a run with a squash) takes the next one.
// Git keeps what the editor leaves apart from surrounding blank lines (see messageCleanupOptions), so a
// planned message stays whole, and git's own prepared message loses its comment lines here instead.
const QString messageEditorScript = QStringLiteral(
    "#!/bin/sh\n"
    "STEP=$(grep -v '^#' \"$KELVOGIT_GIT_DIR/rebase-merge/done\" 2>/dev/null | tail -n 1 | cut -d ' ' -f 1)\n"
    "case \"$STEP\" in reword|r|squash|s|fixup|f)\n"
    "  IDX=$(cat \"$KELVOGIT_REBASE_DIR/msg-idx.txt\")\n"
    "  MSG_FILE=\"$KELVOGIT_REBASE_DIR/msg-${IDX}.txt\"\n"
    "  if [ -f \"$MSG_FILE\" ]; then\n"
    "    cp \"$MSG_FILE\" \"$1\"\n"
    "    echo $((IDX + 1)) > \"$KELVOGIT_REBASE_DIR/msg-idx.txt\"\n"
    "    exit 0\n"
    "  fi ;;\n"
    "esac\n"
    "git stripspace --strip-comments < \"$1\" > \"$1.kelvogit\" && mv \"$1.kelvogit\" \"$1\"");

QString baseFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir::cleanPath(runtime);
    return QDir::cleanPath(QDir::tempPath());
}

// Git hands the editor variables to a shell: a single-quoted path is only ever a path.
QString shellQuoted(const QString& path) {
    QString quoted = path;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

void writeFile(const QString& path, const QString& content) {
    QSaveFile file(path);
    const QByteArray bytes = content.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(path, QStringLiteral("%1 could not be written: %2")
                                        .arg(QFileInfo(path).fileName(), file.errorString()));
}

// Git runs an editor through the shell. The scripts are handed to sh to read rather than executed
// themselves: a child that another thread is starting at that moment may still hold the script's
// freshly written file open, and executing a file open for writing fails with "Text file busy".
QString scriptRun(const QString& path) { return QStringLiteral("sh ") + shellQuoted(path); }

bool startsRun(InteractiveRebaseAction action) {
    return action == InteractiveRebaseAction::pick || action == InteractiveRebaseAction::reword;
}

}  // namespace

QString todoList(const QList<InteractiveRebaseEntry>& entries) {
    QString todo;
    for (const InteractiveRebaseEntry& entry : entries) {
        QString subject = entry.originalSubject;
        subject.replace(u'\n', u' ');
        todo += rawValue(entry.action) + u' ' + entry.sha + u' ' + subject + u'\n';
    }
    return todo;
}

QStringList plannedMessages(const QList<InteractiveRebaseEntry>& entries) {
    QStringList messages;
    std::optional<QString> runMessage;  // the combined message of the current run's last squash row
    const auto endRun = [&] {
        if (runMessage) messages.append(*runMessage);
        runMessage.reset();
    };
    for (const InteractiveRebaseEntry& entry : entries) {
        if (entry.action == InteractiveRebaseAction::drop) continue;  // gone from the run it stood in
        if (startsRun(entry.action)) {
            endRun();
            if (entry.action == InteractiveRebaseAction::reword) messages.append(entry.customMessage);
        } else if (entry.action == InteractiveRebaseAction::squash) {
            runMessage = entry.customMessage;
        }
    }
    endRun();
    return messages;
}

QString create() {
    const QString path = baseFolder() + u'/' + folderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // mkdir fails on anything already there, so the folder is ours alone from the start.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw FileSystemError(path, QStringLiteral("The folder for the interactive rebase could not be created."));
    return path;
}

void write(const QString& folder, const QString& todo, const QStringList& messages) {
    const QDir directory(folder);
    writeFile(directory.filePath(QStringLiteral("todo.txt")), todo);
    writeFile(directory.filePath(sequenceEditorName), sequenceEditorScript);
    if (messages.isEmpty()) return;
    writeFile(directory.filePath(counterName), QStringLiteral("0"));
    for (qsizetype index = 0; index < messages.size(); ++index)
        writeFile(directory.filePath(QStringLiteral("msg-%1.txt").arg(index)), messages[index] + u'\n');
    writeFile(directory.filePath(messageEditorName), messageEditorScript);
}

QHash<QString, QString> editorEnvironment(const QString& folder, const QString& gitDirectory, bool withSequenceEditor) {
    const QDir directory(folder);
    QHash<QString, QString> environment{{folderVariable, folder}, {QStringLiteral("KELVOGIT_GIT_DIR"), gitDirectory}};
    if (withSequenceEditor)
        environment.insert(QStringLiteral("GIT_SEQUENCE_EDITOR"), scriptRun(directory.filePath(sequenceEditorName)));
    const QString messageEditor = directory.filePath(messageEditorName);
    environment.insert(QStringLiteral("GIT_EDITOR"),
                       QFileInfo::exists(messageEditor) ? scriptRun(messageEditor) : QStringLiteral("true"));
    return environment;
}

QStringList messageCleanupOptions(const QString& folder) {
    if (!QFileInfo::exists(QDir(folder).filePath(messageEditorName))) return {};
    return {QStringLiteral("-c"), QStringLiteral("commit.cleanup=whitespace")};
}

void rememberForPausedRebase(const QString& gitDirectory, const QString& folder) {
    const QString stateFolder = QDir(gitDirectory).filePath(QStringLiteral("rebase-merge"));
    if (!QFileInfo(stateFolder).isDir()) return;
    QSaveFile note(QDir(stateFolder).filePath(pausedNoteName));
    if (note.open(QIODevice::WriteOnly)) {
        note.write(folder.toUtf8());
        note.commit();
    }
}

std::optional<QString> pausedRebaseFolder(const QString& gitDirectory) {
    const std::optional<QString> noted =
        GitDirectoryFiles::readUTF8Text(QDir(gitDirectory).filePath(QStringLiteral("rebase-merge/") + pausedNoteName));
    if (!noted) return std::nullopt;
    // The note lies in the repository, which anyone may have written: only a folder this application
    // makes, in the place it makes them, private to this user, is used.
    const QFileInfo folder(noted->trimmed());
    if (folder.absolutePath() != baseFolder() || !folder.fileName().startsWith(folderPrefix)) return std::nullopt;
    struct stat status {};
    if (::lstat(QFile::encodeName(folder.filePath()).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid() || (status.st_mode & 0777) != 0700)
        return std::nullopt;
    return folder.filePath();
}

void remove(const QString& folder) { QDir(folder).removeRecursively(); }

}  // namespace InteractiveRebaseFolder
