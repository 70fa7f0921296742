#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/RemoteRefspecs.h"

#include <algorithm>

RepositoryActor::DirtyAndBranchSummary RepositoryActor::quickDirtyAndBranchSummary() const {
    QString output;
    try {
        output =
            git({"status", "--porcelain=v2", "--branch", "-z"}, {.allowNonZeroExit = true, .isBackgroundRead = true})
                .stdout;
    } catch (const GitCLIError&) {
        // A git that cannot start reads like a clean repository; the batch's own git run then reports it.
    }
    const ParsedStatusSnapshot status = GitParsers::parseStatusPorcelainV2(output);
    const auto tracked = std::count_if(status.files.cbegin(), status.files.cend(),
                                       [](const FileChange& file) { return file.status != FileStatus::untracked; });
    return {status.currentBranch, int(status.files.size()), int(tracked)};
}

RepositoryActor::FastForwardPull RepositoryActor::pullFastForwardOnly() const {
    const QString before = readHeadPosition().sha;
    try {
        git({"pull", "--ff-only", "--no-rebase"});
    } catch (const GitCLIError&) {
        // git refuses a fast-forward when both sides have commits the other lacks; the pull fetched first, so
        // the upstream is read as git just saw it.
        const QString counts = git({"rev-list", "--left-right", "--count", "HEAD...@{upstream}", "--"},
                                   {.allowNonZeroExit = true})
                                   .stdout.trimmed();
        const QStringList aheadAndBehind = counts.split(u'\t');
        if (aheadAndBehind.size() == 2 && aheadAndBehind[0].toInt() > 0 && aheadAndBehind[1].toInt() > 0)
            return FastForwardPull::diverged;
        throw;
    }
    return readHeadPosition().sha == before ? FastForwardPull::alreadyUpToDate : FastForwardPull::fastForwarded;
}

bool RepositoryActor::hasRemoteTrackingBranch(const QString& name) const {
    return !name.isEmpty() && !remoteTrackingRefsOf(*this, name).isEmpty();
}

std::optional<QString> RepositoryActor::branchNameProblem(const QString& name) const {
    if (const auto problem = optionLikeNameProblem(name, QStringLiteral("branch name"))) return problem;
    const QString refused = QStringLiteral("\u201C") + name + QStringLiteral("\u201D is not a valid branch name.");
    try {
        const GitCLIResult check = git({"check-ref-format", "--branch", name}, {.allowNonZeroExit = true});
        // git rewrites shorthands such as "@{-1}" into another branch of each repository: refused as well.
        if (check.exitCode != 0 || check.stdout.trimmed() != name) return refused;
    } catch (const GitCLIError& error) {
        return error.errorDescription();
    }
    return std::nullopt;
}
