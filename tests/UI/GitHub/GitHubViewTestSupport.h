/*
 * Builds sample pull requests and repositories from a few arguments and fills the other fields
 * with fixed values. Callers get their own copy and change single fields on it. Tests compare
 * against the fixed values, such as the author "ana" and the owner "kelvo", so changing one here
 * changes what they expect.
 */
#pragma once

// A store for the GitHub view tests, with helpers that put a signed-in account, repositories and pull
// requests into it without any network.

#include "UI/Sheets/SheetTestSupport.h"

#include "Core/Models/GitHubModels.h"

// Draft and merge date keep their defaults; a merged sample needs the state "closed" and a
// mergedAt set by the caller.
inline GitHubPullRequest samplePullRequest(qint64 id, qint64 number, const QString& title, const QString& state = "open") {
    return GitHubPullRequest{.id = id,
                             .number = number,
                             .title = title,
                             .body = QStringLiteral("Adds the thing.\n\nDetails follow."),
                             .state = state,
                             .htmlURL = "https://github.com/kelvo/app/pull/" + QString::number(number),
                             .user = {.login = "ana"},
                             .head = {.ref = "feature/login", .sha = "abc123"},
                             .base = {.ref = "main", .sha = "def456"}};
}

// Without a description the field stays empty as an optional, which is different from an empty
// text.
inline GitHubRepository sampleRepository(qint64 id, const QString& name, bool isPrivate,
                                         std::optional<QString> description = std::nullopt) {
    return GitHubRepository{.id = id,
                            .name = name,
                            .fullName = "kelvo/" + name,
                            .description = std::move(description),
                            .isPrivate = isPrivate,
                            .cloneURL = "https://github.com/kelvo/" + name + ".git",
                            .sshURL = "git@github.com:kelvo/" + name + ".git",
                            .defaultBranch = "main"};
}
