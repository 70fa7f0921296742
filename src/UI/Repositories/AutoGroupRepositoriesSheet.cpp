/*
 * Builds a window-modal dialog that previews suggested repository folders and hands the ticked
 * ones to the store. A new mode or filter goes through recomputeProposals, which asks the store
 * for a fresh list and resets the ticks. Ticking and renaming only touch m_selectedIDs,
 * m_customFolderNames and m_editingID, all keyed by proposal id so that they don't depend on row
 * positions. Both routes end in showState, which derives the rows, buttons and status text from
 * those members. The option, list and footer widgets must therefore exist before the first
 * recompute.
 */
#include "UI/Repositories/AutoGroupRepositoriesSheet.h"

#include "Core/Library/LibraryNameOrder.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AI/AISheetParts.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LinkButton.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Repositories/AutoGroupRepositoriesSheetModel.h"
#include "UI/Repositories/AutoGroupRepositoriesSheetRowDelegate.h"
#include "UI/Repositories/LibrarySheetParts.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// These values double as page indexes of m_content, so makeList has to insert the empty view first
// and the list second.
enum ContentPage { emptyPage, listPage };

QString strategyDescription(AutoGroupStrategy strategy) {
    switch (strategy) {
    case AutoGroupStrategy::smart:
        return QObject::tr("Combines nested parent subfolders and shared repository name prefixes (e.g. silverbrookowls-*).");
    case AutoGroupStrategy::parentFolder:
        return QObject::tr("Organizes repositories into Folders based on their parent directory on disk.");
    case AutoGroupStrategy::namePrefix:
        return QObject::tr("Groups sibling repositories that share a common project name prefix (e.g. qvx-*, silverbrookowls-*).");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that
    // checks switches can report a strategy that is added later.
    return {};
}


}  // namespace

// Stacks header, options, list and footer with dividers between them. The header gets the address
// of m_subtitle because the mode picker's handler later writes the new description through that
// pointer.
AutoGroupRepositoriesSheet::AutoGroupRepositoriesSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("AutoGroupRepositoriesSheet"));
    setWindowTitle(tr("Auto-Group Repositories"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(630, 540));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(LibrarySheetParts::header(QStringLiteral("wand.and.stars"), tr("Auto-Group Repositories"),
                                                strategyDescription(m_strategy), this, &m_subtitle));
    column->addWidget(AISheetParts::divider(this));
    column->addWidget(makeOptions());
    column->addWidget(AISheetParts::divider(this));
    // The stretch of 1 gives the list the height left over by the other bands.
    column->addWidget(makeList(), 1);
    column->addWidget(AISheetParts::divider(this));
    column->addWidget(makeFooter());

    // Must stay last: it ends in showState, which dereferences the toggles, link buttons, list,
    // status label and apply button made by the calls above.
    recomputeProposals();
}

QWidget* AutoGroupRepositoriesSheet::makeOptions() {
    QWidget* band = LibrarySheetParts::optionsBand(this);
    auto* rows = new QVBoxLayout(band);
    rows->setContentsMargins(18, 10, 18, 10);
    rows->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(AISheetParts::label(tr("Mode:"), 12, QFont::Normal, true, band));
    QStringList titles;
    // The segments follow the order of allAutoGroupStrategies(), so the handler below can turn a
    // segment index straight back into a strategy.
    for (const AutoGroupStrategy strategy : allAutoGroupStrategies()) titles.append(rawValue(strategy));
    m_modePicker = new SegmentedControl(titles, band);
    m_modePicker->setObjectName(QStringLiteral("modePicker"));
    m_modePicker->setAccessibleName(tr("Grouping Mode"));
    m_modePicker->setMaximumWidth(340);
    connect(m_modePicker, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        // value() falls back to smart when the index is outside the list, for example -1.
        m_strategy = allAutoGroupStrategies().value(index, AutoGroupStrategy::smart);
        m_subtitle->setText(strategyDescription(m_strategy));
        // The new mode may not offer the proposal being renamed, so the rename ends here. Typed
        // names stay in m_customFolderNames and show again if a proposal with the same id comes
        // back.
        m_editingID.reset();
        recomputeProposals();
    });
    first->addWidget(m_modePicker, 1);
    first->addStretch();
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    m_onlyUngroupedToggle = new QCheckBox(tr("Only ungrouped repositories"), band);
    m_onlyUngroupedToggle->setObjectName(QStringLiteral("onlyUngroupedToggle"));
    m_onlyUngroupedToggle->setFont(DesignFonts::system(12));
    // Set before the connection below. The change from unchecked to checked emits toggled, and a
    // connected handler would run recomputeProposals while the list and footer are still null.
    m_onlyUngroupedToggle->setChecked(m_onlyUngrouped);
    connect(m_onlyUngroupedToggle, &QCheckBox::toggled, this, [this](bool checked) {
        m_onlyUngrouped = checked;
        recomputeProposals();
    });
    second->addWidget(m_onlyUngroupedToggle);
    // Starts unchecked, which matches the initial false of m_skipSingleRepoFolders, so no
    // setChecked is needed.
    m_skipSingleToggle = new QCheckBox(tr("At least 2 repos per folder"), band);
    m_skipSingleToggle->setObjectName(QStringLiteral("skipSingleRepoFoldersToggle"));
    m_skipSingleToggle->setFont(DesignFonts::system(12));
    connect(m_skipSingleToggle, &QCheckBox::toggled, this, [this](bool checked) {
        m_skipSingleRepoFolders = checked;
        recomputeProposals();
    });
    second->addWidget(m_skipSingleToggle);
    second->addStretch();

    m_recommendedButton = new LinkButton(tr("Recommended"), 11.5, band);
    m_recommendedButton->setObjectName(QStringLiteral("recommendedButton"));
    connect(m_recommendedButton, &LinkButton::clicked, this, [this] {
        // Clearing first also drops root containers the user had ticked by hand.
        m_selectedIDs.clear();
        // as_const keeps the range loop from detaching the implicitly shared QList, which would
        // copy it needlessly.
        for (const AutoGroupProposal& proposal : std::as_const(m_proposals)) {
            if (!proposal.isRootContainer) m_selectedIDs.insert(proposal.id);
        }
        showState();
    });
    second->addWidget(m_recommendedButton);
    m_selectAllButton = new LinkButton(tr("Select All"), 11.5, band);
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    connect(m_selectAllButton, &LinkButton::clicked, this, [this] {
        // No clearing is needed here: the set ignores ids it already holds, and recomputeProposals
        // has removed those of earlier lists.
        for (const AutoGroupProposal& proposal : std::as_const(m_proposals)) m_selectedIDs.insert(proposal.id);
        showState();
    });
    second->addWidget(m_selectAllButton);
    m_clearButton = new LinkButton(tr("Clear"), 11.5, band);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    connect(m_clearButton, &LinkButton::clicked, this, [this] {
        m_selectedIDs.clear();
        showState();
    });
    second->addWidget(m_clearButton);
    rows->addLayout(second);
    return band;
}

// Builds both pages of the content area and wires the delegate's signals to the sheet. The
// delegate reports row numbers and the sheet works with proposal ids, so each connection
// translates through idAt.
QWidget* AutoGroupRepositoriesSheet::makeList() {
    m_content = new QStackedWidget(this);
    // Title and text stay blank here because showState fills them in, depending on the ungrouped
    // filter.
    m_emptyView = new ContentUnavailableView({}, QStringLiteral("folder.badge.checkmark"), {}, m_content);
    m_emptyView->setObjectName(QStringLiteral("proposalsEmptyState"));
    m_content->insertWidget(emptyPage, m_emptyView);

    m_list = new QListView(m_content);
    m_list->setObjectName(QStringLiteral("proposalsList"));
    m_model = new AutoGroupRepositoriesSheetModel(m_list);
    m_list->setModel(m_model);
    auto* delegate = new AutoGroupRepositoriesSheetRowDelegate(*m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // Ticks live in m_selectedIDs and are painted by the delegate, so the view's own selection
    // stays off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view never starts editing by itself. showState opens the rename field with
    // openPersistentEditor, which works without a trigger.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lays the rows out again when the view is resized, since the delegate derives each row's
    // height from the viewport width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The padding keeps the cards off the sheet's edges, inside the scrolled area.
    setPaletteFollowingStyleSheet(*m_list, QStringLiteral("QListView { background: transparent; padding: 11px 14px; }"));
    // Returns the id by value. The slots end in showState, which may replace the model's rows, and
    // a reference into the old row would dangle. The row must be a valid index.
    const auto idAt = [this](int row) { return m_model->row(row).proposal.id; };
    connect(delegate, &AutoGroupRepositoriesSheetRowDelegate::checkboxClicked, this,
            [this, idAt](int row) { toggleSelection(idAt(row)); });
    connect(delegate, &AutoGroupRepositoriesSheetRowDelegate::rowClicked, this,
            [this, idAt](int row) { toggleSelection(idAt(row)); });
    connect(delegate, &AutoGroupRepositoriesSheetRowDelegate::renameClicked, this,
            [this, idAt](int row) { beginRename(idAt(row)); });
    // Stores each keystroke as typed. Ids and editing state are unchanged by typing, so setRows
    // doesn't reset the model and the field keeps its focus and cursor.
    connect(delegate, &AutoGroupRepositoriesSheetRowDelegate::nameEdited, this, [this, idAt](int row, const QString& text) {
        m_customFolderNames.insert(idAt(row), text);
        showState();
    });
    connect(delegate, &AutoGroupRepositoriesSheetRowDelegate::editingFinished, this, &AutoGroupRepositoriesSheet::endRename);
    m_content->insertWidget(listPage, m_list);
    return m_content;
}

QWidget* AutoGroupRepositoriesSheet::makeFooter() {
    const LibrarySheetParts::Footer footer = LibrarySheetParts::footer(*this, QStringLiteral("groupingStatus"), tr("Apply Grouping"));
    // Both widgets are kept because showState rewrites the status and the button's text and
    // enabled state.
    m_statusLabel = footer.status;
    m_applyButton = footer.confirm;
    connect(m_applyButton, &QPushButton::clicked, this, &AutoGroupRepositoriesSheet::apply);
    return footer.widget;
}

// Fetches proposals for the current mode and filters, then replaces the selection. Ticks made by
// hand are lost, but typed names are kept.
void AutoGroupRepositoriesSheet::recomputeProposals() {
    // The last argument is the minimum number of repositories per folder: 2 with the toggle on,
    // otherwise 1.
    m_proposals = m_store.computeAutoGroupProposals(m_strategy, m_onlyUngrouped, m_skipSingleRepoFolders ? 2 : 1);
    // The recommended selection, or every proposal when all of them are root containers.
    m_selectedIDs.clear();
    for (const AutoGroupProposal& proposal : std::as_const(m_proposals)) {
        if (!proposal.isRootContainer) m_selectedIDs.insert(proposal.id);
    }
    // Without this step a list made up of root containers alone would start with nothing ticked
    // and the apply button disabled.
    if (m_selectedIDs.isEmpty()) {
        for (const AutoGroupProposal& proposal : std::as_const(m_proposals)) m_selectedIDs.insert(proposal.id);
    }
    showState();
}

void AutoGroupRepositoriesSheet::toggleSelection(const QString& proposalID) {
    // QSet::remove returns true when the id was present, so a ticked proposal is unticked and any
    // other is ticked.
    if (!m_selectedIDs.remove(proposalID)) m_selectedIDs.insert(proposalID);
    showState();
}

// Opens the name field for one proposal; an id that is not in the current list is ignored.
void AutoGroupRepositoriesSheet::beginRename(const QString& proposalID) {
    const auto proposal = std::find_if(m_proposals.cbegin(), m_proposals.cend(),
                                       [&](const AutoGroupProposal& candidate) { return candidate.id == proposalID; });
    if (proposal == m_proposals.cend()) return;
    // A name typed in an earlier rename is kept, so editing continues from it. Otherwise the
    // proposed name is the starting text.
    if (!m_customFolderNames.contains(proposalID)) m_customFolderNames.insert(proposalID, proposal->folderName);
    // There is a single editing id, so starting a rename on one row ends the rename on another.
    m_editingID = proposalID;
    showState();
}

// Nothing has to be saved here, as nameEdited has already stored the text. Clearing the id changes
// the row's isEditing, which makes setRows reset the model, and the reset closes the field.
void AutoGroupRepositoriesSheet::endRename() {
    m_editingID.reset();
    showState();
}

void AutoGroupRepositoriesSheet::apply() {
    const QList<AutoGroupProposal> chosen = selectedProposals();
    // An empty choice leaves the store untouched and the sheet open.
    if (chosen.isEmpty()) return;
    m_store.applyAutoGroupProposals(chosen);
    accept();
}

// Returns the typed text even when it is blank, so the user can empty the field without the
// proposed name jumping back in. selectedProposals is where a blank name gives way to the proposed
// one.
QString AutoGroupRepositoriesSheet::shownName(const AutoGroupProposal& proposal) const {
    return m_customFolderNames.value(proposal.id, proposal.folderName);
}

QList<AutoGroupProposal> AutoGroupRepositoriesSheet::selectedProposals() const {
    QList<AutoGroupProposal> chosen;
    // Each proposal is copied on purpose: the typed name goes into the copy and m_proposals keeps
    // the proposed name, which showState still compares against. Typing "  Tools " yields "Tools",
    // while typing only spaces keeps the proposed name.
    for (AutoGroupProposal proposal : m_proposals) {
        if (!m_selectedIDs.contains(proposal.id)) continue;
        const QString typed = m_customFolderNames.value(proposal.id).trimmed();
        if (!typed.isEmpty()) proposal.folderName = typed;
        chosen.append(proposal);
    }
    return chosen;
}

// Brings the widgets in line with the members. Call it after changing the proposals, the
// selection, a typed name or the editing id.
void AutoGroupRepositoriesSheet::showState() {
    // Hidden, not reset: the toggle keeps its checked state for the other modes.
    m_skipSingleToggle->setVisible(m_strategy != AutoGroupStrategy::namePrefix);
    m_recommendedButton->setEnabled(!m_proposals.isEmpty());
    m_selectAllButton->setEnabled(!m_proposals.isEmpty());
    m_clearButton->setEnabled(!m_selectedIDs.isEmpty());

    if (m_proposals.isEmpty()) {
        m_emptyView->setContent(
            tr("No Suggested Groups"), QStringLiteral("folder.badge.checkmark"),
            m_onlyUngrouped ? tr("No ungrouped repositories match this grouping mode. Try switching modes or unchecking "
                                 "\u201COnly ungrouped repositories\u201D.")
                            : tr("No matching parent folders or shared prefixes were found."));
        m_content->setCurrentIndex(emptyPage);
    } else {
        // Decides below whether the shown name still counts as the proposed one. The
        // existing-folder badge needs a folder id as well as that match, so renaming to a
        // different name removes it.
        const LibraryNameOrder order;
        QList<AutoGroupRepositoriesSheetModel::Row> rows;
        rows.reserve(m_proposals.size());
        for (const AutoGroupProposal& proposal : std::as_const(m_proposals)) {
            const QString name = shownName(proposal);
            rows.append({.proposal = proposal,
                         .shownName = name,
                         .isSelected = m_selectedIDs.contains(proposal.id),
                         .isEditing = m_editingID == proposal.id,
                         .showsExistingFolderBadge = proposal.existingFolderID && order.same(name, proposal.folderName)});
        }
        // Read before setRows, because a model reset can lose the scroll position.
        const int scroll = m_list->verticalScrollBar()->value();
        // True means the model was reset, which also closed any open editor, so scroll position
        // and editor are restored. False means both were left alone.
        if (m_model->setRows(std::move(rows))) {
            m_list->verticalScrollBar()->setValue(scroll);
            // Gives -1 when no rename is open, and also when a filter change has removed the
            // proposal that m_editingID names.
            const int editing = m_editingID ? m_model->rowOf(*m_editingID) : -1;
            if (editing >= 0) {
                m_list->openPersistentEditor(m_model->index(editing));
                if (auto* field = m_list->findChild<QWidget*>(QStringLiteral("proposalNameField"))) field->setFocus();
            }
        }
        m_content->setCurrentIndex(listPage);
    }

    const QList<AutoGroupProposal> chosen = selectedProposals();
    // Adds up the repositories of the ticked proposals only. Two ticked proposals with 3 and 4
    // repositories give 7, and the button reads "Group 7 Repos".
    qsizetype total = 0;
    for (const AutoGroupProposal& proposal : chosen) total += proposal.repositories.size();
    LibrarySheetParts::showStatus(
        *m_statusLabel,
        chosen.isEmpty() ? tr("Select groups to create or update")
                         : LibrarySheetParts::counted(total, "repository", "repositories") + QStringLiteral(" \u2192 ") +
                               LibrarySheetParts::counted(chosen.size(), "folder", "folders"),
        !chosen.isEmpty());
    m_applyButton->setText(chosen.isEmpty() ? tr("Apply Grouping") : tr("Group %1 Repos").arg(total));
    m_applyButton->setEnabled(!chosen.isEmpty());
}
