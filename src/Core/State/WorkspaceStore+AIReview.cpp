/*
 * Reviews the working copy's diff with the AI service and publishes either a result or a git error
 * to the review sheet. Each run takes a ticket, and an outcome is published only while that ticket
 * is the latest, so starting a second review makes the first one's answer void.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"

void WorkspaceStore::runPreCommitAIReview() {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    // The branch as it is now, even should it change while the review runs.
    const QString branchName = repository->currentBranch;
    // The ticket carries a null id and is checked with isLatest, so only a newer review displaces
    // this run, not a switch of repository.
    const LoadTicket ticket = m_aiReviewRuns.begin(QUuid());
    setIsAIReviewSheetPresented(true);
    setIsRunningAIReview(true);
    setAiReviewResult(std::nullopt);
    setAiReviewFailure(std::nullopt);

    withCurrentAISettings([this, ticket, actor, branchName](const AIRequestSettings& settings) {
        runInBackground(m_gitPool,
                        [actor, branchName, settings, service = m_aiService]() -> AICodeReviewResult {
                            const QString diff = actor->loadWorkingCopyDiffForReview();
                            // An empty diff is answered here with usedLLM false and no findings,
                            // without calling the service.
                            if (diff.isEmpty())
                                return {.summary = QStringLiteral("Working copy has no textual diff to review."),
                                        .usedLLM = false,
                                        .findings = {}};
                            return service.reviewDiff(diff, branchName, settings);
                        })
            .then(this,
                  [this, ticket](const AICodeReviewResult& result) {
                      // An overtaken run leaves the running flag alone too, since it now belongs
                      // to the newer run.
                      if (!m_aiReviewRuns.isLatest(ticket)) return;
                      setAiReviewResult(result);
                      setIsRunningAIReview(false);
                  })
            .onFailed(this, [this, ticket](const GitCLIError& error) {
                // The sheet shows git's error: a diff that could not be read is no clean diff.
                if (!m_aiReviewRuns.isLatest(ticket)) return;
                setAiReviewFailure(error.errorDescription());
                setIsRunningAIReview(false);
            });
    });
}
