/*
 * Switches a stack between the account pane, an empty notice and the repository list, and turns
 * button clicks and menu choices on a row into store calls. Store changes make the model rebuild
 * its rows, and the model's reset signal then picks the page. A clone runs through quickClone,
 * which marks the repository's id in the model first and clears it again when the address is
 * refused or the clone has finished.
 */
#include "UI/GitHub/GitHubRepositoriesTabView.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/GitHub/GitHubLinks.h"
#include "UI/GitHub/GitHubRepositoryListModel.h"
#include "UI/GitHub/GitHubRepositoryRowDelegate.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/ClipboardCopy.h"
#include "UI/Support/WhenFinished.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

GitHubRepositoriesTabView::FolderChooser GitHubRepositoriesTabView::dialogFolderChooser() {
    return [](QWidget* parent, const GitHubRepository& repository) {
        QFileDialog dialog(parent, QStringLiteral("Choose parent directory to clone ") + repository.fullName,
                           QDir::home().filePath(QStringLiteral("Development")));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Clone Here"));
        // A cancelled dialog and one accepted without a selection both give an empty text, which
        // quickClone takes as a reason to stop before anything has changed.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().first();
    };
}

GitHubRepositoriesTabView::GitHubRepositoriesTabView(WorkspaceStore& store, QWidget* parent, FolderChooser chooseFolder)
    : QWidget(parent), m_store(store), m_chooseFolder(std::move(chooseFolder)) {
    setObjectName("githubRepositoriesTab");
    m_pages = new QStackedLayout(this);

    auto* signedOutScroll = new QScrollArea(this);
    // The content follows the viewport's width up to its maximum of 560; the alignment set below
    // keeps it at the top left when the window is wider.
    signedOutScroll->setWidgetResizable(true);
    signedOutScroll->setFrameShape(QFrame::NoFrame);
    signedOutScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* signedOut = new QWidget(signedOutScroll);
    signedOut->setMaximumWidth(560);
    auto* signedOutColumn = new QVBoxLayout(signedOut);
    signedOutColumn->setContentsMargins(24, 24, 24, 24);
    signedOutColumn->setSpacing(16);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new SymbolView(QStringLiteral("globe"), 16,
                                      [](const QPalette& palette) { return ForegroundStyle::primary(palette); }, signedOut));
    auto* headingLabel = new QLabel(QStringLiteral("Connect Your GitHub Account"), signedOut);
    headingLabel->setFont(DesignFonts::system(16, QFont::DemiBold));
    heading->addWidget(headingLabel);
    heading->addStretch();
    signedOutColumn->addLayout(heading);
    signedOutColumn->addWidget(new GitHubAccountView(m_store, signedOut));
    signedOutColumn->addStretch();
    signedOutScroll->setWidget(signedOut);
    signedOutScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_signedOutPage = signedOutScroll;
    m_pages->addWidget(m_signedOutPage);

    m_empty = new ContentUnavailableView(QStringLiteral("No Matching GitHub Repositories"), QStringLiteral("globe"),
                                         QStringLiteral("Try clearing the search filter or create a new repository on GitHub."),
                                         this);
    m_empty->setObjectName("githubRepositoriesEmpty");
    m_pages->addWidget(m_empty);

    m_model = new GitHubRepositoryListModel(m_store, this);
    m_list = new QListView(this);
    m_list->setObjectName("githubRepositoryList");
    m_list->setModel(m_model);
    auto* delegate = new GitHubRepositoryRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view may measure one row and use that height for the others, which holds because the
    // delegate's sizeHint gives the same height for any repository.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    connect(m_list, &QWidget::customContextMenuRequested, this, &GitHubRepositoriesTabView::showContextMenu);
    // The delegate reports just the row. Whether the click means open or clone is decided here
    // from the model's current row, by the same local copy the button's title is based on.
    connect(delegate, &GitHubRepositoryRowDelegate::buttonClicked, this, [this](const QModelIndex& index) {
        if (const auto local = m_model->localCopyAt(index.row())) {
            m_store.openRepository(*local);
        } else {
            quickClone(m_model->repositoryAt(index.row()));
        }
    });
    // The rows keep some room from the header above and the window's edge below.
    auto* listPage = new QWidget(this);
    auto* listPageLayout = new QVBoxLayout(listPage);
    listPageLayout->setContentsMargins(0, 10, 0, 10);
    listPageLayout->addWidget(m_list);
    m_pages->addWidget(listPage);

    // The model does not listen for the account itself, so signing in or out has to switch the
    // page from here, even when the repository list stays as it is.
    connect(&m_store, &WorkspaceStore::githubUserChanged, this, &GitHubRepositoriesTabView::showContent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GitHubRepositoriesTabView::showContent);
    // The model filled its rows in its own constructor, before modelReset was connected, so the
    // first page has to be chosen by hand.
    showContent();
}

void GitHubRepositoriesTabView::showContent() {
    if (!m_store.githubUser()) {
        m_pages->setCurrentWidget(m_signedOutPage);
    } else {
        // The stack holds the padded wrapper around the list, not the list itself, so the page to
        // show is the list's parent.
        m_pages->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_list->parentWidget());
    }
}

void GitHubRepositoriesTabView::quickClone(const GitHubRepository& repository) {
    const QString parent = m_chooseFolder(this, repository);
    if (parent.isEmpty()) return;
    // From here on the delegate refuses clicks on Clone buttons, so both ways out below have to
    // clear the id, or the buttons would stay disabled.
    m_model->setCloningID(repository.id);
    const QString address = m_store.githubUseSSH() ? repository.sshURL : repository.cloneURL;
    // The address and the folder name come from GitHub's reply: git gets only GitHub's own addresses, and
    // the store refuses a name that is not one folder name.
    if (!m_store.githubService().isAcceptedGitURL(address)) {
        m_store.showToast(QStringLiteral("GitHub sent a repository address that is not https or ssh on ") +
                              GitHubService::host.toString() + QStringLiteral(": ") + address,
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        m_model->setCloningID(std::nullopt);
        return;
    }
    // The clone may end after this tab is gone. It is filed in the library folder shown now.
    whenFinished(this, m_store.cloneRepository(address, parent, repository.name, m_store.libraryFilter().folderID()),
                 [this] { m_model->setCloningID(std::nullopt); });
}

void GitHubRepositoriesTabView::showContextMenu(const QPoint& position) {
    // For a scroll area the requested position is in viewport coordinates. That is what indexAt
    // expects, and why the menu's place is mapped from the viewport below and not from the list.
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid()) return;
    // Taken as a copy, because the menu runs its own event loop: a reload during that time
    // replaces the model's rows, and a reference into them would dangle.
    const GitHubRepository repository = m_model->repositoryAt(index.row());
    const auto local = m_model->localCopyAt(index.row());
    QMenu menu(this);
    if (!local) {
        menu.addAction(QStringLiteral("Clone into ~/Development…"), this, [this, repository] { quickClone(repository); });
    } else {
        menu.addAction(QStringLiteral("Open Local Repository"), this, [this, id = *local] { m_store.openRepository(id); });
    }
    menu.addAction(QStringLiteral("Open on GitHub"), this, [this, repository] {
        // The page address is built from the full name by the service and still passes the https
        // check in openGitHubLink.
        openGitHubLink(m_store, m_store.githubService().repositoryPage(repository.fullName));
    });
    menu.addAction(QStringLiteral("Copy SSH URL"), this, [this, repository] {
        copyToClipboard(m_store, repository.sshURL, QStringLiteral("Copied SSH URL"));
    });
    // Blocks until the menu closes. The chosen action runs before this returns, while the menu on
    // the stack still exists.
    menu.exec(m_list->viewport()->mapToGlobal(position));
}
