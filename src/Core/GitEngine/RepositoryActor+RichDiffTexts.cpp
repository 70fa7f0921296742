#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/StrictUTF8.h"

#include <QDir>

namespace {

// A preview compares whole files, yet a file this large is no document anyone reads as one: a side larger
// than this, blob or working file, is read as empty.
constexpr qsizetype maxBytes = 64 * 1024 * 1024;

QString text(const std::optional<QByteArray>& bytes) {
    return bytes ? strictUTF8(*bytes).value_or(QString()) : QString();
}

}  // namespace

std::optional<QByteArray> RepositoryActor::loadFileData(const QString& ref, const QString& relativePath) const {
    return m_cli.runRawData({"show", "--end-of-options", ref + ":" + relativePath}, m_repositoryURL);
}

RepositoryActor::BeforeAndAfterText RepositoryActor::loadBeforeAndAfterText(const QString& relativePath) const {
    const QString before =
        text(m_cli.runBoundedRawData({"show", "--end-of-options", "HEAD:" + relativePath}, m_repositoryURL, maxBytes)
                 .bytes);
    return {before, text(readRegularFile(QDir(m_repositoryURL).filePath(relativePath), maxBytes))};
}

RepositoryActor::BeforeAndAfterText RepositoryActor::loadCommitBeforeAndAfterText(const QString& sha,
                                                                                  const QString& relativePath) const {
    if (sha.startsWith(u'-')) return {};
    auto parent =
        startBoundedRawRead(m_cli, m_repositoryURL, {"show", "--end-of-options", sha + "^:" + relativePath}, maxBytes);
    auto commit =
        startBoundedRawRead(m_cli, m_repositoryURL, {"show", "--end-of-options", sha + ":" + relativePath}, maxBytes);
    const QString before = text(parent.result());
    return {before, text(commit.result())};
}

RepositoryActor::BeforeAndAfterText RepositoryActor::loadStashBeforeAndAfterText(int index,
                                                                                 const QString& relativePath) const {
    const QString stash = StashEntry{.index = index}.refName();
    auto base = startBoundedRawRead(m_cli, m_repositoryURL, {"show", stash + "^1:" + relativePath}, maxBytes);
    auto stashed = startBoundedRawRead(m_cli, m_repositoryURL, {"show", stash + ":" + relativePath}, maxBytes);
    BeforeAndAfterText texts{text(base.result()), {}};
    const std::optional<QByteArray> stashedBytes = stashed.result();
    if (const auto decoded = stashedBytes ? strictUTF8(*stashedBytes) : std::nullopt) {
        texts.after = *decoded;
        return texts;
    }
    // A file saved with the stash's untracked files is in its third parent.
    texts.after =
        text(m_cli.runBoundedRawData({"show", stash + "^3:" + relativePath}, m_repositoryURL, maxBytes).bytes);
    return texts;
}

RepositoryActor::BeforeAndAfterText RepositoryActor::loadCompareBeforeAndAfterText(const QString& baseRef,
                                                                                  const QString& compareRef,
                                                                                  const QString& relativePath) const {
    // Refs come from people: each is resolved to its commit before git reads anything at it.
    const auto resolve = [this](const QString& ref) -> std::optional<QString> {
        if (ref.isEmpty() || ref.startsWith(u'-')) return std::nullopt;
        const auto bytes = m_cli.runRawData({"rev-parse", "--verify", "--quiet", "--end-of-options", ref + "^{commit}"},
                                            m_repositoryURL);
        const QString sha = text(bytes).trimmed();
        return sha.isEmpty() ? std::nullopt : std::optional(sha);
    };
    const std::optional<QString> base = resolve(baseRef);
    const std::optional<QString> compare = resolve(compareRef);
    const auto read = [this, &relativePath](const std::optional<QString>& sha) {
        return sha ? startBoundedRawRead(m_cli, m_repositoryURL, {"show", *sha + ":" + relativePath}, maxBytes)
                   : QtFuture::makeReadyFuture(std::optional<QByteArray>());
    };
    auto before = read(base);
    auto after = read(compare);
    const QString beforeText = text(before.result());
    return {beforeText, text(after.result())};
}
