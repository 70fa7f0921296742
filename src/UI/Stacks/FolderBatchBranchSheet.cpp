/*
 * Builds a dialog that runs one branch operation over a chosen set of a folder's repositories and
 * shows the outcome in each row. The chosen ids live in m_selected, with a copy in the rows model
 * for painting; setSelection writes both. Clicks, typing and store signals all end in showState,
 * which works out the labels and the state of the Apply button afresh. apply hands the choices to
 * the store, and the results go to the rows model once the batch has finished.
 */
#include "UI/Stacks/FolderBatchBranchSheet.h"

#include "Core/Models/CountedNoun.h"
#include "Core/Models/FolderCatalog.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Stacks/FolderBatchRepoRows.h"
#include "UI/Support/WhenFinished.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* secondaryText(const QString& text, const QFont& font, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, font, objectName, parent);
    SheetStyle::showAsSecondaryText(*label);
    return label;
}

}  // namespace

// The folder is copied, so its name, symbol and tint stay as they were when the sheet opened,
// while its repositories are asked from the store by id each time.
FolderBatchBranchSheet::FolderBatchBranchSheet(WorkspaceStore& store, const LogicalFolder& folder, QWidget* parent)
    : QDialog(parent), m_store(store), m_folder(folder) {
    setObjectName(QStringLiteral("folderBatchBranchSheet"));
    setWindowTitle(QStringLiteral("Batch Branch in Folder"));
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(620, 470));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(horizontalDivider(this));
    column->addWidget(makeBody(), 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(makeFooter());

    // Connected only after the three sections exist, because both slots use labels, rows and
    // buttons that the make methods create.
    connect(&store, &WorkspaceStore::repositoriesChanged, this, &FolderBatchBranchSheet::reloadRepositories);
    connect(&store, &WorkspaceStore::isRunningFolderBatchChanged, this, &FolderBatchBranchSheet::showState);
    // The rows come first: showState takes the total from the model, so selecting before loading
    // would count against an empty list.
    reloadRepositories();
    QSet<QUuid> all;
    for (const RepositoryItem& repository : folderRepositories()) all.insert(repository.id);
    setSelection(all);
    m_branchName->setFocus();
}

QWidget* FolderBatchBranchSheet::makeHeader() {
    auto* header = new RoundedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(palette.color(QPalette::Base), 0.6); },
        [](const QPalette&) { return QColor(Qt::transparent); }, this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    // Captured by value below, so the symbol keeps the folder's colour whatever palette it is
    // painted with.
    const QColor tint = color(m_folder.tint);
    row->addWidget(new SymbolView(
        m_folder.symbolName, 16, [tint](const QPalette&) { return tint; }, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(plainTextLabel(QStringLiteral("Batch Branch Action \u2014 ") + m_folder.name,
                                     DesignFonts::system(14.5, QFont::DemiBold), "sheetTitle", header));
    // Left empty here; showState fills it, since the repository count can change while the sheet
    // is open.
    m_subtitle = secondaryText(QString(), DesignFonts::system(11.5), "sheetSubtitle", header);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    return header;
}

QWidget* FolderBatchBranchSheet::makeBody() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_branchName = new QLineEdit(body);
    m_branchName->setObjectName(QStringLiteral("branchNameField"));
    m_branchName->setPlaceholderText(QStringLiteral("Branch name (e.g. feature/v2-checkout)"));
    m_branchName->setFont(DesignFonts::monospaced(12.5));
    // Every edit decides again whether Apply is enabled. Setting a text at this point would call
    // showState before makeFooter has created m_apply, so an initial name has to wait until the
    // constructor has built all sections.
    connect(m_branchName, &QLineEdit::textChanged, this, &FolderBatchBranchSheet::showState);
    nameRow->addWidget(m_branchName, 1);
    m_createIfMissing = new QCheckBox(QStringLiteral("Create if missing"), body);
    m_createIfMissing->setObjectName(QStringLiteral("createIfMissingCheckBox"));
    m_createIfMissing->setFont(DesignFonts::system(12));
    m_createIfMissing->setChecked(true);
    nameRow->addWidget(m_createIfMissing);
    column->addLayout(nameRow);

    auto* targetRow = new QHBoxLayout;
    m_targetCount = secondaryText(QString(), DesignFonts::system(11.5, QFont::DemiBold), "targetCountLabel", body);
    targetRow->addWidget(m_targetCount);
    targetRow->addStretch();
    auto* selectAll = new DesignButton(QStringLiteral("Select All"), DesignButton::Kind::bordered, body);
    selectAll->setObjectName(QStringLiteral("selectAllButton"));
    auto* selectNone = new DesignButton(QStringLiteral("None"), DesignButton::Kind::bordered, body);
    selectNone->setObjectName(QStringLiteral("selectNoneButton"));
    for (DesignButton* button : {selectAll, selectNone}) {
        // In a dialog, an auto-default button takes over Enter when it gets the focus; turning
        // that off leaves Enter to Apply.
        button->setAutoDefault(false);
        button->setTextFont(DesignFonts::system(11));
        targetRow->addWidget(button);
    }
    // Reads the store at the time of the click, so repositories that joined the folder after the
    // sheet opened are chosen too.
    connect(selectAll, &QPushButton::clicked, this, [this] {
        QSet<QUuid> all;
        for (const RepositoryItem& repository : folderRepositories()) all.insert(repository.id);
        setSelection(all);
    });
    // An empty set is a valid choice; it shows as 0 in the labels and disables Apply.
    connect(selectNone, &QPushButton::clicked, this, [this] { setSelection({}); });
    column->addLayout(targetRow);

    auto* frame = new RoundedPanel(
        7, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, body);
    frame->setFixedHeight(220);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 4, 1, 4);
    m_list = new QListView(frame);
    m_list->setObjectName(QStringLiteral("repositoryList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Being chosen is a matter of m_selected and the painted check boxes, not of Qt's own
    // selection, which would be a second, competing state.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The rounded frame behind shows through, so the list keeps its corners.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(listPalette);
    // setModel and setItemDelegate take no ownership, so the list is passed to the model and the
    // delegate as their parent.
    m_rows = new FolderBatchRepoRowsModel(m_list);
    m_list->setModel(m_rows);
    auto* delegate = new FolderBatchRepoRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // The delegate only reports which row was clicked; toggle changes the set and hands it back to
    // the model for repainting.
    connect(delegate, &FolderBatchRepoRowDelegate::checkBoxClicked, this, &FolderBatchBranchSheet::toggle);
    frameLayout->addWidget(m_list);
    column->addWidget(frame);
    column->addStretch();
    return body;
}

QWidget* FolderBatchBranchSheet::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 12);
    // Spinner and label share one container, so showState shows or hides both with a single call.
    m_running = new QWidget(footer);
    auto* running = new QHBoxLayout(m_running);
    running->setContentsMargins(0, 0, 0, 0);
    running->addWidget(new ProgressSpinner(14, m_running));
    running->addWidget(secondaryText(QStringLiteral("Running across selected repositories\u2026"),
                                     DesignFonts::system(11.5), "runningLabel", m_running));
    row->addWidget(m_running);
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), footer);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);  // as Escape does
    row->addWidget(close);
    m_apply = new ProminentButton(QString(), footer);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    // Enter in the branch name field presses this button, and does nothing while showState keeps
    // it disabled.
    m_apply->setDefault(true);
    connect(m_apply, &QPushButton::clicked, this, &FolderBatchBranchSheet::apply);
    row->addWidget(m_apply);
    return footer;
}

QList<RepositoryItem> FolderBatchBranchSheet::folderRepositories() const { return m_store.repositories(m_folder.id); }

// The model must be refilled before showState, which reads the new total from it.
void FolderBatchBranchSheet::reloadRepositories() {
    m_rows->setRepositories(folderRepositories());
    showState();
}

// The one place that changes m_selected. Go through it rather than assigning the member, or the
// painted boxes, the counts and the Apply button would disagree.
void FolderBatchBranchSheet::setSelection(const QSet<QUuid>& selected) {
    m_selected = selected;
    m_rows->setSelection(selected);
    showState();
}

// Works on a copy and lets setSelection publish it. QSet::remove returns false when the id was
// absent, and then the id is added: with A and B chosen, a click on B leaves A, and another click
// gives A and B again.
void FolderBatchBranchSheet::toggle(int row) {
    QSet<QUuid> selected = m_selected;
    const QUuid id = m_rows->repository(row).id;
    if (!selected.remove(id)) selected.insert(id);
    setSelection(selected);
}

// Derives everything from current state and keeps none of its own, so it can be called at any time
// once the sections are built. With 3 of 5 repositories chosen, the labels read "Target
// Repositories (3/5)" and "Apply Across 3 Repo(s)".
void FolderBatchBranchSheet::showState() {
    const qsizetype total = m_rows->rowCount();
    m_subtitle->setText(QStringLiteral("Switch or create a synchronized feature branch across ") +
                        countedNoun(total, QStringLiteral("repository"), QStringLiteral("repositories")) +
                        QStringLiteral(" in this folder."));
    m_targetCount->setText(QStringLiteral("Target Repositories (") + QString::number(m_selected.size()) +
                           QStringLiteral("/") + QString::number(total) + QStringLiteral(")"));
    m_apply->setText(QStringLiteral("Apply Across ") + QString::number(m_selected.size()) + QStringLiteral(" Repo(s)"));
    const bool running = m_store.isRunningFolderBatch();
    m_running->setVisible(running);
    // A name made only of spaces counts as empty. A running batch also blocks Apply, whichever
    // part of the program started it, because the flag belongs to the store.
    m_apply->setEnabled(!m_branchName->text().trimmed().isEmpty() && !m_selected.isEmpty() && !running);
}

void FolderBatchBranchSheet::apply() {
    // The button's enabled state is the one record of whether a run may start, so the conditions
    // in showState are not repeated here.
    if (!m_apply->isEnabled()) return;
    // The results arrive later and replace those of the previous run as a whole; until then the
    // rows keep showing the old ones. The spinner does not depend on this callback but follows the
    // store's running signal.
    whenFinished(this,
                 m_store.batchBranchOperationInFolder(m_folder, m_selected, m_branchName->text(),
                                                      m_createIfMissing->isChecked()),
                 [this](const QList<FolderBatchRepoResult>& results) { m_rows->setResults(results); });
}
