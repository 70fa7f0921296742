#pragma once

#include <QString>

#include <optional>

// The GitLab records the workspace keeps in its state: the signed-in account, its projects and groups,
// the merge requests of the open repository with their pipelines, and the commits that anchor a note on
// a merge request's diff. Every field has a default, so designated initialisers may leave any field out.
// GitLab's ids are 64-bit.

// The signed-in GitLab account.
struct GitLabUser {
    qint64 id = 0;
    QString username{};
    std::optional<QString> name{};
    std::optional<QString> avatarURL{};
    std::optional<QString> webURL{};

    bool operator==(const GitLabUser&) const = default;
};

// A group offered as the namespace of a new project.
struct GitLabGroup {
    qint64 id = 0;
    QString name{};
    QString fullPath{};

    bool operator==(const GitLabGroup&) const = default;
};

// A project of the signed-in user.
struct GitLabProject {
    qint64 id = 0;
    QString name{};
    QString pathWithNamespace{};
    std::optional<QString> description{};
    std::optional<QString> visibility{};
    QString httpURLToRepo{};
    QString sshURLToRepo{};
    QString webURL{};
    std::optional<QString> defaultBranch{};
    std::optional<QString> lastActivityAt{};

    // Only a visibility of exactly "public" is public; a missing one counts as private.
    bool isPrivate() const { return visibility != QStringLiteral("public"); }

    bool operator==(const GitLabProject&) const = default;
};

// One merge request. Its identity is `id`, unique on the instance, not the project's `iid` shown to people.
struct GitLabMergeRequest {
    struct Author {
        QString username{};
        std::optional<QString> name{};

        bool operator==(const Author&) const = default;
    };

    qint64 id = 0;
    qint64 iid = 0;
    QString title{};
    std::optional<QString> description{};
    QString state{};  // the server's state word, e.g. "opened" or "merged"
    std::optional<bool> draft{};
    QString webURL{};
    QString createdAt{};
    QString updatedAt{};
    Author author{};
    QString sourceBranch{};
    QString targetBranch{};
    std::optional<QString> sha{};  // the head commit
    std::optional<bool> hasConflicts{};

    bool isMerged() const { return state == QStringLiteral("merged"); }
    bool isDraft() const { return draft.value_or(false); }

    bool operator==(const GitLabMergeRequest&) const = default;
};

// One pipeline of a merge request.
struct GitLabPipeline {
    qint64 id = 0;
    QString status{};
    std::optional<QString> ref{};
    std::optional<QString> webURL{};

    bool operator==(const GitLabPipeline&) const = default;
};

// The base, start and head commits of a merge request's diff, which place an inline note on it.
// A plain result: no equality.
struct GitLabMRDiffRefs {
    QString baseSHA{};
    QString startSHA{};
    QString headSHA{};
};
