/*
 * Supplies the two full texts of a file on either side of a change: HEAD and the working file, a
 * commit and its parent, a stash and its base, or two refs. Those reads share one size limit and
 * end in the same conversion, which turns them into a pair of strings and a too-large flag. Where
 * both sides are git blobs of commits, the two reads are started before either is waited for.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/StrictUTF8.h"

#include <QDir>

namespace {

using Texts = RepositoryActor::BeforeAndAfterText;
using Read = GitCLIExecutor::BoundedRawData;

constexpr qsizetype maxBytes = Texts::maxBytes;

// Absent bytes and bytes that are not valid UTF-8 both become an empty string, so the result alone
// does not tell a missing file from a binary one.
QString text(const std::optional<QByteArray>& bytes) {
    return bytes ? strictUTF8(*bytes).value_or(QString()) : QString();
}

// One side over the limit is enough to flag the whole pair.
Texts texts(const Read& before, const Read& after) {
    return {text(before.bytes), text(after.bytes), before.isTooLarge || after.isTooLarge};
}

}  // namespace

std::optional<QByteArray> RepositoryActor::loadFileData(const QString& ref, const QString& relativePath) const {
    // In the working file's form, so that the two compare line by line.
    return m_cli.runRawData({"cat-file", "--filters", "--end-of-options", ref + ":" + relativePath}, m_repositoryURL);
}

Texts RepositoryActor::loadBeforeAndAfterText(const QString& relativePath) const {
    const Read before = readBlobWithin(m_cli, m_repositoryURL, "HEAD:" + relativePath, maxBytes);
    const RegularFileRead file = readBoundedRegularFile(QDir(m_repositoryURL).filePath(relativePath), maxBytes);
    return texts(before, {.bytes = file.bytes, .isTooLarge = file.isTooLarge});
}

Texts RepositoryActor::loadCommitBeforeAndAfterText(const QString& sha, const QString& relativePath) const {
    // Git would take a leading dash for an option, so such a value gives an empty pair and nothing
    // is run.
    if (sha.startsWith(u'-')) return {};
    // The caret names the first parent, so a merge is compared with that parent alone; a root
    // commit has none.
    auto parent = startBlobRead(m_cli, m_repositoryURL, sha + "^:" + relativePath, maxBytes);
    auto commit = startBlobRead(m_cli, m_repositoryURL, sha + ":" + relativePath, maxBytes);
    const Read before = parent.result();
    return texts(before, commit.result());
}

Texts RepositoryActor::loadStashBeforeAndAfterText(int index, const QString& relativePath) const {
    const QString stash = StashEntry{.index = index}.refName();
    // The first parent of a stash is the commit that was checked out when it was made.
    auto base = startBlobRead(m_cli, m_repositoryURL, stash + "^1:" + relativePath, maxBytes);
    auto stashed = startBlobRead(m_cli, m_repositoryURL, stash + ":" + relativePath, maxBytes);
    const Read before = base.result();
    const Read after = stashed.result();
    // This tests whether there is text, not whether it is non-empty: a file stashed as empty
    // counts as found and does not go on to the third parent.
    if (after.isTooLarge || (after.bytes && strictUTF8(*after.bytes))) return texts(before, after);
    // A file saved with the stash's untracked files is in its third parent.
    return texts(before, readBlobWithin(m_cli, m_repositoryURL, stash + "^3:" + relativePath, maxBytes));
}

Texts RepositoryActor::loadCompareBeforeAndAfterText(const QString& baseRef, const QString& compareRef,
                                                     const QString& relativePath) const {
    // Refs come from people: each is resolved to its commit before git reads anything at it.
    const auto resolve = [this](const QString& ref) -> std::optional<QString> {
        if (ref.isEmpty() || ref.startsWith(u'-')) return std::nullopt;
        // The suffix peels an annotated tag to its commit and makes git reject a ref that leads to
        // anything else.
        const auto bytes = m_cli.runRawData({"rev-parse", "--verify", "--quiet", "--end-of-options", ref + "^{commit}"},
                                            m_repositoryURL);
        const QString sha = text(bytes).trimmed();
        return sha.isEmpty() ? std::nullopt : std::optional(sha);
    };
    const std::optional<QString> base = resolve(baseRef);
    const std::optional<QString> compare = resolve(compareRef);
    const auto read = [this, &relativePath](const std::optional<QString>& sha) {
        // An unresolved ref becomes a finished, empty read, so that side shows as empty text while
        // the other is still loaded.
        return sha ? startBlobRead(m_cli, m_repositoryURL, *sha + ":" + relativePath, maxBytes)
                   : QtFuture::makeReadyFuture(Read{});
    };
    auto before = read(base);
    auto after = read(compare);
    const Read beforeRead = before.result();
    return texts(beforeRead, after.result());
}
