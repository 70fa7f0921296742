/*
 * Builds the pane once and refills it whenever the store signals a change. Two stacks are nested:
 * the outer one switches between a placeholder and the detail, the inner one between the overview
 * and the review tab. showStoreState receives the store's signals, copies the selected request
 * into m_shown and passes it on to showMergeRequest and showPipelines, which write into the
 * widgets that makeOverview created. Buttons act through the store or GitLabWebLinks and change no
 * widget themselves. The review pane exists only while its tab is selected, and selectTab builds
 * it before asking the store to load its data.
 */
#include "UI/GitLab/MergeRequestDetailView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ButtonSymbol.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/GitLab/GitLabStateStyle.h"
#include "UI/GitLab/GitLabWebLinks.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewPaneFeed.h"
#include "UI/Review/ReviewReplyTargets.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/PlainToolTip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A title of any length shows its start in a few lines and is read whole in its tooltip.
constexpr int titleLineLimit = 3;

// Shared by the constructor and showStoreState, so the title with a file count begins with the
// same words as the one without.
const QString filesTabTitle = QStringLiteral("Files Changed & Review");

// Both colours are handed over as functions of the palette, not as fixed values, so the panel can
// work them out for whichever palette is in force. Without an outline the border function returns
// transparent.
RoundedPanel* controlPanel(qreal radius, bool outlined, QWidget* parent) {
    return new RoundedPanel(
        radius, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [outlined](const QPalette& palette) { return outlined ? SheetStyle::separator(palette) : QColor(Qt::transparent); },
        parent);
}

// Source and target branch share this look. The text is cut at its right end, so a long branch
// name keeps its beginning; showMergeRequest fills it through setFullText.
ElidedLabel* branchPill(const char* objectName, QWidget* parent) {
    auto* pill = new ElidedLabel(Qt::ElideRight, parent);
    pill->setObjectName(objectName);
    pill->setFont(DesignFonts::monospaced(11.5, QFont::Medium));
    pill->setAsksForWholeText(true);
    pill->setContentsMargins(6, 2, 6, 2);
    setPaletteFollowingStyleSheet(*pill, "QLabel { background: rgba(128, 128, 128, 0.14); border-radius: 4px; }");
    return pill;
}

}  // namespace

MergeRequestDetailView::MergeRequestDetailView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName("MergeRequestDetailView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The placeholder goes in first and so has index 0, which showStoreState relies on when
    // nothing is selected.
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    auto* empty = new ContentUnavailableView(
        "Select a Merge Request", "arrow.triangle.merge",
        "Choose a merge request from the list to inspect CI pipelines, checkout its branch, or merge.", m_pages);
    empty->setObjectName("noMergeRequestSelected");
    m_pages->addWidget(empty);

    m_detail = new QWidget(m_pages);
    auto* detailColumn = new QVBoxLayout(m_detail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    auto* tabBar = new QWidget(m_detail);
    auto* tabRow = new QHBoxLayout(tabBar);
    tabRow->setContentsMargins(14, 8, 14, 8);
    tabRow->setSpacing(10);
    // The segment order is a contract with m_tabPages and selectTab: index 0 is the overview,
    // index 1 the review. A new segment in front would shift both the page shown and the
    // comparisons with 1.
    m_tabs = new SegmentedControl({"Overview", filesTabTitle}, tabBar);
    m_tabs->setObjectName("mergeRequestTabs");
    m_tabs->setAccessibleName(QStringLiteral("MR Section"));
    m_tabs->setTitledWidth(310);
    auto* explain = new DesignButton("Explain MR", DesignButton::Kind::bordered, tabBar);
    explain->setObjectName("explainMergeRequestButton");
    explain->setSymbol("sparkles");
    explain->setTint(StandardColors::color(StandardColors::Name::purple, palette()));
    explain->setToolTip("Summarize this Merge Request diff, affected modules, and review risks");
    // The lambda reads m_shown when the button is clicked, not when it is connected, so it acts on
    // the request then on screen. The check covers the time without a selection, when m_shown is
    // empty.
    connect(explain, &QPushButton::clicked, this, [this] {
        if (m_shown) m_store.explainMergeRequest(*m_shown);
    });
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    tabRow->addWidget(explain);
    detailColumn->addWidget(tabBar);
    detailColumn->addWidget(horizontalDivider(m_detail));

    m_tabPages = new QStackedWidget(m_detail);
    // makeOverview parents its scroll area to m_tabPages, so the stack has to be created before
    // this call. The order of the two addWidget calls gives the pages the same indexes as the
    // segments.
    m_tabPages->addWidget(makeOverview());
    // An empty host holds index 1 for good, while showReviewPane creates and deletes the actual
    // pane inside it. The page indexes therefore stay the same whether or not a pane exists.
    m_reviewHost = new QWidget(m_tabPages);
    m_reviewHost->setObjectName("mergeRequestReviewHost");
    auto* reviewLayout = new QVBoxLayout(m_reviewHost);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    m_tabPages->addWidget(m_reviewHost);
    detailColumn->addWidget(m_tabPages, 1);
    m_pages->addWidget(m_detail);

    connect(m_tabs, &SegmentedControl::currentIndexChanged, this, &MergeRequestDetailView::selectTab);
    // The signals in this list must share one member pointer type, or the list would not compile.
    // Each of them can alter something showStoreState reads: the request, its pipelines, the file
    // count, or whether merging is possible now.
    for (const auto signal : {&WorkspaceStore::mergeRequestsChanged, &WorkspaceStore::selectedMRIDChanged,
                              &WorkspaceStore::selectedMRPipelinesChanged, &WorkspaceStore::mrChangedFilesChanged,
                              &WorkspaceStore::isRunningGitOperationChanged})
        connect(&m_store, signal, this, &MergeRequestDetailView::showStoreState);
    // Signals report only later changes, so the state the store already has is shown by this
    // direct call. It comes last because it writes to widgets created above.
    showStoreState();
}

// Creates the widgets of the overview without any request data; the labels start empty and are
// filled by showMergeRequest. It sets members such as m_pipelineRows and m_mergeRow, so it must
// have run before showStoreState does.
QWidget* MergeRequestDetailView::makeOverview() {
    auto* scroll = new QScrollArea(m_tabPages);
    scroll->setObjectName("mergeRequestOverview");
    // The page follows the width of the scroll area, which lets the wrapped description break its
    // lines anew when the pane is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(6);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    m_iid = plainTextLabel({}, DesignFonts::monospaced(14, QFont::Bold), "mergeRequestIID", page);
    SheetStyle::showAsSecondaryText(*m_iid);
    m_stateBadge = new CapsuleBadge(DesignFonts::system(11, QFont::DemiBold), QMarginsF(8, 2, 8, 2), page);
    m_stateBadge->setObjectName("mergeRequestStateBadge");
    m_conflictsBadge = new CapsuleBadge(DesignFonts::system(10.5, QFont::DemiBold), QMarginsF(7, 2, 7, 2), page);
    m_conflictsBadge->setObjectName("mergeRequestConflictsBadge");
    // Text and colour of this badge do not depend on the request, so they are set once here and
    // showMergeRequest only switches its visibility.
    m_conflictsBadge->setBadge("Has Conflicts", [](const QPalette&) { return KelvoTheme::coralSignal(); });
    badges->addWidget(m_iid);
    badges->addWidget(m_stateBadge);
    badges->addWidget(m_conflictsBadge);
    badges->addStretch(1);
    headerText->addLayout(badges);
    m_title = new LineLimitedLabel(titleLineLimit, DesignFonts::system(17, QFont::DemiBold), "mergeRequestTitle", page);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headerText->addWidget(m_title);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(8);
    meta->addWidget(new SymbolView("person.crop.circle", 12, ForegroundStyle::secondary, page));
    m_author = SheetStyle::secondaryLabel({}, 12, page);
    m_author->setObjectName("mergeRequestAuthor");
    // The username comes from the server. Plain text format keeps a QLabel from detecting markup
    // in it and rendering that as rich text.
    m_author->setTextFormat(Qt::PlainText);
    m_sourceBranch = branchPill("mergeRequestSourceBranch", page);
    m_targetBranch = branchPill("mergeRequestTargetBranch", page);
    meta->addWidget(m_author);
    meta->addWidget(SheetStyle::secondaryLabel("wants to merge", 12, page));
    meta->addWidget(m_sourceBranch);
    meta->addWidget(SheetStyle::secondaryLabel("into", 12, page));
    meta->addWidget(m_targetBranch);
    meta->addStretch(1);
    headerText->addLayout(meta);
    header->addLayout(headerText, 1);
    auto* checkout = new DesignButton("Checkout Branch", DesignButton::Kind::bordered, page);
    checkout->setObjectName("checkoutMergeRequestButton");
    checkout->setSymbol("arrow.triangle.branch");
    connect(checkout, &QPushButton::clicked, this, [this] {
        if (m_shown) m_store.checkoutMergeRequestBranch(*m_shown);
    });
    auto* openOnGitLab = new DesignButton("Open on GitLab", DesignButton::Kind::bordered, page);
    openOnGitLab->setObjectName("openMergeRequestButton");
    openOnGitLab->setSymbol("safari");
    connect(openOnGitLab, &QPushButton::clicked, this, [this] {
        if (m_shown) GitLabWebLinks::open(m_store, m_shown->webURL);
    });
    header->addWidget(checkout, 0, Qt::AlignTop);
    header->addWidget(openOnGitLab, 0, Qt::AlignTop);
    column->addLayout(header);

    m_pipelinesSection = new QWidget(page);
    m_pipelinesSection->setObjectName("mergeRequestPipelines");
    auto* pipelines = new QVBoxLayout(m_pipelinesSection);
    pipelines->setContentsMargins(0, 0, 0, 0);
    pipelines->setSpacing(8);
    auto* pipelinesHeading = new QHBoxLayout;
    pipelinesHeading->addWidget(SheetStyle::secondaryLabel("GitLab CI Pipelines", 12, m_pipelinesSection, QFont::DemiBold));
    pipelinesHeading->addStretch(1);
    auto* inspect = new DesignButton("Inspect Live Logs\u2026", DesignButton::Kind::bordered, m_pipelinesSection);
    inspect->setObjectName("inspectPipelinesButton");
    inspect->setSymbol("doc.text.magnifyingglass");
    connect(inspect, &QPushButton::clicked, this, [this] {
        // Logs are looked up by the commit of the request, while the title carries its iid: iid 42
        // gives a title ending in "MR !42".
        if (m_shown) m_store.openCIInspector(m_shown->sha, QStringLiteral("GitLab CI \u2014 MR !%1").arg(m_shown->iid));
    });
    pipelinesHeading->addWidget(inspect);
    pipelines->addLayout(pipelinesHeading);
    // The rows have a layout of their own below the heading, so showPipelines can empty it
    // completely without touching the heading or the inspect button.
    m_pipelineRows = new QVBoxLayout;
    m_pipelineRows->setSpacing(6);
    pipelines->addLayout(m_pipelineRows);
    column->addWidget(m_pipelinesSection);

    auto* description = new QVBoxLayout;
    description->setSpacing(6);
    description->addWidget(SheetStyle::secondaryLabel("Description", 12, page, QFont::DemiBold));
    RoundedPanel* descriptionPanel = controlPanel(8, false, page);
    auto* descriptionLayout = new QVBoxLayout(descriptionPanel);
    descriptionLayout->setContentsMargins(14, 14, 14, 14);
    m_description = plainTextLabel({}, DesignFonts::system(13), "mergeRequestDescription", descriptionPanel);
    m_description->setWordWrap(true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    descriptionLayout->addWidget(m_description);
    description->addWidget(descriptionPanel);
    column->addLayout(description);

    m_mergeRow = controlPanel(10, true, page);
    m_mergeRow->setObjectName("mergeRequestMergeRow");
    auto* merge = new QHBoxLayout(m_mergeRow);
    merge->setContentsMargins(14, 14, 14, 14);
    merge->setSpacing(12);
    // Both options start checked. showMergeRequest does not set them, so a choice made here stays
    // in place through refreshes and when another request is selected.
    m_squash = new QCheckBox("Squash commits", m_mergeRow);
    m_squash->setObjectName("squashOnMergeCheckBox");
    m_squash->setChecked(true);
    m_removeSourceBranch = new QCheckBox("Delete source branch", m_mergeRow);
    m_removeSourceBranch->setObjectName("removeSourceBranchCheckBox");
    m_removeSourceBranch->setChecked(true);
    m_mergeButton = new DesignButton("Merge Request", DesignButton::Kind::prominent, m_mergeRow);
    m_mergeButton->setObjectName("mergeMergeRequestButton");
    m_mergeButton->setSymbol("arrow.triangle.merge");
    // Unlike the other actions this one passes no request, only the two options read at the moment
    // of the click. The store merges its own selection, which m_shown follows through
    // showStoreState.
    connect(m_mergeButton, &QPushButton::clicked, this, [this] {
        m_store.mergeSelectedMergeRequest(m_squash->isChecked(), m_removeSourceBranch->isChecked());
    });
    merge->addWidget(m_squash);
    merge->addWidget(m_removeSourceBranch);
    merge->addStretch(1);
    merge->addWidget(m_mergeButton);
    column->addWidget(m_mergeRow);
    column->addStretch(1);
    // The page is handed over once its layout is complete; QScrollArea expects the layout to be
    // there before setWidget. The scroll area then owns the page.
    scroll->setWidget(page);
    return scroll;
}

// Runs on each connected store signal, so it has to tolerate repeated calls with nothing new. It
// ends early on the placeholder page when no request is selected.
void MergeRequestDetailView::showStoreState() {
    const auto selected = m_store.selectedMergeRequest();
    if (!selected) {
        // Emptying m_shown turns the guarded actions into no-ops and leaves no earlier request to
        // compare the next selection with.
        m_shown.reset();
        m_pages->setCurrentIndex(0);
        return;
    }
    // Compares ids, not contents. With id 7 on screen, a refreshed copy of 7 is false and keeps
    // the review data, while id 9 is true and clears it. The first request shown has no
    // predecessor, so it is false as well.
    const bool showsAnotherRequest = m_shown && m_shown->id != selected->id;
    // Assigned before the lists below are emptied: if a setter signals mrChangedFilesChanged
    // straight back into this method, the nested call finds equal ids and neither clears nor loads
    // a second time.
    m_shown = selected;
    // Another request on screen: its review data starts empty and, on the review tab, loads.
    if (showsAnotherRequest) {
        m_store.setMrChangedFiles({});
        m_store.setMrReviewComments({});
        // On the overview tab nothing is loaded yet; selectTab does that when the review tab is
        // opened.
        if (m_tabs->currentIndex() == 1) m_store.loadMRReviewDetails(*selected);
    }
    m_pages->setCurrentWidget(m_detail);
    const qsizetype fileCount = m_store.mrChangedFiles().size();
    // The count appears only above zero: 12 files give "Files Changed & Review (12)", none give
    // the bare title.
    m_tabs->setTitles({"Overview", fileCount > 0 ? filesTabTitle + QStringLiteral(" (%1)").arg(fileCount) : filesTabTitle});
    showMergeRequest(*selected);
    showPipelines();
}

void MergeRequestDetailView::showMergeRequest(const GitLabMergeRequest& request) {
    m_iid->setText(QStringLiteral("!%1").arg(request.iid));
    // The state is copied into the lambda because the badge may ask for its colour long after the
    // reference to the request has ended.
    m_stateBadge->setBadge(GitLabStateStyle::capitalized(request.state), [state = request.state](const QPalette& palette) {
        return GitLabStateStyle::mergeRequestColor(state, palette);
    });
    // An absent conflict value counts as no conflict, here and for the merge button below.
    m_conflictsBadge->setVisible(request.hasConflicts.value_or(false));
    m_title->setFullText(request.title);
    m_title->setToolTip(plainToolTip(request.title));
    m_author->setText(u'@' + request.author.username);
    m_sourceBranch->setFullText(request.sourceBranch);
    m_targetBranch->setFullText(request.targetBranch);
    // Trimming first makes a missing description, an empty one and one of blanks alike: all three
    // show the placeholder sentence.
    const QString description = request.description.value_or(QString()).trimmed();
    m_description->setText(description.isEmpty() ? QStringLiteral("No description provided.") : description);
    // A placeholder steps back; a description takes the text colour of the pane. Both are the palette's
    // roles, so they follow a switch of appearance.
    m_description->setForegroundRole(description.isEmpty() ? QPalette::PlaceholderText : QPalette::WindowText);
    // The whole row, options included, disappears for merged, closed or otherwise not open
    // requests. For an open one the button is also disabled by conflicts or a running git
    // operation, which is why isRunningGitOperationChanged is among the connected signals.
    m_mergeRow->setVisible(request.state == u"opened");
    m_mergeButton->setEnabled(!request.hasConflicts.value_or(false) && !m_store.isRunningGitOperation());
}

// Rebuilds the rows from nothing on each call instead of matching old rows to new pipelines.
void MergeRequestDetailView::showPipelines() {
    // takeAt returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so without the separate delete the old rows would stay behind as
    // children of the section.
    while (QLayoutItem* item = m_pipelineRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<GitLabPipeline>& pipelines = m_store.selectedMRPipelines();
    // Without pipelines the section goes as a whole, together with its heading and the inspect
    // button.
    m_pipelinesSection->setVisible(!pipelines.isEmpty());
    // The limit must not exceed the list's size, since first() requires a count within it: 8
    // pipelines give 5 rows, 2 give 2. The explicit qsizetype is needed because the two arguments
    // have different types.
    for (const GitLabPipeline& pipeline : pipelines.first(std::min<qsizetype>(pipelines.size(), shownPipelineLimit))) {
        RoundedPanel* row = controlPanel(7, false, m_pipelinesSection);
        row->setObjectName("pipelineRow");
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 7, 10, 7);
        layout->setSpacing(8);
        // A copy of its own, captured by the colour functions below, which can be called again
        // after this loop has ended.
        const QString status = pipeline.status;
        layout->addWidget(new SymbolView(GitLabStateStyle::pipelineSymbol(status), 12,
                                         [status](const QPalette& palette) {
                                             return GitLabStateStyle::pipelineColor(status, palette);
                                         },
                                         row));
        layout->addWidget(plainTextLabel(QStringLiteral("Pipeline #%1").arg(pipeline.id),
                                         DesignFonts::monospaced(12, QFont::Medium), "pipelineName", row));
        if (pipeline.ref) {
            QLabel* ref = SheetStyle::secondaryLabel(*pipeline.ref, 11, row);
            ref->setTextFormat(Qt::PlainText);
            layout->addWidget(ref);
        }
        layout->addStretch(1);
        QLabel* statusLabel =
            plainTextLabel(GitLabStateStyle::capitalized(status), DesignFonts::system(11, QFont::DemiBold), "pipelineStatus", row);
        keepTextReadable(*statusLabel,
                         [status](const QPalette& palette) { return GitLabStateStyle::pipelineColor(status, palette); });
        layout->addWidget(statusLabel);
        // The address is optional and must also qualify for opening. If either condition fails the
        // row is shown without the button, so there is no control that would do nothing.
        if (pipeline.webURL && GitLabWebLinks::isOpenable(*pipeline.webURL)) {
            auto* open = new QToolButton(row);
            open->setObjectName("openPipelineButton");
            open->setAutoRaise(true);
            open->setToolTip("Open on GitLab");
            keepButtonSymbol(*open, QStringLiteral("arrow.up.right.square"), QSizeF(11, 11),
                             [](const QPalette& palette) { return ForegroundStyle::secondary(palette); });
            // The address is captured by value, because the store's list may be replaced while
            // this row is still on screen.
            connect(open, &QToolButton::clicked, this, [this, url = *pipeline.webURL] { GitLabWebLinks::open(m_store, url); });
            layout->addWidget(open);
        }
        m_pipelineRows->addWidget(row);
    }
}

// Called with the new segment index. The pane is built and connected to the store before loading
// starts, so it is there to receive what the load brings. Leaving the review tab removes the pane
// and loads nothing.
void MergeRequestDetailView::selectTab(int tab) {
    m_tabPages->setCurrentIndex(tab);
    showReviewPane(tab == 1);
    if (tab == 1 && m_shown) m_store.loadMRReviewDetails(*m_shown);
}

void MergeRequestDetailView::showReviewPane(bool shown) {
    // Deleting the widget also takes it out of the host's layout, and deleting null on the first
    // call does nothing. The pointer is cleared at once because the early return below would
    // otherwise leave it dangling.
    delete m_reviewPane;
    m_reviewPane = nullptr;
    if (!shown) return;
    // Each action goes to the merge request shown when it is taken; the pane's composer closes when
    // another one is shown, since the lists are emptied then.
    PRInlineReviewView::Callbacks callbacks;
    callbacks.onRefresh = [this] {
        if (m_shown) m_store.loadMRReviewDetails(*m_shown);
    };
    callbacks.onPostLineComment = [this](const QString& path, int line, const QString& side, const QString& body,
                                         const std::optional<PRReviewComment>& replyTarget) {
        // The pane expects a future in either case, so without a request it gets one that is
        // already finished and holds false.
        if (!m_shown) return QtFuture::makeReadyFuture(false);
        return m_store.postMRInlineComment(*m_shown, path, line, side, body,
                                           ReviewReplyTargets::mergeRequestDiscussionID(replyTarget));
    };
    callbacks.onSubmitReview = [this](PRReviewVerdict verdict, const QString& body) {
        if (!m_shown) return QtFuture::makeReadyFuture(false);
        return m_store.submitMRReview(*m_shown, verdict, body);
    };
    // The callbacks are moved into the pane and must not be used after this line. The host owns
    // the pane as its parent; m_reviewPane only points to it.
    auto* pane = new PRInlineReviewView(std::move(callbacks), m_reviewHost);
    m_reviewHost->layout()->addWidget(pane);
    m_reviewPane = pane;
    ReviewPaneFeed::connect(*pane, m_store, ReviewPaneFeed::Source::mergeRequest);
}
