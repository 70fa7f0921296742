#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The GitHub records the workspace keeps in its state: the signed-in account, its repositories and
// organisations, the pull requests of the open repository and the check runs of one of them. Every
// field has a default, so designated initialisers may leave any field out. GitHub's ids are 64-bit.

// The signed-in GitHub account.
struct GitHubUser {
    QString login{};
    std::optional<QString> name{};
    std::optional<QString> avatarURL{};
    std::optional<QString> htmlURL{};

    bool operator==(const GitHubUser&) const = default;
};

// An organisation of the signed-in user, offered as the owner of a new repository.
struct GitHubOrganization {
    qint64 id = 0;
    QString login{};

    bool operator==(const GitHubOrganization&) const = default;
};

// A repository of the signed-in user.
struct GitHubRepository {
    qint64 id = 0;
    QString name{};
    QString fullName{};  // owner, "/", name
    std::optional<QString> description{};
    bool isPrivate = false;
    QString cloneURL{};
    QString sshURL{};
    QString defaultBranch{};
    QString updatedAt{};  // GitHub's time text, as received

    bool operator==(const GitHubRepository&) const = default;
};

// One pull request. Its identity is `id`, GitHub's id, which is not the `number` shown to people.
struct GitHubPullRequest {
    struct Author {
        QString login{};
        std::optional<QString> avatarURL{};

        bool operator==(const Author&) const = default;
    };

    // A branch of the pull request and the commit at its tip.
    struct RefInfo {
        QString ref{};
        QString sha{};

        bool operator==(const RefInfo&) const = default;
    };

    qint64 id = 0;
    qint64 number = 0;
    QString title{};
    std::optional<QString> body{};
    QString state{};
    std::optional<bool> draft{};  // absent is not the same as false
    QString htmlURL{};
    QString createdAt{};
    QString updatedAt{};
    Author user{};
    RefInfo head{};
    RefInfo base{};
    std::optional<QString> mergedAt{};  // absent while not merged

    bool isMerged() const { return mergedAt.has_value(); }
    bool isDraft() const { return draft.value_or(false); }
    bool operator==(const GitHubPullRequest&) const = default;
};
size_t qHash(const GitHubPullRequest::Author&, size_t seed = 0);
size_t qHash(const GitHubPullRequest::RefInfo&, size_t seed = 0);
size_t qHash(const GitHubPullRequest&, size_t seed = 0);

// One check run of a commit.
struct GitHubCheckRun {
    qint64 id = 0;
    QString name{};
    QString status{};
    std::optional<QString> conclusion{};  // absent while the run is not finished
    std::optional<QString> htmlURL{};

    bool operator==(const GitHubCheckRun&) const = default;
};
size_t qHash(const GitHubCheckRun&, size_t seed = 0);

// The answer to the start of a browser sign-in: the code the person types, where, and for how long.
struct GitHubDeviceCodeResponse {
    QString deviceCode{};
    QString userCode{};
    QString verificationURI{};
    qint64 expiresIn = 0;  // seconds until both codes expire
    qint64 interval = 0;   // seconds GitHub asks to wait between polls
};

// How a pull request is merged; the raw value is what GitHub is sent.
enum class GitHubMergeMethod { merge, squash, rebase };

constexpr std::array<GitHubMergeMethod, 3> allGitHubMergeMethodCases() {
    return {GitHubMergeMethod::merge, GitHubMergeMethod::squash, GitHubMergeMethod::rebase};
}
QString rawValue(GitHubMergeMethod method);  // "merge", "squash", "rebase"
std::optional<GitHubMergeMethod> gitHubMergeMethodFromRawValue(QStringView text);
QString title(GitHubMergeMethod method);  // "Create a merge commit", "Squash and merge", "Rebase and merge"
