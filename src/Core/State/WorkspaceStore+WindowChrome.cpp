#include "Core/State/WorkspaceStore.h"

QString WorkspaceStore::pushRemote(const Branch& branch) const {
    // The remote git's configuration pushes to (a record read without it: its upstream's); a branch of this
    // repository (".") is on no remote.
    const std::optional<QString>& remote = branch.pushRemote ? branch.pushRemote : branch.upstreamRemote;
    if (remote && *remote != u".") return *remote;
    const QString origin = QStringLiteral("origin");
    for (const GitRemote& remote : m_activeRemotes)
        if (remote.name == origin) return origin;
    return m_activeRemotes.isEmpty() ? origin : m_activeRemotes.first().name;
}

std::optional<QString> WorkspaceStore::activeBranchRemote() const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    for (const Branch& branch : repository->branches)
        if (!branch.isRemote && branch.isCurrent) return pushRemote(branch);
    // A detached HEAD, or branches not loaded yet: nothing tracked, so the default remote.
    return pushRemote(Branch{});
}

std::optional<LogicalFolder> WorkspaceStore::folder(const RepositoryItem& repository) const {
    if (!repository.logicalFolderID) return std::nullopt;
    for (const LogicalFolder& folder : m_logicalFolders)
        if (folder.id == *repository.logicalFolderID) return folder;
    return std::nullopt;
}
