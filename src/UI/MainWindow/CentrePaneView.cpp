/*
 * Keeps one child view in step with the sidebar's destination. Each connected store signal lands
 * in the same slot, which reads the destination and active repository afresh and compares them
 * with the kind and title it remembers. A new kind builds a view through SlotViews and swaps it
 * in, while the same kind at most passes on a new title. The title comes from a free function that
 * depends on its arguments alone, and its empty result marks kinds without a commit list.
 */
#include "UI/MainWindow/CentrePaneView.h"

#include "Core/State/ElementWithID.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/MainWindow/EmbeddedView.h"
#include "UI/MainWindow/SlotViews.h"

#include <QVBoxLayout>

namespace {

// The record's title when the active repository holds it, else the kind's word.
template <typename Element, typename Title>
QString titleOfRecord(const std::optional<RepositoryItem>& repository, QList<Element> RepositoryItem::*records,
                      const QUuid& id, const QString& fallback, Title title) {
    if (!repository) return fallback;
    // `records` is a pointer to member, so one lookup serves the branch, tag and submodule lists.
    // It can be applied only once the repository is known to be there.
    const auto record = elementWithID((*repository).*records, id);
    return record ? title(*record) : fallback;
}

} // namespace

std::optional<QString> commitListScopeTitle(const RepoSidebarDestination& destination,
                                            const std::optional<RepositoryItem>& activeRepository) {
    using Kind = RepoSidebarDestination::Kind;
    // A missing payload becomes a null id; the kinds that look up no record ignore it.
    const QUuid id = destination.payloadID().value_or(QUuid());
    switch (destination.kind()) {
    case Kind::historyAll:
        return QStringLiteral("All Commits");
    case Kind::localBranch:
        // The plain name, also when the id belongs to a remote branch's record.
        return titleOfRecord(activeRepository, &RepositoryItem::branches, id, QStringLiteral("Branch"),
                             [](const Branch& branch) { return branch.name; });
    case Kind::remoteBranch:
        return titleOfRecord(activeRepository, &RepositoryItem::branches, id, QStringLiteral("Remote"),
                             [](const Branch& branch) {
                                 // A branch `main` without a remote name reads "origin/main"; with
                                 // the remote name `upstream` it reads "upstream/main".
                                 return branch.remoteName.value_or(QStringLiteral("origin")) + '/' + branch.name;
                             });
    case Kind::tag:
        return titleOfRecord(activeRepository, &RepositoryItem::tags, id, QStringLiteral("Tag"),
                             [](const TagItem& tag) { return tag.name; });
    case Kind::submodule:
        return titleOfRecord(activeRepository, &RepositoryItem::submodules, id, QStringLiteral("Submodule"),
                             [](const SubmoduleItem& submodule) { return submodule.name; });
    case Kind::workingCopy:
    case Kind::stashes:
    case Kind::pullRequests:
    case Kind::mergeRequests:
        return std::nullopt;
    }
    return std::nullopt;
}

CentrePaneView::CentrePaneView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_layout(new QVBoxLayout(this)) {
    setObjectName("centrePane");
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The pane is as wide as the view it shows may be, no wider: the split view gives the rest of the room
    // to the detail pane instead of leaving it empty beside a view that stopped growing.
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    for (const auto signal : {&WorkspaceStore::sidebarSelectionChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRepositoryIDChanged}) {
        connect(&m_store, signal, this, &CentrePaneView::follow);
    }
    // The signals report only later changes, so the first view is built here. `m_shownKind` is
    // still empty and equals no kind, which keeps follow() from returning early.
    follow();
}

void CentrePaneView::follow() {
    using Kind = RepoSidebarDestination::Kind;
    const RepoSidebarDestination destination = m_store.sidebarSelection();
    const std::optional<QString> title = commitListScopeTitle(destination, m_store.activeRepository());
    if (m_shownKind == destination.kind()) {
        // Going from local branch `main` to `dev` keeps the kind and sends "dev" to the existing
        // view. The check for a title keeps setCommitListScopeTitle() away from views that are no
        // commit list.
        if (title && *title != m_shownTitle) {
            m_shownTitle = *title;
            SlotViews::setCommitListScopeTitle(m_view, m_shownTitle);
        }
        return;
    }

    QWidget* view = nullptr;
    switch (destination.kind()) {
    case Kind::workingCopy:
        view = SlotViews::workingCopy(m_store, this);
        break;
    case Kind::stashes:
        view = SlotViews::stashList(m_store, this);
        break;
    case Kind::pullRequests:
        view = SlotViews::pullRequestList(m_store, this);
        break;
    case Kind::mergeRequests:
        view = SlotViews::mergeRequestList(m_store, this);
        break;
    case Kind::historyAll:
    case Kind::localBranch:
    case Kind::remoteBranch:
    case Kind::tag:
    case Kind::submodule:
        // For these five kinds commitListScopeTitle() returns a title in every case, so the empty
        // string is not used here.
        view = SlotViews::commitList(m_store, title.value_or(QString()), this);
        break;
    }
    m_shownKind = destination.kind();
    m_shownTitle = title.value_or(QString());
    // `m_view` is passed by reference and points to the new view afterwards.
    replaceEmbeddedView(m_layout, m_view, view);
}
