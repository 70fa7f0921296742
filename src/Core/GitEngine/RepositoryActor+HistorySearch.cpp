#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Lanes.h"
#include "Core/GitEngine/GitParsers+Log.h"

#include <QSet>

namespace {

// The query rides inside one argument of its own, or as the value part of one "--author=" argument, so it
// can never add an option; a path search puts it after "--".
QStringList modeArguments(HistorySearchMode mode, const QString& query) {
    switch (mode) {
    case HistorySearchMode::message: return {"--regexp-ignore-case", "--grep=" + query};
    case HistorySearchMode::pickaxeCode: return {"-S", query};
    case HistorySearchMode::pickaxeRegex: return {"-G", query};
    case HistorySearchMode::author: return {"--regexp-ignore-case", "--author=" + query};
    case HistorySearchMode::filePath: return {"--", query};
    }
    Q_UNREACHABLE();
}

// Search results are commits picked out of the history. Laid out as git printed them, every parent left out
// would hold a lane open down all the rows below, widening the graph row after row; laid out over the links
// among the results alone, a line joins two results only where one is the other's parent. The commits keep
// all their parents.
QList<Commit> withGraphAmongThemselves(QList<Commit> found) {
    QSet<QString> shas;
    for (const Commit& commit : found) shas.insert(commit.sha);
    QList<Commit> linked = found;
    for (Commit& commit : linked)
        commit.parentSHAs.removeIf([&](const QString& parent) { return !shas.contains(parent); });
    linked = GitParsers::computeDAGLanes(std::move(linked));
    for (qsizetype index = 0; index < found.size(); ++index) found[index].graph = linked[index].graph;
    return found;
}

}  // namespace

QList<Commit> RepositoryActor::searchCommits(const QString& query, HistorySearchMode mode, int limit) const {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) return {};
    // "--exclude" applies to the "--all" after it: every ref but the stash, whose commits are no history.
    const QStringList arguments = QStringList{"log", "--exclude=refs/stash", "--all", "--topo-order", "-n",
                                              QString::number(limit)} +
                                  GitLogArguments::history() + modeArguments(mode, trimmed);
    QList<Commit> found = GitParsers::parseCommitLog(git(arguments).stdout);
    return withGraphAmongThemselves(std::move(found));
}
