/*
 * Locates the active repository by scanning the list for its id, and hands out one shared actor
 * per repository id for the background git work. Actors are created on first request and kept in
 * the registry.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/LocalPath.h"

std::optional<qsizetype> WorkspaceStore::activeRepositoryIndex() const {
    if (!m_activeRepositoryID) return std::nullopt;
    for (qsizetype index = 0; index < m_repositories.size(); ++index) {
        if (m_repositories[index].id == *m_activeRepositoryID) return index;
    }
    // The id may name a repository that is no longer listed; callers then see no active
    // repository.
    return std::nullopt;
}

std::optional<RepositoryItem> WorkspaceStore::activeRepository() const {
    const auto index = activeRepositoryIndex();
    if (!index) return std::nullopt;
    // A copy, so it outlives later list changes.
    return m_repositories[*index];
}

std::shared_ptr<RepositoryActor> WorkspaceStore::actorFor(const RepositoryItem& repository) {
    if (const auto existing = m_actors.constFind(repository.id); existing != m_actors.cend()) return *existing;
    // The git executable is looked up anew for each new actor; an actor keeps its folder and git for good.
    auto actor = std::make_shared<RepositoryActor>(expandedLocalPath(repository.localPath),
                                                   GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    mutateActors([&](ActorRegistry& actors) { actors.insert(repository.id, actor); });
    return actor;
}
