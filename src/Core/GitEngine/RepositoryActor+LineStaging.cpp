#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

using Key = RepositoryActor::LineSelectionKey;

// The number a line has on the side its kind lives on: the new side for an addition, the old for a deletion.
const std::optional<int>& sideNumber(DiffLine::Kind kind, const std::optional<int>& oldNumber,
                                     const std::optional<int>& newNumber) {
    return kind == DiffLine::Kind::addition ? newNumber : oldNumber;
}

bool sameLine(const Key& key, const DiffLine& line) {
    const std::optional<int>& keyNumber = sideNumber(key.kind, key.oldLineNumber, key.newLineNumber);
    return key.content == line.content && keyNumber == sideNumber(line.kind, line.oldLineNumber, line.newLineNumber);
}

// The lines of `hunks` that the keys choose, one line per key at most. Every key first looks for its
// exact line (kind, number and text) anywhere in the diff; only the keys left without one then take, in
// order, the first line of their kind and text that no key has taken. So of two identical lines, the one
// chosen is the one staged, even where the other comes first.
QSet<QUuid> chosenLines(QList<Key> keys, const QList<DiffHunk>& hunks) {
    using Match = bool (*)(const Key&, const DiffLine&);
    const Match exactly = [](const Key& key, const DiffLine& line) { return sameLine(key, line); };
    const Match byText = [](const Key& key, const DiffLine& line) { return key.content == line.content; };

    QSet<QUuid> chosen;
    for (const Match matches : {exactly, byText})
        for (const DiffHunk& hunk : hunks)
            for (const DiffLine& line : hunk.lines) {
                if (line.kind == DiffLine::Kind::context || chosen.contains(line.id)) continue;
                const auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& candidate) {
                    return candidate.kind == line.kind && matches(candidate, line);
                });
                if (key == keys.end()) continue;
                chosen.insert(line.id);
                keys.erase(key);
            }
    return chosen;
}

}  // namespace

DiffHunkList RepositoryActor::lineStagingDiff(const QString& filePath, bool cached, int contextLines) const {
    QStringList arguments = QStringList{"diff"} + unifiedDiffOptions(contextLines);
    if (cached) arguments << QStringLiteral("--cached");
    return BoundedDiffRead::hunksOf(git(arguments + QStringList{"--", literalPathspec(filePath)}, BoundedDiffRead::options()), cached);
}

void RepositoryActor::applyMatchingLines(const QList<LineSelectionKey>& targets, const QList<DiffHunk>& hunks,
                                         const QString& filePath, bool cached, bool reverse) const {
    const QSet<QUuid> chosen = chosenLines(targets, hunks);
    // The file changed since its lines were shown and some of them are gone: the patch would leave them
    // out (or come out empty), so nothing is applied, and the count the person is told is never more than
    // what git took.
    // Context lines are no change of the file's: they are never applied, and never missed.
    const qsizetype changedTargets = std::count_if(targets.cbegin(), targets.cend(), [](const LineSelectionKey& key) {
        return key.kind != DiffLine::Kind::context;
    });
    if (const qsizetype gone = changedTargets - chosen.size(); gone > 0) {
        const QString which = chosen.isEmpty() ? QStringLiteral("the chosen lines are")
                                               : QStringLiteral("%1 of the %2 chosen lines %3")
                                                     .arg(gone)
                                                     .arg(changedTargets)
                                                     .arg(gone == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        throw GitCLIError::invalidArgument(QStringLiteral("Nothing done: ") + which +
                                           QStringLiteral(" no longer among the changes of ") + filePath +
                                           QStringLiteral(", which changed since it was shown."));
    }
    // Each patch is numbered as if its hunk were the file's only change, so the hunks go in from the last
    // to the first: a hunk applied earlier never shifts the lines a later patch names.
    for (qsizetype index = hunks.size() - 1; index >= 0; --index) {
        const DiffHunk& hunk = hunks[index];
        QSet<QUuid> selected;
        for (const DiffLine& line : hunk.lines)
            if (chosen.contains(line.id)) selected.insert(line.id);
        if (selected.isEmpty()) continue;
        applyHunkPatch(GitParsers::buildPatch(hunk, filePath, selected, reverse), cached, reverse);
    }
}

void RepositoryActor::stageSpecificLines(const QString& filePath, bool isUntracked,
                                         const QList<LineSelectionKey>& targets, int contextLines) const {
    // An untracked file shows its lines only once git knows of it: it is marked to be added first, and the
    // mark goes again when nothing is staged after all, so a refused request leaves the index as it was.
    const bool marksFile =
        isUntracked && git({"ls-files", "--", literalPathspec(filePath)}, {.allowNonZeroExit = true}).stdout.isEmpty();
    if (marksFile) intentToAdd(filePath);
    try {
        applyMatchingLines(targets, lineStagingDiff(filePath, false, contextLines),
                           filePath, true, false);
    } catch (const GitCLIError&) {
        // Forced: a hunk applied before the failure gave the entry content of its own; the file itself stays.
        if (marksFile)
            git({"rm", "--cached", "--force", "--quiet", "--", literalPathspec(filePath)}, {.allowNonZeroExit = true});
        throw;
    }
}

void RepositoryActor::unstageSpecificLines(const QString& filePath, const QList<LineSelectionKey>& targets,
                                           int contextLines) const {
    applyMatchingLines(targets, lineStagingDiff(filePath, true, contextLines),
                       filePath, true, true);
}

void RepositoryActor::discardSpecificLines(const QString& filePath, const QList<LineSelectionKey>& targets,
                                           int contextLines) const {
    applyMatchingLines(targets, lineStagingDiff(filePath, false, contextLines),
                       filePath, false, true);
}
