#pragma once

// The library of repositories and where the user is in it: one repository with the state last loaded for
// it, a user-made folder, the library's filter, the main window's screen, the repository sidebar's
// selection, and the build's feature switches.
//
// Records are plain values. Equality and qHash cover every stored field, the loaded state included. Unlike
// the records the parsers make, a repository's and a folder's `id` is made once, when it enters the
// library, and is kept in the workspace file.

#include "Core/Models/CommitModels.h"
#include "Core/Models/FolderCatalog.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The diff last read of one working-copy file. A repository keeps it beside its records rather than in
// one of them: storing it then leaves the list of tens of thousands of records shared with every view
// that holds it, where writing into a record would copy the whole list.
struct WorkingCopyFileDiff {
    QUuid fileID{};
    QList<DiffHunk> hunks{};
    bool isDiffCut = false;  // git's diff went on past `hunks`

    bool operator==(const WorkingCopyFileDiff&) const = default;
};
size_t qHash(const WorkingCopyFileDiff& diff, size_t seed = 0);

// One repository of the library. Only `id`, `name`, `localPath`, `logicalFolderID` and `isFavorite` are
// stored in the workspace file; the rest is the state last loaded, rebuilt after each start.
struct RepositoryItem {
    QUuid id = QUuid::createUuid();  // also the key of the repository's actor
    QString name{};
    QString localPath{};  // as stored; a leading "~" stands for the home folder and is expanded where used
    QString remoteURL{};  // origin's URL as last loaded; empty when there is none or nothing is loaded
    std::optional<QUuid> logicalFolderID{};  // absent when the repository is in no folder
    bool isFavorite = false;
    QString currentBranch{};
    int aheadCount = 0;
    int behindCount = 0;
    QDateTime lastActivity = QDateTime::currentDateTimeUtc();  // starts as the time it entered the library
    QList<FileChange> workingCopyFiles{};  // one record per path and side
    QList<Branch> branches{};
    QList<TagItem> tags{};
    QList<SubmoduleItem> submodules{};
    QList<Commit> commits{};  // the newest ones
    QList<StashEntry> stashes{};
    std::optional<WorkingCopyFileDiff> workingCopyFileDiff{};  // of a record of `workingCopyFiles`

    // The record with the diff last read of it, where that is the one kept.
    FileChange withItsDiff(FileChange file) const;

    // Counts of working-copy records, not of paths: a path changed in the index and again in the working
    // tree counts twice in `dirtyCount`. Conflicted records are unstaged.
    int dirtyCount() const;
    int stagedCount() const;
    int unstagedCount() const;
    int conflictCount() const;

    bool operator==(const RepositoryItem&) const = default;
};
size_t qHash(const RepositoryItem& repository, size_t seed = 0);

// A user-made folder of repositories; repositories point at it through `logicalFolderID`.
struct LogicalFolder {
    QUuid id = QUuid::createUuid();
    QString name{};
    QString subtitle{};    // shown under the name; may be empty
    QString symbolName{};  // normally one of the folder icon catalogue
    FolderTint tint = FolderTint::ocean;
    bool isExpanded = false;
    std::optional<QUuid> defaultIdentityID{};  // the identity profile its repositories should use

    bool operator==(const LogicalFolder&) const = default;
};
size_t qHash(const LogicalFolder& folder, size_t seed = 0);

// Which repositories the library window lists. Only `folder` carries a payload, the folder's id, so the
// named constructors are the only way to build one.
class LibraryFilter {
public:
    enum class Kind { all, favorites, dirty, ungrouped, folder, github, gitlab };

    static LibraryFilter all() { return LibraryFilter(Kind::all); }
    static LibraryFilter favorites() { return LibraryFilter(Kind::favorites); }
    static LibraryFilter dirty() { return LibraryFilter(Kind::dirty); }
    static LibraryFilter ungrouped() { return LibraryFilter(Kind::ungrouped); }
    static LibraryFilter folder(const QUuid& folderID) { return LibraryFilter(Kind::folder, folderID); }
    static LibraryFilter github() { return LibraryFilter(Kind::github); }
    static LibraryFilter gitlab() { return LibraryFilter(Kind::gitlab); }

    Kind kind() const { return m_kind; }
    std::optional<QUuid> folderID() const;  // present for `folder` only

    bool operator==(const LibraryFilter&) const = default;

private:
    explicit LibraryFilter(Kind kind, const QUuid& folderID = QUuid()) : m_kind(kind), m_folderID(folderID) {}

    Kind m_kind;
    QUuid m_folderID;  // the null UUID except for `folder`
};
size_t qHash(const LibraryFilter& filter, size_t seed = 0);

// What the main window shows.
enum class AppScreenMode { repositoryWorkspace, repositoriesLibrary };

// How adding a folder to the library ended: a new entry, an entry the library held already (opened), or a
// failure already reported to the user. `repositoryID` names the entry in the first two cases.
struct AddRepositoryOutcome {
    enum class Kind { added, opened, failed };
    Kind kind = Kind::failed;
    std::optional<QUuid> repositoryID;

    bool succeeded() const { return kind != Kind::failed; }
};
size_t qHash(AppScreenMode mode, size_t seed = 0);

// What the open repository's sidebar has selected, and so what the centre of the workspace shows. The
// payloads name records as currently loaded; after a reload they name nothing until the store maps the
// selection onto the reloaded records.
class RepoSidebarDestination {
public:
    enum class Kind {
        workingCopy,
        historyAll,
        stashes,
        pullRequests,
        mergeRequests,
        localBranch,   // payload: the Branch's id
        remoteBranch,  // payload: the Branch's id
        tag,           // payload: the TagItem's id
        submodule,     // payload: the SubmoduleItem's id
    };

    static RepoSidebarDestination workingCopy() { return RepoSidebarDestination(Kind::workingCopy); }
    static RepoSidebarDestination historyAll() { return RepoSidebarDestination(Kind::historyAll); }
    static RepoSidebarDestination stashes() { return RepoSidebarDestination(Kind::stashes); }
    static RepoSidebarDestination pullRequests() { return RepoSidebarDestination(Kind::pullRequests); }
    static RepoSidebarDestination mergeRequests() { return RepoSidebarDestination(Kind::mergeRequests); }
    static RepoSidebarDestination localBranch(const QUuid& branchID) {
        return RepoSidebarDestination(Kind::localBranch, branchID);
    }
    static RepoSidebarDestination remoteBranch(const QUuid& branchID) {
        return RepoSidebarDestination(Kind::remoteBranch, branchID);
    }
    static RepoSidebarDestination tag(const QUuid& tagID) { return RepoSidebarDestination(Kind::tag, tagID); }
    static RepoSidebarDestination submodule(const QUuid& submoduleID) {
        return RepoSidebarDestination(Kind::submodule, submoduleID);
    }

    Kind kind() const { return m_kind; }
    std::optional<QUuid> payloadID() const;  // present for the four cases that name a record

    bool operator==(const RepoSidebarDestination&) const = default;

private:
    explicit RepoSidebarDestination(Kind kind, const QUuid& payloadID = QUuid())
        : m_kind(kind), m_payloadID(payloadID) {}

    Kind m_kind;
    QUuid m_payloadID;  // the null UUID for the cases without a payload
};
size_t qHash(const RepoSidebarDestination& destination, size_t seed = 0);

// The build's feature switches, fixed when the system is built.
namespace KelvoFeatureFlags {
// Gates the ways into the GitLab screens (merge-request list and creation, project creation, account view,
// sign-in). GitLab work without those screens still runs: a stored session is restored, and merge requests
// and CI data load for repositories hosted on GitLab.
inline constexpr bool isGitLabEnabled = false;
}
