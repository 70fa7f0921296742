#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;
class WorkspaceStore;

// The detail column of the repository workspace, chosen by the sidebar's destination: the diff of the
// selected working-copy file (with staging actions), the selected stash, pull request or merge request, and
// for the whole history, a branch, a tag or a submodule the selected commit. Those five history-like
// destinations share one commit detail view, kept while the destination moves among them. The diff view
// stays while the working-copy selection changes and is only given the newly selected file.
class DetailPaneView final : public QWidget {
    Q_OBJECT
public:
    explicit DetailPaneView(WorkspaceStore& store, QWidget* parent = nullptr);

    QWidget* embeddedView() const { return m_view; }

private:
    enum class Content { diff, stashDetail, pullRequestDetail, mergeRequestDetail, commitDetail };

    void follow();

    WorkspaceStore& m_store;
    QVBoxLayout* m_layout;
    std::optional<Content> m_shownContent;
    std::optional<FileChange> m_shownFile;  // of the diff view shown
    QWidget* m_view = nullptr;
};
