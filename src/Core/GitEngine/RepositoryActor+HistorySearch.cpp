#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"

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

}  // namespace

QList<Commit> RepositoryActor::searchCommits(const QString& query, HistorySearchMode mode, int limit) const {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) return {};
    // "--exclude" applies to the "--all" after it: every ref but the stash, whose commits are no history.
    const QStringList arguments = QStringList{"log", "--exclude=refs/stash", "--all", "--topo-order", "-n",
                                              QString::number(limit)} +
                                  GitLogArguments::history() + modeArguments(mode, trimmed);
    return GitParsers::parseCommitLog(git(arguments).stdout);
}
