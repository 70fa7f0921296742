#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/GitEngine/WorkingTreePath.h"
#include "Core/Models/StrictUTF8.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The text of a stage or working file, when it is one: valid UTF-8 without NUL bytes, as git's own
// binary test reads a NUL as binary. A byte order mark is kept: the resolved file is written from it.
std::optional<QString> textOf(const std::optional<QByteArray>& bytes) {
    if (!bytes || bytes->contains('\0')) return std::nullopt;
    return strictUTF8(*bytes, ByteOrderMark::keep);
}

}  // namespace

ConflictFileDocument RepositoryActor::loadConflictDocument(const QString& relativePath) const {
    // The three stages are read at once, each only once git gave its size as within the bound; a stage
    // that does not exist fails its read and is empty text. Each is read as git would check it out, so
    // taking a side writes what `git checkout --ours` / `--theirs` writes, filters and line endings
    // included, and the stages compare with the working file git wrote the same way.
    const auto stageRead = [&](int stage) {
        return startCheckoutFormRead(m_cli, m_repositoryURL, QStringLiteral(":%1:%2").arg(stage).arg(relativePath),
                                     ConflictFileDocument::maxTextBytes);
    };
    auto baseRead = stageRead(1);
    auto oursRead = stageRead(2);
    auto theirsRead = stageRead(3);
    const GitCLIExecutor::BoundedRawData base = baseRead.result();
    const GitCLIExecutor::BoundedRawData ours = oursRead.result();
    const GitCLIExecutor::BoundedRawData theirs = theirsRead.result();
    const auto exists = [](const GitCLIExecutor::BoundedRawData& stage) { return stage.bytes || stage.isTooLarge; };

    ConflictFileDocument document{.path = relativePath};
    document.hasOursStage = exists(ours);
    document.hasTheirsStage = exists(theirs);
    const std::optional<QString> baseText = textOf(base.bytes);
    const std::optional<QString> oursText = textOf(ours.bytes);
    const std::optional<QString> theirsText = textOf(theirs.bytes);
    document.baseStageText = baseText.value_or(QString());
    document.oursStageText = oursText.value_or(QString());
    document.theirsStageText = theirsText.value_or(QString());

    std::optional<QString> workingText;
    try {
        const QString path = pathInsideWorkingTree(m_repositoryURL, relativePath);
        workingText = textOf(readRegularFile(path, ConflictFileDocument::maxTextBytes));
    } catch (const GitCLIError&) {
        // A path outside the tree is no file of this repository: nothing to read.
    }
    // A side whose stage is binary makes the whole conflict binary, even when the working file (the side
    // git left there) reads as text: block choices could not produce the other side.
    const bool stagesAreText =
        (!exists(base) || baseText) && (!exists(ours) || oursText) && (!exists(theirs) || theirsText);
    document.isText = workingText.has_value() && stagesAreText;
    if (!document.isText) return document;
    document.rawWorkingText = *workingText;
    document.segments = GitParsers::parseConflictMarkers(
        document.rawWorkingText,
        {.base = document.baseStageText, .ours = document.oursStageText, .theirs = document.theirsStageText});
    return document;
}

void RepositoryActor::saveResolvedConflict(const QString& relativePath, const QString& content, bool stageFile) const {
    const QString path = pathInsideWorkingTree(m_repositoryURL, relativePath);
    // Saving through a link would write a file elsewhere, perhaps outside the repository.
    if (QFileInfo(path).isSymLink())
        throw FileSystemError(path, QStringLiteral("%1 is a symbolic link; it was not changed.").arg(relativePath));
    QSaveFile file(path);
    const QByteArray bytes = content.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(path,
                              QStringLiteral("%1 could not be written: %2").arg(relativePath, file.errorString()));
    if (stageFile) git({"add", "--", literalPathspec(relativePath)});
}
