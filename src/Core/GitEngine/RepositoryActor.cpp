#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/GitEngine/GitParsers+Refs.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/RacilyCleanIndex.h"
#include "Core/Models/ModelHashing.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <variant>

namespace {

// One read of a snapshot: git's result, or the error that kept it from one.
using ReadOutcome = std::variant<GitCLIResult, GitCLIError>;

GitRunOptions backgroundRead(bool allowNonZeroExit) {
    GitRunOptions options;
    options.isBackgroundRead = true;
    options.allowNonZeroExit = allowNonZeroExit;
    return options;
}

// Settings for the snapshot's reads, given in the environment so that each run still begins with its command
// (successful reads stay out of the activity log). The reads run beside the history and fill the
// processor; git's own threads for checking the index against the working tree would only make them compete
// with one another and with the history read, which takes longest, so every read checks with one thread.
// `git diff` of the working tree also writes refreshed stat data back to the index, under index.lock, even in
// a background read; its second setting keeps it from doing so.
const QHash<QString, QString> singleThreadedIndex{{"GIT_CONFIG_COUNT", "1"},
                                                  {"GIT_CONFIG_KEY_0", "core.preloadIndex"},
                                                  {"GIT_CONFIG_VALUE_0", "false"}};
const QHash<QString, QString> singleThreadedIndexWithoutRefresh{
    {"GIT_CONFIG_COUNT", "2"},
    {"GIT_CONFIG_KEY_0", "core.preloadIndex"},
    {"GIT_CONFIG_VALUE_0", "false"},
    {"GIT_CONFIG_KEY_1", "diff.autoRefreshIndex"},
    {"GIT_CONFIG_VALUE_1", "false"}};

// The reads run on the git run pool with copies of what they need, so none depends on the actor or on
// the caller's frame while it runs.
QFuture<ReadOutcome> startStatusRead(const GitCLIExecutor& cli, const QString& folder, const QStringList& configArguments) {
    return GitRunPool::start([cli, folder, configArguments]() -> ReadOutcome {
        try {
            GitRunOptions options = backgroundRead(false);
            options.extraEnvironment = singleThreadedIndex;
            return cli.run(configArguments + QStringList{"status", "--porcelain=v2", "--branch", "-z", "-uall"}, folder,
                           options);
        } catch (const GitCLIError& error) {
            return error;
        }
    });
}

// A read whose failure leaves only its part of the snapshot empty: a non-zero exit gives what git
// printed, and a git that cannot start gives no output.
QFuture<QString> startOptionalRead(const GitCLIExecutor& cli, const QString& folder, const QStringList& arguments,
                                   const QHash<QString, QString>& extraEnvironment) {
    return GitRunPool::start([cli, folder, arguments, extraEnvironment]() -> QString {
        GitRunOptions options = backgroundRead(true);
        options.extraEnvironment = extraEnvironment;
        try {
            return cli.run(arguments, folder, options).stdout;
        } catch (const GitCLIError&) {
            return {};
        }
    });
}

// Each changed file takes the line counts of its own side: a path with staged and unstaged edits is
// listed twice and gets the counts of each.
void mergeLineCounts(QList<FileChange>& files, const QHash<QString, NumstatCounts>& staged,
                     const QHash<QString, NumstatCounts>& unstaged) {
    for (FileChange& file : files) {
        const auto& counts = file.isStaged ? staged : unstaged;
        const auto found = counts.constFind(file.path);
        if (found == counts.cend()) continue;
        file.additions = found->additions;
        file.deletions = found->deletions;
    }
}

}  // namespace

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

const GitCLIResult& RepositoryActor::PooledRun::take() const {
    if (failure) std::rethrow_exception(failure);
    return result;
}

QFuture<RepositoryActor::PooledRun> RepositoryActor::gitInPool(QStringList arguments, GitRunOptions options) const {
    return GitRunPool::start([this, arguments = std::move(arguments), options = std::move(options)] {
        try {
            return PooledRun{git(arguments, options), nullptr};
        } catch (...) {
            return PooledRun{{}, std::current_exception()};
        }
    });
}

GitCLIResult RepositoryActor::gitStreaming(const QStringList& arguments, const ProgressHandler& onProgress,
                                           const GitRunOptions& options) const {
    if (!onProgress) return m_cli.run(arguments, m_repositoryURL, options);
    return m_cli.runStreaming(arguments, m_repositoryURL, onProgress, options);
}

QString RepositoryActor::validateRepository(const QString& folder, const GitCLIExecutor& cli) {
    GitRunOptions options;
    options.allowNonZeroExit = true;
    const GitCLIResult result = cli.run({"rev-parse", "--show-toplevel"}, folder, options);
    // Only git's closing line feed goes: a folder name may itself end in white space.
    QString topLevel = result.stdout;
    if (topLevel.endsWith(u'\n')) topLevel.chop(1);
    if (result.exitCode != 0 || topLevel.isEmpty()) throw GitCLIError::notAGitRepository(folder);
    return topLevel;
}

std::optional<QString> RepositoryActor::clone(const QString& remoteURL, const QString& destination,
                                              const GitCLIExecutor& cli) {
    // Reached: the folder is the top level of a repository. Git removes what it made of a clone that
    // failed; a clone whose checkout hook failed after it stays whole.
    const auto isCloned = [&destination, &cli] {
        if (!QFileInfo(destination).isDir()) return false;
        try {
            return QFileInfo(validateRepository(destination, cli)).canonicalFilePath() ==
                   QFileInfo(destination).canonicalFilePath();
        } catch (const GitCLIError&) {
            return false;
        }
    };
    // After "--" neither the address nor the folder can be read as an option ("--upload-pack=...").
    // Quiet, so what git says on a failure is its error or the checkout hook's own words.
    return runJudgedByState(cli, std::nullopt, {"clone", "--quiet", "--", remoteURL, destination}, isCloned)
        .hookWarning;
}

void RepositoryActor::initRepository(const QString& folder, const GitCLIExecutor& cli) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        throw FileSystemError(folder, QStringLiteral("The folder \u201C%1\u201D could not be created: %2")
                                          .arg(folder, QString::fromStdString(error.message())));
    cli.run({"init", "-b", "main"}, folder);
}

RepositorySnapshot RepositoryActor::loadFullSnapshot(int commitLimit, const HistoryReady& historyReady) const {
    RepositorySnapshot snapshot = loadSnapshot(commitLimit, {}, historyReady);
    // After the reads, so the history is not kept waiting: the loads after this one find the stat data
    // fresh. The one write of a load, and only of an open repository's.
    RacilyCleanIndex::refreshOnce(m_cli, m_repositoryURL, resolveGitDirURL());
    return snapshot;
}

RepositorySnapshot RepositoryActor::loadSummarySnapshot(int commitLimit) const {
    // The user may never have opened this repository (a scan found it): its own configuration must not
    // start a file-system monitor program.
    return loadSnapshot(commitLimit, {"-c", "core.fsmonitor=false"});
}

RepositorySnapshot RepositoryActor::loadSnapshot(int commitLimit, const QStringList& configArguments,
                                                 const HistoryReady& historyReady) const {
    // Eleven reads; each is a background read, so none takes index.lock from a command the user runs
    // meanwhile, nor rewrites the index and wakes the folder watcher into another load.
    auto read = [this, &configArguments](const QStringList& arguments,
                                         const QHash<QString, QString>& extraEnvironment = singleThreadedIndex) {
        return startOptionalRead(m_cli, m_repositoryURL, configArguments + arguments, extraEnvironment);
    };
    // The history is what a freshly opened repository shows first, so its read starts first and is handed
    // on as soon as it is parsed, while the other reads may still run.
    QFuture<QList<Commit>> history =
        read(QStringList{"log"} + GitLogArguments::history() +
             QStringList{"--exclude=refs/stash", "--all", "--topo-order", "-n", QString::number(commitLimit), "--"})
            .then([historyReady](const QString& output) {
                QList<Commit> commits = GitParsers::parseCommitLog(output);
                if (historyReady) historyReady(commits);
                return commits;
            });
    // When the history is shown on its own (a repository just opened), the other reads run one after
    // another while it is read: on a machine of two cores the ten at once (the submodule script a dozen
    // processes more) would share the history's processor for most of its run, and its rows would come
    // far later than the read alone takes. Once the history is in, the rest start together. A reload is
    // shown only as a whole, so its reads all start together.
    const auto inTurn = [&history, oneAfterAnother = bool(historyReady)](auto started) {
        if (oneAfterAnother && !history.isFinished()) started.waitForFinished();
        return started;
    };
    auto status = inTurn(startStatusRead(m_cli, m_repositoryURL, configArguments));
    auto stagedCounts = inTurn(read({"diff", "--cached", "--numstat", "-z", "--no-color"}));
    auto unstagedCounts = inTurn(read({"diff", "--numstat", "-z", "--no-color"}, singleThreadedIndexWithoutRefresh));
    // Git's shortest name for a ref costs it a look-up per ref and rule, and only a local branch may go to
    // git by its plain name (remote-tracking branches always go in full), so only local branches ask for it;
    // only a local branch has a push remote too.
    const QString branchFormat = QStringLiteral(
        "--format=%(refname)%1f%(HEAD)%1f%(objectname:short)%1f%(upstream:short)"
        "%1f%(upstream:track)%1f%(upstream:remotename)%1f%(upstream:remoteref)");
    auto localBranches = inTurn(read(
        {"for-each-ref", branchFormat + QStringLiteral("%1f%(push:remotename)%1f%(refname:short)"), "refs/heads"}));
    auto remoteBranches = inTurn(read({"for-each-ref", branchFormat, "refs/remotes"}));
    auto tags = inTurn(read({"for-each-ref", "--sort=-creatordate",
                             "--format=%(refname:lstrip=2)%1f%(objectname:short)%1f%(creatordate:iso-strict)"
                             "%1f%(contents:subject)",
                             "refs/tags"}));
    // `submodule status` is a script that starts a dozen git processes of its own; without a .gitmodules
    // file git has no submodule to report (it fails on a bare gitlink), so such a repository is not asked.
    auto submodules = inTurn(QFileInfo::exists(m_repositoryURL + QStringLiteral("/.gitmodules"))
                                 ? read({"submodule", "status"})
                                 : QtFuture::makeReadyFuture(QString()));
    // Which remote branch each remote-tracking branch follows.
    auto fetchRefspecs = inTurn(read({"config", "-z", "--get-regexp", "^remote\\..*\\.fetch$"}));
    auto stashes = inTurn(
        read({"stash", "list", "--no-show-signature", "--encoding=UTF-8", "--format=%gd%x1f%gs%x1f%aI%x1f%H"}));
    // The remotes' names tell whose a remote-tracking branch is when a name holds "/"; origin's URL is
    // among them.
    auto remoteList = inTurn(read({"remote", "-v"}));

    QList<Commit> commits = history.result();

    // Without the status there is no snapshot; its error is thrown once every other read has ended.
    const ReadOutcome statusOutcome = status.result();
    if (const auto* error = std::get_if<GitCLIError>(&statusOutcome)) {
        for (QFuture<QString>* other : {&stagedCounts, &unstagedCounts, &localBranches, &remoteBranches, &tags, &submodules, &stashes, &remoteList,
                                   &fetchRefspecs})
            other->waitForFinished();
        throw *error;
    }

    const auto staged = GitParsers::parseNumstat(stagedCounts.result());
    const auto unstaged = GitParsers::parseNumstat(unstagedCounts.result());
    ParsedStatusSnapshot parsedStatus =
        GitParsers::parseStatusPorcelainV2(std::get<GitCLIResult>(statusOutcome).stdout);
    mergeLineCounts(parsedStatus.files, staged, unstaged);

    RepositorySnapshot snapshot;
    snapshot.currentBranch = parsedStatus.currentBranch;
    snapshot.aheadCount = parsedStatus.ahead;
    snapshot.behindCount = parsedStatus.behind;
    snapshot.workingCopyFiles = std::move(parsedStatus.files);
    QStringList remoteNames;
    for (const GitRemote& remote : GitParsers::parseRemotes(remoteList.result())) {
        remoteNames.append(remote.name);
        if (remote.name == u"origin") snapshot.remoteURL = remote.fetchURL;
    }
    snapshot.branches = GitParsers::parseBranches(localBranches.result() + remoteBranches.result(), remoteNames,
                                                  GitRefspecs::parseFetchConfiguration(fetchRefspecs.result()));
    snapshot.tags = GitParsers::parseTags(tags.result());
    snapshot.submodules = GitParsers::parseSubmodules(submodules.result());
    snapshot.stashes = GitParsers::parseStashes(stashes.result());
    snapshot.commits = std::move(commits);
    snapshot.operationState = detectOperationState();
    snapshot.bisectState = detectBisectState(QString());
    return snapshot;
}
