#pragma once

class PRInlineReviewView;
class WorkspaceStore;

// Hands `pane` the store's review lists and busy flags of one kind of request, now and whenever they
// change, for as long as the pane lives.
namespace ReviewPaneFeed {

enum class Source { pullRequest, mergeRequest };

void connect(PRInlineReviewView& pane, WorkspaceStore& store, Source source);

}  // namespace ReviewPaneFeed
