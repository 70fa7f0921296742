#pragma once

// Helpers shared by the tests of the git engine.

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// The git found on this machine, as the app runs it.
inline GitCLIExecutor systemGit() { return GitCLIExecutor(GitCLIExecutor::resolveGitPath()); }

inline RepositoryActor actorFor(const TempRepo& repo) { return RepositoryActor(repo.path(), systemGit()); }

inline QStringList subjects(const QList<Commit>& commits) {
    QStringList texts;
    for (const Commit& commit : commits) texts << commit.subject;
    return texts;
}

// The description of the GitCLIError `action` throws; none when it throws nothing.
inline std::optional<QString> failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GitCLIError& error) {
        return error.errorDescription();
    }
    return std::nullopt;
}

// The git commands run while `work` runs, as git's trace writes them (arguments joined by spaces).
inline QStringList gitCommandsDuring(const std::function<void()>& work) {
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace");
    qputenv("GIT_TRACE", QFile::encodeName(trace));
    work();
    qunsetenv("GIT_TRACE");
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList commands;
    const QString marker = QStringLiteral("trace: built-in: git ");
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const qsizetype at = line.indexOf(marker); at >= 0) commands.append(line.sliced(at + marker.size()));
    return commands;
}
