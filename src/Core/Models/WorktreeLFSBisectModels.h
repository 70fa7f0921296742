#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>

// Every field has a default, so designated initialisers may leave any field out.

// One worktree of the repository; its identity is its path.
struct WorktreeItem {
    QString path{};
    QString headSHA{};
    QString branch{};  // without "refs/heads/"; "(bare)" or "(detached HEAD)" when there is none
    bool isMain = false;
    bool isBare = false;
    bool isDetached = false;
    bool isLocked = false;

    QString id() const { return path; }
    QString displayPath() const;  // the home folder at the start shown as "~"
    QString folderName() const;   // the last path component
    QString shortSHA() const;
    bool operator==(const WorktreeItem&) const = default;
};
size_t qHash(const WorktreeItem&, size_t seed = 0);

// One file tracked by Git LFS; its identity is its path.
struct GitLFSFile {
    QString oid{};
    bool isDownloaded = false;  // the content is in the working tree
    QString path{};
    QString sizeText{};  // as git-lfs prints it

    QString id() const { return path; }
    bool operator==(const GitLFSFile&) const = default;
};
size_t qHash(const GitLFSFile&, size_t seed = 0);

// The Git LFS state of one repository. A plain result: no equality.
struct GitLFSStatus {
    bool isInstalled = false;
    QString version{};
    QStringList trackedPatterns{};
    QList<GitLFSFile> files{};

    // The state of a repository whose LFS state is unknown or whose machine lacks the extension.
    static const GitLFSStatus& unavailable();
};

// The commit a bisect session found to be the first bad one.
struct BisectCulprit {
    QString sha{};
    QString subject{};

    bool operator==(const BisectCulprit&) const = default;
};

// The state of a bisect session in one repository.
struct BisectState {
    bool isActive = false;
    QString currentSHA{};
    QString currentSubject{};
    QStringList logLines{};
    QString lastMessage{};

    // The state outside a bisect session.
    static const BisectState& inactive();
    QString shortSHA() const;
    // The answer git wrote into the log ("# first bad commit: [sha] subject"); it stays until the reset.
    std::optional<BisectCulprit> culprit() const;
    bool operator==(const BisectState&) const = default;
};
size_t qHash(const BisectState&, size_t seed = 0);

// One finding of an AI code review of the staged changes.
struct AICodeReviewFinding {
    enum class Severity { critical, warning, suggestion };

    QUuid id = QUuid::createUuid();
    Severity severity = Severity::suggestion;
    QString file{};
    QString title{};
    QString detail{};

    bool operator==(const AICodeReviewFinding&) const = default;
};
QString rawValue(AICodeReviewFinding::Severity);
std::optional<AICodeReviewFinding::Severity> aiCodeReviewFindingSeverityFromRawValue(QStringView);
size_t qHash(AICodeReviewFinding::Severity, size_t seed = 0) noexcept;
size_t qHash(const AICodeReviewFinding&, size_t seed = 0);

// The outcome of one review. A plain result: no equality.
struct AICodeReviewResult {
    QString summary{};
    bool usedLLM = false;  // from the configured language model rather than the offline analyser
    QList<AICodeReviewFinding> findings{};
};
