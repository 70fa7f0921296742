#pragma once

#include "Core/Models/LibraryModels.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class WorkspaceStore;

// The centre column of the repository workspace: the one view that the sidebar's destination asks for
// (the working copy, a commit list, the stashes, the pull or merge requests). Each kind of destination has
// a view of its own: changing the kind builds the new kind's view afresh, while another destination of the
// same kind (a second local branch) keeps the view and only changes its title.
class CentrePaneView final : public QWidget {
    Q_OBJECT
public:
    explicit CentrePaneView(WorkspaceStore& store, QWidget* parent = nullptr);

    QWidget* embeddedView() const { return m_view; }

private:
    void follow();

    WorkspaceStore& m_store;
    QVBoxLayout* m_layout;
    std::optional<RepoSidebarDestination::Kind> m_shownKind;
    QString m_shownTitle;  // of the commit list shown
    QWidget* m_view = nullptr;
};

// The title of the commit list a destination shows; none for a destination that shows no commit list. A
// branch, tag or submodule is looked up by id in the active repository, in list order; without an active
// repository or a matching record the title is its kind's word ("Branch", "Remote", "Tag", "Submodule").
std::optional<QString> commitListScopeTitle(const RepoSidebarDestination& destination,
                                            const std::optional<RepositoryItem>& activeRepository);
