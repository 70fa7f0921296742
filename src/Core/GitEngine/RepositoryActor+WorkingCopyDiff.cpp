#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/AdditionHunk.h"
#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/HeadDiffRead.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "Core/Models/GraphemeText.h"
#include "Core/Models/ModelHashing.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

// The untracked preview shows at most this many lines (of a file of at most additionPreviewMaxBytes).
constexpr qsizetype previewMaxLines = 400;

// A changed line as the staged and unstaged diffs number it, to find the primary diff's lines in them.
struct NumberedLine {
    std::optional<int> lineNumber;
    QString content;

    bool operator==(const NumberedLine&) const = default;
};

size_t qHash(const NumberedLine& line, size_t seed = 0) {
    return qHashMulti(seed, qHashOptional(line.lineNumber), line.content);
}

// Marks every changed line of `shown` (the diff that is displayed) staged or unstaged by looking for it in
// the unstaged diff (index to working tree) and the staged diff (HEAD to index), and each hunk staged when
// all its changed lines are. `unstaged` may be `shown` itself: it is read whole before any line is marked.
void markStagedLines(QList<DiffHunk>& shown, const QList<DiffHunk>& unstaged, const QList<DiffHunk>& staged) {
    QSet<NumberedLine> unstagedAdditions;
    for (const DiffHunk& hunk : unstaged)
        for (const DiffLine& line : hunk.lines)
            if (line.kind == DiffLine::Kind::addition) unstagedAdditions.insert({line.newLineNumber, line.content});
    QSet<NumberedLine> stagedDeletions;
    QHash<QString, int> stagedDeletionCounts;
    for (const DiffHunk& hunk : staged)
        for (const DiffLine& line : hunk.lines)
            if (line.kind == DiffLine::Kind::deletion) {
                stagedDeletions.insert({line.oldLineNumber, line.content});
                ++stagedDeletionCounts[line.content];
            }
    // Numbers can disagree with the staged and unstaged diffs (whitespace ignored, no HEAD yet); when only
    // one side has changes, the line belongs to that side.
    const bool additionDefault = !staged.isEmpty() || unstaged.isEmpty();

    for (DiffHunk& hunk : shown) {
        bool hasChanges = false;
        bool allStaged = true;
        for (DiffLine& line : hunk.lines) {
            switch (line.kind) {
            case DiffLine::Kind::context:
                line.isStaged = false;
                continue;
            case DiffLine::Kind::addition:
                line.isStaged = additionDefault && !unstagedAdditions.contains({line.newLineNumber, line.content});
                break;
            case DiffLine::Kind::deletion:
                line.isStaged = stagedDeletions.contains({line.oldLineNumber, line.content}) ||
                                (stagedDeletionCounts.value(line.content) > 0 && unstaged.isEmpty());
                break;
            }
            hasChanges = true;
            allStaged = allStaged && line.isStaged;
        }
        hunk.isStaged = hasChanges && allStaged;
    }
}

}  // namespace

DiffHunkList RepositoryActor::loadWorkingCopyDiff(const FileChange& file, bool ignoreWhitespace,
                                                  int contextLines) const {
    if (file.isBinaryImage) return {};
    if (file.status == FileStatus::untracked && !file.isStaged) return {loadUntrackedFilePreview(file.path)};

    const QStringList options = unifiedDiffOptions(contextLines, ignoreWhitespace);
    const QStringList path{QStringLiteral("--"), literalPathspec(file.path)};
    const auto diff = [this](QStringList arguments) {
        return gitInPool(std::move(arguments), BoundedDiffRead::options());
    };
    QFuture<PooledRun> unstagedRun = diff(QStringList{"diff"} + options + path);
    QFuture<PooledRun> stagedRun = diff(QStringList{"diff", "--cached"} + options + path);
    // Needed only when the two diffs leave the change from HEAD open, but read meanwhile: a conflicted
    // path's stages, off the log, or else the HEAD diff itself.
    const bool isConflicted = file.status == FileStatus::conflicted;
    QFuture<std::optional<QByteArray>> indexEntriesRun =
        isConflicted ? GitRunPool::start([this, arguments = indexEntriesArguments(file.path)] {
            return m_cli.runRawData(arguments, m_repositoryURL);
        })
                     : QtFuture::makeReadyFuture(std::optional<QByteArray>());
    HeadEntryDiffRun headEntryDiff =
        isConflicted ? HeadEntryDiffRun() : HeadEntryDiffRun::start(m_cli, m_repositoryURL, options, file.path);
    const PooledRun unstagedOutcome = unstagedRun.result();
    const PooledRun stagedOutcome = stagedRun.result();
    std::optional<QByteArray> indexEntries = indexEntriesRun.result();
    const GitCLIResult& unstagedOutput = unstagedOutcome.take();
    const GitCLIResult& stagedOutput = stagedOutcome.take();
    const GitCLIResult head = diffHeadToWorkingTree(
        m_cli, m_repositoryURL, options, file.path,
        {stagedOutput, unstagedOutput, std::move(indexEntries), &headEntryDiff, !ignoreWhitespace});

    // The change from HEAD to the working tree, whichever side's entry was chosen; without a HEAD (no
    // commit yet), the staged change, else the unstaged one.
    const GitCLIResult& primary = head.exitCode == 0 && !head.stdoutBytes.trimmed().isEmpty() ? head
                                  : !stagedOutput.stdoutBytes.trimmed().isEmpty()              ? stagedOutput
                                                                                               : unstagedOutput;
    DiffHunkList hunks = BoundedDiffRead::hunksOf(primary, false);
    // An unmerged path has no staged side until it is resolved: its lines are all unstaged, as parsed.
    if (file.status == FileStatus::conflicted) return hunks;
    const DiffHunkList staged = BoundedDiffRead::hunksOf(stagedOutput, true);
    // With nothing staged the change from HEAD is the unstaged one itself, tens of thousands of lines
    // perhaps: it is parsed once, and its lines are looked for in it before they are marked.
    if (primary.stdoutBytes.isSharedWith(unstagedOutput.stdoutBytes))
        markStagedLines(hunks, hunks, staged);
    else
        markStagedLines(hunks, BoundedDiffRead::hunksOf(unstagedOutput, false), staged);
    return hunks;
}

QList<DiffHunk> RepositoryActor::loadUntrackedFilePreview(const QString& relativePath) const {
    const std::optional<QByteArray> content =
        readRegularFile(QDir(m_repositoryURL).filePath(relativePath), additionPreviewMaxBytes);
    if (!content) return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*content);
    if (decoder.hasError()) return {};  // binary content

    return additionOnlyHunks(text, QStringLiteral("New untracked file"), previewMaxLines);
}

QString RepositoryActor::loadRawStagedDiff(int maxBytes) const {
    const QStringList options{QStringLiteral("--no-color"), QStringLiteral("--no-ext-diff"), QStringLiteral("-U2")};
    QString text = git(QStringList{"diff", "--cached"} + options, {.allowNonZeroExit = true}).stdout;
    if (text.trimmed().isEmpty()) text = git(QStringList{"diff"} + options, {.allowNonZeroExit = true}).stdout;
    if (text.toUtf8().size() <= maxBytes) return text;
    return GraphemeText::leading(text, maxBytes) + QStringLiteral("\n... [diff truncated]");
}
