/*
 * Derives counts, payloads and hashes from the library's plain value records. Working-copy counts
 * are computed from the record list at each call, so there is no stored total to keep in step with
 * it. The filter and the sidebar destination reveal their id through an accessor that checks the
 * kind first, and their hashes go through that same accessor.
 */
#include "Core/Models/LibraryModels.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/ModelHashing.h"

// ---- RepositoryItem

int RepositoryItem::dirtyCount() const {
    return int(workingCopyFiles.size());
}

int RepositoryItem::stagedCount() const { return workingCopyCounts(workingCopyFiles).stagedRecords; }

int RepositoryItem::unstagedCount() const {
    // Taken as the remainder, so the two sides add up to the total: 5 records with 2 staged leave
    // 3, conflicted ones among them.
    return dirtyCount() - stagedCount();
}

int RepositoryItem::conflictCount() const { return workingCopyCounts(workingCopyFiles).conflictedRecords; }

size_t qHash(const RepositoryItem& repository, size_t seed) {
    // The loaded lists are hashed in full, so the cost grows with the number of files and commits
    // held.
    return qHashMulti(seed, repository.id, repository.name, repository.localPath, repository.remoteURL,
                      qHashOptional(repository.logicalFolderID, seed), repository.isFavorite,
                      repository.currentBranch, repository.aheadCount, repository.behindCount,
                      repository.lastActivity, repository.workingCopyFiles, repository.branches,
                      repository.tags, repository.submodules, repository.commits, repository.stashes,
                      qHashOptional(repository.workingCopyFileDiff, seed));
}

FileChange RepositoryItem::withItsDiff(FileChange file) const {
    // The kept diff belongs to one record, matched by id. Any other file comes back as it was
    // passed, including hunks it already carries. The result is a copy, and the repository's list
    // is not written to.
    if (workingCopyFileDiff && workingCopyFileDiff->fileID == file.id) {
        file.hunks = workingCopyFileDiff->hunks;
        file.isDiffCut = workingCopyFileDiff->isDiffCut;
    }
    return file;
}

size_t qHash(const WorkingCopyFileDiff& diff, size_t seed) {
    return qHashMulti(seed, diff.fileID, diff.hunks, diff.isDiffCut);
}

// ---- LogicalFolder

size_t qHash(const LogicalFolder& folder, size_t seed) {
    return qHashMulti(seed, folder.id, folder.name, folder.subtitle, folder.symbolName, rawValue(folder.tint),
                      folder.isExpanded, qHashOptional(folder.defaultIdentityID, seed));
}

// ---- LibraryFilter

std::optional<QUuid> LibraryFilter::folderID() const {
    if (m_kind != Kind::folder) return std::nullopt;
    return m_folderID;
}

size_t qHash(const LibraryFilter& filter, size_t seed) {
    // The kind is hashed along with the id because the filters without a folder would otherwise
    // share one hash.
    return qHashMulti(seed, static_cast<int>(filter.kind()), qHashOptional(filter.folderID(), seed));
}

// ---- AppScreenMode

size_t qHash(AppScreenMode mode, size_t seed) {
    return qHash(static_cast<int>(mode), seed);
}

// ---- RepoSidebarDestination

std::optional<QUuid> RepoSidebarDestination::payloadID() const {
    // There is no default branch, so compilers can warn when a new kind is not listed. Such a kind
    // must be placed in one of the two groups, since running on to the unreachable mark is
    // undefined behaviour.
    switch (m_kind) {
    case Kind::localBranch:
    case Kind::remoteBranch:
    case Kind::tag:
    case Kind::submodule: return m_payloadID;
    case Kind::workingCopy:
    case Kind::historyAll:
    case Kind::stashes:
    case Kind::pullRequests:
    case Kind::mergeRequests: return std::nullopt;
    }
    Q_UNREACHABLE();
}

size_t qHash(const RepoSidebarDestination& destination, size_t seed) {
    return qHashMulti(seed, static_cast<int>(destination.kind()), qHashOptional(destination.payloadID(), seed));
}
