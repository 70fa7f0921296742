#pragma once

// Records of the features beside the core: which rich preview fits a changed file, the files, comments
// and verdict of a pull-request review, the branches of a stack with their restack results, and the
// per-repository outcome of a batch operation over a library folder.
//
// Records are plain values. Equality and qHash cover every stored field.

#include "Core/Models/WorkingCopyModels.h"

#include <QChar>
#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <array>
#include <optional>

// Which rich preview fits a file, judged from its path's extension alone. Only `tabularCSV` carries a
// payload, its delimiter, so the named constructors are the only way to build one.
class RichDiffKind {
public:
    enum class Kind { tabularCSV, none, markdown, structuredJSON, structuredYAML };

    static RichDiffKind tabularCSV(QChar delimiter) { return RichDiffKind(Kind::tabularCSV, delimiter); }
    static RichDiffKind none() { return RichDiffKind(Kind::none); }
    static RichDiffKind markdown() { return RichDiffKind(Kind::markdown); }
    static RichDiffKind structuredJSON() { return RichDiffKind(Kind::structuredJSON); }
    static RichDiffKind structuredYAML() { return RichDiffKind(Kind::structuredYAML); }

    // "notes/README.MD" gives markdown: the extension is the text after the last "." of the last path
    // component, lower-cased; the file's content is never looked at.
    static RichDiffKind detect(QStringView path);

    Kind kind() const { return m_kind; }
    std::optional<QChar> delimiter() const;  // present for tabularCSV only

    QString previewLabel() const;   // "Table", "Preview" or "Structured"
    QString previewSymbol() const;  // a symbol name, kept as data

    bool operator==(const RichDiffKind&) const = default;

private:
    explicit RichDiffKind(Kind kind, QChar delimiter = QChar()) : m_kind(kind), m_delimiter(delimiter) {}

    Kind m_kind;
    QChar m_delimiter;  // the null character except for tabularCSV
};

// One changed file of a pull or merge request, as the hosting service sends it. Its identity is
// `filename`.
struct PRChangedFile {
    QString filename{};  // the path after the change
    std::optional<QString> previousFilename{};  // the path before a rename
    QString status{};    // the service's status word, as received
    int additions = 0;
    int deletions = 0;
    QString patch{};  // the unified-diff text; empty when the service sends none

    const QString& id() const { return filename; }
    QString fileNameOnly() const;   // the last path component of `filename`
    QString directoryPath() const;  // `filename` without its last component; empty at the root
    // "added"/"new" → added, "removed"/"deleted" → deleted, "renamed" → renamed, in any letter case;
    // every other word → modified.
    FileStatus mappedFileStatus() const;

    bool operator==(const PRChangedFile&) const = default;
};
size_t qHash(const PRChangedFile& file, size_t seed = 0);

// One review comment of a pull request or one positioned discussion note of a merge request. Its identity
// is the service's id.
struct PRReviewComment {
    QString id{};
    QString path{};
    std::optional<int> line{};  // absent when the service gives none
    QString side{};             // "RIGHT" for the new version, "LEFT" for the old
    QString authorLogin{};
    QString body{};
    QString createdAt{};  // the service's timestamp text, unparsed
    std::optional<QString> inReplyToID{};   // absent for a thread's first comment
    std::optional<QString> discussionID{};  // merge-request notes only

    bool operator==(const PRReviewComment&) const = default;
};
size_t qHash(const PRReviewComment& comment, size_t seed = 0);

// The verdict of a submitted review. The raw value is the identity and the review event name that the
// hosting service receives.
enum class PRReviewVerdict { approve, comment, requestChanges };

constexpr std::array<PRReviewVerdict, 3> allPRReviewVerdictCases() {
    return {PRReviewVerdict::approve, PRReviewVerdict::comment, PRReviewVerdict::requestChanges};
}
QString rawValue(PRReviewVerdict verdict);  // "APPROVE", "COMMENT", "REQUEST_CHANGES"
std::optional<PRReviewVerdict> prReviewVerdictFromRawValue(QStringView text);
QString id(PRReviewVerdict verdict);
QString label(PRReviewVerdict verdict);   // "Approve", "Comment", "Request Changes"
QString symbol(PRReviewVerdict verdict);  // a symbol name, kept as data
QColor tint(PRReviewVerdict verdict);
size_t qHash(PRReviewVerdict verdict, size_t seed = 0);

// One branch of an inferred stack of dependent branches. Its identity is `branchName`.
struct StackedBranchNode {
    QString branchName{};
    std::optional<QString> parentBranchName{};  // absent for the trunk
    int depth = 0;                 // nesting level, as the walk from the trunk assigns it
    int commitsAheadOfParent = 0;  // the branch's commits not in its parent
    int commitsBehindParent = 0;   // the parent's commits not in the branch
    bool isCurrent = false;
    bool isTrunk = false;
    QString tipShortSHA{};
    QString tipSubject{};

    const QString& id() const { return branchName; }
    bool needsRestack() const { return !isTrunk && commitsBehindParent > 0; }

    bool operator==(const StackedBranchNode&) const = default;
};
size_t qHash(const StackedBranchNode& node, size_t seed = 0);

// The outcome of one batch operation (fetch, pull or branch switch) for one repository of a folder.
struct FolderBatchRepoResult {
    enum class Status { succeeded, skipped, failed };

    QUuid id = QUuid::createUuid();
    QString repoName{};  // the repository's display name
    Status status = Status::succeeded;
    QString message{};   // what happened, for the result list

    bool operator==(const FolderBatchRepoResult&) const = default;
};
constexpr std::array<FolderBatchRepoResult::Status, 3> allFolderBatchRepoResultStatusCases() {
    return {FolderBatchRepoResult::Status::succeeded, FolderBatchRepoResult::Status::skipped,
            FolderBatchRepoResult::Status::failed};
}
QString rawValue(FolderBatchRepoResult::Status status);  // "Succeeded", "Skipped", "Failed"
std::optional<FolderBatchRepoResult::Status> folderBatchRepoResultStatusFromRawValue(QStringView text);
size_t qHash(FolderBatchRepoResult::Status status, size_t seed = 0);
size_t qHash(const FolderBatchRepoResult& result, size_t seed = 0);

// The outcome of rebasing one branch of a stack onto its new base.
struct RestackStepResult {
    QUuid id = QUuid::createUuid();
    QString branchName{};  // the branch rebased
    QString ontoBranch{};  // the branch it was rebased onto
    bool succeeded = false;
    QString message{};     // the success text or the error text
    // The text of the post-checkout hook that failed after the branch was checked out for the step.
    std::optional<QString> hookWarning{};

    bool operator==(const RestackStepResult&) const = default;
};
size_t qHash(const RestackStepResult& result, size_t seed = 0);
