/*
 * Builds a column with a header above a stack of pages, one of which shows at a time. Store
 * signals and model resets all lead to showContent, which picks the page from the store's current
 * state and the model's row count. The header's buttons and the state picker act on the store,
 * while the search field acts on the model alone. A first load starts from showEvent, not from the
 * constructor.
 */
#include "UI/GitHub/PullRequestListView.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/GitHub/PullRequestListModel.h"
#include "UI/GitHub/PullRequestRowDelegate.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The order must match the segments made in buildHeader, since the picker's index is looked up
// here: index 1 is the segment "Closed" and the value "closed". The values also appear as words in
// the text of the empty page.
const QStringList stateValues{QStringLiteral("open"), QStringLiteral("closed"), QStringLiteral("all")};

}  // namespace

PullRequestListView::PullRequestListView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("PullRequestListView");
    setMinimumWidth(300);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header must be built before showContent runs at the end of this constructor, because it
    // creates m_newButton, which showContent enables or disables. The model does not exist yet;
    // the search handler reads m_model only when the text changes.
    column->addWidget(buildHeader());
    auto* divider = horizontalDivider(this);
    column->addWidget(divider);

    auto* contentHost = new QWidget(this);
    m_content = new QStackedLayout(contentHost);
    column->addWidget(contentHost, 1);

    // Signed out: the account pane in place of the rows.
    auto* signedOutScroll = new QScrollArea(contentHost);
    // The account pane takes the width of the scroll area, so with the horizontal bar off it
    // scrolls only vertically.
    signedOutScroll->setWidgetResizable(true);
    signedOutScroll->setFrameShape(QFrame::NoFrame);
    signedOutScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* signedOut = new QWidget(signedOutScroll);
    auto* signedOutColumn = new QVBoxLayout(signedOut);
    signedOutColumn->setContentsMargins(14, 14, 14, 14);
    signedOutColumn->setSpacing(12);
    auto* connectRow = new QHBoxLayout;
    connectRow->setSpacing(6);
    connectRow->addWidget(new SymbolView(QStringLiteral("person.crop.circle.badge.plus"), 14,
                                         [](const QPalette& palette) { return ForegroundStyle::primary(palette); }, signedOut));
    auto* connectLabel = new QLabel(QStringLiteral("Connect GitHub"), signedOut);
    connectLabel->setFont(DesignFonts::system(14, QFont::DemiBold));
    connectRow->addWidget(connectLabel);
    connectRow->addStretch();
    signedOutColumn->addLayout(connectRow);
    signedOutColumn->addWidget(new GitHubAccountView(m_store, signedOut));
    // Takes up the spare height, so the account controls stay at the top.
    signedOutColumn->addStretch();
    signedOutScroll->setWidget(signedOut);
    m_signedOutPage = signedOutScroll;
    m_content->addWidget(m_signedOutPage);

    m_notGitHub = new ContentUnavailableView(
        QStringLiteral("Not a GitHub Repository"), QStringLiteral("network.slash"),
        QStringLiteral("This repository’s origin remote does not point to ") + GitHubService::host.toString() + u'.',
        contentHost);
    m_notGitHub->setObjectName("pullRequestsNotGitHub");
    m_content->addWidget(m_notGitHub);

    m_loadingPage = new QWidget(contentHost);
    m_loadingPage->setObjectName("pullRequestsLoading");
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch();
    loading->addWidget(new ProgressSpinner(18, m_loadingPage), 0, Qt::AlignHCenter);
    loading->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Loading Pull Requests…"), 12, m_loadingPage), 0,
                       Qt::AlignHCenter);
    loading->addStretch();
    m_content->addWidget(m_loadingPage);

    m_emptyPage = new QWidget(contentHost);
    auto* empty = new QVBoxLayout(m_emptyPage);
    empty->setContentsMargins(0, 0, 0, 0);
    // The description starts out empty; showContent fills it in just before it shows this page.
    m_empty = new ContentUnavailableView(QStringLiteral("No Pull Requests"), QStringLiteral("arrow.triangle.pull"), {},
                                         m_emptyPage);
    m_empty->setObjectName("pullRequestsEmpty");
    empty->addWidget(m_empty, 1);
    auto* create = new DesignButton(QStringLiteral("Create Pull Request…"), DesignButton::Kind::prominent, m_emptyPage);
    create->setObjectName("pullRequestsEmptyCreateButton");
    create->setSymbol(QStringLiteral("plus"));
    connect(create, &QPushButton::clicked, this, [this] { m_store.setIsCreatePRSheetPresented(true); });
    empty->addWidget(create, 0, Qt::AlignHCenter);
    empty->addSpacing(40);
    m_content->addWidget(m_emptyPage);

    // The model connects to pullRequestsChanged in its constructor, ahead of the view's own
    // connection below. Qt calls slots in the order of connection, so the rows are already
    // filtered again when showContent counts them.
    m_model = new PullRequestListModel(m_store, this);
    m_list = new QListView(contentHost);
    m_list->setObjectName("pullRequestList");
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate set on it; the parent given here is what
    // deletes it.
    m_list->setItemDelegate(new PullRequestRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The store holds the selection and the delegate paints it from isSelectedRole, so Qt's own
    // selection stays off. Clicks are still reported.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSpacing(2);
    // Row heights depend on how the title wraps at the current width, so the rows must be laid out
    // again when the view is resized.
    m_list->setResizeMode(QListView::Adjust);
    m_list->viewport()->setAutoFillBackground(false);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The index counts filtered rows, so it must be looked up in the model's rows and not in
        // the store's full list.
        if (index.isValid()) m_store.selectPullRequest(m_model->rows().at(index.row()));
    });
    m_content->addWidget(m_list);

    // These signals cover the store values showContent reads: the user, the pull requests, the
    // loading flag, the filter state and the active repository. The braces hold member pointers of
    // one type, so a signal with another signature needs its own connect.
    for (const auto signal : {&WorkspaceStore::githubUserChanged, &WorkspaceStore::pullRequestsChanged,
                              &WorkspaceStore::isLoadingPRsChanged, &WorkspaceStore::prFilterStateChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged})
        connect(&m_store, signal, this, &PullRequestListView::showContent);
    // A search changes the rows without a store signal, and may have to switch between the list
    // and the empty page.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PullRequestListView::showContent);
    showContent();
}

QWidget* PullRequestListView::buildHeader() {
    auto* header = new QWidget(this);
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(8);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_statePicker = new SegmentedControl({QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("All")}, header);
    m_statePicker->setObjectName("pullRequestStatePicker");
    m_statePicker->setAccessibleName(QStringLiteral("State"));
    // A state that is not in stateValues gives -1, which is raised to 0, the "Open" segment. The
    // index is set before the handler below is connected, so the initial choice starts no load.
    m_statePicker->setCurrentIndex(std::max<qsizetype>(0, stateValues.indexOf(m_store.prFilterState())));
    connect(m_statePicker, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        // When the store changes the filter and the picker follows, the value here already equals
        // the store's, and the return keeps that from starting another load.
        if (m_store.prFilterState() == stateValues.value(index)) return;
        // The filter is set before the refresh, so the store already holds the new state when the
        // load is asked for.
        m_store.setPrFilterState(stateValues.value(index));
        m_store.refreshPullRequests(/*silent*/ false);
    });
    // Keeps the picker in step when the filter is changed from somewhere other than this control.
    connect(&m_store, &WorkspaceStore::prFilterStateChanged, this, [this] {
        m_statePicker->setCurrentIndex(std::max<qsizetype>(0, stateValues.indexOf(m_store.prFilterState())));
    });
    controls->addWidget(m_statePicker);
    auto* refresh = new DesignButton(QString(), DesignButton::Kind::bordered, header);
    refresh->setObjectName("pullRequestRefreshButton");
    refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    refresh->setToolTip(QStringLiteral("Refresh Pull Requests"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_store.refreshPullRequests(/*silent*/ false); });
    controls->addWidget(refresh);
    controls->addStretch();
    m_newButton = new DesignButton(QStringLiteral("New PR"), DesignButton::Kind::prominent, header);
    m_newButton->setObjectName("pullRequestNewButton");
    m_newButton->setSymbol(QStringLiteral("plus"));
    m_newButton->setTextFont(DesignFonts::system(11.5, QFont::Medium));
    m_newButton->setToolTip(QStringLiteral("Create Pull Request from current branch"));
    connect(m_newButton, &QPushButton::clicked, this, [this] { m_store.setIsCreatePRSheetPresented(true); });
    controls->addWidget(m_newButton);
    rows->addLayout(controls);

    auto* searchPanel = new RoundedPanel(
        6, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, header);
    auto* search = new QHBoxLayout(searchPanel);
    search->setContentsMargins(8, 5, 8, 5);
    search->setSpacing(6);
    search->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11,
                                     [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, searchPanel));
    m_searchField = new QLineEdit(searchPanel);
    m_searchField->setObjectName("pullRequestSearchField");
    m_searchField->setFrame(false);
    m_searchField->setPlaceholderText(QStringLiteral("Filter Pull Requests…"));
    m_searchField->setFont(DesignFonts::system(12));
    // The field paints no background of its own, so the rounded panel behind it shows through.
    setPaletteFollowingStyleSheet(*m_searchField, QStringLiteral("background: transparent;"));
    // Runs on each edit and narrows the loaded rows in place, without asking the store for a load.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { m_model->setSearchText(text); });
    search->addWidget(m_searchField, 1);
    rows->addWidget(searchPanel);
    return header;
}

bool PullRequestListView::hasGitHubRemote() const { return m_store.activeGitHubRepository().has_value(); }

void PullRequestListView::showContent() {
    // Set ahead of the page choice, so the button is right on every page: it needs both a
    // signed-in user and a GitHub remote.
    m_newButton->setEnabled(m_store.githubUser().has_value() && hasGitHubRemote());
    // The order of the tests matters. A missing user comes before a missing remote, and loading
    // comes before the row count, so the empty page does not show while a load runs. Rows already
    // held are hidden during loading too.
    if (!m_store.githubUser()) {
        m_content->setCurrentWidget(m_signedOutPage);
    } else if (!hasGitHubRemote()) {
        m_content->setCurrentWidget(m_notGitHub);
    } else if (m_store.isLoadingPRs()) {
        m_content->setCurrentWidget(m_loadingPage);
    } else if (m_model->rowCount() == 0) {
        // With the state "open" the text begins "No open pull requests found for" and ends with
        // the repository's full name. The remote was tested above; the fallback only avoids
        // reading an unset optional.
        const auto identifier = m_store.activeGitHubRepository();
        m_empty->setContent(QStringLiteral("No Pull Requests"), QStringLiteral("arrow.triangle.pull"),
                            QStringLiteral("No ") + m_store.prFilterState() + QStringLiteral(" pull requests found for ") +
                                (identifier ? identifier->fullName() : QString()) + u'.');
        m_content->setCurrentWidget(m_emptyPage);
    } else {
        m_content->setCurrentWidget(m_list);
    }
}

void PullRequestListView::showEvent(QShowEvent* event) {
    // Loading waits until the view is shown, and needs a user, a remote and an empty store list. A
    // repository without pull requests is therefore asked for again each time the view is shown.
    QWidget::showEvent(event);
    // A list the store holds already is shown again without a reload.
    if (m_store.githubUser() && hasGitHubRemote() && m_store.pullRequests().isEmpty())
        m_store.refreshPullRequests(/*silent*/ false);
}
