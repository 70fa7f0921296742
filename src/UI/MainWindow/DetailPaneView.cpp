/*
 * Shows one detail view for the sidebar's destination. The connected store signals all lead to one
 * slot, which first maps the destination to a content and then compares it with the content shown.
 * A different content gets a newly built view; the diff alone is updated in place, when the
 * selected file differs from the one remembered.
 */
#include "UI/MainWindow/DetailPaneView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/MainWindow/EmbeddedView.h"
#include "UI/MainWindow/SlotViews.h"

#include <QVBoxLayout>

DetailPaneView::DetailPaneView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_layout(new QVBoxLayout(this)) {
    setObjectName("detailPane");
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (const auto signal : {&WorkspaceStore::sidebarSelectionChanged, &WorkspaceStore::selectedFileIDChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged}) {
        connect(&m_store, signal, this, &DetailPaneView::follow);
    }
    follow();
}

void DetailPaneView::follow() {
    using Kind = RepoSidebarDestination::Kind;
    // This start value also covers a kind that matches no case below.
    Content content = Content::commitDetail;
    switch (m_store.sidebarSelection().kind()) {
    case Kind::workingCopy:
        content = Content::diff;
        break;
    case Kind::stashes:
        content = Content::stashDetail;
        break;
    case Kind::pullRequests:
        content = Content::pullRequestDetail;
        break;
    case Kind::mergeRequests:
        content = Content::mergeRequestDetail;
        break;
    case Kind::historyAll:
    case Kind::localBranch:
    case Kind::remoteBranch:
    case Kind::tag:
    case Kind::submodule:
        content = Content::commitDetail;
        break;
    }

    // Outside the diff the file stays empty, so `m_shownFile` is cleared when the pane leaves the
    // diff.
    const std::optional<FileChange> file =
        content == Content::diff ? m_store.selectedWorkingCopyFile() : std::optional<FileChange>();
    if (m_shownContent == content) {
        // Two empty optionals compare equal, but an empty and a filled one differ, so clearing the
        // selection also reaches the diff view.
        if (content == Content::diff && file != m_shownFile) {
            m_shownFile = file;
            SlotViews::setDiffViewFile(m_view, file);
        }
        return;
    }

    QWidget* view = nullptr;
    switch (content) {
    case Content::diff:
        view = SlotViews::diffView(m_store, file, DiffSource::workingCopy, this);
        break;
    case Content::stashDetail:
        view = SlotViews::stashDetail(m_store, this);
        break;
    case Content::pullRequestDetail:
        view = SlotViews::pullRequestDetail(m_store, this);
        break;
    case Content::mergeRequestDetail:
        view = SlotViews::mergeRequestDetail(m_store, this);
        break;
    case Content::commitDetail:
        view = SlotViews::commitDetail(m_store, this);
        break;
    }
    m_shownContent = content;
    // The diff view was built with this file; remembering it keeps the next signal from sending it
    // again.
    m_shownFile = file;
    replaceEmbeddedView(m_layout, m_view, view);
}
