/*
 * Keeps the detail column in step with the commit selected in the store. Several store signals
 * lead to one refresh, which rereads the commit, picks the page, fills the card and the file
 * strip, and passes a file to the diff only when it differs from the last one. A click in the
 * strip goes to the store rather than to the other widgets, and the column follows once the store
 * signals. A right click opens a menu built here.
 */
#include "UI/History/CommitDetailView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/History/ChangedFilesStrip.h"
#include "UI/History/CommitMetadataCard.h"
#include "UI/History/DetailSplitView.h"
#include "UI/MainWindow/SlotViews.h"
#include "UI/Support/ClipboardCopy.h"

#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

CommitDetailView::CommitDetailView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("CommitDetailView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("commitDetailPages");
    layout->addWidget(m_pages);

    m_placeholder = new ContentUnavailableView(
        QStringLiteral("Select a Commit"), QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90"),
        QStringLiteral("Pick a commit from the history graph to inspect its metadata and diffs."), m_pages);
    m_placeholder->setObjectName("selectACommit");
    m_placeholder->setBackgroundRole(QPalette::Base);
    m_placeholder->setAutoFillBackground(true);
    // Added first, so it is page 0 and the splitter page 1; follow() selects them by these
    // numbers.
    m_pages->addWidget(m_placeholder);

    // Must exist before the card and the strip, which are placed in its upper pane.
    m_splitter = new DetailSplitView(m_store, DiffSource::commit, {upperMinimumHeight, upperIdealHeight, upperMaximumHeight}, m_pages);
    m_splitter->setObjectName("commitDetailSplitter");
    QWidget* upper = m_splitter->upperPane();
    QVBoxLayout* upperColumn = m_splitter->upperColumn();
    m_card = new CommitMetadataCard(m_store, upper);
    upperColumn->addWidget(m_card);
    upperColumn->addWidget(horizontalDivider(upper));
    m_files = new ChangedFilesStrip({.title = QStringLiteral("Changed Files"),
                                     .emptyText = QStringLiteral("No changed files in this commit."),
                                     .cornerRadius = 5,
                                     .verticalRowPadding = 4.5,
                                     .selectedFillOpacity = 0.15,
                                     .selectedStrokeOpacity = 0.42,
                                     .showsBothCountsTogether = true},
                                    upper);
    // The stretch gives the strip the height the card leaves over.
    upperColumn->addWidget(m_files, 1);
    m_pages->addWidget(m_splitter);

    connect(m_files, &ChangedFilesStrip::fileClicked, &m_store, &WorkspaceStore::selectCommitFile);
    connect(m_files, &ChangedFilesStrip::fileMenuRequested, this, &CommitDetailView::showFileMenu);
    // The list compiles only while all these signals share one pointer type; a signal with other
    // arguments needs its own connect. One user action may fire several of them, which is harmless
    // because follow() can be repeated.
    for (const auto signal : {&WorkspaceStore::selectedCommitIDChanged, &WorkspaceStore::selectedCommitFileIDChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::scopedCommitsChanged, &WorkspaceStore::pickaxeSearchResultsChanged}) {
        connect(&m_store, signal, this, &CommitDetailView::follow);
    }
    // The store may already have a selected commit, for which no signal would come.
    follow();
}

// For files A, B and C, a chosen C gives C. No chosen id, or one left over from another commit,
// matches nothing and gives A.
std::optional<FileChange> CommitDetailView::selectedFile(const std::optional<Commit>& commit,
                                                         const std::optional<QUuid>& chosenFileID) {
    if (!commit || commit->changedFiles.isEmpty()) return std::nullopt;
    const auto& files = commit->changedFiles;
    const auto chosen = std::find_if(files.cbegin(), files.cend(),
                                     [&](const FileChange& file) { return file.id == chosenFileID; });
    return chosen != files.cend() ? *chosen : files.first();
}

void CommitDetailView::follow() {
    const std::optional<Commit> commit = m_store.selectedCommit();
    m_pages->setCurrentIndex(commit ? 1 : 0);
    // Returns with the card, the strip and m_shownFile untouched behind the placeholder, so
    // selecting the same commit again finds its diff still in place.
    if (!commit) return;
    m_card->setCommit(*commit);
    const std::optional<FileChange> file = selectedFile(commit, m_store.selectedCommitFileID());
    // Passes the id of the file actually shown, not the store's, so the first row is highlighted
    // when it was picked as the fallback.
    m_files->setFiles(commit->changedFiles, file ? std::optional(file->id) : std::nullopt);
    // Skips the diff when a signal changed nothing about the shown file. A commit without files
    // yields an empty value, which is passed on too if a file was shown before.
    if (file != m_shownFile) {
        m_shownFile = file;
        SlotViews::setDiffViewFile(m_splitter->diff(), file);
    }
}

void CommitDetailView::showFileMenu(const FileChange& file, const QPoint& globalPosition) {
    auto* menu = new QMenu(this);
    menu->setObjectName("commitFileMenu");
    // popup() returns at once, so the menu has to remove itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied because `file` refers to a row in the strip's model, which a refresh can replace
    // while the menu is open.
    const QString path = file.path;
    menu->addAction(QStringLiteral("Git Blame\u2026"), this, [this, path] { m_store.openFileInspector(path, 0); });
    menu->addAction(QStringLiteral("File History\u2026"), this, [this, path] { m_store.openFileInspector(path, 1); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy File Path"), this,
                    [this, path] { copyToClipboard(m_store, path, QStringLiteral("Copied path")); });
    menu->popup(globalPosition);
}
