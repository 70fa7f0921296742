/*
 * Builds the sidebar column and connects its parts to the store. The constructor stacks header,
 * list, transfer card and footer, then ties the card's reveal to the store's transfer and
 * active-repository signals. Clicking the header toggles the repository popover, and a switch to
 * the library screen resets the view state. Menu actions that reach outside the list, such as the
 * clipboard, the browser and the deletion dialog, are passed to it as callbacks. The open folders
 * live in m_state, so code that replaces it has to reload the list's model afterwards.
 */
#include "UI/Sidebar/RepoSidebarView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/Spring.h"
#include "UI/DesignSystem/SpringReveal.h"
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"
#include "UI/Sidebar/RemoteBranchDeletionDialog.h"
#include "UI/Sidebar/RepoSidebarHeaderView.h"
#include "UI/Sidebar/RepoSidebarListView.h"
#include "UI/Sidebar/RepoSidebarModel.h"
#include "UI/Sidebar/SidebarFooterView.h"
#include "UI/Sidebar/SidebarTransferCardView.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    setPaletteFollowingStyleSheet(*line, QStringLiteral("color: palette(mid);"));
    return line;
}

}  // namespace

// m_state is a member and thus already holds its default open folders when the body hands it to
// the list.
RepoSidebarView::RepoSidebarView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_header(new RepoSidebarHeaderView(store, this)) {
    setObjectName(QStringLiteral("RepoSidebarView"));
    setMinimumWidth(220);
    setMaximumWidth(300);
    m_list = new RepoSidebarListView(store, m_state, menuServices(), this);
    m_transferCard = new SidebarTransferCardView(store, this);
    m_footer = new SidebarFooterView(store, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(6, 6, 6, 10);
    headerRow->addWidget(m_header);
    layout->addLayout(headerRow);
    // The stretch of 1 gives the list all spare height; the header, card and footer have none and
    // keep to their own heights.
    layout->addWidget(m_list, 1);
    // The card and the divider above it come in from the footer and go back under it, along the spring that
    // also eases the card from one height to the next as the transfer changes.
    auto* cardReveal = new SpringReveal(Springs::panel, SpringReveal::HeightChanges::animated, this);
    cardReveal->setObjectName(QStringLiteral("transferCardReveal"));
    auto* cardBlock = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardBlock);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    cardColumn->addWidget(divider(cardBlock));
    // The card was created as a child of the sidebar; adding it to this column reparents it to
    // cardBlock, so it moves together with its divider.
    cardColumn->addWidget(m_transferCard);
    cardReveal->setContent(cardBlock);
    layout->addWidget(cardReveal);
    layout->addWidget(divider(this));
    layout->addWidget(m_footer);
    // A succeeded transfer's card, once its moment is over, eases out in 0.22 s; any other change springs.
    const auto followTransfer = [this, cardReveal] {
        if (m_transferCard->hasTransfer()) return cardReveal->setPresented(true);
        // Without a transfer and with nothing presented there is nothing to conceal, as when
        // switching between two idle repositories.
        if (!cardReveal->isPresented()) return;
        constexpr double expiredCardSeconds = 0.22;
        if (m_transferCard->successWentByItself())
            cardReveal->concealEasingOut(expiredCardSeconds);
        else
            cardReveal->setPresented(false);
    };
    // The signals report later changes only, so the first call shows a transfer that is already
    // running when the sidebar is built.
    followTransfer();
    connect(&m_store, &WorkspaceStore::activeTransferOperationChanged, cardReveal, followTransfer);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, cardReveal, followTransfer);

    connect(m_header, &QAbstractButton::clicked, this, &RepoSidebarView::toggleRepoPopover);
    // The sidebar belongs to the workspace screen: after a visit to the library it starts afresh.
    connect(&m_store, &WorkspaceStore::screenModeChanged, this, [this] {
        // Entering the library does the reset, so nothing more is needed on the way back to the
        // workspace.
        if (m_store.screenMode() == AppScreenMode::repositoriesLibrary) restartViewState();
    });
}

SidebarMenuServices RepoSidebarView::menuServices() {
    // The openURL and deletion callbacks capture this, so they must not be called once the sidebar
    // is destroyed.
    return SidebarMenuServices{
        .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
        .openURL =
            [this](const QUrl& page) {
                // openUrl returns false when the page could not be handed to the desktop, and the
                // toast then tells the user which address failed.
                if (!QDesktopServices::openUrl(page)) {
                    m_store.showToast(QStringLiteral("Could not open ") + page.toDisplayString() +
                                          QStringLiteral(" in the browser"),
                                      QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                }
            },
        .confirmDeleteRemoteBranch = [this](const Branch& branch) { confirmDeleteRemoteBranch(branch); },
    };
}

// open() returns at once, so the dialog lives on the heap and deletes itself when closed. Its
// parent is the whole window rather than the sidebar, which makes it modal to that window.
void RepoSidebarView::confirmDeleteRemoteBranch(const Branch& branch) {
    auto* dialog = new RemoteBranchDeletionDialog(m_store, branch, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// A closed popover lingers until its deletion comes round; it no longer counts as presented.
bool RepoSidebarView::isRepoPopoverPresented() const { return m_popover && m_popover->isVisible(); }

// Null before the first opening and again once the popover is deleted, because m_popover is a
// QPointer.
LogicalFoldersRepoPopover* RepoSidebarView::popover() const { return m_popover; }

// A visible popover is closed; otherwise a new one is built, even if a closed one still awaits
// deletion. m_popover then points to the new one, and deleting the old one does not clear it.
void RepoSidebarView::toggleRepoPopover() {
    if (isRepoPopoverPresented()) {
        m_popover->close();
        return;
    }
    m_popover = new LogicalFoldersRepoPopover(m_store, this);
    // Places the popover 4 px below the header's lower left corner, converted to screen
    // coordinates.
    m_popover->move(m_header->mapToGlobal(QPoint(0, m_header->height() + 4)));
    m_popover->show();
}

// The state is replaced before the reload, so that rows rebuilt from it show the default folders
// and remotes.
void RepoSidebarView::restartViewState() {
    if (isRepoPopoverPresented()) m_popover->close();
    m_state = SidebarViewState{};
    m_list->sidebarModel().reload();
}
