#pragma once

// Helpers shared by the tests of the git engine.

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QList>
#include <QStringList>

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
