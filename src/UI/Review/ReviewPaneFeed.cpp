/*
 * Ties a review pane to the store through four small closures, each of which copies one store
 * value into the pane. Every closure is connected to its change signal and then called once, so
 * the pane shows the present state without waiting for a change. The source is settled at
 * connection time; the submitting flag is the same for both kinds.
 */
#include "UI/Review/ReviewPaneFeed.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Review/PRInlineReviewView.h"

namespace ReviewPaneFeed {

void connect(PRInlineReviewView& pane, WorkspaceStore& store, Source source) {
    const bool isPR = source == Source::pullRequest;
    const auto showFiles = [&pane, &store, isPR] { pane.setFiles(isPR ? store.prChangedFiles() : store.mrChangedFiles()); };
    const auto showComments = [&pane, &store, isPR] {
        pane.setComments(isPR ? store.prReviewComments() : store.mrReviewComments());
    };
    const auto showLoading = [&pane, &store, isPR] {
        pane.setLoading(isPR ? store.isLoadingPRReview() : store.isLoadingMRReview());
    };
    const auto showSubmitting = [&pane, &store] { pane.setSubmitting(store.isSubmittingReview()); };
    // The pane is the context object, so the connections end with it. A second call for the same
    // pane would double them.
    QObject::connect(&store, isPR ? &WorkspaceStore::prChangedFilesChanged : &WorkspaceStore::mrChangedFilesChanged,
                     &pane, showFiles);
    QObject::connect(&store, isPR ? &WorkspaceStore::prReviewCommentsChanged : &WorkspaceStore::mrReviewCommentsChanged,
                     &pane, showComments);
    QObject::connect(&store, isPR ? &WorkspaceStore::isLoadingPRReviewChanged : &WorkspaceStore::isLoadingMRReviewChanged,
                     &pane, showLoading);
    QObject::connect(&store, &WorkspaceStore::isSubmittingReviewChanged, &pane, showSubmitting);
    showLoading();
    showSubmitting();
    showComments();
    showFiles();
}

}  // namespace ReviewPaneFeed
