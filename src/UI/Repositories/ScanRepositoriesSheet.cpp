/*
 * Runs a modal sheet that walks a folder tree for git repositories on a worker thread and hands
 * the ticked hits to the workspace store. The constructor builds all the widgets, then starts the
 * first scan. A finished scan fills the hits, the ids the library already holds and the ticked
 * ids. Clicks and edits change these members and then call showState(), which derives labels,
 * buttons, rows and the visible page from them. A generation counter ties each scan to its result,
 * so a late result from a replaced scan changes nothing.
 */
#include "UI/Repositories/ScanRepositoriesSheet.h"

#include "Core/State/LocalPath.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AI/AISheetParts.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LinkButton.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Repositories/LibrarySheetParts.h"
#include "UI/Repositories/ScanRepositoriesSheetModel.h"
#include "UI/Repositories/ScanRepositoriesSheetRowDelegate.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/WhenFinished.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The values are the page indexes in m_results. makeResults() inserts the pages in this order, and
// showState() picks one by name, so the two must stay in step.
enum ResultsPage { scanningPage, emptyPage, listPage };

// What one scan brings back: the hits, and which of them the library already holds (decided off the main
// thread, since it resolves links on disk).
struct ScanResult {
    QList<DiscoveredRepository> hits{};
    // Holds only ids taken from the hits, so its size cannot exceed their number, and "total -
    // added" in showState() cannot go negative.
    QSet<QString> alreadyAddedIDs{};
};

// Runs on a worker thread and works on its arguments alone, so it must not be given access to the
// sheet or the store.
ScanResult scanAndCompare(const QString& root, int depth, const QSet<QString>& libraryPaths) {
    ScanResult result{.hits = LocalRepositoryScanner::scan(root, depth)};
    for (const DiscoveredRepository& hit : std::as_const(result.hits)) {
        // The id is used as a path here. The plain lookup comes first, so links are resolved on
        // disk only for hits that do not match directly. The second lookup catches a repository
        // reached through a link when the library holds the link's target.
        if (libraryPaths.contains(hit.id) || libraryPaths.contains(linkResolvedPath(hit.id)))
            result.alreadyAddedIDs.insert(hit.id);
    }
    return result;
}


// Gives "Development" below the home folder when that path exists, and otherwise the home folder
// itself. It runs in the constructor's initialiser list, so m_rootPath is set before a label or a
// scan reads it.
QString startFolder() {
    const QString development = QDir::home().filePath(QStringLiteral("Development"));
    return QFileInfo::exists(development) ? development : QDir::homePath();
}

// Returns the framed field and passes its label out through `pathLabel`, since showState()
// rewrites the path later. The field is the label's parent and deletes it.
QWidget* rootField(ElidedLabel*& pathLabel, QWidget* parent) {
    auto* field = new RoundedPanel(
        7, [](const QPalette& palette) { return AISheetParts::controlBackground(palette); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, parent);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(7);
    row->addWidget(new SymbolView(QStringLiteral("folder.fill"), 12,
                                  [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, field));
    // Eliding in the middle keeps both the start of a long path and its last folder readable.
    auto* label = new ElidedLabel(Qt::ElideMiddle, field);
    label->setObjectName(QStringLiteral("scanRootPath"));
    label->setFont(DesignFonts::monospaced(12.5));
    row->addWidget(label, 1);
    pathLabel = label;
    return field;
}

}  // namespace

// The order of the steps matters: the target folder is chosen before makeControls() looks it up,
// and the first scan comes last because it calls showState(), which writes to widgets from the
// controls, the filter bar, the results and the footer.
ScanRepositoriesSheet::ScanRepositoriesSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_rootPath(startFolder()) {
    setObjectName(QStringLiteral("ScanRepositoriesSheet"));
    setWindowTitle(tr("Scan Folder for Repositories"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(650, 560));
    // If the library is showing one folder, that folder becomes the preselected target.
    // makeControls() falls back to no folder if it is not among the store's folders.
    if (const auto folderID = store.libraryFilter().folderID())
        m_assignment = ScanFolderAssignmentMode::existingFolder(*folderID);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(AISheetParts::divider(this));
    column->addWidget(makeControls());
    column->addWidget(AISheetParts::divider(this));
    column->addWidget(makeFilterBar());
    column->addWidget(AISheetParts::divider(this));
    // Only the results have a stretch factor, so they take the height the other bands leave over.
    column->addWidget(makeResults(), 1);
    column->addWidget(AISheetParts::divider(this));
    column->addWidget(makeFooter());
    showSymbols();

    m_existingPaths = m_store.canonicalLocalPathsSet();
    startScan();
}

QWidget* ScanRepositoriesSheet::makeHeader() {
    return LibrarySheetParts::header(
        QStringLiteral("folder.badge.magnifyingglass"), tr("Scan Folder for Repositories"),
        tr("Discover Git repositories across nested folders and add them in one click."), this);
}

// Builds the scan settings and wires them by what they affect: another folder or depth needs a new
// scan, while another target only changes how the hits are shown and filed.
QWidget* ScanRepositoriesSheet::makeControls() {
    QWidget* band = LibrarySheetParts::optionsBand(this);
    auto* rows = new QVBoxLayout(band);
    rows->setContentsMargins(18, 12, 18, 12);
    rows->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(rootField(m_rootLabel, band), 1);
    auto* choose = new QPushButton(tr("Choose Folder…"), band);
    choose->setObjectName(QStringLiteral("chooseFolderButton"));
    // Push buttons in a dialog are auto-default, so without this the Return key could open the
    // folder chooser.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &ScanRepositoriesSheet::chooseRootFolder);
    first->addWidget(choose);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(AISheetParts::label(tr("Depth:"), 12, QFont::Normal, true, band));
    m_depthPicker = new QComboBox(band);
    m_depthPicker->setObjectName(QStringLiteral("depthPicker"));
    m_depthPicker->setAccessibleName(tr("Scan Depth"));
    m_depthPicker->setFixedWidth(102);
    for (int depth = 1; depth <= 4; ++depth)
        m_depthPicker->addItem(depth == 1 ? tr("1 level") : tr("%1 levels").arg(depth), depth);
    // Row 0 stands for depth 1, so the initial depth of 3 selects row 2. This happens before the
    // signal is connected; otherwise the change would start a scan while later widgets are still
    // null.
    m_depthPicker->setCurrentIndex(m_maxDepth - 1);
    connect(m_depthPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_maxDepth = m_depthPicker->itemData(index).toInt();
        startScan();
    });
    second->addWidget(m_depthPicker);
    second->addSpacing(10);

    second->addWidget(AISheetParts::label(tr("Add to:"), 12, QFont::Normal, true, band));
    m_assignmentPicker = new QComboBox(band);
    m_assignmentPicker->setObjectName(QStringLiteral("assignmentPicker"));
    m_assignmentPicker->setAccessibleName(tr("Add to Folder"));
    m_assignmentPicker->setMinimumWidth(185);
    m_assignmentPicker->setMaximumWidth(230);
    // Each picker item stores a position in this list instead of relying on its own row, because
    // the separator takes up a row too. With folders present, the first one sits at row 3 but at
    // position 2 here.
    QList<ScanFolderAssignmentMode> choices{ScanFolderAssignmentMode::ungrouped(),
                                            ScanFolderAssignmentMode::autoGroupBySubfolder()};
    m_assignmentPicker->addItem(tr("Ungrouped"), 0);
    m_assignmentPicker->addItem(tr("Auto-group by subfolder"), 1);
    if (!m_store.logicalFolders().isEmpty()) m_assignmentPicker->insertSeparator(m_assignmentPicker->count());
    for (const LogicalFolder& folder : m_store.logicalFolders()) {
        // The size is read before the append below, so it is the position this folder is about to
        // get.
        m_assignmentPicker->addItem(folder.name, int(choices.size()));
        choices.append(ScanFolderAssignmentMode::existingFolder(folder.id));
    }
    const qsizetype chosen = choices.indexOf(m_assignment);
    // A folder filter that names no folder any more starts on "Ungrouped".
    if (chosen < 0) m_assignment = ScanFolderAssignmentMode::ungrouped();
    // Translates the position in `choices` into a picker row: position 2 gives row 3, past the
    // separator. A result of -1 becomes 0, the ungrouped entry. The signal is not yet connected,
    // so showState() does not run here.
    m_assignmentPicker->setCurrentIndex(m_assignmentPicker->findData(int(std::max<qsizetype>(chosen, 0))));
    // The list is captured by value because the handler outlives this method. The picker is filled
    // once, so folders added to the store later do not appear in an open sheet.
    connect(m_assignmentPicker, &QComboBox::currentIndexChanged, this, [this, choices](int index) {
        m_assignment = choices.value(m_assignmentPicker->itemData(index).toInt(), ScanFolderAssignmentMode::ungrouped());
        // A redraw is enough, as the target has no influence on what a scan finds. The rows do
        // depend on it, since the subfolder pill appears only when grouping by subfolder.
        showState();
    });
    second->addWidget(m_assignmentPicker);
    second->addStretch();

    m_rescanButton = new QToolButton(band);
    m_rescanButton->setObjectName(QStringLiteral("rescanButton"));
    m_rescanButton->setToolTip(tr("Rescan folder"));
    connect(m_rescanButton, &QToolButton::clicked, this, &ScanRepositoriesSheet::startScan);
    second->addWidget(m_rescanButton);
    rows->addLayout(second);
    return band;
}

// Filters hits that are already in memory, so typing never starts a scan. The counts label stays
// empty until showState() fills it.
QWidget* ScanRepositoriesSheet::makeFilterBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 8, 18, 8);
    row->setSpacing(10);

    auto* field = new RoundedPanel(
        6, [](const QPalette& palette) { return AISheetParts::controlBackground(palette); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, bar);
    field->setFixedWidth(220);
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(8, 4, 8, 4);
    fieldRow->setSpacing(6);
    fieldRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11,
                                       [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, field));
    m_searchField = new QLineEdit(field);
    m_searchField->setObjectName(QStringLiteral("scanSearchField"));
    // The surrounding panel draws the border and the background, so the line edit gives up its
    // own.
    m_searchField->setFrame(false);
    m_searchField->setFont(DesignFonts::system(12));
    m_searchField->setPlaceholderText(tr("Filter found repositories…"));
    setPaletteFollowingStyleSheet(*m_searchField, QStringLiteral("background: transparent;"));
    // textChanged also fires when the text is cleared from code, so the clear button below needs
    // no refresh of its own.
    connect(m_searchField, &QLineEdit::textChanged, this, &ScanRepositoriesSheet::showState);
    fieldRow->addWidget(m_searchField, 1);
    m_clearSearchButton = new QToolButton(field);
    m_clearSearchButton->setObjectName(QStringLiteral("clearSearchButton"));
    m_clearSearchButton->setAutoRaise(true);
    connect(m_clearSearchButton, &QToolButton::clicked, m_searchField, &QLineEdit::clear);
    fieldRow->addWidget(m_clearSearchButton);
    row->addWidget(field);
    row->addStretch();

    m_countsLabel = AISheetParts::label({}, 11.5, QFont::Normal, true, bar);
    m_countsLabel->setObjectName(QStringLiteral("scanCounts"));
    row->addWidget(m_countsLabel);
    m_selectAllNewButton = new LinkButton(tr("Select All New"), 11.5, bar);
    m_selectAllNewButton->setObjectName(QStringLiteral("selectAllNewButton"));
    connect(m_selectAllNewButton, &LinkButton::clicked, this, &ScanRepositoriesSheet::selectAllNew);
    row->addWidget(m_selectAllNewButton);
    m_deselectButton = new LinkButton(tr("Deselect"), 11.5, bar);
    m_deselectButton->setObjectName(QStringLiteral("deselectButton"));
    connect(m_deselectButton, &LinkButton::clicked, this, &ScanRepositoriesSheet::deselect);
    row->addWidget(m_deselectButton);
    return bar;
}

// Stacks three pages, of which one is visible at a time; showState() chooses it.
QWidget* ScanRepositoriesSheet::makeResults() {
    m_results = new QStackedWidget(this);
    m_results->setObjectName(QStringLiteral("scanResults"));

    auto* scanning = new QWidget(m_results);
    auto* scanningColumn = new QVBoxLayout(scanning);
    scanningColumn->setSpacing(10);
    scanningColumn->addStretch();
    scanningColumn->addWidget(new ProgressSpinner(28, scanning), 0, Qt::AlignHCenter);
    m_scanningLabel = AISheetParts::label({}, 12.5, QFont::Normal, true, scanning);
    m_scanningLabel->setObjectName(QStringLiteral("scanningLabel"));
    m_scanningLabel->setAlignment(Qt::AlignCenter);
    scanningColumn->addWidget(m_scanningLabel);
    scanningColumn->addStretch();
    m_results->insertWidget(scanningPage, scanning);

    // One view serves two cases, no hits at all and no hits matching the filter. It starts empty,
    // and showState() sets the fitting text before showing it.
    m_emptyView = new ContentUnavailableView({}, {}, {}, m_results);
    m_emptyView->setObjectName(QStringLiteral("scanEmptyState"));
    m_results->insertWidget(emptyPage, m_emptyView);

    m_list = new QListView(m_results);
    m_list->setObjectName(QStringLiteral("scanResultsList"));
    // The list is given as parent to both the model and the delegate because the view takes
    // ownership of neither; this way they are deleted with it.
    m_model = new ScanRepositoriesSheetModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ScanRepositoriesSheetRowDelegate(m_list));
    // Lets the view measure one row and reuse the size, which holds as long as the delegate gives
    // every row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Ticks live in m_selectedIDs, not in the view's selection model, so they survive a change of
    // filter that removes their rows. The view still reports clicks, and toggle() handles them.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    // The padding keeps the cards off the sheet's edges, inside the scrolled area.
    setPaletteFollowingStyleSheet(*m_list, QStringLiteral("QListView { background: transparent; padding: 8px 14px; }"));
    connect(m_list, &QListView::clicked, this, &ScanRepositoriesSheet::toggle);
    m_results->insertWidget(listPage, m_list);
    return m_results;
}

// Keeps the footer's label and confirm button for showState(). The button leads to addSelected(),
// which closes the sheet itself once the store has the repositories.
QWidget* ScanRepositoriesSheet::makeFooter() {
    const LibrarySheetParts::Footer footer = LibrarySheetParts::footer(*this, QStringLiteral("scanStatus"), tr("Add Repositories"));
    m_statusLabel = footer.status;
    m_addButton = footer.confirm;
    connect(m_addButton, &QPushButton::clicked, this, &ScanRepositoriesSheet::addSelected);
    return footer.widget;
}

// The path has to be stored first, since startScan() shows it and copies it into the worker's
// arguments.
void ScanRepositoriesSheet::scanFolder(const QString& folder) {
    m_rootPath = folder;
    startScan();
}

// Switches to the scanning state and starts a walk. The old hits and ticks stay in the members
// until the new result arrives, so code acting on them has to check m_isScanning first, as
// addSelected() does.
void ScanRepositoriesSheet::startScan() {
    // The first scan gets 1. If the depth is then changed twice in quick succession, scans 2 and 3
    // start, and the results of 1 and 2 are dropped because the member has reached 3.
    const quint64 generation = ++m_scanGeneration;
    m_isScanning = true;
    // Read from the store again for each scan and before the worker starts, so the worker compares
    // against its own copy.
    m_existingPaths = m_store.canonicalLocalPathsSet();
    showState();
    // Once the sheet is gone, a walk still running reports to no one.
    whenFinished(this, QtConcurrent::run(&scanAndCompare, m_rootPath, m_maxDepth, m_existingPaths),
                 [this, generation](const ScanResult& result) {
                     if (generation != m_scanGeneration) return;  // replaced or closed meanwhile
                     m_discovered = result.hits;
                     m_alreadyAddedIDs = result.alreadyAddedIDs;
                     // Ticks made on the previous hits are dropped, and each hit not yet in the
                     // library starts ticked. The already-added ids must be in place by now,
                     // because isAlreadyAdded() reads them.
                     m_selectedIDs.clear();
                     for (const DiscoveredRepository& hit : result.hits) {
                         if (!isAlreadyAdded(hit)) m_selectedIDs.insert(hit.id);
                     }
                     // Has to be lowered before showState(), which would otherwise stay on the
                     // scanning page and keep the add button disabled.
                     m_isScanning = false;
                     showState();
                 });
}

// Opens the chooser without blocking; the choice comes back through fileSelected. Cancelling emits
// no such signal, so the current folder and its hits stay. The dialog deletes itself when closed.
void ScanRepositoriesSheet::chooseRootFolder() {
    auto* panel = new QFileDialog(this, tr("Choose a directory to scan recursively for Git repositories."), m_rootPath);
    panel->setObjectName(QStringLiteral("scanRootPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setLabelText(QFileDialog::Accept, tr("Scan Folder"));
    connect(panel, &QFileDialog::fileSelected, this, &ScanRepositoriesSheet::scanFolder);
    panel->open();
}

// Adds every ticked new hit, including those the filter hides at the moment.
void ScanRepositoriesSheet::addSelected() {
    const QList<DiscoveredRepository> chosen = selectedNewRepositories();
    // While a scan runs, the ticked hits still belong to the previous one, so adding is refused.
    if (chosen.isEmpty() || m_isScanning) return;
    m_store.addScannedRepositories(chosen, m_assignment);
    accept();
}

// Ticks only what the filter shows and keeps earlier ticks outside it, so several searches can
// build up one selection.
void ScanRepositoriesSheet::selectAllNew() {
    for (const DiscoveredRepository& hit : filteredNewDiscovered()) m_selectedIDs.insert(hit.id);
    showState();
}

void ScanRepositoriesSheet::deselect() {
    // While a filter is in effect only what it shows is deselected.
    if (trimmedQuery().isEmpty()) {
        m_selectedIDs.clear();
    } else {
        // With five hits ticked and a filter showing two of them, three stay ticked and would
        // still be added.
        for (const DiscoveredRepository& hit : filteredNewDiscovered()) m_selectedIDs.remove(hit.id);
    }
    showState();
}

void ScanRepositoriesSheet::toggle(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Refers into the model's list, which showState() replaces, so `row` must not be used after
    // that call.
    const auto& row = m_model->row(index.row());
    if (row.isAlreadyAdded) return;
    // remove() reports whether the id was there: a ticked hit is unticked, and any other is
    // inserted.
    if (!m_selectedIDs.remove(row.hit.id)) m_selectedIDs.insert(row.hit.id);
    showState();
}

// The icons are pixmaps with the colour painted in, so they cannot follow a new palette by
// themselves. Both buttons must exist before the first call.
void ScanRepositoriesSheet::showSymbols() {
    const qreal ratio = devicePixelRatioF();
    m_rescanButton->setIcon(QIcon(symbolPixmap(u"arrow.clockwise", {13, 13}, ForegroundStyle::primary(palette()), ratio)));
    m_clearSearchButton->setIcon(
        QIcon(symbolPixmap(u"xmark.circle.fill", {11, 11}, ForegroundStyle::tertiary(palette()), ratio)));
}

void ScanRepositoriesSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showSymbols();
}

// accept() and reject() both end here, so one increment covers adding and cancelling. The sheet
// object can outlive its closing, so waiting for its destruction would not be enough to drop a
// late result.
void ScanRepositoriesSheet::done(int result) {
    ++m_scanGeneration;  // a scan still running is no longer wanted
    QDialog::done(result);
}

// Lower case to match the lowered fields in filteredDiscovered(). Text made only of spaces counts
// as no filter.
QString ScanRepositoriesSheet::trimmedQuery() const { return m_searchField->text().trimmed().toLower(); }

// Keeps the hits whose name, relative path or branch contains the query, in the scan's order.
// Typing " Main" becomes "main" and finds a repository on the branch "main" whatever its name.
QList<DiscoveredRepository> ScanRepositoriesSheet::filteredDiscovered() const {
    const QString query = trimmedQuery();
    if (query.isEmpty()) return m_discovered;
    QList<DiscoveredRepository> shown;
    for (const DiscoveredRepository& hit : m_discovered) {
        if (hit.name.toLower().contains(query) || hit.relativePath.toLower().contains(query) ||
            hit.branchName.toLower().contains(query))
            shown.append(hit);
    }
    return shown;
}

QList<DiscoveredRepository> ScanRepositoriesSheet::filteredNewDiscovered() const {
    QList<DiscoveredRepository> shown = filteredDiscovered();
    // Works on this method's own list; m_discovered keeps its hits.
    shown.removeIf([this](const DiscoveredRepository& hit) { return isAlreadyAdded(hit); });
    return shown;
}

// Walks all hits instead of the filtered ones, so hidden ticks count. Going through the list also
// gives the scan's order, which the unordered set of ids could not.
QList<DiscoveredRepository> ScanRepositoriesSheet::selectedNewRepositories() const {
    QList<DiscoveredRepository> chosen;
    for (const DiscoveredRepository& hit : m_discovered) {
        if (m_selectedIDs.contains(hit.id) && !isAlreadyAdded(hit)) chosen.append(hit);
    }
    return chosen;
}

// Brings the widgets in line with the members and changes none of the scan's data, so it can be
// called after any change. Anything new that depends on the sheet's state belongs here.
void ScanRepositoriesSheet::showState() {
    const QString shownRoot = abbreviatedLocalPath(m_rootPath);
    m_rootLabel->setFullText(shownRoot);
    m_rescanButton->setEnabled(!m_isScanning);
    // Tests the raw text, not the trimmed query: spaces filter nothing but still leave something
    // to clear.
    m_clearSearchButton->setVisible(!m_searchField->text().isEmpty());

    const QList<DiscoveredRepository> filtered = filteredDiscovered();
    // The counts ignore the filter. Twelve hits with four in the library read "12 found · 8 new ·
    // 4 added"; with none there, the last part is left out.
    const qsizetype total = m_discovered.size();
    const qsizetype added = m_alreadyAddedIDs.size();
    QString counts = QStringLiteral("%1 found \u00B7 %2 new").arg(total).arg(total - added);
    if (added > 0) counts += QStringLiteral(" \u00B7 %1 added").arg(added);
    m_countsLabel->setText(counts);
    m_countsLabel->setVisible(!m_isScanning);
    m_selectAllNewButton->setEnabled(!filteredNewDiscovered().isEmpty());
    m_deselectButton->setEnabled(!m_selectedIDs.isEmpty());

    // The order of the cases matters. Scanning comes first because old hits may still be present,
    // and "nothing found" comes before "no match" because an empty scan also leaves the filtered
    // list empty.
    if (m_isScanning) {
        m_scanningLabel->setText(tr("Scanning %1…").arg(shownRoot));
        m_results->setCurrentIndex(scanningPage);
    } else if (m_discovered.isEmpty()) {
        m_emptyView->setContent(
            tr("No Git Repositories Found"), QStringLiteral("folder.badge.questionmark"),
            tr("No .git repositories were found within %1 of %2. Try choosing another folder or increasing the scan depth.")
                .arg(LibrarySheetParts::counted(m_maxDepth, "level", "levels"), shownRoot));
        m_results->setCurrentIndex(emptyPage);
    } else if (filtered.isEmpty()) {
        m_emptyView->setContent(tr("No Matching Repositories"), QStringLiteral("magnifyingglass"),
                                tr("Try clearing the filter to see all %1 discovered repositories.").arg(total));
        m_results->setCurrentIndex(emptyPage);
    } else {
        QList<ScanRepositoriesSheetModel::Row> rows;
        rows.reserve(filtered.size());
        const bool bySubfolder = m_assignment.kind() == ScanFolderAssignmentMode::Kind::autoGroupBySubfolder;
        for (const DiscoveredRepository& hit : filtered) {
            const bool alreadyAdded = isAlreadyAdded(hit);
            // A row is never both selected and already added; the delegate relies on this, as it
            // tests the two flags in different orders.
            rows.append({.hit = hit,
                         .isSelected = !alreadyAdded && m_selectedIDs.contains(hit.id),
                         .isAlreadyAdded = alreadyAdded,
                         .showsSubfolder = bySubfolder});
        }
        // setRows() resets the model, which can move the view, so the scroll position is put back
        // afterwards and a click does not make the list jump.
        const int scroll = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
        m_model->setRows(std::move(rows));
        m_list->verticalScrollBar()->setValue(scroll);
        m_results->setCurrentIndex(listPage);
    }

    // Uses the same method as addSelected(), so the number shown is the number that will be added,
    // hidden ticks included.
    const qsizetype selected = selectedNewRepositories().size();
    LibrarySheetParts::showStatus(*m_statusLabel,
                                  selected > 0 ? tr("%1 selected").arg(LibrarySheetParts::counted(selected, "repository", "repositories"))
                                               : tr("Select repositories to add to KelvoGit"),
                                  selected > 0);
    m_addButton->setText(selected == 0 ? tr("Add Repositories")
                                       : tr("Add %1 %2").arg(selected).arg(selected == 1 ? tr("Repository") : tr("Repositories")));
    // Mirrors the two conditions addSelected() checks.
    m_addButton->setEnabled(selected > 0 && !m_isScanning);
}
