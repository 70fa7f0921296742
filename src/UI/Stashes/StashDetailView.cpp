/*
 * Shows the store's selected stash and sends button presses and file clicks back to the store. The
 * constructor builds both pages once, connects four store signals to follow() and calls it to fill
 * the first state. follow() copies the selection into m_shownStash, which the buttons read when
 * pressed, and picks the page from it. The view keeps no selection of its own, so a clicked file
 * appears here after the store has announced it.
 */
#include "UI/Stashes/StashDetailView.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/History/ChangedFilesStrip.h"
#include "UI/History/DetailSplitView.h"
#include "UI/MainWindow/SlotViews.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Stashes/DropStashDialog.h"
#include "UI/Support/PlainToolTip.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

StashDetailView::StashDetailView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("StashDetailView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("stashDetailPages");
    layout->addWidget(m_pages);

    // This page must be added first: follow() picks pages by number, 0 for the placeholder and 1
    // for the splitter added at the end.
    auto* placeholder = new ContentUnavailableView(
        QStringLiteral("No Stash Selected"), QStringLiteral("archivebox"),
        QStringLiteral("Select a stash to inspect its diff or apply it back to your working copy."), m_pages);
    placeholder->setObjectName("noStashSelected");
    m_pages->addWidget(placeholder);

    // The three heights bound the upper pane: at least 130, ideally 175 and at most 260.
    m_splitter = new DetailSplitView(m_store, DiffSource::stash, {upperMinimumHeight, upperIdealHeight, upperMaximumHeight}, m_pages);
    m_splitter->setObjectName("stashDetailSplitter");
    QWidget* upper = m_splitter->upperPane();
    QVBoxLayout* upperColumn = m_splitter->upperColumn();

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* refRow = new QHBoxLayout;
    refRow->setSpacing(6);
    m_refName = new ElidedLabel(Qt::ElideRight, upper);
    m_refName->setObjectName("stashRefName");
    m_refName->setFont(DesignFonts::monospaced(11.5, QFont::DemiBold));
    m_refName->setAsksForWholeText(true);
    keepTextReadable(*m_refName, StandardColors::accent);
    m_branch = new ElidedLabel(Qt::ElideRight, upper);
    m_branch->setObjectName("stashBranch");
    m_branch->setFont(DesignFonts::system(11.5));
    m_branch->setAsksForWholeText(true);
    m_branch->setForegroundRole(QPalette::PlaceholderText);
    refRow->addWidget(m_refName);
    refRow->addWidget(m_branch);
    refRow->addStretch(1);
    texts->addLayout(refRow);
    // The header shares its pane with the file strip: a long message ends its last line with "…" and is
    // read whole in its tooltip, rather than being cut through its letters by the pane's edge.
    m_message = new LineLimitedLabel(messageLineLimit, DesignFonts::system(14, QFont::DemiBold), "stashMessage", upper);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_message);
    // The stretch of 1 gives the spare width to the texts, so the buttons keep their own size and
    // long names give way first.
    header->addLayout(texts, 1);
    m_drop = new DesignButton(QStringLiteral("Drop"), DesignButton::Kind::bordered, upper);
    m_drop->setObjectName("dropStashButton");
    m_apply = new DesignButton(QStringLiteral("Apply"), DesignButton::Kind::bordered, upper);
    m_apply->setObjectName("applyStashButton");
    m_pop = new DesignButton(QStringLiteral("Pop Stash"), DesignButton::Kind::prominent, upper);
    m_pop->setObjectName("popStashButton");
    for (DesignButton* button : {m_drop, m_apply, m_pop}) header->addWidget(button, 0, Qt::AlignVCenter);
    upperColumn->addLayout(header);
    upperColumn->addWidget(horizontalDivider(upper));
    m_files = new ChangedFilesStrip({.title = QStringLiteral("Stashed Files"),
                                     .emptyText = QStringLiteral("Loading stashed files\u2026"),
                                     .cornerRadius = 6,
                                     .verticalRowPadding = 5,
                                     .selectedFillOpacity = 0.16,
                                     .selectedStrokeOpacity = 0.38,
                                     .showsBothCountsTogether = false},
                                    upper);
    // The strip takes the height left under the header and divider, so dragging the splitter grows
    // or shrinks the file area.
    upperColumn->addWidget(m_files, 1);
    m_pages->addWidget(m_splitter);

    // The buttons act on the stash shown when they are pressed: apply and pop at once, a drop once confirmed.
    connect(m_drop, &QPushButton::clicked, this, [this] {
        // The check covers a press with no stash shown. The dialog gets a stash by reference and
        // copies it, so a later follow() can't change which one is dropped.
        if (m_shownStash) DropStashDialog::ask(m_store, *m_shownStash, this);
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The flag is what separates the two buttons: false applies the stash and keeps it, true
        // pops it.
        if (m_shownStash) m_store.applyStash(*m_shownStash, false);
    });
    connect(m_pop, &QPushButton::clicked, this, [this] {
        if (m_shownStash) m_store.applyStash(*m_shownStash, true);
    });
    connect(m_files, &ChangedFilesStrip::fileClicked, &m_store, &WorkspaceStore::selectStashFile);
    // The file lists come with the repositories, so a change there must refresh the view even when
    // the selected stash stays the same.
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::selectedStashIDChanged, &WorkspaceStore::selectedStashFileIDChanged}) {
        connect(&m_store, signal, this, &StashDetailView::follow);
    }
    // The signals report later changes, so a stash already selected when the view is built needs
    // this first call.
    follow();
}

// Runs on all four signals and may be called at any time, since it reads the whole state afresh
// from the store.
void StashDetailView::follow() {
    m_shownStash = m_store.selectedStash();
    m_pages->setCurrentIndex(m_shownStash ? 1 : 0);
    // Set before the early return, so the tint is taken from the current palette on each call,
    // with or without a stash.
    m_drop->setTint(StandardColors::color(StandardColors::Name::red, palette()));
    // Without a stash the header, strip and diff keep their old contents, hidden behind the
    // placeholder. m_shownFile stays too, so it still matches what the diff holds.
    if (!m_shownStash) return;
    m_refName->setFullText(m_shownStash->refName());
    m_branch->setFullText(QStringLiteral("on ") + m_shownStash->branchName);
    m_message->setFullText(m_shownStash->message);
    m_message->setToolTip(plainToolTip(m_shownStash->message));
    const std::optional<FileChange> file = m_store.selectedStashFile();
    // An empty optional tells the strip that no file is selected.
    m_files->setFiles(m_shownStash->files, file ? std::optional(file->id) : std::nullopt);
    // The diff is handed a file only when it differs from the last one, so a repository refresh
    // that leaves the file equal doesn't set it again. Going from a file to none counts as a
    // difference and passes the empty optional on.
    if (file != m_shownFile) {
        m_shownFile = file;
        SlotViews::setDiffViewFile(m_splitter->diff(), file);
    }
}
