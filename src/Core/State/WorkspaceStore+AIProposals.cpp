/*
 * Runs two AI requests, a pull request description and the resolution of one conflict block, and
 * hands each answer back through a future. Both first wait for the AI settings, then work on the
 * git pool, and complete a promise from a continuation that has the store as its context. The
 * description needs an active repository to compare two branches, and it also reports its outcome
 * as a toast.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/BranchRef.h"

#include <QPromise>

#include <memory>

// Without an active repository the future is ready at once and holds nullopt. A git failure ends
// in the same nullopt, but with an error toast.
QFuture<std::optional<GeneratedPRDescription>> WorkspaceStore::generatePRDescriptionWithAI(const QString& baseBranch,
                                                                                           const QString& headBranch) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture(std::optional<GeneratedPRDescription>());
    const auto actor = actorFor(*repository);
    // Both are branch names: the base one the hosting server knows, the head the checkout's. Each reaches git
    // as that local branch, whatever its name, and a detached checkout as HEAD.
    const QString baseRevision = fullBranchRef(baseBranch);
    const QString headRevision = checkoutRef(headBranch, repository->branches);
    // Fulfilled once the outcome is reported; abandoned (finished without a result) should the store go first.
    auto promise = std::make_shared<QPromise<std::optional<GeneratedPRDescription>>>();
    promise->start();

    // The settings arrive later, so the names, actor and promise are captured by value. The
    // promise is behind a shared pointer because QPromise can only be moved, while std::function
    // needs a callable it can copy.
    withCurrentAISettings([this, promise, actor, baseBranch, headBranch, baseRevision,
                           headRevision](const AIRequestSettings& settings) {
        runInBackground(m_gitPool,
                        [actor, baseBranch, headBranch, baseRevision, headRevision, settings, service = m_aiService] {
                            // Git gets the resolved refs here, while the service below gets the
                            // plain branch names.
                            const BranchComparison comparison = actor->loadBranchComparison(baseRevision, headRevision);
                            return service.generatePRDescription(comparison, baseBranch, headBranch, settings);
                        })
            .then(this,
                  [this, promise](const GeneratedPRDescription& description) {
                      showToast(description.usedLLM ? QStringLiteral("Generated PR description with AI")
                                                    : QStringLiteral("Generated PR summary from commits"),
                                QStringLiteral("sparkles"));
                      promise->addResult(description);
                      promise->finish();
                  })
            .onFailed(this, [this, promise](const GitCLIError& error) {
                showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                promise->addResult(std::nullopt);
                promise->finish();
            });
    });
    return promise->future();
}

// Works from the block's own base, ours and theirs text and labels, so it needs neither an active
// repository nor an actor.
QFuture<AIConflictResolutionResult> WorkspaceStore::resolveConflictBlockWithAI(const QString& filePath,
                                                                                const ConflictBlock& block) {
    auto promise = std::make_shared<QPromise<AIConflictResolutionResult>>();
    promise->start();
    withCurrentAISettings([this, promise, filePath, block](const AIRequestSettings& settings) {
        runInBackground(m_gitPool, [filePath, block, settings, service = m_aiService] {
            return service.resolveConflictBlock(filePath, block.baseContent, block.oursContent, block.theirsContent,
                                                block.oursLabel, block.theirsLabel, settings);
        }).then(this, [promise](const AIConflictResolutionResult& result) {
            promise->addResult(result);
            promise->finish();
        });
    });
    return promise->future();
}
