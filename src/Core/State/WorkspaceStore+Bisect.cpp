/*
 * Drives git bisect from the store: start, mark, skip and reset each supply a git step and a way
 * to word its success. All of them go through one runner, which works on the git pool, shows the
 * resulting bisect state, refreshes the repository and then reports. A shared running flag turns
 * away a new step until the current one has been reported.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/OutcomeTexts.h"

namespace {

// The first line of a bisect step's output, or `fallback` when git printed nothing.
QString firstLine(const QString& output, const QString& fallback) {
    // For "Bisecting: 3 revisions left" followed by a second line, only the first is returned,
    // which keeps toasts to one line.
    return output.isEmpty() ? fallback : output.section(u'\n', 0, 0);
}

}  // namespace

void WorkspaceStore::startBisect(const QString& badRef, const QString& goodRef) {
    if (!activeRepository() || m_isRunningBisectStep) return;
    runBisectStep(
        [badRef, goodRef](const RepositoryActor& actor) {
            // The step's output serves twice: the bisect state is detected with it, and its first
            // line becomes the toast title.
            const auto step = actor.bisectStart(badRef, goodRef);
            return BisectStepOutcome{step.value, actor.detectBisectState(step.value), step.hookWarning};
        },
        [](const QString& output) {
            return ToastMessage{.title = firstLine(output, QStringLiteral("Bisect started")),
                                .symbol = QStringLiteral("scope")};
        },
        beginGitOperation());
}

void WorkspaceStore::markBisect(bool good) {
    if (!activeRepository() || m_isRunningBisectStep) return;
    // The mark names the commit the person looked at, as the last state read from git shows it.
    runBisectStep(
        [good, tested = m_bisectState.currentSHA](const RepositoryActor& actor) {
            const auto step = actor.bisectMark(good, tested);
            return BisectStepOutcome{step.value, actor.detectBisectState(step.value), step.hookWarning};
        },
        [good](const QString& output) {
            // This phrase in git's output means the search has ended, so the toast gets the target
            // symbol.
            const bool foundCulprit = output.contains(QStringLiteral("is the first bad commit"));
            return ToastMessage{
                .title = firstLine(output, good ? QStringLiteral("Marked good") : QStringLiteral("Marked bad")),
                .symbol = foundCulprit ? QStringLiteral("target") : QStringLiteral("scope")};
        },
        std::nullopt);
}

void WorkspaceStore::skipBisectCommit() {
    if (!activeRepository() || m_isRunningBisectStep) return;
    runBisectStep(
        [](const RepositoryActor& actor) {
            const auto step = actor.bisectSkip();
            return BisectStepOutcome{step.value, actor.detectBisectState(step.value), step.hookWarning};
        },
        [](const QString& output) {
            return ToastMessage{.title = firstLine(output, QStringLiteral("Skipped commit")),
                                .symbol = QStringLiteral("forward.fill")};
        },
        std::nullopt);
}

void WorkspaceStore::resetBisect() {
    if (!activeRepository() || m_isRunningBisectStep) return;
    runBisectStep(
        [](const RepositoryActor& actor) {
            const auto hookWarning = actor.bisectReset();
            // After a reset the state is known to be inactive, so nothing is detected from output.
            return BisectStepOutcome{QString(), BisectState::inactive(), hookWarning};
        },
        [](const QString&) {
            return ToastMessage{.title = QStringLiteral("Exited git bisect and restored original HEAD"),
                                .symbol = QStringLiteral("checkmark.circle.fill")};
        },
        std::nullopt);
}

// Callers must have checked that a repository is active, since it is dereferenced unchecked below.
// The step runs on a pool thread and must not touch the store; successToast runs in a continuation
// on the store. Only a start passes a busy token, and it is held until the step is reported.
void WorkspaceStore::runBisectStep(std::function<BisectStepOutcome(const RepositoryActor&)> step,
                                   std::function<ToastMessage(const QString& output)> successToast,
                                   std::optional<GitOperationToken> busy) {
    const auto repository = activeRepository();
    setIsRunningBisectStep(true);
    // One holder for all continuations, so the flag falls when the step is reported, not when the last
    // continuation is destroyed.
    auto holder = std::make_shared<std::optional<GitOperationToken>>(std::move(busy));
    // Shared by the success and failure paths, so each of them lowers the flag and releases the
    // token.
    const auto finish = [this, holder] {
        setIsRunningBisectStep(false);
        holder->reset();
    };
    runInBackground(m_gitPool, [actor = actorFor(*repository), step = std::move(step)] { return step(*actor); })
        .then(this,
              [this, repositoryID = repository->id, successToast = std::move(successToast),
               finish](const BisectStepOutcome& outcome) {
                  // The state carrying git's words is shown until the refresh reads it again from git's files.
                  if (isActiveRepository(repositoryID)) setBisectState(outcome.state);
                  // Returning the inner future and unwrapping it makes the chain wait for the
                  // refresh, and lets a failure there reach the handlers below.
                  return refreshChangedRepository(repositoryID)
                      .then(this, [this, toast = OutcomeTexts::withHookWarning(successToast(outcome.output),
                                                                               outcome.hookWarning),
                                   finish] {
                          finish();
                          showToast(toast.title, toast.symbol);
                      });
              })
        .unwrap()
        .onFailed(this, [this, finish](const GitCLIError& error) {
            // Git errors are shown as a toast. Any other exception goes to the last handler, which
            // only ends the step.
            finish();
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        })
        .onFailed(this, finish);
}
