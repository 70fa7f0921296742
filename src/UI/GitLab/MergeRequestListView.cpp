/*
 * Builds a header with a filter picker and buttons over a stack of five pages, one of which
 * showStoreState picks from the store's state. User actions go to the store: the picker sets the
 * filter and refreshes, a row click selects, and both creation buttons set the flag for the
 * creation sheet. The store's signals lead back to showStoreState, while the rows come through
 * MergeRequestListModel, which listens to the store on its own.
 */
#include "UI/GitLab/MergeRequestListView.h"

#include "Core/GitLab/GitLabService.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/GitLab/GitLabAccountView.h"
#include "UI/GitLab/MergeRequestListModel.h"
#include "UI/GitLab/MergeRequestRowDelegate.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

const QStringList& MergeRequestListView::stateFilters() {
    // The order must match the segments given to m_statePicker, since an index into one is used
    // for the other: segment 1, "Merged", stands for "merged".
    static const QStringList filters{"opened", "merged", "closed", "all"};
    return filters;
}

MergeRequestListView::MergeRequestListView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("MergeRequestListView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName("mergeRequestHeader");
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(8);
    m_statePicker = new SegmentedControl({"Open", "Merged", "Closed", "All"}, header);
    m_statePicker->setObjectName("mergeRequestStatePicker");
    auto* refresh = new DesignButton({}, DesignButton::Kind::bordered, header);
    refresh->setObjectName("refreshMergeRequestsButton");
    refresh->setSymbol("arrow.clockwise");
    refresh->setToolTip("Refresh Merge Requests");
    m_newButton = new DesignButton("New MR", DesignButton::Kind::prominent, header);
    m_newButton->setObjectName("newMergeRequestButton");
    m_newButton->setSymbol("plus");
    headerRow->addWidget(m_statePicker);
    headerRow->addStretch(1);
    headerRow->addWidget(refresh);
    headerRow->addWidget(m_newButton);
    column->addWidget(header);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_notGitLab = new ContentUnavailableView(
        "Not a GitLab Repository", "flame",
        QStringLiteral("Add a GitLab remote (%1 or self-hosted) to view and manage Merge Requests here.")
            .arg(GitLabService::publicHost),
        m_content);
    m_notGitLab->setObjectName("notGitLabRepository");

    m_accountPage = new QWidget(m_content);
    m_accountPage->setObjectName("mergeRequestAccountPage");
    auto* accountColumn = new QVBoxLayout(m_accountPage);
    accountColumn->setContentsMargins(20, 20, 20, 20);
    accountColumn->setSpacing(14);
    auto* account = new GitLabAccountView(m_store, m_accountPage);
    account->setMaximumWidth(420);
    // Centred by stretches rather than an alignment, so the pane's wrapped texts get the height they need.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The factor of 100 against 1 on each side gives the pane nearly all the width until it
    // reaches its maximum of 420; what is left over goes equally to both sides.
    centred->addWidget(account, 100);
    centred->addStretch(1);
    accountColumn->addStretch(1);
    accountColumn->addLayout(centred);
    accountColumn->addStretch(1);

    m_loading = new QWidget(m_content);
    m_loading->setObjectName("mergeRequestsLoading");
    auto* loadingRow = new QHBoxLayout(m_loading);
    loadingRow->addStretch(1);
    loadingRow->addWidget(new ProgressSpinner(16, m_loading));
    loadingRow->addWidget(SheetStyle::secondaryLabel("Loading Merge Requests\u2026", 12, m_loading));
    loadingRow->addStretch(1);

    m_list = new QListView(m_content);
    m_list->setObjectName("mergeRequestList");
    m_list->setFrameShape(QFrame::NoFrame);
    // The view keeps no selection of its own. A click goes to the store, the model takes the
    // selected id from there, and the delegate paints it, so the highlight cannot differ from the
    // store.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the view is resized. The delegate wraps titles to the
    // viewport's width, so a row's height depends on that width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    // Model before delegate, because the delegate works on a reference to it. Both are children of
    // the list and go with it.
    m_model = new MergeRequestListModel(m_store, m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new MergeRequestRowDelegate(*m_model, *m_list, m_list));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) m_store.selectMergeRequest(m_model->mergeRequest(index.row()));
    });

    m_empty = new ContentUnavailableView("No Merge Requests", "arrow.triangle.merge", {}, m_content);
    m_empty->setObjectName("noMergeRequests");
    auto* create = new DesignButton("Create Merge Request\u2026", DesignButton::Kind::prominent);
    create->setObjectName("createMergeRequestButton");
    create->setSymbol("plus");
    m_empty->addAction(create);

    // The casts give the different page types the one type the list needs. The order is free, as
    // pages are chosen by pointer and not by index.
    for (QWidget* page : {static_cast<QWidget*>(m_notGitLab), m_accountPage, m_loading,
                          static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_empty)})
        m_content->addWidget(page);
    column->addWidget(m_content, 1);

    connect(m_statePicker, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        // The filter is set before the refresh is requested, so the refresh can already read the
        // new value.
        m_store.setMrFilterState(stateFilters().value(index));
        m_store.refreshMergeRequests(/*silent*/ false);
    });
    connect(refresh, &QPushButton::clicked, this, [this] { m_store.refreshMergeRequests(/*silent*/ false); });
    for (QPushButton* button : {static_cast<QPushButton*>(m_newButton), static_cast<QPushButton*>(create)})
        connect(button, &QPushButton::clicked, this, [this] { m_store.setIsCreateMRSheetPresented(true); });
    // These signals cover what showStoreState reads: the project, the user, the filter, the
    // loading flag and the requests. A new condition there needs its signal added here.
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::gitlabUserChanged, &WorkspaceStore::mrFilterStateChanged,
                              &WorkspaceStore::isLoadingMRsChanged, &WorkspaceStore::mergeRequestsChanged})
        connect(&m_store, signal, this, &MergeRequestListView::showStoreState);
    showStoreState();
}

void MergeRequestListView::showStoreState() {
    const auto project = m_store.activeGitLabProject();
    const bool signedIn = m_store.gitlabUser().has_value();
    if (const qsizetype index = stateFilters().indexOf(m_store.mrFilterState()); index >= 0) {
        // Without the blocker, moving the picker to the store's filter would emit
        // currentIndexChanged, which sets the filter and starts another refresh. A filter unknown
        // to the list gives index -1 and leaves the picker as it is.
        const QSignalBlocker quiet(m_statePicker);
        m_statePicker->setCurrentIndex(int(index));
    }
    m_newButton->setEnabled(signedIn && project.has_value());
    // The order of the tests matters: a missing project comes before a missing sign-in, and both
    // before the list. The loading page needs an empty list, so refreshing 12 loaded rows keeps
    // them visible, while a first load shows the spinner.
    if (!project) {
        m_content->setCurrentWidget(m_notGitLab);
    } else if (!signedIn) {
        m_content->setCurrentWidget(m_accountPage);
    } else if (m_store.isLoadingMRs() && m_store.mergeRequests().isEmpty()) {
        m_content->setCurrentWidget(m_loading);
    } else if (!m_store.mergeRequests().isEmpty()) {
        m_content->setCurrentWidget(m_list);
    } else {
        // Set anew each time because the text names the current filter and project: "merged" and
        // group/app give "No merged merge requests found for group/app." The project is known to
        // have a value in this branch.
        m_empty->setContent("No Merge Requests", "arrow.triangle.merge",
                            QStringLiteral("No ") + m_store.mrFilterState() + QStringLiteral(" merge requests found for ") +
                                project->pathWithNamespace + u'.');
        m_content->setCurrentWidget(m_empty);
    }
}
