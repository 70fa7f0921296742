/*
 * Builds a dialog whose controls write the two refs and the range mode into the WorkspaceStore and
 * ask it to compare, and whose pages are redrawn from the store's change signals. A menu choice,
 * the swap button or the range switch sets store values and calls runComparison; the slots
 * connected in the constructor read the outcome back. showResult fills the tab titles, totals and
 * file rows, showSelectedFile matches the store's selected id to a row and hands that file to the
 * diff, and showContent picks the one page to show. These slots use the widgets directly, so the
 * widgets are built before the first of them runs.
 */
#include "UI/Tools/CompareRefsSheet.h"

#include "Core/Models/UndoIdentityModels.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/MenuText.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Tools/CompareCommitRowDelegate.h"
#include "UI/Tools/CompareFileRowDelegate.h"
#include "UI/Sheets/ToolSheetFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The menus offer the first refs only: a repository with hundreds of branches would fill the screen.
constexpr qsizetype refMenuLimit = 40;
// The room for a ref's title in its menu button, in pixels. showRefs cuts the title to this width,
// and makeRefMenu lets the button grow to 40 more (180) for what surrounds the text.
constexpr int refTitleWidth = 140;

// An empty ref gets a prompt as its title. This changes the label only; the ref in the store stays
// empty.
QString menuTitle(const QString& ref) { return ref.isEmpty() ? QStringLiteral("Select\u2026") : ref; }

// Adding the control to the row's layout makes the new box its parent, whatever parent it was
// created with. The caller's pointer to it stays valid, which is why m_baseMenu and m_compareMenu
// can be kept after they are wrapped.
QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel* text = plainTextLabel(label, DesignFonts::system(11, QFont::Medium), "refLabel", box);
    SheetStyle::showAsSecondaryText(*text);
    row->addWidget(text);
    row->addWidget(control);
    return box;
}

}  // namespace

CompareRefsSheet::CompareRefsSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("compareRefsSheet"));
    setWindowTitle(QStringLiteral("Compare Branches & Commits"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::sizeRange(*this, QSize(980, 620), QSize(1140, 720));

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The result bar is built before the content because the tabs live in it, and showContent asks
    // the tabs which page is wanted.
    m_resultBar = makeResultBar();
    column->addWidget(m_resultBar);
    column->addWidget(makeContent(), 1);
    ToolSheetFrame::assemble(*this, makeHeader(), body, ToolSheetFrame::footer(*this, QStringLiteral("Done")));

    // The connections come after assemble, when the header's buttons, the tabs and the pages exist
    // for the slots to write to.
    connect(&store, &WorkspaceStore::compareBaseRefChanged, this, &CompareRefsSheet::showRefs);
    connect(&store, &WorkspaceStore::compareTargetRefChanged, this, &CompareRefsSheet::showRefs);
    // Index 0 is 3-dot and index 1 is 2-dot. Setting the index here may run the control's own
    // handler from makeHeader, which finds the store already agreeing and returns, so a change
    // made in the store starts no second comparison.
    connect(&store, &WorkspaceStore::compareUseThreeDotChanged, this,
            [this] { m_range->setCurrentIndex(m_store.compareUseThreeDot() ? 0 : 1); });
    connect(&store, &WorkspaceStore::repositoriesChanged, this, &CompareRefsSheet::fillRefMenus);
    connect(&store, &WorkspaceStore::activeRepositoryIDChanged, this, &CompareRefsSheet::fillRefMenus);
    connect(&store, &WorkspaceStore::compareResultChanged, this, &CompareRefsSheet::showResult);
    connect(&store, &WorkspaceStore::isLoadingComparisonChanged, this, &CompareRefsSheet::showContent);
    connect(&store, &WorkspaceStore::selectedCompareFileIDChanged, this, &CompareRefsSheet::showSelectedFile);
    connect(&store, &WorkspaceStore::selectedCompareFileHunksChanged, this, &CompareRefsSheet::showSelectedFile);
    // The signals report later changes only, so the values the store holds already are shown once
    // by hand. showResult ends with showSelectedFile and showContent, so it brings up the file and
    // the page too.
    fillRefMenus();
    showRefs();
    showResult();
}

QWidget* CompareRefsSheet::makeHeader() {
    const ToolSheetFrame::Header header = ToolSheetFrame::header(
        QStringLiteral("arrow.left.arrow.right.square.fill"), QStringLiteral("Compare Branches & Commits"), QString(),
        this);
    header.row->setSpacing(6);
    m_baseMenu = makeRefMenu("baseRefMenu", header.strip);
    header.row->addWidget(labelledControl(QStringLiteral("Base"), m_baseMenu, header.strip));

    auto* swap = new DesignButton(QString(), DesignButton::Kind::bordered, header.strip);
    swap->setObjectName(QStringLiteral("swapRefsButton"));
    swap->setSymbol(QStringLiteral("arrow.left.arrow.right"));
    swap->setToolTip(QStringLiteral("Swap Base & Compare"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press this
    // one. The other buttons made here turn it off as well.
    swap->setAutoDefault(false);
    connect(swap, &QPushButton::clicked, this, [this] {
        // The old base is kept aside because the next line overwrites it. With base main and
        // target dev, the store holds dev and dev after the first setter and dev and main after
        // the second. The comparison waits until both are set, so it never runs on a ref against
        // itself halfway through the swap.
        const QString base = m_store.compareBaseRef();
        m_store.setCompareBaseRef(m_store.compareTargetRef());
        m_store.setCompareTargetRef(base);
        m_store.runComparison();
    });
    header.row->addWidget(swap);

    m_compareMenu = makeRefMenu("compareRefMenu", header.strip);
    header.row->addWidget(labelledControl(QStringLiteral("Compare"), m_compareMenu, header.strip));

    m_range = new SegmentedControl({QStringLiteral("3-Dot (\u2026)"), QStringLiteral("2-Dot (..)")}, header.strip);
    m_range->setObjectName(QStringLiteral("rangeControl"));
    m_range->setFixedWidth(150);
    m_range->setToolTip(QStringLiteral("3-Dot compares merge-base to Compare; 2-Dot compares direct tips"));
    m_range->setCurrentIndex(m_store.compareUseThreeDot() ? 0 : 1);
    // Connected after the first value is shown: only the user's change compares again.
    connect(m_range, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        // Does nothing when the store already has this mode. With 3-dot in the store, a click on
        // 2-dot gives index 1, so false is compared with true and the code goes on to store false
        // and compare again. When the store itself changes to 2-dot, index 1 meets false on both
        // sides and the handler stops here.
        if ((index == 0) == m_store.compareUseThreeDot()) return;
        m_store.setCompareUseThreeDot(index == 0);
        m_store.runComparison();
    });
    header.row->addWidget(m_range);

    auto* compare = new DesignButton(QStringLiteral("Compare"), DesignButton::Kind::prominent, header.strip);
    compare->setObjectName(QStringLiteral("compareButton"));
    compare->setAutoDefault(false);
    connect(compare, &QPushButton::clicked, &m_store, &WorkspaceStore::runComparison);
    header.row->addWidget(compare);
    return header.strip;
}

// Makes an empty menu button. Its title comes from showRefs and its entries from fillRefMenus, so
// both must run before the button is of use.
DesignButton* CompareRefsSheet::makeRefMenu(const char* objectName, QWidget* parent) {
    auto* button = new DesignButton(QString(), DesignButton::Kind::bordered, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setTextFont(DesignFonts::monospaced(11.5, QFont::Medium));
    button->setMaximumWidth(refTitleWidth + 40);
    button->setAutoDefault(false);
    // QPushButton::setMenu does not take ownership, so the button is also given as the menu's
    // parent and deletes it.
    button->setMenu(new QMenu(button));
    return button;
}

void CompareRefsSheet::fillRefMenus() {
    // A list shorter than the limit comes back whole; of 300 refs the first 40 are offered, in the
    // store's order.
    const QStringList refs = m_store.availableCompareRefs().mid(0, refMenuLimit);
    const auto fill = [this, &refs](DesignButton* button, bool isBase) {
        QMenu* menu = button->menu();
        // Clearing also deletes the old actions, which belong to the menu, together with the refs
        // their handlers had captured. Without it each change of repository would add its refs
        // below the earlier ones.
        menu->clear();
        for (const QString& ref : refs) {
            // Chosen again or not, a choice compares again.
            menu->addAction(menuText(ref), this, [this, ref, isBase] {
                // The ref and the side are captured by value, as this runs long after fillRefMenus
                // has returned and its list is gone.
                if (isBase)
                    m_store.setCompareBaseRef(ref);
                else
                    m_store.setCompareTargetRef(ref);
                m_store.runComparison();
            });
        }
    };
    fill(m_baseMenu, true);
    fill(m_compareMenu, false);
}

void CompareRefsSheet::showRefs() {
    for (const auto& [button, ref] : {std::pair{m_baseMenu, m_store.compareBaseRef()},
                                      std::pair{m_compareMenu, m_store.compareTargetRef()}}) {
        // The metrics must be of the font makeRefMenu gives the button, or the title would be cut
        // at the wrong width.
        const QFontMetrics metrics(DesignFonts::monospaced(11.5, QFont::Medium));
        // Cutting in the middle keeps both the start of a long ref, often a shared prefix, and its
        // end, which tells it from its neighbours. The tooltip below carries the ref in full.
        button->setText(RowText::elided(menuTitle(ref), metrics, Qt::ElideMiddle, refTitleWidth));
        button->setToolTip(plainToolTip(ref));
    }
    // The loading page names both refs, so its text has to be renewed when either changes.
    showContent();
}

QWidget* CompareRefsSheet::makeResultBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("compareResultBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    // The titles stay empty until showResult has counts to put in them. The order is fixed by
    // showContent: 0 is the changed files, 1 the commits in the compare ref, 2 those only in the
    // base.
    m_tabs = new SegmentedControl({QString(), QString(), QString()}, bar);
    m_tabs->setObjectName(QStringLiteral("compareTabs"));
    m_tabs->setTitledWidth(440);
    // Changing the tab asks the store for nothing; showContent picks another part of the result it
    // already has.
    connect(m_tabs, &SegmentedControl::currentIndexChanged, this, &CompareRefsSheet::showContent);
    row->addWidget(m_tabs);
    row->addStretch(1);
    const QFont totals = DesignFonts::monospaced(11.5, QFont::DemiBold);
    m_additions = plainTextLabel(QString(), totals, "totalAdditions", bar);
    m_deletions = plainTextLabel(QString(), totals, "totalDeletions", bar);
    // The colour is given as a function of the palette instead of a fixed value, so it can be
    // worked out for light and dark alike. The name is captured by value because the loop variable
    // ends before the function does.
    for (auto [label, name] : {std::pair{m_additions, StandardColors::Name::green},
                               std::pair{m_deletions, StandardColors::Name::red}})
        keepTextReadable(*label, [name](const QPalette& palette) { return StandardColors::color(name, palette); });
    auto* totalsRow = new QHBoxLayout;
    totalsRow->setSpacing(6);
    totalsRow->addWidget(m_additions);
    totalsRow->addWidget(m_deletions);
    row->addLayout(totalsRow);
    column->addLayout(row);
    column->addWidget(horizontalDivider(bar));
    return bar;
}

QWidget* CompareRefsSheet::makeContent() {
    // The stack holds four pages: loading, placeholder, files and commits. showContent switches by
    // widget and not by number, so the order in which they are added carries no meaning.
    m_content = new QStackedWidget(this);
    m_content->setBackgroundRole(QPalette::Base);
    m_content->setAutoFillBackground(true);

    m_loadingPage = new QWidget(m_content);
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch();
    loading->addWidget(new ProgressSpinner(20, m_loadingPage), 0, Qt::AlignHCenter);
    m_loadingLabel = ToolSheetFrame::secondaryText(QString(), 12, "comparingLabel", m_loadingPage);
    loading->addWidget(m_loadingLabel, 0, Qt::AlignHCenter);
    loading->addStretch();
    m_content->addWidget(m_loadingPage);

    // No member keeps this page. showContent finds it as the parent of m_placeholder, so the view
    // must stay a direct child of the page that is added to the stack.
    auto* placeholderPage = new QWidget(m_content);
    auto* placeholderRow = new QHBoxLayout(placeholderPage);
    m_placeholder = new ContentUnavailableView(QString(), QString(), QString(), placeholderPage);
    m_placeholder->setObjectName(QStringLiteral("comparePlaceholder"));
    m_placeholder->setFixedWidth(440);
    placeholderRow->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    m_content->addWidget(placeholderPage);

    auto* splitter = new QSplitter(Qt::Horizontal, m_content);
    splitter->setChildrenCollapsible(false);
    m_filesPage = splitter;
    m_fileList = paintedRowList("compareFileList", m_files, splitter);
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileList->setUniformItemSizes(true);
    // The delegate reads the same model the list shows, so a row number means the same record to
    // both. The list is its parent because setItemDelegate takes no ownership.
    m_fileList->setItemDelegate(new CompareFileRowDelegate(m_files, m_fileList));
    m_fileList->setMinimumWidth(240);
    m_fileList->setMaximumWidth(360);
    connect(m_fileList, &QListView::clicked, this, &CompareRefsSheet::chooseFile);
    // Activation adds the keyboard's way of opening a row, such as Enter, to the mouse click
    // above.
    connect(m_fileList, &QListView::activated, this, &CompareRefsSheet::chooseFile);
    m_diff = new DiffView(m_store, std::nullopt, DiffSource::comparison, splitter);
    m_diff->setObjectName(QStringLiteral("compareDiffView"));
    m_diff->setMinimumWidth(480);
    splitter->addWidget(m_fileList);
    splitter->addWidget(m_diff);
    // Extra width goes to the diff at index 1. The starting sizes add up to 1140, the larger width
    // given to the sheet in the constructor.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 860});
    m_content->addWidget(m_filesPage);

    // One list and one model serve both commit tabs; showContent refills the model for the tab
    // that is open.
    m_commitList = paintedRowList("compareCommitList", m_commits, m_content);
    m_commitList->setUniformItemSizes(true);
    m_commitList->setItemDelegate(new CompareCommitRowDelegate(m_commits, m_commitList));
    m_content->addWidget(m_commitList);
    return m_content;
}

void CompareRefsSheet::showResult() {
    const auto& result = m_store.compareResult();
    // Without a result there is nothing to count or choose between, so the tabs and totals are
    // hidden as one.
    m_resultBar->setVisible(result.has_value());
    if (result) {
        // The names come from the result and not from the menus, so they tell which refs were
        // compared. For main against dev with 3 files, 5 commits in dev and 2 in main, the tabs
        // read "Files (3)", "In dev (5)" and "Only in main (2)".
        m_tabs->setTitles({QStringLiteral("Files (%1)").arg(result->changedFiles.size()),
                           QStringLiteral("In %1 (%2)").arg(result->compareRef).arg(result->commitsInCompare.size()),
                           QStringLiteral("Only in %1 (%2)").arg(result->baseRef).arg(result->commitsInBase.size())});
        m_additions->setText(QStringLiteral("+") + QString::number(result->totalAdditions()));
        m_deletions->setText(QStringLiteral("-") + QString::number(result->totalDeletions()));
        m_files.setRecords(result->changedFiles);
    } else {
        m_files.setRecords({});
    }
    // This must follow setRecords: it finds a position in changedFiles and uses it as a row of
    // m_files, so the two have to hold the same list.
    showSelectedFile();
    showContent();
}

// Chooses the page by the first case that holds: loading, no result, a commit tab, no changed
// files, then the files. Loading comes first so that an earlier result is not shown as the answer
// to the comparison now running.
void CompareRefsSheet::showContent() {
    const auto& result = m_store.compareResult();
    m_loadingLabel->setText(QStringLiteral("Comparing %1 and %2\u2026")
                                .arg(m_store.compareBaseRef(), m_store.compareTargetRef()));
    const auto placeholder = [this](const QString& title, const QString& symbol, const QString& description) {
        m_placeholder->setContent(title, symbol, description);
        m_content->setCurrentWidget(m_placeholder->parentWidget());
    };
    if (m_store.isLoadingComparison()) {
        m_content->setCurrentWidget(m_loadingPage);
    } else if (!result) {
        placeholder(QStringLiteral("Choose Two Refs to Compare"), QStringLiteral("arrow.left.arrow.right"),
                    QStringLiteral("Select any two branches, tags, or commit SHAs above."));
    } else if (m_tabs->currentIndex() != 0) {
        // The first test has ruled out tab 0, so what is not 1 here is 2, the commits only the
        // base has.
        const QList<Commit>& commits = m_tabs->currentIndex() == 1 ? result->commitsInCompare : result->commitsInBase;
        m_commits.setRecords(commits);
        if (commits.isEmpty())
            placeholder(QStringLiteral("No Diverging Commits"), QStringLiteral("arrow.triangle.branch"),
                        QStringLiteral("No unique commits in this direction."));
        else
            m_content->setCurrentWidget(m_commitList);
    } else if (result->changedFiles.isEmpty()) {
        // An empty file list says nothing about the commits: the two commit tabs can still have
        // rows, and they are tested before this case.
        placeholder(QStringLiteral("No File Differences"), QStringLiteral("checkmark.circle"),
                    QStringLiteral("%1 and %2 have identical content.").arg(result->baseRef, result->compareRef));
    } else {
        m_content->setCurrentWidget(m_filesPage);
    }
}

// Looks the store's selected id up in the result and shows that file in the list and the diff.
// With no result, no id, or an id the result does not contain, row stays -1 and shown stays empty,
// which clears both.
void CompareRefsSheet::showSelectedFile() {
    const auto& result = m_store.compareResult();
    const auto& selectedID = m_store.selectedCompareFileID();
    std::optional<FileChange> shown;
    int row = -1;
    if (result && selectedID) {
        for (int index = 0; index < result->changedFiles.size(); ++index) {
            if (result->changedFiles.at(index).id != *selectedID) continue;
            shown = result->changedFiles.at(index);
            // The hunks are kept in the store apart from the result, so they are put into a copy
            // of the record. The result's own entry is left as it was.
            shown->hunks = m_store.selectedCompareFileHunks();
            row = index;
            break;
        }
    }
    // The highlight follows the store, never the click: a click only asks for the file.
    if (row < 0)
        m_fileList->clearSelection();
    else
        m_fileList->setCurrentIndex(m_files.index(row));
    m_diff->setFile(shown);
}

// Asks the store for the diff and shows nothing itself; showSelectedFile does that when the store
// reports a new id or new hunks. Setting the current row there emits neither clicked nor
// activated, so it does not lead back here.
void CompareRefsSheet::chooseFile(const QModelIndex& index) {
    // Tests the row against the model as it is now, since record is then called with it.
    if (!index.isValid() || index.row() >= m_files.records().size()) return;
    m_store.loadCompareDiff(m_files.record(index.row()));
}
