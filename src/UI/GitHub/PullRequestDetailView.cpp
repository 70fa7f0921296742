/*
 * Shows the pull request selected in the store on two tabs, or a notice when none is selected.
 * Store signals drive the display: a changed list or selection refills the summary, changed check
 * runs refill the checks, and changed files update the count in the tab title. The buttons keep no
 * pull request of their own; they ask the store for the selected one when clicked and pass it to a
 * store method. The review pane exists just while its tab is open, and m_shownID tells a newly
 * selected pull request from a refresh of the same one.
 */
#include "UI/GitHub/PullRequestDetailView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/GitHub/CheckRunListView.h"
#include "UI/GitHub/GitHubLinks.h"
#include "UI/GitHub/PullRequestStateStyle.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewPaneFeed.h"
#include "UI/Review/ReviewReplyTargets.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/PlainToolTip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A title of any length shows its start in a few lines and is read whole in its tooltip.
constexpr int titleLineLimit = 3;

// A branch name on a faint rounded chip.
ElidedLabel* branchChip(QWidget* parent, const char* objectName, std::function<QColor(const QPalette&)> fill) {
    auto* chip = new ElidedLabel(Qt::ElideRight, parent);
    chip->setObjectName(objectName);
    chip->setFont(DesignFonts::monospaced(11.5, QFont::Medium));
    chip->setAsksForWholeText(true);
    chip->setContentsMargins(6, 2, 6, 2);
    // The style sheet takes plain numbers, so the colour is worked out here from the parent's
    // palette, once, when the chip is built.
    const QColor color = fill(parent->palette());
    chip->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border-radius: 4px; }")
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue())
                            .arg(color.alphaF()));
    return chip;
}

QWidget* roundedSection(QWidget* parent) {
    return new RoundedPanel(
        10, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette, 0.4); }, parent);
}

}  // namespace

// Builds the whole widget tree before connecting to the store, because showPullRequest and
// showChecks write to labels, tabs and sections without testing whether they exist.
PullRequestDetailView::PullRequestDetailView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("PullRequestDetailView");
    m_pages = new QStackedLayout(this);
    m_empty = new ContentUnavailableView(
        QStringLiteral("Select a Pull Request"), QStringLiteral("arrow.triangle.pull"),
        QStringLiteral("Inspect GitHub Pull Requests, CI checks, and merge directly from KelvoGit."), this);
    m_empty->setObjectName("pullRequestDetailEmpty");
    m_pages->addWidget(m_empty);

    // The builders below use m_detail as a parent, so it has to be set before they are called.
    m_detail = new QWidget(this);
    auto* column = new QVBoxLayout(m_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeaderBar());
    auto* divider = horizontalDivider(m_detail);
    column->addWidget(divider);
    auto* tabHost = new QWidget(m_detail);
    m_tabPages = new QStackedLayout(tabHost);
    // The order of these pages must match the titles in the segmented control, since selectTab
    // uses its index directly: 0 is the overview, 1 the review.
    m_tabPages->addWidget(buildOverview());
    // An empty host that stays in the stack, while showReviewPane puts the review pane into it and
    // takes it out again.
    m_reviewHost = new QWidget(tabHost);
    m_reviewHost->setObjectName("pullRequestReviewHost");
    auto* reviewLayout = new QVBoxLayout(m_reviewHost);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    m_tabPages->addWidget(m_reviewHost);
    column->addWidget(tabHost, 1);
    m_pages->addWidget(m_detail);

    connect(&m_store, &WorkspaceStore::pullRequestsChanged, this, &PullRequestDetailView::showPullRequest);
    connect(&m_store, &WorkspaceStore::selectedPRIDChanged, this, &PullRequestDetailView::showPullRequest);
    connect(&m_store, &WorkspaceStore::selectedPRCheckRunsChanged, this, &PullRequestDetailView::showChecks);
    connect(&m_store, &WorkspaceStore::prChangedFilesChanged, this, &PullRequestDetailView::showReviewTitle);
    // Starts with the pull request already selected, so the first showPullRequest sees no change
    // and does not empty review lists the store may already hold.
    m_shownID = m_store.selectedPullRequest() ? std::optional<qint64>(m_store.selectedPullRequest()->id) : std::nullopt;
    // The signals tell of later changes alone, so what the store holds now is shown by hand.
    showPullRequest();
    showChecks();
}

QWidget* PullRequestDetailView::buildHeaderBar() {
    auto* bar = new QWidget(m_detail);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    m_tabs = new SegmentedControl({QStringLiteral("Overview"), QStringLiteral("Files Changed & Review")}, bar);
    m_tabs->setObjectName("pullRequestSectionPicker");
    m_tabs->setAccessibleName(QStringLiteral("PR Section"));
    m_tabs->setTitledWidth(310);
    connect(m_tabs, &SegmentedControl::currentIndexChanged, this, &PullRequestDetailView::selectTab);
    row->addWidget(m_tabs);
    row->addStretch();
    auto* explain = new DesignButton(QStringLiteral("Explain PR"), DesignButton::Kind::bordered, bar);
    explain->setObjectName("pullRequestExplainButton");
    explain->setSymbol(QStringLiteral("sparkles"));
    explain->setTint(QColor(0xaf, 0x52, 0xde));
    explain->setToolTip(QStringLiteral("Summarize this Pull Request diff, affected modules, and review risks"));
    connect(explain, &QPushButton::clicked, this, [this] {
        // Asks for the selection at the click, so the button follows a changed selection without
        // being connected again, and does nothing when none is left.
        if (const auto pr = m_store.selectedPullRequest()) m_store.explainPullRequest(*pr);
    });
    row->addWidget(explain);
    return bar;
}

QWidget* PullRequestDetailView::buildOverview() {
    auto* scroll = new QScrollArea(m_detail);
    scroll->setObjectName("pullRequestOverview");
    // The content takes the viewport's width, so the title and description wrap to it. That is
    // what lets the horizontal scroll bar stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);

    // Summary card.
    auto* summary = roundedSection(content);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(16, 16, 16, 16);
    summaryColumn->setSpacing(10);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // The badge and the labels of this card start without content; showPullRequest fills them and
    // refills the same widgets for the next pull request.
    m_stateBadge = new CapsuleBadge(DesignFonts::system(11, QFont::DemiBold), QMarginsF(8, 2.5, 8, 2.5), summary,
                                    CapsuleBadge::Fill::solid);
    m_stateBadge->setObjectName("pullRequestStateBadge");
    m_number = plainTextLabel({}, DesignFonts::monospaced(13, QFont::DemiBold), "pullRequestNumber", summary);
    SheetStyle::showAsSecondaryText(*m_number);
    m_author = plainTextLabel({}, DesignFonts::system(12), "pullRequestAuthor", summary);
    SheetStyle::showAsSecondaryText(*m_author);
    badges->addWidget(m_stateBadge);
    badges->addWidget(m_number);
    badges->addWidget(m_author);
    badges->addStretch();
    summaryColumn->addLayout(badges);
    m_title = new LineLimitedLabel(titleLineLimit, DesignFonts::system(17, QFont::DemiBold), "pullRequestTitle", summary);
    // Lets the person select and copy the title with the mouse; the description below gets the
    // same.
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summaryColumn->addWidget(m_title);
    auto* branches = new QHBoxLayout;
    branches->setSpacing(6);
    m_headBranch = branchChip(summary, "pullRequestHeadBranch",
                              [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Highlight), 0.12); });
    m_baseBranch = branchChip(summary, "pullRequestBaseBranch",
                              [](const QPalette& palette) { return SheetStyle::primary(palette, 0.07); });
    branches->addWidget(m_headBranch);
    branches->addWidget(new SymbolView(QStringLiteral("arrow.right"), 10,
                                       [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, summary));
    branches->addWidget(m_baseBranch);
    branches->addStretch();
    summaryColumn->addLayout(branches);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* checkout = new DesignButton(QStringLiteral("Checkout Branch"), DesignButton::Kind::bordered, summary);
    checkout->setObjectName("pullRequestCheckoutButton");
    checkout->setSymbol(QStringLiteral("arrow.triangle.branch"));
    connect(checkout, &QPushButton::clicked, this, [this] {
        if (const auto pr = m_store.selectedPullRequest()) m_store.checkoutPullRequestBranch(*pr);
    });
    auto* open = new DesignButton(QStringLiteral("Open on GitHub"), DesignButton::Kind::bordered, summary);
    open->setObjectName("pullRequestOpenButton");
    open->setSymbol(QStringLiteral("safari"));
    connect(open, &QPushButton::clicked, this, [this] {
        if (const auto pr = m_store.selectedPullRequest()) openGitHubLink(m_store, pr->htmlURL);
    });
    m_mergeButton = new DesignButton(QStringLiteral("Merge PR"), DesignButton::Kind::bordered, summary);
    m_mergeButton->setObjectName("pullRequestMergeButton");
    m_mergeButton->setSymbol(QStringLiteral("arrow.triangle.merge"));
    m_mergeButton->setTint(QColor(0x28, 0xa7, 0x45));
    auto* mergeMenu = new QMenu(m_mergeButton);
    for (const GitHubMergeMethod method : allGitHubMergeMethodCases()) {
        // The method is captured by value, since the loop variable is gone by the time an action
        // is chosen. The pull request is looked up at that moment instead, so the menu is built
        // once and serves whichever one is selected.
        mergeMenu->addAction(title(method), this, [this, method] {
            if (const auto pr = m_store.selectedPullRequest()) m_store.mergePullRequest(*pr, method);
        });
    }
    // A button with a menu opens it when pressed, so no merge starts until a method has been
    // picked.
    m_mergeButton->setMenu(mergeMenu);
    actions->addWidget(checkout);
    actions->addWidget(open);
    actions->addStretch();
    actions->addWidget(m_mergeButton);
    summaryColumn->addLayout(actions);
    column->addWidget(summary);

    // Checks.
    m_checksSection = new QWidget(content);
    // Title, log button and list share one parent widget, so showChecks can hide them together
    // when there are no runs.
    auto* checksColumn = new QVBoxLayout(m_checksSection);
    checksColumn->setContentsMargins(0, 0, 0, 0);
    checksColumn->setSpacing(8);
    auto* checksHeader = new QHBoxLayout;
    m_checksTitle = SheetStyle::secondaryLabel({}, 12, m_checksSection, QFont::DemiBold);
    m_checksTitle->setObjectName("pullRequestChecksTitle");
    checksHeader->addWidget(m_checksTitle);
    checksHeader->addStretch();
    auto* inspect = new DesignButton(QStringLiteral("Inspect Live Logs…"), DesignButton::Kind::bordered, m_checksSection);
    inspect->setObjectName("pullRequestInspectLogsButton");
    inspect->setSymbol(QStringLiteral("doc.text.magnifyingglass"));
    connect(inspect, &QPushButton::clicked, this, [this] {
        // The inspector is given the head commit's hash and not the branch name, so it is asked
        // about the commit this pull request stood at when it was last fetched. The number goes
        // into the title alone.
        if (const auto pr = m_store.selectedPullRequest())
            m_store.openCIInspector(pr->head.sha, QStringLiteral("GitHub Actions — PR #") + QString::number(pr->number));
    });
    checksHeader->addWidget(inspect);
    checksColumn->addLayout(checksHeader);
    m_checks = new CheckRunListView(m_checksSection);
    // Check run links arrive as text, so they go through the overload that screens the string
    // before parsing it.
    connect(m_checks, &CheckRunListView::linkActivated, this, [this](const QString& link) { openGitHubLink(m_store, link); });
    checksColumn->addWidget(m_checks);
    column->addWidget(m_checksSection);

    // Description.
    auto* descriptionColumn = new QVBoxLayout;
    descriptionColumn->setSpacing(8);
    descriptionColumn->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Description"), 12, content, QFont::DemiBold));
    auto* descriptionPanel = roundedSection(content);
    auto* descriptionLayout = new QVBoxLayout(descriptionPanel);
    descriptionLayout->setContentsMargins(14, 14, 14, 14);
    m_description = plainTextLabel({}, DesignFonts::system(12.5), "pullRequestDescription", descriptionPanel);
    m_description->setWordWrap(true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionLayout->addWidget(m_description);
    descriptionColumn->addWidget(descriptionPanel);
    column->addLayout(descriptionColumn);
    // Takes up spare height, so the sections keep their own size at the top when the content is
    // shorter than the viewport.
    column->addStretch();
    // Done last, because the scroll area needs the content's layout to be in place when it takes
    // the widget over.
    scroll->setWidget(content);
    return scroll;
}

void PullRequestDetailView::showPullRequest() {
    const auto pr = m_store.selectedPullRequest();
    // Leaves m_shownID and the review lists alone. When the same pull request is selected again,
    // it counts as unchanged and its lists are still there.
    if (!pr) {
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    m_pages->setCurrentWidget(m_detail);
    // This also runs when the list is merely fetched again. With 41 shown, a refresh that brings
    // 41 just rewrites the labels and keeps the review lists; selecting 57 empties them first, so
    // files and comments of 41 do not appear under 57.
    if (m_shownID != pr->id) {
        // The review lists belong to the pull request shown before.
        m_shownID = pr->id;
        m_store.setPrChangedFiles({});
        m_store.setPrReviewComments({});
        // Opening the review tab is what normally loads the details. When that tab is already open
        // no tab change follows, so the load has to be started here.
        if (m_tabs->currentIndex() == 1) m_store.loadPRReviewDetails(*pr);
    }
    // The colour function gets its own copy of the pull request, because the badge may call it
    // after this method has returned.
    m_stateBadge->setBadge(PullRequestStateStyle::label(*pr),
                           [pr = *pr](const QPalette& palette) { return PullRequestStateStyle::color(pr, palette); });
    m_number->setText(u'#' + QString::number(pr->number));
    m_author->setText(QStringLiteral("by @") + pr->user.login);
    m_title->setFullText(pr->title);
    m_title->setToolTip(plainToolTip(pr->title));
    m_headBranch->setFullText(pr->head.ref);
    m_baseBranch->setFullText(pr->base.ref);
    // Merging is offered for open pull requests that are no drafts; for a closed, merged or draft
    // one the button disappears together with its menu.
    m_mergeButton->setVisible(pr->state == u"open" && !pr->isDraft());
    // A missing body, an empty one and one made of blanks all end up as an empty text and show the
    // same placeholder.
    const QString body = pr->body.value_or(QString()).trimmed();
    m_description->setText(body.isEmpty() ? QStringLiteral("No description provided.") : body);
    // Set in both cases because the label is reused: without the second role, a real description
    // shown after a missing one would keep the placeholder's colour.
    m_description->setForegroundRole(body.isEmpty() ? QPalette::PlaceholderText : QPalette::WindowText);
    showReviewTitle();
}

void PullRequestDetailView::showChecks() {
    const auto& runs = m_store.selectedPRCheckRuns();
    // Without runs the whole section is hidden, so a "Checks (0)" heading is not seen.
    m_checksSection->setVisible(!runs.isEmpty());
    m_checksTitle->setText(QStringLiteral("Checks (") + QString::number(runs.size()) + u')');
    m_checks->setRuns(runs);
}

void PullRequestDetailView::showReviewTitle() {
    // No files leaves the number off, which covers both a list not loaded yet and one just emptied
    // for another pull request. With 12 files the title ends in "(12)".
    const auto count = m_store.prChangedFiles().size();
    m_tabs->setTitles({QStringLiteral("Overview"), count == 0 ? QStringLiteral("Files Changed & Review")
                                                               : QStringLiteral("Files Changed & Review (%1)").arg(count)});
}

void PullRequestDetailView::selectTab(int tab) {
    m_tabPages->setCurrentIndex(tab);
    // The pane is built and connected before the load below is requested, so it is already
    // listening when the lists change. Any other tab removes it.
    showReviewPane(tab == 1);
    if (tab != 1) return;
    // Loads at each switch to this tab, even if the lists are already filled, so that opening it
    // brings the present state from GitHub.
    if (const auto pr = m_store.selectedPullRequest()) m_store.loadPRReviewDetails(*pr);
}

void PullRequestDetailView::showReviewPane(bool shown) {
    // Starts from nothing either way: leaving the tab removes the pane, and entering it replaces
    // one that is still there. Deleting the widget also takes it out of the host's layout, and the
    // pointer is cleared so a later call does not delete it twice.
    delete m_reviewPane;
    m_reviewPane = nullptr;
    if (!shown) return;
    // Each action goes to the pull request shown when it is taken; the pane's composer closes when
    // another one is shown, since the lists are emptied then.
    PRInlineReviewView::Callbacks callbacks;
    // The callbacks refer to this view by pointer. That holds because the pane is a child of the
    // review host and is destroyed along with the view.
    callbacks.onRefresh = [this] {
        if (const auto pr = m_store.selectedPullRequest()) m_store.loadPRReviewDetails(*pr);
    };
    callbacks.onPostLineComment = [this](const QString& path, int line, const QString& side, const QString& body,
                                         const std::optional<PRReviewComment>& replyTarget) {
        const auto pr = m_store.selectedPullRequest();
        // With no pull request selected the caller still gets a finished future, holding false for
        // a comment that was not posted, so it is not left waiting.
        if (!pr) return QtFuture::makeReadyFuture(false);
        return m_store.postPRInlineComment(*pr, path, line, side, body,
                                           ReviewReplyTargets::pullRequestReplyID(replyTarget));
    };
    callbacks.onSubmitReview = [this](PRReviewVerdict verdict, const QString& body) {
        const auto pr = m_store.selectedPullRequest();
        // Same answer as for a line comment: nothing is sent, and the pane learns at once that the
        // review was not submitted.
        if (!pr) return QtFuture::makeReadyFuture(false);
        return m_store.submitPRReview(*pr, verdict, body);
    };
    auto* pane = new PRInlineReviewView(std::move(callbacks), m_reviewHost);
    m_reviewHost->layout()->addWidget(pane);
    // Remembered so that the next tab change can find and delete this pane.
    m_reviewPane = pane;
    ReviewPaneFeed::connect(*pane, m_store, ReviewPaneFeed::Source::pullRequest);
}
