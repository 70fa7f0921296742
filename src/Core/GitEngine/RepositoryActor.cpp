#include "Core/GitEngine/RepositoryActor.h"

#include "Core/Models/ModelHashing.h"

RepositoryActor::LineSelectionKey::LineSelectionKey(const DiffLine& line)
    : kind(line.kind), oldLineNumber(line.oldLineNumber), newLineNumber(line.newLineNumber), content(line.content) {}

size_t qHash(const RepositoryActor::LineSelectionKey& key, size_t seed) {
    return qHashMulti(seed, key.kind, qHashOptional(key.oldLineNumber), qHashOptional(key.newLineNumber), key.content);
}

RepositoryActor::RepositoryActor(QString repositoryURL, GitCLIExecutor cli)
    : m_repositoryURL(std::move(repositoryURL)), m_cli(std::move(cli)) {}

GitCLIResult RepositoryActor::git(const QStringList& arguments, const GitRunOptions& options) const {
    return m_cli.run(arguments, m_repositoryURL, options);
}

GitCLIResult RepositoryActor::gitStreaming(const QStringList& arguments, const ProgressHandler& onProgress,
                                           const GitRunOptions& options) const {
    if (!onProgress) return m_cli.run(arguments, m_repositoryURL, options);
    return m_cli.runStreaming(arguments, m_repositoryURL, onProgress, options);
}
