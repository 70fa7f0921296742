#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/Models/BranchRef.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/OutcomeTexts.h"
#include "Core/State/QuietLoad.h"

#include <QSet>

namespace {

constexpr int fileHistoryLimit = 100;
constexpr int reflogSheetLimit = 80;
// The newest entry is where HEAD is; the one after it is where HEAD was before.
constexpr int reflogUndoLimit = 3;

// The branch (or, when HEAD was detached, the commit's full hash) a checkout left: "moving from <old> to
// <new>". Names of branches hold no blanks, so the first " to " ends the old one.
std::optional<QString> positionLeftByCheckout(const ReflogEntry& entry) {
    if (entry.action != u"checkout") return std::nullopt;
    static const QString prefix = QStringLiteral("moving from ");
    if (!entry.message.startsWith(prefix)) return std::nullopt;
    const qsizetype end = entry.message.indexOf(QStringLiteral(" to "), prefix.size());
    if (end <= prefix.size()) return std::nullopt;
    return entry.message.mid(prefix.size(), end - prefix.size());
}

// Moves HEAD back to `previous`, the reflog entry before the newest one. After a checkout the branch that
// was left is checked out again, or the commit HEAD was detached at: resetting would move the branch
// checked out now onto the commit of the branch that was left. The answer is the text of a post-checkout
// hook that failed after such a checkout.
std::optional<QString> returnTo(const RepositoryActor& actor, const ReflogEntry& newest, const ReflogEntry& previous) {
    if (newest.action == u"checkout") {
        // A hash that names where HEAD was is the detached HEAD left, also beside a branch named like it.
        const auto left = positionLeftByCheckout(newest);
        if (left && *left != previous.sha && actor.hasLocalBranch(*left)) return actor.checkoutBranch(*left);
        return actor.checkoutCommit(previous.sha);
    }
    actor.reset(previous.sha, GitResetMode::mixed);
    return std::nullopt;
}

// Whether `entry` is the end of a rebase (a pull's included), "<action> (<step>)": "rebase (finish)".
bool isRebaseStep(const ReflogEntry& entry, QStringView step) {
    return entry.action.contains(u"rebase") && entry.action.endsWith(QStringLiteral(" (%1)").arg(step));
}

// Where `branch`, which a finished rebase returned to at `finishSHA`, stood before it. HEAD's reflog holds one
// entry per step of the rebase, the last two on one commit, and the entry before the first step is wherever
// HEAD was when the rebase began (another branch, for "rebase <upstream> <branch>"); the branch's own reflog
// holds the rebase as one entry, after the tip it replaced. None unless HEAD is still on the branch there.
std::optional<QString> tipBeforeRebase(const RepositoryActor& actor, const QString& branch, const QString& finishSHA) {
    const HeadPosition head = actor.readHeadPosition();
    if (head.branchName != branch || head.sha != finishSHA) return std::nullopt;
    const QString branchRef = fullBranchRef(branch);
    if (actor.resolveCommit(branchRef + QStringLiteral("@{0}")) != head.sha) return std::nullopt;
    return actor.resolveCommit(branchRef + QStringLiteral("@{1}"));
}

// How far back HEAD's reflog is read for the commits one rebase made.
constexpr int rebaseReflogLimit = 2000;

// The commits HEAD went through during the rebase whose finish is HEAD's newest reflog entry.
QSet<QString> commitsOfLastRebase(const RepositoryActor& actor) {
    QSet<QString> commits;
    for (const ReflogEntry& entry : actor.loadReflog(rebaseReflogLimit)) {
        if (!entry.action.contains(u"rebase")) break;
        commits.insert(entry.sha);
        if (isRebaseStep(entry, u"start")) break;
    }
    return commits;
}

// Takes back the other branches the last rebase moved ("--update-refs"), each to where it stood before:
// git notes such a move as "rewritten during rebase" in the branch's own reflog, at a commit the rebase
// made (`made`, read before anything moved HEAD again). A branch moved since is left alone. Answers the
// branches taken back.
QStringList undoUpdatedRefs(const RepositoryActor& actor, const QString& rebasedBranch, const QSet<QString>& made) {
    const auto git = [&actor](const QStringList& arguments) {
        return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = true});
    };
    QStringList takenBack;
    const QString listing = git({"for-each-ref", "--format=%(objectname)%1f%(refname)", "refs/heads/"}).stdout;
    for (const QStringView line : GitOutputText::nonEmptyLines(listing)) {
        const auto fields = GitOutputText::fields(line);
        if (fields.size() != 2 || !made.contains(fields[0].toString())) continue;
        const QString ref = fields[1].toString();
        const auto branch = localBranchOfRef(ref);
        if (!branch || *branch == rebasedBranch) continue;
        const QString reason =
            git({"log", "--walk-reflogs", "-n", "1", "--format=%gs", ref, "--"}).stdout.trimmed();
        if (reason != u"rewritten during rebase") continue;
        const auto before = actor.resolveCommit(ref + QStringLiteral("@{1}"));
        if (!before) continue;
        // Only from the tip the rebase left: git refuses when the branch moved meanwhile.
        if (git({"update-ref", "-m", "undo rebase", ref, *before, fields[0].toString()}).exitCode == 0)
            takenBack.append(*branch);
    }
    return takenBack;
}

// Undoes a finished rebase with `git reset --keep`, which refuses rather than lose a change made since, and
// takes back the other branches it moved. The answer is the position gone back to; none when there is
// nothing to undo (an aborted rebase moved nothing).
std::optional<ReflogEntry> undoRebase(const RepositoryActor& actor, const ReflogEntry& newest) {
    static const QString returning = QStringLiteral("returning to ");
    if (!isRebaseStep(newest, u"finish") || !newest.message.startsWith(returning)) return std::nullopt;
    const auto branch = localBranchOfRef(newest.message.sliced(returning.size()));
    const auto before = branch ? tipBeforeRebase(actor, *branch, newest.sha) : std::nullopt;
    if (!before || *before == newest.sha) return std::nullopt;
    const QSet<QString> made = commitsOfLastRebase(actor);
    actor.resetKeepingChanges(*before);
    const QStringList others = undoUpdatedRefs(actor, *branch, made);
    const QString action = others.isEmpty() ? QStringLiteral("before rebase")
                                            : QStringLiteral("before rebase, with ") + others.join(QStringLiteral(", "));
    return ReflogEntry{.selector = *branch + QStringLiteral("@{1}"), .sha = *before, .action = action};
}

} // namespace

void WorkspaceStore::openFileInspector(const QString& path, int tab) {
    setInspectedFilePath(path);
    setInspectedFileTab(tab);
    setInspectedBlameLines({});
    setInspectedFileCommits({});
    const auto repository = activeRepository();
    // Without a repository there is nothing to load, and the sheet shows its empty state, not a spinner.
    if (!repository) {
        setIsLoadingFileInspector(false);
        return;
    }
    setIsLoadingFileInspector(true);

    // Only the latest opening writes: a slow load of the file opened before never fills this one's lists.
    // The sheet shows one file whatever its repository, so the openings are counted under one key; the
    // lists are written only while the file's repository is still the active one, and the loading flag is
    // lowered by the latest opening either way.
    const LoadTicket ticket = m_fileInspectorLoads.begin(QUuid());
    const QUuid repositoryID = repository->id;
    const auto actor = actorFor(*repository);
    // Both loads start now and run side by side; the blame is stored first, whichever finishes first.
    QFuture<QList<Commit>> history = runInBackground(m_gitPool, [actor, path] {
        return quietly([&] { return actor->loadFileHistory(path, fileHistoryLimit); }).value_or(QList<Commit>());
    });
    runInBackground(m_gitPool,
                    [actor, path] {
                        return quietly([&] { return actor->loadBlame(path, QStringLiteral("HEAD")); })
                            .value_or(QList<BlameLine>());
                    })
        .then(this,
              [this, ticket, repositoryID, history](const QList<BlameLine>& blame) {
                  if (m_fileInspectorLoads.isLatest(ticket) && m_activeRepositoryID == repositoryID)
                      setInspectedBlameLines(blame);
                  return history;
              })
        .unwrap()
        .then(this, [this, ticket, repositoryID](const QList<Commit>& commits) {
            if (!m_fileInspectorLoads.isLatest(ticket)) return;
            if (m_activeRepositoryID == repositoryID) setInspectedFileCommits(commits);
            setIsLoadingFileInspector(false);
        });
}

void WorkspaceStore::openReflogInspector() {
    setIsReflogSheetPresented(true);
    setReflogEntries({});
    refreshReflog();
}

QFuture<void> WorkspaceStore::refreshReflog() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    const LoadTicket ticket = m_reflogLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool, [actor] { return quietly([&] { return actor->loadReflog(reflogSheetLimit); }); })
        .then(this, [this, ticket](const std::optional<QList<ReflogEntry>>& entries) {
            if (entries && m_reflogLoads.isCurrent(ticket, m_activeRepositoryID)) setReflogEntries(*entries);
        });
}

void WorkspaceStore::undoLastGitAction() {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    runInBackground(m_gitPool,
                    [actor]() -> std::optional<Judged<ReflogEntry>> {
                        const QList<ReflogEntry> entries = actor->loadReflog(reflogUndoLimit);
                        if (entries.size() < 2) return std::nullopt;
                        if (isRebaseStep(entries[0], u"finish") || isRebaseStep(entries[0], u"abort")) {
                            const auto restored = undoRebase(*actor, entries[0]);
                            if (!restored) return std::nullopt;
                            return Judged<ReflogEntry>{*restored, std::nullopt};
                        }
                        const auto hookWarning = returnTo(*actor, entries[0], entries[1]);
                        return Judged<ReflogEntry>{entries[1], hookWarning};
                    })
        .then(this,
              [this, repositoryID = repository->id](const std::optional<Judged<ReflogEntry>>& restored) {
                  if (!restored) {
                      showToast(QStringLiteral("Nothing to undo in Git reflog"), QStringLiteral("arrow.uturn.backward"));
                      return;
                  }
                  finishGitAction(repositoryID, true, [restored = *restored] {
                      const ReflogEntry& entry = restored.value;
                      return OutcomeTexts::withHookWarning(
                          ToastMessage{.title = QStringLiteral("Undid to %1 (%2: %3)")
                                                    .arg(entry.selector, entry.shortSHA(), entry.action),
                                       .symbol = QStringLiteral("arrow.uturn.backward.circle.fill")},
                          restored.hookWarning);
                  });
              })
        .onFailed(this, [this](const GitCLIError& error) {
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        });
}
