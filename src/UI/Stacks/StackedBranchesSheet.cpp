/*
 * Shows the detected branch stack in a window-modal sheet: actions in a header, one of three pages
 * in the middle, progress or counts in a footer. The sheet keeps no copy of the state; four store
 * signals lead to showState(), which reads the store afresh, while the list's model follows the
 * store by itself. Refresh and restack go straight to the store and push goes through a
 * confirmation. Checkout and compare start from clicks that the row delegate reports.
 */
#include "UI/Stacks/StackedBranchesSheet.h"

#include "Core/Models/BranchRef.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Stacks/PushStackConfirmationDialog.h"
#include "UI/Stacks/StackSheetRows.h"
#include "UI/Support/WhenFinished.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }

QLabel* secondaryText(const QString& text, qreal points, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(points), objectName, parent);
    SheetStyle::showAsSecondaryText(*label);
    return label;
}

}  // namespace

StackedBranchesSheet::StackedBranchesSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("stackedBranchesSheet"));
    setWindowTitle(QStringLiteral("Stacked Branches & Restack"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(820, 560));

    m_content = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_content);
    {
        auto* column = new QVBoxLayout(m_loadingPage);
        column->addStretch();
        auto* spinner = new ProgressSpinner(20, m_loadingPage);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        column->addWidget(secondaryText(QStringLiteral("Analyzing branch ancestry and stack topology\u2026"), 12,
                                        "loadingLabel", m_loadingPage),
                          0, Qt::AlignHCenter);
        column->addStretch();
    }
    // The rows sit 16 points in from the edges and 8 apart, on the text background.
    auto* listPage = new QWidget(m_content);
    listPage->setBackgroundRole(QPalette::Base);
    listPage->setAutoFillBackground(true);
    auto* listLayout = new QVBoxLayout(listPage);
    // The margin of 12 and the list's spacing of 4 make up the 16 points at the edges; the spacing
    // of two neighbouring rows makes the 8 between them.
    listLayout->setContentsMargins(12, 12, 12, 12);
    m_list = new QListView(listPage);
    m_list->setObjectName(QStringLiteral("stackList"));
    // Created before the connections at the end of the constructor, so for a signal that both
    // follow the model reloads first, and showState() then turns to a list that already has its
    // new rows.
    m_rows = new StackSheetRowsModel(store, m_list);
    m_list->setModel(m_rows);
    auto* delegate = new StackSheetRowDelegate(*m_list);
    m_list->setItemDelegate(delegate);
    m_list->setSpacing(4);
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows act only through their painted buttons, so there is nothing for a selection to do.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    listLayout->addWidget(m_list);
    connect(delegate, &StackSheetRowDelegate::checkoutClicked, this, &StackedBranchesSheet::checkout);
    connect(delegate, &StackSheetRowDelegate::compareClicked, this, &StackedBranchesSheet::compare);
    // The empty state wraps its description only within a narrow column, so it gets one, centred.
    auto* emptyPage = new QWidget(m_content);
    emptyPage->setBackgroundRole(QPalette::Base);
    emptyPage->setAutoFillBackground(true);
    auto* emptyLayout = new QHBoxLayout(emptyPage);
    m_emptyPage = new ContentUnavailableView(
        QStringLiteral("No Local Branches"), QStringLiteral("square.stack.3d.up"),
        QStringLiteral("Create stacked feature branches to manage and restack them here."), emptyPage);
    m_emptyPage->setFixedWidth(420);
    emptyLayout->addWidget(m_emptyPage, 0, Qt::AlignHCenter);
    // The order of the pages is free: showState() picks one by its widget, not by its index.
    m_content->addWidget(m_loadingPage);
    m_content->addWidget(listPage);
    m_content->addWidget(emptyPage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(horizontalDivider(this));
    column->addWidget(m_content, 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(makeFooter());

    // One loop can connect these signals only while they share a signature, since the braced list
    // needs a single pointer type.
    for (const auto signal : {&WorkspaceStore::stackedBranchNodesChanged, &WorkspaceStore::isLoadingBranchStackChanged,
                              &WorkspaceStore::isRestackingChanged, &WorkspaceStore::restackResultsChanged})
        connect(&store, signal, this, &StackedBranchesSheet::showState);
    // A store that has already loaded its stack may not signal again, so the first state is read
    // here. This has to come after makeHeader() and makeFooter(), which create the buttons and
    // labels it sets.
    showState();
}

QWidget* StackedBranchesSheet::makeHeader() {
    // The panel takes its colours as functions of the palette, so they can be worked out again for
    // another palette.
    auto* header = new RoundedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(controlBackground(palette), 0.65); },
        [](const QPalette&) { return QColor(Qt::transparent); }, this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);

    auto* tile = new RoundedPanel(
        9, [](const QPalette&) { return KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.16); },
        [](const QPalette&) { return QColor(Qt::transparent); }, header);
    tile->setFixedSize(34, 34);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(
        new SymbolView(
            QStringLiteral("square.stack.3d.up.fill"), 15, [](const QPalette&) { return KelvoTheme::cobalt(); }, tile),
        0, Qt::AlignCenter);
    row->addWidget(tile);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainTextLabel(QStringLiteral("Stacked Branches & Restack"),
                                     DesignFonts::system(14.5, QFont::DemiBold), "sheetTitle", header));
    QLabel* subtitle = secondaryText(
        QStringLiteral("Visualize dependent branch chains, cascade-rebase stale children, and push stacks safely."),
        11.5, "sheetSubtitle", header);
    subtitle->setWordWrap(true);  // beside the buttons it takes two lines rather than losing its end
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    m_refresh = new DesignButton(QString(), DesignButton::Kind::bordered, header);
    m_refresh->setObjectName(QStringLiteral("refreshStackButton"));
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    connect(m_refresh, &QPushButton::clicked, &m_store, &WorkspaceStore::refreshBranchStack);
    m_restack = new DesignButton(QStringLiteral("Restack All"), DesignButton::Kind::prominent, header);
    m_restack->setObjectName(QStringLiteral("restackAllButton"));
    m_restack->setSymbol(QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90"));
    // Starts without a question, unlike the push. The outcome comes back through the store's
    // signals, which update the buttons, the footer and the step rows.
    connect(m_restack, &QPushButton::clicked, &m_store, &WorkspaceStore::restackAllBranches);
    m_push = new DesignButton(QStringLiteral("Push Stack\u2026"), DesignButton::Kind::bordered, header);
    m_push->setObjectName(QStringLiteral("pushStackButton"));
    m_push->setSymbol(QStringLiteral("arrow.up.to.line"));
    connect(m_push, &QPushButton::clicked, this, &StackedBranchesSheet::confirmPush);
    // Push buttons in a QDialog are auto-default, so Return could press one without its having the
    // focus and, say, start a restack. Turning that off here, and for Done in the footer, prevents
    // it.
    for (DesignButton* button : {m_refresh, m_restack, m_push}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    return header;
}

QWidget* StackedBranchesSheet::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 10, 16, 10);
    // Shares the left end of the footer with the counts; showState() shows one of the two at a
    // time.
    m_footerProgress = new QWidget(footer);
    auto* progressRow = new QHBoxLayout(m_footerProgress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(new ProgressSpinner(14, m_footerProgress));
    progressRow->addWidget(secondaryText(QStringLiteral("Cascading rebase across stack\u2026"), 11.5, "restackingLabel",
                                         m_footerProgress));
    row->addWidget(m_footerProgress);
    m_footerCounts = secondaryText(QString(), 11.5, "footerCounts", footer);
    row->addWidget(m_footerCounts);
    row->addStretch();
    auto* done = new QPushButton(QStringLiteral("Done"), footer);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);  // as Escape does
    row->addWidget(done);
    return footer;
}

// Sets every changing part from the store's present values, so it doesn't matter which signal
// called it or how often.
void StackedBranchesSheet::showState() {
    const QList<StackedBranchNode>& nodes = m_store.stackedBranchNodes();
    // The stale count only labels and tints; the non-trunk count decides what is enabled. A trunk
    // and four branches, two of them stale, give "Restack All (2 stale)" in orange and "5 branches
    // detected · 2 need restack".
    const auto staleCount =
        std::count_if(nodes.cbegin(), nodes.cend(), [](const auto& node) { return node.needsRestack(); });
    const auto nonTrunkCount =
        std::count_if(nodes.cbegin(), nodes.cend(), [](const auto& node) { return !node.isTrunk; });
    const bool loading = m_store.isLoadingBranchStack();
    const bool restacking = m_store.isRestacking();

    m_refresh->setEnabled(!loading && !restacking);
    m_restack->setText(staleCount == 0
                           ? QStringLiteral("Restack All")
                           : QStringLiteral("Restack All (") + QString::number(staleCount) + QStringLiteral(" stale)"));
    m_restack->setTint(staleCount == 0 ? std::nullopt
                                       : std::optional(StandardColors::color(StandardColors::Name::orange, palette())));
    // A stack of nothing but the trunk has no branch to rebase or push. Stale branches aren't
    // required: with none, Restack All stays enabled.
    m_restack->setEnabled(nonTrunkCount > 0 && !restacking);
    m_push->setEnabled(nonTrunkCount > 0 && !restacking);

    // Loading comes first, so a refresh covers even a filled list with the spinner. The list and
    // the empty view sit inside their pages, and the stacked widget accepts only the pages
    // themselves, hence parentWidget().
    m_content->setCurrentWidget(loading           ? m_loadingPage
                                : nodes.isEmpty() ? m_emptyPage->parentWidget()
                                                  : m_list->parentWidget());

    m_footerProgress->setVisible(restacking);
    m_footerCounts->setVisible(!restacking);
    m_footerCounts->setText(QString::number(nodes.size()) + QStringLiteral(" branches detected \u00B7 ") +
                            QString::number(staleCount) + QStringLiteral(" need restack"));
}

void StackedBranchesSheet::checkout(const StackedBranchNode& node) {
    const auto repository = m_store.activeRepository();
    if (!repository) return;
    // checkoutBranch() takes a Branch, so the node's name is looked up among the repository's
    // local branches; a remote one with the same name doesn't match. If the name is no longer
    // there, the click has no effect.
    const auto branch = std::find_if(
        repository->branches.cbegin(), repository->branches.cend(),
        [&node](const Branch& candidate) { return !candidate.isRemote && candidate.name == node.branchName; });
    if (branch == repository->branches.cend()) return;
    // The stack is read again once the checkout is through, so the new current branch shows at once; the
    // stack of a repository opened meanwhile is that one's.
    WorkspaceStore* store = &m_store;
    // The callbacks hold the store and the repository's id but not the sheet, so closing the sheet
    // during a checkout leaves them nothing dangling.
    whenFinished(store, m_store.checkoutBranch(*branch), [store, repositoryID = repository->id] {
        store->reloadIfShown(repositoryID, [store] {
            store->refreshBranchStack();
            // Already finished, so nothing further is waited for after the refresh has been
            // called.
            return QtFuture::makeReadyFuture();
        });
    });
}

void StackedBranchesSheet::compare(const StackedBranchNode& node) {
    // The delegate offers Compare only for a node with a parent; the check guards the dereference
    // below.
    if (!node.parentBranchName) return;
    const auto repository = m_store.activeRepository();
    // Copied before the sheet closes. Without an active repository the names are resolved against
    // an empty list.
    const QList<Branch> branches = repository ? repository->branches : QList<Branch>();
    // The sheet closes first because it is window-modal and would block the window beneath, where
    // the comparison is to be used. `node` stays valid through this, being the delegate's own copy
    // and not the model's.
    reject();
    // The parent comes first and the branch second; swapping them would turn the comparison round.
    m_store.openCompareSheet(localBranchRevision(*node.parentBranchName, branches),
                             localBranchRevision(node.branchName, branches));
}

void StackedBranchesSheet::confirmPush() {
    const auto& nodes = m_store.stackedBranchNodes();
    // Counted as showState() counts it to enable the push button, so the heading's number leaves
    // out the trunk.
    const auto count = std::count_if(nodes.cbegin(), nodes.cend(), [](const auto& node) { return !node.isTrunk; });
    // open() returns at once, so the dialog has to live on the heap; it deletes itself when it
    // closes.
    auto* dialog = new PushStackConfirmationDialog(m_store, int(count), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
