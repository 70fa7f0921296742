/*
 * Stacks three pages (sign-in, nothing to show, project list) and picks one from the store's user
 * and the model's row count. A button click travels from the delegate to the row action, which
 * either opens the local copy or asks for a folder and starts a clone. The clone marks its project
 * in the model, which repaints the buttons, and the mark is taken away when the store's operation
 * ends. The row action uses that same mark to refuse a second clone.
 */
#include "UI/GitLab/GitLabRemoteProjectsView.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabRepositoryURL.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/GitLab/GitLabAccountView.h"
#include "UI/GitLab/GitLabProjectListModel.h"
#include "UI/GitLab/GitLabProjectRowDelegate.h"
#include "UI/GitLab/GitLabWebLinks.h"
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
#include <QStackedWidget>
#include <QVBoxLayout>

GitLabRemoteProjectsView::GitLabRemoteProjectsView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName("GitLabRemoteProjectsView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    auto* signInScroll = new QScrollArea(m_pages);
    signInScroll->setObjectName("gitlabSignInPage");
    signInScroll->setWidgetResizable(true);
    signInScroll->setFrameShape(QFrame::NoFrame);
    m_signIn = new QWidget(signInScroll);
    auto* signIn = new QVBoxLayout(m_signIn);
    signIn->setContentsMargins(24, 24, 24, 24);
    signIn->setSpacing(16);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new SymbolView("flame.fill", 16, [](const QPalette& palette) {
        return StandardColors::color(StandardColors::Name::orange, palette);
    }, m_signIn));
    heading->addWidget(plainTextLabel("Connect Your GitLab Account", DesignFonts::system(16, QFont::DemiBold),
                                      "connectGitLabHeading", m_signIn));
    heading->addStretch(1);
    signIn->addLayout(heading);
    auto* account = new GitLabAccountView(m_store, m_signIn);
    account->setMaximumWidth(560);
    auto* leading = new QHBoxLayout;
    // The large stretch gives the account pane nearly all the width until it reaches its maximum
    // of 560; beyond that the spare room goes to the right, which keeps the pane at the leading
    // edge.
    leading->addWidget(account, 100);
    leading->addStretch(1);
    signIn->addLayout(leading);
    signIn->addStretch(1);
    signInScroll->setWidget(m_signIn);
    // Has to be the first page added, because it is later chosen by index 0.
    m_pages->addWidget(signInScroll);

    m_empty = new ContentUnavailableView("No Matching GitLab Projects", "flame",
                                         "Try clearing the search filter or create a new project on GitLab.", m_pages);
    m_empty->setObjectName("noMatchingGitLabProjects");
    m_pages->addWidget(m_empty);

    m_list = new QListView(m_pages);
    m_list->setObjectName("gitlabProjectList");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows take their width from the view, so they are laid out again when it is resized.
    m_list->setResizeMode(QListView::Adjust);
    // Holds because the delegate gives the same height to each row; a height that depended on the
    // project would break it.
    m_list->setUniformItemSizes(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = new GitLabProjectListModel(m_store, m_list);
    m_list->setModel(m_model);
    auto* delegate = new GitLabProjectRowDelegate(*m_model, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &GitLabProjectRowDelegate::buttonClicked, this, &GitLabRemoteProjectsView::actOnRow);
    connect(m_list, &QWidget::customContextMenuRequested, this, &GitLabRemoteProjectsView::showContextMenu);
    m_pages->addWidget(m_list);

    connect(&m_store, &WorkspaceStore::gitlabUserChanged, this, &GitLabRemoteProjectsView::showStoreState);
    // Sent once the new rows are in place, so the row count read in response is the current one. A
    // change of user is listened to separately, as it decides about the sign-in page whatever the
    // rows are.
    connect(m_model, &QAbstractItemModel::modelReset, this, &GitLabRemoteProjectsView::showStoreState);
    showStoreState();
}

// Without a user the sign-in page shows, even if the model still has rows. The cast gives both
// sides of the choice a common type.
void GitLabRemoteProjectsView::showStoreState() {
    if (!m_store.gitlabUser())
        m_pages->setCurrentIndex(0);
    else
        m_pages->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_list);
}

// The local copy is tried first, so opening works even while another project is being cloned.
void GitLabRemoteProjectsView::actOnRow(int row) {
    const GitLabProjectListModel::Row& entry = m_model->row(row);
    if (entry.localCopy) {
        m_store.openRepository(entry.localCopy->id);
        return;
    }
    // One clone at a time: the model has room for a single project id.
    if (m_model->cloningProjectID()) return;
    QFileDialog panel(this);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setDirectory(QDir(QDir::homePath()).filePath("Development"));
    panel.setLabelText(QFileDialog::Accept, "Clone Here");
    panel.setWindowTitle(QStringLiteral("Choose parent directory to clone ") + entry.project.pathWithNamespace);
    // Cancelling the dialog leaves everything as it was, since nothing is marked before this
    // point.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    cloneProject(entry.project, panel.selectedFiles().first());
}

// Does not look for a clone already running; the caller has to, or the second id would replace the
// first and the first to end would clear the mark.
void GitLabRemoteProjectsView::cloneProject(const GitLabProject& project, const QString& parentFolder) {
    const QString address = m_store.githubUseSSH() ? project.sshURLToRepo : project.httpURLToRepo;
    // The address comes from the server: it must name a repository on the instance, never a command or a
    // local path for git to follow.
    if (!GitLabRepositoryURL::isOnInstance(address, GitLabKeychainStore::configuredHost())) {
        m_store.showToast(QStringLiteral("GitLab gave a repository address outside the instance: ") + address,
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        return;
    }
    // Set before the clone starts, so that its end cannot come ahead of the mark. The callback
    // takes no result and clears the mark without telling success from failure. A refused address
    // returns earlier and never sets it.
    m_model->setCloningProjectID(project.id);
    // Filed in the library folder shown now.
    whenFinished(this, m_store.cloneRepository(address, parentFolder, project.name, m_store.libraryFilter().folderID()),
                 [this] { m_model->setCloningProjectID(std::nullopt); });
}

void GitLabRemoteProjectsView::showContextMenu(const QPoint& position) {
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid()) return;
    // Copied, because the menu runs its own event loop, in which a store change may rebuild the
    // rows.
    const GitLabProject project = m_model->row(index.row()).project;
    QMenu menu(this);
    QAction* open = menu.addAction("Open on GitLab", this, [this, project] { GitLabWebLinks::open(m_store, project.webURL); });
    // An address that the link check refuses, such as one with plain http, leaves the entry
    // visible but disabled.
    open->setEnabled(GitLabWebLinks::isOpenable(project.webURL));
    menu.addAction("Copy SSH URL", this, [this, project] { copyToClipboard(m_store, project.sshURLToRepo, "Copied SSH URL"); });
    menu.addAction("Copy HTTPS URL", this,
                   [this, project] { copyToClipboard(m_store, project.httpURLToRepo, "Copied HTTPS URL"); });
    // The position is in the coordinates of the viewport, not of the list's frame, so it is mapped
    // from there.
    menu.exec(m_list->viewport()->mapToGlobal(position));
}
